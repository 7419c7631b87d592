// The catalogue manager's bulk tools as plain functions on catalogues made
// from hand-written SQL and temporary folders: the import of another
// catalogue, the verification, the version-1 import and the bulk update.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include <sqlite3.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "catalog/keeper/access_conversion.h"
#include "catalog/keeper/catalog_grids.h"
#include "catalog/keeper/import_db.h"
#include "catalog/keeper/update_fixtures.h"
#include "catalog/keeper/verify_db.h"
#include "catalog/keeper/version1_import.h"
#include "keeper_test_util.h"
#include "platform/widgets/job_window.h"
#include "support/env_scope.h"
#include "support/file_size_limit.h"
#include "support/open_watch.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using hv::keeper::BulkMessage;

struct Bulk {
  hvtest::TempFolder temp;
  fs::path main = temp.Path() / "main.db";
  hv::catalog::Connection db;

  Bulk() {
    keeper_test::MakeCatalogue(main, "catalog/bulk_main.sql");
    EXPECT_TRUE(db.Open(main).ok());
  }
  fs::path Dir(const std::string& name) const {
    fs::create_directories(temp.Path() / name);
    return temp.Path() / name;
  }
  // The settings' folders a conversion brings files into: the photometry of
  // every format in new/mat, the pictures in new/pic.
  hv::keeper::CatalogueFolders NewFolders() const {
    hv::keeper::CatalogueFolders folders;
    for (auto& m : folders.matrix) m = Dir("new/mat");
    folders.pictures = Dir("new/pic");
    return folders;
  }
  std::string Q(const std::string& sql) const { return keeper_test::Query(main, sql); }
};

// ---- the import of another catalogue ----

struct ImportDb : Bulk {
  fs::path other = temp.Path() / "other.db";
  hv::keeper::OtherCatalogue places;
  std::vector<std::pair<int, int>> progress;

  ImportDb() {
    keeper_test::MakeCatalogue(other, "catalog/bulk_other.sql");
    places = {other, Dir("from/mat"), Dir("from/pic"), Dir("from/cat"), Dir("to/mat"), Dir("to/pic"), Dir("to/cat")};
    temp.Write("from/mat/lum2.ies", "lum2");
    temp.Write("from/mat/123456.mat", "mat");
    temp.Write("from/pic/p.jpg", "jpg");
    temp.Write("from/cat/doc.pdf", "pdf");
    temp.Write("from/cat/.hidden", "h");
    Dir("from/cat/sub");
    temp.Write("from/cat/sub/inner.pdf", "x");
  }
  std::optional<BulkMessage> Run() {
    return hv::keeper::ImportOtherCatalogue(db, places, [&](int v, int m) { progress.emplace_back(v, m); });
  }
  void Other(const std::string& sql) const { keeper_test::Query(other, sql); }
  bool Copied(const std::string& file) const { return fs::exists(temp.Path() / "to" / file); }
};

// The other catalogue in SQLite, and the same rows in an Access file with the
// catalogue password (written by tests/data/catalog/jet/make_jet.py).
TEST(KeeperImportDb, MergesByKeyAndCopiesAfterTheCommit) {
  for (const char* source : {"other.db", "bulk_other.mdb"}) {
    SCOPED_TRACE(source);
    ImportDb f;
    if (std::string(source).ends_with(".mdb")) f.places.database = fs::path(HV_JET_DIR) / source;
    ASSERT_EQ(f.Run(), std::nullopt);
    // Lamps: the main row takes the values, the apostrophe lamp is added.
    EXPECT_EQ(f.Q("SELECT count(*) || ' ' || dFlux || ' ' || round(dLDF, 2) || ' ' || nFlags FROM hvLamp"
                  " WHERE cSource = 'SON-T'"),
              "1 16000.0 0.8 1");
    EXPECT_EQ(f.Q("SELECT dFlux FROM hvLamp WHERE cSource = 'O''Lamp'"), "5000.0");
    // The luminaire differing in its matrix is overwritten, not added.
    EXPECT_EQ(f.Q("SELECT count(*) || ' ' || cMatrix || ' ' || nFmt || ' ' || nCompetitor || '|' || cCatalog || '|'"
                  " FROM hvFixture WHERE cType = 'Road' AND cProtector = 'Glass'"),
              "1 lum2 3 1| doc.pdf |");
    EXPECT_EQ(f.Q("SELECT cMatrix FROM hvFixture WHERE cType = 'Mat'"), "123456AB");
    EXPECT_EQ(f.Q("SELECT count(*) || ' ' || round(dLMF, 2) FROM hvLMF"), "1 0.7");
    EXPECT_EQ(f.Q("SELECT nHours FROM hvLDF"), "1000");
    // Two lamps, two luminaires, one LDF and two LMF rows.
    ASSERT_FALSE(f.progress.empty());
    EXPECT_EQ(f.progress.front(), std::make_pair(0, 7));
    EXPECT_EQ(f.progress.back(), std::make_pair(7, 7));
    // The files: a MAT row's file is its number; the catalogue folder's ordinary files only.
    for (const char* file : {"mat/lum2.ies", "mat/123456.mat", "pic/p.jpg", "cat/doc.pdf"}) EXPECT_TRUE(f.Copied(file)) << file;
    for (const char* file : {"cat/.hidden", "cat/sub", "cat/sub/inner.pdf"}) EXPECT_FALSE(f.Copied(file)) << file;
  }
}

// A damaged or truncated Access catalogue is refused before anything is written.
TEST(KeeperImportDb, ADamagedAccessCatalogueChangesNothing) {
  const std::string good = keeper_test::ReadText(fs::path(HV_JET_DIR) / "bulk_other.mdb");
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  std::string noRows = good;
  // Every data page after the list of tables (page 3) loses its rows.
  for (std::size_t p = 4096; p < noRows.size(); p += 4096)
    if (noRows[p] == 0x01 && p > 3 * 4096) noRows[p + 12] = noRows[p + 13] = 0;
  const Case cases[] = {{"truncated", good.substr(0, good.size() - 4096 - 512), "is truncated"},
                        {"rows lost", noRows, "is damaged"}};
  for (const Case& c : cases) {
    ImportDb f;
    f.temp.Write("damaged.mdb", c.bytes);
    f.places.database = f.temp.Path() / "damaged.mdb";
    const std::string lamps = f.Q("SELECT group_concat(cSource || dFlux) FROM hvLamp");
    const auto message = f.Run();
    ASSERT_TRUE(message) << c.name;
    EXPECT_EQ(message->title, "Error when loading Database") << c.name;
    EXPECT_NE(message->text.find(c.says), std::string::npos) << c.name << ": " << message->text;
    EXPECT_EQ(f.Q("SELECT group_concat(cSource || dFlux) FROM hvLamp"), lamps) << c.name;
    EXPECT_TRUE(fs::is_empty(f.temp.Path() / "to" / "mat")) << c.name;
    EXPECT_TRUE(fs::is_empty(f.temp.Path() / "to" / "cat")) << c.name;
  }
}

TEST(KeeperImportDb, AMissingFileOrFormatStopsAndLeavesEverythingAsItWas) {
  struct Case {
    const char* change;
    BulkMessage message;
  };
  const Case cases[] = {
      {"UPDATE hvFixture SET nFmt = 99 WHERE cMatrix = 'lum2'",
       {"type of matrix unknown", "Error when looking for type of matrix"}},
      {"UPDATE hvFixture SET cMatrix = 'lum3' WHERE cMatrix = 'lum2'",
       {"Matrix (lum3) cannot be found in the specified path", "Error when looking for matrix"}},
      {"UPDATE hvFixture SET cPicture = 'q.jpg' WHERE cMatrix = 'lum2'",
       {"Picture (q.jpg) cannot be found in the specified path", "Error when looking for Picture"}},
      {"UPDATE hvFixture SET cPictureDefault = 'd.jpg' WHERE cMatrix = 'lum2'",
       {"Default Picture (d.jpg) cannot be found in the specified path", "Error when looking for Default Picture "}},
      {"UPDATE hvFixture SET cCatalog = 'x.pdf' WHERE cMatrix = 'lum2'",
       {"Catalog (x.pdf) cannot be found in the specified path", "Error when looking for Catalogue"}},
  };
  for (const Case& c : cases) {
    ImportDb f;
    f.Other(c.change);
    EXPECT_EQ(f.Run(), c.message) << c.change;
    // The lamps merged before are rolled back and nothing is copied.
    EXPECT_EQ(f.Q("SELECT dFlux FROM hvLamp WHERE cSource = 'SON-T'"), "15000.0") << c.change;
    EXPECT_EQ(f.Q("SELECT count(*) FROM hvLamp"), "2") << c.change;
    EXPECT_TRUE(fs::is_empty(f.temp.Path() / "to" / "mat")) << c.change;
    EXPECT_TRUE(fs::is_empty(f.temp.Path() / "to" / "cat")) << c.change;
  }
}

TEST(KeeperImportDb, EmptyTablesStillCopyTheCatalogueFolder) {
  {
    ImportDb f;
    for (const char* table : {"hvLamp", "hvFixture", "hvLDF", "hvLMF"}) f.Other(std::string("DELETE FROM ") + table);
    EXPECT_EQ(f.Run(), std::nullopt);
    EXPECT_EQ(f.progress.front(), std::make_pair(0, 0));
    EXPECT_TRUE(f.Copied("cat/doc.pdf"));
  }
  // An other catalogue that cannot be opened.
  ImportDb f;
  f.places.database = f.temp.Path() / "none.db";
  EXPECT_EQ(f.Run().value_or(BulkMessage{}).title, "Error when loading Database");
}

// Every file and folder under `root` with its bytes (folders as "/"), so that
// a leftover staging folder shows as well as a changed file.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    out[fs::relative(entry.path(), root).string()] =
        entry.is_directory() ? "/" : keeper_test::ReadText(entry.path());
  return out;
}

// A fresh install: none of the target folders exists yet; they are made.
TEST(KeeperImportDb, TheTargetFoldersAreMadeWhenMissing) {
  ImportDb f;
  f.places.matrixTo = f.temp.Path() / "fresh" / "Catalogue" / "Matrices";
  f.places.pictureTo = f.temp.Path() / "fresh" / "Catalogue" / "Pictures";
  f.places.catalogTo = f.temp.Path() / "fresh" / "Catalogue";
  ASSERT_EQ(f.Run(), std::nullopt);
  EXPECT_EQ(Snapshot(f.temp.Path() / "fresh"),
            (std::map<std::string, std::string>{{"Catalogue", "/"},
                                                {"Catalogue/Matrices", "/"},
                                                {"Catalogue/Matrices/lum2.ies", "lum2"},
                                                {"Catalogue/Matrices/123456.mat", "mat"},
                                                {"Catalogue/Pictures", "/"},
                                                {"Catalogue/Pictures/p.jpg", "jpg"},
                                                {"Catalogue/doc.pdf", "pdf"}}));
}

// The import failing at each of its steps leaves the catalogue file and every
// file of its folders byte-identical, with no staging folder left behind.
TEST(KeeperImportDb, AFailureAtAnyStepLeavesTheCatalogueAndItsFilesByteIdentical) {
  struct Case {
    const char* name;
    std::function<void(ImportDb&)> arrange;
    const char* title;
    const char* says;  // part of the message
  };
  const Case cases[] = {
      {"a source file missing",
       [](ImportDb& f) { f.Other("UPDATE hvFixture SET cMatrix = 'lum3' WHERE cMatrix = 'lum2'"); },
       "Error when looking for matrix", "Matrix (lum3) cannot be found"},
      {"a target file read-only",
       [](ImportDb& f) { fs::permissions(f.temp.Path() / "to/cat/doc.pdf", fs::perms::owner_read); },
       "Error when copying files in the good path", "to/cat/doc.pdf (access denied)"},
      {"a target folder that cannot be made",
       [](ImportDb& f) {
         f.temp.Write("plain", "x");
         f.places.pictureTo = f.temp.Path() / "plain" / "pic";
       },
       "Error when copying files in the good path", "plain/pic"},
      {"the last step's column missing",
       [](ImportDb& f) { f.Other("ALTER TABLE hvLMF RENAME COLUMN dLMF TO dOther"); }, "Error when loading Database",
       "dLMF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportDb f;
    // The main catalogue's folders already hold older copies of the files.
    f.temp.Write("to/mat/lum2.ies", "old lum2");
    f.temp.Write("to/pic/p.jpg", "old jpg");
    f.temp.Write("to/cat/doc.pdf", "old pdf");
    c.arrange(f);
    const std::string db = keeper_test::ReadText(f.main);
    const auto files = Snapshot(f.temp.Path() / "to");
    const auto message = f.Run();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->title, c.title);
    EXPECT_NE(message->text.find(c.says), std::string::npos) << message->text;
    EXPECT_EQ(keeper_test::ReadText(f.main), db);
    EXPECT_EQ(Snapshot(f.temp.Path() / "to"), files);
  }
}

// A file name of the other catalogue that would lead out of the folder it is
// looked for in: the luminaire is refused by its name and the field before
// anything is written, in the catalogue or in any folder. The files such a
// name would reach are there, so that only the refusal keeps them from being
// copied.
TEST(KeeperImportDb, AFileNameOutsideItsFolderIsRefusedByFieldAndNothingIsWritten) {
  struct Field {
    const char* column;
    const char* caption;
  };
  const Field fields[] = {{"cMatrix", "Matrix"}, {"cPicture", "Picture"}, {"cPictureDefault", "Default Picture"},
                          {"cCatalog", "Catalogue"}};
  const char* const names[] = {"../x.jpg", "sub/x.jpg", "/abs/x.jpg", "x*.jpg", "..", ""};
  for (const Field& field : fields) {
    for (const char* name : names) {
      // Without a picture or a document the field names no file; a luminaire needs its matrix.
      if (!*name && std::string(field.column) != "cMatrix") continue;
      SCOPED_TRACE(std::string(field.column) + " = \"" + name + "\"");
      ImportDb f;
      f.Dir("from/mat/sub");
      f.Dir("from/pic/sub");
      for (const char* bait : {"from/x.jpg", "from/mat/sub/x.jpg", "from/pic/sub/x.jpg", "from/cat/sub/x.jpg",
                               "from/x.jpg.ies", "from/mat/sub/x.jpg.ies"})
        f.temp.Write(bait, "bait");
      f.Other(std::string("UPDATE hvFixture SET ") + field.column + " = '" + name + "' WHERE cMatrix = 'lum2'");
      const std::string db = keeper_test::ReadText(f.main);
      const auto files = Snapshot(f.temp.Path());
      const auto message = f.Run();
      ASSERT_TRUE(message);
      EXPECT_EQ(message->title, "Error when loading Database");
      const std::string matrix = std::string(field.column) == "cMatrix" ? name : "lum2";
      EXPECT_EQ(message->text, "The luminaire \"Road / Glass / R1 / SON-T 150 W / S1\" (matrix " + matrix +
                                   ") of the catalogue \"" + f.other.string() + "\" cannot be imported: the field " +
                                   field.caption + " holds \"" + name +
                                   "\", which is not a file name (one name of at most 255 bytes, without a folder, "
                                   "\"/\", a backslash, \"*\", \"?\" or a control character, and not made only of "
                                   "dots and blanks). Nothing was imported.");
      EXPECT_EQ(keeper_test::ReadText(f.main), db);
      EXPECT_EQ(Snapshot(f.temp.Path()), files);
      EXPECT_FALSE(fs::exists("/abs/x.jpg"));
      EXPECT_TRUE(f.progress.empty());
    }
  }
}

// A hostile name or a link in another catalogue: each case sets a decoy where
// the name or the link would lead (a file outside every folder, a file the
// name cut at its NUL names, a file whose name holds a line break) and the
// import is refused by the luminaire and the field before anything is
// written, in the catalogue or in any folder, and before any decoy is read.
TEST(KeeperImportDb, HostileNamesAndLinksAreRefusedBeforeAnythingIsWrittenOrRead) {
  struct Case {
    const char* name;
    std::function<void(ImportDb&)> setUp;
    std::string says;  // after "The luminaire ... cannot be imported: ", with %F for the folder
    const char* decoy;  // the file the import must not read, under the temporary folder
  };
  const std::string prefix = "The luminaire \"Road / Glass / R1 / SON-T 150 W / S1\" (matrix ";
  const auto link = [](ImportDb& f, const char* at) {
    fs::remove(f.temp.Path() / at);
    fs::create_symlink(f.temp.Path() / "outside" / "secret.txt", f.temp.Path() / at);
  };
  const Case cases[] = {
      {"the matrix a link", [&](ImportDb& f) { link(f, "from/mat/lum2.ies"); },
       "lum2) of the catalogue \"%O\" cannot be imported: the field Matrix names \"lum2.ies\", which is a symbolic "
       "link in the folder \"%T/from/mat\": a link is never imported, only a file itself. Nothing was imported.",
       "outside/secret.txt"},
      {"the picture a link in another letter case",
       [&](ImportDb& f) {
         fs::remove(f.temp.Path() / "from/pic/p.jpg");
         link(f, "from/pic/P.JPG");
       },
       "lum2) of the catalogue \"%O\" cannot be imported: the field Picture names \"p.jpg\", which is a symbolic "
       "link in the folder \"%T/from/pic\": a link is never imported, only a file itself. Nothing was imported.",
       "outside/secret.txt"},
      {"the default picture a link",
       [&](ImportDb& f) {
         f.Other("UPDATE hvFixture SET cPictureDefault = 'pd.jpg' WHERE cMatrix = 'lum2'");
         link(f, "from/pic/pd.jpg");
       },
       "lum2) of the catalogue \"%O\" cannot be imported: the field Default Picture names \"pd.jpg\", which is a "
       "symbolic link in the folder \"%T/from/pic\": a link is never imported, only a file itself. Nothing was "
       "imported.",
       "outside/secret.txt"},
      {"the catalogue document a link", [&](ImportDb& f) { link(f, "from/cat/doc.pdf"); },
       "lum2) of the catalogue \"%O\" cannot be imported: the field Catalogue names \"doc.pdf\", which is a "
       "symbolic link in the folder \"%T/from/cat\": a link is never imported, only a file itself. Nothing was "
       "imported.",
       "outside/secret.txt"},
      {"a link in the documents folder that no luminaire names", [&](ImportDb& f) { link(f, "from/cat/other.pdf"); },
       "", "outside/secret.txt"},
      {"a NUL in the matrix",
       [](ImportDb& f) {
         f.temp.Write("from/mat/lum2", "decoy");
         f.Other("UPDATE hvFixture SET cMatrix = 'lum2' || char(0) || 'x.ies' WHERE cMatrix = 'lum2'");
       },
       "lum2\\x00x.ies) of the catalogue \"%O\" cannot be imported: the field Matrix holds \"lum2\\x00x.ies\", "
       "which is not a file name",
       "from/mat/lum2"},
      {"a line break in the picture",
       [](ImportDb& f) {
         f.temp.Write("from/pic/p.jpg\n", "decoy");
         f.Other("UPDATE hvFixture SET cPicture = 'p.jpg' || char(10) WHERE cMatrix = 'lum2'");
       },
       "lum2) of the catalogue \"%O\" cannot be imported: the field Picture holds \"p.jpg\\x0A\", which is not a "
       "file name",
       "from/pic/p.jpg\n"},
      {"an Escape in the default picture",
       [](ImportDb& f) {
         f.temp.Write("from/pic/\x1b[1m.jpg", "decoy");
         f.Other("UPDATE hvFixture SET cPictureDefault = char(27) || '[1m.jpg' WHERE cMatrix = 'lum2'");
       },
       "lum2) of the catalogue \"%O\" cannot be imported: the field Default Picture holds \"\\x1B[1m.jpg\", which "
       "is not a file name",
       "from/pic/\x1b[1m.jpg"},
      {"dots and a blank as the picture",
       [](ImportDb& f) {
         f.temp.Write("from/pic/. ", "decoy");
         f.Other("UPDATE hvFixture SET cPicture = '. ' WHERE cMatrix = 'lum2'");
       },
       "lum2) of the catalogue \"%O\" cannot be imported: the field Picture holds \". \", which is not a file name",
       "from/pic/. "},
      {"a name of 256 bytes",
       [](ImportDb& f) { f.Other("UPDATE hvFixture SET cPicture = replace(hex(zeroblob(128)), '0', 'a') WHERE cMatrix = 'lum2'"); },
       "lum2) of the catalogue \"%O\" cannot be imported: the field Picture holds \"" + std::string(120, 'a') +
           "...\", which is not a file name",
       "outside/secret.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportDb f;
    f.Dir("outside");
    f.temp.Write("outside/secret.txt", "secret");
    c.setUp(f);
    const std::string db = keeper_test::ReadText(f.main);
    const auto files = Snapshot(f.temp.Path());
    std::optional<BulkMessage> message;
    {
      hvtest::OpenWatch watch({f.temp.Path() / c.decoy});
      message = f.Run();
      EXPECT_TRUE(watch.Opened().empty()) << c.decoy;
    }
    ASSERT_TRUE(message);
    EXPECT_EQ(message->title, "Error when loading Database");
    std::string says = c.says.empty() ? "The file \"other.pdf\" of the catalogue documents folder \"%T/from/cat\" is a "
                                        "symbolic link: a link is never imported, only a file itself. Nothing was "
                                        "imported."
                                      : prefix + c.says;
    for (const auto& [mark, by] : {std::pair{std::string("%O"), f.other.string()},
                                   std::pair{std::string("%T"), f.temp.Path().string()}})
      for (std::size_t at; (at = says.find(mark)) != std::string::npos;) says.replace(at, 2, by);
    EXPECT_TRUE(message->text.starts_with(says)) << message->text << "\n" << says;
    EXPECT_EQ(keeper_test::ReadText(f.main), db);
    EXPECT_EQ(Snapshot(f.temp.Path()), files);
    EXPECT_TRUE(f.progress.empty());
  }
}

// The files of a converted Access catalogue are looked for in a tree: a name
// of a luminaire that is no bare file name is neither looked for nor copied,
// and is listed with its luminaire and field; the others are brought.
TEST(KeeperAccessFiles, ANameOutsideItsFolderIsNeitherLookedForNorCopied) {
  for (const char* name : {"../x.jpg", "sub/x.jpg", "/abs/x.jpg", "x*.jpg", ".."}) {
    SCOPED_TRACE(name);
    Bulk f;
    const fs::path converted = f.temp.Path() / "converted.db";
    keeper_test::MakeCatalogue(converted, "catalog/bulk_other.sql");
    keeper_test::Query(converted, std::string("UPDATE hvFixture SET cPictureDefault = '") + name +
                                      "' WHERE cMatrix = 'lum2'");
    hv::catalog::Connection db;
    ASSERT_TRUE(db.Open(converted));
    f.Dir("old/sub");
    f.Dir("old/Matrices");
    f.Dir("old/Pictures/sub");
    for (const char* file : {"old/Matrices/lum2.ies", "old/Pictures/p.jpg"}) f.temp.Write(file, "x");
    for (const char* file : {"old/sub/x.jpg", "old/x.jpg", "old/Pictures/sub/x.jpg"}) f.temp.Write(file, "bait");
    hv::keeper::CatalogueFolders folders = f.NewFolders();
    const auto before = Snapshot(f.temp.Path() / "new");
    const hv::keeper::BroughtFiles brought = hv::keeper::BringFiles(db, folders, {f.temp.Path() / "old", {}});
    EXPECT_EQ(brought.error, std::nullopt);
    EXPECT_EQ(brought.refused, std::vector<std::string>{"Road / Glass / R1 / SON-T 150 W / S1: cPictureDefault \"" +
                                                        std::string(name) + "\""});
    // The matrix and the picture are brought; nothing else is written anywhere.
    auto expected = before;
    expected["mat/lum2.ies"] = "x";
    expected["pic/p.jpg"] = "x";
    EXPECT_EQ(Snapshot(f.temp.Path() / "new"), expected);
    EXPECT_FALSE(fs::exists("/abs/x.jpg"));
    EXPECT_EQ(brought.copied, 2);
  }
}

// The files of a converted Access catalogue are looked for only in its own
// folders: its sub-folders of the usual names for photometric files and
// pictures, and the folders of the settings; never beside it, in a folder of
// documents, below them, in a hidden folder or through a link. Each case sets
// a decoy where a name or a link would lead: it is neither copied nor read,
// and the luminaire's other files are brought. No hidden thing here is one
// of a home's marks: a folder bearing one is a home, tried further down.
TEST(KeeperAccessFiles, OnlyTheCataloguesOwnFoldersAreSearchedAndNoDecoyIsRead) {
  const std::string luminaire = "Road / Glass / R1 / SON-T 150 W / S1";
  struct Case {
    const char* name;
    std::string value;  // the SQL value of the luminaire's default picture
    std::function<void(const hvtest::TempFolder&)> setUp;
    const char* decoy;
    std::vector<std::string> missing, links, refused;
    bool brought = false;  // the default picture is brought
  };
  const auto link = [](const hvtest::TempFolder& t, const char* at) {
    fs::create_directories((t.Path() / at).parent_path());
    fs::create_symlink(t.Path() / "outside" / "secret.txt", t.Path() / at);
  };
  const Case cases[] = {
      {"in a usual folder", "'pd.jpg'", [](const hvtest::TempFolder& t) { t.Write("old/THUMBNAILS/pd.jpg", "pd"); },
       "outside/secret.txt", {}, {}, {}, true},
      {"a picture beside the old catalogue", "'pd.jpg'",
       [](const hvtest::TempFolder& t) { t.Write("old/pd.jpg", "decoy"); }, "old/pd.jpg", {luminaire + ": pd.jpg"},
       {}, {}},
      {"a link beside the old catalogue", "'pd.jpg'", [&](const hvtest::TempFolder& t) { link(t, "old/pd.jpg"); },
       "outside/secret.txt", {luminaire + ": pd.jpg"}, {}, {}},
      {"a folder of documents", "'pd.jpg'",
       [](const hvtest::TempFolder& t) { t.Write("old/Documents/pd.jpg", "decoy"); },
       "old/Documents/pd.jpg", {luminaire + ": pd.jpg"}, {}, {}},
      {"a folder of catalogue documents", "'pd.jpg'",
       [](const hvtest::TempFolder& t) { t.Write("old/Catalogue/pd.jpg", "decoy"); },
       "old/Catalogue/pd.jpg", {luminaire + ": pd.jpg"}, {}, {}},
      {"a link in a usual folder", "'PD.jpg'", [&](const hvtest::TempFolder& t) { link(t, "old/Thumbnails/pd.jpg"); },
       "outside/secret.txt", {}, {luminaire + ": cPictureDefault \"PD.jpg\""}, {}},
      {"a usual folder that is a link", "'pd.jpg'",
       [](const hvtest::TempFolder& t) {
         t.Write("outside/pd.jpg", "decoy");
         fs::create_directory_symlink(t.Path() / "outside", t.Path() / "old" / "Pictures");
       },
       "outside/pd.jpg", {luminaire + ": pd.jpg"}, {}, {}},
      {"a key in a hidden folder", "'secring.gpg'",
       [](const hvtest::TempFolder& t) { t.Write("old/.gnupg/secring.gpg", "key"); }, "old/.gnupg/secring.gpg",
       {luminaire + ": secring.gpg"}, {}, {}},
      {"a hidden file beside the old catalogue", "'.netrc'",
       [](const hvtest::TempFolder& t) { t.Write("old/.netrc", "password"); }, "old/.netrc",
       {luminaire + ": .netrc"}, {}, {}},
      {"a folder below the old catalogue", "'pd.jpg'",
       [](const hvtest::TempFolder& t) { t.Write("old/deep/er/pd.jpg", "decoy"); }, "old/deep/er/pd.jpg",
       {luminaire + ": pd.jpg"}, {}, {}},
      {"a control character", "'x' || char(1) || 'y'", [](const hvtest::TempFolder& t) { t.Write("old/x\x01y", "decoy"); },
       "old/x\x01y", {}, {}, {luminaire + ": cPictureDefault \"x\\x01y\""}},
      {"a NUL that would cut the name", "'pd.jpg' || char(0) || '.txt'",
       [](const hvtest::TempFolder& t) { t.Write("old/pd.jpg", "decoy"); }, "old/pd.jpg", {}, {},
       {luminaire + ": cPictureDefault \"pd.jpg\\x00.txt\""}},
      {"dots and a blank", "'. '", [](const hvtest::TempFolder& t) { t.Write("old/. ", "decoy"); }, "old/. ", {}, {},
       {luminaire + ": cPictureDefault \". \""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bulk f;
    const fs::path converted = f.temp.Path() / "converted.db";
    keeper_test::MakeCatalogue(converted, "catalog/bulk_other.sql");
    keeper_test::Query(converted, "UPDATE hvFixture SET cPictureDefault = " + c.value + " WHERE cMatrix = 'lum2'");
    // The MAT luminaire's file is where no search goes.
    keeper_test::Query(converted, "DELETE FROM hvFixture WHERE nFmt = 1");
    for (const char* folder : {"outside", "old/Photometry", "old/Thumbnails", "old/THUMBNAILS", "old/.gnupg",
                               "old/deep/er", "old/Documents", "old/Catalogue"})
      f.Dir(folder);
    f.temp.Write("outside/secret.txt", "secret");
    f.temp.Write("old/Photometry/lum2.ies", "lum2");
    f.temp.Write("old/Thumbnails/p.jpg", "p");
    c.setUp(f.temp);
    hv::catalog::Connection db;
    ASSERT_TRUE(db.Open(converted));
    hv::keeper::CatalogueFolders folders = f.NewFolders();
    const auto outside = Snapshot(f.temp.Path() / "outside");
    const auto old = Snapshot(f.temp.Path() / "old");
    hv::keeper::BroughtFiles brought;
    {
      hvtest::OpenWatch watch({f.temp.Path() / c.decoy});
      brought = hv::keeper::BringFiles(db, folders, {f.temp.Path() / "old", {}});
      EXPECT_TRUE(watch.Opened().empty()) << c.decoy;
    }
    EXPECT_EQ(brought.error, std::nullopt);
    EXPECT_EQ(brought.missing, c.missing);
    EXPECT_EQ(brought.links, c.links);
    EXPECT_EQ(brought.refused, c.refused);
    std::map<std::string, std::string> expected = {{"mat", "/"}, {"mat/lum2.ies", "lum2"}, {"pic", "/"}, {"pic/p.jpg", "p"}};
    if (c.brought) expected["pic/pd.jpg"] = "pd";
    EXPECT_EQ(Snapshot(f.temp.Path() / "new"), expected);
    EXPECT_EQ(brought.copied, c.brought ? 3 : 2);
    EXPECT_EQ(Snapshot(f.temp.Path() / "outside"), outside);
    EXPECT_EQ(Snapshot(f.temp.Path() / "old"), old);
  }
}

// Each folder is listed once and each name looked up in that list: a
// thousand luminaires that each miss a file are counted one by one, and a
// stop asked on the way copies nothing.
TEST(KeeperAccessFiles, ProgressCountsEveryFileAndAStopCopiesNothing) {
  Bulk f;
  const fs::path converted = f.temp.Path() / "converted.db";
  keeper_test::MakeCatalogue(converted, "catalog/bulk_other.sql");
  keeper_test::Query(converted,
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
                     " INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting,"
                     " cMatrix, nFmt, cPicture) SELECT 1, 'Many', 'G', 'R', 'S', i, 'S1', 'm' || i, 3, 'p' || i || '.jpg'"
                     " FROM n");
  f.Dir("old/Matrices");
  f.Dir("old/Thumbnails");
  for (int i = 1; i <= 1000; i += 100) f.temp.Write("old/Matrices/m" + std::to_string(i) + ".ies", "m");
  f.temp.Write("old/Thumbnails/p7.jpg", "p");
  hv::catalog::Connection db;
  ASSERT_TRUE(db.Open(converted));
  hv::keeper::CatalogueFolders folders = f.NewFolders();
  std::vector<int> counted;
  const auto all = hv::keeper::BringFiles(db, folders, {f.temp.Path() / "old", {}}, [&](int done, int total) {
    counted.push_back(done);
    EXPECT_EQ(total, 2003);  // two files of each new luminaire, the matrix and picture of lum2, the MAT matrix
    return true;
  });
  EXPECT_EQ(all.copied, 11);
  EXPECT_EQ(all.missing.size(), 2003u - 11u);
  ASSERT_EQ(counted.size(), 2004u);
  for (std::size_t i = 0; i < counted.size(); ++i) ASSERT_EQ(counted[i], static_cast<int>(i));

  fs::remove_all(f.temp.Path() / "new");
  folders = f.NewFolders();
  const auto stopped =
      hv::keeper::BringFiles(db, folders, {f.temp.Path() / "old", {}}, [](int done, int) { return done < 1500; });
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_EQ(stopped.copied, 0);
  EXPECT_EQ(Snapshot(f.temp.Path() / "new"), (std::map<std::string, std::string>{{"mat", "/"}, {"pic", "/"}}));
}

// The folders searched, each once however it is reached: the old
// catalogue's folders of photometric files and pictures (not its documents,
// a hidden folder or a link to a folder), the folder named with its own, then
// the settings' folders, eight formats sharing one folder listed once.
TEST(KeeperAccessFiles, EachFolderIsSearchedOnce) {
  Bulk f;
  for (const char* folder : {"old/Matrices", "old/PICTURES", "old/Documents", "old/Catalogue", "old/.images",
                             "old/Photometry/Images", "named/Thumbnails", "outside", "new/mat", "new/ies", "new/pic"})
    f.Dir(folder);
  fs::create_directory_symlink(f.temp.Path() / "outside", f.temp.Path() / "old" / "Images");
  hv::keeper::CatalogueFolders folders;
  for (auto& m : folders.matrix) m = f.temp.Path() / "new" / "mat";
  folders.matrix[2] = f.temp.Path() / "new" / "ies";
  folders.matrix[4] = f.temp.Path() / "new" / "ies" / ".." / "mat" / "";  // the same folder by another name
  folders.pictures = f.temp.Path() / "named" / "Thumbnails";               // also below the folder named
  const fs::path t = f.temp.Path();
  EXPECT_EQ(hv::keeper::FoldersToSearch({t / "old", t / "named"}, folders),
            (std::vector<fs::path>{t / "old" / "Matrices", t / "old" / "PICTURES", t / "old" / "Photometry", t / "named",
                                   t / "named" / "Thumbnails", t / "new" / "mat", t / "new" / "ies"}));
  // The same folder named as the old catalogue's: listed once.
  EXPECT_EQ(hv::keeper::FoldersToSearch({t / "old", t / "old" / "Matrices"}, folders),
            (std::vector<fs::path>{t / "old" / "Matrices", t / "old" / "PICTURES", t / "old" / "Photometry",
                                   t / "new" / "mat", t / "new" / "ies", t / "named" / "Thumbnails"}));
}

// An old catalogue kept in a home folder, or a folder the user names that is
// one, brings nothing of the home's own: not beside it, not from its
// Documents, Pictures or Images, not from a folder named like a catalogue's,
// not from .ssh, even for luminaires whose files are named like them. Its own
// files come from the old catalogue's own folders or the folder the user
// names for them, each of a thousand names looked up once.
TEST(KeeperAccessFiles, AnOldCatalogueInAHomeBringsNothingOfTheHomesOwn) {
  struct Case {
    const char* name;
    const char* catalogue;  // the old catalogue's folder, below the home
    const char* named;      // the folder the user names, below the home; null: none
    bool brought;           // m1..m10.ies and p1..p5.jpg come
  };
  const Case cases[] = {
      {"in a folder of its own", "/OldCatalogue", nullptr, true},
      {"in the home", "", nullptr, false},
      {"in the home, its files in a folder named", "", "/Luminaires", true},
      {"in the home, the home named", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bulk f;
    const fs::path home = f.Dir("person");
    const hvtest::EnvScope stand(("HOME"), home.c_str());
    const fs::path converted = f.temp.Path() / "converted.db";
    keeper_test::MakeCatalogue(converted, "catalog/home_catalogue.sql");
    // A person's own files, several named like the catalogue's.
    for (const char* folder :
         {"person/Documents", "person/Pictures", "person/Images", "person/Photometry", "person/.ssh"})
      f.Dir(folder);
    const std::vector<std::string> own = {"person/Documents/tax-2025.pdf", "person/Pictures/passport.jpg",
                                          "person/Images/p20.jpg",         "person/Photometry/m11.ies",
                                          "person/.ssh/id_rsa",            "person/passport.jpg",
                                          "person/m12.ies",                "person/p1.jpg"};
    for (const std::string& file : own) f.temp.Write(file, "private");
    // The catalogue's own files.
    const std::string files = c.named ? std::string("person") + c.named : std::string("person") + c.catalogue;
    const std::string matrices = c.named ? files : files + "/Matrices";
    const std::string pictures = c.named ? files : files + "/Pictures";
    f.Dir(matrices);
    f.Dir(pictures);
    for (int i = 1; i <= 10; ++i) f.temp.Write(matrices + "/m" + std::to_string(i) + ".ies", "m" + std::to_string(i));
    for (int i = 1; i <= 5; ++i) f.temp.Write(pictures + "/p" + std::to_string(i) + ".jpg", "p" + std::to_string(i));
    hv::catalog::Connection db;
    ASSERT_TRUE(db.Open(converted));
    hv::keeper::CatalogueFolders folders = f.NewFolders();
    const hv::keeper::OldCatalogueFolders old{home.string() + c.catalogue,
                                              c.named ? fs::path(home.string() + c.named) : fs::path()};
    const auto before = Snapshot(home);
    std::vector<fs::path> decoys;
    for (const std::string& file : own) decoys.push_back(f.temp.Path() / file);
    hv::keeper::BroughtFiles brought;
    int lastDone = -1, lastTotal = -1;
    {
      hvtest::OpenWatch watch(decoys);
      brought = hv::keeper::BringFiles(db, folders, old, [&](int done, int total) {
        lastDone = done;
        lastTotal = total;
        return true;
      });
      EXPECT_TRUE(watch.Opened().empty()) << ::testing::PrintToString(watch.Opened());
    }
    EXPECT_EQ(brought.error, std::nullopt);
    // A thousand IES files, a thousand pictures and the three private names.
    EXPECT_EQ(lastTotal, 2003);
    EXPECT_EQ(lastDone, 2003);
    std::map<std::string, std::string> expected = {{"mat", "/"}, {"pic", "/"}};
    if (c.brought) {
      for (int i = 1; i <= 10; ++i) expected["mat/m" + std::to_string(i) + ".ies"] = "m" + std::to_string(i);
      for (int i = 1; i <= 5; ++i) expected["pic/p" + std::to_string(i) + ".jpg"] = "p" + std::to_string(i);
    }
    EXPECT_EQ(Snapshot(f.temp.Path() / "new"), expected);
    EXPECT_EQ(brought.copied, c.brought ? 15 : 0);
    // Brought: 990 IES files and 995 pictures missing, and the three private
    // names. Not brought: each of the 1003 luminaires misses its IES file,
    // the thousand their pictures, the three their private names.
    EXPECT_EQ(brought.missing.size(), c.brought ? 1988u : 2006u);
    const std::set<std::string> missing(brought.missing.begin(), brought.missing.end());
    for (const char* name : {"passport.jpg", "tax-2025.pdf", "id_rsa"})
      EXPECT_EQ(std::count_if(missing.begin(), missing.end(),
                              [&](const std::string& m) { return m.starts_with("Private") && m.ends_with(name); }),
                1)
          << name;
    EXPECT_EQ(missing.count("Road / Glass / R1 / SON-T 20 W / S1: p20.jpg"), 1u);
    EXPECT_EQ(missing.count("Road / Glass / R1 / SON-T 11 W / S1: m11.ies"), 1u);
    EXPECT_EQ(Snapshot(home), before);
  }
}

// An old disk mounted here, with the old catalogue at the top of a person's
// home on it (home/<name>, as this system keeps homes; Users/<name> and
// Documents and Settings/<name>, as the other one did), or an old home
// mounted or copied under a folder of any name (media/<disk>) that bears a
// home's marks: the conversion takes nothing from that home's Images,
// Pictures and Thumbnails, whoever's it is, and opens none of its files. The
// same folders of an old catalogue kept in a folder of its own on the same
// disk are searched, also beside things that are no home's marks.
TEST(KeeperAccessFiles, AnOldDisksHomeBringsNothingWhoeverItIs) {
  struct Case {
    const char* name;
    const char* catalogue;  // the old catalogue's folder
    const char* mark;       // made in it (a folder when it ends with "/"); null: none
    bool brought;
  };
  const Case cases[] = {
      {"a home of an old disk", "disk/home/bob", nullptr, false},
      {"a home of the other system's disk", "disk/Users/Bob", nullptr, false},
      {"a home of the other system's older disk", "disk/Documents and Settings/bob", nullptr, false},
      {"a home of an old disk, named in capitals", "disk/HOME/bob", nullptr, false},
      {"an old home under media, its keys", "media/olddisk/bob", ".ssh/", false},
      {"an old home under media, its settings", "media/olddisk/bob", ".config/", false},
      {"an old home under media, its shell's settings", "media/olddisk/bob", ".bashrc", false},
      {"an old home under media, its desktop", "media/olddisk/bob", "Desktop/", false},
      {"an old home of the other system", "media/windows/Bob", "NTUSER.DAT", false},
      {"an old home of the other system, in small letters", "media/windows/Bob", "ntuser.dat", false},
      {"a folder of its own on the old disk", "disk/catalogues/old", nullptr, true},
      {"a folder of its own under media, beside no mark", "media/olddisk/catalogue", ".cache/", true},
      {"a folder of its own under media, a mark's name inside a name", "media/olddisk/catalogue", "my.bashrc.txt",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bulk f;
    const fs::path converted = f.temp.Path() / "converted.db";
    keeper_test::MakeCatalogue(converted, "catalog/home_catalogue.sql");
    const fs::path old = f.Dir(c.catalogue);
    if (c.mark && std::string_view(c.mark).ends_with('/'))
      f.Dir(std::string(c.catalogue) + "/" + c.mark);
    else if (c.mark)
      f.temp.Write(std::string(c.catalogue) + "/" + c.mark, "mark");
    // The person's own files, named as the catalogue names its pictures.
    const std::vector<std::string> own = {"Images/p1.jpg", "Pictures/p2.jpg", "Thumbnails/p3.jpg",
                                          "Pictures/passport.jpg"};
    std::vector<fs::path> decoys;
    for (const std::string& file : own) {
      f.Dir(std::string(c.catalogue) + "/" + fs::path(file).parent_path().string());
      f.temp.Write(std::string(c.catalogue) + "/" + file, "private " + file);
      decoys.push_back(old / file);
    }
    hv::catalog::Connection db;
    ASSERT_TRUE(db.Open(converted));
    hv::keeper::CatalogueFolders folders = f.NewFolders();
    hv::keeper::BroughtFiles brought;
    {
      hvtest::OpenWatch watch(decoys);
      brought = hv::keeper::BringFiles(db, folders, {old, {}}, {});
      if (!c.brought) {
        EXPECT_TRUE(watch.Opened().empty()) << ::testing::PrintToString(watch.Opened());
      }
    }
    EXPECT_EQ(brought.error, std::nullopt);
    std::map<std::string, std::string> expected = {{"mat", "/"}, {"pic", "/"}};
    if (c.brought)
      for (const std::string& file : own) expected["pic/" + fs::path(file).filename().string()] = "private " + file;
    EXPECT_EQ(Snapshot(f.temp.Path() / "new"), expected);
    EXPECT_EQ(brought.copied, c.brought ? 4 : 0);
  }
}

// One file of an old catalogue that is not read: a picture or a photometric
// file over its kind's bound is named with why, and the other files are
// brought all the same; a named pipe named as a picture is never opened and
// stays missing, the others brought too.
TEST(KeeperAccessFiles, AFileNotReadIsNamedAndTheOthersAreBrought) {
  const auto oversized = [](std::uint64_t bound) {
    return [bound](const fs::path& file) {
      std::ofstream out(file, std::ios::binary);
      out.seekp(static_cast<std::streamoff>(bound));
      out.put('x');
    };
  };
  const std::string luminaire = "Road / Glass / R1 / SON-T 150 W / S1: ";
  struct Case {
    const char* name;
    const char* file;  // below old/
    std::function<void(const fs::path&)> make;
    const char* why;  // null: not found, so not read either
    std::map<std::string, std::string> brought;
  };
  const Case cases[] = {
      {"a picture over its bound", "Pictures/p.jpg", oversized(hv::kMaxPictureBytes),
       "the file is larger than 64 MB, more than a file of its kind holds",
       {{"mat/lum2.ies", "lum2"}, {"mat/123456.mat", "mat"}}},
      {"a photometric file over its bound", "Photometry/lum2.ies", oversized(hv::kMaxPhotometryBytes),
       "the file is larger than 16 MB, more than a file of its kind holds",
       {{"mat/123456.mat", "mat"}, {"pic/p.jpg", "p"}}},
      {"a named pipe named as a picture", "Pictures/p.jpg",
       [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, nullptr,
       {{"mat/lum2.ies", "lum2"}, {"mat/123456.mat", "mat"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bulk f;
    const fs::path converted = f.temp.Path() / "converted.db";
    keeper_test::MakeCatalogue(converted, "catalog/bulk_other.sql");
    f.Dir("old/Photometry");
    f.Dir("old/Pictures");
    f.temp.Write("old/Photometry/lum2.ies", "lum2");
    f.temp.Write("old/Photometry/123456.mat", "mat");
    f.temp.Write("old/Pictures/p.jpg", "p");
    const fs::path refused = f.temp.Path() / "old" / c.file;
    fs::remove(refused);
    c.make(refused);
    hv::catalog::Connection db;
    ASSERT_TRUE(db.Open(converted));
    const hv::keeper::BroughtFiles brought = hv::keeper::BringFiles(db, f.NewFolders(), {f.temp.Path() / "old", {}});
    EXPECT_EQ(brought.error, std::nullopt);
    EXPECT_EQ(brought.copied, 2);
    std::map<std::string, std::string> expected = c.brought;
    expected.insert({{"mat", "/"}, {"pic", "/"}});
    EXPECT_EQ(Snapshot(f.temp.Path() / "new"), expected);
    if (c.why) {
      EXPECT_EQ(brought.unread, std::vector<std::string>{"Cannot read the file " + refused.string() + ": " + c.why});
      // Found, it is not said to be missing.
      EXPECT_EQ(brought.missing, std::vector<std::string>{});
    } else {
      EXPECT_EQ(brought.unread, std::vector<std::string>{});
      EXPECT_EQ(brought.missing, std::vector<std::string>{luminaire + refused.filename().string()});
    }
  }
}

// A large old catalogue brings its files under a window that counts them and
// offers Cancel: Cancel stops the copy, and none of the files is put in place.
TEST(KeeperAccessFiles, ALargeCatalogueCountsItsFilesAndCancelCopiesNothing) {
  Bulk f;
  const fs::path converted = f.temp.Path() / "converted.db";
  keeper_test::MakeCatalogue(converted, "catalog/bulk_other.sql");
  keeper_test::Query(converted,
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                     " INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting,"
                     " cMatrix, nFmt) SELECT 1, 'Many', 'G', 'R', 'S', i, 'S1', 'm' || i, 3 FROM n");
  f.Dir("old/Matrices");
  for (int i = 1; i <= 300; ++i) f.temp.Write("old/Matrices/m" + std::to_string(i) + ".ies", "m");
  hv::catalog::Connection db;
  ASSERT_TRUE(db.Open(converted));
  hv::keeper::CatalogueFolders folders = f.NewFolders();
  hv::keeper::BringTexts texts;
  texts.title = "Files of the old catalogue";
  texts.count = "Luminaire file %1 of %2";
  texts.cancel = "Cancel";
  QString shownTitle;
  QImage picture;
  // The work waits until it is asked to stop, so that the window is there
  // however fast the machine copies.
  hv::widgets::HoldWorkUntilStopped(true);
  // The window is looked for until it shows; then Cancel is clicked.
  QTimer look;
  look.setInterval(10);
  QObject::connect(&look, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() != "frmBringFiles" || !w->isVisible()) continue;
      look.stop();
      shownTitle = w->windowTitle();
      picture = w->grab().toImage();
      w->findChild<QPushButton*>("cmdCancel")->click();
    }
  });
  look.start();
  const hv::keeper::BroughtFiles brought = hv::keeper::BringCounted(db, folders, {f.temp.Path() / "old", {}}, texts);
  hv::widgets::HoldWorkUntilStopped(false);
  EXPECT_EQ(shownTitle, "Files of the old catalogue");
  EXPECT_TRUE(brought.cancelled);
  EXPECT_EQ(brought.copied, 0);
  EXPECT_EQ(Snapshot(f.temp.Path() / "new"), (std::map<std::string, std::string>{{"mat", "/"}, {"pic", "/"}}));
  ASSERT_FALSE(picture.isNull());
  keeper_test::SavePicture(picture, QStringLiteral("keeper_bring_files_window.png"));

  // Not held, the same catalogue is brought whole.
  const hv::keeper::BroughtFiles all = hv::keeper::BringCounted(db, folders, {f.temp.Path() / "old", {}}, texts);
  EXPECT_FALSE(all.cancelled);
  EXPECT_EQ(all.copied, 300);
  EXPECT_EQ(keeper_test::ReadText(f.temp.Path() / "new/mat/m300.ies"), "m");
}

// A value longer than its column takes, in a catalogue written without the
// checks (an Access catalogue has none): the import stops naming the lamp or
// the luminaire and the field, and the catalogue and its files stay as they were.
TEST(KeeperImportDb, AnOverLongFieldIsNamedWithItsRowAndChangesNothing) {
  struct Case {
    const char* name;
    const char* sql;
    const char* says;
  };
  const Case cases[] = {
      {"a lamp's source of 16 characters",
       "INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES ('ABCDEFGHIJKLMNOP', 250, 33, 0.9, 0)",
       "The lamp \"ABCDEFGHIJKLMNOP 250 W\" cannot be written: its field cSource holds \"ABCDEFGHIJKLMNOP\", "
       "longer than the 15 characters the catalogue takes"},
      {"a luminaire's type of 26 characters",
       "UPDATE hvFixture SET cType = 'Road-with-a-long-long-name' WHERE cMatrix = 'lum2'",
       "The luminaire \"Road-with-a-long-long-name / Glass / R1 / SON-T 150 W / S1\" (matrix lum2) cannot be "
       "written: its field cType holds \"Road-with-a-long-long-name\", longer than the 25 characters the "
       "catalogue takes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportDb f;
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(f.other.c_str(), &h), SQLITE_OK);
    const std::string sql = std::string("PRAGMA ignore_check_constraints = 1; ") + c.sql;
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
    f.temp.Write("to/mat/lum2.ies", "old lum2");
    const std::string db = keeper_test::ReadText(f.main);
    const auto files = Snapshot(f.temp.Path() / "to");
    const auto message = f.Run();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, c.says);
    EXPECT_EQ(message->title, "Error when loading Database");
    EXPECT_EQ(keeper_test::ReadText(f.main), db);
    EXPECT_EQ(Snapshot(f.temp.Path() / "to"), files);
  }
}

// The disk filling while the files are copied: the rows merged before are
// undone and the files already there stay whole.
TEST(KeeperImportDb, AFullDiskWhileCopyingChangesNothing) {
  ImportDb f;
  f.temp.Write("to/mat/lum2.ies", "old lum2");
  f.temp.Write("from/cat/doc.pdf", std::string(1 << 20, 'p'));
  const std::string db = keeper_test::ReadText(f.main);
  const auto files = Snapshot(f.temp.Path() / "to");
  std::optional<BulkMessage> message;
  {
    hv::testing::FileSizeLimit limit(512 << 10);
    message = f.Run();
  }
  ASSERT_TRUE(message);
  EXPECT_EQ(message->title, "Error when copying files in the good path");
  EXPECT_NE(message->text.find("to/cat/doc.pdf (the disk is full)"), std::string::npos) << message->text;
  EXPECT_EQ(keeper_test::ReadText(f.main), db);
  EXPECT_EQ(Snapshot(f.temp.Path() / "to"), files);
  // With room again the same import goes through.
  EXPECT_EQ(f.Run(), std::nullopt);
  EXPECT_EQ(keeper_test::ReadText(f.temp.Path() / "to/mat/lum2.ies"), "lum2");
}

// ---- the verification ----

struct Verify : Bulk {
  fs::path checked = temp.Path() / "verify.db";
  fs::path folder = Dir("matrices");
  Verify() {
    keeper_test::MakeCatalogue(checked, "catalog/verify.sql");
    temp.Write("matrices/LUM1.IES", "x");
    temp.Write("matrices/R2.typ", "x");
    Dir("matrices/lum2.ies");
  }
};

TEST(KeeperVerify, ListsEachMissingFileOnceMatricesFirst) {
  for (const char* source : {"verify.db", "verify.mdb"}) {
    SCOPED_TRACE(source);
    Verify f;
    if (std::string(source).ends_with(".mdb")) f.checked = fs::path(HV_JET_DIR) / source;
    int calls = 0, last = -1;
    // The folder without a final separator works as well.
    const auto result = hv::keeper::VerifyCatalogue(
        f.db, {false, f.checked, f.temp.Path() / "matrices"}, [&](int v, int) { ++calls, last = v; });
    ASSERT_EQ(result.missing.size(), 3u);
    EXPECT_EQ(std::set<std::string>(result.missing.begin(), result.missing.end() - 1),
              (std::set<std::string>{"123456.mat", "lum2.ies"}));
    EXPECT_EQ(result.missing.back(), "R1.typ");
    // The format without an hvFmt row: one box, counted, not listed.
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0], (BulkMessage{"type of matrix unknown", "Error when verifying Database"}));
    EXPECT_EQ(last, 6);  // four matrix references and two tables

    // A missing folder lists every reference without a box beyond the format's.
    const auto nowhere = hv::keeper::VerifyCatalogue(f.db, {false, f.checked, f.temp.Path() / "none"}, nullptr);
    EXPECT_EQ(nowhere.missing.size(), 5u);
    EXPECT_EQ(nowhere.messages.size(), 1u);
  }
}

TEST(KeeperVerify, TheMainCatalogueIgnoresTheOtherPath) {
  Verify f;
  keeper_test::Query(f.main, "DELETE FROM hvFixture");
  int calls = 0;
  const auto empty = hv::keeper::VerifyCatalogue(f.db, {true, f.temp.Path() / "none.db", f.folder},
                                                 [&](int, int) { ++calls; });
  EXPECT_TRUE(empty.missing.empty());
  EXPECT_TRUE(empty.messages.empty());
  EXPECT_EQ(calls, 0);
  const auto failed = hv::keeper::VerifyCatalogue(f.db, {false, f.temp.Path() / "none.db", f.folder}, nullptr);
  ASSERT_EQ(failed.messages.size(), 1u);
  EXPECT_EQ(failed.messages[0].title, "Error when verifying Database");
  EXPECT_TRUE(failed.missing.empty());
}

// ---- the version-1 text catalogues ----

TEST(KeeperVersion1, WholeNumbersAndLines) {
  using hv::keeper::Version1Whole;
  EXPECT_EQ(Version1Whole(" 12,5 ", INT32_MIN, INT32_MAX), 12);
  EXPECT_EQ(Version1Whole("13.5", INT32_MIN, INT32_MAX), 14);
  EXPECT_EQ(Version1Whole("2.51", INT32_MIN, INT32_MAX), 3);
  EXPECT_EQ(Version1Whole("-3", INT32_MIN, INT32_MAX), -3);
  EXPECT_EQ(Version1Whole("40000", INT16_MIN, INT16_MAX), std::nullopt);
  EXPECT_EQ(Version1Whole("x1", INT32_MIN, INT32_MAX), std::nullopt);
  EXPECT_EQ(Version1Whole("", INT32_MIN, INT32_MAX), std::nullopt);

  struct Case {
    const char* line;
    bool ok;
    const char* catalog;
    const char* comment;
    int incLabo;
  };
  const Case cases[] = {
      {"T|Rf|Pr|SON-T|150|S|lum1|0|12,5|2", true, "-1", "", 12},
      {"T|Rf|Pr|SON-T|150|S|lum1|0|13.5|2|7", true, " 7", "", 14},
      {"T|Rf|Pr|SON-T|150|S|lum1|0|0|2|7|a|b", true, " 7", "a|b", 0},
      {"T|Rf|Pr|SON-T|150|S|lum1|0|0|2| ", true, "-1", "", 0},
      {"T|Rf|Pr|SON-T|150|S|lum1|0|0|2| |c", false, "", "", 0},
      {"T|Rf|Pr|SON-T|150|S|lum1|0|0", false, "", "", 0},
  };
  for (const Case& c : cases) {
    hv::keeper::Version1Line line;
    const auto failure = hv::keeper::ParseLumLine(QString::fromLatin1(c.line), line);
    EXPECT_EQ(!failure, c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(hv::keeper::CatalogText(line.catalog), c.catalog) << c.line;
    EXPECT_EQ(line.comment, c.comment) << c.line;
    EXPECT_EQ(line.incLabo, c.incLabo) << c.line;
    EXPECT_EQ(line.reflector, "Rf");
    EXPECT_EQ(line.protector, "Pr");
  }
  hv::keeper::Version1Line line;
  ASSERT_FALSE(hv::keeper::ParseLumLine(" T | R | P | ABCDEFGHIJKLMNOPQRST | 70 |  | m |0|0|1", line));
  EXPECT_EQ(line.source, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(line.setting, " ");
  ASSERT_FALSE(hv::keeper::ParseFluLine("SON-T |150|15000| 0,9", line));
  EXPECT_EQ(line.wattage, 150);
  EXPECT_FLOAT_EQ(line.ldf, 0.9f);
}

struct Version1 : Bulk {
  fs::path log = temp.Path() / "errorlog.txt";
  hv::keeper::Version1Request request{temp.Path() / "cat.lum", temp.Path() / "cat.flu",
                                      QString::fromStdString(Dir("matrices").string() + "/"), log};
  std::vector<QString> errors, asked;
  bool clear = false;
  int lastProgress = 0, total = -1;
  hv::keeper::Version1Callbacks callbacks{[this] { return clear; },
                                          [this](const QString& m) {
                                            asked.push_back(m);
                                            return 4;
                                          },
                                          [this](const QString& e) { errors.push_back(e); },
                                          [this](int v, int m) { lastProgress = v, total = m; }};
  bool Run() { return hv::keeper::ImportVersion1(db, request, callbacks); }
};

TEST(KeeperVersion1, ImportsLampsAndLuminairesLoggingDuplicates) {
  Version1 f;
  f.temp.Write("matrices/m1.ies", "x");
  f.temp.Write("cat.flu", "header\r\nheader\r\nSON-T|150|1|1\r\nSON-T|150|17000|0.85\r\nNEW|70|6600|0.8\r\n \r\nLOST|1|1|1\r\n");
  const std::string lum =
      "h1\r\nh2\r\n"
      "O'Neil|R|P|NEW|70||m1|0|0|1\r\n"
      "O'Neil|R|P|NEW|70| |other|0|0|1\r\n"  // the six fields again
      "X|R|P|NEW|70|S|lum1|0|0|1\r\n"        // the matrix of a catalogue row
      "Caf\xe9|R|P|NEW|70|S|m2|0|0|1|3|note\r\n";
  f.temp.Write("cat.lum", lum);
  ASSERT_TRUE(f.Run());
  EXPECT_EQ(f.Q("SELECT count(*) || ' ' || dFlux FROM hvLamp WHERE cSource = 'SON-T'"), "1 17000.0");
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvLamp WHERE cSource = 'LOST'"), "0");
  EXPECT_EQ(f.Q("SELECT nFmt || '|' || cSetting || '|' || cCatalog || '|' || nCompetitor || '|' || cLongSetting ||"
                " '|' || cPicture || '|' || cComment FROM hvFixture WHERE cMatrix = 'm1'"),
            "3| |-1|0|||");
  // A matrix in no format asks, once, for that line.
  EXPECT_EQ(f.asked, std::vector<QString>{"m2"});
  EXPECT_EQ(f.Q("SELECT nFmt || '|' || cCatalog || '|' || cComment FROM hvFixture WHERE cType = 'Café'"), "4| 3|note");
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvFixture WHERE cMatrix IN ('other', 'lum1') AND nCompetitor = 0 AND cType <> 'Road'"),
            "0");
  // One message for the run, one log entry per duplicate.
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_EQ(f.errors[0], "You have errors, check " + QString::fromStdString(f.log.string()) + " for more details");
  const std::string text = keeper_test::ReadText(f.log);
  EXPECT_EQ(text.rfind(std::string(45, '*') + "\n", 0), 0u);
  // Each duplicate is logged with its file and line.
  const std::string lumFile = f.request.lumFile.string();
  EXPECT_NE(text.find("Line 4 of \"" + lumFile + "\": Key not unique\n error (Type|Prot|Refl|Source|Watt|Sett|Matrix)"
                      "O'Neil|P|R|NEW|70| |other\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Line 5 of \"" + lumFile + "\": Key not unique\n error (Type|Prot|Refl|Source|Watt|Sett|Matrix)"
                      "X|P|R|NEW|70|S|lum1\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(f.total, static_cast<int>(fs::file_size(f.request.fluFile) + fs::file_size(f.request.lumFile)));
  EXPECT_GT(f.lastProgress, 0);

  // The log is appended to, never emptied.
  f.temp.Write("cat.lum", "h1\r\nh2\r\nX|R|P|NEW|70|S|lum1|0|0|1\r\n");
  ASSERT_TRUE(f.Run());
  EXPECT_GT(keeper_test::ReadText(f.log).size(), text.size());
}

TEST(KeeperVersion1, AFailingLineUndoesTheWholeRunClearingIncluded) {
  Version1 f;
  f.clear = true;
  f.temp.Write("cat.flu", "h\r\nh\r\nNEW|70|6600|0.8\r\n");
  std::string lum = "h1\r\nh2\r\n";
  for (int i = 1; i <= 49; ++i) lum += "T" + std::to_string(i) + "|R|P|NEW|" + std::to_string(i) + "|S" + std::to_string(i) + "|m" + std::to_string(i) + "|0|0|1\r\n";
  lum += "T50|R|P|SRC|bad|S50|m50|0|0|1\r\n";
  f.temp.Write("cat.lum", lum);
  EXPECT_FALSE(f.Run());
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvFixture"), "4");
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvLamp"), "2");
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvLMF"), "1");
  // The message says where the run stopped, that nothing was imported or
  // cleared, and where the log is; the log keeps the line itself.
  const QString lumFile = QString::fromStdString(f.request.lumFile.string());
  const QString refusal = "Wattage: \"bad\" is not a number; it takes a whole number from 1 to 100000 W.";
  EXPECT_EQ(f.errors, std::vector<QString>{"The import was abandoned at line 52 of \"" + lumFile + "\": " + refusal +
                                           "\n\nNothing was imported and the catalogue was not cleared: it is as it "
                                           "was before the import. The details are in \"" +
                                           QString::fromStdString(f.log.string()) + "\"."});
  const std::string text = keeper_test::ReadText(f.log);
  EXPECT_NE(text.find(("Line 52 of \"" + lumFile + "\": " + refusal + "\n line: T50|R|P|SRC|bad|S50|m50|0|0|1\n")
                          .toStdString()),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Key not unique"), std::string::npos);

  // Files of only their two header lines commit nothing, without a message.
  f.clear = false;
  f.errors.clear();
  f.temp.Write("cat.flu", "h\r\nh\r\n");
  f.temp.Write("cat.lum", "h\nh\n");
  EXPECT_TRUE(f.Run());
  EXPECT_TRUE(f.errors.empty());
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvFixture"), "4");
}

// Every line of both files is checked before the catalogue is touched: a
// value out of its field's range, or a matrix name that is no file name,
// abandons the run naming the file, the line and the field, and the
// catalogue stays byte for byte as it was, a clearing asked for included.
TEST(KeeperVersion1, ALineOutOfRangeIsRefusedByFileLineAndFieldBeforeAnythingIsWritten) {
  struct Case {
    bool lamp;  // the line is the lamp file's, else the luminaire file's
    const char* line;
    const char* refusal;
  };
  const char* const name = "the field Matrix holds \"%1\", which is not a file name (one name of at most 255 bytes, "
                           "without a folder, \"/\", a backslash, \"*\", \"?\" or a control character, and not made "
                           "only of dots and blanks)";
  const Case cases[] = {
      {true, "L|70|1|5", "LDF: 5 is out of range; it takes a number above 0, up to 1."},
      {true, "L|70|1|0", "LDF: 0 is out of range; it takes a number above 0, up to 1."},
      {true, "L|70|1|1,5", "LDF: 1,5 is out of range; it takes a number above 0, up to 1."},
      {true, "L|70|-1|0.8", "Flux: -1 is out of range; it takes a number above 0, up to 1000000."},
      {true, "L|70|1e308|0.8", "Flux: 1e308 is out of range; it takes a number above 0, up to 1000000."},
      {true, "L|70|abc|0.8", "Flux: \"abc\" is not a number; it takes a number above 0, up to 1000000."},
      {true, "L|70| |0.8", "Flux is empty; it takes a number above 0, up to 1000000."},
      {true, "L|0|1|0.8", "Wattage: 0 is out of range; it takes a whole number from 1 to 100000 W."},
      {true, "L|70|1", "a lamp line has four fields separated by \"|\""},
      {false, "T|R|P|L|-70|S|m1|0|0|1", "Wattage: -70 is out of range; it takes a whole number from 1 to 100000 W."},
      {false, "T|R|P|L|70|S|../m1|0|0|1", "../m1"},
      {false, "T|R|P|L|70|S|sub/m1|0|0|1", "sub/m1"},
      {false, "T|R|P|L|70|S|/abs/m1|0|0|1", "/abs/m1"},
      {false, "T|R|P|L|70|S|m*|0|0|1", "m*"},
      {false, "T|R|P|L|70|S|..|0|0|1", ".."},
      {false, "T|R|P|L|70|S|x\x01y|0|0|1", "x\\x01y"},
      {false, "T|R|P|L|70|S|\x1b[1m|0|0|1", "\\x1B[1m"},
      {false, "T|R|P|L|70|S|...|0|0|1", "..."},
      {false, "T|R|P|L|70|S| |0|0|1", ""},
      {false, "T|R|P|L|70|S|m1|40000|0|1", "field 8: 40000 is out of range; it takes a whole number from -32768 to 32767."},
      {false, "T|R|P|L|70|S|m1|0|95|1", "Lab. Inclination: 95 is out of range; it takes a whole number from -90 to 90\u00b0."},
      {false, "T|R|P|L|70|S|m1|0|0|7", "IP: 7 is out of range; it takes a whole number from 0 to 4."},
      {false, "T|R|P|L|70|S|m1|0|0|1| |c",
       "Catalogue is empty; it takes a whole number from -2147483648 to 2147483647."},
      {false, "T|R|P|L|70|S|m1|0|0", "a luminaire line has ten to twelve fields separated by \"|\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Version1 f;
    f.clear = true;
    f.temp.Write("matrices/m1.ies", "x");
    f.temp.Write("cat.flu", std::string("h\r\nh\r\nL|70|6.6|0.8\r\n") + (c.lamp ? c.line : "") + "\r\n");
    f.temp.Write("cat.lum", std::string("h\r\nh\r\nT|R|P|L|70|S|m1|0|0|1\r\n") + (c.lamp ? "" : c.line) + "\r\n");
    const std::string before = keeper_test::ReadText(f.main);
    EXPECT_FALSE(f.Run());
    EXPECT_EQ(keeper_test::ReadText(f.main), before);
    const QString refusal = c.lamp || std::string(c.refusal).find(' ') != std::string::npos
                                ? QString::fromUtf8(c.refusal)
                                : QString::fromLatin1(name).arg(QString::fromLatin1(c.refusal));
    const fs::path& file = c.lamp ? f.request.fluFile : f.request.lumFile;
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_TRUE(f.errors[0].startsWith("The import was abandoned at line 4 of \"" +
                                       QString::fromStdString(file.string()) + "\": " + refusal + "\n\n"))
        << f.errors[0].toStdString();
    EXPECT_NE(keeper_test::ReadText(f.log).find(std::string(" line: ") + c.line + "\n"), std::string::npos);
    EXPECT_TRUE(f.asked.empty());
  }
}

// ---- the bulk update ----

TEST(KeeperUpdateFixtures, CriteriaAndTheRowsTheySelect) {
  Bulk f;
  EXPECT_EQ(hv::keeper::LikePattern("AB*"), "AB%");
  EXPECT_EQ(hv::keeper::LikePattern("A*B"), "A*B");
  EXPECT_EQ(hv::keeper::TypeSelection(f.db, true), (QStringList{"Road", "Park", "Road"}));
  EXPECT_EQ(hv::keeper::TypeSelection(f.db, false), (QStringList{"Park", "Road"}));
  EXPECT_EQ(hv::keeper::ProtectorSelection(f.db, true, "Ro*"), (QStringList{"Glass", "Opal"}));
  EXPECT_EQ(hv::keeper::ProtectorSelection(f.db, false, "Ro*"), (QStringList{"Opal"}));
  // The grid's rows: the criteria as patterns, outside maintainer mode the users' rows.
  auto rows = [&](bool maintainer, const QString& type, const QString& protector) {
    hv::keeper::CatalogRows source(f.db, hv::keeper::FixtureUpdateLayout(maintainer), true);
    source.SetParameters({hv::keeper::Criterion(type), hv::keeper::Criterion(protector)});
    EXPECT_TRUE(source.Requery());
    std::vector<std::int32_t> ids;
    for (int i = 0; i < source.RowCount(); ++i) ids.push_back(source.Id(i));
    return ids;
  };
  EXPECT_EQ(rows(true, "", ""), (std::vector<std::int32_t>{1, 4, 2, 3}));
  EXPECT_EQ(rows(false, "Ro*", ""), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(rows(true, "R*d", ""), std::vector<std::int32_t>{});
  EXPECT_EQ(rows(true, "", "Gl*"), std::vector<std::int32_t>{1});

  EXPECT_TRUE(hv::keeper::ValidLamp(f.db, "SON-T", 150));
  EXPECT_FALSE(hv::keeper::ValidLamp(f.db, "OLD", 50));
  EXPECT_FALSE(hv::keeper::ValidLamp(f.db, "NONE", 1));

  std::string error;
  const auto categories = hv::catalog::ReadCategories(f.db, &error);
  ASSERT_TRUE(categories);
  const QString bar = QStringLiteral(" | ");
  EXPECT_EQ(hv::keeper::CategoryText(5, *categories, bar), "Road | Area | ");
  EXPECT_EQ(hv::keeper::CategoryText(8, {{1, "a"}, {2, "b"}, {4, "c"}}, bar), "");
}

TEST(KeeperUpdateFixtures, UpdatesTheSelectedRowsAllOrNothing) {
  Bulk f;
  hv::keeper::FixtureUpdate values;
  values.picture = "x.jpg";
  values.flags = 0;
  values.ip = "3";
  values.length = 0;
  // Of two rows sharing the six fields only the selected one changes.
  ASSERT_EQ(hv::keeper::UpdateSelectedRows(f.db, {2}, values), std::nullopt);
  EXPECT_EQ(f.Q("SELECT cPicture || ' ' || nFlags || ' ' || nIP || ' ' || dLength || ' ' || dWidth FROM hvFixture"
                " WHERE nID = 2"),
            "x.jpg 0 3 0.0 1.0");
  EXPECT_EQ(f.Q("SELECT coalesce(cPicture, 'none') || ' ' || nFlags FROM hvFixture WHERE nID = 3"), "none 5");

  // A row deleted meanwhile, or a value the catalogue refuses, writes nothing.
  values.picture = "y.jpg";
  EXPECT_TRUE(hv::keeper::UpdateSelectedRows(f.db, {3, 4, 99}, values));
  values.ip = "x";
  EXPECT_TRUE(hv::keeper::UpdateSelectedRows(f.db, {3}, values));
  EXPECT_EQ(f.Q("SELECT count(*) FROM hvFixture WHERE cPicture = 'y.jpg'"), "0");
}

}  // namespace
