/*
 * Copies a configuration's enabled flag and description into the dialog's fields and back into a
 * working copy.
 */
#include "varizove/dialogs/configuration_dialog_model.h"

#include "engine/project/configuration.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/entry_guard.h"

namespace varizove {

void ConfigurationDialogModel::Read(const hv::Configuration& configuration) {
  chkEnabled.Set(configuration.Enabled());
  txtDescription.Write(FromText(configuration.Description()));
}

void ConfigurationDialogModel::WriteFields(hv::Configuration& copy) const {
  // A refusal here throws before the description is written, and one below leaves the flag already
  // changed.
  mdlGlobal::ThrowIfFailed(copy.Enabled(chkEnabled.value));
  mdlGlobal::ThrowIfFailed(copy.Description(TextAsEdited(copy.Description(), txtDescription.Text())));
}

}  // namespace varizove
