/*
 * Builds a small dialog that edits a single value through one of four inputs: a check box, a whole
 * number, a decimal number or a text. All four sit in the same place and start hidden, so the
 * caller must show the one that suits the value and label it before running the dialog. Ok runs
 * the inherited Confirm and Cancel runs reject.
 */
#include "varizove/dialogs/frm_groups_change.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "varizove/services/form_procedures.h"

namespace varizove {

frmGroupsChange::frmGroupsChange(QWidget* owner) : AnsweredDialog(owner, kHelpContext) {
  setObjectName(QStringLiteral("frmGroupsChange"));
  setWindowTitle(QStringLiteral("Change"));
  lblColumn = new QLabel(QStringLiteral("Field :"), this);
  chkBoolean = new QCheckBox(QStringLiteral("Check :"), this);
  txtLong = new hv::widgets::WholeNumberField(this);
  txtSingle = new hv::widgets::DecimalField(this);
  txtText = new hv::widgets::TextField(this);
  cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
  cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdOk->setDefault(true);
  for (auto [input, name] : {std::pair<QWidget*, const char*>{chkBoolean, "chkBoolean"}, {txtLong, "txtLong"},
                             {txtSingle, "txtSingle"}, {txtText, "txtText"}, {cmdOk, "cmdOk"}, {cmdCancel, "cmdCancel"}})
    input->setObjectName(QString::fromLatin1(name));

  // The four inputs share one cell; the list shows one of them.
  auto* fields = new QGridLayout;
  fields->addWidget(lblColumn, 0, 0);
  // A widget hidden explicitly stays hidden when its parent is shown, so no input appears until
  // the caller shows it, and two shown together would overlap.
  for (QWidget* input : std::initializer_list<QWidget*>{chkBoolean, txtLong, txtSingle, txtText}) {
    fields->addWidget(input, 0, 1);
    input->hide();
  }
  fields->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  setMinimumWidth(320);

  connect(cmdOk, &QPushButton::clicked, this, &frmGroupsChange::Confirm);
  connect(cmdCancel, &QPushButton::clicked, this, &frmGroupsChange::reject);
  // The size is settled first, because centring over the owner depends on it.
  adjustSize();
  mdlGlobal::PlaceForm(this, 1, 1, owner);
}

}  // namespace varizove
