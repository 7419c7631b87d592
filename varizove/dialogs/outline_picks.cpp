/*
 * Turns the results of the drawing picks into field entries. Each function lets the pick fill
 * locals and returns before its first write when the pick fails, so a failed pick leaves no half
 * result behind. PickRotationInto alone also reads fields, as the rectangle to turn.
 */
#include "varizove/dialogs/outline_picks.h"

#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/point_list.h"
#include "varizove/services/picking.h"

namespace varizove {

bool PickStartInto(NumberFieldState& x, NumberFieldState& y) {
  float px = 0, py = 0, pz = 0;
  if (!mdlGlobal::PickPoint(px, py, pz, true)) return false;
  x.Write(Decimals3(px));
  y.Write(Decimals3(py));
  return true;
}

bool PickRectangleInto(NumberFieldState& x, NumberFieldState& y, NumberFieldState& sizeX, NumberFieldState& sizeY) {
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  if (!mdlGlobal::PickWindow(xmin, ymin, xmax, ymax, true)) return false;
  x.Write(Decimals3(xmin));
  y.Write(Decimals3(ymin));
  // The size comes from the raw corners, not the rounded ones: from 0.0004 to 1.0006, X takes 0
  // and the size is about 1.0002, not 1.001.
  sizeX.Write(SingleValue(xmax - xmin));
  sizeY.Write(SingleValue(ymax - ymin));
  return true;
}

bool PickCircleInto(NumberFieldState& x, NumberFieldState& y, NumberFieldState& radius) {
  float cx = 0, cy = 0, r = 0;
  if (!mdlGlobal::PickCircle(cx, cy, r, true)) return false;
  x.Write(Decimals3(cx));
  y.Write(Decimals3(cy));
  radius.Write(Decimals3(r));
  return true;
}

bool PickPolylineInto(PointList& points, bool closed) {
  mdlGlobal::PointArray picked;
  if (!mdlGlobal::PickPolyline(picked, closed, true)) return false;
  points.Replace(picked);
  return true;
}

bool SelectPolylineInto(PointList& points, bool closed) {
  mdlGlobal::PointArray picked;
  if (!mdlGlobal::SelectPolyline(picked, closed, true)) return false;
  points.Replace(picked);
  return true;
}

bool PickRotationInto(const NumberFieldState& x, const NumberFieldState& y, float z, const NumberFieldState& sizeX,
                      const NumberFieldState& sizeY, NumberFieldState& rotation) {
  float angle = 0;
  // The present rotation is not handed over; angle goes in as 0.
  if (!mdlGlobal::PickOrientation(Single(x), Single(y), z, Single(sizeX), Single(sizeY), angle, true)) return false;
  rotation.Write(Decimals3(angle));
  return true;
}

}  // namespace varizove
