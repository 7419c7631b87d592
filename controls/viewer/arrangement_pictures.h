// The 48 arrangement pictures: perspective sketches of a road along its
// axis, drawn on demand so that the lane lines and texts of the arrangement
// drawing fall on their carriageways and dimension lines.
#pragma once

#include <QImage>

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

// The scene of a picture number; empty for a number that is no picture.
std::optional<PictureScene> SceneOfPicture(int number);

// Every picture number, ascending.
std::vector<int> ArrangementPictureNumbers();

// The picture of that number (cached after the first call); a null image for
// a number that is no picture.
QImage ArrangementPicture(int number);

}  // namespace hv::standardviewer
