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
  explicit ItemPainter(QPainter& painter) : p_(painter) {}

  void operator()(const TextItem& item) {
    Clipped clip(p_, item.clip, item.rect);
    p_.setFont(Font(item.font));
    p_.setPen(item.color);
    p_.drawText(item.rect, static_cast<int>(item.alignment | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
                item.text);
  }

  void operator()(const LineItem& item) {
    p_.setPen(Pen(item.color, item.width));
    p_.drawLine(item.from, item.to);
  }

  void operator()(const ShapeItem& item) {
    Clipped clip(p_, item.clip, item.rect);
    p_.setPen(item.outline ? Pen(*item.outline, item.outlineWidth) : QPen(Qt::NoPen));
    p_.setBrush(item.fill ? QBrush(*item.fill) : QBrush(Qt::NoBrush));
    switch (item.kind) {
      case ShapeKind::Rectangle: p_.drawRect(item.rect); break;
      case ShapeKind::Ellipse: p_.drawEllipse(item.rect); break;
      case ShapeKind::RoundedRectangle: p_.drawRoundedRect(item.rect, item.radius, item.radius); break;
    }
  }

  void operator()(const ImageItem& item) {
    if (!item.image || item.image->isNull()) return;
    Clipped clip(p_, item.clip, item.rect);
    p_.drawImage(item.rect, *item.image);
  }

  void operator()(const PictureItem& item) {
    if (!item.picture || item.size.isEmpty()) return;
    Clipped clip(p_, item.clip, item.rect);
    p_.save();
    p_.translate(item.rect.topLeft());
    p_.scale(item.rect.width() / item.size.width(), item.rect.height() / item.size.height());
    // A picture played on a device of another resolution is scaled by the
    // ratio of the two; the frame above already fits it, so that is undone.
    if (const QPaintDevice* device = p_.device()) {
      p_.scale(double(item.picture->logicalDpiX()) / device->logicalDpiX(),
               double(item.picture->logicalDpiY()) / device->logicalDpiY());
    }
    p_.drawPicture(QPointF(0, 0), *item.picture);
    p_.restore();
  }

  void operator()(const RichTextItem& item) {
    if (!item.document) return;
    p_.save();
    p_.translate(item.rect.left(), item.rect.top() - item.documentTop);
    const QRectF slice(0, item.documentTop, item.rect.width(), item.rect.height());
    p_.setClipRect(slice, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = slice;
    context.palette.setColor(QPalette::Text, Qt::black);
    item.document->documentLayout()->draw(&p_, context);
    p_.restore();
  }

 private:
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
    Clipped(const Clipped&) = delete;
    Clipped& operator=(const Clipped&) = delete;

   private:
    QPainter& p_;
    bool on_ = false;
  };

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
  std::vector<std::pair<TextFont, QFont>> fonts_;
};

}  // namespace

void PaintPage(QPainter& painter, const Page& page, double scale) {
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.scale(scale, scale);
  ItemPainter items(painter);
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
