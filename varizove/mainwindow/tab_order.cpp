// The main window's Tab order.
#include "varizove/mainwindow/tab_order.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace varizove {

namespace {

bool TakesTab(const QWidget& w, const QWidget& window) {
  return (w.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w.isEnabled() && w.isVisibleTo(&window) &&
         !w.focusProxy();
}

template <class T>
T* Enclosing(QWidget* w, const QWidget& window) {
  for (; w && w != &window; w = w->parentWidget())
    if (auto* found = qobject_cast<T*>(w)) return found;
  return nullptr;
}

int AreaRank(Qt::ToolBarArea area) {
  switch (area) {
    case Qt::TopToolBarArea: return 0;
    case Qt::LeftToolBarArea: return 1;
    case Qt::RightToolBarArea: return 2;
    default: return 3;
  }
}

}  // namespace

QList<QWidget*> MainTabStops(QWidget& window, const QMdiArea& area) {
  // (part, place of its group within the part, second place, place in the focus chain)
  using Key = std::tuple<int, int, int, int>;
  // Only the document in front: Tab never brings another one forward (that
  // is the Window menu's), nor moves the tree to the node of one behind.
  const QMdiSubWindow* front = area.currentSubWindow();
  const QList<QMdiSubWindow*> stacked = area.subWindowList(QMdiArea::StackingOrder);
  for (auto it = stacked.rbegin(); !front && it != stacked.rend(); ++it)
    if ((*it)->isVisibleTo(&window)) front = *it;
  auto* main = qobject_cast<QMainWindow*>(&window);
  std::vector<std::pair<Key, QWidget*>> found;
  int chain = 0;
  for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain(), ++chain) {
    if (w->window() != &window || !TakesTab(*w, window)) continue;
    Key key{4, 0, 0, chain};
    if (const QDockWidget* dock = Enclosing<QDockWidget>(w, window)) {
      const QPoint at = dock->mapTo(&window, QPoint(0, 0));
      key = {0, at.x(), at.y(), chain};
    } else if (const QMdiSubWindow* document = Enclosing<QMdiSubWindow>(w, window)) {
      if (document != front) continue;
      key = {1, 0, 0, chain};
    } else if (QToolBar* bar = Enclosing<QToolBar>(w, window)) {
      const QPoint at = bar->mapTo(&window, QPoint(0, 0));
      const int side = main ? AreaRank(main->toolBarArea(bar)) : 0;
      // A row of bars at the top is read left to right; a side's column top down.
      key = side == 0 ? Key{2, at.y(), at.x(), chain} : Key{3, side * 100000 + at.x(), at.y(), chain};
    }
    found.emplace_back(key, w);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<QWidget*> stops;
  for (const auto& [key, w] : found) stops << w;
  // A document window's frame is a stop only while it holds none of its own.
  stops.removeIf([&stops](QWidget* w) {
    return qobject_cast<QMdiSubWindow*>(w) &&
           std::any_of(stops.begin(), stops.end(), [w](const QWidget* inner) { return w->isAncestorOf(inner); });
  });
  return stops;
}

QWidget* NextTabStop(const QList<QWidget*>& stops, QWidget* focus, bool next) {
  if (stops.isEmpty()) return nullptr;
  const qsizetype count = stops.size();
  qsizetype at = stops.indexOf(focus);
  // Inside a stop (a pane's editor): as on the stop.
  for (qsizetype i = 0; at < 0 && focus && i < count; ++i)
    if (stops[i]->isAncestorOf(focus)) at = i;
  if (at >= 0) return stops[(at + (next ? 1 : count - 1)) % count];
  // Off the stops: the first stop after it in the chain takes its place,
  // so Tab goes there and Shift+Tab to the one before.
  QWidget* w = focus ? focus->nextInFocusChain() : nullptr;
  for (int step = 0; w && w != focus && step < 100000; ++step, w = w->nextInFocusChain())
    if ((at = stops.indexOf(w)) >= 0) break;
  if (at < 0) return next ? stops.first() : stops.last();
  return next ? stops[at] : stops[(at + count - 1) % count];
}

}  // namespace varizove
