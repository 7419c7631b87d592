// The data grid without its window: columns and column groups, rows read on
// demand from a row source, the current cell, the row being edited and its
// commit, the selection of rows, style sets and every notification of the
// edit cycle. The widget (data_grid.h) draws this state and hands the user's
// input to the User... members.
//
// Rows are addressed by their bookmark, the row's position from 0 among the
// source's rows; the new-row line (when adding is allowed) stands after the
// last row, at position RowCount(), and has no bookmark.
//
// Cell values are QVariants: an invalid QVariant is "no value", distinct from
// an empty text, 0 and false; a cell the user empties holds no value. What a
// row source or AddItem gives is kept as given (a display format changes only
// what is shown) and read per column kind: Boolean from "-1", "1" (true), "0"
// (false) and "" (no value); numbers from their C-locale text ("1.5").
// Typing is read in the user's regional format (SetLocale).
//
// The grid's own prompts and messages (a failed write, the delete question
// when a handler leaves it on, a value the handler left unhandled) go through
// the shared presenter.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/status.h"
#include "platform/widgets/field_rules.h"

namespace hv::widgets {

enum class DataKind { Text, Boolean, Long, Single };
enum class DataCellStyle { Plain, EditButton, CheckBox, DropDown };

struct DataColumn {
  QString name{};
  QString caption{};
  DataKind kind = DataKind::Text;
  QString format{};  // "0", "0.00", "0.000"; empty shows the value as it is
  int width = 1200;  // twips
  bool visible = true;
  bool locked = false;
  DataCellStyle style = DataCellStyle::Plain;
  QStringList items{};  // the values of a drop-down list
  Qt::Alignment alignment = Qt::AlignLeft;
  // What a number column takes where it takes less than its kind holds (a
  // percentage from 0 to 100 with 3 decimals); none: what the kind holds.
  std::optional<NumberRule> rule{};
};

// A caption band over the headings of the columns first .. first + count - 1.
struct ColumnGroup {
  QString caption{};
  bool visible = true;
  int first = 0;
  int count = 0;
};

// Colours a style set gives a cell, 0x00BBGGRR; kNoColour keeps the grid's.
struct StyleSet {
  static constexpr quint32 kNoColour = 0xFFFFFFFFu;
  quint32 back = kNoColour;
  quint32 fore = kNoColour;
};

using DataRow = std::vector<QVariant>;

// A source's answer: success, or failure with the message the grid shows.
struct [[nodiscard]] SourceOutcome {
  bool ok = true;
  QString message;
};

struct SourceRows {
  bool ok = true;
  QString message;
  std::vector<std::pair<int, DataRow>> rows;  // bookmark and cells, in reading order
};

// Where the rows of a data grid come from and go to.
class DataRowSource {
 public:
  virtual ~DataRowSource() = default;
  virtual int RowCount() const = 0;
  // Up to `capacity` rows: forward from the row after `start` (none: from the
  // first row), or backward from the row before it (none: from the last row).
  virtual SourceRows ReadRows(std::optional<int> start, bool forward, int capacity) = 0;
  // Stores the changed row `bookmark`.
  virtual SourceOutcome WriteRow(int bookmark, const DataRow& cells) = 0;
  // Stores the new-row line's row as a new last row; `cells` comes back as
  // stored (a new identifier in it, for example).
  virtual SourceOutcome AddRow(DataRow& cells) = 0;
  // Removes the rows of `bookmarks` (ascending), from the highest position down.
  virtual SourceOutcome RemoveRows(const std::vector<int>& bookmarks) = 0;
};

// The positions a read of up to `capacity` rows covers in a source of `count`
// rows whose bookmarks are their positions, in reading order: forward from the
// row after `start` (none: from the first row), or backward from the row
// before it (none: from the last row).
std::vector<int> PositionsToRead(std::optional<int> start, bool forward, int capacity, int count);

// The grid's own storage: rows added from tab-separated texts.
class OwnRows : public DataRowSource {
 public:
  // One row from `text`, one field per column in order, split at tabs; an
  // empty or missing field holds no value.
  void Add(const QString& text, int columns);
  void Clear() { rows_.clear(); }
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  SourceRows ReadRows(std::optional<int> start, bool forward, int capacity) override;
  SourceOutcome WriteRow(int bookmark, const DataRow& cells) override;
  SourceOutcome AddRow(DataRow& cells) override;
  SourceOutcome RemoveRows(const std::vector<int>& bookmarks) override;

 private:
  std::vector<DataRow> rows_;
};

// The notifications; by-reference flags may be set by the handler. Handlers
// may read and write the current row's cells and call the grid's members.
class DataGridEvents {
 public:
  virtual ~DataGridEvents() = default;
  // A typed value is about to be kept: the new value is already readable in
  // the current row; `cancel` puts `oldValue` back.
  virtual void CellUpdating(int /*col*/, const QVariant& /*oldValue*/, bool& /*cancel*/) {}
  // The changed current row is about to be stored; `cancel` keeps it in editing.
  virtual void RowUpdating(bool& /*cancel*/) {}
  // Typed text that the column cannot hold (no number in a number column);
  // the edit stays open. Unless `handled`, the grid says so itself.
  virtual void EditNotStored(int /*col*/, const QString& /*text*/, bool& /*handled*/) {}
  // The current cell moved: the previous row (none before the first move and
  // for the new-row line) and column.
  virtual void CurrentCellMoved(std::optional<int> /*previousRow*/, int /*previousCol*/) {}
  // A row was read for showing; SetLoadingCellStyle gives its cells styles.
  virtual void RowLoaded(int /*bookmark*/) {}
  // The selected rows are about to be deleted; `prompt` (on at first) asks
  // the grid's own question.
  virtual void RowsDeleting(bool& /*cancel*/, bool& /*prompt*/) {}
  // The selection is about to change; SelectedRows() already answers the new
  // one, and `cancel` puts the old one back.
  virtual void SelectionChanging(bool& /*cancel*/) {}
  virtual void CellButtonClicked() {}
  // The user typed in the current cell (the program's writes do not raise it).
  virtual void CellContentChanged() {}
  virtual void ColumnHeadingClicked(int /*col*/) {}
  virtual void GroupHeadingClicked(int /*group*/) {}
  // The focus is about to leave the grid; `cancel` keeps it there.
  virtual void FocusLeaving(bool& /*cancel*/) {}
  virtual void FocusGained() {}
  // Rows could not be read from the source.
  virtual void ReadFailed(const QString& /*message*/) {}
  // Raised by the widget: buttons and shift state as in key_codes.h, the
  // point in the grid's own pixels.
  virtual void MouseDown(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
  virtual void MouseMove(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
};

// What the widget is told after a change.
class DataGridListener {
 public:
  virtual ~DataGridListener() = default;
  // Columns, groups, the row count or the rows read changed.
  virtual void Reset() = 0;
  // The cells or looks of one row (a position) changed.
  virtual void RowChanged(int row) = 0;
  // The current cell, the selection or the editing state changed.
  virtual void StateChanged() = 0;
  // The title of the grid's own messages: that of the window the grid stands
  // in, as the window's other messages have.
  virtual QString MessageTitle() const { return QString(); }
};

class DataGridModel {
 public:
  DataGridModel();
  DataGridModel(const DataGridModel&) = delete;
  DataGridModel& operator=(const DataGridModel&) = delete;

  void SetEvents(DataGridEvents* events) { events_ = events; }
  DataGridEvents* Events() const { return events_; }
  void SetListener(DataGridListener* listener) { listener_ = listener; }
  // The format typed numbers are read in and shown numbers are written in.
  void SetLocale(const QLocale& locale);
  const QLocale& Locale() const { return locale_; }

  // ---- columns, groups, styles --------------------------------------------------
  void SetColumns(std::vector<DataColumn> columns);
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  const DataColumn& Column(int col) const { return columns_.at(static_cast<std::size_t>(col)); }
  [[nodiscard]] hv::Status SetColumnCaption(int col, const QString& caption);
  [[nodiscard]] hv::Status SetColumnVisible(int col, bool visible);
  [[nodiscard]] hv::Status SetColumnWidth(int col, int twips);
  void SetGroups(std::vector<ColumnGroup> groups);
  int GroupCount() const { return static_cast<int>(groups_.size()); }
  const ColumnGroup& Group(int group) const { return groups_.at(static_cast<std::size_t>(group)); }
  [[nodiscard]] hv::Status SetGroupCaption(int group, const QString& caption);
  [[nodiscard]] hv::Status SetGroupVisible(int group, bool visible);
  // Whether the column shows: its own flag and that of its group.
  bool ColumnShown(int col) const;
  void AddStyleSet(const QString& name, const StyleSet& style);
  // The style set drawing the current row (none: an empty name).
  void SetCurrentRowStyle(const QString& name);

  // ---- rows -------------------------------------------------------------------------
  // The rows come from `source` (not owned); none: the grid's own storage.
  void SetRowSource(DataRowSource* source);
  // Own storage only (else kWrongKind): a row from a tab-separated text, and
  // removing every row.
  [[nodiscard]] hv::Status AddItem(const QString& text);
  [[nodiscard]] hv::Status RemoveAll();
  // The source's row count is read again and every row will be read afresh;
  // a pending edit is dropped.
  void Rebind();
  int RowCount() const { return count_; }
  // Rows on screen: the rows and, when adding is allowed, the new-row line.
  int LineCount() const { return count_ + (allowAddNew_ ? 1 : 0); }

  void SetAllowUpdate(bool allow);
  void SetAllowAddNew(bool allow);
  void SetAllowDelete(bool allow);
  bool AllowUpdate() const { return allowUpdate_; }
  bool AllowAddNew() const { return allowAddNew_; }
  bool AllowDelete() const { return allowDelete_; }
  // Characters that typing never enters (the apostrophe for the catalogue).
  void SetRefusedCharacters(const QString& characters) { refused_ = characters; }
  // `typed` without the refused characters.
  QString WithoutRefused(const QString& typed) const;
  // What a refused cell says: the column's caption, the text, what it takes.
  QString RefusalText(int col, const QString& typed) const;
  // What a number column takes: its own rule, or what its kind holds.
  static NumberRule NumberRuleOf(const DataColumn& column);

  // ---- cells of any row -----------------------------------------------------------
  // Read from the source when the row was not read yet. Out of range: no value.
  QVariant CellValue(int row, int col);
  // The cell as a text: a given text as it is, a value in its C-locale form,
  // "1"/"0" for Booleans, empty for no value.
  QString CellText(int row, int col);
  // The text shown: numbers with the column's display format in the user's
  // format; a check box shows none.
  QString DisplayText(int row, int col);
  // The colours of the cell's style set, with the current-row style over it.
  StyleSet CellLook(int row, int col);
  QString CellStyleName(int row, int col);
  // In RowLoaded only: gives a cell of the row being loaded a style set by
  // name (kWrongKind otherwise, kUnknownName for a style not added).
  [[nodiscard]] hv::Status SetLoadingCellStyle(int col, const QString& style);
  // Reads the last rows backward from the end and makes the last row current.
  bool MoveLast();

  // ---- the current row -------------------------------------------------------------
  int CurrentRow() const { return currentRow_; }
  int CurrentCol() const { return currentCol_; }
  bool IsAddRow() const { return allowAddNew_ && currentRow_ == count_; }
  std::optional<int> CurrentBookmark() const;
  // Whether the current row holds a change not stored yet.
  bool IsRowChanged() const { return changed_; }
  QVariant Cell(int col);
  QString CellText(int col) { return CellText(currentRow_, col); }
  // A program write into the current row: marks it changed.
  [[nodiscard]] hv::Status SetCell(int col, const QVariant& value);
  // Makes (row, col) current; leaving a changed row stores it first, and a
  // refused store keeps the current cell. False when it stayed.
  bool MoveTo(int row, int col);
  // Stores the pending edit: RowUpdating, then the source's write or add.
  // False when it was refused or failed (the row stays in editing).
  bool Update();
  // Drops the pending edit of the current row.
  void CancelUpdate();
  // Whether the user may change the current row's cell of `col`.
  bool CanEdit(int col) const;

  // ---- selection ---------------------------------------------------------------------
  const std::vector<int>& SelectedRows() const { return selected_; }
  bool IsRowSelected(int bookmark) const;
  // Each raises SelectionChanging; false when the handler cancelled.
  bool SelectAll();
  bool ClearSelection();
  bool AddSelection(int bookmark);
  // Deletes the selected rows through the source (RowsDeleting first). False
  // when nothing was deleted.
  bool DeleteSelected();

  // ---- the user's input -------------------------------------------------------------------
  // The editor's text for the current cell is to be kept. False when it
  // cannot be held (EditNotStored was raised): the editor stays open.
  bool UserCommitCell(const QString& typed);
  // A click or Space on a check-box cell of the current row.
  bool UserToggleCheck();
  void UserTyped();
  // A click on a row's selector: that row alone, or added or removed with
  // `add`, or the rows from the last one clicked with `extend`.
  bool UserSelectRow(int bookmark, bool add, bool extend);
  void UserClickButton(int row, int col);
  void UserClickHeading(int col);
  void UserClickGroupHeading(int group);
  // The focus is leaving: FocusLeaving, then the pending row is stored. False
  // when the focus must stay.
  bool LeaveFocus();
  void GainFocus();

 private:
  struct Loaded {
    DataRow cells;
    std::vector<QString> styles;
  };

  Loaded* Load(int row);
  // Keeps the rows a source read, raising RowLoaded for each new one.
  void Store(SourceRows read);
  const DataRow* RowCells(int row);
  QVariant Typed(const QVariant& raw, DataKind kind) const;
  std::optional<QVariant> ParseTyped(const QString& typed, const DataColumn& column) const;
  QString TextOf(const QVariant& raw) const;
  bool ApplySelection(std::vector<int> selection);
  void SetSelected(std::vector<int> selection);
  void KeepCellEdit(int col, const QVariant& value);
  void Say(const QString& text) const;
  void NotifyReset();
  void NotifyRow(int row);
  void NotifyState();

  DataGridEvents* events_ = nullptr;
  DataGridListener* listener_ = nullptr;
  QLocale locale_;
  std::vector<DataColumn> columns_;
  std::vector<ColumnGroup> groups_;
  std::map<QString, StyleSet> styles_;
  QString currentRowStyle_;
  OwnRows own_;
  DataRowSource* source_ = &own_;
  int count_ = 0;
  std::unordered_map<int, Loaded> loaded_;
  bool readFailed_ = false;
  std::optional<int> loading_;  // the row whose RowLoaded is running
  bool allowUpdate_ = true;
  bool allowAddNew_ = false;
  bool allowDelete_ = false;
  QString refused_;
  int currentRow_ = 0;
  int currentCol_ = 0;
  std::optional<DataRow> edit_;
  bool changed_ = false;
  std::vector<int> selected_;
  std::vector<bool> selectedMask_;  // by bookmark, for drawing
  std::optional<int> selectionAnchor_;
};

}  // namespace hv::widgets
