// TreePanes: the design tree, its groups branches and the queries on it.
#include <QString>

#include "engine/hvcompute.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/procedures.h"
#include "varizove/sheets/sheet_rows.h"
#include "varizove/tree/painting_pause.h"
#include "varizove/tree/tree_cad.h"
#include "varizove/tree/tree_nodes.h"
#include "varizove/tree/tree_panes.h"
#include "varizove/services/project_procedures.h"

namespace mdlTree {

using hv::widgets::ExpandMode;
using hv::widgets::MarkStyle;
using hv::widgets::TreeModel;
using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;

namespace {

// The collection node and one node per item, labelled by NodeLabel.
template <class C>
void AddCollection(TreeModel& tree, PaneHost& host, NodeRef project, const C& items,
                   std::int32_t collectionText, const QString& collectionKey, std::int32_t itemText,
                   const QString& kind) {
  // The collection node is added even when there are no items, so its branch is present in an
  // empty project too.
  const NodeRef parent = AddNode(tree, project, host.Text(collectionText), collectionKey);
  const QString word = host.Text(itemText);
  for (std::int32_t i = 0; i < items.Count(); ++i) {
    const auto item = ValueOrThrow(items.Item(i));
    // The kind serves as both key word and picture name: kind GRID with ID 7 gives the key GRID_7
    // and the picture GRID. ModifyObject finds the object again by that number, so the key must
    // carry the ID and not the index.
    AddNode(tree, parent,
            mdlGlobal::NodeLabel(word, mdlSheet::FromText(item->Description()), item->ID()),
            kind + QLatin1Char('_') + Number(item->ID()), kind);
  }
}

// The suffix of the standard node; empty for a type without one.
QString StandardSuffix(hv::hvStandardType type) {
  // The empty result is a signal as well as a text: FillDesignHierarchy adds no standard node for
  // such a type.
  switch (type) {
    case hv::hvCIE30_2Standard:
      return QStringLiteral(" (CIE 30.2)");
    case hv::hvBS2Standard:
      return QStringLiteral(" (BS2)");
    case hv::hvBS3Standard:
      return QStringLiteral(" (BS3)");
    case hv::hvBS10Standard:
      return QStringLiteral(" (BS10)");
    case hv::hvCENStandard:
      return QStringLiteral(" (CEN Draft)");
    case hv::hvCIE140Standard:
      return QStringLiteral(" (CIE 140)");
    case hv::hvCEN2004Standard:
      return QStringLiteral(" (CEN)");
    default:
      return QString();
  }
}

// The types whose standard node may carry a groups branch; whether it does also depends on the
// arrangement.
bool HasGroupsBranch(hv::hvStandardType type) {
  return type == hv::hvCIE30_2Standard || type == hv::hvCENStandard ||
         type == hv::hvCIE140Standard || type == hv::hvCEN2004Standard;
}

std::shared_ptr<hv::StandardProject> StandardOf(const hv::Project& project) {
  auto standard = std::dynamic_pointer_cast<hv::StandardProject>(ValueOrThrow(project.Standard()));
  // A project whose standard is absent or of another class throws here, so callers may dereference
  // the result without a test.
  if (!standard) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
  return standard;
}

}  // namespace

// Empties both panes, then builds the keyed nodes with painting paused while noting which one to
// select. Expanding and selecting come last, and the selection runs the node reaction on the
// finished tree. Without a project it stops after the emptying.
void TreePanes::FillDesignHierarchy(const std::shared_ptr<hv::Project>& project, bool SelectBatch,
                                    bool SelectSTD) {
  TreeModel& tree = Tree();
  // Reset before the nodes go, since a reference kept across RemoveAll would point at a node of
  // the old tree.
  lastNode_ = {};
  host_.Properties().Clear();
  tree.RemoveAll();
  tree.ResetPosition();
  if (!project) return;
  NodeRef toSelect;
  {
    PaintingPause pause(tree);
    // Decides the selection: the solutions node when there is a batch and it is asked for,
    // otherwise the standard node when asked for and present, otherwise the project node.
    const bool batchOnTop = project->HasABatch() && SelectBatch;
    if (project->HasABatch()) {
      const NodeRef solutions =
          AddNode(tree, tree.Root(), host_.Text(1761), QStringLiteral("SOL"), "SOL");
      tree.SetBold(solutions, true);
      if (SelectBatch) toSelect = solutions;
    }
    const NodeRef root = AddNode(tree, tree.Root(), host_.Text(1642), QStringLiteral("PRJ"), "PRJ");
    tree.SetBold(root, true);
    if (!batchOnTop) toSelect = root;

    if (project->IsAStandard()) {
      const auto standard = StandardOf(*project);
      const QString suffix = StandardSuffix(standard->Type());
      NodeRef standardNode;
      if (!suffix.isEmpty()) {
        standardNode = AddNode(tree, root, host_.Text(1762) + suffix, QStringLiteral("STD"), "STD");
        // The standard node must already be in the tree, because FillConfigurationHierarchy looks
        // it up by its key.
        if (HasGroupsBranch(standard->Type()))
          FillConfigurationHierarchy(*project, hv::IsFreeArrangement(standard->Arrangement()));
      }
      // The reference is still not valid if the type had no suffix, and the project node chosen
      // above then stays the selection.
      if (!batchOnTop && SelectSTD && tree.Valid(standardNode)) toSelect = standardNode;
    } else {
      AddCollection(tree, host_, root, *project->Grids(), 1648, QStringLiteral("GRIDS"), 1651,
                    QStringLiteral("GRID"));
      const NodeRef cfgs = AddNode(tree, root, host_.Text(1654), QStringLiteral("CFGS"));
      const auto& configurations = *project->Configurations();
      const QString cfgWord = host_.Text(1655), grpWord = host_.Text(1659),
                    groupsText = host_.Text(1657);
      // Read once before the loop: the configuration with this ID gets its radio mark, and if none
      // has it no mark is set.
      const std::int32_t shown = host_.CADlnk().IDCfg();
      for (std::int32_t i = 0; i < configurations.Count(); ++i) {
        const auto cfg = ValueOrThrow(configurations.Item(i));
        const NodeRef node = AddNode(
            tree, cfgs,
            mdlGlobal::NodeLabel(cfgWord, mdlSheet::FromText(cfg->Description()), cfg->ID()),
            QStringLiteral("CFG_") + Number(cfg->ID()));
        tree.SetCheckStyle(node, MarkStyle::Radio);
        // Set while painting is paused, when the tree raises no notifications, so marking the
        // shown configuration does not run the check-change handler.
        if (cfg->ID() == shown) tree.SetCheckState(node, 1);
        ThrowIfFailed(tree.SetPicture(node, QStringLiteral("CFG")));
        const NodeRef groups =
            AddNode(tree, node, groupsText, QStringLiteral("GRPS_") + Number(cfg->ID()));
        const auto& members = *cfg->GroupsLuminaires();
        for (std::int32_t j = 0; j < members.Count(); ++j) {
          const auto group = ValueOrThrow(members.Item(j));
          // Group 15 of configuration 2 is keyed GRP_2#15. Both numbers are needed, since a group
          // is looked up inside its configuration.
          AddNode(
              tree, groups,
              mdlGlobal::NodeLabel(grpWord, mdlSheet::FromText(group->Description()), group->ID()),
              QStringLiteral("GRP_") + Number(cfg->ID()) + QLatin1Char('#') + Number(group->ID()),
              QStringLiteral("GRP"));
        }
      }
      AddCollection(tree, host_, root, *project->Masks(), 1663, QStringLiteral("MASKS"), 1664,
                    QStringLiteral("MASK"));
      AddCollection(tree, host_, root, *project->Obstructs(), 1661, QStringLiteral("OBSTRUCTS"),
                    1662, QStringLiteral("OBSTRUCT"));
      AddCollection(tree, host_, root, *project->Cameras(), 1665, QStringLiteral("CAMERAS"), 1666,
                    QStringLiteral("CAMERA"));
      AddCollection(tree, host_, root, *project->Observers(), 1667, QStringLiteral("OBSERVERS"),
                    1668, QStringLiteral("OBSERVER"));
      AddCollection(tree, host_, root, *project->Shapes(), 1669, QStringLiteral("SHAPES"), 1670,
                    QStringLiteral("SHAPE"));
    }
    host_.ProcessMessages();
  }
  // Follows the closing of the pause's scope, so the expansion and the selection act on a tree
  // that paints again.
  tree.ExpandAll();
  SelectNode(true, toSelect);
}

// Adds the groups branch under the standard node when Active and removes it otherwise. Repeating a
// call with the same flag changes nothing, so it can run after each change of arrangement.
void TreePanes::FillConfigurationHierarchy(const hv::Project& project, bool Active) {
  TreeModel& tree = Tree();
  NodeRef groups, standard;
  // Walks the whole tree without an early end, so if several keys match, the last one counts.
  for (NodeRef node = tree.FirstChild(tree.Root()); tree.Valid(node);
       node = tree.NextInTree(node)) {
    const QString key = tree.Key(node);
    if (key.contains(QLatin1String("GRPS_"))) groups = node;
    if (key.contains(QLatin1String("STD"))) standard = node;
  }
  if (Active) {
    // An existing branch is left as it is, not refilled; without a standard node there is nowhere
    // to hang one.
    if (tree.Valid(groups) || !tree.Valid(standard)) return;
    // Only the first configuration is shown here, unlike the plain project's tree, which lists
    // them all.
    const auto cfg = ValueOrThrow(project.Configurations()->Item(0));
    const QString id = Number(cfg->ID());
    const NodeRef branch = AddNode(tree, standard, host_.Text(1657), QStringLiteral("GRPS_") + id);
    const auto& members = *cfg->GroupsLuminaires();
    for (std::int32_t j = 0; j < members.Count(); ++j) {
      const QString group = Number(ValueOrThrow(members.Item(j))->ID());
      // The label is the fixed word and the ID, such as "Group 3"; the description is not used.
      // The key has the same form as in the plain project, so edits reach the group the same way.
      AddNode(tree, branch, QStringLiteral("Group ") + group,
              QStringLiteral("GRP_") + id + QLatin1Char('#') + group, QStringLiteral("GRP"));
    }
    return;
  }
  if (tree.Valid(groups)) tree.Remove(groups);
}

void TreePanes::FillNothingHierarchy() {
  lastNode_ = {};
  host_.Properties().Clear();
  Tree().RemoveAll();
}

void TreePanes::ExpandAll() { Tree().ExpandAll(); }
void TreePanes::CollapseAll() { Tree().CollapseAll(); }

bool TreePanes::IsNodeSelected(const QString& key) const {
  const NodeRef node = FindNode(key);
  // The validity test comes first, so an unknown key gives false without asking the tree about a
  // node that does not exist.
  return Tree().Valid(node) && Tree().IsSelected(node);
}

bool TreePanes::HasGridCalculation(const hv::Project& project, std::int32_t code) {
  const auto& grids = *project.Grids();
  // Stops at the first grid that computes the quantity; a project without grids gives false.
  for (std::int32_t i = 0; i < grids.Count(); ++i)
    if (mdlGlobal::GridComputes(*ValueOrThrow(grids.Item(i)), code)) return true;
  return false;
}

// Works on the node that NodeSelected took up last, and does not check that it belongs to Cfg. The
// caller must make sure of that, because the new keys carry Cfg's ID whatever the node is.
void TreePanes::FillGroupsHierarchy(const hv::Configuration& Cfg) {
  TreeModel& tree = Tree();
  if (!tree.Valid(lastNode_)) return;
  // Removes the children only, so lastNode_ itself stays usable as the parent of the new nodes.
  tree.RemoveChildren(lastNode_);
  const QString word = host_.Text(1659), cfgId = Number(Cfg.ID());
  const auto& members = *Cfg.GroupsLuminaires();
  for (std::int32_t j = 0; j < members.Count(); ++j) {
    const auto group = ValueOrThrow(members.Item(j));
    AddNode(tree, lastNode_,
            mdlGlobal::NodeLabel(word, mdlSheet::FromText(group->Description()), group->ID()),
            QStringLiteral("GRP_") + cfgId + QLatin1Char('#') + Number(group->ID()),
            QStringLiteral("GRP"));
  }
  tree.Expand(lastNode_, ExpandMode::OneLevel);
}

}  // namespace mdlTree
