// The grid dialog's window: its sections over the grid dialog model, the
// frame's write-back, and the picks and the directions dialog through the
// frame's pick step.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/geometry/grid.h"
#include "varizove/dialogs/grid_dialog_model.h"
#include "varizove/dialogs/object_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace varizove {

class FrmGridProperties : public ObjectDialogOf<hv::Grid> {
  Q_OBJECT

 public:
  explicit FrmGridProperties(QWidget* owner = nullptr);
  ~FrmGridProperties() override;

  GridDialogModel& Model() { return model_; }

  // The buttons beside the fields: each steps aside for its pick.
  void PickStart();
  void PickPlus();
  void PickOffset();
  void PickAngle();
  void PickObserver();
  // The directions dialog on the start point and the directions field.
  void EditDirections();

  // Shows the model's flags, sections, captions and help numbers.
  void Sync();

  QComboBox* cboType = nullptr;
  QComboBox* cboFacet = nullptr;
  QComboBox* cboRTable = nullptr;
  hv::widgets::DecimalField* txtQo_ = nullptr;
  std::array<QCheckBox*, 7> chkCalculation{};
  std::array<QRadioButton*, 3> optLocked{};
  std::array<QRadioButton*, 2> optPosition{};
  QWidget* secGeometry = nullptr;
  QWidget* secCalculation = nullptr;
  QWidget* secILE = nullptr;
  QWidget* secObserver = nullptr;
  QWidget* secRoad = nullptr;
  QPushButton* cmdPickPlus = nullptr;
  QPushButton* cmdPickObserver = nullptr;
  QPushButton* cmdDirections = nullptr;
  hv::widgets::TextField* txtDirections = nullptr;

 protected:
  bool ReadCurrent() override;
  void ReadFields(const hv::Grid& grid) override { model_.ReadObject(grid, JustAdded()); }
  void WriteFields(hv::Grid& copy) override { model_.WriteFields(copy, true); }
  // A grid with nothing to compute: the first calculation box; directions
  // the engine would refuse: their field.
  QWidget* RefusedField(const hv::Status& status) override;
  // The directions read that today's list would refuse if typed.
  QStringList StoredOutsideRange() const override;
  // A grid stored without points, its counts and spacings left as read; a
  // road surface stored without its table or Qo, left as read.
  bool RefusalOfStored(const hv::Status& status) const override {
    return (status.code() == hv::Code::NoPointsDefined && model_.PointsAsRead()) ||
           (status.code() == hv::Code::RoadMatrixNotDefined && model_.RoadAsRead());
  }
  bool StoredMeansNone(const hv::widgets::NumberField& field) const override;

 private:
  struct Bound {
    QWidget* widget;
    const bool* enabled;
    const bool* visible;
  };
  void Track(QWidget* widget, const bool* enabled, const bool* visible = nullptr);
  void Guard(const std::function<void()>& work);

  GridDialogModel model_;
  std::vector<Bound> bound_;
  std::array<std::array<QWidget*, 3>, 2> rowFields_{};
  std::array<QLabel*, 3> rowYCaptions_{};
  std::array<QLabel*, 2> rowYUnits_{};
  std::array<QLabel*, 3> observerLabels_{};
  QWidget* offset_ = nullptr;
  QWidget* vector_ = nullptr;
  QWidget* directions_ = nullptr;
  QWidget* facet_ = nullptr;
  bool syncing_ = false;
};

// "ID_PropertiesGrid", "ID_AddGrid2" and the grid node's double click: the
// dialog on grid `id`, shown modally over `owner`.
int ShowGridProperties(std::int32_t id, QWidget* owner = nullptr);

}  // namespace varizove
