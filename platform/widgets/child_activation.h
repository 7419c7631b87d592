// The activations of a child window of the main window's MDI area (or of a
// window of its own) that the user made: bringing it forward in place of
// another child window. Two kinds are not the user's choice and never count:
// the main window taking the activation back (from a dialog, the help window
// or another program), which gives the child that had it the activation
// again, and any activation while a modal window holds the input.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

namespace hv::widgets {

class ChildActivation : public QObject {
 public:
  // `activated` runs for each activation the user made; `allowed` may refuse
  // more (a window waiting for a pick's click, say).
  ChildActivation(QWidget& window, std::function<bool()> allowed, std::function<void()> activated)
      : QObject(&window), window_(window), allowed_(std::move(allowed)), activated_(std::move(activated)) {
    window.installEventFilter(this);
    Follow();
  }

  // Whether an activation now would be the user's: no modal window open, and
  // the window's own condition holds.
  bool Allowed() const { return !QApplication::activeModalWidget() && (!allowed_ || allowed_()); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_) return false;
    if (event->type() == QEvent::ParentChange) Follow();
    if (event->type() == QEvent::WindowActivate && window_.isWindow() && Allowed()) activated_();
    return false;
  }

 private:
  void Follow() {
    auto* sub = qobject_cast<QMdiSubWindow*>(window_.parentWidget());
    if (!sub || sub == sub_) return;
    sub_ = sub;
    connect(sub, &QMdiSubWindow::aboutToActivate, this, [this, sub] { Activating(sub); });
  }

  void Activating(QMdiSubWindow* sub) {
    if (sub != sub_) return;
    if (QMdiArea* area = sub->mdiArea(); area && area != area_) {
      area_ = area;
      lastActive_ = area->activeSubWindow();
      connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* active) {
        if (active) lastActive_ = active;
      });
    }
    if (lastActive_ != sub && Allowed()) activated_();
  }

  QWidget& window_;
  std::function<bool()> allowed_;
  std::function<void()> activated_;
  QPointer<QMdiSubWindow> sub_;
  QPointer<QMdiArea> area_;
  // The child window of the area that had the activation last.
  QPointer<QMdiSubWindow> lastActive_;
};

}  // namespace hv::widgets
