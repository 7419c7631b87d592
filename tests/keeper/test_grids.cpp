// The table grids over the small catalogue: queries and orders, headings,
// widths and formats, writes on leaving a row, refusals and the tooltip.
#include <gtest/gtest.h>

#include "catalog/keeper/catalog_grids.h"
#include "keeper/keeper_test_util.h"
#include "support/qt_print.h"
#include "support/scripted_presenter.h"

namespace hv::keeper {
namespace {

using hv::widgets::DataGridModel;

// Each test builds a small catalogue in its own temporary folder, puts a grid layout over it with
// Bind, and drives the model through the calls a user's actions lead to. CatalogRows reads and
// writes through the open connection, while DataGridModel holds the current cell and the pending
// edits. Results are checked on both sides: as display text from the model, and by a separate
// query on the database file. Tests that expect a message box queue its answer in a
// ScriptedPresenter before the call that opens it.
class Grids : public ::testing::Test {
 protected:
  void SetUp() override {
    keeper_test::MakeSmallCatalogue(file_);
    ASSERT_TRUE(db_.Open(file_).ok());
  }
  // A grid model over `layout`, as the tabs set it up.
  void Bind(const GridLayout& layout, bool writable) {
    auto fresh = std::make_unique<CatalogRows>(db_, layout, writable, &texts_);
    ASSERT_TRUE(fresh->Requery());
    // The model gets only a raw pointer and rows_ keeps the ownership. The new source is handed
    // over before rows_ is replaced, so that a second Bind in one test does not destroy rows the
    // model still points to.
    model_.SetRowSource(fresh.get());
    rows_ = std::move(fresh);
    model_.SetColumns(GridColumns(layout, texts_));
    model_.SetRefusedCharacters(QStringLiteral("'"));
    // This also undoes a locale set by an earlier part of a test. The expected "12.500" relies on
    // the default locale having a point as its decimal separator.
    model_.SetLocale(QLocale());
    // The same flag went to CatalogRows above, so the rule is held twice: by the model for the
    // user's edits and by the source for direct calls.
    model_.SetAllowUpdate(writable);
    model_.SetAllowAddNew(writable);
    model_.SetAllowDelete(writable);
    model_.Rebind();
  }
  QStringList Column(int col) {
    QStringList texts;
    for (int r = 0; r < model_.RowCount(); ++r) texts << model_.DisplayText(r, col);
    return texts;
  }
  QStringList Headings() {
    QStringList h;
    for (int c = 0; c < model_.ColumnCount(); ++c) h << model_.Column(c).caption;
    return h;
  }
  std::vector<int> Widths() {
    std::vector<int> w;
    for (int c = 0; c < model_.ColumnCount(); ++c) w.push_back(model_.Column(c).width);
    return w;
  }

  hvtest::TempFolder dir_;
  // Member order matters: file_ is built from dir_, so dir_ comes first. Destruction runs
  // backwards, so model_ goes before the rows it points to, those before the connection, and the
  // folder last.
  std::filesystem::path file_ = dir_.Path() / "small.db";
  hv::catalog::Connection db_;
  KeeperTexts texts_;
  std::unique_ptr<CatalogRows> rows_;
  DataGridModel model_;
};

TEST_F(Grids, LayoutsOrdersAndFormats) {
  Bind(LampLayout(), true);
  EXPECT_EQ(Headings(), QStringList({"Source", "W", "Flux (klm)", "LDF", "Obs"}));
  EXPECT_EQ(Widths(), std::vector<int>({1500, 650, 1500, 650, 650}));
  EXPECT_EQ(Column(0), QStringList({"CDO", "SON", "SON"}));
  // The rows are stored as SON 250, CDO 70, SON 150, so this order comes from sorting by source
  // and then by wattage.
  EXPECT_EQ(Column(1), QStringList({"70", "150", "250"}));
  EXPECT_EQ(model_.DisplayText(0, 2), "12.500");
  EXPECT_EQ(model_.DisplayText(0, 3), "0.80");
  for (int c = 0; c < model_.ColumnCount(); ++c) EXPECT_EQ(model_.Column(c).alignment, Qt::AlignHCenter);
  // The separator changes without a new Bind, because the text is formatted when it is asked for.
  model_.SetLocale(QLocale(QLocale::French, QLocale::France));
  EXPECT_EQ(model_.DisplayText(0, 2), "12,500");
  EXPECT_EQ(model_.DisplayText(0, 3), "0,80");

  Bind(LdfLayout(), true);
  EXPECT_EQ(Headings(), QStringList({"Source", "W", "Hours", "LDF"}));
  EXPECT_EQ(Widths(), std::vector<int>({1500, 650, 650, 650}));
  EXPECT_EQ(Column(0), QStringList({"CDO", "SON"}));

  Bind(LmfLayout(), true);
  EXPECT_EQ(Headings(), QStringList({"IP", "Pollution Category", "Cleaning Cycle", "LMF"}));
  EXPECT_EQ(Widths(), std::vector<int>({700, 1500, 1500, 1500}));
  EXPECT_EQ(Column(0), QStringList({"3", "1", "2"}));  // stored order
  EXPECT_EQ(Column(3), QStringList({"0.80", "0.90", "0.70"}));

  Bind(RTableLayout(), false);
  EXPECT_EQ(Headings(), QStringList({"Number", "Qo"}));
  EXPECT_EQ(Widths(), std::vector<int>({1500, 1300}));
}

TEST_F(Grids, TheLuminaireViewPutsTheMakersRowsFirst) {
  Bind(FixtureViewLayout(), false);
  EXPECT_EQ(Headings(), QStringList({"Type", "Protector", "Reflector", "Source", "W", "Setting", "Picture",
                                     "Default Picture", "Catalogue", "Matrix ", "IP", "Flag"}));
  EXPECT_EQ(Widths(), std::vector<int>({1201, 1230, 825, 810, 465, 1000, 1005, 1200, 1050, 1050, 465, 1000}));
  // Column 9, counted from 0, is the matrix number. A00001 after A00003 shows that the rows are
  // not simply sorted by it.
  EXPECT_EQ(Column(9), QStringList({"A00002", "A00003", "A00001", "B00001", "U00001"}));
}

TEST_F(Grids, AnAcceptedEditIsInTheFileAndApostrophesAreDropped) {
  Bind(LampLayout(), true);
  ASSERT_TRUE(model_.MoveTo(0, 0));
  EXPECT_EQ(model_.WithoutRefused(QStringLiteral("CD'O")), "CDO");
  ASSERT_TRUE(model_.UserCommitCell(model_.WithoutRefused(QStringLiteral("C'DM"))));
  // Still the same row, so the source typed before stays pending and both cells are written
  // together.
  ASSERT_TRUE(model_.MoveTo(0, 1));
  ASSERT_TRUE(model_.UserCommitCell(QStringLiteral("75")));
  ASSERT_TRUE(model_.MoveTo(1, 0));  // leaving the row writes it
  // With the connection closed first, the queries can only see what reached the file.
  db_.Close();
  EXPECT_EQ(keeper_test::Query(file_, "SELECT count(*) FROM hvLamp WHERE cSource = 'CDM' AND nWattage = 75"), "1");
  // Still three lamps: the edit changed the CDO 70 row and did not add one.
  EXPECT_EQ(keeper_test::Query(file_, "SELECT count(*) FROM hvLamp"), "3");
}

TEST_F(Grids, AddAndDeleteGoStraightToTheFile) {
  Bind(RTableLayout(), true);
  ASSERT_TRUE(model_.MoveTo(model_.RowCount(), 0));  // the new-row line
  ASSERT_TRUE(model_.UserCommitCell(QStringLiteral("R3")));
  // The row begun above is not stored yet, so it is still addressed as the line after the last
  // one.
  ASSERT_TRUE(model_.MoveTo(model_.RowCount(), 1));
  ASSERT_TRUE(model_.UserCommitCell(QStringLiteral("0.08")));
  ASSERT_TRUE(model_.Update());
  // Rounding hides single precision: the single nearest 0.08 reads as about 0.0799999982.
  EXPECT_EQ(keeper_test::Query(file_, "SELECT round(dQo, 4) FROM hvRTable WHERE cNumber = 'R3'"), "0.08");
  hv::testing::ScriptedPresenter presenter;
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Yes);
  ASSERT_TRUE(model_.UserSelectRow(0, false, false));
  EXPECT_TRUE(model_.DeleteSelected());
  // R1 was the first row and is gone. The inner query fixes the order in which group_concat joins
  // the names.
  EXPECT_EQ(keeper_test::Query(file_, "SELECT group_concat(cNumber) FROM (SELECT cNumber FROM hvRTable ORDER BY rowid)"), "C2,R3");
}

TEST_F(Grids, OutsideMaintainerModeTheReflectionTablesRefuseChanges) {
  Bind(RTableLayout(), false);
  EXPECT_FALSE(model_.AllowUpdate());
  EXPECT_FALSE(model_.AllowAddNew());
  EXPECT_FALSE(model_.AllowDelete());
  ASSERT_TRUE(model_.MoveTo(0, 0));
  EXPECT_FALSE(model_.CanEdit(0));
  // The source refuses too, whatever asks it.
  hv::widgets::DataRow row{QStringLiteral("X"), 0.5f};
  EXPECT_FALSE(rows_->WriteRow(0, row).ok);
  EXPECT_FALSE(rows_->AddRow(row).ok);
  EXPECT_FALSE(rows_->RemoveRows({0}).ok);
  db_.Close();
  EXPECT_EQ(keeper_test::Query(file_, "SELECT group_concat(cNumber) FROM (SELECT cNumber FROM hvRTable ORDER BY rowid)"), "R1,C2");
}

TEST_F(Grids, ValuesAColumnRefusesAreReportedAndNotWritten) {
  hv::testing::ScriptedPresenter presenter;
  Bind(LampLayout(), true);
  ASSERT_TRUE(model_.MoveTo(0, 1));
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  EXPECT_FALSE(model_.UserCommitCell(QStringLiteral("abc")));
  EXPECT_FALSE(presenter.Last<hv::widgets::MessageRequest>().text.isEmpty());
  // Drops the refused edit, so that the next part starts from the stored row.
  model_.CancelUpdate();

  // A source of 16 characters breaks the table's rule: refused by the column
  // and the 15 characters it takes, nothing written.
  ASSERT_TRUE(model_.MoveTo(0, 0));
  // Unlike "abc" in a number column, an overlong text passes the commit of the cell and is refused
  // only when the row is updated.
  ASSERT_TRUE(model_.UserCommitCell(QStringLiteral("ABCDEFGHIJKLMNOP")));
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  EXPECT_FALSE(model_.Update());
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text,
            "Source: \"ABCDEFGHIJKLMNOP\" takes at most 15 characters.");
  model_.CancelUpdate();
  db_.Close();
  EXPECT_EQ(keeper_test::Query(file_, "SELECT group_concat(k) FROM (SELECT cSource || nWattage AS k FROM hvLamp ORDER BY rowid)"), "SON250,CDO70,SON150");
}

// A value a row already holds outside its column's range (written by an
// older program) is written back as it is when another cell changes; a value
// put in the row outside the range is refused by the column's heading and
// range, and nothing is written.
TEST_F(Grids, OnlyAChangedValueIsHeldToItsColumnsRange) {
  // Changed before Bind, so the grid reads the 5 as a value the row already holds.
  ASSERT_EQ(keeper_test::Query(file_, "UPDATE hvLamp SET dLDF = 5 WHERE cSource = 'CDO'"), "");
  hv::testing::ScriptedPresenter presenter;
  Bind(LampLayout(), true);
  ASSERT_TRUE(model_.MoveTo(0, 0));
  ASSERT_TRUE(model_.UserCommitCell(QStringLiteral("CDM")));
  ASSERT_TRUE(model_.Update());
  EXPECT_EQ(keeper_test::Query(file_, "SELECT cSource || ' ' || dLDF FROM hvLamp WHERE nWattage = 70"), "CDM 5.0");

  // SetCell takes the 0 without complaint; the range is checked when the row is updated.
  ASSERT_TRUE(model_.SetCell(1, QVariant(0)).ok());
  presenter.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  EXPECT_FALSE(model_.Update());
  EXPECT_EQ(presenter.Last<hv::widgets::MessageRequest>().text,
            "W: 0 is out of range; it takes a whole number from 1 to 100000 W.");
  model_.CancelUpdate();
  EXPECT_EQ(keeper_test::Query(file_, "SELECT count(*) FROM hvLamp WHERE nWattage = 70"), "1");
}

TEST_F(Grids, FlagsTooltipListsTheCategoriesInAscendingOrder) {
  const std::vector<hv::catalog::CategoryRow> cats = {{1, "Road"}, {2, "Street"}, {4, "Area"}};
  const GridLayout& view = FixtureViewLayout();
  // 5 is 1 + 4, so Road and Area are listed and Street (2) is left out. Each name is followed by
  // the separator, the last one included.
  EXPECT_EQ(FlagsTooltip(view, 11, 5, cats), "Road | Area | ");
  EXPECT_EQ(FlagsTooltip(view, 11, 0, cats), "");
  EXPECT_EQ(FlagsTooltip(view, 11, QVariant(), cats), "");
  EXPECT_EQ(FlagsTooltip(view, 11, 8, cats), "");  // no category carries the bit
  EXPECT_EQ(FlagsTooltip(view, 10, 5, cats), "");  // not the flags column
  EXPECT_EQ(FlagsTooltip(LampLayout(), 4, 1, cats), "");
}

}  // namespace
}  // namespace hv::keeper
