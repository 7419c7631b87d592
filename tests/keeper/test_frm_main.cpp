// The main window offscreen, over settings files and catalogues the tests
// make in a temporary home: start-up with its failure paths, the maintainer
// mode, the texts, Connect, the View Database tab's commands, and a picture
// of each tab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "catalog/db/catalog_db.h"
#include "catalog/keeper/frm_main.h"
#include "catalog/keeper/tab_update_db.h"
#include "catalog/keeper/tab_view_database.h"
#include "keeper/keeper_test_util.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/help_window.h"
#include "support/env_scope.h"
#include "support/qt_print.h"
#include "support/scripted_presenter.h"

namespace hv::keeper {
namespace {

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
  EXPECT_EQ(presenter_.Last<hv::widgets::FileRequest>().filter, "*.Db|*.db");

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
    keeper_test::SavePicture(w->grab().toImage(), QStringLiteral("keeper_main_tab%1.png").arg(tab));
  }
  ASSERT_FALSE(w->ViewTab().ShowLMF());
  QApplication::processEvents();
  keeper_test::SavePicture(w->grab().toImage(), QStringLiteral("keeper_main_view_lmf.png"));
}

}  // namespace
}  // namespace hv::keeper
