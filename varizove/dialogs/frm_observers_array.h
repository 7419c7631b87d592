// The observer array's window: copies of one glare observer laid out on a
// turned rectangular array from a start point, with no copy at the start
// itself. The window binds its fields to ObserversArrayModel.
#pragma once

#include "varizove/dialogs/object_dialog.h"
#include "varizove/dialogs/observers_array_model.h"

namespace varizove {

class FrmObserversArray : public ObjectDialog {
  Q_OBJECT

 public:
  explicit FrmObserversArray(QWidget* owner = nullptr);

  // The array made: the check, the copies row by row, the base's node
  // selected again, the unload and the redraw.
  void Ok() override;
  // The rotation pick about the start point with the array's extent.
  void PickAngle();

  ObserversArrayModel& Model() { return model_; }

  QPushButton* cmdPickAngle = nullptr;

 protected:
  bool ReadCurrent() override;
  bool WriteCurrent(bool) override { return false; }
  hv::Result<QString> CurrentDescription() override { return QString(); }

 private:
  ObserversArrayModel model_;
};

// "ID_ArrayObserver": the dialog on observer `id`, shown modally over `owner`.
int ShowObserversArray(std::int32_t id, QWidget* owner = nullptr);

}  // namespace varizove
