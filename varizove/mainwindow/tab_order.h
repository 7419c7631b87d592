// The main window's Tab order: the panes at its side, the document windows,
// then the toolbars' buttons and fields, and round again.
#pragma once

#include <QList>

class QMdiArea;
class QWidget;

namespace varizove {

// Every control of `window` that Tab stops at, in the order Tab visits them:
// the docked panes from the top (the tree, then the properties), the
// document window of `area` in front (the current one), the toolbars (the
// top ones row by row, then those at the sides), and what else takes Tab.
// Within each part the controls keep their own Tab order.
QList<QWidget*> MainTabStops(QWidget& window, const QMdiArea& area);

// The stop after (`next`) or before the control that has the focus, round
// the ends; where the focus is not on a stop (a pane's inner editor, a
// window itself) the first stop that follows it in the focus chain counts as
// its place. None when there is no stop.
QWidget* NextTabStop(const QList<QWidget*>& stops, QWidget* focus, bool next);

}  // namespace varizove
