// The luminaire catalogue: one SQLite file with seven tables, read and written
// through SQLite's C API with bound values only. No Qt, so that windowless
// programs and the Qt programs share one access path. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordinary_file.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hv::catalog {

// The outcome of an operation: empty on success, else a text naming the fault.
class [[nodiscard]] Outcome {
 public:
  Outcome() = default;
  static Outcome Failure(std::string text) {
    Outcome o;
    o.error_ = text.empty() ? std::string("unknown failure") : std::move(text);
    return o;
  }
  bool ok() const { return error_.empty(); }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

 private:
  std::string error_;
};

// What a name that gives no file to read leads to, as the messages say it
// after the file's name: "does not exist", "is a named pipe, not a file"...
// `bound` is told for a file too large.
std::string RefusalWords(hv::FileRefusal refusal, std::uint64_t bound);

// Runs the delivered schema (tables, indexes and the rows of hvFmt and
// hvCategory) into a new file at `path`; refuses a path that already exists.
// For the build step that makes the shipped empty catalogue, and for tests.
Outcome CreateCatalogue(const std::filesystem::path& path);

// Where a catalogue file lies: its folder, open as a descriptor (which the
// caller keeps open), and its name there. SQLite keeps the file's logs
// beside it under names made of that name.
struct FilePlace {
  int folder = -1;
  std::filesystem::path name;
};

// One open catalogue file. Opening never creates a file.
class Connection {
 public:
  enum class Mode { ReadWrite, ReadOnly };

  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens an existing catalogue. A file that cannot be written, or whose mode
  // bits deny writing, opens read-only (see ReadOnly()) even for ReadWrite.
  // Fails, naming the file, when it is missing or no ordinary file (what it
  // is said: a pipe, a device, a folder) or is not a catalogue (one of the
  // seven tables or one of their columns is missing).
  Outcome Open(const std::filesystem::path& path, Mode mode = Mode::ReadWrite);
  // Opens, read-only, a copy of its own of another program's catalogue: the
  // file `file` (opened and looked at) and the logs SQLite keeps beside it,
  // "<name>-wal" and "<name>-journal" in `beside`, copied together into a
  // temporary folder, where SQLite reads them as it would the file itself:
  // the rows of a write-ahead log are read, a journal a crash left behind
  // is rolled back. Each is read within the bound of a catalogue; a log that
  // is no ordinary file, or files that change while they are copied (another
  // program writing them), are refused, naming the cause: the rows of a
  // catalogue are never read without its logs. Path() and the messages name
  // `shown`; the copy goes on Close().
  Outcome OpenCopy(const hv::OrdinaryFile& file, const FilePlace& beside, const std::filesystem::path& shown);
  void Close();

  bool IsOpen() const { return db_ != nullptr; }
  bool ReadOnly() const { return readOnly_; }
  const std::filesystem::path& Path() const { return path_; }
  sqlite3* Handle() const { return db_; }

  // The text of the connection's last SQLite error, prefixed with the file.
  std::string LastError() const;

  // For a connection open on a temporary copy of `original`: Path() and the
  // messages name `original`, and `folder` (the copy's own) goes on Close().
  void AdoptCopy(const std::filesystem::path& original, const std::filesystem::path& folder);

 private:
  // The seven tables and their columns looked for; the connection closed
  // when one lacks.
  Outcome CheckTables();

  sqlite3* db_ = nullptr;
  bool readOnly_ = false;
  std::filesystem::path path_;
  std::filesystem::path removeOnClose_;
};

// BEGIN IMMEDIATE ... COMMIT: the one transaction of a bulk write. Rolls back
// when destroyed before Commit() succeeded.
class Transaction {
 public:
  explicit Transaction(Connection& connection) : connection_(connection) {}
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  Outcome Begin();
  Outcome Commit();
  void Rollback();

 private:
  Connection& connection_;
  bool active_ = false;
};

// One prepared statement of constant SQL text; values go in only through the
// Bind members (1-based placeholders) and come out keeping NULL distinct.
class Statement {
 public:
  enum class Step { Row, Done, Error };

  Statement() = default;
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Outcome Prepare(const Connection& connection, std::string_view sql);

  void BindText(int index, const std::optional<std::string>& value);
  void BindInt(int index, std::optional<std::int32_t> value);
  // Bound as the float it rounds to, as a single-precision field holds it.
  void BindSingle(int index, std::optional<float> value);
  void BindNull(int index);

  [[nodiscard]] Step Next();  // runs or advances the statement
  Outcome Run();              // Next() to its end, for a statement with no rows
  void Reset();               // back to the start, bindings kept

  std::optional<std::string> Text(int column) const;  // 0-based columns
  // Int and Single give none for NULL and for a text or blob (a file written
  // by another program may hold one where a number goes); Int also for a
  // number beyond 32 bits.
  std::optional<std::int32_t> Int(int column) const;
  std::optional<float> Single(int column) const;
  // The column's value as the file holds it, for a message: its text, or its
  // number written out.
  std::string Raw(int column) const;
  // Whether the column holds NULL or a number (not a text or a blob).
  bool HoldsNumber(int column) const;
  // Whether the column holds NULL or a whole number that fits 32 bits.
  bool HoldsWhole32(int column) const;

  // The failure of the last Next() or of a binding, naming the file.
  const std::string& Error() const { return error_; }

 private:
  void Check(int rc);

  const Connection* connection_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  std::string error_;
};

// Row types. Every field may be NULL; display and comparison code maps NULL to
// "" or 0 where it needs to.
using OptText = std::optional<std::string>;
using OptInt = std::optional<std::int32_t>;
using OptSingle = std::optional<float>;

struct FixtureRow {
  OptInt nID, nCompetitor;
  OptText cType, cProtector, cReflector, cSource;
  OptInt nWattage;
  OptText cSetting, cLongSetting, cMatrix;
  OptInt nFmt, nIncLabo;
  OptText cPicture, cPictureDefault, cCatalog, cComment;
  OptSingle dLength, dWidth, dHeight, dFlashedArea;
  OptInt nIP, nFlags;
  bool operator==(const FixtureRow&) const = default;
};

struct LampRow {
  OptText cSource;
  OptInt nWattage;
  OptSingle dFlux, dLDF;
  OptInt nFlags;  // NULL when adding: the table's default 0
  bool operator==(const LampRow&) const = default;
};

struct LdfRow {
  OptText cSource;
  OptInt nWattage, nHours;
  OptSingle dLDF;
};

struct LmfRow {
  OptInt nIP, nPC, nCC;
  OptSingle dLMF;
};

struct FormatRow {
  OptInt nID;
  OptText cID, cExtension;
};

struct CategoryRow {
  std::int32_t nFlags = 0;
  std::string cDescription;
};

struct RTableRow {
  OptText cNumber;
  OptSingle dQo;
};

// The columns of hvFixture in the order of FixtureRow, for a SELECT whose
// rows FixtureFrom reads.
inline constexpr const char* kFixtureColumns =
    "nID, nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting, cLongSetting, "
    "cMatrix, nFmt, nIncLabo, cPicture, cPictureDefault, cCatalog, cComment, dLength, dWidth, "
    "dHeight, dFlashedArea, nIP, nFlags";
// The row at the statement's cursor, its first columns being kFixtureColumns.
FixtureRow FixtureFrom(const Statement& s);

// Prepares `sql`, lets `bind` bind its values and collects every row `read`
// makes of it; none, with `error` set, on failure.
template <typename Row, typename Bind, typename Read>
std::optional<std::vector<Row>> Collect(const Connection& c, std::string_view sql, Bind bind,
                                        Read read, std::string* error = nullptr) {
  Statement s;
  std::vector<Row> rows;
  if (Outcome o = s.Prepare(c, sql); !o) {
    if (error) *error = o.error();
    return std::nullopt;
  }
  bind(s);
  for (;;) {
    switch (s.Next()) {
      case Statement::Step::Row:
        rows.push_back(read(s));
        break;
      case Statement::Step::Done:
        return rows;
      case Statement::Step::Error:
        if (error) *error = s.Error();
        return std::nullopt;
    }
  }
}

template <typename Row, typename Read>
std::optional<std::vector<Row>> Collect(const Connection& c, std::string_view sql, Read read,
                                        std::string* error = nullptr) {
  return Collect<Row>(c, sql, [](Statement&) {}, read, error);
}

// Why the row at the statement's cursor (its first columns kFixtureColumns)
// cannot be read as it stands: a number column holding a text ("its field
// nWattage holds "abc", which is not a number"), or a whole-number column a
// fraction or a number beyond 32 bits, which would be read as another value.
// None for a row every value of which reads as the file holds it.
std::optional<std::string> FixtureValueRefusal(const Statement& s);

// Record access. Each returns false/empty with `error` set on failure.
[[nodiscard]] std::optional<std::vector<FixtureRow>> ReadFixtures(const Connection& c,
                                                                  std::string* error = nullptr);
// ReadFixtures of a catalogue written by another program, whose number
// columns may hold texts: the first row FixtureValueRefusal refuses fails the
// read, named by its place in stored order and its identity.
[[nodiscard]] std::optional<std::vector<FixtureRow>> ReadFixturesChecked(const Connection& c,
                                                                         std::string* error = nullptr);
// The luminaires whose lamp (cSource, nWattage) is in hvLamp, in stored order.
[[nodiscard]] std::optional<std::vector<FixtureRow>> ReadFixturesWithLamp(
    const Connection& c, std::string* error = nullptr);
// Adds a luminaire (every column but nID); the catalogue gives its nID.
Outcome AddFixture(const Connection& c, const FixtureRow& row);
// Writes every column but nID of the row whose nID is `id`.
Outcome UpdateFixture(const Connection& c, std::int32_t id, const FixtureRow& row);

[[nodiscard]] std::optional<std::vector<LampRow>> FindLamps(const Connection& c,
                                                            const std::string& source,
                                                            std::int32_t wattage,
                                                            std::string* error = nullptr);
Outcome AddLamp(const Connection& c, const LampRow& row);

[[nodiscard]] std::optional<std::vector<FormatRow>> ReadFormats(const Connection& c,
                                                                std::string* error = nullptr);
// The categories in ascending nFlags order.
[[nodiscard]] std::optional<std::vector<CategoryRow>> ReadCategories(const Connection& c,
                                                                     std::string* error = nullptr);

// The luminaire as a user knows it in a message: its identifying values that
// are set, "type / protector / reflector / source wattage W / setting".
std::string FixtureName(const FixtureRow& row);
// The lamp as a user knows it in a message: "source wattage W".
std::string LampName(const LampRow& row);

// The catalogue's refusal of a row as a person reads it: for a length check
// ("CHECK constraint failed: length(cType) <= 25") "its field cType holds
// "...", longer than the 25 characters the catalogue takes"; any other
// refusal as the database gave it.
std::string FixtureRefusal(const std::string& error, const FixtureRow& row);
std::string LampRefusal(const std::string& error, const LampRow& row);

// Whether the catalogue holds a row with the identity of `row`: the same
// cMatrix, or the same six fields cType, cProtector, cReflector, cSource,
// nWattage and cSetting. Texts compare without regard to case, a NULL text as
// an empty one; a NULL wattage equals only a NULL wattage.

[[nodiscard]] std::optional<bool> HasFixtureIdentity(const Connection& c, const FixtureRow& row,
                                                     std::string* error = nullptr);

// The descriptions of the categories whose bit is set in `flags`, from the
// last category to the first.
std::vector<std::string> DecodeCategories(std::int32_t flags,
                                          const std::vector<CategoryRow>& categories);

}  // namespace hv::catalog
