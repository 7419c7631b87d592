// Shared pieces of the batch assistant's tests: a main window that records
// what the assistant and its run ask of it (with a progress window whose
// Cancel stops the search and an input hold that drops mouse and key input to
// every other window), the catalogue of tests/data/services/catalogue.sql,
// small real batches over tests/data/calculation, and a window fixture with
// the English texts.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>

#include "catalog/catalog_test_util.h"
#include "controls/statebutton/state_button.h"
#include "platform/widgets/number_field.h"
#include "selection/matrix_browser.h"
#include "varizove/services/form_procedures.h"
#include "catalog/db/catalog_db.h"
#include "dialogs/status_recorder.h"
#include "base/text.h"
#include "engine/hvcompute.h"
#include "engine/settings_fixture.h"
#include "engine/standards/standard_batch.h"
#include "selection/fixture_manager.h"
#include "support/temp_folder.h"
#include "varizove/search/batch_handover.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/search/search_host.h"
#include "varizove/mainwindow/image_lists.h"
#include "platform/widgets/image_list.h"
#include "varizove/services/app_state.h"

namespace searchtest {

inline std::string CalculationData(const std::string& name) {
  return std::string(HV_TEST_DATA) + "/calculation/" + name;
}

// Drops mouse and key input to every widget outside `open`.
class InputHoldFilter : public QObject {
 public:
  explicit InputHoldFilter(QWidget*& open) : open_(open) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && open_ && (widget == open_ || open_->isAncestorOf(widget))) return false;
        ++dropped;
        return true;
      }
      default:
        return false;
    }
  }
  int dropped = 0;

 private:
  QWidget*& open_;
};

class RecordingHost : public varizove::SearchAssistantHost, private hv::IStandardBatchEvents_ {
 public:
  RecordingHost() : hold_(progress_) { main.setObjectName(QStringLiteral("vedEdiradur")); }
  ~RecordingHost() override {
    delete progress_;
    if (const auto advised = advised_.lock()) advised->Events().Unadvise(cookie_).ignore();
  }

  QWidget* MainWindow() override { return &main; }
  // The open project's session follows `batch` as the test sets it; the
  // batch assistant goes with the batch, as the window closes it.
  const mdlGlobal::ProjectSession& Session() const override {
    if (session.Batch() != batch && assistant) {
      assistant->hide();
      std::exchange(assistant, nullptr)->deleteLater();
    }
    session.Batch(batch);
    return session;
  }
  void SearchEntries(std::shared_ptr<hv::StandardBatch> entries) override {
    (void)Session();
    session.SearchEntries(std::move(entries));
  }
  QDialog* SearchAssistant() const override { return assistant.data(); }
  void SearchAssistant(QDialog* form) override { assistant = form; }
  QString ProjectFilename() const override { return projectFile; }
  QString ConstraintsFilename() const override { return constraintsFile; }
  bool ViewSR() const override { return viewSR; }
  bool ViewI708090() const override { return viewI708090; }
  QString PathOfCatalog() const override { return pathOfCatalog; }
  QString PathOfPictures() const override { return pathOfPictures; }
  QString RTableByDefault() const override { return QString(); }
  std::shared_ptr<hv::selection::hvFixtureManager> FixtureManager() const override { return manager; }
  const hv::widgets::ImageList* ButtonImages() const override { return &buttonImages; }
  void ToolEnabled(const QString& tool, bool enabled) override { tools[tool] = enabled; }

  void ShowProgressWindow() override {
    log << QStringLiteral("ShowProgressWindow");
    progress_ = new QWidget(&main, Qt::Window);
    progress_->setObjectName(QStringLiteral("frmStatus"));
    cancel = new QPushButton(QStringLiteral("Cancel"), progress_);
    QObject::connect(cancel, &QPushButton::clicked, [this] { abort = true; });
    progress_->show();
    // The progress of the batch the test holds now, one test may hold several.
    if (batch && batch != advised_.lock()) {
      if (const auto before = advised_.lock()) before->Events().Unadvise(cookie_).ignore();
      cookie_ = batch->Events().Advise(std::shared_ptr<hv::IStandardBatchEvents_>(
          std::shared_ptr<void>(), static_cast<hv::IStandardBatchEvents_*>(this)));
      advised_ = batch;
    }
  }
  void UnloadProgressWindow() override {
    log << QStringLiteral("UnloadProgressWindow");
    delete progress_;
    progress_ = nullptr;
    cancel = nullptr;
  }
  bool& AbortCalculation() override { return abort; }
  void StartTime(const QDateTime&) override { log << QStringLiteral("StartTime"); }
  void HoldInput(bool hold) override {
    log << QStringLiteral("HoldInput %1").arg(hold);
    if (hold) qApp->installEventFilter(&hold_);
    else qApp->removeEventFilter(&hold_);
  }
  hv::Status FillSolutions(const std::shared_ptr<hv::StandardBatch>& b) override {
    const auto solutions = b->Solutions();
    rows = solutions ? (*solutions)->Count() : 0;
    log << QStringLiteral("FillAll %1").arg(rows);
    if (failFill) return *failFill;
    return {};
  }
  hv::Status ShowStatistics(const std::shared_ptr<hv::StandardBatch>& b) override {
    const auto iterations = b->CountIterations();
    log << QStringLiteral("ShowBatchStatistics %1").arg(iterations ? *iterations : -1);
    return {};
  }
  hv::Status SaveProject() override {
    log << QStringLiteral("SaveProject");
    return Saved();
  }
  hv::Status SaveProjectAs(const QString& name) override {
    log << QStringLiteral("SaveProjectAs '%1'").arg(name);
    return Saved();
  }

  QWidget main;
  std::shared_ptr<hv::StandardBatch> batch;
  mutable mdlGlobal::ProjectSession session;
  mutable QPointer<QDialog> assistant;
  QString projectFile, constraintsFile, pathOfCatalog, pathOfPictures;
  bool viewSR = true, viewI708090 = true, abort = false;
  std::shared_ptr<hv::selection::hvFixtureManager> manager;
  hv::widgets::ImageList buttonImages = varizove::MakeButtonList();
  QStringList log;
  std::map<QString, bool> tools;
  int rows = -1;
  int progressEvents = 0;
  std::optional<hv::Status> failFill;
  // What a save answers (a file dialog cancelled, a disk full), and what it
  // sees of the batch as it writes it.
  hv::Status saveAnswer;
  std::function<void(const hv::StandardBatch&)> onSave;
  std::function<void(int)> onProgress;  // the progress event's number, from 1
  QPushButton* cancel = nullptr;        // of the progress window while it is shown
  int Dropped() const { return hold_.dropped; }

 private:
  hv::Status Saved() {
    if (onSave && batch) onSave(*batch);
    return saveAnswer;
  }
  hv::Status Progress(std::int32_t, std::int32_t, bool& cancelled) override {
    ++progressEvents;
    if (onProgress) onProgress(progressEvents);
    QCoreApplication::processEvents();
    cancelled = abort;
    return {};
  }

  QWidget* progress_ = nullptr;
  InputHoldFilter hold_;
  std::weak_ptr<hv::StandardBatch> advised_;
  std::uint32_t cookie_ = 0;
};

// A batch of `type` over a two-lane road with one luminaire of the test
// tables, its ranges giving four combinations.
inline std::shared_ptr<hv::StandardBatch> SmallBatch(hv::hvStandardType type) {
  auto batch = hv::StandardBatch::Create();
  EXPECT_TRUE(batch->Type(type).ok());
  if (type != hv::hvBS3Standard) {
    EXPECT_TRUE(batch->CountLanes(2).ok());
    EXPECT_TRUE(batch->LaneWidth(3.5f).ok());
  } else {
    EXPECT_TRUE(batch->RoadWidth(7.0f).ok());
  }
  EXPECT_TRUE(batch->Arrangement(hv::hvSingleSidedRight).ok());
  if (auto surface = batch->RoadSurface()) {
    EXPECT_TRUE((*surface)->Number(hv::Text(u"rtable")).ok());
    EXPECT_TRUE((*surface)->Qo(0.07f).ok());
  }
  auto fixture = hv::Fixture::Create();
  EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
  EXPECT_TRUE(fixture->Filename(hv::Utf8ToUtf16(CalculationData("asym.mat"))).ok());
  EXPECT_TRUE(fixture->ID(-1).ok());
  EXPECT_TRUE(fixture->Flux(12.0f).ok());
  EXPECT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
  EXPECT_TRUE(batch->Spacings()->Set(30, 40, 10).ok());
  EXPECT_TRUE(batch->Heights()->Set(8, 10, 2).ok());
  EXPECT_TRUE(batch->Overhangs()->Set(0.5f, 0.5f, 0).ok());
  EXPECT_TRUE(batch->Inclinations()->Set(0, 0, 0).ok());
  return batch;
}

// The entries written and put in place, as a search that completes or a save
// that is written puts them: why they were refused, or none.
inline std::optional<varizove::WriteFailure> WriteAndKeep(const varizove::BatchEntries& entries,
                                                           hv::StandardBatch& batch,
                                                           const varizove::ConstraintWriter& writer = {}) {
  auto written = varizove::WriteBatch(entries, batch, writer);
  if (written.draft) batch.ExchangeAllButSolutions_(*written.draft);
  return written.failure;
}

// The control of `window` named `name`; a name no control or more than one
// has fails the test.
template <class W>
W* Find(QObject& window, const QString& name) {
  const auto all = window.findChildren<W*>(name);
  EXPECT_EQ(all.size(), 1) << name.toStdString();
  return all.isEmpty() ? nullptr : all.front();
}

// The assistant as its tests drive it: the window, its actions and its model
// through ->, and its controls found by their names.
struct AssistantWindow {
  explicit AssistantWindow(varizove::frmSolutionsAssistant& f) : form(&f) {
    const auto find = [&f](auto*& control, const char* name) {
      control = Find<std::remove_reference_t<decltype(*control)>>(f, QString::fromLatin1(name));
    };
    const auto button = [&f](const char* row, int i) {
      return Find<hv::statebutton::StateButton>(f, QStringLiteral("%1(%2)").arg(QLatin1String(row)).arg(i));
    };
    for (int i = 0; i < 2; ++i) {
      optDriving[static_cast<std::size_t>(i)] = button("optDriving", i);
      optWay[static_cast<std::size_t>(i)] = button("optWay", i);
    }
    for (int i = 0; i < 10; ++i) optArrangement[static_cast<std::size_t>(i)] = button("optArrangement", i);
    find(tabAssistant, "tabAssistant");
    find(pnlDriving, "pnlDriving");
    find(pnlWay, "pnlWay");
    find(pnlArrangement, "pnlArrangement");
    find(picStandard, "picStandard");
    find(txtMinSpacing, "txtMinSpacing");
    find(txtMaxSpacing, "txtMaxSpacing");
    find(txtMinHeight, "txtMinHeight");
    find(txtMaxHeight, "txtMaxHeight");
    find(txtCount, "txtCount");
    find(txtFixture, "txtFixture");
    find(txtLane, "txtLane");
    find(txtRoad, "txtRoad");
    find(txtCentral, "txtCentral");
    find(txtEmergency, "txtEmergency");
    find(txtQo, "txtQo");
    find(cboRTable, "cboRTable");
    find(lblLane, "lblLane");
    find(lblIdem, "lblIdem");
    find(chkHS, "chkHS");
    find(hvMatrix, "hvMatrix");
    find(chkApplicable, "chkApplicable");
    find(lblCategory, "lblCategory");
    find(cboCategory, "cboCategory");
    find(txtDescription, "txtDescription");
    find(cmdSaveConstraint, "cmdSaveConstraint");
    find(cmdQueryConstraint, "cmdQueryConstraint");
    find(lblTolerance, "lblTolerance");
    find(lblPercent, "lblPercent");
    find(pnlHS, "pnlHS");
    find(cmdSave, "cmdSave");
    find(cmdCalculation, "cmdCalculation");
    find(cmdShow, "cmdShow");
    find(cmdCancel, "cmdCancel");
    find(cmdCalculate, "cmdCalculate");
    find(cboPointsPerLane, "cboPointsPerLane");
    find(tlbView, "ID_View");
  }
  varizove::frmSolutionsAssistant* operator->() const { return form; }
  varizove::frmSolutionsAssistant& operator*() const { return *form; }

  // A row of the constraint panel: its caption, value and tolerance.
  struct ConstraintRow {
    QLabel* label;
    hv::widgets::DecimalField* value;
    hv::widgets::WholeNumberField* tolerance;
  };
  ConstraintRow Row(varizove::Quantity q) const {
    const QString stem = QString::fromLatin1(varizove::Info(q).name);
    return {Find<QLabel>(*form, QStringLiteral("lbl") + stem),
            Find<hv::widgets::DecimalField>(*form, QStringLiteral("txt") + stem),
            Find<hv::widgets::WholeNumberField>(*form, QStringLiteral("txtTolerance") + stem)};
  }

  varizove::frmSolutionsAssistant* form;
  std::array<hv::statebutton::StateButton*, 2> optDriving{}, optWay{};
  std::array<hv::statebutton::StateButton*, 10> optArrangement{};
  QTabWidget* tabAssistant = nullptr;
  QWidget *pnlDriving = nullptr, *pnlWay = nullptr, *pnlArrangement = nullptr;
  mdlGlobal::PictureBox* picStandard = nullptr;
  hv::widgets::DecimalField *txtMinSpacing = nullptr, *txtMaxSpacing = nullptr, *txtMinHeight = nullptr,
                            *txtMaxHeight = nullptr;
  hv::widgets::WholeNumberField *txtCount = nullptr, *txtFixture = nullptr;
  hv::widgets::DecimalField *txtLane = nullptr, *txtRoad = nullptr, *txtCentral = nullptr, *txtEmergency = nullptr,
                            *txtQo = nullptr;
  QComboBox* cboRTable = nullptr;
  QLabel *lblLane = nullptr, *lblIdem = nullptr;
  QCheckBox* chkHS = nullptr;
  hv::selection::hvMatrixBrowser* hvMatrix = nullptr;
  QCheckBox* chkApplicable = nullptr;
  QLabel* lblCategory = nullptr;
  QComboBox* cboCategory = nullptr;
  QLineEdit* txtDescription = nullptr;
  QPushButton *cmdSaveConstraint = nullptr, *cmdQueryConstraint = nullptr;
  QLabel *lblTolerance = nullptr, *lblPercent = nullptr;
  QGroupBox* pnlHS = nullptr;
  QPushButton *cmdSave = nullptr, *cmdCalculation = nullptr, *cmdShow = nullptr, *cmdCancel = nullptr,
              *cmdCalculate = nullptr;
  QComboBox* cboPointsPerLane = nullptr;
  QMenu* tlbView = nullptr;
};

// The window over a recording main window: engine settings restored after
// each test, the English texts, a catalogue with luminaire 7, the roads
// folder of the test tables and a constraints file path in a temporary folder.
class AssistantTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(mdlGlobal::CreateUILanguage(QStringLiteral("UK"), HV_BIN_DIR).ok());
    ASSERT_TRUE(mdlGlobal::CreateBrandingCompany(QStringLiteral("Orvik"), HV_BIN_DIR).ok());
  }
  static void TearDownTestSuite() { mdlGlobal::ReleaseTextObjects(); }

  void SetUp() override {
    ASSERT_TRUE(hv::EngineSetting().MatrixPath(hv::hvROADFormat, hv::Utf8ToUtf16(CalculationData(""))).ok());
    const std::string catalogue = dir.File("Fixture.db");
    ASSERT_TRUE(hv::catalog::CreateCatalogue(catalogue).ok());
    ASSERT_EQ(catalog_test::Exec(catalogue, catalog_test::ReadText(HV_TEST_DATA "/services/catalogue.sql")), "");
    host.manager = std::make_shared<hv::selection::hvFixtureManager>();
    ASSERT_TRUE(host.manager->OpenDatabase(catalogue));
    host.pathOfPictures = QString::fromStdString(dir.Path().string() + "/");
    host.constraintsFile = QString::fromStdString(dir.File("Diririve.lcf"));
  }
  void TearDown() override {
    delete form.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Loads the window for `batch` and, with `activate`, shows it (the first
  // activation reads the batch).
  AssistantWindow& Load(std::shared_ptr<hv::StandardBatch> batch, bool activate = true) {
    host.batch = std::move(batch);
    form = new varizove::frmSolutionsAssistant(host);
    if (activate) form->show();
    return windows_.emplace_back(*form);
  }

  hvtest::SettingsScope settings;
  hvtest::TempFolder dir;
  StatusRecorder status;
  RecordingHost host;
  QPointer<varizove::frmSolutionsAssistant> form;

 private:
  std::list<AssistantWindow> windows_;  // each window loaded, found once
};

}  // namespace searchtest
