// The one place that includes libmdb (and with it GLib): no Qt header here.
#include "catalog/jet/jet_file.h"

#include <mdbtools.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "base/c_numbers.h"

namespace hv::catalog::jet {
namespace {

constexpr std::size_t kHeaderEnd = 0x18 + 128;  // the masked part of the first page ends here

std::uint32_t U32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// RC4 over `data` with `key`: the mask of the first page's header.
void Rc4(const unsigned char* key, std::size_t keyLength, unsigned char* data, std::size_t length) {
  std::array<unsigned char, 256> s{};
  for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % keyLength]) & 255;
    std::swap(s[i], s[j]);
  }
  for (std::size_t n = 0, i = 0, j = 0; n < length; ++n) {
    i = (i + 1) & 255;
    j = (j + s[i]) & 255;
    std::swap(s[i], s[j]);
    data[n] ^= s[(s[i] + s[j]) & 255];
  }
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool AnyNonZero(const std::string& b) {
  return std::any_of(b.begin(), b.end(), [](char c) { return c != 0; });
}

// Little-endian fixed-width values from a row, as the file stores them.
template <typename T>
bool ReadFixed(const MdbField& f, T& out) {
  if (!f.value || f.siz < static_cast<int>(sizeof(T))) return false;
  std::memcpy(&out, f.value, sizeof(T));
  return true;
}

ColumnType TypeOf(int mdbType) {
  switch (mdbType) {
    case MDB_BOOL:
      return ColumnType::Boolean;
    case MDB_BYTE:
      return ColumnType::Byte;
    case MDB_INT:
      return ColumnType::Integer;
    case MDB_LONGINT:
      return ColumnType::Long;
    case MDB_FLOAT:
      return ColumnType::Single;
    case MDB_DOUBLE:
      return ColumnType::Double;
    case MDB_DATETIME:
      return ColumnType::Date;
    case MDB_TEXT:
      return ColumnType::Text;
    case MDB_MEMO:
      return ColumnType::Memo;
    default:
      return ColumnType::Other;
  }
}

}  // namespace

std::optional<std::size_t> TableData::Find(std::string_view name) const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (SameName(columns[i].name, name)) return i;
  return std::nullopt;
}

struct Database::Handle {
  MdbHandle* mdb = nullptr;
  std::string bytes;  // the data an in-memory database reads from
  ~Handle() {
    if (mdb) mdb_close(mdb);
  }
};

Database::Database() = default;
Database::~Database() = default;

Outcome Database::Start(std::string_view head, std::uintmax_t size) {
  auto refuse = [this](const std::string& why) { return Outcome::Failure(label_ + " " + why); };
  if (head.size() < kHeaderEnd) return refuse("is too short to be an Access database (truncated?)");
  if (head.substr(0, 4) != std::string_view("\0\1\0\0", 4))
    return refuse("is not an Access database");
  if (head.substr(4, 15) == "Standard ACE DB")
    return refuse(
        "is an Access 2007 or later database (.accdb): only Access 97 to 2003 (.mdb) catalogues "
        "are read");
  if (head.substr(4, 15) != "Standard Jet DB") return refuse("is not an Access database");
  const unsigned version = static_cast<unsigned char>(head[0x14]);
  if (version > 1)
    return refuse(
        "is an Access 2007 or later database: only Access 97 to 2003 (.mdb) catalogues are read");
  const std::uintmax_t page = version == 0 ? 2048 : 4096;
  if (size < 3 * page)
    return refuse("is truncated: it holds " + std::to_string(size) +
                  " bytes, less than the three pages of the smallest database");
  if (size % page != 0)
    return refuse("is truncated or damaged: its size (" + std::to_string(size) +
                  " bytes) is not a whole number of " + std::to_string(page) + "-byte pages");

  std::string header(head.substr(0, kHeaderEnd));
  const unsigned char key[4] = {0xC7, 0xDA, 0x39, 0x6B};
  Rc4(key, 4, reinterpret_cast<unsigned char*>(header.data()) + 0x18, version == 0 ? 126 : 128);
  facts_.jetVersion = version == 0 ? 3 : 4;
  facts_.encoded = U32(header, 0x3E) != 0;
  if (version == 0) {
    facts_.password = AnyNonZero(header.substr(0x42, 20));
  } else {
    // Jet 4 masks the password with the whole days of the creation date.
    std::string raw = header.substr(0x42, 40), masked = raw;
    double created = 0;
    std::memcpy(&created, header.data() + 0x72, 8);
    std::int32_t days = 0;
    if (std::isfinite(created) && std::fabs(created) < 2e9)
      days = static_cast<std::int32_t>(created);
    unsigned char mask[4];
    std::memcpy(mask, &days, 4);
    for (std::size_t i = 0; i < masked.size(); ++i)
      masked[i] = static_cast<char>(masked[i] ^ mask[i % 4]);
    facts_.password = AnyNonZero(raw) && AnyNonZero(masked);
  }

  // libmdb converts numbers with sscanf and printf as it reads the list of
  // tables and fetches rows: a point, whatever the desktop's locale.
  const CNumbersOnThisThread numbers;
  MdbHandle* mdb = mdb_open_buffer(handle_->bytes.data(), handle_->bytes.size(), MDB_NOFLAGS);
  if (!mdb) return refuse("cannot be opened as an Access database");
  handle_->mdb = mdb;
  // The list of tables is itself a table, defined on page 2, whose rows
  // libmdb fetches through its map of pages as it reads the list: a map of
  // no bytes (a null pointer to libmdb) would be read there, so the
  // definition is read and its map looked at first, as the list's read would.
  MdbCatalogEntry objects{};
  objects.mdb = mdb;
  objects.object_type = MDB_TABLE;
  objects.table_pg = 2;
  std::strcpy(objects.object_name, "MSysObjects");
  {
    const std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> list(mdb_read_table(&objects), mdb_free_tabledef);
    if (!list || !list->usage_map || list->map_sz == 0)
      return refuse("is damaged: its list of tables cannot be read");
  }
  if (!mdb_read_catalog(mdb, MDB_TABLE))
    return refuse("is damaged: its list of tables cannot be read");
  return {};
}

Outcome Database::Open(const std::filesystem::path& path) {
  // Read once, whole and within a catalogue's bound, and worked on in
  // memory: a name that leads to a pipe, a device or a file that reads for
  // ever is refused, and no later read goes back to the name.
  std::string bytes;
  if (const FileRefusal refused = ReadOrdinaryFile(path, kMaxCatalogueBytes, bytes); refused != FileRefusal::None) {
    handle_.reset();
    facts_ = {};
    return Outcome::Failure("The file \"" + path.string() + "\" " + RefusalWords(refused, kMaxCatalogueBytes));
  }
  return OpenBytes(std::move(bytes), "The file \"" + path.string() + "\"");
}

Outcome Database::OpenBytes(std::string bytes, std::string label) {
  handle_ = std::make_unique<Handle>();
  facts_ = {};
  label_ = std::move(label);
  handle_->bytes = std::move(bytes);
  Outcome o = Start(handle_->bytes, handle_->bytes.size());
  if (!o) handle_.reset();
  return o;
}

std::vector<std::string> Database::TableNames() const {
  std::vector<std::string> names;
  if (!handle_ || !handle_->mdb || !handle_->mdb->catalog) return names;
  for (unsigned i = 0; i < handle_->mdb->catalog->len; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(handle_->mdb->catalog, i));
    if (mdb_is_user_table(entry)) names.emplace_back(entry->object_name);
  }
  return names;
}

std::optional<TableData> Database::ReadTable(const std::string& name, std::string* error) const {
  auto fail = [&](const std::string& why) -> std::optional<TableData> {
    if (error) *error = label_ + " " + why;
    return std::nullopt;
  };
  if (!handle_ || !handle_->mdb) return fail("is not open");
  // The texts libmdb writes of the bound columns (decimal and currency
  // numbers among them) have a point, whatever the desktop's locale.
  const CNumbersOnThisThread numbers;
  MdbHandle* mdb = handle_->mdb;
  MdbCatalogEntry* entry = nullptr;
  for (const std::string& candidate : TableNames()) {
    if (SameName(candidate, name)) {
      entry = mdb_get_catalogentry_by_name(mdb, candidate.c_str());
      break;
    }
  }
  if (!entry) return fail("has no table " + name);
  std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> table(mdb_read_table(entry),
                                                             mdb_free_tabledef);
  if (!table || !mdb_read_columns(table.get()) || !table->columns ||
      table->columns->len != table->num_cols)
    return fail("is damaged: the definition of the table " + name + " cannot be read");
  // libmdb keeps a usage map of no bytes as a null pointer and reads its first
  // byte when the rows are fetched: such a table cannot say where its rows are.
  if (!table->usage_map || table->map_sz == 0)
    return fail("is damaged: the table " + name + " has no map of its pages");

  TableData data;
  const unsigned count = table->num_cols;
  const std::size_t bindSize = mdb->bind_size;
  std::vector<std::vector<char>> bound(count, std::vector<char>(bindSize + 1, '\0'));
  std::vector<int> lengths(count, 0);
  for (unsigned i = 0; i < count; ++i) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
    data.columns.push_back({col->name, TypeOf(col->col_type)});
    mdb_bind_column(table.get(), static_cast<int>(i + 1), bound[i].data(), &lengths[i]);
  }
  std::vector<MdbField> fields(std::max<unsigned>(count, MDB_MAX_COLS));
  mdb_rewind_table(table.get());
  while (mdb_fetch_row(table.get())) {
    // The row just fetched is still on the page buffer: crack it again for
    // the stored bytes of the numbers and the null flags, which the bound
    // texts lose.
    int start = 0;
    std::size_t length = 0;
    if (table->cur_row == 0 ||
        mdb_find_row(mdb, static_cast<int>(table->cur_row - 1), &start, &length) != 0)
      return fail("is damaged: a row of the table " + name + " cannot be found");
    start &= 0x1FFF;
    if (mdb_crack_row(table.get(), start, length, fields.data()) <= 0)
      return fail("is damaged: a row of the table " + name + " cannot be read");
    std::vector<Value> row(count);
    for (unsigned i = 0; i < count; ++i) {
      const MdbField& f = fields[i];
      Value& v = row[i];
      v.null = f.is_null != 0;
      bool ok = true;
      switch (data.columns[i].type) {
        case ColumnType::Boolean:
          v.null = false;
          v.integer = f.is_null ? 0 : 1;
          break;
        case ColumnType::Byte: {
          std::uint8_t x = 0;
          if (!v.null) ok = ReadFixed(f, x), v.integer = x;
          break;
        }
        case ColumnType::Integer: {
          std::int16_t x = 0;
          if (!v.null) ok = ReadFixed(f, x), v.integer = x;
          break;
        }
        case ColumnType::Long: {
          std::int32_t x = 0;
          if (!v.null) ok = ReadFixed(f, x), v.integer = x;
          break;
        }
        case ColumnType::Single: {
          float x = 0;
          if (!v.null) ok = ReadFixed(f, x), v.number = x;
          break;
        }
        case ColumnType::Double:
        case ColumnType::Date: {
          double x = 0;
          if (!v.null) ok = ReadFixed(f, x), v.number = x;
          break;
        }
        case ColumnType::Text:
        case ColumnType::Memo:
        case ColumnType::Other:
          if (!v.null) v.text.assign(bound[i].data(), strnlen(bound[i].data(), bindSize));
          break;
      }
      if (!ok)
        return fail("is damaged: a value of " + name + "." + data.columns[i].name +
                    " is cut short");
    }
    data.rows.push_back(std::move(row));
  }
  if (data.rows.size() != table->num_rows)
    return fail("is damaged: its table " + name + " counts " + std::to_string(table->num_rows) +
                " rows, of which " + std::to_string(data.rows.size()) + " can be read");
  return data;
}

}  // namespace hv::catalog::jet
