// The headless driver of the main program's end-to-end runs: the program's
// window started in the test process with a command line and a scratch
// home (settings file, data folder with a small catalogue and the
// photometric and reflection-table files of tests/data), tools clicked by
// their names, every dialog answered by the modal-run script and every
// message box by the scripted presenter (anything unexpected fails the
// test), and the trees, the properties pane, the status bar, the values
// grid and the solutions list read through their models.
//
// Each run goes two ways: with the windows answered by the scripted modal
// run, and through the program's real start (its start procedure, splash,
// first show and activation, and every dialog in its own modal loop,
// answered from the event loop as a person answers it).
#pragma once

#include <QPlainTextEdit>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "catalog/catalog_test_util.h"
#include "catalog/paths/data_folder.h"
#include "base/text.h"
#include "engine/hvcompute.h"
#include "engine/project/configuration.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "engine/settings_fixture.h"
#include "platform/widgets/small_controls.h"
#include "support/env_scope.h"
#include "support/real_modal_driver.h"
#include "support/scripted_modal_run.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"
#include "varizove/dialogs/frm_open.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/dialogs/matrix_selection.h"
#include "selection/matrix_browser.h"
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/app_state.h"
#include "varizove/standard/standard_assistant.h"
#include "varizove/appdialogs/frm_splash.h"
#include "varizove/appdialogs/frm_validate.h"
#include "varizove/appdialogs/start.h"
#include "varizove/tree/tree_panes.h"
#include "tests/support/picture_check.h"
#include "tests/support/interface_text_check.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace endtoend {

// The fields' separator is the system's: these runs use ".".
class EnglishNumbers {
 public:
  EnglishNumbers() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  ~EnglishNumbers() { QLocale::setDefault(before_); }

 private:
  QLocale before_;
};

namespace fs = std::filesystem;

// The browser's row of a catalogue luminaire by its matrix name, -1 when none.
inline int RowOfMatrix(hv::selection::hvMatrixBrowser& browser, const QString& matrix) {
  const auto& rows = browser.Model().Luminaires();
  for (std::size_t row = 0; row < rows.size(); ++row)
    if (QString::fromStdString(rows[row].fixture.cMatrix.value_or("")) == matrix) return static_cast<int>(row);
  return -1;
}

inline fs::path Data(const char* name) { return fs::path(HV_TEST_DATA) / name; }

// The key of the project tree's selected node; empty when none is.
inline QString SelectedNodeKey(varizove::vedEdiradur& w) {
  const hv::widgets::TreeModel& tree = w.Panes()->Tree();
  return tree.Valid(tree.SelectedNode()) ? tree.Key(tree.SelectedNode()) : QString();
}

// A value typed into a row of the properties pane, as the grid commits it.
inline bool Edit(varizove::vedEdiradur& w, const char* key, const QVariant& value) {
  QString k = QString::fromLatin1(key);
  QVariant v = value;
  bool cancel = false;
  emit w.Hosts().lstProperties().ValidateBeforeChange(0, k, v, cancel);
  return !cancel;
}

// A free project written by the engine: one isotropic luminaire (250 cd/klm,
// 12 klm, MF 0.8) 10 m above the middle of a 3 x 3 illuminance grid of 5 m
// spacing at the ground; `photometry`, when given, is the luminaire's
// photometric file in place of the catalogue's isotropic table, of `format`.
inline QString WriteFreeProject(const QString& file, const fs::path& photometry = {},
                                hv::hvMatrixFormat format = hv::hvMATFormat) {
  auto project = hv::Project::Create();
  auto configuration = project->Configurations()->Add().value();
  auto group = configuration->GroupsLuminaires()->Add().value();
  EXPECT_TRUE(group->Type(hv::hvFreeGroup).ok());
  auto fixture = group->Fixture().value();
  EXPECT_TRUE(fixture->Format(format).ok());
  const fs::path table = photometry.empty() ? hv::catalog::DefaultMatrixFolder() / "iso250.mat" : photometry;
  EXPECT_TRUE(fixture->Filename(hv::Utf8ToUtf16(table.string())).ok());
  EXPECT_TRUE(fixture->Flux(12).ok());
  EXPECT_TRUE(fixture->MF(0.8f).ok());
  EXPECT_TRUE(group->AddPosition(-1, 5, 5, 10).ok());
  EXPECT_TRUE(group->StartPoint().value()->SetPosition(5, 5, 10).ok());
  auto grid = project->Grids()->Add().value();
  EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  EXPECT_TRUE(grid->CountX(3).ok());
  EXPECT_TRUE(grid->CountY(3).ok());
  EXPECT_TRUE(grid->SpaceX(5).ok());
  EXPECT_TRUE(grid->SpaceY(5).ok());
  EXPECT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  EXPECT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  return file;
}

// Does `action` from the window's loop once the window named `name` shows.
class WhenShown : public QObject {
 public:
  WhenShown(const char* name, std::function<void(QWidget&)> action) : name_(name), action_(std::move(action)) {
    qApp->installEventFilter(this);
  }
  ~WhenShown() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == QLatin1String(name_)) {
      ++shows;
      auto* window = static_cast<QWidget*>(watched);
      QTimer::singleShot(0, window, [this, window] { action_(*window); });
    }
    return false;
  }
  int shows = 0;

 private:
  const char* name_;
  std::function<void(QWidget&)> action_;
};

// How the windows are answered: by the scripted run, or in their real loops.
class ModalAnswers {
 public:
  explicit ModalAnswers(bool real) {
    if (real)
      real_ = std::make_unique<hvtest::RealModalDriver>();
    else
      scripted_ = std::make_unique<hvtest::ScriptedModalRun>();
  }
  void Answer(const QString& window, std::vector<hvtest::ScriptedModalRun::Action> actions) {
    if (real_)
      real_->Answer(window, std::move(actions));
    else
      scripted_->Answer(window, std::move(actions));
  }
  bool Real() const { return real_ != nullptr; }

 private:
  std::unique_ptr<hvtest::ScriptedModalRun> scripted_;
  std::unique_ptr<hvtest::RealModalDriver> real_;
};

enum class StartPath { Scripted, RealStart };

inline std::string StartPathName(const ::testing::TestParamInfo<StartPath>& info) {
  return info.param == StartPath::RealStart ? "RealStart" : "Scripted";
}

// The driver; `realStart` chooses how the windows are answered.
class EndToEndDriver : public hvtest::SettingsFixture {
 protected:
  // `testCatalogue`: the delivered catalogue gets the test's isotropic
  // luminaire and reflection table; without it the run has only what the
  // build delivers, as a new user's first start has.
  explicit EndToEndDriver(bool realStart, bool testCatalogue = true)
      : home_("XDG_DATA_HOME", (folder_.Path() / "data").c_str()),
        user_("HOME", (folder_.Path() / "home").c_str()),
        settings_(QString::fromStdString(folder_.File("Velluce.ini")), QSettings::IniFormat),
        modal_(realStart) {
    fs::create_directories(folder_.Path() / "home");
    mdlGlobal::WriteLanguageSettings(settings_, "UK", "UK", "Orvik");
    EXPECT_TRUE(mdlGlobal::EnsureDataFiles(HV_BIN_DIR).isEmpty());
    fs::create_directories(folder_.Path() / "projects");
    settings_.setValue(QStringLiteral("General/PathOfProjects"), ProjectFile(""));
    options_.settings = &settings_;
    options_.folder = HV_BIN_DIR;
    if (!testCatalogue) return;
    // The catalogue: one luminaire of the isotropic table and one reflection table.
    const fs::path data = hv::catalog::DataFolder();
    EXPECT_EQ(catalog_test::Exec(data / "Fixture.db", catalog_test::ReadText(Data("varizove/end_to_end_catalogue.sql"))),
              "");
    const fs::path matrices = hv::catalog::DefaultMatrixFolder();
    fs::create_directories(matrices);
    fs::copy_file(Data("calculation/isotropic.mat"), matrices / "iso250.mat");
    fs::copy_file(Data("calculation/rtable.typ"), matrices / "RT7.typ");
  }
  ~EndToEndDriver() override {
    window_.reset();
    mdlGlobal::ReleaseTextObjects();
    mdlGlobal::StartingUp() = false;
  }

  QString ProjectFile(const char* name) const {
    return QString::fromStdString((folder_.Path() / "projects" / name).string());
  }

  // The program started with `arguments`, as the start procedure leaves it,
  // and its first activation run (the command-line project or the New/Open
  // dialog, which the script must answer).
  varizove::vedEdiradur& Start(const QStringList& arguments = {}) {
    options_.arguments = arguments;
    if (modal_.Real()) return RealStart();
    EXPECT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
    EXPECT_TRUE(mdlGlobal::CreateBrandingCompany("Orvik", HV_BIN_DIR).ok());
    mdlGlobal::StartingUp() = true;
    window_.reset(varizove::vedEdiradur::Load(options_));
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->resize(1000, 720);
    window_->show();
    window_->FirstActivation();
    return *window_;
  }
  // The start procedure itself, with its splash; the first activation that
  // the window's show posts runs from the event loop.
  varizove::vedEdiradur& RealStart() {
    mdlGlobal::StartOptions start;
    start.programFolder = HV_BIN_DIR;
    start.settings = &settings_;
    start.splashMilliseconds = 100;
    QWidget* shown = mdlGlobal::Main([this] { return varizove::vedEdiradur::Load(options_); }, start);
    window_.reset(qobject_cast<varizove::vedEdiradur*>(shown));
    EXPECT_TRUE(window_) << "the start showed no main window";
    if (!window_) std::abort();
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_TRUE(hvtest::RealModalDriver::RunUntil([] {
      return !mdlGlobal::CurrentSplash() && !QApplication::activeModalWidget();
    })) << "the first activation did not end";
    EXPECT_FALSE(mdlGlobal::StartingUp());
    return *window_;
  }
  varizove::vedEdiradur& W() { return *window_; }

  // A click on a tool the user can reach: it must be enabled.
  void Click(const char* tool) {
    const QString name = QString::fromLatin1(tool);
    ASSERT_TRUE(W().ToolEnabled(name)) << tool << " is disabled";
    W().DispatchTool(name);
  }
  QString Status() { return W().ToolEditText(QStringLiteral("ID_StatusBar"), QStringLiteral("ID_Message")); }

  // The report mode's pages written through Export to PDF into the projects
  // folder under `name`; the file's path.
  QString ExportReportPdf(const char* name) {
    Click("ID_ReportView");
    EXPECT_EQ(W().Mode(), 3) << Status().toStdString();
    const QString pdf = ProjectFile(name);
    presenter_.AnswerFile(pdf);
    Click("ID_ExportPDF");
    EXPECT_TRUE(QFile::exists(pdf)) << Status().toStdString();
    return pdf;
  }

  // The New/Open dialog answered with a new project of `key`, or an existing file.
  void AnswerNew(const QString& key) {
    modal_.Answer(QStringLiteral("frmOpen"), {[key](QDialog& d) {
                    auto& open = static_cast<mdlGlobal::frmOpen&>(d);
                    emit open.lstNewIntl().keyClicked(key);
                    open.cmdOpen().click();
                  }});
  }
  void AnswerOpen(const QString& path) {
    modal_.Answer(QStringLiteral("frmOpen"), {[path](QDialog& d) {
                    auto& open = static_cast<mdlGlobal::frmOpen&>(d);
                    (void)open.tabOpen().Select(QStringLiteral("EXISTING"));
                    open.txtFilename().setText(path);
                    open.cmdOpen().click();
                  }});
  }

  // The road most runs make in the standard-road assistant: two lanes of
  // 3.5 m lit from one side, 10 m high every 30 m, set back 0.5 m, with
  // the reflection table `rTable`; the luminaire is left to choose.
  static void FillOneSidedRoad(varizove::standard::StandardAssistant& model, const QString& rTable) {
    using namespace varizove::standard;
    model.SetArrangement(0, true);
    model.fields[kCount].number.Write(2.0);
    model.fields[kLane].number.Write(3.5);
    model.fields[kSpacing].number.Write(30.0);
    model.fields[kHeight0].number.Write(10.0);
    model.fields[kOverhang0].number.Write(0.0);
    model.fields[kPole0].number.Write(0.5);
    model.RTableEntryClicked(static_cast<int>(model.rTables.indexOf(rTable)));
  }

  // The photometry chooser's next showing answered as a user does: the
  // matrix typed into the find field, its row made current, Select.
  void AnswerChooser(const QString& matrix) {
    modal_.Answer(QStringLiteral("frmMatrixSelection"), {[matrix](QDialog& d) {
                    auto& chooser = static_cast<mdlGlobal::frmMatrixSelection&>(d);
                    chooser.Activate();
                    chooser.hvMatrix().FindMatrix(matrix);
                    const int row = RowOfMatrix(chooser.hvMatrix(), matrix);
                    ASSERT_GE(row, 0) << matrix.toStdString() << " is not in the catalogue";
                    chooser.hvMatrix().SelectRow(row);
                    chooser.cmdSelect().click();
                  }});
  }

  // The validation messages' next showing answered with Cancel: what they
  // said into `shown`, whether Continue was offered into `continueOffered`.
  void AnswerValidation(QString& shown, bool& continueOffered) {
    modal_.Answer(QStringLiteral("frmValidate"), {[&shown, &continueOffered](QDialog& d) {
                    auto& dialog = static_cast<mdlGlobal::frmValidate&>(d);
                    shown = dialog.txtWarnings->toPlainText();
                    continueOffered = dialog.cmdContinue->isEnabled();
                    dialog.cmdCancel->click();
                  }});
  }

  // The project tree, node by node in tree order: "key=text".
  QStringList Tree() {
    QStringList nodes;
    if (!W().Panes()) return nodes;
    const hv::widgets::TreeModel& tree = W().Panes()->Tree();
    for (hv::widgets::NodeRef node = tree.FirstChild(tree.Root()); tree.Valid(node); node = tree.NextInTree(node))
      nodes << tree.Key(node) + QLatin1Char('=') + tree.Text(node);
    return nodes;
  }
  // The key of the first node whose key starts with `prefix`; empty when none.
  QString FirstKey(const QString& prefix) {
    const hv::widgets::TreeModel& tree = W().Panes()->Tree();
    for (hv::widgets::NodeRef node = tree.FirstChild(tree.Root()); tree.Valid(node); node = tree.NextInTree(node))
      if (tree.Key(node).startsWith(prefix)) return tree.Key(node);
    return {};
  }
  // A node selected as a click on it does.
  void Select(const QString& key) {
    ASSERT_FALSE(W().Hosts().FindNode(key).isEmpty()) << key.toStdString();
    W().Hosts().SelectNode(true, key);
  }

  // A single luminaire added to the active configuration as a user adds one:
  // its dialog cancelled, its type chosen in the properties pane, its node
  // selected. None, after the failure, when the configuration did not get it.
  std::shared_ptr<hv::GroupLuminaires> AddSingleGroup() {
    modal_.Answer(QStringLiteral("frmGroupProperties"),
                  {[](QDialog& d) { static_cast<varizove::ObjectDialog&>(d).cmdCancel->click(); }});
    Click("ID_AddGroup2");
    const auto groups = W().CurrentProject()->Configurations()->Item(0).value()->GroupsLuminaires();
    EXPECT_EQ(groups->Count(), 1) << Status().toStdString();
    if (groups->Count() != 1) return nullptr;
    auto group = groups->Item(0).value();
    Select(FirstKey(QStringLiteral("GRP_")));
    EXPECT_TRUE(Edit(W(), "TYPE", hv::hvSingleGroup)) << Status().toStdString();
    EXPECT_EQ(group->Type(), hv::hvSingleGroup);
    return group;
  }

  // What every run leaves: no lock, no hourglass, no question left unasked.
  void CheckClean() {
    EXPECT_EQ(W().LockDepth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(presenter_.Pending(), 0u);
  }

  // The main window as it shows now, checked for what `needs` names.
  void SavePicture(const char* name, const hvtest::PictureNeeds& needs = {}) {
    QApplication::processEvents();
    hvtest::SavePicture(W(), QString::fromLatin1(name), needs);
  }

  hvtest::TempFolder folder_;
  hvtest::EnvScope home_;
  hvtest::EnvScope user_;
  QSettings settings_;
  hv::testing::ScriptedPresenter presenter_;
  ModalAnswers modal_;
  varizove::LoadOptions options_;
  std::unique_ptr<varizove::vedEdiradur> window_;
};

// Each run both ways: scripted, and through the program's real start.
class EndToEnd : public EndToEndDriver, public ::testing::WithParamInterface<StartPath> {
 protected:
  explicit EndToEnd(bool testCatalogue = true) : EndToEndDriver(GetParam() == StartPath::RealStart, testCatalogue) {}
};

}  // namespace endtoend
