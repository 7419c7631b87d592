// The camera dialog: colour, description, drawing scale and position of one
// camera, the position also picked in the design view. The window binds its
// fields to CameraDialogModel, which reads, writes and picks them.
#pragma once

#include "engine/geometry/camera.h"
#include "varizove/dialogs/camera_dialog_model.h"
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

  CameraDialogModel& Model() { return model_; }

  QPushButton* cmdPickStart = nullptr;

 protected:
  void ReadFields(const hv::Camera& camera) override { model_.Read(camera); }
  void WriteFields(hv::Camera& copy) override { model_.WriteFields(copy); }

 private:
  CameraDialogModel model_;
};

// "ID_AddCamera2", "ID_PropertiesCamera" and the camera node's double click:
// the dialog on camera `id`, shown modally over `owner`.
int ShowCameraProperties(std::int32_t id, QWidget* owner = nullptr);

}  // namespace varizove
