// The main window offscreen, over settings files and catalogues the tests
// make in a temporary home: start-up with its failure paths, the maintainer
// mode, the texts, Connect, the View Database tab's commands, and a picture
// of each tab.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTest>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QStringList>

#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "catalog/db/catalog_db.h"
#include "catalog/keeper/frm_main.h"
#include "catalog/keeper/tab_import_db.h"
#include "catalog/keeper/tab_import_files.h"
#include "catalog/keeper/tab_import_version1.h"
#include "catalog/keeper/tab_update_db.h"
#include "catalog/keeper/tab_update_fix.h"
#include "catalog/keeper/tab_verify_db.h"
#include "catalog/keeper/tab_view_database.h"
#include "support/window_keys.h"
#include "keeper/keeper_test_util.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/help_window.h"
#include "platform/widgets/layer_texts.h"
#include "platform/widgets/qt_presenter.h"
#include "platform/widgets/text_field.h"
#include "support/catalogue_logs.h"
#include "support/desktop_check.h"
#include "support/env_scope.h"
#include "support/hang_guard.h"
#include "support/no_file_table.h"
#include "support/focus_rows_check.h"
#include "support/open_watch.h"
#include "support/qt_print.h"
#include "support/scripted_presenter.h"

namespace hv::keeper {
namespace {

// The report preview a menu entry opened, if one is shown.
hv::report::ReportPreview* ShownPreview() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* shown = qobject_cast<hv::report::ReportPreview*>(top); shown && shown->isVisible()) return shown;
  return nullptr;
}

using hv::widgets::MessageAnswer;
using hv::widgets::MessageRequest;

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    keeper_test::MakeSmallCatalogue(small_);
    places_.velluceSettings = QString::fromStdString(dir_.File("Velluce.ini"));
    places_.keeperSettings = QString::fromStdString(dir_.File("CatalogKeeper.ini"));
    places_.libraryFolder = HV_BIN_DIR;
    places_.helpFolder = QStringLiteral(HV_BIN_DIR "/help/CatalogKeeper");
    places_.splash = false;
  }
  // A window in another language gave the widget layer its sentences.
  void TearDown() override { hv::widgets::ResetLayerTexts(); }
  void Velluce(const std::string& text) { dir_.Write("Velluce.ini", text); }
  void Keeper(const std::string& text) { dir_.Write("CatalogKeeper.ini", text); }
  std::string SmallCatalogue() const { return "[%General]\nDatabase=" + small_.string() + "\n"; }
  // A window loaded with the presenter answering `boxes` messages with OK.
  std::unique_ptr<FrmMain> Start(int boxes = 0) {
    for (int i = 0; i < boxes; ++i) presenter_.AnswerMessage(MessageAnswer::Ok);
    auto window = std::make_unique<FrmMain>(places_);
    window->Load();
    return window;
  }
  static bool AllTabsEnabled(const FrmMain& w, bool state) {
    for (int i = 0; i < w.Tabs().count(); ++i)
      if (w.Tabs().isTabEnabled(i) != state) return false;
    return true;
  }
  const MessageRequest& LastBox() const { return presenter_.Last<MessageRequest>(); }

  hvtest::TempFolder dir_;
  hvtest::EnvScope data_{"XDG_DATA_HOME", (dir_.Path() / "data").c_str()};
  std::filesystem::path small_ = dir_.Path() / "small.db";
  KeeperPlaces places_;
  hv::testing::ScriptedPresenter presenter_;
};

TEST_F(MainWindow, AFreshHomeOpensTheCopiedDeliveredCatalogueOutsideMaintainerMode) {
  auto w = Start();
  const std::filesystem::path copied = dir_.Path() / "data" / "Velluce" / "Fixture.db";
  EXPECT_TRUE(std::filesystem::exists(copied));
  EXPECT_EQ(w->DatabaseName.toStdString(), copied.string());
  EXPECT_EQ(w->MasterDB().text().toStdString(), copied.string());
  EXPECT_TRUE(w->MainDB.IsOpen());
  EXPECT_TRUE(AllTabsEnabled(*w, true));
  EXPECT_TRUE(w->SaveButton().isEnabled());
  EXPECT_EQ(w->windowTitle(), "CatalogKeeper");
  // Outside maintainer mode.
  EXPECT_FALSE(w->Tabs().isTabVisible(FrmMain::ImportVersion1 - 1));
  EXPECT_FALSE(w->Tabs().isTabVisible(FrmMain::UpdateDB - 1));
  EXPECT_EQ(w->Tabs().currentIndex(), FrmMain::ImportDB - 1);
  EXPECT_EQ(w->Tabs().tabText(FrmMain::RTable - 1), "View RTable");
  EXPECT_TRUE(w->Competitor().isChecked());
  EXPECT_TRUE(w->Competitor().isHidden());
  EXPECT_FALSE(w->Wattage().isEnabled());
  EXPECT_FALSE(w->RTableTab().Grid().Model().AllowUpdate());
  EXPECT_EQ(w->FormatList().count(), 8);
  EXPECT_EQ(w->FormatList().currentText(), "MAT");
  EXPECT_EQ(w->findChild<QLabel*>("lblValIP0")->text(), "1    =    IP2x");
  // Help opens the program's contents page.
  w->Help();
  ASSERT_NE(w->HelpShown(), nullptr);
  EXPECT_EQ(w->HelpShown()->CurrentPage(), "index.html");
  // The photometry and pictures the delivered luminaires name came with it.
  for (const char* file : {"Matrices/GenericRoadWide.ldt", "Matrices/R3.typ", "Thumbnails/GenericRoadWide.jpg"})
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_.Path() / "data" / "Velluce" / file)) << file;
}

TEST_F(MainWindow, AnEmptyCatalogueHasNoRowToPrint) {
  const std::filesystem::path empty = dir_.Path() / "empty.db";
  ASSERT_TRUE(hv::catalog::CreateCatalogue(empty));
  Velluce("[%General]\nDatabase=" + empty.string() + "\n");
  auto w = Start();
  ASSERT_TRUE(w->MainDB.IsOpen());
  // No current row: the printout says so and opens nothing.
  presenter_.AnswerMessage(MessageAnswer::Ok);
  w->ViewTab().ViewReport();
  EXPECT_EQ(LastBox().title, "CatalogKeeper");
}

TEST(Splash, AnyKeyClosesIt) {
  FrmSplash splash;
  splash.show();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(&splash, &key);
  EXPECT_FALSE(splash.isVisible());
}

TEST_F(MainWindow, MaintainerModeShowsEveryTab) {
  Velluce(SmallCatalogue());
  Keeper("[Settings]\nUpdateDB=281739\n");
  auto w = Start();
  EXPECT_TRUE(w->Maintainer);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(w->Tabs().isTabVisible(i)) << i;
  EXPECT_EQ(w->Tabs().tabText(FrmMain::RTable - 1), "Update RTable");
  EXPECT_EQ(w->Tabs().tabText(FrmMain::UpdateDB - 1), "Update BD");
  EXPECT_FALSE(w->Competitor().isHidden());
  EXPECT_TRUE(w->Wattage().isEnabled());
  EXPECT_TRUE(w->RTableTab().Grid().Model().AllowUpdate());
  EXPECT_EQ(w->UpdateDBTab().Grid().Model().RowCount(), 3);
}

// F1 on any tab, wherever the focus is in it, and the Help button open the
// help page at the section of the tab shown, whose heading names the tab.
TEST_F(MainWindow, HelpOpensTheSectionOfTheTabShown) {
  Velluce(SmallCatalogue());
  Keeper("[Settings]\nUpdateDB=281739\n");
  auto w = Start();
  ASSERT_TRUE(w->Maintainer);
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  QFile file(QStringLiteral(HV_BIN_DIR "/help/CatalogKeeper/index.html"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(file.readAll());
  struct Case {
    FrmMain::Tab tab;
    const char* section;
  };
  for (const Case& c : {Case{FrmMain::ImportVersion1, "import-version-1"}, Case{FrmMain::ImportDB, "import-db"},
                        Case{FrmMain::ImportFiles, "import-files"}, Case{FrmMain::ViewDatabase, "view-database"},
                        Case{FrmMain::VerifyDB, "verify-db"}, Case{FrmMain::UpdateFix, "update-fixture-table"},
                        Case{FrmMain::UpdateDB, "update-bd"}, Case{FrmMain::RTable, "update-rtable"}}) {
    SCOPED_TRACE(c.section);
    w->Tabs().setCurrentIndex(c.tab - 1);
    // The section's heading names the tab as its caption shows it.
    const QString heading = QStringLiteral("<h2><a name=\"%1\"></a>%2</h2>")
                                .arg(QLatin1String(c.section), w->Tabs().tabText(c.tab - 1));
    EXPECT_TRUE(page.contains(heading)) << heading.toStdString();
    // The key goes where the focus is: the first field of the tab that takes it.
    QWidget* panel = w->TabPanel(c.tab);
    QWidget* field = nullptr;
    for (QWidget* child : panel->findChildren<QWidget*>())
      if (child->focusPolicy() != Qt::NoFocus && child->isVisible() && child->isEnabled()) {
        field = child;
        break;
      }
    ASSERT_TRUE(field);
    field->setFocus();
    if (w->HelpShown()) w->HelpShown()->hide();
    QTest::keyClick(field, Qt::Key_F1);
    ASSERT_NE(w->HelpShown(), nullptr);
    EXPECT_TRUE(w->HelpShown()->isVisible());
    EXPECT_EQ(w->HelpShown()->CurrentPage(), "index.html");
    EXPECT_EQ(w->HelpShown()->Browser()->source().fragment(), QLatin1String(c.section));
    w->HelpShown()->hide();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->findChild<QPushButton*>("cmdHelp")->click();
    EXPECT_EQ(w->HelpShown()->Browser()->source().fragment(), QLatin1String(c.section));
    w->HelpShown()->hide();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  }
}

// The help beside a window that cannot narrow, as a person's desktop leaves
// room (1366x742 above a panel, frames of a title bar and a border): on the
// side with more room, narrowed to it; the window steps to the edge away
// from the help where neither side has a page's width alone.
TEST(HelpBesideTheWindow, StandsOnTheSideWithRoomAndTheWindowStepsAsideWhereItMust) {
  const QRect room(0, 0, 1366, 742);
  const QMargins frame(1, 25, 1, 1);
  struct Case {
    const char* what;
    QRect by;
    QSize wanted;
    QRect help;
    std::optional<QPoint> windowAt;
  };
  for (const Case& c : {
           // 182 px on each side: the window to the left edge, the help in
           // the 362 px then right of it.
           Case{"centred", {182, 20, 1002, 706}, {760, 600}, {1003, 45, 362, 600}, QPoint(0, 20)},
           // 898 px on the left: the help whole there, level with the window.
           Case{"at the right", {900, 100, 402, 300}, {760, 600}, {139, 125, 760, 600}, std::nullopt},
           // Taller than the room: as tall as the room, from its top.
           Case{"tall help", {182, 20, 1002, 706}, {760, 800}, {1003, 25, 362, 716}, QPoint(0, 20)},
           // No room for the narrowest help anywhere: over the edge with more.
           Case{"too wide", {0, 0, 1300, 700}, {760, 600}, {1125, 25, 240, 600}, std::nullopt},
       }) {
    SCOPED_TRACE(c.what);
    const hv::widgets::HelpPlace place = hv::widgets::PlaceHelpBeside(room, c.by, frame, c.wanted);
    EXPECT_EQ(place.help, c.help);
    EXPECT_EQ(place.windowAt, c.windowAt);
    EXPECT_TRUE(room.contains(place.help.marginsAdded(frame)));
  }
}

// The catalogue manager on a person's desktop (its ctest entry runs it under
// a window manager with a panel): F1 shows the tab's help beside the window,
// in the room the panel leaves, above the window and over none of it; closed,
// the help leaves the window where it stood before.
TEST_F(MainWindow, OnTheDesktopTheHelpStandsBesideTheWindowAndAboveIt) {
  ASSERT_TRUE(hvtest::desktop::Managed()) << "no window manager: run under tests/support/desktop_run.py";
  Velluce(SmallCatalogue());
  auto w = Start();
  w->show();
  ASSERT_TRUE(hvtest::desktop::Activate(*w));
  const std::optional<QRect> before = hvtest::desktop::SettledFrame(*w);
  ASSERT_TRUE(before) << "the window never showed framed";
  const std::optional<QRect> room = hvtest::desktop::WorkArea();
  ASSERT_TRUE(room);
  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time == 0 ? "first help" : "help again");
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && focus->window() == w.get());
    QTest::keyClick(focus, Qt::Key_F1);
    hv::widgets::HelpWindow* help = w->HelpShown();
    ASSERT_TRUE(help && help->isVisible());
    EXPECT_EQ(help->Browser()->source().fragment(), QLatin1String("import-db"));
    const std::optional<QRect> helpFrame = hvtest::desktop::SettledFrame(*help);
    const std::optional<QRect> window = hvtest::desktop::SettledFrame(*w);
    ASSERT_TRUE(helpFrame && window);
    EXPECT_TRUE(room->contains(*helpFrame)) << hvtest::desktop::Describe(*helpFrame);
    EXPECT_FALSE(helpFrame->intersects(*window))
        << "the help " << hvtest::desktop::Describe(*helpFrame) << " over the window " << hvtest::desktop::Describe(*window);
    EXPECT_GE(help->width(), hv::widgets::kNarrowestHelp);
    EXPECT_TRUE(hvtest::desktop::Above(*help, *w));
    if (time == 0) {
      QApplication::processEvents();
      keeper_test::SavePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                               QStringLiteral("keeper_help_beside.png"));
    }
    help->close();
    const std::optional<QRect> after = hvtest::desktop::SettledFrame(*w);
    ASSERT_TRUE(after);
    EXPECT_EQ(*after, *before) << "the window is not back where it stood";
    // The keys back in the window, as the window system hands them on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == w->windowHandle(); }, 20000))
        << "the keys did not come back to the window";
  }
}

// Escape closes the help and the report previews as it does the main
// program's, and the keys come back to the window; a preview is titled with
// the words of the menu that opened it, in the program's language.
TEST_F(MainWindow, OnTheDesktopEscapeClosesTheHelpAndThePreviews) {
  ASSERT_TRUE(hvtest::desktop::Managed()) << "no window manager: run under tests/support/desktop_run.py";
  struct Case {
    const char* language;  // the LanguageDLL setting
    const char* report;    // the menu entry
    const char* title;     // its words in that language's table
  };
  for (const Case& c : {Case{"FixtureTextUK.dll", "mViewReport", "View Report"},
                        Case{"FixtureTextUK.dll", "mViewSummary", "View Global Report"},
                        Case{"FixtureTextFr.dll", "mViewReport", "Voir la fiche"},
                        Case{"FixtureTextFr.dll", "mViewSummary", "Voir la fiche globale"}}) {
    SCOPED_TRACE(std::string(c.language) + " " + c.report);
    Velluce(SmallCatalogue());
    Keeper(std::string("[Settings]\nLanguageDLL=") + c.language + "\n");
    auto w = Start();
    w->show();
    ASSERT_TRUE(hvtest::desktop::Activate(*w));
    const auto keysBack = [&] {
      return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == w->windowHandle(); }, 20000);
    };
    // The window system has given `window` the keys, and the toolkit knows it.
    const auto holdsTheKeys = [](QWidget* window) {
      return QTest::qWaitFor([window] { return window && QApplication::activeWindow() == window; }, 20000);
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    hv::widgets::HelpWindow* help = w->HelpShown();
    ASSERT_TRUE(help && help->isVisible());
    help->activateWindow();
    ASSERT_TRUE(holdsTheKeys(help));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible()) << "Escape left the help open";
    EXPECT_TRUE(keysBack()) << "the keys did not come back from the help";

    TabViewDatabase& view = w->ViewTab();
    w->Tabs().setCurrentWidget(&view);
    ASSERT_FALSE(view.ShowFixture());
    QApplication::processEvents();
    hv::widgets::DataGrid& grid = view.Grid();
    ASSERT_TRUE(grid.Model().MoveTo(0, 0));
    presenter_.AnswerPopup(QString::fromLatin1(c.report));
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.visualRect(grid.model()->index(0, 1)).center());
    QPointer<hv::report::ReportPreview> preview = ShownPreview();
    ASSERT_TRUE(preview) << "no preview opened";
    EXPECT_EQ(preview->windowTitle(), QString::fromUtf8(c.title));
    ASSERT_TRUE(holdsTheKeys(preview.data()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview || !preview->isVisible(); }, 5000)) << "Escape left the preview open";
    EXPECT_TRUE(keysBack()) << "the keys did not come back from the preview";
  }
}

// No key is held twice in the window, in either language, on any tab: the
// toolkit would run neither holder (an access key only moves between them).
TEST_F(MainWindow, NoKeyIsHeldTwiceOnAnyTab) {
  for (const char* language : {"FixtureTextUK.dll", "FixtureTextFr.dll"}) {
    Velluce(SmallCatalogue());
    Keeper(std::string("[Settings]\nLanguageDLL=") + language + "\nUpdateDB=281739\n");
    auto w = Start();
    w->show();
    for (int tab = 0; tab < w->Tabs().count(); ++tab) {
      if (!w->Tabs().isTabVisible(tab)) continue;
      w->Tabs().setCurrentIndex(tab);
      QApplication::processEvents();
      const QStringList twice = hvtest::KeysHeldTwice(*w);
      EXPECT_TRUE(twice.isEmpty()) << language << " tab " << w->Tabs().tabText(tab).toStdString() << ": "
                                   << twice.join(QStringLiteral(" | ")).toStdString();
    }
  }
}

TEST_F(MainWindow, TheVelluceSettingsAreNeverWritten) {
  Velluce(SmallCatalogue() + "PathOfPictures=/p/\n\n[MatrixPath]\nMAT=/m/\n");
  const hvtest::Bytes before = hvtest::ReadBytes(dir_.File("Velluce.ini"));
  auto w = Start();
  EXPECT_EQ(w->PicturePath, "/p/");
  EXPECT_EQ(w->MatrixFolders[0], "/m/");
  w->SaveAsDefault();
  w.reset();
  EXPECT_EQ(hvtest::ReadBytes(dir_.File("Velluce.ini")), before);
  QSettings own(places_.keeperSettings, QSettings::IniFormat);
  EXPECT_EQ(own.value("Settings/DatabaseName").toString().toStdString(), small_.string());
}

TEST_F(MainWindow, FrenchTexts) {
  Velluce(SmallCatalogue());
  Keeper("[Settings]\nLanguageDLL=FixtureTextFr.dll\n");
  auto w = Start();
  EXPECT_EQ(w->findChild<QPushButton*>("cmdConnect")->text(), "&Connecter");
  EXPECT_EQ(w->Tabs().tabText(FrmMain::RTable - 1), "Voir les tables R");
  EXPECT_TRUE(w->MsgDBROnly.startsWith("La base est en lecture seule"));
}

TEST_F(MainWindow, AnEmptyLanguageValueKeepsTheEnglishTexts) {
  Velluce(SmallCatalogue());
  Keeper("[Settings]\nLanguageDLL=\n");
  auto w = Start(1);
  EXPECT_EQ(presenter_.Requests().size(), 1u);
  const MessageRequest& box = std::get<MessageRequest>(presenter_.Requests()[0]);
  EXPECT_EQ(box.text, "Dll for the language not found");
  EXPECT_EQ(box.title, "Error when loading the project");
  EXPECT_FALSE(w->objLanguage.HasLibrary());
  EXPECT_EQ(w->findChild<QPushButton*>("cmdConnect")->text(), "&Connect");
  EXPECT_EQ(w->ViewTab().Grid().Model().Column(0).caption, "Type");
  EXPECT_TRUE(AllTabsEnabled(*w, true));
}

TEST_F(MainWindow, StartUpFailuresTakeTheFailurePath) {
  dir_.Write("not-a-catalogue.db", "just text\n");
  struct Case {
    std::string velluce, keeper;
  } cases[] = {
      {SmallCatalogue(), "[Settings]\nLanguageDLL=Missing.dll\n"},
      {SmallCatalogue(), "[Settings]\nLanguageDLL=FixtureTextUK\n"},
      {"[%General]\nDatabase=" + dir_.File("not-a-catalogue.db") + "\n", ""},
      {"[%General]\nDatabase=" + dir_.File("absent.db") + "\n", ""},
  };
  for (const Case& c : cases) {
    Velluce(c.velluce);
    Keeper(c.keeper);
    places_.splash = true;
    auto w = Start(1);
    EXPECT_EQ(LastBox().title, "Error when loading Program") << c.velluce << c.keeper;
    EXPECT_TRUE(AllTabsEnabled(*w, false));
    EXPECT_FALSE(w->MainDB.IsOpen());
    const QWidget* splash = w->findChild<QWidget*>("frmSplash");
    EXPECT_TRUE(splash == nullptr || !splash->isVisible());
    EXPECT_TRUE(w->findChild<QPushButton*>("cmdConnect")->isEnabled());
    EXPECT_TRUE(w->findChild<QPushButton*>("cmdHelp")->isEnabled());
    QApplication::processEvents();
  }
}

// The catalogue the manager starts on, or one chosen with Connect, whose
// name leads to no file to read: a pipe nobody writes (named as a catalogue
// of either kind), a device, a folder, a socket, no file. The manager
// answers at once, naming the file and what it is (a pipe is a pipe, not a
// missing file), and keeps the catalogue it had.
TEST_F(MainWindow, ACatalogueThatIsNoFileIsRefusedNamingWhatItIs) {
  namespace fs = std::filesystem;
  fs::create_directories(dir_.Path() / "rows");
  hvtest::NoFileTable table(dir_.Path() / "rows", hv::kMaxCatalogueBytes);
  ASSERT_EQ(::mkfifo(dir_.File("pipe.mdb").c_str(), 0600), 0);
  for (const hvtest::NoFileRow& row : table.Rows()) {
    // The catalogue is read in place, a page at a time: a file of any size
    // opens, and is a catalogue or not.
    if (row.endless || row.refusal == hv::FileRefusal::TooLarge) continue;
    SCOPED_TRACE(row.what);
    const std::string said =
        "The catalogue \"" + row.path.string() + "\" " + keeper_test::RefusalWords(row.refusal);
    Velluce("[%General]\nDatabase=" + row.path.string() + "\n");
    {
      const hvtest::HangGuard guard("starting on a " + row.what, std::chrono::seconds(60));
      auto w = Start(1);
      EXPECT_EQ(LastBox().title, "Error when loading Program");
      EXPECT_EQ(LastBox().text.toStdString(), said);
      EXPECT_TRUE(AllTabsEnabled(*w, false));
    }
    Velluce(SmallCatalogue());
    auto w = Start();
    presenter_.AnswerFile(QString::fromStdString(row.path.string()));
    presenter_.AnswerMessage(MessageAnswer::Ok);
    {
      const hvtest::HangGuard guard("connecting to a " + row.what, std::chrono::seconds(60));
      w->Connect();
    }
    EXPECT_EQ(LastBox().title, "Error when connecting to database");
    EXPECT_EQ(LastBox().text.toStdString(), said);
    EXPECT_EQ(w->DatabaseName.toStdString(), small_.string());
    EXPECT_TRUE(w->MainDB.IsOpen());
  }
  // A pipe named as an Access catalogue is no catalogue to convert.
  Velluce(SmallCatalogue());
  auto w = Start();
  presenter_.AnswerFile(QString::fromStdString(dir_.File("pipe.mdb")));
  presenter_.AnswerMessage(MessageAnswer::Ok);
  {
    const hvtest::HangGuard guard("connecting to a pipe named as an Access catalogue", std::chrono::seconds(60));
    w->Connect();
  }
  EXPECT_EQ(LastBox().text, "The file \"" + QString::fromStdString(dir_.File("pipe.mdb")) +
                                "\" is a named pipe, not a file.\n\nNothing was imported.");
  EXPECT_EQ(w->DatabaseName.toStdString(), small_.string());
  EXPECT_EQ(presenter_.Pending(), 0u);
}

TEST_F(MainWindow, NoDatabaseNameLeavesTheTabsDisabled) {
  Velluce("[%General]\nDatabase=\n");
  auto w = Start(1);
  EXPECT_EQ(LastBox().text, "Database Name not found in the registry");
  EXPECT_EQ(LastBox().title, "Error in the registry");
  EXPECT_TRUE(AllTabsEnabled(*w, false));
  EXPECT_FALSE(w->SaveButton().isEnabled());
  EXPECT_TRUE(w->findChild<QPushButton*>("cmdConnect")->isEnabled());
}

TEST_F(MainWindow, AReadOnlyCatalogueIsUsedAfterAWarning) {
  std::filesystem::permissions(small_, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  Velluce(SmallCatalogue());
  auto w = Start(1);
  EXPECT_EQ(LastBox().text, "The database is read-only: no change can be saved.");
  EXPECT_EQ(LastBox().icon, hv::widgets::MessageIcon::Information);
  EXPECT_EQ(w->ViewTab().Grid().Model().RowCount(), 5);
  EXPECT_TRUE(AllTabsEnabled(*w, true));
}

TEST_F(MainWindow, ConnectOpensAnotherCatalogueOrKeepsThePreviousOne) {
  auto w = Start();
  const QString first = w->DatabaseName;
  // The delivered catalogue's luminaires.
  EXPECT_EQ(w->ViewTab().Grid().Model().RowCount(),
            std::stoi(keeper_test::Query(first.toStdString(), "SELECT count(*) FROM hvFixture")));

  presenter_.AnswerFile(first);  // the open file again: nothing happens
  w->Connect();
  EXPECT_EQ(presenter_.Last<hv::widgets::FileRequest>().filter, "Catalogues|*.db;*.mdb");

  presenter_.AnswerFile(QString::fromStdString(dir_.Write("other.db", "no catalogue")));
  presenter_.AnswerMessage(MessageAnswer::Ok);
  w->Connect();
  EXPECT_EQ(LastBox().title, "Error when connecting to database");
  EXPECT_EQ(w->DatabaseName, first);
  EXPECT_TRUE(w->MainDB.IsOpen());
  EXPECT_EQ(w->MainDB.Path().string(), first.toStdString());

  presenter_.AnswerFile(QString::fromStdString(small_.string()));
  w->Connect();
  EXPECT_EQ(w->DatabaseName.toStdString(), small_.string());
  EXPECT_EQ(w->MasterDB().text().toStdString(), small_.string());
  EXPECT_EQ(w->ViewTab().Grid().Model().RowCount(), 5);
  EXPECT_EQ(w->RTableTab().Grid().Model().RowCount(), 2);
  EXPECT_TRUE(AllTabsEnabled(*w, true));
}

// Records each showing of the window that counts a conversion's files: its
// title, its count and its Cancel, and a picture of the first.
class BringWindowWatch : public QObject {
 public:
  BringWindowWatch() { qApp->installEventFilter(this); }
  ~BringWindowWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || watched->objectName() != QLatin1String("frmBringFiles")) return false;
    auto* window = static_cast<QWidget*>(watched);
    ++shown;
    title = window->windowTitle();
    if (auto* count = window->findChild<QLabel*>("lblCount")) counts << count->text();
    if (auto* cancel = window->findChild<QPushButton*>("cmdCancel")) cancels << cancel->text();
    if (picture.isNull()) picture = window->grab().toImage();
    return false;
  }
  int shown = 0;
  QString title;
  QStringList counts, cancels;
  QImage picture;
};

// A designer's old Access catalogue chosen with Connect: converted beside
// it, its lamp fluxes in lumens made klm, its photometric file and picture
// brought from its own folders into the main program's, and the
// luminaire whose file is nowhere listed.
TEST_F(MainWindow, ConnectConvertsAnAccessCatalogueWithItsFiles) {
  namespace fs = std::filesystem;
  Velluce(SmallCatalogue() + "PathOfPictures=" + dir_.File("pictures") + "/\n[MatrixPath]\nIES=" + dir_.File("IES") +
          "/\n");
  fs::create_directories(dir_.Path() / "old" / "Photometry");
  fs::create_directories(dir_.Path() / "old" / "Pictures");
  fs::copy_file(fs::path(HV_JET_DIR) / "bulk_other.mdb", dir_.Path() / "old" / "Fixture.mdb");
  const std::string ies = keeper_test::ReadText(fs::path(HV_TEST_DATA) / "photometry/formats/full_older.ies");
  dir_.Write("old/Photometry/LUM2.IES", ies);
  dir_.Write("old/Pictures/p.jpg", "jpg");
  auto w = Start();

  presenter_.AnswerFile(QString::fromStdString(dir_.File("old/Fixture.mdb")));
  presenter_.AnswerMessage(MessageAnswer::Yes);  // convert
  presenter_.AnswerMessage(MessageAnswer::Yes);  // the fluxes in lumens
  presenter_.AnswerFolder(std::nullopt);         // no other folder for the MAT file
  presenter_.AnswerMessage(MessageAnswer::Ok);   // the luminaire still missing its file
  BringWindowWatch windows;
  w->Connect();
  // However few the luminaires, the search may be long: the files are
  // counted under the window, once in the old catalogue's folders.
  EXPECT_EQ(windows.shown, 1);
  const std::string converted = dir_.File("old/Fixture.db");
  EXPECT_EQ(w->DatabaseName.toStdString(), converted);
  EXPECT_TRUE(AllTabsEnabled(*w, true));
  // SON-T 16000 and O'Lamp 5000 were lumens.
  EXPECT_EQ(keeper_test::Query(converted, "SELECT group_concat(cSource || ' ' || dFlux, ', ') FROM hvLamp"),
            "SON-T 16.0, O'Lamp 5.0");
  EXPECT_EQ(keeper_test::ReadText(dir_.Path() / "IES" / "lum2.ies"), ies);
  EXPECT_EQ(keeper_test::ReadText(dir_.Path() / "pictures" / "p.jpg"), "jpg");
  const auto& missing = LastBox();
  EXPECT_TRUE(missing.text.contains("Mat / Glass / R9 / O'Lamp 70 W / S1: 123456.mat")) << missing.text.toStdString();
  EXPECT_FALSE(missing.text.contains("lum2"));
}

// The old catalogue of ConnectConvertsAnAccessCatalogueWithItsFiles, its
// picture over a picture's bound: the photometric file still comes, the
// picture is named with why in a box of its own, and the luminaire whose file
// is nowhere is listed as before.
TEST_F(MainWindow, ConnectBringsTheOtherFilesWhenAPictureIsTooLarge) {
  namespace fs = std::filesystem;
  Velluce(SmallCatalogue() + "PathOfPictures=" + dir_.File("pictures") + "/\n[MatrixPath]\nIES=" + dir_.File("IES") +
          "/\n");
  fs::create_directories(dir_.Path() / "old" / "Photometry");
  fs::create_directories(dir_.Path() / "old" / "Pictures");
  fs::copy_file(fs::path(HV_JET_DIR) / "bulk_other.mdb", dir_.Path() / "old" / "Fixture.mdb");
  dir_.Write("old/Photometry/LUM2.IES", "lum2");
  {
    std::ofstream out(dir_.Path() / "old" / "Pictures" / "p.jpg", std::ios::binary);
    out.seekp(static_cast<std::streamoff>(hv::kMaxPictureBytes));
    out.put('x');
  }
  auto w = Start();
  const std::size_t first = presenter_.Requests().size();
  presenter_.AnswerFile(QString::fromStdString(dir_.File("old/Fixture.mdb")));
  presenter_.AnswerMessage(MessageAnswer::Yes);  // convert
  presenter_.AnswerMessage(MessageAnswer::Yes);  // the fluxes in lumens
  presenter_.AnswerFolder(std::nullopt);         // no other folder for the MAT file
  presenter_.AnswerMessage(MessageAnswer::Ok);   // the picture not brought
  presenter_.AnswerMessage(MessageAnswer::Ok);   // the luminaire still missing its file
  w->Connect();
  EXPECT_EQ(w->DatabaseName.toStdString(), dir_.File("old/Fixture.db"));
  EXPECT_EQ(keeper_test::ReadText(dir_.Path() / "IES" / "lum2.ies"), "lum2");
  EXPECT_FALSE(fs::exists(dir_.Path() / "pictures" / "p.jpg"));
  ASSERT_EQ(presenter_.Requests().size(), first + 6);
  const auto& unread = std::get<MessageRequest>(presenter_.Requests()[first + 4]);
  EXPECT_EQ(unread.text.toStdString(),
            "These files of the old catalogue were found but not brought, for the reason given; the luminaires that "
            "name them have no file yet:\n\nCannot read the file " +
                dir_.File("old/Pictures/p.jpg") + ": the file is larger than 64 MB, more than a file of its kind holds");
  const auto& missing = LastBox();
  EXPECT_TRUE(missing.text.contains("Mat / Glass / R9 / O'Lamp 70 W / S1: 123456.mat")) << missing.text.toStdString();
  EXPECT_FALSE(missing.text.contains("p.jpg"));
}

// An old home copied or mounted under a folder of any name (media/olddisk),
// no one's home here, the old catalogue at its top: chosen with Connect,
// nothing of that home is read or brought, although its Photometry and
// Pictures hold files named as the catalogue names them.
TEST_F(MainWindow, AnAccessCatalogueInAnOldHomeMountedElsewhereBringsNothingOfIt) {
  namespace fs = std::filesystem;
  Velluce(SmallCatalogue() + "PathOfPictures=" + dir_.File("pictures") + "/\n[MatrixPath]\nIES=" + dir_.File("IES") +
          "/\n");
  const fs::path home = dir_.Path() / "media" / "olddisk" / "olduser";
  for (const char* sub : {".ssh", "Documents", "Pictures", "Photometry"}) fs::create_directories(home / sub);
  fs::copy_file(fs::path(HV_JET_DIR) / "bulk_other.mdb", home / "Fixture.mdb");
  std::vector<fs::path> decoys;
  for (const char* file : {".ssh/id_rsa", "Documents/tax-2025.pdf", "Pictures/p.jpg", "Photometry/lum2.ies"}) {
    decoys.push_back(home / file);
    std::ofstream(home / file) << "private";
  }
  auto w = Start();
  presenter_.AnswerFile(QString::fromStdString((home / "Fixture.mdb").string()));
  presenter_.AnswerMessage(MessageAnswer::Yes);  // convert
  presenter_.AnswerMessage(MessageAnswer::Yes);  // the fluxes in lumens
  presenter_.AnswerFolder(std::nullopt);         // no other folder
  presenter_.AnswerMessage(MessageAnswer::Ok);   // the luminaires without their files
  {
    hvtest::OpenWatch watch(decoys);
    w->Connect();
    EXPECT_TRUE(watch.Opened().empty()) << ::testing::PrintToString(watch.Opened());
  }
  EXPECT_EQ(w->DatabaseName.toStdString(), (home / "Fixture.db").string());
  EXPECT_FALSE(fs::exists(dir_.Path() / "IES" / "lum2.ies"));
  EXPECT_FALSE(fs::exists(dir_.Path() / "pictures" / "p.jpg"));
  const auto& missing = LastBox();
  for (const char* file : {": lum2.ies", ": p.jpg", ": 123456.mat"})
    EXPECT_TRUE(missing.text.contains(file)) << file << "\n" << missing.text.toStdString();
}

// An old catalogue kept in a home folder, chosen with Connect: its files are
// brought under the window that counts them; nothing of the home's own is
// read or brought, although a thousand of its luminaires miss their files and
// some are named like a person's files; the files come from the folder the
// user names.
TEST_F(MainWindow, AnAccessCatalogueInAHomeBringsOnlyItsOwnFilesUnderTheCountingWindow) {
  namespace fs = std::filesystem;
  const fs::path home = dir_.Path() / "person";
  const hvtest::EnvScope stand("HOME", home.c_str());
  Velluce(SmallCatalogue() + "PathOfPictures=" + dir_.File("pictures") + "/\n[MatrixPath]\nIES=" + dir_.File("IES") +
          "/\n");
  for (const char* sub : {"person/Documents", "person/Pictures", "person/Images", "person/.ssh", "person/Luminaires"})
    fs::create_directories(dir_.Path() / sub);
  fs::copy_file(fs::path(HV_JET_DIR) / "home_catalogue.mdb", home / "Fixture.mdb");
  std::vector<fs::path> own;
  for (const char* file : {"person/Documents/tax-2025.pdf", "person/Pictures/passport.jpg", "person/Pictures/p6.jpg",
                           "person/Images/p7.jpg", "person/.ssh/id_rsa", "person/passport.jpg", "person/m11.ies"})
    own.push_back(dir_.Write(file, "private"));
  for (int i = 1; i <= 10; ++i) dir_.Write("person/Luminaires/M" + std::to_string(i) + ".IES", "m" + std::to_string(i));
  for (int i = 1; i <= 5; ++i) dir_.Write("person/Luminaires/p" + std::to_string(i) + ".jpg", "p" + std::to_string(i));
  auto w = Start();

  const std::size_t first = presenter_.Requests().size();
  presenter_.AnswerFile(QString::fromStdString((home / "Fixture.mdb").string()));
  presenter_.AnswerMessage(MessageAnswer::Yes);  // convert
  presenter_.AnswerFolder(QString::fromStdString((home / "Luminaires").string()));
  presenter_.AnswerMessage(MessageAnswer::Ok);  // the luminaires still without their files
  BringWindowWatch windows;
  {
    hvtest::OpenWatch watch(own);
    w->Connect();
    EXPECT_TRUE(watch.Opened().empty()) << ::testing::PrintToString(watch.Opened());
  }
  EXPECT_EQ(w->DatabaseName.toStdString(), (home / "Fixture.db").string());
  // Connect, the question, the folder asked for, the list of what is missing.
  ASSERT_EQ(presenter_.Requests().size(), first + 4);
  // Once in the old catalogue's own folders (none: it lies in the home), once in
  // the folder named.
  EXPECT_EQ(windows.shown, 2);
  EXPECT_EQ(windows.title, "Files of the old catalogue");
  EXPECT_EQ(windows.cancels, (QStringList{"Cancel", "Cancel"}));
  for (const QString& count : windows.counts)
    EXPECT_TRUE(count.startsWith("Luminaire file ") && count.contains(" of ")) << count.toStdString();
  ASSERT_FALSE(windows.picture.isNull());
  keeper_test::SavePicture(windows.picture, QStringLiteral("keeper_bring_files_home.png"));
  // The ten IES files and five pictures of the folder named, under the
  // names the catalogue gives them; nothing else.
  std::set<std::string> brought;
  for (const char* folder : {"IES", "pictures"})
    for (const auto& e : fs::directory_iterator(dir_.Path() / folder))
      brought.insert(std::string(folder) + "/" + e.path().filename().string());
  std::set<std::string> expected;
  for (int i = 1; i <= 10; ++i) expected.insert("IES/m" + std::to_string(i) + ".ies");
  for (int i = 1; i <= 5; ++i) expected.insert("pictures/p" + std::to_string(i) + ".jpg");
  EXPECT_EQ(brought, expected);
  EXPECT_EQ(keeper_test::ReadText(dir_.Path() / "IES" / "m10.ies"), "m10");
  // 990 IES files, 995 pictures and the three private names are missing;
  // the box lists the first thirty.
  const auto& missing = LastBox();
  EXPECT_TRUE(missing.text.contains("Road / Glass / R1 / SON-T 6 W / S1: p6.jpg")) << missing.text.toStdString();
  EXPECT_TRUE(missing.text.endsWith("... and 1958 more")) << missing.text.toStdString();
}

// The same conversion in the French interface: the question, the flux
// question, the folder asked for and the list of the luminaires without
// their file are French, under a French title.
TEST_F(MainWindow, TheAccessConversionSpeaksFrench) {
  namespace fs = std::filesystem;
  Velluce(SmallCatalogue() + "PathOfPictures=" + dir_.File("pictures") + "/\n[MatrixPath]\nIES=" + dir_.File("IES") +
          "/\n");
  Keeper("[Settings]\nLanguageDLL=FixtureTextFr.dll\n");
  fs::create_directories(dir_.Path() / "old");
  fs::copy_file(fs::path(HV_JET_DIR) / "bulk_other.mdb", dir_.Path() / "old" / "Fixture.mdb");
  auto w = Start();
  const std::size_t first = presenter_.Requests().size();
  presenter_.AnswerFile(QString::fromStdString(dir_.File("old/Fixture.mdb")));
  presenter_.AnswerMessage(MessageAnswer::Yes);  // convert
  presenter_.AnswerMessage(MessageAnswer::No);   // the fluxes stay
  presenter_.AnswerFolder(std::nullopt);
  presenter_.AnswerMessage(MessageAnswer::Ok);   // the luminaires without their file
  w->Connect();
  ASSERT_EQ(presenter_.Requests().size(), first + 5);
  const auto box = [&](std::size_t i) { return std::get<MessageRequest>(presenter_.Requests()[first + i]); };
  const QString old = QString::fromStdString(dir_.File("old/Fixture.mdb"));
  const QString made = QString::fromStdString(dir_.File("old/Fixture.db"));
  EXPECT_EQ(box(1).title, "Catalogue Access");
  EXPECT_EQ(box(1).text, QStringLiteral("Le catalogue \u00ab %1 \u00bb est un catalogue Access, que ce programme "
                                        "n'ouvre pas.\n\nL'importer dans le nouveau catalogue \u00ab %2 \u00bb et "
                                        "utiliser celui-ci ?")
                             .arg(old, made));
  EXPECT_TRUE(box(2).text.startsWith(QStringLiteral("Le flux de ces lampes d\u00e9passe 300 klm")))
      << box(2).text.toStdString();
  EXPECT_TRUE(box(2).text.endsWith(QStringLiteral("Le diviser par 1000 pour l'avoir en klm ?")));
  const auto& folder = std::get<hv::widgets::FolderRequest>(presenter_.Requests()[first + 3]);
  EXPECT_TRUE(folder.title.endsWith(QStringLiteral(" n'ont pas \u00e9t\u00e9 trouv\u00e9s \u00e0 c\u00f4t\u00e9 de "
                                                   "lui : le dossier qui les contient")))
      << folder.title.toStdString();
  EXPECT_EQ(box(4).title, "Catalogue Access");
  EXPECT_TRUE(box(4).text.startsWith(QStringLiteral("Ces luminaires n'ont pas encore de fichier ; ils ne montrent "
                                                    "aucun diagramme tant qu'il n'est pas en place :\n\n")))
      << box(4).text.toStdString();
  EXPECT_EQ(w->DatabaseName, made);
}

// The main program's setting still naming the Access catalogue: the start
// offers the same conversion; declined, the start fails as for any file that
// is no catalogue.
TEST_F(MainWindow, AStartOnAnAccessCatalogueOffersItsConversion) {
  namespace fs = std::filesystem;
  fs::create_directories(dir_.Path() / "old");
  fs::copy_file(fs::path(HV_JET_DIR) / "bulk_other.mdb", dir_.Path() / "old" / "Fixture.mdb");
  Velluce("[%General]\nDatabase=" + dir_.File("old/Fixture.mdb") + "\n");
  presenter_.AnswerMessage(MessageAnswer::No);
  presenter_.AnswerMessage(MessageAnswer::Ok);
  {
    auto refused = Start();
    EXPECT_EQ(LastBox().title, "Error when loading Program");
    EXPECT_TRUE(AllTabsEnabled(*refused, false));
    EXPECT_FALSE(fs::exists(dir_.Path() / "old" / "Fixture.db"));
  }
  presenter_.AnswerMessage(MessageAnswer::Yes);  // convert
  presenter_.AnswerMessage(MessageAnswer::No);   // the fluxes stay as they are
  presenter_.AnswerFolder(std::nullopt);
  presenter_.AnswerMessage(MessageAnswer::Ok);   // the luminaires without their file
  auto w = Start();
  EXPECT_EQ(w->DatabaseName.toStdString(), dir_.File("old/Fixture.db"));
  EXPECT_TRUE(AllTabsEnabled(*w, true));
  EXPECT_EQ(keeper_test::Query(dir_.File("old/Fixture.db"), "SELECT dFlux FROM hvLamp WHERE cSource = 'SON-T'"),
            "16000.0");
  // The main program's settings are not the catalogue manager's to write.
  EXPECT_NE(keeper_test::ReadText(dir_.File("Velluce.ini")).find("Fixture.mdb"), std::string::npos);
}

TEST_F(MainWindow, ViewDatabaseLegendMenuAndCatalogue) {
  Velluce(SmallCatalogue() + "PathOfCatalog=" + dir_.File("docs") + "/\n");
  std::filesystem::create_directories(dir_.Path() / "docs" / "maker");
  dir_.Write("docs/maker/alpha.pdf", "%PDF-1.4\n");
  auto w = Start();
  TabViewDatabase& view = w->ViewTab();
  EXPECT_FALSE(view.LegendLMF().isVisibleTo(&view));
  ASSERT_FALSE(view.ShowLMF());
  EXPECT_TRUE(view.LegendLMF().isVisibleTo(&view));
  view.RightClick(QPoint());  // no menu over the factors: the presenter is not asked
  ASSERT_FALSE(view.ShowLamp());
  EXPECT_FALSE(view.LegendLMF().isVisibleTo(&view));
  ASSERT_FALSE(view.ShowFixture());

  // Over the luminaires the menu offers its three commands.
  presenter_.AnswerPopup(std::nullopt);
  view.RightClick(QPoint());
  QStringList entries;
  for (const auto& e : presenter_.Last<hv::widgets::PopupRequest>().entries) entries << e.tool;
  EXPECT_EQ(entries, QStringList({"mViewReport", "mViewSummary", "mViewCatalog"}));

  // Row 0 (Alpha, alpha.pdf): found in a sub-folder and handed to the desktop.
  ASSERT_TRUE(view.Grid().Model().MoveTo(0, 0));
  presenter_.AnswerOpenUrl(true);
  view.ViewCatalog();
  EXPECT_EQ(presenter_.Last<hv::testing::OpenUrlRequest>().address.toLocalFile().toStdString(),
            dir_.File("docs") + "/maker/alpha.pdf");
  // Beta has no catalogue, and the user's Alpha none either: nothing happens.
  const std::size_t asked = presenter_.Requests().size();
  ASSERT_TRUE(view.Grid().Model().MoveTo(3, 0));
  view.ViewCatalog();
  ASSERT_TRUE(view.Grid().Model().MoveTo(4, 0));
  view.ViewCatalog();
  std::filesystem::remove(dir_.Path() / "docs" / "maker" / "alpha.pdf");
  ASSERT_TRUE(view.Grid().Model().MoveTo(0, 0));
  view.ViewCatalog();
  EXPECT_EQ(presenter_.Requests().size(), asked);

  // The version-1 row (no catalogue, no default picture) prints its type.
  ASSERT_TRUE(view.Grid().Model().MoveTo(4, 0));
  ReportOrError report = view.FixtureReport();
  ASSERT_TRUE(std::holds_alternative<hv::report::ReportPtr<>>(report));
  EXPECT_EQ(std::get<hv::report::ReportPtr<>>(report)->Find<hv::report::Label>("lblFType")->Caption(), "Alpha");

  // The tooltip of the flags column.
  // The flags column of Alpha Clear (3), Alpha Frosted (0) and Alpha Glass (5).
  EXPECT_EQ(view.TooltipAt(0, 11), "Road | Street | ");
  EXPECT_EQ(view.TooltipAt(1, 11), "");
  EXPECT_EQ(view.TooltipAt(2, 11), "Road | Area | ");
  EXPECT_EQ(view.TooltipAt(2, 0), "");
}

TEST_F(MainWindow, PicturesOfEachTab) {
  Velluce(SmallCatalogue());
  Keeper("[Settings]\nUpdateDB=281739\n");
  auto w = Start();
  w->show();
  for (int tab = 1; tab <= 8; ++tab) {
    w->Tabs().setCurrentIndex(tab - 1);
    QApplication::processEvents();
    keeper_test::SavePicture(*w, QStringLiteral("keeper_main_tab%1.png").arg(tab));
  }
  ASSERT_FALSE(w->ViewTab().ShowLMF());
  QApplication::processEvents();
  keeper_test::SavePicture(*w, QStringLiteral("keeper_main_view_lmf.png"));
}

// Each grid of the catalogue shows its rows whatever brings it the focus,
// with and without a current cell.
TEST_F(MainWindow, TheCatalogueGridsShowTheirRowsWhateverBringsTheFocus) {
  Velluce(SmallCatalogue());
  Keeper("[Settings]\nUpdateDB=281739\n");
  auto w = Start();
  w->show();
  struct Case {
    QWidget* tab;
    hv::widgets::DataGrid* grid;
    const char* picture;
  };
  const Case cases[] = {
      {&w->UpdateDBTab(), &w->UpdateDBTab().Grid(), "keeper_update_db_focused"},
      {&w->RTableTab(), &w->RTableTab().Grid(), "keeper_road_tables_focused"},
      {&w->ViewTab(), &w->ViewTab().Grid(), "keeper_view_database_focused"},
      {&w->UpdateFixTab(), &w->UpdateFixTab().Grid(), "keeper_update_fix_focused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    w->Tabs().setCurrentWidget(c.tab);
    QApplication::processEvents();
    ASSERT_GT(c.grid->model()->rowCount(), 0);
    hvtest::ExpectRowsShownWhateverTheFocus(*c.grid, QString::fromLatin1(c.picture));
  }
}

// A right click on a luminaire row other than the current one: the menu's
// View Report prints the row under the pointer, which the click made current.
TEST_F(MainWindow, ViewReportPrintsTheRowRightClicked) {
  Velluce(SmallCatalogue());
  auto w = Start();
  w->show();
  TabViewDatabase& view = w->ViewTab();
  w->Tabs().setCurrentWidget(&view);
  ASSERT_FALSE(view.ShowFixture());
  QApplication::processEvents();
  hv::widgets::DataGrid& grid = view.Grid();
  ASSERT_TRUE(grid.Model().MoveTo(0, 0));
  // The row whose type differs from the current row's.
  int row = 1;
  while (row < grid.Model().RowCount() && grid.Model().CellText(row, 0) == grid.Model().CellText(0, 0)) ++row;
  ASSERT_LT(row, grid.Model().RowCount());
  const QString type = grid.Model().CellText(row, 0);
  presenter_.AnswerPopup(QStringLiteral("mViewReport"));
  QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.visualRect(grid.model()->index(row, 1)).center());
  QApplication::processEvents();
  EXPECT_EQ(presenter_.Last<hv::widgets::PopupRequest>().band, QStringLiteral("menuView"));
  EXPECT_EQ(grid.Model().CurrentRow(), row) << "the right click left the current row";
  hv::report::ReportPreview* preview = ShownPreview();
  ASSERT_TRUE(preview) << "View Report opened no preview";
  preview->close();
  ReportOrError report = view.FixtureReport();
  ASSERT_TRUE(std::holds_alternative<hv::report::ReportPtr<>>(report));
  EXPECT_EQ(std::get<hv::report::ReportPtr<>>(report)->Find<hv::report::Label>("lblFType")->Caption(), type);
}

// The real message boxes in their own event loops, answered as a user would
// from the event loop: each box's text is kept, and it is answered Ok, or
// `question` where it asks Yes or No, or with `enter` by the Enter key.
class RealBoxes : public QObject {
 public:
  RealBoxes() : previous_(hv::widgets::InstallPresenter(&real_)) { qApp->installEventFilter(this); }
  ~RealBoxes() override {
    qApp->removeEventFilter(this);
    hv::widgets::InstallPresenter(previous_);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
    if (!box) return false;
    texts << box->text();
    titles << box->windowTitle();
    const QMessageBox::StandardButton answer = box->button(QMessageBox::No) ? question : QMessageBox::Ok;
    QTimer::singleShot(0, box, [this, b = QPointer<QMessageBox>(box), answer, byEnter = enter] {
      if (b) pictures << b->grab().toImage();
      if (b && byEnter)
        QTest::keyClick(b, Qt::Key_Return);
      else if (b && b->button(answer))
        b->button(answer)->click();
    });
    return false;
  }

  QStringList texts, titles;
  QList<QImage> pictures;  // each box as it was shown
  QMessageBox::StandardButton question = QMessageBox::No;
  bool enter = false;

 private:
  hv::widgets::QtPresenter real_;
  hv::widgets::Presenter* previous_;
};

class MainWindowInput : public MainWindow {
 protected:
  // The window in maintainer mode, shown and active, on the tab `tab`, in
  // the language of the text library `language`.
  std::unique_ptr<FrmMain> Shown(FrmMain::Tab tab, const std::string& language = "FixtureTextUK.dll") {
    Velluce(SmallCatalogue() + "\n[MatrixPath]\nIES=" + dir_.File("IES") + "/\nEUL=" + dir_.File("EULUM") + "/\n");
    Keeper("[Settings]\nUpdateDB=281739\nLanguageDLL=" + language + "\n");
    auto w = Start();
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->Tabs().setCurrentIndex(tab - 1);
    QApplication::processEvents();
    return w;
  }
  // The Import Files tab on the IES format, its folder holding one IES file
  // ("source/lum1.ies"), the format chosen with the keyboard as a user does.
  std::unique_ptr<FrmMain> ShownOnOneIesFile(const std::string& language = "FixtureTextUK.dll") {
    std::filesystem::create_directories(dir_.Path() / "source");
    std::filesystem::create_directories(dir_.Path() / "IES");
    dir_.Write("source/lum1.ies", "IESNA:LM-63-2002\nTILT=NONE\n1\n2\n3\n");
    auto w = Shown(FrmMain::ImportFiles, language);
    TabImportFiles& tab = w->ImportFilesTab();
    QComboBox& formats = tab.FormatList();
    const int ies = formats.findText("IES");
    EXPECT_GE(ies, 0);
    if (ies < 0) return nullptr;
    formats.setFocus();
    while (formats.currentIndex() < ies) QTest::keyClick(&formats, Qt::Key_Down);
    tab.SetFolder(QString::fromStdString(dir_.File("source")));
    return w;
  }
  // ShownOnOneIesFile with its file clicked in the list and the luminaire's
  // type, protector, reflector and setting given.
  std::unique_ptr<FrmMain> ShownWithTheFileNamed(const std::string& language = "FixtureTextUK.dll") {
    auto w = ShownOnOneIesFile(language);
    if (!w) return nullptr;
    TabImportFiles& tab = w->ImportFilesTab();
    auto* files = tab.findChild<QListWidget*>("flbMatPathImpFiles");
    EXPECT_EQ(files->count(), 1);
    if (files->count() != 1) return nullptr;
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
    ImportFields& fields = tab.Model().fields;
    fields.SetType("Road");
    fields.SetProtector("Glass");
    fields.SetReflector("R1");
    fields.SetSetting("S1");
    tab.Sync();
    return w;
  }
  // Types `text` into the grid's current cell: the first key opens the editor.
  static QLineEdit* TypeInCell(hv::widgets::DataGrid& grid, const QString& text) {
    // The offscreen platform activates no window again when a box closes, as
    // a desktop does.
    grid.window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(grid.window()));
    grid.setFocus();
    QTest::keyClick(&grid, text.at(0).toLatin1());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (editor) QTest::keyClicks(editor, text.mid(1));
    return editor;
  }
  // Types `first` into the current cell, Tab, then `second` into the next
  // cell, whose editor stays open.
  static QLineEdit* TypeTwoCells(hv::widgets::DataGrid& grid, const QString& first, const QString& second) {
    QLineEdit* editor = TypeInCell(grid, first);
    if (!editor) return nullptr;
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    return TypeInCell(grid, second);
  }
  // A click on the round of an option, which a click beside its text misses.
  static void Click(QRadioButton* option) {
    QStyleOptionButton look;
    look.initFrom(option);
    QTest::mouseClick(option, Qt::LeftButton, {},
                      option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &look, option).center());
    QApplication::processEvents();
  }
  // Enter in the editor; the view commits from the event loop.
  static void Enter(QWidget* editor) {
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }
};

// A value the column cannot hold is said once, by the column's name and what
// it takes, although the box that says it takes the focus from the editor,
// which commits it a second time; each Enter on it says it again, and a
// mended value is stored.
TEST_F(MainWindowInput, ABadCellIsSaidOnceForEachEnter) {
  auto w = Shown(FrmMain::UpdateDB);
  hv::widgets::DataGrid& grid = w->UpdateDBTab().Grid();
  RealBoxes boxes;
  ASSERT_TRUE(grid.Model().MoveTo(0, 2));  // the flux of CDO 70 W, 12.5
  QLineEdit* editor = TypeInCell(grid, "abc");
  ASSERT_NE(editor, nullptr);
  Enter(editor);
  EXPECT_EQ(boxes.texts, QStringList{"Flux (klm): \"abc\" is not a number; it takes a number above 0, up to 300 klm."});
  EXPECT_EQ(boxes.titles, QStringList{w->windowTitle()});
  EXPECT_EQ(w->windowTitle(), "CatalogKeeper");
  EXPECT_TRUE(grid.Editing());
  EXPECT_EQ(editor->text(), "abc");
  Enter(editor);
  EXPECT_EQ(boxes.texts.size(), 2);

  editor->setText("12.75");
  Enter(editor);
  EXPECT_EQ(boxes.texts.size(), 2);
  ASSERT_TRUE(grid.Validate());
  EXPECT_EQ(keeper_test::Query(small_, "SELECT dFlux FROM hvLamp WHERE cSource = 'CDO'"), "12.75");
}

// The tables of Update BD and the bulk update's grid take what their
// columns hold: a number within the column's range and decimals, a whole
// number where the column keeps one, one file name where a file is named. A value typed
// outside it is refused by the column's heading and what it takes, in the
// manager's language, when the cell is entered, and nothing is written.
TEST_F(MainWindowInput, TheTablesRefuseValuesOutsideTheirColumnsRange) {
  enum Table { Lamp, Ldf, Lmf, Fixture };
  struct Case {
    const char* language;
    Table table;
    int col;
    const char* typed;
    QString says;
  };
  const Case cases[] = {
      {"FixtureTextUK.dll", Lamp, 3, "5", "LDF: 5 is out of range; it takes a number above 0, up to 1."},
      {"FixtureTextUK.dll", Lamp, 3, "-5", "LDF: -5 is out of range; it takes a number above 0, up to 1."},
      {"FixtureTextUK.dll", Lamp, 3, "0", "LDF: 0 is out of range; it takes a number above 0, up to 1."},
      {"FixtureTextUK.dll", Lamp, 1, "2.6", "W: 2.6 has decimals; it takes a whole number from 1 to 100000 W."},
      {"FixtureTextUK.dll", Lamp, 1, "15.0", "W: 15.0 has decimals; it takes a whole number from 1 to 100000 W."},
      {"FixtureTextUK.dll", Lamp, 3, "0.875", "LDF: 0.875 has more than 2 decimals; it takes a number above 0, up to 1."},
      {"FixtureTextUK.dll", Fixture, 10, "0.0005",
       "Length: 0.0005 has more than 3 decimals; it takes a number from 0 to 1000000."},
      {"FixtureTextUK.dll", Lamp, 1, "0", "W: 0 is out of range; it takes a whole number from 1 to 100000 W."},
      {"FixtureTextUK.dll", Lamp, 2, "301", "Flux (klm): 301 is out of range; it takes a number above 0, up to 300 klm."},
      {"FixtureTextUK.dll", Ldf, 2, "-1", "Hours: -1 is out of range; it takes a whole number from 0 to 1000000 h."},
      {"FixtureTextUK.dll", Ldf, 3, "1.5", "LDF: 1.5 is out of range; it takes a number above 0, up to 1."},
      {"FixtureTextUK.dll", Lmf, 0, "5", "IP: 5 is out of range; it takes a whole number from 1 to 4."},
      {"FixtureTextUK.dll", Lmf, 1, "0", "Pollution Category: 0 is out of range; it takes a whole number from 1 to 3."},
      {"FixtureTextUK.dll", Fixture, 10, "-2", "Length: -2 is out of range; it takes a number from 0 to 1000000."},
      {"FixtureTextUK.dll", Fixture, 15, "9", "IP: 9 is out of range; it takes a whole number from 0 to 4."},
      {"FixtureTextUK.dll", Fixture, 7, "../x.jpg",
       "The field Picture holds \"../x.jpg\", which is not a file name (one name of at most 255 bytes, without a "
       "folder, \"/\", a backslash, \"*\", \"?\" or a control character, and not made only of dots and blanks)."},
      {"FixtureTextFr.dll", Lamp, 3, "5",
       "LDF : 5 est hors limites ; ce champ prend un nombre sup\u00e9rieur \u00e0 0, jusqu'\u00e0 1."},
      {"FixtureTextFr.dll", Lamp, 1, "2.6",
       "W : 2.6 a des d\u00e9cimales ; ce champ prend un nombre entier de 1 \u00e0 100000 W."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.typed);
    auto w = Shown(c.table == Fixture ? FrmMain::UpdateFix : FrmMain::UpdateDB, c.language);
    hv::widgets::DataGrid& grid = c.table == Fixture ? w->UpdateFixTab().Grid() : w->UpdateDBTab().Grid();
    std::optional<QString> chosen;
    if (c.table == Lamp) chosen = w->UpdateDBTab().ChooseLamp();
    if (c.table == Ldf) chosen = w->UpdateDBTab().ChooseLDF();
    if (c.table == Lmf) chosen = w->UpdateDBTab().ChooseLMF();
    ASSERT_EQ(chosen, std::nullopt);
    ASSERT_TRUE(grid.Model().MoveTo(0, c.col));
    const std::string before = keeper_test::ReadText(small_);
    RealBoxes boxes;
    QLineEdit* editor = TypeInCell(grid, c.typed);
    ASSERT_NE(editor, nullptr);
    Enter(editor);
    // A number the cell holds is refused when the row is stored.
    if (boxes.texts.isEmpty()) {
      EXPECT_FALSE(grid.Validate());
    }
    EXPECT_EQ(boxes.texts, QStringList{c.says});
    EXPECT_EQ(boxes.titles, QStringList{"CatalogKeeper"});
    if (!boxes.pictures.isEmpty() && c.table == Lamp && c.col == 3 && QString(c.typed) == "5")
      keeper_test::SavePicture(boxes.pictures[0],
                               QStringLiteral("keeper_grid_ldf_refused_%1.png").arg(QString::fromLatin1(c.language).mid(11, 2)));
    grid.Model().CancelUpdate();
    EXPECT_EQ(keeper_test::ReadText(small_), before);
  }
}

// The grid's own sentences speak the manager's language: the delete question,
// and the question when a row that cannot be stored would be left.
TEST_F(MainWindowInput, TheGridsQuestionsAreInTheManagersLanguage) {
  auto w = Shown(FrmMain::UpdateDB, "FixtureTextFr.dll");
  TabUpdateDB& tab = w->UpdateDBTab();
  hv::widgets::DataGrid& grid = tab.Grid();
  ASSERT_EQ(tab.ChooseLamp(), std::nullopt);
  {
    RealBoxes boxes;
    ASSERT_TRUE(grid.Model().UserSelectRow(0, false, false));
    EXPECT_FALSE(grid.Model().DeleteSelected());
    EXPECT_EQ(boxes.texts, QStringList{"Supprimer la ligne s\u00e9lectionn\u00e9e ?"});
    ASSERT_EQ(boxes.pictures.size(), 1);
    keeper_test::SavePicture(boxes.pictures[0], QStringLiteral("keeper_grid_delete_question_Fr.png"));
  }
  EXPECT_EQ(keeper_test::Query(small_, "SELECT count(*) FROM hvLamp"), "3");
  {
    // A source longer than the catalogue takes: the row cannot be stored.
    RealBoxes boxes;
    ASSERT_TRUE(grid.Model().MoveTo(0, 0));
    QLineEdit* editor = TypeInCell(grid, "ABCDEFGHIJKLMNOP");
    ASSERT_NE(editor, nullptr);
    Enter(editor);
    Click(tab.findChild<QRadioButton*>("optLDFUpd"));
    ASSERT_GE(boxes.texts.size(), 2) << boxes.texts.join("|").toStdString();
    // Said by the column and what it takes, in the manager's language.
    EXPECT_EQ(boxes.texts[0], "Source : \u00ab ABCDEFGHIJKLMNOP \u00bb prend au plus 15 caract\u00e8res.");
    EXPECT_EQ(boxes.texts.back(), "La ligne en cours de saisie dans la grille n'a pas pu \u00eatre enregistr\u00e9e.\n\n"
                                  "Abandonner la ligne et afficher la table LDF ?");
    EXPECT_TRUE(tab.findChild<QRadioButton*>("optLampUpd")->isChecked());
    grid.Model().CancelUpdate();
  }
  EXPECT_EQ(keeper_test::Query(small_, "SELECT group_concat(cSource) FROM (SELECT cSource FROM hvLamp ORDER BY rowid)"),
            "SON,CDO,SON");
}

// A new row that cannot be stored is never dropped without a word when
// another table is chosen: the user is asked, No keeps the row and its table,
// Yes drops it; a row that can be stored is stored first.
TEST_F(MainWindowInput, ChoosingAnotherTableKeepsOrAsksAboutTheRowBeingTyped) {
  auto w = Shown(FrmMain::UpdateDB);
  TabUpdateDB& tab = w->UpdateDBTab();
  hv::widgets::DataGrid& grid = tab.Grid();
  auto* lamp = tab.findChild<QRadioButton*>("optLampUpd");
  auto* ldf = tab.findChild<QRadioButton*>("optLDFUpd");
  RealBoxes boxes;

  // The new-row line: source "HPS", then "abc" as its wattage.
  ASSERT_TRUE(grid.Model().MoveTo(3, 0));
  QLineEdit* editor = TypeTwoCells(grid, "HPS", "abc");
  ASSERT_NE(editor, nullptr);
  Enter(editor);
  ASSERT_EQ(boxes.texts, QStringList{"W: \"abc\" is not a number; it takes a whole number from 1 to 100000 W."});

  boxes.question = QMessageBox::No;
  Click(ldf);
  ASSERT_EQ(boxes.texts.size(), 2);
  EXPECT_TRUE(boxes.texts[1].startsWith("The row being typed in the grid could not be saved."));
  EXPECT_TRUE(boxes.texts[1].contains("LDF"));
  EXPECT_TRUE(lamp->isChecked());
  EXPECT_FALSE(ldf->isChecked());
  EXPECT_EQ(grid.Model().Column(1).name, "nWattage");
  EXPECT_EQ(grid.Model().CellText(3, 0), "HPS");

  boxes.question = QMessageBox::Yes;
  Click(ldf);
  ASSERT_EQ(boxes.texts.size(), 3);
  EXPECT_TRUE(ldf->isChecked());
  EXPECT_EQ(grid.Model().Column(2).name, "nHours");
  EXPECT_EQ(keeper_test::Query(small_, "SELECT count(*) FROM hvLamp"), "3");

  // A row that can be stored goes to the file before the table changes.
  ASSERT_TRUE(grid.Model().MoveTo(2, 0));  // the LDF table's new-row line
  ASSERT_NE(TypeTwoCells(grid, "HPS", "100"), nullptr);
  Click(lamp);
  EXPECT_EQ(boxes.texts.size(), 3);
  EXPECT_TRUE(lamp->isChecked());
  EXPECT_EQ(keeper_test::Query(small_, "SELECT nWattage FROM hvLDF WHERE cSource = 'HPS'"), "100");
}

// After the format changes no file is chosen: Import is disabled, and a press
// that still reaches the model writes nothing and says why.
TEST_F(MainWindowInput, ImportNeedsAChosenFileAgainAfterTheFormatChanges) {
  auto w = ShownOnOneIesFile();
  ASSERT_TRUE(w);
  TabImportFiles& tab = w->ImportFilesTab();
  QComboBox& formats = tab.FormatList();
  const int ies = formats.findText("IES");
  auto* files = tab.findChild<QListWidget*>("flbMatPathImpFiles");
  ASSERT_EQ(files->count(), 1);
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
  // The mandatory fields as the search or the user fills them.
  auto fillMandatory = [&tab] {
    ImportFields& fields = tab.Model().fields;
    fields.SetType("Road");
    fields.SetProtector("Glass");
    fields.SetReflector("R1");
    fields.SetSetting("S1");
    fields.ClickLamp("SON - 250 ");
    tab.Sync();
  };
  fillMandatory();
  ASSERT_TRUE(tab.ImportButton().isEnabled());

  // Another format, by the keyboard: the fields empty, no file chosen.
  QTest::keyClick(&formats, Qt::Key_Up);
  EXPECT_NE(formats.currentIndex(), ies);
  EXPECT_FALSE(tab.ImportButton().isEnabled());
  EXPECT_TRUE(files->selectedItems().isEmpty());
  keeper_test::SavePicture(*w, QStringLiteral("keeper_import_no_file.png"));
  QTest::mouseClick(&tab.ImportButton(), Qt::LeftButton);
  // Typing the fields again finds no file to import either.
  fillMandatory();
  EXPECT_FALSE(tab.ImportButton().isEnabled());
  presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  tab.Model().Import();
  EXPECT_EQ(LastBox().text, "Choose a photometric file in the list and fill in the mandatory fields before importing.");
  EXPECT_EQ(keeper_test::Query(small_, "SELECT count(*) FROM hvFixture"), "5");
  EXPECT_EQ(keeper_test::Query(small_, "SELECT count(*) FROM hvLamp"), "3");
  EXPECT_NE(tab.Model().message, "!! Imported Successfully !!");
}

// The version-1 import asks whether to clear the catalogue: Enter keeps it;
// Yes followed by an import that fails on its second line leaves the
// catalogue file as it was, its rows included.
TEST_F(MainWindowInput, Version1ClearQuestionEnterKeepsAndAFailedImportUndoesTheClearing) {
  auto w = Shown(FrmMain::ImportVersion1);
  TabImportVersion1& tab = w->ImportVersion1Tab();
  std::filesystem::create_directories(dir_.Path() / "matrices");
  dir_.Write("matrices/m1.cen", "x");
  dir_.Write("matrices/m2.cen", "x");
  dir_.Write("cat.flu", "h\r\nh\r\nNEW|70|6600|0.8\r\n");
  dir_.Write("cat.lum", "h\r\nh\r\nT1|R|P|NEW|70|S|m1|0|0|1\r\n");
  tab.FluFile().SetText(QString::fromStdString(dir_.File("cat.flu")));
  tab.LumFile().SetText(QString::fromStdString(dir_.File("cat.lum")));
  tab.MatrixPath().SetText(QString::fromStdString(dir_.File("matrices")));
  ASSERT_TRUE(tab.ImportButton().isEnabled());
  const std::string rows = keeper_test::Query(small_, "SELECT group_concat(cType || cMatrix) FROM hvFixture");
  {
    RealBoxes boxes;
    boxes.enter = true;
    QTest::mouseClick(&tab.ImportButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{"Do you want to clear database"});
  }
  // Kept: the five rows and the one imported.
  EXPECT_EQ(keeper_test::Query(small_, "SELECT count(*) FROM hvFixture"), "6");
  EXPECT_EQ(keeper_test::Query(small_, "SELECT group_concat(cType || cMatrix) FROM hvFixture WHERE cMatrix <> 'm1'"),
            rows);

  dir_.Write("cat.lum", "h\r\nh\r\nT2|R|P|NEW|70|S|m2|0|0|1\r\nT3|R|P|NEW|bad|S|m3|0|0|1\r\n");
  const std::string before = keeper_test::ReadText(small_);
  {
    RealBoxes boxes;
    boxes.question = QMessageBox::Yes;
    QTest::mouseClick(&tab.ImportButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(boxes.texts[0], "Do you want to clear database");
    // The failure says where, and that the catalogue was neither filled nor cleared.
    EXPECT_TRUE(boxes.texts[1].startsWith("The import was abandoned at line 4 of \"" +
                                          QString::fromStdString(dir_.File("cat.lum")) +
                                          "\": Wattage: \"bad\" is not a number; it takes a whole number from 1 "
                                          "to 100000 W.\n\nNothing was imported and the catalogue was not cleared"))
        << boxes.texts[1].toStdString();
  }
  EXPECT_EQ(keeper_test::ReadText(small_), before);
  EXPECT_EQ(keeper_test::Query(small_, "SELECT count(*) FROM hvFixture"), "6");
}

// Flux, LDF and inclination of the Import Files tab take no key before a file is chosen; a
// typed source picks no lamp by itself; a number field entered is typed over.
TEST_F(MainWindowInput, ImportFilesNumbersAndTheTypedSource) {
  auto w = ShownOnOneIesFile();
  ASSERT_TRUE(w);
  TabImportFiles& tab = w->ImportFilesTab();
  auto* wattage = tab.findChild<QLineEdit*>("txtWattage");
  auto* flux = tab.findChild<QLineEdit*>("txtFlux");
  auto* ldf = tab.findChild<QLineEdit*>("txtLDF");
  auto* inclination = tab.findChild<QLineEdit*>("txtIncLabo");
  auto* source = tab.findChild<QComboBox*>("txtSource");
  for (QLineEdit* field : {flux, ldf, inclination}) {
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
  }

  auto* files = tab.findChild<QListWidget*>("flbMatPathImpFiles");
  ASSERT_EQ(files->count(), 1);
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
  for (QLineEdit* field : {wattage, flux, ldf, inclination}) EXPECT_TRUE(field->isEnabled());

  // "SON" typed: two lamps of the catalogue begin so, neither is taken.
  source->lineEdit()->setFocus();
  QTest::keyClicks(source->lineEdit(), "SON");
  EXPECT_EQ(source->currentText(), "SON");
  EXPECT_EQ(tab.Model().fields.source.text, "SON");
  EXPECT_NE(wattage->text(), "250");
  EXPECT_TRUE(flux->isEnabled());

  // A lamp chosen from the list, then a wattage typed: it replaces the lamp's.
  const int lamp = source->findText("SON - 250 ");
  ASSERT_GE(lamp, 0);
  source->showPopup();
  QAbstractItemView* list = source->view();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(lamp, 0)).center());
  QApplication::processEvents();
  EXPECT_EQ(wattage->text(), "250");
  EXPECT_EQ(flux->text(), "33");
  // The offscreen platform activates no window again when the list closes, as a desktop does.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  QTest::mouseClick(wattage, Qt::LeftButton, {}, QPoint(wattage->width() - 4, wattage->height() / 2));
  // The event loop runs between the click and the keys, as it does for a user.
  QApplication::processEvents();
  QApplication::processEvents();
  QTest::keyClicks(wattage, "58");
  EXPECT_EQ(wattage->text(), "58");
  EXPECT_EQ(tab.Model().fields.wattage.text, "58");
  // SON 58 W is no lamp of the catalogue: its flux is typed.
  EXPECT_TRUE(flux->isEnabled());
}

// The Import DB tab on another catalogue one luminaire of which names its
// picture "../escaped.jpg", a file that is there one folder above the
// pictures, or whose picture is a symbolic link to a file outside every
// folder (a catalogue that came as an archive keeps its links): the import is
// refused by the luminaire and the field, in the user's language, nothing is
// written in the catalogue or any folder, and the file the name or the link
// leads to is never read.
// The Import DB tab's seven fields: the main catalogue's folders "to/...",
// the other catalogue and its folders "from/...".
template <class Folder>
void FillImportFields(TabImportDB& tab, const Folder& folder, const std::filesystem::path& other) {
  const QString values[] = {folder("to/mat"),   folder("to/pic"),   folder("to/cat"), QString::fromStdString(other.string()),
                            folder("from/mat"), folder("from/pic"), folder("from/cat")};
  for (int i = 0; i < 7; ++i) tab.FieldAt(static_cast<TabImportDB::Field>(i)).SetText(values[i]);
}

TEST_F(MainWindowInput, ImportDbRefusesAFileNameOutsideItsFolderOrALink) {
  namespace fs = std::filesystem;
  struct Case {
    const char* library;
    bool link;  // the picture is a link, else its name leads out of the folder
    QString says;  // %1: the pictures folder the tab completed
  };
  const Case cases[] = {
      {"FixtureTextUK.dll", false,
       "cannot be imported: the field Picture holds \"../escaped.jpg\", which is not a file name"},
      {"FixtureTextFr.dll", false,
       "ne peut pas \u00eatre import\u00e9 : le champ Image contient \u00ab ../escaped.jpg \u00bb, qui n'est pas un nom "
       "de fichier"},
      {"FixtureTextUK.dll", true,
       "cannot be imported: the field Picture names \"p.jpg\", which is a symbolic link in the folder \"%1\": a link "
       "is never imported, only a file itself. Nothing was imported."},
      {"FixtureTextFr.dll", true,
       "ne peut pas \u00eatre import\u00e9 : le champ Image nomme \u00ab p.jpg \u00bb, qui est un lien symbolique dans "
       "le dossier \u00ab %1 \u00bb : un lien n'est jamais import\u00e9, seul un fichier lui-m\u00eame l'est. Rien "
       "n'a \u00e9t\u00e9 import\u00e9."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.library) + (c.link ? " link" : " name"));
    hvtest::TempFolder places;
    const fs::path other = places.Path() / "other.db";
    keeper_test::MakeCatalogue(other, "catalog/bulk_other.sql");
    for (const char* folder : {"from/mat", "from/pic", "from/cat", "to/mat", "to/pic", "to/cat", "home/.ssh"})
      fs::create_directories(places.Path() / folder);
    for (const char* file : {"from/mat/lum2.ies", "from/mat/123456.mat", "from/escaped.jpg", "from/cat/doc.pdf",
                             "home/.ssh/id_rsa"})
      places.Write(file, "x");
    if (c.link)
      fs::create_symlink(places.Path() / "home/.ssh/id_rsa", places.Path() / "from/pic/p.jpg");
    else
      ASSERT_EQ(keeper_test::Query(other, "UPDATE hvFixture SET cPicture = '../escaped.jpg' WHERE cMatrix = 'lum2'"), "");
    auto w = Shown(FrmMain::ImportDB, c.library);
    TabImportDB& tab = w->ImportDBTab();
    const auto folder = [&](const char* sub) { return QString::fromStdString((places.Path() / sub).string()); };
    FillImportFields(tab, folder, other);
    ASSERT_TRUE(tab.ImportButton().isEnabled());
    const std::string catalogue = keeper_test::ReadText(small_);
    RealBoxes boxes;
    {
      hvtest::OpenWatch watch({places.Path() / "home/.ssh/id_rsa", places.Path() / "from/escaped.jpg"});
      QTest::mouseClick(&tab.ImportButton(), Qt::LeftButton);
      EXPECT_TRUE(watch.Opened().empty());
    }
    ASSERT_EQ(boxes.texts.size(), 1);
    // The tab completes a folder with its final separator.
    const QString says = c.link ? c.says.arg(folder("from/pic") + "/") : c.says;
    EXPECT_TRUE(boxes.texts[0].contains(says)) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QString::fromStdString(other.string())));
    ASSERT_EQ(boxes.pictures.size(), 1);
    keeper_test::SavePicture(boxes.pictures[0], QStringLiteral("keeper_import_db_%1_%2.png")
                                                    .arg(c.link ? "link" : "refused")
                                                    .arg(QString::fromLatin1(c.library).mid(11, 2)));
    EXPECT_EQ(keeper_test::ReadText(small_), catalogue);
    EXPECT_FALSE(fs::exists(places.Path() / "to" / "escaped.jpg"));
    for (const char* folder : {"to/mat", "to/pic", "to/cat"}) EXPECT_TRUE(fs::is_empty(places.Path() / folder)) << folder;
  }
}

// The Import DB tab on a catalogue document the main catalogue's folder
// holds read-only: the copy is refused in the user's language, title and
// sentence, and the catalogue and its folders stay as they were.
TEST_F(MainWindowInput, ImportDbTellsARefusedCopyInTheUsersLanguage) {
  namespace fs = std::filesystem;
  struct Case {
    const char* library;
    const char* title;
    const char* says;  // %1: the document that cannot be replaced
  };
  const Case cases[] = {
      {"FixtureTextUK.dll", "Error when copying files in the good path", "Cannot write the file %1 ("},
      {"FixtureTextFr.dll", "Erreur lors de la copie des fichiers dans le bon chemin",
       "Impossible d'\u00e9crire le fichier %1 ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library);
    hvtest::TempFolder places;
    const fs::path other = places.Path() / "other.db";
    keeper_test::MakeCatalogue(other, "catalog/bulk_other.sql");
    for (const char* folder : {"from/mat", "from/pic", "from/cat", "to/mat", "to/pic", "to/cat"})
      fs::create_directories(places.Path() / folder);
    for (const char* file : {"from/mat/lum2.ies", "from/mat/123456.mat", "from/pic/p.jpg", "from/cat/doc.pdf"})
      places.Write(file, "new");
    places.Write("to/cat/doc.pdf", "old");
    fs::permissions(places.Path() / "to/cat/doc.pdf", fs::perms::owner_read);
    auto w = Shown(FrmMain::ImportDB, c.library);
    TabImportDB& tab = w->ImportDBTab();
    const auto folder = [&](const char* sub) { return QString::fromStdString((places.Path() / sub).string()); };
    FillImportFields(tab, folder, other);
    ASSERT_TRUE(tab.ImportButton().isEnabled());
    const std::string catalogue = keeper_test::ReadText(small_);
    RealBoxes boxes;
    QTest::mouseClick(&tab.ImportButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.titles[0], QString::fromUtf8(c.title));
    // The tab completes a folder with its final separator.
    const QString says = QString::fromUtf8(c.says).arg(folder("to/cat") + "/doc.pdf");
    EXPECT_TRUE(boxes.texts[0].startsWith(says)) << boxes.texts[0].toStdString();
    ASSERT_EQ(boxes.pictures.size(), 1);
    keeper_test::SavePicture(boxes.pictures[0], QStringLiteral("keeper_import_db_copy_%1.png")
                                                    .arg(QString::fromLatin1(c.library).mid(11, 2)));
    EXPECT_EQ(keeper_test::ReadText(small_), catalogue);
    EXPECT_EQ(keeper_test::ReadText(places.Path() / "to/cat/doc.pdf"), "old");
    for (const char* folder : {"to/mat", "to/pic"}) EXPECT_TRUE(fs::is_empty(places.Path() / folder)) << folder;
  }
}

// Another catalogue as another program leaves it: kept open in write-ahead
// mode, a luminaire added since still in its log, or cut short by a crash in
// the middle of renaming a matrix, its journal beside it. Through the window,
// the Import DB tab imports it and the Verify DB tab lists its matrices as
// SQLite reads it (the luminaire of the log, the renaming taken back); a log
// that is a named pipe is refused by both, naming it, and nothing imported.
TEST_F(MainWindowInput, ImportDbAndVerifyDbReadAnotherCatalogueWithItsLogOrItsJournal) {
  namespace fs = std::filesystem;
  enum class Left { Log, Journal, PipeForLog };
  struct Case {
    const char* name;
    Left left;
    const char* sql;
    QStringList missing;  // what the verification lists in an empty folder
    std::vector<const char*> imported, notImported;  // matrices
  };
  const Case cases[] = {
      {"held open, a luminaire in its log", Left::Log,
       "INSERT INTO hvFixture (nCompetitor, cType, cSource, nWattage, cMatrix, nFmt) "
       "VALUES (1, 'Logged', 'SON-T', 150, 'lum3', 3)",
       {"123456.mat", "lum2.ies", "lum3.ies"}, {"lum2", "lum3", "123456AB"}, {}},
      {"crashed while renaming a matrix", Left::Journal, "UPDATE hvFixture SET cMatrix = 'lost' WHERE cMatrix = 'lum2'",
       {"123456.mat", "lum2.ies"}, {"lum2", "123456AB"}, {"lost"}},
      {"its log a named pipe", Left::PipeForLog, "", {}, {}, {"lum2", "123456AB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hvtest::TempFolder places;
    const fs::path other = places.Path() / "other.db";
    keeper_test::MakeCatalogue(other, "catalog/bulk_other.sql");
    // The window's catalogue as the fixture made it, for each case.
    fs::remove(small_);
    keeper_test::MakeSmallCatalogue(small_);
    const auto count = [&](const char* matrix) {
      return keeper_test::Query(small_, "SELECT count(*) FROM hvFixture WHERE cMatrix = '" + std::string(matrix) + "'");
    };
    for (const char* matrix : c.imported) ASSERT_EQ(count(matrix), "0") << matrix;
    for (const char* folder : {"from/mat", "from/pic", "from/cat", "to/mat", "to/pic", "to/cat", "empty"})
      fs::create_directories(places.Path() / folder);
    for (const char* file : {"from/mat/lum2.ies", "from/mat/lum3.ies", "from/mat/lost.ies", "from/mat/123456.mat",
                             "from/pic/p.jpg", "from/cat/doc.pdf"})
      places.Write(file, "x");
    std::unique_ptr<hvtest::HeldInWal> held;
    if (c.left == Left::Log) held = std::make_unique<hvtest::HeldInWal>(other, c.sql);
    if (c.left == Left::Journal) hvtest::LeaveCrashed(other, c.sql);
    if (c.left == Left::PipeForLog) {
      ASSERT_EQ(::mkfifo(fs::path(other).concat("-wal").c_str(), 0600), 0);
    }
    const QString refusal = "The catalogue \"" + QString::fromStdString(other.string()) +
                            "\" cannot be read with its log \"other.db-wal\", which is a named pipe, not a file";

    auto w = Shown(FrmMain::ImportDB);
    TabImportDB& tab = w->ImportDBTab();
    const auto folder = [&](const char* sub) { return QString::fromStdString((places.Path() / sub).string()); };
    FillImportFields(tab, folder, other);
    ASSERT_TRUE(tab.ImportButton().isEnabled());
    const std::string catalogue = keeper_test::ReadText(small_);
    {
      RealBoxes boxes;
      QTest::mouseClick(&tab.ImportButton(), Qt::LeftButton);
      if (c.left == Left::PipeForLog) {
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.titles[0], "Error when loading Database");
        EXPECT_EQ(boxes.texts[0], refusal);
        keeper_test::SavePicture(boxes.pictures[0], QStringLiteral("keeper_import_db_log_refused.png"));
        EXPECT_EQ(keeper_test::ReadText(small_), catalogue);
      } else {
        EXPECT_EQ(boxes.texts, QStringList());
      }
    }
    for (const char* matrix : c.imported) EXPECT_EQ(count(matrix), "1") << matrix;
    for (const char* matrix : c.notImported) EXPECT_EQ(count(matrix), "0") << matrix;

    w->Tabs().setCurrentIndex(FrmMain::VerifyDB - 1);
    TabVerifyDB& verify = w->VerifyDBTab();
    verify.MainDB().setChecked(false);
    verify.Database().SetText(QString::fromStdString(other.string()));
    verify.Folder().SetText(folder("empty"));
    ASSERT_TRUE(verify.VerifyButton().isEnabled());
    RealBoxes boxes;
    QTest::mouseClick(&verify.VerifyButton(), Qt::LeftButton);
    QStringList missing;
    for (int i = 0; i < verify.Missing().count(); ++i) missing << verify.Missing().item(i)->text();
    missing.sort();
    EXPECT_EQ(missing, c.missing);
    if (c.left == Left::PipeForLog) {
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_EQ(boxes.titles[0], "Error when verifying Database");
      EXPECT_EQ(boxes.texts[0], refusal);
    } else {
      EXPECT_EQ(boxes.texts, QStringList());
      keeper_test::SavePicture(*w, QStringLiteral("keeper_verify_db_%1.png").arg(c.left == Left::Log ? "log" : "journal"));
    }
  }
}

// A CIBSE file clicked in the list whose laboratory inclination the field
// would refuse typed: the real error box names the file and the range, and
// the inclination field keeps nothing of it.
TEST_F(MainWindowInput, ImportFilesRefusesACibseInclinationOutsideItsField) {
  std::filesystem::create_directories(dir_.Path() / "source");
  dir_.Write("source/far.cib", keeper_test::CibseInclinedAt("3e31"));
  auto w = Shown(FrmMain::ImportFiles);
  TabImportFiles& tab = w->ImportFilesTab();
  QComboBox& formats = tab.FormatList();
  const int cib = formats.findText("CIB");
  ASSERT_GE(cib, 0);
  formats.setFocus();
  while (formats.currentIndex() < cib) QTest::keyClick(&formats, Qt::Key_Down);
  tab.SetFolder(QString::fromStdString(dir_.File("source")));
  auto* files = tab.findChild<QListWidget*>("flbMatPathImpFiles");
  ASSERT_EQ(files->count(), 1);
  {
    RealBoxes boxes;
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(QString::fromStdString(dir_.File("source")) + "/far.cib: "))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains("is out of range; it takes a whole number from -90 to 90"))
        << boxes.texts[0].toStdString();
    ASSERT_EQ(boxes.pictures.size(), 1);
    keeper_test::SavePicture(boxes.pictures[0], QStringLiteral("keeper_import_files_inclination_refused.png"));
  }
  EXPECT_NE(tab.findChild<QLineEdit*>("txtIncLabo")->text(), "3e31");
  EXPECT_FALSE(tab.ImportButton().isEnabled());
}

// Import Files on a lamp the catalogue does not know: an LDF of 5 (every
// result five times brighter than the lamp can be) is refused by field and
// range before anything is written; mended, the luminaire is imported.
TEST_F(MainWindowInput, ImportFilesRefusesAnLdfAboveOne) {
  auto w = ShownWithTheFileNamed();
  ASSERT_TRUE(w);
  TabImportFiles& tab = w->ImportFilesTab();
  auto type = [](QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
  };
  auto* source = tab.findChild<QComboBox*>("txtSource");
  source->lineEdit()->setFocus();
  QTest::keyClicks(source->lineEdit(), "NEWLAMP");
  type(tab.findChild<QLineEdit*>("txtWattage"), "70");
  type(tab.findChild<QLineEdit*>("txtFlux"), "6.6");
  type(tab.findChild<QLineEdit*>("txtLDF"), "5");
  ASSERT_TRUE(tab.ImportButton().isEnabled());
  const std::string catalogue = keeper_test::ReadText(small_);
  {
    RealBoxes boxes;
    QTest::mouseClick(&tab.ImportButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{"LDF: 5 is out of range; it takes a number above 0, up to 1. Nothing was written."});
    ASSERT_EQ(boxes.pictures.size(), 1);
    keeper_test::SavePicture(boxes.pictures[0], QStringLiteral("keeper_import_files_ldf_refused.png"));
  }
  EXPECT_EQ(keeper_test::ReadText(small_), catalogue);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "IES"));
  EXPECT_NE(tab.Model().message, "!! Imported Successfully !!");

  type(tab.findChild<QLineEdit*>("txtLDF"), "0.8");
  {
    RealBoxes boxes;
    QTest::mouseClick(&tab.ImportButton(), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  }
  EXPECT_EQ(keeper_test::Query(small_, "SELECT dLDF FROM hvLamp WHERE cSource = 'NEWLAMP'"), "0.800000011920929");
  EXPECT_EQ(tab.Model().message, "!! Imported Successfully !!");
}

// Import Files through the real window: a laboratory inclination typed in
// the Optional tab as 22.5, 15.0 or a word is refused in the real box by the
// field's name and what it takes, in the manager's language, and nothing is
// written; typed 15, it is stored as 15. (A whole-number field takes no
// decimal separator, as the main program's whole-number fields.)
TEST_F(MainWindowInput, ImportFilesRefusesAnInclinationItsFieldDoesNotTake) {
  struct Case {
    const char* language;
    const char* typed;
    QString says;
  };
  const Case cases[] = {
      {"FixtureTextUK.dll", "22.5",
       "Lab. Inclination: 22.5 has decimals; it takes a whole number from -90 to 90\u00b0. Nothing was written."},
      {"FixtureTextUK.dll", "15.0",
       "Lab. Inclination: 15.0 has decimals; it takes a whole number from -90 to 90\u00b0. Nothing was written."},
      {"FixtureTextFr.dll", "22.5",
       "Inclinaison labo : 22.5 a des d\u00e9cimales ; ce champ prend un nombre entier de -90 \u00e0 90\u00b0. "
       "Rien n'a \u00e9t\u00e9 \u00e9crit."},
      {"FixtureTextFr.dll", "abc",
       "Inclinaison labo : \u00ab abc \u00bb n'est pas un nombre ; ce champ prend un nombre entier de -90 \u00e0 "
       "90\u00b0. Rien n'a \u00e9t\u00e9 \u00e9crit."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.typed);
    auto w = ShownWithTheFileNamed(c.language);
    ASSERT_TRUE(w);
    TabImportFiles& tab = w->ImportFilesTab();
    tab.Model().fields.ClickLamp("SON - 250 ");
    tab.Sync();
    QTabBar* inner = tab.InnerTabs().tabBar();
    QTest::mouseClick(inner, Qt::LeftButton, {}, inner->tabRect(1).center());
    ASSERT_EQ(tab.InnerTabs().currentIndex(), 1);
    auto* inclination = tab.findChild<QLineEdit*>("txtIncLabo");
    ASSERT_TRUE(inclination->isVisible());
    inclination->setFocus();
    inclination->selectAll();
    QTest::keyClicks(inclination, c.typed);
    EXPECT_EQ(inclination->text(), c.typed);
    ASSERT_TRUE(tab.ImportButton().isEnabled());
    const std::string catalogue = keeper_test::ReadText(small_);
    {
      RealBoxes boxes;
      QTest::mouseClick(&tab.ImportButton(), Qt::LeftButton);
      EXPECT_EQ(boxes.texts, QStringList{c.says});
      if (c.typed == std::string("22.5") && boxes.pictures.size() == 1 && c.language == std::string("FixtureTextUK.dll"))
        keeper_test::SavePicture(boxes.pictures[0], QStringLiteral("keeper_import_files_inclination_typed_refused.png"));
    }
    EXPECT_EQ(keeper_test::ReadText(small_), catalogue);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "IES"));
    EXPECT_EQ(inclination->text(), c.typed);

    inclination->setFocus();
    inclination->selectAll();
    QTest::keyClicks(inclination, "15");
    {
      RealBoxes boxes;
      QTest::mouseClick(&tab.ImportButton(), Qt::LeftButton);
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
    }
    EXPECT_EQ(keeper_test::Query(small_, "SELECT nIncLabo FROM hvFixture WHERE cMatrix = 'lum1' AND nFmt = 3"), "15");
    // The next case starts with no file imported; its row is overwritten.
    w.reset();
    std::filesystem::remove_all(dir_.Path() / "IES");
  }
}

// The bulk update's number fields: a value out of range, no number (an
// exponent such as 1e3 included, as in every number field), or none is
// refused by the field's name and the range it takes, and nothing is
// written; 1000 is written.
TEST_F(MainWindowInput, UpdateFixtureTableRefusesALengthOutOfRange) {
  auto w = Shown(FrmMain::UpdateFix);
  TabUpdateFix& tab = w->UpdateFixTab();
  ASSERT_TRUE(tab.Grid().Model().AddSelection(0));
  QTest::mouseClick(&tab.Check(TabUpdateFix::Len), Qt::LeftButton);
  ASSERT_TRUE(tab.Check(TabUpdateFix::Len).isChecked());
  auto* length = static_cast<QLineEdit*>(&tab.Field(TabUpdateFix::Len));
  const std::string catalogue = keeper_test::ReadText(small_);
  struct Case {
    const char* typed;
    QString says;
  };
  const Case cases[] = {
      {"-5", "Length: -5 is out of range; it takes a number from 0 to 1000000. Nothing was written."},
      {"1e308", "Length: \"1e308\" is not a number; it takes a number from 0 to 1000000. Nothing was written."},
      {"1e3", "Length: \"1e3\" is not a number; it takes a number from 0 to 1000000. Nothing was written."},
      {"abc", "Length: \"abc\" is not a number; it takes a number from 0 to 1000000. Nothing was written."},
      {"", "Length is empty; it takes a number from 0 to 1000000. Nothing was written."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    length->setFocus();
    length->selectAll();
    QTest::keyClick(length, Qt::Key_Delete);
    QTest::keyClicks(length, c.typed);
    ASSERT_TRUE(tab.ApplyButton().isEnabled());
    RealBoxes boxes;
    QTest::mouseClick(&tab.ApplyButton(), Qt::LeftButton);
    EXPECT_EQ(boxes.texts, QStringList{c.says});
    EXPECT_EQ(keeper_test::ReadText(small_), catalogue);
  }
  length->selectAll();
  QTest::keyClicks(length, "1000");
  RealBoxes boxes;
  QTest::mouseClick(&tab.ApplyButton(), Qt::LeftButton);
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_EQ(keeper_test::Query(small_, "SELECT count(*) FROM hvFixture WHERE dLength = 1000"), "1");
}

// A file typed as a picture name in the bulk update names one file: a name
// with a folder in it is refused by the field, and nothing is written.
TEST_F(MainWindowInput, UpdateFixtureTableRefusesAPictureNameWithAFolder) {
  auto w = Shown(FrmMain::UpdateFix);
  TabUpdateFix& tab = w->UpdateFixTab();
  ASSERT_TRUE(tab.Grid().Model().AddSelection(0));
  QTest::mouseClick(&tab.Check(TabUpdateFix::Pic), Qt::LeftButton);
  auto& picture = static_cast<hv::widgets::TextField&>(tab.Field(TabUpdateFix::Pic));
  picture.SetText("../x.jpg");
  const std::string catalogue = keeper_test::ReadText(small_);
  RealBoxes boxes;
  QTest::mouseClick(&tab.ApplyButton(), Qt::LeftButton);
  EXPECT_EQ(boxes.texts, QStringList{"The field Picture holds \"../x.jpg\", which is not a file name (one name of at "
                                     "most 255 bytes, without a folder, \"/\", a backslash, \"*\", \"?\" or a control "
                                     "character, and not made only of dots and blanks). Nothing was written."});
  EXPECT_EQ(keeper_test::ReadText(small_), catalogue);
}

// An Access file that holds no catalogue is said to be so, naming the file
// and the table it lacks, before any import is offered; the catalogue in use
// stays open.
TEST_F(MainWindow, ConnectToAnAccessFileThatIsNoCatalogueSaysSoBeforeOffering) {
  namespace fs = std::filesystem;
  Velluce(SmallCatalogue());
  fs::copy_file(fs::path(HV_JET_DIR) / "types.mdb", dir_.Path() / "Other.mdb");
  auto w = Start();
  const std::size_t before = presenter_.Requests().size();
  presenter_.AnswerFile(QString::fromStdString(dir_.File("Other.mdb")));
  presenter_.AnswerMessage(MessageAnswer::Ok);
  w->Connect();
  ASSERT_EQ(presenter_.Requests().size(), before + 2);  // the chooser and one box: no question
  const MessageRequest& box = LastBox();
  EXPECT_EQ(box.buttons, hv::widgets::MessageButtons::Ok);
  EXPECT_EQ(box.text, "The Access file \"" + QString::fromStdString(dir_.File("Other.mdb")) +
                          "\" is not a catalogue: it has no table hvFixture (its tables: Types).\n\nNothing was "
                          "imported.");
  EXPECT_EQ(w->DatabaseName.toStdString(), small_.string());
  EXPECT_FALSE(fs::exists(dir_.Path() / "Other.db"));
  EXPECT_FALSE(fs::exists(dir_.Path() / "Fixture.db"));
}

// An absolute file entered as a user enters it, in English and in French:
// the file clicked in the list, the catalogue's 8 klm lamp picked in the
// source list, Import pressed. The flux field keeps the luminaire's own
// flux, the note says so in the manager's language with its decimal
// separator, the luminaire is written with the lamp and the lamp keeps its
// 8 klm. IES, lumens -1: 2 pi x 3500 cd = 7000 pi lm = 21.99115 klm of its
// own; EULUMDAT, -1 lamps: its lamp set's 6000 lm.
TEST_F(MainWindowInput, AnAbsoluteFileImportedWithACatalogueLampKeepsItsOwnFlux) {
  struct File {
    const char* source;  // in tests/data
    const char* name;    // as imported
    const char* format;
    const char* folder;  // the catalogue's folder of the format
    int fmt;
  } files[] = {
      {"catalog/absolute_7000pi_lm.ies", "abs7000.ies", "IES", "IES", 3},
      {"photometry/flux/absolute.ldt", "abs6000.ldt", "EULUM", "EULUM", 6},
  };
  struct Case {
    const char* library;
    QLocale locale;
    const char* field[2];  // the flux field, of each file
    const char* note;      // %1: the own flux with three decimals
    const char* own[2];
    const char* imported;
  } cases[] = {
      {"FixtureTextUK.dll", QLocale(QLocale::English, QLocale::UnitedKingdom), {"21.99115", "6"},
       "Absolute photometry: the luminaire gives its own flux, %1 klm, whatever its lamp.", {"21.991", "6.000"},
       "!! Imported Successfully !!"},
      {"FixtureTextFr.dll", QLocale(QLocale::French, QLocale::France), {"21,99115", "6"},
       "Photom\u00E9trie absolue : le luminaire donne son propre flux, %1 klm, quelle que soit sa lampe.",
       {"21,991", "6,000"}, "!! Import\u00E9 avec succ\u00E8s !!"},
  };
  const QLocale before;
  for (const Case& c : cases)
    for (std::size_t i = 0; i < std::size(files); ++i) {
      const File& file = files[i];
      SCOPED_TRACE(std::string(c.library) + " " + file.name);
      QLocale::setDefault(c.locale);
      keeper_test::MakeSmallCatalogue(small_ = dir_.Path() / (std::string(c.library) + file.name + ".db"));
      (void)keeper_test::Query(small_, "INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) "
                                       "VALUES ('LED', 60, 8.0, 1.0, 0)");
      std::filesystem::create_directories(dir_.Path() / "source");
      std::filesystem::create_directories(dir_.Path() / file.folder);
      std::filesystem::copy_file(std::filesystem::path(HV_TEST_DATA) / file.source, dir_.Path() / "source" / file.name,
                                 std::filesystem::copy_options::overwrite_existing);
      auto w = Shown(FrmMain::ImportFiles, c.library);
      TabImportFiles& tab = w->ImportFilesTab();
      QComboBox& formats = tab.FormatList();
      formats.setFocus();
      ASSERT_GE(formats.findText(file.format), 0);
      while (formats.currentIndex() < formats.findText(file.format)) QTest::keyClick(&formats, Qt::Key_Down);
      tab.SetFolder(QString::fromStdString(dir_.File("source")));
      auto* list = tab.findChild<QListWidget*>("flbMatPathImpFiles");
      const QList<QListWidgetItem*> found = list->findItems(file.name, Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
      // A user's own row: type, protector, reflector and setting typed.
      for (const char* name : {"txtType", "txtProtector", "txtReflector", "txtSetting"}) {
        auto* field = tab.findChild<QComboBox*>(name);
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), "LED1");
      }
      auto* source = tab.findChild<QComboBox*>("txtSource");
      const int lamp = source->findText("LED - 60", Qt::MatchStartsWith);
      ASSERT_GE(lamp, 0);
      source->setFocus();
      source->setCurrentIndex(lamp - 1 >= 0 ? lamp - 1 : source->count() - 1);
      QTest::keyClick(source, lamp == 0 ? Qt::Key_Home : Qt::Key_Down);
      ASSERT_EQ(source->currentIndex(), lamp);
      auto* flux = tab.findChild<QLineEdit*>("txtFlux");
      auto* note = tab.findChild<QLabel*>("pnlErrMessage");
      const QString said = QString::fromUtf8(c.note).arg(QString::fromUtf8(c.own[i]));
      EXPECT_EQ(flux->text(), c.field[i]);
      EXPECT_FALSE(flux->isEnabled());
      EXPECT_EQ(note->text(), said);
      QApplication::processEvents();
      EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "the note is cut";
      keeper_test::SavePicture(*w, QStringLiteral("keeper_import_absolute_%1_%2.png")
                                                        .arg(QLatin1String(c.library).left(13), QLatin1String(file.format)));
      auto* import = tab.findChild<QPushButton*>("cmdImpFiles");
      ASSERT_TRUE(import->isEnabled());
      QTest::mouseClick(import, Qt::LeftButton);
      EXPECT_EQ(note->text(), QString::fromUtf8(c.imported) + "  " + said);
      const std::string matrix = std::string(file.name).substr(0, std::string(file.name).find('.'));
      EXPECT_EQ(keeper_test::Query(small_, "SELECT cSource || ' ' || nWattage FROM hvFixture WHERE cMatrix = '" +
                                               matrix + "' AND nFmt = " + std::to_string(file.fmt)),
                "LED 60");
      EXPECT_EQ(keeper_test::Query(small_, "SELECT dFlux FROM hvLamp WHERE cSource = 'LED'"), "8.0");
      EXPECT_TRUE(std::filesystem::exists(dir_.Path() / file.folder / file.name));
      w.reset();
      hv::widgets::ResetLayerTexts();
    }
  QLocale::setDefault(before);
}

// In maintainer mode, with all eight tabs, the 1000 pixels of the window show
// every tab's caption whole in both languages: no scroll arrows, each tab
// inside the bar, each caption the library's with at most a line break.
TEST_F(MainWindowInput, EveryTabCaptionIsWholeInEveryLanguage) {
  for (const char* library : {"FixtureTextUK.dll", "FixtureTextFr.dll"}) {
    SCOPED_TRACE(library);
    auto w = Shown(FrmMain::ImportFiles, library);
    ASSERT_EQ(w->width(), 1000);
    QTabBar& bar = *w->Tabs().tabBar();
    QApplication::processEvents();
    for (QToolButton* arrow : bar.findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());
    for (int i = 0; i < w->Tabs().count(); ++i) {
      ASSERT_TRUE(w->Tabs().isTabVisible(i)) << i;
      EXPECT_TRUE(bar.rect().contains(bar.tabRect(i))) << i;
      const int id = 103 + i;  // the tabs' captions, in their order
      EXPECT_EQ(w->Tabs().tabText(i).replace('\n', ' '), w->objLanguage.Text(id)) << i;
      const QRect text = bar.fontMetrics().boundingRect(bar.tabRect(i), Qt::AlignCenter, w->Tabs().tabText(i));
      EXPECT_LE(text.width(), bar.tabRect(i).width()) << i;
    }
    keeper_test::SavePicture(*w,
                             QStringLiteral("keeper_tabs_%1.png").arg(QLatin1String(library).left(13)));
    w.reset();
    hv::widgets::ResetLayerTexts();
  }
}

}  // namespace
}  // namespace hv::keeper
