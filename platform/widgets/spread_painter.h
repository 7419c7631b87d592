// Drawing of one spreadsheet cell on any QPainter: background, text with its
// alignment and colour, the solid borders, and the marks of a selected and of
// the active cell. The grid's delegate calls it; tests can draw on an image.
#pragma once

#include <QPalette>
#include <QRect>
#include <QString>

#include "platform/widgets/spread_model.h"

class QPainter;

namespace hv::widgets {

// Pixels left free between a cell's edge and its text, on either side.
inline constexpr int kSpreadTextMargin = 3;

struct SpreadCellLook {
  bool selected = false;
  bool active = false;
  bool focused = false;  // the active cell of a grid that has the keys
};

void PaintSpreadCell(QPainter& painter, const QRect& rect, const SpreadCell& cell, const QString& text,
                     const SpreadCellLook& look, const QPalette& palette);

}  // namespace hv::widgets
