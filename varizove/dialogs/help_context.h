// The help context number of a control: F1 opens the help at the number of
// the control that has the focus, or of the nearest window holding it that
// has one.
#pragma once

#include <QVariant>
#include <QWidget>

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

}  // namespace mdlGlobal
