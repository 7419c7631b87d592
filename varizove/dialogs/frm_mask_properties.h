// The mask dialog: the general fields and two boundary blocks, the external
// and the internal outline, each undefined, a rectangle, a circle or a closed
// polyline. One handler serves the same control of both blocks, given the
// block number. The window binds its fields to MaskDialogModel and shows the
// sections of the model's types.
#pragma once

#include <array>
#include <memory>

#include "engine/project/mask.h"
#include "varizove/dialogs/mask_dialog_model.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/dialogs/point_list.h"

class QCheckBox;
class QComboBox;
class QBoxLayout;
class QLabel;
class QPixmap;

namespace varizove {

// The picture of a mask by its two-letter key, the external and the internal
// type: "U" undefined, "R" rectangle, "C" circle, "P" polyline ("UU", "RU",
// "RC", ...).
QPixmap MaskPicture(const QString& key);

class FrmMaskProperties : public ObjectDialogOf<hv::Mask> {
  Q_OBJECT

 public:
  using Layout = MaskLayout;

  explicit FrmMaskProperties(QWidget* owner = nullptr);
  ~FrmMaskProperties() override;

  // The model's type of block `b` shown.
  void TypeChanged(int b);

  void PickStart(int b);
  void PickPlus(int b);
  void Select(int b);
  void PickAngle(int b);

  Layout CurrentLayout() const { return model_.Layout(); }
  QString PictureKey() const { return model_.PictureKey(); }
  MaskDialogModel& Model() { return model_; }

  QCheckBox* chkEnabled = nullptr;
  std::array<QComboBox*, 2> cboType{};
  // The widgets of one block.
  struct Block {
    QWidget* header = nullptr;  // title, rule, type label and list
    QWidget* geometry = nullptr;
    QWidget* secSize = nullptr;
    QWidget* secSecondSize = nullptr;
    QWidget* secOrientation = nullptr;
    QWidget* secPoints = nullptr;
    QLabel* lblTitleStart = nullptr;
    QLabel* lblSize0 = nullptr;
    QLabel* imgMask = nullptr;
    std::array<QWidget*, 2> startFields{};
    std::array<QWidget*, 2> sizeFields{};
    QPushButton* cmdPickStart = nullptr;
    QPushButton* cmdPickPlus = nullptr;
    QPushButton* cmdPickAngle = nullptr;
    QPushButton* cmdSelect = nullptr;
    std::unique_ptr<PointListView> lstPoints;
  };
  std::array<Block, 2> blocks;

 protected:
  void ReadFields(const hv::Mask& mask) override { model_.Read(mask); }
  void WriteFields(hv::Mask& copy) override { model_.WriteFields(copy); }
  // The field of the first boundary the engine refuses: a size or a radius
  // too small, or a polyline with too few points.
  QWidget* RefusedField(const hv::Status& status) override;

 private:
  void BuildBlock(int b);
  void ShowBoundarySections(int b, bool shown, int type);
  void SetHelpContexts(int b, int type);

  MaskDialogModel model_;
  // The two boundaries, side by side where the screen is wide enough.
  QBoxLayout* columns_ = nullptr;
};

// "ID_AddMask2", "ID_PropertiesMask" and the mask node's double click: the
// dialog on mask `id`, shown modally over `owner`.
int ShowMaskProperties(std::int32_t id, QWidget* owner = nullptr);

}  // namespace varizove
