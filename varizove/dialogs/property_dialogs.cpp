/*
 * Runs the property dialogs and gives them their common frame. Each opener builds a dialog on the
 * stack, seeds it and returns what the modal run answers. The frame reaches the main window only
 * through one registered host pointer, and a null host leaves it without a node or a project.
 * Button clicks pass through a guard to the handlers, where Ok and Apply check the fields before
 * the derived ApplyChanges. What depends on the derived dialog's fields, the stored note and the
 * tab order, waits until showEvent.
 */
#include "varizove/dialogs/property_dialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/number_field.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/frm_configuration_properties.h"
#include "varizove/dialogs/frm_observer_properties.h"
#include "varizove/dialogs/frm_project_properties.h"
#include "varizove/dialogs/help_context.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"
#include "varizove/services/status_messages.h"

namespace varizove {

namespace {

PropertyDialogsHost*& Host() {
  // A function-local static is initialised on first use, so the host can be registered at any
  // point of start-up. It stays null until then.
  static PropertyDialogsHost* host = nullptr;
  return host;
}

}  // namespace

PropertyDialogsHost* SetPropertyDialogsHost(PropertyDialogsHost* host) {
  // The caller gets the previous pointer to put back later; nothing is deleted here.
  PropertyDialogsHost* before = Host();
  Host() = host;
  return before;
}

PropertyDialogsHost* PropertyHost() { return Host(); }

int ShowConfigurationProperties(std::int32_t first, QWidget* owner) {
  frmConfigurationProperties dialog(owner);
  dialog.nId->SetValue(first, -1, -1);
  return ShowModal(dialog, owner);
}

int ShowObserverProperties(std::int32_t first, QWidget* owner) {
  frmObserverProperties dialog(owner);
  dialog.nId->SetValue(first, -1, -1);
  return ShowModal(dialog, owner);
}

int ShowProjectProperties(bool ActiveAll, QWidget* owner) {
  frmProjectProperties dialog(ActiveAll, owner);
  return ShowModal(dialog, owner);
}

float FieldNumber(const hv::widgets::DecimalField& field) {
  const auto value = field.Value();
  if (!value) {
    // Throwing keeps an empty field from being taken for an entered 0.
    throw mdlGlobal::StatusError(hv::Status(hv::Code::DISP_E_TYPEMISMATCH), QStringLiteral("Type mismatch"));
  }
  return static_cast<float>(*value);
}

hv::widgets::DecimalField* MakeNumberField(QWidget* parent, mdlGlobal::Quantity quantity) {
  const mdlGlobal::QuantityRange& range = mdlGlobal::RangeOf(quantity);
  auto* field = new hv::widgets::DecimalField(parent);
  (void)field->SetRange(range.smallest, range.largest);
  (void)field->SetDecimals(range.decimals);
  field->SetFewestDecimals(mdlGlobal::WrittenRule(quantity).fewestDecimals);
  return field;
}

QString LabelText(std::int32_t id, const char* english) {
  return mdlGlobal::UIText(id, QString::fromUtf8(english)) + QStringLiteral(" :");
}

QLabel* SectionHeading(QWidget* parent, std::int32_t id, const char* english) {
  auto* label = new QLabel(mdlGlobal::UIText(id, QString::fromUtf8(english)), parent);
  // Works on a copy of the label's own font, so family and size stay and only the weight changes.
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

bool PropertyDialog::CheckFields() { return hv::widgets::CheckNumberFields(*this); }

void PropertyDialog::Refuse(const mdlGlobal::StatusError& failure) {
  ShowFailure(failure, *this, RefusedField(failure.status()));
}

bool PropertyDialog::AsStored() const {
  const PropertyDialogsHost* host = PropertyHost();
  // Without a host the project is null and the answer is false, as it is for a project that has no
  // filename yet.
  const auto project = host ? host->Session().Project() : nullptr;
  return project && project->Filename() && !project->Filename()->empty() && !justAdded_;
}

PropertyDialog::PropertyDialog(const char* form, std::int32_t caption, const char* captionText, std::int32_t help,
                               QWidget* owner)
    : QDialog(owner), help_(help), justAdded_(JustAddedObject::Active()) {
  // Read once, while the selection is still the one the dialog was opened from; without a host
  // node_ stays empty.
  if (PropertyDialogsHost* host = PropertyHost()) node_ = host->SelectedNodeKey();
  setObjectName(QString::fromLatin1(form));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  auto* layout = new QVBoxLayout(this);
  // The window follows its size hint, so it grows with what derived dialogs put into the body and
  // cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  body_ = new QVBoxLayout;
  layout->addLayout(body_);
  auto* buttons = new QHBoxLayout;
  lblStoredNote_ = NewStoredNote(*this);
  buttons->addWidget(lblStoredNote_, 1);
  buttons->addStretch();
  cmdOk = new QPushButton(mdlGlobal::UIText(59, QStringLiteral("Ok")), this);
  cmdApply = new QPushButton(mdlGlobal::UIText(60, QStringLiteral("Apply")), this);
  cmdCancel = new QPushButton(mdlGlobal::UIText(61, QStringLiteral("Cancel")), this);
  cmdHelp = new QPushButton(mdlGlobal::UIText(62, QStringLiteral("Help")), this);
  // The list order fixes the help ids: Ok 100, Apply 101, Cancel 102, Help 103. Reordering or
  // inserting a button shifts them.
  int context = 100;
  for (QPushButton* button : {cmdOk, cmdApply, cmdCancel, cmdHelp}) {
    // An auto-default button would take over Enter whenever it has the focus; with this off, Enter
    // goes to cmdOk, the default set below.
    button->setAutoDefault(false);
    mdlGlobal::SetHelpContextID(button, context++);
    buttons->addWidget(button);
  }
  cmdOk->setDefault(true);
  // A failure of what a button calls ends in the status bar, not in Qt's loop.
  auto guarded = [this](void (PropertyDialog::*handler)()) {
    // The handler is captured by value because the slot runs long after guarded() has returned.
    return [this, handler] { mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] { (this->*handler)(); }); };
  };
  connect(cmdOk, &QPushButton::clicked, this, guarded(&PropertyDialog::Ok));
  connect(cmdApply, &QPushButton::clicked, this, guarded(&PropertyDialog::Apply));
  connect(cmdCancel, &QPushButton::clicked, this, guarded(&PropertyDialog::Cancel));
  connect(cmdHelp, &QPushButton::clicked, this, guarded(&PropertyDialog::Help));
  cmdOk->installEventFilter(this);
  cmdApply->installEventFilter(this);
  layout->addLayout(buttons);
  setWindowTitle(mdlGlobal::UIText(caption, QString::fromLatin1(captionText)));
  mdlGlobal::SetHelpContextID(this, help);
  mdlGlobal::PlaceForm(this, 1, 1, owner);
}

void PropertyDialog::Cancel() {
  mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
  Unload(QDialog::Rejected);
}

void PropertyDialog::Help() { mdlGlobal::ShowHelpContext(help_); }

void PropertyDialog::showEvent(QShowEvent* event) {
  // Done at show time because StoredOutsideRange is virtual: called from the base constructor, it
  // would not reach the derived dialog's version.
  ShowNote(*lblStoredNote_, AsStored() ? StoredValuesNote(*this, StoredOutsideRange()) : QString());
  QDialog::showEvent(event);
  // Tab walks the fields as they stand, the buttons last.
  ReadingTabOrder(*this, {cmdOk, cmdApply, cmdCancel, cmdHelp});
}

void PropertyDialog::keyPressEvent(QKeyEvent* event) {
  // Keys other than the handled F1 must reach QDialog, which gives Enter and Escape their meaning.
  if (!mdlGlobal::HelpOnF1(*event, *this, help_)) QDialog::keyPressEvent(event);
}

void PropertyDialog::Unload(int result) {
  done(result);
  // Delivers pending events before the caller goes on, so other handlers may run before Unload
  // returns. The test covers running without an application object.
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

bool PropertyDialog::eventFilter(QObject* watched, QEvent* event) {
  // A message left by Ok or Apply stands until the focus leaves that button. The event is not
  // consumed, so the focus change goes on as usual.
  if (event->type() == QEvent::FocusOut && (watched == cmdOk || watched == cmdApply)) {
    mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace varizove
