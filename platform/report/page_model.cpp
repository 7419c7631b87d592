/*
 * Reads the source out of an item's style, and splits a framed text into plain items that paint
 * the same.
 */
#include "platform/report/page_model.h"

namespace hv::report {

const ItemSource& SourceOf(const PageItem& item) {
  // The item must hold a style; the reference lasts only while something still holds that style.
  return std::visit([](const auto& i) -> const ItemSource& { return i.style->source; }, item);
}

std::vector<PageItem> SeparateFrame(const TextItem& text) {
  const ItemStyle& style = *text.style;
  if (!style.Framed()) return {text};
  std::vector<PageItem> items;
  const QRectF frame = text.Frame();
  if (style.fill) {
    // The kind stays Rectangle with no outline, so the painter only fills it.
    ItemStyle back;
    back.source = style.source;
    back.clipLeft = style.clipLeft;
    back.clipRight = style.clipRight;
    back.fill = style.fill;
    items.emplace_back(ShapeItem{StyleRef::Make(std::move(back)), frame, text.clip});
  }
  ItemStyle alone = style;
  alone.fill.reset();
  alone.outline.reset();
  alone.penWidth = 0;
  // Makes Framed() false, so separating this text again returns it alone.
  alone.frameHeight = 0;
  alone.sides = {};
  items.emplace_back(TextItem{StyleRef::Make(std::move(alone)), text.text, text.top, text.clip});
  if (style.sides.Any()) {
    ItemStyle look;
    look.source = style.source;
    look.color = style.outline.value_or(Qt::black);
    look.penWidth = style.penWidth;
    const StyleRef border = StyleRef::Make(std::move(look));
    // A LineItem has no clip, so the sides show whole even where the text is cut.
    ForEachSide(frame, style.sides, [&](QPointF from, QPointF to) { items.emplace_back(LineItem{border, from, to}); });
  }
  return items;
}

}  // namespace hv::report
