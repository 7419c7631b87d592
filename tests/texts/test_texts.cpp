// The text and branding libraries as built: their identifier sets, their
// texts, their answers to missing identifiers and the branding pictures.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <vector>
#include <string>

#include "table_reader.h"
#include "tests/support/interface_texts.h"
#include "texts/textlib.h"

namespace {

using hv::texts::TextObject;

const char* const kUserInterfaceBlocks =
    "1-5, 30-37, 51-134, 301-302, 351, 401-429, 451, 501-503, 551-590, 601-639, 651-668, "
    "701-703, 751-756, 801-834, 851-866, 901-914, 951-960, 1001-1011, 1040-1047, 1051-1111, "
    "1151-1170, 1201-1202, 1251-1278, 1301-1307, 1351-1372, 1401-1484, 1501-1531, 1551-1566, "
    "1601-1787, 1789-1792, 1801-1884, 1901-1909, 1951-1967, 2001-2034, 2051-2059, 2101-2202, "
    "2251-2254, 2301-2314, 2351-2358, 2401-2403, 2451-2454, 2501-2502, 2551-2554, 2601-2602, "
    "2651, 2701, 2751-2783, 2801-2812, 2851-2873, 4000-4004, 4050-4061, 4100-4150, "
    "4200-4221, 6100-6122, 6524, 6527-6528, 6548, 6586-6588, 6663, 6666, 6668, 6698-6701, "
    "6826-6827, 6838-6851, 6864-6870, 6872, 6875-6876, 6879-6880, 6882, 6885-6898, "
    "8001-8009, 9001-9006, 9100-9104, 9150-9160, 9400-9437, 9500-9508, 9510-9511, 9520, "
    "9540-9543, 9550-9566, 9580-9583, 9600-9614, 9620, 9640-9642, 9660-9666, 9680-9689, 9720-9722, 9800-9801, 9840-9846, 9860-9862, 9870, 9880-9882, 9900-9913";
const char* const kCatalogueFrBlocks =
    "101-110, 201-205, 301-310, 401-438, 501, 601-608, 701-713, 801-817, 1001-1004, "
    "1101-1103, 1201-1202, 1301-1308, 1401-1489, 9350-9366, 9370-9416, 9420-9444, 9460-9468, 9480-9486";
const char* const kCatalogueUkBlocks =
    "101-110, 201-205, 301-309, 401-438, 501, 601-607, 701, 704-706, 709-711, 801-817, "
    "1001-1004, 1101-1103, 1201-1202, 1301-1304, 1475, 1487-1489, 9350-9366, 9370-9416, "
    "9420-9444, 9460-9468, 9480-9486";

struct LibraryCase {
  const char* name;
  const char* className;
  const char* blocks;
  std::size_t count;                 // the number of strings the library holds
  std::optional<const char*> missing;  // the answer to a missing identifier; none: failure
  const char* lacks = "";            // identifiers of `blocks` the library does not hold
  const char* adds = "";             // identifiers it holds beyond `blocks`
};

const LibraryCase kLibraries[] = {
    {"ZuririraRevaUK", "ZuririraRevaUK.Language", kUserInterfaceBlocks, 1505, "NOT FOUND"},
    {"ZuririraRevaFr", "ZuririraRevaFr.Language", kUserInterfaceBlocks, 1505, "PAS TROUVE"},
    {"ZuririraRevaDE", "ZuririraRevaDE.Language", kUserInterfaceBlocks, 1506, "NOT FOUND", "", "4041"},
    {"ZuririraRevaIT", "ZuririraRevaIT.Language", kUserInterfaceBlocks, 1505, "NOT FOUND"},
    {"ZuririraRevaSP", "ZuririraRevaSP.Language", kUserInterfaceBlocks, 1505, "NOT FOUND"},
    {"ZuririraRevaPT", "ZuririraRevaPT.Language", kUserInterfaceBlocks, 1505, "NOT FOUND"},
    {"ZuririraRevaHU", "ZuririraRevaHU.Language", kUserInterfaceBlocks, 1505, "NOT FOUND"},
    {"ReportTextUK", "ReportTextUK.Language", "51-346", 296, "NOT FOUND"},
    {"ReportTextFR", "ReportTextFR.Language", "51-346", 296, "PAS TROUVE"},
    {"ReportTextDE", "ReportTextDE.Language", "51-346", 296, "NOT FOUND"},
    {"ReportTextIT", "ReportTextIT.Language", "51-346", 296, "NOT FOUND"},
    {"ReportTextSP", "ReportTextSP.Language", "51-346", 296, "NOT FOUND"},
    {"ReportTextPT", "ReportTextPT.Language", "51-346", 296, "NOT FOUND"},
    {"ReportTextNL", "ReportTextNL.Language", "51-346", 296, "PAS TROUVE"},
    {"ReportTextNO", "ReportTextNO.Language", "51-346", 296, "PAS TROUVE"},
    {"ReportTextHU", "ReportTextHU.Language", "51-346", 296, "PAS TROUVE"},
    {"FixtureTextUK", "FixtureTextUK.Language", kCatalogueUkBlocks, 216, std::nullopt},
    {"FixtureTextFr", "FixtureTextFr.Language", kCatalogueFrBlocks, 313, std::nullopt},
    {"CompanyOrvik", "CompanyOrvik.Company", "51-53", 3, "PAS TROUVE"},
};

std::string TablePath(const char* name) { return std::string(HV_TEXT_TABLES) + "/" + name + ".txt"; }

TextObject Create(const char* className) {
  auto object = TextObject::Create(HV_BIN_DIR, className);
  if (!object.ok()) throw std::runtime_error(std::string("cannot create ") + className);
  return *object;
}

std::string Text(const char* className, std::int32_t id) {
  auto text = Create(className).GetResString(id);
  if (!text.ok()) throw std::runtime_error("no text");
  return *text;
}

void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.name; }

class EveryLibrary : public ::testing::TestWithParam<LibraryCase> {};

// The table file holds exactly the identifiers of the library's blocks, and the
// library answers every identifier from 0 to 10000 (and a few far outside) as
// the table says: its text when present, its missing answer otherwise.
TEST_P(EveryLibrary, HoldsExactlyItsBlocksAndAnswersFromItsTable) {
  const LibraryCase& c = GetParam();
  const auto table = hvtest::ReadTable(TablePath(c.name));
  auto blocks = hvtest::Blocks(c.blocks);
  for (std::int32_t id : hvtest::Blocks(c.lacks)) {
    ASSERT_EQ(blocks.erase(id), 1u) << c.name << " lacks " << id << ", which is outside its blocks";
  }
  for (std::int32_t id : hvtest::Blocks(c.adds)) {
    ASSERT_TRUE(blocks.insert(id).second) << c.name << " adds " << id << ", which is in its blocks";
  }
  EXPECT_EQ(hvtest::Keys(table), blocks);
  EXPECT_EQ(table.size(), c.count);

  const TextObject object = Create(c.className);
  EXPECT_EQ(object.Library(), c.name);
  EXPECT_EQ(object.ClassName(), c.className);
  auto check = [&](std::int32_t id) {
    auto text = object.GetResString(id);
    auto it = table.find(id);
    if (it != table.end()) {
      ASSERT_TRUE(text.ok()) << c.name << " " << id;
      ASSERT_EQ(*text, it->second) << c.name << " " << id;
    } else if (c.missing) {
      ASSERT_TRUE(text.ok()) << c.name << " " << id;
      ASSERT_EQ(*text, *c.missing) << c.name << " " << id;
    } else {
      ASSERT_EQ(text.status(), hv::texts::kResourceNotFound) << c.name << " " << id;
    }
  };
  for (std::int32_t id = 0; id <= 10000; ++id) check(id);
  for (std::int32_t id : {-1, -32768, 65536 + 51, 2147483647, -2147483647 - 1}) check(id);
}

INSTANTIATE_TEST_SUITE_P(Texts, EveryLibrary, ::testing::ValuesIn(kLibraries),
                         [](const auto& info) { return std::string(info.param.name); });

// No text library holds a picture (the branding library is the last case).
class EveryTextLibrary : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(EveryTextLibrary, RefusesPictures) {
  const LibraryCase& c = GetParam();
  const TextObject object = Create(c.className);
  for (std::int32_t id : {0, 1, 51, 52, 101}) {
    for (std::int32_t kind : {0, 1, 2}) {
      EXPECT_EQ(object.GetResPicture(id, kind).status(), hv::texts::kResourceNotFound);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, EveryTextLibrary,
                         ::testing::ValuesIn(std::begin(kLibraries), std::end(kLibraries) - 1),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextLibraries, FirstUserInterfaceTextAndReportTablesStartingAt51) {
  EXPECT_EQ(Text("ZuririraRevaUK.Language", 1),
            hvtest::ReadTable(TablePath("ZuririraRevaUK")).begin()->second);
  EXPECT_EQ(Text("ReportTextUK.Language", 1), "NOT FOUND");
  EXPECT_EQ(Text("ReportTextUK.Language", 50), "NOT FOUND");
  EXPECT_EQ(Text("ReportTextUK.Language", 51), "Project report");
}

// The ILE page's second title row and the observers' note speak every report
// language: none prints the library's "not found" answer in its place.
TEST(TextLibraries, TheIleRowAndTheObserversNoteInEveryReportLanguage) {
  struct Case {
    const char* library;
    const char* below;  // 316
    const char* value;  // 317
  } cases[] = {
      {"ReportTextUK", "Point below luminaire", "Value"},
      {"ReportTextDE", "Punkt unter der Leuchte", "Wert"},
      {"ReportTextFR", "Point sous le luminaire", "Valeur"},
      {"ReportTextHU", "L\xC3\xA1mpatest alatti pont", "\xC3\x89rt\xC3\xA9k"},
      {"ReportTextIT", "Punto sotto l'apparecchio", "Valore"},
      {"ReportTextNL", "Punt onder het armatuur", "Waarde"},
      {"ReportTextNO", "Punkt under armaturen", "Verdi"},
      {"ReportTextPT", "Ponto sob a lumin\xC3\xA1ria", "Valor"},
      {"ReportTextSP", "Punto bajo la luminaria", "Valor"},
  };
  for (const Case& c : cases) {
    const std::string className = std::string(c.library) + ".Language";
    EXPECT_EQ(Text(className.c_str(), 316), c.below) << c.library;
    EXPECT_EQ(Text(className.c_str(), 317), c.value) << c.library;
    const std::string note = Text(className.c_str(), 287);
    EXPECT_NE(note, "NOT FOUND") << c.library;
    EXPECT_NE(note, "PAS TROUVE") << c.library;
  }
  EXPECT_EQ(Text("ReportTextPT.Language", 287), "O TI pode diferir do da norma");
}

// Every report language holds every number the English one holds: a report
// asks the same numbers whatever its language.
TEST(TextLibraries, EveryReportLanguageHoldsTheEnglishNumbers) {
  std::set<std::int32_t> english;
  for (const auto& [id, text] : hvtest::ReadTable(TablePath("ReportTextUK"))) english.insert(id);
  EXPECT_EQ(hvtest::MissingFamilyTexts(hv::texts::Family::Report, english, hvtest::InterfaceTables()),
            std::vector<std::string>{});
  EXPECT_EQ(hvtest::FamilyLanguages(hv::texts::Family::Report),
            (std::vector<std::string>{"UK", "FR", "DE", "IT", "SP", "PT", "NL", "NO", "HU"}));
}

TEST(TextLibraries, CatalogueFrenchOnlyIdentifiers) {
  EXPECT_EQ(Create("FixtureTextUK.Language").GetResString(1401).status(),
            hv::texts::kResourceNotFound);
  auto fr = Create("FixtureTextFr.Language").GetResString(1401);
  ASSERT_TRUE(fr.ok());
  EXPECT_FALSE(fr->empty());
}

TEST(TextLibraries, SameMissingIdentifierDiffersByLibrary) {
  EXPECT_EQ(Text("ZuririraRevaUK.Language", 7000), "NOT FOUND");
  EXPECT_EQ(Text("ZuririraRevaFr.Language", 7000), "PAS TROUVE");
  EXPECT_EQ(Text("ZuririraRevaUK.Language", 4041), "NOT FOUND");
}

// Texts the program relies on letter for letter, blanks and accelerators
// included.
TEST(TextLibraries, ExactTexts) {
  struct Case {
    const char* className;
    std::int32_t id;
    const char* text;
  } cases[] = {
      {"ZuririraRevaUK.Language", 1783, "Multi pages / Single page "},
      {"ZuririraRevaFr.Language", 1783, "Plusieurs pages / Une page "},
      {"ZuririraRevaUK.Language", 1607, "Save project &As ..."},
      {"ZuririraRevaUK.Language", 2783, "Unable to load program"},
      {"ZuririraRevaUK.Language", 2781, "Unable to load ressource file (company)"},
      {"ZuririraRevaUK.Language", 6850, "The spacing in Y  isn't valid"},
      {"ZuririraRevaUK.Language", 4202, "L in cd x m\xC2\xB2 [minimum maintained]"},
      {"ZuririraRevaUK.Language", 8001, "Generation of report in progress ..."},
      {"ZuririraRevaUK.Language", 6105, "Error in generation of report \xE2\x80\xA6"},
      {"ZuririraRevaFr.Language", 1272, "\xC3\x89" "clairement"},
      {"ZuririraRevaDE.Language", 1607, "Projekt speichern &unter ..."},
      {"ZuririraRevaHU.Language", 1263, "Le\xC3\xA1ll\xC3\xB3s\xC3\xA1v"},
      {"ReportTextNL.Language", 163, "Vluchtstrook"},
      {"ReportTextUK.Language", 302, "Average type : Arithmetic (A) or Weighted (W)"},
      {"FixtureTextUK.Language", 403, "Matrix "},
      {"FixtureTextFr.Language", 403, "Matrice "},
      {"FixtureTextUK.Language", 804, "1    =    IP2x"},
      {"FixtureTextUK.Language", 101, "&Connect"},
      {"CompanyOrvik.Company", 51, "Quelvon"},
      {"CompanyOrvik.Company", 52, "Drovane Group Orvik"},
      {"CompanyOrvik.Company", 54, "PAS TROUVE"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.className, c.id), c.text) << c.className << " " << c.id;
  const std::string web = Text("CompanyOrvik.Company", 53);
  EXPECT_EQ(web.rfind("https://", 0), 0u) << web;
}

TEST(BrandingLibrary, LogosAreTheShippedPictures) {
  const TextObject company = Create("CompanyOrvik.Company");
  for (std::int32_t id : {51, 52}) {
    auto picture = company.GetResPicture(id, 0);
    ASSERT_TRUE(picture.ok()) << id;
    const std::string expected = hvtest::ReadAll(std::string(HV_TEXT_PICTURES) + "/CompanyOrvik-" +
                                                 std::to_string(id) + ".png");
    ASSERT_EQ(std::string(picture->begin(), picture->end()), expected) << id;
    EXPECT_EQ(expected.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  }
}

TEST(BrandingLibrary, PictureRequestsItCannotSatisfy) {
  const TextObject company = Create("CompanyOrvik.Company");
  EXPECT_EQ(company.GetResPicture(51, 1).status(), hv::texts::kResourceNotFound);  // icon
  EXPECT_EQ(company.GetResPicture(52, 2).status(), hv::texts::kResourceNotFound);  // cursor
  EXPECT_EQ(company.GetResPicture(53, 0).status(), hv::texts::kResourceNotFound);
  EXPECT_EQ(company.GetResPicture(51, -1).status(), hv::texts::kResourceNotFound);
  // The kind is narrowed to 16 bits: anything wider fails, 65536 + 0 included.
  for (std::int32_t kind : {65536, 32768, -32769, 2147483647}) {
    EXPECT_EQ(company.GetResPicture(51, kind).status(), hv::Code::DISP_E_OVERFLOW) << kind;
  }
}

// The check the main program's test programs end with: every number a run
// asked for, in every interface table. One table lacking a number the others
// hold is named; a number none holds is named in each.
TEST(InterfaceTexts, ANumberMissingInOneLanguageIsNamedWithThatLanguage) {
  const std::filesystem::path tables = std::filesystem::path(HV_TEST_DATA) / "texts" / "interface";
  EXPECT_EQ(hvtest::MissingInterfaceTexts({51}, tables), std::vector<std::string>{});
  EXPECT_EQ(hvtest::MissingInterfaceTexts({51, 9400}, tables), std::vector<std::string>{"9400 HU"});
  EXPECT_EQ(hvtest::MissingInterfaceTexts({77, 9400}, tables),
            (std::vector<std::string>{"77 UK", "77 DE", "77 Fr", "77 HU", "9400 HU", "77 IT", "77 PT", "77 SP"}));
}

// The tables the programs are built from hold every interface language and
// are the ones the check reads.
TEST(InterfaceTexts, TheCheckReadsTheTablesTheLibrariesAreBuiltFrom) {
  EXPECT_EQ(std::filesystem::weakly_canonical(hvtest::InterfaceTables()),
            std::filesystem::weakly_canonical(HV_TEXT_TABLES));
  // The platform layers' sentences and the counts of the progress windows.
  std::set<std::int32_t> layer;
  for (std::int32_t id = 9400; id <= 9437; ++id) layer.insert(id);
  EXPECT_EQ(hvtest::MissingInterfaceTexts(layer, hvtest::InterfaceTables()), std::vector<std::string>{});
}

// The same check for the report and catalogue manager's libraries: a table
// lacking a number asked of its family is named by library and number.
TEST(InterfaceTexts, AReportOrCatalogueLibraryMissingANumberIsNamed) {
  const std::filesystem::path data(HV_TEST_DATA);
  const std::filesystem::path reports = data / "texts" / "report";
  EXPECT_EQ(hvtest::MissingFamilyTexts(hv::texts::Family::Report, {316}, reports), std::vector<std::string>{});
  EXPECT_EQ(hvtest::MissingFamilyTexts(hv::texts::Family::Report, {287, 316, 317}, reports),
            (std::vector<std::string>{"ReportTextPT 287", "ReportTextHU 317"}));
  const std::filesystem::path catalogue = data / "texts" / "catalogue";
  EXPECT_EQ(hvtest::MissingFamilyTexts(hv::texts::Family::Catalogue, {101}, catalogue), std::vector<std::string>{});
  EXPECT_EQ(hvtest::MissingFamilyTexts(hv::texts::Family::Catalogue, {101, 1401}, catalogue),
            std::vector<std::string>{"FixtureTextUK 1401"});
}

// The check a test program ends with gathers what the libraries are asked, by
// any caller, and fails the program when one library of the family lacks it:
// here the built Hungarian report library is asked 317 while the tables
// checked are a set whose Hungarian one lacks it.
hvtest::InterfaceTextCheck* incompleteCheck = nullptr;

TEST(InterfaceTexts, TheCheckFailsOnALibraryMissingANumberTheRunAsked) {
  hvtest::InterfaceTextCheck check({}, std::filesystem::path(HV_TEST_DATA) / "texts" / "report");
  incompleteCheck = &check;
  check.SetUp();
  EXPECT_EQ(Text("ReportTextHU.Language", 316), "L\xC3\xA1mpatest alatti pont");
  EXPECT_EQ(Text("ReportTextHU.Language", 317), "\xC3\x89rt\xC3\xA9k");
  EXPECT_NONFATAL_FAILURE(incompleteCheck->TearDown(), "ReportTextHU 317");

  // Asked only what every table holds, it passes; nothing is gathered after
  // its end.
  check.SetUp();
  (void)Text("ReportTextHU.Language", 316);
  check.TearDown();
  (void)Text("ReportTextHU.Language", 317);
  incompleteCheck = nullptr;
}

// What a program in another language than English shows in its boxes and
// file dialogs is told apart from fixed English: texts of a library, whole
// or with their placeholders filled, pass; an English sentence, a library
// sentence with an English cause put in its place, or a file type in English
// words does not.
TEST(InterfaceTexts, FixedEnglishInABoxAFileDialogOrTheStatusBarIsTold) {
  const hvtest::LibraryPhrases phrases = hvtest::ReadLibraryPhrases(hvtest::InterfaceTables());
  using hvtest::ShownKind;
  struct Case {
    ShownKind kind;
    const char* text;
    bool fixed;
  } cases[] = {
      {ShownKind::MessageText, "Matrix (lum3) cannot be found in the specified path", true},
      {ShownKind::MessageText, "La matrice (lum3) est introuvable dans le chemin indiqu\u00E9", false},
      {ShownKind::MessageTitle, "Erreur lors de la recherche de la matrice", false},
      {ShownKind::MessageTitle, "Error when looking for type of matrix", true},
      {ShownKind::MessageText, "La matrice (lum3: file is not a database) est introuvable dans le chemin indiqu\u00E9",
       true},
      // A name between quotes is no sentence of the program's.
      {ShownKind::MessageText, "La matrice (\"road lamp of the north\") est introuvable dans le chemin indiqu\u00E9",
       false},
      {ShownKind::MessageTitle, "CatalogKeeper", false},
      {ShownKind::FileType, "PDF file", true},
      {ShownKind::FileType, "Fichier PDF", false},
      {ShownKind::FileType, "PDF-f\u00E1jl", false},
      {ShownKind::FileType, "JPEG", false},
      {ShownKind::FileType, "Diririve files", true},
      {ShownKind::FileTitle, "Export to CAD File ...", true},
      {ShownKind::FileTitle, "Exporter en fichier DAO ...", false},
      // The status bar is read as a box is.
      {ShownKind::StatusText, "Click on the column header to change the value of the selection", true},
      {ShownKind::StatusText, "Klicken Sie auf den Spaltenkopf, um den Wert der Auswahl zu \u00E4ndern", false},
      {ShownKind::StatusText, "Le fichier de contraintes n'a pas de cat\u00E9gorie \u00AB ME9 \u00BB pour cette norme", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hvtest::HoldsFixedWords({c.kind, c.text}, phrases), c.fixed) << c.text;
}

}  // namespace
