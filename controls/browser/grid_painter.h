// Drawing of the property grid's items and of the small pictures (button
// faces, check boxes). Works on any QPainter, so the look can be rendered and
// checked without a window.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>

namespace hv::browser {

class BrowserModel;

struct GridFonts {
  QFont heading;  // bold labels of odd levels
  QFont row;      // labels of even levels
  QFont value;    // the value column, never bold
};

// Whether a value's text is a figure: digits with their signs, separators
// and spaces, no letter, short as a figure is. A figure shows whole.
bool IsFigure(const QString& text);

// The room the widest figure among the shown rows needs right of the label
// column, in `value`: its text, two pixels either side, and the button a
// row of hvCombo or hvButton shows beside its value while current.
int FigureRoom(const BrowserModel& model, const QFont& value);

// Draws the item at list position `position` into `item`, its label column
// `labelColumn` wide (LabelColumn). `focusInside`: the list, the edit box or
// the button has the focus, so the current row's label takes `highlight`
// (grey otherwise).
void PaintItem(QPainter& p, const BrowserModel& model, int position, const QRect& item, int labelColumn,
               const GridFonts& fonts, bool focusInside, const QColor& highlight);

// The 15-pixel button beside the current row: raised or pressed face, the
// ellipsis (hvButton) or the drop arrow (hvCombo), grey when disabled.
void PaintButtonFace(QPainter& p, const QRect& r, bool pressed, bool enabled, bool ellipsis);

// The 10 x 10 check box of an hvChecked row; grey for an inactive row.
void PaintCheckBox(QPainter& p, const QPoint& topLeft, bool checked, bool active);

}  // namespace hv::browser
