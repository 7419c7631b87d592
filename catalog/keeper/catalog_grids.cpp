/*
 * Lists, edits and checks the catalogue's tables in grids. A static layout per table gives the
 * FROM clause and the columns; GridColumns turns it into the grid's columns and CatalogRows builds
 * its SELECT, UPDATE, INSERT and DELETE from it, so the order of a layout's columns is the order
 * of cells and of bound parameters everywhere. Requery must run before rows can be read or
 * written: it fills two parallel lists, the rowids and the cells, and a bookmark is an index into
 * both. RangeEvents refuses a bad entry while it is typed; Bind checks the cells again before a
 * statement runs.
 */
#include "catalog/keeper/catalog_grids.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/widgets/layer_texts.h"
#include "platform/widgets/presenter.h"

namespace hv::keeper {

using hv::catalog::Statement;
using hv::widgets::DataKind;
using hv::widgets::DataRow;
using hv::widgets::SourceOutcome;

namespace {

constexpr DataKind T = DataKind::Text;
constexpr DataKind L = DataKind::Long;
constexpr DataKind S = DataKind::Single;

// The names in layout order, so that SELECT and INSERT agree with the cells by position.
// LampLayout gives "cSource, nWattage, dFlux, dLDF, nFlags".
std::string FieldList(const GridLayout& layout) {
  std::string list;
  for (const GridColumn& c : layout.columns) list += std::string(list.empty() ? "" : ", ") + c.field;
  return list;
}

SourceOutcome Failed(const QString& text) { return {false, text}; }

}  // namespace

// Built on the first call and kept for the life of the program, so callers may hold the reference.
// A text id of 0, as on nFlags, means that the heading written here is shown instead of a text of
// the program.
const GridLayout& LampLayout() {
  static const GridLayout layout{"hvLamp", "FROM hvLamp ORDER BY cSource, nWattage",
                                 {{"cSource", 411, "", 1500, T, ""},
                                  {"nWattage", 429, "", 650, L, ""},
                                  {"dFlux", 413, "", 1500, S, "0.000"},
                                  {"dLDF", 414, "", 650, S, "0.00"},
                                  {"nFlags", 0, "Obs", 650, L, ""}}};
  return layout;
}

const GridLayout& LdfLayout() {
  static const GridLayout layout{"hvLDF", "FROM hvLDF ORDER BY cSource, nWattage",
                                 {{"cSource", 411, "", 1500, T, ""},
                                  {"nWattage", 429, "", 650, L, ""},
                                  {"nHours", 435, "", 650, L, ""},
                                  {"dLDF", 414, "", 650, S, ""}}};
  return layout;
}

const GridLayout& LmfLayout() {
  // Stored order: the query has no sort order of its own.
  static const GridLayout layout{"hvLMF", "FROM hvLMF ORDER BY rowid",
                                 {{"nIP", 418, "", 700, L, ""},
                                  {"nPC", 432, "", 1500, L, ""},
                                  {"nCC", 433, "", 1500, L, ""},
                                  {"dLMF", 434, "", 1500, S, "0.00"}}};
  return layout;
}

// FlagsTooltip knows this layout by its address and takes its last column to be nFlags. A column
// added after nFlags would take the tooltip away from the flags.
const GridLayout& FixtureViewLayout() {
  static const GridLayout layout{
      "hvFixture",
      "FROM hvFixture ORDER BY nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting",
      {{"cType", 407, "", 1201, T, ""},
       {"cProtector", 408, "", 1230, T, ""},
       {"cReflector", 409, "", 825, T, ""},
       {"cSource", 411, "", 810, T, ""},
       {"nWattage", 429, "", 465, L, ""},
       {"cSetting", 410, "", 1000, T, ""},
       {"cPicture", 425, "", 1005, T, ""},
       {"cPictureDefault", 426, "", 1200, T, ""},
       {"cCatalog", 420, "", 1050, T, ""},
       {"cMatrix", 403, "", 1050, T, ""},
       {"nIP", 418, "", 465, L, ""},
       {"nFlags", 430, "", 1000, L, ""}}};
  return layout;
}

// Both layouts have the same columns and differ only in their rows: a maintainer gets all that
// match the patterns, others only those with nCompetitor above 0. nCompetitor sorts and filters
// but is no column here, so the grid neither shows nor writes it. The query needs two LIKE
// patterns, for cType and then cProtector, which CatalogRows binds from its parameters; a row with
// a null in either column matches no pattern and is left out.
const GridLayout& FixtureUpdateLayout(bool maintainer) {
  const auto make = [](const char* from) {
    return GridLayout{"hvFixture",
                      from,
                      {{"cType", 407, "", 1201, T, ""},
                       {"cProtector", 408, "", 1230, T, ""},
                       {"cReflector", 409, "", 825, T, ""},
                       {"cSource", 411, "", 810, T, ""},
                       {"nWattage", 429, "", 465, L, ""},
                       {"cSetting", 410, "", 1000, T, ""},
                       {"cMatrix", 403, "", 1005, T, ""},
                       {"cPicture", 425, "", 1200, T, ""},
                       {"cPictureDefault", 426, "", 1200, T, ""},
                       {"cCatalog", 420, "", 1050, T, ""},
                       {"dLength", 422, "", 800, S, ""},
                       {"dWidth", 423, "", 800, S, ""},
                       {"dHeight", 424, "", 800, S, ""},
                       {"cComment", 419, "", 1300, T, ""},
                       {"dFlashedArea", 417, "", 1000, S, ""},
                       {"nIP", 418, "", 500, L, ""},
                       {"nFlags", 430, "", 500, L, ""},
                       {"nFmt", 431, "", 500, L, ""}}};
  };
  static const GridLayout all = make(
      "FROM hvFixture WHERE cType LIKE ?1 AND cProtector LIKE ?2"
      " ORDER BY nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting");
  static const GridLayout users = make(
      "FROM hvFixture WHERE nCompetitor > 0 AND cType LIKE ?1 AND cProtector LIKE ?2"
      " ORDER BY nCompetitor, cType, cProtector, cReflector, cSource, nWattage, cSetting");
  return maintainer ? all : users;
}

// Rows come in stored order, as in LmfLayout.
const GridLayout& RTableLayout() {
  static const GridLayout layout{"hvRTable", "FROM hvRTable ORDER BY rowid",
                                 {{"cNumber", 436, "", 1500, T, ""}, {"dQo", 437, "", 1300, S, ""}}};
  return layout;
}

// The longest text a name column of the catalogue takes (the schema's
// checks); 0 for a column without one.
static int TextLength(const char* field) {
  // These must stay equal to the lengths the schema checks; a larger number here would let a text
  // through to the database's own English refusal.
  static const std::pair<const char*, int> kLengths[] = {
      {"cType", 25}, {"cProtector", 25}, {"cReflector", 25}, {"cSetting", 25}, {"cSource", 15}};
  for (const auto& [name, most] : kLengths)
    if (std::strcmp(name, field) == 0) return most;
  return 0;
}

// Looked up by table and field together, because a field name can have a different range in each
// table: nIP takes kLmfIpRange in hvLMF but kIpCodeRange in hvFixture. Null means no range is
// known, and callers then skip the range check.
const ValueRange* ColumnRange(const char* table, const char* field) {
  struct Entry {
    const char* table;
    const char* field;
    const ValueRange* range;
  };
  // Each number column of the layouts above has its entry. A new one without an entry would pass
  // TypedRefusal and CellUpdating unchecked, and Bind would hold it only to being a finite number
  // and, for a Long, a whole one of 32 bits.
  static const Entry entries[] = {
      {"hvLamp", "nWattage", &kWattageRange},      {"hvLamp", "dFlux", &kFluxKlmRange},
      {"hvLamp", "dLDF", &kLdfRange},              {"hvLamp", "nFlags", &kLongRange},
      {"hvLDF", "nWattage", &kWattageRange},       {"hvLDF", "nHours", &kHoursRange},
      {"hvLDF", "dLDF", &kLdfRange},               {"hvLMF", "nIP", &kLmfIpRange},
      {"hvLMF", "nPC", &kPollutionRange},          {"hvLMF", "nCC", &kCleaningRange},
      {"hvLMF", "dLMF", &kLdfRange},               {"hvFixture", "nWattage", &kWattageRange},
      {"hvFixture", "dLength", &kDimensionRange},  {"hvFixture", "dWidth", &kDimensionRange},
      {"hvFixture", "dHeight", &kDimensionRange},  {"hvFixture", "dFlashedArea", &kDimensionRange},
      {"hvFixture", "nIP", &kIpCodeRange},         {"hvFixture", "nFlags", &kLongRange},
      {"hvFixture", "nFmt", &kFormatRange},        {"hvRTable", "dQo", &kQoRange},
  };
  for (const Entry& e : entries)
    if (std::string_view(e.table) == table && std::string_view(e.field) == field) return e.range;
  return nullptr;
}

namespace {

// The range of a layout's column and its heading; no range for a text column.
std::pair<const ValueRange*, QString> RangeOf(const GridLayout& layout, int col, const KeeperTexts* texts) {
  // A column outside the layout gives no range, which TypedRefusal takes as nothing to refuse.
  if (col < 0 || col >= static_cast<int>(layout.columns.size())) return {nullptr, QString()};
  const GridColumn& column = layout.columns[static_cast<std::size_t>(col)];
  return {ColumnRange(layout.table, column.field),
          column.textId ? KeeperText(texts, column.textId).trimmed() : QString::fromLatin1(column.heading)};
}

void SayRefusal(const QString& refusal) {
  hv::widgets::ShowMessage(refusal, QStringLiteral("CatalogKeeper"), hv::widgets::MessageButtons::Ok,
                           hv::widgets::MessageIcon::Error);
}

}  // namespace

// No value means either that the text is accepted or that the column has no range, as for a text
// column; it is no proof that the text is a number.
std::optional<QString> TypedRefusal(const GridLayout& layout, int col, const QString& typed, QChar decimal,
                                    const KeeperTexts& texts) {
  const auto [range, heading] = RangeOf(layout, col, &texts);
  if (!range) return std::nullopt;
  QString refusal;
  if (ReadTyped(typed, decimal, *range, heading, &texts, refusal)) return std::nullopt;
  return refusal;
}

// Judges the cell as the model now holds it, not the value passed in. File name columns are held
// to the file name rule and return early; number columns are held to their range. Other text
// columns pass here, and their length is checked only when Bind writes the row.
void RangeEvents::CellUpdating(int col, const QVariant&, bool& cancel) {
  if (!layout_ || !model_) return;
  const auto [range, heading] = RangeOf(*layout_, col, &texts_);
  const QVariant value = model_->Cell(col);
  // A file name names one file of the catalogue's folders.
  static const std::set<std::string_view> fileColumns = {"cMatrix", "cPicture", "cPictureDefault", "cCatalog"};
  if (fileColumns.count(layout_->columns[static_cast<std::size_t>(col)].field)) {
    const QString name = value.toString();
    // A cCatalog name is judged without its outer blanks, so " a.pdf " is checked as "a.pdf"; the
    // other three are judged exactly as typed.
    const QString looked = layout_->columns[static_cast<std::size_t>(col)].field == std::string_view("cCatalog")
                               ? name.trimmed()
                               : name;
    // An empty or blank cell names no file, so there is nothing to refuse.
    if (looked.trimmed().isEmpty()) return;
    if (const auto refusal = FileNameRefusal(heading, looked, &texts_)) {
      cancel = true;
      // The refusal is worded as a clause, so it gets a capital and a full stop to stand as a
      // sentence of its own.
      SayRefusal(refusal->left(1).toUpper() + refusal->mid(1) + QLatin1Char('.'));
    }
    return;
  }
  bool ok = false;
  const double number = value.toDouble(&ok);
  // An emptied cell holds no value, which the tables take.
  if (!range || !value.isValid() || !ok) return;
  // The grid reads a single's seven decimals: the column takes the value as
  // its field would take it typed, its own range and decimals.
  const QChar decimal = model_->Locale().decimalPoint().at(0);
  QString refusal;
  if (!ReadTyped(ShowStored(number, *range, decimal), decimal, *range, heading, &texts_, refusal)) {
    cancel = true;
    SayRefusal(refusal);
  }
}

// Takes over only when the column's range explains why the text was not stored. Otherwise handled
// is left as it came, and no message is shown here.
void RangeEvents::EditNotStored(int col, const QString& text, bool& handled) {
  if (!layout_ || !model_) return;
  const auto refusal = TypedRefusal(*layout_, col, text, model_->Locale().decimalPoint().at(0), texts_);
  if (!refusal) return;
  handled = true;
  SayRefusal(*refusal);
}

// Columns keep the layout's order, so a grid column number can be used directly as an index into
// the layout and into a row's cells.
std::vector<hv::widgets::DataColumn> GridColumns(const GridLayout& layout, const KeeperTexts& texts) {
  std::vector<hv::widgets::DataColumn> columns;
  for (const GridColumn& c : layout.columns) {
    hv::widgets::DataColumn column;
    column.name = QString::fromLatin1(c.field);
    column.caption = c.textId ? texts.Text(c.textId) : QString::fromLatin1(c.heading);
    column.kind = c.kind;
    column.format = QString::fromLatin1(c.format);
    column.width = c.width;
    column.alignment = Qt::AlignHCenter;
    columns.push_back(column);
  }
  return columns;
}

// Empties the rows first, so a failure leaves an empty list and not the rows of the last query.
// The rowid is selected ahead of the layout's columns, which puts layout column i at result column
// i + 1.
bool CatalogRows::Requery(QString* error) {
  ids_.clear();
  rows_.clear();
  Statement s;
  const std::string sql = "SELECT rowid, " + FieldList(layout_) + " " + layout_.from;
  hv::catalog::Outcome prepared = s.Prepare(connection_, sql);
  if (!prepared) {
    if (error) *error = QString::fromStdString(prepared.error());
    return false;
  }
  // SQL parameters count from 1: the first entry is bound to ?1, the second to ?2.
  for (std::size_t i = 0; i < parameters_.size(); ++i) s.BindText(static_cast<int>(i) + 1, parameters_[i]);
  for (;;) {
    switch (s.Next()) {
      case Statement::Step::Row: {
        ids_.push_back(s.Int(0).value_or(0));
        DataRow row;
        for (std::size_t i = 0; i < layout_.columns.size(); ++i) {
          const int col = static_cast<int>(i) + 1;
          // Stays invalid when the field is null; Bind turns an invalid cell back into null, so
          // nulls survive a read and a write.
          QVariant cell;
          switch (layout_.columns[i].kind) {
            case DataKind::Long:
              if (auto v = s.Int(col)) cell = *v;
              break;
            case DataKind::Single:
              if (auto v = s.Single(col)) cell = *v;
              break;
            default:
              if (auto v = s.Text(col)) cell = QString::fromStdString(*v);
              break;
          }
          row.push_back(cell);
        }
        rows_.push_back(std::move(row));
        break;
      }
      case Statement::Step::Done:
        return true;
      case Statement::Step::Error:
        if (error) *error = QString::fromStdString(s.Error());
        // Rows read before the error are dropped, so that a partial list is not taken for the
        // whole table.
        ids_.clear();
        rows_.clear();
        return false;
    }
  }
}

// The pointer leads into the list itself and holds only until rows are next added, removed or
// queried again.
const DataRow* CatalogRows::Row(int bookmark) const {
  if (bookmark < 0 || bookmark >= RowCount()) return nullptr;
  return &rows_[static_cast<std::size_t>(bookmark)];
}

// Gives 0 for a bookmark outside the list.
std::int32_t CatalogRows::Id(int bookmark) const {
  return bookmark >= 0 && bookmark < RowCount() ? ids_[static_cast<std::size_t>(bookmark)] : 0;
}

// Each row is handed over with its position, which is the bookmark that WriteRow and RemoveRows
// expect back.
hv::widgets::SourceRows CatalogRows::ReadRows(std::optional<int> start, bool forward, int capacity) {
  hv::widgets::SourceRows read;
  for (int position : hv::widgets::PositionsToRead(start, forward, capacity, RowCount()))
    read.rows.emplace_back(position, rows_[static_cast<std::size_t>(position)]);
  return read;
}

// Trimmed because the heading is set into the middle of refusal sentences.
QString CatalogRows::Heading(std::size_t column) const {
  const GridColumn& c = layout_.columns[column];
  return c.textId ? KeeperText(texts_, c.textId).trimmed() : QString::fromLatin1(c.heading);
}

// Binds layout column i to parameter i + 1, which fits both UPDATE and INSERT since each puts the
// columns first. `held` is the row as last read or written, or null for a new row, whose values
// are then all checked. The first refusal ends the work before the statement has run, so nothing
// is written.
SourceOutcome CatalogRows::Bind(Statement& s, const DataRow& cells, const DataRow* held) const {
  for (std::size_t i = 0; i < layout_.columns.size(); ++i) {
    const GridColumn& column = layout_.columns[i];
    const int index = static_cast<int>(i) + 1;
    const QVariant cell = i < cells.size() ? cells[i] : QVariant();
    // An empty string means null only in a number column; in a text column it is stored as an
    // empty text. Cells missing from a short row are written as null too.
    if (!cell.isValid() || (cell.typeId() == QMetaType::QString && cell.toString().isEmpty() &&
                            column.kind != DataKind::Text)) {
      s.BindNull(index);
      continue;
    }
    if (column.kind == DataKind::Text) {
      // The catalogue holds names to a length; refused here in the user's
      // words, as the catalogue's own refusal is in English.
      const QString text = cell.toString();
      if (const int most = TextLength(column.field); most > 0 && text.size() > most)
        return Failed(KeeperText(texts_, 9425).arg(Heading(i), text, QString::number(most)));
      s.BindText(index, text.toStdString());
      continue;
    }
    // A number is held to its column's range where the user changed it; a
    // value the row held already is written back as it was.
    const ValueRange* range = ColumnRange(layout_.table, column.field);
    // Serves only to word the limits in the message for a cell that is no finite number; the check
    // itself uses `range`.
    const ValueRange& takes = range ? *range : column.kind == DataKind::Long ? kLongRange : kDimensionRange;
    // Without this, a row that already holds a value outside its range could not be saved even
    // when another cell was edited.
    const bool changed = !held || i >= held->size() || (*held)[i] != cell;
    bool ok = true;
    const double v = cell.toDouble(&ok);
    if (!ok || !std::isfinite(v))
      return Failed(KeeperText(texts_, 9356).arg(Heading(i), cell.toString(), RangeText(takes, texts_)));
    if (changed && range)
      if (auto refusal = ValueRefusal(v, *range, Heading(i), texts_)) return Failed(*refusal);
    if (column.kind == DataKind::Long) {
      // Applies to unchanged values too, since the cast below is undefined outside 32 bits. 2.5 is
      // refused because it rounds to 2, and 2147483648 because it is one above the largest value.
      if (v != std::nearbyint(v) || v < std::numeric_limits<std::int32_t>::min() ||
          v > std::numeric_limits<std::int32_t>::max())
        return Failed(*ValueRefusal(v, kLongRange, Heading(i), texts_));
      s.BindInt(index, static_cast<std::int32_t>(v));
    } else {
      s.BindSingle(index, static_cast<float>(v));
    }
  }
  return {};
}

namespace {

SourceOutcome RunWrite(Statement& s, const KeeperTexts* texts) {
  hv::catalog::Outcome run = s.Run();
  if (run) return {};
  return Failed(KeeperText(texts, 9379).arg(QString::fromStdString(run.error())));
}

SourceOutcome Refused(const KeeperTexts* texts) { return Failed(KeeperText(texts, 9378)); }

}  // namespace

// Writes every column of the row, changed or not, and finds it by the rowid that Requery or AddRow
// kept. The row keeps its place in the list even if a sort column changed; the next Requery puts
// it in order.
SourceOutcome CatalogRows::WriteRow(int bookmark, const DataRow& cells) {
  if (!writable_) return Refused(texts_);
  if (bookmark < 0 || bookmark >= RowCount()) return Failed(hv::widgets::LayerTextOf(hv::widgets::LayerText::RowGone));
  std::string sql = std::string("UPDATE ") + layout_.table + " SET ";
  for (std::size_t i = 0; i < layout_.columns.size(); ++i)
    sql += std::string(i ? ", " : "") + layout_.columns[i].field + " = ?";
  sql += " WHERE rowid = ?";
  Statement s;
  if (hv::catalog::Outcome o = s.Prepare(connection_, sql); !o) return Failed(QString::fromStdString(o.error()));
  if (SourceOutcome bound = Bind(s, cells, &rows_[static_cast<std::size_t>(bookmark)]); !bound.ok) return bound;
  // The rowid's parameter follows those of the columns: the sixth for the five columns of
  // LampLayout.
  s.BindInt(static_cast<int>(layout_.columns.size()) + 1, ids_[static_cast<std::size_t>(bookmark)]);
  SourceOutcome out = RunWrite(s, texts_);
  // Only after the database took the row, so that a refused write leaves the list equal to the
  // table.
  if (out.ok) rows_[static_cast<std::size_t>(bookmark)] = cells;
  return out;
}

// The new row goes to the end of the list whatever the layout's sort order, so its bookmark is the
// last one until the next Requery.
SourceOutcome CatalogRows::AddRow(DataRow& cells) {
  if (!writable_) return Refused(texts_);
  std::string sql = std::string("INSERT INTO ") + layout_.table + " (" + FieldList(layout_) + ") VALUES (";
  for (std::size_t i = 0; i < layout_.columns.size(); ++i) sql += i ? ", ?" : "?";
  sql += ")";
  Statement s;
  if (hv::catalog::Outcome o = s.Prepare(connection_, sql); !o) return Failed(QString::fromStdString(o.error()));
  if (SourceOutcome bound = Bind(s, cells, nullptr); !bound.ok) return bound;
  SourceOutcome out = RunWrite(s, texts_);
  if (!out.ok) return out;
  // Must be asked on the same connection and before any other insert, as it tells the rowid of the
  // latest one. Later edits and removals of this row depend on it.
  Statement last;
  std::int32_t id = 0;
  if (last.Prepare(connection_, "SELECT last_insert_rowid()") && last.Next() == Statement::Step::Row)
    id = last.Int(0).value_or(0);
  ids_.push_back(id);
  rows_.push_back(cells);
  return out;
}

// Needs the bookmarks distinct and in ascending order, since it works from the last to the first.
// With 2 and 5, row 5 goes first and 2 still names the same row; the other way round, 5 would by
// then name the row that was at 6.
SourceOutcome CatalogRows::RemoveRows(const std::vector<int>& bookmarks) {
  if (!writable_) return Refused(texts_);
  Statement s;
  const std::string sql = std::string("DELETE FROM ") + layout_.table + " WHERE rowid = ?";
  if (hv::catalog::Outcome o = s.Prepare(connection_, sql); !o) return Failed(QString::fromStdString(o.error()));
  for (auto it = bookmarks.rbegin(); it != bookmarks.rend(); ++it) {
    if (*it < 0 || *it >= RowCount()) continue;
    s.Reset();
    s.BindInt(1, ids_[static_cast<std::size_t>(*it)]);
    // Stops at the first failure. Rows deleted before it are already gone from the list as well,
    // so list and table still agree.
    if (SourceOutcome out = RunWrite(s, texts_); !out.ok) return out;
    // Both lists must lose the same index, or every later bookmark would pair a row with another
    // row's rowid.
    ids_.erase(ids_.begin() + *it);
    rows_.erase(rows_.begin() + *it);
  }
  return {};
}

// Each description is followed by the separator, the last one included: "B" and "A" from
// DecodeCategories with " | " give "A | B | ". Missing or zero flags give an empty text.
QString CategoryText(std::optional<std::int32_t> flags,
                     const std::vector<hv::catalog::CategoryRow>& categories, const QString& separator) {
  if (!flags || *flags == 0) return {};
  QString text;
  // DecodeCategories lists the last category first; each goes in front.
  for (const std::string& description : hv::catalog::DecodeCategories(*flags, categories))
    text.prepend(QString::fromStdString(description) + separator);
  return text;
}

// Compares the layout by address, so only the object FixtureViewLayout returns gets a tooltip, not
// a copy of it, and only on its last column, index 11 of 12. An empty cell does not convert to a
// number and gives no tooltip.
QString FlagsTooltip(const GridLayout& layout, int column, const QVariant& value,
                     const std::vector<hv::catalog::CategoryRow>& categories) {
  if (&layout != &FixtureViewLayout() || column != static_cast<int>(layout.columns.size()) - 1) return {};
  bool ok = false;
  const int flags = value.toInt(&ok);
  return ok ? CategoryText(flags, categories, QStringLiteral(" | ")) : QString();
}

}  // namespace hv::keeper
