// The keyboard's way to a popup menu: the Menu key and Shift+F10 open the
// popup of the widget that has the focus, as its right click does. The
// widget names where the menu stands (its selected row) while it asks for
// the popup, since the pointer may be anywhere.
#pragma once

#include <QKeyEvent>
#include <QPoint>

#include <optional>

namespace hv::widgets {

inline bool IsPopupKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
  return (event.key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
         (event.key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

// While one lives, a popup asked for without a place stands at `global`.
class KeyboardPopupAt {
 public:
  explicit KeyboardPopupAt(QPoint global) : outer_(Slot()) { Slot() = global; }
  ~KeyboardPopupAt() { Slot() = outer_; }
  KeyboardPopupAt(const KeyboardPopupAt&) = delete;
  KeyboardPopupAt& operator=(const KeyboardPopupAt&) = delete;

  static std::optional<QPoint> Current() { return Slot(); }

 private:
  // One for the process.
  static std::optional<QPoint>& Slot();
  std::optional<QPoint> outer_;
};

}  // namespace hv::widgets
