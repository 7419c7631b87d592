/*
 * Creates, opens and checks SQLite catalogue files, and reads and writes their luminaires, lamps,
 * formats and categories. A Connection holds the database handle, opened on the file itself or on
 * a private copy, and either way passes a check of tables and columns before use. Statements are
 * prepared on an open connection, bound, stepped and read by column position, and the record
 * functions turn those columns into rows. Binding errors are held in the statement and come out at
 * the next step, so callers check only Prepare and the stepping. A Transaction groups writes and
 * undoes them unless they are committed. Failures come back as texts that name the file.
 */
#include "catalog/db/catalog_db.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <system_error>

#include "catalog/db/schema_sql.h"

namespace hv::catalog {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 5000;  // another program of the suite may hold the file

struct TableColumns {
  const char* table;
  std::vector<const char*> columns;
};

// The least a file must hold to pass as a catalogue: CheckTables refuses it when one of these is
// missing, and lets further tables and columns be.
const std::array<TableColumns, 7>& Tables() {
  static const std::array<TableColumns, 7> tables{{
      {"hvFixture",
       {"nID", "nCompetitor", "cType", "cProtector", "cReflector", "cSource", "nWattage",
        "cSetting", "cLongSetting", "cMatrix", "nFmt", "nIncLabo", "cPicture", "cPictureDefault",
        "cCatalog", "cComment", "dLength", "dWidth", "dHeight", "dFlashedArea", "nIP", "nFlags"}},
      {"hvLamp", {"cSource", "nWattage", "dFlux", "dLDF", "nFlags"}},
      {"hvLDF", {"cSource", "nWattage", "nHours", "dLDF"}},
      {"hvLMF", {"nIP", "nPC", "nCC", "dLMF"}},
      {"hvFmt", {"nID", "cID", "cExtension"}},
      {"hvCategory", {"nFlags", "cDescription"}},
      {"hvRTable", {"cNumber", "dQo"}},
  }};
  return tables;
}

// Whether the mode bits or the access rights deny writing `path`; the mode is
// judged on its own so that a file marked read-only stays so for root.
bool Unwritable(const fs::path& path) {
  // A file that cannot be examined counts as unwritable, which makes Open choose reading only.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return true;
  // 0222 is the write bit of owner, group and others. Mode 0444 leaves 0 and is unwritable even
  // for root; mode 0644 leaves 0200, and then access decides for this user.
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

std::string FileText(const fs::path& path) { return "\"" + path.string() + "\""; }

// A copy of another catalogue is tried again when its files change while
// they are copied, a few times before it is refused.
constexpr int kCopyAttempts = 5;

// What tells whether a file changed, or another took its name.
struct Seen {
  // Stays false for a file that is not there, so two looks at a missing file compare equal and a
  // file that appears between them does not.
  bool present = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  // The change time is kept beside the modification time because a program can set the latter
  // back, but not the former in the same way.
  std::array<std::int64_t, 4> times{};  // modified and changed, seconds and nanoseconds

  bool operator==(const Seen&) const = default;
};

Seen SeenAs(const struct stat& st) {
  return {true, st.st_dev, st.st_ino, st.st_size,
          {st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec}};
}

Seen SeenOf(int fd) {
  struct stat st {};
  return fd >= 0 && ::fstat(fd, &st) == 0 ? SeenAs(st) : Seen{};
}

// Looks at what the name now stands for, not at an open file. A link is not followed, so one put
// in the file's place shows as itself.
Seen SeenIn(int folder, const fs::path& name) {
  struct stat st {};
  return ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 ? SeenAs(st) : Seen{};
}

// At most one of the two is set when CopyWhole returns, so the caller can tell trouble with the
// source from trouble with the copy.
struct Copied {
  hv::FileRefusal refusal = hv::FileRefusal::None;  // reading the file
  std::string writeError;                           // writing the copy
};

// The open file from its start into the new file `to`, within the bound of
// a catalogue.
Copied CopyWhole(const hv::OrdinaryFile& file, const fs::path& to) {
  // The caller's open file may have been read by an earlier attempt, so each copy goes back to the
  // start.
  if (::lseek(file.fd(), 0, SEEK_SET) != 0) return {hv::FileRefusal::Unreadable, {}};
  // O_EXCL refuses a name that exists, so what a failed attempt left must be deleted before the
  // next one. Mode 0600 keeps the copy to this user.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) return {hv::FileRefusal::None, std::strerror(errno)};
  Copied copied;
  // A piece of zeros is left a hole: a file another program grows with
  // nothing in it costs no disk up to the bound.
  off_t end = 0;
  copied.refusal = hv::ReadPieces(file, hv::kMaxCatalogueBytes, [&](std::string_view piece) {
    end += static_cast<off_t>(piece.size());
    if (std::all_of(piece.begin(), piece.end(), [](char c) { return c == 0; }))
      return ::lseek(out, end, SEEK_SET) == end;
    // A write may take only part of the piece, so the rest is offered again. An interrupted call
    // is repeated, and one that takes nothing is reported as a full disk.
    while (!piece.empty()) {
      const ssize_t put = ::write(out, piece.data(), piece.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        copied.writeError = std::strerror(put < 0 ? errno : ENOSPC);
        return false;
      }
      piece.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
  });
  // Seeking alone does not lengthen a file. With 8,192 bytes of data followed by 4,096 zeros, the
  // copy would end at 8,192; this sets it to 12,288.
  if (copied.writeError.empty() && ::ftruncate(out, end) != 0) copied.writeError = std::strerror(errno);
  // Closing can bring out a write error that was held back. An earlier error is kept, as it is
  // nearer the cause.
  if (::close(out) != 0 && copied.writeError.empty()) copied.writeError = std::strerror(errno);
  // A failed write also stops the reading, so a refusal reported then says nothing about the
  // source and is cleared.
  if (!copied.writeError.empty()) copied.refusal = hv::FileRefusal::None;
  return copied;
}

}  // namespace

// The words continue a sentence that begins with the file's name. The bound is used only for a
// file that is too large, and is shown in whole megabytes, rounded down.
std::string RefusalWords(hv::FileRefusal refusal, std::uint64_t bound) {
  switch (refusal) {
    case hv::FileRefusal::Missing: return "does not exist";
    case hv::FileRefusal::Denied: return "cannot be read: no permission to read the file";
    case hv::FileRefusal::Folder: return "is a folder, not a file";
    case hv::FileRefusal::Pipe: return "is a named pipe, not a file";
    case hv::FileRefusal::Device: return "is a device, not a file";
    case hv::FileRefusal::Socket: return "is a socket, not a file";
    case hv::FileRefusal::Link: return "is a symbolic link: only a file itself is read";
    case hv::FileRefusal::TooLarge:
      return "is larger than " + std::to_string(bound / hv::kMiB) + " MB, more than a file of its kind holds";
    case hv::FileRefusal::None:
    case hv::FileRefusal::Unreadable: break;
  }
  return "cannot be read";
}

Outcome CreateCatalogue(const fs::path& path) {
  std::error_code ec;
  // A path whose existence cannot be determined is refused like an existing one, so the removal at
  // the end can only meet a file made here.
  if (fs::exists(path, ec) || ec) return Outcome::Failure(FileText(path) + " already exists");
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::string error;
  if (rc == SQLITE_OK) {
    char* message = nullptr;
    // One transaction around the whole schema, so that it is created completely or not at all.
    const std::string script = std::string("BEGIN;\n") + kSchemaSql + "\nCOMMIT;";
    rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
  } else {
    // SQLite usually hands back a handle even when opening fails. It holds the better message, and
    // it still has to be closed below.
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  }
  sqlite3_close(db);
  if (error.empty()) return {};
  fs::remove(path, ec);
  return Outcome::Failure("Cannot create the catalogue " + FileText(path) + ": " + error);
}

// ---------------------------------------------------------------- Connection

Connection::~Connection() { Close(); }

// May be called at any time, also twice. The handle goes before the folder that holds its file,
// and path_ is kept so that later messages can still name the catalogue. The v2 close puts off the
// real closing while statements are alive, which CheckTables relies on.
void Connection::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  readOnly_ = false;
  if (!removeOnClose_.empty()) {
    std::error_code ec;
    fs::remove_all(removeOnClose_, ec);
    removeOnClose_.clear();
  }
}

// From here on messages name the original file, while closing deletes the folder of the copy.
void Connection::AdoptCopy(const fs::path& original, const fs::path& folder) {
  path_ = original;
  removeOnClose_ = folder;
}

std::string Connection::LastError() const {
  return FileText(path_) + ": " + (db_ ? sqlite3_errmsg(db_) : "not open");
}

// Any earlier connection is closed first, and each failure leaves this one closed. A file that
// cannot be written is opened for reading instead of being refused, so a caller that asked for
// writing has to look at the read-only state afterwards.
Outcome Connection::Open(const fs::path& path, Mode mode) {
  Close();
  path_ = path;
  // Looked at without waiting: a pipe nobody writes would hold the open.
  if (const hv::FileRefusal refusal = hv::OrdinaryFile::Open(path, hv::kAnySize).refusal();
      refusal != hv::FileRefusal::None)
    return Outcome::Failure("The catalogue " + FileText(path) + " " + RefusalWords(refusal, hv::kAnySize));
  readOnly_ = mode == Mode::ReadOnly || Unwritable(path);
  const int flags = readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The text is taken before Close, which drops the handle that holds SQLite's message.
    Outcome failure = Outcome::Failure("Cannot open the catalogue " + LastError());
    Close();
    return failure;
  }
  // A lock held elsewhere is waited for up to five seconds before a statement fails as busy.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db_, 1);
  return CheckTables();
}

// Reads a catalogue without touching it: the file and its SQLite logs are copied to a temporary
// folder and the copy is opened. The copies are accepted only if none of the sources changed
// meanwhile, because a database and a log from different moments do not belong together. Messages
// name the shown path, not the copy.
Outcome Connection::OpenCopy(const hv::OrdinaryFile& file, const FilePlace& beside, const fs::path& shown) {
  Close();
  path_ = shown;
  const std::string said = "The catalogue " + FileText(shown);
  if (!file.ok()) return Outcome::Failure(said + " " + RefusalWords(file.refusal(), hv::kMaxCatalogueBytes));
  // mkdtemp writes the chosen name over the six X's, so this string holds the folder's real name
  // afterwards.
  std::string pattern = (fs::temp_directory_path() / "hvcatalogue-XXXXXX").string();
  if (!::mkdtemp(pattern.data()))
    return Outcome::Failure("No temporary folder for reading the catalogue " + FileText(shown) + ": " +
                            std::strerror(errno));
  const fs::path folder = pattern;
  const fs::path copy = folder / "catalogue.db";
  std::error_code ec;
  // Each way out goes through this until removeOnClose_ takes the folder over; a plain return
  // would leave it on the disk.
  const auto fail = [&](const std::string& text) {
    fs::remove_all(folder, ec);
    return Outcome::Failure(text);
  };
  // A log is named with its own name, a refusal of the catalogue with its.
  const auto refused = [&](std::string_view suffix, hv::FileRefusal refusal) {
    const std::string words = RefusalWords(refusal, hv::kMaxCatalogueBytes);
    if (suffix.empty()) return fail(said + " " + words);
    return fail(said + " cannot be read with its log \"" + beside.name.string() + std::string(suffix) + "\", which " +
                words);
  };
  bool whole = false;
  for (int attempt = 0; attempt < kCopyAttempts && !whole; ++attempt) {
    struct Part {
      std::string_view suffix;  // of the log's name; empty for the catalogue itself
      std::optional<hv::OrdinaryFile> log;
      Seen before;
      const hv::OrdinaryFile& File(const hv::OrdinaryFile& catalogue) const { return log ? *log : catalogue; }
    };
    // SQLite looks for its logs under the database's name with these endings, so the copies keep
    // them: catalogue.db-wal beside catalogue.db. The catalogue itself has the empty ending and
    // uses the file the caller opened.
    std::array<Part, 3> parts{{{"", {}, {}}, {"-wal", {}, {}}, {"-journal", {}, {}}}};
    for (Part& part : parts) {
      if (!part.suffix.empty())
        part.log = hv::OrdinaryFile::OpenInFolder(beside.folder, beside.name.string() + std::string(part.suffix),
                                                  hv::kMaxCatalogueBytes);
      // A missing log is the usual case and is passed over. Any other refusal ends the copy, since
      // the catalogue without a log it has could lack recent changes.
      const hv::FileRefusal refusal = part.File(file).refusal();
      if (refusal != hv::FileRefusal::None && refusal != hv::FileRefusal::Missing) return refused(part.suffix, refusal);
      // All three are looked at before the first is copied, so a change to one while another is
      // being copied is noticed too.
      part.before = SeenOf(part.File(file).fd());
    }
    for (const Part& part : parts) {
      if (!part.File(file).ok()) continue;
      const Copied copied = CopyWhole(part.File(file), copy.string() + std::string(part.suffix));
      if (!copied.writeError.empty()) return fail(said + " cannot be copied to be read: " + copied.writeError);
      if (copied.refusal != hv::FileRefusal::None) return refused(part.suffix, copied.refusal);
    }
    // The open files show whether their content changed, and the names show whether a log was
    // replaced, deleted or newly made. A log missing before and present now differs from its blank
    // record, and the attempt is repeated.
    whole = true;
    for (const Part& part : parts)
      whole = whole && SeenOf(part.File(file).fd()) == part.before &&
              (part.suffix.empty() ||
               SeenIn(beside.folder, beside.name.string() + std::string(part.suffix)) == part.before);
    if (!whole)
      for (const Part& part : parts) fs::remove(copy.string() + std::string(part.suffix), ec);
  }
  if (!whole)
    return fail(said + " changed while it was read (another program is writing it): try again once it is done");
  // Written to, so that SQLite may apply the logs to the copy; read only.
  if (sqlite3_open_v2(copy.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    Outcome failure = Outcome::Failure("Cannot open the catalogue " + LastError());
    Close();
    return fail(failure.error());
  }
  // From here Close deletes the folder, also when CheckTables closes the connection on a failure,
  // so the returns below need no cleaning of their own.
  removeOnClose_ = folder;
  readOnly_ = true;
  sqlite3_extended_result_codes(db_, 1);
  if (Outcome o = CheckTables(); !o) return o;
  // The handle was opened for writing, so this makes SQLite refuse changes made through it.
  sqlite3_exec(db_, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
  return {};
}

Outcome Connection::CheckTables() {
  const fs::path path = path_;
  Statement columns;
  if (Outcome o = columns.Prepare(*this, "SELECT name FROM pragma_table_info(?1)"); !o) {
    Close();
    return Outcome::Failure(FileText(path) + " is not a catalogue: " + o.error());
  }
  for (const TableColumns& table : Tables()) {
    columns.Reset();
    columns.BindText(1, std::string(table.table));
    std::vector<std::string> names;
    Statement::Step step;
    while ((step = columns.Next()) == Statement::Step::Row) names.push_back(columns.Text(0).value_or(""));
    std::string missing;
    if (step == Statement::Step::Error) {
      missing = columns.Error();
    } else if (names.empty()) {
      missing = std::string("the table ") + table.table + " is missing";
    } else {
      for (const char* column : table.columns) {
        bool found = false;
        // Compared as SQLite compares names, without regard to ASCII case.
        for (const std::string& name : names) found = found || sqlite3_stricmp(name.c_str(), column) == 0;
        if (!found) {
          missing = std::string("the column ") + table.table + "." + column + " is missing";
          break;
        }
      }
    }
    if (!missing.empty()) {
      // The statement is still alive at this point. The handle is then really closed when the
      // statement is finalized on return.
      Close();
      return Outcome::Failure(FileText(path) + " is not a catalogue: " + missing);
    }
  }
  return {};
}

// ---------------------------------------------------------------- Transaction

Transaction::~Transaction() { Rollback(); }

// BEGIN IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
// at the first change. A second Begin is refused, as SQLite does not nest transactions.
Outcome Transaction::Begin() {
  if (active_) return Outcome::Failure("A transaction is already open");
  if (sqlite3_exec(connection_.Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return Outcome::Failure("Cannot begin a transaction on " + connection_.LastError());
  active_ = true;
  return {};
}

Outcome Transaction::Commit() {
  if (!active_) return Outcome::Failure("No transaction is open");
  if (sqlite3_exec(connection_.Handle(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // The message is read before the rollback, which would replace it. After a failed commit
    // nothing of the transaction remains open.
    Outcome failure = Outcome::Failure("Cannot commit on " + connection_.LastError());
    Rollback();
    return failure;
  }
  active_ = false;
  return {};
}

void Transaction::Rollback() {
  // Makes the destructor's call harmless after a commit or an earlier rollback.
  if (!active_) return;
  active_ = false;
  // SQLite may have rolled back already after some errors; then there is nothing left to undo.
  if (!sqlite3_get_autocommit(connection_.Handle()))
    sqlite3_exec(connection_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------- Statement

Statement::~Statement() { sqlite3_finalize(stmt_); }

// A statement can be prepared again: the old one is finalized and its error forgotten. The
// connection's address is kept for later messages, so the connection has to outlive the
// statement's use. The length is passed along, so the text needs no closing zero.
Outcome Statement::Prepare(const Connection& connection, std::string_view sql) {
  sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  error_.clear();
  connection_ = &connection;
  if (!connection.IsOpen()) return Outcome::Failure(connection.LastError());
  if (sqlite3_prepare_v2(connection.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_,
                         nullptr) != SQLITE_OK)
    return Outcome::Failure(connection.LastError());
  return {};
}

void Statement::Check(int rc) {
  // Keeps the first failure, which later bindings would otherwise hide.
  if (rc != SQLITE_OK && error_.empty()) error_ = connection_->LastError();
}

// Binding on a statement that failed to prepare does nothing; Next() reports it.

void Statement::BindText(int index, const std::optional<std::string>& value) {
  if (!stmt_) return;
  if (!value) return BindNull(index);
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go before the
  // statement runs. An empty string is stored as an empty text, and only a missing value as NULL.
  Check(sqlite3_bind_text(stmt_, index, value->data(), static_cast<int>(value->size()),
                          SQLITE_TRANSIENT));
}

void Statement::BindInt(int index, std::optional<std::int32_t> value) {
  if (!stmt_) return;
  if (!value) return BindNull(index);
  Check(sqlite3_bind_int(stmt_, index, *value));
}

void Statement::BindSingle(int index, std::optional<float> value) {
  if (!stmt_) return;
  if (!value) return BindNull(index);
  // Widening a float is exact but shows its true value: 0.1f is stored as about 0.100000001490116.
  Check(sqlite3_bind_double(stmt_, index, static_cast<double>(*value)));
}

void Statement::BindNull(int index) {
  if (stmt_) Check(sqlite3_bind_null(stmt_, index));
}

// An error stays until Reset or Prepare, so calling again after a failure gives Error again and
// does not run the statement.
Statement::Step Statement::Next() {
  if (!stmt_) {
    if (error_.empty()) error_ = "No statement";
    return Step::Error;
  }
  if (!error_.empty()) return Step::Error;  // a binding failed
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return Step::Row;
  if (rc == SQLITE_DONE) return Step::Done;
  error_ = connection_->LastError();
  return Step::Error;
}

// Steps to the end and drops any rows, for statements that are run for their effect. Binding
// errors come out here as well.
Outcome Statement::Run() {
  Step step;
  while ((step = Next()) == Step::Row) {
  }
  if (step == Step::Error) return Outcome::Failure(error_);
  return {};
}

// Makes the statement ready to run again. SQLite keeps the bound values, so a parameter that
// should change must be bound anew, as CheckTables does for each table.
void Statement::Reset() {
  if (stmt_) sqlite3_reset(stmt_);
  error_.clear();
}

std::optional<std::string> Statement::Text(int column) const {
  if (sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
  // The text is asked for before its length, as that call may convert the value and the length
  // must be that of the result. Using the length also keeps zeros inside the text.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::optional<std::int32_t> Statement::Int(int column) const {
  // A text where a number goes is no number, not the 0 SQLite would make of it.
  if (!HoldsNumber(column) || sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
  // A fraction is cut off, so 2.7 reads as 2, while a value outside 32 bits gives nothing. Callers
  // that must tell these cases apart ask HoldsWhole32 first.
  const sqlite3_int64 v = sqlite3_column_int64(stmt_, column);
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(v);
}

std::optional<float> Statement::Single(int column) const {
  if (!HoldsNumber(column) || sqlite3_column_type(stmt_, column) == SQLITE_NULL) return std::nullopt;
  return static_cast<float>(sqlite3_column_double(stmt_, column));
}

// The value as stored, for messages about values that the typed readers would drop or change.
std::string Statement::Raw(int column) const {
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
      return "NULL";
    case SQLITE_INTEGER:
      return std::to_string(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT: {
      // printf's "%.17g" without the C library's locale: a point always.
      char text[32];
      // Seventeen digits tell any two doubles apart, so a stored 0.1 is written as
      // 0.10000000000000001.
      const auto written = std::to_chars(text, text + sizeof text, sqlite3_column_double(stmt_, column),
                                         std::chars_format::general, 17);
      return std::string(text, written.ptr);
    }
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
      return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
    }
  }
}

// NULL passes, as a missing value is allowed where a number goes; a text or a blob does not.
bool Statement::HoldsNumber(int column) const {
  const int type = sqlite3_column_type(stmt_, column);
  return type == SQLITE_NULL || type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

bool Statement::HoldsWhole32(int column) const {
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
      return true;
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(stmt_, column);
      return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    }
    case SQLITE_FLOAT: {
      const double v = sqlite3_column_double(stmt_, column);
      // 3.0 passes and 3.5 does not. Both 32-bit limits are exact as doubles, so the comparison
      // has no rounding at the edges.
      return v == std::trunc(v) && v >= std::numeric_limits<std::int32_t>::min() &&
             v <= std::numeric_limits<std::int32_t>::max();
    }
    default:
      return false;
  }
}

// ---------------------------------------------------------------- records

FixtureRow FixtureFrom(const Statement& s) {
  // The numbers are positions in the select list, so they must change together with
  // kFixtureColumns and with the positions in FixtureValueRefusal.
  FixtureRow r;
  r.nID = s.Int(0);
  r.nCompetitor = s.Int(1);
  r.cType = s.Text(2);
  r.cProtector = s.Text(3);
  r.cReflector = s.Text(4);
  r.cSource = s.Text(5);
  r.nWattage = s.Int(6);
  r.cSetting = s.Text(7);
  r.cLongSetting = s.Text(8);
  r.cMatrix = s.Text(9);
  r.nFmt = s.Int(10);
  r.nIncLabo = s.Int(11);
  r.cPicture = s.Text(12);
  r.cPictureDefault = s.Text(13);
  r.cCatalog = s.Text(14);
  r.cComment = s.Text(15);
  r.dLength = s.Single(16);
  r.dWidth = s.Single(17);
  r.dHeight = s.Single(18);
  r.dFlashedArea = s.Single(19);
  r.nIP = s.Int(20);
  r.nFlags = s.Int(21);
  return r;
}


// Values of the wrong type come out as missing and raise no error here; ReadFixturesChecked is the
// reader that refuses them.
std::optional<std::vector<FixtureRow>> ReadFixtures(const Connection& c, std::string* error) {
  return Collect<FixtureRow>(
      c, std::string("SELECT ") + kFixtureColumns + " FROM hvFixture ORDER BY rowid", FixtureFrom,
      error);
}

// Describes the first field that cannot be taken as it is, or gives nothing when all can. Whole
// numbers are tested before decimals, and the type before the range, so that a text is called no
// number and not one out of range.
std::optional<std::string> FixtureValueRefusal(const Statement& s) {
  static constexpr std::pair<int, const char*> kWhole[] = {{0, "nID"},     {1, "nCompetitor"}, {6, "nWattage"},
                                                           {10, "nFmt"},   {11, "nIncLabo"},   {20, "nIP"},
                                                           {21, "nFlags"}};
  static constexpr std::pair<int, const char*> kDecimal[] = {
      {16, "dLength"}, {17, "dWidth"}, {18, "dHeight"}, {19, "dFlashedArea"}};
  for (const auto& [column, name] : kWhole) {
    if (!s.HoldsNumber(column))
      return std::string("its field ") + name + " holds \"" + s.Raw(column) + "\", which is not a number";
    if (!s.HoldsWhole32(column))
      return std::string("its field ") + name + " holds " + s.Raw(column) +
             ", which is not a whole number from -2147483648 to 2147483647";
  }
  for (const auto& [column, name] : kDecimal) {
    if (!s.HoldsNumber(column))
      return std::string("its field ") + name + " holds \"" + s.Raw(column) + "\", which is not a number";
    // Tested after narrowing to a float: 1e39 is an ordinary double but lies beyond a float's
    // largest value, about 3.4e38, and is refused.
    const std::optional<float> v = s.Single(column);
    if (v && !std::isfinite(*v))
      return std::string("its field ") + name + " holds " + s.Raw(column) +
             ", which is beyond the largest number the catalogue keeps";
  }
  return std::nullopt;
}

// All or nothing: one bad value gives up the whole list, and the error names the luminaire, its
// row and the field.
std::optional<std::vector<FixtureRow>> ReadFixturesChecked(const Connection& c, std::string* error) {
  Statement s;
  std::vector<FixtureRow> rows;
  const auto failed = [&](const std::string& text) -> std::optional<std::vector<FixtureRow>> {
    if (error) *error = text;
    return std::nullopt;
  };
  if (Outcome o = s.Prepare(c, std::string("SELECT ") + kFixtureColumns + " FROM hvFixture ORDER BY rowid"); !o)
    return failed(o.error());
  for (;;) {
    switch (s.Next()) {
      case Statement::Step::Row:
        // Added before it is checked, so that the message can name the row and its size gives a
        // row number counted from 1.
        rows.push_back(FixtureFrom(s));
        if (auto refusal = FixtureValueRefusal(s))
          return failed("The luminaire \"" + FixtureName(rows.back()) + "\" (matrix " +
                        rows.back().cMatrix.value_or("") + "), row " + std::to_string(rows.size()) + " of \"" +
                        c.Path().string() + "\", cannot be read: " + *refusal);
        break;
      case Statement::Step::Done:
        return rows;
      case Statement::Step::Error:
        return failed(s.Error());
    }
  }
}

// An SQL comparison with NULL is never true, so a luminaire without a source or a wattage is left
// out, even where a lamp has the same gap.
std::optional<std::vector<FixtureRow>> ReadFixturesWithLamp(const Connection& c,
                                                            std::string* error) {
  // EXISTS rather than a join: a lamp key stored twice must not show the luminaire twice.
  static const std::string sql =
      std::string("SELECT ") + kFixtureColumns +
      " FROM hvFixture AS f WHERE EXISTS (SELECT 1 FROM hvLamp AS l"
      " WHERE l.cSource = f.cSource AND l.nWattage = f.nWattage) ORDER BY f.rowid";
  return Collect<FixtureRow>(c, sql, FixtureFrom, error);
}

namespace {

// Binds every column but nID, as ?1 to ?21 in the order of kFixtureColumns.
void BindFixture(Statement& s, const FixtureRow& r) {
  s.BindInt(1, r.nCompetitor);
  s.BindText(2, r.cType);
  s.BindText(3, r.cProtector);
  s.BindText(4, r.cReflector);
  s.BindText(5, r.cSource);
  s.BindInt(6, r.nWattage);
  s.BindText(7, r.cSetting);
  s.BindText(8, r.cLongSetting);
  s.BindText(9, r.cMatrix);
  s.BindInt(10, r.nFmt);
  s.BindInt(11, r.nIncLabo);
  s.BindText(12, r.cPicture);
  s.BindText(13, r.cPictureDefault);
  s.BindText(14, r.cCatalog);
  s.BindText(15, r.cComment);
  s.BindSingle(16, r.dLength);
  s.BindSingle(17, r.dWidth);
  s.BindSingle(18, r.dHeight);
  s.BindSingle(19, r.dFlashedArea);
  s.BindInt(20, r.nIP);
  s.BindInt(21, r.nFlags);
}

}  // namespace

// The row's nID is not written; the insert leaves that column to the table.
Outcome AddFixture(const Connection& c, const FixtureRow& r) {
  Statement s;
  if (Outcome o = s.Prepare(
          c,
          "INSERT INTO hvFixture (nCompetitor, cType, cProtector, cReflector, cSource, nWattage, "
          "cSetting, cLongSetting, cMatrix, nFmt, nIncLabo, cPicture, cPictureDefault, cCatalog, "
          "cComment, dLength, dWidth, dHeight, dFlashedArea, nIP, nFlags) VALUES "
          "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, "
          "?20, ?21)");
      !o)
    return o;
  BindFixture(s, r);
  return s.Run();
}

// Each column is overwritten, so a missing value in the row clears what was stored. The row's own
// nID is ignored in favour of id, and an id that matches nothing still counts as success.
Outcome UpdateFixture(const Connection& c, std::int32_t id, const FixtureRow& r) {
  Statement s;
  if (Outcome o = s.Prepare(
          c,
          "UPDATE hvFixture SET nCompetitor = ?1, cType = ?2, cProtector = ?3, cReflector = ?4, "
          "cSource = ?5, nWattage = ?6, cSetting = ?7, cLongSetting = ?8, cMatrix = ?9, nFmt = ?10, "
          "nIncLabo = ?11, cPicture = ?12, cPictureDefault = ?13, cCatalog = ?14, cComment = ?15, "
          "dLength = ?16, dWidth = ?17, dHeight = ?18, dFlashedArea = ?19, nIP = ?20, nFlags = ?21 "
          "WHERE nID = ?22");
      !o)
    return o;
  BindFixture(s, r);
  // Parameter 22 follows the 21 that BindFixture fills; a column added there moves this number.
  s.BindInt(22, id);
  return s.Run();
}

// Several rows can share a source and wattage; they come in the order they were stored, and none
// found is an empty list, not an error.
std::optional<std::vector<LampRow>> FindLamps(const Connection& c, const std::string& source,
                                              std::int32_t wattage, std::string* error) {
  return Collect<LampRow>(
      c,
      "SELECT cSource, nWattage, dFlux, dLDF, nFlags FROM hvLamp"
      " WHERE cSource = ?1 AND nWattage = ?2 ORDER BY rowid",
      [&](Statement& s) {
        s.BindText(1, source);
        s.BindInt(2, wattage);
      },
      [](const Statement& s) {
        return LampRow{s.Text(0), s.Int(1), s.Single(2), s.Single(3), s.Int(4)};
      },
      error);
}

Outcome AddLamp(const Connection& c, const LampRow& r) {
  Statement s;
  // Without flags the column is left out, so that the table's default marks the lamp current.
  Outcome o = r.nFlags ? s.Prepare(c,
                                   "INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags)"
                                   " VALUES (?1, ?2, ?3, ?4, ?5)")
                       : s.Prepare(c,
                                   "INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF)"
                                   " VALUES (?1, ?2, ?3, ?4)");
  if (!o) return o;
  s.BindText(1, r.cSource);
  s.BindInt(2, r.nWattage);
  s.BindSingle(3, r.dFlux);
  s.BindSingle(4, r.dLDF);
  // The shorter statement has no fifth parameter. Binding one would be recorded as an error and
  // make Run fail.
  if (r.nFlags) s.BindInt(5, r.nFlags);
  return s.Run();
}

std::optional<std::vector<FormatRow>> ReadFormats(const Connection& c, std::string* error) {
  return Collect<FormatRow>(
      c, "SELECT nID, cID, cExtension FROM hvFmt ORDER BY nID",
      [](const Statement& s) { return FormatRow{s.Int(0), s.Text(1), s.Text(2)}; }, error);
}

// The ascending order matters to DecodeCategories, which walks the list from its end. Flags that
// are NULL become 0, which it skips.
std::optional<std::vector<CategoryRow>> ReadCategories(const Connection& c, std::string* error) {
  return Collect<CategoryRow>(
      c, "SELECT nFlags, cDescription FROM hvCategory ORDER BY nFlags",
      [](const Statement& s) {
        return CategoryRow{s.Int(0).value_or(0), s.Text(1).value_or("")};
      },
      error);
}

// Joins the parts that are present and leaves no gap for the others: type A, no protector or
// reflector, source S with 70 and setting 2 give "A / S 70 W / 2".
std::string FixtureName(const FixtureRow& row) {
  std::string lamp = row.cSource.value_or("");
  if (row.nWattage) lamp += (lamp.empty() ? "" : " ") + std::to_string(*row.nWattage) + " W";
  std::string name;
  for (const std::string& part : {row.cType.value_or(""), row.cProtector.value_or(""), row.cReflector.value_or(""),
                                  lamp, row.cSetting.value_or("")})
    if (!part.empty()) name += (name.empty() ? "" : " / ") + part;
  return name;
}

std::string LampName(const LampRow& row) {
  std::string name = row.cSource.value_or("");
  if (row.nWattage) name += (name.empty() ? "" : " ") + std::to_string(*row.nWattage) + " W";
  return name;
}

namespace {

// Turns a failed length check into words for the user. From "length(cType) <= 50" it takes the
// field cType and the limit 50, and adds the refused value if the field is among the given texts.
// An error of any other form is returned unchanged.
std::string FieldRefusal(const std::string& error,
                         std::initializer_list<std::pair<const char*, const OptText*>> texts) {
  // Each search starts from the one before and passes on its npos, so a single test of the last
  // tells whether the whole pattern was there.
  const auto open = error.find("length(");
  const auto close = open == std::string::npos ? open : error.find(')', open);
  const auto limit = close == std::string::npos ? close : error.find("<= ", close);
  if (limit == std::string::npos) return error;
  const std::string field = error.substr(open + 7, close - open - 7);
  std::string said = "its field " + field;
  for (const auto& [name, value] : texts)
    if (field == name && *value) said += " holds \"" + **value + "\"";
  // When the digits end the message this is npos; the count below is then huge, and substr stops
  // at the end of the text.
  const auto digits = error.find_first_not_of("0123456789", limit + 3);
  return said + ", longer than the " + error.substr(limit + 3, digits - limit - 3) +
         " characters the catalogue takes";
}

}  // namespace

std::string FixtureRefusal(const std::string& error, const FixtureRow& row) {
  return FieldRefusal(error, {{"cType", &row.cType},
                              {"cProtector", &row.cProtector},
                              {"cReflector", &row.cReflector},
                              {"cSource", &row.cSource},
                              {"cSetting", &row.cSetting}});
}

std::string LampRefusal(const std::string& error, const LampRow& row) {
  return FieldRefusal(error, {{"cSource", &row.cSource}});
}

// True when a stored luminaire has the same matrix, or agrees in type, protector, reflector,
// source, wattage and setting together. Texts compare without ASCII case and with NULL equal to
// empty, and IS lets two missing wattages match. A failed query gives nothing, which is not the
// same as false.
std::optional<bool> HasFixtureIdentity(const Connection& c, const FixtureRow& r,
                                       std::string* error) {
  auto rows = Collect<int>(
      c,
      "SELECT 1 FROM hvFixture WHERE"
      " coalesce(cMatrix, '') = coalesce(?7, '') COLLATE NOCASE"
      " OR (coalesce(cType, '') = coalesce(?1, '') COLLATE NOCASE"
      " AND coalesce(cProtector, '') = coalesce(?2, '') COLLATE NOCASE"
      " AND coalesce(cReflector, '') = coalesce(?3, '') COLLATE NOCASE"
      " AND coalesce(cSource, '') = coalesce(?4, '') COLLATE NOCASE"
      " AND nWattage IS ?5"
      " AND coalesce(cSetting, '') = coalesce(?6, '') COLLATE NOCASE) LIMIT 1",
      [&](Statement& s) {
        s.BindText(1, r.cType);
        s.BindText(2, r.cProtector);
        s.BindText(3, r.cReflector);
        s.BindText(4, r.cSource);
        s.BindInt(5, r.nWattage);
        s.BindText(6, r.cSetting);
        s.BindText(7, r.cMatrix);
      },
      [](const Statement&) { return 1; }, error);
  if (!rows) return std::nullopt;
  return !rows->empty();
}

std::vector<std::string> DecodeCategories(std::int32_t flags,
                                          const std::vector<CategoryRow>& categories) {
  // A bit test rather than a running subtraction, so that flags that are no sum
  // of category values never yield a category the luminaire does not carry.
  std::vector<std::string> names;
  // Backwards, so the largest value comes first: flags 5 with categories 1, 2 and 4 give the names
  // of 4 and then 1. A category of several bits needs them all: 5 & 6 is 4, so category 6 is not
  // listed.
  for (auto it = categories.rbegin(); it != categories.rend(); ++it)
    if (it->nFlags != 0 && (flags & it->nFlags) == it->nFlags) names.push_back(it->cDescription);
  return names;
}

}  // namespace hv::catalog
