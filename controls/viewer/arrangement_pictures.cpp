/*
 * Paints the arrangement pictures in perspective and keeps each rendered image under its number.
 * Scenes turns the number lookup round into a table from number to scene, and ArrangementPicture
 * renders a scene from it when its number is first asked for. Positions are given as they look in
 * the near plane, and RoadGeometry::At pulls them towards the vanishing point by a depth t, where
 * 1 is the front. PlanOf derives the strip edges from a scene; then road, dimension lines and
 * poles are painted in that order. PolesOf feeds both the painting and NearLuminairesOf, so the
 * two agree on where poles stand.
 */
#include "controls/viewer/arrangement_pictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <map>

#include "controls/viewer/arrangement.h"

namespace hv::standardviewer {
namespace {

// The viewer's surface: the lane lines of the arrangement drawing are drawn on it.
const RoadGeometry kViewer = RoadGeometry::OfSurface(kSurfaceWidth, kSurfaceHeight);
constexpr double kFarT = 0.02;  // depth where the road fades out

// Near-plane widths in pixels, like the x positions passed to Strip; they shrink with depth only
// through RoadGeometry::At.
constexpr double kReserveWidth = 22.5;
constexpr double kFootway = 22;
constexpr double kShoulder = 50;  // 254 - 204
constexpr double kCarriageway = 254;

// Dimension lines.
constexpr double kHorizontalDimY = 173;  // pole distance and overhang
// Must stay below the near edge of the road, which OfSurface puts at y 241.4 for the viewer's
// surface.
constexpr double kRoadDimY = 247;        // road, reserve and emergency widths
constexpr double kHeightDimLeft = 50;
constexpr double kHeightDimRight = 428;
constexpr double kSpacingLeft = 12;
constexpr double kSpacingRight = 470;

// Takes k from 0 (black) to 15 (white) in steps of 17, so Grey(11) is 187 in each channel.
QColor Grey(int k) { return QColor(17 * k, 17 * k, 17 * k); }

// Fills the ground between two near-plane x positions, from the front edge to kFarT. The result is
// a trapezoid: a strip 254 pixels wide in front is about 5 wide at the far end.
void Strip(QPainter& p, const RoadGeometry& g, double x1, double x2, const QColor& colour) {
  QPolygonF poly;
  poly << g.At(x1, g.nearY, 1) << g.At(x2, g.nearY, 1) << g.At(x2, g.nearY, kFarT) << g.At(x1, g.nearY, kFarT);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(poly);
}

// Runs along the same perspective edge as a Strip border, but the pen keeps its width over the
// whole length and does not taper.
void EdgeLine(QPainter& p, const RoadGeometry& g, double x, const QColor& colour, double width = 1.2) {
  QPen pen(colour, width);
  p.setPen(pen);
  p.drawLine(g.At(x, g.nearY, 1), g.At(x, g.nearY, kFarT));
}

// A filled triangle with its point at tip, 5 pixels long and 4 wide, pointing away from the other
// end. It replaces the painter's pen and brush, so code that draws afterwards has to set its own.
void Arrowhead(QPainter& p, QPointF tip, QPointF from) {
  const QLineF dir(tip, from);
  const double len = dir.length();
  // Coinciding points have no direction, and the divisions below would be by zero.
  if (len <= 0) return;
  const QPointF u((from.x() - tip.x()) / len, (from.y() - tip.y()) / len);
  const QPointF n(-u.y(), u.x());
  const double a = 5, b = 2;
  QPolygonF head;
  head << tip << tip + u * a + n * b << tip + u * a - n * b;
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPolygon(head);
}

// A dimension line with arrowheads, or with short ticks when too short for them.
void Dimension(QPainter& p, QPointF a, QPointF b) {
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(a, b);
  // Two heads of 5 pixels leave 4 pixels of line at the limit of 14. The pole distance of a pole
  // in the central reserve, about 11 pixels, therefore gets ticks.
  if (QLineF(a, b).length() >= 14) {
    Arrowhead(p, a, b);
    Arrowhead(p, b, a);
  } else {
    p.setPen(QPen(Qt::black, 1));
    const QLineF ab(a, b);
    // A dimension of length zero is treated as horizontal, which avoids dividing by zero and still
    // draws its ticks.
    const QPointF u = ab.length() > 0 ? QPointF(ab.dx() / ab.length(), ab.dy() / ab.length()) : QPointF(1, 0);
    const QPointF n(-u.y(), u.x());
    // Each tick crosses the end point at a slant, 3 pixels to either side and 2 along the line.
    for (QPointF c : {a, b}) p.drawLine(c - n * 3 - u * 2, c + n * 3 + u * 2);
  }
}

void Extension(QPainter& p, QPointF a, QPointF b) {
  QPen pen(Grey(5), 1, Qt::DashLine);
  p.setPen(pen);
  p.drawLine(a, b);
}

// One pole with its arms at depth t; arms lists the lamp positions (near plane x).
// The control point of a lamp's curved arm, a quarter of the way out.
QPointF ArmBend(const RoadGeometry& g, double poleX, double lampX, double t) {
  return g.At(poleX + (lampX - poleX) * 0.25, kPoleTop - 3, t);
}

// The lamp's housing, hung 8 pixels beyond the arm's end.
QRectF LampRect(const RoadGeometry& g, double poleX, double lampX, double t) {
  // The size scales with t just as At scales positions, so the housing keeps its proportion to the
  // pole at each depth.
  const double w = 26 * t, h = 7 * t;
  // The housing lies on the far side of the arm's end as seen from the pole. DrawDimensions
  // repeats this offset of 8 for the overhang, so both have to change together.
  const double dir = lampX > poleX ? 1 : -1;
  const QPointF c = g.At(lampX + dir * 8, kLampY + 2, t);
  return {c.x() - w / 2, c.y() - h / 2, w, h};
}

// Draws one pole at depth t with a curved arm and a lamp for each entry of lampXs. The x positions
// are near-plane values; At moves them to their depth.
void PoleWithLamps(QPainter& p, const RoadGeometry& g, double poleX, std::initializer_list<double> lampXs, double t) {
  const QPointF base = g.At(poleX, g.nearY, t);
  const QPointF top = g.At(poleX, kPoleTop, t);
  // Poles beyond the nearest are lighter, so that texts printed over them stay readable.
  const QColor steel = t > 0.99 ? Grey(2) : Grey(10);
  QPen pen(steel, std::max(1.0, 3.5 * t));
  // Qt's default square cap would lengthen the pole by half the pen width at both ends, 1.75
  // pixels for the nearest one.
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.drawLine(base, top);
  for (double lampX : lampXs) {
    QPainterPath arm;
    arm.moveTo(top);
    const QPointF end = g.At(lampX, kLampY, t);
    const QPointF bend = ArmBend(g, poleX, lampX, t);
    arm.quadTo(bend, end);
    QPen armPen(steel, std::max(1.0, 2.2 * t));
    p.setPen(armPen);
    // drawPath also fills with the current brush; without this the area under the arm would take
    // the colour left by the previous lamp.
    p.setBrush(Qt::NoBrush);
    p.drawPath(arm);
    // The lamp: a dark housing with a light bowl under it.
    const double w = 26 * t, h = 7 * t;
    const QPointF c = LampRect(g, poleX, lampX, t).center();
    p.setPen(Qt::NoPen);
    p.setBrush(t > 0.99 ? Grey(3) : Grey(10));
    p.drawEllipse(QRectF(c.x() - w / 2, c.y() - h / 2, w, h));
    p.setBrush(Grey(14));
    // The bowl starts just below the housing's centre and ends 0.6 h under it. It shows beneath
    // the housing, whose edge is at 0.5 h, and has to be drawn after it.
    p.drawEllipse(QRectF(c.x() - w / 3, c.y() + h * 0.1, w * 2 / 3, h * 0.5));
  }
}

// A pole's place and lamps as near-plane x positions. DrawPoles expects one or two lamps.
struct PoleRow {
  double poleX;
  std::vector<double> lamps;
};

bool HasReserve(hvArrangement a) {
  return a == hvTwin || a == hvTwinAndOpposite || a == hvOppositeWithCentral || a == hvFreeWithCentral;
}

// The side whose values are printed, for each group of the arrangement (the
// same choice the arrangement drawing makes).
struct PrintedGroup {
  bool left;      // poles on the left of the main carriageway
  bool central;   // the pole stands in the central reserve
};

// For a pole in the reserve, left still refers to the main carriageway: with traffic on the right
// the reserve lies to its left, so hvTwin gives left = true. Free arrangements give no group.
// Staggered ones name the side whose row starts at depth 1.
std::vector<PrintedGroup> PrintedGroups(const PictureScene& s) {
  const bool l = s.drivesOnLeft;
  switch (s.arrangement) {
    case hvSingleSidedLeft:
    case hvOppositeWithoutCentral:
    case hvStaggeredLeftWithoutCentral: return {{true, false}};
    case hvSingleSidedRight:
    case hvStaggeredRightWithoutCentral: return {{false, false}};
    case hvTwin: return {{!l, true}};
    case hvTwinAndOpposite: return {{l, false}, {!l, true}};
    case hvOppositeWithCentral: return {{l, false}};
    default: return {};
  }
}

// The side of the spacing text (the arrangement drawing's SpacingX 385 or 60).
bool SpacingOnRight(const PictureScene& s) {
  const bool l = s.drivesOnLeft;
  switch (s.arrangement) {
    case hvSingleSidedRight:
    case hvStaggeredRightWithoutCentral: return false;
    case hvTwin:
    case hvTwinAndOpposite:
    case hvFreeWithCentral: return !l;
    case hvOppositeWithCentral: return l;
    default: return true;
  }
}

// The surfaces' greys.
constexpr int kCarriagewayGrey = 4, kSecondCarriagewayGrey = 8, kReserveGrey = 11, kFootwayGrey = 12,
              kShoulderGrey = 7;

void DrawRoad(QPainter& p, const RoadGeometry& g, const PictureScene& s, const RoadPlan& r) {
  const bool footways = s.kind == RoadKind::Footways;
  const QColor road = Grey(footways ? kSecondCarriagewayGrey : kCarriagewayGrey);
  const QColor edge = footways ? Grey(5) : Grey(13);

  // The main carriageway goes down first, because the emergency lane lies inside it and is painted
  // over it.
  Strip(p, g, kCarriagewayLeft, kCarriagewayRight, road);
  if (r.reserve) {
    // Lighter than the main carriageway: the spacing text of some
    // arrangements is printed in black over it.
    Strip(p, g, r.secondLeft, r.secondRight, Grey(kSecondCarriagewayGrey));
    Strip(p, g, r.reserveLeft, r.reserveRight, Grey(kReserveGrey));
  }
  // Footways run along the outer edges, with none beside the reserve. With traffic on the left the
  // second carriageway is to the right, so the outer edges are the main one's left and the second
  // one's right.
  if (footways) {
    const QColor footway = Grey(kFootwayGrey);
    if (!r.reserve) {
      Strip(p, g, kCarriagewayLeft - kFootway, kCarriagewayLeft, footway);
      Strip(p, g, kCarriagewayRight, kCarriagewayRight + kFootway, footway);
    } else if (s.drivesOnLeft) {
      Strip(p, g, kCarriagewayLeft - kFootway, kCarriagewayLeft, footway);
      Strip(p, g, r.secondRight, r.secondRight + kFootway, footway);
    } else {
      Strip(p, g, kCarriagewayRight, kCarriagewayRight + kFootway, footway);
      Strip(p, g, r.secondLeft - kFootway, r.secondLeft, footway);
    }
  }
  if (s.kind == RoadKind::Emergency) Strip(p, g, r.shoulderLeft, r.shoulderRight, Grey(kShoulderGrey));

  // Edge lines of the carriageways and the edge of the emergency lane.
  EdgeLine(p, g, kCarriagewayLeft, edge);
  // Lines come after the strips, which would otherwise cover half their width.
  EdgeLine(p, g, kCarriagewayRight, edge);
  if (r.reserve) {
    EdgeLine(p, g, r.secondLeft, edge);
    EdgeLine(p, g, r.secondRight, edge);
  }
  if (s.kind == RoadKind::Emergency) EdgeLine(p, g, s.drivesOnLeft ? r.shoulderRight : r.shoulderLeft, Grey(15), 1.6);
}

// Every pole of a scene with its depth, nearest rows first as the
// arrangement lists them.
std::vector<std::pair<double, PoleRow>> PolesOf(const PictureScene& s, const RoadPlan& r, const RoadGeometry& g) {
  const double setback = g.poleSetback, arm = g.arm;
  const double leftPole = kCarriagewayLeft - setback;
  const double rightPole = kCarriagewayRight + setback;
  // Has a meaning only for arrangements with a reserve; the cases without one do not use it.
  const double reservePole = (r.reserveLeft + r.reserveRight) / 2;
  std::vector<std::pair<double, PoleRow>> poles;  // depth, pole
  // Adds poles at depths 1/(1+k) until one would fall below farthestPole. Depth approaches zero
  // without reaching it, so the loop ends only when farthestPole is above zero and step is
  // positive.
  auto row = [&](double poleX, std::vector<double> lamps, double firstK, double step) {
    for (double k = firstK; PoleDepth(k) >= g.farthestPole; k += step) poles.push_back({PoleDepth(k), {poleX, lamps}});
  };
  const PoleRow left{leftPole, {leftPole + arm}};
  const PoleRow right{rightPole, {rightPole - arm}};
  switch (s.arrangement) {
    case hvSingleSidedLeft: row(left.poleX, left.lamps, 0, 1); break;
    case hvSingleSidedRight: row(right.poleX, right.lamps, 0, 1); break;
    case hvOppositeWithoutCentral:
      row(left.poleX, left.lamps, 0, 1);
      row(right.poleX, right.lamps, 0, 1);
      break;
    case hvStaggeredLeftWithoutCentral:
      row(left.poleX, left.lamps, 0, 1);
      // Starting at k = 0.5 places this row between the poles opposite: depths 0.67, 0.4 and so on
      // against 1, 0.5, 0.33.
      row(right.poleX, right.lamps, 0.5, 1);
      break;
    case hvStaggeredRightWithoutCentral:
      row(right.poleX, right.lamps, 0, 1);
      row(left.poleX, left.lamps, 0.5, 1);
      break;
    case hvTwin:
    case hvTwinAndOpposite:
    case hvOppositeWithCentral: {
      if (s.arrangement != hvOppositeWithCentral)
        row(reservePole, {reservePole - kTwinArm, reservePole + kTwinArm}, 0, 1);
      if (s.arrangement != hvTwin) {
        // Lateral poles along the outer edges of both carriageways.
        if (s.drivesOnLeft) {
          row(left.poleX, left.lamps, 0, 1);
          row(r.secondRight + setback, {r.secondRight + setback - arm}, 0, 1);
        } else {
          row(right.poleX, right.lamps, 0, 1);
          row(r.secondLeft - setback, {r.secondLeft - setback + arm}, 0, 1);
        }
      }
      break;
    }
    default: break;  // free arrangements: no poles
  }
  return poles;
}

void DrawPoles(QPainter& p, const RoadGeometry& g, const PictureScene& s, const RoadPlan& r) {
  auto poles = PolesOf(s, r, g);
  // Farthest poles first, so nearer ones cover them. The stable sort keeps the order of PolesOf
  // for poles at the same depth.
  std::stable_sort(poles.begin(), poles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [t, pole] : poles) {
    // PoleWithLamps takes an initializer list, whose length is fixed when compiling, hence one
    // call per lamp count. The default branch reads two lamps.
    switch (pole.lamps.size()) {
      case 1: PoleWithLamps(p, g, pole.poleX, {pole.lamps[0]}, t); break;
      default: PoleWithLamps(p, g, pole.poleX, {pole.lamps[0], pole.lamps[1]}, t); break;
    }
  }
}

// Places everything with kViewer and the constants kPoleSetback and kArm. It matches the poles
// only because OfSurface puts the same constants into the geometry; a picture painted with other
// values needs other dimensions.
void DrawDimensions(QPainter& p, const PictureScene& s, const RoadPlan& r) {
  // Widths along the near edge: lanes, emergency lane, central reserve.
  auto width = [&](double x1, double x2) {
    Extension(p, QPointF(x1, kViewer.nearY + 1), QPointF(x1, kRoadDimY + 3));
    Extension(p, QPointF(x2, kViewer.nearY + 1), QPointF(x2, kRoadDimY + 3));
    Dimension(p, QPointF(x1, kRoadDimY), QPointF(x2, kRoadDimY));
  };
  width(r.lanesLeft, r.lanesRight);
  if (s.kind == RoadKind::Emergency) width(r.shoulderLeft, r.shoulderRight);
  if (r.reserve) width(r.reserveLeft, r.reserveRight);

  const std::vector<PrintedGroup> groups = PrintedGroups(s);
  // Without poles there is no spacing, height or overhang to measure, so only the widths are
  // drawn.
  if (groups.empty()) return;

  // Spacing: between the near pole and the next one, on the side where the
  // arrangement drawing prints it.
  const double sx = SpacingOnRight(s) ? kSpacingRight : kSpacingLeft;
  const QPointF nearEnd = kViewer.At(sx, kViewer.nearY, 1);
  // The second pole of a row is at depth 0.5. For x 470 the line runs from (470, 241.4) to (354.5,
  // 197.95), following the perspective.
  const QPointF farEnd = kViewer.At(sx, kViewer.nearY, PoleDepth(1));
  Dimension(p, nearEnd, farEnd);
  const double poleSideX = groups[0].central ? (r.reserveLeft + r.reserveRight) / 2
                                             : (groups[0].left ? kCarriagewayLeft - kPoleSetback : kCarriagewayRight + kPoleSetback);
  // Both ends have the same depth, so this line from the second pole's foot is horizontal.
  Extension(p, kViewer.At(poleSideX, kViewer.nearY, PoleDepth(1)), farEnd);

  // Per group: mounting height, pole distance and overhang of the near pole.
  for (const PrintedGroup& g : groups) {
    const double poleX = g.central ? (r.reserveLeft + r.reserveRight) / 2
                                   : (g.left ? kCarriagewayLeft - kPoleSetback : kCarriagewayRight + kPoleSetback);
    const double kerbX = g.left ? kCarriagewayLeft : kCarriagewayRight;
    const double lampX = g.central ? (g.left ? poleX + kTwinArm : poleX - kTwinArm)
                                   : (g.left ? poleX + kArm : poleX - kArm);
    // The overhang is measured to the housing's centre, not to the arm's end.
    const double lampC = lampX + (g.left ? 8 : -8);
    const double hx = g.left ? kHeightDimLeft : kHeightDimRight;
    Extension(p, QPointF(poleX, kPoleTop), QPointF(hx, kPoleTop));
    Extension(p, QPointF(poleX, kViewer.nearY), QPointF(hx, kViewer.nearY));
    Dimension(p, QPointF(hx, kPoleTop), QPointF(hx, kViewer.nearY));
    Extension(p, QPointF(kerbX, kViewer.nearY), QPointF(kerbX, kHorizontalDimY - 5));
    Extension(p, QPointF(lampC, kLampY + 6), QPointF(lampC, kHorizontalDimY + 5));
    Dimension(p, QPointF(poleX, kHorizontalDimY), QPointF(kerbX, kHorizontalDimY));
    Dimension(p, QPointF(kerbX, kHorizontalDimY), QPointF(lampC, kHorizontalDimY));
  }
}

QImage Render(const PictureScene& s) {
  QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and the road does not cover the whole picture.
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  PaintRoadAndPoles(p, s, kViewer, [&] { DrawDimensions(p, s, PlanOf(s)); });
  // The painter has to let go of the image before it is returned.
  p.end();
  return image;
}

// Built once, at the first call. The loop over arrangements relies on the enumerators from
// hvSingleSidedLeft to hvFreeWithCentral following one another.
const std::map<int, PictureScene>& Scenes() {
  static const std::map<int, PictureScene> scenes = [] {
    std::map<int, PictureScene> m;
    struct Case {
      hvStandardType type;
      bool luminance, emergency;
      RoadKind kind;
    };
    const Case cases[] = {
        {hvCIE30_2Standard, false, false, RoadKind::Plain},
        {hvBS2Standard, false, false, RoadKind::Plain},
        {hvBS3Standard, false, false, RoadKind::Footways},
        {hvCEN2004Standard, false, false, RoadKind::Footways},
        {hvBS10Standard, false, false, RoadKind::Emergency},
        {hvCEN2004Standard, true, true, RoadKind::Emergency},
    };
    for (const Case& c : cases)
      for (int a = hvSingleSidedLeft; a <= hvFreeWithCentral; ++a)
        for (hvDriving d : {hvRightDriving, hvLeftDriving}) {
          const auto arrangement = static_cast<hvArrangement>(a);
          const int n = ArrangementPictureNumber(c.type, arrangement, c.luminance, c.emergency, d);
          // The first scene found for a number stays. Right driving is tried first, so a picture
          // shared by both sides is stored as right driving, except for the two standards below.
          if (n == 0 || m.count(n)) continue;
          // BS2 and BS10 pictures are those of traffic keeping left.
          const bool left = d == hvLeftDriving || c.type == hvBS2Standard || c.type == hvBS10Standard;
          m[n] = PictureScene{arrangement, left, c.kind};
        }
    return m;
  }();
  return scenes;
}

}  // namespace

// For the viewer's 482 by 283 surface this gives the vanishing point (239, 154.5) and the near
// edge y 241.4.
RoadGeometry RoadGeometry::OfSurface(double width, double height) {
  return {width / 2.0 - 2, height / 2.0 + 13, height * 8.0 / 10.0 + 15, kPoleSetback, kArm};
}

QPointF RoadGeometry::At(double x, double y, double t) const {
  return {vanishX + (x - vanishX) * t, vanishY + (y - vanishY) * t};
}

// Equal distances on the ground shrink with depth: poles 0, 1, 2 and 3 are at 1, 0.5, 0.33 and
// 0.25.
double PoleDepth(double k) { return 1.0 / (1.0 + k); }

// Sets only the edges the scene has; the others keep RoadPlan's initial values, which also supply
// the lane edges when there is no emergency lane. The second carriageway reaches beyond the
// surface in front and comes into view with depth.
RoadPlan PlanOf(const PictureScene& s) {
  RoadPlan r;
  r.reserve = HasReserve(s.arrangement);
  if (r.reserve) {
    if (s.drivesOnLeft) {
      r.reserveLeft = kCarriagewayRight;
      r.reserveRight = kCarriagewayRight + kReserveWidth - 0.5;  // 390
      r.secondLeft = r.reserveRight;
      r.secondRight = r.secondLeft + kCarriageway;
    } else {
      r.reserveRight = kCarriagewayLeft;
      r.reserveLeft = kCarriagewayLeft - kReserveWidth;  // 91.5
      r.secondRight = r.reserveLeft;
      r.secondLeft = r.secondRight - kCarriageway;
    }
  }
  // The emergency lane is cut from the outer side of the main carriageway, so the lanes' dimension
  // shrinks by its width.
  if (s.kind == RoadKind::Emergency) {
    if (s.drivesOnLeft) {
      r.shoulderLeft = kCarriagewayLeft;
      r.shoulderRight = kCarriagewayLeft + kShoulder;
      r.lanesLeft = r.shoulderRight;
    } else {
      r.shoulderRight = kCarriagewayRight;
      r.shoulderLeft = kCarriagewayRight - kShoulder;
      r.lanesRight = r.shoulderLeft;
    }
  }
  return r;
}

void PaintRoadAndPoles(QPainter& p, const PictureScene& scene, const RoadGeometry& g,
                       const std::function<void()>& underPoles) {
  const RoadPlan r = PlanOf(scene);
  DrawRoad(p, g, scene, r);
  // Runs between road and poles so that the poles cover what it draws. An empty function is
  // allowed, but calling one would throw.
  if (underPoles) underPoles();
  DrawPoles(p, g, scene, r);
}

// Uses the same constants as DrawRoad; a new surface grey there has to be added here too. Edge
// line colours are not included.
std::vector<QColor> RoadSurfaceColours() {
  return {Grey(kCarriagewayGrey), Grey(kSecondCarriagewayGrey), Grey(kReserveGrey), Grey(kFootwayGrey),
          Grey(kShoulderGrey)};
}

NearLuminaires NearLuminairesOf(const PictureScene& scene, const RoadGeometry& g) {
  NearLuminaires out;
  for (const auto& [t, pole] : PolesOf(scene, PlanOf(scene), g)) {
    // Keeps the poles at depth 1. In a staggered arrangement the second row starts at 0.67 and is
    // left out.
    if (t < 0.99) continue;
    const QPointF top = g.At(pole.poleX, kPoleTop, t);
    out.lines.emplace_back(g.At(pole.poleX, g.nearY, t), top);
    for (double lampX : pole.lamps) {
      // The curved arm, as the two legs of its control polygon.
      const QPointF bend = ArmBend(g, pole.poleX, lampX, t);
      // The curve stays inside the triangle of its control points, so these two legs bound it. A
      // twin pole gives five lines and two lamp rectangles.
      out.lines.emplace_back(top, bend);
      out.lines.emplace_back(bend, g.At(lampX, kLampY, t));
      out.lamps.push_back(LampRect(g, pole.poleX, lampX, t));
    }
  }
  return out;
}

std::optional<PictureScene> SceneOfPicture(int number) {
  const auto& scenes = Scenes();
  auto it = scenes.find(number);
  if (it == scenes.end()) return std::nullopt;
  return it->second;
}

// Ascending, since the map is ordered by number.
std::vector<int> ArrangementPictureNumbers() {
  std::vector<int> numbers;
  for (const auto& [n, scene] : Scenes()) numbers.push_back(n);
  return numbers;
}

QImage ArrangementPicture(int number) {
  static QHash<int, QImage> cache;
  auto it = cache.find(number);
  if (it != cache.end()) return *it;
  const auto scene = SceneOfPicture(number);
  // An unknown number gives a null image and is not cached.
  if (!scene) return QImage();
  QImage image = Render(*scene);
  cache.insert(number, image);
  return image;
}

}  // namespace hv::standardviewer
