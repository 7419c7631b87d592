// The shape dialog: colour, description, the filled flag and the type of a
// drawing shape, with the geometry of that type: a line's two points, a
// rectangle's corner, sizes and rotation, a circle's centre and radius, or a
// polyline's point list. The fields belong to no type: a change of type only
// shows, hides and relabels them.
#pragma once

#include <array>
#include <memory>

#include "engine/project/shape.h"
#include "varizove/dialogs/field_controller.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/dialogs/point_list.h"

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

  // cboType_Click: sections, captions, minimums, then help numbers.
  void TypeChanged(int type);
  // chkFilled_Click: checking Filled closes a polyline that may be closed.
  void FilledChanged(bool checked);

  void PickStart();
  void PickPlus();
  void Select();
  void PickAngle();

  // The lower bound the size field `i` now takes from the user.
  double SizeMinimum(int i) const { return sizeMinimum_[i]; }

  QComboBox* cboType = nullptr;
  QCheckBox* chkFilled = nullptr;
  std::array<NumberFieldState, 2> txtStart{NumberFieldState{{-1000000, 1000000, 3, true}},
                                           NumberFieldState{{-1000000, 1000000, 3, true}}};
  // Held with the widest bounds; the widgets take the type's minimum.
  std::array<NumberFieldState, 2> txtSize{NumberFieldState{{-1000000, 1000000, 3, true}},
                                          NumberFieldState{{-1000000, 1000000, 3, true}}};
  NumberFieldState txtOrientation{{-360, 360, 3, true}};
  PointList points{txtStart[0], txtStart[1], true};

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
  void ReadFields(const hv::Shape& shape) override;
  void WriteFields(hv::Shape& copy) override;

 private:
  void SetSizeMinimum(int i, double minimum);
  void SetHelpContexts(int type);

  std::array<double, 2> sizeMinimum_{0, 0};
};

// "ID_AddShape2", "ID_PropertiesShape" and the shape node's double click: the
// dialog on shape `id`, shown modally over `owner`.
int ShowShapeProperties(std::int32_t id, QWidget* owner = nullptr);

}  // namespace varizove
