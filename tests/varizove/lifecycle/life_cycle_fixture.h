// The project life cycle over a recording main window: the real engine, the
// real CAD link drawing into a headless control's document (every call to it
// recorded too), scripted questions, file dialogs and New/Open dialog, a
// status bar that records its messages, and project files in a scratch folder.
#pragma once

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "dialogs/status_recorder.h"
#include "engine/hvcompute.h"
#include "platform/cad/dxf.h"
#include "settings_fixture.h"
#include "support/scripted_modal_run.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"
#include "platform/widgets/small_controls.h"
#include "varizove/cadview/cad_link.h"
#include "tests/support/recording_assistants.h"
#include "varizove/lifecycle/project/cad_link_drawing.h"
#include "varizove/lifecycle/checks/engine_answers.h"
#include "varizove/lifecycle/project/life_cycle_host.h"
#include "varizove/lifecycle/project/project_life_cycle.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace lifecycletest {

inline QString B(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The window's answers to a project's events as far as these tests need them:
// the road's rectangles after a generation, and the grid names counted.
class RoadEvents : public hv::IProjectEvent_ {
 public:
  explicit RoadEvents(std::weak_ptr<hv::Project> project) : project_(std::move(project)) {}
  hv::Status ValidateAfterGenerate(bool& /*Valide*/) override {
    ++generated;
    if (onEvent) onEvent(QStringLiteral("ValidateAfterGenerate"));
    if (const auto project = project_.lock()) return varizove::AddRoadShapes(*project);
    return {};
  }
  hv::Status StandardGridDescription(std::int32_t /*IndexGrid*/, hv::Text& /*Description*/) override {
    ++descriptions;
    if (onEvent) onEvent(QStringLiteral("StandardGridDescription"));
    return {};
  }
  // The project whose events these answer.
  std::shared_ptr<hv::Project> Project() const { return project_.lock(); }
  int generated = 0;
  int descriptions = 0;
  std::function<void(const QString&)> onEvent;

 private:
  std::weak_ptr<hv::Project> project_;
};

// The real CAD link on a headless control; each call is also written into `log`.
class RecordingDrawing : public varizove::LifeCycleDrawing {
 public:
  explicit RecordingDrawing(QStringList& log) : log_(log) { link.View(&control); }

  void Reset() override { Call("Reset", [&] { real.Reset(); }); }
  void start() override { Call("start", [&] { real.start(); }); }
  void ResetOpenLoops() override { Call("ResetOpenLoops", [&] { real.ResetOpenLoops(); }); }
  void ClearProject() override { Call("ClearProject", [&] { real.ClearProject(); }); }
  void UpdateProject(const std::shared_ptr<hv::Project>& project, std::int32_t iCfg, bool all,
                     std::int32_t iGrid) override {
    Call(QStringLiteral("UpdateProject(%1, %2, %3)").arg(iCfg).arg(B(all)).arg(iGrid),
         [&] { real.UpdateProject(project, iCfg, all, iGrid); });
  }
  void Limits(float xo, float yo, float xe, float ye) override {
    Call("Limits", [&] { real.Limits(xo, yo, xe, ye); });
  }
  void ZoomAll() override { Call("ZoomAll", [&] { real.ZoomAll(); }); }
  void ZoomExtend() override { Call("ZoomExtend", [&] { real.ZoomExtend(); }); }
  void ZoomAllGridsOrSpacing(const std::shared_ptr<hv::Project>& project) override {
    Call("ZoomAllGridsOrSpacing", [&] { real.ZoomAllGridsOrSpacing(project); });
  }
  // The result blocks are recorded only: no project here is calculated.
  void GenerateResult(const std::shared_ptr<hv::Project>&) override { Call("GenerateResult", [] {}); }
  void RefreshResult(const std::shared_ptr<hv::Project>&, std::string_view prefix) override {
    Call(QStringLiteral("RefreshResult(%1)").arg(QString::fromUtf8(prefix.data(), prefix.size())), [] {});
  }
  std::int32_t OpenDrawing(const QString& fileName, hv::cad::DxfImport& read) override {
    std::int32_t answer = 0;
    Call("OpenDrawing(" + QFileInfo(fileName).fileName() + ")",
         [&] { answer = real.OpenDrawing(fileName, read); });
    return answer;
  }
  hv::Status SaveDrawing(const QString& fileName) override {
    hv::Status written = hv::Code::E_FAIL;
    Call("SaveDrawing(" + QFileInfo(fileName).fileName() + ")", [&] { written = real.SaveDrawing(fileName); });
    return written;
  }

  // Labels of the model space's entities, and the layers of those without one.
  std::multiset<std::string> Labels() const {
    std::multiset<std::string> labels;
    const auto& entities = control.Drawing().ModelSpaceEntities();
    for (std::size_t i = 0; i < entities.Count(); ++i) {
      const auto& e = entities.Item(i);
      labels.insert(e->Label().empty() ? "layer " + e->Layer() : e->Label());
    }
    return labels;
  }

  hv::cad::Control control;
  varizove::CADLink link;
  varizove::CADLinkDrawing real{link};
  // A call name that throws, to show how a failure travels.
  QString failOn;
  // Told of each call as it comes.
  std::function<void(const QString&)> onCall;

 private:
  template <class Work>
  void Call(const QString& line, Work&& work) {
    log_ << line;
    if (onCall) onCall(line);
    if (!failOn.isEmpty() && line.startsWith(failOn)) throw mdlGlobal::StatusError(hv::Code::E_FAIL);
    work();
  }
  QStringList& log_;
};

// The main window as the life cycle sees it. Its calls and the drawing's go
// into one log, in order.
class RecordingHost : public varizove::LifeCycleHost {
 public:
  explicit RecordingHost(QString projectsFolder) : projects(std::move(projectsFolder)) {}

  QWidget* Owner() override { return nullptr; }
  varizove::LifeCycleDrawing& Drawing() override { return drawing; }
  varizove::ProjectAssistants& Assistants() override { return assistants; }
  void Caption(const QString& text) override { caption = text; }
  void ModeDesign(bool redrawAll, bool solutionsInFront) override {
    mode = 1;
    Note("ModeDesign(" + B(redrawAll) + ", " + B(solutionsInFront) + ")");
  }
  void ModeUndefined() override {
    mode = 0;
    Note("ModeUndefined");
  }
  // The window's one session: the life cycle reads the open project from it
  // and makes and replaces it; the mode the test set is the session's.
  const mdlGlobal::ProjectSession& Session() const override {
    session_->Mode(mode);
    return *session_;
  }
  void ReplaceSession(std::unique_ptr<mdlGlobal::ProjectSession> next) override {
    if (onReplace) onReplace(*session_, *next);
    mode = 0;
    session_ = std::move(next);
  }
  void ReplaceBatch(std::shared_ptr<hv::StandardBatch> batch,
                    std::shared_ptr<hv::IStandardBatchEvents_> events) override {
    session_->Batch(std::move(batch), std::move(events));
  }
  void UpdateInternalAverage() override { Note("UpdateInternalAverage"); }
  bool ToolChecked(const QString& id) const override { return checked.contains(id); }
  void ToolChecked(const QString& id, bool value) override {
    Note("ToolChecked(" + id + ", " + B(value) + ")");
    if (value) checked << id;
    else checked.removeAll(id);
  }
  void FillNothingHierarchy() override {
    treeFilled = false;
    Note("FillNothingHierarchy");
  }
  void FillDesignHierarchy(const std::shared_ptr<hv::Project>&, bool solutionsInFront, bool selectStandard) override {
    treeFilled = true;
    Note("FillDesignHierarchy(" + B(solutionsInFront) + ", " + B(selectStandard) + ")");
  }
  QString FindNode(const QString& key) override { return key; }
  void SelectNode(bool activateForm, const QString& node) override {
    Note("SelectNode(" + B(activateForm) + ", " + node + ")");
  }
  // The rows the list shows: none while the search is out of date.
  bool SaveWithSearchEntries(const std::function<bool()>& save) override { return save(); }
  hv::Status FillAll(const std::shared_ptr<hv::StandardBatch>& batch) override {
    const auto solutions = batch->Solutions();
    solutionsShown = solutions.ok() ? (*solutions)->Count() : 0;
    Note(QStringLiteral("FillAll(%1)").arg(solutionsShown));
    return {};
  }
  // A list made before it is shown: none made here (FillAll fills it), or
  // the user's Cancel of its making.
  hv::Result<std::shared_ptr<varizove::SolutionsList>> MakeList(const std::shared_ptr<hv::StandardBatch>&) override {
    ++listsMade;
    if (cancelList) return hv::Code::E_ABORT;
    return std::shared_ptr<varizove::SolutionsList>();
  }
  std::int32_t ActiveSolutionIndex() const override { return activeSolution; }
  QString PathOfProjects() const override { return projects; }
  void LoadDecimalPlaces() override { ++decimalPlacesLoaded; }
  void AddRecent(const QString& fileName) override { recents.prepend(fileName); }
  std::shared_ptr<hv::IProjectEvent_> ProjectEvents(const std::weak_ptr<hv::Project>& project) override {
    events = std::make_shared<RoadEvents>(project);
    events->onEvent = onCall;
    return events;
  }
  std::shared_ptr<hv::IStandardBatchEvents_> BatchEvents() override {
    return std::make_shared<hv::IStandardBatchEvents_>();
  }

  void Note(const QString& line) {
    log << line;
    if (onCall) onCall(line);
  }

  QStringList log;
  RecordingDrawing drawing{log};
  hvtest::RecordingAssistants assistants;
  QString projects;
  QString caption;
  std::int32_t mode = 0;
  bool treeFilled = false;
  QStringList checked;
  std::int32_t solutionsShown = -1;
  int listsMade = 0;
  bool cancelList = false;
  std::int32_t activeSolution = 0;
  int decimalPlacesLoaded = 0;
  QStringList recents;
  std::shared_ptr<RoadEvents> events;
  // Told of each replacement of the session, the old one and the next.
  std::function<void(const mdlGlobal::ProjectSession&, const mdlGlobal::ProjectSession&)> onReplace;
  // Told of each call of the life cycle as it comes (the drawing's too, and
  // the events of the projects installed from now on).
  std::function<void(const QString&)> onCall;
  // Entries held for the session's search, as a search that did not take them leaves them.
  void HoldSearchEntries(std::shared_ptr<hv::StandardBatch> entries) { session_->SearchEntries(std::move(entries)); }

 private:
  mutable std::unique_ptr<mdlGlobal::ProjectSession> session_ = std::make_unique<mdlGlobal::ProjectSession>();
};

// The texts, the scripted questions, dialogs and status bar, a scratch folder
// as the projects folder, and the life cycle over a recording window.
class LifeCycleTest : public hvtest::SettingsFixture {
 protected:
  LifeCycleTest() {
    EXPECT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
    EXPECT_TRUE(mdlGlobal::CreateBrandingCompany("Orvik", HV_BIN_DIR).ok());
    cycle.hvOpen.Context({false, true, true, &settings});
  }
  ~LifeCycleTest() override { mdlGlobal::ReleaseTextObjects(); }

  static QString Brand() { return mdlGlobal::BrandText(51); }
  static QString Text(std::int32_t id) { return mdlGlobal::UIText(id); }
  QString File(const char* name) const { return QString::fromStdString((folder.Path() / name).string()); }
  static QString Data(const char* name) { return QStringLiteral(HV_TEST_DATA "/varizove/") + name; }
  std::shared_ptr<hv::Project> Project() const { return cycle.masterProject(); }
  std::vector<std::pair<QString, int>>& Messages() { return status.messages; }
  std::pair<QString, int> LastMessage() const {
    return status.messages.empty() ? std::pair<QString, int>() : status.messages.back();
  }

  // The New/Open dialog answered with a new project of `key`, a file, or Cancel.
  void ChooseNew(const QString& key) {
    modal.Answer(QStringLiteral("frmOpen"), {[key](QDialog& d) {
                   auto& open = static_cast<mdlGlobal::frmOpen&>(d);
                   emit open.lstNewIntl().keyClicked(key);
                   open.cmdOpen().click();
                 }});
  }
  void ChooseFile(const QString& path) {
    modal.Answer(QStringLiteral("frmOpen"), {[path](QDialog& d) {
                   auto& open = static_cast<mdlGlobal::frmOpen&>(d);
                   (void)open.tabOpen().Select(QStringLiteral("EXISTING"));
                   open.txtFilename().setText(path);
                   open.cmdOpen().click();
                 }});
  }
  void CancelDialog() {
    modal.Answer(QStringLiteral("frmOpen"), {[](QDialog& d) {
                   static_cast<mdlGlobal::frmOpen&>(d).cmdCancel().click();
                 }});
  }

  // A new project through the dialog; a save question is not expected.
  void New(const QString& key) {
    ChooseNew(key);
    cycle.NewOrOpenProject(true);
  }
  // `project` saved as `name` in the scratch folder; its full path.
  QString Saved(const std::shared_ptr<hv::Project>& project, const char* name) {
    const QString path = File(name);
    EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(path.toStdU16String())).ok());
    return path;
  }

  hvtest::TempFolder folder;
  // The New/Open dialog's recent files.
  QSettings settings{QString::fromStdString((folder.Path() / "settings.ini").string()), QSettings::IniFormat};
  hv::testing::ScriptedPresenter presenter;
  hvtest::ScriptedModalRun modal;
  StatusRecorder status;
  RecordingHost host{QString::fromStdString(folder.Path().string()) + '/'};
  varizove::ProjectLifeCycle cycle{host};
};

// A standard road that generates: two lanes with a central reserve, lit from
// both sides, of `type`, arranged as `arrangement`.
inline std::shared_ptr<hv::Project> Road(hv::hvStandardType type = hv::hvCEN2004Standard,
                                         hv::hvArrangement arrangement = hv::hvOppositeWithCentral) {
  using hv::T;
  auto project = hv::Project::Create();
  EXPECT_TRUE(project->IsAStandard(true).ok());
  auto road = std::dynamic_pointer_cast<hv::StandardProject>(project->Standard().value());
  EXPECT_TRUE(road->Type(type).ok());
  EXPECT_TRUE(road->Arrangement(hv::hvOppositeWithCentral).ok());
  EXPECT_TRUE(road->CountLanes(2).ok());
  EXPECT_TRUE(road->LaneWidth(3.5f).ok());
  EXPECT_TRUE(road->CentralReserve(2).ok());
  EXPECT_TRUE(road->Calculation_(hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance).ok());
  EXPECT_TRUE(road->Spacing(30).ok());
  EXPECT_TRUE(road->Height(hv::hvLateral, 10).ok());
  auto fixture = road->Fixture(hv::hvLateral, hv::hvFirst).value();
  EXPECT_TRUE(fixture->Matrix(T("SR-150")).ok());
  EXPECT_TRUE(fixture->Flux(15000).ok());
  EXPECT_TRUE(fixture->MF(0.8f).ok());
  auto surface = road->RoadSurface().value();
  EXPECT_TRUE(surface->Number(T("R3")).ok());
  EXPECT_TRUE(surface->Qo(0.07f).ok());
  EXPECT_TRUE(road->Arrangement(arrangement).ok());
  return project;
}

// A project with a finished search of CEN 2004: one luminaire, one height
// and overhang, and one solution per spacing, each as the search leaves it
// (its results current). The project is the same road, or a free project.
inline std::shared_ptr<hv::Project> SearchProject(std::initializer_list<float> spacings, bool road = true,
                                                  const std::function<void(hv::StandardBatch&)>& adjust = {}) {
  using hv::T;
  auto project = road ? Road() : hv::Project::Create();
  EXPECT_TRUE(project->HasABatch(true).ok());
  auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
  EXPECT_TRUE(batch->Type(hv::hvCEN2004Standard).ok());
  EXPECT_TRUE(batch->Arrangement(hv::hvOppositeWithCentral).ok());
  EXPECT_TRUE(batch->CountLanes(2).ok());
  EXPECT_TRUE(batch->LaneWidth(3.5f).ok());
  EXPECT_TRUE(batch->CentralReserve(2).ok());
  EXPECT_TRUE(batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance).ok());
  auto surface = batch->RoadSurface().value();
  EXPECT_TRUE(surface->Number(T("R3")).ok());
  EXPECT_TRUE(surface->Qo(0.07f).ok());
  auto fixture = hv::Fixture::Create();
  EXPECT_TRUE(fixture->Matrix(T("SR-150")).ok());
  EXPECT_TRUE(fixture->Flux(15000).ok());
  EXPECT_TRUE(fixture->MF(0.8f).ok());
  EXPECT_TRUE(batch->Fixtures()->Add(fixture).ok());
  const float first = *spacings.begin(), last = *(spacings.end() - 1);
  const float step = spacings.size() > 1 ? (last - first) / static_cast<float>(spacings.size() - 1) : 0;
  EXPECT_TRUE(batch->Spacings()->Set(first, last, step).ok());
  EXPECT_TRUE(batch->Heights()->Set(10, 10, 0).ok());
  EXPECT_TRUE(batch->Overhangs()->Set(0, 0, 0).ok());
  EXPECT_TRUE(batch->Inclinations()->Set(0, 0, 0).ok());
  if (adjust) adjust(*batch);
  EXPECT_EQ(batch->CountIterations().value_or(-1), static_cast<std::int32_t>(spacings.size()));
  batch->ResetRecalculate(false);
  EXPECT_TRUE(batch->Revalidate(false).ok());
  for (float spacing : spacings) {
    auto solution = hv::Solution::Create();
    solution->Spacing_(spacing);
    solution->Height_(10);
    solution->IndexOfFixture_(0);
    EXPECT_TRUE((*batch->Solutions())->Add(solution).ok());
  }
  return project;
}

inline std::shared_ptr<hv::StandardProject> RoadOf(const hv::Project& project) {
  return std::dynamic_pointer_cast<hv::StandardProject>(project.Standard().value());
}
inline std::shared_ptr<hv::StandardBatch> BatchOf(const hv::Project& project) {
  return std::dynamic_pointer_cast<hv::StandardBatch>(project.Batch().value());
}

}  // namespace lifecycletest
