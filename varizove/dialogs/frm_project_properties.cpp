#include "varizove/dialogs/frm_project_properties.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/types.h"
#include "engine/project/extras.h"
#include "engine/project/project.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/presenter.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/picking.h"
#include "varizove/services/procedures.h"
#include "varizove/services/status_messages.h"

namespace varizove {

namespace {

constexpr int kTitleTyping = 50;
constexpr int kDescriptionTyping = 255;
constexpr char kVersionWithoutAverage[] = "1.0.0";

float Value(hv::Result<float> value) {
  mdlGlobal::ThrowIfFailed(value.status());
  return *value;
}

// The six default extents of `from` set on `to` at once, so that none of
// them is checked against an opposite extent that is about to change.
void CopyLimits(const hv::Project& from, hv::Project& to) {
  mdlGlobal::ThrowIfFailed(to.SetLimitsByDefault(
      Value(from.LimitByDefault(hv::xMin)), Value(from.LimitByDefault(hv::yMin)), Value(from.LimitByDefault(hv::zMin)),
      Value(from.LimitByDefault(hv::xMax)), Value(from.LimitByDefault(hv::yMax)), Value(from.LimitByDefault(hv::zMax))));
}

}  // namespace

frmProjectProperties::frmProjectProperties(bool ActiveAll, QWidget* owner)
    : PropertyDialog("frmProjectProperties", 1151, "Project properties", 34000, owner), activeAll_(ActiveAll) {
  auto* general = new QGridLayout;
  int row = 0;
  general->addWidget(SectionHeading(this, 51, "General information"), row++, 0, 1, 3);
  txtShortDescription = new hv::widgets::TextField(this);
  txtShortDescription->SetMaxLength(kTitleTyping);
  txtDescription = new hv::widgets::TextField(this);
  txtDescription->SetMaxLength(kDescriptionTyping);
  txtDescription->setMinimumWidth(320);
  txtDescription->installEventFilter(this);
  connect(txtDescription, &QLineEdit::textEdited, this, [this] { descriptionEdited_ = true; });
  txtOwner = new hv::widgets::TextField(this);
  cmdOwner = new QPushButton(mdlGlobal::UIText(1154, QStringLiteral("Current user")), this);
  connect(cmdOwner, &QPushButton::clicked, this, [this] { CurrentUser(); });
  txtAttachment = new hv::widgets::TextField(this);
  txtAttachment->setReadOnly(true);
  lblAttachment = new QLabel(LabelText(1155, "Attachment"), this);
  general->addWidget(new QLabel(LabelText(1152, "Title"), this), row, 0);
  general->addWidget(txtShortDescription, row++, 1, 1, 2);
  general->addWidget(new QLabel(LabelText(53, "Description"), this), row, 0);
  general->addWidget(txtDescription, row++, 1, 1, 2);
  general->addWidget(new QLabel(LabelText(1153, "Designer name"), this), row, 0);
  general->addWidget(txtOwner, row, 1);
  general->addWidget(cmdOwner, row++, 2);
  general->addWidget(lblAttachment, row, 0);
  general->addWidget(txtAttachment, row++, 1, 1, 2);
  lblAttachment->setVisible(false);
  txtAttachment->setVisible(false);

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
  const std::array<std::pair<std::int32_t, const char*>, 6> names{
      {{1158, "X Min"}, {1159, "Y Min"}, {1160, "Z Min"}, {1161, "X Max"}, {1162, "Y Max"}, {1163, "Z Max"}}};
  limits->addWidget(SectionHeading(extents, 1156, "Extents (by default)"), 0, 0, 1, 6);
  limits->addWidget(SectionHeading(extents, 1164, "Extents (derived)"), 5, 0, 1, 6);
  for (std::size_t i = 0; i < 6; ++i) {
    const int r = 1 + int(i % 3);
    const int c = i < 3 ? 0 : 3;
    txtLimitUser[i] = MakeNumberField(extents, -1000000, 1000000, 3);
    txtLimitDerived[i] = MakeNumberField(extents, -1000000, 1000000, 3);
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
    limits->addWidget(cmdPick[std::size_t(i)], 4, 3 * i + 1);
    connect(cmdPick[std::size_t(i)], &QPushButton::clicked, this, [this, i] { PickLimit(i); });
  }
  Body()->addWidget(extents);

  if (PropertyDialogsHost* host = PropertyHost()) {
    if (std::shared_ptr<hv::Project> project = host->MasterProject()) ReadProject(*project);
  }
}

void frmProjectProperties::ReadProject(const hv::Project& project) {
  full_ = activeAll_ && !project.IsAStandard();
  txtShortDescription->SetText(FromText(project.ShortDescription()));
  txtDescription->SetText(FromText(project.Description()));
  descriptionEdited_ = false;
  if (!project.IsAStandard()) {
    lblAttachment->setVisible(true);
    txtAttachment->setVisible(true);
    if (project.Extras() && project.Extras()->Count() > 0) {
      if (auto attachment = project.Extras()->At(0)) txtAttachment->SetText(FromText(attachment->AsText()));
    }
  }
  txtOwner->SetText(FromText(project.Owner()));
  cboInterpolation->setEnabled(full_);
  cboInterpolation->setCurrentIndex(int(project.InterpolationMethod()) - 1);
  const bool average = FromText(project.Version()) != QLatin1String(kVersionWithoutAverage);
  lblAverage->setVisible(average);
  cboAverage->setVisible(average);
  cboAverage->setEnabled(full_);
  cboAverage->setCurrentIndex(int(project.AverageMethod()) - 1);
  extents->setVisible(full_);
  if (full_) {
    for (std::int32_t i = 0; i < 6; ++i) {
      if (auto limit = project.LimitByDefault(i)) (void)txtLimitUser[std::size_t(i)]->SetValue(*limit);
      const auto derived = project.Limit(i);
      if (derived && *derived) {
        (void)txtLimitDerived[std::size_t(i)]->SetValue(**derived);
      } else {
        txtLimitDerived[std::size_t(i)]->Empty();
      }
    }
  }
  adjustSize();
}

bool frmProjectProperties::WriteProject(hv::Project& target) {
  try {
    std::shared_ptr<hv::Project> copy = hv::Project::Create();
    mdlGlobal::ThrowIfFailed(target.CopyPartialTo(copy.get()));
    // The partial copy writes the extents one by one against the copy's own
    // defaults and drops refusals: the copy takes the project's six whole.
    CopyLimits(target, *copy);
    mdlGlobal::ThrowIfFailed(copy->ShortDescription(ToText(txtShortDescription->Text())));
    mdlGlobal::ThrowIfFailed(copy->Description(ToText(txtDescription->Text())));
    mdlGlobal::ThrowIfFailed(copy->Owner(ToText(txtOwner->Text())));
    const bool full = activeAll_ && !copy->IsAStandard();
    if (full) {
      // The extents are checked before anything reaches the project.
      std::array<float, 6> typed{};
      for (std::size_t i = 0; i < 6; ++i) typed[i] = FieldNumber(*txtLimitUser[i]);
      mdlGlobal::ThrowIfFailed(copy->SetLimitsByDefault(typed[0], typed[1], typed[2], typed[3], typed[4], typed[5]));
      // A list without a selection leaves its method as it is.
      if (cboInterpolation->currentIndex() >= 0) {
        mdlGlobal::ThrowIfFailed(
            target.InterpolationMethod(static_cast<hv::hvInterpolationMethod>(cboInterpolation->currentIndex() + 1)));
      }
      if (cboAverage->currentIndex() >= 0) {
        mdlGlobal::ThrowIfFailed(
            target.AverageMethod(static_cast<hv::hvAverageMethod>(cboAverage->currentIndex() + 1)));
      }
    }
    mdlGlobal::ThrowIfFailed(copy->CopyPartialTo(&target));
    CopyLimits(*copy, target);
    mdlGlobal::ThrowIfFailed(copy->Validate());
    if (full) {
      if (PropertyDialogsHost* host = PropertyHost()) {
        host->Limits(Value(copy->LimitByDefault(hv::xMin)), Value(copy->LimitByDefault(hv::yMin)),
                     Value(copy->LimitByDefault(hv::xMax)), Value(copy->LimitByDefault(hv::yMax)));
      }
    }
  } catch (const mdlGlobal::StatusError& failure) {
    ShowFailure(failure);
    return false;
  }
  mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
  return true;
}

bool frmProjectProperties::ApplyChanges(bool closing) {
  if (!LeaveDescription()) return false;
  PropertyDialogsHost* host = PropertyHost();
  std::shared_ptr<hv::Project> project = host ? host->MasterProject() : nullptr;
  if (!project) {
    ShowFailure(mdlGlobal::StatusError(hv::Status(hv::Code::E_FAIL)));
    return false;
  }
  if (!WriteProject(*project)) return false;
  if (activeAll_) {
    host->FillDesignHierarchy(project, false, false);
    host->FillProjectProperties(*project, host->CurrentMode());
  }
  if (closing) Unload(QDialog::Accepted);
  return true;
}

bool frmProjectProperties::LeaveDescription() {
  if (!descriptionEdited_ || txtDescription->Text().size() <= kDescriptionTyping) return true;
  hv::widgets::Beep();
  txtDescription->setFocus();
  return false;
}

bool frmProjectProperties::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtDescription && event->type() == QEvent::FocusOut) LeaveDescription();
  return PropertyDialog::eventFilter(watched, event);
}

void frmProjectProperties::CurrentUser() { txtOwner->SetText(mdlGlobal::WindowsUserName()); }

void frmProjectProperties::PickLimit(int button) {
  float x = 0, y = 0, z = 0;
  const std::size_t first = 3 * std::size_t(button);
  PickStep(
      *this, [&] { return mdlGlobal::PickPoint(x, y, z, true); },
      [&] {
        (void)txtLimitUser[first]->SetValue(x);
        (void)txtLimitUser[first + 1]->SetValue(y);
      });
}

}  // namespace varizove
