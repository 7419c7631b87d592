// The main window's answers to the object and property dialogs, the observer
// array, the grid dialog's road-surface list and the groups list.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/hvcompute.h"
#include "selection/fixture_manager.h"
#include "varizove/dialogs/frm_groups_list.h"
#include "varizove/dialogs/rtable_catalogue.h"
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/mainwindow/window_hosts.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/sheets/camera_sheet.h"
#include "varizove/sheets/collection_ops.h"
#include "varizove/sheets/grid_sheet.h"
#include "varizove/sheets/group_sheet.h"
#include "varizove/sheets/mask_sheet.h"
#include "varizove/sheets/observer_sheet.h"
#include "varizove/sheets/obstruct_sheet.h"
#include "varizove/sheets/shape_sheet.h"

namespace varizove {

namespace {

using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;

// The dialogs call these from their button handlers: a failure is shown, never
// thrown through the window system.
template <class Work>
void Reported(Work&& work) {
  (void)mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, std::forward<Work>(work));
}

// The windows alive, newest last: when the registered one goes, the newest of
// the others takes its place (never one already gone).
std::vector<WindowHosts*>& LiveWindows() {
  // One list for the whole program, built at the first call. It does not own the hosts: the
  // constructor adds the pointer and the destructor takes it out.
  static std::vector<WindowHosts*> live;
  return live;
}

// Registers `next` with `set` in place of `self`; another host registered
// meanwhile keeps its place.
template <class Host>
void HandOver(Host* (*set)(Host*), Host* self, Host* next) {
  // This relies on the setter returning the host it replaces. If A goes while a foreign host X is
  // registered, set(next) returns X, which is not A, so X is put back. If A itself was registered,
  // next simply stays.
  if (Host* current = set(next); current != self) set(current);
}

}  // namespace

// The newest window takes over all five registrations, so the dialogs talk to the window built
// last. A registration added here needs its HandOver in the destructor, or the dialogs would keep
// a pointer to a destroyed host.
WindowHosts::WindowHosts(vedEdiradur& window) : w_(window) {
  LiveWindows().push_back(this);
  SetObjectDialogHost(this);
  SetPropertyDialogsHost(this);
  SetObserverArrayHost(this);
  SetRTableCatalogue(this);
  SetGroupsListHost(this);
}

WindowHosts::~WindowHosts() {
  auto& live = LiveWindows();
  // The host leaves the list before the successor is picked, so it cannot succeed itself. With A,
  // B and C alive and C going, B follows; when the last one goes, null is registered.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  WindowHosts* next = live.empty() ? nullptr : live.back();
  HandOver<ObjectDialogHost>(SetObjectDialogHost, this, next);
  HandOver<PropertyDialogsHost>(SetPropertyDialogsHost, this, next);
  HandOver<ObserverArrayHost>(SetObserverArrayHost, this, next);
  HandOver<RTableCatalogue>(SetRTableCatalogue, this, next);
  HandOver<frmGroupsListRows::GroupsListHost>(SetGroupsListHost, this, next);
}

// Finds the object the two numbers name in the current project and hands it to the procedure of
// its sheet. Without a project, or for None, the property grid stays as it was. A failed search or
// fill is thrown and shown by Reported.
void WindowHosts::FillProperties(PropertySheet sheet, std::int32_t first, std::int32_t second, std::int32_t mode) {
  Reported([&] {
    const std::shared_ptr<hv::Project> project = w_.session_->Project();
    if (!project) return;
    mdlSheet::SheetGrid& grid = Properties();
    // Shared by the cases below: it unwraps the search result, throwing if nothing was found, and
    // checks the status of the procedure. The typed null pointers given to FindObject carry no
    // object, only the type to look for.
    auto fill = [&](auto found, const auto& procedure) {
      ThrowIfFailed(procedure(grid, *this, *ValueOrThrow(std::move(found)), mode));
    };
    switch (sheet) {
      case PropertySheet::None:
        return;
      case PropertySheet::Grid:
        return fill(FindObject(*project, first, second, static_cast<hv::Grid*>(nullptr)), mdlGrid::FillGridProperties);
      case PropertySheet::Group:
        return fill(FindObject(*project, first, second, static_cast<hv::GroupLuminaires*>(nullptr)),
                    mdlGroup::FillGroupProperties);
      case PropertySheet::Obstruct:
        return fill(FindObject(*project, first, second, static_cast<hv::Obstruct*>(nullptr)),
                    mdlObstruct::FillObstructProperties);
      case PropertySheet::Mask:
        return fill(FindObject(*project, first, second, static_cast<hv::Mask*>(nullptr)), mdlMask::FillMaskProperties);
      case PropertySheet::Shape:
        return fill(FindObject(*project, first, second, static_cast<hv::Shape*>(nullptr)), mdlShape::FillShapeProperties);
      case PropertySheet::Camera:
        return fill(FindObject(*project, first, second, static_cast<hv::Camera*>(nullptr)),
                    mdlCamera::FillCameraProperties);
    }
  });
}

// An empty key stands for no valid selection and also for a failure, which has already been shown;
// RenameNode ignores such a key, so the result can be passed on to it unchecked.
QString WindowHosts::SelectedNodeKey() {
  QString key;
  Reported([&] {
    hv::widgets::TreeModel& tree = Tree();
    if (tree.Valid(tree.SelectedNode())) key = tree.Key(tree.SelectedNode());
  });
  return key;
}

void WindowHosts::RenameNode(const QString& key, const QString& text) {
  if (key.isEmpty()) return;
  Reported([&] {
    hv::widgets::TreeModel& tree = Tree();
    // The key is looked up at the moment of renaming, as the node may have gone from the tree
    // since the key was read; then nothing happens.
    if (const hv::widgets::NodeRef node = tree.FindKey(key); tree.Valid(node)) tree.SetText(node, text);
  });
}

void WindowHosts::DrawObject(CadCall call, std::int32_t first, std::int32_t second) {
  Reported([&] {
    const std::shared_ptr<hv::Project> project = w_.session_->Project();
    // With no project or no drawing there is nothing to draw on, and the call ends without a
    // message.
    if (!project || !w_.treeCad_) return;
    mdlTree::TreeCad& cad = *w_.treeCad_;
    // The pointer argument is null and only selects the type. An object that is not found is
    // thrown here, before the drawing is touched.
    auto find = [&](auto* kind) { return ValueOrThrow(FindObject(*project, first, second, kind)); };
    switch (call) {
      case CadCall::AddGrid:
        return cad.AddGrid(find(static_cast<hv::Grid*>(nullptr)), project->Masks(), true);
      case CadCall::AddGroup:
        // For a group the first number is the configuration's identifier, so it goes to the
        // drawing along with the group, just as AddGroup below passes configurationId.
        return cad.AddGroup(find(static_cast<hv::GroupLuminaires*>(nullptr)), first, true);
      case CadCall::AddObstruct:
        return cad.AddObstruct(find(static_cast<hv::Obstruct*>(nullptr)), true);
      case CadCall::AddMask:
        return cad.AddMask(find(static_cast<hv::Mask*>(nullptr)), true);
      case CadCall::AddShape:
        return cad.AddShape(find(static_cast<hv::Shape*>(nullptr)), true);
      case CadCall::AddCamera:
        return cad.AddCamera(find(static_cast<hv::Camera*>(nullptr)), true);
      case CadCall::AddObserver:
        // Observers are found by their own identifier alone; the second number plays no part.
        return cad.AddObserver(ValueOrThrow(project->Observers()->ItemFromID(first)), true);
    }
  });
}

void WindowHosts::UpdateGrids() {
  Reported([&] {
    // The masks go along with the grids, as they do when DrawObject adds a single grid.
    if (w_.session_->Project() && w_.treeCad_)
      w_.treeCad_->UpdateGrids(w_.session_->Project()->Grids(), w_.session_->Project()->Masks());
  });
}

void WindowHosts::Refresh() {
  Reported([&] {
    if (w_.treeCad_) w_.treeCad_->Refresh();
  });
}

void WindowHosts::FillConfigurationProperties(hv::Configuration& configuration, std::int32_t mode) {
  Reported([&] {
    ThrowIfFailed(mdlConfiguration::FillConfigurationProperties(Properties(), *this, configuration, mode));
  });
}

void WindowHosts::FillObserverProperties(hv::FullObserver& observer, hv::Grids& grids, std::int32_t mode) {
  Reported(
      [&] { ThrowIfFailed(mdlObserver::FillObserverProperties(Properties(), *this, observer, grids, mode)); });
}

void WindowHosts::FillProjectProperties(hv::Project& project, std::int32_t mode) {
  Reported([&] { ThrowIfFailed(mdlProject::FillProjectProperties(Properties(), *this, *this, &project, mode)); });
}

void WindowHosts::FillDesignHierarchy(const std::shared_ptr<hv::Project>& project, bool SelectBatch,
                                      bool SelectSTD) {
  // The window's own method lets failures through; the guard here keeps them from travelling
  // through the dialog that asked.
  Reported([&] { w_.FillDesignHierarchy(project, SelectBatch, SelectSTD); });
}

void WindowHosts::AddObserver(const std::shared_ptr<hv::FullObserver>& observer, bool selected) {
  Reported([&] {
    if (w_.treeCad_) w_.treeCad_->AddObserver(observer, selected);
  });
}

hv::Status WindowHosts::CloneObserver(std::int32_t id, const QString& keyPrefix, const QString& label,
                                      const QString& pictureKey) {
  // Unlike most calls here this one is not wrapped in Reported: the status goes back to the
  // dialog, which has to deal with it. A missing project or tree gives E_POINTER before anything
  // is cloned.
  if (!w_.session_->Project() || !w_.hierarchy_) return hv::Status(hv::Code::E_POINTER);
  return mdlCollection::CloneObject(*this, *w_.session_->Project()->Observers(), id, keyPrefix, label,
                                    pictureKey);
}

std::int32_t WindowHosts::IDFirst() {
  // 0 is the answer when there are no panes and also when the question fails, so a caller cannot
  // tell the two apart.
  std::int32_t id = 0;
  Reported([&] {
    if (w_.panes_) id = w_.panes_->IDFirst();
  });
  return id;
}

bool WindowHosts::MoveToNode(const QString& key) { return w_.panes_ && w_.panes_->MoveToNode(key); }

// The list is read afresh at every question: the catalogue and the default
// table may have changed since the window was built.
QStringList WindowHosts::Numbers() {
  return w_.FixtureManager_ ? FixtureRTables(*w_.FixtureManager_, w_.RTableByDefault).Numbers()
                            : QStringList();
}

std::optional<int> WindowHosts::Chosen() {
  // No catalogue gives no choice, matching the empty list from Numbers and the 0 from Qo; the grid
  // dialog can therefore ask without a fixture manager.
  if (!w_.FixtureManager_) return std::nullopt;
  return FixtureRTables(*w_.FixtureManager_, w_.RTableByDefault).Chosen();
}

float WindowHosts::Qo(const QString& number) {
  return w_.FixtureManager_ ? FixtureRTables(*w_.FixtureManager_, w_.RTableByDefault).Qo(number)
                            : 0.0f;
}

void WindowHosts::FillGroupsHierarchy(hv::Configuration& target) {
  Reported([&] {
    if (w_.panes_) w_.panes_->FillGroupsHierarchy(target);
  });
}

void WindowHosts::FillCollectionProperties(hv::GroupsLuminaires& groups) {
  Reported([&] {
    // The caller passes no mode here, so the window's current one is used, whereas the other
    // property calls take theirs as an argument.
    ThrowIfFailed(
        mdlCollection::FillCollectionProperties(Properties(), *this, groups, w_.Mode()));
  });
}

void WindowHosts::ClearConfiguration(std::int32_t configurationId) {
  Reported([&] {
    if (w_.CADlnk_) w_.CADlnk_->ClearConfiguration(configurationId);
  });
}

// Only the identifier of the given group is used. It is looked up in the named configuration of
// the current project, so the caller may pass a group object of its own; an identifier missing
// there is reported and nothing is drawn.
void WindowHosts::AddGroup(hv::GroupLuminaires& group, std::int32_t configurationId, bool selected) {
  Reported([&] {
    if (!w_.session_->Project() || !w_.treeCad_) return;
    // The drawing takes the project's own group of that identifier.
    const auto configuration =
        ValueOrThrow(w_.session_->Project()->Configurations()->ItemFromID(configurationId));
    w_.treeCad_->AddGroup(ValueOrThrow(configuration->GroupsLuminaires()->ItemFromID(group.ID())), configurationId,
                          selected);
  });
}

}  // namespace varizove
