// The logic of the camera dialog without widgets: the drawing scale and the
// position, read from a camera, written back and picked. The description and
// the colour are the dialog frame's. The window binds to it; tests drive it.
#pragma once

#include <array>

#include "varizove/dialogs/field_controller.h"

namespace hv {
class Camera;
}

namespace varizove {

class CameraDialogModel {
 public:
  CameraDialogModel() = default;
  CameraDialogModel(const CameraDialogModel&) = delete;
  CameraDialogModel& operator=(const CameraDialogModel&) = delete;

  // The engine takes a scale above 0 only: the field refuses 0 and an empty text by its caption.
  NumberFieldState txtScaleOfObject{mdlGlobal::Quantity::Scale};
  std::array<NumberFieldState, 3> txtStart{NumberFieldState{mdlGlobal::Quantity::Position},
                                           NumberFieldState{mdlGlobal::Quantity::Position},
                                           NumberFieldState{mdlGlobal::Quantity::Position}};

  void Read(const hv::Camera& camera);
  // Throws a StatusError on a refused engine write.
  void WriteFields(hv::Camera& copy) const;
  // X and Y take the picked point, Z stays.
  bool PickStart();
};

}  // namespace varizove
