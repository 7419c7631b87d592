/*
 * Keeps a table's values, looks, column widths and selection, and turns them into display text,
 * sort orders, clipboard text and export rows. Row 0 is the heading row and stays in place through
 * sorts and deletions; columns count from 1 and sit at index col - 1. Setters check their indices
 * first, answer kBadIndex with nothing changed, and otherwise tell the listener once the change is
 * made. The user's actions form a sequence: a press sets the anchor, drags reshape one block from
 * it, the release reports that block. Sort chains KeysOf, OrderOf and Reorder, and OrderOf reads
 * only the keys it is given.
 */
#include "platform/widgets/spread_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/widgets/widgets_status.h"

namespace hv::widgets {
namespace {

// "0", "0.0", "0.00", ... for 0 to 15 decimals.
std::string_view DecimalsPattern(int decimals) {
  // Static because the caller gets a view into these strings, which must outlive the call. Index
  // 2, for example, holds "0.00".
  static const std::array<std::string, 16> patterns = [] {
    std::array<std::string, 16> p;
    p[0] = "0";
    for (std::size_t d = 1; d < p.size(); ++d) p[d] = "0." + std::string(d, '0');
    return p;
  }();
  return patterns[static_cast<std::size_t>(std::clamp(decimals, 0, 15))];
}

// Puts the smaller column and row first, so {4, 1, 2, 3} becomes {2, 1, 4, 3} and loops can run
// from the first corner to the second.
SpreadBlock Normalised(SpreadBlock b) {
  if (b.col1 > b.col2) std::swap(b.col1, b.col2);
  if (b.row1 > b.row2) std::swap(b.row1, b.row2);
  return b;
}

using ColumnKeys = SpreadModel::ColumnKeys;

// A sort key, when present, replaces the cell's own value. Numbers get rank 0 and texts rank 1; an
// empty cell or an empty text value falls through to the default entry, which OrderOf recognises
// by rank 2. A sort key of empty text still ranks as text.
ColumnKeys::Entry EntryOf(const std::optional<SortKey>& sortKey, const SpreadValue& value,
                          std::vector<QString>& texts) {
  // The entry holds an index into texts, not a pointer, because the vector may move its strings as
  // it grows.
  const auto text = [&](const QString& t) {
    texts.push_back(t);
    return ColumnKeys::Entry{1, 0.0, static_cast<int>(texts.size()) - 1};
  };
  if (sortKey) {
    if (const double* d = std::get_if<double>(&*sortKey)) return {0, *d, -1};
    return text(std::get<QString>(*sortKey));
  }
  if (const double* d = std::get_if<double>(&value)) return {0, *d, -1};
  if (const QString* t = std::get_if<QString>(&value); t && !t->isEmpty()) return text(*t);
  return {};
}

// <0, 0, >0 as a comes before, with or after b in ascending order (empty cells
// are handled by the caller).
int Compare(const ColumnKeys::Entry& a, const ColumnKeys::Entry& b, const std::vector<QString>& texts) {
  // Different ranks decide at once, so in ascending order any number comes before any text.
  if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
  if (a.rank == 0) return a.number < b.number ? -1 : (b.number < a.number ? 1 : 0);
  const QString& ta = texts[static_cast<std::size_t>(a.text)];
  const QString& tb = texts[static_cast<std::size_t>(b.text)];
  // Case matters only between texts that are otherwise equal: "ABC" and "abc" end up side by side,
  // with "ABC" first when ascending.
  if (const int c = ta.compare(tb, Qt::CaseInsensitive); c != 0) return c;
  return ta.compare(tb, Qt::CaseSensitive);
}

// Thrown out of a sort that was asked to stop.
struct SortStopped {};

}  // namespace

// The single row made here is the heading row; MaxRows and the sort code count on it being there.
SpreadModel::SpreadModel(hv::display::NumberSeparators separators)
    : separators_(std::move(separators)), rows_(1) {}

void SpreadModel::SetSeparators(hv::display::NumberSeparators separators) {
  separators_ = std::move(separators);
  // Number texts are formatted on demand with the separators, so nothing stored changes but every
  // number shown may.
  NotifyReset();
}

// ---- shape ----------------------------------------------------------------------

void SpreadModel::SetMaxCols(int count) {
  cols_ = std::max(count, 0);
  columns_.resize(static_cast<std::size_t>(cols_));
  for (Row& row : rows_) {
    row.cells.resize(static_cast<std::size_t>(cols_));
    // Texts and sort keys live in per-row lists outside the cell array, so resizing the cells does
    // not drop them. Left behind, a sort key would come back if the table were widened again.
    std::erase_if(row.texts, [&](const auto& t) { return t.first > cols_; });
    std::erase_if(row.sortKeys, [&](const auto& k) { return k.first > cols_; });
  }
  ClampSelection();
  NotifyReset();
}

void SpreadModel::SetMaxRows(int count) {
  // New rows are copied from one whose cells already match the column count, since CellOf and Put
  // index the cells without checking. The + 1 below is the heading row, so a count of 0 or less
  // leaves only that row.
  Row empty;
  empty.cells.resize(static_cast<std::size_t>(cols_));
  rows_.resize(static_cast<std::size_t>(std::max(count, 0)) + 1, empty);
  ClampSelection();
  NotifyReset();
}

hv::Status SpreadModel::InsertRow(int row) {
  // MaxRows() + 1 is accepted and appends. Row 0 is refused, so the headings cannot be pushed
  // down. The selection and active cell keep their numbers, and so may lie on different data
  // afterwards.
  if (row < 1 || row > MaxRows() + 1) return kBadIndex;
  Row empty;
  empty.cells.resize(static_cast<std::size_t>(cols_));
  rows_.insert(rows_.begin() + row, std::move(empty));
  NotifyReset();
  return {};
}

hv::Status SpreadModel::DeleteRow(int row) {
  if (row < 1 || row > MaxRows()) return kBadIndex;
  rows_.erase(rows_.begin() + row);
  ClampSelection();
  NotifyReset();
  return {};
}

// ---- cells ----------------------------------------------------------------------

bool SpreadModel::ValidCell(int col, int row) const { return col >= 1 && col <= cols_ && row >= 0 && row <= MaxRows(); }

// Puts a full cell together from its three stores: the shared looks by index, the number in the
// cell itself, and the text from the row's list. The column must already have been checked.
SpreadCell SpreadModel::CellOf(const Row& row, int col, const std::vector<SpreadLooks>& looks) {
  const StoredCell& stored = row.cells[static_cast<std::size_t>(col - 1)];
  SpreadCell cell;
  static_cast<SpreadLooks&>(cell) = looks[stored.looks];
  if (stored.holds == Holds::Number) cell.value = stored.number;
  if (stored.holds == Holds::Text)
    for (const auto& [c, text] : row.texts)
      if (c == col) cell.value = text;
  return cell;
}

// Replaces the value only; the cell's looks and sort key stay, so a cell with a sort key goes on
// sorting by that key after its text changes.
void SpreadModel::Put(Row& row, int col, SpreadValue value) {
  StoredCell& stored = row.cells[static_cast<std::size_t>(col - 1)];
  // The old text goes first, which keeps at most one text per column in the list.
  if (stored.holds == Holds::Text) std::erase_if(row.texts, [&](const auto& t) { return t.first == col; });
  stored.holds = Holds::Nothing;
  if (const double* number = std::get_if<double>(&value)) {
    stored.holds = Holds::Number;
    stored.number = *number;
  } else if (QString* text = std::get_if<QString>(&value)) {
    stored.holds = Holds::Text;
    row.texts.emplace_back(col, std::move(*text));
  }
}

// Cells share looks through an index into this list. Existing entries are never altered here,
// since other cells may point at them; a changed look is found or appended. The search is linear,
// so its cost grows with the number of distinct looks, not of cells.
quint32 SpreadModel::LooksIndex(const SpreadLooks& looks) {
  const auto found = std::find(looks_.begin(), looks_.end(), looks);
  if (found != looks_.end()) return static_cast<quint32>(found - looks_.begin());
  looks_.push_back(looks);
  return static_cast<quint32>(looks_.size() - 1);
}

SpreadCell SpreadModel::Cell(int col, int row) const {
  return ValidCell(col, row) ? CellOf(rows_[static_cast<std::size_t>(row)], col, looks_) : SpreadCell{};
}

SpreadValue SpreadModel::Value(int col, int row) const { return Cell(col, row).value; }

hv::Status SpreadModel::SetNumber(int col, int row, double value) {
  if (!ValidCell(col, row)) return kBadIndex;
  Put(rows_[static_cast<std::size_t>(row)], col, value);
  NotifyCells({col, row, col, row});
  return {};
}

hv::Status SpreadModel::SetText(int col, int row, const QString& text) {
  if (!ValidCell(col, row)) return kBadIndex;
  Put(rows_[static_cast<std::size_t>(row)], col, text);
  NotifyCells({col, row, col, row});
  return {};
}

hv::Status SpreadModel::Clear(int col, int row) {
  if (!ValidCell(col, row)) return kBadIndex;
  Put(rows_[static_cast<std::size_t>(row)], col, std::monostate{});
  NotifyCells({col, row, col, row});
  return {};
}

// Passing no key removes the old one. The listener is not told, because a key changes nothing on
// display until the next sort.
hv::Status SpreadModel::SetSortKey(int col, int row, std::optional<SortKey> key) {
  if (!ValidCell(col, row)) return kBadIndex;
  auto& keys = rows_[static_cast<std::size_t>(row)].sortKeys;
  std::erase_if(keys, [&](const auto& k) { return k.first == col; });
  if (key) keys.emplace_back(col, std::move(*key));
  return {};
}

std::optional<SortKey> SpreadModel::SortKeyOf(int col, int row) const {
  if (!ValidCell(col, row)) return std::nullopt;
  for (const auto& [c, key] : rows_[static_cast<std::size_t>(row)].sortKeys)
    if (c == col) return key;
  return std::nullopt;
}

// Texts are returned as stored whatever the cell's kind; the kind and decimals shape numbers only.
// A Float cell with 2 decimals uses the pattern "0.00", an Integer cell "0".
QString SpreadModel::TextOf(const SpreadCell& cell, const hv::display::NumberSeparators& separators) {
  if (const QString* text = std::get_if<QString>(&cell.value)) return *text;
  const double* number = std::get_if<double>(&cell.value);
  if (!number) return QString();
  std::string_view pattern;  // Text: the shortest form
  if (cell.kind == CellKind::Float) pattern = DecimalsPattern(cell.decimals);
  if (cell.kind == CellKind::Integer) pattern = DecimalsPattern(0);
  return QString::fromStdString(hv::display::FormatNumber(*number, pattern, separators));
}

QString SpreadModel::Text(int col, int row) const { return TextOf(Cell(col, row), separators_); }

// ---- looks ------------------------------------------------------------------------

bool SpreadModel::ValidBlock(const SpreadBlock& b) const {
  // An end may be kAllCells only if its partner is too, as the last line checks; Bounds relies on
  // this when it tests just the first of each pair.
  auto colOk = [&](int c) { return c == kAllCells || (c >= 1 && c <= cols_); };
  auto rowOk = [&](int r) { return r == kAllCells || (r >= 0 && r <= MaxRows()); };
  return colOk(b.col1) && colOk(b.col2) && rowOk(b.row1) && rowOk(b.row2) &&
         (b.col1 == kAllCells) == (b.col2 == kAllCells) && (b.row1 == kAllCells) == (b.row2 == kAllCells);
}

// Turns kAllCells into real limits. A whole column covers rows 1 to MaxRows and leaves out the
// heading row, which a block must name as row 0 to include. With no columns or no data rows the
// range comes out as 1 to 0, and loops over it do nothing.
SpreadBlock SpreadModel::Bounds(const SpreadBlock& block) const {
  SpreadBlock b = Normalised(block);
  if (b.col1 == kAllCells) b = {1, b.row1, cols_, b.row2};
  if (b.row1 == kAllCells) b = {b.col1, 1, b.col2, MaxRows()};
  return b;
}

template <class F>
hv::Status SpreadModel::ForBlock(const SpreadBlock& block, F&& change) {
  if (!ValidBlock(block)) return kBadIndex;
  const SpreadBlock b = Bounds(block);
  // A change gives each of the looks it meets one new looks: found once.
  std::vector<std::optional<quint32>> changed(looks_.size());
  for (int r = b.row1; r <= b.row2; ++r)
    for (int c = b.col1; c <= b.col2; ++c) {
      // Each cell is visited once, so the index read here is one from before the change and lies
      // within `changed`, even when LooksIndex has appended to looks_ meanwhile.
      quint32& index = rows_[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(c - 1)].looks;
      std::optional<quint32>& to = changed[index];
      if (!to) {
        // A copy is changed, as the stored looks may still be used by cells outside the block. If
        // 10,000 cells share two looks, the change and the search run twice, not 10,000 times.
        SpreadLooks looks = looks_[index];
        change(looks);
        to = LooksIndex(looks);
      }
      index = *to;
    }
  // A range running from 1 to 0 touched no cell, so there is nothing to announce.
  if (b.col1 <= b.col2 && b.row1 <= b.row2) NotifyCells(b);
  return {};
}

hv::Status SpreadModel::SetKind(const SpreadBlock& block, CellKind kind, int decimals) {
  // Clamped before the narrowing cast: 300 becomes 15 instead of wrapping round in eight bits.
  const auto d = static_cast<qint8>(std::clamp(decimals, 0, 15));
  return ForBlock(block, [&](SpreadLooks& c) {
    c.kind = kind;
    c.decimals = d;
  });
}

hv::Status SpreadModel::SetAlignment(const SpreadBlock& block, HAlign h, VAlign v) {
  return ForBlock(block, [&](SpreadLooks& c) {
    c.hAlign = h;
    c.vAlign = v;
  });
}

hv::Status SpreadModel::SetBackColour(const SpreadBlock& block, quint32 colour) {
  return ForBlock(block, [&](SpreadLooks& c) { c.back = colour & 0xFFFFFFu; });
}

hv::Status SpreadModel::SetForeColour(const SpreadBlock& block, quint32 colour) {
  return ForBlock(block, [&](SpreadLooks& c) { c.fore = colour & 0xFFFFFFu; });
}

hv::Status SpreadModel::SetBorders(const SpreadBlock& block, quint8 sides) {
  // The sides are added to those already set, so a later call for one side keeps the earlier ones.
  return ForBlock(block, [&](SpreadLooks& c) { c.borders |= static_cast<quint8>(sides & border::All); });
}

hv::Status SpreadModel::SetLocked(const SpreadBlock& block, bool locked) {
  return ForBlock(block, [&](SpreadLooks& c) { c.locked = locked; });
}

// ---- columns and rows ---------------------------------------------------------------

hv::Status SpreadModel::SetColumnHidden(int col, bool hidden) {
  if (col < 1 || col > cols_) return kBadIndex;
  columns_[static_cast<std::size_t>(col - 1)].hidden = hidden;
  NotifyLayout();
  return {};
}

bool SpreadModel::ColumnHidden(int col) const {
  return col >= 1 && col <= cols_ && columns_[static_cast<std::size_t>(col - 1)].hidden;
}

hv::Status SpreadModel::SetRowHidden(int row, bool hidden) {
  if (row < 1 || row > MaxRows()) return kBadIndex;
  rows_[static_cast<std::size_t>(row)].hidden = hidden;
  NotifyLayout();
  return {};
}

bool SpreadModel::RowHidden(int row) const {
  return row >= 1 && row <= MaxRows() && rows_[static_cast<std::size_t>(row)].hidden;
}

hv::Status SpreadModel::SetColumnWidth(int col, double twips) {
  // Written as a negated comparison so that NaN is refused together with negative widths.
  if (col < 1 || col > cols_ || !(twips >= 0.0)) return kBadIndex;
  columns_[static_cast<std::size_t>(col - 1)].width = twips;
  NotifyLayout();
  return {};
}

double SpreadModel::ColumnWidth(int col) const {
  return col >= 1 && col <= cols_ ? columns_[static_cast<std::size_t>(col - 1)].width : 0.0;
}

// Takes in the heading row and hidden rows as well, and calls `measure` once for each text that is
// not empty.
double SpreadModel::WidestTextWidth(int col, const Measure& measure) const {
  if (col < 1 || col > cols_) return 0.0;
  double widest = 0.0;
  for (const Row& row : rows_) {
    const QString text = TextOf(CellOf(row, col, looks_), separators_);
    if (!text.isEmpty()) widest = std::max(widest, measure(text));
  }
  return widest;
}

// ---- sorting ----------------------------------------------------------------------------

hv::Status SpreadModel::Sort(int col, bool ascending) {
  const std::optional<ColumnKeys> keys = KeysOf(col);
  if (!keys) return kBadIndex;
  // OrderOf comes back without a value only when its stop callback ends the sort. None is passed
  // here, so the result can be dereferenced directly.
  return Reorder(*OrderOf(*keys, ascending));
}

// Copies the keys and their texts out of the table, with entry i standing for row i + 1. An order
// worked out from them fits only while the rows stay as they were: Reorder checks the row numbers,
// not whether the contents have changed since.
std::optional<SpreadModel::ColumnKeys> SpreadModel::KeysOf(int col) const {
  if (col < 1 || col > cols_) return std::nullopt;
  ColumnKeys keys;
  keys.rows.reserve(rows_.size() - 1);
  for (int row = 1; row <= MaxRows(); ++row) keys.rows.push_back(EntryOf(SortKeyOf(col, row), Cell(col, row).value, keys.texts));
  return keys;
}

std::optional<std::vector<int>> SpreadModel::OrderOf(const ColumnKeys& keys, bool ascending,
                                                     const std::function<bool()>& stopped) {
  // The entries are sorted with their rows beside them, not through an index
  // into them: a list of a million rows is merged in place of being looked
  // up at random.
  struct Ranked {
    ColumnKeys::Entry key;
    int row;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(keys.rows.size());
  for (std::size_t i = 0; i < keys.rows.size(); ++i) ranked.push_back({keys.rows[i], static_cast<int>(i) + 1});
  std::uint32_t compared = 0;
  try {
    std::stable_sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) {
      // The callback is asked once every 65,536 comparisons, which keeps its cost out of the sort.
      // Throwing is the way out of std::stable_sort, and only the local copy is left half sorted.
      if (stopped && (++compared & 0xFFFFu) == 0 && stopped()) throw SortStopped{};
      // Decided before the direction is applied, so empty cells stay last both ways. For rows 3,
      // "a", empty, 5, ascending gives the order 1, 4, 2, 3 and descending 2, 4, 1, 3.
      if ((a.key.rank == 2) != (b.key.rank == 2)) return b.key.rank == 2;  // empty cells last
      const int c = Compare(a.key, b.key, keys.texts);
      // Equal keys answer false in either direction, so the stable sort keeps such rows in their
      // present order.
      return ascending ? c < 0 : c > 0;
    });
  } catch (const SortStopped&) {
    return std::nullopt;
  }
  std::vector<int> order;
  order.reserve(ranked.size());
  for (const Ranked& r : ranked) order.push_back(r.row);
  return order;
}

hv::Status SpreadModel::Reorder(const std::vector<int>& order) {
  const std::size_t n = rows_.size() - 1;
  if (order.size() != n) return kBadIndex;
  // The whole order is checked to name each data row exactly once before any row is moved; a
  // duplicate would otherwise move from an already emptied row. A refused order leaves the table
  // as it was.
  std::vector<bool> taken(n + 1, false);
  for (const int row : order) {
    if (row < 1 || static_cast<std::size_t>(row) > n || taken[static_cast<std::size_t>(row)]) return kBadIndex;
    taken[static_cast<std::size_t>(row)] = true;
  }
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  sorted.push_back(std::move(rows_[0]));
  // The order {3, 1, 2} puts old row 3 first. Sort keys, looks and the hidden mark travel with the
  // row, while the selection and active cell stay at their positions.
  for (const int row : order) sorted.push_back(std::move(rows_[static_cast<std::size_t>(row)]));
  rows_ = std::move(sorted);
  NotifyReset();
  return {};
}

// ---- a table made apart ---------------------------------------------------------------

void SpreadModel::ExchangeTable(SpreadModel& other) {
  std::swap(cols_, other.cols_);
  std::swap(rows_, other.rows_);
  // The looks must move with the rows, because cells hold indices into this list. Separators,
  // listener, event sink and selection stay with each model.
  std::swap(looks_, other.looks_);
  std::swap(columns_, other.columns_);
  // Both models are brought into a valid state before either listener is told.
  ClampSelection();
  other.ClampSelection();
  NotifyReset();
  other.NotifyReset();
}

// ---- selection ----------------------------------------------------------------------------

hv::Status SpreadModel::SelectBlock(const SpreadBlock& block) {
  if (!ValidBlock(block)) return kBadIndex;
  // Replaces every earlier block and leaves the active cell alone. The event sink hears only of
  // the user's selections, not of this one.
  blocks_.assign(1, Normalised(block));
  NotifySelection();
  return {};
}

void SpreadModel::ClearSelection() {
  if (blocks_.empty()) return;
  blocks_.clear();
  NotifySelection();
}

void SpreadModel::SelectAll() {
  blocks_.clear();
  // Names row 0 outright, so the headings are selected and copied too, which kAllCells would not
  // do.
  if (cols_ > 0) blocks_.push_back({1, 0, cols_, MaxRows()});
  NotifySelection();
}

std::optional<int> SpreadModel::SelectedWholeRow() const {
  if (blocks_.size() != 1) return std::nullopt;
  const SpreadBlock& b = blocks_.front();
  // Only a block made with kAllCells columns counts; one spanning columns 1 to the last is not a
  // whole row here.
  if (b.col1 != kAllCells || b.col2 != kAllCells || b.row1 != b.row2 || b.row1 < 1 || b.row1 > MaxRows())
    return std::nullopt;
  return b.row1;
}

bool SpreadModel::IsSelected(int col, int row) const {
  for (const SpreadBlock& block : blocks_) {
    const SpreadBlock b = Bounds(block);
    if (col >= b.col1 && col <= b.col2 && row >= b.row1 && row <= b.row2) return true;
  }
  return false;
}

hv::Status SpreadModel::SetActiveCell(int col, int row) {
  if (!ValidCell(col, row) || row == 0) return kBadIndex;
  activeCol_ = col;
  activeRow_ = row;
  NotifySelection();
  return {};
}

// Blocks that no longer fit are dropped whole, not trimmed. The active cell stays at least (1, 1)
// even in an empty table, and losing the anchor makes further drag moves do nothing until the next
// press.
void SpreadModel::ClampSelection() {
  std::erase_if(blocks_, [&](const SpreadBlock& b) { return !ValidBlock(b); });
  activeCol_ = std::clamp(activeCol_, 1, std::max(cols_, 1));
  activeRow_ = std::clamp(activeRow_, 1, std::max(MaxRows(), 1));
  anchor_.reset();
}

QString SpreadModel::CopyText() const {
  if (blocks_.empty()) return QString();
  // Only the first block is copied, however many are selected.
  const SpreadBlock b = Bounds(blocks_.front());
  QString out;
  for (int r = b.row1; r <= b.row2; ++r) {
    if (RowHidden(r)) continue;
    bool first = true;
    for (int c = b.col1; c <= b.col2; ++c) {
      if (ColumnHidden(c)) continue;
      // A flag is used instead of comparing with the first column, which may be hidden: with
      // column 1 of 3 hidden, a line is column 2, a tab and column 3. Every line ends in a
      // newline, the last included.
      if (!first) out += QLatin1Char('\t');
      out += Text(c, r);
      first = false;
    }
    out += QLatin1Char('\n');
  }
  return out;
}

SheetRows SpreadModel::ExportRows(const ExportOptions& options) const {
  SheetRows out;
  out.reserve(rows_.size());
  for (int r = options.headerRow ? 0 : 1; r <= MaxRows(); ++r) {
    std::vector<SheetCell>& line = out.emplace_back();
    line.reserve(static_cast<std::size_t>(cols_));
    for (int c = 1; c <= cols_; ++c) {
      if (ColumnHidden(c) && !options.hiddenColumns) continue;
      const SpreadCell& cell = Cell(c, r);
      // Stays at -1 for a cell of neither numeric kind, so that it differs from Integer's 0.
      int decimals = -1;
      if (cell.kind == CellKind::Float) decimals = cell.decimals;
      if (cell.kind == CellKind::Integer) decimals = 0;
      line.push_back({cell.value, decimals});
    }
  }
  return out;
}

// ---- the user's actions --------------------------------------------------------------------

bool SpreadModel::MoveActive(int col, int row) {
  if (!ValidCell(col, row) || row == 0) return false;
  // Already being there counts as success, so callers carry on, but the sink is not asked and no
  // one is told.
  if (col == activeCol_ && row == activeRow_) return true;
  bool cancel = false;
  // The sink is asked while the old position still holds and can veto the move through `cancel`.
  if (events_) events_->ActiveCellMoving(activeCol_, activeRow_, col, row, cancel);
  if (cancel) return false;
  activeCol_ = col;
  activeRow_ = row;
  NotifySelection();
  return true;
}

void SpreadModel::SelectFromUser(const SpreadBlock& block, bool add) {
  if (!add) blocks_.clear();
  blocks_.push_back(Normalised(block));
  NotifySelection();
  if (events_) events_->BlockSelected(block.col1, block.row1, block.col2, block.row2);
}

void SpreadModel::UserPressCell(int col, int row, bool extend, bool add) {
  if (!ValidCell(col, row) || row == 0) return;
  dragged_ = false;
  if (extend) {
    if (!add) ClearSelection();
    // Extending runs from the active cell, which stays put, and treats the press as a first drag.
    // With (2, 3) active, a press on (4, 1) selects {2, 1, 4, 3}.
    anchor_ = std::pair(activeCol_, activeRow_);
    UserDragTo(col, row);
    return;
  }
  // The move comes before the selection is cleared, so a refused one keeps the selection; without
  // an anchor the drag that may follow is ignored.
  if (!MoveActive(col, row)) {
    anchor_.reset();
    return;
  }
  anchor_ = std::pair(col, row);
  if (!add) ClearSelection();
}

void SpreadModel::UserDragTo(int col, int row) {
  if (!anchor_ || !ValidCell(col, row) || row == 0) return;
  const SpreadBlock block = Normalised({anchor_->first, anchor_->second, col, row});
  if (!dragged_) {
    // No block exists until the pointer leaves the anchor cell, so a plain click selects none.
    // Once begun, dragging back to the anchor leaves a block of that one cell.
    if (block.col1 == block.col2 && block.row1 == block.row2) return;
    blocks_.push_back(block);  // a new block beside those already selected
    dragged_ = true;
  } else {
    blocks_.back() = block;
  }
  NotifySelection();
}

void SpreadModel::UserRelease() {
  // Reported once at the end, not at each step of the drag. The list is checked because the
  // selection can be emptied while the button is down.
  if (dragged_ && events_ && !blocks_.empty()) {
    const SpreadBlock& b = blocks_.back();
    events_->BlockSelected(b.col1, b.row1, b.col2, b.row2);
  }
  anchor_.reset();
  dragged_ = false;
}

void SpreadModel::UserPressColumnHeading(int col, bool add) {
  if (col < 1 || col > cols_) return;
  SelectFromUser({col, kAllCells, col, kAllCells}, add);
}

void SpreadModel::UserPressRowHeading(int row, bool add) {
  if (row < 1 || row > MaxRows()) return;
  // The active cell moves to this row in its present column; if the sink refuses, the selection is
  // left alone too.
  if (!MoveActive(activeCol_, row)) return;
  SelectFromUser({kAllCells, row, kAllCells, row}, add);
}

void SpreadModel::UserClick(int col, int row) {
  if (events_) events_->Clicked(col, row);
}

void SpreadModel::UserDoubleClick(int col, int row) {
  if (events_) events_->DoubleClicked(col, row);
}

void SpreadModel::UserMoveActive(int dCol, int dRow) {
  int col = activeCol_;
  int row = activeRow_;
  // Steps over hidden columns and rows; stays when nothing is shown that way.
  do col += dCol;
  while (dCol != 0 && ColumnHidden(col));
  do row += dRow;
  while (dRow != 0 && RowHidden(row));
  if (MoveActive(col, row)) ClearSelection();
}

void SpreadModel::UserMoveActiveTo(int col, int row) {
  if (MaxCols() < 1 || MaxRows() < 1) return;
  // The nearest shown line from `to` back towards `from`; `to` clamped first.
  const auto nearest = [](int to, int from, int last, auto hidden) {
    to = std::clamp(to, 1, last);
    // With columns 9 and 10 of 10 hidden, a move from 4 to 10 walks back to 8. A move to 1 walks
    // upwards instead, past hidden leading columns.
    const int back = to > from ? -1 : 1;
    for (int at = to; at >= 1 && at <= last; at += back)
      if (!hidden(at)) return at;
    // Reached only when no line on the first side is shown; it then searches the other side of
    // `to`.
    for (int at = to; at >= 1 && at <= last; at -= back)
      if (!hidden(at)) return at;
    return to;
  };
  col = nearest(col, activeCol_, MaxCols(), [this](int c) { return ColumnHidden(c); });
  row = nearest(row, activeRow_, MaxRows(), [this](int r) { return RowHidden(r); });
  if (MoveActive(col, row)) ClearSelection();
}

// ---- notifications to the widget --------------------------------------------------------------

void SpreadModel::NotifyCells(const SpreadBlock& block) {
  // The listener is optional, so a table can be filled and sorted with no window attached.
  if (listener_) listener_->CellsChanged(block);
}
void SpreadModel::NotifyReset() {
  if (listener_) listener_->Reset();
}
void SpreadModel::NotifyLayout() {
  if (listener_) listener_->LayoutChanged();
}
void SpreadModel::NotifySelection() {
  if (listener_) listener_->SelectionChanged();
}

}  // namespace hv::widgets
