/*
 * Checks a road picture in two ways: by geometry, from text rectangles and drawn shapes, and by
 * pixels, from images painted off screen. The caption checks sort the picture's direct children
 * that are not hidden into labels with text and other widgets, the fields, and add a line per
 * finding, so an empty list means a pass. CaptionText gives the geometric check its rectangles;
 * CaptionInk gives the ink and contrast checks their pixels. For fields, RoadFields reads the
 * dimension from each name and RoadFieldFindings tests the result against the shapes computed from
 * the picture's contents.
 */
#include "support/road_picture_check.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>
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

// Object name and text together, so that a finding still points to one label when two captions
// print the same text.
QString Named(const QLabel& label) {
  return label.objectName() + QStringLiteral(" \"") + label.text() + QLatin1Char('"');
}

}  // namespace

// The metrics lay the text out in the label's contents rectangle with its own alignment and
// wrapping, so the result hugs the text, not the box. Adding label.pos() turns label coordinates
// into the parent's, which is why the label must be a direct child of the picture. CaptionInk
// builds the same flags; change both together, or the geometric and pixel checks measure different
// layouts.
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
    // isHidden() is true only for a widget hidden itself, so the children still count when the
    // picture was never put on screen; isVisible() would drop them all.
    if (child->isHidden()) continue;
    if (const auto* label = qobject_cast<const QLabel*>(child)) {
      // A blank label is neither a caption nor a field: it prints nothing, so nothing can collide
      // with it.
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
    // A caption may print a point smaller than the picture's own to find room, no smaller.
    if (const double least = picture.font().pointSizeF() - 1; label.font().pointSizeF() < least - 0.01)
      findings << what + QStringLiteral(" is printed at %1 pt, under the %2 pt it reads at")
                             .arg(label.font().pointSizeF())
                             .arg(least);
    if (!area.contains(text)) findings << what + QStringLiteral(" runs outside the picture");
    for (const QLineF& line : drawn.lines)
      if (hv::roadpictures::Covers(text, line)) {
        findings << what + QStringLiteral(" touches the line (%1,%2)-(%3,%4)")
                               .arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2());
        // One line touched is enough for a finding; the others would only repeat it for the same
        // caption.
        break;
      }
    // The text rectangle is shrunk by a pixel on each side, so an overlap of up to one pixel with
    // a lamp passes. A text spanning x = 10 to 50 is tested as 11 to 49, and a lamp that starts at
    // 49 is not covered.
    for (const QRectF& lamp : drawn.boxes)
      if (QRectF(text).adjusted(1, 1, -1, -1).intersects(lamp)) {
        findings << what + QStringLiteral(" covers a lamp");
        break;
      }
    for (const QWidget* field : fields)
      if (field->geometry().intersects(text)) findings << what + QStringLiteral(" lies over ") + field->objectName();
    // Starting at i + 1 reports each pair once. Only the sides are widened, so captions on lines
    // above one another may stand close. A text on pixels 10 to 49 is tested as 7 to 52: a
    // neighbour starting at 52 is a finding, one starting at 53 passes.
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      if (text.adjusted(-kApart, 0, kApart, 0).intersects(CaptionText(*shown[j])))
        findings << what + QStringLiteral(" runs into ") + Named(*shown[j]);
    // Captions are matched by the label's address, not by name or text, so the caller must list
    // the very widgets of this picture.
    const auto named = std::find_if(captions.begin(), captions.end(),
                                    [&label](const RoadCaption& c) { return c.label == &label; });
    if (named == captions.end()) {
      findings << what + QStringLiteral(" names no field the check knows");
      // The distance rules below need the caption's own fields, so an unlisted caption ends here.
      continue;
    }
    // The distance to the nearest of the caption's shown fields. It stays infinite when the
    // caption names none or all of them are hidden, and then there is nothing to stand beside.
    double own = std::numeric_limits<double>::infinity();
    for (const QWidget* field : named->fields)
      if (!field->isHidden()) own = std::min(own, hv::roadpictures::Gap(text, field->geometry()));
    if (named->fields.empty() || own == std::numeric_limits<double>::infinity()) continue;
    if (own > kBeside) findings << what + QStringLiteral(" stands %1 px from its field").arg(own);
    for (const QWidget* field : fields) {
      if (std::find(named->fields.begin(), named->fields.end(), field) != named->fields.end()) continue;
      // A tie counts as a finding, since the reader could not tell which field is meant: with its
      // own field 3 px away, another at 3 px is reported and one at 3.5 px is not.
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

std::set<QRgb> GroundColours(const QImage& image) {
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

// Where a caption may ink: the pixels of the plain grounds with nothing but
// ground within kCaptionClearance pixels of them, inside the picture.
std::vector<bool> InkRoom(const QImage& image) {
  const std::set<QRgb> grounds = GroundColours(image);
  const int w = image.width(), h = image.height(), r = kCaptionClearance;
  // One flag per pixel, row after row, at y * w + x. The outer r pixels on every side are never
  // visited and stay false, which keeps ink off the picture's edge.
  std::vector<bool> room(static_cast<std::size_t>(w) * h, false);
  for (int y = r; y < h - r; ++y)
    for (int x = r; x < w - r; ++x) {
      bool clear = true;
      // Each neighbour may be of any ground, not just the one at the centre, so a caption may lie
      // across a border where two grounds meet with no line between them.
      for (int dy = -r; dy <= r && clear; ++dy)
        for (int dx = -r; dx <= r && clear; ++dx) clear = grounds.count(image.pixel(x + dx, y + dy)) > 0;
      room[static_cast<std::size_t>(y) * w + x] = clear;
    }
  return room;
}

}  // namespace

// Prints the text in black on a transparent canvas 24 px larger than the label on each side, so
// the alpha of a pixel is how much of it the letters cover. Taking the margin off again gives
// label coordinates, which are negative for ink left of or above the box. A coverage of 1 keeps
// the faintest edge pixels; 128 keeps those covered about half or more.
std::vector<QPoint> CaptionInk(const QLabel& label, int coverage) {
  // Room round the box for what the box would clip.
  constexpr int kMargin = 24;
  QImage canvas(label.size() + QSize(2 * kMargin, 2 * kMargin), QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the canvas is read.
    QPainter painter(&canvas);
    painter.setFont(label.font());
    painter.setPen(Qt::black);
    const int flags = int(label.alignment()) | (label.wordWrap() ? int(Qt::TextWordWrap) : 0);
    painter.drawText(label.contentsRect().translated(kMargin, kMargin), flags, label.text());
  }
  std::vector<QPoint> ink;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (qAlpha(canvas.pixel(x, y)) >= coverage) ink.emplace_back(x - kMargin, y - kMargin);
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
  // A new QImage holds undefined pixels; filling it gives a fixed colour to whatever the picture
  // leaves unpainted.
  bare.fill(Qt::black);
  // Without the DrawChildren flag the captions and fields stay out of the image, so ink is
  // compared with the drawing alone.
  picture.render(&bare, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  const std::vector<bool> room = InkRoom(bare);

  QStringList findings;
  for (const QLabel* label : captions) {
    const QString what = Named(*label);
    int onDrawing = 0, underField = 0, outside = 0;
    QPoint first;
    for (const QPoint& ink : CaptionInk(*label)) {
      // Counted apart from the two tests below: a pixel cut off by the box can also lie on the
      // drawing or under a field and then appears in two findings.
      if (!label->rect().contains(ink)) ++outside;
      const QPoint at = ink + label->pos();
      // A pixel under a field counts only there, not as drawing too. In the next test the bounds
      // check must come before the look into `room`, whose index is valid only inside the picture.
      if (std::any_of(fields.begin(), fields.end(), [&at](const QRect& f) { return f.contains(at); })) {
        ++underField;
      } else if (!bare.rect().contains(at) || !room[static_cast<std::size_t>(at.y()) * bare.width() + at.x()]) {
        if (onDrawing++ == 0) first = at;
      }
    }
    // arg() fills the lowest numbered place first, so the clearance is passed last for %4 although
    // it stands before the coordinates in the text.
    if (onDrawing > 0)
      findings << what + QStringLiteral(" inks %1 pixels of the drawing or within %4 px of it or of the edge, "
                                        "the first at (%2,%3)")
                             .arg(onDrawing).arg(first.x()).arg(first.y()).arg(kCaptionClearance);
    if (underField > 0) findings << what + QStringLiteral(" inks %1 pixels of a field").arg(underField);
    if (outside > 0) findings << what + QStringLiteral(" has %1 inked pixels cut off by its box").arg(outside);
  }
  return findings;
}

namespace {

// The relative luminance of an sRGB colour and the contrast of two, as the
// reading of ordinary text measures them.
double Luminance(QRgb c) {
  // Undoes the sRGB curve for one channel, so that the weighted sum below runs from 0 for black to
  // 1 for white.
  const auto linear = [](int channel) {
    const double s = channel / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}
// The order of the colours does not matter. The ratio runs from 1 for equal luminances to 21 for
// black on white, (1 + 0.05) / (0 + 0.05); grey #767676 on white gives about 4.54 and just passes
// the 4.5 limit.
double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace

// Takes the labels as non-const because each caption's text is taken away for a moment to see what
// lies beneath it.
QStringList RoadCaptionContrastFindings(QWidget& picture) {
  std::vector<QLabel*> captions;
  std::vector<QRect> fields;
  for (QWidget* child : picture.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isHidden()) continue;
    auto* label = qobject_cast<QLabel*>(child);
    if (label && !label->text().trimmed().isEmpty()) captions.push_back(label);
    else if (!label) fields.push_back(child->geometry());
  }
  QStringList findings;
  for (QLabel* label : captions) {
    // The picture as painted with this caption's text away: what lies under
    // the text, its patch included.
    const QImage shown = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString text = label->text();
    // Only this caption's text goes; its patch, the fields and the other captions are still
    // painted. The text must be back before CaptionInk runs, since that prints label->text().
    label->setText(QString());
    const QImage under = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
    label->setText(text);
    // The text's body: the pixels its letters cover at least half. Its ink
    // is the colour the caption prints in (the painted pixels of letters a
    // pixel or two wide are mostly blends with the ground).
    std::vector<QPoint> body;
    for (const QPoint& p : CaptionInk(*label, 128)) {
      const QPoint at = p + label->pos();
      if (!label->rect().contains(p) || !shown.rect().contains(at) ||
          std::any_of(fields.begin(), fields.end(), [&at](const QRect& f) { return f.contains(at); }))
        continue;  // what the ink check finds
      body.push_back(at);
    }
    // With no pixel covered by half there is nothing to measure, and the caption gives no finding.
    if (body.empty()) continue;
    // Polishing applies the style to the widget; before it, the palette may not yet hold the
    // colour the label prints in.
    label->ensurePolished();
    const QRgb ink = label->palette().color(label->foregroundRole()).rgb();
    int low = 0;
    // 21 is the highest ratio possible. A finding needs a pixel under 4.5, so by then `worst` and
    // `worstGround` have both been set from a real pixel.
    double worst = 21;
    QRgb worstGround = 0;
    for (const QPoint& at : body) {
      const double ratio = Contrast(ink, under.pixel(at));
      if (ratio < 4.5) ++low;
      if (ratio < worst) {
        worst = ratio;
        worstGround = under.pixel(at);
      }
    }
    if (low > 0)
      findings << Named(*label) + QStringLiteral(" prints in %1 at %2:1 against %3 under %4 of its %5 pixels")
                                      .arg(QColor(ink).name())
                                      .arg(worst, 0, 'f', 1)
                                      .arg(QColor(worstGround).name())
                                      .arg(low)
                                      .arg(body.size());
  }
  return findings;
}

// Gives each shown child that is no label the group of the name part it contains; the match is
// case-sensitive, and a name with none of the parts keeps no group.
std::vector<RoadField> RoadFields(const QWidget& picture) {
  using hv::roadpictures::DimensionGroup;
  // A field's name says what it gives: "txtMinHeight", "txtHeight0", "txtPole1" (the setback).
  static const std::pair<const char*, DimensionGroup> kNamed[] = {
      {"Inclination", DimensionGroup::Inclination}, {"Height", DimensionGroup::Height},
      {"Overhang", DimensionGroup::Overhang},       {"Pole", DimensionGroup::Setback},
      {"Spacing", DimensionGroup::Spacing},         {"Count", DimensionGroup::Lanes},
      {"Lane", DimensionGroup::Lanes},              {"Road", DimensionGroup::Lanes},
      {"Emergency", DimensionGroup::HardShoulder},  {"Central", DimensionGroup::CentralReserve}};
  std::vector<RoadField> fields;
  for (const QWidget* child : picture.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isHidden() || qobject_cast<const QLabel*>(child)) continue;
    RoadField field{child, std::nullopt};
    // The loop does not stop at a match, so the last matching entry wins: a name with both
    // "Height" and "Lane" would get Lanes. Keep this in mind when adding or reordering entries.
    for (const auto& [part, group] : kNamed)
      if (child->objectName().contains(QLatin1String(part))) field.group = group;
    fields.push_back(field);
  }
  return fields;
}

QStringList RoadFieldFindings(const hv::roadpictures::RoadPictureContents& contents,
                              const std::vector<RoadField>& fields) {
  using namespace hv::roadpictures;
  // A pole is drawn up to 4 px wide, an arm 3 px, about its line.
  constexpr int kPoleHalfWidth = 2;
  const DrawnShapes drawn = ShapesOfRoadPicture(contents);
  QStringList findings;
  for (const RoadField& f : fields) {
    const QRect box = f.field->geometry();
    const QString what = f.field->objectName();
    // The drawn pole is given as its centre line, so the field is grown by half the pole's width
    // and one pixel more: a field starting at x = 100 is tested from x = 97.
    const QRect wide = box.adjusted(-kPoleHalfWidth - 1, -kPoleHalfWidth - 1, kPoleHalfWidth + 1, kPoleHalfWidth + 1);
    if (std::any_of(drawn.poles.begin(), drawn.poles.end(), [&](const QLineF& pole) { return Covers(wide, pole); }))
      findings << what + QStringLiteral(" lies over a pole");
    // Lamps come as full rectangles, so the field's own box is enough here.
    if (std::any_of(drawn.boxes.begin(), drawn.boxes.end(), [&](const QRectF& lamp) { return lamp.intersects(box); }))
      findings << what + QStringLiteral(" lies over a lamp");
    // A field that gives no dimension has no line to keep clear of; the pole and lamp tests above
    // still apply to it.
    if (!f.group) continue;
    for (const QLineF& line : DimensionLines(contents, *f.group))
      if (Covers(box.adjusted(-1, -1, 1, 1), line)) {
        findings << what + QStringLiteral(" lies over the dimension line it gives");
        break;
      }
  }
  return findings;
}

}  // namespace hvtest::layout
