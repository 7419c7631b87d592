/*
 * Lets the user build a list of direction angles and hands it back as text. The buttons and the
 * list widget pass their work to list_, whose onChange callback copies the selected entry into the
 * value field and redraws the widget through ShowList. Ok and Cancel differ only in accepted_,
 * which decides whether GetDirections answers with the edited list or with the text handed in. The
 * base point and the text have to be set before the dialog is shown, as EditDirections does.
 */
#include "varizove/dialogs/frm_directions.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <vector>

#include "platform/widgets/field_rules.h"
#include "platform/widgets/list_keys.h"
#include "platform/widgets/number_field.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/help_context.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"
#include "varizove/services/picking.h"

namespace varizove {

namespace {

constexpr int kFormHelp = 17000;

}  // namespace

FrmDirections::FrmDirections(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmDirections"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(Caption(501, "Directions"));

  lstDirections = new QListWidget(this);
  hv::widgets::TabPassesList(*lstDirections);
  txtDirectionField = NewField(txtDirection, this);
  // Its label stands above it, where the field does not look for its name.
  txtDirectionField->SetCaption(Caption(503, "Value"));
  cmdUpdate = new QPushButton(this);
  cmdAdd = new QPushButton(this);
  cmdRemove = new QPushButton(this);
  cmdUpdate->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  cmdAdd->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  cmdRemove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  cmdPickDirection = new QPushButton(Caption(58, "Pick"), this);
  cmdPickDirections = new QPushButton(Caption(58, "Pick") + QStringLiteral(" +"), this);
  cmdOk = new QPushButton(Caption(59, "Ok"), this);
  cmdCancel = new QPushButton(Caption(61, "Cancel"), this);
  cmdHelp = new QPushButton(Caption(62, "Help"), this);
  // Qt makes a dialog's buttons auto-default, so Enter would press whichever had the focus. This
  // has to follow the creation of the last button, since findChildren sees only those that exist.
  for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
  cmdOk->setDefault(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(Caption(502, "Directions") + QStringLiteral(" :"), this), 0, 0);
  layout->addWidget(lstDirections, 1, 0, 5, 1);
  layout->addWidget(new QLabel(Caption(503, "Value") + QStringLiteral(" :"), this), 0, 1, 1, 3);
  layout->addWidget(txtDirectionField, 1, 1, 1, 3);
  layout->addWidget(cmdUpdate, 2, 1);
  layout->addWidget(cmdAdd, 2, 2);
  layout->addWidget(cmdRemove, 2, 3);
  layout->addWidget(cmdPickDirection, 3, 1, 1, 3);
  layout->addWidget(cmdPickDirections, 4, 1, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {cmdOk, cmdCancel, cmdHelp}) buttons->addWidget(button);
  layout->addLayout(buttons, 6, 0, 1, 4);

  const std::pair<QWidget*, int> helps[] = {
      {this, kFormHelp},      {lstDirections, 17001},    {txtDirectionField, 17002}, {cmdUpdate, 17003},
      {cmdAdd, 17004},        {cmdRemove, 17005},        {cmdOk, 100},               {cmdCancel, 102},
      {cmdHelp, 103},         {cmdPickDirection, 201},   {cmdPickDirections, 202}};
  for (const auto& [widget, context] : helps) mdlGlobal::SetHelpContextID(widget, context);

  txtDirection.Write(0.0);
  // The field is written before the redraw and only when an entry is selected, so losing the
  // selection leaves the typed number alone. A failed read is folded into nullopt, so Write gets a
  // number or none.
  list_.onChange = [this] {
    if (const auto selected = list_.Selected()) {
      // A stored angle the field cannot hold stays in the list only.
      const QString entry = list_.Entries().at(*selected).trimmed();
      const QString decimal = QLocale().decimalPoint();
      if (mdlGlobal::DirectionTypable(entry, decimal))
        txtDirection.Write(hv::widgets::ReadNumber(entry, decimal).value_or(std::nullopt));
    }
    ShowList();
  };
  ShowList();

  connect(cmdAdd, &QPushButton::clicked, this, GuardedHandler(this, &FrmDirections::Add));
  connect(cmdUpdate, &QPushButton::clicked, this, GuardedHandler(this, &FrmDirections::Update));
  connect(cmdRemove, &QPushButton::clicked, this, GuardedHandler(this, &FrmDirections::Remove));
  connect(cmdPickDirection, &QPushButton::clicked, this, GuardedHandler(this, &FrmDirections::PickDirection));
  connect(cmdPickDirections, &QPushButton::clicked, this, GuardedHandler(this, &FrmDirections::PickDirections));
  connect(cmdOk, &QPushButton::clicked, this, GuardedHandler(this, &FrmDirections::Ok));
  connect(cmdCancel, &QPushButton::clicked, this, GuardedHandler(this, &FrmDirections::Cancel));
  connect(cmdHelp, &QPushButton::clicked, this, GuardedHandler(this, &FrmDirections::Help));
  // Row -1 means no current row and is ignored. An empty Selected() differs from any row, so a
  // first choice goes through, while a row that list_ already has selected is not selected again.
  connect(lstDirections, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && list_.Selected() != row) list_.Select(row);
  });

  adjustSize();
  mdlGlobal::PlaceForm(this, 1, 1, owner);
}

// Meant for one call per dialog: a second text would join the first one's entries, while the
// Cancel answer would be the second text alone.
void FrmDirections::SetDirections(const QString& text) {
  handedIn_ = text;
  list_.Fill(text, false);
}

QString FrmDirections::GetDirections() const { return accepted_ ? list_.Text() : handedIn_; }

double FrmDirections::FieldValue() const { return txtDirection.ValueOrZero(); }

// Add and Update take the field's number: a text it does not take is refused
// by name first, never added as the number the field held before.
void FrmDirections::Add() {
  if (txtDirectionField->Check()) list_.Add(FieldValue());
}
void FrmDirections::Update() {
  if (txtDirectionField->Check()) list_.Update(FieldValue());
}
void FrmDirections::Remove() { list_.Remove(); }

// The picked angle is rounded to a whole number, 44.6 to 45, and goes through the field, so Add
// checks it like a typed one. Both steps hold angle by reference and must finish before this
// method returns.
void FrmDirections::PickDirection() {
  float angle = 0;
  PickStep(
      *this, [&] { return mdlGlobal::PickDirection(x, y, z, angle, true); },
      [&] {
        txtDirection.Write(double(std::lround(angle)));
        Add();
      });
}

void FrmDirections::PickDirections() {
  std::vector<float> angles;
  PickStep(
      *this, [&] { return mdlGlobal::PickDirections(x, y, z, angles, true); }, [&] { list_.Replace(angles); });
}

// A number still standing in the field is checked but not added to the list; only Add and Update
// do that.
void FrmDirections::Ok() {
  if (!hv::widgets::CheckNumberFields(*this)) return;
  accepted_ = true;
  done(QDialog::Accepted);
}

// Ends with done() because reject() is overridden to call Cancel and would recurse.
void FrmDirections::Cancel() {
  accepted_ = false;
  done(QDialog::Rejected);
}

void FrmDirections::Help() { mdlGlobal::ShowHelpContext(kFormHelp); }

void FrmDirections::keyPressEvent(QKeyEvent* event) {
  if (!mdlGlobal::HelpOnF1(*event, *this, kFormHelp)) QDialog::keyPressEvent(event);
}

// A close event that arrives once the dialog is hidden must not run Cancel, which would clear the
// accepted_ set by Ok.
void FrmDirections::closeEvent(QCloseEvent* event) {
  event->accept();
  if (isVisible()) Cancel();
}

void FrmDirections::ShowList() {
  // Clearing and refilling moves the current row, and the signal for it would call list_.Select in
  // the middle of the redraw.
  const QSignalBlocker blocker(lstDirections);
  lstDirections->clear();
  lstDirections->addItems(list_.Entries());
  lstDirections->setCurrentRow(list_.Selected().value_or(-1));
  if (!list_.Selected()) lstDirections->clearSelection();
  cmdUpdate->setEnabled(list_.CanEdit());
  cmdRemove->setEnabled(list_.CanEdit());
}

// On Cancel the result equals `list`, so a caller can store it without asking how the dialog
// closed.
QString EditDirections(float x, float y, float z, const QString& list, QWidget* owner) {
  FrmDirections dialog(owner);
  dialog.x = x;
  dialog.y = y;
  dialog.z = z;
  dialog.SetDirections(list);
  ShowModal(dialog, owner);
  return dialog.GetDirections();
}

}  // namespace varizove
