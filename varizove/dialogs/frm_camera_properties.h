// The camera dialog: colour, description, drawing scale and position of one
// camera, the position also picked in the design view.
#pragma once

#include <array>

#include "engine/geometry/camera.h"
#include "varizove/dialogs/field_controller.h"
#include "varizove/dialogs/object_dialog.h"

namespace hv::widgets {
class DecimalField;
}

namespace varizove {

class FrmCameraProperties : public ObjectDialogOf<hv::Camera> {
  Q_OBJECT

 public:
  explicit FrmCameraProperties(QWidget* owner = nullptr);

  // The position pick: X and Y take the picked point, Z stays.
  void PickStart();

  NumberFieldState txtScaleOfObject{{0, 100, 2, true}};
  std::array<NumberFieldState, 3> txtStart{NumberFieldState{{-1000000, 1000000, 3, true}},
                                           NumberFieldState{{-1000000, 1000000, 3, true}},
                                           NumberFieldState{{-1000000, 1000000, 3, true}}};
  QPushButton* cmdPickStart = nullptr;

 protected:
  void ReadFields(const hv::Camera& camera) override;
  void WriteFields(hv::Camera& copy) override;
};

// "ID_AddCamera2", "ID_PropertiesCamera" and the camera node's double click:
// the dialog on camera `id`, shown modally over `owner`.
int ShowCameraProperties(std::int32_t id, QWidget* owner = nullptr);

}  // namespace varizove
