// The logic of the shape dialog without widgets: the type and the Filled box,
// the fields the types share (a line's two points, a rectangle's corner,
// sizes and rotation, a circle's centre and radius, a polyline's point list),
// the lower bound each type gives the sizes, Filled closing a polyline,
// reading a shape, writing it back by type, and the picks. The fields belong
// to no type: a change of type keeps them. The description and the colour
// are the dialog frame's. The window binds to it; tests drive it.
#pragma once

#include <array>
#include <functional>

#include "varizove/dialogs/field_controller.h"
#include "varizove/dialogs/point_list.h"

namespace hv {
class Shape;
}

namespace varizove {

class ShapeDialogModel {
 public:
  ShapeDialogModel();
  ShapeDialogModel(const ShapeDialogModel&) = delete;
  ShapeDialogModel& operator=(const ShapeDialogModel&) = delete;

  // The type list's index, the engine's type code; none until read.
  ListState cboType;
  // Checking it closes a polyline that may be closed.
  CheckState chkFilled;
  std::array<NumberFieldState, 2> txtStart{NumberFieldState{mdlGlobal::Quantity::Position},
                                           NumberFieldState{mdlGlobal::Quantity::Position}};
  // Held with the widest bounds; the size fields take SizeMinimum.
  std::array<NumberFieldState, 2> txtSize{NumberFieldState{mdlGlobal::Quantity::Position},
                                          NumberFieldState{mdlGlobal::Quantity::Position}};
  NumberFieldState txtOrientation{mdlGlobal::Quantity::Angle};
  PointList points{txtStart[0], txtStart[1], true};

  // The chosen type; Undefined while none is.
  int Type() const;
  // The lower bound the size field `i` takes from the user: a line's end
  // point may be anywhere, a size or a radius is not negative. A type without
  // the field leaves its bound as it was.
  double SizeMinimum(int i) const { return sizeMinimum_[i]; }
  // Runs after the type changed and the bounds followed it, by the user or by
  // a read.
  std::function<void()> typeChanged;

  void Read(const hv::Shape& shape);
  // Filled and the type, then the fields of the type; throws a StatusError on
  // a refused engine write or an entry that is no number.
  void WriteFields(hv::Shape& copy) const;

  // ---- the picks, by the type chosen ----
  bool PickStart();
  // A line's two points, a rectangle's window, a circle, or a polyline.
  bool PickPlus();
  // A polyline taken from the drawing.
  bool Select();
  bool PickAngle();

 private:
  void TypeClicked();
  void FilledClicked();

  std::array<double, 2> sizeMinimum_{0, 0};
};

}  // namespace varizove
