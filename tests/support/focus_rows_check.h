// A list or table in its shown window, reached each way the focus comes to a
// view: by Tab from the control before it, by a click on a row, and by its
// window taking the focus back (through the window's focus proxy where the
// view is one), each with and without a current row. Each time every row
// inside the view must show, both in a fresh grab of the window and on the
// screen as the desktop last drew it (where a partial repaint would show a
// row left blank), and a focus that brings no current row leaves none.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QScreen>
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
// back, as when the user comes back from the help beside it.
inline void LeaveAndComeBack(QWidget& window) {
  QWidget other(&window, Qt::Tool);
  other.setGeometry(QRect(window.geometry().topRight(), QSize(60, 40)));
  other.show();
  Activate(other);
  other.hide();
  Activate(window);
  QApplication::processEvents();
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
inline testing::AssertionResult ScreenIsFresh(const QAbstractItemView& view, const QImage& screen,
                                              const QImage& fresh) {
  const qreal ratio = fresh.devicePixelRatio();
  const QRect area(QPointF(QPointF(view.mapTo(view.window(), QPoint())) * ratio).toPoint(),
                   (QSizeF(view.size()) * ratio).toSize());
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
