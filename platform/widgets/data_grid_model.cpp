/*
 * Holds the grid's state apart from the window: columns, groups, styles, loaded rows, the current
 * cell, one pending row and the selection. A row's position serves as its bookmark. Rows come from
 * a source in pages through Load and Store, and stay in loaded_ until Rebind or a stored edit
 * drops them. Changes to cells collect in edit_, a copy of the current row, until Update hands it
 * to the source; MoveTo, LeaveFocus and DeleteSelected call Update when the row has to be stored.
 * Handlers in events_ can cancel several of these steps, and listener_ is told what to redraw.
 */
#include "platform/widgets/data_grid_model.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "platform/widgets/desktop.h"
#include "platform/widgets/layer_texts.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/widgets_status.h"

namespace hv::widgets {
namespace {

// Rows asked of a source at a time: about a screenful.
constexpr int kPage = 64;

bool IsNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- the grid's own storage ------------------------------------------------------------

std::vector<int> PositionsToRead(std::optional<int> start, bool forward, int capacity, int count) {
  // start itself is left out. Of 100 rows, forward from 63 with capacity 64 gives 64 to 99;
  // backward without a start and with capacity 3 gives 99, 98, 97.
  std::vector<int> positions;
  const int step = forward ? 1 : -1;
  for (int p = start ? *start + step : (forward ? 0 : count - 1);
       static_cast<int>(positions.size()) < capacity && p >= 0 && p < count; p += step)
    positions.push_back(p);
  return positions;
}

void OwnRows::Add(const QString& text, int columns) {
  // Fields fill the cells from the left. With 2 columns, the fields A, empty and B give A and an
  // unset cell, and B is dropped; a cell without a field also stays unset.
  DataRow row(static_cast<std::size_t>(columns));
  const QStringList fields = text.split(QLatin1Char('\t'));
  for (int c = 0; c < columns && c < fields.size(); ++c)
    if (!fields[c].isEmpty()) row[static_cast<std::size_t>(c)] = fields[c];
  rows_.push_back(std::move(row));
}

SourceRows OwnRows::ReadRows(std::optional<int> start, bool forward, int capacity) {
  SourceRows out;
  for (int p : PositionsToRead(start, forward, capacity, RowCount()))
    out.rows.emplace_back(p, rows_[static_cast<std::size_t>(p)]);
  return out;
}

SourceOutcome OwnRows::WriteRow(int bookmark, const DataRow& cells) {
  if (bookmark < 0 || bookmark >= RowCount()) return {false, LayerTextOf(LayerText::RowGone)};
  rows_[static_cast<std::size_t>(bookmark)] = cells;
  return {};
}

SourceOutcome OwnRows::AddRow(DataRow& cells) {
  rows_.push_back(cells);
  return {};
}

SourceOutcome OwnRows::RemoveRows(const std::vector<int>& bookmarks) {
  // Erasing from the highest position down keeps the lower ones right: for 1 and 3, taking 1 first
  // would move row 3 to 2. The list must be ascending and without duplicates, as DeleteSelected
  // makes it.
  for (auto it = bookmarks.rbegin(); it != bookmarks.rend(); ++it)
    if (*it >= 0 && *it < RowCount()) rows_.erase(rows_.begin() + *it);
  return {};
}

// ---- columns, groups, styles ---------------------------------------------------------------

DataGridModel::DataGridModel() { SetLocale(QLocale()); }

void DataGridModel::SetLocale(const QLocale& locale) {
  locale_ = locale;
  locale_.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
  NotifyReset();
}

void DataGridModel::SetColumns(std::vector<DataColumn> columns) {
  columns_ = std::move(columns);
  // Loaded rows were sized for the old columns, so they are read again; a pending edit is dropped
  // with them.
  Rebind();
}

hv::Status DataGridModel::SetColumnCaption(int col, const QString& caption) {
  if (col < 0 || col >= ColumnCount()) return kBadIndex;
  columns_[static_cast<std::size_t>(col)].caption = caption;
  NotifyReset();
  return {};
}

hv::Status DataGridModel::SetColumnVisible(int col, bool visible) {
  if (col < 0 || col >= ColumnCount()) return kBadIndex;
  columns_[static_cast<std::size_t>(col)].visible = visible;
  NotifyReset();
  return {};
}

hv::Status DataGridModel::SetColumnWidth(int col, int twips) {
  if (col < 0 || col >= ColumnCount() || twips < 0) return kBadIndex;
  columns_[static_cast<std::size_t>(col)].width = twips;
  NotifyReset();
  return {};
}

void DataGridModel::SetGroups(std::vector<ColumnGroup> groups) {
  groups_ = std::move(groups);
  NotifyReset();
}

hv::Status DataGridModel::SetGroupCaption(int group, const QString& caption) {
  if (group < 0 || group >= GroupCount()) return kBadIndex;
  groups_[static_cast<std::size_t>(group)].caption = caption;
  NotifyReset();
  return {};
}

hv::Status DataGridModel::SetGroupVisible(int group, bool visible) {
  if (group < 0 || group >= GroupCount()) return kBadIndex;
  groups_[static_cast<std::size_t>(group)].visible = visible;
  NotifyReset();
  return {};
}

bool DataGridModel::ColumnShown(int col) const {
  // The column's own flag comes first, then the first group that holds it; a column in no group is
  // shown. A group with first 2 and count 3 decides for columns 2, 3 and 4.
  if (col < 0 || col >= ColumnCount() || !Column(col).visible) return false;
  for (const ColumnGroup& g : groups_)
    if (col >= g.first && col < g.first + g.count) return g.visible;
  return true;
}

void DataGridModel::AddStyleSet(const QString& name, const StyleSet& style) {
  styles_[name] = style;
  NotifyReset();
}

void DataGridModel::SetCurrentRowStyle(const QString& name) {
  currentRowStyle_ = name;
  NotifyReset();
}

// ---- rows ----------------------------------------------------------------------------------

void DataGridModel::SetRowSource(DataRowSource* source) {
  // Null goes back to the grid's own rows, which were kept meanwhile. A given source is only
  // pointed to, so it must live as long as it is set.
  source_ = source ? source : &own_;
  Rebind();
}

hv::Status DataGridModel::AddItem(const QString& text) {
  if (source_ != &own_) return kWrongKind;
  own_.Add(text, ColumnCount());
  // Only the count is refreshed, because a Rebind for each added row would drop the loaded rows
  // and the pending edit. The selection mask stays shorter than count_, which IsRowSelected allows
  // for.
  count_ = own_.RowCount();
  NotifyReset();
  return {};
}

hv::Status DataGridModel::RemoveAll() {
  if (source_ != &own_) return kWrongKind;
  own_.Clear();
  Rebind();
  return {};
}

void DataGridModel::Rebind() {
  // Set first, since the clamps and the selection below depend on it; a negative count is taken as
  // 0. The pending edit is then dropped without asking, and a source that failed may be read
  // again.
  count_ = std::max(source_->RowCount(), 0);
  loaded_.clear();
  readFailed_ = false;
  edit_.reset();
  changed_ = false;
  currentRow_ = std::clamp(currentRow_, 0, std::max(LineCount() - 1, 0));
  currentCol_ = std::clamp(currentCol_, 0, std::max(ColumnCount() - 1, 0));
  // Positions are kept, not contents: of a selection of 2 and 7, only 2 remains when the source
  // now has 5 rows. SetSelected raises no event, unlike ApplySelection.
  std::vector<int> kept = selected_;
  std::erase_if(kept, [&](int b) { return b >= count_; });
  SetSelected(std::move(kept));
  NotifyReset();
}

void DataGridModel::SetAllowUpdate(bool allow) {
  allowUpdate_ = allow;
  NotifyState();
}

void DataGridModel::SetAllowAddNew(bool allow) {
  if (allowAddNew_ == allow) return;
  // Cancelled while the line still counts as the new-row line. Once the flag is changed, the clamp
  // brings the current row back to a line that remains.
  if (!allow && IsAddRow()) CancelUpdate();
  allowAddNew_ = allow;
  currentRow_ = std::clamp(currentRow_, 0, std::max(LineCount() - 1, 0));
  NotifyReset();
}

void DataGridModel::SetAllowDelete(bool allow) { allowDelete_ = allow; }

QString DataGridModel::WithoutRefused(const QString& typed) const {
  QString out = typed;
  out.removeIf([&](QChar ch) { return refused_.contains(ch); });
  return out;
}

// ---- reading rows ------------------------------------------------------------------------------

DataGridModel::Loaded* DataGridModel::Load(int row) {
  // The new-row line lies past the stored rows and gets null, as does a row that could not be
  // read, so callers have to handle null.
  if (row < 0 || row >= count_) return nullptr;
  if (auto it = loaded_.find(row); it != loaded_.end()) return &it->second;
  if (readFailed_) return nullptr;  // told once; read again after a Rebind
  // Asking from the row before puts this row first in the page: row 130 asks after 129 and can get
  // 130 to 193. Row 0 has none before it and asks from the start.
  Store(source_->ReadRows(row == 0 ? std::nullopt : std::optional<int>(row - 1), true, kPage));
  // Looked up again, since the source may have failed or left the row out. The pointer returned
  // leads into loaded_, so it must not be kept past a Rebind or an Update.
  const auto it = loaded_.find(row);
  return it == loaded_.end() ? nullptr : &it->second;
}

void DataGridModel::Store(SourceRows read) {
  if (!read.ok) {
    readFailed_ = true;
    if (events_) events_->ReadFailed(read.message);
    return;
  }
  const auto columns = static_cast<std::size_t>(ColumnCount());
  for (auto& [bookmark, cells] : read.rows) {
    // A row already held keeps its cells and styles, so an overlapping page adds only what is new,
    // and RowLoaded is not raised twice for one loading.
    if (bookmark < 0 || bookmark >= count_ || loaded_.contains(bookmark)) continue;
    // Short rows are filled up with unset cells and long ones cut, so a valid column index fits
    // each loaded row.
    cells.resize(columns);
    // Stored before RowLoaded is raised, because the handler may read the row's cells and sets its
    // styles on this entry.
    loaded_[bookmark] = Loaded{std::move(cells), std::vector<QString>(columns)};
    // A handler that reads further rows loads them in between.
    const std::optional<int> outer = std::exchange(loading_, bookmark);
    if (events_) events_->RowLoaded(bookmark);
    loading_ = outer;
  }
}

const DataRow* DataGridModel::RowCells(int row) {
  // The pending copy hides the stored row, so painting and handlers see the edited values. Null
  // means there are no cells: an unread row, or the new-row line before its first change.
  if (row == currentRow_ && edit_) return &*edit_;
  const Loaded* loaded = Load(row);
  return loaded ? &loaded->cells : nullptr;
}

bool DataGridModel::MoveLast() {
  // One page is read backwards from the end: of 1000 rows, 999 down to 936. Load would ask forward
  // from 998 and get the last row alone, leaving the rows above it to further reads.
  if (count_ > 0 && !loaded_.contains(count_ - 1) && !readFailed_)
    Store(source_->ReadRows(std::nullopt, false, kPage));
  return MoveTo(std::max(count_ - 1, 0), currentCol_);
}

// ---- cells -----------------------------------------------------------------------------------------

QVariant DataGridModel::Typed(const QVariant& raw, DataKind kind) const {
  // Text from the source is read in the C locale, so it does not depend on the user's settings.
  // Text that does not fit the kind comes back unchanged and is shown as it is; empty text counts
  // as unset, except in a Text column.
  if (!raw.isValid()) return {};
  if (raw.typeId() == QMetaType::QString) {
    const QString text = raw.toString();
    bool ok = false;
    switch (kind) {
      case DataKind::Text: return text;
      case DataKind::Boolean:
        if (text == QLatin1String("-1") || text == QLatin1String("1")) return true;
        if (text == QLatin1String("0")) return false;
        return text.isEmpty() ? QVariant() : raw;
      case DataKind::Long: {
        const int v = QLocale::c().toInt(text.trimmed(), &ok);
        return ok ? QVariant(v) : (text.isEmpty() ? QVariant() : raw);
      }
      case DataKind::Single: {
        const float v = QLocale::c().toFloat(text.trimmed(), &ok);
        return ok && std::isfinite(v) ? QVariant(v) : (text.isEmpty() ? QVariant() : raw);
      }
    }
    return raw;
  }
  switch (kind) {
    case DataKind::Text: return raw;
    case DataKind::Boolean: return raw.toBool();
    case DataKind::Long: return IsNumber(raw) ? QVariant(static_cast<int>(raw.toLongLong())) : raw;
    case DataKind::Single: return IsNumber(raw) ? QVariant(raw.toFloat()) : raw;
  }
  return raw;
}

std::optional<QVariant> DataGridModel::ParseTyped(const QString& typed, const DataColumn& column) const {
  // There are three answers: nullopt refuses the text, an unset QVariant clears the cell, and
  // anything else is the new value. Blanks alone clear a number or Boolean but are kept in a Text
  // column.
  const DataKind kind = column.kind;
  const QString text = typed.trimmed();
  if (typed.isEmpty() || (kind != DataKind::Text && text.isEmpty())) return QVariant();
  switch (kind) {
    case DataKind::Text: return QVariant(typed);
    case DataKind::Boolean:
      if (text == QLatin1String("-1") || text == QLatin1String("1")) return QVariant(true);
      if (text == QLatin1String("0")) return QVariant(false);
      return std::nullopt;
    // Numbers follow the number fields' rule: a plain number within the
    // column's kind, never another way of writing one ("1e3", "nan") nor one
    // the cell would keep as another number.
    case DataKind::Long:
    case DataKind::Single: {
      const auto value = AcceptedInput(text, NumberRuleOf(column), locale_.decimalPoint());
      if (!value || !*value) return std::nullopt;
      if (kind == DataKind::Long) return QVariant(static_cast<int>(**value));
      return QVariant(static_cast<float>(**value));
    }
  }
  return std::nullopt;
}

QString DataGridModel::TextOf(const QVariant& raw) const {
  const hv::display::NumberSeparators plain{".", ""};
  switch (raw.typeId()) {
    case QMetaType::UnknownType: return QString();
    case QMetaType::Bool: return raw.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Float:
      return QString::fromStdString(hv::display::FormatNumber(raw.toFloat(), "", plain));
    case QMetaType::Double:
      return QString::fromStdString(hv::display::FormatNumber(raw.toDouble(), "", plain));
    default: return raw.toString();
  }
}

QVariant DataGridModel::CellValue(int row, int col) {
  const DataRow* cells = RowCells(row);
  if (!cells || col < 0 || col >= ColumnCount()) return {};
  return Typed((*cells)[static_cast<std::size_t>(col)], Column(col).kind);
}

QString DataGridModel::CellText(int row, int col) {
  const DataRow* cells = RowCells(row);
  if (!cells || col < 0 || col >= ColumnCount()) return QString();
  return TextOf((*cells)[static_cast<std::size_t>(col)]);
}

QString DataGridModel::DisplayText(int row, int col) {
  if (col < 0 || col >= ColumnCount() || Column(col).style == DataCellStyle::CheckBox) return QString();
  const DataColumn& column = Column(col);
  const QVariant value = CellValue(row, col);
  // The value's own type is tested too, because Typed leaves unreadable text a string; such a cell
  // falls through to CellText and shows what is stored. A Long without a format is shown with the
  // format 0.
  if (column.kind == DataKind::Single && value.typeId() == QMetaType::Float)
    return FormatNumber(value.toFloat(), column.format, locale_);
  if (column.kind == DataKind::Long && value.typeId() == QMetaType::Int)
    return FormatNumber(value.toDouble(), column.format.isEmpty() ? QStringLiteral("0") : column.format, locale_);
  return CellText(row, col);
}

QString DataGridModel::CellStyleName(int row, int col) {
  const Loaded* loaded = Load(row);
  if (!loaded || col < 0 || col >= ColumnCount()) return QString();
  return loaded->styles[static_cast<std::size_t>(col)];
}

StyleSet DataGridModel::CellLook(int row, int col) {
  StyleSet look;
  if (const auto it = styles_.find(CellStyleName(row, col)); it != styles_.end()) look = it->second;
  // The current row's style lies over the cell's: only the colours it sets replace the cell's, and
  // the cell's other settings stay.
  if (row == currentRow_ && !currentRowStyle_.isEmpty()) {
    if (const auto it = styles_.find(currentRowStyle_); it != styles_.end()) {
      if (it->second.back != StyleSet::kNoColour) look.back = it->second.back;
      if (it->second.fore != StyleSet::kNoColour) look.fore = it->second.fore;
    }
  }
  return look;
}

hv::Status DataGridModel::SetLoadingCellStyle(int col, const QString& style) {
  // loading_ is set only while Store raises RowLoaded, so a style can be given only from that
  // handler and only to the row being loaded.
  if (!loading_) return kWrongKind;
  if (col < 0 || col >= ColumnCount()) return kBadIndex;
  if (!styles_.contains(style)) return kUnknownName;
  loaded_[*loading_].styles[static_cast<std::size_t>(col)] = style;
  return {};
}

// ---- the current row ----------------------------------------------------------------------------------

std::optional<int> DataGridModel::CurrentBookmark() const {
  if (currentRow_ < 0 || currentRow_ >= count_) return std::nullopt;
  return currentRow_;
}

QVariant DataGridModel::Cell(int col) { return CellValue(currentRow_, col); }

// The program's way to change a cell. Unlike KeepCellEdit it raises no CellUpdating and marks the
// row changed even for an equal value, and it does not ask CanEdit, so locked columns can be
// written.
hv::Status DataGridModel::SetCell(int col, const QVariant& value) {
  if (col < 0 || col >= ColumnCount() || currentRow_ >= LineCount()) return kBadIndex;
  if (!edit_) {
    const DataRow* cells = RowCells(currentRow_);
    edit_ = cells ? *cells : DataRow(static_cast<std::size_t>(ColumnCount()));
  }
  (*edit_)[static_cast<std::size_t>(col)] = value;
  changed_ = true;
  NotifyRow(currentRow_);
  return {};
}

bool DataGridModel::MoveTo(int row, int col) {
  if (LineCount() == 0) return false;
  // A target past the ends goes to the nearest line: with 10 lines, row 25 becomes 9. If that is
  // already the current cell, the move succeeds without an event.
  row = std::clamp(row, 0, LineCount() - 1);
  col = std::clamp(col, 0, std::max(ColumnCount() - 1, 0));
  if (row == currentRow_ && col == currentCol_) return true;
  // Taken before Update: storing a new row raises count_, and its position would then pass for a
  // row that had a bookmark all along.
  const std::optional<int> previousRow = CurrentBookmark();
  const int previousCol = currentCol_;
  if (row != currentRow_) {
    // The old row is stored while currentRow_ still points to it, as Update writes to that
    // position. On a refusal the current cell stays where it was.
    if (changed_ && !Update()) return false;
    edit_.reset();
  }
  NotifyRow(currentRow_);
  currentRow_ = row;
  currentCol_ = col;
  NotifyRow(currentRow_);
  NotifyState();
  if (events_) events_->CurrentCellMoved(previousRow, previousCol);
  return true;
}

bool DataGridModel::Update() {
  if (!changed_ || !edit_) {
    edit_.reset();
    changed_ = false;
    return true;
  }
  bool cancel = false;
  if (events_) events_->RowUpdating(cancel);
  if (cancel) return false;
  if (!edit_) return true;  // the handler dropped the edit
  // Copied after the handler has run, so values it set are stored too. If the source refuses,
  // edit_ and changed_ stay as they are and the user can correct the row.
  DataRow cells = *edit_;
  const bool adding = IsAddRow();
  const SourceOutcome out = adding ? source_->AddRow(cells) : source_->WriteRow(currentRow_, cells);
  if (!out.ok) {
    Say(out.message.isEmpty() ? LayerTextOf(LayerText::RowNotStored) : out.message);
    return false;
  }
  edit_.reset();
  changed_ = false;
  loaded_.erase(currentRow_);  // read again, with its styles, when shown
  if (adding) {
    // A stored new row changes the number of lines, so the listener needs a full reset; a
    // rewritten row needs only its own redraw.
    count_ = std::max(source_->RowCount(), 0);
    NotifyReset();
  } else {
    NotifyRow(currentRow_);
  }
  NotifyState();
  return true;
}

void DataGridModel::CancelUpdate() {
  edit_.reset();
  changed_ = false;
  NotifyRow(currentRow_);
  NotifyState();
}

bool DataGridModel::CanEdit(int col) const {
  if (col < 0 || col >= ColumnCount() || Column(col).locked || currentRow_ >= LineCount()) return false;
  return IsAddRow() || allowUpdate_;
}

// ---- selection ---------------------------------------------------------------------------------------

bool DataGridModel::IsRowSelected(int bookmark) const {
  return bookmark >= 0 && static_cast<std::size_t>(bookmark) < selectedMask_.size() &&
         selectedMask_[static_cast<std::size_t>(bookmark)];
}

// selected_ keeps the order in which rows were picked. The mask repeats it by position, so that
// IsRowSelected, asked for each painted cell, needs no search.
void DataGridModel::SetSelected(std::vector<int> selection) {
  selected_ = std::move(selection);
  selectedMask_.assign(static_cast<std::size_t>(count_), false);
  for (int b : selected_)
    if (b >= 0 && b < count_) selectedMask_[static_cast<std::size_t>(b)] = true;
}

bool DataGridModel::ApplySelection(std::vector<int> selection) {
  if (selection == selected_) return true;
  std::vector<int> before = selected_;
  // The new selection is in place while the handler runs, so the handler can read it; a cancel
  // puts the old one back.
  SetSelected(std::move(selection));
  bool cancel = false;
  if (events_) events_->SelectionChanging(cancel);
  if (cancel) SetSelected(std::move(before));
  NotifyState();
  return !cancel;
}

bool DataGridModel::SelectAll() {
  std::vector<int> all(static_cast<std::size_t>(count_));
  for (int i = 0; i < count_; ++i) all[static_cast<std::size_t>(i)] = i;
  return ApplySelection(std::move(all));
}

bool DataGridModel::ClearSelection() { return ApplySelection({}); }

bool DataGridModel::AddSelection(int bookmark) {
  if (bookmark < 0 || bookmark >= count_) return false;
  if (IsRowSelected(bookmark)) return true;
  std::vector<int> selection = selected_;
  selection.push_back(bookmark);
  return ApplySelection(std::move(selection));
}

bool DataGridModel::DeleteSelected() {
  if (!allowDelete_ || selected_.empty()) return false;
  // A pending edit of a row that stays is stored first; one of a row that goes is dropped.
  if (changed_ && !(CurrentBookmark() && IsRowSelected(*CurrentBookmark())) && !Update()) return false;
  bool cancel = false;
  bool prompt = true;
  if (events_) events_->RowsDeleting(cancel, prompt);
  if (!cancel && prompt) {
    const QString question = selected_.size() == 1
                                 ? LayerTextOf(LayerText::DeleteOneRow)
                                 : LayerTextOf(LayerText::DeleteRows).arg(selected_.size());
    cancel = ShowMessage(question, QString(), MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes;
  }
  if (cancel) return false;
  // selected_ is in picking order and the caller may have repeated a row, while
  // OwnRows::RemoveRows counts on ascending positions without duplicates.
  std::vector<int> bookmarks = selected_;
  std::sort(bookmarks.begin(), bookmarks.end());
  bookmarks.erase(std::unique(bookmarks.begin(), bookmarks.end()), bookmarks.end());
  const SourceOutcome out = source_->RemoveRows(bookmarks);
  // Cleared before Rebind, which would otherwise keep these positions selected although other rows
  // have moved into them. Rebind runs after a failure too, so the grid shows what the source then
  // holds.
  selected_.clear();
  selectionAnchor_.reset();  // Rebind clears the rest
  Rebind();
  if (!out.ok) Say(out.message.isEmpty() ? LayerTextOf(LayerText::RowsNotDeleted) : out.message);
  return out.ok;
}

// ---- the user's input ---------------------------------------------------------------------------------------

void DataGridModel::KeepCellEdit(int col, const QVariant& value) {
  const DataKind kind = Column(col).kind;
  const QVariant old = Cell(col);
  // Compared as typed values: 5 entered over a stored text 5 in a Long column is no change and
  // raises no event.
  if (Typed(value, kind) == old) return;
  if (!edit_) {
    const DataRow* cells = RowCells(currentRow_);
    edit_ = cells ? *cells : DataRow(static_cast<std::size_t>(ColumnCount()));
  }
  // Kept in its raw form for a cancel. The new value is written before CellUpdating is raised, so
  // the handler reads it through Cell and gets the old one as an argument.
  const QVariant oldRaw = (*edit_)[static_cast<std::size_t>(col)];
  (*edit_)[static_cast<std::size_t>(col)] = value;
  bool cancel = false;
  if (events_) events_->CellUpdating(col, old, cancel);
  if (!edit_) return;  // the handler read the rows again
  // A cancel restores this cell alone. changed_ keeps its state, so earlier changes in the row
  // stay pending.
  if (cancel)
    (*edit_)[static_cast<std::size_t>(col)] = oldRaw;
  else
    changed_ = true;
  NotifyRow(currentRow_);
  NotifyState();
}

bool DataGridModel::UserCommitCell(const QString& typed) {
  const int col = currentCol_;
  // True lets the editor close, here because nothing can be stored. False comes only from text
  // that does not fit the column; a change cancelled by the CellUpdating handler still returns
  // true.
  if (!CanEdit(col)) return true;
  const std::optional<QVariant> value = ParseTyped(WithoutRefused(typed), Column(col));
  if (!value) {
    bool handled = false;
    if (events_) events_->EditNotStored(col, typed, handled);
    if (!handled) Say(RefusalText(col, typed));
    return false;
  }
  KeepCellEdit(col, *value);
  return true;
}

bool DataGridModel::UserToggleCheck() {
  const int col = currentCol_;
  if (!CanEdit(col) || Column(col).style != DataCellStyle::CheckBox) return false;
  // Read as Boolean whatever the column's kind. An unset cell counts as unticked, so its first
  // toggle ticks it.
  const QVariant old = Typed(Cell(col), DataKind::Boolean);
  KeepCellEdit(col, QVariant(!(old.isValid() && old.toBool())));
  return true;
}

void DataGridModel::UserTyped() {
  if (CanEdit(currentCol_) && events_) events_->CellContentChanged();
}

bool DataGridModel::UserSelectRow(int bookmark, bool add, bool extend) {
  if (bookmark < 0 || bookmark >= count_) return false;
  std::vector<int> selection;
  // The anchor stays put while a run is extended: after a click on 3, Shift on 6 selects 3 to 6,
  // and Shift on 1 then selects 1 to 3. Without an anchor, Shift is passed over and the other
  // cases apply.
  if (extend && selectionAnchor_) {
    const int from = std::min(*selectionAnchor_, bookmark);
    const int to = std::max(*selectionAnchor_, bookmark);
    for (int b = from; b <= to; ++b) selection.push_back(b);
  } else if (add) {
    selection = selected_;
    if (const auto it = std::find(selection.begin(), selection.end(), bookmark); it != selection.end())
      selection.erase(it);
    else
      selection.push_back(bookmark);
    selectionAnchor_ = bookmark;
  } else {
    selection = {bookmark};
    selectionAnchor_ = bookmark;
  }
  return ApplySelection(std::move(selection));
}

void DataGridModel::UserClickButton(int row, int col) {
  // When the row being left cannot be stored the move fails and the click is not reported, so the
  // handler finds the button's cell current.
  if (MoveTo(row, col) && events_) events_->CellButtonClicked();
}

void DataGridModel::UserClickHeading(int col) {
  if (events_) events_->ColumnHeadingClicked(col);
}

void DataGridModel::UserClickGroupHeading(int group) {
  if (events_) events_->GroupHeadingClicked(group);
}

bool DataGridModel::LeaveFocus() {
  bool cancel = false;
  // The handler is asked before the row is stored, so its refusal leaves the edit pending. A store
  // that fails keeps the focus as well.
  if (events_) events_->FocusLeaving(cancel);
  if (cancel) return false;
  return Update();
}

void DataGridModel::GainFocus() {
  if (events_) events_->FocusGained();
}

// Shared by ParseTyped and RefusalText, so the message states the same limits as the check. A
// column's own rule replaces the defaults below.
NumberRule DataGridModel::NumberRuleOf(const DataColumn& column) {
  if (column.rule) return *column.rule;
  // A whole number within 32 bits; a single within the number fields' own
  // range, with no more decimals than a single keeps.
  if (column.kind == DataKind::Long) return {INT_MIN, INT_MAX, 0, true};
  return {-999999999.0, 999999999.0, 7, true};
}

QString DataGridModel::RefusalText(int col, const QString& typed) const {
  const DataKind kind = Column(col).kind;
  QString takes;
  switch (kind) {
    case DataKind::Long:
    case DataKind::Single:
      takes = RuleText(NumberRuleOf(Column(col)), kind == DataKind::Long, locale_.decimalPoint());
      if (kind == DataKind::Single)
        takes += QLatin1Char(' ') + LayerTextOf(LayerText::DecimalSeparator).arg(locale_.decimalPoint());
      break;
    case DataKind::Boolean: takes = LayerTextOf(LayerText::OneOrZero); break;
    case DataKind::Text: break;
  }
  const QString caption = Column(col).caption.trimmed();
  QString refused = LayerTextOf(LayerText::TypedRefused).arg(typed);
  // A Text column has no rule to state, so takes is empty and the message holds only the refused
  // text.
  if (!takes.isEmpty()) refused += QLatin1Char(' ') + takes;
  return CaptionedText(caption, refused);
}

void DataGridModel::Say(const QString& text) const {
  ShowMessage(text, listener_ ? listener_->MessageTitle() : QString(), MessageButtons::Ok, MessageIcon::Error);
}

// ---- notifications to the widget -------------------------------------------------------------------------------

void DataGridModel::NotifyReset() {
  // Without a listener the model goes on working unseen; DataGrid's destructor relies on this when
  // it sets null.
  if (listener_) listener_->Reset();
}
void DataGridModel::NotifyRow(int row) {
  if (listener_) listener_->RowChanged(row);
}
void DataGridModel::NotifyState() {
  if (listener_) listener_->StateChanged();
}

}  // namespace hv::widgets
