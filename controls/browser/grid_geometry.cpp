/*
 * Works out, in whole pixels, where the parts of a grid item, the grid's font size and the drop
 * list go. LabelColumn first divides the width between labels and figures; its result is the label
 * width LayoutItem needs, along with the next item's indent from NextListedIndent. Nothing is
 * stored, so painting and hit testing agree as long as they pass the same inputs.
 */
#include "controls/browser/grid_geometry.h"

#include <algorithm>
#include <cmath>

#include "controls/browser/browser_model.h"

namespace hv::browser {

int LabelColumn(int labels, int figures, int itemWidth) {
  if (labels + figures <= itemWidth) return labels;
  // In an item 200 wide with labels of 120, figures of 90 leave a column of 110; figures of 150
  // would leave 50, so half the item, 100, is kept.
  return std::max(itemWidth - figures, std::min(labels, itemWidth / 2));
}

ItemLayout LayoutItem(int level, const QRect& item, int labelWidth, int nextIndent, bool withButton) {
  ItemLayout l;
  const int top = item.top();
  const int height = item.height();
  const int right = item.left() + item.width();  // exclusive
  l.indent = IndentCount(level);
  const int k = l.indent;
  if (IsHeading(level)) {
    l.mark = QRect(kIndentStep * k + 2, top + (height - kMarkSize) / 2, kMarkSize, kMarkSize);
    l.markMiddleY = top + height / 2;
  }
  // The separator starts at the shallower of this item and the next: at two steps followed by one,
  // g is 1 and the line starts at 26.
  const int g = nextIndent < 0 ? k : std::min(nextIndent, k);
  l.separatorStart = (g + 1) * kIndentStep;
  const int labelLeft = (k + 1) * kIndentStep;
  l.labelArea = QRect(labelLeft, top, std::max(0, labelWidth - labelLeft), height);
  l.labelText = QRect(labelLeft + 2, top, std::max(0, labelWidth - labelLeft - 2), height);
  const int valueLeft = labelWidth + 2;
  const int valueRight = right - (withButton ? kButtonWidth + 2 : 2);
  l.value = QRect(valueLeft, top, std::max(0, valueRight - valueLeft), height);
  if (withButton) l.button = QRect(right - kButtonWidth, top, kButtonWidth, height);
  return l;
}

int NextListedIndent(const BrowserModel& model, int position) {
  const auto& items = model.ListItems();
  if (position + 1 >= static_cast<int>(items.size())) return -1;
  return IndentCount(model.Row(items[static_cast<size_t>(position) + 1]).Level);
}

bool IsOnMark(int x, int indent) {
  // For one step this accepts x from 15 to 24. It knows nothing of levels, so callers must check
  // that the row is a heading.
  return x >= kIndentStep * indent + 2 && x <= kIndentStep * (indent + 1) - 2;
}

int LogicalFontHeight(int dpiY, qint64 pointsE4) {
  const double tenThousandth = static_cast<double>(0.0001f);
  const double perPoint = static_cast<double>(-1.0f / 72.0f);
  // The single-precision factors matter: 9 points at 96 dpi come to just under 12 and truncate to
  // -11, where exact arithmetic would give -12.
  return static_cast<int>(static_cast<double>(dpiY) * static_cast<double>(pointsE4) *
                          tenThousandth * perPoint);
}

QFont GridFont(const QFont& base, int dpiY, int weight) {
  QFont f = base;
  // A font sized in pixels reports no positive point size and keeps its own size.
  if (base.pointSizeF() > 0) {
    const qint64 e4 = std::llround(base.pointSizeF() * 10000.0);
    f.setPixelSize(std::max(1, std::abs(LogicalFontHeight(dpiY, e4))));
  }
  if (weight >= 0) f.setWeight(static_cast<QFont::Weight>(weight));
  return f;
}

QRect DropListGeometry(const QRect& editorRect, int entryCount, int entryHeight) {
  const int left = editorRect.left();
  const int right = editorRect.left() + editorRect.width();  // exclusive
  const int bottom = editorRect.top() + editorRect.height();
  const int shown = std::clamp(entryCount, 0, kDropListRows);
  return QRect(left - 1, bottom, right + kButtonWidth - left + 3, entryHeight * shown);
}

}  // namespace hv::browser
