// The main window's commands that add, copy, remove and edit the objects of
// the current project (grids, masks, obstructions, cameras, observers,
// shapes, configurations and luminaire groups) and act on the project as a
// whole, and the commands of the group-edition bar.
#include <QLocale>

#include "engine/geometry/camera.h"
#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/project/extras.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "engine/project/mask.h"
#include "engine/project/obstruct.h"
#include "engine/project/shape.h"
#include "engine/project/shapes.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/presenter.h"
#include "varizove/dialogs/frm_groups_list.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/mainwindow/group_edition_model.h"
#include "varizove/mainwindow/object_dialogs.h"
#include "varizove/mainwindow/object_command_support.h"
#include "varizove/services/picking.h"
#include "varizove/services/procedures.h"
#include "varizove/sheets/project_sheet.h"

namespace varizove {

using mdlGlobal::ThrowIfFailed;
using mdlGlobal::UIText;
using mdlGlobal::ValueOrThrow;
using objects::Cad;
using objects::Dialogs;
using objects::Project;
using objects::Tree;

namespace {

using W = vedEdiradur;

// One row of the kind table of the project's plain object collections.
template <class C>
struct ObjectKind {
  using Item = typename C::ItemType;
  // Joined to fixed parts to make the tool names: "Grid" gives ID_AddGrid2, ID_AddGrid,
  // ID_DuplicateGrid, ID_RemoveGrid, ID_RemoveAllGrids and ID_PropertiesGrid. The plural is formed
  // with a bare "s", so the word must allow that.
  const char* word;    // in the command names
  const char* node;    // the collection node's key
  const char* prefix;  // the object nodes' key prefix
  const char* picture;
  // Labels a new object's node, and is the default handed over when a copy's label is made.
  std::int32_t text;  // the kind text
  // A getter rather than a collection, so the table holds nothing of a project and each command
  // run reads the project current at that moment.
  std::shared_ptr<C> (hv::Project::*collection)() const;
  // A plain function pointer, not a CADLink member like the two erasers, because drawing a grid
  // also needs the project's masks.
  void (*draw)(W&, const std::shared_ptr<Item>&);  // drawn as the selected block
  void (CADLink::*erase)(const std::shared_ptr<Item>&);
  void (CADLink::*eraseAll)(const std::shared_ptr<C>&);
  // Points to the member, not to the function stored in it. The dialog is looked up when the
  // command runs, so a member replaced after registration is the one that opens.
  ObjectDialogs::ById ObjectDialogs::*dialog;
  // Set for the masks alone, since AddGrid and UpdateGrids both take the masks and the drawn grids
  // go stale when a mask is removed.
  bool redrawsGrids;  // the grids are drawn again once the objects are gone

  std::shared_ptr<C> Collection(W& w) const { return (Project(w).*collection)(); }
  // The last three entries stay empty for these kinds; ConfigurationNodes shows a kind that fills
  // in a child node.
  mdlCollection::NodeKind Nodes(const QString& label) const {
    return {QString::fromLatin1(prefix), label, QString::fromLatin1(picture), {}, {}, {}};
  }
};

// The CADLink member is a template argument, so each instantiation is an ordinary function whose
// address fits the table's draw entry.
template <class T, void (CADLink::*add)(const std::shared_ptr<T>&, bool)>
void DrawSelected(W& w, const std::shared_ptr<T>& item) {
  (Cad(w).*add)(item, true);
}
void DrawGrid(W& w, const std::shared_ptr<hv::Grid>& grid) { Cad(w).AddGrid(grid, Project(w).Masks(), true); }

template <class Item>
QString CopyLabel(std::int32_t kindText, const Item& item) {
  // The copy takes its label from the source's own description, with the kind text passed as the
  // default.
  return mdlGlobal::DescriptionOrDefault(UIText(kindText), mdlSheet::FromText(item.Description()));
}

using Add = std::function<void(const QString&, std::function<void(W&)>)>;

// The selected collection node gets a new object, drawn selected.
template <class C>
void AddUnderSelected(W& w, const ObjectKind<C>& k) {
  const auto collection = k.Collection(w);
  // AddObject works on the tree's selection and leaves the new object's node selected. The IDFirst
  // read after it is therefore the new object's ID, and reading it earlier would give the wrong
  // one.
  ThrowIfFailed(mdlCollection::AddObject(w.Hosts(), *collection, k.Nodes(UIText(k.text))));
  k.draw(w, ValueOrThrow(collection->ItemFromID(Tree(w).IDFirst())));
}

// The engine's and the tree's removal `remove` with the CAD view's refresh:
// after it, with every grid drawn again, where the grids depend on the kind.
template <class C, class Remove>
void RemoveAndRefresh(W& w, const ObjectKind<C>& k, const Remove& remove) {
  // Kinds that leave the grids alone are refreshed before the removal, as the caller has already
  // erased their blocks from the view.
  if (!k.redrawsGrids) Cad(w).Refresh();
  remove();
  if (!k.redrawsGrids) return;
  // This has to come after remove(): UpdateGrids is given the project's masks, and before the
  // removal they would still include the mask being taken away.
  Cad(w).UpdateGrids(Project(w).Grids(), Project(w).Masks());
  Cad(w).Refresh();
}

// Registers the six commands of one kind. The lambdas copy `k`, a handful of pointers and numbers,
// so they don't depend on the reference passed in. They take the window as a parameter and find
// the object through the tree's selection when they run.
template <class C>
void RegisterKind(const Add& add, const ObjectKind<C>& k) {
  const QString word = QString::fromLatin1(k.word);
  add("ID_Add" + word + "2", [k](W& w) {
    // A project without the collection node (a standard one) has nothing to add to.
    if (!Tree(w).MoveToNode(QString::fromLatin1(k.node))) return;
    // Relies on the move above, because the new object goes under whichever node is selected.
    AddUnderSelected(w, k);
    // A named local that lives until the lambda returns, so it covers the whole time the dialog is
    // open. As an unnamed temporary it would be gone before the dialog is shown.
    const JustAddedObject added;
    (Dialogs(w).*k.dialog)(w, Tree(w).IDFirst());
  });
  // Unlike the "2" form, this one neither moves the selection nor opens the dialog, so the
  // collection node must already be selected.
  add("ID_Add" + word, [k](W& w) { AddUnderSelected(w, k); });
  add("ID_Duplicate" + word, [k](W& w) {
    const auto collection = k.Collection(w);
    // Kept before cloning, since the selection then moves on to the copy.
    const std::int32_t id = Tree(w).IDFirst();
    const QString label = CopyLabel(k.text, *ValueOrThrow(collection->ItemFromID(id)));
    ThrowIfFailed(mdlCollection::CloneObject(w.Hosts(), *collection, id, QString::fromLatin1(k.prefix), label,
                                             QString::fromLatin1(k.picture)));
    // IDFirst is read again on purpose: it now names the copy, while `id` still names the source.
    k.draw(w, ValueOrThrow(collection->ItemFromID(Tree(w).IDFirst())));
  });
  add("ID_Remove" + word, [k](W& w) {
    const auto collection = k.Collection(w);
    // Fixed here because both the erasing and the removal need it. The erasing comes first, as it
    // takes the object itself, which ItemFromID can look up only while the collection still holds
    // it.
    const std::int32_t id = Tree(w).IDFirst();
    (Cad(w).*k.erase)(ValueOrThrow(collection->ItemFromID(id)));
    RemoveAndRefresh(w, k, [&] { ThrowIfFailed(mdlCollection::RemoveObject(w.Hosts(), *collection, id)); });
  });
  add("ID_RemoveAll" + word + "s", [k](W& w) {
    const auto collection = k.Collection(w);
    (Cad(w).*k.eraseAll)(collection);
    RemoveAndRefresh(w, k, [&] { ThrowIfFailed(mdlCollection::RemoveAllObjects(w.Hosts(), *collection)); });
    // The collection node has a property list of its own, which is filled again here so that it
    // reflects the emptied collection.
    ThrowIfFailed(mdlCollection::FillCollectionProperties(w.Hosts().Properties(), w.Hosts(), *collection,
                                                          w.Mode()));
  });
  add("ID_Properties" + word, [k](W& w) { (Dialogs(w).*k.dialog)(w, Tree(w).IDFirst()); });
}

// Draws through DrawGrid instead of DrawSelected because of the masks. Removing a grid leaves the
// other grids as they are, so no redraw is asked for.
const ObjectKind<hv::Grids> kGrids{"Grid",
                                   "GRIDS",
                                   "GRID_",
                                   "GRID",
                                   1651,
                                   &hv::Project::Grids,
                                   &DrawGrid,
                                   &CADLink::RemoveGrid,
                                   &CADLink::RemoveAllGrids,
                                   &ObjectDialogs::ShowGridProperties,
                                   false};
// The one kind whose removal redraws the grids, which puts its refresh after the removal instead
// of before it.
const ObjectKind<hv::Masks> kMasks{"Mask",
                                   "MASKS",
                                   "MASK_",
                                   "MASK",
                                   1664,
                                   &hv::Project::Masks,
                                   &DrawSelected<hv::Mask, &CADLink::AddMask>,
                                   &CADLink::RemoveMask,
                                   &CADLink::RemoveAllMasks,
                                   &ObjectDialogs::ShowMaskProperties,
                                   true};
const ObjectKind<hv::Obstructs> kObstructs{"Obstruct",
                                           "OBSTRUCTS",
                                           "OBSTRUCT_",
                                           "OBSTRUCT",
                                           1662,
                                           &hv::Project::Obstructs,
                                           &DrawSelected<hv::Obstruct, &CADLink::AddObstruct>,
                                           &CADLink::RemoveObstruct,
                                           &CADLink::RemoveAllObstructs,
                                           &ObjectDialogs::ShowObstructProperties,
                                           false};
const ObjectKind<hv::Cameras> kCameras{"Camera",
                                       "CAMERAS",
                                       "CAMERA_",
                                       "CAMERA",
                                       1666,
                                       &hv::Project::Cameras,
                                       &DrawSelected<hv::Camera, &CADLink::AddCamera>,
                                       &CADLink::RemoveCamera,
                                       &CADLink::RemoveAllCameras,
                                       &ObjectDialogs::ShowCameraProperties,
                                       false};
const ObjectKind<hv::FullObservers> kObservers{
    "Observer",
    "OBSERVERS",
    "OBSERVER_",
    "OBSERVER",
    1668,
    &hv::Project::Observers,
    &DrawSelected<hv::FullObserver, &CADLink::AddObserver>,
    &CADLink::RemoveObserver,
    &CADLink::RemoveAllObservers,
    &ObjectDialogs::ShowObserverProperties,
    false};
const ObjectKind<hv::Shapes> kShapes{"Shape",
                                     "SHAPES",
                                     "SHAPE_",
                                     "SHAPE",
                                     1670,
                                     &hv::Project::Shapes,
                                     &DrawSelected<hv::Shape, &CADLink::AddShape>,
                                     &CADLink::RemoveShape,
                                     &CADLink::RemoveAllShapes,
                                     &ObjectDialogs::ShowShapeProperties,
                                     false};

// Asks the warning question of `text`; true for Yes.
bool ConfirmWarning(std::int32_t text) {
  // An answer other than Yes counts as a refusal, and the callers then return before changing
  // anything.
  return hv::widgets::ShowMessage(UIText(text), UIText(6587), hv::widgets::MessageButtons::YesNo,
                                  hv::widgets::MessageIcon::Warning) == hv::widgets::MessageAnswer::Yes;
}

// ---- Configurations ----------------------------------------------------------------

mdlCollection::NodeKind ConfigurationNodes() {
  // A configuration node also carries a groups node. Its "GRPS_" prefix must match the one in
  // GroupsKey, because AddGroupToActiveConfiguration finds the node by that key, such as GRPS_3
  // for configuration 3.
  return {QStringLiteral("CFG_"), UIText(1655), QStringLiteral("CFG"), QStringLiteral("GRPS_"), UIText(1657), {}};
}

// The selected configurations node gets a new configuration, the CAD view's active one.
void AddConfigurationUnderSelected(W& w) {
  const auto configurations = Project(w).Configurations();
  ThrowIfFailed(mdlCollection::AddObject(w.Hosts(), *configurations, ConfigurationNodes()));
  Cad(w).AddConfiguration(objects::ConfigurationOf(w, Tree(w).IDFirst()), true);
}

void DuplicateConfiguration(W& w) {
  const auto configurations = Project(w).Configurations();
  const std::int32_t cfg = Tree(w).IDFirst();
  // The label is made while the source is still the selected configuration.
  const QString label = CopyLabel(1655, *objects::ConfigurationOf(w, cfg));
  ThrowIfFailed(mdlCollection::CloneObject(w.Hosts(), *configurations, cfg, QStringLiteral("CFG_"), label,
                                           QStringLiteral("CFG")));
  const auto copy = objects::ConfigurationOf(w, Tree(w).IDFirst());
  // The configuration goes into the view before its groups, as each AddGroup below names the
  // configuration it belongs to.
  Cad(w).AddConfiguration(copy, true);
  const auto groups = copy->GroupsLuminaires();
  // Item takes a position counted from 0, unlike ItemFromID, which takes an ID. IDFirst is still
  // the copy's ID here, since drawing follows the cloning that selected it.
  for (std::int32_t i = 0; i < groups->Count(); ++i)
    Cad(w).AddGroup(ValueOrThrow(groups->Item(i)), Tree(w).IDFirst(), true);
}

void RemoveConfiguration(W& w) {
  const auto configurations = Project(w).Configurations();
  const std::int32_t cfg = Tree(w).IDFirst();
  // The view gives up the configuration while the project can still look it up by its ID.
  Cad(w).RemoveConfiguration(objects::ConfigurationOf(w, cfg));
  Cad(w).Refresh();
  ThrowIfFailed(mdlCollection::RemoveObject(w.Hosts(), *configurations, cfg));
  // The view needs another active configuration once this one is gone, so the first one left is
  // selected. Its ID is read from the item because position and ID differ: if the first one left
  // has ID 2, the key is CFG_2. With none left, nothing is selected.
  if (configurations->Count() > 0)
    Cad(w).SelectConfiguration("CFG_" + std::to_string(ValueOrThrow(configurations->Item(0))->ID()));
}

void RemoveAllConfigurations(W& w) {
  const auto configurations = Project(w).Configurations();
  Cad(w).RemoveAllConfigurations(configurations);
  Cad(w).Refresh();
  ThrowIfFailed(mdlCollection::RemoveAllObjects(w.Hosts(), *configurations));
  ThrowIfFailed(mdlCollection::FillCollectionProperties(w.Hosts().Properties(), w.Hosts(), *configurations,
                                                        w.Mode()));
}

// Registered directly with AddToolCommand because it needs the tool's name: the new state is the
// opposite of what that tool shows, and the configuration is then set to match.
void SwitchConfiguration(W& w, const QString& tool) {
  const bool checked = !w.ToolChecked(tool);
  w.ToolChecked(tool, checked);
  ThrowIfFailed(objects::ConfigurationOf(w, Tree(w).IDFirst())->Enabled(checked));
}

// ---- Luminaire groups ------------------------------------------------------------------

std::shared_ptr<hv::GroupLuminaires> SelectedGroup(W& w) {
  // On a group node the tree's first ID is the configuration and the second is the group within
  // it. Group IDs are looked up inside their configuration, so both are needed.
  return ValueOrThrow(objects::GroupsOf(w, Tree(w).IDFirst())->ItemFromID(Tree(w).IDSecond()));
}

// The selected groups node gets a new group, drawn selected.
void AddGroupUnderSelected(W& w) {
  const std::int32_t cfg = Tree(w).IDFirst();
  // The group's node key contains the configuration's ID, so the node kind is built for each call
  // instead of coming from a constant table.
  ThrowIfFailed(mdlCollection::AddObject(w.Hosts(), *objects::GroupsOf(w, cfg), objects::GroupKind(cfg, UIText(1659))));
  Cad(w).AddGroup(SelectedGroup(w), Tree(w).IDFirst(), true);
}

void AddGroupToActiveConfiguration(W& w) {
  // Configuration IDs start at 1, so a lower value means the view has no active configuration to
  // add to.
  if (Cad(w).IDCfg() < 1) return;
  // The target is the view's active configuration, whatever the tree has selected. With
  // configuration 2 active, the node sought is GRPS_2.
  if (!Tree(w).MoveToNode(objects::GroupsKey(Cad(w).IDCfg()))) return;
  AddGroupUnderSelected(w);
  Dialogs(w).ShowGroupProperties(w, Tree(w).IDFirst(), Tree(w).IDSecond());
}

// A copy of the selected group appended to its configuration and selected.
std::shared_ptr<hv::GroupLuminaires> CopySelectedGroup(W& w, std::int32_t cfg, std::int32_t source) {
  // The source is passed by ID because the selection moves to each copy. MirrorGroup can thus copy
  // the same source several times.
  const auto groups = objects::GroupsOf(w, cfg);
  const QString label = CopyLabel(1659, *ValueOrThrow(groups->ItemFromID(source)));
  ThrowIfFailed(mdlCollection::CloneObject(w.Hosts(), *groups, source, objects::GroupPrefix(cfg), label,
                                           QStringLiteral("GRP")));
  return SelectedGroup(w);
}

void DuplicateGroup(W& w) {
  // Both IDs are read before the call, and the IDFirst in the next line after it. They agree
  // because the copy stays in the source's configuration.
  const auto copy = CopySelectedGroup(w, Tree(w).IDFirst(), Tree(w).IDSecond());
  Cad(w).AddGroup(copy, Tree(w).IDFirst(), true);
}

void RemoveGroup(W& w) {
  const std::int32_t cfg = Tree(w).IDFirst(), group = Tree(w).IDSecond();
  const auto groups = objects::GroupsOf(w, cfg);
  // The view needs the group object and its configuration's ID, so this comes before the group
  // leaves the collection.
  Cad(w).RemoveGroup(ValueOrThrow(groups->ItemFromID(group)), cfg);
  Cad(w).Refresh();
  ThrowIfFailed(mdlCollection::RemoveObject(w.Hosts(), *groups, group));
}

void RemoveAllGroups(W& w) {
  const std::int32_t cfg = Tree(w).IDFirst();
  const auto groups = objects::GroupsOf(w, cfg);
  Cad(w).RemoveAllGroups(groups, cfg);
  Cad(w).Refresh();
  ThrowIfFailed(mdlCollection::RemoveAllObjects(w.Hosts(), *groups));
  ThrowIfFailed(mdlCollection::FillCollectionProperties(w.Hosts().Properties(), w.Hosts(), *groups,
                                                        w.Mode()));
}

hv::Variant MirrorAxis(const std::optional<double>& position) {
  // Tests whether a position was given, not its value: an axis at 0 is a real axis, and only a
  // missing one becomes an empty Variant.
  return position ? hv::Variant(*position) : hv::Variant();
}

void MirrorGroup(W& w) {
  const std::optional<frmGroupsListRows::MirrorAxes> answer = Dialogs(w).AskMirror(w);
  if (answer) {
    const hv::Variant x = MirrorAxis(answer->x), y = MirrorAxis(answer->y);
    // Several copies make sense only with two axes. If just one was given, the option is ignored
    // and a single copy is made.
    const bool multiple = answer->multiple && !x.IsEmpty() && !y.IsEmpty();
    // Read before the loop, since every copy made there changes the tree's selection.
    const std::int32_t source = Tree(w).IDSecond(), cfg = Tree(w).IDFirst();
    // Only linear and single groups mirror: anything else is left before a copy is made.
    const hv::hvGroupType type = SelectedGroup(w)->Type();
    if (type == hv::hvLinearGroup || type == hv::hvSingleGroup) {
      std::vector<std::pair<hv::Variant, hv::Variant>> axes;
      if (multiple)
        axes = {{x, hv::Variant()}, {hv::Variant(), y}, {x, y}};
      else
        axes = {{x, y}};
      // With x = 2, y = 5 and the multiple option, three copies are made: one about x = 2 alone,
      // one about y = 5 alone and one about both. Without the option there is a single copy about
      // both.
      for (const auto& [ax, ay] : axes) {
        // Each pass copies the untouched source, so the mirrorings don't build on one another.
        const auto copy = CopySelectedGroup(w, cfg, source);
        // Done before AddGroup so that the copy is drawn in its mirrored place.
        ThrowIfFailed(copy->Symmetry(ax, ay));
        Tree(w).SelectNode(false, {});
        Cad(w).AddGroup(copy, Tree(w).IDFirst(), true);
      }
    }
  }
  // Runs on every normal path, including a cancelled dialog and a group type that isn't mirrored.
  Cad(w).Refresh();
}

void SplitGroup(W& w) {
  const std::int32_t cfg = Tree(w).IDFirst(), source = Tree(w).IDSecond();
  const auto groups = objects::GroupsOf(w, cfg);
  const auto group = ValueOrThrow(groups->ItemFromID(source));
  // The whole group leaves the view first, as its luminaires come back below as separate groups.
  Cad(w).RemoveGroup(group, cfg);
  Cad(w).Refresh();
  // Taken once, before the loop starts changing the collection. A group of 3 gives the positions
  // 0, 1 and 2, each extracted into a group of its own.
  const std::int32_t count = ValueOrThrow(group->Count());
  for (std::int32_t i = 0; i < count; ++i) {
    const QString label = CopyLabel(1659, *group);
    ThrowIfFailed(mdlCollection::ExtractObject(w.Hosts(), *groups, source, i, objects::GroupPrefix(cfg), label,
                                               QStringLiteral("GRP")));
    // ExtractObject leaves the new group selected, so SelectedGroup returns that one and not the
    // source.
    Cad(w).AddGroup(SelectedGroup(w), Tree(w).IDFirst(), true);
  }
  // The loop ends with the last extracted group selected. The other removals in this file run with
  // the node of the removed object selected, so the source's node, for example GRP_2#5, is
  // selected again before its removal.
  Tree(w).SelectNode(true, Tree(w).FindNode(objects::GroupPrefix(cfg) + QString::number(source)));
  ThrowIfFailed(mdlCollection::RemoveObject(w.Hosts(), *groups, source));
}

// ---- The project -----------------------------------------------------------------------

void MoveToFreeProject(W& w) {
  if (!ConfirmWarning(6586)) return;
  mdlProject::QuickToSuper(w.Hosts(), w.Hosts(), Project(w));
  // Comes after the conversion and before the tool settings below, which adjust single tools on
  // top of the states it sets.
  w.ActivateFullControl();
  w.ToolVisible(QStringLiteral("ID_AssistantStandard2"), false);
  w.ToolEnabled(QStringLiteral("ID_AttachCADFile"), true);
  // Detaching is offered only when at least one drawing is attached.
  w.ToolEnabled(QStringLiteral("ID_DettachCADFile"), Project(w).Extras()->Count() > 0);
}

void ClearProject(W& w) {
  if (!ConfirmWarning(6588)) return;
  // A failure here throws, which leaves the CAD view's drawing in place; the view is cleared only
  // once the project has been emptied.
  ThrowIfFailed(mdlProject::EmptyProject(w.Hosts(), Project(w)));
  Cad(w).ClearProject();
}

// ---- The group-edition bar -------------------------------------------------------------

void PickOrigin(W& w) {
  float x = 0, y = 0, z = 0;
  bool picked;
  {
    // The inner block limits the lock to the picking itself. It is released before the bar's
    // fields are written and the placement rule runs.
    const W::LockGuard lock(w);
    picked = mdlGlobal::PickPoint(x, y, z, false);
  }
  // An abandoned pick leaves the coordinates in the bar as they were.
  if (!picked) return;
  // Three decimals are always shown, so 12.5 gets two zeros added.
  const QString pattern = QStringLiteral("0.000");
  w.ToolEditText(groupedition::kBand, QStringLiteral("ID_X"), hv::widgets::FormatNumber(x, pattern));
  w.ToolEditText(groupedition::kBand, QStringLiteral("ID_Y"), hv::widgets::FormatNumber(y, pattern));
  // Called once, after both coordinates are in place, so the rule doesn't work with a new X and an
  // old Y.
  w.ApplyPlacementRule();
}

}  // namespace

// Not a recursion: the argument order, ID first and parent second, selects the dialog's own
// overload. Its result isn't needed here.
void ShowGroupsList(vedEdiradur& w, std::int32_t cfg) {
  (void)varizove::ShowGroupsList(cfg, &w);
}

void vedEdiradur::RegisterObjectCommands() {
  // A set supplied through the window's options takes precedence over the default dialogs, which
  // lets a caller script the answers.
  objectDialogs_ =
      options_.objectDialogs ? options_.objectDialogs : std::make_shared<ObjectDialogs>();
  // Adapts commands that need only the window to AddToolCommand, which also passes the tool's
  // name. `run` is moved into the stored lambda, so it outlives this function.
  const Add add = [this](const QString& name, std::function<void(W&)> run) {
    (void)AddToolCommand(name, [run = std::move(run)](W& w, const QString&) { run(w); });
  };

  for (const char* tool : {"ID_StandardProject", "ID_StandardProject2"}) add(tool, MoveToFreeProject);
  add("ID_ClearProject", ClearProject);
  add("ID_ExpandAllProject", [](W& w) { w.ExpandAll(); });
  // The flag is the dialog's ActiveAll, the only difference between these two tools.
  add("ID_PropertiesProject", [](W& w) { Dialogs(w).ShowProjectProperties(w, true); });
  add("ID_PropertiesProject2", [](W& w) { Dialogs(w).ShowProjectProperties(w, false); });
  for (const char* tool : {"ID_AssistantStandard", "ID_AssistantStandard2"})
    add(tool, [](W& w) { Dialogs(w).ShowStandardAssistant(w); });
  RegisterKind(add, kGrids);

  (void)AddToolCommand("ID_ActivedConfiguration", SwitchConfiguration);
  // Configurations have their own functions instead of a kind table row, because copying one must
  // also draw its groups and removing one must activate another.
  add("ID_AddConfiguration2", [](W& w) {
    if (!Tree(w).MoveToNode(QStringLiteral("CFGS"))) return;
    AddConfigurationUnderSelected(w);
    Dialogs(w).ShowConfigurationProperties(w, Tree(w).IDFirst());
  });
  add("ID_AddConfiguration", AddConfigurationUnderSelected);
  add("ID_DuplicateConfiguration", DuplicateConfiguration);
  add("ID_PropertiesConfiguration",
      [](W& w) { Dialogs(w).ShowConfigurationProperties(w, Tree(w).IDFirst()); });
  add("ID_RemoveConfiguration", RemoveConfiguration);
  add("ID_RemoveAllConfigurations", RemoveAllConfigurations);
  // Starts from the CAD view's active configuration, while ID_AddGroup needs the groups node
  // selected in the tree.
  add("ID_AddGroup2", AddGroupToActiveConfiguration);
  add("ID_AddGroup", AddGroupUnderSelected);
  add("ID_DuplicateGroup", DuplicateGroup);
  add("ID_MirrorGroup", MirrorGroup);
  add("ID_RemoveGroup", RemoveGroup);
  add("ID_RemoveAllGroups", RemoveAllGroups);
  add("ID_SplitGroup", SplitGroup);
  add("ID_PropertiesGroup",
      [](W& w) { Dialogs(w).ShowGroupProperties(w, Tree(w).IDFirst(), Tree(w).IDSecond()); });
  add("ID_AssistantGroups", [](W& w) { Dialogs(w).ShowGroupsList(w, Tree(w).IDFirst()); });
  add("ID_RegenID", [](W& w) { w.RegenGroupIDs(); });

  RegisterKind(add, kMasks);
  RegisterKind(add, kObstructs);
  RegisterKind(add, kCameras);
  RegisterKind(add, kObservers);
  add("ID_ArrayObserver", [](W& w) { Dialogs(w).ShowObserversArray(w, Tree(w).IDFirst()); });
  RegisterKind(add, kShapes);

  // The group-edition bar.
  add("ID_FixtureSelect", [](W& w) {
    w.SelectGroupEditionFixture(*w.GroupEditionFixture());
    w.ApplyPlacementRule();
  });
  add("ID_PickPoint", PickOrigin);
  for (const auto& [tool, mode] : groupedition::kPlacementTools) {
    // Made anew for each tool and captured by value, as the command runs long after this loop has
    // ended.
    const QString placement = QString::fromLatin1(mode);
    add(QString::fromLatin1(tool), [placement](W& w) { w.PlaceLuminaireAtPoints(placement); });
  }

  // The toolbar's notifications of its edit tools.
  connect(tlbMain_, &hv::widgets::ToolbarControl::textChanged, this, &vedEdiradur::EditToolChanged);
  connect(tlbMain_, &hv::widgets::ToolbarControl::keyDown, this, &vedEdiradur::EditToolKeyDown);
  connect(tlbMain_, &hv::widgets::ToolbarControl::keyPress, this, &vedEdiradur::EditToolKeyPress);
  connect(tlbMain_, &hv::widgets::ToolbarControl::inputEnded, this, &vedEdiradur::EditToolInputEnded);
}

// Does nothing without a link. Qt::UniqueConnection makes a repeated call for the same link
// harmless, where a plain connection would run the slot twice per signal. The connection belongs
// to that one CADLink object, so a new link needs another call.
void vedEdiradur::ConnectCadLink() {
  if (CADlnk_)
    connect(CADlnk_.get(), &CADLink::CfgChanged, this, &vedEdiradur::CADlnk_CfgChanged,
            Qt::UniqueConnection);
}

}  // namespace varizove
