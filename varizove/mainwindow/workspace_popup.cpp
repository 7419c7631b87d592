// The main window's popup menus of the project tree's nodes, its reaction to
// a change of the CAD view's active configuration, and the renumbering of a
// configuration's luminaire groups.
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "varizove/mainwindow/group_edition_model.h"
#include "varizove/mainwindow/object_command_support.h"

namespace varizove {

using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;
using objects::Cad;
using objects::Project;
using objects::Tree;

// Sets the tools of the node's menu first and opens the menu last, so it appears with the right
// states. Just the choice of menu comes from nodeKey; the configuration and group are read from
// the tree's current ids, so the tree must already stand on the same node.
void vedEdiradur::WorkspacePopupMenu(const QString& nodeKey) {
  if (Mode() != kModeDesign) return;
  const QString band = groupedition::PopupBandOfKey(nodeKey);
  if (band == QLatin1String("ID_SolutionsObject")) {
    // Both lists are written at each opening, so the menu does not depend on the visibility left
    // by earlier use.
    for (const char* tool : {"ID_RemoveSolutions", "ID_AssistantBatch"}) ToolVisible(QString::fromLatin1(tool), true);
    for (const char* tool : {"ID_CopySolutions", "ID_SelectAllSolutions", "ID_CopyToQuick", "ID_ExportSolutionsExcel",
                             "ID_PrintSolutions", "ID_ExportSolutionsPDF"})
      ToolVisible(QString::fromLatin1(tool), false);
  } else if (band == QLatin1String("ID_ProjectObject")) {
    const bool standard = Project(*this).IsAStandard();
    ToolEnabled(QStringLiteral("ID_ClearProject"), !standard);
    ToolEnabled(QStringLiteral("ID_StandardProject"), standard);
  } else if (band == QLatin1String("ID_ConfigurationObject")) {
    ToolChecked(QStringLiteral("ID_ActivedConfiguration"), objects::ConfigurationOf(*this, Tree(*this).IDFirst())->Enabled());
  } else if (band == QLatin1String("ID_GroupObject")) {
    const auto groups = objects::GroupsOf(*this, Tree(*this).IDFirst());
    const hv::hvGroupType type = ValueOrThrow(groups->ItemFromID(Tree(*this).IDSecond()))->Type();
    // A linear group enables both tools, a rectangular or polar one just the split, and a single
    // one just the mirror; other types get neither.
    ToolEnabled(QStringLiteral("ID_SplitGroup"),
                type == hv::hvLinearGroup || type == hv::hvRectangularGroup || type == hv::hvPolarGroup);
    ToolEnabled(QStringLiteral("ID_MirrorGroup"), type == hv::hvLinearGroup || type == hv::hvSingleGroup);
  }
  // An empty band means the key has no menu. A band without a branch above still opens, with its
  // tools as they stand.
  if (!band.isEmpty()) ToolbarPopupMenu(band);
  hosts_.ProcessMessages();
}

void vedEdiradur::CADlnk_CfgChanged(std::int32_t NewID, std::int32_t OldID) {
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] {
    if (panes_) {
      hv::widgets::TreeModel& tree = panes_->Tree();
      // The old id comes first, so if both ids are equal the node ends checked. Going from 2 to 5
      // sets CFG_2 to 0, then CFG_5 to 1; an id without a node is skipped.
      for (const auto& [id, state] : {std::pair{OldID, 0}, std::pair{NewID, 1}}) {
        const hv::widgets::NodeRef node = panes_->RetrieveNode(QStringLiteral("CFG_") + QString::number(id));
        if (!tree.Valid(node)) continue;
        tree.SetBold(node, false);
        tree.SetCheckState(node, state);
      }
    }
    // The tree marks above are updated in every mode, the tools below just in design mode.
    if (Mode() != kModeDesign) return;
    const bool active = NewID > 0;
    for (const char* tool : {"ID_AddGroup2", "ID_Fixture", "ID_FixtureSelect", "ID_LabelX", "ID_X", "ID_LabelY", "ID_Y",
                             "ID_PickPoint", "ID_LabelZ", "ID_Z", "ID_LabelInclination", "ID_Inclination"})
      ToolEnabled(QString::fromLatin1(tool), active);
    // Readiness is asked only when a configuration is active; with NewID 0 each placement tool is
    // disabled without asking.
    for (const auto& [tool, mode] : groupedition::kPlacementTools)
      ToolEnabled(QString::fromLatin1(tool), active && IsPlacementReady(QString::fromLatin1(mode)));
  });
}

// Renumbers first, then rebuilds the tree, the properties and the drawing from the new ids. The
// configuration id is read once at the start, before refilling the tree can disturb its current
// node.
void vedEdiradur::RegenGroupIDs() {
  const std::int32_t cfg = Tree(*this).IDFirst();
  const auto configuration = objects::ConfigurationOf(*this, cfg);
  const auto groups = configuration->GroupsLuminaires();
  ThrowIfFailed(groups->RegenID());
  Tree(*this).FillGroupsHierarchy(*configuration);
  ThrowIfFailed(mdlCollection::FillCollectionProperties(hosts_.Properties(), hosts_, *groups,
                                                        Mode()));
  CADLink& cad = Cad(*this);
  // The configuration's old drawing goes before its groups are added again, otherwise they would
  // stand beside those drawn under former ids. One refresh follows the loop.
  cad.ClearConfiguration(cfg);
  for (std::int32_t i = 0; i < groups->Count(); ++i) cad.AddGroup(ValueOrThrow(groups->Item(i)), cfg, false);
  cad.Refresh();
}

}  // namespace varizove
