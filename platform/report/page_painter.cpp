#include "platform/report/page_painter.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>

#include <utility>
#include <vector>

#include "platform/report/fonts.h"
#include "platform/report/page_model.h"

namespace hv::report {
namespace {

constexpr double kTwipsPerInch = 1440.0;

class ItemPainter {
 public:
  ItemPainter(QPainter& painter, const PaintCopies* copies) : p_(painter), copies_(copies) {}

  void operator()(const TextItem& item) {
    const ItemStyle& style = *item.style;
    const bool framed = style.Framed();
    // A framed text paints as its background, its text and its borders
    // would one after another.
    if (framed && style.fill) Fill(style, item.Frame(), item.Clip());
    {
      const QRectF rect = item.Rect();
      Clipped clip(p_, item.Clip(), rect);
      // The columns of a table print in a few fonts and colours: each is
      // set when it changes, not for every cell.
      if (!fontStyle_ || !(fontStyle_->font == style.font)) p_.setFont(Font(style.font));
      fontStyle_ = &style;
      if (!penStyle_ || penStyle_->color != style.color) p_.setPen(style.color);
      penStyle_ = &style;
      p_.drawText(rect, static_cast<int>(style.alignment | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
                  item.text);
      // What was set inside the clip goes with it.
      if (clip.On()) Forget();
    }
    if (!framed || !style.sides.Any()) return;
    const QRectF frame = item.Frame();
    p_.setPen(Pen(style.outline.value_or(Qt::black), style.penWidth));
    penStyle_ = nullptr;
    ForEachSide(frame, style.sides, [this](QPointF from, QPointF to) { p_.drawLine(from, to); });
  }

  void operator()(const LineItem& item) {
    penStyle_ = nullptr;
    p_.setPen(Pen(item.style->color, item.style->penWidth));
    p_.drawLine(item.from, item.to);
  }

  void operator()(const ShapeItem& item) {
    const ItemStyle& style = *item.style;
    if (style.kind == ShapeKind::Rectangle && !style.outline) {
      Fill(style, item.rect, item.Clip());
      return;
    }
    penStyle_ = nullptr;
    Clipped clip(p_, item.Clip(), item.rect);
    p_.setPen(style.outline ? Pen(*style.outline, style.penWidth) : QPen(Qt::NoPen));
    p_.setBrush(style.fill ? QBrush(*style.fill) : QBrush(Qt::NoBrush));
    switch (style.kind) {
      case ShapeKind::Rectangle: p_.drawRect(item.rect); break;
      case ShapeKind::Ellipse: p_.drawEllipse(item.rect); break;
      case ShapeKind::RoundedRectangle: p_.drawRoundedRect(item.rect, style.radius, style.radius); break;
    }
  }

  void operator()(const ImageItem& item) {
    const auto& image = item.style->image;
    if (!image || image->isNull()) return;
    Clipped clip(p_, item.Clip(), item.rect);
    p_.drawImage(item.rect, *image);
  }

  void operator()(const PictureItem& item) {
    const ItemStyle& style = *item.style;
    if (!style.picture || style.pictureSize.isEmpty()) return;
    const QPicture& picture = CopyOf(*style.picture, copies_ ? &copies_->pictures : nullptr);
    Forget();
    Clipped clip(p_, item.Clip(), item.rect);
    p_.save();
    p_.translate(item.rect.topLeft());
    p_.scale(item.rect.width() / style.pictureSize.width(), item.rect.height() / style.pictureSize.height());
    // A picture played on a device of another resolution is scaled by the
    // ratio of the two; the frame above already fits it, so that is undone.
    if (const QPaintDevice* device = p_.device()) {
      p_.scale(double(picture.logicalDpiX()) / device->logicalDpiX(),
               double(picture.logicalDpiY()) / device->logicalDpiY());
    }
    p_.drawPicture(QPointF(0, 0), picture);
    p_.restore();
  }

  void operator()(const RichTextItem& item) {
    if (!item.style->document) return;
    const QTextDocument* document = &CopyOf(*item.style->document, copies_ ? &copies_->richText : nullptr);
    Forget();
    p_.save();
    p_.translate(item.rect.left(), item.rect.top() - item.documentTop);
    const QRectF slice(0, item.documentTop, item.rect.width(), item.rect.height());
    p_.setClipRect(slice, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = slice;
    context.palette.setColor(QPalette::Text, Qt::black);
    document->documentLayout()->draw(&p_, context);
    p_.restore();
  }

 private:
  // A rectangle filled without an outline: a text's background or such a shape.
  void Fill(const ItemStyle& style, const QRectF& rect, const QRectF& clipRect) {
    penStyle_ = nullptr;
    Clipped clip(p_, clipRect, rect);
    p_.setPen(Qt::NoPen);
    p_.setBrush(style.fill ? QBrush(*style.fill) : QBrush(Qt::NoBrush));
    p_.drawRect(rect);
  }

  // What the painter holds is no longer known: a restore gives back the
  // state of before, whatever was set since.
  void Forget() {
    fontStyle_ = nullptr;
    penStyle_ = nullptr;
  }

  // Clips to `clip` while it lives, where the item reaches outside it.
  class Clipped {
   public:
    Clipped(QPainter& painter, const QRectF& clip, const QRectF& extent) : p_(painter) {
      on_ = !clip.isNull() && !clip.contains(extent);
      if (!on_) return;
      p_.save();
      p_.setClipRect(clip, Qt::IntersectClip);
    }
    ~Clipped() {
      if (on_) p_.restore();
    }
    bool On() const { return on_; }
    Clipped(const Clipped&) = delete;
    Clipped& operator=(const Clipped&) = delete;

   private:
    QPainter& p_;
    bool on_ = false;
  };

  template <class T>
  static const T& CopyOf(const T& original, const std::map<const T*, std::shared_ptr<const T>>* copies) {
    if (!copies) return original;
    const auto copy = copies->find(&original);
    return copy != copies->end() ? *copy->second : original;
  }

  static QPen Pen(const QColor& color, double width) {
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setCosmetic(width <= 0);
    return pen;
  }

  // ReportFont resolves the family each time; a page uses few fonts.
  const QFont& Font(const TextFont& style) {
    for (const auto& [known, font] : fonts_) {
      if (known == style) return font;
    }
    fonts_.emplace_back(style, ReportFont(style));
    return fonts_.back().second;
  }

  QPainter& p_;
  const PaintCopies* copies_;
  std::vector<std::pair<TextFont, QFont>> fonts_;
  // The styles whose font and text colour the painter holds, if any.
  const ItemStyle* fontStyle_ = nullptr;
  const ItemStyle* penStyle_ = nullptr;
};

}  // namespace

void PaintPage(QPainter& painter, const Page& page, double scale, const PaintCopies* copies) {
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.scale(scale, scale);
  ItemPainter items(painter, copies);
  for (const PageItem& item : page.items) std::visit(items, item);
  painter.restore();
}

QImage PageImage(const Page& page, QSizeF paperSize, double dotsPerInch) {
  const double scale = dotsPerInch / kTwipsPerInch;
  QImage image(qRound(paperSize.width() * scale), qRound(paperSize.height() * scale), QImage::Format_RGB32);
  const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  PaintPage(painter, page, scale);
  return image;
}

}  // namespace hv::report
