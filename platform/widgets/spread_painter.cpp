#include "platform/widgets/spread_painter.h"

#include <QPainter>

#include "platform/widgets/cell_text.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/presenter.h"

namespace hv::widgets {
namespace {

Qt::Alignment AlignmentOf(const SpreadCell& cell) {
  Qt::Alignment a;
  switch (cell.hAlign) {
    case HAlign::General: a = std::holds_alternative<double>(cell.value) ? Qt::AlignRight : Qt::AlignLeft; break;
    case HAlign::Left: a = Qt::AlignLeft; break;
    case HAlign::Centre: a = Qt::AlignHCenter; break;
    case HAlign::Right: a = Qt::AlignRight; break;
  }
  switch (cell.vAlign) {
    case VAlign::Top: return a | Qt::AlignTop;
    case VAlign::Centre: return a | Qt::AlignVCenter;
    case VAlign::Bottom: return a | Qt::AlignBottom;
  }
  return a;
}

}  // namespace

void PaintSpreadCell(QPainter& painter, const QRect& rect, const SpreadCell& cell, const QString& text,
                     const SpreadCellLook& look, const QPalette& palette) {
  painter.save();
  const QColor back = cell.back == SpreadCell::kNoColour ? palette.color(QPalette::Base) : ColourFromStored(cell.back);
  painter.fillRect(rect, back);
  if (look.selected) {
    // A see-through highlight keeps the cell's own colour readable.
    QColor mark = palette.color(QPalette::Highlight);
    mark.setAlpha(90);
    painter.fillRect(rect, mark);
  }
  painter.setPen(cell.fore == SpreadCell::kNoColour ? palette.color(QPalette::Text) : ColourFromStored(cell.fore));
  // A text of cell size keeps its lines; a longer one is laid out only as far as a cell shows.
  painter.drawText(rect.adjusted(kSpreadTextMargin, 0, -kSpreadTextMargin, 0), AlignmentOf(cell),
                   text.size() > kCellCharacters ? CellLine(text) : text);

  painter.setPen(QPen(Qt::black, 1));
  const QRect r = rect.adjusted(0, 0, -1, -1);
  if (cell.borders & border::Left) painter.drawLine(r.topLeft(), r.bottomLeft());
  if (cell.borders & border::Top) painter.drawLine(r.topLeft(), r.topRight());
  if (cell.borders & border::Right) painter.drawLine(r.topRight(), r.bottomRight());
  if (cell.borders & border::Bottom) painter.drawLine(r.bottomLeft(), r.bottomRight());
  // The active cell's frame; with the keys in the grid, the focus mark in
  // its place (dotted where the frame is whole).
  if (look.active && look.focused) {
    PaintFocusMark(painter, rect, palette);
  } else if (look.active) {
    painter.setPen(QPen(palette.color(QPalette::Highlight), 2));
    painter.drawRect(rect.adjusted(1, 1, -1, -1));
  }
  painter.restore();
}

}  // namespace hv::widgets
