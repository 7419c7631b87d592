/*
 * Tells Access catalogues from SQLite ones and reads the Access kind into SQLite. One fixed list
 * of tables and columns drives the work: ReadAll checks the source against it and loads the rows
 * into memory, and WriteAll builds a new catalogue from those rows. The source is read in full
 * before a target is made, so a source refused while reading leaves nothing behind.
 * ConvertAccessCatalogue keeps the result at a path given by the caller, while OpenOtherCatalogue
 * has it made in a temporary folder that is handed to the connection.
 */
#include "catalog/jet/jet_catalogue.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "catalog/jet/jet_file.h"
#include "catalog/paths/data_folder.h"

namespace hv::catalog {
namespace fs = std::filesystem;

namespace {

enum class Kind { Text, Int, Single };

struct CatalogueColumn {
  const char* name;
  Kind kind;
};

struct CatalogueTable {
  const char* name;
  std::vector<CatalogueColumn> columns;
};

// The seven tables with the columns the programs address by name.
const std::vector<CatalogueTable>& Tables() {
  // Built once and kept until the program ends, so the pointers that ReadTable holds into it stay
  // valid. The order of the columns is also the order of the parameters in WriteAll.
  static const std::vector<CatalogueTable> tables = {
      {"hvFixture", {{"nID", Kind::Int},           {"nCompetitor", Kind::Int},
                     {"cType", Kind::Text},        {"cProtector", Kind::Text},
                     {"cReflector", Kind::Text},   {"cSource", Kind::Text},
                     {"nWattage", Kind::Int},      {"cSetting", Kind::Text},
                     {"cLongSetting", Kind::Text}, {"cMatrix", Kind::Text},
                     {"nFmt", Kind::Int},          {"nIncLabo", Kind::Int},
                     {"cPicture", Kind::Text},     {"cPictureDefault", Kind::Text},
                     {"cCatalog", Kind::Text},     {"cComment", Kind::Text},
                     {"dLength", Kind::Single},    {"dWidth", Kind::Single},
                     {"dHeight", Kind::Single},    {"dFlashedArea", Kind::Single},
                     {"nIP", Kind::Int},           {"nFlags", Kind::Int}}},
      {"hvLamp",
       {{"cSource", Kind::Text},
        {"nWattage", Kind::Int},
        {"dFlux", Kind::Single},
        {"dLDF", Kind::Single},
        {"nFlags", Kind::Int}}},
      {"hvLDF",
       {{"cSource", Kind::Text},
        {"nWattage", Kind::Int},
        {"nHours", Kind::Int},
        {"dLDF", Kind::Single}}},
      {"hvLMF",
       {{"nIP", Kind::Int}, {"nPC", Kind::Int}, {"nCC", Kind::Int}, {"dLMF", Kind::Single}}},
      {"hvFmt", {{"nID", Kind::Int}, {"cID", Kind::Text}, {"cExtension", Kind::Text}}},
      {"hvCategory", {{"nFlags", Kind::Int}, {"cDescription", Kind::Text}}},
      {"hvRTable", {{"cNumber", Kind::Text}, {"dQo", Kind::Single}}},
  };
  return tables;
}

bool Fits(Kind kind, jet::ColumnType type) {
  using T = jet::ColumnType;
  switch (kind) {
    case Kind::Text:
      return type == T::Text || type == T::Memo;
    case Kind::Int:
      return type == T::Byte || type == T::Integer || type == T::Long;
    case Kind::Single:
      // Whole numbers may widen to a Single column, but the reverse is refused: a Double column
      // for nWattage does not fit, as its fractions would be lost.
      return type == T::Single || type == T::Double || type == T::Byte || type == T::Integer ||
             type == T::Long;
  }
  return false;
}

// One table read from the Access file: its rows and, per column of its shape,
// the position in those rows.
struct ReadTable {
  const CatalogueTable* shape = nullptr;
  jet::TableData data;
  // at[i] belongs to shape->columns[i]: if the file holds hvRTable as dQo, cNumber, then `at` is
  // {1, 0}. Columns of the file that the shape does not name are left out.
  std::vector<std::size_t> at;
};

Outcome ReadAll(const jet::Database& db, const fs::path& source, std::vector<ReadTable>& out) {
  const std::string file = "The catalogue \"" + source.string() + "\"";
  for (const CatalogueTable& shape : Tables()) {
    ReadTable t;
    t.shape = &shape;
    std::string error;
    auto data = db.ReadTable(shape.name, &error);
    if (!data) return Outcome::Failure(error);
    t.data = std::move(*data);
    for (const CatalogueColumn& c : shape.columns) {
      const auto at = t.data.Find(c.name);
      if (!at)
        return Outcome::Failure(file + " is not a catalogue: its table " + shape.name +
                                " has no column " + c.name);
      if (!Fits(c.kind, t.data.columns[*at].type))
        return Outcome::Failure(file + " is not a catalogue: its column " + shape.name + "." +
                                c.name + " holds " +
                                (c.kind == Kind::Text ? "no text" : "no number"));
      t.at.push_back(*at);
    }
    out.push_back(std::move(t));
  }
  return {};
}

Outcome WriteAll(const fs::path& target, const std::vector<ReadTable>& tables) {
  if (Outcome o = CreateCatalogue(target); !o) return o;
  Connection c;
  if (Outcome o = c.Open(target, Connection::Mode::ReadWrite); !o) return o;
  // One transaction spans all the tables; an error returns before Commit, and the callers then
  // remove the file.
  Transaction transaction(c);
  if (Outcome o = transaction.Begin(); !o) return o;
  // Clears whatever rows a new catalogue starts with in these two tables, so that the rows of the
  // source stand there alone.
  for (const char* sql : {"DELETE FROM hvFmt", "DELETE FROM hvCategory"}) {
    Statement s;
    if (Outcome o = s.Prepare(c, sql); !o) return o;
    if (Outcome o = s.Run(); !o) return o;
  }
  for (const ReadTable& t : tables) {
    // For hvRTable the text becomes INSERT INTO hvRTable (cNumber, dQo) VALUES (?, ?), prepared
    // once and run for each row.
    std::string names, marks;
    for (const CatalogueColumn& col : t.shape->columns) {
      names += (names.empty() ? "" : ", ") + std::string(col.name);
      marks += marks.empty() ? "?" : ", ?";
    }
    // Table and column names come from the fixed list above, never from the file.
    Statement insert;
    if (Outcome o = insert.Prepare(c, "INSERT INTO " + std::string(t.shape->name) + " (" + names +
                                          ") VALUES (" + marks + ")");
        !o)
      return o;
    for (const auto& row : t.data.rows) {
      // Every parameter is bound anew for each row, null included, so no value of the row before
      // is carried over.
      insert.Reset();
      for (std::size_t i = 0; i < t.shape->columns.size(); ++i) {
        const jet::Value& v = row[t.at[i]];
        const int index = static_cast<int>(i + 1);
        // Tells which member of the value holds the number: a Long 150 bound to dFlux comes from
        // v.integer and becomes 150.0, while a Double comes from v.number.
        const bool integral = t.data.columns[t.at[i]].type != jet::ColumnType::Single &&
                              t.data.columns[t.at[i]].type != jet::ColumnType::Double;
        if (v.null) {
          insert.BindNull(index);
          continue;
        }
        switch (t.shape->columns[i].kind) {
          case Kind::Text:
            insert.BindText(index, v.text);
            break;
          case Kind::Int:
            insert.BindInt(index, static_cast<std::int32_t>(v.integer));
            break;
          case Kind::Single:
            insert.BindSingle(
                index, static_cast<float>(integral ? static_cast<double>(v.integer) : v.number));
            break;
        }
      }
      if (Outcome o = insert.Run(); !o)
        return Outcome::Failure("A row of " + std::string(t.shape->name) +
                                " cannot be written: " + o.error());
    }
  }
  return transaction.Commit();
}

constexpr std::size_t kJetHeadBytes = 19;

bool HasAccessExtension(const fs::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return ext == ".mdb";
}

// The first bytes of a Jet file.
bool IsJetHead(std::string_view head) {
  // The length 4 is given because the literal holds NUL bytes, the first of which would otherwise
  // end it. The size is tested first, as substr throws when its start lies past the end.
  return head.size() >= kJetHeadBytes && head.substr(0, 4) == std::string_view("\0\1\0\0", 4) &&
         head.substr(4, 15) == "Standard Jet DB";
}

// Reads the Access catalogue `db` (named `source` in messages) into a new
// SQLite catalogue in a folder of its own, which `c` opens and removes when
// it closes.
Outcome OpenConverted(Connection& c, const jet::Database& db, const fs::path& source) {
  std::vector<ReadTable> tables;
  if (Outcome o = ReadAll(db, source, tables); !o) return o;
  std::string pattern = (fs::temp_directory_path() / "hvaccess-XXXXXX").string();
  // mkdtemp writes the unique name over the six X characters in the string itself and makes a
  // folder open to this user alone.
  if (!::mkdtemp(pattern.data()))
    return Outcome::Failure("No temporary folder for reading \"" + source.string() + "\"");
  const fs::path folder = pattern;
  const fs::path copy = folder / "Fixture.db";
  Outcome o = WriteAll(copy, tables);
  if (o) o = c.Open(copy, Connection::Mode::ReadOnly);
  // Until AdoptCopy is called the folder belongs to this function, so a failure has to remove it
  // here; after that it is the connection's to remove.
  if (!o) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    return o;
  }
  c.AdoptCopy(source, folder);
  return {};
}

}  // namespace

bool IsAccessCatalogue(const fs::path& path) {
  // The extension alone is enough, so a path ending in .mdb answers true without being opened,
  // whatever it holds.
  if (HasAccessExtension(path)) return true;
  // Looked into without waiting: a pipe is no catalogue of either kind.
  const hv::OrdinaryFile file = hv::OrdinaryFile::Open(path, hv::kAnySize);
  char head[kJetHeadBytes] = {};
  return file.ok() && ::pread(file.fd(), head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
         IsJetHead(std::string_view(head, sizeof head));
}

Outcome CheckAccessCatalogueTables(const fs::path& path) {
  jet::Database db;
  if (Outcome o = db.Open(path); !o) return o;
  const std::vector<std::string> names = db.TableNames();
  // Table names are compared without regard to case. Columns are not looked at, so a file that
  // passes here can still be refused by ReadAll.
  const auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return text;
  };
  for (const CatalogueTable& shape : Tables()) {
    const bool found = std::any_of(names.begin(), names.end(),
                                   [&](const std::string& n) { return lower(n) == lower(shape.name); });
    if (found) continue;
    std::string held;
    for (const std::string& n : names) held += (held.empty() ? "" : ", ") + n;
    return Outcome::Failure("The Access file \"" + path.string() + "\" is not a catalogue: it has no table " +
                            shape.name + (names.empty() ? std::string(" (it holds no table)")
                                                         : " (its tables: " + held + ")"));
  }
  return {};
}

Outcome ConvertAccessCatalogue(const fs::path& source, const fs::path& target) {
  jet::Database db;
  if (Outcome o = db.Open(source); !o) return o;
  std::vector<ReadTable> tables;
  if (Outcome o = ReadAll(db, source, tables); !o) return o;
  std::error_code ec;
  // An error while looking counts as existing, so nothing is written where the state of the target
  // is unknown. The removal below relies on this test: without it a failed conversion could delete
  // a file that was there before.
  if (fs::exists(target, ec) || ec)
    return Outcome::Failure("\"" + target.string() + "\" already exists");
  Outcome written = WriteAll(target, tables);
  if (!written) fs::remove(target, ec);
  return written;
}

fs::path AccessImportTarget(const fs::path& mdb, bool besideWritable) {
  // Made absolute first because a bare "a.mdb" has an empty parent path.
  const fs::path folder = besideWritable ? fs::absolute(mdb).parent_path() : DataFolder();
  std::error_code ec;
  fs::path target = folder / "Fixture.db";
  // Numbering starts at 2: with "Fixture.db" and "Fixture 2.db" taken, the result is "Fixture
  // 3.db". The name is chosen but not reserved, and ConvertAccessCatalogue tests its target again.
  for (int n = 2; fs::exists(target, ec) || ec; ++n) target = folder / ("Fixture " + std::to_string(n) + ".db");
  return target;
}

Outcome OpenOtherCatalogue(Connection& c, const fs::path& path) {
  // SQLite keeps the logs beside the file a link leads to, not beside the link.
  std::error_code ec;
  const fs::path real = fs::canonical(path, ec);
  const int folder = ec ? -1 : ::open(real.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    // Opened just to learn the reason for the message; when the file itself gives none, Unreadable
    // stands in, so that the message still has one.
    hv::FileRefusal refusal = hv::OrdinaryFile::Open(path, hv::kMaxCatalogueBytes).refusal();
    if (refusal == hv::FileRefusal::None) refusal = hv::FileRefusal::Unreadable;
    return Outcome::Failure("The catalogue \"" + path.string() + "\" " + RefusalWords(refusal, hv::kMaxCatalogueBytes));
  }
  // `place` carries the descriptor of the folder, which has to stay open until the inner call
  // returns and is then closed here, on success and failure alike. The file is opened within that
  // folder, under the name the link leads to.
  const FilePlace place{folder, real.filename()};
  Outcome o = OpenOtherCatalogue(c, hv::OrdinaryFile::OpenInFolder(folder, place.name, hv::kMaxCatalogueBytes), place, path);
  ::close(folder);
  return o;
}

Outcome OpenOtherCatalogue(Connection& c, const hv::OrdinaryFile& file, const FilePlace& place, const fs::path& shown) {
  if (!file.ok())
    return Outcome::Failure("The catalogue \"" + shown.string() + "\" " +
                            RefusalWords(file.refusal(), hv::kMaxCatalogueBytes));
  char head[kJetHeadBytes] = {};
  // The name shown decides first, then the head. When `shown` is a link, its own extension counts
  // and not that of the file it leads to.
  const bool jet = HasAccessExtension(shown) ||
                   (::pread(file.fd(), head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
                    IsJetHead(std::string_view(head, sizeof head)));
  if (!jet) return c.OpenCopy(file, place, shown);
  std::string bytes;
  // Reads from the file already open, so the rows come from the file the caller opened even if the
  // path now leads elsewhere.
  if (const hv::FileRefusal refused = hv::ReadWhole(file, hv::kMaxCatalogueBytes, bytes);
      refused != hv::FileRefusal::None)
    return Outcome::Failure("The catalogue \"" + shown.string() + "\" " + RefusalWords(refused, hv::kMaxCatalogueBytes));
  jet::Database db;
  if (Outcome o = db.OpenBytes(std::move(bytes), "The file \"" + shown.string() + "\""); !o) return o;
  return OpenConverted(c, db, shown);
}

}  // namespace hv::catalog
