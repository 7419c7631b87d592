/*
 * Draws the laid-out rows of a tree in two stages. The first loop paints each row from the
 * geometry's rectangles, asking the model for the node's state; an empty rectangle means the row
 * has no such part. The focus mark follows once all rows are done, so no later row paints over it.
 * The helpers leave their pen and brush changed, so each drawing step sets what it needs.
 */
#include "platform/widgets/tree_painter.h"

#include <QPainter>
#include <QPixmap>

#include "platform/widgets/cell_text.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/keyboard.h"

namespace hv::widgets {
namespace {

// A 9-pixel box with a minus, and a plus when the branch is closed.
void PaintExpander(QPainter& p, const QRect& area, bool expanded, const QPalette& palette) {
  const QRect box(area.center().x() - 4, area.center().y() - 4, 8, 8);
  p.setPen(palette.color(QPalette::Mid));
  p.setBrush(palette.color(QPalette::Base));
  p.drawRect(box);
  p.setPen(palette.color(QPalette::Text));
  // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, so the centre
  // moves by one as well: with the left edge at 10, center() gives 13, while the drawn pixels 10
  // to 18 have their middle at 14.
  const QPoint c = box.center() + QPoint(1, 1);
  p.drawLine(c.x() - 2, c.y(), c.x() + 2, c.y());
  if (!expanded) p.drawLine(c.x(), c.y() - 2, c.x(), c.y() + 2);
}

void PaintMark(QPainter& p, const QRect& box, MarkStyle style, int state, const TreeLook& look) {
  const QColor ink = look.palette.color(look.enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text);
  p.setPen(QPen(look.palette.color(QPalette::Dark), 1));
  p.setBrush(look.palette.color(QPalette::Base));
  p.setRenderHint(QPainter::Antialiasing, style == MarkStyle::Radio);
  if (style == MarkStyle::Radio) {
    // The half-pixel inset puts the smooth outline on pixel centres and keeps it inside the box.
    p.drawEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    if (state != 0) {
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawEllipse(QRectF(box).adjusted(3.5, 3.5, -3.5, -3.5));
    }
  } else {
    p.drawRect(box.adjusted(0, 0, -1, -1));
    if (state != 0) {
      p.setPen(QPen(state == 2 ? look.palette.color(QPalette::Mid) : ink, 2));
      const QPointF tick[] = {{box.left() + 3.0, box.center().y() + 0.0},
                              {box.left() + 5.5, box.bottom() - 3.0},
                              {box.right() - 2.5, box.top() + 3.0}};
      p.drawPolyline(tick, 3);
    }
  }
  p.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

void PaintTree(QPainter& p, const TreeGeometry& geometry, const TreeModel& model, const TreeLook& look) {
  const auto group = look.enabled ? QPalette::Active : QPalette::Disabled;
  QFont bold = look.font;
  bold.setBold(true);
  for (const TreeRowBox& row : geometry.rows) {
    if (!row.expander.isEmpty()) PaintExpander(p, row.expander, model.Expanded(row.node), look.palette);
    if (!row.mark.isEmpty())
      PaintMark(p, row.mark, model.CheckStyle(row.node), model.CheckState(row.node), look);
    if (!row.picture.isEmpty() && model.Images()) {
      // A key the list cannot resolve leaves the picture's space blank; the rest of the row is
      // still drawn.
      const auto picture = model.Images()->Picture(model.Picture(row.node));
      if (picture.ok()) p.drawPixmap(row.picture, picture.value());
    }
    const bool selected = model.IsSelected(row.node);
    if (selected) p.fillRect(row.text, look.palette.color(group, QPalette::Highlight));
    p.setFont(model.Bold(row.node) ? bold : look.font);
    p.setPen(look.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    p.drawText(row.text, Qt::AlignCenter | Qt::TextSingleLine, CellLine(model.Text(row.node)));
  }
  if (!look.focused || geometry.rows.empty()) return;
  // Round the highlight, not on it, where the highlight's colour would hide it.
  const TreeRowBox* marked = &geometry.rows.front();
  // The first row is the fallback. The check after this loop tells an absent selection, which
  // keeps the fallback, from a selected node that is not among these rows, which gets no mark.
  for (const TreeRowBox& row : geometry.rows)
    if (model.IsSelected(row.node)) marked = &row;
  if (model.Valid(model.SelectedNode()) && !model.IsSelected(marked->node)) return;  // scrolled out of sight
  PaintFocusMark(p, marked->text.adjusted(-2, -2, 2, 2), look.palette);
}

}  // namespace hv::widgets
