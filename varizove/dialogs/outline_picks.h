// The picks the camera and outline dialogs' models share. Each writes its
// fields only when the pick succeeded, as the fields take a picked value
// (three decimals, a difference as the single it is), and answers whether it
// did.
#pragma once

#include "varizove/dialogs/field_controller.h"

namespace varizove {

class PointList;

// A point: X and Y take it, any Z field stays.
bool PickStartInto(NumberFieldState& x, NumberFieldState& y);
// A window: its lower-left corner and its two sizes.
bool PickRectangleInto(NumberFieldState& x, NumberFieldState& y, NumberFieldState& sizeX, NumberFieldState& sizeY);
// A circle: its centre and radius.
bool PickCircleInto(NumberFieldState& x, NumberFieldState& y, NumberFieldState& radius);
// A polyline picked point by point, or one taken from the drawing; its
// vertices replace the list's entries.
bool PickPolylineInto(PointList& points, bool closed);
bool SelectPolylineInto(PointList& points, bool closed);
// The rotation of the rectangle at (x, y, z) with the fields' sizes, turned
// in the design view.
bool PickRotationInto(const NumberFieldState& x, const NumberFieldState& y, float z, const NumberFieldState& sizeX,
                      const NumberFieldState& sizeY, NumberFieldState& rotation);

}  // namespace varizove
