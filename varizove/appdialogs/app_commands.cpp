#include "varizove/appdialogs/app_commands.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/widgets/modal_run.h"
#include "varizove/appdialogs/frm_about.h"
#include "varizove/appdialogs/frm_options.h"
#include "varizove/appdialogs/frm_templates.h"
#include "varizove/appdialogs/frm_validate.h"
#include "varizove/appdialogs/options_host.h"

namespace mdlGlobal {

using hv::widgets::ShowModal;

bool ConfirmValidation(const ValidationResult& validation, QWidget* owner) {
  if (!validation.warnings && !validation.errors) return true;
  frmValidate dialog(owner);
  dialog.txtWarnings->setPlainText(validation.messages);
  dialog.cmdContinue->setEnabled(!validation.errors);
  (void)ShowModal(dialog, owner);
  return dialog.bContinue;
}

void ShowOptions(OptionsHost& host, QSettings& settings, QWidget* owner) {
  frmOptions dialog(host, settings, owner);
  (void)ShowModal(dialog, owner);
}

void ShowTemplatesManager(OptionsHost& host, QWidget* owner) {
  frmTemplates dialog(host, owner);
  (void)ShowModal(dialog, owner);
  if (!dialog.Cancel) host.FillTemplates();
}

void ShowAbout(QWidget* owner) {
  frmAbout dialog(owner);
  (void)ShowModal(dialog, owner);
}

}  // namespace mdlGlobal
