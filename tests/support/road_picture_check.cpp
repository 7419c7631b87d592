#include "support/road_picture_check.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "varizove/services/caption_placement.h"

namespace hvtest::layout {

namespace {

// How far, in pixels, a caption's text may stand from its fields.
constexpr double kBeside = 4;
// The least room between two captions on one line, not to read as one.
constexpr int kApart = 3;

QString Named(const QLabel& label) {
  return label.objectName() + QStringLiteral(" \"") + label.text() + QLatin1Char('"');
}

}  // namespace

QRect CaptionText(const QLabel& label) {
  const int flags = int(label.alignment()) | (label.wordWrap() ? int(Qt::TextWordWrap) : 0);
  return QFontMetrics(label.font()).boundingRect(label.contentsRect(), flags, label.text()).translated(label.pos());
}

QStringList RoadCaptionFindings(const QWidget& picture, const hv::roadpictures::DrawnShapes& drawn,
                                const std::vector<RoadCaption>& captions) {
  QStringList findings;
  std::vector<const QWidget*> fields;
  std::vector<const QLabel*> shown;
  for (const QWidget* child : picture.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isHidden()) continue;
    if (const auto* label = qobject_cast<const QLabel*>(child)) {
      if (!label->text().trimmed().isEmpty()) shown.push_back(label);
    } else {
      fields.push_back(child);
    }
  }
  const QRect area = picture.rect();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const QLabel& label = *shown[i];
    const QString what = Named(label);
    const QRect text = CaptionText(label);
    if (label.font().pointSizeF() < 7.0) findings << what + QStringLiteral(" is printed at %1 pt").arg(label.font().pointSizeF());
    if (!area.contains(text)) findings << what + QStringLiteral(" runs outside the picture");
    for (const QLineF& line : drawn.lines)
      if (hv::roadpictures::Covers(text, line)) {
        findings << what + QStringLiteral(" touches the line (%1,%2)-(%3,%4)")
                               .arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2());
        break;
      }
    for (const QRectF& lamp : drawn.boxes)
      if (QRectF(text).adjusted(1, 1, -1, -1).intersects(lamp)) {
        findings << what + QStringLiteral(" covers a lamp");
        break;
      }
    for (const QWidget* field : fields)
      if (field->geometry().intersects(text)) findings << what + QStringLiteral(" lies over ") + field->objectName();
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      if (text.adjusted(-kApart, 0, kApart, 0).intersects(CaptionText(*shown[j])))
        findings << what + QStringLiteral(" runs into ") + Named(*shown[j]);
    const auto named = std::find_if(captions.begin(), captions.end(),
                                    [&label](const RoadCaption& c) { return c.label == &label; });
    if (named == captions.end()) {
      findings << what + QStringLiteral(" names no field the check knows");
      continue;
    }
    double own = std::numeric_limits<double>::infinity();
    for (const QWidget* field : named->fields)
      if (!field->isHidden()) own = std::min(own, hv::roadpictures::Gap(text, field->geometry()));
    if (named->fields.empty() || own == std::numeric_limits<double>::infinity()) continue;
    if (own > kBeside) findings << what + QStringLiteral(" stands %1 px from its field").arg(own);
    for (const QWidget* field : fields) {
      if (std::find(named->fields.begin(), named->fields.end(), field) != named->fields.end()) continue;
      if (hv::roadpictures::Gap(text, field->geometry()) <= own)
        findings << what + QStringLiteral(" stands as near to %1 as to its own field").arg(field->objectName());
    }
  }
  return findings;
}

}  // namespace hvtest::layout

namespace hvtest::layout {

namespace {

// The picture's plain grounds: the colours that fill a 5 x 5 block round at
// least this many of its pixels. A road edge, a guide line, an arrowhead,
// a pole or its arm is never that wide, and a lamp's housing fills too few.
constexpr int kGroundPixels = 300;

std::set<QRgb> Grounds(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 2; y < image.height() - 2; ++y)
    for (int x = 2; x < image.width() - 2; ++x) {
      const QRgb c = image.pixel(x, y);
      bool plain = true;
      for (int dy = -2; dy <= 2 && plain; ++dy)
        for (int dx = -2; dx <= 2 && plain; ++dx) plain = image.pixel(x + dx, y + dy) == c;
      if (plain) ++counts[c];
    }
  std::set<QRgb> grounds;
  for (const auto& [colour, n] : counts)
    if (n >= kGroundPixels) grounds.insert(colour);
  return grounds;
}

}  // namespace

std::vector<QPoint> CaptionInk(const QLabel& label) {
  // Room round the box for what the box would clip.
  constexpr int kMargin = 24;
  QImage canvas(label.size() + QSize(2 * kMargin, 2 * kMargin), QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    QPainter painter(&canvas);
    painter.setFont(label.font());
    painter.setPen(Qt::black);
    const int flags = int(label.alignment()) | (label.wordWrap() ? int(Qt::TextWordWrap) : 0);
    painter.drawText(label.contentsRect().translated(kMargin, kMargin), flags, label.text());
  }
  std::vector<QPoint> ink;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (qAlpha(canvas.pixel(x, y)) > 0) ink.emplace_back(x - kMargin, y - kMargin);
  return ink;
}

QStringList RoadCaptionInkFindings(QWidget& picture) {
  std::vector<const QLabel*> captions;
  std::vector<QRect> fields;
  for (const QWidget* child : picture.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isHidden()) continue;
    const auto* label = qobject_cast<const QLabel*>(child);
    if (label && !label->text().trimmed().isEmpty()) captions.push_back(label);
    else if (!label) fields.push_back(child->geometry());
  }
  // The picture as its box paints it, without the widgets over it.
  QImage bare(picture.size(), QImage::Format_RGB32);
  bare.fill(Qt::black);
  picture.render(&bare, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  const std::set<QRgb> grounds = Grounds(bare);

  QStringList findings;
  for (const QLabel* label : captions) {
    const QString what = Named(*label);
    int onDrawing = 0, underField = 0, outside = 0;
    QPoint first;
    for (const QPoint& ink : CaptionInk(*label)) {
      if (!label->rect().contains(ink)) ++outside;
      const QPoint at = ink + label->pos();
      if (std::any_of(fields.begin(), fields.end(), [&at](const QRect& f) { return f.contains(at); })) {
        ++underField;
      } else if (!bare.rect().contains(at) || !grounds.count(bare.pixel(at))) {
        if (onDrawing++ == 0) first = at;
      }
    }
    if (onDrawing > 0)
      findings << what + QStringLiteral(" inks %1 pixels of the drawing, the first at (%2,%3)")
                             .arg(onDrawing).arg(first.x()).arg(first.y());
    if (underField > 0) findings << what + QStringLiteral(" inks %1 pixels of a field").arg(underField);
    if (outside > 0) findings << what + QStringLiteral(" has %1 inked pixels cut off by its box").arg(outside);
  }
  return findings;
}

}  // namespace hvtest::layout
