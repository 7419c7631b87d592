// Keys pressed as the desktop delivers them: to an open menu, to the widget
// that has the focus, else to the active window; Tab pressed until a control
// has the focus, each press required to move it.
#pragma once

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace endtoend {

// A control as a failure names it: its class, its name, and for a toolbar
// button the tool it presses.
inline std::string Name(const QWidget* w) {
  if (!w) return "none";
  std::string name = std::string(w->metaObject()->className()) + " " + w->objectName().toStdString();
  if (const auto* button = qobject_cast<const QToolButton*>(w); button && button->defaultAction())
    name += "[" + button->defaultAction()->objectName().toStdString() + "]";
  return name;
}

// Where the desktop delivers a key: an open menu, the focused widget, else
// the active window.
inline QWidget* KeyTarget() {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup;
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus : QApplication::activeWindow();
}

// The key pressed where the focus is.
inline void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focus = KeyTarget();
  ASSERT_TRUE(focus) << "no window has the keys";
  QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
  QApplication::processEvents();
}

// Tab (Shift+Tab with `back`) pressed until `target` has the focus, as a
// person tabs to a control; every press must move the focus, and the
// controls passed are told when it is never reached.
inline ::testing::AssertionResult TabTo(const QWidget* target, bool back = false, int most = 400) {
  std::string passed;
  for (int i = 0; i < most; ++i) {
    QWidget* focus = KeyTarget();
    if (QApplication::focusWidget() == target) return ::testing::AssertionSuccess();
    if (!focus) return ::testing::AssertionFailure() << "no window has the keys";
    if (i < 60) passed += Name(focus) + " | ";
    QTest::keyClick(focus, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::processEvents();
    if (QApplication::focusWidget() == focus)
      return ::testing::AssertionFailure() << (back ? "Shift+Tab" : "Tab") << " left the focus on " << Name(focus);
  }
  return ::testing::AssertionFailure() << "Tab never reached " << Name(target) << "; it passed " << passed;
}

}  // namespace endtoend
