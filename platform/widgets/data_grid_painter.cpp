/*
 * Paints one data-grid cell in layers: the background, then either a check box or text with an
 * optional button, then the mark of the current cell. PaintDataCell takes its state from the look
 * it is given and keeps nothing between calls. It gets the button's place from CellButtonRect, so
 * whatever needs that same square can ask for it there.
 */
#include "platform/widgets/data_grid_painter.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "platform/widgets/cell_text.h"
#include "platform/widgets/keyboard.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/spread_painter.h"

namespace hv::widgets {

QRect CellButtonRect(const QRect& cell) {
  const int side = cell.height();
  // QRect::right() is left + width - 1, hence the + 1: a cell at x 10, 100 wide and 20 high, ends
  // at 109 and gets a button from 90 to 109.
  return QRect(cell.right() - side + 1, cell.top(), side, side);
}

void PaintDataCell(QPainter& painter, const QRect& rect, const QString& text, const DataCellLook& look,
                   const QPalette& palette, const QStyle* style) {
  painter.save();
  QColor back = look.style.back == StyleSet::kNoColour ? palette.color(QPalette::Base) : ColourFromStored(look.style.back);
  QColor fore = look.style.fore == StyleSet::kNoColour ? palette.color(QPalette::Text) : ColourFromStored(look.style.fore);
  // Selection comes after the style's colours and replaces both, so text and background keep
  // matching.
  if (look.selected) {
    back = palette.color(QPalette::Highlight);
    fore = palette.color(QPalette::HighlightedText);
  }
  painter.fillRect(rect, back);

  QRect textRect = rect.adjusted(kSpreadTextMargin, 0, -kSpreadTextMargin, 0);
  if (look.kind == DataCellStyle::CheckBox) {
    QStyleOptionButton box;
    box.rect = QRect(0, 0, 13, 13);
    box.rect.moveCenter(rect.center());
    box.state = QStyle::State_Enabled | (look.checked ? QStyle::State_On : QStyle::State_Off);
    box.palette = palette;
    if (style) style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter);
  } else if (look.kind == DataCellStyle::EditButton || look.kind == DataCellStyle::DropDown) {
    const QRect button = CellButtonRect(rect);
    // The text gives way to the button even when there is no style to draw it.
    textRect.setRight(button.left() - kSpreadTextMargin);
    QStyleOptionButton option;
    option.rect = button.adjusted(1, 1, -1, -1);
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    option.palette = palette;
    option.text = look.kind == DataCellStyle::EditButton ? QStringLiteral("...") : QString(QChar(0x25BE));
    if (style) style->drawControl(QStyle::CE_PushButton, &option, &painter);
  }
  if (look.kind != DataCellStyle::CheckBox) {
    painter.setPen(fore);
    // A text wider than its cell keeps its beginning, shortened at its end,
    // whatever the column's alignment: centred, it would lose both ends.
    const QFontMetrics metrics = painter.fontMetrics();
    const QString line = CellLine(text);
    if (metrics.horizontalAdvance(line) > textRect.width())
      painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, CellText(line, metrics, textRect.width()));
    else
      painter.drawText(textRect, look.alignment | Qt::AlignVCenter, line);
  }
  if (look.current && look.focused) {
    PaintFocusMark(painter, rect, palette);
  } else if (look.current) {
    painter.setPen(QPen(palette.color(QPalette::WindowText), 1, Qt::DotLine));
    // A one-pixel outline reaches one pixel past the rectangle's width and height; shrinking it
    // keeps the dots inside the cell.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
  painter.restore();
}

}  // namespace hv::widgets
