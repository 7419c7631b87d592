// Drawing of one data-grid cell on any QPainter: the style set's colours,
// the selected-row highlight, the text with the column's alignment, a check
// box, a cell button and the current cell's frame (the focus mark while the
// grid has the keys).
#pragma once

#include <QPalette>
#include <QRect>
#include <QString>

#include "platform/widgets/data_grid_model.h"

class QPainter;
class QStyle;

namespace hv::widgets {

struct DataCellLook {
  StyleSet style;
  DataCellStyle kind = DataCellStyle::Plain;
  Qt::Alignment alignment = Qt::AlignLeft;
  bool checked = false;
  bool selected = false;  // the row is selected
  bool current = false;   // the current cell
  bool focused = false;   // the grid has the keys: its current cell shows the focus mark
};

// Where a cell's button sits: a square at its right end.
QRect CellButtonRect(const QRect& cell);

void PaintDataCell(QPainter& painter, const QRect& rect, const QString& text, const DataCellLook& look,
                   const QPalette& palette, const QStyle* style);

}  // namespace hv::widgets
