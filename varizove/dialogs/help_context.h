// The help context number of a control: F1 opens the help at the number of
// the control that has the focus, or of the nearest window holding it that
// has one.
#pragma once

#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

#include "varizove/services/help.h"

namespace mdlGlobal {

inline void SetHelpContextID(QWidget* widget, int context) {
  widget->setProperty("HelpContextID", context);
}

// 0 when neither the widget nor any window holding it has a number.
inline int HelpContextAt(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    const QVariant context = widget->property("HelpContextID");
    if (context.isValid()) return context.toInt();
  }
  return 0;
}

// F1 pressed in `window`: the help at the number of its focused control (see
// HelpContextAt), else at `page`. False for any other key.
inline bool HelpOnF1(const QKeyEvent& event, const QWidget& window, int page) {
  if (event.key() != Qt::Key_F1 || event.modifiers() != Qt::NoModifier) return false;
  const int context = HelpContextAt(window.focusWidget());
  ShowHelpContext(context != 0 ? context : page);
  return true;
}

}  // namespace mdlGlobal
