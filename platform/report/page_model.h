// The page model: what a report run produces and everything that shows,
// prints or writes a report reads. Positions and sizes are twips on the
// paper, measured from its top-left corner (A4 is 11,906 x 16,838).
//
// Styles, pictures, recorded drawings and rich-text documents are shared,
// not copied: a logo on every page is one image. The model keeps them alive
// on its own, so it outlives the report objects that made it.
#pragma once

#include <QColor>
#include <QImage>
#include <QPicture>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTextDocument>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/report/report_types.h"

namespace hv::report {

// Which report, band and control made an item, and the band's kind.
struct ItemSource {
  QString report;
  QString band;
  QString control;
  BandKind bandKind = BandKind::Detail;
  bool operator==(const ItemSource&) const = default;
};

// The sides of a text's frame drawn as lines.
struct FrameSides {
  bool top = false;
  bool left = false;
  bool right = false;
  bool bottom = false;
  bool Any() const { return top || left || right || bottom; }
  bool operator==(const FrameSides&) const = default;
};

// Calls `line(from, to)` for each of the `sides` of `frame`, in the order
// they print: top, left, right, bottom.
template <class Line>
void ForEachSide(const QRectF& frame, FrameSides sides, Line&& line) {
  if (sides.top) line(frame.topLeft(), frame.topRight());
  if (sides.left) line(frame.topLeft(), frame.bottomLeft());
  if (sides.right) line(frame.topRight(), frame.bottomRight());
  if (sides.bottom) line(frame.bottomLeft(), frame.bottomRight());
}

// What the items a control prints alike share: a field printed on every row
// holds one style and its own text and place, so that a large report costs
// what it shows. Each kind of item reads the members it needs: texts the
// font, colour, alignment and their horizontal place; lines the colour and
// width; shapes the kind, fill, outline and radius; pictures and rich text
// what they show. `clipLeft` and `clipRight` bound what shows across;
// `penWidth` is a line's or an outline's width.
//
// A text of one line at the top of its frame carries the frame with it, as
// a table's cell does on every row: `fill` paints the frame behind the text
// and the `sides` of it are drawn over the text in `outline`, `penWidth`
// wide. The frame is the text's left and width across and `frameHeight`
// down from its top.
struct ItemStyle {
  ItemSource source;
  TextFont font;
  QColor color;
  Qt::Alignment alignment = Qt::AlignLeft;
  double left = 0;
  double width = 0;
  double lineHeight = 0;
  double penWidth = 0;
  double clipLeft = 0;
  double clipRight = 0;
  ShapeKind kind = ShapeKind::Rectangle;
  std::optional<QColor> fill;
  std::optional<QColor> outline;
  double radius = 0;
  std::shared_ptr<const QImage> image;
  std::shared_ptr<const QPicture> picture;
  QSizeF pictureSize;
  std::shared_ptr<const QTextDocument> document;
  double frameHeight = 0;
  FrameSides sides;
  bool operator==(const ItemStyle&) const = default;

  // Whether a text's frame prints with it.
  bool Framed() const { return frameHeight > 0 && (fill || sides.Any()); }
};

// A counted reference to a shared style, as std::shared_ptr counts (pages
// are painted on other threads too) but one pointer wide: a printed number's
// item then holds its text, place and style in 56 bytes.
class StyleRef {
 public:
  StyleRef() = default;
  StyleRef(const StyleRef& other) noexcept : node_(other.node_) {
    if (node_) node_->uses.fetch_add(1, std::memory_order_relaxed);
  }
  StyleRef(StyleRef&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
  StyleRef& operator=(StyleRef other) noexcept {
    std::swap(node_, other.node_);
    return *this;
  }
  ~StyleRef() {
    if (node_ && node_->uses.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node_;
  }

  static StyleRef Make(ItemStyle style) {
    StyleRef made;
    made.node_ = new Node{std::move(style)};
    return made;
  }

  const ItemStyle& operator*() const { return node_->style; }
  const ItemStyle* operator->() const { return &node_->style; }
  const ItemStyle* get() const { return node_ ? &node_->style : nullptr; }
  explicit operator bool() const { return node_ != nullptr; }
  friend bool operator==(const StyleRef& a, const StyleRef& b) { return a.node_ == b.node_; }

 private:
  struct Node {
    ItemStyle style;
    std::atomic<long> uses{1};
  };
  Node* node_ = nullptr;
};

// Items of two runs are alike when their styles are, wherever each is kept.
inline bool SameStyle(const StyleRef& a, const StyleRef& b) { return a == b || (a && b && *a == *b); }

// What shows of an item from top to bottom; across, its style's clip holds.
// Single precision keeps the items small; a clip is exact to far below a
// printed dot.
struct ClipSpan {
  float top = 0;
  float bottom = 0;
  bool operator==(const ClipSpan&) const = default;
};

// One line of text in the style's font, aligned horizontally inside
// `Rect()` (the style's left and width, one line high from `top`) and drawn
// from its top; nothing outside `Clip()` shows.
struct TextItem {
  StyleRef style;
  QString text;
  double top = 0;
  ClipSpan clip;

  QRectF Rect() const { return QRectF(style->left, top, style->width, style->lineHeight); }
  QRectF Clip() const { return ClipRect(*style, clip); }
  // The frame printed with the text, when its style has one.
  QRectF Frame() const { return QRectF(style->left, top, style->width, style->frameHeight); }
  bool operator==(const TextItem& other) const {
    return SameStyle(style, other.style) && text == other.text && top == other.top && clip == other.clip;
  }

  static QRectF ClipRect(const ItemStyle& style, ClipSpan span) {
    return QRectF(style.clipLeft, span.top, style.clipRight - style.clipLeft, double(span.bottom) - span.top);
  }
};

// A straight line between two points in the style's colour, its `width`
// twips wide.
struct LineItem {
  StyleRef style;
  QPointF from;
  QPointF to;
  bool operator==(const LineItem& other) const {
    return SameStyle(style, other.style) && from == other.from && to == other.to;
  }
};

// A rectangle, ellipse or rounded rectangle of the style's kind filling
// `rect`; no fill or no outline when the style's colour is absent. Nothing
// outside `Clip()` shows.
struct ShapeItem {
  StyleRef style;
  QRectF rect;
  ClipSpan clip;

  QRectF Clip() const { return TextItem::ClipRect(*style, clip); }
  bool operator==(const ShapeItem& other) const {
    return SameStyle(style, other.style) && rect == other.rect && clip == other.clip;
  }
};

// The style's picture scaled into `rect` (already fitted to the control's
// frame with its aspect ratio kept); nothing outside `Clip()` shows.
struct ImageItem {
  StyleRef style;
  QRectF rect;
  ClipSpan clip;

  QRectF Clip() const { return TextItem::ClipRect(*style, clip); }
  bool operator==(const ImageItem& other) const {
    return SameStyle(style, other.style) && rect == other.rect && clip == other.clip;
  }
};

// A hosted control's drawing, recorded when its band was laid out (the
// style's picture): the recording's (0, 0, pictureSize) maps onto `rect`;
// nothing outside `Clip()` shows.
struct PictureItem {
  StyleRef style;
  QRectF rect;
  ClipSpan clip;

  QRectF Clip() const { return TextItem::ClipRect(*style, clip); }
  bool operator==(const PictureItem& other) const {
    return SameStyle(style, other.style) && rect == other.rect && clip == other.clip;
  }
};

// A slice of the style's rich-text document: the document's part from
// `documentTop` down (document coordinates, twips, the document laid out at
// 1,440 dots per inch as rich_text.h does it) shows in `rect`, which is as
// wide as the document and as high as the slice.
struct RichTextItem {
  StyleRef style;
  QRectF rect;
  double documentTop = 0;
  bool operator==(const RichTextItem& other) const {
    return SameStyle(style, other.style) && rect == other.rect && documentTop == other.documentTop;
  }
};

using PageItem = std::variant<TextItem, LineItem, ShapeItem, ImageItem, PictureItem, RichTextItem>;

// A printed number costs its text and this much in its page.
static_assert(sizeof(PageItem) <= 56);

const ItemSource& SourceOf(const PageItem& item);

// What a text printed with its frame paints, as items of their own and in
// the order they paint: the background, the text alone, then the sides of
// the frame (top, left, right, bottom). Any other text is itself alone.
std::vector<PageItem> SeparateFrame(const TextItem& text);

struct Page {
  std::vector<PageItem> items;
};

// A text a run hands over for a table of contents, with the page (0-based)
// it was handed over on.
struct ContentsEntry {
  QString text;
  int pageIndex = 0;
  bool operator==(const ContentsEntry&) const = default;
};

// An error raised while a run went on: the report, band and control it
// belongs to (empty where it belongs to none), the event it ended ("Format",
// "FetchData", ...) and its description. `displayCancelled` is what the
// master's error hook answered.
struct RunError {
  QString report;
  QString band;
  QString control;
  QString event;
  QString description;
  bool displayCancelled = false;
  bool operator==(const RunError&) const = default;
};

// A run's pages. `cancelled` runs have no pages; a run with errors is not
// complete, whatever it printed.
struct Document {
  QString title;
  QSizeF pageSize;
  std::vector<Page> pages;
  std::vector<ContentsEntry> contents;
  std::vector<RunError> errors;
  bool cancelled = false;

  int PageCount() const { return static_cast<int>(pages.size()); }
  bool Complete() const { return !cancelled && errors.empty(); }
};

}  // namespace hv::report
