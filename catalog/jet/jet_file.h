// Access (Jet 3 and Jet 4) database files, read-only, through libmdb. The
// library's header brings GLib, whose names clash with Qt's keywords, so it
// and every GLib type stay inside jet_file.cpp; this header is plain C++.
//
// What the files hold and this reader does with it:
// - A database password is a property of the file, stored masked in its first
//   page; the pages themselves are not encrypted by it. libmdb never asks for
//   it, so a password-protected file reads without the password.
// - An "encoded" (encrypted) Jet file scrambles every page but the first with
//   RC4 under a key the first page holds; libmdb unscrambles them, so such a
//   file reads too.
// - Access 2007 and later files (.accdb, whose password encryption libmdb
//   cannot undo) are refused, as are files whose size is not a whole number of
//   pages (truncated) and tables whose rows do not all read (damaged).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/db/catalog_db.h"

namespace hv::catalog::jet {

enum class ColumnType { Boolean, Byte, Integer, Long, Single, Double, Date, Text, Memo, Other };

// One value of a row. Numbers of every width are in `integer` (Boolean,
// Byte, Integer, Long) or `number` (Single, Double, Date: days since
// 1899-12-30); texts and memos in `text`, UTF-8. A Boolean is never null.
struct Value {
  bool null = true;
  std::int64_t integer = 0;
  double number = 0;
  std::string text;
};

struct Column {
  std::string name;
  ColumnType type = ColumnType::Other;
};

struct TableData {
  std::vector<Column> columns;
  std::vector<std::vector<Value>> rows;  // stored order, one Value per column
  // The position of the column `name` (letter case ignored), or none.
  std::optional<std::size_t> Find(std::string_view name) const;
};

// What the first page says of the file.
struct Facts {
  int jetVersion = 0;     // 3 or 4
  bool password = false;  // a database password is set
  bool encoded = false;   // the pages are RC4-encrypted
};

class Database {
 public:
  Database();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens a file, read whole within the bound of a catalogue, or the file
  // whose bytes are `bytes`; a failure names the file (`label`: "The file
  // \"...\"", or "The data") and what is wrong with it.
  Outcome Open(const std::filesystem::path& path);
  Outcome OpenBytes(std::string bytes, std::string label = "The data");

  const Facts& FileFacts() const { return facts_; }
  // The user tables, in the order the file lists them.
  std::vector<std::string> TableNames() const;
  // The whole table `name`; none, with `error` set, when it is missing or
  // not every row the table counts can be read.
  std::optional<TableData> ReadTable(const std::string& name, std::string* error) const;

 private:
  // Checks the first page (`head`) and the size, then opens the bytes held.
  Outcome Start(std::string_view head, std::uintmax_t size);

  struct Handle;
  std::unique_ptr<Handle> handle_;
  Facts facts_;
  std::string label_;  // the file's name for messages
};

}  // namespace hv::catalog::jet
