// Where things go in one item of the property grid, and the metrics rules the
// drawing and the editors share. Rectangles are Qt rectangles (inclusive
// right()), built from the exclusive right edges the rules are stated in.
#pragma once

#include <QFont>
#include <QRect>

namespace hv::browser {

class BrowserModel;
struct PropertyRow;

// Width of the ellipsis / drop-down button beside the current row's value.
constexpr int kButtonWidth = 15;
// Drop lists show at most this many entries before they scroll.
constexpr int kDropListRows = 8;

struct ItemLayout {
  int indent = 0;           // indentation steps k
  QRect mark;               // the 9 x 9 box of a heading; null for property rows
  int markMiddleY = 0;      // row of the minus bar
  QRect labelArea;          // (k + 1) * 13 up to the label-column width W
  QRect labelText;          // the label area less 2 pixels on the left
  int separatorStart = 0;   // where the line under the item starts
  QRect value;              // W + 2 up to the right edge less 2 (less 17 with a button)
  QRect button;             // null unless the item shows a button
};

// The label column's width W in items `itemWidth` wide, whose labels need
// `labels` (BrowserModel::LabelWidth) and whose widest figure needs `figures`
// right of the column (FigureRoom): the labels' whole width while the
// figures keep their room beside it; else the column yields what the
// figures need, though never below half the item (nor below the labels'
// width, where that is less): a figure still too wide then ends in an
// ellipsis rather than showing other digits.
int LabelColumn(int labels, int figures, int itemWidth);

// `item` is the item's rectangle in the list; `nextIndent` the indentation of
// the item listed after it (-1 for none); `withButton` for the current item of
// an hvCombo or hvButton row.
ItemLayout LayoutItem(int level, const QRect& item, int labelWidth, int nextIndent, bool withButton);

// The indentation of the item listed after `position`, or -1 for none.
int NextListedIndent(const BrowserModel& model, int position);

// Whether a press at x lies on the expand/collapse box of a row indented k steps.
bool IsOnMark(int x, int indent);

// Logical height (negative: character height) of a font of `pointsE4`
// ten-thousandths of a point on a device of `dpiY` pixels per inch, computed in
// single-precision factors and truncated: 96 dpi gives -10 for 8 points, -11 for
// 9 and -15 for 12.
int LogicalFontHeight(int dpiY, qint64 pointsE4);

// The grid font derived from the control's font: the size rule above, and the
// weight asked for (-1 keeps the font's own).
QFont GridFont(const QFont& base, int dpiY, int weight);

// Where the drop list opens, in the coordinates of the editor rectangle: from
// one pixel left of the value area to the row's right edge, under the row,
// `entryHeight` per entry and at most eight entries high.
QRect DropListGeometry(const QRect& editorRect, int entryCount, int entryHeight);

}  // namespace hv::browser
