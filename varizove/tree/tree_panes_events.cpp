// TreePanes: the handlers of the tree's and the property grid's notifications.
#include <QGuiApplication>
#include <array>
#include <utility>

#include "engine/hvcompute.h"
#include "platform/widgets/key_codes.h"
#include "varizove/dialogs/frm_camera_properties.h"
#include "varizove/dialogs/frm_grid_properties.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/dialogs/frm_mask_properties.h"
#include "varizove/dialogs/frm_obstruct_properties.h"
#include "varizove/dialogs/frm_shape_properties.h"
#include "varizove/dialogs/property_dialogs.h"
#include "varizove/services/entry_guard.h"
#include "varizove/sheets/collection_ops.h"
#include "varizove/tree/pane_services.h"
#include "varizove/tree/tree_cad.h"
#include "varizove/tree/tree_panes.h"

namespace mdlTree {

using hv::widgets::MarkStyle;
using mdlGlobal::GuardPolicy;
using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;

namespace {

constexpr int kPopupHelp = 50002;

}  // namespace

void TreePanes::OnSelected() {
  mdlGlobal::Guarded(GuardPolicy::Report, [&] {
    mdlGlobal::WaitCursor wait;
    NodeSelected(host_.Session().Mode(), false, true, false);
  });
}

// An already selected node is left alone, so repeated notifications for the same node cause no
// second selection.
void TreePanes::OnPreSelect(NodeRef node) {
  mdlGlobal::Guarded(GuardPolicy::Report, [&] {
    if (Tree().Valid(node) && !Tree().IsSelected(node)) Tree().Select(node);
  });
}

// Keeps radio marks exclusive by hand, then tells the CAD link which configuration to select. It
// acts in design and CAD-result mode only. The sibling handling is for radio marks alone, while
// the last step runs whatever mark the node has.
void TreePanes::OnCheckChanged(NodeRef node) {
  mdlGlobal::Guarded(GuardPolicy::Report, [&] {
    const int mode = host_.Session().Mode();
    if (mode != kDesign && mode != kCADResult) return;
    hv::widgets::TreeModel& tree = Tree();
    if (tree.Valid(node) && tree.CheckStyle(node) == MarkStyle::Radio) {
      // IDFirst() further down is given no node, so the clicked node is made the selected one
      // before it is called.
      if (!tree.IsSelected(node)) tree.Select(node);
      const NodeRef parent = tree.Parent(node);
      // Choosing a quantity also switches on the grid above it. The style test spares the parent
      // of a configuration's radio mark, the CFGS node, to which FillResults() gives no check box.
      if (tree.CheckStyle(parent) == MarkStyle::CheckBox) tree.SetCheckState(parent, 1);
      const QString key = tree.Key(node);
      for (NodeRef child = tree.FirstChild(parent); tree.Valid(child);
           child = tree.NextSibling(child)) {
        // At most one sibling is expected to be checked, so the loop stops at the first it clears.
        // With LU_3#5 checked and IL_3#5 clicked, LU_3#5 goes to 0; the clicked node is told apart
        // by its key and keeps its mark.
        if (tree.CheckState(child) == 1 && tree.Key(child) != key) {
          tree.SetCheckState(child, 0);
          break;
        }
      }
    }
    host_.CADlnk().SelectConfiguration(QStringLiteral("CFG_") + QString::number(IDFirst()));
    if (mode == kCADResult)
      host_.CADlnk().RefreshResult(host_.Session().Project(),
                                   host_.ToolChecked(QStringLiteral("ID_CADValues"))
                                       ? QStringLiteral("V")
                                       : QStringLiteral("I"));
  });
}

// Delete is taken only in design mode and with a valid selected node; otherwise keyCode goes back
// unchanged.
void TreePanes::OnKeyDown(int& keyCode) {
  if (host_.Session().Mode() != kDesign || keyCode != hv::widgets::key::Delete) return;
  if (!Tree().Valid(Tree().SelectedNode())) return;
  // The tree never acts on the key itself, whatever the removal does.
  keyCode = 0;
  mdlGlobal::Guarded(GuardPolicy::Report, [&] { DeleteSelected(); });
}

// Finds the collection from the word contained in the selected key, then takes the object out of
// both the drawing and the project. A key with none of these words, such as PRJ, removes nothing.
// Failures are thrown and end in the guard of OnKeyDown().
void TreePanes::DeleteSelected() {
  const QString key = SelectedKey();
  const std::shared_ptr<hv::Project> project = host_.Session().Project();
  if (!project) return;
  TreeCad& cad = host_.CADlnk();
  auto has = [&](const char* word) { return key.contains(QLatin1String(word)); };
  // Block first, then the engine object and its node (the selection moves on).
  const auto remove = [&](auto& items, const auto& removeBlock) {
    // Read once and kept, because after the removal IDFirst() may answer for another node.
    const std::int32_t id = IDFirst();
    // An ID that cannot be resolved throws here before removeBlock runs, so the drawing and the
    // project both stay as they were.
    removeBlock(ValueOrThrow(items.ItemFromID(id)));
    cad.Refresh();
    ThrowIfFailed(mdlCollection::RemoveObject(host_, items, id));
  };
  if (has("GRID_")) {
    remove(*project->Grids(), [&](const auto& item) { cad.RemoveGrid(item); });
  } else if (has("CFG_")) {
    remove(*project->Configurations(), [&](const auto& item) { cad.RemoveConfiguration(item); });
  } else if (has("GRP_")) {
    // Groups belong to a configuration, so two IDs are needed: the first finds the configuration,
    // the second the group within it. RemoveGroup() also wants the configuration ID, which is why
    // the shared lambda does not fit.
    const std::int32_t cfg = IDFirst(), id = IDSecond();
    auto& items = *ValueOrThrow(project->Configurations()->ItemFromID(cfg))->GroupsLuminaires();
    cad.RemoveGroup(ValueOrThrow(items.ItemFromID(id)), cfg);
    cad.Refresh();
    ThrowIfFailed(mdlCollection::RemoveObject(host_, items, id));
  } else if (has("MASK_")) {
    // The grids are drawn cut by the masks: the mask leaves the engine first.
    auto& items = *project->Masks();
    cad.RemoveMask(ValueOrThrow(items.ItemFromID(IDFirst())));
    ThrowIfFailed(mdlCollection::RemoveObject(host_, items, IDFirst()));
    // UpdateGrids() is handed the mask collection, so it has to follow RemoveObject(); called
    // earlier, it would still be given the deleted mask.
    cad.UpdateGrids(project->Grids(), project->Masks());
    cad.Refresh();
  } else if (has("CAMERA_")) {
    remove(*project->Cameras(), [&](const auto& item) { cad.RemoveCamera(item); });
  } else if (has("OBSTRUCT_")) {
    remove(*project->Obstructs(), [&](const auto& item) { cad.RemoveObstruct(item); });
  } else if (has("OBSERVER_")) {
    remove(*project->Observers(), [&](const auto& item) { cad.RemoveObserver(item); });
  } else if (has("SHAPE_")) {
    remove(*project->Shapes(), [&](const auto& item) { cad.RemoveShape(item); });
  }
}

void TreePanes::OnDoubleClick(NodeRef) {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  if (host_.Session().Mode() != kDesign) return;
  mdlGlobal::Guarded(GuardPolicy::Report, [&] {
    const QString key = SelectedKey();
    PaneServices& services = host_.Services();
    auto has = [&](const char* word) { return key.contains(QLatin1String(word)); };
    QWidget* owner = host_.DialogOwner();
    if (has("PRJ")) {
      varizove::ShowProjectProperties(true, owner);
      return;
    }
    if (has("STD")) return services.ShowStandardAssistant();
    if (has("SOL")) return services.ShowSolutionsAssistant();
    // Group properties need two IDs and the matrix context, so they cannot share the table below,
    // whose functions take one ID and an owner.
    if (has("GRP_")) {
      varizove::ShowGroupProperties(IDFirst(), IDSecond(), host_.MatrixContext(), owner);
      return;
    }
    using Show = int (*)(std::int32_t, QWidget*);
    // The first word contained in the key decides the dialog, and a key that matches none opens
    // nothing. A new object type with a single ID needs just one more row here and a larger array
    // size.
    static const std::array<std::pair<const char*, Show>, 7> kDialogs{{
        {"GRID_", varizove::ShowGridProperties},
        {"CFG_", varizove::ShowConfigurationProperties},
        {"CAMERA_", varizove::ShowCameraProperties},
        {"OBSTRUCT_", varizove::ShowObstructProperties},
        {"MASK_", varizove::ShowMaskProperties},
        {"OBSERVER_", varizove::ShowObserverProperties},
        {"SHAPE_", varizove::ShowShapeProperties},
    }};
    for (const auto& [word, show] : kDialogs) {
      if (has(word)) {
        show(IDFirst(), owner);
        return;
      }
    }
  });
}

void TreePanes::OnRightClick(NodeRef node) {
  mdlGlobal::Guarded(GuardPolicy::Silent, [&] {
    if (Tree().Valid(node) && Tree().IsSelected(node))
      host_.Services().WorkspacePopupMenu(Tree().Key(node));
  });
}

// Accepts a drag from the solutions source over the project or standard node. The key must match
// in full, unlike the word searches used for deleting and double clicks.
bool TreePanes::OnDragOver(const QString& source, NodeRef node) const {
  const QString key = Tree().Key(node);
  return source == kSolutionsSource && Tree().Valid(node) &&
         (key == QLatin1String("PRJ") || key == QLatin1String("STD"));
}

// Asks OnDragOver() again, so a drop on a node that refuses the drag does nothing.
void TreePanes::OnDrop(const QString& source, NodeRef node) {
  mdlGlobal::Guarded(GuardPolicy::Report, [&] {
    if (OnDragOver(source, node)) host_.Services().BatchToQuick();
  });
}

void TreePanes::OnTreeLostFocus() {
  mdlGlobal::Guarded(GuardPolicy::Report, [&] {
    Activate();
    host_.ShowMessage(QString(), mdlSheet::kMessageClear);
  });
}

void TreePanes::OnValidateBeforeChange(const QString& Key, QVariant& NewValue, bool& Cancel) {
  mdlGlobal::Guarded(GuardPolicy::Report, [&] {
    mdlGlobal::WaitCursor wait;
    ModifyObject(Key, NewValue, Cancel);
  });
}

void TreePanes::OnButtonClick(const QString& Key) {
  mdlGlobal::Guarded(GuardPolicy::Report, [&] { RowButton(Key); });
}

void TreePanes::OnGridHelp() {
  mdlGlobal::Guarded(GuardPolicy::Report, [&] { host_.PopupHelp(kPopupHelp); });
}

void TreePanes::OnGridLostFocus() {
  mdlGlobal::Guarded(GuardPolicy::Report,
                     [&] { host_.ShowMessage(QString(), mdlSheet::kMessageClear); });
}

}  // namespace mdlTree
