// Inside the layout: a band's controls turned into a block of page items
// (x on the page, y from the block's top), with the heights the block may be
// split at and the spans no split may cut.
#pragma once

#include <QString>

#include <map>
#include <utility>
#include <vector>

#include "platform/report/fonts.h"
#include "platform/report/page_model.h"
#include "platform/widgets/number_display.h"

namespace hv::report {
class Control;
}

namespace hv::report::detail {

struct BlockItem {
  PageItem item;
  double top = 0;
  double bottom = 0;
  // A page number or page count to write into the text item once its page is known.
  PageCounter counter = PageCounter::None;
  QString counterFormat;
};

struct Block {
  double height = 0;
  std::vector<BlockItem> items;
  // Heights between lines of grown fields and rich text, ascending.
  std::vector<double> breaks;
  // Lines of text, pictures and boxes: a split inside one would cut it.
  std::vector<std::pair<double, double>> keep;
};

// The styles a run has handed out: a control that prints alike row after
// row gets the one it had, and one picture shows as one image however often
// it prints.
class StyleCache {
 public:
  StyleRef Shared(const void* control, int role, ItemStyle style);

 private:
  std::map<std::pair<const void*, int>, StyleRef> last_;
  std::map<qint64, std::shared_ptr<const QImage>> images_;
};

// The line height of each font a run prints with, measured once: a table
// asks for it on every cell of every row.
class LineHeights {
 public:
  double Of(const TextMeasurer& measurer, const TextFont& font);

 private:
  std::vector<std::pair<TextFont, double>> known_;
};

struct BlockContext {
  const TextMeasurer& measurer;
  const hv::display::NumberSeparators& separators;
  QString report;
  QString band;
  BandKind bandKind;
  double left = 0;        // page x of the report's left edge
  double origin = 0;      // band y of the block's top
  double baseHeight = 0;  // the block's height before growth
  bool record = true;     // run hosted controls' callbacks
  StyleCache& styles;
  LineHeights& lineHeights;
};

// A hosted control whose callback failed.
struct PaintFailure {
  QString control;
  QString description;
};

// The visible controls among `controls` as a block. The block is as high as
// `baseHeight`, or taller where a field or rich text grew: a control that
// grows by g makes the block reach g below the larger of its own bottom and
// the base height.
Block BuildBlock(const BlockContext& context, const std::vector<Control*>& controls,
                 std::vector<PaintFailure>& failures);

// The highest break at or above `limit` that cuts no kept span, or 0.
double LastBreak(const Block& block, double limit);

// The block's part above `y` and its part below, moved up by `y`. Lines and
// rich text crossing `y` are cut in two; other items crossing it go to both
// parts, clipped.
std::pair<Block, Block> SplitBlock(const Block& block, double y);

// Moves an item down by `dy` (up when negative).
void MoveItem(PageItem& item, double dy);

// The printed text of a field value or counter.
QString FormatValue(double value, const QString& pattern, const hv::display::NumberSeparators& separators);

}  // namespace hv::report::detail
