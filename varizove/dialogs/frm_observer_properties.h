// The observer properties dialog: one glare observer's colour, description,
// symbol size, position, glare quantities with their references and the
// viewing directions. The window binds its widgets to ObserverDialogModel,
// which reads and writes the observer; the write goes through a validated
// working copy and the observer's block is redrawn.
#pragma once

#include <array>
#include <vector>

#include "varizove/dialogs/observer_dialog_model.h"
#include "varizove/dialogs/property_dialogs.h"
#include "varizove/services/state_machine.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

namespace hv::widgets {
class TextField;
}  // namespace hv::widgets

namespace varizove {

class frmObserverProperties : public PropertyDialog {
  Q_OBJECT

 public:
  // Form_Load: the reference-grid lists are filled from the project's grids
  // as they are now.
  explicit frmObserverProperties(QWidget* owner = nullptr);

  StateMachine* nId = nullptr;

  // The list editing (SelectDirection is the list click), the picks and the colour chooser as their buttons run them.
  void AddDirection();
  void UpdateDirection();
  void RemoveDirection();
  void SelectDirection(int row);
  void PickStart();
  void PickDirection();
  void PickDirections();
  void ChooseColour();

  const DirectionsList& Directions() const { return model_.directions; }
  ObserverDialogModel& Model() { return model_; }

  hv::widgets::TextField* txtColor = nullptr;
  hv::widgets::TextField* txtDescription = nullptr;
  hv::widgets::DecimalField* txtScaleOfObject = nullptr;
  std::array<hv::widgets::DecimalField*, 3> txtStart{};
  std::array<QCheckBox*, 3> chkCalculation{};  // VL, TI, GR
  QComboBox* cboGridTI = nullptr;
  QComboBox* cboGridGR = nullptr;
  QLabel* lblGridTI = nullptr;
  QLabel* lblGridGR = nullptr;
  hv::widgets::DecimalField* txtLAve = nullptr;
  hv::widgets::DecimalField* txtEAve = nullptr;
  hv::widgets::DecimalField* txtRau = nullptr;
  QLabel* lblLAve = nullptr;
  QLabel* lblEAve = nullptr;
  QLabel* lblRau = nullptr;
  QListWidget* lstDirections = nullptr;
  hv::widgets::DecimalField* txtDirection = nullptr;
  QPushButton* cmdPickStart = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdRemove = nullptr;
  QPushButton* cmdPickDirection = nullptr;
  QPushButton* cmdPickDirections = nullptr;

 protected:
  bool ApplyChanges(bool closing) override;
  QWidget* RefusedField(const hv::Status& status) override;
  QStringList StoredOutsideRange() const override;

 private:
  void Bind();
  // The sections the model shows.
  void ShowReferences();
  // The list widget and the buttons after the entries changed.
  void ShowDirections();
  // The edit field and the Update and Remove buttons after the selection changed.
  void ShowSelection();

  ObserverDialogModel model_;
  bool showing_ = false;
};

}  // namespace varizove
