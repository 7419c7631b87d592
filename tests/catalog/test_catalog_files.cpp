// Matrix file names, category decoding, the name matcher and the file look-ups.
#include <sys/stat.h>

#include <regex>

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

// Checks how the catalogue names, matches and finds files, and how the user's data folder is
// located and first filled. The look-up tests lay out real files, folders and links in a Scratch
// folder, while the data folder tests point XDG_DATA_HOME or HOME elsewhere through EnvScope. Two
// tests compare the code with a second source instead of fixed answers: the engine's own matrix
// file names, and a regular expression stating the file name rule. IsBareFileName judges one name,
// RowFileNameRefusal applies the rule to a luminaire row, and ShownFileName makes a name printable
// for messages.
TEST(MatrixFileName, MatSuffixOtherExtensionsAndBareNames) {
  EXPECT_EQ(MatrixFileName(1, "123456AB", "mat"), "123456.mat");
  EXPECT_EQ(MatrixFileName(3, "ABC12345", "ies"), "ABC12345.ies");
  EXPECT_EQ(MatrixFileName(2, "LUM7", ""), "LUM7");
}

TEST(MatrixFileName, AgreesWithTheEngineForEverySeededFormat) {
  hv::Setting& setting = hv::EngineSetting();
  // MatrixPath changes the engine's shared setting in the loop below, so its state is taken before
  // the first change.
  const hv::SettingState saved = hv::Setting::SaveState_();
  hv::catalog::Connection c;
  // The delivered file itself is opened here, not a copy, hence the read-only mode.
  ASSERT_TRUE(c.Open(DeliveredCatalogue(), hv::catalog::Connection::Mode::ReadOnly));
  const auto formats = hv::catalog::ReadFormats(c);
  ASSERT_TRUE(formats && formats->size() == 8u);
  for (const hv::catalog::FormatRow& f : *formats) {
    // The catalogue's nID is used directly as the engine's format number, so the seeded ids and
    // the enumeration have to stay in step.
    const auto format = static_cast<hv::hvMatrixFormat>(*f.nID);
    ASSERT_TRUE(setting.MatrixPath(format, hv::T("/test/folder/")).ok());
    // The name has eight characters so that the shortening in the MAT format shows: format 1 gives
    // AB1234.mat, while IES keeps AB1234XY.ies.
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
  // 5 is 4 + 1, so Area and Road are set. The highest bit comes first, the reverse of the order in
  // which the categories are passed.
  EXPECT_EQ(DecodeCategories(5, three), (Names{"Area", "Road"}));
  EXPECT_EQ(DecodeCategories(7, three), (Names{"Area", "Street", "Road"}));
  EXPECT_EQ(DecodeCategories(8, three), Names{});  // no sum of these categories
  EXPECT_EQ(DecodeCategories(5, {}), Names{});
}

TEST(MatchName, WildcardsAndLetterCase) {
  // "?" stands for exactly one character, so "lum?.ies" misses lum10.ies, and it takes "é" whole
  // although that is two bytes in UTF-8. A pattern must cover the name to its end, which is why
  // "*.pdf" refuses a.pdf.txt. An empty pattern matches only an empty name.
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

// Makes the missing parent folders first, because an ofstream creates a file but no folder. A file
// already there is overwritten.
void Touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "x";
}

TEST(FindFileNoCase, FindsOrdinaryFilesOnly) {
  Scratch dir;
  Touch(dir / "123456.MAT");
  fs::create_directories(dir / "ABC.IES");
  // The answer carries the spelling on disk, not the one asked for; on a case-sensitive file
  // system only that spelling opens the file.
  EXPECT_EQ(FindFileNoCase(dir.path(), "123456.mat"), dir / "123456.MAT");
  // ABC.IES matches by name but is a folder, so the result is the empty path, just as for a
  // missing name.
  EXPECT_EQ(FindFileNoCase(dir.path(), "abc.ies"), fs::path());
  EXPECT_EQ(FindFileNoCase(dir.path(), "missing.mat"), fs::path());
}

TEST(FindFileInTree, SearchOrderAndResults) {
  Scratch dir;
  const std::string root = dir.path().string();
  Touch(dir / "b" / "deep" / "Doc.PDF");
  // The result is the folder holding the file, with a closing slash and without the file name. A
  // start folder already ending in a slash, as on the next line, does not get a second one.
  EXPECT_EQ(FindFileInTree(root, "doc.pdf"), root + "/b/deep/");
  EXPECT_EQ(FindFileInTree(root + "/", "doc.pdf"), root + "/b/deep/");
  EXPECT_EQ(FindFileInTree(root, "*.pdf"), root + "/b/deep/");

  // A folder named like the pattern is no match; the search goes on below it.
  fs::create_directories(dir / "a" / "doc.pdf");
  Touch(dir / "a" / "doc.pdf" / "inner" / "doc.pdf");
  // The answer moves from b to a because a comes first in name order, even though its match lies
  // just as deep.
  EXPECT_EQ(FindFileInTree(root, "doc.pdf"), root + "/a/doc.pdf/inner/");

  // Of two sub-folders the first in name order wins; the start folder wins over both.
  Touch(dir / "a" / "x.pdf");
  // Folder a also has a match further down, in doc.pdf/inner, but its own files are looked at
  // before its sub-folders.
  EXPECT_EQ(FindFileInTree(root, "*.pdf"), root + "/a/");
  Touch(dir / "top.pdf");
  EXPECT_EQ(FindFileInTree(root, "*.PDF"), root + "/");
  EXPECT_EQ(FindFileInTree(root, "none.pdf"), "");
  // A start folder that does not exist gives the same empty answer as a search without a match.
  EXPECT_EQ(FindFileInTree(root + "/missing", "*"), "");
}

TEST(FindFileInTree, LinkLoopEnds) {
  Scratch dir;
  const std::string root = dir.path().string();
  fs::create_directories(dir / "a");
  // The link leads from a back to the start folder, so following it without a check would go
  // through a/loop/a/loop and on.
  fs::create_directory_symlink(dir.path(), dir / "a" / "loop");
  Touch(dir / "z" / "found.htm");
  // a is visited before z, so the search has met the loop by the time it finds this file. The
  // absent name below forces it through the whole tree.
  EXPECT_EQ(FindFileInTree(root, "found.htm"), root + "/z/");
  EXPECT_EQ(FindFileInTree(root, "absent.htm"), "");
}

TEST(DataFolder, FollowsXdgDataHomeAndFallsBackToHome) {
  {
    EnvScope xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(hv::catalog::DataFolder(), fs::path("/xdg/data/Velluce"));
    EXPECT_EQ(hv::catalog::DefaultCatalogue(), fs::path("/xdg/data/Velluce/Fixture.db"));
    // The folder defaults end in a slash, so a file name can be appended to their text directly.
    EXPECT_EQ(hv::catalog::DefaultPictureFolder().string(), "/xdg/data/Velluce/Thumbnails/");
    EXPECT_EQ(hv::catalog::DefaultCatalogueDocumentFolder().string(), "/xdg/data/Velluce/Catalogue/");
    EXPECT_EQ(hv::catalog::DefaultCommentDocumentFolder().string(), "/xdg/data/Velluce/Documents/");
    EXPECT_EQ(hv::catalog::DefaultMatrixFolder().string(), "/xdg/data/Velluce/Matrices/");
  }
  EnvScope home("HOME", "/home/tester");
  // Null, empty and relative values all lead back to HOME; the XDG base directory rules count a
  // relative path as invalid. The cast gives the list one element type, since a bare nullptr could
  // not be deduced together with the texts.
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

  // The replacement is not even a database, so keeping it shows that the existing file is neither
  // judged nor repaired.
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
  // The expected files are listed from the delivered folders at run time, so a newly delivered
  // file is covered without a change here. Each must arrive under the same name with the same
  // bytes.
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
  // The parent folder is made beforehand, so the only obstacle left is the ordinary file standing
  // where the Matrices folder should go.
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
  // Dots are refused only when they make up the whole name, so "..x.jpg" is taken and ".." is not.
  // A backslash counts as a separator on this platform too. "*" and "?" are refused because
  // MatchName would read them as wildcards.
  const Case cases[] = {
      {"x.jpg", true},       {"..x.jpg", true},    {"x..jpg", true},       {" x.jpg", true},
      {"Caf\xc3\xa9.pdf", true}, {"../x.jpg", false}, {"sub/x.jpg", false}, {"sub\\x.jpg", false},
      {"/abs/x.jpg", false}, {"x*.jpg", false},    {"x?.jpg", false},      {"..", false},
      {".", false},          {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(hv::catalog::IsBareFileName(c.name), c.taken) << '"' << c.name << '"';
  // Names that would open another file than the one named, make files no one
  // can name, or stand for a folder.
  const std::pair<std::string, bool> hostile[] = {
      {std::string("x\0y", 3), false}, {"x\x01y", false},  {"pic\n.jpg", false}, {"\x1b[31m.jpg", false},
      {"a\tb", false},                 {"a\x7f", false},    {". ", false},        {".. ", false},
      {" ", false},                    {"...", false},      {" . .", false},      {std::string(255, 'a'), true},
      {std::string(256, 'a'), false},  {std::string(255, '.'), false}, {"a\x80", true},
  };
  // The entry with a NUL gives its length explicitly, because a conversion from a plain literal
  // would stop at the NUL and test "x" alone. "a\x80" is not valid UTF-8 and is still taken: the
  // rule looks at bytes, not at the encoding.
  for (const auto& [name, taken] : hostile)
    EXPECT_EQ(hv::catalog::IsBareFileName(name), taken) << hv::catalog::ShownFileName(name);

  using hv::catalog::RefusedFileName;
  hv::catalog::FixtureRow row;
  row.cMatrix = "lum1";
  row.cPicture = "p.jpg";
  // An empty picture name counts as no picture, and the blanks around the document name below do
  // not make it refused.
  row.cPictureDefault = "";
  row.cCatalog = " doc.pdf ";
  EXPECT_EQ(hv::catalog::RowFileNameRefusal(row), std::nullopt);
  row.cCatalog = "  ";  // blanks only: no document
  EXPECT_EQ(hv::catalog::RowFileNameRefusal(row), std::nullopt);
  // A pointer to member lets one loop put each bad name into each of the four fields in turn.
  struct Field {
    hv::catalog::OptText hv::catalog::FixtureRow::*field;
    const char* name;
  };
  for (const Field& f : {Field{&hv::catalog::FixtureRow::cMatrix, "cMatrix"},
                         Field{&hv::catalog::FixtureRow::cPicture, "cPicture"},
                         Field{&hv::catalog::FixtureRow::cPictureDefault, "cPictureDefault"},
                         Field{&hv::catalog::FixtureRow::cCatalog, "cCatalog"}}) {
    for (const char* bad : {"../x.jpg", "sub/x.jpg", "/abs/x.jpg", "x*.jpg", ".."}) {
      // A fresh copy of the good row keeps the other three fields acceptable, so the refusal can
      // only name the field just changed.
      hv::catalog::FixtureRow r = row;
      r.*f.field = bad;
      EXPECT_EQ(hv::catalog::RowFileNameRefusal(r), (RefusedFileName{f.name, bad})) << f.name << " " << bad;
    }
  }
  // A luminaire needs its matrix; the other names may be absent.
  hv::catalog::FixtureRow none;
  // A missing matrix is reported with an empty text as its value, whereas the other three fields
  // may stay unset.
  EXPECT_EQ(hv::catalog::RowFileNameRefusal(none), (RefusedFileName{"cMatrix", ""}));
  none.cMatrix = "m";
  EXPECT_EQ(hv::catalog::RowFileNameRefusal(none), std::nullopt);
}

namespace {

// The rule said another way, as a pattern over the name's bytes: 1 to 255
// bytes, none a control character, a slash, a backslash, "*" or "?", and not
// all of them dots and blanks.
bool BareByPattern(const std::string& name) {
  // The pattern works on the bytes of a std::string, so {1,255} limits bytes and an accented
  // letter in UTF-8 uses up two of them.
  static const std::regex one("[^\\x01-\\x1f\\x7f/\\\\*?]{1,255}");
  static const std::regex dotsAndBlanks("[. ]+");
  // NUL is tested apart because the character class above starts at \x01 and would let it through.
  if (name.find('\0') != std::string::npos) return false;
  return std::regex_match(name, one) && !std::regex_match(name, dotsAndBlanks);
}

}  // namespace

// Every name of up to three characters over an alphabet of the characters
// that matter, every single byte, and lengths around the limit in one- and
// two-byte characters: the rule and the pattern agree on each.
TEST(CatalogueFileNames, TheRuleAgreesWithItsPatternOverASweep) {
  // NUL is built with an explicit count, since the literal "\0" would convert to an empty string.
  const std::vector<std::string> alphabet = {"a", ".", " ", "/", "\\", "*", "?", std::string(1, '\0'), "\x01",
                                             "\n", "\x1b", "\x1f", "\x7f", "\x20", "-", "\xc3\xa9", "\t", "\r"};
  std::vector<std::string> names = {""};
  // Each round extends the names of at least length - 1 bytes by all 18 characters: 18 names, then
  // 324. The third round starts from 325, because the two-byte letter on its own already passes
  // the size test, and adds 5850. With the empty name that makes 6193, some of them repeated.
  for (int length = 1; length <= 3; ++length) {
    // New names are gathered apart, because adding to the vector being walked could move its
    // elements and invalidate the loop.
    std::vector<std::string> longer;
    for (const std::string& name : names)
      if (static_cast<int>(name.size()) >= length - 1)
        for (const std::string& c : alphabet) longer.push_back(name + c);
    names.insert(names.end(), longer.begin(), longer.end());
  }
  for (int b = 0; b < 256; ++b) names.push_back(std::string(1, static_cast<char>(b)));
  for (int n = 250; n <= 260; ++n) {
    names.push_back(std::string(static_cast<std::size_t>(n), 'a'));
    names.push_back(std::string(static_cast<std::size_t>(n), '.'));
    // The blanks and the x make n bytes together; a single other character is enough to lift the
    // refusal of all-blank names.
    names.push_back(std::string(static_cast<std::size_t>(n - 1), ' ') + "x");
    // Grows two bytes at a time, so an odd n is overshot by one: n = 255 gives 256 bytes, which is
    // refused although it is only 128 characters.
    std::string accents;
    while (accents.size() < static_cast<std::size_t>(n)) accents += "\xc3\xa9";
    names.push_back(accents);
  }
  // Counted so that a sweep that meets almost only one answer fails below, instead of passing
  // without having tested much.
  std::size_t taken = 0;
  for (const std::string& name : names) {
    const bool expected = BareByPattern(name);
    taken += expected;
    ASSERT_EQ(hv::catalog::IsBareFileName(name), expected) << hv::catalog::ShownFileName(name);
  }
  // Both answers were met many times.
  EXPECT_GT(taken, 100u);
  EXPECT_GT(names.size() - taken, 100u);
}

TEST(CatalogueFileNames, AMessageShowsControlCharactersAndCutsLongNames) {
  EXPECT_EQ(hv::catalog::ShownFileName("x\x01y"), "x\\x01y");
  // A control byte is shown as \x and two capital hexadecimal digits. The explicit length keeps
  // the NUL and what follows it in the test text.
  EXPECT_EQ(hv::catalog::ShownFileName(std::string("a\0b\n", 4)), "a\\x00b\\x0A");
  EXPECT_EQ(hv::catalog::ShownFileName("Caf\xc3\xa9"), "Caf\xc3\xa9");
  EXPECT_EQ(hv::catalog::ShownFileName(std::string(120, 'a')), std::string(120, 'a'));
  // However long the name is, the message stays short: 120 characters and three dots.
  EXPECT_EQ(hv::catalog::ShownFileName(std::string(10000000, 'a')), std::string(120, 'a') + "...");
  // Cut between characters, never inside one.
  std::string accents;
  for (int i = 0; i < 200; ++i) accents += "\xc3\xa9";
  // The limit counts characters, not bytes: 120 letters of two bytes each make the 240 bytes kept
  // here.
  EXPECT_EQ(hv::catalog::ShownFileName(accents), accents.substr(0, 240) + "...");
}

// A look-up for a copy tells a link from a file, whatever the link points to,
// and never answers with the file it points to.
TEST(LookUpFileNoCase, TellsLinksFromFiles) {
  Scratch dir;
  Touch(dir / "outside" / "secret.txt");
  Touch(dir / "pics" / "Plain.JPG");
  fs::create_symlink(dir / "outside" / "secret.txt", dir / "pics" / "Linked.jpg");
  fs::create_directory_symlink(dir / "outside", dir / "pics" / "folder.jpg");
  fs::create_symlink(dir / "nowhere", dir / "pics" / "dangling.jpg");
  fs::create_directories(dir / "pics" / "sub.jpg");
  using hv::catalog::FoundFile;
  using hv::catalog::LookUpFileNoCase;
  const fs::path pics = dir / "pics";
  // The second member of FoundFile is true when the entry itself is a link. The path is the
  // entry's own, spelled as on disk.
  EXPECT_EQ(LookUpFileNoCase(pics, "plain.jpg"), (FoundFile{pics / "Plain.JPG", false}));
  EXPECT_EQ(LookUpFileNoCase(pics, "Plain.JPG"), (FoundFile{pics / "Plain.JPG", false}));
  EXPECT_EQ(LookUpFileNoCase(pics, "Linked.jpg"), (FoundFile{pics / "Linked.jpg", true}));
  EXPECT_EQ(LookUpFileNoCase(pics, "LINKED.JPG"), (FoundFile{pics / "Linked.jpg", true}));
  // A link to a folder is reported as a link, while the real folder sub.jpg is not found at all.
  // The dangling link is reported too, so its target need not exist.
  EXPECT_EQ(LookUpFileNoCase(pics, "folder.jpg"), (FoundFile{pics / "folder.jpg", true}));
  EXPECT_EQ(LookUpFileNoCase(pics, "dangling.jpg"), (FoundFile{pics / "dangling.jpg", true}));
  EXPECT_EQ(LookUpFileNoCase(pics, "sub.jpg"), FoundFile{});
  EXPECT_EQ(LookUpFileNoCase(pics, "missing.jpg"), FoundFile{});
  EXPECT_EQ(LookUpFileNoCase(dir / "none", "plain.jpg"), FoundFile{});
}

// An index of folders, each listed once: the first folder holding a name
// gives it, an exact name before another case in the same folder; neither a
// hidden file nor anything below the folders is taken.
TEST(FolderIndex, FirstFolderWinsAndNothingBelowIsEntered) {
  Scratch dir;
  Touch(dir / "a" / "Doc.pdf");
  Touch(dir / "a" / "deep" / "inner.pdf");
  Touch(dir / "b" / "doc.pdf");
  Touch(dir / "b" / "only.pdf");
  Touch(dir / "b" / "ONLY.pdf");
  fs::create_symlink(dir / "a" / "Doc.pdf", dir / "b" / "link.pdf");
  Touch(dir / "a" / ".hidden");
  // The files are laid out before the index is built, since it lists its folders once. A missing
  // folder between two good ones is passed over.
  const hv::catalog::FolderIndex index({dir / "a", dir / "missing", dir / "b"});
  using hv::catalog::FoundFile;
  // b holds this exact spelling, yet Doc.pdf in a is the answer: folder order counts before letter
  // case, and an exact spelling decides only within one folder, as with the two files in b below.
  EXPECT_EQ(index.Find("doc.pdf"), (FoundFile{dir / "a" / "Doc.pdf", false}));
  EXPECT_EQ(index.Find("DOC.PDF"), (FoundFile{dir / "a" / "Doc.pdf", false}));
  EXPECT_EQ(index.Find("only.pdf"), (FoundFile{dir / "b" / "only.pdf", false}));
  EXPECT_EQ(index.Find("ONLY.pdf"), (FoundFile{dir / "b" / "ONLY.pdf", false}));
  EXPECT_EQ(index.Find("Link.PDF"), (FoundFile{dir / "b" / "link.pdf", true}));
  EXPECT_EQ(index.Find("inner.pdf"), FoundFile{});
  EXPECT_EQ(index.Find(".hidden"), FoundFile{});
  EXPECT_EQ(index.Find("deep"), FoundFile{});
}
