// The catalogue and photometry procedures on a fixture catalogue made from
// tests/data/services/catalogue.sql, the reflection table and photometric
// files of tests/data, and the luminaire browser (a recording stand-in for the
// order of the set-up, the real control for the whole of it).
#include <QComboBox>
#include <QDir>

#include <gtest/gtest.h>
#include "support/qt_print.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog_test_util.h"
#include "catalog/db/catalog_db.h"
#include "controls/browser/properties_browser.h"
#include "controls/photometric/polardiagram.h"
#include "engine/core/setting.h"
#include "engine/settings_fixture.h"
#include "selection/matrix_browser.h"
#include "support/temp_folder.h"
#include "varizove/services/app_state.h"
#include "varizove/services/catalogue_procedures.h"
#include "tests/support/picture_check.h"

namespace {

namespace fs = std::filesystem;
using namespace mdlGlobal;
using hv::selection::hvFixtureManager;

const fs::path kData(HV_TEST_DATA);

// A folder as the engine's settings take it, ending in "/".
hv::Text FolderText(const fs::path& folder) {
  // The path goes through a UTF-8 QString because the engine's text is UTF-16; the slash is added
  // before the conversion.
  return hv::Text(QString::fromStdString(folder.string() + "/").toStdU16String());
}

// GoogleTest builds a new fixture object for each test, so rows that one test inserts into the
// catalogue don't reach the next. Members are destroyed in reverse order: manager_ gives up its
// reference to the open catalogue before dir_, the folder holding the file, goes, and engine_ goes
// last.
class CatalogueProcedures : public ::testing::Test {
 protected:
  // Fatal ASSERT_ macros can't be used in a constructor, so a failed step here is recorded and the
  // remaining steps and the test body still run.
  CatalogueProcedures() {
    catalogue_ = dir_.File("Fixture.db");
    EXPECT_TRUE(hv::catalog::CreateCatalogue(catalogue_).ok());
    // Exec answers with an error text, empty on success. The rows go in before the manager opens
    // the file.
    EXPECT_EQ(catalog_test::Exec(catalogue_, catalog_test::ReadText(kData / "services" / "catalogue.sql")), "");
    manager_ = std::make_shared<hvFixtureManager>();
    EXPECT_TRUE(manager_->OpenDatabase(catalogue_));
    // The engine's reflection table (Q0 0.07) as W9 and as C1, which the
    // catalogue also holds (Qo 0.1).
    const fs::path road = dir_.Path() / "road";
    fs::create_directory(road);
    // Both files are copies of one table, so the Qo tells which source answered for C1: 0.1 means
    // the catalogue, 0.07 the file.
    for (const char* name : {"W9.typ", "C1.typ"}) fs::copy_file(kData / "calculation" / "rtable.typ", road / name);
    EXPECT_TRUE(hv::EngineSetting().MatrixPath(hv::hvROADFormat, FolderText(road)).ok());
  }

  // A manager whose catalogue holds no row of its own.
  std::shared_ptr<hvFixtureManager> EmptyManager() {
    // This is a second file beside Fixture.db, so a test can use it together with manager_ without
    // disturbing the stored rows.
    const std::string path = dir_.File("Empty.db");
    EXPECT_TRUE(hv::catalog::CreateCatalogue(path).ok());
    auto manager = std::make_shared<hvFixtureManager>();
    EXPECT_TRUE(manager->OpenDatabase(path));
    return manager;
  }
  // A manager that tried a file which is no catalogue.
  std::shared_ptr<hvFixtureManager> Unreadable() {
    // The failed open is expected, and the manager is handed out all the same, so the procedures
    // meet an object whose catalogue can't be queried.
    auto manager = std::make_shared<hvFixtureManager>();
    EXPECT_FALSE(manager->OpenDatabase(dir_.Write("Broken.db", "not a database")));
    return manager;
  }

  hvtest::SettingsScope engine_;
  hvtest::TempFolder dir_;
  std::string catalogue_;
  std::shared_ptr<hvFixtureManager> manager_;
};

QStringList Items(const QComboBox& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
  return items;
}

// The order counts: the combo box tests expect indexes into this list, such as 1 for C1 and 2 for
// N'7. R3 is listed although it has no Qo, so filling a list doesn't depend on that value.
const QStringList kStoredTables = {"R2", "C1", "N'7", "R3"};

// --- Reflection tables ---

TEST_F(CatalogueProcedures, QoFromTheCatalogueThenFromTheEnginesTable) {
  struct Case {
    const char* number;
    bool found;
    float qo;
  } cases[] = {
      {"R2", true, 0.07f},
      {"c1", true, 0.1f},    // the catalogue's C1 before the file C1.typ
      {"n'7", true, 0.09f},  // an apostrophe is part of the number
      {"W9", true, 0.07f},   // only the engine's file knows it
      {"X5", false, 0.0f},   // neither
      {"", false, 0.0f},     // not the first table of the catalogue
  };
  for (const Case& c : cases) {
    // The preset 42 shows that the procedure writes Qo even when it answers false: an unknown
    // number such as X5 must come back as 0. The next test covers the failures that leave the
    // value alone.
    float qo = 42.0f;
    EXPECT_EQ(RTableQo(*manager_, c.number, qo), c.found) << c.number;
    EXPECT_FLOAT_EQ(qo, c.qo) << c.number;
  }
}

// Here the look-up itself fails, unlike a number that is merely unknown. W9.typ lies in the
// engine's folder, yet W9 isn't found through a broken or unopened catalogue, so the engine's file
// is consulted only after the catalogue could be asked.
TEST_F(CatalogueProcedures, AFailedLookUpLeavesQoAsItWas) {
  float qo = 42.0f;
  EXPECT_FALSE(RTableQo(*manager_, "R3", qo));  // the catalogue's table has no Qo
  EXPECT_FALSE(RTableQo(*Unreadable(), "W9", qo));
  EXPECT_FALSE(RTableQo(hvFixtureManager(), "W9", qo));
  EXPECT_EQ(qo, 42.0f);
}

TEST_F(CatalogueProcedures, FillRTablesChoosesTheDefaultLetterCaseAside) {
  struct Case {
    const char* rTableByDefault;
    // Index the combo box must end on. An empty default takes the first entry, 0. Z1 matches
    // nothing and gives -1, and so does R, although R2 and R3 begin with it: the whole number has
    // to match.
    int chosen;
  } cases[] = {{"c1", 1}, {"N'7", 2}, {"", 0}, {"Z1", -1}, {"R", -1}};
  for (const Case& c : cases) {
    QComboBox list;
    // An entry already there proves that the fill replaces the list and doesn't append to it.
    list.addItem("former");
    FillRTables(list, *manager_, c.rTableByDefault);
    EXPECT_EQ(Items(list), kStoredTables) << c.rTableByDefault;
    EXPECT_EQ(list.currentIndex(), c.chosen) << c.rTableByDefault;
  }
}

TEST_F(CatalogueProcedures, FillRTablesEndsQuietly) {
  QComboBox list;
  list.addItem("former");
  // With an empty default a filled list would select entry 0; with no rows there is no such entry,
  // so the index stays at -1.
  FillRTables(list, *EmptyManager(), "");
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.currentIndex(), -1);

  list.addItem("former");
  FillRTables(list, *Unreadable(), "");
  EXPECT_EQ(list.count(), 0);

  // A table without a number ends the fill where it is; nothing is chosen.
  ASSERT_EQ(catalog_test::Exec(catalogue_, "INSERT INTO hvRTable VALUES (NULL, 0.05), ('Z9', 0.1)"), "");
  // The new rows come after R3. The one without a number stops the fill, so Z9 behind it isn't
  // added. The empty default would have chosen entry 0 after a complete fill; -1 shows that the
  // choice isn't reached.
  FillRTables(list, *manager_, "");
  EXPECT_EQ(Items(list), kStoredTables);
  EXPECT_EQ(list.currentIndex(), -1);
}

// The same fill for a row of the properties browser, addressed by its key or, in the last call, by
// its index 0. An empty catalogue must clear the items of the row, and a table without a number
// must end the list after the four stored ones.
TEST_F(CatalogueProcedures, FillRTableItemsReplacesTheRowsList) {
  hv::browser::PropertiesBrowser browser;
  ASSERT_TRUE(browser.Add(-1, 0, "RTABLE", "Table", 0, hv::browser::hvStatic, hv::browser::hvCombo).ok());
  ASSERT_TRUE(browser.AddItemList("RTABLE", "former").ok());
  FillRTableItems(browser, "RTABLE", *manager_);
  EXPECT_EQ(browser.Model().Row(0).Items, QVariantList({"R2", "C1", "N'7", "R3"}));

  FillRTableItems(browser, "NONE", *manager_);  // no such row: nothing happens
  FillRTableItems(browser, "RTABLE", *EmptyManager());
  EXPECT_TRUE(browser.Model().Row(0).Items.isEmpty());

  ASSERT_EQ(catalog_test::Exec(catalogue_, "INSERT INTO hvRTable VALUES (NULL, 0.05), ('Z9', 0.1)"), "");
  FillRTableItems(browser, 0, *manager_);
  EXPECT_EQ(browser.Model().Row(0).Items, QVariantList({"R2", "C1", "N'7", "R3"}));
}

// --- The browser's set-up ---

// Records what the procedures set, and the order of the calls.
struct RecordingBrowser {
  std::map<std::int32_t, QString> captions, pollution, cleaning;
  QString pictures;
  bool multiSelection = false;
  std::shared_ptr<hvFixtureManager> manager;
  std::vector<std::string> calls;

  // Captions are stored but not entered in calls, so the order checks say nothing about them. A
  // number given twice keeps its last text.
  void Ressource(std::int32_t id, const QString& text) { captions[id] = text; }
  void SetPollutionCategory(std::int32_t code, const QString& text) {
    calls.push_back("SetPollutionCategory");
    pollution[code] = text;
  }
  void SetCleaningCycle(std::int32_t code, const QString& text) {
    calls.push_back("SetCleaningCycle");
    cleaning[code] = text;
  }
  void PathOfPictures(const QString& folder) {
    calls.push_back("PathOfPictures");
    pictures = folder;
  }
  void MultiSelection(bool value) {
    calls.push_back("MultiSelection");
    multiSelection = value;
  }
  void FixtureManager(std::shared_ptr<hvFixtureManager> value) {
    calls.push_back("FixtureManager");
    manager = std::move(value);
  }
  void Initialization() { calls.push_back("Initialization"); }
};

// The keys are the codes handed to the browser and the texts are those of the UK language, which
// the fixture below loads.
const std::map<std::int32_t, QString> kPollution = {{1, "High"}, {2, "Medium"}, {3, "Low"}};
const std::map<std::int32_t, QString> kCleaning = {
    {1, "12 months"}, {2, "18 months"}, {3, "24 months"}, {4, "36 months"}};

class BrowserSetUp : public CatalogueProcedures {
 protected:
  // The base constructor has already prepared the catalogue. The language must be loaded before a
  // test calls the procedures, as their captions and category names are compared with its texts.
  BrowserSetUp() { EXPECT_TRUE(CreateUILanguage("UK", HV_BIN_DIR).ok()); }
  // By the time this runs the test body has ended, so its local browsers are destroyed before the
  // texts are released.
  ~BrowserSetUp() override { ReleaseTextObjects(); }
};

TEST_F(BrowserSetUp, InitMatrixBrowserSetsUpThenInitialisesOnce) {
  RecordingBrowser browser;
  InitMatrixBrowser(browser, true, "/pictures/", manager_);
  EXPECT_EQ(browser.pollution, kPollution);
  EXPECT_EQ(browser.cleaning, kCleaning);
  EXPECT_EQ(browser.pictures, "/pictures/");
  EXPECT_TRUE(browser.multiSelection);
  EXPECT_EQ(browser.manager, manager_);
  // This has to be fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(browser.calls.empty());
  // One call in total, and that one last, means that every recorded setter came before
  // Initialization. The order of the setters among themselves is left free.
  EXPECT_EQ(std::count(browser.calls.begin(), browser.calls.end(), "Initialization"), 1);
  EXPECT_EQ(browser.calls.back(), "Initialization");
}

TEST_F(BrowserSetUp, FillMaintenanceTextsGivesTheCaptionsByTheirNumbers) {
  RecordingBrowser browser;
  // The whole maps are compared, so a missing, an extra or a renumbered caption fails alike.
  // Caption 29 must arrive with its %1 still in place, since the flux isn't known at this point.
  FillMaintenanceTexts(browser);
  const std::map<std::int32_t, QString> expected = {
      {1, "Luminaire database"}, {2, "Lamp database"}, {3, "Luminaire file"}, {4, "Count"},
      {5, "Global MF"},          {6, "User LMF"},      {7, "User MF"},        {8, "Matrix number :"},
      {9, "Luminaire"},          {10, "Protector"},    {11, "Reflector"},     {12, "Source"},
      {13, "W"},                 {14, "Flux (klm)"},   {15, "LDF"},           {16, "Setting"},
      {17, "LMF"},               {18, "MF"},           {19, "Pollution category :"},
      {20, "Cleaning cycle :"},  {21, "Hours"},        {22, "Matrix"},        {23, "Description"},
      {24, "Format"},            {25, "All"},          {26, "Selected"},
      {27, "No maintenance factor row applies to this luminaire: LMF counts as 1"},
      {28, "The file states no lamp flux: type the flux in klm"},
      {29, "Absolute photometry: the luminaire's own flux is %1 klm"},
      {30, "type it"}};
  EXPECT_EQ(browser.captions, expected);
}

// The browser's host as the dialogs answer it: the file check and the preview
// curves through the procedures.
struct ProceduresHost : hv::selection::hvMatrixBrowserEvents {
  // The two unnamed floats are ignored. The answer goes back through the references: valide says
  // whether the file can be used, and incLab is changed just for a CIB file that could be read.
  void ValidateFile(const std::string& matrix, std::int32_t fmt, float, float, float& incLab,
                    bool& valide) override {
    valide = MatrixFileExists(matrix, fmt, incLab);
  }
  // The procedure takes the plane as an optional pointer, so the reference is passed on by its
  // address.
  void PolarCurve(const std::string& matrix, std::int32_t fmt, std::int32_t& position, std::int32_t i,
                  hv::photometric::Variant& values, std::uint32_t& color, std::int32_t category,
                  float& plane) override {
    MatrixPolarCurves(matrix, fmt, position, i, values, color, category, &plane);
  }
};

TEST_F(BrowserSetUp, TheLuminaireBrowserSetUpAndItsPreview) {
  ASSERT_TRUE(hv::EngineSetting().MatrixPath(hv::hvEULUMDATFormat, FolderText(kData / "services")).ok());
  hv::selection::hvMatrixBrowser browser;
  // The host is attached before the set-up, so it is in place when selecting a row asks for the
  // file check and the curves.
  browser.Events().Advise(std::make_shared<ProceduresHost>());
  FillMaintenanceTexts(browser);
  InitMatrixBrowser(browser, false, "/pictures/", manager_);
  const auto& model = browser.Model();
  EXPECT_EQ(model.PollutionCategories(), (std::map<std::int32_t, std::string>{{1, "High"}, {2, "Medium"}, {3, "Low"}}));
  EXPECT_EQ(model.CleaningCycles().at(4), "36 months");
  EXPECT_FALSE(model.MultiSelection());
  EXPECT_EQ(model.FixtureManager(), manager_);
  // Fatal, because SelectRow(0) below needs a row to select.
  ASSERT_EQ(model.Luminaires().size(), 1u);  // Initialization read the catalogue

  browser.SelectRow(0);
  // Six curves are three pairs: C0 with C180, C90 with C270, and the two planes of the maximum.
  EXPECT_EQ(browser.Preview().Curves()->Count(), 6);  // category 1: with the maximum's planes
  // The size is set explicitly so that the saved picture doesn't depend on a default size.
  browser.resize(900, 600);
  hvtest::SavePicture(browser, "services_luminaire_browser.png");
}

// --- Photometric files ---

TEST_F(CatalogueProcedures, MatrixFileExistsFindsOrdinaryFilesLetterCaseAside) {
  // The file is written in capitals and also asked for in small letters. The folder named like an
  // IES file makes sure that a matching name alone isn't enough.
  dir_.Write("LUM1.IES", "IESNA:LM-63-1995\r\n");
  fs::create_directory(dir_.Path() / "folder.ies");
  struct Case {
    const char* name;
    bool exists;
  } cases[] = {{"LUM1.IES", true}, {"lum1.ies", true}, {"missing.ies", false}, {"folder.ies", false},
               {"", false}};
  for (const Case& c : cases) {
    float incLab = 42.0f;
    EXPECT_EQ(MatrixFileExists(dir_.File(c.name), hv::hvIESFormat, incLab), c.exists) << c.name;
    EXPECT_EQ(incLab, 42.0f) << c.name;  // only a CIB file gives one
  }
}

TEST_F(CatalogueProcedures, MatrixFileExistsReadsTheInclinationOfACibFile) {
  fs::copy_file(kData / "photometry" / "formats" / "quarter.cib", dir_.Path() / "Q1.CIB");
  float incLab = 42.0f;
  // The file was copied as Q1.CIB, so the letter case is put aside for this format too, and the
  // inclination comes from the file that was found.
  EXPECT_TRUE(MatrixFileExists(dir_.File("q1.cib"), hv::hvCIBFormat, incLab));
  EXPECT_NEAR(incLab, 10.0f, 1e-4f);

  incLab = 42.0f;
  // This file exists but can't be read as CIB, and the answer is still false: for this format
  // existence isn't enough. Neither failure touches incLab, which keeps its 42.
  EXPECT_FALSE(MatrixFileExists(dir_.Write("bad.cib", "CIBSE/1\r\nonly a title\r\n"), hv::hvCIBFormat, incLab));
  EXPECT_FALSE(MatrixFileExists(dir_.File("missing.cib"), hv::hvCIBFormat, incLab));
  EXPECT_EQ(incLab, 42.0f);
}

// Points the EULUMDAT folder at the test data, so that the bare name peak200 leads to peak200.ldt.
class PolarCurves : public CatalogueProcedures {
 protected:
  PolarCurves() {
    EXPECT_TRUE(hv::EngineSetting().MatrixPath(hv::hvEULUMDATFormat, FolderText(kData / "services")).ok());
  }
  // Curve `index` with the side and colour preset to -7 and 7.
  struct Answer {
    hv::photometric::Variant values;
    std::int32_t position = -7;
    std::uint32_t colour = 7;
    float plane = -7;
  };
  static Answer Curve(const char* matrix, std::int32_t index, std::int32_t category) {
    Answer a;
    MatrixPolarCurves(matrix, hv::hvEULUMDATFormat, a.position, index, a.values, a.colour, category, &a.plane);
    return a;
  }
};

TEST_F(PolarCurves, PlanesColoursAndSides) {
  struct Case {
    std::int32_t index;
    std::vector<float> intensities;  // at gammas 0, 45, 90
    // Red sits in the lowest byte: 0x0000FF is red and 0xFF0000 is blue. Both curves of a pair
    // share a colour.
    std::uint32_t colour;
    // Side of the diagram: 0 for the even index of a pair, 1 for the odd one.
    std::int32_t position;
    float plane;
  } cases[] = {
      {0, {100, 80, 10}, 0x0000FF, 0, 0},      // C0, red
      {1, {300, 250, 30}, 0x0000FF, 1, 180},   // C180
      {2, {200, 150, 20}, 0x00FF00, 0, 90},    // C90, green
      {3, {150, 120, 15}, 0x00FF00, 1, 270},   // C270
      {4, {500, 400, 50}, 0xFF0000, 0, 200},   // C200 holds the maximum, blue
      {5, {120, 90, 12}, 0xFF0000, 1, 340},    // 180 - 200 + 360 = C340
  };
  for (const Case& c : cases) {
    const Answer a = Curve("peak200", c.index, 0);
    const auto* values = a.values.get<hv::photometric::FloatArray>();
    ASSERT_TRUE(values) << c.index;
    // Row 0 holds the gamma angles and row 1 the intensities, one column per sample. The shape is
    // checked fatally before at() reads from it.
    ASSERT_EQ(values->extents, (std::vector<std::int32_t>{2, 3})) << c.index;
    for (int s = 0; s < 3; ++s) {
      EXPECT_NEAR(values->at(0, s), 45.0f * static_cast<float>(s), 1e-3f) << c.index;
      EXPECT_NEAR(values->at(1, s), c.intensities[static_cast<std::size_t>(s)], 1e-3f) << c.index;
    }
    EXPECT_EQ(a.colour, c.colour) << c.index;
    EXPECT_EQ(a.position, c.position) << c.index;
    EXPECT_NEAR(a.plane, c.plane, 1e-3f) << c.index;
  }
}

TEST_F(PolarCurves, TheMaximumsPlanesOnlyForRoadAndStreetCategories) {
  for (std::int32_t category : {0, 1, 2, 3, 5, 6}) {
    EXPECT_FALSE(Curve("peak200", 4, category).values.IsEmpty()) << category;
    EXPECT_FALSE(Curve("peak200", 5, category).values.IsEmpty()) << category;
  }
  for (std::int32_t category : {4, 8, 16}) {
    // Just these two curves are withheld: the values are empty, while side and colour keep their
    // presets. Index 3 must still give its curve, so the file itself was read.
    for (std::int32_t index : {4, 5}) {
      const Answer a = Curve("peak200", index, category);
      EXPECT_TRUE(a.values.IsEmpty()) << category;
      EXPECT_EQ(a.position, -7);
      EXPECT_EQ(a.colour, 7u);
    }
    EXPECT_FALSE(Curve("peak200", 3, category).values.IsEmpty()) << category;
  }
}

// The user's file, outside the format's folder, is read by its full name:
// the curves of the same file as by its number, none for a missing one.
TEST_F(PolarCurves, TheUsersFileByItsFullName) {
  const std::string file = (kData / "photometry" / "formats" / "absolute_400cd.ies").string();
  Answer a;
  // The plane argument is left out, as it is optional. Category 4 doesn't matter for index 0,
  // which every category gets. The expected intensity at gamma 0 is 400 / (0.75 * 3.14159) = 400 /
  // 2.356, about 169.8 cd per klm.
  MatrixPolarCurves(file, hv::hvIESFormat, a.position, 0, a.values, a.colour, 4);
  const auto* values = a.values.get<hv::photometric::FloatArray>();
  ASSERT_TRUE(values);
  // 400 cd straight down, per klm of the luminaire's own 750 pi lm.
  EXPECT_NEAR(values->at(1, 0), 400.0f / (0.75f * 3.14159265f), 1e-2f);
  EXPECT_EQ(a.colour, 0x0000FFu);
  EXPECT_EQ(a.position, 0);

  const std::string byName = (kData / "services" / "peak200.ldt").string();
  // Each of the six curves is compared as raw data, angles and intensities together, so the full
  // name and the bare name must lead to exactly the same numbers.
  for (std::int32_t index = 0; index <= 5; ++index) {
    Answer named;
    MatrixPolarCurves(byName, hv::hvEULUMDATFormat, named.position, index, named.values, named.colour, 0);
    const Answer numbered = Curve("peak200", index, 0);
    ASSERT_FALSE(named.values.IsEmpty()) << index;
    EXPECT_EQ(named.values.get<hv::photometric::FloatArray>()->data,
              numbered.values.get<hv::photometric::FloatArray>()->data) << index;
  }
  Answer missing;
  MatrixPolarCurves((kData / "services" / "nothere.ldt").string(), hv::hvEULUMDATFormat, missing.position, 0,
                    missing.values, missing.colour, 0);
  EXPECT_TRUE(missing.values.IsEmpty());
}

TEST_F(PolarCurves, NoCurveBeyondTheSixNorOfAMissingFile) {
  // The valid indexes are 0 to 5; these lie just outside at either end.
  for (std::int32_t index : {-1, 6, 7}) EXPECT_TRUE(Curve("peak200", index, 0).values.IsEmpty()) << index;
  for (std::int32_t index = 0; index <= 5; ++index) {
    // With a missing file the call ends without setting side or colour, so a caller must test the
    // values before using either.
    const Answer a = Curve("nothere", index, 0);
    EXPECT_TRUE(a.values.IsEmpty()) << index;
    EXPECT_EQ(a.position, -7);
    EXPECT_EQ(a.colour, 7u);
  }
  // Values the caller passed in do not survive.
  Answer a;
  // Values are filled first and an index past the last curve is asked for. The result must be
  // empty, not the old points, so a caller that reuses one variable in a loop can't draw the
  // former curve again.
  a.values = hv::photometric::MakePointArray({{0, 1}, {90, 2}});
  MatrixPolarCurves("peak200", hv::hvEULUMDATFormat, a.position, 6, a.values, a.colour, 0);
  EXPECT_TRUE(a.values.IsEmpty());
}

}  // namespace
