/*
 * Puts the validation result, the options, the templates manager and the about box before the user
 * as modal dialogs, each living only for its call. What a dialog decided is read from its members
 * once it has closed.
 */
#include "varizove/services/app_commands.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "varizove/services/frm_about.h"
#include "varizove/services/frm_options.h"
#include "varizove/services/frm_templates.h"
#include "varizove/services/frm_validate.h"
#include "varizove/services/options_host.h"

namespace mdlGlobal {

bool ConfirmValidation(const ValidationResult& validation, QWidget* owner,
                       const std::function<void(QDialog&)>& show) {
  if (!validation.warnings && !validation.errors) return true;
  frmValidate dialog(owner);
  dialog.txtWarnings->setPlainText(validation.messages);
  // Warnings alone leave the continue button enabled; errors disable it, however many warnings
  // come with them.
  dialog.cmdContinue->setEnabled(!validation.errors);
  if (show)
    show(dialog);
  else
    dialog.exec();
  return dialog.bContinue;
}

void ShowOptions(OptionsHost& host, QSettings& settings, QWidget* owner) {
  frmOptions dialog(host, settings, owner);
  dialog.exec();
}

void ShowTemplatesManager(OptionsHost& host, QWidget* owner) {
  frmTemplates dialog(host, owner);
  dialog.exec();
  if (!dialog.Cancel) host.FillTemplates();
}

void ShowAbout(QWidget* owner) {
  frmAbout dialog(owner);
  dialog.exec();
}

}  // namespace mdlGlobal
