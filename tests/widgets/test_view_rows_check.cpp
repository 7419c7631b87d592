// The checks of a picture of a list or table: each row, or each value, of the
// view shows ink where the view says it is. They refuse a table whose rows
// were never painted (which a share of drawn pixels passes), a row or a cell
// painted over, an empty list and a picture of something else; they pass the
// same table painted, whatever widget holding it was grabbed.
#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/picture_check.h"
#include "tests/support/view_rows_check.h"

namespace {

class ViewRowsCheck : public testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(&table);
    table.setObjectName(QStringLiteral("tblValues"));
    table.setRowCount(6);
    table.setColumnCount(3);
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 3; ++c)
        table.setItem(r, c, new QTableWidgetItem(QString::number(10 * r + c + 0.5, 'f', 1)));
    table.item(2, 1)->setText(QString());  // no value: nothing to look for
    window.resize(360, 320);
    window.show();
    QApplication::processEvents();
  }
  QRect CellInWindow(int row, int column) const {
    return table.visualRect(table.model()->index(row, column))
        .translated(table.viewport()->mapTo(&window, QPoint()));
  }

  QWidget window;
  QTableWidget table;
};

TEST_F(ViewRowsCheck, APaintedTablePassesInThePictureOfTheViewItsViewportOrItsWindow) {
  for (QWidget* grabbed : {static_cast<QWidget*>(&table), table.viewport(), &window}) {
    const QImage picture = grabbed->grab().toImage();
    EXPECT_TRUE(hvtest::RowsShown(table, picture)) << grabbed->metaObject()->className();
    EXPECT_TRUE(hvtest::CellsShown(table, picture)) << grabbed->metaObject()->className();
  }
}

TEST_F(ViewRowsCheck, ATableWhoseRowsWereNotPaintedFailsThoughManyPixelsAreDrawn) {
  QImage blank;
  {
    const hvtest::BlankViewport unpainted(table);
    blank = window.grab().toImage();
  }
  // The headers, the frame and the window's background pass the share check.
  EXPECT_TRUE(hvtest::ShowsWhatItMust(blank));
  const testing::AssertionResult rows = hvtest::RowsShown(table, blank);
  EXPECT_FALSE(rows);
  const std::string message = rows.message();
  EXPECT_NE(message.find("tblValues shows nothing in"), std::string::npos) << message;
  EXPECT_NE(message.find("row 1 \"0.5\""), std::string::npos) << message;
  EXPECT_NE(message.find("row 6 \"50.5\""), std::string::npos) << message;
  EXPECT_FALSE(hvtest::CellsShown(table, blank));
  hvtest::PictureNeeds needs;
  needs.rowsOf = {&table};
  EXPECT_FALSE(hvtest::ShowsWhatItMust(blank, needs));
  needs.rowsOf.clear();
  needs.cellsOf = {&table};
  EXPECT_FALSE(hvtest::ShowsWhatItMust(blank, needs));
  // Painted again once the fault is gone.
  EXPECT_TRUE(hvtest::ShowsWhatItMust(window.grab().toImage(), needs));
}

TEST_F(ViewRowsCheck, ARowOrACellPaintedOverIsNamed) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> paintedOver;
    bool rows, cells;
    const char* named;
  };
  const Case cases[] = {
      {"one value", {{3, 2}}, true, false, "row 4 column 3 \"32.5\""},
      {"a whole row", {{4, 0}, {4, 1}, {4, 2}}, false, false, "row 5 \"40.5\""},
      {"the row's values, not its empty cell", {{2, 0}, {2, 2}}, false, false, "row 3 \"20.5\""},
      {"the empty cell alone", {{2, 1}}, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QImage picture = window.grab().toImage();
    {
      QPainter painter(&picture);
      for (const auto& [row, column] : c.paintedOver)
        painter.fillRect(CellInWindow(row, column).adjusted(1, 1, -1, -1),
                         table.palette().color(QPalette::Base));
    }
    const testing::AssertionResult rows = hvtest::RowsShown(table, picture);
    const testing::AssertionResult cells = hvtest::CellsShown(table, picture);
    EXPECT_EQ(static_cast<bool>(rows), c.rows) << rows.message();
    EXPECT_EQ(static_cast<bool>(cells), c.cells) << cells.message();
    const std::string message = std::string(rows.message()) + std::string(cells.message());
    EXPECT_NE(message.find(c.named), std::string::npos) << message;
  }
}

TEST_F(ViewRowsCheck, RowsOutOfSightAreNotAskedFor) {
  table.setRowCount(40);
  for (int r = 6; r < 40; ++r) table.setItem(r, 0, new QTableWidgetItem(QString::number(r)));
  QApplication::processEvents();
  ASSERT_GT(table.verticalScrollBar()->maximum(), 0);
  EXPECT_TRUE(hvtest::RowsShown(table, window.grab().toImage()));
  table.scrollToBottom();
  EXPECT_TRUE(hvtest::RowsShown(table, window.grab().toImage()));
}

// A list of lines longer than the list is wide: each line is seen by its
// start; a line painted over is still named.
TEST_F(ViewRowsCheck, LongLinesAreSeenByTheirStart) {
  QListWidget list(&window);
  list.setObjectName(QStringLiteral("lstLines"));
  list.setGeometry(0, 0, 160, 120);
  for (const char* line :
       {"IESNA:LM-63-2002",
        "[TEST] a description far longer than the list is wide, cut at its edge", "TILT=NONE"})
    list.addItem(QString::fromLatin1(line));
  list.show();
  QApplication::processEvents();
  QImage picture = window.grab().toImage();
  EXPECT_TRUE(hvtest::RowsShown(list, picture));
  QPainter(&picture).fillRect(list.visualRect(list.model()->index(2, 0))
                                  .translated(list.viewport()->mapTo(&window, QPoint())),
                              list.palette().color(QPalette::Base));
  const testing::AssertionResult painted = hvtest::RowsShown(list, picture);
  EXPECT_FALSE(painted);
  EXPECT_NE(std::string(painted.message()).find("row 3 \"TILT=NONE\""), std::string::npos)
      << painted.message();
}

TEST_F(ViewRowsCheck, AnEmptyListOrAPictureOfSomethingElseFails) {
  QListWidget list(&window);
  list.setObjectName(QStringLiteral("lstFiles"));
  list.setGeometry(0, 0, 100, 80);
  list.show();
  const testing::AssertionResult empty = hvtest::RowsShown(list, window.grab().toImage());
  EXPECT_FALSE(empty);
  EXPECT_NE(std::string(empty.message()).find("lstFiles holds no rows"), std::string::npos)
      << empty.message();
  list.addItem(QStringLiteral("a.lpf"));
  EXPECT_TRUE(hvtest::RowsShown(list, window.grab().toImage()));
  const testing::AssertionResult other =
      hvtest::RowsShown(list, QImage(17, 23, QImage::Format_RGB32));
  EXPECT_FALSE(other);
  EXPECT_NE(std::string(other.message()).find("17 x 23 pixels, is of neither lstFiles"),
            std::string::npos)
      << other.message();
  list.hide();
  EXPECT_FALSE(hvtest::RowsShown(list, window.grab().toImage()));
}

}  // namespace
