// The spreadsheet grid: the values-grid layout, sorting, the selection, the
// clipboard text and the widths, on the model as plain code; the header bands,
// the mouse and a picture on the widget.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QMimeData>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/widgets/drag_source.h"
#include "platform/widgets/spread_grid.h"
#include "platform/widgets/spread_model.h"
#include "tests/support/picture_check.h"

namespace hv::widgets {
namespace {

using ::testing::ElementsAre;

constexpr quint32 kLightYellow = Rgb(255, 255, 192);
constexpr quint32 kWhite = Rgb(255, 255, 255);
constexpr quint32 kGrey = Rgb(128, 128, 128);
constexpr quint32 kSilver = Rgb(192, 192, 192);

// Every notification, as text, in order.
class Recorder : public SpreadEvents {
 public:
  // Grows until a test clears it; tests with several phases clear it between them so that each
  // expectation covers one action.
  std::vector<std::string> seen;
  // The answer given to each proposed move of the active cell; true keeps the cell where it is.
  bool refuseMoves = false;

  void BlockSelected(int c1, int r1, int c2, int r2) override { Add("block", {c1, r1, c2, r2}); }
  void Clicked(int col, int row) override { Add("click", {col, row}); }
  void DoubleClicked(int col, int row) override { Add("double", {col, row}); }
  // Called before the move takes place, with the old and the new cell; the model reads the answer
  // back through cancel.
  void ActiveCellMoving(int col, int row, int newCol, int newRow, bool& cancel) override {
    Add("moving", {col, row, newCol, newRow});
    cancel = refuseMoves;
  }
  // The last two arguments are left out of the text, so the expected strings do not depend on
  // them.
  void MouseDown(int button, int shift, int, int) override { Add("down", {button, shift}); }
  void DragOver(const QString& source, DragState state) override {
    // The temporary std::string lives until the whole call has ended, so the pointer from c_str()
    // is valid throughout Add.
    Add(("drag " + source.toStdString()).c_str(), {static_cast<int>(state)});
  }

 private:
  // Joins the name and the numbers with single spaces: "block" with {-1, 3, -1, 3} becomes "block
  // -1 3 -1 3".
  void Add(const char* what, std::initializer_list<int> args) {
    std::string s = what;
    for (int a : args) s += " " + std::to_string(a);
    seen.push_back(s);
  }
};

// The values grid of a rectangular grid of 4 x 3 points with both
// uniformities, laid out as the result window fills it: coordinates every 5 m
// in x and 2 m in y, value i + 10 (j + 1) at point (i, j), transversal
// uniformities over the columns and longitudinal ones over the rows.
void FillRectangularValues(SpreadModel& m) {
  // 4 x 3 points need 6 columns and 5 rows: y coordinates in column 1 and longitudinal
  // uniformities in column 6, transversal uniformities in row 1 and x coordinates in row 5.
  const int nx = 4;
  const int ny = 3;
  const int maxCols = nx + 2;
  const int maxRows = ny + 2;
  m.SetMaxCols(maxCols);
  m.SetMaxRows(maxRows);
  const SpreadBlock all{1, 1, maxCols, maxRows};
  // Settings go from the whole table to smaller blocks, and a later call overrides an earlier one
  // where they overlap. A failed ASSERT here leaves this helper but not the test that called it.
  ASSERT_TRUE(m.SetKind(all, CellKind::Float, 3).ok());
  ASSERT_TRUE(m.SetAlignment(all, HAlign::General, VAlign::Centre).ok());
  ASSERT_TRUE(m.SetKind({1, maxRows, 1, maxRows}, CellKind::Text).ok());
  ASSERT_TRUE(m.SetAlignment({1, maxRows, 1, maxRows}, HAlign::Centre, VAlign::Centre).ok());
  ASSERT_TRUE(m.SetText(1, maxRows, "Y/X").ok());
  // Also colours cell (1, 1), which turns grey further down; swapping the two calls would leave
  // that corner yellow.
  ASSERT_TRUE(m.SetBackColour({1, 1, 1, maxRows}, kLightYellow).ok());
  // Stops at column nx + 1, so the bottom right cell gets no colour; the layout test checks
  // exactly that.
  ASSERT_TRUE(m.SetBackColour({1, maxRows, nx + 1, maxRows}, kLightYellow).ok());
  ASSERT_TRUE(m.SetKind({2, 2, nx + 1, maxRows - 1}, CellKind::Float, 0).ok());
  ASSERT_TRUE(m.SetBackColour({2, 2, nx + 1, maxRows - 1}, kWhite).ok());
  ASSERT_TRUE(m.SetKind({1, 1, 1, 1}, CellKind::Text).ok());
  ASSERT_TRUE(m.SetText(1, 1, "UT %").ok());
  ASSERT_TRUE(m.SetBackColour({1, 1, 1, 1}, kGrey).ok());
  ASSERT_TRUE(m.SetKind({maxCols, 1, maxCols, 1}, CellKind::Text).ok());
  ASSERT_TRUE(m.SetText(maxCols, 1, "UL %").ok());
  ASSERT_TRUE(m.SetBackColour({maxCols, 1, maxCols, 1}, kGrey).ok());
  ASSERT_TRUE(m.SetKind({2, 1, nx + 1, 1}, CellKind::Float, 1).ok());
  ASSERT_TRUE(m.SetBackColour({2, 1, nx + 1, 1}, kSilver).ok());
  ASSERT_TRUE(m.SetKind({maxCols, 2, maxCols, maxRows - 1}, CellKind::Float, 1).ok());
  ASSERT_TRUE(m.SetBackColour({maxCols, 2, maxCols, maxRows - 1}, kSilver).ok());
  ASSERT_TRUE(m.SetBorders(all, border::All).ok());
  const double ut[] = {50.0, 51.5, 52.0, 53.25};
  for (int i = 0; i < nx; ++i) {
    ASSERT_TRUE(m.SetNumber(i + 2, maxRows, i * 5.0).ok());
    ASSERT_TRUE(m.SetNumber(i + 2, 1, ut[i]).ok());
  }
  const double ul[] = {72.5, 71.0, 70.0};
  // Rows are filled from the bottom up so that y grows upwards: row 4 is j = 0 and row 2 is j = 2.
  // Point (0, 0) puts 10 in cell (2, 4), and point (3, 2) puts 33 in cell (5, 2).
  for (int r = maxRows - 1; r >= 2; --r) {
    const int j = maxRows - 1 - r;
    ASSERT_TRUE(m.SetNumber(1, r, j * 2.0).ok());
    ASSERT_TRUE(m.SetNumber(maxCols, r, ul[j]).ok());
    for (int i = 0; i < nx; ++i) ASSERT_TRUE(m.SetNumber(i + 2, r, i + 10.0 * (j + 1)).ok());
  }
}

// Checks the filled table cell by cell, then as copied text, then after shrinking it in place.
// Later steps depend on the state the earlier ones leave.
TEST(SpreadModel, ValuesGridLayoutOfARectangularGrid) {
  SpreadModel m;
  FillRectangularValues(m);
  ASSERT_EQ(m.MaxCols(), 6);
  ASSERT_EQ(m.MaxRows(), 5);
  EXPECT_EQ(m.Text(1, 5), "Y/X");
  EXPECT_EQ(m.Cell(1, 5).back, kLightYellow);
  EXPECT_EQ(m.Cell(1, 5).hAlign, HAlign::Centre);
  EXPECT_EQ(m.Text(1, 1), "UT %");
  EXPECT_EQ(m.Cell(1, 1).back, kGrey);
  EXPECT_EQ(m.Text(6, 1), "UL %");
  EXPECT_EQ(m.Cell(6, 1).back, kGrey);
  for (int c = 2; c <= 5; ++c) EXPECT_EQ(m.Cell(c, 1).back, kSilver) << c;
  for (int r = 2; r <= 4; ++r) {
    EXPECT_EQ(m.Cell(6, r).back, kSilver) << r;
    EXPECT_EQ(m.Cell(1, r).back, kLightYellow) << r;
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(m.Cell(c, r).back, kWhite) << c << "," << r;
  }
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(m.Cell(c, r).borders, border::All) << c << "," << r;
  // The bottom cell of the UL column: bordered like every cell, nothing else.
  EXPECT_EQ(m.Cell(6, 5).back, SpreadCell::kNoColour);
  // Setting a kind, an alignment or borders gives a cell no value, so this one still holds the
  // empty alternative.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(m.Value(6, 5)));

  // Select all of the result window, then copy: the shown texts exactly.
  ASSERT_TRUE(m.SelectBlock({1, 1, m.MaxCols(), m.MaxRows()}).ok());
  EXPECT_TRUE(m.IsSelected(1, 1));
  EXPECT_TRUE(m.IsSelected(6, 5));
  // Row 0 holds the headings, and a block that starts at row 1 does not reach it.
  EXPECT_FALSE(m.IsSelected(1, 0));
  // Cells are parted by tabs and each row ends in a newline. 53.25 shown with one decimal becomes
  // 53.3, and the empty last cell leaves a tab just before the final newline.
  EXPECT_EQ(m.CopyText(),
            "UT %\t50.0\t51.5\t52.0\t53.3\tUL %\n"
            "4.000\t30\t31\t32\t33\t70.0\n"
            "2.000\t20\t21\t22\t23\t71.0\n"
            "0.000\t10\t11\t12\t13\t72.5\n"
            "Y/X\t0.000\t5.000\t10.000\t15.000\t\n");

  // A linear grid of 4 x 3 points next: 5 x 4; the rest goes.
  m.SetMaxCols(5);
  // Shrinking cuts from the right and the bottom. Cell (5, 4) lies inside the new size and keeps
  // its 13, the value of point (3, 0), while reading a cell cut off gives an empty text and not an
  // error.
  m.SetMaxRows(4);
  EXPECT_EQ(m.Text(6, 1), "");
  EXPECT_EQ(m.Text(1, 5), "");
  EXPECT_EQ(m.Text(5, 4), "13");
  EXPECT_TRUE(m.SelectedBlocks().empty());  // the block no longer fits
}

// Covers indexes past the end, column 0, and a block that is partly inside. Writing calls return a
// status, while reading a cell outside the table just gives an empty text.
TEST(SpreadModel, CellsOutsideTheTableAreRefusedAndChangeNothing) {
  SpreadModel m;
  m.SetMaxCols(2);
  m.SetMaxRows(2);
  EXPECT_EQ(m.SetNumber(3, 1, 1.0), hv::Code::DISP_E_BADINDEX);
  EXPECT_EQ(m.SetText(1, 3, "x"), hv::Code::DISP_E_BADINDEX);
  EXPECT_EQ(m.SetText(0, 1, "x"), hv::Code::DISP_E_BADINDEX);
  // Column 1 of this block exists and column 3 does not. The block is refused as a whole, which
  // the unchanged colour of cell (1, 1) shows below.
  EXPECT_EQ(m.SetBackColour({1, 1, 3, 1}, kGrey), hv::Code::DISP_E_BADINDEX);
  EXPECT_EQ(m.SelectBlock({1, -5, 1, 1}), hv::Code::DISP_E_BADINDEX);
  EXPECT_EQ(m.Sort(0, true), hv::Code::DISP_E_BADINDEX);
  EXPECT_EQ(m.DeleteRow(3), hv::Code::DISP_E_BADINDEX);
  EXPECT_EQ(m.Cell(1, 1).back, SpreadCell::kNoColour);
  EXPECT_EQ(m.Text(9, 9), "");
  // A negative count is taken as an empty table.
  m.SetMaxRows(-4);
  EXPECT_EQ(m.MaxRows(), 0);
}

TEST(SpreadModel, InsertAndDeleteARow) {
  SpreadModel m;
  m.SetMaxCols(1);
  m.SetMaxRows(2);
  ASSERT_TRUE(m.SetText(1, 1, "a").ok());
  ASSERT_TRUE(m.SetText(1, 2, "b").ok());
  // The new row goes in before row 1 and the row count grows by itself, so "a" is now in row 2 and
  // row 1 is free to be written.
  ASSERT_TRUE(m.InsertRow(1).ok());
  ASSERT_TRUE(m.SetText(1, 1, "header copy").ok());
  EXPECT_EQ(m.MaxRows(), 3);
  EXPECT_EQ(m.Text(1, 2), "a");
  // Deleting the inserted row must bring "a" and "b" back to the rows they had at the start.
  ASSERT_TRUE(m.DeleteRow(1).ok());
  EXPECT_EQ(m.Text(1, 1), "a");
  EXPECT_EQ(m.Text(1, 2), "b");
}

// 120 rows: column 1 a key with many ties, column 2 the row's first position,
// column 3 a text; every third row grey, every fifth hidden.
void FillSolutions(SpreadModel& m) {
  // Every property of a row follows from its first position i, which column 2 stores. After any
  // reordering a test can read i back and work out what the rest of the row must hold.
  m.SetMaxCols(3);
  m.SetMaxRows(120);
  ASSERT_TRUE(m.SetKind({3, kAllCells, 3, kAllCells}, CellKind::Text).ok());
  for (int i = 0; i < 120; ++i) {
    const int row = i + 1;
    // 37 leaves 2 when divided by 7, so the keys run 0, 1.0, 2.0, 3.0, 0.5, 1.5, 2.5 and repeat.
    // Seven distinct keys over 120 rows give 17 or 18 ties each.
    ASSERT_TRUE(m.SetNumber(1, row, (i * 37) % 7 * 0.5).ok());
    ASSERT_TRUE(m.SetNumber(2, row, i).ok());
    ASSERT_TRUE(m.SetText(3, row, QString("m%1").arg(i % 11)).ok());
    ASSERT_TRUE(m.SetForeColour({kAllCells, row, kAllCells, row}, i % 3 == 0 ? kGrey : Rgb(0, 0, 0)).ok());
    ASSERT_TRUE(m.SetRowHidden(row, i % 5 == 0).ok());
  }
}

TEST(SpreadModel, SortingMovesWholeRowsAndKeepsTiesInOrder) {
  SpreadModel m;
  FillSolutions(m);
  ASSERT_TRUE(m.Sort(1, false).ok());
  // Expected: keys 3.0 down to 0.0, each key's rows in their first order.
  std::vector<int> expected;
  // Keys go down while i goes up within each key. A descending sort therefore keeps ties in their
  // first order and is not the ascending result read backwards.
  for (int k = 6; k >= 0; --k)
    for (int i = 0; i < 120; ++i)
      if ((i * 37) % 7 == k) expected.push_back(i);
  std::vector<int> order;
  for (int row = 1; row <= 120; ++row) {
    // Column 2 tells which row has landed here; the key, colour, hidden state and text must all be
    // those of that same row.
    const int i = static_cast<int>(std::get<double>(m.Value(2, row)));
    order.push_back(i);
    EXPECT_EQ(std::get<double>(m.Value(1, row)), (i * 37) % 7 * 0.5);
    EXPECT_EQ(m.Cell(1, row).fore, i % 3 == 0 ? kGrey : Rgb(0, 0, 0)) << "the colour travels";
    EXPECT_EQ(m.RowHidden(row), i % 5 == 0) << "the hidden state travels";
    EXPECT_EQ(m.Text(3, row), QString("m%1").arg(i % 11));
  }
  EXPECT_EQ(order, expected);
}

// The order made apart from the model (keys taken, ordered, rows moved) is
// Sort's; an order asked to stop is none; an order that is not one of every
// row once is refused and moves nothing.
TEST(SpreadModel, AnOrderMadeApartIsSortsAndAWrongOneMovesNothing) {
  SpreadModel sorted;
  FillSolutions(sorted);
  ASSERT_TRUE(sorted.Sort(1, true).ok());
  SpreadModel m;
  FillSolutions(m);
  // Keys exist for columns 1 to 3 of this table; the heading column 0 and column 4 give none.
  const auto keys = m.KeysOf(1);
  ASSERT_TRUE(keys);
  EXPECT_FALSE(m.KeysOf(0));
  EXPECT_FALSE(m.KeysOf(4));
  // OrderOf is static and works on the keys alone, so the model takes part just in KeysOf and in
  // Reorder.
  const std::optional<std::vector<int>> order = SpreadModel::OrderOf(*keys, true);
  ASSERT_TRUE(order);
  ASSERT_TRUE(m.Reorder(*order).ok());
  for (int row = 1; row <= 120; ++row) EXPECT_EQ(m.Value(2, row), sorted.Value(2, row)) << row;
  // Stopped: a list long enough to be asked.
  SpreadModel::ColumnKeys many;
  // 7919 is prime and does not divide 200000, so the products modulo 200000 are all different and
  // well mixed. The largest product, about 1.58 thousand million, still fits a 32-bit int.
  for (int i = 0; i < 200000; ++i) many.rows.push_back({0, static_cast<double>((i * 7919) % 200000), -1});
  int asked = 0;
  // The callback says stop at its second call. Exactly two calls show that the sort asks more than
  // once and does not ask again after being told to stop.
  EXPECT_FALSE(SpreadModel::OrderOf(many, true, [&] { return ++asked == 2; }));
  EXPECT_EQ(asked, 2);
  // Orders hold row numbers from 1. The first has 119 entries for 120 rows; the second has 7 in
  // the place of 6, so 7 comes twice and 6 is missing; the third runs from 2 to 121, all different
  // but one beyond the table.
  const struct {
    const char* what;
    std::vector<int> order;
  } wrong[] = {{"short", std::vector<int>(119, 1)}, {"a row twice", [] {
                                                      std::vector<int> o(120);
                                                      for (int i = 0; i < 120; ++i) o[static_cast<std::size_t>(i)] = i + 1;
                                                      o[5] = 7;
                                                      return o;
                                                    }()},
               {"a row outside", [] {
                  std::vector<int> o(120);
                  for (int i = 0; i < 120; ++i) o[static_cast<std::size_t>(i)] = i + 2;
                  return o;
                }()}};
  for (const auto& w : wrong) {
    EXPECT_FALSE(m.Reorder(w.order).ok()) << w.what;
    // The comparison is with the sorted table, because m was already reordered above and a refused
    // order must leave it in that state.
    for (int row = 1; row <= 120; ++row) EXPECT_EQ(m.Value(2, row), sorted.Value(2, row)) << w.what;
  }
}

// A table made in a model of its own comes into a grid's model whole; each
// model keeps its sink and listener, and its selection inside its new table.
TEST(SpreadModel, ATableMadeApartIsExchangedWhole) {
  // Declared before the model that keeps its address, so it is still alive when the model is
  // destroyed.
  Recorder shown;
  SpreadModel grid;
  grid.SetEvents(&shown);
  grid.SetMaxCols(2);
  grid.SetMaxRows(5);
  // The active cell and the block sit at the far corner of the small table, so that an exchange
  // with a table of another size puts them to the test.
  ASSERT_TRUE(grid.SetActiveCell(2, 5).ok());
  ASSERT_TRUE(grid.SelectBlock({1, 4, 2, 5}).ok());
  SpreadModel made;
  FillSolutions(made);
  ASSERT_TRUE(made.SetColumnWidth(3, 2500).ok());
  ASSERT_TRUE(made.SetColumnHidden(2, true).ok());
  // Both models change: grid now holds the 3 x 120 table with its widths and hidden columns, and
  // made holds the 2 x 5 one.
  grid.ExchangeTable(made);
  EXPECT_EQ(grid.MaxCols(), 3);
  EXPECT_EQ(grid.MaxRows(), 120);
  // Row 12 was filled with i = 11, and 11 % 11 = 0 gives "m0".
  EXPECT_EQ(grid.Text(3, 12), "m0");
  EXPECT_EQ(grid.ColumnWidth(3), 2500);
  EXPECT_TRUE(grid.ColumnHidden(2));
  EXPECT_TRUE(grid.RowHidden(1));
  EXPECT_EQ(grid.Events(), &shown);
  // Row 5 also exists in the longer table, so the active row stays. The listener likewise belongs
  // to the model and does not travel with the table.
  EXPECT_EQ(grid.ActiveRow(), 5);
  EXPECT_EQ(made.MaxCols(), 2);
  EXPECT_EQ(made.MaxRows(), 5);
  EXPECT_EQ(made.Events(), nullptr);
  // The old table back: the active cell of the long one is kept inside it.
  ASSERT_TRUE(grid.SetActiveCell(3, 100).ok());
  grid.ExchangeTable(made);
  EXPECT_EQ(grid.MaxRows(), 5);
  // The active cell (3, 100) lies outside the 2 x 5 table in both directions and is brought back
  // to its last cell, (2, 5).
  EXPECT_EQ(grid.ActiveCol(), 2);
  EXPECT_EQ(grid.ActiveRow(), 5);
  EXPECT_EQ(made.MaxRows(), 120);
}

// The grid keeps its cells compactly (looks shared between cells, texts
// beside their row); a plain table of whole cells, changed by the same
// calls, is the reference. A sweep of mixed calls on blocks, rows, columns
// and single cells, values of every kind written over each other, columns
// dropped and added again, and a table exchanged with another: after each
// call every cell reads back as the reference holds it.
TEST(SpreadModel, CellsReadBackAsAPlainTableOfTheSameCallsHoldsThem) {
  constexpr int kCols = 4, kRows = 6;
  // One row more than kRows, because row 0, the headings, is compared too. Rows are indexed
  // directly, but columns count from 1 and are stored at c - 1.
  std::vector<std::vector<SpreadCell>> plain(kRows + 1, std::vector<SpreadCell>(kCols));
  SpreadModel grid;
  grid.SetMaxCols(kCols);
  grid.SetMaxRows(kRows);
  // A fixed seed makes each run do the same calls, so the step number printed on a failure is
  // enough to reach it again.
  std::uint32_t seed = 12345;
  const auto next = [&seed](int n) {
    // Unsigned arithmetic wraps without undefined behaviour. The upper 16 bits are used because
    // the low bits of such a generator repeat after short periods.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
  };
  // The corners are drawn in any order, so the reference sorts them; the model must treat a block
  // given backwards in the same way.
  const auto onBlock = [&](int c1, int r1, int c2, int r2, const std::function<void(SpreadCell&)>& change) {
    for (int r = std::min(r1, r2); r <= std::max(r1, r2); ++r)
      for (int c = std::min(c1, c2); c <= std::max(c1, c2); ++c) change(plain[r][c - 1]);
  };
  for (int step = 0; step < 600; ++step) {
    SCOPED_TRACE(step);
    // Columns run from 1 to 4 and rows from 0 to 6, so headings are changed as well. The
    // declarators are evaluated from left to right, and changing their order would give another
    // sequence.
    const int c1 = 1 + next(kCols), c2 = 1 + next(kCols), r1 = next(kRows + 1), r2 = next(kRows + 1);
    const SpreadBlock block{c1, r1, c2, r2};
    switch (next(9)) {
      case 0: {
        // Eighths are exact in binary, so the values can be compared for equality.
        const double value = next(1000) / 8.0;
        ASSERT_TRUE(grid.SetNumber(c1, r1, value).ok());
        plain[r1][c1 - 1].value = value;
        break;
      }
      case 1: {
        const QString text = QStringLiteral("t%1").arg(next(50));
        ASSERT_TRUE(grid.SetText(c1, r1, text).ok());
        plain[r1][c1 - 1].value = text;
        break;
      }
      case 2:
        // Clearing removes the value and nothing else: the reference keeps the kind, alignment,
        // borders and colours of the cell.
        ASSERT_TRUE(grid.Clear(c1, r1).ok());
        plain[r1][c1 - 1].value = std::monostate{};
        break;
      case 3: {
        const auto kind = static_cast<CellKind>(next(3));
        const int decimals = next(5);
        ASSERT_TRUE(grid.SetKind(block, kind, decimals).ok());
        onBlock(c1, r1, c2, r2, [&](SpreadCell& c) {
          c.kind = kind;
          c.decimals = static_cast<qint8>(decimals);
        });
        break;
      }
      case 4: {
        const quint32 colour = Rgb(next(3) * 100, 0, 0);
        // kAllCells stands for every column of one row, and that row may be the heading row 0.
        ASSERT_TRUE(grid.SetForeColour({kAllCells, r1, kAllCells, r1}, colour).ok());
        onBlock(1, r1, kCols, r1, [&](SpreadCell& c) { c.fore = colour; });
        break;
      }
      case 5: {
        const quint32 colour = Rgb(0, next(3) * 100, 0);
        ASSERT_TRUE(grid.SetBackColour(block, colour).ok());
        onBlock(c1, r1, c2, r2, [&](SpreadCell& c) { c.back = colour; });
        break;
      }
      case 6: {
        // Each call adds one of four side bits to those the cell has. Borders pile up and are not
        // replaced, hence the |= in the reference.
        const auto sides = static_cast<quint8>(1 << next(4));
        const bool locked = next(2) == 1;
        ASSERT_TRUE(grid.SetBorders(block, sides).ok());
        // Over all rows of a column the lock starts at row 1 and leaves the heading alone,
        // although a block that names row 0 does reach it.
        ASSERT_TRUE(grid.SetLocked({c1, kAllCells, c1, kAllCells}, locked).ok());
        onBlock(c1, r1, c2, r2, [&](SpreadCell& c) { c.borders |= sides; });
        onBlock(c1, 1, c1, kRows, [&](SpreadCell& c) { c.locked = locked; });
        break;
      }
      case 7: {
        const auto h = static_cast<HAlign>(next(4));
        const auto v = static_cast<VAlign>(next(3));
        ASSERT_TRUE(grid.SetAlignment(block, h, v).ok());
        onBlock(c1, r1, c2, r2, [&](SpreadCell& c) {
          c.hAlign = h;
          c.vAlign = v;
        });
        break;
      }
      default: {
        // The last column dropped and added again empty; or the table
        // exchanged with another and taken back.
        if (next(2) == 0) {
          // Cutting the column must discard its texts and looks, so that it comes back with
          // default cells in every row, the heading included.
          grid.SetMaxCols(kCols - 1);
          grid.SetMaxCols(kCols);
          for (auto& row : plain) row[kCols - 1] = SpreadCell{};
        } else {
          SpreadModel other;
          other.SetMaxCols(1);
          other.SetMaxRows(1);
          // A single cell with a colour used nowhere else shows that the first exchange really
          // happened. The second must restore the grid exactly, so the reference is not touched.
          ASSERT_TRUE(other.SetBackColour({1, 1, 1, 1}, Rgb(9, 9, 9)).ok());
          grid.ExchangeTable(other);
          EXPECT_EQ(grid.Cell(1, 1).back, Rgb(9, 9, 9));
          grid.ExchangeTable(other);
        }
      }
    }
    // The whole table is read after every step, not just the block changed, so a look shared by
    // several cells that is altered for one of them shows up at once in the others.
    for (int r = 0; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) {
        const SpreadCell got = grid.Cell(c, r);
        const SpreadCell& want = plain[r][c - 1];
        ASSERT_EQ(got.value, want.value) << c << "," << r;
        ASSERT_EQ(got.kind, want.kind) << c << "," << r;
        ASSERT_EQ(got.decimals, want.decimals) << c << "," << r;
        ASSERT_EQ(got.hAlign, want.hAlign) << c << "," << r;
        ASSERT_EQ(got.vAlign, want.vAlign) << c << "," << r;
        ASSERT_EQ(got.borders, want.borders) << c << "," << r;
        ASSERT_EQ(got.locked, want.locked) << c << "," << r;
        ASSERT_EQ(got.back, want.back) << c << "," << r;
        ASSERT_EQ(got.fore, want.fore) << c << "," << r;
      }
  }
}

// Starts at row 1, so headings are not among the texts returned.
std::vector<QString> Column(const SpreadModel& m, int col) {
  std::vector<QString> texts;
  for (int row = 1; row <= m.MaxRows(); ++row) texts.push_back(m.Text(col, row));
  return texts;
}

TEST(SpreadModel, TextsSortWithoutLetterCaseThenByTheirExactText) {
  SpreadModel m;
  m.SetMaxCols(1);
  m.SetMaxRows(7);
  ASSERT_TRUE(m.SetKind({1, kAllCells, 1, kAllCells}, CellKind::Text).ok());
  // The pair "A1" and "a1" differs in letter case alone, and the two empty texts tie completely.
  const char* texts[] = {"b2", "a10", "", "B1", "a1", "A1", ""};
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(m.SetText(1, i + 1, texts[i]).ok());
  ASSERT_TRUE(m.Sort(1, true).ok());
  // "a10" comes before "B1" because letter case is ignored at first; "A1" comes before "a1"
  // because the exact text then decides and a capital has the lower code.
  EXPECT_THAT(Column(m, 1), ElementsAre("A1", "a1", "a10", "B1", "b2", "", ""));
  ASSERT_TRUE(m.Sort(1, false).ok());
  // Descending turns round the pair that differs in case too, but empty texts stay at the end in
  // both directions.
  EXPECT_THAT(Column(m, 1), ElementsAre("b2", "B1", "a10", "a1", "A1", "", ""));
}

// The same three dates are sorted by a numeric key and by their text, in both directions. The
// dates are chosen so that the two orders differ: as text 01/03/2025 comes first, by key it comes
// last.
TEST(SpreadModel, SortKeysOrderDatesShownAsDayMonthYear) {
  struct Case {
    bool keys;
    bool ascending;
    std::vector<QString> expected;
  };
  const Case cases[] = {
      {true, true, {"10/12/2024", "02/01/2025", "01/03/2025"}},
      {true, false, {"01/03/2025", "02/01/2025", "10/12/2024"}},
      {false, true, {"01/03/2025", "02/01/2025", "10/12/2024"}},
      {false, false, {"10/12/2024", "02/01/2025", "01/03/2025"}},
  };
  for (const Case& c : cases) {
    SpreadModel m;
    m.SetMaxCols(2);
    m.SetMaxRows(3);
    // Each key is the date written as year, month, day: 02/01/2025 is 2 January 2025 and becomes
    // 20250102, so comparing numbers compares dates.
    const std::pair<const char*, double> dates[] = {{"02/01/2025", 20250102}, {"10/12/2024", 20241210},
                                                    {"01/03/2025", 20250301}};
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(m.SetText(2, i + 1, dates[i].first).ok());
      if (c.keys) {
        ASSERT_TRUE(m.SetSortKey(2, i + 1, dates[i].second).ok());
      }
    }
    ASSERT_TRUE(m.Sort(2, c.ascending).ok());
    EXPECT_EQ(Column(m, 2), c.expected) << "keys " << c.keys << ", ascending " << c.ascending;
    if (c.keys) {
      // The key has moved with its row: row 1 was filled with 20250102 and now holds the earliest
      // or the latest date.
      EXPECT_EQ(m.SortKeyOf(2, 1), std::optional<SortKey>(c.ascending ? 20241210.0 : 20250301.0));
    }
  }
}

// Drives the model as the widget would, without one. The notifications of the whole sequence are
// compared in one list at the end, so a step added in between changes that list.
TEST(SpreadModel, SelectionFromTheUser) {
  SpreadModel m;
  Recorder events;
  m.SetEvents(&events);
  m.SetMaxCols(4);
  m.SetMaxRows(6);

  m.UserPressRowHeading(3, false);
  EXPECT_EQ(m.SelectedWholeRow(), 3);
  // A column heading replaces the row selection but does not move the active cell: the list at the
  // end has no "moving" entry for it.
  m.UserPressColumnHeading(2, false);
  EXPECT_EQ(m.SelectedWholeRow(), std::nullopt);
  EXPECT_THAT(m.SelectedBlocks(), ElementsAre(SpreadBlock{2, kAllCells, 2, kAllCells}));
  EXPECT_TRUE(m.IsSelected(2, 6));
  EXPECT_FALSE(m.IsSelected(2, 0));

  // A click alone selects no block; dragging does, reported on release.
  m.UserPressCell(1, 2, false, false);
  EXPECT_FALSE(m.IsBlockSelected());
  // The block spans from the pressed cell (1, 2), which stays active, to (3, 4). It is reported
  // once, by the release.
  m.UserDragTo(3, 4);
  m.UserRelease();
  // Shift extends from the active cell, Ctrl adds a block.
  m.UserPressCell(4, 1, true, false);
  m.UserRelease();
  // Ctrl does move the active cell, to (2, 6), and keeps the earlier block. Dragging back to (1,
  // 5) again gives ordered corners, 1 5 2 6.
  m.UserPressCell(2, 6, false, true);
  m.UserDragTo(1, 5);
  m.UserRelease();
  EXPECT_THAT(m.SelectedBlocks(), ElementsAre(SpreadBlock{1, 1, 4, 2}, SpreadBlock{1, 5, 2, 6}));

  events.refuseMoves = true;
  // The move to row 5 is announced and refused, so the list ends with "moving 2 6 2 5" while the
  // active row is still 6.
  m.UserMoveActive(0, -1);
  EXPECT_EQ(m.ActiveRow(), 6);
  EXPECT_THAT(events.seen, ElementsAre("moving 1 1 1 3", "block -1 3 -1 3", "block 2 -1 2 -1", "moving 1 3 1 2",
                                       "block 1 2 3 4", "block 1 1 4 2", "moving 1 2 2 6", "block 1 5 2 6",
                                       "moving 2 6 2 5"));
  EXPECT_EQ(m.ActiveCol(), 2);
}

TEST(SpreadModel, CopyText) {
  SpreadModel m;
  m.SetMaxCols(3);
  m.SetMaxRows(3);
  // The kind is set for all columns first and then changed for column 2; the other way round
  // column 2 would show decimals.
  ASSERT_TRUE(m.SetKind({kAllCells, kAllCells, kAllCells, kAllCells}, CellKind::Float, 2).ok());
  ASSERT_TRUE(m.SetKind({2, kAllCells, 2, kAllCells}, CellKind::Integer).ok());
  for (int c = 1; c <= 3; ++c) {
    ASSERT_TRUE(m.SetText(c, 0, QString("H%1").arg(c)).ok());
    // The value is the column plus eighths of the row: cell (3, 3) holds 3.375. These values are
    // exact in binary, so 3.375 and 3.125 are true halves and show rounding away from zero as 3.38
    // and 3.13.
    for (int r = 1; r <= 3; ++r) ASSERT_TRUE(m.SetNumber(c, r, c + r / 8.0).ok());
  }
  EXPECT_EQ(m.CopyText(), "") << "nothing selected";
  // A block from row 2 copies no headings, whereas SelectAll below takes row 0 with it.
  ASSERT_TRUE(m.SelectBlock({2, 2, 3, 3}).ok());
  EXPECT_EQ(m.CopyText(), "2\t3.25\n2\t3.38\n");
  m.SelectAll();
  ASSERT_TRUE(m.SetColumnHidden(1, true).ok());
  ASSERT_TRUE(m.SetRowHidden(2, true).ok());
  // Column 1 and row 2 are selected but hidden, so they are missing from the text, and no empty
  // field or line stands for them.
  EXPECT_EQ(m.CopyText(), "H2\tH3\n2\t3.13\n2\t3.38\n") << "the headings, and what is shown";
}

TEST(SpreadModel, WidestTextIncludesTheHeadingAndHiddenRows) {
  SpreadModel m;
  m.SetMaxCols(2);
  m.SetMaxRows(3);
  // Seven units for each character lets the widths be counted by hand: "Matrix name" has 11
  // characters and gives 77, "12345.500" has 9 and gives 63.
  const auto chars = [](const QString& text) { return 7.0 * text.size(); };
  ASSERT_TRUE(m.SetText(1, 0, "Matrix name").ok());
  ASSERT_TRUE(m.SetText(1, 1, "short").ok());
  ASSERT_TRUE(m.SetText(2, 0, "MF").ok());
  ASSERT_TRUE(m.SetKind({2, 1, 2, 3}, CellKind::Float, 3).ok());
  ASSERT_TRUE(m.SetNumber(2, 2, 12345.5).ok());  // "12345.500"
  // The widest text of column 2 is in the row now hidden, and it must still set the width.
  ASSERT_TRUE(m.SetRowHidden(2, true).ok());
  EXPECT_EQ(m.WidestTextWidth(1, chars), 77.0);
  EXPECT_EQ(m.WidestTextWidth(2, chars), 63.0);
  // Column 3 does not exist and measures 0, without an error.
  EXPECT_EQ(m.WidestTextWidth(3, chars), 0.0);
}

// ---- the widget -----------------------------------------------------------------

QFont TestFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  return font;
}

TEST(SpreadGrid, WidestTextWidthsWithAFixedFont) {
  SpreadGrid grid;
  grid.setFont(TestFont());
  SpreadModel& m = grid.Model();
  m.SetMaxCols(2);
  m.SetMaxRows(2);
  // The heading is the widest text of column 1 and a number that of column 2, so both sources are
  // covered. No kind is set, and the number shows the decimals it has.
  ASSERT_TRUE(m.SetText(1, 0, "A heading much wider than its values").ok());
  ASSERT_TRUE(m.SetNumber(1, 1, 1.5).ok());
  ASSERT_TRUE(m.SetText(2, 0, "W").ok());
  ASSERT_TRUE(m.SetNumber(2, 2, 1234567890.25).ok());
  EXPECT_EQ(grid.WidestTextWidth(1), grid.TextWidth("A heading much wider than its values"));
  EXPECT_EQ(grid.WidestTextWidth(2), grid.TextWidth("1234567890.25"));
  // The width a text needs grows with the text and holds the cell's margins.
  EXPECT_GT(grid.TextWidth("WW"), grid.TextWidth("W"));
  // An empty text still needs room for the margins, while a column without any text measures 0 in
  // the next test.
  EXPECT_GT(grid.TextWidth(""), 0.0);
}

// A table measured apart from the grid (its numbers on any thread, its
// other texts by the grid afterwards) needs the widths the grid would give
// it: those of its widest texts, headings and hidden rows included.
TEST(SpreadGrid, TextsMeasuredApartNeedWhatTheGridMeasures) {
  SpreadGrid grid;
  grid.setFont(TestFont());
  SpreadTextMeasure measure = grid.NewTextMeasure();
  // Takes the grid's separators, so that its numbers are written with the same characters and come
  // out equally wide.
  SpreadModel table(grid.Model().Separators());
  table.SetMaxCols(4);
  table.SetMaxRows(3);
  ASSERT_TRUE(table.SetText(1, 0, "A heading much wider than its values").ok());
  ASSERT_TRUE(table.SetNumber(1, 1, 1.5).ok());
  ASSERT_TRUE(table.SetText(2, 0, "W").ok());
  ASSERT_TRUE(table.SetKind({2, 1, 2, 3}, CellKind::Float, 2).ok());
  ASSERT_TRUE(table.SetNumber(2, 1, 7.0).ok());
  // The widest number of column 2 is put in the row hidden below, so leaving out hidden rows would
  // give too small a width.
  ASSERT_TRUE(table.SetNumber(2, 2, -1234.5).ok());  // "-1234.50"
  ASSERT_TRUE(table.SetRowHidden(2, true).ok());
  // The widest text appears twice with a short one between, so a repeated text must measure the
  // same as a single one.
  ASSERT_TRUE(table.SetText(3, 1, "MIRRORED").ok());
  ASSERT_TRUE(table.SetText(3, 2, "iii").ok());
  ASSERT_TRUE(table.SetText(3, 3, "MIRRORED").ok());
  ASSERT_TRUE(measure.Measure(table));
  EXPECT_EQ(measure.Width(grid, 1), grid.TextWidth("A heading much wider than its values"));
  EXPECT_EQ(measure.Width(grid, 2), grid.TextWidth("-1234.50"));
  EXPECT_EQ(measure.Width(grid, 3), grid.TextWidth("MIRRORED"));
  // Column 4 exists but holds no text and column 5 is outside the table; both give 0, not the
  // width of the margins.
  EXPECT_EQ(measure.Width(grid, 4), 0.0);
  EXPECT_EQ(measure.Width(grid, 5), 0.0);
  // The same table in the grid measures the same.
  grid.Model().ExchangeTable(table);
  // The exchange has moved the measured table into the grid, so the grid's own widths can be
  // compared column by column with those taken beforehand.
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(grid.WidestTextWidth(c), measure.Width(grid, c)) << c;
  // Stopped before a column: nothing kept.
  SpreadTextMeasure stopped = grid.NewTextMeasure();
  // The callback says stop the first time it is asked. Measure then returns false and the width
  // reads as 0, although the grid's column 1 has texts.
  EXPECT_FALSE(stopped.Measure(grid.Model(), [] { return true; }));
  EXPECT_EQ(stopped.Width(grid, 1), 0.0);
}

TEST(SpreadGrid, HeadingBandsClicksAndTheRightButton) {
  SpreadGrid grid;
  Recorder events;
  grid.Model().SetEvents(&events);
  grid.resize(400, 200);
  grid.show();
  SpreadModel& m = grid.Model();
  m.SetMaxCols(3);
  m.SetMaxRows(4);
  ASSERT_TRUE(m.SetText(1, 0, "File").ok());
  EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "File");

  QHeaderView* top = grid.horizontalHeader();
  // Qt counts sections from 0 and the model counts columns from 1, so section 1 is column 2. Half
  // a section further on, the click lands clear of the edges, where a press would start resizing.
  QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, QPoint(top->sectionPosition(1) + top->sectionSize(1) / 2, 5));
  // Row 0 in the click means the heading band. The block has -1 for its rows, which stands for all
  // of them, and the active cell does not move.
  EXPECT_THAT(events.seen, ElementsAre("down 1 0", "block 2 -1 2 -1", "click 2 0"));
  events.seen.clear();
  QHeaderView* side = grid.verticalHeader();
  QTest::mouseClick(side->viewport(), Qt::LeftButton, {}, QPoint(5, side->sectionPosition(2) + side->sectionSize(2) / 2));
  // Here column 0 marks the row headings. Unlike a column heading, a row heading does move the
  // active cell, from row 1 to row 3 in the same column.
  EXPECT_THAT(events.seen, ElementsAre("down 1 0", "moving 1 1 1 3", "block -1 3 -1 3", "click 0 3"));

  // One right click inside the selected row: one notification, and the
  // block stays.
  events.seen.clear();
  // Model index (2, 1) is row 3, column 2, inside the row selected above. A right press neither
  // moves the active cell there nor counts as a click.
  QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.visualRect(grid.model()->index(2, 1)).center());
  EXPECT_THAT(events.seen, ElementsAre("down 2 0"));
  EXPECT_EQ(m.SelectedWholeRow(), 3);
  // One outside it: the cell under the pointer is chosen first, as a left
  // press chooses it, so that the menu acts on it.
  events.seen.clear();
  const QRect cell = grid.visualRect(grid.model()->index(0, 1));
  QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cell.center());
  // The move comes before the button notification, so a listener that opens a menu on "down"
  // already finds the new active cell. The old one is (1, 3), left by the row heading click.
  EXPECT_THAT(events.seen, ElementsAre("moving 1 3 2 1", "down 2 0"));
  EXPECT_FALSE(m.SelectedWholeRow().has_value());
  EXPECT_EQ(std::pair(m.ActiveCol(), m.ActiveRow()), std::pair(2, 1));

  grid.SetColumnHeadingsVisible(false);
  grid.SetRowHeadingsVisible(false);
  EXPECT_FALSE(grid.ColumnHeadingsVisible());
  EXPECT_FALSE(grid.RowHeadingsVisible());
}

TEST(SpreadGrid, ADragOverTheGridIsToldAndRefused) {
  SpreadGrid grid;
  Recorder events;
  grid.Model().SetEvents(&events);
  grid.show();
  QObject solutions;
  solutions.setObjectName("spdSolutions");
  // The drag events hold a bare pointer to this data, so it has to outlive them; the smart pointer
  // then frees it.
  const std::unique_ptr<QMimeData> data(NewDragData(solutions));
  // The events are built by hand and sent straight to the viewport, which needs no drag running on
  // the platform.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(grid.viewport(), &enter);
  QDragMoveEvent move(QPoint(12, 12), Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(grid.viewport(), &move);
  EXPECT_FALSE(move.isAccepted()) << "nothing is dropped on the grid";
  // A leave event carries no data, so the grid must remember the source's name from the earlier
  // events for the last entry to hold it.
  QDragLeaveEvent leave;
  QApplication::sendEvent(grid.viewport(), &leave);
  EXPECT_THAT(events.seen, ElementsAre("drag spdSolutions 0", "drag spdSolutions 1", "drag spdSolutions 2"));
}

// The New/Open dialog's recent files, as that dialog handles its grid: a
// heading click sorts all rows, each time in the other direction; a row click
// draws the rows black on white and the row's file white on dark blue.
class RecentFiles : public SpreadEvents {
 public:
  explicit RecentFiles(SpreadGrid& grid) : grid_(grid) {}
  // Row 0 means a click on a heading; any other row is a file. Painting is held back during the
  // changes, and both branches reach the one ResumePainting at the end, since the calls have to
  // pair up.
  void Clicked(int col, int row) override {
    SpreadModel& m = grid_.Model();
    grid_.SuspendPainting();
    if (row == 0) {
      // Turned round before it is used, so the first heading click sorts descending. The one flag
      // serves all columns, and a click on another column carries on the alternation.
      ascending_ = !ascending_;
      EXPECT_TRUE(m.Sort(col, ascending_).ok());
    } else {
      // All rows go back to black on white first, which also removes the mark of the file chosen
      // before; the mark is then set on column 1 of the clicked row.
      const SpreadBlock all{1, 1, 3, m.MaxRows()};
      EXPECT_TRUE(m.SetForeColour(all, Rgb(0, 0, 0)).ok());
      EXPECT_TRUE(m.SetBackColour(all, Rgb(255, 255, 255)).ok());
      EXPECT_TRUE(m.SetForeColour({1, row, 1, row}, Rgb(255, 255, 255)).ok());
      EXPECT_TRUE(m.SetBackColour({1, row, 1, row}, Rgb(0, 0, 128)).ok());
    }
    grid_.ResumePainting();
  }

 private:
  SpreadGrid& grid_;
  bool ascending_ = true;
};

TEST(SpreadGrid, RecentFilesSortByHeadingClicksInTurn) {
  SpreadGrid grid;
  RecentFiles recent(grid);
  SpreadModel& m = grid.Model();
  m.SetEvents(&recent);
  grid.SetRowHeadingsVisible(false);
  m.SetMaxCols(3);
  m.SetMaxRows(3);
  ASSERT_TRUE(m.SetKind({kAllCells, kAllCells, kAllCells, kAllCells}, CellKind::Text).ok());
  const char* headings[] = {"File", "Folder", "Date"};
  const char* rows[][3] = {{"b.lpf", "C:\\P\\", "02/01/2025"}, {"a.lpf", "C:\\Q\\", "10/12/2024"},
                           {"c.lpf", "Not found", "01/03/2025"}};
  const double days[] = {20250102, 20241210, 20250301};
  for (int c = 1; c <= 3; ++c) {
    ASSERT_TRUE(m.SetText(c, 0, headings[c - 1]).ok());
    for (int r = 1; r <= 3; ++r) ASSERT_TRUE(m.SetText(c, r, rows[r - 1][c - 1]).ok());
  }
  // Set after the texts and for the date column alone: columns 1 and 2 sort by text, column 3 by
  // these numbers.
  for (int r = 1; r <= 3; ++r) ASSERT_TRUE(m.SetSortKey(3, r, days[r - 1]).ok());
  grid.resize(400, 160);
  grid.show();
  QHeaderView* top = grid.horizontalHeader();
  // Turns a column counted from 1 into a Qt section counted from 0 and clicks its middle. The
  // viewport position allows for horizontal scrolling.
  const auto clickHeading = [&](int col) {
    QTest::mouseClick(top->viewport(), Qt::LeftButton, {},
                      QPoint(top->sectionViewportPosition(col - 1) + top->sectionSize(col - 1) / 2, 5));
  };
  // The three clicks run descending, ascending, descending, because the listener turns its flag
  // before each sort.
  clickHeading(1);
  EXPECT_THAT(Column(m, 1), ElementsAre("c.lpf", "b.lpf", "a.lpf"));
  clickHeading(1);
  EXPECT_THAT(Column(m, 1), ElementsAre("a.lpf", "b.lpf", "c.lpf"));
  clickHeading(3);
  // Descending by key puts 20250301 first. Sorted as text, 10/12/2024 would come first, so this
  // shows the keys in use.
  EXPECT_THAT(Column(m, 3), ElementsAre("01/03/2025", "02/01/2025", "10/12/2024"));
  // The folders have followed their files, which shows that whole rows moved and not just the
  // clicked column.
  EXPECT_THAT(Column(m, 2), ElementsAre("Not found", "C:\\P\\", "C:\\Q\\"));

  // Index (1, 1) is row 2, column 2. The dark blue goes to column 1 of that row, so the cell
  // actually clicked stays white.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(1, 1)).center());
  EXPECT_EQ(m.Cell(1, 2).back, Rgb(0, 0, 128));
  EXPECT_EQ(m.Cell(1, 2).fore, Rgb(255, 255, 255));
  EXPECT_EQ(m.Cell(2, 2).back, Rgb(255, 255, 255));
  EXPECT_EQ(m.Cell(1, 1).fore, Rgb(0, 0, 0));
}

TEST(SpreadGrid, SuspendedPaintingShowsTheChangesWhenItResumes) {
  SpreadGrid grid;
  // Suspending nests: two calls need two resumes, and the first resume changes nothing that can be
  // seen.
  grid.SuspendPainting();
  grid.SuspendPainting();
  grid.Model().SetMaxCols(2);
  grid.Model().SetMaxRows(30);
  ASSERT_TRUE(grid.Model().SetColumnHidden(2, true).ok());
  grid.ResumePainting();
  // The table itself already has 30 rows; the Qt model the view reads still reports the state from
  // before the suspension.
  EXPECT_EQ(grid.model()->rowCount(), 0) << "still suspended once";
  grid.ResumePainting();
  EXPECT_EQ(grid.model()->rowCount(), 30);
  // Column 2 of the model is Qt's column 1. The hiding was done while suspended and must reach the
  // view along with the new row count.
  EXPECT_TRUE(grid.isColumnHidden(1));
  EXPECT_TRUE(grid.updatesEnabled());
}

TEST(SpreadGrid, CopyToTheClipboard) {
  SpreadGrid grid;
  grid.Model().SetMaxCols(2);
  grid.Model().SetMaxRows(1);
  ASSERT_TRUE(grid.Model().SetText(1, 1, "a").ok());
  ASSERT_TRUE(grid.Model().SetText(2, 1, "b").ok());
  // A known text makes it visible that a copy with nothing selected returns false and leaves the
  // clipboard as it was.
  QGuiApplication::clipboard()->setText("before");
  EXPECT_FALSE(grid.CopyToClipboard());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  grid.Model().SelectAll();
  EXPECT_TRUE(grid.CopyToClipboard());
  // SelectAll includes the heading row, whose two texts are empty here, so the text starts with a
  // lone tab and a newline.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "\t\na\tb\n");
}

TEST(SpreadGrid, PictureOfTheValuesGrid) {
  SpreadGrid grid;
  // The font has to be set before the columns are measured below, as the widths depend on it.
  grid.setFont(TestFont());
  grid.SetColumnHeadingsVisible(false);
  grid.SetRowHeadingsVisible(false);
  grid.SuspendPainting();
  FillRectangularValues(grid.Model());
  SpreadModel& m = grid.Model();
  ASSERT_TRUE(m.SetColumnWidth(1, grid.WidestTextWidth(1)).ok());
  double widest = 0.0;
  // Column 1 has a width of its own; columns 2 to 6, the last uniformity column among them, share
  // 1.2 times the widest text found in any of them.
  for (int c = 2; c <= m.MaxCols(); ++c) widest = std::max(widest, grid.WidestTextWidth(c));
  for (int c = 2; c <= m.MaxCols(); ++c) ASSERT_TRUE(m.SetColumnWidth(c, 1.2 * widest).ok());
  grid.ResumePainting();
  ASSERT_TRUE(m.SelectBlock({2, 2, 3, 3}).ok());
  grid.resize(460, 160);
  grid.show();
  // Lets the pending layout and paint events run before the widths are read and the picture is
  // taken.
  QApplication::processEvents();
  // Qt's columns 2 and 5 are columns 3 and 6 of the model, a value column and the uniformity
  // column.
  EXPECT_EQ(grid.columnWidth(2), grid.columnWidth(5)) << "one width for the value columns";
  hvtest::SavePicture(grid, "spread_values_grid.png");
}

}  // namespace
}  // namespace hv::widgets
