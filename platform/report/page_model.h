// The page model: what a report run produces and everything that shows,
// prints or writes a report reads. Positions and sizes are twips on the
// paper, measured from its top-left corner (A4 is 11,906 x 16,838).
//
// Pictures, recorded drawings and rich-text documents are shared, not
// copied: a logo on every page is one image. The model keeps them alive on
// its own, so it outlives the report objects that made it.
#pragma once

#include <QColor>
#include <QImage>
#include <QPicture>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTextDocument>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "platform/report/report_types.h"

namespace hv::report {

// Which report, band and control made an item.
struct ItemSource {
  QString report;
  QString band;
  QString control;
  bool operator==(const ItemSource&) const = default;
};

// One line of text in `font`, aligned horizontally inside `rect` (whose
// height is one line) and drawn from its top; nothing outside `clip` shows.
struct TextItem {
  ItemSource source;
  QRectF rect;
  QString text;
  TextFont font;
  QColor color;
  Qt::Alignment alignment = Qt::AlignLeft;
  QRectF clip;
  bool operator==(const TextItem&) const = default;
};

// A straight line between two points, `width` twips wide.
struct LineItem {
  ItemSource source;
  QPointF from;
  QPointF to;
  QColor color;
  double width = 0;
  bool operator==(const LineItem&) const = default;
};

// A rectangle, ellipse or rounded rectangle filling `rect`; no fill or no
// outline when the colour is absent. `radius` rounds the corners of a
// rounded rectangle. Nothing outside `clip` shows.
struct ShapeItem {
  ItemSource source;
  QRectF rect;
  ShapeKind kind = ShapeKind::Rectangle;
  std::optional<QColor> fill;
  std::optional<QColor> outline;
  double outlineWidth = 0;
  double radius = 0;
  QRectF clip;
  bool operator==(const ShapeItem&) const = default;
};

// A picture scaled into `rect` (already fitted to the control's frame with
// its aspect ratio kept); nothing outside `clip` shows.
struct ImageItem {
  ItemSource source;
  QRectF rect;
  std::shared_ptr<const QImage> image;
  QRectF clip;
  bool operator==(const ImageItem&) const = default;
};

// A hosted control's drawing, recorded when its band was laid out: the
// recording's (0, 0, size) maps onto `rect`; nothing outside `clip` shows.
struct PictureItem {
  ItemSource source;
  QRectF rect;
  std::shared_ptr<const QPicture> picture;
  QSizeF size;
  QRectF clip;
  bool operator==(const PictureItem&) const = default;
};

// A slice of a rich-text document: the document's part from `documentTop`
// down (document coordinates, twips, the document laid out at 1,440 dots
// per inch as rich_text.h does it) shows in `rect`, which is as wide as the
// document and as high as the slice.
struct RichTextItem {
  ItemSource source;
  QRectF rect;
  std::shared_ptr<const QTextDocument> document;
  double documentTop = 0;
  bool operator==(const RichTextItem&) const = default;
};

using PageItem = std::variant<TextItem, LineItem, ShapeItem, ImageItem, PictureItem, RichTextItem>;

const ItemSource& SourceOf(const PageItem& item);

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
