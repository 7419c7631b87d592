// Shared helpers of the catalogue manager's tests: the small catalogue made
// from tests/data/keeper/small_catalogue.sql, settings files and the place
// where pictures go.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QImage>
#include <QString>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "catalog/db/catalog_db.h"
#include "support/temp_folder.h"
#include "tests/support/picture_check.h"
#include "tests/support/text_library_check.h"

namespace keeper_test {

inline std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the catalogue library says a name leads to, after the file's name
// ("The catalogue \"...\" is a named pipe, not a file"); `bound` is the
// kind's bound in MB, as written.
inline std::string RefusalWords(hv::FileRefusal refusal, const char* bound = "") {
  switch (refusal) {
    case hv::FileRefusal::Pipe: return "is a named pipe, not a file";
    case hv::FileRefusal::Device: return "is a device, not a file";
    case hv::FileRefusal::Folder: return "is a folder, not a file";
    case hv::FileRefusal::Socket: return "is a socket, not a file";
    case hv::FileRefusal::Missing: return "does not exist";
    case hv::FileRefusal::TooLarge:
      return std::string("is larger than ") + bound + " MB, more than a file of its kind holds";
    default: return "?";
  }
}

// A new catalogue at `path` holding the rows of the SQL file `sqlFile` (relative
// to the test data).
inline void MakeCatalogue(const std::filesystem::path& path, const std::string& sqlFile) {
  ASSERT_TRUE(hv::catalog::CreateCatalogue(path).ok());
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
  const std::string sql = ReadText(std::filesystem::path(HV_TEST_DATA) / sqlFile);
  char* message = nullptr;
  const int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &message);
  const std::string error = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(h);
  ASSERT_EQ(rc, SQLITE_OK) << error;
}

// The hand-made tilted CIBSE file of the header tests with its laboratory
// inclination (its line "15") written as `inclination`.
inline std::string CibseInclinedAt(const std::string& inclination) {
  std::string file = ReadText(std::filesystem::path(HV_TEST_DATA) / "catalog/headers/tilted.cib");
  const std::string::size_type at = file.find("\n15\n");
  EXPECT_NE(at, std::string::npos) << "the inclination's line";
  if (at != std::string::npos) file.replace(at + 1, 2, inclination);
  return file;
}

// A new catalogue at `path` holding the small catalogue's rows.
inline void MakeSmallCatalogue(const std::filesystem::path& path) {
  MakeCatalogue(path, "keeper/small_catalogue.sql");
}

// One value of the catalogue file by SQLite alone.
inline std::string Query(const std::filesystem::path& path, const std::string& sql) {
  sqlite3* h = nullptr;
  std::string out;
  if (sqlite3_open(path.c_str(), &h) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW &&
        sqlite3_column_text(s, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(h);
  return out;
}

using hvtest::SavePicture;

}  // namespace keeper_test
