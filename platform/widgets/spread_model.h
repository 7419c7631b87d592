// The spreadsheet grid without its window: a table of cells numbered from 1,
// with a heading row 0, the cells' kinds, values and looks, hidden columns and
// rows, column widths, the selection of blocks and the active cell, sorting,
// the clipboard text and the rows an export writes. Every decision the grid
// makes lives here; the widget (spread_grid.h) draws this state and hands the
// user's mouse and keys to it.
//
// Addressing: columns 1 to MaxCols and rows 1 to MaxRows; row 0 holds the
// column headings, shown in the heading band when it is on and otherwise an
// ordinary row the program may write. A cell outside the table is refused
// (kBadIndex) and changes nothing; reading one answers an empty cell.
//
// Notifications go to a SpreadEvents sink (none: nothing is raised). They are
// raised for the user's actions that the widget hands over (the User...
// members below), not for the program's own calls.
#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "base/status.h"
#include "platform/widgets/number_display.h"

namespace hv::widgets {

// A column or row number that stands for all columns or all rows in a block.
inline constexpr int kAllCells = -1;

// A rectangle of cells from (col1, row1) to (col2, row2), both included. A
// whole row is (kAllCells, r, kAllCells, r); a whole column (c, kAllCells, c,
// kAllCells); everything (kAllCells, kAllCells, kAllCells, kAllCells).
struct SpreadBlock {
  int col1 = kAllCells;
  int row1 = kAllCells;
  int col2 = kAllCells;
  int row2 = kAllCells;
  friend bool operator==(const SpreadBlock&, const SpreadBlock&) = default;
};

// What a cell holds and how a number in it is shown.
enum class CellKind : quint8 {
  Float,    // a number shown with the cell's decimals
  Integer,  // a number shown as a whole number
  Text,     // static text; a number written into it shows in its shortest form
};
enum class HAlign : quint8 { General, Left, Centre, Right };  // General: numbers right, texts left
enum class VAlign : quint8 { Top, Centre, Bottom };

// Sides of a cell's solid border, added up.
namespace border {
inline constexpr quint8 Left = 1;
inline constexpr quint8 Top = 2;
inline constexpr quint8 Right = 4;
inline constexpr quint8 Bottom = 8;
inline constexpr quint8 All = Left | Top | Right | Bottom;
}  // namespace border

// A colour as the suite stores it, 0x00BBGGRR (RGB(r, g, b) of the forms).
constexpr quint32 Rgb(int r, int g, int b) {
  return static_cast<quint32>(r & 0xFF) | static_cast<quint32>(g & 0xFF) << 8 | static_cast<quint32>(b & 0xFF) << 16;
}

// A cell's value: nothing, a number or a text.
using SpreadValue = std::variant<std::monostate, double, QString>;
// What sorting compares in place of a cell's value, when the host gives one.
using SortKey = std::variant<double, QString>;

// How a cell shows what it holds; a table's cells share a handful of these.
struct SpreadLooks {
  CellKind kind = CellKind::Float;
  qint8 decimals = 2;
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Centre;
  quint8 borders = 0;
  bool locked = false;
  // Colours, kNoColour for the grid's own.
  quint32 back = kNoColour;
  quint32 fore = kNoColour;
  static constexpr quint32 kNoColour = 0xFFFFFFFFu;
  friend bool operator==(const SpreadLooks&, const SpreadLooks&) = default;
};

struct SpreadCell : SpreadLooks {
  SpreadValue value;
};

// Whether a drag is entering the grid, moving over it or leaving it.
enum class DragState { Enter, Over, Leave };

class SpreadEvents {
 public:
  virtual ~SpreadEvents() = default;
  // The user selected a block (a whole column by its heading, a whole row by
  // its number, or cells by dragging), reported with the kAllCells markers.
  virtual void BlockSelected(int /*col1*/, int /*row1*/, int /*col2*/, int /*row2*/) {}
  // A click on a cell; row 0 is the heading band, column 0 the row numbers.
  virtual void Clicked(int /*col*/, int /*row*/) {}
  virtual void DoubleClicked(int /*col*/, int /*row*/) {}
  // The active cell is about to move; a handler that sets `cancel` keeps it.
  virtual void ActiveCellMoving(int /*col*/, int /*row*/, int /*newCol*/, int /*newRow*/, bool& /*cancel*/) {}
  // Raised by the widget: buttons and shift state as in key_codes.h, the
  // point in the grid's own pixels.
  virtual void MouseDown(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
  virtual void MouseMove(int /*button*/, int /*shift*/, int /*x*/, int /*y*/) {}
  // Something dragged over the grid: the source's name (drag_source.h).
  virtual void DragOver(const QString& /*source*/, DragState /*state*/) {}
};

// What the widget is told after a change, so that it shows it.
class SpreadListener {
 public:
  virtual ~SpreadListener() = default;
  // The shape or the order of the rows changed: show everything afresh.
  virtual void Reset() = 0;
  // Values or looks of the cells of a block (no kAllCells markers) changed.
  virtual void CellsChanged(const SpreadBlock& block) = 0;
  // Widths or hidden states of columns, hidden states of rows.
  virtual void LayoutChanged() = 0;
  // The selection or the active cell.
  virtual void SelectionChanged() = 0;
};

// What an export writes of the table: the header row first or not, hidden
// columns or not. Hidden rows are always written.
struct ExportOptions {
  bool headerRow = false;
  bool hiddenColumns = false;
};

// One cell for a workbook: a number with the decimals shown (-1: shown in its
// shortest form), a text, or nothing.
struct SheetCell {
  SpreadValue value;
  int decimals = -1;
};
using SheetRows = std::vector<std::vector<SheetCell>>;

class SpreadModel {
 public:
  explicit SpreadModel(hv::display::NumberSeparators separators = {});

  void SetEvents(SpreadEvents* events) { events_ = events; }
  SpreadEvents* Events() const { return events_; }
  void SetListener(SpreadListener* listener) { listener_ = listener; }
  void SetSeparators(hv::display::NumberSeparators separators);

  // ---- shape ----------------------------------------------------------------
  int MaxCols() const { return cols_; }
  int MaxRows() const { return static_cast<int>(rows_.size()) - 1; }
  // Shrinking drops the cells beyond, growing adds empty ones; negative counts
  // are taken as 0. The selection and the active cell are kept inside.
  void SetMaxCols(int count);
  void SetMaxRows(int count);
  // An empty row before `row` (1 to MaxRows + 1); the rows below move down.
  [[nodiscard]] hv::Status InsertRow(int row);
  // Removes row `row` (1 to MaxRows); the rows below move up.
  [[nodiscard]] hv::Status DeleteRow(int row);

  // ---- cells (row 0: headings) ---------------------------------------------
  [[nodiscard]] hv::Status SetNumber(int col, int row, double value);
  [[nodiscard]] hv::Status SetText(int col, int row, const QString& text);
  [[nodiscard]] hv::Status Clear(int col, int row);
  // The sort key of a cell; none compares the value again.
  [[nodiscard]] hv::Status SetSortKey(int col, int row, std::optional<SortKey> key);

  // A cell; an empty cell outside the table. Made from the compact form the
  // table keeps, so it is a copy.
  SpreadCell Cell(int col, int row) const;
  SpreadValue Value(int col, int row) const;
  std::optional<SortKey> SortKeyOf(int col, int row) const;
  // The text the cell shows: numbers through the suite's number display.
  QString Text(int col, int row) const;
  static QString TextOf(const SpreadCell& cell, const hv::display::NumberSeparators& separators);

  // ---- looks, on a block (markers allowed) ----------------------------------
  [[nodiscard]] hv::Status SetKind(const SpreadBlock& block, CellKind kind, int decimals = 0);
  [[nodiscard]] hv::Status SetAlignment(const SpreadBlock& block, HAlign h, VAlign v);
  [[nodiscard]] hv::Status SetBackColour(const SpreadBlock& block, quint32 colour);
  [[nodiscard]] hv::Status SetForeColour(const SpreadBlock& block, quint32 colour);
  // Sets the given sides' solid borders; the other sides keep theirs.
  [[nodiscard]] hv::Status SetBorders(const SpreadBlock& block, quint8 sides);
  [[nodiscard]] hv::Status SetLocked(const SpreadBlock& block, bool locked);

  // ---- columns and rows -----------------------------------------------------
  [[nodiscard]] hv::Status SetColumnHidden(int col, bool hidden);
  bool ColumnHidden(int col) const;
  [[nodiscard]] hv::Status SetRowHidden(int row, bool hidden);
  bool RowHidden(int row) const;
  // Widths in twips; a new column has kDefaultWidth.
  static constexpr double kDefaultWidth = 1200.0;
  [[nodiscard]] hv::Status SetColumnWidth(int col, double twips);
  double ColumnWidth(int col) const;
  // A text's width, as the widget measures it with its font.
  using Measure = std::function<double(const QString& text)>;
  // The largest `measure` of the shown texts of column `col`, its heading and
  // hidden rows included; 0 for an empty column or one outside the table.
  double WidestTextWidth(int col, const Measure& measure) const;

  // ---- sorting --------------------------------------------------------------
  // Moves whole rows 1 to MaxRows (cells, looks, hidden states, sort keys) into
  // the order of column `col`: a cell's sort key when it has one, else numbers
  // by value and texts without regard to letter case, then by their exact
  // text; numbers come before texts. Empty cells go last in both directions,
  // and rows with equal keys keep their order.
  [[nodiscard]] hv::Status Sort(int col, bool ascending);
  // The same in three steps, so that a long list is ordered apart from the
  // window: the keys of column `col` are taken from the model (none for a
  // column outside the table), ordered on any thread, and the rows moved
  // into that order. The order lists each row 1 to MaxRows once, the one
  // that comes first first; it is none once `stopped` answers true (asked
  // now and then).
  struct ColumnKeys;
  std::optional<ColumnKeys> KeysOf(int col) const;
  static std::optional<std::vector<int>> OrderOf(const ColumnKeys& keys, bool ascending,
                                                 const std::function<bool()>& stopped = {});
  [[nodiscard]] hv::Status Reorder(const std::vector<int>& order);

  // ---- a table made apart -----------------------------------------------------
  // Exchanges the tables of this model and `other` (cells, rows, columns and
  // their widths and hidden states); each keeps its events, listener and
  // separators, and its selection inside the table it now holds. A table
  // made on a job, in a model of its own, comes into a grid shown this way.
  void ExchangeTable(SpreadModel& other);
  const hv::display::NumberSeparators& Separators() const { return separators_; }

  // ---- selection --------------------------------------------------------------
  const std::vector<SpreadBlock>& SelectedBlocks() const { return blocks_; }
  bool IsBlockSelected() const { return !blocks_.empty(); }
  // Replaces the selection with one block; a block reaching outside the table
  // is refused.
  [[nodiscard]] hv::Status SelectBlock(const SpreadBlock& block);
  void ClearSelection();
  // Every cell, the heading row included: columns 1 to MaxCols, rows 0 to MaxRows.
  void SelectAll();
  // The row when the selection is exactly one whole row: one block whose
  // columns stand for all columns and whose first and last row are one real row.
  std::optional<int> SelectedWholeRow() const;
  // Whether the cell lies in a selected block.
  bool IsSelected(int col, int row) const;

  int ActiveCol() const { return activeCol_; }
  int ActiveRow() const { return activeRow_; }
  [[nodiscard]] hv::Status SetActiveCell(int col, int row);

  // The shown texts of the first selected block (hidden columns and rows left
  // out), a tab between cells and a line end after each row; empty without a
  // selection. Markers stand for columns 1 to MaxCols and rows 1 to MaxRows.
  QString CopyText() const;

  // The table as a workbook holds it: rows 1 to MaxRows, after row 0 when
  // `headerRow`; each row has the columns in order, hidden ones only when asked.
  SheetRows ExportRows(const ExportOptions& options) const;

  // ---- the user's actions (raised as notifications) --------------------------
  // A press on a cell: moves the active cell there (ActiveCellMoving may keep
  // it) and begins a new block there; with `extend` the block runs from the
  // active cell instead, with `add` it is added to the blocks selected.
  void UserPressCell(int col, int row, bool extend, bool add);
  // The pointer, held down, over another cell: the block grows to it.
  void UserDragTo(int col, int row);
  // The button released: a block of more than one cell is reported.
  void UserRelease();
  // A click on a column heading or a row number: the whole column or row.
  void UserPressColumnHeading(int col, bool add);
  void UserPressRowHeading(int row, bool add);
  void UserClick(int col, int row);
  void UserDoubleClick(int col, int row);
  // The arrow keys: the active cell moves by (dCol, dRow) over shown cells.
  void UserMoveActive(int dCol, int dRow);
  // The page and end keys: the active cell moves to (col, row), kept inside
  // the table, on the nearest shown column and row from there back towards
  // the active cell (or else beyond it).
  void UserMoveActiveTo(int col, int row);

 private:
  // A list of a million rows is held in a small multiple of what its
  // values take: a cell keeps its number and an index into the model's
  // looks (cells share a handful of them), a row the few texts it holds.
  enum class Holds : quint8 { Nothing, Number, Text };
  struct StoredCell {
    double number = 0.0;
    quint32 looks = 0;  // index in looks_
    Holds holds = Holds::Nothing;
  };
  struct Row {
    std::vector<StoredCell> cells;  // index col - 1
    std::vector<std::pair<int, QString>> texts;  // of the cells that hold one
    std::vector<std::pair<int, SortKey>> sortKeys;
    bool hidden = false;
  };
  static SpreadCell CellOf(const Row& row, int col, const std::vector<SpreadLooks>& looks);
  static void Put(Row& row, int col, SpreadValue value);
  quint32 LooksIndex(const SpreadLooks& looks);
  struct Column {
    double width = kDefaultWidth;
    bool hidden = false;
  };

  bool ValidCell(int col, int row) const;
  bool ValidBlock(const SpreadBlock& block) const;
  // The block with its markers replaced by real bounds: all columns are 1 to
  // MaxCols, all rows 1 to MaxRows (the heading row only when named).
  SpreadBlock Bounds(const SpreadBlock& block) const;
  template <class F>
  hv::Status ForBlock(const SpreadBlock& block, F&& change);
  void ClampSelection();
  void SelectFromUser(const SpreadBlock& block, bool add);
  bool MoveActive(int col, int row);
  void NotifyCells(const SpreadBlock& block);
  void NotifyReset();
  void NotifyLayout();
  void NotifySelection();

  hv::display::NumberSeparators separators_;
  SpreadEvents* events_ = nullptr;
  SpreadListener* listener_ = nullptr;
  int cols_ = 0;
  std::vector<Row> rows_;  // rows_[0] is the heading row
  std::vector<SpreadLooks> looks_{SpreadLooks{}};  // looks_[0]: a new cell's
  std::vector<Column> columns_;
  std::vector<SpreadBlock> blocks_;
  int activeCol_ = 1;
  int activeRow_ = 1;
  // The cell where the user's block began while the button is held.
  std::optional<std::pair<int, int>> anchor_;
  bool dragged_ = false;
};

// The keys Sort compares of one column, row by row: what an order is made of
// apart from the model.
struct SpreadModel::ColumnKeys {
  struct Entry {
    int rank = 2;  // 0 numbers, 1 texts, 2 nothing
    double number = 0.0;
    int text = -1;  // index in `texts`
  };
  std::vector<Entry> rows;  // rows 1 to MaxRows
  std::vector<QString> texts;
};

}  // namespace hv::widgets
