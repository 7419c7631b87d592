// The focus frame of a list with no current row, on each kind of view that
// takes it (a list, a list of pictures, a table, the two grids): the
// view's rows show whatever brings the focus, the frame goes over them and
// only while the focus is there with no row current, it follows the rows as
// they scroll, and the grid's active cell is the view's current one.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

SpreadGrid* Grid() {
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
    {"a table", [] { return Table(); }},      {"the spreadsheet grid", [] { return Grid(); }},
    {"the data grid", [] { return Rows(); }},
};

// Pixels of the frame itself: its sheet painted alone on a see-through picture.
int FramePixels(QAbstractItemView& view) {
  auto* sheet = view.findChild<QWidget*>(QStringLiteral("focusFrame"), Qt::FindDirectChildrenOnly);
  EXPECT_TRUE(sheet) << "no focus frame over the view";
  if (!sheet) return 0;
  QImage image(sheet->size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  sheet->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  int pixels = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) pixels += qAlpha(image.pixel(x, y)) > 0;
  return pixels;
}

TEST(ListFocus, EachKindOfViewShowsItsRowsWhateverBringsTheFocus) {
  for (const ViewKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    QAbstractItemView* view = kind.make();
    ListWindow shown(view);
    hvtest::ExpectRowsShownWhateverTheFocus(*view);
  }
}

TEST(ListFocus, TheFrameShowsOnlyWhileTheFocusIsThereWithNoCurrentRow) {
  for (const ViewKind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    QAbstractItemView* view = kind.make();
    ListWindow shown(view);
    shown.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
    auto* before = shown.window.findChild<QLineEdit*>(QStringLiteral("txtBefore"));
    before->setFocus(Qt::OtherFocusReason);
    view->selectionModel()->clearCurrentIndex();
    QApplication::processEvents();
    EXPECT_EQ(FramePixels(*view), 0) << "a frame without the focus";
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(view->hasFocus());
    EXPECT_FALSE(view->currentIndex().isValid()) << "Tab made a row current";
    EXPECT_GT(FramePixels(*view), 0) << "no frame with the focus and no current row";
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_TRUE(view->currentIndex().isValid()) << "the arrow made no row current";
    EXPECT_EQ(FramePixels(*view), 0) << "the frame stays over a current row";
    hvtest::ExpectRowsShown(*view, hvtest::OnScreen(shown.window));
  }
}

// Scrolled with the focus and no current row, the rows in sight are painted
// whole on the screen and the frame left the first row with it.
TEST(ListFocus, TheFrameScrollsAwayWithTheFirstRow) {
  QListWidget* list = List(false);
  ListWindow shown(list);
  shown.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.window));
  list->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_FALSE(list->currentIndex().isValid());
  const int framed = FramePixels(*list);
  EXPECT_GT(framed, 0);
  list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_EQ(FramePixels(*list), 0) << "the frame stayed in sight without its row";
  const QImage screen = hvtest::OnScreen(shown.window);
  hvtest::ExpectRowsShown(*list, screen);
  EXPECT_TRUE(hvtest::ScreenIsFresh(*list, screen, shown.window.grab().toImage()));
}

TEST(ListFocus, TheGridsActiveCellIsTheViewsCurrentOne) {
  SpreadGrid* grid = Grid();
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
