// TreePanes: the routing of a committed row value to the Modify procedure of
// the selected node's kind, and the redraw after it.
#include "engine/hvcompute.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/status_messages.h"
#include "varizove/sheets/camera_sheet.h"
#include "varizove/sheets/grid_sheet.h"
#include "varizove/sheets/group_sheet.h"
#include "varizove/sheets/mask_sheet.h"
#include "varizove/sheets/observer_sheet.h"
#include "varizove/sheets/obstruct_sheet.h"
#include "varizove/sheets/project_sheet.h"
#include "varizove/sheets/shape_sheet.h"
#include "varizove/sheets/standard_sheet.h"
#include "varizove/tree/pane_services.h"
#include "varizove/tree/tree_cad.h"
#include "varizove/tree/tree_keys.h"
#include "varizove/tree/tree_panes.h"

namespace mdlTree {

using mdlGlobal::ValueOrThrow;

// The selected node's key decides the object and its Modify procedure, and the first word that
// matches wins. Cancel is handed on by reference, so the procedure can refuse the edit; the redraw
// that follows does not depend on it.
void TreePanes::ModifyObject(const QString& Key, const QVariant& NewValue, bool& Cancel) {
  hv::widgets::TreeModel& tree = Tree();
  const NodeRef selected = tree.SelectedNode();
  if (!tree.Valid(selected)) return;
  // The key is read once at the start, and every later lookup uses this copy even if the edit
  // rebuilds nodes.
  const QString node = tree.Key(selected);
  const std::shared_ptr<hv::Project> project = host_.Session().Project();
  if (!project) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
  mdlSheet::SheetGrid& grid = host_.Properties();
  PaneServices& services = host_.Services();
  TreeCad& cad = host_.CADlnk();
  // Called only in the branches that need it: PRJ and STD carry no number, and reading one from
  // them up front would throw.
  auto first = [&] { return ValueOrThrow(mdlTree::IDFirst(node)); };
  // The underscore in the words below keeps the design tree's collection nodes out: GRIDS does not
  // contain GRID_, nor GRPS_2 GRP_. An edit with such a node selected matches no branch and does
  // nothing.
  auto has = [&](const char* word) { return node.contains(QLatin1String(word)); };

  // The object of the key's first number through its Modify procedure, then
  // drawn highlighted, looked up again: the edit may have replaced it.
  const auto edit = [&](const auto& items, const auto& modify, const auto& draw) {
    modify(*ValueOrThrow(items.ItemFromID(first())));
    draw(ValueOrThrow(items.ItemFromID(first())));
  };
  if (has("PRJ")) {
    mdlProject::ModifyProjectProperty(grid, host_, host_.ProjectLinks(), *project, Key, NewValue,
                                      Cancel);
  } else if (has("GRID_")) {
    edit(
        *project->Grids(),
        [&](auto& item) { mdlGrid::ModifyGridProperty(grid, host_, item, Key, NewValue, Cancel); },
        [&](const auto& item) { cad.AddGrid(item, project->Masks(), true); });
  } else if (has("CFG_")) {
    // A configuration has no figure of its own to redraw, so this branch only modifies.
    mdlConfiguration::ModifyConfigurationProperty(
        grid, host_, *ValueOrThrow(project->Configurations()->ItemFromID(first())), Key, NewValue,
        Cancel);
  } else if (has("GRP_")) {
    // For GRP_2#15 this is 15, the group, and first() gives 2, its configuration. The general edit
    // helper handles one number only, hence the separate steps here.
    const std::int32_t second = ValueOrThrow(mdlTree::IDSecond(node));
    const auto groups =
        ValueOrThrow(project->Configurations()->ItemFromID(first()))->GroupsLuminaires();
    mdlGroup::ModifyGroupProperty(grid, host_, *ValueOrThrow(groups->ItemFromID(second)), Key,
                                  NewValue, Cancel);
    // The group is fetched again by ID, for the same reason as in the helper.
    cad.AddGroup(ValueOrThrow(groups->ItemFromID(second)), first(), true);
  } else if (has("OBSTRUCT_")) {
    edit(
        *project->Obstructs(),
        [&](auto& item) {
          mdlObstruct::ModifyObstructProperty(grid, host_, item, Key, NewValue, Cancel);
        },
        [&](const auto& item) { cad.AddObstruct(item, true); });
  } else if (has("MASK_")) {
    edit(
        *project->Masks(),
        [&](auto& item) { mdlMask::ModifyMaskProperty(grid, host_, item, Key, NewValue, Cancel); },
        [&](const auto& item) { cad.AddMask(item, true); });
    // Grids are drawn with the masks, so a changed mask calls for an update of the grids as well
    // as its own figure.
    cad.UpdateGrids(project->Grids(), project->Masks());
  } else if (has("CAMERA_")) {
    edit(
        *project->Cameras(),
        [&](auto& item) {
          mdlCamera::ModifyCameraProperty(grid, host_, item, Key, NewValue, Cancel);
        },
        [&](const auto& item) { cad.AddCamera(item, true); });
  } else if (has("OBSERVER_")) {
    edit(
        *project->Observers(),
        [&](auto& item) {
          mdlObserver::ModifyObserverProperty(grid, host_, item, *project->Grids(), Key, NewValue,
                                              Cancel);
        },
        [&](const auto& item) { cad.AddObserver(item, true); });
  } else if (has("SHAPE_")) {
    edit(
        *project->Shapes(),
        [&](auto& item) {
          mdlShape::ModifyShapeProperty(grid, host_, item, Key, NewValue, Cancel);
        },
        [&](const auto& item) { cad.AddShape(item, true); });
  } else if (has("STD")) {
    const auto standard =
        std::dynamic_pointer_cast<hv::StandardProject>(ValueOrThrow(project->Standard()));
    if (!standard) throw mdlGlobal::StatusError(hv::Code::E_POINTER);
    // A standard's rows describe the whole installation, so this edit does not redraw one object:
    // the drawing is cleared, the project generated anew, then everything is drawn and zoomed. The
    // clearing comes before the generation, while the old objects are still the project's.
    mdlStandard::ModifyStandardProperty({grid, host_, host_.StandardLinks()}, *standard, Key,
                                        NewValue, Cancel);
    cad.ClearProject();
    // A failed regeneration is said, not dropped: the drawing below shows
    // what the generation left.
    if (const hv::Status generated = services.GenerateProject(*project); generated.failed())
      host_.ShowMessage(mdlGlobal::EngineErrorText(generated), mdlGlobal::kError);
    cad.UpdateProject(project, 0, true, -1);
    cad.ZoomAllGridsOrSpacing(project);
    // The arrangement decides whether the groups branch exists, so a change adds or removes it.
    // This runs after the generation, so a new branch lists the groups the generation left.
    if (Key == QLatin1String("ARR"))
      FillConfigurationHierarchy(*project, hv::IsFreeArrangement(standard->Arrangement()));
  }
}

// Sends a button's answer down the same path as a typed edit. The button has already written its
// rows, so there is no pending entry to hold back and the cancel flag ends here.
void TreePanes::Route(const QString& key, const QVariant& value) {
  bool cancel = false;
  ModifyObject(key, value, cancel);
}

}  // namespace mdlTree
