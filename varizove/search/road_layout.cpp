// The configuration tab's tables and the layout of the fields over the road.
#include "varizove/search/road_layout.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <limits>

#include "varizove/search/batch_handover.h"
#include "varizove/services/field_clearance.h"
#include "varizove/services/road_pictures.h"

namespace varizove {

namespace {

using hv::roadpictures::kRoadPictureWidth;
using hv::roadpictures::RoadFieldAnchors;
using hv::roadpictures::SideSetAnchors;

constexpr ArrangementButton kBS2[] = {{"ARRight", 2179},
                                      {"ARStaggeredRightWithout", 2146},
                                      {"ARLeft", 2178},
                                      {"ARStaggeredLeftWithout", 2109},
                                      {"AROppositeWithout", 2107},
                                      {"ARTwin", 2108}};
constexpr ArrangementButton kBS3[] = {
    {"ARStaggeredRightWithout", 2146}, {"ARRight", 2138}, {"AROppositeWithout", 2107}};
constexpr ArrangementButton kBS10[] = {{"AROppositeWith", 2107}, {"ARTwin", 2108}};
constexpr ArrangementButton kDirected[] = {{"ARLeft", 2137},
                                           {"AROppositeWithout", 2107},
                                           {"ARRight", 2138},
                                           {"ARStaggeredLeftWithout", 2109},
                                           {"ARStaggeredRightWithout", 2146},
                                           {"ARTwin", 2108},
                                           {"AROppositeWith", 2114},
                                           {"ARTwinAndOpposite", 2116}};

// The luminaires-selected field goes with the side set; the set's other
// anchors are the road pictures' own.
struct SideSet {
  int fixture;
  SideSetAnchors anchors;
  int spacingTab;
};
constexpr SideSet kSetR{304, RoadFieldAnchors::kSetRight, 23};
constexpr SideSet kSetL{143, RoadFieldAnchors::kSetLeft, 25};

constexpr int kHalfWidth = kRoadPictureWidth / 2;

void ShowRangeFields(FieldLayout& l, bool shown) { l.fixture = l.ranges = shown; }

void PlaceSet(FieldLayout& l, const SideSet& set, int spacing, int spacingTab) {
  l.fixtureLeft = set.fixture;
  l.spacingLefts = SpacingGroupAt(spacing);
  l.SetSpacingTabIndex(spacingTab);
  l.overhang = RangeGroupAt(set.anchors.overhang, 47);
  l.height = RangeGroupAt(set.anchors.height, 49);
  l.inclination = RangeGroupAt(set.anchors.inclination, 55);
}

void PlaceSet(FieldLayout& l, const SideSet& set, std::optional<int> spacingTab = std::nullopt) {
  PlaceSet(l, set, set.anchors.spacing, spacingTab.value_or(set.spacingTab));
}

void PlaceCentral(FieldLayout& l, int x) { l.centralLabel = l.centralField = x; }

// BS2, BS3 and BS10: picture, side set, central reserve and dual carriageway.
struct BritishRow {
  int picture;
  bool right;  // set R
  bool central;
};

void PlaceBritish(FieldLayout& l, const PlacementInput& in) {
  l.hardShoulderBox = false;
  l.ditto = false;
  l.spacing = true;
  ShowRangeFields(l, true);
  l.HardShoulderShown = in.type == hv::hvBS10Standard;
  if (in.type == hv::hvBS10Standard) {
    l.hardShoulderField = RoadFieldAnchors::kBS10Road.hardShoulder;
    l.hardShoulderLabel = l.hardShoulderField - 2;
  }
  static constexpr BritishRow kBS2Rows[] = {{109, true, false}, {101, true, false}, {117, false, false},
                                            {103, false, false}, {108, false, false}, {110, true, true}};
  static constexpr BritishRow kBS3Rows[] = {{121, true, false}, {124, true, false}, {123, false, false}};
  static constexpr BritishRow kBS10Rows[] = {{118, false, true}, {112, true, true}};
  const BritishRow* rows = kBS2Rows;
  int count = 6;
  if (in.type == hv::hvBS3Standard) rows = kBS3Rows, count = 3;
  if (in.type == hv::hvBS10Standard) rows = kBS10Rows, count = 2;
  if (in.index < 0 || in.index >= count) return;
  const BritishRow& row = rows[in.index];
  l.picture = row.picture;
  PlaceSet(l, row.right ? kSetR : kSetL);
  l.central = row.central;
  l.DualCarriageway = row.central;
  if (row.central) l.LeftHandLayout = true;
}

// CIE 30.2, CEN, CIE 140 and CEN 2004: the pictures per index, left / right
// driving, where the road row does not change them.
constexpr std::array<std::array<int, 2>, 8> kDirectedPictures{
    {{117, 117}, {108, 108}, {109, 109}, {103, 103}, {101, 101}, {110, 111}, {119, 116}, {107, 106}}};
// CEN 2004 with a hard shoulder, and without luminance.
constexpr std::array<std::array<int, 2>, 8> kShoulderPictures{
    {{128, 129}, {130, 131}, {126, 125}, {135, 136}, {132, 133}, {112, 142}, {118, 145}, {151, 153}}};
constexpr std::array<std::array<int, 2>, 8> kRoadWidthPictures{
    {{127, 127}, {123, 123}, {124, 124}, {134, 134}, {121, 121}, {140, 141}, {143, 144}, {150, 152}}};
// The side set of indexes 0 to 4 (true: set R).
constexpr std::array<bool, 5> kRightSet{false, false, true, false, true};

void PlaceDirected(FieldLayout& l, const PlacementInput& in) {
  const bool cen2004 = in.type == hv::hvCEN2004Standard;
  l.hardShoulderBox = cen2004;
  l.HardShoulderShown = false;
  if (in.index < 0 || in.index > 7) return;
  const int i = in.index;
  const std::size_t side = in.leftDriving ? 0 : 1;
  l.ditto = i == 7;
  ShowRangeFields(l, true);
  l.spacing = true;
  l.DualCarriageway = i >= 5;
  l.picture = kDirectedPictures[static_cast<std::size_t>(i)][side];

  if (cen2004) {
    if (in.luminance) {
      l.laneCount = true;
      l.laneLabelText = 1514;
      if (in.hardShoulder) {
        const auto arrangement = ArrangementOfButton(in.type, i).arrangement;
        const auto row = RoadFieldAnchors::WithHardShoulder(arrangement.value_or(hv::hvTwin), in.leftDriving);
        l.HardShoulderShown = true;
        l.hardShoulder = true;
        l.laneRow = row.laneRow;
        l.hardShoulderLabel = l.hardShoulderField = row.hardShoulder;
        l.picture = kShoulderPictures[static_cast<std::size_t>(i)][side];
        if (i <= 4) {
          l.LeftHandLayout = in.leftDriving;
          l.SetTabIndex(QStringLiteral("txtEmergency"), in.leftDriving ? 31 : 34);
        }
      } else {
        l.hardShoulder = false;
        l.laneRow = i <= 4 ? RoadFieldAnchors::kLaneRowWithoutReserve : RoadFieldAnchors::kLaneRowWithReserve;
      }
    } else {
      l.laneLabelText = 1515;
      l.laneCount = false;
      l.laneRow = RoadFieldAnchors::kLaneRowDesigned;
      l.hardShoulder = false;
      l.picture = kRoadWidthPictures[static_cast<std::size_t>(i)][side];
    }
  }
  const std::optional<int> tab = cen2004 ? std::optional<int>(26) : std::nullopt;
  if (i <= 4) {
    PlaceSet(l, kRightSet[static_cast<std::size_t>(i)] ? kSetR : kSetL, tab);
    l.central = false;
  } else {
    const bool right = (i == 5) == in.leftDriving;  // twin: set R with left driving; the others mirrored
    if (i == 7) {
      // The side set of the heights with the spacing of the other side. On
      // the left the spacing group starts beside the pole, its caption left
      // of it between the height line and the pole; on the right it reaches
      // past the pole and the height line beside it, its caption beyond them.
      const SideSet& set = in.leftDriving ? kSetL : kSetR;
      const SideSet& other = in.leftDriving ? kSetR : kSetL;
      const int besidePole = static_cast<int>(hv::roadpictures::OuterPoleX(true)) + hv::roadpictures::kLeaderGap;
      const int spacing = in.leftDriving ? besidePole - SpacingGroupAt(0).min : other.anchors.spacing;
      PlaceSet(l, set, spacing, tab.value_or(other.spacingTab));
      // In place of the other side's heights.
      l.dittoLeft = (in.leftDriving ? RoadFieldAnchors::kSetRight : RoadFieldAnchors::kSetLeft).height;
    } else {
      PlaceSet(l, right ? kSetR : kSetL, tab);
    }
    PlaceCentral(l, in.leftDriving ? RoadFieldAnchors::kCentralRight : RoadFieldAnchors::kCentralLeft);
    l.central = true;
    l.LeftHandLayout = in.leftDriving;
    if (cen2004) {
      l.SetTabIndex(QStringLiteral("txtEmergency"), in.leftDriving ? 31 : 34);
      l.SetTabIndex(QStringLiteral("txtCentral"), in.leftDriving ? 34 : 31);
    }
  }
}

}  // namespace

std::vector<ArrangementButton> ArrangementButtons(hv::hvStandardType type) {
  const auto of = [](const auto& table) { return std::vector<ArrangementButton>(std::begin(table), std::end(table)); };
  switch (type) {
    case hv::hvBS2Standard: return of(kBS2);
    case hv::hvBS3Standard: return of(kBS3);
    case hv::hvBS10Standard: return of(kBS10);
    case hv::hvCIE30_2Standard:
    case hv::hvCENStandard:
    case hv::hvCIE140Standard:
    case hv::hvCEN2004Standard: return of(kDirected);
    default: return {};
  }
}

std::optional<StandardCaption> CaptionOfStandard(hv::hvStandardType type) {
  switch (type) {
    case hv::hvBS2Standard: return StandardCaption{1479, 1460, 39000};
    case hv::hvBS3Standard: return StandardCaption{1658, 1461, 39100};
    case hv::hvBS10Standard: return StandardCaption{1479, 1462, 39200};
    case hv::hvCIE30_2Standard: return StandardCaption{1479, 1463, 39300};
    case hv::hvCIE140Standard: return StandardCaption{1479, 1480, 39400};
    case hv::hvCENStandard:
    case hv::hvCEN2004Standard: return StandardCaption{1479, 1464, 39500};
    default: return std::nullopt;
  }
}

RangeLefts RangeGroupAt(int x, int d) {
  if (x < kHalfWidth) return {x, x, x + d, x + 2 * d};
  return {x - 2 * d, x - 2 * d, x - d, x};
}

RangeLefts SpacingGroupAt(int x) { return {x - 49, x - 49, x, x + 49}; }

int FieldLayout::TabIndex(const QString& field) const {
  const auto at = tabOrder.indexOf(field);
  return at < 0 ? -1 : static_cast<int>(at) + kFirstTabIndex;
}

void FieldLayout::SetTabIndex(const QString& field, int n) {
  const auto from = tabOrder.indexOf(field);
  if (from < 0) return;
  tabOrder.removeAt(from);
  const auto to = std::clamp<qsizetype>(n - kFirstTabIndex, 0, tabOrder.size());
  tabOrder.insert(to, field);
}

void FieldLayout::SetSpacingTabIndex(int n) {
  const QString min = QStringLiteral("txtMinSpacing"), max = QStringLiteral("txtMaxSpacing"),
                step = QStringLiteral("txtStepSpacing");
  if (TabIndex(min) < n) {
    SetTabIndex(step, n + 2);
    SetTabIndex(max, n + 1);
    SetTabIndex(min, n);
  } else {
    SetTabIndex(min, n);
    SetTabIndex(max, n + 1);
    SetTabIndex(step, n + 2);
  }
}

void ShowFieldGroups(FieldLayout& l, hv::hvStandardType type, bool luminance) {
  l.ranges = l.spacing = l.lane = true;
  l.laneCount = type != hv::hvBS3Standard;
  l.roadSurface = type == hv::hvCIE30_2Standard || type == hv::hvBS10Standard || type == hv::hvBS2Standard;
  if (type == hv::hvCENStandard || type == hv::hvCIE140Standard || type == hv::hvCEN2004Standard)
    l.roadSurface = luminance;
  l.hardShoulder = type == hv::hvBS10Standard;
  if (type == hv::hvBS10Standard) l.laneRow = RoadFieldAnchors::kBS10Road.laneRow;
}

void PlaceFields(FieldLayout& l, const PlacementInput& in) {
  switch (in.type) {
    case hv::hvBS2Standard:
    case hv::hvBS3Standard:
    case hv::hvBS10Standard: PlaceBritish(l, in); break;
    case hv::hvCIE30_2Standard:
    case hv::hvCENStandard:
    case hv::hvCIE140Standard:
    case hv::hvCEN2004Standard: PlaceDirected(l, in); break;
    default: break;
  }
}

namespace {

using hv::roadpictures::CaptionToPlace;
using hv::roadpictures::PictureObstacles;
using hv::roadpictures::PlacedCaption;

// How far a group may move to clear its caption: along its row, or up or
// down, nearest first; further off, both at once on a coarser grid. It
// stays near the end of the dimension line it answers.
constexpr int kGroupReachX = 64, kGroupStepX = 4;
constexpr int kGroupReachY = 40, kGroupStepY = 4;
constexpr int kDiagonalStepX = 16, kDiagonalStepY = 8;
// Along its row, a group may go further, under its dimension line, as long
// as half of it stays over where it was laid out.
constexpr int kFarReachX = 160, kFarStepX = 8;
// How far a caption's text may print inside its box.
constexpr int kTextInset = 1;
// The room a moved group keeps from the other fields.
constexpr int kGroupRoom = 2;

// The moves a group may make, nearest first; a step up or down weighs two
// sideways, as in the placement of the captions.
const std::vector<QPoint>& GroupMoves() {
  static const std::vector<QPoint> moves = [] {
    std::vector<QPoint> all;
    for (int d = kGroupStepX; d <= kGroupReachX; d += kGroupStepX) all.insert(all.end(), {{d, 0}, {-d, 0}});
    for (int d = kGroupReachX + kFarStepX; d <= kFarReachX; d += kFarStepX) all.insert(all.end(), {{d, 0}, {-d, 0}});
    for (int d = kGroupStepY; d <= kGroupReachY; d += kGroupStepY) all.insert(all.end(), {{0, -d}, {0, d}});
    for (int dx = kDiagonalStepX; dx <= kGroupReachX; dx += kDiagonalStepX)
      for (int dy = kDiagonalStepY; dy <= kGroupReachY; dy += kDiagonalStepY)
        all.insert(all.end(), {{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy}});
    std::stable_sort(all.begin(), all.end(), [](const QPoint& a, const QPoint& b) {
      return std::abs(a.x()) + 2 * std::abs(a.y()) < std::abs(b.x()) + 2 * std::abs(b.y());
    });
    return all;
  }();
  return moves;
}

QRect BoxOf(const CaptionToPlace& caption, const PlacedCaption& place) {
  return {place.at, caption.sizes[place.size]};
}

const std::vector<QPoint>& InkOf(const CaptionToPlace& caption, std::size_t print) {
  static const std::vector<QPoint> none;
  return print < caption.inks.size() ? caption.inks[print] : none;
}

// Which of the placed captions that name a field fail.
std::vector<bool> Failures(const std::vector<CaptionToPlace>& captions, const PictureObstacles& obstacles,
                           const std::vector<PlacedCaption>& places) {
  std::vector<bool> fails(captions.size());
  for (std::size_t i = 0; i < captions.size(); ++i) {
    if (!captions[i].field) continue;
    std::vector<QRect> others;
    for (std::size_t j = 0; j < captions.size(); ++j)
      if (j != i) others.push_back(BoxOf(captions[j], places[j]));
    fails[i] = CaptionFails(BoxOf(captions[i], places[i]), InkOf(captions[i], places[i].size), captions[i].field,
                            obstacles, others);
  }
  return fails;
}

}  // namespace

bool CaptionFails(const QRect& box, const std::vector<QPoint>& ink, const std::optional<QRect>& own,
                  const PictureObstacles& obstacles, const std::vector<QRect>& taken) {
  using namespace hv::roadpictures;
  if (!obstacles.area.contains(box)) return true;
  for (const QRect& other : taken)
    if (other.adjusted(-kCaptionSpacing, 0, kCaptionSpacing, 0).intersects(box)) return true;
  for (const QLineF& line : obstacles.lines)
    if (Covers(box, line)) return true;
  for (const QRectF& lamp : obstacles.boxes)
    if (lamp.intersects(QRectF(box).adjusted(1, 1, -1, -1))) return true;
  const QImage& drawing = obstacles.drawing;
  const auto drawn = [&drawing](const QPoint& p) {
    return drawing.rect().contains(p) && drawing.constScanLine(p.y())[p.x()] != 0;
  };
  if (!drawing.isNull()) {
    if (ink.empty()) {
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
          if (drawn({x, y})) return true;
    }
    for (const QPoint& p : ink)
      if (drawn(p + box.topLeft())) return true;
  }
  const double near = own ? Gap(box, *own) : std::numeric_limits<double>::infinity();
  if (own && near > kCaptionReach) return true;
  // The text prints a little inside its box: another field must stand
  // clearly further off than its own, not as near give or take that.
  for (const QRect& field : obstacles.fields)
    if (field.intersects(box) || (own && field != *own && Gap(box, field) <= near + kTextInset)) return true;
  return false;
}

namespace {

// Everything a placing depends on: the key of the placings kept.
QByteArray PlacingKey(const std::vector<CaptionToPlace>& captions, const PictureObstacles& obstacles,
                      const std::vector<std::optional<std::size_t>>& movable, const std::vector<QPoint>& first) {
  QByteArray key;
  QDataStream out(&key, QIODevice::WriteOnly);
  out << static_cast<quint64>(captions.size());
  for (const CaptionToPlace& c : captions) {
    out << static_cast<quint64>(c.sizes.size());
    for (const QSize& size : c.sizes) out << size;
    out << c.designed << c.field.has_value() << c.field.value_or(QRect()) << c.otherFieldMargin;
    out << static_cast<quint64>(c.inks.size());
    for (const std::vector<QPoint>& ink : c.inks) {
      out << static_cast<quint64>(ink.size());
      for (const QPoint& p : ink) out << p;
    }
  }
  out << obstacles.area << static_cast<quint64>(obstacles.fields.size());
  for (const QRect& field : obstacles.fields) out << field;
  out << static_cast<quint64>(obstacles.lines.size());
  for (const QLineF& line : obstacles.lines) out << line;
  out << static_cast<quint64>(obstacles.boxes.size());
  for (const QRectF& box : obstacles.boxes) out << box;
  out << static_cast<quint64>(obstacles.poles.size());
  for (const QLineF& pole : obstacles.poles) out << pole;
  out << static_cast<quint64>(obstacles.fieldParts.size());
  for (const std::vector<QRect>& parts : obstacles.fieldParts) {
    out << static_cast<quint64>(parts.size());
    for (const QRect& part : parts) out << part;
  }
  out << static_cast<quint64>(obstacles.fieldLines.size());
  for (const std::vector<QLineF>& lines : obstacles.fieldLines) {
    out << static_cast<quint64>(lines.size());
    for (const QLineF& line : lines) out << line;
  }
  const QImage& drawing = obstacles.drawing;
  out << drawing.size() << static_cast<qint32>(drawing.format());
  for (int y = 0; y < drawing.height(); ++y)
    out.writeRawData(reinterpret_cast<const char*>(drawing.constScanLine(y)),
                     static_cast<int>(drawing.bytesPerLine()));
  out << static_cast<quint64>(movable.size());
  for (const auto& group : movable) out << group.has_value() << static_cast<quint64>(group.value_or(0));
  out << static_cast<quint64>(first.size());
  for (const QPoint& move : first) out << move;
  return key;
}

// The drawing's pixels counted from the picture's corner: a box or a run
// of ink with nothing drawn under it passes at once.
class DrawnCounts {
 public:
  explicit DrawnCounts(const QImage& drawing)
      : width_(drawing.width() + 1), rect_(drawing.rect()),
        sums_(drawing.isNull() ? 0 : static_cast<std::size_t>(width_) * (drawing.height() + 1)) {
    for (int y = 0; y < drawing.height(); ++y)
      for (int x = 0; x < drawing.width(); ++x)
        sums_[At(x + 1, y + 1)] =
            sums_[At(x + 1, y)] + sums_[At(x, y + 1)] - sums_[At(x, y)] + (drawing.constScanLine(y)[x] != 0);
  }
  int In(QRect r) const {
    r &= rect_;
    if (r.isEmpty()) return 0;
    return sums_[At(r.right() + 1, r.bottom() + 1)] - sums_[At(r.right() + 1, r.top())] -
           sums_[At(r.left(), r.bottom() + 1)] + sums_[At(r.left(), r.top())];
  }

 private:
  std::size_t At(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  int width_;
  QRect rect_;
  std::vector<int> sums_;
};

// A print's ink as runs along its rows, and the rectangle round them.
struct InkRuns {
  std::vector<QRect> runs;
  QRect bounds;
};

InkRuns RunsOf(const std::vector<QPoint>& ink) {
  InkRuns out;
  for (const QPoint& p : ink) {
    if (!out.runs.empty() && out.runs.back().y() == p.y() && out.runs.back().right() + 1 == p.x())
      out.runs.back().setRight(p.x());
    else
      out.runs.emplace_back(p, QSize(1, 1));
    out.bounds |= QRect(p, QSize(1, 1));
  }
  return out;
}

// Whether some print of the caption has a place beside `own` where it does
// not fail (CaptionFails, with `taken` placed). A failing caption stands
// nowhere else than within reach of its field and off it, so every place
// the placement could give it is among these: where none is clear, no
// placing can clear it, and a move is refused without one. The rules are
// the same as CaptionFails's, the cheap ones first.
bool AnyClearPlace(const CaptionToPlace& caption, const std::vector<InkRuns>& inks, const QRect& own,
                   const PictureObstacles& obstacles, const std::vector<QRect>& taken, const DrawnCounts& drawn) {
  using namespace hv::roadpictures;
  const auto clear = [&](const QRect& box, const InkRuns* ink) {
    if (!obstacles.area.contains(box)) return false;
    for (const QRect& other : taken)
      if (other.adjusted(-kCaptionSpacing, 0, kCaptionSpacing, 0).intersects(box)) return false;
    if (!GapWithin(box, own, kCaptionReach)) return false;
    for (const QRectF& lamp : obstacles.boxes)
      if (lamp.intersects(QRectF(box).adjusted(1, 1, -1, -1))) return false;
    if (!ink || ink->runs.empty()) {
      if (drawn.In(box) > 0) return false;
    } else if (drawn.In(ink->bounds.translated(box.topLeft())) > 0) {
      for (const QRect& run : ink->runs)
        if (drawn.In(run.translated(box.topLeft())) > 0) return false;
    }
    const double near = Gap(box, own);
    for (const QRect& field : obstacles.fields)
      if (field.intersects(box) || (field != own && GapWithin(box, field, near + kTextInset))) return false;
    for (const QLineF& line : obstacles.lines)
      if (Covers(box, line)) return false;
    return true;
  };
  for (std::size_t s = 0; s < caption.sizes.size(); ++s) {
    const int w = caption.sizes[s].width(), h = caption.sizes[s].height();
    const InkRuns* ink = s < inks.size() ? &inks[s] : nullptr;
    for (int y = own.top() - h - kCaptionReach; y <= own.bottom() + 1 + kCaptionReach; ++y) {
      // Beside the field's rows only left and right of it are off it.
      const bool beside = y <= own.bottom() && y + h - 1 >= own.top();
      for (int x = own.left() - w - kCaptionReach; x <= own.right() + 1 + kCaptionReach; ++x) {
        if (beside && x == own.left() - w + 1) x = own.right() + 1;
        if (clear(QRect(x, y, w, h), ink)) return true;
      }
    }
  }
  return false;
}

}  // namespace

ClearedCaptions SearchCaptionsMovingGroups(std::vector<CaptionToPlace> captions, PictureObstacles obstacles,
                                           const std::vector<std::optional<std::size_t>>& movable,
                                           const std::vector<QPoint>& first) {
  using hv::roadpictures::PlaceCaptions;
  ClearedCaptions out{PlaceCaptions(captions, obstacles), std::vector<QPoint>(captions.size())};
  std::vector<bool> fails = Failures(captions, obstacles, out.places);
  // The captions that keep their places stand in every placing.
  std::vector<QRect> fixed;
  for (const CaptionToPlace& caption : captions)
    if (!caption.field) fixed.emplace_back(caption.designed, caption.sizes.front());
  std::optional<DrawnCounts> drawn;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    if (!fails[i] || i >= movable.size() || !movable[i] || !captions[i].field) continue;
    if (!drawn) drawn.emplace(obstacles.drawing);
    std::vector<InkRuns> inks;
    for (const std::vector<QPoint>& ink : captions[i].inks) inks.push_back(RunsOf(ink));
    const std::size_t group = *movable[i];
    const QRect home = obstacles.fields[group];
    const auto failing = std::count(fails.begin(), fails.end(), true);
    QSize widest;
    for (const QSize& size : captions[i].sizes) widest = widest.expandedTo(size);
    std::vector<QPoint> moves = GroupMoves();
    if (i < first.size() && !first[i].isNull()) moves.insert(moves.begin(), first[i]);
    for (const QPoint& move : moves) {
      // It keeps half its width over where it was laid out, beside its line.
      if (2 * std::abs(move.x()) > home.width()) continue;
      const QRect moved = home.translated(move);
      if (!obstacles.area.contains(moved)) continue;
      bool blocked = false;
      for (std::size_t f = 0; f < obstacles.fields.size() && !blocked; ++f)
        blocked = f != group && obstacles.fields[f].adjusted(-kGroupRoom, -kGroupRoom, kGroupRoom, kGroupRoom)
                                    .intersects(moved);
      for (const CaptionToPlace& fixed : captions)
        blocked = blocked || (!fixed.field && QRect(fixed.designed, fixed.sizes.front()).intersects(moved));
      // No field of the group hides a pole or a lamp, or the dimension line it
      // gives: a pole may pass between two of its fields.
      const hv::roadpictures::FieldObstacles sight{obstacles.area, obstacles.poles, obstacles.boxes, {}, {}};
      const std::vector<QRect> parts = group < obstacles.fieldParts.size() && !obstacles.fieldParts[group].empty()
                                           ? obstacles.fieldParts[group]
                                           : std::vector<QRect>{home};
      const std::vector<QLineF> none;
      const std::vector<QLineF>& own = group < obstacles.fieldLines.size() ? obstacles.fieldLines[group] : none;
      for (const QRect& part : parts)
        blocked = blocked || hv::roadpictures::HidesDrawing(part.translated(move), own, sight);
      if (blocked) continue;
      std::vector<CaptionToPlace> trial = captions;
      trial[i].field = moved;
      trial[i].designed += move;
      // Placed by the rule it is judged by: placed a pixel too near another
      // field, it would fail where the move gives it a clear place.
      trial[i].otherFieldMargin = std::max(trial[i].otherFieldMargin, kTextInset);
      PictureObstacles around = obstacles;
      around.fields[group] = moved;
      // The caption alone first, with only the lines it can reach: a move
      // that leaves it no clear place costs no placing of the others.
      PictureObstacles near = around;
      near.lines.clear();
      const QRectF reach = QRectF(moved.adjusted(-widest.width() - 4, -widest.height() - 4, widest.width() + 4,
                                                 widest.height() + 4));
      for (const QLineF& line : around.lines)
        if (QRectF(line.p1(), line.p2()).normalized().adjusted(-1, -1, 1, 1).intersects(reach))
          near.lines.push_back(line);
      if (!AnyClearPlace(trial[i], inks, moved, near, fixed, *drawn)) continue;
      const PlacedCaption alone = PlaceCaptions({trial[i]}, near).front();
      if (CaptionFails(BoxOf(trial[i], alone), InkOf(trial[i], alone.size), moved, near, {})) continue;
      std::vector<PlacedCaption> places = PlaceCaptions(trial, around);
      std::vector<bool> now = Failures(trial, around, places);
      if (now[i] || std::count(now.begin(), now.end(), true) >= failing) continue;
      captions = std::move(trial);
      obstacles = std::move(around);
      out.places = std::move(places);
      out.moves[i] = move;
      fails = std::move(now);
      break;
    }
  }
  return out;
}

ClearedCaptions PlaceCaptionsMovingGroups(std::vector<CaptionToPlace> captions, PictureObstacles obstacles,
                                          const std::vector<std::optional<std::size_t>>& movable,
                                          const std::vector<QPoint>& first) {
  // A road is placed again as its window shows, resizes and takes typing,
  // mostly on the same picture with the same captions; a caption that no
  // move clears costs the whole search each time. The last placings are
  // kept, their whole inputs compared, so that the same road answers at once.
  constexpr std::size_t kKept = 16;
  static std::deque<std::pair<QByteArray, ClearedCaptions>> kept;
  QByteArray key = PlacingKey(captions, obstacles, movable, first);
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if (it->first == key) {
      std::rotate(kept.begin(), it, it + 1);
      return kept.front().second;
    }
  ClearedCaptions placed = SearchCaptionsMovingGroups(std::move(captions), std::move(obstacles), movable, first);
  kept.emplace_front(std::move(key), placed);
  if (kept.size() > kKept) kept.pop_back();
  return placed;
}

std::optional<QPoint> ClearPlaceNear(QPoint designed, QSize size, const std::vector<QPoint>& ink, QSize reach,
                                     const PictureObstacles& obstacles, const std::vector<QRect>& taken) {
  std::vector<QPoint> steps;
  for (int dy = -reach.height(); dy <= reach.height(); ++dy)
    for (int dx = -reach.width(); dx <= reach.width(); ++dx) steps.emplace_back(dx, dy);
  std::stable_sort(steps.begin(), steps.end(), [](const QPoint& a, const QPoint& b) {
    return 2 * std::abs(a.x()) + std::abs(a.y()) < 2 * std::abs(b.x()) + std::abs(b.y());
  });
  for (const QPoint& step : steps)
    if (!CaptionFails(QRect(designed + step, size), ink, std::nullopt, obstacles, taken)) return designed + step;
  return std::nullopt;
}

std::optional<int> LaneCountForLines(const std::optional<double>& count) {
  if (!count) return std::nullopt;
  return static_cast<int>(std::clamp(*count, 0.0, 8.0));
}

std::optional<double> RoadWidthOf(const std::optional<double>& count, const std::optional<double>& lane) {
  if (!count || !lane) return std::nullopt;
  return *count * *lane;
}

}  // namespace varizove
