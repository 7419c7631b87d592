/*
 * Runs the New/Open dialog and stores its choice in members the caller reads afterwards; a failure
 * ends in a beep, not an exception.
 */
#include "varizove/lifecycle/project/open_project.h"

#include "platform/widgets/presenter.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/services/app_settings.h"

namespace varizove {

void OpenProject::OpenDlg(QWidget* owner) {
  // Cleared first because the early return below would otherwise leave the previous run's choice
  // standing; filename_ keeps its old value then.
  typeOfProject_ = mdlGlobal::kOpenNothing;
  try {
    mdlGlobal::frmOpen dialog(context_, owner);
    dialog.setObjectName(QStringLiteral("frmOpen"));
    // The folder vanished since it was chosen: the dialog opens all the same.
    if (!dialog.Prepare(newVisible_, path_) && !dialog.Prepare(newVisible_, mdlGlobal::UsableFolder(path_).folder)) {
      hv::widgets::Beep();
      return;
    }
    ShowModal(dialog, owner);
    typeOfProject_ = dialog.TypeOfProject();
    filename_ = dialog.Filename();
  } catch (...) {
    // The type may already be stored when a later step throws.
    typeOfProject_ = mdlGlobal::kOpenNothing;
    hv::widgets::Beep();
  }
}

}  // namespace varizove
