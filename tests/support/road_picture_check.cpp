#include "support/road_picture_check.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <limits>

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
