// The road pictures of both standard-road assistants: the road ahead with the
// poles of one arrangement and yellow dimension lines that end next to the
// input fields the assistants place over the picture. Drawn by code at first
// use on the viewer's road painter, with the geometry of the 285-pixel picture
// box the run-time lane lines are measured from.
#pragma once

#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <vector>

#include "base/status.h"
#include "engine/standards/standard_project.h"

namespace hv::roadpictures {

// Size of the road scene of every picture; the lane lines follow from it,
// and the field anchors below are in its pixels.
constexpr int kRoadPictureWidth = 482;
constexpr int kRoadPictureHeight = 285;
// The poles stand this much further from the kerb than in the viewer's
// arrangement pictures, their arms as much longer so that the lamps keep
// their places: the setback's field and its caption stand between the pole
// and the road's edge, 80 pixels apart, which the longer languages need.
constexpr int kPictureSetbackRoom = 24;
// The picture shows the scene with this much room on each side: the
// mounting height's fields (the search's two of its three) and their
// caption stand between the picture's edge and the pole, off the pole and
// at their own print, where the scene alone leaves too little for the
// longer languages. A field at scene x shows at x + kRoadPictureRoom.
constexpr int kRoadPictureRoom = 80 + kPictureSetbackRoom;
constexpr int kRoadPictureShownWidth = kRoadPictureWidth + 2 * kRoadPictureRoom;

// What the road of a picture is.
enum class RoadView {
  Carriageway,    // lane lines are drawn over it at run time (luminance calculated)
  BetweenKerbs,   // the road between two kerbs, no lane area
  ShoulderLeft,   // a carriageway with a hard shoulder on its left
  ShoulderRight,  // ... on its right
};

// The side of the central reserve, and so of the second carriageway.
enum class ReserveSide { None, Right, Left };

// Rows and places of the scene that fields are placed against: the row of
// the setback and overhang lines, the road's near edge, and where the
// spacing line meets it on either side of the road.
constexpr int kHorizontalRowY = 148;
constexpr int kNearEdgeY = kRoadPictureHeight * 8 / 10 + 15;
constexpr int kSpacingLineLeft = 12;
constexpr int kSpacingLineRight = 470;
// A guide line stops this far before the field it points at.
constexpr int kLeaderGap = 2;

// The near pole on the road's outer edge, left or right (scene x).
double OuterPoleX(bool left);

// What a picture shows.
struct RoadPictureContents {
  hvArrangement arrangement = hvUndefined;
  RoadView view = RoadView::Carriageway;
  ReserveSide reserve = ReserveSide::None;
  bool setLeft = false;   // luminaire and mounting fields of the left side set
  bool setRight = false;  // ... of the right side set
};

// Every picture id, ascending.
std::vector<int> RoadPictureIds();

// What the picture of an id shows; E_INVALIDARG for an id that is no picture.
[[nodiscard]] Result<RoadPictureContents> RoadPictureRecord(int id);

// The colours of a picture's plain grounds: sky, ground and the road's
// surfaces. A caption's text may ink only these, whatever else the picture
// draws (edges, guides, arrowheads, poles, arms, lamps, lane lines).
std::vector<QRgb> RoadPictureGrounds();

// The picture of an id, drawn at first use and kept (later calls give the same
// image); E_INVALIDARG for an id that is no picture.
[[nodiscard]] Result<QImage> RoadPicture(int id);

// Field positions over the picture (x in picture pixels) that the dimension
// lines point at; the assistants place their fields from the same numbers.
struct SideSetAnchors {
  int setback, overhang, height, inclination;
  int spacing;  // the spacing field goes to the other side of the road
};

struct RoadRowAnchors {
  int laneRow;       // the lane count; lane width at + 58, road width at + 120
  int hardShoulder;  // the hard-shoulder field
};

struct RoadFieldAnchors {
  // The left set's height at the shown picture's left edge, in the room before the scene.
  static constexpr SideSetAnchors kSetLeft{68, 182, 10 - kRoadPictureRoom, 182, 370};
  static constexpr SideSetAnchors kSetRight{376, 258, 430 + kPictureSetbackRoom, 253, 67};
  // The central-reserve field, on the side of the reserve.
  static constexpr int kCentralRight = 407;
  static constexpr int kCentralLeft = 34;
  // The lane row: as designed (and the road-width row without a lane count),
  // and its places with luminance and without a hard shoulder.
  static constexpr int kLaneRowDesigned = 163;
  static constexpr int kLaneRowWithoutReserve = 155;
  static constexpr int kLaneRowWithReserve = 160;
  // BS10's road, with its hard shoulder on the left (its label 2 pixels left
  // of the field in the first assistant).
  static constexpr RoadRowAnchors kBS10Road{190, 120};
  // Luminance with a hard shoulder: the row of an arrangement and driving side.
  static RoadRowAnchors WithHardShoulder(hvArrangement arrangement, bool leftHand);
};

// The dimension lines of a picture, apart from the painting.
enum class DimensionGroup {
  Height,
  Setback,
  Overhang,
  Inclination,
  Spacing,
  Lanes,
  HardShoulder,
  CentralReserve
};

struct DimensionMark {
  enum Kind {
    Measure,    // the dimension: arrowheads at both ends, or the luminaire's axis of an inclination
    Leader,     // a plain line on to the field (for an inclination, the level line)
    Extension,  // dashed, from what is measured to the dimension
  };
  DimensionGroup group;
  Kind kind;
  QLineF line;
};

// The inclination's angle mark at a luminaire (degrees, counter-clockwise from
// the x axis as QPainter counts them).
struct DimensionArc {
  QPointF centre;
  double radius, startDegrees, spanDegrees;
};

struct RoadPictureLayout {
  std::vector<DimensionMark> marks;
  std::vector<DimensionArc> arcs;
};

// In the scene's pixels.
RoadPictureLayout LayOutRoadPicture(const RoadPictureContents& contents);

// The dimension lines of `group` (their measures: between arrowheads, or an
// inclination's axis), in the shown picture's pixels.
std::vector<QLineF> DimensionLines(const RoadPictureContents& contents, DimensionGroup group);

// What a picture draws that a caption over it must leave clear: every
// dimension line, extension and angle mark (the arcs as short chords), the
// nearest poles with their arms, and their lamps; in the shown picture's
// pixels.
struct DrawnShapes {
  std::vector<QLineF> lines;
  std::vector<QRectF> boxes;
  std::vector<QLineF> poles;  // the near poles and their arms, among `lines` too
};
DrawnShapes ShapesOfRoadPicture(const RoadPictureContents& contents);

}  // namespace hv::roadpictures
