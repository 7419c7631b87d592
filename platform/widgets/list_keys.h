// The keys of a list or table inside a window: Tab and Shift+Tab enter and
// leave it in one press, as they pass a field, and the keyboard bringing the
// focus makes no row current by itself. A row becomes current only by a
// click, the arrow keys or the program, so that passing a list with Tab
// never changes what it chose. While the focus is in a list with no current
// row, a dotted frame over its rows says where the keys go.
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
#include <QWidget>

#include <algorithm>

namespace hv::widgets {

namespace list_keys_detail {

// The dotted frame that shows a list has the focus while no row is current:
// a see-through sheet over the viewport that the mouse passes through, so the
// view paints its rows as ever and the frame goes over them. A child of the
// view beside the viewport, not of the viewport, which carries its children
// along as the rows scroll.
class FocusFrame : public QWidget {
 public:
  explicit FocusFrame(QAbstractItemView& view) : QWidget(&view), view_(view) {
    setObjectName(QStringLiteral("focusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    Follow();
    show();
  }

  // Over the viewport, wherever the view's layout puts it.
  void Follow() {
    setGeometry(view_.viewport()->geometry());
    raise();
  }

  // Paints the frame anew when the frame the view wants is not the one shown
  // (once: the viewport paints again before the sheet does).
  void Check() {
    const QRect wanted = Frame();
    if (wanted == shown_ || wanted == asked_) return;
    asked_ = wanted;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    shown_ = Frame();
    if (shown_.isNull()) return;
    QPainter painter(this);
    painter.setPen(QPen(view_.palette().color(QPalette::Highlight), 2, Qt::DotLine));
    painter.drawRect(shown_);
  }

 private:
  // Around the first row of a table or list, across the view; around the first
  // picture of an icon list; around the whole viewport when it has no rows.
  // None while a row is current or the focus is elsewhere.
  QRect Frame() const {
    if (!view_.hasFocus() || view_.currentIndex().isValid()) return {};
    QRect frame = rect();
    if (const QAbstractItemModel* model = view_.model(); model && model->rowCount(view_.rootIndex()) > 0) {
      const QRect first = view_.visualRect(model->index(0, 0, view_.rootIndex()));
      const auto* list = qobject_cast<const QListView*>(&view_);
      const bool icons = list && list->viewMode() == QListView::IconMode;
      const int across = std::max(first.width(), frame.right() - first.left());
      if (first.isValid()) frame = icons ? first : QRect(first.left(), first.top(), across, first.height());
    }
    return frame.adjusted(1, 1, -1, -1);
  }

  QAbstractItemView& view_;
  QRect shown_;
  QRect asked_;
};

class TabPasses : public QObject {
 public:
  explicit TabPasses(QAbstractItemView& view)
      : QObject(&view), view_(view), viewport_(view.viewport()), frame_(new FocusFrame(view)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The viewport as it was when the filter was put on it: while the view is
    // being destroyed, asking the view for it calls into a half-gone object.
    if (watched == viewport_) {
      const QEvent::Type type = event->type();
      if (type == QEvent::Move || type == QEvent::Resize) {
        if (frame_) frame_->Follow();
      } else if (type == QEvent::Paint && frame_) {
        // A row made current, a first row scrolled away: what the viewport
        // repaints may leave the frame where it no longer belongs.
        frame_->Check();
      }
      return false;
    }
    if (watched != &view_) return false;
    if (event->type() == QEvent::FocusOut) {
      if (frame_) frame_->update();
      return false;
    }
    if (event->type() != QEvent::FocusIn) return false;
    if (frame_) frame_->update();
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
  QPointer<QWidget> viewport_;
  QPointer<FocusFrame> frame_;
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
