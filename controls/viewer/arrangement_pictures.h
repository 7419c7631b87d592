// The 48 arrangement pictures: perspective sketches of a road along its
// axis, drawn on demand so that the lane lines and texts of the arrangement
// drawing fall on their carriageways and dimension lines. The road and pole
// painter is shared with the assistants' road pictures, which show the same
// scenes with dimension lines of their own in a taller picture box.
#pragma once

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QPainter>
#include <QPointF>

#include <functional>
#include <optional>
#include <vector>

#include "controls/viewer/standard_view_source.h"

namespace hv::standardviewer {

// Size of every picture, in pixels (two rows more than the surface shows).
constexpr int kPictureWidth = 482;
constexpr int kPictureHeight = 285;

enum class RoadKind {
  Plain,      // carriageways only
  Footways,   // lighter footway strips along the outer edges (BS3, CEN 2004 without luminance)
  Emergency,  // an emergency lane inside the carriageway
};

// What one picture shows.
struct PictureScene {
  hvArrangement arrangement = hvUndefined;
  bool drivesOnLeft = false;  // places the central reserve and the emergency lane
  RoadKind kind = RoadKind::Plain;
};

// Lengths across the road at the near edge, in picture pixels.
constexpr double kCarriagewayLeft = 114;
constexpr double kCarriagewayRight = 368;
constexpr double kPoleSetback = 56;  // outer poles stand this far outside the kerb
constexpr double kPoleTop = 66;      // heights of the near pole's top and lamps
constexpr double kLampY = 70;
constexpr double kArm = 145;
constexpr double kTwinArm = 125;

// Where the lines of a picture meet: every line along the road runs to the
// vanishing point, and the near edge of the road lies where the lane lines
// end. Both follow the height of the surface the lane lines are drawn on, so a
// picture shown in a taller box is drawn for that box.
struct RoadGeometry {
  double vanishX = 0, vanishY = 0, nearY = 0;
  // How far the outer poles stand outside the kerb, and their arms' length.
  double poleSetback = kPoleSetback, arm = kArm;
  // The depth of the farthest pole drawn: the texts near the vanishing point stay clear.
  double farthestPole = 0.3;
  static RoadGeometry OfSurface(double width, double height);
  // A point of the upright plane through the near edge, seen at depth t (1 at
  // the near edge, toward 0 far away).
  QPointF At(double x, double y, double t) const;
};

// Where the road's parts lie at the near edge for a scene.
struct RoadPlan {
  bool reserve = false;
  double reserveLeft = 0, reserveRight = 0;  // central reserve
  double secondLeft = 0, secondRight = 0;    // second carriageway
  double lanesLeft = kCarriagewayLeft, lanesRight = kCarriagewayRight;
  double shoulderLeft = 0, shoulderRight = 0;
};
RoadPlan PlanOf(const PictureScene& scene);

// Depth of the k-th pole along the road (k = 0 the nearest); one spacing
// halves the scale.
double PoleDepth(double k);

// Draws the road and the poles of a scene; the dimension lines are the
// caller's. underPoles draws what lies over the road and under the poles.
void PaintRoadAndPoles(QPainter& p, const PictureScene& scene, const RoadGeometry& g,
                       const std::function<void()>& underPoles = {});

// The colours the road's surfaces are filled with (carriageways, central
// reserve, footways, hard shoulder): what is not one of them, or the ground
// and sky round the road, is an edge, a pole, an arm or a lamp.
std::vector<QColor> RoadSurfaceColours();

// What the nearest poles of a scene draw: the poles and their arms as
// lines, the lamps' housings as rectangles; the farther poles are drawn
// light enough for texts over them.
struct NearLuminaires {
  std::vector<QLineF> lines;
  std::vector<QRectF> lamps;
};
NearLuminaires NearLuminairesOf(const PictureScene& scene, const RoadGeometry& g);

// The scene of a picture number; empty for a number that is no picture.
std::optional<PictureScene> SceneOfPicture(int number);

// Every picture number, ascending.
std::vector<int> ArrangementPictureNumbers();

// The picture of that number (cached after the first call); a null image for
// a number that is no picture.
QImage ArrangementPicture(int number);

}  // namespace hv::standardviewer
