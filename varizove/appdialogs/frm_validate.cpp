/*
 * Shows messages in a read-only box and turns the way the dialog is left into bContinue. The
 * caller fills txtWarnings and reads bContinue afterwards. Continue sets it before accepting,
 * while reject and closeEvent clear it, so an answer left from an earlier showing does not survive
 * a cancel.
 */
#include "varizove/appdialogs/frm_validate.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "varizove/services/app_state.h"
#include "varizove/services/help.h"

namespace mdlGlobal {

frmValidate::frmValidate(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmValidate"));
  setModal(true);
  setWindowTitle(UIText(2851, QStringLiteral("Messages")));
  txtWarnings = new QPlainTextEdit(this);
  txtWarnings->setObjectName(QStringLiteral("txtWarnings"));
  txtWarnings->setReadOnly(true);
  cmdContinue = new QPushButton(UIText(2852, QStringLiteral("&Continue")), this);
  cmdCancel = new QPushButton(UIText(61, QStringLiteral("Cancel")), this);
  cmdHelp = new QPushButton(UIText(62, QStringLiteral("Help")), this);
  cmdContinue->setObjectName(QStringLiteral("cmdContinue"));
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
  connect(cmdContinue, &QPushButton::clicked, this, [this] {
    bContinue = true;
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
  // Help gives no answer: the dialog stays open and bContinue is untouched.
  connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelpContext(kValidateHelpContext); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdContinue);
  buttons->addWidget(cmdCancel);
  buttons->addWidget(cmdHelp);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txtWarnings);
  layout->addLayout(buttons);
  resize(480, 320);
}

// Escape arrives here too, through QDialog's own key handling, as does the Cancel button.
void frmValidate::reject() {
  bContinue = false;
  QDialog::reject();
}

void frmValidate::closeEvent(QCloseEvent* event) {
  bContinue = false;
  // QDialog's handler calls reject() in turn while the dialog is visible.
  QDialog::closeEvent(event);
}

}  // namespace mdlGlobal
