// The catalogue file: the delivered schema, opening, field limits, the
// transaction of bulk writes and the record access with bound values.
#include <sys/stat.h>

#include "catalog/db/catalog_db.h"
#include "catalog_test_util.h"

namespace {

using namespace catalog_test;
using hv::catalog::Connection;
using hv::catalog::FixtureRow;
using hv::catalog::LampRow;
using hv::catalog::Statement;
using hv::catalog::Transaction;

// Checks the catalogue database from the outside: the schema and rows of the delivered file, what
// Connection refuses to open, the limits on stored values, rollback, and records written and read
// back. Tests that write make their own file in a Scratch folder, so they share no rows. They
// change it through AddLamp, AddFixture or a prepared Statement on an open Connection. Query and
// Exec take the path of the file instead of that Connection, so they look at the file itself.
// Closing a block matters in two tests, because the end of a Connection's or Transaction's life is
// part of what they check.
TEST(CatalogueSchema, ShippedCatalogueHasTheTablesColumnsAndSeedRows) {
  const fs::path db = DeliveredCatalogue();
  // Each entry is table, column, type and default, in the order the query below returns them.
  // Names sort by byte value, so hvLDF and hvLMF come before hvLamp, capitals being lower than
  // small letters. "<null>" means that the column declares no default; hvLamp.nFlags is the one
  // column here that has one.
  const std::vector<std::string> columns = {
      "hvCategory|nFlags|INTEGER|<null>", "hvCategory|cDescription|TEXT|<null>",
      "hvFixture|nID|INTEGER|<null>", "hvFixture|nCompetitor|INTEGER|<null>",
      "hvFixture|cType|TEXT|<null>", "hvFixture|cProtector|TEXT|<null>",
      "hvFixture|cReflector|TEXT|<null>", "hvFixture|cSource|TEXT|<null>",
      "hvFixture|nWattage|INTEGER|<null>", "hvFixture|cSetting|TEXT|<null>",
      "hvFixture|cLongSetting|TEXT|<null>", "hvFixture|cMatrix|TEXT|<null>",
      "hvFixture|nFmt|INTEGER|<null>", "hvFixture|nIncLabo|INTEGER|<null>",
      "hvFixture|cPicture|TEXT|<null>", "hvFixture|cPictureDefault|TEXT|<null>",
      "hvFixture|cCatalog|TEXT|<null>", "hvFixture|cComment|TEXT|<null>",
      "hvFixture|dLength|REAL|<null>", "hvFixture|dWidth|REAL|<null>",
      "hvFixture|dHeight|REAL|<null>", "hvFixture|dFlashedArea|REAL|<null>",
      "hvFixture|nIP|INTEGER|<null>", "hvFixture|nFlags|INTEGER|<null>",
      "hvFmt|nID|INTEGER|<null>", "hvFmt|cID|TEXT|<null>", "hvFmt|cExtension|TEXT|<null>",
      "hvLDF|cSource|TEXT|<null>", "hvLDF|nWattage|INTEGER|<null>",
      "hvLDF|nHours|INTEGER|<null>", "hvLDF|dLDF|REAL|<null>",
      "hvLMF|nIP|INTEGER|<null>", "hvLMF|nPC|INTEGER|<null>", "hvLMF|nCC|INTEGER|<null>",
      "hvLMF|dLMF|REAL|<null>",
      "hvLamp|cSource|TEXT|<null>", "hvLamp|nWattage|INTEGER|<null>",
      "hvLamp|dFlux|REAL|<null>", "hvLamp|dLDF|REAL|<null>", "hvLamp|nFlags|INTEGER|0",
      "hvRTable|cNumber|TEXT|<null>", "hvRTable|dQo|REAL|<null>"};
  EXPECT_EQ(Query(db,
                  "SELECT m.name, p.name, p.type, p.dflt_value FROM sqlite_schema m,"
                  " pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name LIKE 'hv%'"
                  " ORDER BY m.name, p.cid"),
            columns);
  // Seven is the number of tables in the list above, so one table created without STRICT would
  // give 6. STRICT makes SQLite refuse a text such as 'abc' in an INTEGER column.
  EXPECT_EQ(Query(db, "SELECT count(*) FROM pragma_table_list WHERE name LIKE 'hv%' AND strict = 1"),
            std::vector<std::string>{"7"});
  // Ordering by rowid also fixes the order in which the rows were added. INR ends in an empty
  // text, not "<null>": its extension is present but blank.
  EXPECT_EQ(Query(db, "SELECT nID, cID, cExtension FROM hvFmt ORDER BY rowid"),
            (std::vector<std::string>{"1|MAT|mat", "2|INR|", "3|IES|ies", "4|CEN|cen", "5|CIB|cib",
                                      "6|EULUM|ldt", "7|PHILLUM|phl", "8|CIE|cie"}));
  // Each nFlags value is a single bit of its own, so a luminaire's flags can hold several
  // categories as a sum.
  EXPECT_EQ(Query(db, "SELECT nFlags, cDescription FROM hvCategory ORDER BY rowid"),
            (std::vector<std::string>{"1|Road", "2|Street", "4|Area", "8|Floodlight", "16|Tunnel",
                                      "32|Decorative", "512|Withdrawn"}));
  // The schema alone has no rows in the other tables; the delivered catalogue
  // has its starter rows there.
  Scratch dir;
  ASSERT_TRUE(hv::catalog::CreateCatalogue(dir / "schema.db"));
  for (const char* table : {"hvFixture", "hvLamp", "hvLDF", "hvLMF", "hvRTable"}) {
    const std::string count = std::string("SELECT count(*) FROM ") + table;
    EXPECT_EQ(Query(dir / "schema.db", count), std::vector<std::string>{"0"}) << table;
    // Only "not empty" is asked of the delivered file, so its starter rows can change without
    // touching this test.
    EXPECT_NE(Query(db, count), std::vector<std::string>{"0"}) << table;
  }
}

TEST(CatalogueOpen, RefusesWhatIsNoCatalogueAndCreatesNothing) {
  Scratch dir;
  Connection c;
  // SQLite's default way of opening creates a missing database, so the absence of the file is
  // checked as well as the error.
  const hv::catalog::Outcome missing = c.Open(dir / "none.db");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("none.db"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "none.db"));
  EXPECT_FALSE(c.IsOpen());

  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is opened below.
  std::ofstream(dir / "text.db") << "Just some text, no database.\n";
  ASSERT_EQ(Exec(dir / "no_rtable.db", ReadText(DataFile("lacks_rtable.sql"))), "");
  ASSERT_EQ(Exec(dir / "no_nflags.db", ReadText(DataFile("lacks_nflags.sql"))), "");
  for (const char* name : {"text.db", "no_rtable.db", "no_nflags.db"}) {
    const hv::catalog::Outcome o = c.Open(dir / name);
    ASSERT_FALSE(o) << name;
    EXPECT_NE(o.error().find(name), std::string::npos) << o.error();
    EXPECT_NE(o.error().find("not a catalogue"), std::string::npos) << o.error();
  }
  // The message must name the missing table or column too. The file names spell these in small
  // letters, so they cannot satisfy the case-sensitive find by themselves.
  EXPECT_NE(c.Open(dir / "no_rtable.db").error().find("hvRTable"), std::string::npos);
  EXPECT_NE(c.Open(dir / "no_nflags.db").error().find("nFlags"), std::string::npos);
}

TEST(CatalogueOpen, ReadOnlyModeOpensReadOnlyAndRefusesWrites) {
  Scratch dir;
  const fs::path db = dir / "Fixture.db";
  MakeCatalogue(db);
  {
    // The block ends this connection before the file's mode changes, so the next Open has to judge
    // the file afresh.
    Connection c;
    ASSERT_TRUE(c.Open(db));
    EXPECT_FALSE(c.ReadOnly());
    // The values are cSource, nWattage, dFlux, dLDF and nFlags in that order; {} leaves an
    // optional field empty.
    EXPECT_TRUE(hv::catalog::AddLamp(c, LampRow{std::string("HPS"), 100, 9000.0f, 0.9f, {}}));
  }
  ASSERT_EQ(::chmod(db.c_str(), 0444), 0);  // holds for root too: the mode bits decide
  Connection c;
  // No mode is passed: a file that cannot be written still opens, and ReadOnly() tells the caller
  // so.
  ASSERT_TRUE(c.Open(db));
  EXPECT_TRUE(c.ReadOnly());
  const hv::catalog::Outcome write = hv::catalog::AddLamp(c, LampRow{std::string("X"), 1, {}, {}, {}});
  EXPECT_FALSE(write);
  EXPECT_NE(write.error().find("Fixture.db"), std::string::npos);
  EXPECT_EQ(Query(db, "SELECT count(*) FROM hvLamp"), std::vector<std::string>{"1"});
}

// Runs one INSERT on a fresh catalogue; the error text or "".
std::string Insert(const std::string& sql) {
  // Every call gets its own folder and file, so no case depends on rows left by an earlier one.
  Scratch dir;
  const fs::path db = dir / "Fixture.db";
  MakeCatalogue(db);
  Connection c;
  if (hv::catalog::Outcome o = c.Open(db); !o) return o.error();
  Statement s;
  if (hv::catalog::Outcome o = s.Prepare(c, sql); !o) return o.error();
  // The text is returned without testing the outcome: an accepted INSERT has to give an empty one,
  // which FieldLimitsAndTypesAreKept compares with its table.
  return s.Run().error();
}

TEST(CatalogueSchema, FieldLimitsAndTypesAreKept) {
  const std::string t25(25, 'T'), t26(26, 'T');
  // Pairs sit on both sides of a limit: 25 and 26 characters for cType, 15 and 16 for cSource. For
  // nCompetitor, -32769 is one below the smallest 16-bit number. The 300 characters in
  // cLongSetting show that the limit of 25 does not hold there.
  struct Case {
    std::string sql;
    bool accepted;
  } cases[] = {
      {"INSERT INTO hvFixture (cType) VALUES ('" + t25 + "')", true},
      {"INSERT INTO hvFixture (cType) VALUES ('" + t26 + "')", false},
      {"INSERT INTO hvFixture (cSetting) VALUES ('" + t26 + "')", false},
      {"INSERT INTO hvFixture (cSource) VALUES ('" + std::string(15, 'S') + "')", true},
      {"INSERT INTO hvFixture (cSource) VALUES ('" + std::string(16, 'S') + "')", false},
      {"INSERT INTO hvLamp (cSource) VALUES ('" + std::string(16, 'S') + "')", false},
      {"INSERT INTO hvFixture (nIP) VALUES (32767)", true},
      {"INSERT INTO hvFixture (nIP) VALUES (40000)", false},
      {"INSERT INTO hvFixture (nCompetitor) VALUES (-32769)", false},
      {"INSERT INTO hvLMF (nCC) VALUES (40000)", false},
      {"INSERT INTO hvFixture (nWattage) VALUES ('abc')", false},
      {"INSERT INTO hvFixture (cLongSetting) VALUES ('" + std::string(300, 'L') + "')", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Insert(c.sql).empty(), c.accepted) << c.sql;
}

TEST(CatalogueSchema, TransactionRollsBackEveryWriteOfAFailedRun) {
  Scratch dir;
  const fs::path db = dir / "Fixture.db";
  MakeCatalogue(db);
  Connection c;
  ASSERT_TRUE(c.Open(db));
  {
    Transaction t(c);
    ASSERT_TRUE(t.Begin());
    EXPECT_TRUE(hv::catalog::AddLamp(c, LampRow{std::string("A"), 1, {}, {}, {}}));
    EXPECT_TRUE(hv::catalog::AddLamp(c, LampRow{std::string("B"), 2, {}, {}, {}}));
    // Sixteen characters break the cSource limit of 15. The two lamps before it were accepted, so
    // only a rollback can bring the count below to 0.
    EXPECT_FALSE(hv::catalog::AddLamp(c, LampRow{std::string(16, 'C'), 3, {}, {}, {}}));
  }  // no commit: the run is abandoned
  EXPECT_EQ(Query(db, "SELECT count(*) FROM hvLamp"), std::vector<std::string>{"0"});
  {
    // SQLite refuses BEGIN inside an open transaction, so this also shows that the abandoned one
    // has really ended on the same connection.
    Transaction t(c);
    ASSERT_TRUE(t.Begin());
    EXPECT_TRUE(hv::catalog::AddLamp(c, LampRow{std::string("A"), 1, {}, {}, {}}));
    EXPECT_TRUE(t.Commit());
  }
  EXPECT_EQ(Query(db, "SELECT cSource FROM hvLamp"), std::vector<std::string>{"A"});
}

TEST(CatalogueSchema, SinglesIdentifiersAndLampDefault) {
  Scratch dir;
  const fs::path db = dir / "Fixture.db";
  MakeCatalogue(db);
  Connection c;
  ASSERT_TRUE(c.Open(db));
  FixtureRow row;
  row.cMatrix = "S1";
  row.dLength = 12.3f;
  ASSERT_TRUE(hv::catalog::AddFixture(c, row));
  row.cMatrix = "S2";
  ASSERT_TRUE(hv::catalog::AddFixture(c, row));
  auto rows = hv::catalog::ReadFixtures(c);
  ASSERT_TRUE(rows && rows->size() == 2);
  // Exact comparison is right here: a float widened to the double of a REAL column and narrowed
  // again gives the same float.
  EXPECT_EQ((*rows)[0].dLength, 12.3f);
  EXPECT_EQ((*rows)[0].nID, 1);
  EXPECT_EQ((*rows)[1].nID, 2);
  EXPECT_EQ((*rows)[0].cType, std::nullopt);  // NULL stays NULL

  // The identifier of a deleted last row is not given again.
  ASSERT_EQ(Exec(db, "DELETE FROM hvFixture WHERE nID = 2"), "");
  row.cMatrix = "S3";
  ASSERT_TRUE(hv::catalog::AddFixture(c, row));
  // A plain SQLite rowid takes the largest one present plus one, which would hand out 2 again
  // after the deletion.
  EXPECT_EQ(Query(db, "SELECT nID FROM hvFixture WHERE cMatrix = 'S3'"), std::vector<std::string>{"3"});

  ASSERT_TRUE(hv::catalog::AddLamp(c, LampRow{std::string("NEW"), 50, 4000.0f, {}, {}}));
  auto lamps = hv::catalog::FindLamps(c, "NEW", 50);
  ASSERT_TRUE(lamps && lamps->size() == 1);
  // The row was added with nFlags empty and comes back as 0. A column default applies only when
  // the column is left out of the INSERT; a bound NULL would stay NULL.
  EXPECT_EQ((*lamps)[0].nFlags, 0);
  EXPECT_EQ((*lamps)[0].dLDF, std::nullopt);
}

TEST(CatalogueRecords, BoundValuesLookUpsAndTheLampJoin) {
  Scratch dir;
  const fs::path db = dir / "Fixture.db";
  MakeCatalogue(db, "lamps.sql");
  Connection c;
  ASSERT_TRUE(c.Open(db));

  // The look-up ignores letter case but returns the spelling stored in the table.
  auto sont = hv::catalog::FindLamps(c, "son-t", 150);
  ASSERT_TRUE(sont && sont->size() == 1);
  EXPECT_EQ((*sont)[0].cSource, "SON-T");
  EXPECT_EQ((*sont)[0].dFlux, 17500.0f);
  EXPECT_EQ((*sont)[0].dLDF, 0.9f);

  auto quotedLamp = hv::catalog::FindLamps(c, "Lamp's 'A'", 70);
  ASSERT_TRUE(quotedLamp && quotedLamp->size() == 1);
  EXPECT_EQ((*quotedLamp)[0].cSource, "Lamp's 'A'");

  // The second luminaire's six identity fields, its type in other letter case.
  const std::string quoted = "Lamp's 'best' type";
  FixtureRow probe;
  probe.cType = "LAMP'S 'BEST' TYPE";
  probe.cSource = "lamp's 'a'";
  probe.nWattage = 70;
  EXPECT_EQ(hv::catalog::HasFixtureIdentity(c, probe), true);
  // One differing field of the six is enough to make it another luminaire.
  probe.nWattage = 71;
  EXPECT_EQ(hv::catalog::HasFixtureIdentity(c, probe), false);

  // A quoted value stored through the library reads back whole.
  FixtureRow row;
  row.cType = quoted;
  row.cMatrix = "Q1";
  ASSERT_TRUE(hv::catalog::AddFixture(c, row));
  EXPECT_EQ(Query(db, "SELECT cType FROM hvFixture WHERE cMatrix = 'Q1'"),
            std::vector<std::string>{quoted});

  // Gamma's lamp (SON-T, 250 W) is not in hvLamp: the row stays, the join leaves it out.
  auto all = hv::catalog::ReadFixtures(c);
  auto joined = hv::catalog::ReadFixturesWithLamp(c);
  ASSERT_TRUE(all && joined);
  // Three rows come from lamps.sql and the fourth is the Q1 row added above.
  EXPECT_EQ(all->size(), 4u);
  std::vector<std::string> types;
  for (const FixtureRow& f : *joined) types.push_back(f.cType.value_or(""));
  // The quoted type appears once although two rows carry it: the Q1 row has neither source nor
  // wattage, so no lamp can join it.
  EXPECT_EQ(types, (std::vector<std::string>{"Alpha", quoted}));
}

}  // namespace
