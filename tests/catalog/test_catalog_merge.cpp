// The merge of the backup copy's competitor rows into the catalogue.
#include <sys/stat.h>

#include <cstdio>

#include "catalog/merge/merge.h"
#include "catalog_test_util.h"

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

}  // namespace
