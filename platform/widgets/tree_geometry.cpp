/*
 * Stacks rows of equal height from the model's first shown row and fills each from left to right,
 * moving x past the parts that are present; hit testing then searches those same boxes.
 */
#include "platform/widgets/tree_geometry.h"

#include <algorithm>

namespace hv::widgets {

TreeGeometry LayoutTree(const TreeModel& model, const TreeMetrics& m, QSize viewport,
                        const std::function<int(NodeRef)>& textWidth) {
  TreeGeometry g;
  const auto& rows = model.Rows();
  const int top = model.Top();
  // Rounded up so that a partly visible last row is laid out too: 100 pixels at 18 a row give 6.
  const int fit = (viewport.height() + m.rowHeight - 1) / m.rowHeight;
  const int end = std::min(static_cast<int>(rows.size()), top + fit);
  for (int i = top; i < end; ++i) {
    const NodeRef node = rows[static_cast<size_t>(i)];
    TreeRowBox box;
    box.node = node;
    const int y = (i - top) * m.rowHeight;
    box.row = QRect(0, y, viewport.width(), m.rowHeight);
    int x = m.margin + (model.Depth(node) - 1) * m.indent;
    if (model.HasChildren(node)) box.expander = QRect(x, y, m.indent, m.rowHeight);
    // The expander's column is kept even without children, so siblings go on from the same x.
    x += m.indent;
    if (model.CheckStyle(node) != MarkStyle::None) {
      box.mark = QRect(x, y + (m.rowHeight - m.markSize) / 2, m.markSize, m.markSize);
      x += m.markSize + m.gap;
    }
    if (!model.Picture(node).isEmpty()) {
      box.picture = QRect(x, y + (m.rowHeight - m.pictureSize) / 2, m.pictureSize, m.pictureSize);
      x += m.pictureSize + m.gap;
    }
    box.text = QRect(x, y, textWidth(node) + 2 * m.gap, m.rowHeight);
    g.rows.push_back(box);
  }
  return g;
}

TreeHit HitTest(const TreeGeometry& geometry, QPoint point) {
  for (const TreeRowBox& box : geometry.rows) {
    if (!box.row.contains(point)) continue;
    // A part the row lacks is a null rectangle, which contains no point, so the click falls
    // through to Row.
    if (box.expander.contains(point)) return {box.node, TreePart::Expander};
    if (box.mark.contains(point)) return {box.node, TreePart::Mark};
    return {box.node, TreePart::Row};
  }
  return {};
}

}  // namespace hv::widgets
