// The keys of a list or table inside a window: Tab and Shift+Tab enter and
// leave it in one press, as they pass a field, and the keyboard bringing the
// focus makes no row current by itself. A row becomes current only by a
// click, the arrow keys or the program, so that passing a list with Tab
// never changes what it chose.
//
// Header only: the luminaire browser, a component of its own, uses it as the
// program's windows do.
#pragma once

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QObject>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>

namespace hv::widgets {

namespace list_keys_detail {

class TabPasses : public QObject {
 public:
  explicit TabPasses(QAbstractItemView& view) : QObject(&view), view_(view), viewport_(view.viewport()) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The viewport as it was when the filter was put on it: while the view is
    // being destroyed, asking the view for it calls into a half-gone object.
    if (watched == viewport_ && event->type() == QEvent::Paint) return PaintWithFrame(*event);
    if (watched == &view_ && event->type() == QEvent::FocusOut) {
      if (viewport_) viewport_->update();
      return false;
    }
    if (watched != &view_ || event->type() != QEvent::FocusIn) return false;
    QItemSelectionModel* selection = view_.selectionModel();
    // A view with no current row makes its first one current when the focus
    // comes by the keyboard or with its window; a click sets the row itself.
    if (!selection || view_.currentIndex().isValid() ||
        static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
      return false;
    {
      const QSignalBlocker quiet(selection);
      static_cast<QObject&>(view_).event(event);
      selection->clearCurrentIndex();
    }
    view_.viewport()->update();
    return true;
  }

 private:
  // The view paints itself first; the frame goes over it.
  bool PaintWithFrame(QEvent& event) {
    if (!view_.hasFocus() || view_.currentIndex().isValid()) return false;
    static_cast<QObject*>(view_.viewport())->event(&event);
    QRect frame = view_.viewport()->rect();
    if (const QAbstractItemModel* model = view_.model(); model && model->rowCount(view_.rootIndex()) > 0) {
      const QRect first = view_.visualRect(model->index(0, 0, view_.rootIndex()));
      const auto* list = qobject_cast<const QListView*>(&view_);
      const bool icons = list && list->viewMode() == QListView::IconMode;
      // A row of a table or list is framed across the view, a picture alone.
      if (first.isValid())
        frame = icons ? first : QRect(first.left(), first.top(), std::max(first.width(), frame.right() - first.left()), first.height());
    }
    QPainter painter(view_.viewport());
    painter.setPen(QPen(view_.palette().color(QPalette::Highlight), 2, Qt::DotLine));
    painter.drawRect(frame.adjusted(1, 1, -1, -1));
    return true;
  }

  QAbstractItemView& view_;
  QPointer<QWidget> viewport_;
};

}  // namespace list_keys_detail

// Gives `view` the keys above; call once, after its model is set.
inline void TabPassesList(QAbstractItemView& view) {
  view.setTabKeyNavigation(false);
  auto* keys = new list_keys_detail::TabPasses(view);
  view.installEventFilter(keys);
  view.viewport()->installEventFilter(keys);
}

}  // namespace hv::widgets
