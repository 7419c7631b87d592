// Catalogues as another program leaves them for ours to read: kept open in
// write-ahead mode with its newest rows still in the log beside it, or cut
// short by a crash in the middle of a transaction, the journal that takes it
// back left beside it. Made by SQLite alone, each with a check that the file
// without its log or journal is not the catalogue (else the test would show
// nothing).
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace hvtest {

// `sql` run on the open database `db`; the error text or "".
inline std::string SqliteRun(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  std::string error;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) error = message ? message : "failed";
  sqlite3_free(message);
  return error;
}

// The first column of the first row of `sql` on the file `path` opened alone
// (no log nor journal beside it: it is read from a copy in a folder of its
// own), or the error.
inline std::string ReadAlone(const std::filesystem::path& path, const std::string& sql) {
  namespace fs = std::filesystem;
  const fs::path alone = fs::path(path).concat(".alone");
  fs::remove_all(alone);
  fs::create_directory(alone);
  fs::copy_file(path, alone / "copy.db");
  sqlite3* db = nullptr;
  std::string value = "error";
  if (sqlite3_open_v2((alone / "copy.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
      value = "error: " + std::string(sqlite3_errmsg(db));
    else if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
      value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(db);
  fs::remove_all(alone);
  return value;
}

// The catalogue `path` held open in write-ahead mode, as another program
// does, after `sql` ran on it: what `sql` wrote stays in the log
// ("<path>-wal") while the object lives (no checkpoint is made).
class HeldInWal {
 public:
  HeldInWal(const std::filesystem::path& path, const std::string& sql) {
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << path;
    sqlite3_wal_autocheckpoint(db_, 0);
    EXPECT_EQ(SqliteRun(db_, "PRAGMA journal_mode = WAL"), "");
    EXPECT_EQ(SqliteRun(db_, sql), "");
    EXPECT_GT(std::filesystem::file_size(std::filesystem::path(path).concat("-wal")), 0u);
  }
  ~HeldInWal() { sqlite3_close(db_); }
  HeldInWal(const HeldInWal&) = delete;
  HeldInWal& operator=(const HeldInWal&) = delete;

 private:
  sqlite3* db_ = nullptr;
};

// Leaves at the catalogue `path` the state a crash leaves in the middle of a
// transaction that ran `sql`: pages of the transaction written into the file
// and the journal that puts them back ("<path>-journal") beside it, hot. A
// large write after `sql`, with a small page cache, makes SQLite write its
// pages to the file before the transaction ends; the two files are copied
// then, as a crash would leave them.
inline void LeaveCrashed(const std::filesystem::path& path, const std::string& sql) {
  namespace fs = std::filesystem;
  const fs::path running = fs::path(path).concat(".running");
  const fs::path journal = fs::path(running).concat("-journal");
  fs::copy_file(path, running, fs::copy_options::overwrite_existing);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(running.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  EXPECT_EQ(SqliteRun(db, "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 10; BEGIN; " + sql +
                              "; CREATE TABLE ballast(b); INSERT INTO ballast VALUES (zeroblob(1000000))"),
            "");
  ASSERT_TRUE(fs::exists(journal));
  fs::copy_file(running, path, fs::copy_options::overwrite_existing);
  fs::copy_file(journal, fs::path(path).concat("-journal"), fs::copy_options::overwrite_existing);
  EXPECT_EQ(SqliteRun(db, "ROLLBACK"), "");
  sqlite3_close(db);
  fs::remove(running);
}

}  // namespace hvtest
