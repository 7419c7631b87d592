// The configuration properties dialog: whether one configuration of the
// project is enabled, and its description, bound to ConfigurationDialogModel.
// Written back through a working copy without a validation; the CAD view is
// not redrawn.
#pragma once

#include "varizove/dialogs/configuration_dialog_model.h"
#include "varizove/dialogs/property_dialogs.h"
#include "varizove/services/state_machine.h"

class QCheckBox;

namespace hv {
class Configuration;
}
namespace hv::widgets {
class TextField;
}

namespace varizove {

class frmConfigurationProperties : public PropertyDialog {
  Q_OBJECT

 public:
  explicit frmConfigurationProperties(QWidget* owner = nullptr);

  // First: the configuration's identifier; SetValue reads it into the fields.
  StateMachine* nId = nullptr;
  QCheckBox* chkEnabled = nullptr;
  hv::widgets::TextField* txtDescription = nullptr;
  ConfigurationDialogModel& Model() { return model_; }

 protected:
  bool ApplyChanges(bool closing) override;
  // The fields into the working copy; throws a StatusError on a refusal.
  virtual void WriteFields(hv::Configuration& copy);
  void showEvent(QShowEvent* event) override;

 private:
  bool WriteConfiguration(hv::Configuration& target);

  ConfigurationDialogModel model_;
};

}  // namespace varizove
