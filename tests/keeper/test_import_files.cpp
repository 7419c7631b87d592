// The Import Files tab as a model: format, folder and file choices, the MAT
// posts and the lock rule, the file choosers and the import with its messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>

#include "catalog/keeper/frm_main.h"
#include "catalog/keeper/import_files.h"
#include "catalog/keeper/tab_import_files.h"
#include "platform/widgets/small_controls.h"
#include "keeper_test_util.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using hv::keeper::ImportFilesModel;

struct TabFixture {
  hvtest::TempFolder temp;
  fs::path db = temp.Path() / "Fixture.db";
  hv::catalog::Connection connection;
  hv::keeper::KeeperTexts texts;
  hv::keeper::ImportPlaces places;

  TabFixture() {
    keeper_test::MakeCatalogue(db, "catalog/import_catalogue.sql");
    EXPECT_TRUE(connection.Open(db).ok());
    for (const char* sub : {"source", "MAT", "IES", "pictures"}) fs::create_directory(temp.Path() / sub);
    temp.Write("source/lum1.ies", "IESNA:LM-63-2002\nTILT=NONE\n1\n2\n3\n4\n");
    temp.Write("source/bad.ies", "IESNA:LM-63-2002\nTILT=INCLUDE\n1\n");
    temp.Write("source/lum20.IES", "IESNA:LM-63-2002\nTILT=NONE\n");
    temp.Write("source/123456.mat", "mat");
    temp.Write("source/notes.txt", "x");
    temp.Write("source/p.jpg", "jpg");
    places.matrixFolders[0] = Folder("MAT");
    places.matrixFolders[2] = Folder("IES");
    places.picturePath = Folder("pictures");
    places.programFolder = Folder("source");
  }
  QString Folder(const char* sub) const { return QString::fromStdString((temp.Path() / sub).string() + "/"); }
  std::unique_ptr<ImportFilesModel> Tab(bool maintainer, const char* format) {
    auto tab = std::make_unique<ImportFilesModel>(connection, texts, maintainer, places);
    EXPECT_FALSE(tab->FillFormats());
    int index = 0;
    while (index < static_cast<int>(tab->formats.size()) && tab->formats[index].cID != std::string(format)) ++index;
    tab->ChooseFormat(index);
    tab->SetFolder(Folder("source"));
    return tab;
  }
  void FillMandatory(ImportFilesModel& tab) {
    tab.fields.SetType("Road");
    tab.fields.SetProtector("Glass");
    tab.fields.SetReflector("R1");
    tab.fields.SetSetting("S1");
    tab.fields.ClickLamp("SON-T - 150 ");
  }
  std::string Q(const std::string& sql) const { return keeper_test::Query(db, sql); }
};

TEST(KeeperImportTab, FileListFollowsFormatFolderAndFilter) {
  TabFixture f;
  auto tab = f.Tab(true, "IES");
  EXPECT_EQ(tab->files, QStringList({"bad.ies", "lum1.ies", "lum20.IES"}));
  tab->SetFilter("LUM*");
  EXPECT_EQ(tab->files, QStringList({"lum1.ies", "lum20.IES"}));
  EXPECT_FALSE(tab->mandatoryEnabled);
  EXPECT_FALSE(tab->ImportEnabled());

  // INR files have no extension: a folder change lists the files without one.
  f.temp.Write("source/lum6", "INR");
  auto inr = f.Tab(true, "INR");
  EXPECT_EQ(inr->files, QStringList{"lum6"});
}

TEST(KeeperImportTab, ALampTheCatalogueLacksTakesTheFluxTheFileStatesInKlm) {
  TabFixture f;
  // Two lamps of 1250 lm: 2.5 klm.
  f.temp.Write("source/lum30.ies",
               "IESNA:LM-63-2002\nTILT=NONE\n2 1250 1 3 1 1 2 0.5 0.5 0.1\n1 1 60\n0 45 90\n0\n100 80 10\n");
  auto tab = f.Tab(true, "IES");
  ASSERT_FALSE(tab->ChooseFile("lum30.ies"));
  tab->fields.SetSource("NEWLAMP");
  tab->fields.SetWattage("40");
  EXPECT_TRUE(tab->fields.flux.enabled);
  EXPECT_EQ(tab->fields.Number(tab->fields.flux), 2.5f);
  // A lamp the catalogue holds keeps the catalogue's flux.
  tab->fields.ClickLamp("SON-T - 150 ");
  EXPECT_EQ(tab->fields.Number(tab->fields.flux), std::stof(f.Q("SELECT dFlux FROM hvLamp WHERE cSource = 'SON-T'")));
  // The new lamp is written with the file's flux.
  tab->fields.SetType("Road");
  tab->fields.SetProtector("Glass");
  tab->fields.SetReflector("R1");
  tab->fields.SetSetting("S1");
  tab->fields.SetSource("NEWLAMP");
  tab->fields.SetWattage("40");
  tab->fields.SetLDF("0.9");
  ASSERT_TRUE(tab->ImportEnabled());
  tab->Import();
  EXPECT_EQ(f.Q("SELECT dFlux FROM hvLamp WHERE cSource = 'NEWLAMP'"), "2.5");
}

// An absolute file (lumens -1) proposes the flux its intensities integrate
// to whatever lamp goes with it, and says so; a catalogue lamp whose flux
// takes the place of what a relative file states is said as well.
TEST(KeeperImportTab, TheFilesFluxIsProposedAndNeverReplacedWithoutAWord) {
  TabFixture f;
  // Turned about the vertical: 1000 cd from 0 to 60 degrees, 400 cd at 90
  // (500 and 200 times the multiplier 2). Zones 0-60 and 60-90:
  // 2 pi (1 - 0.5) 1000 + 2 pi (0.5 - 0) 700 = 1700 pi lm = 5.340708 klm.
  f.temp.Write("source/abs.ies",
               "IESNA:LM-63-2002\nTILT=NONE\n1 -1 2 3 1 1 2 0.5 0.5 0\n1 1 30\n0 60 90\n0\n500 500 200\n");
  const QString own = "Absolute photometry: the luminaire gives its own flux, 5.341 klm, whatever its lamp.";
  for (bool maintainer : {true, false}) {
    SCOPED_TRACE(maintainer ? "maintainer" : "user");
    auto tab = f.Tab(maintainer, "IES");
    ASSERT_FALSE(tab->ChooseFile("abs.ies"));
    ASSERT_TRUE(tab->fields.fileFlux);
    EXPECT_NEAR(*tab->fields.fileFlux, 1.7 * 3.14159265358979, 1e-6);
    EXPECT_EQ(tab->fields.flux.text, "5.340708");
    EXPECT_EQ(tab->MessageLine(), own);
    // A lamp of the list (the only way outside maintainer mode) does not
    // take the luminaire's place: its 15 klm stay the lamp's.
    tab->fields.ClickLamp("SON-T - 150 ");
    EXPECT_EQ(tab->fields.flux.text, "5.340708");
    EXPECT_FALSE(tab->fields.flux.enabled);
    EXPECT_EQ(tab->MessageLine(), own);
    tab->Clear();
    EXPECT_EQ(tab->MessageLine(), "");
  }
  // A relative file stating the lamp's own flux needs no word; one stating
  // another flux is told the catalogue's lamp is used.
  f.temp.Write("source/lum15.ies",
               "IESNA:LM-63-2002\nTILT=NONE\n1 15000 1 3 1 1 2 0.5 0.5 0.1\n1 1 150\n0 45 90\n0\n100 80 10\n");
  f.temp.Write("source/lum12.ies",
               "IESNA:LM-63-2002\nTILT=NONE\n1 12500 1 3 1 1 2 0.5 0.5 0.1\n1 1 150\n0 45 90\n0\n100 80 10\n");
  auto tab = f.Tab(false, "IES");
  ASSERT_FALSE(tab->ChooseFile("lum15.ies"));
  EXPECT_EQ(tab->MessageLine(), "");
  tab->fields.ClickLamp("SON-T - 150 ");
  EXPECT_EQ(tab->MessageLine(), "");
  ASSERT_FALSE(tab->ChooseFile("lum12.ies"));
  tab->fields.ClickLamp("SON-T - 150 ");
  EXPECT_EQ(tab->MessageLine(), "The file states 12.500 klm; the catalogue's lamp SON-T 150 W has 15.000 klm, which is used.");
}

// In maintainer mode a new lamp takes the flux typed for it; the luminaire of
// an absolute file keeps its own, and the note tells both apart, with the
// manager's decimal separator. A lamp the catalogue holds is never changed.
TEST(KeeperImportTab, AnAbsoluteFilesFluxTypedForANewLampIsTheLampsOnly) {
  TabFixture f;
  // 3500 cd over the lower half: 2 pi x 3500 = 7000 pi lm = 21.99115 klm.
  f.temp.Write("source/abs7000.ies", hvtest::ReadAll(HV_TEST_DATA "/catalog/absolute_7000pi_lm.ies"));
  auto tab = std::make_unique<ImportFilesModel>(f.connection, f.texts, true, f.places, QLatin1Char(','));
  ASSERT_FALSE(tab->FillFormats());
  int ies = 0;
  while (ies < static_cast<int>(tab->formats.size()) && tab->formats[ies].cID != std::string("IES")) ++ies;
  tab->ChooseFormat(ies);
  tab->SetFolder(f.Folder("source"));
  ASSERT_FALSE(tab->ChooseFile("abs7000.ies"));
  tab->fields.SetType("Road");
  tab->fields.SetProtector("Glass");
  tab->fields.SetReflector("R1");
  tab->fields.SetSetting("S1");
  tab->fields.SetSource("NEWLED");
  tab->fields.SetWattage("40");
  EXPECT_TRUE(tab->fields.flux.enabled);
  EXPECT_EQ(tab->fields.flux.text, "21,99115");
  EXPECT_EQ(tab->MessageLine(), "Absolute photometry: the luminaire gives its own flux, 21,991 klm, whatever its lamp.");
  tab->fields.SetFlux("6");
  tab->fields.SetLDF("0,9");
  EXPECT_EQ(tab->MessageLine(),
            "Absolute photometry: the luminaire gives its own flux, 21,991 klm, whatever its lamp; the 6,000 klm "
            "typed is only the flux of the new lamp.");
  ASSERT_TRUE(tab->ImportEnabled());
  tab->Import();
  EXPECT_EQ(f.Q("SELECT dFlux FROM hvLamp WHERE cSource = 'NEWLED'"), "6.0");
  const std::string held = f.Q("SELECT dFlux FROM hvLamp WHERE cSource = 'SON-T' AND nWattage = 150");
  tab->fields.ClickLamp("SON-T - 150 ");
  EXPECT_EQ(tab->fields.flux.text, "21,99115");
  tab->Import();
  EXPECT_EQ(f.Q("SELECT dFlux FROM hvLamp WHERE cSource = 'SON-T' AND nWattage = 150"), held);
  EXPECT_EQ(f.Q("SELECT cSource || ' ' || nWattage FROM hvFixture WHERE cMatrix = 'abs7000' AND nFmt = 3"),
            "SON-T 150");
}

TEST(KeeperImportTab, TiltRefusalKeepsImportClosedUntilAnotherFile) {
  TabFixture f;
  auto tab = f.Tab(true, "IES");
  ASSERT_FALSE(tab->ChooseFile("bad.ies"));
  EXPECT_EQ(tab->message, "!! Bad file , TILT=NONE required !!");
  EXPECT_FALSE(tab->mandatoryEnabled);
  f.FillMandatory(*tab);
  EXPECT_FALSE(tab->ImportEnabled());

  ASSERT_FALSE(tab->ChooseFile("lum1.ies"));
  EXPECT_EQ(tab->description.size(), 5);
  EXPECT_EQ(tab->message, "");
  f.FillMandatory(*tab);
  EXPECT_TRUE(tab->ImportEnabled());
  tab->Import();
  EXPECT_EQ(tab->message, "!! Imported Successfully !!");
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvFixture WHERE cMatrix = 'lum1' AND nFmt = 3"), "1");
  EXPECT_TRUE(fs::exists(f.temp.Path() / "IES" / "lum1.ies"));
  tab->ImportLostFocus();
  EXPECT_EQ(tab->message, "");
}

// A CIBSE file's laboratory inclination fills the field, rounded to whole
// degrees, when the field would take it typed; beyond its -90 to 90 degrees
// (or beyond any whole number) the file is refused, naming it and the range.
TEST(KeeperImportTab, ACibseInclinationTheFieldWouldRefuseRefusesTheFile) {
  TabFixture f;
  hv::testing::ScriptedPresenter presenter;
  struct Case {
    const char* inclination;
    const char* field;  // empty: refused
  };
  const Case cases[] = {{"15", "15"},   {"-90", "-90"}, {"90", "90"},  {"89.6", "90"}, {"-90.4", "-90"},
                        {"90.6", ""},   {"91", ""},     {"-91", ""},   {"1e6", ""},    {"3e31", ""},
                        {"033333333333333333333333333333333", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inclination);
    f.temp.Write("source/lum.cib", keeper_test::CibseInclinedAt(c.inclination));
    auto tab = f.Tab(true, "CIB");
    if (!*c.field) presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    const auto refused = tab->ChooseFile("lum.cib");
    if (*c.field) {
      ASSERT_FALSE(refused) << refused->toStdString();
      EXPECT_EQ(tab->fields.incLabo.text, c.field);
    } else {
      ASSERT_TRUE(refused);
      // The box says it, as an error.
      EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, *refused);
      EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().icon, hv::widgets::MessageIcon::Error);
      EXPECT_TRUE(refused->contains("lum.cib")) << refused->toStdString();
      EXPECT_TRUE(refused->contains("-90 to 90")) << refused->toStdString();
    }
  }
}

TEST(KeeperImportTab, MatPostsAndTheLockRule) {
  TabFixture f;
  auto tab = f.Tab(false, "MAT");
  ASSERT_FALSE(tab->ChooseFile("123456.mat"));
  EXPECT_EQ(tab->fields.matNumber, "123456");
  EXPECT_EQ(tab->posts, QStringList{"XY"});
  EXPECT_EQ(tab->description, QStringList{f.texts.Text(1487)});

  tab->ChoosePost("XY");  // the maker's row
  EXPECT_EQ(tab->fields.type.text, "Road");
  EXPECT_TRUE(tab->locked);
  EXPECT_FALSE(tab->ClearEnabled());
  EXPECT_FALSE(tab->ImportEnabled());

  tab->ChoosePost("AB");  // a new post
  EXPECT_FALSE(tab->locked);
  f.FillMandatory(*tab);
  // An optional field that is no number is refused by its name, nothing written.
  tab->fields.length.text = "long";
  hv::testing::ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  tab->Import();
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text,
            "Length: \"long\" is not a number; it takes a number from 0 to 1000000. Nothing was written.");
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvFixture WHERE cMatrix = '123456AB'"), "0");
  EXPECT_FALSE(fs::exists(f.temp.Path() / "MAT" / "123456.mat"));
  // Left empty, it is written as 0.
  tab->fields.length.text = "";
  tab->Import();
  EXPECT_EQ(tab->message, "!! Imported Successfully !!");
  EXPECT_EQ(tab->posts, QStringList({"XY", "AB"}));
  EXPECT_EQ(f.Q("SELECT nCompetitor || ' ' || dLength FROM hvFixture WHERE cMatrix = '123456AB'"), "1 0.0");
  EXPECT_TRUE(fs::exists(f.temp.Path() / "MAT" / "123456.mat"));
}

TEST(KeeperImportTab, FileChoosersAndForgottenPaths) {
  TabFixture f;
  hv::testing::ScriptedPresenter presenter;
  auto tab = f.Tab(true, "IES");
  ASSERT_FALSE(tab->ChooseFile("lum20.IES"));
  EXPECT_EQ(tab->fields.picture.text, "park.jpg");

  presenter.AnswerFile(f.Folder("source") + "p.png");
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  tab->ChoosePicture();
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().title, "Error when opening picture");
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, "File with bad Extension");
  EXPECT_EQ(tab->fields.picture.text, "park.jpg");

  presenter.AnswerFile(std::nullopt);
  tab->ChooseCatalog();
  EXPECT_EQ(tab->fields.catalog.text, "");

  presenter.AnswerFile(f.Folder("source") + "p.jpg");
  tab->ChoosePicture();
  EXPECT_EQ(tab->fields.picture.path, f.Folder("source") + "p.jpg");
  tab->Clear();
  EXPECT_TRUE(tab->fields.picture.path.isEmpty());

  // A default picture chosen while the picture is empty names both; one copy.
  ASSERT_FALSE(tab->ChooseFile("lum1.ies"));
  presenter.AnswerFile(f.Folder("source") + "p.jpg");
  tab->ChooseDefPicture();
  EXPECT_EQ(tab->fields.picture.text, "p.jpg");
  EXPECT_TRUE(tab->fields.picture.path.isEmpty());
  f.FillMandatory(*tab);
  tab->Import();
  EXPECT_EQ(tab->message, "!! Imported Successfully !!");
  EXPECT_EQ(keeper_test::ReadText(f.temp.Path() / "pictures" / "p.jpg"), "jpg");
}

TEST(KeeperImportTab, DatabaseAndCopyFailuresAreBoxes) {
  TabFixture f;
  hv::testing::ScriptedPresenter presenter;
  auto tab = f.Tab(true, "IES");
  ASSERT_FALSE(tab->ChooseFile("lum1.ies"));
  f.FillMandatory(*tab);
  tab->fields.SetType(QString(26, 'T'));
  tab->fields.SetProtector("Glass");
  tab->fields.SetReflector("R1");
  tab->fields.SetSetting("S1");
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  tab->Import();
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().title, "Error when importing files in the database");
  EXPECT_EQ(tab->message, "");

  // The format's folder lies under a plain file: nothing can be copied there,
  // so nothing is written and the box names the folder.
  f.temp.Write("plain", "x");
  f.places.matrixFolders[2] = QString::fromStdString((f.temp.Path() / "plain" / "IES").string() + "/");
  tab->SetPlaces(f.places);
  tab->fields.SetType("Road");
  tab->fields.SetProtector("Glass");
  tab->fields.SetReflector("R1");
  tab->fields.SetSetting("S1");
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  tab->Import();
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().title, "Error when copying files in the good path");
  EXPECT_TRUE(presenter.Last<hv::widgets::MessageRequest>().text.contains(QStringLiteral("plain/IES")))
      << presenter.Last<hv::widgets::MessageRequest>().text.toStdString();
  EXPECT_EQ(tab->message, "");
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvFixture WHERE cMatrix = 'lum1' AND nFmt = 3"), "0");
}

// The widgets over the model: a search shown in both inner tabs, the keys the
// fields take, and the mode learnt after the tab was made.
void Type(QWidget* w, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
}

TEST(KeeperImportTabWidgets, ASearchShowsInBothInnerTabs) {
  TabFixture f;
  hv::keeper::TabImportFiles tab(f.connection, f.texts);
  tab.Start(true, f.places);
  ASSERT_FALSE(tab.FillFormats());
  emit tab.FormatList().activated(2);  // IES
  tab.SetFolder(f.Folder("source"));
  auto* files = tab.findChild<QListWidget*>("flbMatPathImpFiles");
  ASSERT_EQ(files->count(), 3);
  emit files->itemClicked(files->item(2));  // lum20.IES
  EXPECT_EQ(tab.findChild<QComboBox*>("txtType")->currentText(), "Park");
  EXPECT_EQ(tab.Source().currentText(), "CDO");
  EXPECT_EQ(tab.Wattage().text(), "70");
  EXPECT_FALSE(tab.findChild<QLineEdit*>("txtFlux")->isEnabled());
  EXPECT_EQ(tab.findChild<QLineEdit*>("txtPicture")->text(), "park.jpg");
  EXPECT_EQ(tab.findChild<QComboBox*>("cboIP")->currentIndex(), 2);
  // Flags 5: the first and the third category.
  auto* categories = tab.findChild<hv::widgets::CheckList*>("lstCatImport");
  ASSERT_GE(categories->count(), 3);
  EXPECT_EQ(categories->Checked(0).value_or(false), true);
  EXPECT_EQ(categories->Checked(1).value_or(true), false);
  EXPECT_EQ(categories->Checked(2).value_or(false), true);
  EXPECT_TRUE(tab.ImportButton().isEnabled());

  ASSERT_FALSE(hv::keeper::ApplyCaptionTable(tab, f.texts));
  tab.resize(900, 520);
  tab.InnerTabs().setCurrentIndex(0);
  keeper_test::SavePicture(tab, "keeper_import_files_mandatory.png");
  tab.InnerTabs().setCurrentIndex(1);
  keeper_test::SavePicture(tab, "keeper_import_files_optional.png");

  // Clear through its button: the lists refilled, the fields empty.
  tab.findChild<QPushButton*>("cmdClear")->click();
  EXPECT_EQ(tab.findChild<QComboBox*>("txtType")->currentText(), "");
}

TEST(KeeperImportTabWidgets, KeysTheFieldsTake) {
  TabFixture f;
  hv::keeper::TabImportFiles tab(f.connection, f.texts);
  tab.Start(false, f.places);
  ASSERT_FALSE(tab.FillFormats());
  emit tab.FormatList().activated(2);
  tab.SetFolder(f.Folder("source"));
  auto* files = tab.findChild<QListWidget*>("flbMatPathImpFiles");
  emit files->itemClicked(files->item(1));  // lum1.ies, not in the catalogue
  emit tab.Source().activated(tab.Source().findText("SON-T - 150 "));
  EXPECT_EQ(tab.Source().currentText(), "SON-T");
  // Outside maintainer mode the source takes no key, Delete included.
  Type(tab.Source().lineEdit(), Qt::Key_A, "A");
  Type(tab.Source().lineEdit(), Qt::Key_Delete);
  Type(tab.Source().lineEdit(), Qt::Key_Backspace);
  EXPECT_EQ(tab.Source().currentText(), "SON-T");
  EXPECT_EQ(tab.Model().fields.source.text, "SON-T");
  EXPECT_FALSE(tab.Wattage().isEnabled());
  EXPECT_TRUE(tab.Competitor().isHidden());
  EXPECT_TRUE(tab.Competitor().isChecked());

  // The combo boxes refuse the apostrophe; typing runs the handlers.
  QLineEdit* type = tab.findChild<QComboBox*>("txtType")->lineEdit();
  type->setFocus();
  for (const char* c : {"R", "'", "d"}) Type(type, 0, QString::fromLatin1(c));
  EXPECT_EQ(type->text(), "Rd");
  EXPECT_EQ(tab.Model().fields.type.text, "Rd");

  // The mode learnt after the tab was made.
  tab.Start(true, f.places);
  EXPECT_TRUE(tab.Wattage().isEnabled());
  EXPECT_FALSE(tab.Competitor().isHidden());
  EXPECT_FALSE(tab.Competitor().isChecked());
  Type(tab.Source().lineEdit(), Qt::Key_X, "X");
  EXPECT_EQ(tab.Model().fields.source.text, "SON-TX");

  // A MAT post holds two characters.
  emit tab.FormatList().activated(0);
  tab.SetFolder(f.Folder("source"));
  emit files->itemClicked(files->item(0));  // 123456.mat
  EXPECT_FALSE(tab.Post().isHidden());
  for (const char* c : {"A", "B", "C"}) Type(tab.Post().lineEdit(), 0, QString::fromLatin1(c));
  EXPECT_EQ(tab.Post().currentText(), "AB");
  EXPECT_EQ(tab.Model().post, "AB");
}

}  // namespace
