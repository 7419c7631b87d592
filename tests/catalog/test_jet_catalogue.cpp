// Access catalogues: the reader over libmdb on files of our Jet 4 generator
// (tests/data/catalog/jet/make_jet.py, checked with mdbtools' programs by the
// test JetFixturesReadByMdbtools), damaged copies of them, and their
// conversion into SQLite catalogues.
#include <climits>
#include <cstring>

#include "catalog/jet/jet_catalogue.h"
#include "catalog/jet/jet_file.h"
#include "catalog_test_util.h"

namespace {

using namespace catalog_test;
namespace jet = hv::catalog::jet;
using jet::ColumnType;

fs::path JetFile(const std::string& name) { return fs::path(HV_JET_DIR) / name; }

const char* const kTables[] = {"hvFixture", "hvLamp",     "hvLDF",   "hvLMF",
                               "hvFmt",     "hvCategory", "hvRTable"};

// The first failure of opening `path` and reading the seven tables, or "".
std::string ReadFailure(const fs::path& path) {
  jet::Database db;
  if (auto o = db.Open(path); !o) return o.error();
  for (const char* table : kTables) {
    std::string error;
    if (!db.ReadTable(table, &error)) return error.empty() ? "failed without a message" : error;
  }
  return "";
}

TEST(JetReader, ReadsEveryTypeKeepingNullsApartFromEmptyTexts) {
  jet::Database db;
  ASSERT_TRUE(db.Open(JetFile("types.mdb")));
  EXPECT_EQ(db.TableNames(), std::vector<std::string>{"Types"});
  std::string error;
  const auto t = db.ReadTable("TYPES", &error);  // table names in any letter case
  ASSERT_TRUE(t) << error;
  const std::vector<std::pair<std::string, ColumnType>> columns = {
      {"cText", ColumnType::Text},     {"nLong", ColumnType::Long},
      {"nInt", ColumnType::Integer},   {"nByte", ColumnType::Byte},
      {"dSingle", ColumnType::Single}, {"dDouble", ColumnType::Double},
      {"bFlag", ColumnType::Boolean},  {"tWhen", ColumnType::Date},
      {"mNote", ColumnType::Memo}};
  ASSERT_EQ(t->columns.size(), columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(t->columns[i].name, columns[i].first);
    EXPECT_EQ(t->columns[i].type, columns[i].second) << columns[i].first;
  }
  EXPECT_EQ(t->Find("ntext"), std::nullopt);
  EXPECT_EQ(t->Find("DSINGLE"), std::optional<std::size_t>(4));
  ASSERT_EQ(t->rows.size(), 3u);

  const auto& full = t->rows[0];
  EXPECT_EQ(full[0].text, "Lumi\xC3\xA8re 5\xC2\xB0");
  EXPECT_EQ(full[1].integer, 150000);
  EXPECT_EQ(full[2].integer, -7);
  EXPECT_EQ(full[3].integer, 200);
  EXPECT_EQ(full[4].number, 0.8125);
  EXPECT_EQ(full[5].number, 1234.5678125);
  EXPECT_EQ(full[6].integer, 1);
  EXPECT_EQ(full[7].number, 36965.75);  // 2001-03-15 18:00, in days after 1899-12-30
  EXPECT_EQ(full[8].text, "Memo text, two lines\r\nsecond");
  for (const auto& v : full) EXPECT_FALSE(v.null);

  // Every column null; a Boolean cannot be null and reads false.
  const auto& nulls = t->rows[1];
  for (std::size_t i = 0; i < nulls.size(); ++i)
    EXPECT_EQ(nulls[i].null, i != 6) << columns[i].first;
  EXPECT_EQ(nulls[6].integer, 0);

  // Extremes, and empty texts that are not null.
  const auto& edges = t->rows[2];
  EXPECT_FALSE(edges[0].null);
  EXPECT_EQ(edges[0].text, "");
  EXPECT_EQ(edges[1].integer, INT32_MIN);
  EXPECT_EQ(edges[2].integer, 32767);
  EXPECT_EQ(edges[4].number, -3.5);
  EXPECT_EQ(edges[5].number, -0.0625);
  EXPECT_FALSE(edges[7].null);
  EXPECT_EQ(edges[7].number, 0.0);
  EXPECT_FALSE(edges[8].null);
  EXPECT_EQ(edges[8].text, "");

  EXPECT_FALSE(db.ReadTable("hvFixture", &error));
  EXPECT_NE(error.find("has no table hvFixture"), std::string::npos) << error;
}

// The catalogue password is a property of the file, not an encryption of its
// pages; an encoded file's page key is in the file too. None of them is asked for.
TEST(JetReader, PasswordAndEncodedFilesReadWithoutThePassword) {
  struct Case {
    const char* file;
    int version;
    bool password, encoded;
  };
  for (const Case& c :
       {Case{"merge_backup.mdb", 4, true, false}, Case{"merge_backup_encoded.mdb", 4, true, true},
        Case{"merge_backup_open.mdb", 4, false, false},
        Case{"merge_backup_jet3.mdb", 3, true, false}}) {
    jet::Database db;
    ASSERT_TRUE(db.Open(JetFile(c.file))) << c.file;
    EXPECT_EQ(db.FileFacts().jetVersion, c.version) << c.file;
    EXPECT_EQ(db.FileFacts().password, c.password) << c.file;
    EXPECT_EQ(db.FileFacts().encoded, c.encoded) << c.file;
    EXPECT_EQ(db.TableNames(), std::vector<std::string>(std::begin(kTables), std::end(kTables)))
        << c.file;
    std::string error;
    const auto fixtures = db.ReadTable("hvFixture", &error);
    ASSERT_TRUE(fixtures) << error;
    ASSERT_EQ(fixtures->rows.size(), 9u) << c.file;
    // Row 103 of merge_backup.sql, every column filled.
    const auto& row = fixtures->rows[2];
    EXPECT_EQ(row[*fixtures->Find("nID")].integer, 103);
    EXPECT_EQ(row[*fixtures->Find("cType")].text, "Gam'ma");
    EXPECT_EQ(row[*fixtures->Find("cLongSetting")].text, "Long 'one'");
    EXPECT_EQ(row[*fixtures->Find("dFlashedArea")].number, static_cast<double>(0.1f));
    EXPECT_EQ(row[*fixtures->Find("nFlags")].integer, 5);
    EXPECT_EQ(fixtures->rows[8][*fixtures->Find("nCompetitor")].integer, -1);
    EXPECT_TRUE(fixtures->rows[7][*fixtures->Find("nCompetitor")].null);
  }
}

// Damaged copies of a good file, each refused with a message that says what is wrong.
TEST(JetReader, RefusesTruncatedAndDamagedFiles) {
  Scratch dir;
  const std::string good = ReadText(JetFile("verify.mdb"));
  ASSERT_EQ(good.size() % 4096, 0u);
  // The pages of table definitions, in file order: MSysObjects, then hvFixture.
  std::vector<std::size_t> definitions;
  for (std::size_t p = 4096; p < good.size(); p += 4096)
    if (good[p] == 0x02) definitions.push_back(p);
  ASSERT_GE(definitions.size(), 2u);
  const std::size_t fixtureDef = definitions[1], fixtureData = fixtureDef + 4096;

  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* says;
  };
  const Case cases[] = {
      {"cut inside the last page", [](std::string& b) { b.resize(b.size() - 1000); },
       "not a whole number of 4096-byte pages"},
      {"first page only", [](std::string& b) { b.resize(4096); },
       "is truncated: it holds 4096 bytes"},
      {"last page missing", [](std::string& b) { b.resize(b.size() - 4096); },
       "hvRTable counts 2 rows, of which 0"},
      {"empty", [](std::string& b) { b.clear(); }, "too short to be an Access database"},
      {"not a database", [](std::string& b) { b = std::string(8192, 'x'); },
       "is not an Access database"},
      {"later version", [](std::string& b) { b[0x14] = 2; }, "Access 2007 or later"},
      {"ACE signature", [](std::string& b) { std::memcpy(&b[4], "Standard ACE DB", 15); },
       "Access 2007 or later"},
      {"definition page overwritten", [&](std::string& b) { b[fixtureDef] = 0x01; },
       "the definition of the table hvFixture cannot be read"},
      {"more rows counted than stored",
       [&](std::string& b) {
         b[fixtureDef + 12] = 6;
         b[fixtureDef + 16] = 6;
       },
       "hvFixture counts 6 rows, of which 5"},
      // Page 1 holds the usage maps, two rows per table (its pages, its free
      // pages), MSysObjects first: hvFixture's map is row 2. A row ends where
      // the row before it starts, so starting it there leaves it no bytes.
      {"usage map of no bytes",
       [&](std::string& b) {
         const std::size_t rowStarts = 4096 + 0x0E;
         b[rowStarts + 4] = b[rowStarts + 2];
         b[rowStarts + 5] = b[rowStarts + 3];
       },
       "the table hvFixture has no map of its pages"},
      // The list of tables (MSysObjects, defined on page 2) pointed at that
      // row for its own map: libmdb would read the map as it lists the tables.
      {"list of tables with a usage map of no bytes",
       [&](std::string& b) {
         const std::size_t rowStarts = 4096 + 0x0E, listMap = 2 * 4096 + 55;
         b[rowStarts + 4] = b[rowStarts + 2];
         b[rowStarts + 5] = b[rowStarts + 3];
         ASSERT_EQ(b[listMap + 1], 1) << "the list's map is on page 1";
         b[listMap] = 2;
       },
       "is damaged: its list of tables cannot be read"},
      {"row offset beyond the page",
       [&](std::string& b) {
         b[fixtureData + 14] = '\xFF';
         b[fixtureData + 15] = '\x0F';
       },
       "hvFixture"},
  };
  for (const Case& c : cases) {
    std::string bytes = good;
    c.damage(bytes);
    const fs::path file = dir / "damaged.mdb";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    const std::string failure = ReadFailure(file);
    EXPECT_NE(failure.find(c.says), std::string::npos) << c.name << ": " << failure;
    EXPECT_NE(failure.find(file.string()), std::string::npos) << c.name << ": " << failure;
    // The same bytes from memory (the fuzz target's path) are refused too, without a crash.
    jet::Database memory;
    if (memory.OpenBytes(bytes)) {
      std::string error;
      bool all = true;
      for (const char* table : kTables) all = all && memory.ReadTable(table, &error).has_value();
      EXPECT_FALSE(all) << c.name;
    }
    // Nothing half-written by the conversion.
    EXPECT_FALSE(hv::catalog::ConvertAccessCatalogue(file, dir / "out.db")) << c.name;
    EXPECT_FALSE(fs::exists(dir / "out.db")) << c.name;
  }
  EXPECT_NE(ReadFailure(dir / "missing.mdb").find("does not exist"), std::string::npos);
}

// Each table of a query, REAL columns as the 7 significant digits a single holds.
std::vector<std::string> TableRows(const fs::path& db, const std::string& table) {
  std::string columns;
  for (const std::string& c :
       Query(db, "SELECT name || '|' || type FROM pragma_table_info('" + table + "')")) {
    const std::string name = c.substr(0, c.find('|'));
    const bool real = c.ends_with("|REAL");
    columns +=
        (columns.empty() ? "" : ", ") +
        (real ? "CASE WHEN " + name + " IS NULL THEN NULL ELSE printf('%.7g', " + name + ") END"
              : name);
  }
  return Query(db, "SELECT " + columns + " FROM " + table + " ORDER BY rowid");
}

TEST(JetCatalogue, ConversionCarriesEveryTableAsItsSqlHasIt) {
  Scratch dir;
  const std::pair<std::string, std::string> files[] = {{"merge_backup", "merge_backup"},
                                                       {"merge_backup_jet3", "merge_backup"},
                                                       {"bulk_other", "bulk_other"},
                                                       {"verify", "verify"}};
  for (const auto& [name, sql] : files) {
    const fs::path converted = dir / (name + ".db"), reference = dir / (name + "-ref.db");
    ASSERT_TRUE(hv::catalog::ConvertAccessCatalogue(JetFile(name + ".mdb"), converted)) << name;
    MakeCatalogue(reference, sql + ".sql");
    for (const char* table : kTables)
      EXPECT_EQ(TableRows(converted, table), TableRows(reference, table)) << name << table;
  }
  // The identifiers of the luminaires stay: projects keep them.
  EXPECT_EQ(Query(dir / "merge_backup.db", "SELECT min(nID) || '-' || max(nID) FROM hvFixture"),
            std::vector<std::string>{"101-109"});
  // An existing file is never overwritten.
  std::ofstream(dir / "taken.db") << "mine";
  const auto refused = hv::catalog::ConvertAccessCatalogue(JetFile("verify.mdb"), dir / "taken.db");
  EXPECT_NE(refused.error().find("already exists"), std::string::npos) << refused.error();
  EXPECT_EQ(ReadText(dir / "taken.db"), "mine");
}

TEST(JetCatalogue, OtherCataloguesOpenByKindAndTheCopyGoesWithTheConnection) {
  Scratch dir, temporary;
  EnvScope tmp("TMPDIR", temporary.path().c_str());
  fs::copy_file(JetFile("verify.mdb"), dir / "VERIFY.MDB");
  fs::copy_file(JetFile("verify.mdb"), dir / "no-extension");
  MakeCatalogue(dir / "plain.db", "verify.sql");
  for (const char* name : {"VERIFY.MDB", "no-extension", "plain.db"}) {
    EXPECT_EQ(hv::catalog::IsAccessCatalogue(dir / name), std::string(name) != "plain.db") << name;
    {
      hv::catalog::Connection c;
      ASSERT_TRUE(hv::catalog::OpenOtherCatalogue(c, dir / name)) << name;
      EXPECT_TRUE(c.ReadOnly());
      EXPECT_EQ(c.Path(), dir / name);  // messages name the file the user chose
      std::string error;
      const auto rows = hv::catalog::ReadFixtures(c, &error);
      ASSERT_TRUE(rows) << error;
      EXPECT_EQ(rows->size(), 5u) << name;
    }
    EXPECT_TRUE(fs::is_empty(temporary.path())) << name << ": the temporary copy stays behind";
  }
  // A file named .mdb that is not one is refused by the reader, naming it.
  std::ofstream(dir / "fake.mdb") << "SQLite format 3";
  hv::catalog::Connection c;
  const auto refused = hv::catalog::OpenOtherCatalogue(c, dir / "fake.mdb");
  EXPECT_NE(refused.error().find("fake.mdb"), std::string::npos) << refused.error();
}

}  // namespace
