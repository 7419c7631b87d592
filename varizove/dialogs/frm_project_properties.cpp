/*
 * Builds the window of the project properties dialog and carries its edits to the open project.
 * The constructor creates the widgets, Bind ties them to the fields of model_, and only then is
 * the project read, so its values reach widgets that are already bound. The model's changed hook
 * leads back to ShowRead, which shows, hides and enables the parts that depend on the project.
 * ApplyChanges checks the description, has WriteProject pass the edits to the model's Write, and
 * refreshes the host's views when ActiveAll holds. A failure arrives as a StatusError, is shown
 * through Refuse and keeps the dialog from unloading.
 */
#include "varizove/dialogs/frm_project_properties.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/types.h"
#include "engine/project/project.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/procedures.h"
#include "varizove/services/status_messages.h"

namespace varizove {

namespace {

// Longest title, in characters, that the title box accepts.
constexpr int kTitleTyping = 50;

}  // namespace

frmProjectProperties::frmProjectProperties(bool ActiveAll, QWidget* owner)
    : PropertyDialog("frmProjectProperties", 1151, "Project properties", 34000, owner), model_(ActiveAll) {
  auto* general = new QGridLayout;
  int row = 0;
  general->addWidget(SectionHeading(this, 51, "General information"), row++, 0, 1, 3);
  txtShortDescription = new hv::widgets::TextField(this);
  txtShortDescription->SetMaxLength(kTitleTyping);
  txtDescription = new hv::widgets::TextField(this);
  txtDescription->SetMaxLength(ProjectDialogModel::kDescriptionTyping);
  txtDescription->setMinimumWidth(320);
  // The dialog watches this box for the loss of focus, which eventFilter turns into the
  // description check.
  txtDescription->installEventFilter(this);
  // textEdited comes from the user's typing only, not from setText, so a description filled in by
  // the model does not count as edited.
  connect(txtDescription, &QLineEdit::textEdited, this, [this] { model_.descriptionEdited = true; });
  txtOwner = new hv::widgets::TextField(this);
  cmdOwner = new QPushButton(mdlGlobal::UIText(1154, QStringLiteral("Current user")), this);
  connect(cmdOwner, &QPushButton::clicked, this, [this] { CurrentUser(); });
  txtAttachment = new hv::widgets::TextField(this);
  txtAttachment->setReadOnly(true);
  lblAttachment = new QLabel(LabelText(1155, "Attachment"), this);
  // row moves on only with the last widget of a grid row, so a label, its field and a button
  // beside it share one number.
  general->addWidget(new QLabel(LabelText(1152, "Title"), this), row, 0);
  general->addWidget(txtShortDescription, row++, 1, 1, 2);
  general->addWidget(new QLabel(LabelText(53, "Description"), this), row, 0);
  general->addWidget(txtDescription, row++, 1, 1, 2);
  general->addWidget(new QLabel(LabelText(1153, "Designer name"), this), row, 0);
  general->addWidget(txtOwner, row, 1);
  general->addWidget(cmdOwner, row++, 2);
  general->addWidget(lblAttachment, row, 0);
  general->addWidget(txtAttachment, row++, 1, 1, 2);

  general->addWidget(SectionHeading(this, 1167, "Calculation Option"), row++, 0, 1, 3);
  cboInterpolation = new QComboBox(this);
  cboInterpolation->addItems({mdlGlobal::UIText(85, QStringLiteral("Linear")),
                              mdlGlobal::UIText(1166, QStringLiteral("Quadratic"))});
  cboAverage = new QComboBox(this);
  cboAverage->addItems({mdlGlobal::UIText(1169, QStringLiteral("Arithmetic")),
                        mdlGlobal::UIText(1170, QStringLiteral("Weighted"))});
  lblAverage = new QLabel(LabelText(1168, "Average"), this);
  general->addWidget(new QLabel(LabelText(1165, "Interpolation method"), this), row, 0);
  general->addWidget(cboInterpolation, row++, 1);
  general->addWidget(lblAverage, row, 0);
  general->addWidget(cboAverage, row++, 1);
  Body()->addLayout(general);

  extents = new QWidget(this);
  auto* limits = new QGridLayout(extents);
  limits->setContentsMargins(0, 0, 0, 0);
  // The minima come first and the maxima after them, so entries i and i + 3 belong to one axis.
  // RefusedField pairs the fields by that distance.
  const std::array<std::pair<std::int32_t, const char*>, 6> names{
      {{1158, "X Min"}, {1159, "Y Min"}, {1160, "Z Min"}, {1161, "X Max"}, {1162, "Y Max"}, {1163, "Z Max"}}};
  limits->addWidget(SectionHeading(extents, 1156, "Extents (by default)"), 0, 0, 1, 6);
  limits->addWidget(SectionHeading(extents, 1164, "Extents (derived)"), 5, 0, 1, 6);
  for (std::size_t i = 0; i < 6; ++i) {
    // The minima go to the left half and the maxima to the right, one axis per row. For i = 4 (Y
    // Max) r is 2 and c is 3, so the editable field stands in column 4 of row 2 and the derived
    // one five rows lower, in row 7.
    const int r = 1 + int(i % 3);
    const int c = i < 3 ? 0 : 3;
    txtLimitUser[i] = MakeNumberField(extents, mdlGlobal::Quantity::Position);
    txtLimitDerived[i] = MakeNumberField(extents, mdlGlobal::Quantity::Position);
    txtLimitDerived[i]->setReadOnly(true);
    limits->addWidget(new QLabel(LabelText(names[i].first, names[i].second), extents), r, c);
    limits->addWidget(txtLimitUser[i], r, c + 1);
    limits->addWidget(new QLabel(mdlGlobal::UIText(64, QStringLiteral("m")), extents), r, c + 2);
    limits->addWidget(new QLabel(LabelText(names[i].first, names[i].second), extents), r + 5, c);
    limits->addWidget(txtLimitDerived[i], r + 5, c + 1);
    limits->addWidget(new QLabel(mdlGlobal::UIText(64, QStringLiteral("m")), extents), r + 5, c + 2);
  }
  for (int i = 0; i < 2; ++i) {
    cmdPick[std::size_t(i)] = new QPushButton(mdlGlobal::UIText(58, QStringLiteral("Pick")), extents);
    // Row 4 lies between the two blocks of fields; column 3 * i + 1 gives 1 and 4, the columns of
    // the editable minima and maxima.
    limits->addWidget(cmdPick[std::size_t(i)], 4, 3 * i + 1);
    connect(cmdPick[std::size_t(i)], &QPushButton::clicked, this, [this, i] { PickLimit(i); });
  }
  Body()->addWidget(extents);

  // Binding precedes the read below. Without a host or an open project nothing is read, and the
  // fields keep what the new model holds.
  Bind();
  if (PropertyDialogsHost* host = PropertyHost()) {
    if (std::shared_ptr<hv::Project> project = host->Session().Project()) model_.Read(*project);
  }
}

void frmProjectProperties::Bind() {
  ProjectDialogModel& m = model_;
  // The qualified name is needed because the member Bind hides the free functions of that name.
  varizove::Bind(m.txtShortDescription, *txtShortDescription);
  varizove::Bind(m.txtDescription, *txtDescription);
  varizove::Bind(m.txtOwner, *txtOwner);
  varizove::Bind(m.txtAttachment, *txtAttachment);
  for (std::size_t i = 0; i < 6; ++i) {
    varizove::Bind(m.txtLimitUser[i], *txtLimitUser[i]);
    varizove::Bind(m.txtLimitDerived[i], *txtLimitDerived[i]);
  }
  varizove::Bind(m.cboInterpolation, *cboInterpolation);
  varizove::Bind(m.cboAverage, *cboAverage);
  // ShowRead is also called once by hand, as the window needs a consistent state even when no
  // project is read afterwards.
  m.changed = [this] { ShowRead(); };
  ShowRead();
}

void frmProjectProperties::ShowRead() {
  const ProjectDialogModel& m = model_;
  lblAttachment->setVisible(m.txtAttachment.visible);
  txtAttachment->setVisible(m.txtAttachment.visible);
  cboInterpolation->setEnabled(m.cboInterpolation.enabled);
  lblAverage->setVisible(m.cboAverage.visible);
  cboAverage->setVisible(m.cboAverage.visible);
  cboAverage->setEnabled(m.cboAverage.enabled);
  extents->setVisible(m.FullMode());
  // Rows shown or hidden above change the room needed, so the window is sized again last.
  adjustSize();
}

// Finds the widget an engine refusal belongs to; nullptr means that no single field can be named.
QWidget* frmProjectProperties::RefusedField(const hv::Status& status) {
  if (status.code() != hv::Code::LimitValueInvalid) return nullptr;
  // The first minimum that is not below its maximum.
  for (std::size_t i = 0; i < 3; ++i) {
    const auto minimum = txtLimitUser[i]->Value();
    const auto maximum = txtLimitUser[i + 3]->Value();
    // Equal limits are refused too: a minimum of 5 with a maximum of 5 returns the minimum's
    // field. A pair with an empty side is skipped.
    if (minimum && maximum && !(*minimum < *maximum)) return txtLimitUser[i];
  }
  return nullptr;
}

bool frmProjectProperties::WriteProject(hv::Project& target) {
  try {
    const std::shared_ptr<hv::Project> copy = model_.Write(target);
    // The host is given new limits only for a project that is not a standard and was opened with
    // ActiveAll. They are taken from the copy that Write returned, not from the widgets.
    if (model_.ActiveAll() && !copy->IsAStandard()) {
      if (PropertyDialogsHost* host = PropertyHost()) {
        // A limit that cannot be read throws, and so ends in the same refusal as a failed write.
        const auto limit = [&](std::int32_t which) { return mdlGlobal::ValueOrThrow(copy->LimitByDefault(which)); };
        host->Limits(limit(hv::xMin), limit(hv::yMin), limit(hv::xMax), limit(hv::yMax));
      }
    }
  } catch (const mdlGlobal::StatusError& failure) {
    Refuse(failure);
    return false;
  }
  // Takes away the message an earlier refusal may have left.
  mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
  return true;
}

bool frmProjectProperties::ApplyChanges(bool closing) {
  // The description is checked before anything is written, so an overlong one leaves the project
  // untouched.
  if (!LeaveDescription()) return false;
  PropertyDialogsHost* host = PropertyHost();
  // The shared pointer keeps the project alive through the write and the refreshes, whatever the
  // session does meanwhile.
  std::shared_ptr<hv::Project> project = host ? host->Session().Project() : nullptr;
  if (!project) {
    Refuse(mdlGlobal::StatusError(hv::Status(hv::Code::E_FAIL)));
    return false;
  }
  if (!WriteProject(*project)) return false;
  if (model_.ActiveAll()) {
    // host cannot be null here, since the project was obtained through it.
    host->FillDesignHierarchy(project, false, false);
    host->FillProjectProperties(*project, host->Session().Mode());
  }
  if (closing) Unload(QDialog::Accepted);
  return true;
}

bool frmProjectProperties::LeaveDescription() {
  if (model_.DescriptionAccepted()) return true;
  hv::widgets::Beep();
  // The focus goes back to the box, so the user can shorten the text at once.
  txtDescription->setFocus();
  return false;
}

bool frmProjectProperties::eventFilter(QObject* watched, QEvent* event) {
  // The result is not needed, as LeaveDescription has already beeped and moved the focus; the
  // event goes on to the base class either way.
  if (watched == txtDescription && event->type() == QEvent::FocusOut) LeaveDescription();
  return PropertyDialog::eventFilter(watched, event);
}

void frmProjectProperties::CurrentUser() { model_.CurrentUser(); }

// The button number is captured by value, because the step is run by PickStep and not here.
void frmProjectProperties::PickLimit(int button) {
  PickStep(*this, [this, button] { return model_.PickLimit(button); }, [] {});
}

}  // namespace varizove
