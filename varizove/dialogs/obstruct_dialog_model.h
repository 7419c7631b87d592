// The logic of the obstruction dialog without widgets: the type and the
// Activated box, the box's start point, sizes and angles, the curtain's point
// list and height, reading an obstruction into them, writing them back by
// type, and the picks. The description and the colour are the dialog
// frame's. The window binds to it; tests drive it.
#pragma once

#include <array>
#include <functional>

#include "varizove/dialogs/field_controller.h"
#include "varizove/dialogs/point_list.h"

namespace hv {
class Obstruct;
}

namespace varizove {

class ObstructDialogModel {
 public:
  ObstructDialogModel();
  ObstructDialogModel(const ObstructDialogModel&) = delete;
  ObstructDialogModel& operator=(const ObstructDialogModel&) = delete;

  // The type list's index, the engine's type code; none until read.
  ListState cboType;
  CheckState chkEnabled;
  // X, Y, Z; for a curtain X and Y are the point being edited.
  std::array<NumberFieldState, 3> txtStart{NumberFieldState{mdlGlobal::Quantity::Position},
                                           NumberFieldState{mdlGlobal::Quantity::Position},
                                           NumberFieldState{mdlGlobal::Quantity::Position}};
  std::array<NumberFieldState, 3> txtSize{NumberFieldState{mdlGlobal::Quantity::Size}, NumberFieldState{mdlGlobal::Quantity::Size},
                                          NumberFieldState{mdlGlobal::Quantity::Size}};
  // Rotation, Tilt, Banking.
  std::array<NumberFieldState, 3> txtOrientation{NumberFieldState{mdlGlobal::Quantity::Angle},
                                                 NumberFieldState{mdlGlobal::Quantity::Angle},
                                                 NumberFieldState{mdlGlobal::Quantity::Angle}};
  NumberFieldState txtHeight{mdlGlobal::Quantity::Size};
  PointList points{txtStart[0], txtStart[1], true};

  // The chosen type; Undefined while none is.
  int Type() const;
  // Runs after the type changed, by the user or by a read.
  std::function<void()> typeChanged;

  void Read(const hv::Obstruct& obstruct);
  // The type and Activated, then the fields of the type; throws a
  // StatusError on a refused engine write or an entry that is no number.
  void WriteFields(hv::Obstruct& copy) const;

  // ---- the picks, by the type chosen ----
  bool PickStart();
  // A box's window, or a curtain's polyline.
  bool PickPlus();
  // A curtain's polyline taken from the drawing.
  bool Select();
  // The box's rotation turned in the design view.
  bool PickAngle();
};

}  // namespace varizove
