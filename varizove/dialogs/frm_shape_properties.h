// The shape dialog: colour, description, the filled flag and the type of a
// drawing shape, with the geometry of that type: a line's two points, a
// rectangle's corner, sizes and rotation, a circle's centre and radius, or a
// polyline's point list. The window binds its fields to ShapeDialogModel and
// shows the sections, captions and bounds of the model's type.
#pragma once

#include <array>
#include <memory>

#include "engine/project/shape.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/dialogs/shape_dialog_model.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace hv::widgets {
class DecimalField;
}

namespace varizove {

class FrmShapeProperties : public ObjectDialogOf<hv::Shape> {
  Q_OBJECT

 public:
  explicit FrmShapeProperties(QWidget* owner = nullptr);
  ~FrmShapeProperties() override;

  // The model's type shown: sections, captions, the sizes' bounds, then help
  // numbers.
  void TypeChanged(int type);

  void PickStart();
  void PickPlus();
  void Select();
  void PickAngle();

  // The lower bound the size field `i` now takes from the user.
  double SizeMinimum(int i) const { return model_.SizeMinimum(i); }
  ShapeDialogModel& Model() { return model_; }

  QComboBox* cboType = nullptr;
  QCheckBox* chkFilled = nullptr;
  QWidget* secGeometry = nullptr;
  QWidget* secSize = nullptr;
  QWidget* secSecondSize = nullptr;
  QWidget* secOrientation = nullptr;
  QWidget* secPoints = nullptr;
  QLabel* lblTitleStart = nullptr;
  QLabel* lblTitleSize = nullptr;
  std::array<QLabel*, 2> lblSize{};
  std::array<QWidget*, 2> txtStartField{};
  std::array<hv::widgets::DecimalField*, 2> txtSizeField{};
  QPushButton* cmdPickStart = nullptr;
  QPushButton* cmdPickPlus = nullptr;
  QPushButton* cmdPickAngle = nullptr;
  QPushButton* cmdSelect = nullptr;
  std::unique_ptr<PointListView> lstPoints;

 protected:
  void ReadFields(const hv::Shape& shape) override { model_.Read(shape); }
  void WriteFields(hv::Shape& copy) override { model_.WriteFields(copy); }
  // A size or a radius too small: its field; too few points: their list.
  QWidget* RefusedField(const hv::Status& status) override;

 private:
  void ShowSizeMinimums();
  void SetHelpContexts(int type);

  ShapeDialogModel model_;
};

// "ID_AddShape2", "ID_PropertiesShape" and the shape node's double click: the
// dialog on shape `id`, shown modally over `owner`.
int ShowShapeProperties(std::int32_t id, QWidget* owner = nullptr);

}  // namespace varizove
