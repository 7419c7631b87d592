// What the keyboard needs of every window, kept in one place: the focus shown
// wherever the keys go, captions read without their access-key marks, and a
// key named as the person's desktop names it.
#pragma once

#include <QKeySequence>
#include <QString>

class QAbstractItemView;
class QPainter;
class QPalette;
class QRect;
class QWidget;

namespace hv::widgets {

// A caption as it reads: its access-key marks gone ("&&" stands for one "&").
QString WithoutMnemonic(const QString& caption);

// `caption` as a command of `window` shows it: with its own access key where
// it has one, else with the first of its letters that no other control of
// the window (buttons, labels, tabs, frames) has as its key (its first
// letter when all are taken). For captions read from text tables that
// carry no key, where the command had one.
QString WithMnemonicIn(const QString& caption, const QWidget& window);

// The focus given to `widget` as Tab gives it. Styles draw the focus of a
// button, a list or a drop-down list only once keys have moved it in its
// window; a window that opens with the keys on a field shows them there
// from the start, before any key is pressed.
void FocusByKeys(QWidget& widget);

// The mark of where the keys go inside a control that draws itself (a
// tree's node, a grid's row, a drawing): a dotted frame of the highlight
// colour just inside `rect`, drawn over what the control painted.
void PaintFocusMark(QPainter& painter, const QRect& rect, const QPalette& palette);

// Marks `view` while it has the keys, for a view with no row or cell of its
// own to mark (a drawing, a page): the focus mark along its edges, painted
// over what the view paints. It lives as long as the view.
void MarkFocusOf(QWidget& view);

// Marks a list, table or grid while it has the keys and no current row:
// the focus mark around the first row in sight, across the view (around the
// first picture in sight of an icon list; around the whole viewport when
// it has no rows), painted over the rows. As the rows scroll the mark goes
// to the row then first in sight. Both marks are painted by the widget's
// own paint events, in the part each repaints: with nothing to show they
// cost nothing, and a view scrolling by copying its pixels keeps doing so
// (a widget laid over a viewport makes each scroll step repaint it whole).
void MarkFocusOfRows(QAbstractItemView& view);

// Escape closes `window` (a help, a preview) wherever its keys are, as the
// Close button does; what reopens the window finds it as it was left.
void ClosesOnEscape(QWidget& window);

// `key` as the menus show it, in the program's language.
QString KeyText(const QKeySequence& key);

}  // namespace hv::widgets
