/*
 * Turns a band's controls into a block of page items in the block's own coordinates, and cuts a
 * block in two at a given height. BuildBlock hands the visible controls in order to a Builder,
 * which collects their items, the spans a cut should spare (keep) and, for grown controls, the
 * heights where a cut may fall (breaks). LastBreak chooses a height from these two lists, and
 * SplitBlock divides items and lists there. Styles and line heights go through caches held by the
 * context, so that rows printing alike share one style.
 */
#include "platform/report/band_block.h"

#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>

#include "platform/widgets/layer_texts.h"

#include "platform/report/controls.h"
#include "platform/report/rich_text.h"
#include "platform/report/short_names.h"
#include "platform/report/text_wrap.h"
#include "platform/widgets/twips.h"

namespace hv::report::detail {
namespace {

// Slack for comparing heights: sums of doubles that should meet exactly may differ in their last
// digits.
constexpr double kEpsilon = 1e-6;
// One pixel of a 96-dots-per-inch screen.
constexpr double kHairline = 15;
constexpr double kCheckBoxSide = 195;
constexpr double kCheckBoxGap = 60;

// The vertical clip sits in each item, while the horizontal one sits in the shared style (see
// Across).
ClipSpan Span(const QRectF& clip) { return {float(clip.top()), float(clip.bottom())}; }

// Narrows an item's vertical clip to from..to; items without a clip pass unchanged. The bottom
// never falls above the top: a clip of 0..100 restricted to 120 and below becomes the empty
// 120..120, not an inverted span.
template <class Item>
void Restrict(Item& item, double from, double to) {
  if constexpr (requires { item.clip; }) {
    const double top = std::max<double>(item.clip.top, from);
    const double bottom = std::max(top, std::min<double>(item.clip.bottom, to));
    item.clip = {float(top), float(bottom)};
  }
}

// The band heights an item covers, as its block holds them.
std::pair<double, double> Extent(const PageItem& item) {
  return std::visit(
      [](const auto& i) -> std::pair<double, double> {
        // The members an item has decide its branch: two end points for a line, which may run
        // upwards and so needs min and max, a text with a top and its style's line height, and
        // otherwise a rectangle.
        if constexpr (requires { i.from; }) {
          return {std::min(i.from.y(), i.to.y()), std::max(i.from.y(), i.to.y())};
        } else if constexpr (requires { i.text; }) {
          return {i.top, i.top + i.style->lineHeight};
        } else {
          return {i.rect.top(), i.rect.bottom()};
        }
      },
      item);
}

void Move(PageItem& item, double dy) {
  std::visit(
      [dy](auto& i) {
        if constexpr (requires { i.from; }) {
          i.from.ry() += dy;
          i.to.ry() += dy;
        } else if constexpr (requires { i.top; }) {
          i.top += dy;
        } else {
          i.rect.translate(0, dy);
        }
        // The clip is held in the same coordinates as the item, so it has to travel along;
        // otherwise a moved item would be clipped at its old place.
        if constexpr (requires { i.clip; }) i.clip = {float(i.clip.top + dy), float(i.clip.bottom + dy)};
      },
      item);
}

// A field without a value prints its text as it stands, an empty value prints nothing, and a
// number goes through the field's output format.
QString PrintedText(const Field& field, const hv::display::NumberSeparators& separators) {
  if (!field.HoldsValue()) return field.Text();
  return std::visit(
      [&](const auto& value) -> QString {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return QString();
        } else {
          return QString::fromStdString(
              hv::display::FormatNumber(value, field.OutputFormat().toStdString(), separators));
        }
      },
      field.FieldValue());
}

// Collects the block of one band, control by control. It holds references to the context and the
// failure list, so both must outlive it, and Finish moves the block out, which makes it the last
// call.
class Builder {
 public:
  Builder(const BlockContext& context, std::vector<PaintFailure>& failures)
      : context_(context), failures_(failures), extent_(context.baseHeight) {}

  void Add(Control& control) {
    switch (control.Kind()) {
      case ControlKind::Label: LabelItems(static_cast<const Label&>(control)); break;
      case ControlKind::Field: FieldItems(static_cast<const Field&>(control)); break;
      case ControlKind::CheckBox: CheckBoxItems(static_cast<const CheckBox&>(control)); break;
      case ControlKind::Image: ImageItems(static_cast<const Image&>(control)); break;
      case ControlKind::Line: LineItems(static_cast<const Line&>(control)); break;
      case ControlKind::Shape: ShapeItems(static_cast<const Shape&>(control)); break;
      case ControlKind::RichText: RichTextItems(static_cast<RichTextBox&>(control)); break;
      case ControlKind::Hosted: HostedItems(static_cast<const HostedControl&>(control)); break;
      case ControlKind::SubReport:
      case ControlKind::PageBreak: break;  // the layout runs these itself
    }
  }

  // A control prints from one item (a line, a table's cell) to a handful (a
  // text of several lines with its background and borders, a check box):
  // room for three each spares most growing.
  void Reserve(std::size_t controls) {
    block_.items.reserve(controls * 3);
    block_.keep.reserve(controls);
  }

  Block Finish() {
    block_.height = extent_;
    // Controls add their breaks in their own order, but LastBreak walks the list from its end and
    // takes the first that suits, so it must be ascending.
    std::sort(block_.breaks.begin(), block_.breaks.end());
    return std::move(block_);
  }

 private:
  // What a control's items of one role share; the run keeps it while the
  // control prints alike, so that rows of a table hold one style a column.
  enum class Role { Background, Border, Text, Box, Tick, Content };
  // The control's address and the role form the cache key. The source is set before the cache
  // compares, so it is part of the style that is shared.
  StyleRef Style(const Control& control, Role role, ItemStyle style) const {
    style.source = {context_.report, context_.band, control.Name(), context_.bandKind};
    return context_.styles.Shared(&control, static_cast<int>(role), std::move(style));
  }
  // A style with no vertical position in it can serve every row of a column.
  static ItemStyle Across(const QRectF& clip) {
    ItemStyle style;
    style.clipLeft = clip.left();
    style.clipRight = clip.right();
    return style;
  }
  // From the band's coordinates to the block's: with left 1440 and origin 500, a control at 300,
  // 620 gets a frame at 1740, 120. The height is passed in because a grown control is taller than
  // it was designed.
  QRectF Frame(const Control& control, double height) const {
    return QRectF(context_.left + control.Left(), control.Top() - context_.origin, control.Width(), height);
  }

  // With `keep` the item's whole span is recorded as one that a break may not cut; without it the
  // item may be divided, as backgrounds and borders are.
  void Push(PageItem item, double top, double bottom, bool keep) {
    block_.items.push_back({std::move(item), top, bottom, PageCounter::None, {}});
    if (keep) block_.keep.emplace_back(top, bottom);
  }

  // A control grown to `height` pushes the block's bottom down by its growth.
  void Grew(const Control& control, double height, const std::vector<double>& lineBottoms) {
    const double growth = height - control.Height();
    if (growth <= kEpsilon) return;
    const double bottom = control.Top() - context_.origin + control.Height();
    // Growth counts from the base height or from the control's designed bottom, whichever is lower
    // on the page. With a base of 300, a control at 100 that grows from 200 to 500 gives 300 + 300
    // = 600. Taking the maximum means that controls growing side by side do not add up.
    extent_ = std::max(extent_, std::max(context_.baseHeight, bottom) + growth);
    block_.breaks.insert(block_.breaks.end(), lineBottoms.begin(), lineBottoms.end());
  }

  ItemStyle TextLook(const TextControl& control, double left, double width, double lineHeight,
                     const QRectF& clip) const {
    ItemStyle look = Across(clip);
    look.font = control.Font();
    look.color = control.TextColor();
    look.alignment = control.Alignment();
    look.left = left;
    look.width = width;
    look.lineHeight = lineHeight;
    return look;
  }

  // A text of one line at the top of its decorated frame, as a table's cell
  // prints row after row, is one item whose style carries the background and
  // borders: a printed number then costs one item, not six. Answers whether
  // the control printed so.
  bool FramedLine(const TextControl& control, const QStringList& lines, const QRectF& frame,
                  PageCounter counter = PageCounter::None, const QString& format = {}) {
    const auto& b = control.Border();
    const FrameSides sides{b.top, b.left, b.right, b.bottom};
    // Several lines, a frame without height, or a control with neither background nor border take
    // the general path, where each part is an item of its own.
    if (lines.size() != 1 || frame.height() <= kEpsilon || (!control.BackColor() && !sides.Any())) return false;
    const double lineHeight = context_.lineHeights.Of(context_.measurer, control.Font());
    ItemStyle look = TextLook(control, frame.left(), frame.width(), lineHeight, frame);
    look.fill = control.BackColor();
    if (sides.Any()) {
      look.sides = sides;
      look.outline = b.color;
      look.penWidth = kHairline;
    }
    look.frameHeight = frame.height();
    TextItem text{Style(control, Role::Text, std::move(look)), lines.front(), frame.top(), Span(frame)};
    const double textBottom = frame.top() + lineHeight;
    // The item reaches down to whichever is lower, frame or text, since a line can be taller than
    // its frame. Only the text's own span goes into keep, so a break may still pass through the
    // empty part of a tall cell.
    block_.items.push_back({std::move(text), frame.top(), std::max(frame.bottom(), textBottom), counter,
                            counter == PageCounter::None ? QString() : format});
    block_.keep.emplace_back(frame.top(), textBottom);
    return true;
  }

  void Background(const TextControl& control, const QRectF& frame) {
    if (!control.BackColor()) return;
    ItemStyle style = Across(frame);
    style.fill = control.BackColor();
    Push(ShapeItem{Style(control, Role::Background, std::move(style)), frame, Span(frame)}, frame.top(), frame.bottom(),
         false);
  }

  void Borders(const TextControl& control, const QRectF& frame) {
    const auto& b = control.Border();
    const FrameSides sides{b.top, b.left, b.right, b.bottom};
    if (!sides.Any()) return;
    ItemStyle look;
    look.color = b.color;
    look.penWidth = kHairline;
    // One style serves all the sides drawn, as they differ only in their end points.
    const StyleRef style = Style(control, Role::Border, std::move(look));
    ForEachSide(frame, sides, [&](QPointF from, QPointF to) {
      Push(LineItem{style, from, to}, std::min(from.y(), to.y()), std::max(from.y(), to.y()), false);
    });
  }

  // Lines of text, `width` wide, from `top` down; with `cut`, lines that
  // begin below the clip are left out. Answers the bottoms of all lines but
  // the last: where a grown field may split.
  std::vector<double> TextLines(const TextControl& control, const QStringList& lines, double left, double top,
                                double width, const QRectF& clip, bool cut, PageCounter counter = PageCounter::None,
                                const QString& format = {}) {
    const double lineHeight = context_.lineHeights.Of(context_.measurer, control.Font());
    std::vector<double> bottoms;
    // The bottom of the line before: the last line's is no break, and a
    // single line, as most fields print, asks for no storage.
    std::optional<double> before;
    StyleRef style;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const QRectF rect(left, top + i * lineHeight, width, lineHeight);
      // The lines run downwards, so the first one that begins at or below the clip's bottom ends
      // the loop. A line that begins above it is still printed and clipped.
      if (cut && rect.top() >= clip.bottom() - kEpsilon) break;
      // Made at the first line that prints, so a text without any asks nothing of the style cache.
      if (!style) style = Style(control, Role::Text, TextLook(control, left, width, lineHeight, clip));
      TextItem text{style, lines[i], rect.top(), Span(clip)};
      block_.items.push_back(
          {std::move(text), rect.top(), rect.bottom(), counter, counter == PageCounter::None ? QString() : format});
      block_.keep.emplace_back(rect.top(), rect.bottom());
      // Each line adds the bottom of the one before it, which leaves the last one out: three lines
      // of 240 from a top of 100 end at 340, 580 and 820, and the answer is 340 and 580.
      if (before) bottoms.push_back(*before);
      before = rect.bottom();
    }
    return bottoms;
  }

  // Splits a text into the lines to print. An eliding control gets exactly one, with line feeds
  // turned into spaces; an empty text or any other control goes to WrapText.
  QStringList Wrapped(const TextControl& control, const QString& text, double width) const {
    if (control.Elides() && !text.isEmpty()) {
      const QString line = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
      if (control.NamesOfColumn().isEmpty()) return {context_.measurer.Elided(line, control.Font(), width)};
      QStringList names = control.NamesOfColumn();
      qsizetype at = names.indexOf(line);
      // The names of a column are shortened together so that they stay distinct. A text that is
      // not among them is appended, so that it has a place in the list and takes part in the
      // comparison.
      if (at < 0) {
        at = names.size();
        names << line;
      }
      const auto fits = [&](const QString& s) { return context_.measurer.Width(s, control.Font()) <= width; };
      return {DistinctShortNames(names, fits).at(at)};
    }
    return WrapText(text, control.Font(), width, control.WordWrap(), context_.measurer);
  }

  // A label keeps its designed height: lines that begin below its frame are dropped, and it never
  // adds growth or breaks.
  void LabelItems(const Label& label) {
    const QRectF frame = Frame(label, label.Height());
    const QStringList lines = Wrapped(label, label.Caption(), frame.width());
    if (FramedLine(label, lines, frame)) return;
    Background(label, frame);
    TextLines(label, lines, frame.left(), frame.top(), frame.width(), frame, true);
    Borders(label, frame);
  }

  void FieldItems(const Field& field) {
    const double lineHeight = context_.lineHeights.Of(context_.measurer, field.Font());
    const bool counter = field.Counter() != PageCounter::None;
    // A page counter has no text yet at this point, so it stands as one empty line; its item
    // carries the counter and the output format along instead.
    const QStringList lines =
        counter ? QStringList{QString()} : Wrapped(field, PrintedText(field, context_.separators), field.Width());
    // A field grows to hold all its lines but never shrinks: three lines of 240 in a field of 500
    // make it 720 high, while one line leaves it at 500.
    const double height = std::max<double>(field.Height(), lines.size() * lineHeight);
    const QRectF frame = Frame(field, height);
    if (FramedLine(field, lines, frame, field.Counter(), field.OutputFormat())) {
      // One line can still be taller than its field, so the growth counts, but there is no line
      // end inside it to break at.
      Grew(field, height, {});
      return;
    }
    Background(field, frame);
    const auto bottoms = TextLines(field, lines, frame.left(), frame.top(), frame.width(), frame, false,
                                   field.Counter(), field.OutputFormat());
    Borders(field, frame);
    Grew(field, height, bottoms);
  }

  void CheckBoxItems(const CheckBox& box) {
    const QRectF frame = Frame(box, box.Height());
    Background(box, frame);
    // The box shrinks to fit a frame that is narrower or lower than its usual side, and is centred
    // vertically: in a frame 300 high a side of 195 begins 52.5 below the top.
    const double side = std::min({kCheckBoxSide, frame.width(), frame.height()});
    const QRectF square(frame.left(), frame.top() + (frame.height() - side) / 2, side, side);
    ItemStyle boxLook = Across(square);
    boxLook.fill = QColor(Qt::white);
    boxLook.outline = box.TextColor();
    boxLook.penWidth = kHairline;
    Push(ShapeItem{Style(box, Role::Box, std::move(boxLook)), square, Span(square)}, square.top(), square.bottom(),
         true);
    if (box.Checked()) {
      const QPointF a(square.left() + side * 0.2, square.top() + side * 0.5);
      const QPointF b(square.left() + side * 0.42, square.top() + side * 0.75);
      const QPointF c(square.left() + side * 0.8, square.top() + side * 0.25);
      ItemStyle tickLook;
      tickLook.color = box.TextColor();
      tickLook.penWidth = kHairline * 1.5;
      const StyleRef tick = Style(box, Role::Tick, std::move(tickLook));
      // Both strokes are recorded with the height of the square, not their own, so a split that
      // spares the box puts them on the same side as the box.
      Push(LineItem{tick, a, b}, square.top(), square.bottom(), false);
      Push(LineItem{tick, b, c}, square.top(), square.bottom(), false);
    }
    const double lineHeight = context_.lineHeights.Of(context_.measurer, box.Font());
    const double textLeft = frame.left() + side + kCheckBoxGap;
    const double textWidth = std::max(0.0, frame.right() - textLeft);
    // A text line higher than the frame starts at the frame's top instead of above it.
    const double textTop = frame.top() + std::max(0.0, (frame.height() - lineHeight) / 2);
    TextLines(box, Wrapped(box, box.Caption(), textWidth), textLeft, textTop, textWidth, frame, true);
    Borders(box, frame);
  }

  void ImageItems(const Image& image) {
    const auto& picture = image.Picture();
    // Besides a missing picture, this keeps zero sizes away from the divisions below.
    if (!picture || picture->width() <= 0 || picture->height() <= 0 || image.Width() <= 0 || image.Height() <= 0) {
      return;
    }
    const QRectF frame = Frame(image, image.Height());
    // The smaller ratio lets the whole picture fit with its proportions kept. A picture of 200 by
    // 200 in a frame of 3000 by 1500 is scaled by 7.5 to 1500 by 1500, with 750 left free on
    // either side.
    const double scale = std::min(frame.width() / picture->width(), frame.height() / picture->height());
    const QSizeF size(picture->width() * scale, picture->height() * scale);
    const QRectF rect(frame.left() + (frame.width() - size.width()) / 2,
                      frame.top() + (frame.height() - size.height()) / 2, size.width(), size.height());
    ItemStyle look = Across(frame);
    look.image = picture;
    // The whole frame counts as the item's span and is kept together, even where the picture fills
    // only part of it.
    Push(ImageItem{Style(image, Role::Content, std::move(look)), rect, Span(frame)}, frame.top(), frame.bottom(), true);
  }

  void LineItems(const Line& line) {
    const QPointF from(context_.left + line.X1(), line.Y1() - context_.origin);
    const QPointF to(context_.left + line.X2(), line.Y2() - context_.origin);
    ItemStyle look;
    look.color = line.Color();
    look.penWidth = static_cast<double>(line.LineWidth());
    // The end points keep their order, since a line may rise or fall; only the recorded span is
    // sorted.
    Push(LineItem{Style(line, Role::Content, std::move(look)), from, to}, std::min(from.y(), to.y()),
         std::max(from.y(), to.y()), false);
  }

  void ShapeItems(const Shape& shape) {
    const QRectF frame = Frame(shape, shape.Height());
    // The corner radius follows the shorter side: a rounded rectangle of 2000 by 800 gets 80.
    const double radius = shape.Style() == ShapeKind::RoundedRectangle
                              ? 0.1 * std::min(frame.width(), frame.height())
                              : 0.0;
    ItemStyle look = Across(frame);
    look.kind = shape.Style();
    look.fill = shape.FillColor();
    look.outline = shape.LineColor();
    look.penWidth = kHairline;
    look.radius = radius;
    Push(ShapeItem{Style(shape, Role::Content, std::move(look)), frame, Span(frame)}, frame.top(), frame.bottom(),
         false);
  }

  void RichTextItems(RichTextBox& box) {
    const auto document = box.LaidOut(box.Width());
    if (!document) return;
    const double top = box.Top() - context_.origin;
    const double height = std::max<double>(box.Height(), document->size().height());
    std::vector<double> bottoms;
    // The document's lines are measured from its own top, so the box's top is added. Each line
    // becomes a span to keep, and its bottom a possible break.
    for (const auto& [lineTop, lineBottom] : DocumentLines(*document)) {
      block_.keep.emplace_back(top + lineTop, top + lineBottom);
      bottoms.push_back(top + lineBottom);
    }
    // The bottom of the last line is no break, as nothing of the text follows it.
    if (!bottoms.empty()) bottoms.pop_back();
    const QRectF rect = Frame(box, height);
    ItemStyle look;
    look.document = document;
    // The item begins at the document's top, hence the 0; SplitBlock advances this offset for the
    // part that goes on. The text's lines are in keep already, so the item itself may be cut.
    Push(RichTextItem{Style(box, Role::Content, std::move(look)), rect, 0}, rect.top(), rect.bottom(), false);
    Grew(box, height, bottoms);
  }

  void HostedItems(const HostedControl& hosted) {
    // A hosted control is drawn from the current record, so without one it leaves no item and no
    // failure.
    if (!context_.record || !hosted.Paint()) return;
    auto picture = std::make_shared<QPicture>();
    const QSize size(
        static_cast<int>(std::lround(hv::display::PixelsFromTwips(hosted.Width(), picture->logicalDpiX()))),
        static_cast<int>(std::lround(hv::display::PixelsFromTwips(hosted.Height(), picture->logicalDpiY()))));
    bool drawn = false;
    QString failure = widgets::LayerTextOf(widgets::LayerText::ReportControlNotDrawn);
    {
      // The painter lives in a block of its own because a QPicture's recording is complete only
      // once its painter has ended, and the picture is handed on below.
      QPainter painter(picture.get());
      try {
        drawn = hosted.Paint()(painter, QRect(QPoint(0, 0), size));
      } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
      } catch (...) {
        failure = widgets::LayerTextOf(widgets::LayerText::UnknownError);
      }
    }
    // Both an exception and a plain false are reported, the latter with the default text set
    // above. The item is pushed all the same, holding whatever was recorded.
    if (!drawn) failures_.push_back({hosted.Name(), failure});
    const QRectF frame = Frame(hosted, hosted.Height());
    ItemStyle look = Across(frame);
    look.picture = std::move(picture);
    look.pictureSize = QSizeF(size);
    Push(PictureItem{Style(hosted, Role::Content, std::move(look)), frame, Span(frame)}, frame.top(), frame.bottom(),
         true);
  }

  const BlockContext& context_;
  std::vector<PaintFailure>& failures_;
  // The block's height so far: it starts at the base height and only Grew raises it.
  double extent_;
  Block block_;
};

}  // namespace

Block BuildBlock(const BlockContext& context, const std::vector<Control*>& controls,
                 std::vector<PaintFailure>& failures) {
  Builder builder(context, failures);
  builder.Reserve(controls.size());
  for (Control* control : controls) {
    // Hidden controls leave neither items nor breaks, and cannot make the block grow.
    if (control->Visible()) builder.Add(*control);
  }
  return builder.Finish();
}

// Answers the lowest break at or above `limit` that cuts no kept span, or 0 if there is none. With
// breaks at 240, 480 and 720, a limit of 500 and a neighbour's line kept from 400 to 600, 480 is
// passed over and the answer is 240.
double LastBreak(const Block& block, double limit) {
  for (auto it = block.breaks.rbegin(); it != block.breaks.rend(); ++it) {
    const double y = *it;
    if (y > limit + kEpsilon || y <= kEpsilon) continue;
    const bool cuts = std::any_of(block.keep.begin(), block.keep.end(), [y](const auto& span) {
      // A span that merely touches the break is not cut, so a line that ends there, or the next
      // one that begins there, does not stand in the way.
      return span.first < y - kEpsilon && span.second > y + kEpsilon;
    });
    if (!cuts) return y;
  }
  return 0;
}

// Divides a block at `y` into the part above and the rest, whose heights are counted from `y`
// again. The given block stays as it is, since items are copied before they are changed.
std::pair<Block, Block> SplitBlock(const Block& block, double y) {
  constexpr double kAll = std::numeric_limits<double>::max();
  Block first;
  Block rest;
  first.height = y;
  rest.height = std::max(0.0, block.height - y);
  auto toFirst = [&](BlockItem item) {
    std::visit([&](auto& i) { Restrict(i, -kAll, y); }, item.item);
    item.bottom = std::min(item.bottom, y);
    first.items.push_back(std::move(item));
  };
  auto toRest = [&](BlockItem item) {
    // The clip must be narrowed before the move, because `y` is still a height of the undivided
    // block.
    std::visit([&](auto& i) { Restrict(i, y, kAll); }, item.item);
    Move(item.item, -y);
    item.top = std::max(0.0, item.top - y);
    item.bottom -= y;
    rest.items.push_back(std::move(item));
  };
  auto place = [&](const BlockItem& item) {
    // Items that end or begin at the cut, within the slack, go whole to one side. This also
    // settles a horizontal line from LineItems, whose top equals its bottom, so it never reaches
    // the division by its height below.
    if (item.bottom <= y + kEpsilon) {
      toFirst(item);
    } else if (item.top >= y - kEpsilon) {
      toRest(item);
    } else if (const auto* line = std::get_if<LineItem>(&item.item)) {
      // The point where the line crosses y ends the upper part and begins the lower one.
      const double t = (y - line->from.y()) / (line->to.y() - line->from.y());
      // For a line from height 100 to 500 cut at 200, t is 0.25 and the crossing point lies a
      // quarter of the way along.
      const QPointF cross = line->from + t * (line->to - line->from);
      // Which end point belongs to the upper part depends on the direction in which the line was
      // drawn.
      const bool downward = line->from.y() < line->to.y();
      BlockItem upper = item;
      BlockItem lower = item;
      auto& u = std::get<LineItem>(upper.item);
      auto& l = std::get<LineItem>(lower.item);
      (downward ? u.to : u.from) = cross;
      (downward ? l.from : l.to) = cross;
      toFirst(std::move(upper));
      toRest(std::move(lower));
    } else if (const auto* slice = std::get_if<RichTextItem>(&item.item)) {
      BlockItem upper = item;
      BlockItem lower = item;
      auto& u = std::get<RichTextItem>(upper.item);
      auto& l = std::get<RichTextItem>(lower.item);
      const double cut = y - slice->rect.top();
      u.rect.setHeight(cut);
      l.rect.setTop(y);
      // The lower part goes on in the document where the upper one stops: a slice at 100 to 900
      // cut at 400 leaves 300 above, and the rest starts 300 further down. Adding to the old
      // offset lets a rest be split again.
      l.documentTop = slice->documentTop + cut;
      toFirst(std::move(upper));
      toRest(std::move(lower));
    } else {
      // Any other item stands in both parts at its full size, and the clips set by toFirst and
      // toRest show only its share in each.
      toFirst(item);
      toRest(item);
    }
  };
  for (const BlockItem& item : block.items) {
    const auto* text = std::get_if<TextItem>(&item.item);
    // A framed line is taken apart only when the cut runs through it; otherwise it stays the
    // single item that FramedLine made.
    if (!text || !text->style->Framed() || item.bottom <= y + kEpsilon || item.top >= y - kEpsilon) {
      place(item);
      continue;
    }
    // A cut cell prints as its background, text and borders each cut on its own.
    for (PageItem& part : SeparateFrame(*text)) {
      // The parts differ in height, so each is placed by its own extent: the text may fall wholly
      // above the cut while the background is divided.
      const auto [top, bottom] = Extent(part);
      const bool isText = std::holds_alternative<TextItem>(part);
      // Only the text part carries the counter on, so the background and borders are not taken for
      // page numbers.
      place({std::move(part), top, bottom, isText ? item.counter : PageCounter::None,
             isText ? item.counterFormat : QString()});
    }
  }
  // A break at the cut itself is used up and goes to neither part.
  for (double b : block.breaks) {
    if (b < y - kEpsilon) first.breaks.push_back(b);
    if (b > y + kEpsilon) rest.breaks.push_back(b - y);
  }
  // A kept span that crosses the cut is trimmed into both parts; the rest's share starts at 0.
  for (const auto& [top, bottom] : block.keep) {
    if (top < y) first.keep.emplace_back(top, std::min(bottom, y));
    if (bottom > y) rest.keep.emplace_back(std::max(0.0, top - y), bottom - y);
  }
  return {std::move(first), std::move(rest)};
}

void MoveItem(PageItem& item, double dy) { Move(item, dy); }

// Answers the style last given out for this control and role if the new one equals it, and
// otherwise makes a new one that replaces it. Only the latest is remembered, so looks that
// alternate from row to row make a style each time.
StyleRef StyleCache::Shared(const void* control, int role, ItemStyle style) {
  // Images with the same cache key are replaced by the first one seen, so that styles share one
  // image.
  if (style.image) style.image = images_.try_emplace(style.image->cacheKey(), style.image).first->second;
  StyleRef& last = last_[{control, role}];
  if (!last || !(*last == style)) last = StyleRef::Make(std::move(style));
  return last;
}

// Measures each font once and remembers its height. The list is searched from the start, which
// suits the few fonts a report tends to use.
double LineHeights::Of(const TextMeasurer& measurer, const TextFont& font) {
  for (const auto& [known, height] : known_) {
    if (known == font) return height;
  }
  return known_.emplace_back(font, measurer.LineHeight(font)).second;
}

// Formats a plain number just as PrintedText does for a field's value, for callers that have no
// field at hand.
QString FormatValue(double value, const QString& pattern, const hv::display::NumberSeparators& separators) {
  return QString::fromStdString(hv::display::FormatNumber(value, pattern.toStdString(), separators));
}

}  // namespace hv::report::detail
