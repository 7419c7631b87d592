// Shared helpers of the catalogue tests: a scratch folder, fixture catalogues
// made by SQLite from the SQL scripts in tests/data/catalog, and raw queries
// that check the files without going through the library.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/db/catalog_db.h"
#include "support/env_scope.h"

namespace catalog_test {

namespace fs = std::filesystem;

inline fs::path DataFile(const std::string& name) { return fs::path(HV_TEST_DATA) / "catalog" / name; }
inline fs::path DeliveredCatalogue() { return fs::path(HV_BIN_DIR) / "Fixture.db"; }

inline std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh folder under the temporary folder, removed with its contents.
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "hvcatalog-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
  }
  ~Scratch() {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  const fs::path& path() const { return dir_; }
  fs::path operator/(const std::string& name) const { return dir_ / name; }

 private:
  fs::path dir_;
};

// Runs SQL on a file with SQLite alone (creating it when missing); the error text or "".
inline std::string Exec(const fs::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  std::string error;
  if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) error = sqlite3_errmsg(h);
  char* message = nullptr;
  if (error.empty() && sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
    error = message ? message : "failed";
  sqlite3_free(message);
  sqlite3_close(h);
  return error;
}

// Rows of a query as texts, columns joined by "|", NULL shown as "<null>".
inline std::vector<std::string> Query(const fs::path& db, const std::string& sql) {
  sqlite3* h = nullptr;
  std::vector<std::string> rows;
  sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
    while (sqlite3_step(s) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(s); ++i) {
        if (i) row += "|";
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        row += t ? t : "<null>";
      }
      rows.push_back(row);
    }
  } else {
    rows.push_back("error: " + std::string(sqlite3_errmsg(h)));
  }
  sqlite3_finalize(s);
  sqlite3_close(h);
  return rows;
}

// An empty catalogue (the delivered schema alone) at `path`, in place of any
// file there, with the rows of the fixture script `script` (empty: none)
// added by SQLite.
inline void MakeCatalogue(const fs::path& path, const std::string& script = "") {
  fs::remove(path);
  ASSERT_TRUE(hv::catalog::CreateCatalogue(path)) << path;
  if (!script.empty()) {
    ASSERT_EQ(Exec(path, ReadText(DataFile(script))), "") << script;
  }
}

using hvtest::EnvScope;

}  // namespace catalog_test
