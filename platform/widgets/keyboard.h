// What the keyboard needs of every window, kept in one place: the focus shown
// wherever the keys go, captions read without their access-key marks, and a
// key named as the person's desktop names it.
#pragma once

#include <QKeySequence>
#include <QString>

class QPainter;
class QPalette;
class QRect;
class QWidget;

namespace hv::widgets {

// A caption as it reads: its access-key marks gone ("&&" stands for one "&").
QString WithoutMnemonic(const QString& caption);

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
// own to mark (a drawing, a page): a see-through sheet over it, which the
// mouse passes through, paints the focus mark along its edges over what
// the view paints. The sheet lives as long as the view.
void MarkFocusOf(QWidget& view);

// `key` as the menus show it, in the program's language.
QString KeyText(const QKeySequence& key);

}  // namespace hv::widgets
