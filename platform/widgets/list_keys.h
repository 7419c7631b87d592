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
#include <QObject>
#include <QSignalBlocker>

namespace hv::widgets {

namespace list_keys_detail {

class TabPasses : public QObject {
 public:
  explicit TabPasses(QAbstractItemView& view) : QObject(&view), view_(view) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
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
  QAbstractItemView& view_;
};

}  // namespace list_keys_detail

// Gives `view` the keys above; call once, after its model is set.
inline void TabPassesList(QAbstractItemView& view) {
  view.setTabKeyNavigation(false);
  view.installEventFilter(new list_keys_detail::TabPasses(view));
}

}  // namespace hv::widgets
