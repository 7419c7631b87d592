// frmLevels: the levels dialog of the iso view.
#include "varizove/results/frm_levels.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/widgets/modal_run.h"
#include "varizove/results/frm_result.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"
#include "varizove/services/status_messages.h"

namespace varizove {

namespace {

// Binds the level field and the buttons to the dialog model and passes valid levels on to the
// result window. Each text change goes into the model, which decides whether OK and Apply are
// enabled. OK and Apply run CheckLevels before Store, since Store sends the values the model holds
// after a check. Opening fills the model first and then the field. However the dialog closes, the
// model is closed in done.
void ClearStatus() { mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear); }

}  // namespace

frmLevels::frmLevels(frmResult& result, const hv::Project& project, QWidget* parent)
    : QDialog(parent), result_(result), project_(project), model_(result.Model()) {
  setObjectName(QStringLiteral("frmLevels"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  lblLevels = new QLabel(this);
  lblLevels->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  txtLevels = new QLineEdit(this);
  cmdDefault = new QPushButton(this);
  cmdOk = new QPushButton(this);
  cmdApply = new QPushButton(this);
  cmdCancel = new QPushButton(this);
  cmdHelp = new QPushButton(this);
  // Without auto-default, a focused button does not take over the Enter key, so Enter in the text
  // field presses OK.
  for (QPushButton* button : {cmdDefault, cmdApply, cmdCancel, cmdHelp}) button->setAutoDefault(false);
  cmdOk->setDefault(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(lblLevels, 0, 0);
  layout->addWidget(txtLevels, 0, 1, 1, 4);
  layout->addWidget(cmdDefault, 0, 5);
  layout->addWidget(cmdOk, 1, 2);
  layout->addWidget(cmdApply, 1, 3);
  layout->addWidget(cmdCancel, 1, 4);
  layout->addWidget(cmdHelp, 1, 5);
  layout->setColumnStretch(1, 1);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setTabOrder(txtLevels, cmdDefault);
  setTabOrder(cmdDefault, cmdOk);
  setTabOrder(cmdOk, cmdApply);
  setTabOrder(cmdApply, cmdCancel);
  setTabOrder(cmdCancel, cmdHelp);
  txtLevels->setMinimumWidth(270);

  // Calls of setText arrive here too, but only when the text differs from what the field already
  // shows.
  connect(txtLevels, &QLineEdit::textChanged, this, [this](const QString& text) {
    model_.text = text;
    ClearStatus();
    cmdOk->setEnabled(model_.CanStore());
    cmdApply->setEnabled(model_.CanStore());
  });
  // The dialog closes only after a successful store; invalid or refused levels leave it open with
  // the text still there to correct.
  connect(cmdOk, &QPushButton::clicked, this, [this] {
    if (!CheckLevels()) return;
    ClearStatus();
    if (Store()) accept();
  });
  connect(cmdApply, &QPushButton::clicked, this, [this] {
    if (CheckLevels()) Store();
  });
  connect(cmdCancel, &QPushButton::clicked, this, [this] {
    ClearStatus();
    reject();
  });
  connect(cmdDefault, &QPushButton::clicked, this, [this] {
    ClearStatus();
    // The default text goes into the model first and reaches the field from there. The status is
    // cleared separately because setting an identical text emits no textChanged.
    model_.TakeDefault();
    txtLevels->setText(model_.text);
    txtLevels->setFocus();
  });
  connect(cmdHelp, &QPushButton::clicked, this, [] { mdlGlobal::ShowHelpContext(kHelpContext); });
}

void frmLevels::LoadCaptions() {
  setWindowTitle(mdlGlobal::UIText(701, QStringLiteral("Levels")));
  lblLevels->setText(mdlGlobal::UIText(702, QStringLiteral("Levels")) + QStringLiteral(" :"));
  cmdDefault->setText(mdlGlobal::UIText(703, QStringLiteral("Default")));
  cmdOk->setText(mdlGlobal::UIText(59, QStringLiteral("Ok")));
  cmdApply->setText(mdlGlobal::UIText(60, QStringLiteral("Apply")));
  cmdCancel->setText(mdlGlobal::UIText(61, QStringLiteral("Cancel")));
  cmdHelp->setText(mdlGlobal::UIText(62, QStringLiteral("Help")));
}

void frmLevels::Open() {
  mdlGlobal::PlaceForm(this, 1, 1, parentWidget());
  LoadCaptions();
  // Must precede setText, which shows the text this call fetches. The result is kept so that the
  // beep comes after the field is filled.
  const bool defaultsMade = model_.Open(project_);
  txtLevels->setText(model_.text);
  if (!defaultsMade) result_.Beep();
  txtLevels->setFocus();
}

void frmLevels::ShowModal() {
  Open();
  (void)hv::widgets::ShowModal(*this);
}

bool frmLevels::CheckLevels() {
  if (!model_.Check()) {
    mdlGlobal::ShowMessage(mdlGlobal::UIText(6113, QStringLiteral("The list of levels is not valid")),
                           mdlGlobal::kError);
    txtLevels->setFocus();
    return false;
  }
  txtLevels->setText(model_.text);
  ClearStatus();
  return true;
}

bool frmLevels::Store() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The guard turns a failure into false, so the line restoring the cursor is still reached and
  // the wait cursor does not stay on.
  const bool stored = mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report,
                                         [this] { result_.UpdateLevels(project_, model_.Values()); });
  QApplication::restoreOverrideCursor();
  return stored;
}

// QDialog sends accept, reject, Escape and the title bar's close button through done, so closing
// the model here covers them all.
void frmLevels::done(int result) {
  model_.Close();
  QDialog::done(result);
}

}  // namespace varizove
