// The configuration dialog's fields without widgets: whether the
// configuration is enabled and its description, read from a configuration
// and written into a working copy. The window binds to it; tests drive it.
#pragma once

#include "varizove/dialogs/field_controller.h"

namespace hv {
class Configuration;
}

namespace varizove {

struct ConfigurationDialogModel {
  CheckState chkEnabled;
  TextFieldState txtDescription;

  void Read(const hv::Configuration& configuration);
  // Throws a StatusError on a refused engine write.
  void WriteFields(hv::Configuration& copy) const;
};

}  // namespace varizove
