// The data grid: its own rows from tab-separated texts (the constraints
// manager's shape), a host's row source (the groups list's shape) and a
// failing catalogue source, through the model's edit cycle as plain code; the
// widget for its clicks, typing, the rows it reads and a picture.
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets/data_grid.h"
#include "platform/widgets/data_grid_model.h"
#include "platform/widgets/spread_model.h"
#include "tests/support/scripted_presenter.h"
#include "tests/support/picture_check.h"

namespace hv::widgets {
namespace {

using ::testing::ElementsAre;
using testing::ScriptedPresenter;

// Drives the grid's model mostly without a window: a test moves to a cell, commits typed text and
// then leaves the row, updates or cancels, as a user would. Rows come either from tab-separated
// texts added to the model or from a row source that the model reads and writes by position.
// Handlers can cancel a step and note it in a list, and sources note or count their calls, so the
// tests can check order and number as well as values. Locale, columns, handlers and source are set
// before the first cell is read. The widget tests at the end need a shown window and a running
// event loop.
constexpr quint32 kGrey192 = Rgb(192, 192, 192);

// ---- the constraints manager's shape: 43 columns, rows as tab-separated texts ----

std::vector<DataColumn> ConstraintColumns() {
  // Value i stands in column 2 + 2i and its tolerance in the column after it. LAve is i = 11,
  // hence column 24 with its tolerance in 25, and Uo is i = 13, hence column 28.
  const char* values[] = {"LAveM", "LAveH", "EMin", "EAve", "VEMin", "VEAve", "SEMin", "SEAve", "CEMin", "CEAve",
                          "LMin",  "LAve",  "EUo",  "Uo",   "UoH",   "Ul",    "UlH",   "TI",    "TIH",   "SR"};
  std::vector<DataColumn> columns;
  columns.push_back({.name = "Category", .caption = "Category", .width = 1852});
  // Hidden from the user, but the handlers read this column to tell whether a row is locked.
  columns.push_back({.name = "Locked", .caption = "Locked", .kind = DataKind::Boolean, .visible = false});
  for (int i = 0; i < 20; ++i) {
    // The values from EUo to UlH are whole numbers, in the even columns 26 to 34. The other values
    // are singles shown with two decimals.
    const bool uniformity = i >= 12 && i <= 16;
    columns.push_back({.name = values[i],
                       .caption = values[i],
                       .kind = uniformity ? DataKind::Long : DataKind::Single,
                       .format = uniformity ? "0" : "0.00",
                       .width = 1058,
                       .alignment = Qt::AlignRight});
    // All tolerances share one caption, so it is the name, such as TLAve, that tells them apart.
    columns.push_back({.name = QString("T") + values[i], .caption = "Tol %", .kind = DataKind::Long, .width = 953});
  }
  columns.push_back({.name = "Description", .caption = "Description", .width = 3784});
  return columns;
}

// One row text of 43 fields, each followed by a tab: the category, the
// locked flag, values and tolerances given by column, and the description.
QString ConstraintRow(const QString& category, bool locked, const std::map<int, QString>& cells,
                      const QString& description) {
  QString text = category + "\t" + (locked ? "1" : "0") + "\t";
  // Columns that aren't given differ by parity: a tolerance (odd) becomes 0, a value (even) stays
  // empty and so counts as no value. RowIsInvalid relies on that difference.
  for (int col = 2; col <= 41; ++col) text += (cells.contains(col) ? cells.at(col) : QString(col % 2 ? "0" : "")) + "\t";
  return text + description + "\t";
}

// The constraints manager's handlers, as its form has them.
class ConstraintsHandlers : public DataGridEvents {
 public:
  // The handlers keep a reference, so the model must exist before them and outlive their use.
  explicit ConstraintsHandlers(DataGridModel& grid) : grid_(grid) {}
  std::vector<std::string> seen;

  // The text is tested first because a row added through the new-row line has no value in this
  // column. Such a row counts as not locked.
  bool Locked(int row) { return grid_.CellText(row, 1) != "" && grid_.CellValue(row, 1).toBool(); }
  // Works on the current row. It needs a category that isn't blank and at least one value in the
  // even columns 2 to 40. Tolerances don't count, but a value of 0 does, because a zero is still a
  // valid QVariant.
  bool RowIsInvalid() {
    if (grid_.CellText(0).trimmed().isEmpty()) return true;
    for (int col = 2; col <= 40; col += 2)
      if (grid_.Cell(col).isValid()) return false;
    return true;
  }

  // The style has to be set here, while the row loads: the model refuses SetLoadingCellStyle at
  // any other time.
  void RowLoaded(int bookmark) override {
    if (!Locked(bookmark)) return;
    for (int col = 0; col < grid_.ColumnCount(); ++col) EXPECT_TRUE(grid_.SetLoadingCellStyle(col, "Locked").ok());
  }
  // The new value can already be read through Cell(0) at this point, so the second argument isn't
  // needed. Categories are compared in upper case and the current row is skipped, or it would
  // match itself. Cancelling brings the old value back.
  void CellUpdating(int col, const QVariant&, bool& cancel) override {
    seen.push_back("cell " + std::to_string(col));
    if (col != 0) return;
    const QString category = grid_.Cell(0).toString().toUpper();
    for (int row = 0; row < grid_.RowCount(); ++row)
      if (row != grid_.CurrentRow() && grid_.CellText(row, 0).toUpper() == category) cancel = true;
  }
  void RowUpdating(bool& cancel) override {
    seen.push_back("row");
    cancel = RowIsInvalid();
  }
  // Whether typing is allowed depends on the row, so it is set again after each move.
  void CurrentCellMoved(std::optional<int>, int) override { grid_.SetAllowUpdate(!Locked(grid_.CurrentRow())); }
  // Clearing prompt keeps the grid from asking its own question as well, since this handler asks
  // one itself.
  void RowsDeleting(bool& cancel, bool& prompt) override {
    prompt = false;
    cancel = ShowMessage("Are you sure that you want to delete ?", "Velluce", MessageButtons::YesNo,
                         MessageIcon::Question) == MessageAnswer::No;
  }
  // SelectedRows already gives the selection as it would become. One locked row in it cancels the
  // whole change and the earlier selection stays.
  void SelectionChanging(bool& cancel) override {
    seen.push_back("selection");
    for (int row : grid_.SelectedRows())
      if (Locked(row)) cancel = true;
  }
  // Marking it handled keeps the grid from showing its own message, so the tests on this fixture
  // need no scripted answer for a refused number.
  void EditNotStored(int col, const QString& text, bool& handled) override {
    seen.push_back("not stored " + std::to_string(col) + " " + text.toStdString());
    handled = true;
  }
  // A row without changes may be left whatever it holds. Only a changed one is checked.
  void FocusLeaving(bool& cancel) override {
    seen.push_back("leaving");
    if (grid_.IsRowChanged()) cancel = RowIsInvalid();
  }

 private:
  DataGridModel& grid_;
};

// Three rows: ME1 is locked, ME2 and S1 are open. Row 0 is therefore the one that can't be
// selected, and row 1 is the one the editing tests change.
class ConstraintsGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    grid_.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    grid_.SetColumns(ConstraintColumns());
    grid_.AddStyleSet("Locked", {.back = kGrey192});
    grid_.SetAllowAddNew(true);
    grid_.SetAllowDelete(true);
    // Set before the rows are added, so that no row can load without its Locked style.
    grid_.SetEvents(&handlers_);
    ASSERT_EQ(grid_.ColumnCount(), 43);
    ASSERT_TRUE(grid_.AddItem(ConstraintRow("ME1", true, {{2, "2"}, {3, "10"}, {24, "2"}, {28, "40"}}, "Motorway")).ok());
    ASSERT_TRUE(grid_.AddItem(ConstraintRow("ME2", false, {{24, "1.5"}, {25, "5"}, {28, "40"}}, "Main road")).ok());
    ASSERT_TRUE(grid_.AddItem(ConstraintRow("S1", false, {{6, "7.5"}, {8, "15"}}, "")).ok());
  }

  DataGridModel grid_;
  // Declared after grid_ because members are built in order of declaration and this one takes the
  // model.
  ConstraintsHandlers handlers_{grid_};
};

TEST_F(ConstraintsGrid, HiddenColumnsKeepTheirContentsAndLockedRowsTheirStyle) {
  // Hides all but the first and last column, then shows four again. The reads of columns 2, 3 and
  // 28 below therefore go to hidden cells.
  for (int col = 1; col <= 41; ++col) ASSERT_TRUE(grid_.SetColumnVisible(col, false).ok());
  for (int col : {22, 23, 24, 25}) ASSERT_TRUE(grid_.SetColumnVisible(col, true).ok());
  EXPECT_EQ(grid_.RowCount(), 3);
  EXPECT_EQ(grid_.CellText(0, 2), "2");
  // The variant carries the column's type: a Single column gives a float, a Long column an int.
  EXPECT_EQ(grid_.CellValue(0, 2), QVariant(2.0f));
  EXPECT_EQ(grid_.CellValue(0, 3), QVariant(10));
  EXPECT_EQ(grid_.CellValue(1, 28), QVariant(40));
  EXPECT_EQ(grid_.CellText(1, 42), "Main road");
  EXPECT_FALSE(grid_.CellValue(1, 2).isValid()) << "an empty field holds no value";
  EXPECT_EQ(grid_.CellText(2, 42), "");
  EXPECT_EQ(grid_.DisplayText(1, 24), "1.50") << "the format shows, the value stays";
  EXPECT_EQ(grid_.CellText(1, 24), "1.5");
  EXPECT_EQ(grid_.DisplayText(1, 28), "40");

  // Runs over the hidden columns too, since the style is set for the whole row and not just for
  // what is visible.
  for (int col = 0; col < 43; ++col) {
    EXPECT_EQ(grid_.CellStyleName(0, col), "Locked") << col;
    EXPECT_EQ(grid_.CellLook(0, col).back, kGrey192) << col;
    EXPECT_EQ(grid_.CellStyleName(1, col), "") << col;
  }
  EXPECT_EQ(grid_.SetLoadingCellStyle(0, "Locked"), hv::Code::E_INVALIDARG) << "only while a row loads";
}

TEST_F(ConstraintsGrid, ChecksOfTheCellTheRowAndTheFocus) {
  // A category that another row has is refused: the old one stays.
  ASSERT_TRUE(grid_.MoveTo(1, 0));
  // True means that the edit is closed, not that the text was taken. The comparison ignores case,
  // so me1 collides with ME1 in row 0, and ME2 comes back.
  EXPECT_TRUE(grid_.UserCommitCell("me1"));
  EXPECT_EQ(grid_.Cell(0), QVariant("ME2"));
  EXPECT_FALSE(grid_.IsRowChanged());

  // No number in a number column: told, the edit stays open, nothing breaks.
  ASSERT_TRUE(grid_.MoveTo(1, 24));
  // Unlike the cancelled category above, text that can't be converted returns false and leaves the
  // cell's value alone.
  EXPECT_FALSE(grid_.UserCommitCell("abc"));
  EXPECT_EQ(grid_.Cell(24), QVariant(1.5f));
  EXPECT_TRUE(grid_.UserCommitCell("2.25"));
  EXPECT_EQ(grid_.Cell(24), QVariant(2.25f));

  // A row without a category is refused: it stays in editing with what was
  // typed, and the focus stays with it.
  ASSERT_TRUE(grid_.MoveTo(1, 0));
  EXPECT_TRUE(grid_.UserCommitCell(""));
  // The empty category passes the cell's check, as no other row has an empty one. It is the check
  // of the row that refuses it.
  EXPECT_FALSE(grid_.Cell(0).isValid());
  // Leaving the row asks RowUpdating, which cancels, so the current row can't change.
  EXPECT_FALSE(grid_.MoveTo(2, 0));
  EXPECT_EQ(grid_.CurrentRow(), 1);
  // FocusLeaving cancels first, so the row isn't put to RowUpdating this time: the list below has
  // a leaving with no row after it.
  EXPECT_FALSE(grid_.LeaveFocus());
  EXPECT_TRUE(grid_.IsRowChanged());
  // The refusals don't throw away what was typed earlier in the same row.
  EXPECT_EQ(grid_.Cell(24), QVariant(2.25f));
  EXPECT_TRUE(grid_.UserCommitCell("ME3"));
  // With a category again, both steps pass: first leaving, then row, and the row is stored.
  EXPECT_TRUE(grid_.LeaveFocus());
  EXPECT_FALSE(grid_.IsRowChanged());
  EXPECT_EQ(grid_.CellText(1, 0), "ME3");
  EXPECT_EQ(grid_.CellText(1, 24), "2.25");
  // In order: the duplicate, abc, 2.25, the emptied category, the refused move, the refused
  // leaving, ME3, and the last leaving with its row. Going from column 24 to 0 in row 1 adds no
  // row entry, because the row isn't left.
  EXPECT_THAT(handlers_.seen, ElementsAre("cell 0", "not stored 24 abc", "cell 24", "cell 0", "row", "leaving", "cell 0",
                                          "leaving", "row"));
}

TEST_F(ConstraintsGrid, SelectionOfALockedRowIsCancelled) {
  EXPECT_TRUE(grid_.UserSelectRow(1, false, false));
  // With the second argument true the row joins those already selected. Row 0 is locked, so the
  // change is undone and row 1 stays selected alone.
  EXPECT_FALSE(grid_.UserSelectRow(0, true, false));
  EXPECT_THAT(grid_.SelectedRows(), ElementsAre(1));
  // Selecting everything would take in row 0, so nothing is added at all, not even the open row 2.
  EXPECT_FALSE(grid_.SelectAll());
  EXPECT_THAT(grid_.SelectedRows(), ElementsAre(1));
  EXPECT_TRUE(grid_.UserSelectRow(2, true, false));
  EXPECT_THAT(grid_.SelectedRows(), ElementsAre(1, 2));
}

TEST_F(ConstraintsGrid, DeletionAnsweredNoKeepsEveryRow) {
  ScriptedPresenter presenter;
  ASSERT_TRUE(grid_.AddSelection(2));
  // The answer is queued before the call because the question comes up inside DeleteSelected.
  presenter.AnswerMessage(MessageAnswer::No);
  EXPECT_FALSE(grid_.DeleteSelected());
  EXPECT_EQ(grid_.RowCount(), 3);
  EXPECT_EQ(presenter.Last<MessageRequest>().text, "Are you sure that you want to delete ?");
  presenter.AnswerMessage(MessageAnswer::Yes);
  // The refused deletion left the selection in place, so the second attempt needs no new one.
  EXPECT_TRUE(grid_.DeleteSelected());
  EXPECT_EQ(grid_.RowCount(), 2);
  EXPECT_EQ(grid_.CellText(1, 0), "ME2");
  EXPECT_TRUE(grid_.SelectedRows().empty());
}

TEST_F(ConstraintsGrid, TheNewRowLineAddsARow) {
  // With three rows at 0 to 2, position 3 is the new-row line. It has no bookmark until the row is
  // added.
  ASSERT_TRUE(grid_.MoveTo(3, 0));
  EXPECT_TRUE(grid_.IsAddRow());
  EXPECT_EQ(grid_.CurrentBookmark(), std::nullopt);
  EXPECT_TRUE(grid_.UserCommitCell("ME4"));
  grid_.CancelUpdate();  // Escape
  EXPECT_FALSE(grid_.IsRowChanged());
  EXPECT_FALSE(grid_.Cell(0).isValid());
  // Cancelling empties the line but leaves it current, so typing can start again without a move.
  EXPECT_TRUE(grid_.UserCommitCell("ME4"));
  // A move within the line doesn't commit it. With nothing but a category RowUpdating would still
  // refuse the row; the 35 below is the value it needs.
  ASSERT_TRUE(grid_.MoveTo(3, 28));
  EXPECT_TRUE(grid_.UserCommitCell("35"));
  EXPECT_TRUE(grid_.Update());
  EXPECT_EQ(grid_.RowCount(), 4);
  EXPECT_EQ(grid_.CellText(3, 0), "ME4");
  EXPECT_EQ(grid_.CellValue(3, 28), QVariant(35));
  EXPECT_FALSE(grid_.CellValue(3, 1).isValid()) << "an added row is never locked";
}

TEST(DataGridCells, ValuesByColumnKind) {
  struct Case {
    DataKind kind;
    QString given;
    QVariant value;
  };
  // The value can depend on the kind as much as on the text: 0 is false, a zero or the text 0.
  // Empty text gives no value, and x1 in a Single column is kept as text. AddItem therefore
  // accepts what typing would be refused.
  const Case cases[] = {
      {DataKind::Boolean, "-1", true}, {DataKind::Boolean, "1", true},   {DataKind::Boolean, "0", false},
      {DataKind::Boolean, "", {}},     {DataKind::Long, "40", 40},       {DataKind::Long, "", {}},
      {DataKind::Single, "1.5", 1.5f}, {DataKind::Single, "0", 0.0f},   {DataKind::Single, "x1", "x1"},
      {DataKind::Text, "0", "0"},      {DataKind::Text, "", {}},
  };
  for (const Case& c : cases) {
    DataGridModel grid;
    grid.SetColumns({{.name = "c", .kind = c.kind}});
    ASSERT_TRUE(grid.AddItem(c.given + "\t").ok());
    const QVariant value = grid.CellValue(0, 0);
    EXPECT_EQ(value, c.value) << c.given.toStdString();
    // Validity is compared on its own so that no value can't pass for a false, a zero or an empty
    // text.
    EXPECT_EQ(value.isValid(), c.value.isValid()) << c.given.toStdString();
  }
}

TEST(DataGridCells, TypingIsReadInTheUsersFormat) {
  // kept has three states: no optional for a refused entry, an invalid QVariant for an accepted
  // entry that empties the cell, and otherwise the number stored.
  struct Case {
    QLocale::Language language;
    QString typed;
    std::optional<QVariant> kept;  // none: refused
  };
  // A separator of the other language is refused rather than read as something else, so 1,5 in
  // English becomes neither 15 nor 1. 1e3 would fit a single and is refused for its form, while
  // 999999999999 is refused for its size.
  const Case cases[] = {
      {QLocale::French, "1,5", 1.5f},   {QLocale::French, "1.5", std::nullopt}, {QLocale::English, "1.5", 1.5f},
      {QLocale::English, "1,5", std::nullopt}, {QLocale::English, "0", 0.0f},  {QLocale::English, "", QVariant()},
      {QLocale::English, "1e40", std::nullopt},
      // What the number fields refuse, a cell refuses: no other way of
      // writing a number, nothing a single would keep as another number.
      {QLocale::English, "1e3", std::nullopt},   {QLocale::English, "1e308", std::nullopt},
      {QLocale::English, "nan", std::nullopt},   {QLocale::English, "inf", std::nullopt},
      {QLocale::English, "-inf", std::nullopt},  {QLocale::English, "999999999999", std::nullopt},
      {QLocale::English, "-12.25", -12.25f},
  };
  for (const Case& c : cases) {
    DataGridModel grid;
    grid.SetLocale(QLocale(c.language));
    grid.SetColumns({{.name = "Flux", .kind = DataKind::Single, .format = "0.00"}});
    // The 7 is what a refused entry has to leave behind.
    ASSERT_TRUE(grid.AddItem("7\t").ok());
    ScriptedPresenter presenter;
    // No handlers are set here, so the grid shows its message itself. An answer is queued just for
    // the cases that bring one up.
    if (!c.kept) presenter.AnswerMessage(MessageAnswer::Ok);  // the grid's own word, unhandled
    EXPECT_EQ(grid.UserCommitCell(c.typed), c.kept.has_value()) << c.typed.toStdString();
    EXPECT_EQ(grid.Cell(0), c.kept ? *c.kept : QVariant(7.0f)) << c.typed.toStdString();
  }
  // The refusal names the column and what it takes.
  DataGridModel named;
  named.SetLocale(QLocale(QLocale::English));
  // Name and caption differ so that the messages show which one is used: Flux, not dFlux.
  named.SetColumns({{.name = "dFlux", .caption = "Flux", .kind = DataKind::Single},
                    {.name = "nCount", .caption = "Count", .kind = DataKind::Long}});
  ASSERT_TRUE(named.AddItem("7\t1\t").ok());
  ScriptedPresenter presenter;
  presenter.AnswerMessage(MessageAnswer::Ok);
  EXPECT_FALSE(named.UserCommitCell("2,5"));
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text,
            "Flux: \u201C2,5\u201D is not accepted. Type a number from -999999999 to 999999999 with at most 7 "
            "decimals. The decimal separator is \u201C.\u201D.");
  ASSERT_TRUE(named.MoveTo(0, 1));
  presenter.AnswerMessage(MessageAnswer::Ok);
  // 3000000000 lies above 2147483647, the largest 32-bit integer, so it is refused although it is
  // a whole number.
  EXPECT_FALSE(named.UserCommitCell("3000000000"));
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text,
            "Count: \u201C3000000000\u201D is not accepted. Type a whole number from -2147483648 to 2147483647.");

  DataGridModel french;
  french.SetLocale(QLocale(QLocale::French));
  french.SetColumns({{.name = "Flux", .kind = DataKind::Single, .format = "0.00"}});
  // The text given by the program is read with a point even under a French locale. Only the
  // display uses the comma, here with the two decimals of the format and no grouping.
  ASSERT_TRUE(french.AddItem("1234.5\t").ok());
  EXPECT_EQ(french.DisplayText(0, 0), "1234,50");
}

TEST(DataGridRows, PositionsOfARead) {
  struct Case {
    std::optional<int> start;
    bool forward;
    int capacity;
    std::vector<int> expected;
  };
  // The start itself isn't read again: from 1 forward comes 2, 3, 4, cut off at the five rows
  // although ten were asked for. Without a start, reading begins at the first row or, backward, at
  // the last, and the positions come in the order of reading: 4, 3, 2.
  const Case cases[] = {
      {std::nullopt, true, 3, {0, 1, 2}}, {std::nullopt, false, 3, {4, 3, 2}}, {1, true, 10, {2, 3, 4}},
      {1, false, 10, {0}},                {4, true, 3, {}},                    {0, false, 3, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PositionsToRead(c.start, c.forward, c.capacity, 5), c.expected)
        << (c.start ? *c.start : -1) << " " << c.forward;
  // Without rows there is no last position to begin from, so a backward read must give nothing.
  EXPECT_TRUE(PositionsToRead(std::nullopt, false, 3, 0).empty());
}

// ---- the groups list's shape: a host source over its working copy ----

enum GroupCol { kId, kActive, kMatrix, kFmt, kFlux, kMF, kStartX, kStartY, kGroupCols };

// The order must match GroupCol, since the tests and the source use its values as column indexes.
// Locked columns take no typing, yet Matrix still has a button that can be clicked.
std::vector<DataColumn> GroupColumns() {
  return {
      {.name = "ID", .caption = "#", .kind = DataKind::Long, .width = 953, .locked = true},
      {.name = "Active", .caption = "Active", .kind = DataKind::Boolean, .width = 1164, .style = DataCellStyle::CheckBox},
      {.name = "Matrix", .caption = "Matrix", .width = 2037, .locked = true, .style = DataCellStyle::EditButton},
      {.name = "Type",
       .caption = "Fmt",
       .width = 1244,
       .locked = true,
       .style = DataCellStyle::DropDown,
       .items = {"MAT", "INR", "IES", "CEN", "LDT"}},
      {.name = "Flux", .caption = "Flux", .kind = DataKind::Single, .format = "0.00", .width = 979, .alignment = Qt::AlignRight},
      {.name = "MF", .caption = "MF", .kind = DataKind::Single, .format = "0.00", .width = 873, .alignment = Qt::AlignRight},
      {.name = "StartX", .caption = "X", .kind = DataKind::Single, .format = "0.000", .width = 1535, .alignment = Qt::AlignRight},
      {.name = "StartY", .caption = "Y", .kind = DataKind::Single, .format = "0.000", .width = 1429, .alignment = Qt::AlignRight},
  };
}

// The last two fields are the first column and the number of columns: 2 + 4 + 2 covers all eight.
// Clicks report a group by its index here, so Fixture is 1 and Start is 2.
std::vector<ColumnGroup> GroupGroups() {
  return {{"", true, kId, 2}, {"Fixture", true, kMatrix, 4}, {"Start", true, kStartX, 2}};
}

// Groups kept as the engine would: identifiers from 1, each row read and
// written by position; every call is counted.
class GroupsSource : public DataRowSource {
 public:
  // Values follow from the position i: ID i + 1, flux 1000 times (i + 1), X 2.5 times i. Row 3
  // thus has ID 4 and flux 4000, which the tests below count on.
  explicit GroupsSource(int rows) {
    for (int i = 0; i < rows; ++i)
      groups.push_back({i + 1, true, QString("M%1").arg(i), "MAT", 1000.0f * (i + 1), 0.8f, 2.5f * i, 0.0f});
  }
  // The groups are built from brace lists, so the order of these fields matters.
  struct Group {
    int id;
    bool enabled;
    QString matrix;
    QString format;
    float flux;
    float mf;
    float x;
    float y;
  };
  std::vector<Group> groups;
  std::vector<std::string> calls;
  // Far from the IDs 1 to 5 of the first rows, so that an ID given by AddRow can be recognised.
  int nextId = 100;

  int RowCount() const override { return static_cast<int>(groups.size()); }
  // A row's position serves as its bookmark. Start, direction and capacity go to PositionsToRead
  // unchanged, and the cells are listed in the order of GroupCol. The call is noted once, however
  // many rows it returns.
  SourceRows ReadRows(std::optional<int> start, bool forward, int capacity) override {
    calls.push_back("read " + (start ? std::to_string(*start) : std::string("none")) + (forward ? " forward" : " back"));
    SourceRows out;
    for (int p : PositionsToRead(start, forward, capacity, RowCount())) {
      const Group& g = groups[static_cast<std::size_t>(p)];
      out.rows.emplace_back(p, DataRow{g.id, g.enabled, g.matrix, g.format, g.flux, g.mf, g.x, g.y});
    }
    return out;
  }
  // Takes back Active, Flux and MF, the columns that aren't locked and don't belong to the start
  // point. An unknown bookmark makes at() throw.
  SourceOutcome WriteRow(int bookmark, const DataRow& cells) override {
    calls.push_back("write " + std::to_string(bookmark));
    Group& g = groups.at(static_cast<std::size_t>(bookmark));
    g.enabled = cells[kActive].toBool();
    g.flux = cells[kFlux].toFloat();
    g.mf = cells[kMF].toFloat();
    return {};
  }
  // The cells come by reference: writing the new ID into them is how the grid learns it without
  // reading the row again.
  SourceOutcome AddRow(DataRow& cells) override {
    calls.push_back("add");
    cells[kId] = nextId;
    groups.push_back({nextId++, cells[kActive].toBool(), cells[kMatrix].toString(), cells[kFmt].toString(),
                      cells[kFlux].toFloat(), cells[kMF].toFloat(), cells[kStartX].toFloat(), cells[kStartY].toFloat()});
    return {};
  }
  SourceOutcome RemoveRows(const std::vector<int>& bookmarks) override {
    std::string call = "remove";
    for (int b : bookmarks) call += " " + std::to_string(b);
    calls.push_back(call);
    // Erases from the last bookmark to the first, which needs them in ascending order. For 0 and
    // 2, erasing 0 first would move the rows up, and position 2 would then be the former row 3.
    for (auto it = bookmarks.rbegin(); it != bookmarks.rend(); ++it) groups.erase(groups.begin() + *it);
    return {};
  }
};

// The groups list's handlers: new-row defaults, no delete prompt, and what
// the buttons and headers report.
class GroupsHandlers : public DataGridEvents {
 public:
  explicit GroupsHandlers(DataGridModel& grid) : grid_(grid) {}
  std::vector<std::string> seen;
  // Lets a test switch on the refusal of flux entries halfway through.
  bool refuseFlux = false;

  void CellUpdating(int col, const QVariant&, bool& cancel) override {
    if (col == kFlux && refuseFlux) {
      cancel = true;
      return;
    }
    // Defaults belong to the new-row line. In an existing row an emptied or zero cell stays as the
    // user left it.
    if (!grid_.IsAddRow()) return;
    const std::pair<int, QVariant> defaults[] = {{kActive, true}, {kFmt, "MAT"}, {kFlux, 0.0f}, {kMF, 1.0f},
                                                 {kStartX, 0.0f},  {kStartY, 0.0f}};
    for (const auto& [c, v] : defaults) {
      const QVariant now = grid_.Cell(c);
      // A zero counts as blank here, just like no value and empty text.
      const bool blank = !now.isValid() || now.toString().isEmpty() || (now.canConvert<double>() && now.toDouble() == 0.0);
      // The column being committed is passed over, so a default can't replace what the user has
      // just typed.
      if (c != col && blank) {
        EXPECT_TRUE(grid_.SetCell(c, v).ok());
      }
    }
  }
  // With the prompt off and nothing cancelled, a deletion runs without any message.
  void RowsDeleting(bool&, bool& prompt) override { prompt = false; }
  void CellButtonClicked() override { seen.push_back("button in column " + std::to_string(grid_.CurrentCol())); }
  void GroupHeadingClicked(int group) override { seen.push_back("group " + std::to_string(group)); }
  void ColumnHeadingClicked(int col) override { seen.push_back("heading " + std::to_string(col)); }
  void CellContentChanged() override { seen.push_back("typed"); }

 private:
  DataGridModel& grid_;
};

class GroupsGrid : public ::testing::Test {
 protected:
  // The source is set last, when columns, groups and handlers are ready for whatever it delivers.
  void SetUp() override {
    grid_.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    grid_.SetColumns(GroupColumns());
    grid_.SetGroups(GroupGroups());
    grid_.SetAllowAddNew(true);
    grid_.SetAllowDelete(true);
    grid_.SetEvents(&handlers_);
    grid_.SetRowSource(&source_);
  }

  // Declared before the grid, so it is built first and destroyed last, while the grid holds a
  // pointer to it.
  GroupsSource source_{5};
  DataGridModel grid_;
  GroupsHandlers handlers_{grid_};
};

TEST_F(GroupsGrid, RowsAreReadForwardAndBackward) {
  EXPECT_TRUE(source_.calls.empty()) << "nothing is read before it is needed";
  // The first cell asked for fetches a block. Row 4 is already in it, so the second request brings
  // no further call.
  EXPECT_EQ(grid_.CellValue(0, kId), QVariant(1));
  EXPECT_EQ(grid_.CellValue(4, kMatrix), QVariant("M4"));
  EXPECT_THAT(source_.calls, ElementsAre("read none forward"));
  // Drops the rows held so far. Going to the last row then reads from the end backward, and as the
  // block takes in all five rows, row 0 needs no third read.
  grid_.Rebind();
  EXPECT_TRUE(grid_.MoveLast());
  EXPECT_EQ(grid_.CurrentRow(), 4);
  EXPECT_EQ(grid_.CellValue(4, kId), QVariant(5));
  EXPECT_EQ(grid_.CellValue(0, kId), QVariant(1));
  EXPECT_THAT(source_.calls, ElementsAre("read none forward", "read none back"));
}

TEST_F(GroupsGrid, TheNewRowLineFillsItsDefaultsAndIsAddedOnce) {
  // The row count, 5, is the position of the new-row line.
  ASSERT_TRUE(grid_.MoveTo(grid_.RowCount(), kFlux));
  ASSERT_TRUE(grid_.IsAddRow());
  // Committing one cell runs CellUpdating, which fills the other columns. Flux itself keeps the
  // 800, and the ID stays empty until the source assigns one.
  EXPECT_TRUE(grid_.UserCommitCell("800"));
  EXPECT_EQ(grid_.Cell(kActive), QVariant(true));
  EXPECT_EQ(grid_.Cell(kFmt), QVariant("MAT"));
  EXPECT_EQ(grid_.Cell(kMF), QVariant(1.0f));
  EXPECT_EQ(grid_.Cell(kFlux), QVariant(800.0f));
  EXPECT_FALSE(grid_.Cell(kId).isValid());
  // Leaving the line adds the row. The single add shows that neither the commit nor the defaults
  // had called the source.
  ASSERT_TRUE(grid_.MoveTo(0, kFlux));
  EXPECT_EQ(std::count(source_.calls.begin(), source_.calls.end(), "add"), 1);
  EXPECT_EQ(grid_.RowCount(), 6);
  EXPECT_EQ(grid_.CellValue(5, kId), QVariant(100)) << "the source's identifier";
  EXPECT_EQ(grid_.DisplayText(5, kFlux), "800.00");
}

TEST_F(GroupsGrid, OneWritePerCommittedRowAndNoneForACancelledEdit) {
  ASSERT_TRUE(grid_.MoveTo(1, kFlux));
  // Three commits in row 1, two of them in the same cell, gather in the model until the row is
  // left.
  EXPECT_TRUE(grid_.UserCommitCell("1500"));
  EXPECT_TRUE(grid_.UserCommitCell("1600"));
  ASSERT_TRUE(grid_.MoveTo(1, kMF));
  EXPECT_TRUE(grid_.UserCommitCell("0.9"));
  ASSERT_TRUE(grid_.MoveTo(2, kFlux));  // leaves the changed row: one write
  EXPECT_TRUE(grid_.UserCommitCell("10"));
  grid_.CancelUpdate();  // Escape
  ASSERT_TRUE(grid_.MoveTo(3, kFlux));
  handlers_.refuseFlux = true;
  // True although refused: the edit is closed with the old value, and the row doesn't count as
  // changed. Leaving it therefore writes nothing.
  EXPECT_TRUE(grid_.UserCommitCell("20"));
  EXPECT_EQ(grid_.Cell(kFlux), QVariant(4000.0f)) << "the cell update was cancelled";
  EXPECT_FALSE(grid_.IsRowChanged());
  ASSERT_TRUE(grid_.MoveTo(4, kFlux));
  ASSERT_TRUE(grid_.LeaveFocus());
  EXPECT_EQ(std::count_if(source_.calls.begin(), source_.calls.end(),
                          [](const std::string& c) { return c.starts_with("write"); }),
            1);
  // The later of the two entries arrives, and in the same write as MF.
  EXPECT_EQ(source_.groups[1].flux, 1600.0f);
  EXPECT_EQ(source_.groups[1].mf, 0.9f);
  EXPECT_EQ(source_.groups[2].flux, 3000.0f);
}

TEST_F(GroupsGrid, DeletingRowsOneAndThreeIsOneCall) {
  // Selected in the order 2, 0, but handed to the source as 0 2, the ascending order its
  // RemoveRows needs.
  ASSERT_TRUE(grid_.AddSelection(2));
  ASSERT_TRUE(grid_.AddSelection(0));
  EXPECT_TRUE(grid_.DeleteSelected());
  EXPECT_EQ(source_.calls.back(), "remove 0 2");
  EXPECT_EQ(grid_.RowCount(), 3);
  // IDs 1 and 3 are gone. The rest have moved up to positions 0 to 2.
  EXPECT_EQ(grid_.CellValue(0, kId), QVariant(2));
  EXPECT_EQ(grid_.CellValue(1, kId), QVariant(4));
  EXPECT_EQ(grid_.CellValue(2, kId), QVariant(5));
}

TEST_F(GroupsGrid, ButtonsHeadingsAndEmptiedCells) {
  // The click makes its cell current before the handler runs, which is why the handler can report
  // column 2 from CurrentCol.
  grid_.UserClickButton(1, kMatrix);
  grid_.UserClickGroupHeading(1);
  grid_.UserClickHeading(kFlux);
  EXPECT_THAT(handlers_.seen, ElementsAre("button in column 2", "group 1", "heading 4"));
  EXPECT_EQ(grid_.CurrentRow(), 1);

  // Locked cells take no typing; the user's typing is told, the program's not.
  EXPECT_FALSE(grid_.CanEdit(kMatrix));
  // Typing into a locked cell ends as if accepted and changes nothing. SetCell from the program is
  // not held back by the lock, as the next lines show.
  EXPECT_TRUE(grid_.UserCommitCell("typed into the matrix"));
  EXPECT_EQ(grid_.Cell(kMatrix), QVariant("M1"));
  ASSERT_TRUE(grid_.SetCell(kMatrix, "M9").ok());
  EXPECT_TRUE(grid_.IsRowChanged());
  ASSERT_TRUE(grid_.MoveTo(1, kFlux));
  grid_.UserTyped();
  EXPECT_EQ(handlers_.seen.back(), "typed");

  // Emptying and typing 0 are different things: the first leaves no value, the second leaves a
  // valid zero that is kept. The handler's defaults don't step in, as this isn't the new-row line.
  EXPECT_TRUE(grid_.UserCommitCell(""));
  EXPECT_FALSE(grid_.Cell(kFlux).isValid()) << "emptied: no value";
  ASSERT_TRUE(grid_.MoveTo(1, kMF));
  EXPECT_TRUE(grid_.UserCommitCell("0"));
  EXPECT_EQ(grid_.Cell(kMF), QVariant(0.0f));
  EXPECT_TRUE(grid_.Cell(kMF).isValid());

  // A check box toggles its Boolean.
  ASSERT_TRUE(grid_.MoveTo(1, kActive));
  EXPECT_TRUE(grid_.UserToggleCheck());
  EXPECT_EQ(grid_.Cell(kActive), QVariant(false));
  // As text a false is 0, the same form in which the tab-separated rows give it.
  EXPECT_EQ(grid_.CellText(kActive), "0");
}

// ---- a catalogue table whose writes fail ----

class FailingCatalogue : public OwnRows {
 public:
  // Reading and keeping rows stay as in OwnRows. Just the write fails, and its text is what the
  // user gets to see.
  SourceOutcome WriteRow(int, const DataRow&) override {
    return {false, "The field is too small to accept the amount of data you attempted to add."};
  }
};

TEST(CatalogueGrid, AFailedWriteIsToldAndTheRowStaysChanged) {
  FailingCatalogue table;
  table.Add("HPS\t70\t6500", 3);
  DataGridModel grid;
  grid.SetColumns({{.name = "cSource"}, {.name = "nWattage", .kind = DataKind::Long}, {.name = "dFlux", .kind = DataKind::Single, .format = "0.000"}});
  grid.SetRowSource(&table);
  // The character is dropped from the entry and the rest is kept, so the commit itself succeeds.
  grid.SetRefusedCharacters("'");
  ScriptedPresenter presenter;
  ASSERT_TRUE(grid.MoveTo(0, 0));
  EXPECT_TRUE(grid.UserCommitCell("O'Neil's lamp"));
  EXPECT_EQ(grid.Cell(0), QVariant("ONeils lamp")) << "the apostrophe has no effect";
  // The failed write is told in a message during Update, so its answer must be waiting already.
  presenter.AnswerMessage(MessageAnswer::Ok);
  EXPECT_FALSE(grid.Update());
  EXPECT_EQ(presenter.Last<MessageRequest>().text,
            "The field is too small to accept the amount of data you attempted to add.");
  // The row remains in editing with the typed text, so nothing is lost and the user can try again
  // or cancel.
  EXPECT_TRUE(grid.IsRowChanged());
  EXPECT_EQ(grid.CellText(0), "ONeils lamp");
  EXPECT_EQ(grid.DisplayText(0, 2), "6500.000");
}

// The grid's own messages bear the title of the window it stands in, as the
// window's other messages do; a grid without a window gives none.
TEST(CatalogueGrid, ItsOwnMessagesBearItsWindowsTitle) {
  FailingCatalogue table;
  table.Add("HPS\t70\t6500", 3);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Lamps of the catalogue"));
  // Given the window as its parent, the grid is deleted with it and can take the title from it.
  auto* grid = new DataGrid(&window);
  grid->Model().SetColumns({{.name = "cSource"}, {.name = "nWattage", .kind = DataKind::Long}});
  grid->Model().SetRowSource(&table);
  ScriptedPresenter presenter;
  ASSERT_TRUE(grid->Model().MoveTo(0, 1));
  presenter.AnswerMessage(MessageAnswer::Ok);
  EXPECT_FALSE(grid->Model().UserCommitCell("abc"));  // not a whole number
  EXPECT_EQ(presenter.Last<MessageRequest>().title, "Lamps of the catalogue");
  // Ends the refused edit, so that the next entry starts from a clean row and the failing write is
  // the only reason for the second message.
  grid->Model().CancelUpdate();
  ASSERT_TRUE(grid->Model().UserCommitCell("150"));
  presenter.AnswerMessage(MessageAnswer::Ok);
  EXPECT_FALSE(grid->Model().Update());  // the write fails
  EXPECT_EQ(presenter.Last<MessageRequest>().title, "Lamps of the catalogue");

  // The same refusal in a model with no widget around it: there is no window to take a title from.
  DataGridModel alone;
  alone.SetColumns({{.name = "nWattage", .kind = DataKind::Long}});
  alone.SetRowSource(&table);
  ASSERT_TRUE(alone.MoveTo(0, 0));
  presenter.AnswerMessage(MessageAnswer::Ok);
  EXPECT_FALSE(alone.UserCommitCell("abc"));
  EXPECT_EQ(presenter.Last<MessageRequest>().title, "");
}

class UnreadableSource : public OwnRows {
 public:
  // Counts the attempts, which shows whether a failed read is repeated for every cell.
  int reads = 0;
  // Must be above zero, or the grid would have no row to ask for and would never try to read.
  int RowCount() const override { return 3; }
  SourceRows ReadRows(std::optional<int>, bool, int) override {
    ++reads;
    return {false, "The database cannot be read.", {}};
  }
};

TEST(CatalogueGrid, RowsThatCannotBeReadAreToldOnce) {
  // Overrides the one event the test needs. The message arrives here and not in a message box, so
  // no presenter is set up.
  struct Told : DataGridEvents {
    std::vector<QString> messages;
    void ReadFailed(const QString& message) override { messages.push_back(message); }
  } told;
  UnreadableSource source;
  DataGridModel grid;
  grid.SetColumns({{.name = "cType"}});
  grid.SetEvents(&told);
  grid.SetRowSource(&source);
  EXPECT_EQ(grid.DisplayText(0, 0), "");
  EXPECT_EQ(grid.DisplayText(2, 0), "");
  // Two rows were asked for, but the failure is remembered after the first. Painting a grid full
  // of cells would otherwise repeat the read, and the message, for each.
  EXPECT_EQ(source.reads, 1);
  EXPECT_THAT(told.messages, ElementsAre("The database cannot be read."));
  // Rebinding forgets the failure and allows one new attempt.
  grid.Rebind();
  EXPECT_FALSE(grid.CellValue(1, 0).isValid());
  EXPECT_EQ(source.reads, 2);
}

// ---- the widget ----

QFont TestFont() {
  // A fixed family and a size in pixels keep the picture from depending on the system's default
  // font and resolution.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  return font;
}

TEST(DataGridWidget, ARowThatIsRefusedKeepsTheFocus) {
  struct Checks : DataGridEvents {
    // Filled in after the widget exists, since the model belongs to it.
    DataGridModel* grid = nullptr;
    int leaving = 0;
    void FocusLeaving(bool& cancel) override {
      ++leaving;
      cancel = grid->IsRowChanged() && !grid->Cell(0).isValid();
    }
  } checks;
  QWidget window;
  auto* grid = new DataGrid(&window);
  auto* other = new QLineEdit(&window);
  grid->setGeometry(0, 0, 300, 150);
  other->setGeometry(0, 160, 300, 20);
  checks.grid = &grid->Model();
  grid->Model().SetColumns({{.name = "Category"}});
  grid->Model().SetEvents(&checks);
  ASSERT_TRUE(grid->Model().AddItem("ME1").ok());
  window.show();
  window.activateWindow();
  // Focus changes take effect in the active window, so the test waits for it before moving the
  // focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  grid->setFocus();
  // The cell takes the empty text because this handler doesn't check cells. The row is now changed
  // and has no category, which FocusLeaving refuses.
  EXPECT_TRUE(grid->Model().UserCommitCell(""));
  other->setFocus();
  // Lets pending events run, so the focus is settled before it is checked.
  QApplication::processEvents();
  EXPECT_TRUE(grid->hasFocus());
  // Taking the focus back must not ask a second time.
  EXPECT_EQ(checks.leaving, 1);
  EXPECT_TRUE(grid->Model().UserCommitCell("ME2"));
  other->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(checks.leaving, 2);
  // The second attempt has a category, so the focus moves on and the row is stored on the way.
  EXPECT_FALSE(grid->Model().IsRowChanged());
  EXPECT_EQ(grid->Model().CellText(0, 0), "ME2");
}

class CountingSource : public DataRowSource {
 public:
  // Counts rows and not calls, since the test limits how much is fetched in all.
  int rowsRead = 0;
  int RowCount() const override { return 100000; }
  SourceRows ReadRows(std::optional<int> start, bool forward, int capacity) override {
    SourceRows out;
    for (int p : PositionsToRead(start, forward, capacity, RowCount())) {
      out.rows.emplace_back(p, DataRow{p, QString("Lantern %1").arg(p)});
      ++rowsRead;
    }
    return out;
  }
  SourceOutcome WriteRow(int, const DataRow&) override { return {}; }
  SourceOutcome AddRow(DataRow&) override { return {}; }
  SourceOutcome RemoveRows(const std::vector<int>&) override { return {}; }
};

TEST(DataGridWidget, AHundredThousandRowsAreReadOnlyAsShown) {
  CountingSource source;
  DataGrid grid;
  grid.Model().SetColumns({{.name = "ID", .kind = DataKind::Long}, {.name = "cType"}});
  grid.Model().SetRowSource(&source);
  grid.resize(400, 300);
  grid.show();
  QApplication::processEvents();
  EXPECT_EQ(grid.model()->rowCount(), 100000);
  // Proves that something was drawn. Otherwise the upper limit below would hold for a grid that
  // read nothing.
  EXPECT_GT(source.rowsRead, 0);
  // The limit leaves room for reading in blocks beyond the rows that fit into 300 pixels, yet is
  // tiny against the 100000 available.
  EXPECT_LE(source.rowsRead, 128);
}

// The groups list's handlers, with the fourth row drawn as locked.
class LockedFourthRow : public GroupsHandlers {
 public:
  // The base class keeps its reference private, so this class holds one of its own.
  explicit LockedFourthRow(DataGridModel& grid) : GroupsHandlers(grid), grid_(grid) {}
  void RowLoaded(int bookmark) override {
    // Bookmarks count from 0, so 3 is the fourth row.
    if (bookmark != 3) return;
    for (int c = 0; c < kGroupCols; ++c) EXPECT_TRUE(grid_.SetLoadingCellStyle(c, "Locked").ok());
  }

 private:
  DataGridModel& grid_;
};

TEST(DataGridWidget, ClicksTypingAndAPicture) {
  GroupsSource source(5);
  DataGrid grid;
  grid.setFont(TestFont());
  DataGridModel& m = grid.Model();
  m.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  m.SetColumns(GroupColumns());
  m.SetGroups(GroupGroups());
  // The style must exist under this name before a row loads, because RowLoaded refers to it.
  m.AddStyleSet("Locked", {.back = kGrey192});
  m.SetRefusedCharacters("'");
  LockedFourthRow handlers(m);
  m.SetEvents(&handlers);
  m.SetRowSource(&source);
  m.SetAllowAddNew(true);
  grid.resize(700, 240);
  grid.show();
  QApplication::processEvents();

  // The cell button of "Matrix" in the second row.
  const QRect matrix = grid.visualRect(grid.model()->index(1, kMatrix));
  // Three pixels inside the right edge lies on the cell's button. A click in the middle would miss
  // what is tested here.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(matrix.right() - 3, matrix.center().y()));
  // The band over the headings: the group "Start".
  QHeaderView* header = grid.horizontalHeader();
  // Height 3 is in the upper band, and the column Y belongs to the group with index 2. The next
  // click is 4 pixels above the lower edge and so falls on the heading itself.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(kStartY) + 5, 3));
  // A heading below the band.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(kFlux) + 5, header->height() - 4));
  EXPECT_THAT(handlers.seen, ElementsAre("button in column 2", "group 2", "heading 4"));

  // Typing into "Flux" of the first row: the apostrophe goes nowhere.
  const QRect flux = grid.visualRect(grid.model()->index(0, kFlux));
  // Makes the cell current, so the keys that follow go to it.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, flux.center());
  ASSERT_EQ(m.CurrentCol(), kFlux);
  QTest::keyClick(&grid, '\'');
  EXPECT_EQ(grid.findChild<QLineEdit*>(), nullptr) << "a refused character opens no editor";
  // An accepted character opens the editor and is its first text, which is why 12 stands there
  // after the next keys.
  QTest::keyClick(&grid, '1');
  auto* editor = grid.findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  // The apostrophe is refused inside the open editor as well, not just as the key that would open
  // it.
  QTest::keyClicks(editor, "'2");
  EXPECT_EQ(editor->text(), "12");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the editor's delegate keeps the text after the key
  EXPECT_EQ(m.Cell(kFlux), QVariant(12.0f));
  EXPECT_TRUE(m.IsRowChanged());
  // Return has changed only the model. Moving down leaves the row, and that is when the source
  // receives the 12.
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(m.CurrentRow(), 1);
  EXPECT_EQ(source.groups[0].flux, 12.0f);

  // Selected for the picture, which then shows a selected row next to the locked grey one.
  ASSERT_TRUE(m.AddSelection(2));
  QApplication::processEvents();
  hvtest::SavePicture(grid, "data_grid_groups_list.png");
}

}  // namespace
}  // namespace hv::widgets
