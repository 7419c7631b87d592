// The obstruction dialog: type, general fields, and the geometry of a box
// (start point, three sizes, three angles) or of a curtain (a point list,
// open or closed, with a height), typed or picked in the design view. The
// window binds its fields to ObstructDialogModel and shows the sections of
// the model's type.
#pragma once

#include <array>
#include <memory>

#include "engine/project/obstruct.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/dialogs/obstruct_dialog_model.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace varizove {

class FrmObstructProperties : public ObjectDialogOf<hv::Obstruct> {
  Q_OBJECT

 public:
  explicit FrmObstructProperties(QWidget* owner = nullptr);
  ~FrmObstructProperties() override;

  // The model's type shown: tooltip of "Pick +", sections, help numbers.
  void TypeChanged(int type);

  void PickStart();
  // A box's window, or a curtain's polyline.
  void PickPlus();
  // A curtain's polyline taken from the drawing.
  void Select();
  // The box's rotation turned in the design view.
  void PickAngle();

  QComboBox* cboType = nullptr;
  QCheckBox* chkEnabled = nullptr;
  ObstructDialogModel& Model() { return model_; }

  QLabel* lblTitleStart = nullptr;
  QPushButton* cmdPickStart = nullptr;
  QPushButton* cmdPickPlus = nullptr;
  QPushButton* cmdPickAngle = nullptr;
  QPushButton* cmdSelect = nullptr;
  std::array<QWidget*, 3> txtStartField{};
  std::array<QWidget*, 3> txtSizeField{};
  // The geometry as a whole, the Z row, the box's sizes and angles, the
  // curtain's list block.
  QWidget* secGeometry = nullptr;
  QWidget* secZ = nullptr;
  QWidget* secSize = nullptr;
  QWidget* secOrientation = nullptr;
  QWidget* secCurtain = nullptr;
  std::unique_ptr<PointListView> lstPoints;

 protected:
  void ReadFields(const hv::Obstruct& obstruct) override { model_.Read(obstruct); }
  void WriteFields(hv::Obstruct& copy) override { model_.WriteFields(copy); }
  // A box without a size: its first size field; a curtain with too few
  // points: their list.
  QWidget* RefusedField(const hv::Status& status) override;

 private:
  ObstructDialogModel model_;
};

// "ID_AddObstruct2", "ID_PropertiesObstruct" and the obstruction node's double
// click: the dialog on obstruction `id`, shown modally over `owner`.
int ShowObstructProperties(std::int32_t id, QWidget* owner = nullptr);

}  // namespace varizove
