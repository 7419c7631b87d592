// The input hold: an application-wide filter of the user's input events.
#include "varizove/mainwindow/input_hold.h"

#include <QCoreApplication>
#include <QEvent>

namespace varizove {

namespace {

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// `widget` is `outer` or lies inside it, across child windows too.
bool Within(const QWidget* widget, const QWidget* outer) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (w == outer) return true;
  return false;
}

}  // namespace

InputHold::InputHold(QWidget& held, std::initializer_list<QWidget*> usable) : held_(&held) {
  for (QWidget* w : usable) usable_.emplace_back(w);
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

InputHold::~InputHold() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool InputHold::Holds(const QObject* target) const {
  const auto* widget = qobject_cast<const QWidget*>(target);
  if (!widget || !held_) return false;
  for (const QPointer<QWidget>& usable : usable_)
    if (usable && Within(widget, usable)) return false;
  // Windows of their own (dialogs, the progress window) stay usable unless
  // they lie inside the held window's own widget tree.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (w == held_) return true;
    if (w->isWindow() && w != held_) return false;
  }
  return false;
}

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
  if (IsUserInput(event->type()) && Holds(watched)) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace varizove
