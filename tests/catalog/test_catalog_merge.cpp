// The merge of the backup copy's competitor rows into the catalogue.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/merge/merge.h"
#include "catalog_test_util.h"
#include "support/catalogue_logs.h"
#include "support/child_process.h"
#include "support/hang_guard.h"
#include "support/open_watch.h"

namespace {

using namespace catalog_test;

const char* const kAllColumns =
    "SELECT nID, nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting,"
    " cLongSetting, cMatrix, nFmt, nIncLabo, cPicture, cPictureDefault, cCatalog, cComment,"
    " dLength, dWidth, dHeight, dFlashedArea, nIP, nFlags FROM hvFixture ORDER BY nID";

// The backup copy as SQLite writes it, and as the Access suite did: with the
// catalogue password, and encoded.
TEST(CatalogMerge, AddsUnmatchedCompetitorRowsUnchanged) {
  for (const char* backup : {"Backup.db", "merge_backup.mdb", "merge_backup_encoded.mdb"}) {
    SCOPED_TRACE(backup);
    Scratch dir;
    MakeCatalogue(dir / "Fixture.db", "merge_catalogue.sql");
    if (std::string(backup) == "Backup.db")
      MakeCatalogue(dir / backup, "merge_backup.sql");
    else
      fs::copy_file(fs::path(HV_JET_DIR) / backup, dir / backup);
    const std::vector<std::string> before = Query(dir / "Fixture.db", kAllColumns);
    ASSERT_TRUE(hv::catalog::MergeCatalog(dir / "Fixture.db", dir / backup));

    std::vector<std::string> expected = before;
    expected.push_back(
        "3|1|Gam'ma|Glass|R3|MH|250|S3|Long 'one'|G250|6|15|g.jpg|gd.jpg|g.pdf|g.rtf|0.5|0.25|0.125|"
        "0.100000001490116|2|5");
    expected.push_back("4|2|Delta|<null>|<null>|<null>|<null>|<null>|<null>|D0|3|<null>|<null>|<null>|"
                       "<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>");
    expected.push_back("5|1|Delta|<null>|<null>|<null>|35|<null>|<null>|D35|3|<null>|<null>|<null>|"
                       "<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>");
    expected.push_back("6|-1|Eta|<null>|<null>|E|1|<null>|<null>|E1|3|<null>|<null>|<null>|<null>|"
                       "<null>|<null>|<null>|<null>|<null>|<null>|<null>");
    EXPECT_EQ(Query(dir / "Fixture.db", kAllColumns), expected);

    // A second run finds every row already there.
    ASSERT_TRUE(hv::catalog::MergeCatalog(dir / "Fixture.db", dir / backup));
    EXPECT_EQ(Query(dir / "Fixture.db", kAllColumns), expected);
  }
}

TEST(CatalogMerge, FailureLeavesTheCatalogueAsItWas) {
  Scratch dir;
  MakeCatalogue(dir / "Fixture.db", "merge_catalogue.sql");
  MakeCatalogue(dir / "Backup.db", "merge_backup.sql");
  // A trigger refuses the third addition: the two before it must go too.
  ASSERT_EQ(Exec(dir / "Fixture.db",
                 "CREATE TRIGGER refuse BEFORE INSERT ON hvFixture WHEN NEW.cMatrix = 'D35'"
                 " BEGIN SELECT RAISE(ABORT, 'refused'); END;"),
            "");
  const std::vector<std::string> before = Query(dir / "Fixture.db", kAllColumns);
  const hv::catalog::Outcome o = hv::catalog::MergeCatalog(dir / "Fixture.db", dir / "Backup.db");
  ASSERT_FALSE(o);
  EXPECT_NE(o.error().find("refused"), std::string::npos) << o.error();
  EXPECT_EQ(Query(dir / "Fixture.db", kAllColumns), before);

  std::ofstream(dir / "text.db") << "no database";
  EXPECT_FALSE(hv::catalog::MergeCatalog(dir / "Fixture.db", dir / "text.db"));
  EXPECT_EQ(Query(dir / "Fixture.db", kAllColumns), before);

  // An Access backup whose last pages are lost: refused, naming it, nothing added.
  std::string cut = ReadText(fs::path(HV_JET_DIR) / "merge_backup.mdb");
  cut.resize(cut.size() / 2 + 100);
  std::ofstream(dir / "Cut.mdb", std::ios::binary) << cut;
  const hv::catalog::Outcome truncated = hv::catalog::MergeCatalog(dir / "Fixture.db", dir / "Cut.mdb");
  ASSERT_FALSE(truncated);
  EXPECT_NE(truncated.error().find("Cut.mdb\" is truncated"), std::string::npos) << truncated.error();
  EXPECT_EQ(Query(dir / "Fixture.db", kAllColumns), before);
}

// A value longer than its column takes stops the whole merge; the message
// names the row, by its luminaire and its place in the backup, and the field.
TEST(CatalogMerge, AnOverLongFieldIsNamedWithItsRow) {
  Scratch dir;
  MakeCatalogue(dir / "Fixture.db", "merge_catalogue.sql");
  MakeCatalogue(dir / "Backup.db", "merge_backup.sql");
  // A backup written without the checks (27 characters, 16 for the source).
  ASSERT_EQ(Exec(dir / "Backup.db",
                 "PRAGMA ignore_check_constraints = 1;"
                 " UPDATE hvFixture SET cType = 'Delta-with-a-very-long-name' WHERE nID = 107;"
                 " UPDATE hvFixture SET cSource = 'ABCDEFGHIJKLMNOP' WHERE nID = 109;"),
            "");
  const std::vector<std::string> before = Query(dir / "Fixture.db", kAllColumns);
  const std::string backup = (dir / "Backup.db").string();
  const hv::catalog::Outcome o = hv::catalog::MergeCatalog(dir / "Fixture.db", dir / "Backup.db");
  ASSERT_FALSE(o);
  EXPECT_EQ(o.error(), "The luminaire \"Delta-with-a-very-long-name / 35 W\" (matrix D35), row 7 of 9 in \"" + backup +
                           "\", cannot be added: its field cType holds \"Delta-with-a-very-long-name\", longer than "
                           "the 25 characters the catalogue takes. Nothing was merged.");
  EXPECT_EQ(Query(dir / "Fixture.db", kAllColumns), before);

  // Mended, the next row refused is named the same way.
  ASSERT_EQ(Exec(dir / "Backup.db", "UPDATE hvFixture SET cType = 'Delta' WHERE nID = 107"), "");
  const hv::catalog::Outcome next = hv::catalog::MergeCatalog(dir / "Fixture.db", dir / "Backup.db");
  ASSERT_FALSE(next);
  EXPECT_EQ(next.error(), "The luminaire \"Eta / ABCDEFGHIJKLMNOP 1 W\" (matrix E1), row 9 of 9 in \"" + backup +
                              "\", cannot be added: its field cSource holds \"ABCDEFGHIJKLMNOP\", longer than "
                              "the 15 characters the catalogue takes. Nothing was merged.");
  EXPECT_EQ(Query(dir / "Fixture.db", kAllColumns), before);
}

// The program as a user meets it: a fresh data folder, then a catalogue and a backup.
TEST(CatalogMerge, ProgramEndsQuietlyWhenAFileIsMissing) {
  Scratch dir;
  EnvScope xdg("XDG_DATA_HOME", dir.path().c_str());
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(hv::catalog::RunCatalogMerge(err), 0);
  EXPECT_TRUE(fs::is_empty(dir.path()));  // nothing created

  const fs::path data = dir / "Velluce";
  fs::create_directories(data / "Backup");
  MakeCatalogue(data / "Fixture.db", "merge_catalogue.sql");
  EXPECT_EQ(hv::catalog::RunCatalogMerge(err), 0);  // backup still missing
  EXPECT_EQ(Query(data / "Fixture.db", "SELECT count(*) FROM hvFixture"), std::vector<std::string>{"2"});

  MakeCatalogue(data / "Backup" / "Fixture.db", "merge_backup.sql");
  EXPECT_EQ(hv::catalog::RunCatalogMerge(err), 0);
  EXPECT_EQ(Query(data / "Fixture.db", "SELECT count(*) FROM hvFixture"), std::vector<std::string>{"6"});
  EXPECT_EQ(std::ftell(err), 0);

  // Backup/Fixture.db is preferred; without it Backup/Fixture.mdb is read.
  fs::remove(data / "Backup" / "Fixture.db");
  MakeCatalogue(data / "Fixture.db", "merge_catalogue.sql");
  fs::copy_file(fs::path(HV_JET_DIR) / "merge_backup.mdb", data / "Backup" / "Fixture.mdb");
  EXPECT_EQ(hv::catalog::RunCatalogMerge(err), 0);
  EXPECT_EQ(Query(data / "Fixture.db", "SELECT count(*) FROM hvFixture"), std::vector<std::string>{"6"});
  MakeCatalogue(data / "Fixture.db", "merge_catalogue.sql");
  MakeCatalogue(data / "Backup" / "Fixture.db");  // an empty backup in SQLite: nothing to add
  EXPECT_EQ(hv::catalog::RunCatalogMerge(err), 0);
  EXPECT_EQ(Query(data / "Fixture.db", "SELECT count(*) FROM hvFixture"), std::vector<std::string>{"2"});
  EXPECT_EQ(std::ftell(err), 0);

  // A failure once the merge has begun: one line on the error stream, status 1.
  ASSERT_EQ(::chmod((data / "Fixture.db").c_str(), 0444), 0);
  EXPECT_EQ(hv::catalog::RunCatalogMerge(err), 1);
  EXPECT_GT(std::ftell(err), 0);
  std::fclose(err);
}

// A backup copy that is a symbolic link (a backup folder unpacked from an
// archive keeps its links) is refused before it is opened: the catalogue it
// points to is never read, and nothing is merged.
TEST(CatalogMerge, TheProgramRefusesABackupThatIsALink) {
  Scratch dir;
  const fs::path data = dir / "Velluce";
  fs::create_directories(data / "Backup");
  MakeCatalogue(data / "Fixture.db", "merge_catalogue.sql");
  MakeCatalogue(dir / "elsewhere.db", "merge_backup.sql");
  fs::create_symlink(dir / "elsewhere.db", data / "Backup" / "Fixture.db");
  const std::string before = ReadText(data / "Fixture.db");
  hvtest::OpenWatch watch({dir / "elsewhere.db"});
  hvtest::ChildProcess child((fs::path(HV_BIN_DIR) / "CatalogMerge").string(), {},
                             {{"HOME", dir.path().string()}, {"XDG_DATA_HOME", dir.path().string()}},
                             dir / "merge.txt");
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.Wait(std::chrono::seconds(60)), 1);
  EXPECT_TRUE(watch.Opened().empty());
  EXPECT_EQ(child.Output(), "CatalogMerge: The backup copy \"" + (data / "Backup" / "Fixture.db").string() +
                                "\" is a symbolic link: only a file itself is merged. Nothing was merged.\n");
  EXPECT_EQ(ReadText(data / "Fixture.db"), before);
}

// A backup folder that is a symbolic link (an archive keeps links for folders
// as for files), or a backup copy that is one, is refused naming it, in the
// catalogue manager's language, before the copy is opened: the catalogue
// stays byte for byte and the copy the link leads to is never read. The same
// copy in a folder of its own is merged.
TEST(CatalogMerge, TheProgramRefusesALinkedBackupFolderInTheManagersLanguage) {
  enum class Link { None, Folder, Copy };
  struct Case {
    const char* name;
    Link link;
    const char* keeper;  // the catalogue manager's settings; null: none
    const char* says;    // %D: the data folder
  };
  const Case cases[] = {
      {"a linked folder, English", Link::Folder, nullptr,
       "CatalogMerge: The backup folder \"%D/Backup\" is a symbolic link: the backup copy is read only from a "
       "folder itself, never through a link. Nothing was merged.\n"},
      {"a linked folder, French", Link::Folder, "[Settings]\nLanguageDLL=FixtureTextFr.dll\n",
       "CatalogMerge: Le dossier de sauvegarde « %D/Backup » est un lien symbolique : la copie de sauvegarde "
       "n'est lue que dans un dossier lui-même, jamais à travers un lien. Rien n'a été fusionné.\n"},
      {"a linked copy, French", Link::Copy, "[Settings]\r\nLanguageDLL = FixtureTextFr.dll\r\n",
       "CatalogMerge: La copie de sauvegarde « %D/Backup/Fixture.db » est un lien symbolique : seul un fichier "
       "lui-même est fusionné. Rien n'a été fusionné.\n"},
      {"a linked folder, a language that is no library", Link::Folder,
       "[Settings]\nLanguageDLL=../../tmp/FixtureTextFr.dll\n",
       "CatalogMerge: The backup folder \"%D/Backup\" is a symbolic link: the backup copy is read only from a "
       "folder itself, never through a link. Nothing was merged.\n"},
      {"a linked folder, the setting in another section", Link::Folder, "[Other]\nLanguageDLL=FixtureTextFr.dll\n",
       "CatalogMerge: The backup folder \"%D/Backup\" is a symbolic link: the backup copy is read only from a "
       "folder itself, never through a link. Nothing was merged.\n"},
      {"a folder of its own, French", Link::None, "[Settings]\nLanguageDLL=FixtureTextFr.dll\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch dir;
    const fs::path data = dir / "Velluce";
    fs::create_directories(data);
    fs::create_directories(dir / "elsewhere");
    MakeCatalogue(data / "Fixture.db", "merge_catalogue.sql");
    MakeCatalogue(dir / "elsewhere" / "Fixture.db", "merge_backup.sql");
    switch (c.link) {
      case Link::Folder:
        fs::create_directory_symlink(dir / "elsewhere", data / "Backup");
        break;
      case Link::Copy:
        fs::create_directories(data / "Backup");
        fs::create_symlink(dir / "elsewhere" / "Fixture.db", data / "Backup" / "Fixture.db");
        break;
      case Link::None:
        fs::create_directories(data / "Backup");
        fs::copy_file(dir / "elsewhere" / "Fixture.db", data / "Backup" / "Fixture.db");
        break;
    }
    if (c.keeper) {
      fs::create_directories(dir / "config" / "Velluce");
      std::ofstream(dir / "config" / "Velluce" / "CatalogKeeper.ini") << c.keeper;
    }
    const std::string before = ReadText(data / "Fixture.db");
    std::string says = c.says;
    for (std::size_t at; (at = says.find("%D")) != std::string::npos;) says.replace(at, 2, data.string());
    hvtest::OpenWatch watch({dir / "elsewhere" / "Fixture.db"});
    hvtest::ChildProcess child((fs::path(HV_BIN_DIR) / "CatalogMerge").string(), {},
                               {{"HOME", dir.path().string()},
                                {"XDG_DATA_HOME", dir.path().string()},
                                {"XDG_CONFIG_HOME", (dir / "config").string()}},
                               dir / "merge.txt");
    ASSERT_TRUE(child.Started());
    EXPECT_EQ(child.Wait(std::chrono::seconds(60)), c.link == Link::None ? 0 : 1);
    EXPECT_TRUE(watch.Opened().empty());
    EXPECT_EQ(child.Output(), says);
    if (c.link == Link::None)
      EXPECT_EQ(Query(data / "Fixture.db", "SELECT count(*) FROM hvFixture"), std::vector<std::string>{"6"});
    else
      EXPECT_EQ(ReadText(data / "Fixture.db"), before);
  }
}

// What the program wrote on its error stream.
std::string Written(std::FILE* err) {
  std::rewind(err);
  std::string text;
  for (int c; (c = std::fgetc(err)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

// The backup copy, or its folder, swapped for a link to another catalogue
// (or the copy for a pipe) after the program looked for it and before it
// opens it: the open follows no link and waits for no writer, the program
// refuses it naming what it found, nothing is merged and the other
// catalogue is never read. Swapped once the copy is open, the name leads
// nowhere: the copy opened is the one merged.
TEST(CatalogMerge, ABackupSwappedBetweenTheCheckAndTheOpenIsRefusedAndNeverFollowedAfter) {
  enum class When { BeforeOpen, AfterOpen };
  struct Case {
    const char* name;
    When when;
    std::function<void(const fs::path& data, const fs::path& elsewhere)> swap;
    const char* says;  // %D: the data folder; empty: merged
  };
  const auto copyToLink = [](const fs::path& data, const fs::path& elsewhere) {
    fs::remove(data / "Backup" / "Fixture.db");
    fs::create_symlink(elsewhere / "Fixture.db", data / "Backup" / "Fixture.db");
  };
  const Case cases[] = {
      {"the copy a link", When::BeforeOpen, copyToLink,
       "CatalogMerge: The backup copy \"%D/Backup/Fixture.db\" is a symbolic link: only a file itself is merged. "
       "Nothing was merged.\n"},
      {"the folder a link", When::BeforeOpen,
       [](const fs::path& data, const fs::path& elsewhere) {
         fs::rename(data / "Backup", data / "Backup-old");
         fs::create_directory_symlink(elsewhere, data / "Backup");
       },
       "CatalogMerge: The backup folder \"%D/Backup\" is a symbolic link: the backup copy is read only from a "
       "folder itself, never through a link. Nothing was merged.\n"},
      {"the copy a pipe", When::BeforeOpen,
       [](const fs::path& data, const fs::path&) {
         fs::remove(data / "Backup" / "Fixture.db");
         ASSERT_EQ(::mkfifo((data / "Backup" / "Fixture.db").c_str(), 0600), 0);
       },
       "CatalogMerge: The backup copy \"%D/Backup/Fixture.db\" is a named pipe, not a file. Nothing was merged.\n"},
      {"the copy a link once open", When::AfterOpen, copyToLink, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch dir;
    EnvScope xdg("XDG_DATA_HOME", dir.path().c_str());
    const fs::path data = dir / "Velluce";
    fs::create_directories(data / "Backup");
    fs::create_directories(dir / "elsewhere");
    MakeCatalogue(data / "Fixture.db", "merge_catalogue.sql");
    MakeCatalogue(data / "Backup" / "Fixture.db", "merge_backup.sql");
    // Another catalogue: merged, it would add none of the backup's rows.
    MakeCatalogue(dir / "elsewhere" / "Fixture.db", "merge_catalogue.sql");
    const std::string before = ReadText(data / "Fixture.db");
    hvtest::OpenWatch watch({dir / "elsewhere" / "Fixture.db"});
    const auto swap = [&] { c.swap(data, dir / "elsewhere"); };
    hv::catalog::MergeSeams seams;
    (c.when == When::BeforeOpen ? seams.beforeOpen : seams.afterOpen) = swap;
    std::FILE* err = std::tmpfile();
    int status = -1;
    {
      const hvtest::HangGuard guard(std::string("merging with ") + c.name, std::chrono::seconds(30));
      status = hv::catalog::RunCatalogMerge(err, {}, seams);
    }
    std::string says = c.says;
    for (std::size_t at; (at = says.find("%D")) != std::string::npos;) says.replace(at, 2, data.string());
    EXPECT_EQ(Written(err), says);
    std::fclose(err);
    EXPECT_TRUE(watch.Opened().empty());
    if (says.empty()) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(Query(data / "Fixture.db", "SELECT count(*) FROM hvFixture"), std::vector<std::string>{"6"});
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(ReadText(data / "Fixture.db"), before);
    }
  }
}

// A backup written by another program: the catalogue's tables without their
// column types or checks enforced, so that a number column can hold a text.
void LooseBackup(const fs::path& path, const std::string& rows) {
  std::string schema = ReadText(fs::path(HV_TEST_DATA) / ".." / ".." / "catalog" / "schema.sql");
  for (std::size_t at; (at = schema.find(" STRICT")) != std::string::npos;) schema.erase(at, 7);
  // Nor any check: " CHECK (...)" goes, with the parentheses inside it.
  for (std::size_t at; (at = schema.find(" CHECK (")) != std::string::npos;) {
    std::size_t end = at + 8;
    for (int depth = 1; depth > 0; ++end) depth += schema[end] == '(' ? 1 : schema[end] == ')' ? -1 : 0;
    schema.erase(at, end - at);
  }
  fs::remove(path);
  ASSERT_EQ(Exec(path, schema), "");
  ASSERT_EQ(Exec(path, rows), "");
}

// One competitor luminaire row of the backup; each column = value (an SQL
// literal) of `changes` replaces its value there.
std::string BackupRow(const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::pair<std::string, std::string>> values = {
      {"nCompetitor", "1"}, {"cType", "'Theta'"},  {"cSource", "'T'"},      {"nWattage", "70"},
      {"cMatrix", "'T70'"}, {"nFmt", "3"},         {"cPicture", "'t.jpg'"}, {"cPictureDefault", "'td.jpg'"},
      {"cCatalog", "'t.pdf'"}, {"dLength", "0.5"}, {"dWidth", "0.25"},      {"nIP", "2"}};
  for (const auto& [column, value] : changes) {
    bool replaced = false;
    for (auto& [name, v] : values)
      if (name == column) v = value, replaced = true;
    if (!replaced) values.emplace_back(column, value);
  }
  std::string names, literals;
  for (const auto& [name, v] : values) {
    names += (names.empty() ? "" : ", ") + name;
    literals += (literals.empty() ? "" : ", ") + v;
  }
  return "INSERT INTO hvFixture (" + names + ") VALUES (" + literals + ");";
}
std::string BackupRow(const std::string& column, const std::string& value) { return BackupRow({{column, value}}); }

// Every row to be merged is read as the backup holds it and its file names
// held to the catalogue's rule before the first is written: a text in a
// number column, a whole-number column holding a fraction or a number beyond
// 32 bits, and a file name leading out of its folder are each refused by
// row and field, and nothing is merged.
TEST(CatalogMerge, RefusesValuesThatWouldBeMergedAsOthersAndNamesOutsideTheFolders) {
  struct Case {
    const char* column;
    const char* value;
    const char* says;
  };
  const Case cases[] = {
      {"nIP", "'two'", "its field nIP holds \"two\", which is not a number"},
      {"nWattage", "'abc'", "its field nWattage holds \"abc\", which is not a number"},
      {"nWattage", "''", "its field nWattage holds \"\", which is not a number"},
      {"nWattage", "2.5", "its field nWattage holds 2.5, which is not a whole number from -2147483648 to 2147483647"},
      {"nFmt", "5000000000", "its field nFmt holds 5000000000, which is not a whole number"},
      {"nIncLabo", "'two'", "its field nIncLabo holds \"two\", which is not a number"},
      {"nFlags", "'5x'", "its field nFlags holds \"5x\", which is not a number"},
      {"nCompetitor", "'yes'", "its field nCompetitor holds \"yes\", which is not a number"},
      {"dLength", "'1,5'", "its field dLength holds \"1,5\", which is not a number"},
      {"dHeight", "1e300", "its field dHeight holds 1.0000000000000001e+300, which is beyond the largest number"},
      {"cPicture", "'../x.jpg'", "its field cPicture holds \"../x.jpg\", which is not a file name"},
      {"cPictureDefault", "'sub/x.jpg'", "its field cPictureDefault holds \"sub/x.jpg\", which is not a file name"},
      {"cCatalog", "'/abs/x.pdf'", "its field cCatalog holds \"/abs/x.pdf\", which is not a file name"},
      {"cMatrix", "'x*'", "its field cMatrix holds \"x*\", which is not a file name"},
      {"cMatrix", "'..'", "its field cMatrix holds \"..\", which is not a file name"},
      {"cMatrix", "''", "its field cMatrix holds \"\", which is not a file name"},
      // A NUL would cut the name where the file is opened; a line break or
      // an Escape would make files no one can name.
      {"cMatrix", "'x' || char(0) || 'y'", "its field cMatrix holds \"x\\x00y\", which is not a file name"},
      {"cMatrix", "'x' || char(1) || 'y'", "its field cMatrix holds \"x\\x01y\", which is not a file name"},
      {"cPicture", "'p' || char(10) || '.jpg'", "its field cPicture holds \"p\\x0A.jpg\", which is not a file name"},
      {"cPictureDefault", "char(27) || '[31m.jpg'",
       "its field cPictureDefault holds \"\\x1B[31m.jpg\", which is not a file name"},
      {"cCatalog", "'. '", "its field cCatalog holds \". \", which is not a file name"},
      {"cPicture", "'...'", "its field cPicture holds \"...\", which is not a file name"},
      {"cPicture", "replace(hex(zeroblob(128)), '0', 'a')", "which is not a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.column) + " = " + c.value);
    Scratch dir;
    MakeCatalogue(dir / "Fixture.db", "merge_catalogue.sql");
    // A good row of another luminaire first: it must not be merged either.
    LooseBackup(dir / "Backup.db",
                BackupRow({{"cType", "'Good'"}, {"cMatrix", "'GOOD'"}}) + BackupRow(c.column, c.value));
    const std::string before = ReadText(dir / "Fixture.db");
    const hv::catalog::Outcome o = hv::catalog::MergeCatalog(dir / "Fixture.db", dir / "Backup.db");
    ASSERT_FALSE(o);
    EXPECT_NE(o.error().find(c.says), std::string::npos) << o.error();
    EXPECT_NE(o.error().find("row 2 of 2 in \"" + (dir / "Backup.db").string() + "\""), std::string::npos)
        << o.error();
    EXPECT_TRUE(o.error().ends_with(". Nothing was merged.")) << o.error();
    EXPECT_EQ(ReadText(dir / "Fixture.db"), before);
  }

  // A row whose luminaire the catalogue already holds (by its matrix, or by
  // its type, protector, reflector, source, wattage and setting) is skipped
  // whatever else it holds: it neither stops the merge nor keeps the new
  // luminaire after it from being merged.
  struct Skipped {
    const char* name;
    std::vector<std::pair<std::string, std::string>> row;
  };
  const Skipped skipped[] = {
      {"held by its matrix, a picture name outside the folder",
       {{"cType", "'Other'"}, {"cMatrix", "'B70'"}, {"cPicture", "'../x.jpg'"}}},
      {"held by its matrix, a text in a number column", {{"cType", "'Other'"}, {"cMatrix", "'b70'"}, {"nIP", "'two'"}}},
      {"held by its six fields, a text in a number column",
       {{"cType", "'Beta'"}, {"cProtector", "'Bowl'"}, {"cReflector", "'R2'"}, {"cSource", "'HPS'"},
        {"nWattage", "70"}, {"cSetting", "'S2'"}, {"cMatrix", "'NEWMATRIX'"}, {"dLength", "'long'"}}},
      {"held by its six fields, a control character in a picture name",
       {{"cType", "'BETA'"}, {"cProtector", "'Bowl'"}, {"cReflector", "'R2'"}, {"cSource", "'HPS'"},
        {"nWattage", "70"}, {"cSetting", "'S2'"}, {"cMatrix", "'NEW2'"}, {"cPicture", "'x' || char(1) || '.jpg'"}}},
  };
  for (const Skipped& c : skipped) {
    SCOPED_TRACE(c.name);
    Scratch dir;
    MakeCatalogue(dir / "Fixture.db", "merge_catalogue.sql");
    LooseBackup(dir / "Backup.db", BackupRow(c.row) + BackupRow("cMatrix", "'GOOD'"));
    const hv::catalog::Outcome o = hv::catalog::MergeCatalog(dir / "Fixture.db", dir / "Backup.db");
    ASSERT_TRUE(o) << o.error();
    EXPECT_EQ(Query(dir / "Fixture.db", "SELECT cType || '|' || cMatrix FROM hvFixture ORDER BY nID"),
              (std::vector<std::string>{"Alpha|A150", "Beta|B70", "Theta|GOOD"}));
  }

  // A maker's row is never carried over: what it holds is not the merge's concern.
  Scratch dir;
  MakeCatalogue(dir / "Fixture.db", "merge_catalogue.sql");
  LooseBackup(dir / "Backup.db", BackupRow({{"nCompetitor", "0"}, {"nWattage", "'abc'"}, {"cMatrix", "'MAKER'"}}) +
                                     BackupRow("cMatrix", "'GOOD'"));
  ASSERT_TRUE(hv::catalog::MergeCatalog(dir / "Fixture.db", dir / "Backup.db"));
  EXPECT_EQ(Query(dir / "Fixture.db", "SELECT cMatrix || '|' || nWattage FROM hvFixture WHERE cType = 'Theta'"),
            std::vector<std::string>{"GOOD|70"});
}

// The merge program as a process on an account of its own: a backup with a
// text where the wattage goes ends it with status 1 and one line naming the
// row, the field and the file; the catalogue is left byte for byte.
TEST(CatalogMerge, TheProgramRefusesATextInANumberColumnAndChangesNothing) {
  Scratch dir;
  const fs::path data = dir / "Velluce";
  fs::create_directories(data / "Backup");
  MakeCatalogue(data / "Fixture.db", "merge_catalogue.sql");
  LooseBackup(data / "Backup" / "Fixture.db", BackupRow("nWattage", "'abc'"));
  const std::string before = ReadText(data / "Fixture.db");
  hvtest::ChildProcess child((fs::path(HV_BIN_DIR) / "CatalogMerge").string(), {},
                             {{"HOME", dir.path().string()}, {"XDG_DATA_HOME", dir.path().string()}},
                             dir / "merge.txt");
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.Wait(std::chrono::seconds(60)), 1);
  EXPECT_EQ(child.Output(), "CatalogMerge: The luminaire \"Theta / T\" (matrix T70), row 1 of 1 in \"" +
                                (data / "Backup" / "Fixture.db").string() +
                                "\", cannot be read: its field nWattage holds \"abc\", which is not a number. "
                                "Nothing was merged.\n");
  EXPECT_EQ(ReadText(data / "Fixture.db"), before);
}

// The merge program as a process: a row whose luminaire the catalogue holds,
// with a text where a number goes and a picture name outside the folder, is
// skipped, and the new luminaire after it is merged.
TEST(CatalogMerge, TheProgramSkipsAHeldRowWhateverItHoldsAndMergesTheNewOne) {
  Scratch dir;
  const fs::path data = dir / "Velluce";
  fs::create_directories(data / "Backup");
  MakeCatalogue(data / "Fixture.db", "merge_catalogue.sql");
  LooseBackup(data / "Backup" / "Fixture.db",
              BackupRow({{"cMatrix", "'B70'"}, {"nWattage", "'abc'"}, {"cPicture", "'../x.jpg'"}}) +
                  BackupRow({{"cType", "'Good'"}, {"cMatrix", "'GOOD'"}}));
  hvtest::ChildProcess child((fs::path(HV_BIN_DIR) / "CatalogMerge").string(), {},
                             {{"HOME", dir.path().string()}, {"XDG_DATA_HOME", dir.path().string()}},
                             dir / "merge.txt");
  ASSERT_TRUE(child.Started());
  EXPECT_EQ(child.Wait(std::chrono::seconds(60)), 0);
  EXPECT_EQ(child.Output(), "");
  EXPECT_EQ(Query(data / "Fixture.db", "SELECT cType || '|' || cMatrix FROM hvFixture ORDER BY nID"),
            (std::vector<std::string>{"Alpha|A150", "Beta|B70", "Good|GOOD"}));
}

// The program run on a fresh data folder holding the catalogue and the backup
// copy: its status and what it said.
struct ProgramRun {
  int status = -1;
  std::string said;
};
ProgramRun RunMergeProgram(const Scratch& dir) {
  hvtest::ChildProcess child((fs::path(HV_BIN_DIR) / "CatalogMerge").string(), {},
                             {{"HOME", dir.path().string()}, {"XDG_DATA_HOME", dir.path().string()}},
                             dir / "merge.txt");
  EXPECT_TRUE(child.Started());
  ProgramRun run;
  run.status = child.Wait(std::chrono::seconds(60)).value_or(-1);
  run.said = child.Output();
  return run;
}

// The data folder of `dir` with the catalogue and its backup copy made from
// the merge scripts; the backup copy's path.
fs::path MergeFolder(const Scratch& dir) {
  const fs::path data = dir / "Velluce";
  fs::create_directories(data / "Backup");
  MakeCatalogue(data / "Fixture.db", "merge_catalogue.sql");
  MakeCatalogue(data / "Backup" / "Fixture.db", "merge_backup.sql");
  return data / "Backup" / "Fixture.db";
}

// A backup copy another program keeps open in write-ahead mode, a luminaire
// added since it was opened still in the log beside it, and a backup a crash
// left in the middle of renaming every matrix, with its journal: the program
// merges each as SQLite reads it, the luminaire of the log with the others,
// the crashed renaming taken back; the backup's own files stay as they were.
TEST(CatalogMerge, TheProgramReadsTheBackupWithItsLogOrItsJournal) {
  struct Case {
    const char* name;
    bool crashed;  // else held open in write-ahead mode
    const char* sql;
    const char* alone;     // a query on the backup file alone...
    const char* notAlone;  // ...whose answer is not this
    std::vector<std::string> merged;
  };
  // The catalogue's two rows, then the backup's rows 3, 4, 7 and 9 (merge_backup.sql).
  const std::vector<std::string> merged = {"Alpha|A150", "Beta|B70", "Gam'ma|G250", "Delta|D0", "Delta|D35", "Eta|E1"};
  std::vector<std::string> withTheta = merged;
  withTheta.push_back("Theta|T9");
  const Case cases[] = {
      {"held open, a row in its log", false,
       "INSERT INTO hvFixture (nCompetitor, cType, cSource, nWattage, cMatrix, nFmt) VALUES (1, 'Theta', 'T', 9, 'T9', 3)",
       "SELECT count(*) FROM hvFixture", "10", withTheta},
      {"crashed while renaming", true, "UPDATE hvFixture SET cMatrix = cMatrix || 'X'",
       "SELECT cMatrix FROM hvFixture WHERE nID = 103", "G250", merged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scratch dir;
    const fs::path backup = MergeFolder(dir);
    const fs::path data = dir / "Velluce";
    std::unique_ptr<hvtest::HeldInWal> held;
    if (c.crashed)
      hvtest::LeaveCrashed(backup, c.sql);
    else
      held = std::make_unique<hvtest::HeldInWal>(backup, c.sql);
    const fs::path log = fs::path(backup).concat(c.crashed ? "-journal" : "-wal");
    EXPECT_NE(hvtest::ReadAlone(backup, c.alone), c.notAlone);
    const std::string file = ReadText(backup), logBytes = ReadText(log);

    const ProgramRun run = RunMergeProgram(dir);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.said, "");
    EXPECT_EQ(Query(data / "Fixture.db", "SELECT cType || '|' || cMatrix FROM hvFixture ORDER BY nID"), c.merged);
    EXPECT_EQ(ReadText(backup), file);
    EXPECT_EQ(ReadText(log), logBytes);
  }
}

// A log beside the backup copy that is no file to read, or that would take
// the program elsewhere: the backup is refused, naming the log and what it
// is, the file a linked log leads to is never opened, and nothing is merged.
TEST(CatalogMerge, TheProgramRefusesABackupWhoseLogIsNoFileNamingIt) {
  struct Case {
    const char* log;
    std::function<void(const fs::path& log, const fs::path& elsewhere)> make;
    const char* is;
  };
  const Case cases[] = {
      {"-wal", [](const fs::path& log, const fs::path&) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); },
       "is a named pipe, not a file"},
      {"-journal", [](const fs::path& log, const fs::path&) { fs::create_directory(log); },
       "is a folder, not a file"},
      {"-wal", [](const fs::path& log, const fs::path& elsewhere) { fs::create_symlink(elsewhere, log); },
       "is a symbolic link: only a file itself is read"},
      {"-wal",
       [](const fs::path& log, const fs::path&) {
         std::ofstream out(log, std::ios::binary);
         out.seekp(static_cast<std::streamoff>(hv::kMaxCatalogueBytes));
         out.put('\n');
       },
       "is larger than 256 MB, more than a file of its kind holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.is);
    Scratch dir;
    const fs::path backup = MergeFolder(dir);
    const fs::path data = dir / "Velluce";
    std::ofstream(dir / "elsewhere") << "not a log";
    c.make(fs::path(backup).concat(c.log), dir / "elsewhere");
    const std::string before = ReadText(data / "Fixture.db");
    hvtest::OpenWatch watch({dir / "elsewhere"});
    const ProgramRun run = RunMergeProgram(dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.said, "CatalogMerge: The catalogue \"" + backup.string() + "\" cannot be read with its log \"Fixture.db" +
                            c.log + "\", which " + c.is + "\n");
    EXPECT_TRUE(watch.Opened().empty());
    EXPECT_EQ(ReadText(data / "Fixture.db"), before);
  }
}

// Another catalogue named through a link is read with the log beside the
// file the link leads to, where SQLite keeps it.
TEST(CatalogMerge, ABackupNamedThroughALinkIsReadWithTheLogBesideItsFile) {
  Scratch dir;
  fs::create_directories(dir / "real");
  MakeCatalogue(dir / "Fixture.db", "merge_catalogue.sql");
  MakeCatalogue(dir / "real" / "Backup.db", "merge_backup.sql");
  fs::create_symlink(dir / "real" / "Backup.db", dir / "Backup.db");
  const hvtest::HeldInWal held(dir / "real" / "Backup.db",
                               "INSERT INTO hvFixture (nCompetitor, cType, cMatrix, nFmt) VALUES (1, 'Theta', 'T9', 3)");
  ASSERT_TRUE(hv::catalog::MergeCatalog(dir / "Fixture.db", dir / "Backup.db"));
  EXPECT_EQ(Query(dir / "Fixture.db", "SELECT count(*) FROM hvFixture WHERE cMatrix = 'T9'"),
            std::vector<std::string>{"1"});
}

}  // namespace
