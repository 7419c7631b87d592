// The focus frame of a list with no current row, on each kind of view that
// takes it (a list, a list of pictures, a table, the two grids): the
// view's rows show whatever brings the focus, the frame goes over them and
// only while the focus is there with no row current, it follows the rows as
// they scroll, and the grid's active cell is the view's current one.
#include <QApplication>
#include <QPaintEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/widgets/data_grid.h"
#include "platform/widgets/list_keys.h"
#include "platform/widgets/spread_grid.h"
#include "tests/support/focus_rows_check.h"

namespace hv::widgets {
namespace {

// A window with a field before the view and a button after it.
class ListWindow {
 public:
  explicit ListWindow(QAbstractItemView* view) {
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    before->setObjectName(QStringLiteral("txtBefore"));
    layout->addWidget(before);
    layout->addWidget(view);
    layout->addWidget(new QPushButton(QStringLiteral("Ok"), &window));
    window.resize(320, 260);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
  }
  QWidget window;
};

QListWidget* List(bool icons) {
  auto* list = new QListWidget;
  list->setObjectName(icons ? QStringLiteral("lstIcons") : QStringLiteral("lstRows"));
  if (icons) {
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(32, 32));
  }
  for (int i = 1; i <= 30; ++i) {
    auto* item = new QListWidgetItem(QStringLiteral("Entry %1").arg(i), list);
    if (icons) item->setIcon(list->style()->standardIcon(QStyle::SP_FileIcon));
  }
  TabPassesList(*list);
  return list;
}

QTableWidget* Table() {
  auto* table = new QTableWidget(30, 3);
  table->setObjectName(QStringLiteral("tblRows"));
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 3; ++c)
      table->setItem(r, c, new QTableWidgetItem(QStringLiteral("%1.%2").arg(r + 1).arg(c)));
  TabPassesList(*table);
  return table;
}

SpreadGrid* Grid_() {
  auto* grid = new SpreadGrid;
  grid->setObjectName(QStringLiteral("spdRows"));
  SpreadModel& m = grid->Model();
  m.SetMaxCols(3);
  m.SetMaxRows(30);
  for (int r = 1; r <= 30; ++r)
    for (int c = 1; c <= 3; ++c)
      EXPECT_TRUE(m.SetText(c, r, QStringLiteral("%1,%2").arg(r).arg(c)).ok());
  return grid;
}

DataGrid* Rows() {
  auto* grid = new DataGrid;
  grid->setObjectName(QStringLiteral("grdRows"));
  DataGridModel& m = grid->Model();
  m.SetColumns({{.name = "Name", .caption = "Name", .width = 1500},
                {.name = "Flux",
                 .caption = "Flux",
                 .kind = DataKind::Single,
                 .format = "0.0",
                 .width = 1000}});
  for (int r = 1; r <= 30; ++r)
    EXPECT_TRUE(m.AddItem(QStringLiteral("Row %1\t%2\t").arg(r).arg(r * 1.5)).ok());
  return grid;
}

struct ViewKind {
  const char* name;
  std::function<QAbstractItemView*()> make;
};

const ViewKind kKinds[] = {
    {"a list", [] { return List(false); }},   {"a list of pictures", [] { return List(true); }},
    {"a table", [] { return Table(); }},      {"the spreadsheet grid", [] { return Grid_(); }},
    {"the data grid", [] { return Rows(); }},
};

// Where the focus mark stands on the view's rows: the bounds of what its
// viewport shows otherwise with the keys than without them (the view keeps
// what it chose); null where nothing differs.
QRect MarkBounds(QAbstractItemView& view, QWidget& away) {
  EXPECT_TRUE(view.hasFocus());
  const QImage with = view.viewport()->grab().toImage();
  away.setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  const QImage without = view.viewport()->grab().toImage();
  view.setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  QRect differs;
  for (int y = 0; y < with.height(); ++y)
    for (int x = 0; x < with.width(); ++x)
      if (with.pixel(x, y) != without.pixel(x, y)) differs |= QRect(x, y, 1, 1);
  return QRect(QPointF(QPointF(differs.topLeft()) / with.devicePixelRatio()).toPoint(),
               (QSizeF(differs.size()) / with.devicePixelRatio()).toSize());
}

// The first row in sight, across the viewport: found by asking the view for
// the row under each point down its left edge (for pictures, the first
// picture's own rectangle).
QRect FirstRowInSight(const QAbstractItemView& view) {
  const QRect all = view.viewport()->rect();
  for (int y = 0; y < all.height(); ++y)
    for (int x = 0; x < all.width(); x += 4)
      if (const QModelIndex at = view.indexAt(QPoint(x, y)); at.isValid()) {
        const QRect first = view.visualRect(at);
        if (const auto* list = qobject_cast<const QListView*>(&view); list && list->viewMode() == QListView::IconMode)
          return first & all;
        return QRect(first.left(), first.top(), all.width() - first.left(), first.height()) & all;
      }
  return {};
}

// Whether `mark` is the focus mark around `row`: within a pixel of it.
bool Around(const QRect& mark, const QRect& row) {
  return std::abs(mark.left() - row.left()) <= 1 && std::abs(mark.top() - row.top()) <= 1 &&
         std::abs(mark.right() - row.right()) <= 1 && std::abs(mark.bottom() - row.bottom()) <= 1;
}

const ViewKind kRowKinds[] = {
    {"a list", [] { return List(false); }},
    {"a list of pictures", [] { return List(true); }},
    {"a table", [] { return Table(); }},
};

TEST(ListFocus, EachKindOfViewShowsItsRowsWhateverBringsTheFocus) {
  for (const ViewKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    QAbstractItemView* view = kind.make();
    ListWindow shown(view);
    hvtest::ExpectRowsShownWhateverTheFocus(*view);
  }
}

// With the keys and no current row, the mark stands around the first row;
// a row made current elsewhere takes it away, and the first row then looks
// as it does without the keys.
TEST(ListFocus, TheMarkShowsOnlyWhileTheFocusIsThereWithNoCurrentRow) {
  for (const ViewKind& kind : kRowKinds) {
    SCOPED_TRACE(kind.name);
    QAbstractItemView* view = kind.make();
    ListWindow shown(view);
    shown.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
    auto* before = shown.window.findChild<QLineEdit*>(QStringLiteral("txtBefore"));
    before->setFocus(Qt::OtherFocusReason);
    view->selectionModel()->clearCurrentIndex();
    QApplication::processEvents();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(view->hasFocus());
    EXPECT_FALSE(view->currentIndex().isValid()) << "Tab made a row current";
    const QRect first = FirstRowInSight(*view);
    const QRect mark = MarkBounds(*view, *before);
    EXPECT_TRUE(Around(mark, first)) << "the mark stands at " << mark.x() << "," << mark.y() << " " << mark.width()
                                     << "x" << mark.height() << ", the first row at " << first.x() << ","
                                     << first.y() << " " << first.width() << "x" << first.height();
    EXPECT_TRUE(hvtest::ScreenIsFresh(*view, hvtest::OnScreen(shown.window), shown.window.grab().toImage()));
    // A row below the first made current: the first row shows no mark.
    view->selectionModel()->setCurrentIndex(view->model()->index(3, 0), QItemSelectionModel::NoUpdate);
    QApplication::processEvents();
    const QImage with = view->viewport()->grab().toImage();
    before->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    const QImage without = view->viewport()->grab().toImage();
    EXPECT_EQ(with.copy(first), without.copy(first)) << "the mark stays with a row current";
    hvtest::ExpectRowsShown(*view, hvtest::OnScreen(shown.window));
  }
}

// Scrolled step by step with the keys and no current row, the mark goes to
// the row then first in sight, and the screen holds no mark left behind and
// every row whole.
TEST(ListFocus, TheMarkStaysOnTheFirstRowInSightAsTheRowsScroll) {
  for (const ViewKind& kind : kRowKinds) {
    SCOPED_TRACE(kind.name);
    QAbstractItemView* view = kind.make();
    ListWindow shown(view);
    shown.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
    auto* before = shown.window.findChild<QLineEdit*>(QStringLiteral("txtBefore"));
    view->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_FALSE(view->currentIndex().isValid());
    QScrollBar& bar = *view->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 3);
    for (int step = 1; step <= 3; ++step) {
      SCOPED_TRACE(step);
      bar.setValue(bar.value() + std::max(bar.singleStep(), 1));
      QApplication::processEvents();
      const QImage screen = hvtest::OnScreen(shown.window);
      hvtest::ExpectRowsShown(*view, screen);
      EXPECT_TRUE(hvtest::ScreenIsFresh(*view, screen, shown.window.grab().toImage()));
    }
    bar.setValue(bar.maximum());
    QApplication::processEvents();
    EXPECT_TRUE(hvtest::ScreenIsFresh(*view, hvtest::OnScreen(shown.window), shown.window.grab().toImage()));
    const QRect first = FirstRowInSight(*view);
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(view->indexAt(first.center()).row(), 0) << "the rows did not scroll";
    const QRect mark = MarkBounds(*view, *before);
    EXPECT_TRUE(Around(mark, first)) << "after scrolling, the mark stands at " << mark.x() << "," << mark.y() << " "
                                     << mark.width() << "x" << mark.height() << ", the first row in sight at "
                                     << first.x() << "," << first.y() << " " << first.width() << "x"
                                     << first.height();
  }
}

// The mark keeps a scroll step to the strip that comes into sight and the
// row it moves to: the view still scrolls by copying its pixels (a widget
// laid over the viewport made each step repaint all of it).
TEST(ListFocus, AScrollStepWithTheMarkRepaintsLittleOfTheView) {
  for (const ViewKind& kind : kRowKinds) {
    if (std::string(kind.name) == "a list of pictures") continue;  // scrolled by pixels, a band at a time
    SCOPED_TRACE(kind.name);
    QAbstractItemView* view = kind.make();
    ListWindow shown(view);
    // Whatever is still to be painted (the window made active, the view
    // given the keys) painted now, so that the step alone is counted.
    shown.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
    view->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    shown.window.repaint();
    ASSERT_FALSE(view->currentIndex().isValid());
    // The mark paints over the view by sending the viewport's paint event
    // again to it: a filter put on after the mark sees that event twice, one
    // right after the other, and counts it once.
    struct Area : QObject {
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        const QRegion& region = static_cast<QPaintEvent*>(event)->region();
        if (event == last && region == lastRegion) return false;
        last = event;
        lastRegion = region;
        for (const QRect& r : region) pixels += r.width() * r.height();
        return false;
      }
      long pixels = 0;
      const QEvent* last = nullptr;
      QRegion lastRegion;
    } area;
    view->viewport()->installEventFilter(&area);
    const QRect first = FirstRowInSight(*view);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 1);
    QApplication::processEvents();
    view->viewport()->removeEventFilter(&area);
    // The row that came into sight and the one the mark went to, with room
    // for a row of either height.
    const long bound = 3L * first.height() * view->viewport()->width();
    EXPECT_GT(area.pixels, 0);
    EXPECT_LE(area.pixels, bound) << "a step repainted " << area.pixels << " pixels of "
                                  << view->viewport()->width() * view->viewport()->height();
  }
}

// A key that moves the choice, with no row current, moves it as the
// platform's lists do: End to the last row, Page Down to the last row
// wholly in sight, and from the row chosen where one is.
TEST(ListFocus, AKeyWithNoCurrentRowMovesAsThePlatformsListsDo) {
  for (const ViewKind& kind : kRowKinds) {
    SCOPED_TRACE(kind.name);
    QAbstractItemView* view = kind.make();
    ListWindow shown(view);
    const int rows = view->model()->rowCount();
    const auto fresh = [&] {
      view->selectionModel()->clear();
      view->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      ASSERT_FALSE(view->currentIndex().isValid());
    };
    fresh();
    QTest::keyClick(view, Qt::Key_End);
    EXPECT_EQ(view->currentIndex().row(), rows - 1) << "End";
    EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(view->currentIndex()).center()));
    view->scrollToTop();
    fresh();
    QTest::keyClick(view, Qt::Key_PageDown);
    const QRect last = view->visualRect(view->currentIndex());
    EXPECT_GT(view->currentIndex().row(), 0) << "Page Down";
    EXPECT_TRUE(view->viewport()->rect().contains(last)) << "Page Down left the rows wholly in sight";
    if (std::string(kind.name) != "a list of pictures") {
      const QRect next = view->visualRect(view->model()->index(view->currentIndex().row() + 1, 0));
      EXPECT_FALSE(view->viewport()->rect().contains(next)) << "Page Down stopped short of the last row wholly in sight";
    }
    fresh();
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(view->currentIndex().row(), 0) << "Home";
    // A row chosen, none current: the arrow moves on from it.
    fresh();
    view->selectionModel()->select(view->model()->index(5, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_FALSE(view->currentIndex().isValid());
    QTest::keyClick(view, std::string(kind.name) == "a list of pictures" ? Qt::Key_Right : Qt::Key_Down);
    EXPECT_EQ(view->currentIndex().row(), 6) << "the arrow from the row chosen";
  }
}

// On each kind a right click chooses the row under the pointer. (The walk by
// the keys comes with the check of the rows above.)
TEST(ListFocus, ARightClickChoosesTheRowUnderThePointer) {
  for (const ViewKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    QAbstractItemView* view = kind.make();
    ListWindow shown(view);
    hvtest::ExpectRightClickChoosesTheRow(*view);
  }
}

// The spreadsheet grid's keys on hidden rows and columns and a whole row:
// the page and end keys land on shown cells, and a row chosen whole stays
// whole as they move.
TEST(ListFocus, TheSpreadsheetGridsPageAndEndKeysLandOnShownCells) {
  SpreadGrid* grid = Grid_();
  ListWindow shown(grid);
  SpreadModel& m = grid->Model();
  ASSERT_TRUE(m.SetRowHidden(30, true).ok());
  ASSERT_TRUE(m.SetColumnHidden(3, true).ok());
  grid->setFocus(Qt::TabFocusReason);
  const auto at = [&] { return std::pair(m.ActiveCol(), m.ActiveRow()); };
  QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(at(), std::pair(2, 29)) << "Ctrl+End over a hidden last row and column";
  QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(at(), std::pair(1, 1));
  m.UserPressRowHeading(1, false);
  ASSERT_EQ(m.SelectedWholeRow(), 1);
  QTest::keyClick(grid, Qt::Key_PageDown);
  EXPECT_GT(m.ActiveRow(), 1);
  EXPECT_EQ(m.SelectedWholeRow(), m.ActiveRow()) << "the row chosen whole did not stay whole";
  QTest::keyClick(grid, Qt::Key_End);
  EXPECT_EQ(m.ActiveCol(), 2) << "End along the row";
  // A right click outside the selection chooses the cell under the pointer;
  // inside it, the selection stays.
  m.UserPressRowHeading(2, false);
  const QRect inside = grid->visualRect(grid->model()->index(1, 0));
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, inside.center());
  EXPECT_EQ(m.SelectedWholeRow(), 2) << "a right click inside the selection changed it";
  const QRect outside = grid->visualRect(grid->model()->index(4, 1));
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, outside.center());
  EXPECT_EQ(at(), std::pair(2, 5)) << "a right click outside the selection";
  EXPECT_FALSE(m.SelectedWholeRow().has_value());
}

TEST(ListFocus, TheGridsActiveCellIsTheViewsCurrentOne) {
  SpreadGrid* grid = Grid_();
  ListWindow shown(grid);
  SpreadModel& m = grid->Model();
  const auto current = [&] {
    return std::pair(grid->currentIndex().column() + 1, grid->currentIndex().row() + 1);
  };
  EXPECT_EQ(current(), std::pair(m.ActiveCol(), m.ActiveRow())) << "as filled";
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(grid->model()->index(2, 1)).center());
  EXPECT_EQ(std::pair(m.ActiveCol(), m.ActiveRow()), std::pair(2, 3));
  EXPECT_EQ(current(), std::pair(2, 3)) << "clicked";
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(current(), std::pair(2, 4)) << "moved by the keys";
  // The program moving the cell far away leaves the rows where they were.
  const int scrolled = grid->verticalScrollBar()->value();
  ASSERT_TRUE(m.SetActiveCell(3, 30).ok());
  EXPECT_EQ(current(), std::pair(3, 30)) << "moved by the program";
  EXPECT_EQ(grid->verticalScrollBar()->value(), scrolled);
  // Painting resumed after a refill shows the active cell as current too.
  grid->SuspendPainting();
  m.SetMaxRows(10);
  grid->ResumePainting();
  EXPECT_EQ(current(), std::pair(m.ActiveCol(), m.ActiveRow())) << "after a refill";
}

}  // namespace
}  // namespace hv::widgets
