// The main window's project life cycle: the controller (ProjectLifeCycle)
// over the window, drawing into the design window through the CAD link, and
// the window's answers to the two assistants a new standard road or search
// opens with. The controller makes and replaces the window's session, the
// one holder of the open project and its search.
#pragma once

#include <QPointer>
#include <QString>

#include <memory>

#include "varizove/lifecycle/project/project_assistants.h"
#include "varizove/lifecycle/project/cad_link_drawing.h"
#include "varizove/lifecycle/project/life_cycle_host.h"
#include "varizove/lifecycle/project/project_life_cycle.h"
#include "varizove/mainwindow/frm_status.h"
#include "varizove/search/search_host.h"
#include "varizove/standard/standard_host.h"

namespace varizove {

// Declared without its definition, which suits a unique_ptr member as long as the code that
// destroys it sits where InputHold is complete. That is one reason WindowSearchHost declares its
// destructor here and defines it elsewhere.
class InputHold;
class vedEdiradur;

// What the standard-road assistant asks of the main window.
class WindowStandardHost final : public standard::StandardAssistantHost {
 public:
  // Keeps a plain reference to the window and owns nothing, so the window has to outlive this
  // object.
  explicit WindowStandardHost(vedEdiradur& window) : w_(window) {}

  const mdlGlobal::ProjectSession& Session() const override;
  bool ViewSR() const override;
  QPixmap ButtonPicture(const QString& key) const override;
  std::shared_ptr<hv::selection::hvFixtureManager> FixtureManager() const override;
  QString RTableByDefault() const override;
  void ActivateFullControl() override;
  // The optional leaves room for an answer without a fixture, so the caller has to test it before
  // using the value.
  std::optional<hv::selection::hvFixture> ChooseMatrix(const hv::selection::hvFixture& current) override;
  void ShowHelpContext(int context) override;
  void ProcessPendingEvents() override;
  hv::Status FillStandardProperties(hv::Project& project, int mode) override;
  void FillConfigurationHierarchy(hv::Project& project, bool active) override;
  hv::Status GenerateProject(hv::Project& project) override;
  void ClearProject() override;
  void UpdateProject(hv::Project& project, std::int32_t configuration, bool all, std::int32_t grid) override;
  void ZoomAllGridsOrSpacing(hv::Project& project) override;
  void Refresh() override;

 private:
  vedEdiradur& w_;
};

// What the search assistant and its run ask of the main window. The
// progress window it shows is the one the batch's progress events fill.
class WindowSearchHost final : public SearchAssistantHost {
 public:
  explicit WindowSearchHost(vedEdiradur& window);
  // Defined out of line because destroying hold_ needs the full InputHold type. A defaulted
  // destructor in this header would not compile in files that see just the forward declaration.
  ~WindowSearchHost() override;

  QWidget* MainWindow() override;
  const mdlGlobal::ProjectSession& Session() const override;
  void SearchEntries(std::shared_ptr<hv::StandardBatch> entries) override;
  QDialog* SearchAssistant() const override;
  void SearchAssistant(QDialog* assistant) override;
  QString ProjectFilename() const override;
  QString ConstraintsFilename() const override;
  bool ViewSR() const override;
  bool ViewI708090() const override;
  QString PathOfCatalog() const override;
  QString PathOfPictures() const override;
  QString RTableByDefault() const override;
  std::shared_ptr<hv::selection::hvFixtureManager> FixtureManager() const override;
  const hv::widgets::ImageList* ButtonImages() const override;
  void ToolEnabled(const QString& tool, bool enabled) override;
  void ShowProgressWindow() override;
  void UnloadProgressWindow() override;
  // Hands out the flag itself, not its value, so the same call serves to read it and to set it.
  // The flag has to stay in place for as long as a caller keeps the reference.
  bool& AbortCalculation() override;
  void StartTime(const QDateTime& time) override;
  void HoldInput(bool hold) override;
  [[nodiscard]] hv::Status FillSolutions(const std::shared_ptr<hv::StandardBatch>& batch) override;
  [[nodiscard]] hv::Status ShowStatistics(const std::shared_ptr<hv::StandardBatch>& batch) override;
  [[nodiscard]] hv::Status SaveProject() override;
  [[nodiscard]] hv::Status SaveProjectAs(const QString& proposedName) override;

  // The progress window while the search shows it; null otherwise.
  frmStatus* ProgressWindow() const { return progress_.data(); }

 private:
  vedEdiradur& w_;
  // QPointer turns null by itself when the window is deleted, whoever deletes it, so
  // ProgressWindow() then gives null and not a dangling pointer. It does not own the window:
  // dropping or clearing it deletes nothing.
  QPointer<frmStatus> progress_;
  // Owned here, so a hold object that still exists is destroyed with this host at the latest.
  std::unique_ptr<InputHold> hold_;
};

// Plays two parts for one controller: as LifeCycleHost it answers what cycle_ asks of the window,
// and as ProjectAssistants it opens the assistants. Both parts share one window reference and the
// two assistant hosts kept below.
class WindowLifeCycleHost final : public LifeCycleHost, public ProjectAssistants {
 public:
  explicit WindowLifeCycleHost(vedEdiradur& window);
  ~WindowLifeCycleHost() override;
  // cycle_ is built on *this, so the host has to remain one object at one address. Declaring the
  // copy operations deleted also keeps the compiler from supplying moves.
  WindowLifeCycleHost(const WindowLifeCycleHost&) = delete;
  WindowLifeCycleHost& operator=(const WindowLifeCycleHost&) = delete;

  ProjectLifeCycle& Cycle() { return cycle_; }
  WindowStandardHost& StandardHost() { return standard_; }
  WindowSearchHost& SearchHost() { return search_; }

  // LifeCycleHost.
  QWidget* Owner() override;
  LifeCycleDrawing& Drawing() override;
  // The host is its own assistants object, so a call to frmStandardAssistant or
  // frmSolutionsAssistant through this reference lands in the overrides at the end of the public
  // part.
  ProjectAssistants& Assistants() override { return *this; }
  void Caption(const QString& text) override;
  void ModeDesign(bool redrawAll, bool solutionsInFront) override;
  void ModeUndefined() override;
  // Returned by reference, while ReplaceSession puts another session in its place. Callers should
  // ask again after a replacement and not hold on to an earlier reference.
  const mdlGlobal::ProjectSession& Session() const override;
  void ReplaceSession(std::unique_ptr<mdlGlobal::ProjectSession> next) override;
  void ReplaceBatch(std::shared_ptr<hv::StandardBatch> batch,
                    std::shared_ptr<hv::IStandardBatchEvents_> events) override;
  void UpdateInternalAverage() override;
  bool ToolChecked(const QString& id) const override;
  void ToolChecked(const QString& id, bool value) override;
  void FillNothingHierarchy() override;
  void FillDesignHierarchy(const std::shared_ptr<hv::Project>& project, bool solutionsInFront,
                           bool selectStandard) override;
  QString FindNode(const QString& key) override;
  void SelectNode(bool activateForm, const QString& node) override;
  bool SaveWithSearchEntries(const std::function<bool()>& save) override;
  [[nodiscard]] hv::Status FillAll(const std::shared_ptr<hv::StandardBatch>& batch) override;
  // The list made here is what FillMade takes as `made`, together with the batch, so making and
  // filling can be two separate steps. A failure comes back in the Result, which has to be checked
  // before the list is passed on.
  hv::Result<std::shared_ptr<SolutionsList>> MakeList(const std::shared_ptr<hv::StandardBatch>& batch) override;
  [[nodiscard]] hv::Status FillMade(const std::shared_ptr<hv::StandardBatch>& batch,
                                    std::shared_ptr<SolutionsList> made) override;
  std::int32_t ActiveSolutionIndex() const override;
  QString PathOfProjects() const override;
  void LoadDecimalPlaces() override;
  void AddRecent(const QString& fileName) override;
  // Takes the project weakly, so an event object that the project itself holds need not keep that
  // project alive in a cycle of shared pointers.
  std::shared_ptr<hv::IProjectEvent_> ProjectEvents(const std::weak_ptr<hv::Project>& project) override;
  std::shared_ptr<hv::IStandardBatchEvents_> BatchEvents() override;

  // ProjectAssistants: the real assistants, modal through the program's modal run.
  void frmStandardAssistant(QWidget* owner) override;
  void frmSolutionsAssistant(QWidget* owner) override;

 private:
  vedEdiradur& w_;
  WindowStandardHost standard_;
  WindowSearchHost search_;
  std::unique_ptr<CADLinkDrawing> drawing_;
  // Declared last on purpose of order: members are built top to bottom and destroyed in reverse,
  // so the two assistant hosts and the drawing pointer exist before the controller is made and
  // until after it is gone. Moving it up would let the controller meet members not yet built or
  // already destroyed.
  ProjectLifeCycle cycle_{*this};
};

}  // namespace varizove
