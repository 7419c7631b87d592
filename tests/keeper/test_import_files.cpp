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
#include <vector>

#include "catalog/keeper/frm_main.h"
#include "catalog/keeper/import_files.h"
#include "catalog/keeper/tab_import_files.h"
#include "platform/widgets/small_controls.h"
#include "keeper_test_util.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using hv::keeper::ImportFields;
using hv::keeper::ImportFilesModel;
using hv::keeper::ModelField;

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
  // Left empty, it is written empty: the empty state is not 0.
  tab->fields.length.text = "";
  tab->Import();
  EXPECT_EQ(tab->message, "!! Imported Successfully !!");
  EXPECT_EQ(tab->posts, QStringList({"XY", "AB"}));
  EXPECT_EQ(f.Q("SELECT nCompetitor || ' ' || coalesce(dLength, 'none') FROM hvFixture WHERE cMatrix = '123456AB'"),
            "1 none");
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

// Every number field of Import Files reads what was typed by the shared field
// rules: a text it takes is stored as typed (a single for the decimal fields,
// as the catalogue keeps them), one it does not take is refused by the
// field's name and what it takes before anything is written. A whole-number
// field takes no separator at all, "15.0" included, as in the main program.
// The stored singles: 16777.217 is kept as 16777.216796875, the nearest
// single (2^-9 apart there); 0.9 as 0.899999976158142.
TEST(KeeperImportTab, EveryNumberFieldStoresWhatItTakesAndRefusesTheRestByName) {
  enum Field { Wattage, Flux, Ldf, Inclination, FlashedArea, Length, Width, Height };
  struct Where {
    const char* caption;
    const char* stored;  // the query of the value written
  };
  const Where where[] = {
      {"Wattage", "SELECT nWattage FROM hvFixture WHERE cMatrix = 'lum40'"},
      {"Flux (klm)", "SELECT dFlux FROM hvLamp WHERE cSource = 'NEWLAMP'"},
      {"LDF", "SELECT dLDF FROM hvLamp WHERE cSource = 'NEWLAMP'"},
      {"Lab. Inclination", "SELECT nIncLabo FROM hvFixture WHERE cMatrix = 'lum40'"},
      {"Flashed Area", "SELECT coalesce(dFlashedArea, 'none') FROM hvFixture WHERE cMatrix = 'lum40'"},
      {"Length", "SELECT coalesce(dLength, 'none') FROM hvFixture WHERE cMatrix = 'lum40'"},
      {"Width", "SELECT coalesce(dWidth, 'none') FROM hvFixture WHERE cMatrix = 'lum40'"},
      {"Height", "SELECT coalesce(dHeight, 'none') FROM hvFixture WHERE cMatrix = 'lum40'"},
  };
  const QString mandatory = "Choose a photometric file in the list and fill in the mandatory fields before importing.";
  const QString watts = " it takes a whole number from 1 to 100000 W. Nothing was written.";
  const QString klm = " it takes a number above 0, up to 300 klm. Nothing was written.";
  const QString ldf = " it takes a number above 0, up to 1. Nothing was written.";
  const QString degrees = " it takes a whole number from -90 to 90\u00b0. Nothing was written.";
  const QString size = " it takes a number from 0 to 1000000. Nothing was written.";
  struct Case {
    Field field;
    const char* typed;
    const char* stored;  // empty: refused
    QString says;
  };
  std::vector<Case> cases = {
      {Wattage, "15", "15", ""},
      {Wattage, "15.0", "", "Wattage: 15.0 has decimals;" + watts},
      {Wattage, "22.5", "", "Wattage: 22.5 has decimals;" + watts},
      {Wattage, "abc", "", "Wattage: \"abc\" is not a number;" + watts},
      {Wattage, "16777.217", "", "Wattage: 16777.217 has decimals;" + watts},
      {Wattage, "", "", mandatory},
      {Flux, "15", "15.0", ""},
      {Flux, "15.0", "15.0", ""},
      {Flux, "22.5", "22.5", ""},
      {Flux, "abc", "", "Flux (klm): \"abc\" is not a number;" + klm},
      {Flux, "16777.217", "", "Flux (klm): 16777.217 is out of range;" + klm},
      {Flux, "", "", mandatory},
      {Flux, "0.0005", "", "Flux (klm): 0.0005 has more than 3 decimals;" + klm},
      {Flux, "15,5", "",
       "Flux (klm): \"15,5\" is not a number; it takes a number above 0, up to 300 klm. The decimal separator is "
       "\u201c.\u201d. Nothing was written."},
      {Ldf, "15", "", "LDF: 15 is out of range;" + ldf},
      {Ldf, "15.0", "", "LDF: 15.0 is out of range;" + ldf},
      {Ldf, "22.5", "", "LDF: 22.5 is out of range;" + ldf},
      {Ldf, "abc", "", "LDF: \"abc\" is not a number;" + ldf},
      {Ldf, "16777.217", "", "LDF: 16777.217 is out of range;" + ldf},
      {Ldf, "", "", mandatory},
      {Ldf, "0.875", "", "LDF: 0.875 has more than 2 decimals;" + ldf},
      {Inclination, "15", "15", ""},
      {Inclination, "15.0", "", "Lab. Inclination: 15.0 has decimals;" + degrees},
      {Inclination, "22.5", "", "Lab. Inclination: 22.5 has decimals;" + degrees},
      {Inclination, "abc", "", "Lab. Inclination: \"abc\" is not a number;" + degrees},
      {Inclination, "16777.217", "", "Lab. Inclination: 16777.217 has decimals;" + degrees},
      {Inclination, "", "", "Lab. Inclination is empty;" + degrees},
  };
  for (Field dimension : {FlashedArea, Length, Width, Height}) {
    const QString name = where[dimension].caption;
    cases.push_back({dimension, "15", "15.0", ""});
    cases.push_back({dimension, "15.0", "15.0", ""});
    cases.push_back({dimension, "22.5", "22.5", ""});
    cases.push_back({dimension, "abc", "", name + ": \"abc\" is not a number;" + size});
    cases.push_back({dimension, "16777.217", "16777.216796875", ""});
    cases.push_back({dimension, "", "none", ""});  // the empty state, not 0
  }
  cases.push_back({Length, "0.0005", "", "Length: 0.0005 has more than 3 decimals;" + size});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(where[c.field].caption) + " '" + c.typed + "'");
    TabFixture f;
    f.temp.Write("source/lum40.ies", "IESNA:LM-63-2002\nTILT=NONE\n1\n2\n3\n");
    hv::testing::ScriptedPresenter presenter;
    auto tab = f.Tab(true, "IES");
    ASSERT_FALSE(tab->ChooseFile("lum40.ies"));
    ImportFields& fields = tab->fields;
    fields.SetType("Road");
    fields.SetProtector("Glass");
    fields.SetReflector("R1");
    fields.SetSetting("S1");
    fields.SetSource("NEWLAMP");
    fields.SetWattage(c.field == Wattage ? c.typed : "40");
    fields.SetFlux(c.field == Flux ? c.typed : "6");
    fields.SetLDF(c.field == Ldf ? c.typed : "0.9");
    ModelField* typed[] = {nullptr, nullptr, nullptr, &fields.incLabo, &fields.flashedArea,
                           &fields.length, &fields.width, &fields.height};
    if (typed[c.field]) typed[c.field]->text = c.typed;
    const std::string before = keeper_test::ReadText(f.db);
    if (!*c.stored) presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
    tab->Import();
    if (*c.stored) {
      EXPECT_EQ(tab->message, "!! Imported Successfully !!");
      EXPECT_EQ(f.Q(where[c.field].stored), c.stored);
    } else {
      ASSERT_EQ(presenter.Pending(), 0u);
      EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text, c.says);
      EXPECT_EQ(keeper_test::ReadText(f.db), before);
      EXPECT_NE(tab->message, "!! Imported Successfully !!");
    }
  }
}

// A row imported again with nothing touched is written back as it was, to
// the bit: its length of 16777.217 (a single of 16777.216796875) shows as
// "16777.217", which gives that single back, not as "16777.22", which would
// store 16777.220703125; a height of more decimals than the field takes
// typed, and an empty width, go back as they are.
TEST(KeeperImportTab, AnImportWithNothingTouchedWritesTheSameRow) {
  TabFixture f;
  f.temp.Write("source/lum40.ies", "IESNA:LM-63-2002\nTILT=NONE\n1\n2\n3\n");
  // The catalogue keeps singles: 16777.217, 1234.5678 and 0.1 as the singles nearest them.
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(f.db.c_str(), &h), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(h,
                         "INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage,"
                         " cSetting, cLongSetting, cMatrix, nFmt, nIncLabo, cPicture, cPictureDefault, cCatalog,"
                         " cComment, dLength, dWidth, dHeight, dFlashedArea, nIP, nFlags) VALUES (1, 'Park',"
                         " 'Opal', 'R6', 'CDO', 70, 'S4', 'long', 'lum40', 3, 15, 'a.jpg', 'b.jpg', 'c.pdf',"
                         " 'd.rtf', 16777.216796875, NULL, 1234.5677490234375, 0.100000001490116119384765625, 3, 5)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(h);
  const std::string columns =
      "SELECT quote(nID) || '|' || quote(nCompetitor) || '|' || quote(cType) || '|' || quote(cProtector) || '|' ||"
      " quote(cReflector) || '|' || quote(cSource) || '|' || quote(nWattage) || '|' || quote(cSetting) || '|' ||"
      " quote(cLongSetting) || '|' || quote(cMatrix) || '|' || quote(nFmt) || '|' || quote(nIncLabo) || '|' ||"
      " quote(cPicture) || '|' || quote(cPictureDefault) || '|' || quote(cCatalog) || '|' || quote(cComment) ||"
      " '|' || quote(dLength) || '|' || quote(dWidth) || '|' || quote(dHeight) || '|' || quote(dFlashedArea) || '|' ||"
      " quote(nIP) || '|' || quote(nFlags) FROM hvFixture WHERE cMatrix = 'lum40'";
  const std::string row = f.Q(columns);
  const std::string lamps = f.Q("SELECT group_concat(cSource || nWattage || dFlux || dLDF || nFlags) FROM hvLamp");
  ASSERT_FALSE(row.empty());
  auto tab = f.Tab(false, "IES");
  ASSERT_FALSE(tab->ChooseFile("lum40.ies"));
  const ImportFields& fields = tab->fields;
  EXPECT_EQ(fields.length.text, "16777.217");
  EXPECT_EQ(fields.width.text, "");
  EXPECT_EQ(fields.height.text, "1234.5677");
  EXPECT_EQ(fields.flashedArea.text, "0.1");
  EXPECT_EQ(fields.incLabo.text, "15");
  EXPECT_EQ(fields.wattage.text, "70");
  EXPECT_EQ(fields.flux.text, "6.6");
  ASSERT_TRUE(tab->ImportEnabled());
  tab->Import();
  EXPECT_EQ(tab->message, "!! Imported Successfully !!");
  EXPECT_EQ(f.Q(columns), row);
  EXPECT_EQ(f.Q("SELECT group_concat(cSource || nWattage || dFlux || dLDF || nFlags) FROM hvLamp"), lamps);

  // Typed as shown, the length is the same single; typed with two decimals, another.
  tab->fields.length.text = "16777.22";
  tab->Import();
  EXPECT_EQ(f.Q("SELECT quote(dLength) FROM hvFixture WHERE cMatrix = 'lum40'"), "16777.220703125");
  tab->fields.length.text = "16777.217";
  tab->Import();
  EXPECT_EQ(f.Q(columns), row);
}

}  // namespace
