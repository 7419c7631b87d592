// The main window's answers to its design window, CAD link, panes and sheets.
#include "varizove/mainwindow/window_hosts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <utility>

#include "engine/project/project.h"
#include "platform/widgets/presenter.h"
#include "selection/fixture_manager.h"
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/mainwindow/window_life_cycle_host.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/help.h"
#include "varizove/services/status_messages.h"

namespace varizove {

namespace {

// Answers what the design window, CAD link, panes and sheets ask by forwarding to the main window
// behind w_ and to the parts it holds. Accessors that must return a reference mostly throw a
// StatusError with E_POINTER through Missing when their part is absent, while commands mostly test
// the pointer and do nothing. Node keys are looked up again on each call, so no tree reference is
// kept between calls. Raising a window relies on the UserActivate flags of both document windows,
// and focusing the tree on the window's keysKept_ pointer.
[[noreturn]] void Missing(const char* what) {
  throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER), QString::fromLatin1(what));
}

}  // namespace

bool WindowHosts::PickMode() const { return w_.design_ && w_.design_->PickMode(); }
const mdlGlobal::ProjectSession& WindowHosts::Session() const { return w_.Session(); }
bool WindowHosts::IsNodeChecked(const QString& key) const { return w_.IsNodeChecked(key); }
bool WindowHosts::Smoothing() const { return w_.Smoothing; }

// Returns the key itself when the tree holds it. Without panes, or for an unknown key, the result
// is empty, which SelectNode below takes as no node.
QString WindowHosts::FindNode(const QString& key) {
  if (!w_.panes_) return {};
  return w_.panes_->Tree().Valid(w_.panes_->FindNode(key)) ? key : QString();
}

// An empty or unknown key leaves the selection as it was and reports nothing.
void WindowHosts::SelectNode(bool activate, const QString& node) {
  if (!w_.panes_ || node.isEmpty()) return;
  const hv::widgets::NodeRef found = w_.panes_->FindNode(node);
  if (w_.panes_->Tree().Valid(found)) w_.panes_->SelectNode(activate, found);
}

void WindowHosts::BatchToQuick() { w_.lifeCycle_.BatchToQuick(w_); }

void WindowHosts::ShowMessage(const QString& text, int kind) { mdlGlobal::ShowMessage(text, kind); }
QString WindowHosts::Text(std::int32_t id) { return mdlGlobal::UIText(id); }

// Nothing selected gives an empty string, but a missing project tree throws from Tree().
QString WindowHosts::SelectedNodeText() {
  hv::widgets::TreeModel& tree = Tree();
  return tree.Valid(tree.SelectedNode()) ? tree.Text(tree.SelectedNode()) : QString();
}

hv::Status WindowHosts::SetSelectedNodeText(const QString& text) {
  hv::widgets::TreeModel& tree = Tree();
  // Without a valid selection the text is dropped and E_FAIL returned. A missing tree still
  // throws, so the status does not cover every failure.
  if (!tree.Valid(tree.SelectedNode())) return hv::Status(hv::Code::E_FAIL);
  tree.SetText(tree.SelectedNode(), text);
  return {};
}

hv::widgets::TreeModel& WindowHosts::Tree() {
  if (!w_.hierarchy_) Missing("No project tree");
  return w_.hierarchy_->lstHierarchy().Model();
}

// Names no node: the panes receive an empty reference and settle the selection themselves.
void WindowHosts::SelectNode(bool activateForm) {
  if (w_.panes_) w_.panes_->SelectNode(activateForm, {});
}

// For callers that cannot work without a catalogue. The const overload near the end returns a null
// pointer instead of throwing.
const hv::selection::hvFixtureManager& WindowHosts::FixtureManager() {
  if (!w_.FixtureManager_) Missing("No catalogue");
  return *w_.FixtureManager_;
}

mdlSheet::SheetGrid& WindowHosts::Properties() {
  if (!w_.propertyGrid_) Missing("No properties pane");
  return *w_.propertyGrid_;
}

hv::browser::PropertiesBrowser& WindowHosts::lstProperties() {
  if (!w_.properties_) Missing("No properties pane");
  return w_.properties_->lstProperties();
}

mdlTree::TreeCad& WindowHosts::CADlnk() {
  if (!w_.treeCad_) Missing("No CAD link");
  return *w_.treeCad_;
}

// Has no null test, unlike the accessors above: paneServices_ must be set before a pane asks for
// it.
mdlTree::PaneServices& WindowHosts::Services() { return *w_.paneServices_; }
bool WindowHosts::ToolChecked(const QString& id) { return w_.ToolChecked(id); }
void WindowHosts::ToolEnabled(const QString& id, bool value) { w_.ToolEnabled(id, value); }
void WindowHosts::RefreshToolbar() { w_.RefreshToolbar(); }

// Any value other than Design means the solutions window.
void WindowHosts::ToFront(mdlTree::ChildWindow window) {
  QWidget* child = window == mdlTree::ChildWindow::Design
                       ? static_cast<QWidget*>(w_.design_.data())
                       : static_cast<QWidget*>(w_.solutions_.data());
  // Leaves before the flags are touched, so there is nothing to restore.
  if (!child) return;
  // The program brings the window forward: an activation the user did not
  // make, which must not select a node of its own in the middle of a command.
  const bool designUser = w_.design_ && w_.design_->UserActivate;
  // Both flags are saved separately because they may differ. With design true and solutions false,
  // both are false during the loop, then true and false again.
  const bool solutionsUser = w_.solutions_ && w_.solutions_->UserActivate;
  UserActivate(false);
  // Runs on every way out, exceptions included. The pointers are tested again because a window may
  // have gone while the other was being activated.
  const auto restore = qScopeGuard([&] {
    if (w_.design_) w_.design_->UserActivate = designUser;
    if (w_.solutions_) w_.solutions_->UserActivate = solutionsUser;
  });
  // The MDI area lists the frames around the windows, so the match is made on the widget inside
  // each frame.
  for (QMdiSubWindow* sub : w_.MdiArea().subWindowList()) {
    if (sub->widget() != child) continue;
    sub->show();
    w_.MdiArea().setActiveSubWindow(sub);
    sub->raise();
  }
}

// Handlers of pending events run before this returns, so a caller must expect state to have
// changed.
void WindowHosts::ProcessMessages() { QCoreApplication::processEvents(); }

void WindowHosts::UserActivate(bool value) {
  if (w_.design_) w_.design_->UserActivate = value;
  if (w_.solutions_) w_.solutions_->UserActivate = value;
}

// The exchange empties keysKept_, so it holds back the move to the tree for one call at most,
// until it is set again.
void WindowHosts::FocusTree() {
  // A document window just given the keys keeps them, as long as nothing
  // took them meanwhile: its activation selected its node.
  const QPointer<QWidget> tabbed = std::exchange(w_.keysKept_, nullptr);
  // The application has no focus widget while none of its windows is active; the main window's own
  // focus widget stands in then.
  QWidget* const keys = QApplication::focusWidget() ? QApplication::focusWidget() : w_.focusWidget();
  if (tabbed && keys == tabbed) return;
  if (w_.hierarchy_) w_.hierarchy_->lstHierarchy().setFocus();
}

void WindowHosts::EnableTree(bool value) {
  if (w_.hierarchy_) w_.hierarchy_->lstHierarchy().setEnabled(value);
}

bool WindowHosts::CADMode() { return w_.CADMode; }
void WindowHosts::PopupHelp(int number) { (void)mdlGlobal::ShowPopupHelp(number); }
QWidget* WindowHosts::DialogOwner() { return &w_; }

// Built afresh on each call, so changed paths or a new catalogue are picked up. The catalogue may
// be null here, as it is not tested.
mdlGlobal::MatrixSelectionContext WindowHosts::MatrixContext() {
  return {w_.FixtureManager_, w_.PathOfPictures, w_.PathOfCatalog, w_.ViewI708090};
}

void WindowHosts::UpdateInternalAverage() { w_.UpdateInternalAverage(); }

void WindowHosts::Limits(float xMin, float yMin, float xMax, float yMax) {
  if (w_.CADlnk_) w_.CADlnk_->Limits(xMin, yMin, xMax, yMax);
}

// The sheets work on the current project: the tree and the drawing show that one.
void WindowHosts::FillDesignHierarchy(hv::Project& project, bool SelectBatch, bool SelectSTD) {
  // Compares addresses, because the window needs the session's shared pointer and a plain
  // reference cannot supply it. With no current project the pointer is null, so this throws too.
  if (w_.session_->Project().get() != &project) Missing("Not the current project");
  w_.FillDesignHierarchy(w_.session_->Project(), SelectBatch, SelectSTD);
}

void WindowHosts::UpdateProject(hv::Project& project, std::int32_t iCfg, bool all, std::int32_t iGrid) {
  // Tested before the CAD link, so another project throws even when there is no drawing to update.
  if (w_.session_->Project().get() != &project) Missing("Not the current project");
  if (w_.CADlnk_) w_.CADlnk_->UpdateProject(w_.session_->Project(), iCfg, all, iGrid);
}

bool WindowHosts::ViewSR() { return w_.ViewSR; }

void WindowHosts::ActivateFullControl() { w_.ActivateFullControl(); }
void WindowHosts::Beep() { hv::widgets::Beep(); }

// The window itself is the settings object, so a caller's changes reach the live values, not a
// copy.
mdlGlobal::AppSettings& WindowHosts::Members() { return w_; }

const hv::lifecycle::Templates& WindowHosts::rptTemplates() const {
  if (!w_.rptTemplates_) Missing("No templates");
  return *w_.rptTemplates_;
}

// Takes ownership. A null argument clears the templates: the getter then throws and FillTemplates
// does nothing. References from the getter must not be kept across this call.
void WindowHosts::rptTemplates(std::unique_ptr<hv::lifecycle::Templates> templates) {
  w_.rptTemplates_ = std::move(templates);
}

void WindowHosts::FillTemplates() {
  if (w_.rptTemplates_) w_.FillTemplates(*w_.rptTemplates_);
}

void WindowHosts::ToolChecked(const QString& ID, bool value) { w_.ToolChecked(ID, value); }

const hv::selection::hvFixtureManager* WindowHosts::FixtureManager() const {
  return w_.FixtureManager_.get();
}

void WindowPaneServices::ModeSolutions(bool on) { w_.ModeSolutions(on); }
void WindowPaneServices::EnabledResultTools(bool on) { w_.EnabledResultTools(on); }

// Without a result window this and the three calls after it do nothing, so the panes need not
// check for one.
void WindowPaneServices::FillSummary(hv::Project& project) {
  if (w_.result_) w_.result_->FillSummary(project);
}
void WindowPaneServices::SelectView(int panel) {
  if (w_.result_) w_.result_->SelectView(panel);
}
void WindowPaneServices::FillGridValues(hv::Project& project, std::int32_t indexConfiguration,
                                        std::int32_t indexGrid, std::int32_t code, std::int32_t indexExt) {
  if (w_.result_)
    w_.result_->FillGridValues(project, indexConfiguration, indexGrid, code, indexExt);
}
void WindowPaneServices::FillView(bool JusteUpadteDec, hv::Project& project, std::int32_t code,
                                  std::int32_t indexConfiguration, std::int32_t indexGrid, std::int32_t indexExt) {
  if (w_.result_)
    w_.result_->FillView(JusteUpadteDec, project, code, indexConfiguration, indexGrid, indexExt);
}

void WindowPaneServices::WorkspacePopupMenu(const QString& nodeKey) { w_.WorkspacePopupMenu(nodeKey); }

// The standard host makes the remaining check: a project other than the session's current one
// comes back as E_INVALIDARG. No life cycle gives E_POINTER.
hv::Status WindowPaneServices::GenerateProject(hv::Project& project) {
  WindowLifeCycleHost* life = w_.ProjectLife();
  return life ? life->StandardHost().GenerateProject(project) : hv::Status(hv::Code::E_POINTER);
}
void WindowPaneServices::BatchToQuick() { w_.lifeCycle_.BatchToQuick(w_); }
void WindowPaneServices::ShowStandardAssistant() {
  if (WindowLifeCycleHost* life = w_.ProjectLife()) life->frmStandardAssistant(&w_);
}
// laterDialogs_ is used untested, so it must be set before the panes can call this.
void WindowPaneServices::ShowSolutionsAssistant() { w_.laterDialogs_->ShowSolutionsAssistant(w_); }

}  // namespace varizove
