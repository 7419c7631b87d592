// The mask dialog: the general fields and two boundary blocks, the external
// and the internal outline, each undefined, a rectangle, a circle or a closed
// polyline. One handler serves the same control of both blocks, given the
// block number.
#pragma once

#include <array>
#include <memory>

#include "engine/project/boundary.h"
#include "engine/project/mask.h"
#include "varizove/dialogs/field_controller.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/dialogs/point_list.h"

class QCheckBox;
class QComboBox;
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
  // The three heights of the window: the external type row only, the
  // external block with the internal type row, both blocks.
  enum class Layout { ExternalRow, InternalRow, BothBlocks };

  explicit FrmMaskProperties(QWidget* owner = nullptr);
  ~FrmMaskProperties() override;

  // cboType_Click of block `b`.
  void TypeChanged(int b);

  void PickStart(int b);
  void PickPlus(int b);
  void Select(int b);
  void PickAngle(int b);

  Layout CurrentLayout() const { return layout_; }
  QString PictureKey() const { return pictureKey_; }

  QCheckBox* chkEnabled = nullptr;
  std::array<QComboBox*, 2> cboType{};
  // X and Y of block b at 2b and 2b + 1; a rectangle's sizes or a circle's
  // radius at 2b (and 2b + 1).
  std::array<NumberFieldState, 4> txtStart{
      NumberFieldState{{-1000000, 1000000, 3, true}}, NumberFieldState{{-1000000, 1000000, 3, true}},
      NumberFieldState{{-1000000, 1000000, 3, true}}, NumberFieldState{{-1000000, 1000000, 3, true}}};
  std::array<NumberFieldState, 4> txtSize{NumberFieldState{{0, 1000000, 3, true}}, NumberFieldState{{0, 1000000, 3, true}},
                                          NumberFieldState{{0, 1000000, 3, true}}, NumberFieldState{{0, 1000000, 3, true}}};
  std::array<NumberFieldState, 2> txtOrientation{NumberFieldState{{-360, 360, 3, true}},
                                                 NumberFieldState{{-360, 360, 3, true}}};
  std::array<PointList, 2> points{PointList{txtStart[0], txtStart[1], false}, PointList{txtStart[2], txtStart[3], false}};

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
  void ReadFields(const hv::Mask& mask) override;
  void WriteFields(hv::Mask& copy) override;

 private:
  void BuildBlock(int b);
  void ArrangeSections(int b, int type);
  void ShowBoundarySections(int b, bool shown, int type);
  void SetHelpContexts(int b, int type);
  int SelectedType(int b) const;
  void ReadBoundary(int b, const hv::Boundary& boundary);
  void WriteBoundary(int b, hv::Boundary& boundary);

  Layout layout_ = Layout::ExternalRow;
  QString pictureKey_;
};

// "ID_AddMask2", "ID_PropertiesMask" and the mask node's double click: the
// dialog on mask `id`, shown modally over `owner`.
int ShowMaskProperties(std::int32_t id, QWidget* owner = nullptr);

}  // namespace varizove
