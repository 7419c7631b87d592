// A list or table in its shown window, reached each way the focus comes to a
// view: by Tab from the control before it, by a click on a row, and by its
// window taking the focus back (through the window's focus proxy where the
// view is one), each with and without a current row. Each time every row
// inside the view must show, both in a fresh grab of the window and on the
// screen as the desktop last drew it (where a partial repaint would show a
// row left blank), and a focus that brings no current row leaves none. Then
// the view walked by the keys (ExpectWalkedByKeys).
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QImage>
#include <QListView>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QScreen>
#include <QTableView>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "support/picture_check.h"
#include "support/view_rows_check.h"

namespace hvtest {

enum class FocusBy { Tab, Click, Window };

struct FocusRoute {
  FocusBy by;
  bool currentRow;
  const char* name;
};

inline constexpr FocusRoute kFocusRoutes[] = {
    {FocusBy::Tab, false, "Tab, no current row"},
    {FocusBy::Tab, true, "Tab, a current row"},
    {FocusBy::Click, false, "a click, no current row before"},
    {FocusBy::Click, true, "a click, a current row before"},
    {FocusBy::Window, false, "the window's focus, no current row"},
    {FocusBy::Window, true, "the window's focus, a current row"},
};

namespace focus_rows_detail {

inline bool IsStop(const QWidget& w) {
  return (w.focusPolicy() & Qt::TabFocus) && w.isVisible() && w.isEnabled();
}

// The Tab stop before the view in its window; null when the view is its
// window's only one.
inline QWidget* StopBefore(QAbstractItemView& view) {
  for (QWidget* w = view.previousInFocusChain(); w && w != &view; w = w->previousInFocusChain())
    if (IsStop(*w) && w->window() == view.window() && !view.isAncestorOf(w)) return w;
  return nullptr;
}

// The outermost widget of the window whose focus proxy leads to the view.
inline QWidget* ProxyHolder(QAbstractItemView& view) {
  QWidget* holder = nullptr;
  for (QWidget* w = view.parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    QWidget* proxy = w->focusProxy();
    while (proxy && proxy != &view && proxy->focusProxy()) proxy = proxy->focusProxy();
    if (proxy == &view) holder = w;
  }
  return holder;
}

// The first row inside the viewport, at its first shown cell with a text (a
// click there chooses the row without ticking a box).
inline QModelIndex FirstSeen(const QAbstractItemView& view) {
  const QAbstractItemModel* model = view.model();
  if (!model) return {};
  for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
    QModelIndex seen;
    for (int column = 0; column < model->columnCount(view.rootIndex()); ++column) {
      const QModelIndex index = model->index(row, column, view.rootIndex());
      const QRect rect = view.visualRect(index);
      if (rect.isEmpty() || !view.viewport()->rect().contains(rect.center())) continue;
      if (!index.data(Qt::DisplayRole).toString().isEmpty()) return index;
      if (!seen.isValid()) seen = index;
    }
    if (seen.isValid()) return seen;
  }
  return {};
}

// The focus away from the view, still in its window where it can be.
inline void FocusAway(QAbstractItemView& view) {
  if (QWidget* before = StopBefore(view))
    before->setFocus(Qt::OtherFocusReason);
  else
    view.clearFocus();
  QApplication::processEvents();
}

inline void SetCurrentRow(QAbstractItemView& view, bool current) {
  QItemSelectionModel* selection = view.selectionModel();
  if (current)
    selection->setCurrentIndex(FirstSeen(view), QItemSelectionModel::NoUpdate);
  else
    selection->clearCurrentIndex();
  QApplication::processEvents();
}

inline void Activate(QWidget& window) {
  window.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "the window did not become active";
}

// The window leaves the desktop's focus for a window of its own and takes it
// back, as when the user comes back from the help beside it. The other
// window stands on its own: a tool window over this one counts as active
// with it, and a window manager then hands it the focus late, after the
// window took it back. Each change of the active window is waited for, as
// a window manager makes it when it gets round to it.
inline void LeaveAndComeBack(QWidget& window) {
  QWidget other(nullptr, Qt::Window);
  other.setGeometry(QRect(window.geometry().topRight(), QSize(60, 40)));
  other.show();
  Activate(other);
  other.hide();
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() != &other; }))
      << "the other window kept the focus once hidden";
  Activate(window);
  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }))
      << "the window took the focus back to none of its widgets";
}

inline void Reach(QAbstractItemView& view, FocusBy by) {
  QWidget& window = *view.window();
  switch (by) {
    case FocusBy::Tab: {
      QWidget* focus = QApplication::focusWidget();
      ASSERT_TRUE(focus) << "nothing has the focus before Tab";
      QTest::keyClick(focus, Qt::Key_Tab);
      break;
    }
    case FocusBy::Click: {
      const QModelIndex row = FirstSeen(view);
      ASSERT_TRUE(row.isValid()) << "no row to click";
      QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
      break;
    }
    case FocusBy::Window:
      // The focus the window gives back on its activation: to its focus
      // widget, which its focus proxy makes the view where it has one.
      if (QWidget* holder = ProxyHolder(view))
        holder->setFocus(Qt::OtherFocusReason);
      else
        view.setFocus(Qt::OtherFocusReason);
      LeaveAndComeBack(window);
      break;
  }
  QApplication::processEvents();
}

}  // namespace focus_rows_detail

// The window as the desktop last drew it.
inline QImage OnScreen(QWidget& window) {
  QApplication::processEvents();
  return window.screen()
      ->grabWindow(window.winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Whether the view on the screen is what a fresh paint of it shows: a part
// left unpainted, or a frame left behind, differs.
// `part` (in the view's viewport) narrows the comparison to it.
inline testing::AssertionResult ScreenIsFresh(const QAbstractItemView& view, const QImage& screen,
                                              const QImage& fresh, const QRect& part = {}) {
  const qreal ratio = fresh.devicePixelRatio();
  const QWidget& measured = part.isNull() ? static_cast<const QWidget&>(view) : *view.viewport();
  const QRect inWhere = part.isNull() ? view.rect() : part;
  const QRect area(QPointF(QPointF(measured.mapTo(view.window(), inWhere.topLeft())) * ratio).toPoint(),
                   (QSizeF(inWhere.size()) * ratio).toSize());
  const QImage shown = screen.copy(area);
  const QImage painted = fresh.convertToFormat(QImage::Format_RGB32).copy(area);
  if (shown == painted) return testing::AssertionSuccess();
  int differ = 0;
  QRect where;
  for (int y = 0; y < shown.height() && shown.size() == painted.size(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != painted.pixel(x, y)) {
        ++differ;
        where |= QRect(x, y, 1, 1);
      }
  return testing::AssertionFailure()
         << "the screen shows " << differ
         << " pixel(s) of the view other than a fresh paint (within " << where.x() << ","
         << where.y() << " " << where.width() << "x" << where.height() << ")";
}

// Whether the view on the screen shows what a fresh paint of it shows once
// the event loop has done the work it deferred. A view may finish its layout
// a moment after a key (a header sizing its sections to the rows come into
// sight does so on its next turn, by a posted event or a zero-time timer):
// that work is run, and the screen is compared again while the window
// system catches up with what it was given (a tenth of a second at most). A
// view that only a later timer or a repaint seconds on would make right
// fails.
inline testing::AssertionResult ScreenSettlesFresh(const QAbstractItemView& view, const QRect& part = {}) {
  QWidget& window = *view.window();
  testing::AssertionResult fresh = testing::AssertionFailure();
  for (QDeadlineTimer limit(100);;) {
    // Posted events (a deferred layout, a queued call) and the timers that
    // are due, until none is left that the last round set off.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const QImage screen = OnScreen(window);
    fresh = ScreenIsFresh(view, screen, window.grab().toImage(), part);
    if (fresh || limit.hasExpired()) return fresh;
  }
}

namespace walk_detail {

// Where End goes: a list's last row (a table that chooses whole rows is a
// list), or a grid's last column along the row.
enum class EndGoes { LastRow, LastColumn };

inline EndGoes EndOf(const QAbstractItemView& view) {
  const auto* table = qobject_cast<const QTableView*>(&view);
  return table && table->selectionBehavior() != QAbstractItemView::SelectRows ? EndGoes::LastColumn
                                                                             : EndGoes::LastRow;
}

// The rows the keys reach, up to the last one shown: a data grid's line for
// a new row is none, nor are rows a table hides after its last shown one.
inline int RowsReached(const QAbstractItemView& view) {
  int rows = view.model()->rowCount(view.rootIndex());
  if (rows > 0 && view.model()->headerData(rows - 1, Qt::Vertical).toString() == QStringLiteral("*")) --rows;
  if (const auto* table = qobject_cast<const QTableView*>(&view))
    while (rows > 0 && table->isRowHidden(rows - 1)) --rows;
  return rows;
}

inline QRect InWindow(const QAbstractItemView& view, const QRect& inViewport) {
  return QRect(view.viewport()->mapTo(view.window(), inViewport.topLeft()), inViewport.size());
}

inline int RowsInSight(const QAbstractItemView& view) {
  const QModelIndex top = view.indexAt(QPoint(2, 2));
  const QModelIndex bottom = view.indexAt(QPoint(2, view.viewport()->height() - 3));
  return top.isValid() && bottom.isValid() ? bottom.row() - top.row() + 1 : view.model()->rowCount(view.rootIndex());
}

inline void Press(QAbstractItemView& view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus == &view || view.isAncestorOf(focus)) << "the keys are not in the view";
  QTest::keyClick(focus, key, modifiers);
  QApplication::processEvents();
}

// The rows in sight, across the viewport: the part of a view whose paint
// the keys change. Below the last row a table's own partial repaints may
// leave a pixel of a grid line other than a whole repaint draws there.
inline QRect RowsInSightArea(const QAbstractItemView& view) {
  const QRect all = view.viewport()->rect();
  const QAbstractItemModel& model = *view.model();
  QRect rows;
  for (int r = 0; r < model.rowCount(view.rootIndex()); ++r) {
    // The rows stand in their order down the view.
    if (view.visualRect(model.index(r, 0, view.rootIndex())).top() > all.bottom()) break;
    for (int c = 0; c < model.columnCount(view.rootIndex()); ++c)
      if (const QRect cell = view.visualRect(model.index(r, c, view.rootIndex())) & all; !cell.isEmpty())
        rows |= cell;
  }
  return QRect(all.left(), rows.top(), all.width(), rows.height());
}

// The current cell, in view and painted (in a fresh grab and on the screen).
inline void ExpectCurrentShown(QAbstractItemView& view, const std::string& after) {
  SCOPED_TRACE(after);
  const QModelIndex current = view.currentIndex();
  ASSERT_TRUE(current.isValid()) << "no current row";
  const QRect cell = view.visualRect(current);
  EXPECT_TRUE(view.viewport()->rect().contains(cell.center())) << "row " << current.row() << " is out of view";
  const QImage grab = view.window()->grab().toImage();
  EXPECT_TRUE(RowsShown(view, grab));
  EXPECT_TRUE(ScreenSettlesFresh(view, RowsInSightArea(view)));
}

}  // namespace walk_detail

// Walks `view` in its shown window by the keys: reached by Tab (or given the
// focus as Tab gives it where no stop comes before it) with a current row,
// its current cell looks otherwise than without the keys; Ctrl+Home, Page
// Down twice, Page Up, Ctrl+End and End move the current row as named, and
// after each the row is in view and painted on the screen. A view with no
// row is left alone.
inline void ExpectWalkedByKeys(QAbstractItemView& view) {
  using namespace walk_detail;
  using namespace focus_rows_detail;
  SCOPED_TRACE("walked by the keys: " + rows_check_detail::Describe(view));
  QWidget& window = *view.window();
  const int rows = RowsReached(view);
  if (rows == 0) return;
  Activate(window);

  // Reached by Tab with a current row, the row shows the focus.
  if (!view.currentIndex().isValid()) {
    view.setFocus(Qt::OtherFocusReason);
    Press(view, Qt::Key_Home, Qt::ControlModifier);
  }
  ASSERT_TRUE(view.currentIndex().isValid());
  view.scrollTo(view.currentIndex());
  FocusAway(view);
  ASSERT_FALSE(view.hasFocus());
  const QRect cell = InWindow(view, view.visualRect(view.currentIndex()));
  const QImage unfocused = window.grab().toImage();
  if (StopBefore(view)) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  } else {
    view.setFocus(Qt::TabFocusReason);
  }
  QApplication::processEvents();
  ASSERT_TRUE(view.hasFocus()) << "Tab did not bring the keys to the view";
  const QImage focused = window.grab().toImage();
  const qreal ratio = focused.devicePixelRatio();
  const QRect pixels((QPointF(cell.topLeft()) * ratio).toPoint(), (QSizeF(cell.size()) * ratio).toSize());
  EXPECT_NE(focused.copy(pixels), unfocused.copy(pixels))
      << "the current cell looks the same with the keys as without";
  EXPECT_TRUE(ScreenSettlesFresh(view));

  const auto row = [&] { return view.currentIndex().row(); };
  const auto column = [&] { return view.currentIndex().column(); };
  if (const auto* list = qobject_cast<const QListView*>(&view); list && list->viewMode() == QListView::IconMode) {
    // Pictures in bands: End and Home go to the last and the first.
    Press(view, Qt::Key_End);
    EXPECT_EQ(row(), rows - 1) << "End among pictures";
    ExpectCurrentShown(view, "End");
    Press(view, Qt::Key_Home);
    EXPECT_EQ(row(), 0) << "Home among pictures";
    return;
  }
  Press(view, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(row(), 0) << "Ctrl+Home";
  ExpectCurrentShown(view, "Ctrl+Home");
  const int page = RowsInSight(view);
  Press(view, Qt::Key_PageDown);
  if (rows > 1) {
    EXPECT_GT(row(), 0) << "Page Down did not move";
  }
  EXPECT_LE(row(), page) << "Page Down moved more than the rows in sight";
  ExpectCurrentShown(view, "Page Down");
  const int paged = row();
  Press(view, Qt::Key_PageDown);
  if (paged < rows - 1) {
    EXPECT_GT(row(), paged) << "a second Page Down did not move";
  }
  ExpectCurrentShown(view, "Page Down again");
  const int twice = row();
  Press(view, Qt::Key_PageUp);
  if (twice > 0) {
    EXPECT_LT(row(), twice) << "Page Up did not move";
  }
  ExpectCurrentShown(view, "Page Up");
  Press(view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(row(), rows - 1) << "Ctrl+End";
  ExpectCurrentShown(view, "Ctrl+End");
  Press(view, Qt::Key_Home, Qt::ControlModifier);
  const int startColumn = column();
  Press(view, Qt::Key_End);
  if (EndOf(view) == EndGoes::LastRow) {
    EXPECT_EQ(row(), rows - 1) << "End in a list";
    ExpectCurrentShown(view, "End");
    Press(view, Qt::Key_Home);
    EXPECT_EQ(row(), 0) << "Home in a list";
  } else {
    EXPECT_EQ(row(), 0) << "End in a grid left the row";
    int last = view.model()->columnCount(view.rootIndex()) - 1;
    if (const auto* table = qobject_cast<const QTableView*>(&view))
      while (last > 0 && table->isColumnHidden(last)) --last;
    EXPECT_EQ(column(), last) << "End in a grid";
    ExpectCurrentShown(view, "End");
    Press(view, Qt::Key_Home);
    EXPECT_EQ(column(), startColumn) << "Home in a grid";
  }
}

// A right click on a row in sight that is not current makes it current;
// `before` runs just before the click (a host's menu armed).
inline void ExpectRightClickChoosesTheRow(QAbstractItemView& view, const std::function<void()>& before = {}) {
  SCOPED_TRACE("right click: " + rows_check_detail::Describe(view));
  QModelIndex current = view.currentIndex();
  if (!current.isValid()) current = view.model()->index(0, 0, view.rootIndex());
  QModelIndex target;
  for (int r = walk_detail::RowsReached(view) - 1; r >= 0 && !target.isValid(); --r) {
    const QModelIndex at = view.model()->index(r, current.column(), view.rootIndex());
    if (r != current.row() && view.viewport()->rect().contains(view.visualRect(at).center())) target = at;
  }
  ASSERT_TRUE(target.isValid()) << "no other row in sight";
  if (before) before();
  QTest::mouseClick(view.viewport(), Qt::RightButton, {}, view.visualRect(target).center());
  QApplication::processEvents();
  EXPECT_EQ(view.currentIndex().row(), target.row()) << "the right click did not choose the row under the pointer";
}

// Whether a Tab stop comes before the view in its window (a window whose
// only stop is the view is reached by its own focus).
enum class TabBefore { Expected, None };

// Takes each route to the view in its shown, active window and checks that
// every row inside it shows; the window is made active first. The Tab routes
// are taken where a stop comes before the view, which `tab` says there must
// be. With a `picture` name, the window reached by Tab (by its window's focus
// where nothing comes before it) is saved under it, with a current row where
// the view had one as it came (a grid shows its active cell as current: a
// user never sees it without one) and with none otherwise.
inline void ExpectRowsShownWhateverTheFocus(QAbstractItemView& view, const QString& picture = {},
                                            TabBefore tab = TabBefore::Expected) {
  using namespace focus_rows_detail;
  QWidget& window = *view.window();
  const bool tabReaches = StopBefore(view) != nullptr;
  EXPECT_EQ(tabReaches, tab == TabBefore::Expected)
      << (tabReaches ? "a Tab stop comes before the view" : "no Tab stop comes before the view");
  EXPECT_TRUE(view.isVisible()) << "the view is not shown";
  const bool cameWithCurrent = view.currentIndex().isValid();
  Activate(window);
  FocusAway(view);
  const auto expectShown = [&] {
    const QImage grab = window.grab().toImage();
    const QImage screen = OnScreen(window);
    ExpectRowsShown(view, grab);
    ExpectRowsShown(view, screen);
    EXPECT_TRUE(ScreenIsFresh(view, screen, grab));
    return grab;
  };
  {
    SCOPED_TRACE("without the focus");
    expectShown();
  }
  bool saved = picture.isEmpty();
  for (const FocusRoute& route : kFocusRoutes) {
    if (route.by == FocusBy::Tab && !tabReaches) continue;
    SCOPED_TRACE(route.name);
    FocusAway(view);
    SetCurrentRow(view, route.currentRow);
    Reach(view, route.by);
    // In the view, or in the editor a click on its current cell opens.
    EXPECT_TRUE(view.hasFocus() || view.isAncestorOf(QApplication::focusWidget()))
        << "the focus went to "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("nothing"));
    // A grid keeps an active cell and shows it as its current one: where
    // the keys bring the focus, that cell may be the choice.
    if (route.by != FocusBy::Click && !route.currentRow && !view.inherits("hv::widgets::SpreadGrid")) {
      EXPECT_FALSE(view.currentIndex().isValid()) << "the keyboard's focus made a row current";
    }
    const QImage grab = expectShown();
    if (!saved && route.currentRow == cameWithCurrent && route.by != FocusBy::Click) {
      PictureNeeds needs;
      needs.rowsOf = {&view};
      saved = SavePicture(grab, picture, needs);
    }
  }
  ExpectWalkedByKeys(view);
}

// The answer to a window shown modally that checks its list: the window
// shown, the list `listOf` finds in it taken by every route (its picture
// saved as `picture`), then the window cancelled.
inline std::function<void(QDialog&)> ShowsRowsThenCancel(std::function<QAbstractItemView*(QDialog&)> listOf,
                                                         QString picture) {
  return [listOf = std::move(listOf), picture = std::move(picture)](QDialog& window) {
    window.show();
    QAbstractItemView* list = listOf(window);
    ASSERT_TRUE(list) << "no list in " << window.objectName().toStdString();
    ExpectRowsShownWhateverTheFocus(*list, picture);
    window.reject();
  };
}

}  // namespace hvtest
