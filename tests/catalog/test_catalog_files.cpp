// Matrix file names, category decoding, the name matcher and the file look-ups.
#include <sys/stat.h>

#include "catalog/db/catalog_files.h"
#include "catalog/paths/data_folder.h"
#include "catalog_test_util.h"
#include "base/text.h"
#include "engine/hvcompute.h"

namespace {

using namespace catalog_test;
using hv::catalog::CategoryRow;
using hv::catalog::DecodeCategories;
using hv::catalog::FindFileInTree;
using hv::catalog::FindFileNoCase;
using hv::catalog::MatchName;
using hv::catalog::MatrixFileName;

TEST(MatrixFileName, MatSuffixOtherExtensionsAndBareNames) {
  EXPECT_EQ(MatrixFileName(1, "123456AB", "mat"), "123456.mat");
  EXPECT_EQ(MatrixFileName(3, "ABC12345", "ies"), "ABC12345.ies");
  EXPECT_EQ(MatrixFileName(2, "LUM7", ""), "LUM7");
}

TEST(MatrixFileName, AgreesWithTheEngineForEverySeededFormat) {
  hv::Setting& setting = hv::EngineSetting();
  const hv::SettingState saved = hv::Setting::SaveState_();
  hv::catalog::Connection c;
  ASSERT_TRUE(c.Open(DeliveredCatalogue(), hv::catalog::Connection::Mode::ReadOnly));
  const auto formats = hv::catalog::ReadFormats(c);
  ASSERT_TRUE(formats && formats->size() == 8u);
  for (const hv::catalog::FormatRow& f : *formats) {
    const auto format = static_cast<hv::hvMatrixFormat>(*f.nID);
    ASSERT_TRUE(setting.MatrixPath(format, hv::T("/test/folder/")).ok());
    const auto engine = setting.GetFilename_(format, hv::T("AB1234XY"), hv::Text());
    ASSERT_TRUE(engine.ok()) << *f.cID;
    EXPECT_EQ(hv::Utf16ToUtf8(**engine),
              "/test/folder/" + MatrixFileName(*f.nID, "AB1234XY", f.cExtension.value_or("")))
        << *f.cID;
  }
  hv::Setting::RestoreState_(saved);
}

TEST(DecodeCategories, TakesTheCategoriesWhoseBitIsSet) {
  const std::vector<CategoryRow> three = {{1, "Road"}, {2, "Street"}, {4, "Area"}};
  using Names = std::vector<std::string>;
  EXPECT_EQ(DecodeCategories(0, three), Names{});
  EXPECT_EQ(DecodeCategories(5, three), (Names{"Area", "Road"}));
  EXPECT_EQ(DecodeCategories(7, three), (Names{"Area", "Street", "Road"}));
  EXPECT_EQ(DecodeCategories(8, three), Names{});  // no sum of these categories
  EXPECT_EQ(DecodeCategories(5, {}), Names{});
}

TEST(MatchName, WildcardsAndLetterCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.ies", "A.IES", true},        {"lum?.ies", "lum1.ies", true},
      {"lum?.ies", "lum10.ies", false}, {"*", "README", true},
      {"doc.pdf", "Doc.PDF", true},     {"*.pdf", "a.pdf.txt", false},
      {"a*b*c", "aXXbYYc", true},       {"a*b*c", "aXXbYY", false},
      {"?", "é", true},                 {"", "", true},
      {"", "a", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchName(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

TEST(FindFileNoCase, FindsOrdinaryFilesOnly) {
  Scratch dir;
  Touch(dir / "123456.MAT");
  fs::create_directories(dir / "ABC.IES");
  EXPECT_EQ(FindFileNoCase(dir.path(), "123456.mat"), dir / "123456.MAT");
  EXPECT_EQ(FindFileNoCase(dir.path(), "abc.ies"), fs::path());
  EXPECT_EQ(FindFileNoCase(dir.path(), "missing.mat"), fs::path());
}

TEST(FindFileInTree, SearchOrderAndResults) {
  Scratch dir;
  const std::string root = dir.path().string();
  Touch(dir / "b" / "deep" / "Doc.PDF");
  EXPECT_EQ(FindFileInTree(root, "doc.pdf"), root + "/b/deep/");
  EXPECT_EQ(FindFileInTree(root + "/", "doc.pdf"), root + "/b/deep/");
  EXPECT_EQ(FindFileInTree(root, "*.pdf"), root + "/b/deep/");

  // A folder named like the pattern is no match; the search goes on below it.
  fs::create_directories(dir / "a" / "doc.pdf");
  Touch(dir / "a" / "doc.pdf" / "inner" / "doc.pdf");
  EXPECT_EQ(FindFileInTree(root, "doc.pdf"), root + "/a/doc.pdf/inner/");

  // Of two sub-folders the first in name order wins; the start folder wins over both.
  Touch(dir / "a" / "x.pdf");
  EXPECT_EQ(FindFileInTree(root, "*.pdf"), root + "/a/");
  Touch(dir / "top.pdf");
  EXPECT_EQ(FindFileInTree(root, "*.PDF"), root + "/");
  EXPECT_EQ(FindFileInTree(root, "none.pdf"), "");
  EXPECT_EQ(FindFileInTree(root + "/missing", "*"), "");
}

TEST(FindFileInTree, LinkLoopEnds) {
  Scratch dir;
  const std::string root = dir.path().string();
  fs::create_directories(dir / "a");
  fs::create_directory_symlink(dir.path(), dir / "a" / "loop");
  Touch(dir / "z" / "found.htm");
  EXPECT_EQ(FindFileInTree(root, "found.htm"), root + "/z/");
  EXPECT_EQ(FindFileInTree(root, "absent.htm"), "");
}

TEST(DataFolder, FollowsXdgDataHomeAndFallsBackToHome) {
  {
    EnvScope xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(hv::catalog::DataFolder(), fs::path("/xdg/data/Velluce"));
    EXPECT_EQ(hv::catalog::DefaultCatalogue(), fs::path("/xdg/data/Velluce/Fixture.db"));
    EXPECT_EQ(hv::catalog::DefaultPictureFolder().string(), "/xdg/data/Velluce/Thumbnails/");
    EXPECT_EQ(hv::catalog::DefaultCatalogueDocumentFolder().string(), "/xdg/data/Velluce/Catalogue/");
    EXPECT_EQ(hv::catalog::DefaultCommentDocumentFolder().string(), "/xdg/data/Velluce/Documents/");
    EXPECT_EQ(hv::catalog::DefaultMatrixFolder().string(), "/xdg/data/Velluce/Matrices/");
  }
  EnvScope home("HOME", "/home/tester");
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/data"}) {
    EnvScope xdg("XDG_DATA_HOME", value);
    EXPECT_EQ(hv::catalog::DataFolder(), fs::path("/home/tester/.local/share/Velluce"));
  }
}

TEST(EnsureDefaultCatalogue, CopiesWhenMissingAndKeepsAnExistingFile) {
  Scratch dir;
  EnvScope xdg("XDG_DATA_HOME", dir.path().c_str());
  const fs::path target = dir / "Velluce" / "Fixture.db";
  ASSERT_TRUE(hv::catalog::EnsureDefaultCatalogue());
  ASSERT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(ReadText(target), ReadText(DeliveredCatalogue()));

  std::ofstream(target, std::ios::trunc) << "the user's own catalogue";
  ASSERT_TRUE(hv::catalog::EnsureDefaultCatalogue());
  EXPECT_EQ(ReadText(target), "the user's own catalogue");
}

TEST(EnsureDeliveredData, AFirstStartGetsThePhotometryAndPicturesAndKeepsTheUsersFiles) {
  Scratch dir;
  EnvScope xdg("XDG_DATA_HOME", dir.path().c_str());
  const fs::path matrices = dir / "Velluce" / "Matrices", pictures = dir / "Velluce" / "Thumbnails";
  ASSERT_TRUE(hv::catalog::EnsureDeliveredData());
  EXPECT_TRUE(fs::is_regular_file(dir / "Velluce" / "Fixture.db"));
  for (const fs::path& folder : {fs::path("Matrices"), fs::path("Thumbnails")})
    for (const auto& e : fs::directory_iterator(fs::path(HV_BIN_DIR) / folder))
      EXPECT_EQ(ReadText(dir / "Velluce" / folder / e.path().filename()), ReadText(e.path())) << e.path();

  // A file the user changed stays as it is, a delivered one removed comes back.
  std::ofstream(matrices / "R3.typ", std::ios::trunc) << "the user's own table";
  fs::remove(pictures / "GenericRoadWide.jpg");
  ASSERT_TRUE(hv::catalog::EnsureDeliveredData());
  EXPECT_EQ(ReadText(matrices / "R3.typ"), "the user's own table");
  EXPECT_TRUE(fs::is_regular_file(pictures / "GenericRoadWide.jpg"));

  // A photometry folder that cannot be made is a failure that names it.
  Scratch blocked;
  EnvScope other("XDG_DATA_HOME", blocked.path().c_str());
  fs::create_directories(blocked / "Velluce");
  std::ofstream(blocked / "Velluce" / "Matrices") << "a file in the folder's place";
  const hv::catalog::Outcome o = hv::catalog::EnsureDeliveredData();
  ASSERT_FALSE(o);
  EXPECT_NE(o.error().find((blocked / "Velluce" / "Matrices").string()), std::string::npos) << o.error();
}

}  // namespace

// The one rule every program holds a catalogue's file names to, and the
// first name of a luminaire row it refuses.
TEST(CatalogueFileNames, OneFileNameInOneFolder) {
  struct Case {
    const char* name;
    bool taken;
  };
  const Case cases[] = {
      {"x.jpg", true},       {"..x.jpg", true},    {"x..jpg", true},       {" x.jpg", true},
      {"Caf\xc3\xa9.pdf", true}, {"../x.jpg", false}, {"sub/x.jpg", false}, {"sub\\x.jpg", false},
      {"/abs/x.jpg", false}, {"x*.jpg", false},    {"x?.jpg", false},      {"..", false},
      {".", false},          {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(hv::catalog::IsBareFileName(c.name), c.taken) << '"' << c.name << '"';

  using hv::catalog::RefusedFileName;
  hv::catalog::FixtureRow row;
  row.cMatrix = "lum1";
  row.cPicture = "p.jpg";
  row.cPictureDefault = "";
  row.cCatalog = " doc.pdf ";
  EXPECT_EQ(hv::catalog::RowFileNameRefusal(row), std::nullopt);
  row.cCatalog = "  ";  // blanks only: no document
  EXPECT_EQ(hv::catalog::RowFileNameRefusal(row), std::nullopt);
  struct Field {
    hv::catalog::OptText hv::catalog::FixtureRow::*field;
    const char* name;
  };
  for (const Field& f : {Field{&hv::catalog::FixtureRow::cMatrix, "cMatrix"},
                         Field{&hv::catalog::FixtureRow::cPicture, "cPicture"},
                         Field{&hv::catalog::FixtureRow::cPictureDefault, "cPictureDefault"},
                         Field{&hv::catalog::FixtureRow::cCatalog, "cCatalog"}}) {
    for (const char* bad : {"../x.jpg", "sub/x.jpg", "/abs/x.jpg", "x*.jpg", ".."}) {
      hv::catalog::FixtureRow r = row;
      r.*f.field = bad;
      EXPECT_EQ(hv::catalog::RowFileNameRefusal(r), (RefusedFileName{f.name, bad})) << f.name << " " << bad;
    }
  }
  // A luminaire needs its matrix; the other names may be absent.
  hv::catalog::FixtureRow none;
  EXPECT_EQ(hv::catalog::RowFileNameRefusal(none), (RefusedFileName{"cMatrix", ""}));
  none.cMatrix = "m";
  EXPECT_EQ(hv::catalog::RowFileNameRefusal(none), std::nullopt);
}
