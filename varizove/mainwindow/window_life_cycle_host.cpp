// The main window's project life cycle and its answers to the assistants.
#include "varizove/mainwindow/window_life_cycle_host.h"

#include <QCoreApplication>
#include <QDateTime>

#include "engine/project/project.h"
#include "engine/standards/standard_batch.h"
#include "selection/fixture_manager.h"
#include "varizove/dialogs/frm_layers.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/lifecycle/printouts/solution_printout.h"
#include "varizove/mainwindow/command_support.h"
#include "varizove/mainwindow/engine_sinks.h"
#include "varizove/mainwindow/frm_status.h"
#include "varizove/mainwindow/input_hold.h"
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/search/search_run.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/help.h"
#include "varizove/sheets/standard_sheet.h"
#include "varizove/solutions/batch_statistics.h"
#include "varizove/standard/frm_standard_assistant.h"

namespace varizove {

namespace {

// Joins the main window to the project life cycle and the two assistants. WindowLifeCycle fills a
// table of functions taking the window; all but PrintSolutions find the life cycle host through
// ProjectLife and run a ProjectLifeCycle member on it. In the other direction, three host classes
// answer the life cycle, the standard assistant and the solutions assistant, mostly by forwarding
// to the window. WindowLifeCycleHost holds the other two hosts and passes them to the forms. The
// classes share the session's project, and the abort flag and start time that the search host
// exposes and the batch event sink receives.
[[noreturn]] void Missing(const char* what) {
  throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER), QString::fromLatin1(what));
}

// A member of the life cycle run on the window's controller.
template <class Result, class Work>
Result OnCycle(vedEdiradur& w, Result none, const Work& work) {
  WindowLifeCycleHost* host = w.ProjectLife();
  // Without a host the work is not run and the caller's own fallback value comes back. Entries
  // that have no result pass 0 and return 0 from their lambda, only so that Result has a type.
  if (!host) return none;
  return work(host->Cycle());
}

}  // namespace

// The lambdas capture nothing and take the window as a parameter, so the table holds no reference
// to a particular window.
LifeCycle WindowLifeCycle() {
  LifeCycle cycle;
  cycle.NewOrOpenProject = [](vedEdiradur& w, bool offerNew) {
    OnCycle(w, 0, [&](ProjectLifeCycle& c) {
      // The settings object is available only as the callback's argument, so the whole opening
      // runs inside it.
      w.UseSettings([&](QSettings& settings) {
        // Set before the project is asked for, and again on each call, so that changes to the
        // draft and local options since the last opening take effect.
        c.hvOpen.Context({w.ShowDraft, w.ShowLocal, w.LocalByDefault, &settings});
        c.NewOrOpenProject(offerNew);
      });
      return 0;
    });
  };
  cycle.OpenProjectFile = [](vedEdiradur& w, const QString& fileName) {
    OnCycle(w, 0, [&](ProjectLifeCycle& c) {
      c.OpenProjectFile(fileName);
      return 0;
    });
  };
  // The fallback is true here but false for the two saves below, so a save that never ran is not
  // reported as done.
  cycle.AskSaveChanges = [](vedEdiradur& w) {
    return OnCycle(w, true, [](ProjectLifeCycle& c) { return c.AskSaveChanges(); });
  };
  cycle.BatchToQuick = [](vedEdiradur& w) {
    OnCycle(w, 0, [](ProjectLifeCycle& c) {
      c.BatchToQuick();
      return 0;
    });
  };
  cycle.SaveProject = [](vedEdiradur& w) {
    return OnCycle(w, false, [](ProjectLifeCycle& c) { return c.SaveProject(); });
  };
  cycle.SaveProjectAs = [](vedEdiradur& w, const QString& fileName) {
    return OnCycle(w, false, [&](ProjectLifeCycle& c) { return c.SaveProjectAs(fileName); });
  };
  cycle.CloseProject = [](vedEdiradur& w) {
    OnCycle(w, 0, [](ProjectLifeCycle& c) {
      c.CloseProject();
      return 0;
    });
  };
  cycle.ExportCADFile = [](vedEdiradur& w) {
    OnCycle(w, 0, [](ProjectLifeCycle& c) {
      c.ExportCADFile();
      return 0;
    });
  };
  // An empty name is also the answer when there is no life cycle host.
  cycle.AttachCADFile = [](vedEdiradur& w) {
    return OnCycle(w, QString(), [](ProjectLifeCycle& c) { return c.AttachCADFile(); });
  };
  cycle.DettachCADFile = [](vedEdiradur& w) {
    OnCycle(w, 0, [](ProjectLifeCycle& c) {
      c.DettachCADFile();
      return 0;
    });
  };
  // Goes straight to the window instead of through OnCycle, so it does not depend on a life cycle
  // host being there.
  cycle.PrintSolutions = [](vedEdiradur& w, int output) { w.PrintSolutions(output); };
  return cycle;
}

// The callback refers to the design window found here and regenerates its drawing when ShowLayers
// calls it, so that window must outlive the callback.
void ShowLayersOfDrawing(vedEdiradur& window) {
  frmDesign& design = commands::Design(window);
  ShowLayers(design.Control().Drawing(), [&design] { design.Control().Regen(); });
}

void ShowSearchAssistant(vedEdiradur& window) {
  if (WindowLifeCycleHost* life = window.ProjectLife()) life->frmSolutionsAssistant(&window);
}

// WindowLifeCycleHost ------------------------------------------------------------------------

WindowLifeCycleHost::WindowLifeCycleHost(vedEdiradur& window) : w_(window), standard_(window), search_(window) {}

WindowLifeCycleHost::~WindowLifeCycleHost() = default;

QWidget* WindowLifeCycleHost::Owner() { return &w_; }

// Throws without a CAD link, even if the adapter was made earlier.
LifeCycleDrawing& WindowLifeCycleHost::Drawing() {
  if (!w_.CADlnk_) Missing("No CAD link");
  // Made on first use and then reused. The adapter is bound to the link found at that moment, so
  // that link must stay in place while this host is in use.
  if (!drawing_) drawing_ = std::make_unique<CADLinkDrawing>(*w_.CADlnk_);
  return *drawing_;
}

void WindowLifeCycleHost::Caption(const QString& text) { w_.setWindowTitle(text); }

void WindowLifeCycleHost::ModeDesign(bool redrawAll, bool solutionsInFront) {
  w_.ModeDesign(redrawAll, solutionsInFront);
}

void WindowLifeCycleHost::ModeUndefined() { w_.ModeUndefined(); }
const mdlGlobal::ProjectSession& WindowLifeCycleHost::Session() const { return w_.Session(); }

// Ownership of the new session passes to the window. Call Session() again afterwards rather than
// keep an earlier reference.
void WindowLifeCycleHost::ReplaceSession(std::unique_ptr<mdlGlobal::ProjectSession> next) {
  w_.ReplaceSession(std::move(next));
}

void WindowLifeCycleHost::ReplaceBatch(std::shared_ptr<hv::StandardBatch> batch,
                                       std::shared_ptr<hv::IStandardBatchEvents_> events) {
  w_.ReplaceBatch(std::move(batch), std::move(events));
}
void WindowLifeCycleHost::UpdateInternalAverage() { w_.UpdateInternalAverage(); }
bool WindowLifeCycleHost::ToolChecked(const QString& id) const { return w_.ToolChecked(id); }
void WindowLifeCycleHost::ToolChecked(const QString& id, bool value) { w_.ToolChecked(id, value); }
void WindowLifeCycleHost::FillNothingHierarchy() { w_.FillNothingHierarchy(); }
void WindowLifeCycleHost::FillDesignHierarchy(const std::shared_ptr<hv::Project>& project, bool solutionsInFront,
                                              bool selectStandard) {
  w_.FillDesignHierarchy(project, solutionsInFront, selectStandard);
}
// Goes through WindowHosts, so the key rules are the same as for the design window: an unknown key
// gives an empty string.
QString WindowLifeCycleHost::FindNode(const QString& key) { return w_.Hosts().FindNode(key); }
void WindowLifeCycleHost::SelectNode(bool activateForm, const QString& node) {
  w_.Hosts().SelectNode(activateForm, node);
}

// The search host goes along because its SearchEntries is what puts entries into the session.
bool WindowLifeCycleHost::SaveWithSearchEntries(const std::function<bool()>& save) {
  return SaveWithHeldEntries(search_, save);
}

// A missing solutions window is reported as E_POINTER, not thrown.
hv::Status WindowLifeCycleHost::FillAll(const std::shared_ptr<hv::StandardBatch>& batch) {
  if (!w_.solutions_) return hv::Status(hv::Code::E_POINTER);
  return w_.solutions_->FillAll(batch);
}

hv::Result<std::shared_ptr<SolutionsList>> WindowLifeCycleHost::MakeList(
    const std::shared_ptr<hv::StandardBatch>& batch) {
  // No window or no batch counts as success with a null list, so a caller must test the pointer as
  // well as the result.
  if (!w_.solutions_ || !batch) return std::shared_ptr<SolutionsList>();
  std::shared_ptr<SolutionsList> made = w_.solutions_->MakeList(batch);
  // Only an abort becomes a failed result. A list carrying another code in its made member is
  // returned as it is, and the caller has to look at that code.
  if (made->made == hv::Code::E_ABORT) return hv::Code::E_ABORT;
  return made;
}

// Second step after MakeList: the list built there is handed to the solutions window along with
// its batch, and ownership is shared with it.
hv::Status WindowLifeCycleHost::FillMade(const std::shared_ptr<hv::StandardBatch>& batch,
                                         std::shared_ptr<SolutionsList> made) {
  if (!w_.solutions_) return hv::Status(hv::Code::E_POINTER);
  return w_.solutions_->FillAll(batch, std::move(made));
}

// The grid's active row is not itself a solution index; RetrieveIndex translates it. Without a
// solutions window the answer is 0.
std::int32_t WindowLifeCycleHost::ActiveSolutionIndex() const {
  if (!w_.solutions_) return 0;
  return w_.solutions_->RetrieveIndex(w_.solutions_->spdSolutions().Model().ActiveRow());
}

QString WindowLifeCycleHost::PathOfProjects() const { return w_.PathOfProjects; }

void WindowLifeCycleHost::LoadDecimalPlaces() {
  w_.UseSettings([](QSettings& settings) { mdlGlobal::LoadDecimalPlaces(settings); });
}

void WindowLifeCycleHost::AddRecent(const QString& fileName) {
  w_.UseSettings([&](QSettings& settings) { mdlGlobal::AddRecent(settings, fileName); });
}

// The sink is given the project weakly. If each held the other strongly, neither would ever be
// freed.
std::shared_ptr<hv::IProjectEvent_> WindowLifeCycleHost::ProjectEvents(const std::weak_ptr<hv::Project>& project) {
  return std::make_shared<ProjectEventSink>(project);
}

std::shared_ptr<hv::IStandardBatchEvents_> WindowLifeCycleHost::BatchEvents() {
  // The sink gets a function, not a window pointer, because the progress window is made and
  // deleted as searches come and go. The function captures this host, which must therefore outlive
  // the sink.
  return std::make_shared<BatchEventSink>([this] { return search_.ProgressWindow(); },
                                          w_.AbortCalculation_, w_.StartTime_);
}

void WindowLifeCycleHost::frmStandardAssistant(QWidget* owner) {
  // The form lives on the stack for the length of the modal run, while standard_ is a member and
  // so outlasts it.
  standard::frmStandardAssistant form(standard_, owner);
  (void)ShowModal(form, owner);
}

// The owner is ignored, as the form gets its main window from the search host. The body needs the
// qualified name, since the plain one would mean this method.
void WindowLifeCycleHost::frmSolutionsAssistant(QWidget* /*owner*/) {
  (void)varizove::frmSolutionsAssistant::Open(search_);
}

// WindowStandardHost ------------------------------------------------------------------------

const mdlGlobal::ProjectSession& WindowStandardHost::Session() const { return w_.Session(); }
bool WindowStandardHost::ViewSR() const { return w_.ViewSR; }

// A key without a picture gives a null pixmap rather than an error.
QPixmap WindowStandardHost::ButtonPicture(const QString& key) const {
  const auto picture = w_.ilsButton_.Picture(key);
  return picture.ok() ? *picture : QPixmap();
}

std::shared_ptr<hv::selection::hvFixtureManager> WindowStandardHost::FixtureManager() const {
  return w_.FixtureManager_;
}
QString WindowStandardHost::RTableByDefault() const { return w_.RTableByDefault; }
void WindowStandardHost::ActivateFullControl() { w_.ActivateFullControl(); }

// Uses the same context as the panes, so the dialog offers the same catalogue, paths and view
// option.
std::optional<hv::selection::hvFixture> WindowStandardHost::ChooseMatrix(const hv::selection::hvFixture& current) {
  return mdlGlobal::ChooseMatrix(w_.Hosts().MatrixContext(), current, &w_);
}

void WindowStandardHost::ShowHelpContext(int context) { (void)mdlGlobal::ShowHelpContext(context); }
// Other handlers may run, and change the project or windows, before this returns.
void WindowStandardHost::ProcessPendingEvents() { QCoreApplication::processEvents(); }

// Returns a status, yet Properties() still throws when the properties pane is missing. The one
// hosts object fills both the sheet host and the links role.
hv::Status WindowStandardHost::FillStandardProperties(hv::Project& project, int mode) {
  WindowHosts& hosts = w_.Hosts();
  return mdlStandard::FillStandardProperties({hosts.Properties(), hosts, hosts.StandardLinks()}, &project, mode);
}

// Throws for a project that is not the session's, because the window is given the session's shared
// pointer in its place.
void WindowStandardHost::FillConfigurationHierarchy(hv::Project& project, bool active) {
  if (w_.session_->Project().get() != &project) Missing("Not the current project");
  w_.FillConfigurationHierarchy(w_.session_->Project(), active);
}

hv::Status WindowStandardHost::GenerateProject(hv::Project& project) {
  WindowLifeCycleHost* life = w_.ProjectLife();
  if (!life) return hv::Status(hv::Code::E_POINTER);
  // Another project is answered with a status here, where the neighbouring methods throw.
  if (w_.session_->Project().get() != &project) return hv::Status(hv::Code::E_INVALIDARG);
  (void)life->Cycle().GenerateProject(w_.session_->Project());
  // The direct result of the run is dropped, so the outcome is read from the life cycle straight
  // afterwards, before another run could replace it.
  return life->Cycle().GenerationStatus();
}

// Clears the drawing only; the session keeps its project.
void WindowStandardHost::ClearProject() {
  if (w_.CADlnk_) w_.CADlnk_->ClearProject();
}

// The check that this is the current project is made in WindowHosts, which throws if it is not.
void WindowStandardHost::UpdateProject(hv::Project& project, std::int32_t configuration, bool all, std::int32_t grid) {
  w_.Hosts().UpdateProject(project, configuration, all, grid);
}

// The project check comes first, so a wrong project throws even without a CAD link.
void WindowStandardHost::ZoomAllGridsOrSpacing(hv::Project& project) {
  if (w_.session_->Project().get() != &project) Missing("Not the current project");
  if (w_.CADlnk_) w_.CADlnk_->ZoomAllGridsOrSpacing(w_.session_->Project());
}

void WindowStandardHost::Refresh() {
  if (w_.CADlnk_) w_.CADlnk_->Refresh();
}

// WindowSearchHost --------------------------------------------------------------------------

WindowSearchHost::WindowSearchHost(vedEdiradur& window) : w_(window) {}

WindowSearchHost::~WindowSearchHost() {
  // The hold was given a pointer to the progress window, so it has to go before that window is
  // deleted.
  hold_.reset();
  delete progress_.data();
}

QWidget* WindowSearchHost::MainWindow() { return &w_; }
const mdlGlobal::ProjectSession& WindowSearchHost::Session() const { return w_.Session(); }
void WindowSearchHost::SearchEntries(std::shared_ptr<hv::StandardBatch> entries) {
  w_.session_->SearchEntries(std::move(entries));
}
QDialog* WindowSearchHost::SearchAssistant() const { return w_.searchAssistant_.data(); }
void WindowSearchHost::SearchAssistant(QDialog* assistant) { w_.searchAssistant_ = assistant; }

// No project and a project without a file name both give an empty string, so a caller cannot tell
// them apart by this.
QString WindowSearchHost::ProjectFilename() const {
  return w_.session_->Project()
             ? QString::fromStdU16String(w_.session_->Project()->Filename().value_or(std::u16string()))
             : QString();
}

QString WindowSearchHost::ConstraintsFilename() const { return w_.ConstraintsFilename; }
bool WindowSearchHost::ViewSR() const { return w_.ViewSR; }
bool WindowSearchHost::ViewI708090() const { return w_.ViewI708090; }
QString WindowSearchHost::PathOfCatalog() const { return w_.PathOfCatalog; }
QString WindowSearchHost::PathOfPictures() const { return w_.PathOfPictures; }
QString WindowSearchHost::RTableByDefault() const { return w_.RTableByDefault; }
std::shared_ptr<hv::selection::hvFixtureManager> WindowSearchHost::FixtureManager() const {
  return w_.FixtureManager_;
}
// Points at a member of the window: never null, and valid only as long as the window lives.
const hv::widgets::ImageList* WindowSearchHost::ButtonImages() const { return &w_.ilsButton_; }
void WindowSearchHost::ToolEnabled(const QString& tool, bool enabled) { w_.ToolEnabled(tool, enabled); }

void WindowSearchHost::ShowProgressWindow() {
  // An existing progress window is reused, so repeated calls do not stack up several.
  if (!progress_) progress_ = w_.NewStatusWindow();
  progress_->show();
  // Paints at once instead of waiting for the event loop, which a running calculation may keep
  // from turning.
  progress_->repaint();
}

// Ends the input hold as well, in the same order as the destructor. Calling it with no window open
// is harmless, since deleting null does nothing.
void WindowSearchHost::UnloadProgressWindow() {
  hold_.reset();
  delete progress_.data();
}

// Returned by reference, so the search reads and sets the window's own flag, the one BatchEvents
// passes to its sink.
bool& WindowSearchHost::AbortCalculation() { return w_.AbortCalculation_; }
void WindowSearchHost::StartTime(const QDateTime& time) {
  // Kept as milliseconds since the epoch in UTC: a time of 1970-01-01 00:00:10 UTC is stored as
  // 10000.
  w_.StartTime_ = time.toMSecsSinceEpoch();
}

void WindowSearchHost::HoldInput(bool hold) {
  // The old hold ends before a new one is made. Assigning directly would build the new one first,
  // and the two would overlap. Holding twice thus leaves one hold, and false leaves none.
  hold_.reset();
  // Takes the progress window as it is now, so ShowProgressWindow has to come first for the hold
  // to know of it.
  if (hold) hold_ = std::make_unique<InputHold>(w_, std::initializer_list<QWidget*>{progress_.data()});
}

hv::Status WindowSearchHost::FillSolutions(const std::shared_ptr<hv::StandardBatch>& batch) {
  if (!w_.solutions_) return hv::Status(hv::Code::E_POINTER);
  return w_.solutions_->FillAll(batch);
}

// Throws when the properties pane is missing, although the result is a status. An empty batch is
// passed on as a null pointer.
hv::Status WindowSearchHost::ShowStatistics(const std::shared_ptr<hv::StandardBatch>& batch) {
  return ShowBatchStatistics(w_.Hosts().lstProperties(), batch.get());
}

// The table entry answers only true or false, so each kind of failure, a missing life cycle host
// included, becomes E_FAIL.
hv::Status WindowSearchHost::SaveProject() {
  return w_.lifeCycle_.SaveProject(w_) ? hv::Status() : hv::Status(hv::Code::E_FAIL);
}

hv::Status WindowSearchHost::SaveProjectAs(const QString& proposedName) {
  return w_.lifeCycle_.SaveProjectAs(w_, proposedName) ? hv::Status()
                                                       : hv::Status(hv::Code::E_FAIL);
}

}  // namespace varizove
