#include "varizove/services/road_pictures.h"

#include <QHash>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <numbers>

#include "controls/viewer/arrangement_pictures.h"

namespace hv::roadpictures {
namespace {

namespace sv = hv::standardviewer;

const sv::RoadGeometry kGeometry = [] {
  sv::RoadGeometry g = sv::RoadGeometry::OfSurface(kRoadPictureWidth, kRoadPictureHeight);
  g.poleSetback += kPictureSetbackRoom;
  g.arm += kPictureSetbackRoom;
  // The near pole and the one the spacing is measured to: the captions over
  // the picture need the room the farther ones would take.
  g.farthestPole = sv::PoleDepth(1);
  return g;
}();

// Rows of the dimension lines, each just above or inside the rows of its fields.
constexpr double kInclinationY = 80;  // under the lamp's bowl
constexpr double kRoadY = 250;        // lane band, hard shoulder, central reserve
constexpr double kHeightGap = 3;      // the height line runs this far left of its field
constexpr double kExtensionGap = 4;   // extensions start clear of what they measure
constexpr double kInclinationDegrees = 15;
constexpr double kMinInclinationReach = 16;

const QColor kYellow(255, 255, 0);
const QColor kExtensionYellow(190, 170, 40);
const QColor kSky(92, 112, 138);
const QColor kGround(70, 90, 62);

sv::PictureScene SceneOf(const RoadPictureContents& c) {
  sv::PictureScene s;
  s.arrangement = c.arrangement;
  s.drivesOnLeft = c.reserve == ReserveSide::Right || c.view == RoadView::ShoulderLeft;
  s.kind = c.view == RoadView::BetweenKerbs  ? sv::RoadKind::Footways
           : c.view == RoadView::Carriageway ? sv::RoadKind::Plain
                                             : sv::RoadKind::Emergency;
  return s;
}

RoadPictureContents ContentsOf(const sv::PictureScene& s) {
  RoadPictureContents c;
  c.arrangement = s.arrangement;
  switch (s.kind) {
    case sv::RoadKind::Plain:
      c.view = RoadView::Carriageway;
      break;
    case sv::RoadKind::Footways:
      c.view = RoadView::BetweenKerbs;
      break;
    case sv::RoadKind::Emergency:
      c.view = s.drivesOnLeft ? RoadView::ShoulderLeft : RoadView::ShoulderRight;
      break;
  }
  if (sv::PlanOf(s).reserve) c.reserve = s.drivesOnLeft ? ReserveSide::Right : ReserveSide::Left;
  // The luminaires stand on the side of the height and overhang fields: the
  // twin poles in the reserve, the opposite rows of a divided road on the
  // carriageway's outer edge.
  switch (s.arrangement) {
    case hvSingleSidedLeft:
    case hvOppositeWithoutCentral:
    case hvStaggeredLeftWithoutCentral:
      c.setLeft = true;
      break;
    case hvSingleSidedRight:
    case hvStaggeredRightWithoutCentral:
      c.setRight = true;
      break;
    case hvTwin:
      (s.drivesOnLeft ? c.setRight : c.setLeft) = true;
      break;
    case hvOppositeWithCentral:
      (s.drivesOnLeft ? c.setLeft : c.setRight) = true;
      break;
    case hvTwinAndOpposite:
      c.setLeft = c.setRight = true;
      break;
    default:
      break;  // free arrangements: no luminaire fields
  }
  return c;
}

// The near luminaire of one side set: its pole, the kerb it stands behind and
// the centre of its lamp, across the road at the near edge.
struct Luminaire {
  double pole, kerb, lamp;
};

Luminaire LuminaireOf(const RoadPictureContents& c, const sv::RoadPlan& plan, bool left) {
  const double dir = left ? 1 : -1;  // toward the carriageway
  const double kerb = left ? sv::kCarriagewayLeft : sv::kCarriagewayRight;
  const bool inReserve = (c.arrangement == hvTwin || c.arrangement == hvTwinAndOpposite) &&
                         c.reserve == (left ? ReserveSide::Left : ReserveSide::Right);
  const double pole = inReserve ? (plan.reserveLeft + plan.reserveRight) / 2 : OuterPoleX(left);
  const double arm = inReserve ? sv::kTwinArm : kGeometry.arm;
  return {pole, kerb, pole + dir * (arm + 8)};  // the painter hangs the lamp 8 beyond the arm's end
}

// Where the spacing field sits: across the road from a single side set, and
// away from the central reserve where both or neither set is shown.
bool SpacingOnLeft(const RoadPictureContents& c) {
  if (c.setLeft != c.setRight) return c.setRight;
  return c.reserve == ReserveSide::Right;
}

// A measure from a to b along one row, with a leader on to a field outside it.
void Measure(RoadPictureLayout& out, DimensionGroup group, double a, double b, double y,
             int field) {
  out.marks.push_back({group, DimensionMark::Measure, QLineF(a, y, b, y)});
  const double lo = std::min(a, b), hi = std::max(a, b);
  const double end = field - kLeaderGap;
  if (end < lo) out.marks.push_back({group, DimensionMark::Leader, QLineF(lo, y, end, y)});
  if (end > hi) out.marks.push_back({group, DimensionMark::Leader, QLineF(hi, y, end, y)});
}

void Extension(RoadPictureLayout& out, DimensionGroup group, QPointF a, QPointF b) {
  out.marks.push_back({group, DimensionMark::Extension, QLineF(a, b)});
}

void LayOutSideSet(RoadPictureLayout& out, const RoadPictureContents& c, const sv::RoadPlan& plan,
                   bool left) {
  const SideSetAnchors& at = left ? RoadFieldAnchors::kSetLeft : RoadFieldAnchors::kSetRight;
  const Luminaire l = LuminaireOf(c, plan, left);
  const double near = kGeometry.nearY;
  const double towardHeight = left ? -1 : 1;

  const double hx = at.height - kHeightGap;
  out.marks.push_back(
      {DimensionGroup::Height, DimensionMark::Measure, QLineF(hx, sv::kPoleTop, hx, near)});
  Extension(out, DimensionGroup::Height, {l.pole + towardHeight * kExtensionGap, sv::kPoleTop},
            {hx, sv::kPoleTop});
  Extension(out, DimensionGroup::Height, {l.pole + towardHeight * kExtensionGap, near}, {hx, near});

  Measure(out, DimensionGroup::Setback, l.pole, l.kerb, kHorizontalRowY, at.setback);
  Measure(out, DimensionGroup::Overhang, l.kerb, l.lamp, kHorizontalRowY, at.overhang);
  Extension(out, DimensionGroup::Overhang, {l.kerb, near - kExtensionGap},
            {l.kerb, kHorizontalRowY - 5});
  Extension(out, DimensionGroup::Overhang, {l.lamp, sv::kLampY + 2 + kExtensionGap},
            {l.lamp, kHorizontalRowY + 5});

  // Inclination: the luminaire's tilt above a level line that runs toward
  // its field, past the lamp when the field is close to it.
  double reach = at.inclination - kLeaderGap - l.lamp;
  if (std::abs(reach) < kMinInclinationReach) reach = std::copysign(kMinInclinationReach, reach);
  const double rad = kInclinationDegrees * std::numbers::pi / 180;
  const QPointF pivot(l.lamp, kInclinationY);
  out.marks.push_back({DimensionGroup::Inclination, DimensionMark::Leader,
                       QLineF(pivot, pivot + QPointF(reach, 0))});
  out.marks.push_back(
      {DimensionGroup::Inclination, DimensionMark::Measure,
       QLineF(pivot, pivot + QPointF(reach * std::cos(rad), -std::abs(reach) * std::sin(rad)))});
  const double radius = std::abs(reach) * 0.75;
  out.arcs.push_back(
      reach < 0 ? DimensionArc{pivot, radius, 180 - kInclinationDegrees, kInclinationDegrees}
                : DimensionArc{pivot, radius, 0, kInclinationDegrees});
}

}  // namespace

std::vector<QRgb> RoadPictureGrounds() {
  std::vector<QRgb> grounds{kSky.rgb(), kGround.rgb()};
  for (const QColor& surface : sv::RoadSurfaceColours()) grounds.push_back(surface.rgb());
  return grounds;
}

double OuterPoleX(bool left) {
  return left ? sv::kCarriagewayLeft - kGeometry.poleSetback : sv::kCarriagewayRight + kGeometry.poleSetback;
}

RoadRowAnchors RoadFieldAnchors::WithHardShoulder(hvArrangement arrangement, bool leftHand) {
  switch (arrangement) {
    case hvSingleSidedLeft:
      return leftHand ? RoadRowAnchors{200, 120} : RoadRowAnchors{145, 342};
    case hvOppositeWithoutCentral:
      return leftHand ? RoadRowAnchors{190, 122} : RoadRowAnchors{130, 320};
    case hvSingleSidedRight:
      return leftHand ? RoadRowAnchors{177, 97} : RoadRowAnchors{125, 318};
    case hvStaggeredLeftWithoutCentral:
    case hvStaggeredRightWithoutCentral:
      return leftHand ? RoadRowAnchors{190, 120} : RoadRowAnchors{125, 318};
    case hvFreeWithoutCentral:
      return leftHand ? RoadRowAnchors{175, 98} : RoadRowAnchors{142, 342};
    default:
      return leftHand ? RoadRowAnchors{190, 122} : RoadRowAnchors{132, 320};  // divided roads
  }
}

std::vector<int> RoadPictureIds() { return sv::ArrangementPictureNumbers(); }

Result<RoadPictureContents> RoadPictureRecord(int id) {
  const auto scene = sv::SceneOfPicture(id);
  if (!scene) return Code::E_INVALIDARG;
  return ContentsOf(*scene);
}

RoadPictureLayout LayOutRoadPicture(const RoadPictureContents& c) {
  RoadPictureLayout out;
  const sv::RoadPlan plan = sv::PlanOf(SceneOf(c));
  const double near = kGeometry.nearY;
  if (c.setLeft) LayOutSideSet(out, c, plan, true);
  if (c.setRight) LayOutSideSet(out, c, plan, false);

  // Spacing: from the near edge to the depth of the second pole, along a line
  // beside the road on the side of its field.
  const bool spacingLeft = SpacingOnLeft(c);
  const double sx = spacingLeft ? kSpacingLineLeft : kSpacingLineRight;
  const QPointF nearEnd = kGeometry.At(sx, near, 1),
                farEnd = kGeometry.At(sx, near, sv::PoleDepth(1));
  out.marks.push_back({DimensionGroup::Spacing, DimensionMark::Measure, QLineF(nearEnd, farEnd)});
  // The second pole of the first side set shown, or the kerb where no pole stands.
  double from = spacingLeft ? sv::kCarriagewayLeft : sv::kCarriagewayRight;
  if (c.setLeft || c.setRight) from = LuminaireOf(c, plan, c.setLeft).pole;
  const QPointF second = kGeometry.At(from, near, sv::PoleDepth(1));
  Extension(out, DimensionGroup::Spacing,
            second + QPointF(spacingLeft ? -kExtensionGap : kExtensionGap, 0), farEnd);

  // Widths along the near edge, with ticks down from it.
  auto width = [&](DimensionGroup group, double a, double b, int field) {
    Measure(out, group, a, b, kRoadY, field);
    for (double x : {a, b}) Extension(out, group, {x, near + 3}, {x, kRoadY + 4});
  };
  width(DimensionGroup::Lanes, plan.lanesLeft, plan.lanesRight, RoadFieldAnchors::kLaneRowDesigned);
  if (c.view == RoadView::ShoulderLeft || c.view == RoadView::ShoulderRight) {
    const bool left = c.view == RoadView::ShoulderLeft;
    const int field = RoadFieldAnchors::WithHardShoulder(c.arrangement, left).hardShoulder;
    width(DimensionGroup::HardShoulder, plan.shoulderLeft, plan.shoulderRight, field);
  }
  if (c.reserve != ReserveSide::None) {
    const int field = c.reserve == ReserveSide::Right ? RoadFieldAnchors::kCentralRight
                                                      : RoadFieldAnchors::kCentralLeft;
    width(DimensionGroup::CentralReserve, plan.reserveLeft, plan.reserveRight, field);
  }
  return out;
}

std::vector<QLineF> DimensionLines(const RoadPictureContents& contents, DimensionGroup group) {
  std::vector<QLineF> lines;
  for (const DimensionMark& m : LayOutRoadPicture(contents).marks)
    if (m.group == group && m.kind == DimensionMark::Measure) lines.push_back(m.line.translated(kRoadPictureRoom, 0));
  return lines;
}

DrawnShapes ShapesOfRoadPicture(const RoadPictureContents& c) {
  DrawnShapes out;
  const RoadPictureLayout layout = LayOutRoadPicture(c);
  for (const DimensionMark& m : layout.marks) out.lines.push_back(m.line);
  for (const DimensionArc& a : layout.arcs) {
    constexpr int kChords = 6;
    const auto at = [&a](int i) {
      const double degrees = a.startDegrees + a.spanDegrees * i / kChords;
      const double rad = degrees * std::numbers::pi / 180;
      // QPainter counts angles counter-clockwise with y pointing down.
      return a.centre + QPointF(a.radius * std::cos(rad), -a.radius * std::sin(rad));
    };
    for (int i = 0; i < kChords; ++i) out.lines.emplace_back(at(i), at(i + 1));
  }
  const sv::NearLuminaires near = sv::NearLuminairesOf(SceneOf(c), kGeometry);
  out.lines.insert(out.lines.end(), near.lines.begin(), near.lines.end());
  out.boxes = near.lamps;
  out.poles = near.lines;
  const QPointF room(kRoadPictureRoom, 0);
  for (QLineF& line : out.lines) line.translate(room);
  for (QRectF& box : out.boxes) box.translate(room);
  for (QLineF& line : out.poles) line.translate(room);
  return out;
}

namespace {

void Arrowhead(QPainter& p, QPointF tip, QPointF from) {
  const QLineF line(tip, from);
  if (line.length() <= 0) return;
  const QPointF u = (from - tip) / line.length(), n(-u.y(), u.x());
  p.drawPolygon(QPolygonF({tip, tip + u * 5 + n * 2.5, tip + u * 5 - n * 2.5}));
}

QImage Render(const RoadPictureContents& c) {
  QImage image(kRoadPictureShownWidth, kRoadPictureHeight, QImage::Format_RGB32);
  image.fill(kGround);
  QPainter p(&image);
  p.fillRect(QRectF(0, 0, kRoadPictureShownWidth, kGeometry.vanishY), kSky);
  p.translate(kRoadPictureRoom, 0);
  p.setRenderHint(QPainter::Antialiasing, true);
  sv::PaintRoadAndPoles(p, SceneOf(c), kGeometry);
  // Crisp lines: the dimension lines keep their yellow to the last pixel.
  p.setRenderHint(QPainter::Antialiasing, false);
  const RoadPictureLayout layout = LayOutRoadPicture(c);
  for (const DimensionMark& m : layout.marks) {
    if (m.kind == DimensionMark::Extension) {
      p.setPen(QPen(kExtensionYellow, 1, Qt::DashLine));
      p.drawLine(m.line);
      continue;
    }
    p.setPen(QPen(kYellow, 1));
    p.drawLine(m.line);
    // An angle is marked by its arc, not by arrowheads.
    if (m.kind == DimensionMark::Measure && m.group != DimensionGroup::Inclination) {
      p.setBrush(kYellow);
      Arrowhead(p, m.line.p1(), m.line.p2());
      Arrowhead(p, m.line.p2(), m.line.p1());
      p.setBrush(Qt::NoBrush);
    }
  }
  p.setPen(QPen(kYellow, 1));
  for (const DimensionArc& a : layout.arcs)
    p.drawArc(QRectF(a.centre.x() - a.radius, a.centre.y() - a.radius, 2 * a.radius, 2 * a.radius),
              static_cast<int>(a.startDegrees * 16), static_cast<int>(a.spanDegrees * 16));
  p.end();
  return image;
}

}  // namespace

Result<QImage> RoadPicture(int id) {
  static QHash<int, QImage> cache;
  if (auto it = cache.constFind(id); it != cache.cend()) return *it;
  HV_ASSIGN(const RoadPictureContents contents, RoadPictureRecord(id));
  return *cache.insert(id, Render(contents));
}

}  // namespace hv::roadpictures
