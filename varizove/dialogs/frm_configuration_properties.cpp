/*
 * Shows one configuration and writes it back, looking it up by its identifier for each read and
 * each write instead of holding on to the object. A change of nId reads it into the model, whose
 * states are bound to the two widgets. ApplyChanges writes the model's fields through a working
 * copy and then has the host refresh its property display and the node's label.
 */
#include "varizove/dialogs/frm_configuration_properties.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "engine/project/configuration.h"
#include "engine/project/project.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/app_state.h"
#include "varizove/services/procedures.h"

namespace varizove {

namespace {

constexpr int kDescriptionTyping = 50;

// A missing host, project or configuration list all end as E_FAIL, so callers handle them like an
// identifier that is not found.
hv::Result<std::shared_ptr<hv::Configuration>> FindConfiguration(std::int32_t id) {
  PropertyDialogsHost* host = PropertyHost();
  std::shared_ptr<hv::Project> project = host ? host->Session().Project() : nullptr;
  if (!project || !project->Configurations()) return hv::Status(hv::Code::E_FAIL);
  return project->Configurations()->ItemFromID(id);
}

}  // namespace

frmConfigurationProperties::frmConfigurationProperties(QWidget* owner)
    : PropertyDialog("frmConfigurationProperties", 351, "Configuration properties", 14000, owner) {
  Body()->addWidget(new QLabel(mdlGlobal::UIText(51, QStringLiteral("General information")), this));
  auto* row = new QHBoxLayout;
  chkEnabled = new QCheckBox(mdlGlobal::UIText(63, QStringLiteral("Activated")), this);
  txtDescription = new hv::widgets::TextField(this);
  txtDescription->setObjectName(QStringLiteral("txtDescription"));
  txtDescription->SetMaxLength(kDescriptionTyping);
  txtDescription->setMinimumWidth(260);
  row->addWidget(chkEnabled);
  row->addWidget(new QLabel(LabelText(53, "Description"), this));
  row->addWidget(txtDescription, 1);
  Body()->addLayout(row);
  // Bound before nId can change, so that the first read already reaches the widgets.
  Bind(model_.chkEnabled, *chkEnabled);
  Bind(model_.txtDescription, *txtDescription);
  nId = new StateMachine(this);
  connect(nId, &StateMachine::Changed, this, [this] {
    auto configuration = FindConfiguration(nId->First());
    // A failed lookup is reported and leaves the fields as they were.
    if (!configuration) return Refuse(mdlGlobal::StatusError(configuration.status()));
    model_.Read(**configuration);
  });
}

void frmConfigurationProperties::showEvent(QShowEvent* event) {
  PropertyDialog::showEvent(event);
  txtDescription->setFocus();
}

void frmConfigurationProperties::WriteFields(hv::Configuration& copy) { model_.WriteFields(copy); }

bool frmConfigurationProperties::WriteConfiguration(hv::Configuration& target) {
  // No validation, and the status bar keeps its message.
  return WriteBack(
      target, false, false, [this](hv::Configuration& copy) { WriteFields(copy); },
      [this](const mdlGlobal::StatusError& failure) { Refuse(failure); }, NoStoredRefusal{}, AsStored());
}

bool frmConfigurationProperties::ApplyChanges(bool closing) {
  auto configuration = FindConfiguration(nId->First());
  if (!configuration) {
    Refuse(mdlGlobal::StatusError(configuration.status()));
    return false;
  }
  // After a refused write the host is not told anything and the dialog stays open.
  if (!WriteConfiguration(**configuration)) return false;
  if (PropertyDialogsHost* host = PropertyHost()) {
    host->FillConfigurationProperties(**configuration, host->Session().Mode());
    // The label is built from the configuration after the write, not from the fields, so the node
    // shows what was really kept.
    host->RenameNode(OpenedFrom(),
                     mdlGlobal::NodeLabel(mdlGlobal::UIText(1655, QStringLiteral("Configuration")),
                                          FromText((*configuration)->Description()),
                                          (*configuration)->ID()));
  }
  // Without closing, the same write and refresh are done and the dialog stays open for further
  // changes.
  if (closing) Unload(QDialog::Accepted);
  return true;
}

}  // namespace varizove
