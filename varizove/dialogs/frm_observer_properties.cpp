#include "varizove/dialogs/frm_observer_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grid_types.h"
#include "engine/geometry/grids.h"
#include "engine/project/project.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/app_state.h"
#include "varizove/services/design_view.h"
#include "varizove/services/picking.h"
#include "varizove/services/procedures.h"
#include "varizove/services/status_messages.h"

namespace varizove {

namespace {

constexpr int kDescriptionTyping = 50;
constexpr std::int32_t kNone = -1;

std::shared_ptr<hv::Project> Project() {
  PropertyDialogsHost* host = PropertyHost();
  return host ? host->MasterProject() : nullptr;
}

hv::Result<std::shared_ptr<hv::FullObserver>> FindObserver(std::int32_t id) {
  std::shared_ptr<hv::Project> project = Project();
  if (!project || !project->Observers()) return hv::Status(hv::Code::E_FAIL);
  return project->Observers()->ItemFromID(id);
}

}  // namespace

frmObserverProperties::frmObserverProperties(QWidget* owner)
    : PropertyDialog("frmObserverProperties", 901, "Observer properties", 29000, owner) {
  auto* grid = new QGridLayout;
  int row = 0;
  grid->addWidget(SectionHeading(this, 51, "General information"), row++, 0, 1, 4);
  txtColor = new hv::widgets::TextField(this);
  txtColor->setObjectName(QStringLiteral("txtColor"));
  txtColor->SetColourMode(true);
  txtColor->SetButton(true);
  connect(txtColor, &hv::widgets::TextField::buttonClicked, this, [this] { ChooseColour(); });
  connect(txtColor, &hv::widgets::TextField::keyDown, this, [this](int& keyCode, int shift) {
    if (keyCode == hv::widgets::key::Down && (shift & hv::widgets::shift::Alt)) {
      keyCode = 0;
      ChooseColour();
    }
  });
  txtDescription = new hv::widgets::TextField(this);
  txtDescription->SetMaxLength(kDescriptionTyping);
  grid->addWidget(new QLabel(LabelText(52, "Colour"), this), row, 0);
  grid->addWidget(txtColor, row++, 1);
  grid->addWidget(new QLabel(LabelText(53, "Description"), this), row, 0);
  grid->addWidget(txtDescription, row++, 1, 1, 3);

  grid->addWidget(SectionHeading(this, 79, "Geometry"), row++, 0, 1, 4);
  txtScaleOfObject = MakeNumberField(this, 0, 100, 2);
  grid->addWidget(new QLabel(LabelText(912, "Scale of object"), this), row, 0);
  grid->addWidget(txtScaleOfObject, row++, 1);
  grid->addWidget(SectionHeading(this, 54, "Position"), row, 0);
  cmdPickStart = new QPushButton(mdlGlobal::UIText(58, QStringLiteral("Pick")), this);
  grid->addWidget(cmdPickStart, row++, 3);
  const std::array<std::pair<std::int32_t, const char*>, 3> axes{{{55, "X"}, {56, "Y"}, {57, "Z"}}};
  for (std::size_t i = 0; i < 3; ++i) {
    txtStart[i] = MakeNumberField(this, -1000000, 1000000, 3);
    grid->addWidget(new QLabel(LabelText(axes[i].first, axes[i].second), this), row, 0);
    grid->addWidget(txtStart[i], row, 1);
    grid->addWidget(new QLabel(mdlGlobal::UIText(64, QStringLiteral("m")), this), row++, 2);
  }

  grid->addWidget(SectionHeading(this, 902, "Calculation"), row++, 0, 1, 4);
  const std::array<std::pair<std::int32_t, const char*>, 3> codes{{{903, "VL"}, {904, "TI"}, {907, "GR"}}};
  for (std::size_t i = 0; i < 3; ++i) {
    chkCalculation[i] = new QCheckBox(mdlGlobal::UIText(codes[i].first, QString::fromLatin1(codes[i].second)), this);
    connect(chkCalculation[i], &QCheckBox::toggled, this, [this] { ShowReferences(); });
  }
  cboGridTI = new QComboBox(this);
  cboGridGR = new QComboBox(this);
  lblGridTI = new QLabel(LabelText(905, "Reference grid"), this);
  lblGridGR = new QLabel(LabelText(905, "Reference grid"), this);
  txtLAve = MakeNumberField(this, 0, 1000000, 3);
  txtEAve = MakeNumberField(this, 0, 1000000, 3);
  txtRau = MakeNumberField(this, 0, 1, 2);
  lblLAve = new QLabel(LabelText(906, "LAve"), this);
  lblEAve = new QLabel(LabelText(908, "EAve"), this);
  lblRau = new QLabel(LabelText(913, "Rho"), this);
  (void)txtLAve->SetValue(0.0);
  (void)txtEAve->SetValue(0.0);
  (void)txtRau->SetValue(0.3);
  grid->addWidget(chkCalculation[0], row++, 0);
  grid->addWidget(chkCalculation[1], row, 0);
  grid->addWidget(lblGridTI, row, 1);
  grid->addWidget(cboGridTI, row++, 2, 1, 2);
  grid->addWidget(lblLAve, row, 1);
  grid->addWidget(txtLAve, row++, 2);
  grid->addWidget(chkCalculation[2], row, 0);
  grid->addWidget(lblGridGR, row, 1);
  grid->addWidget(cboGridGR, row++, 2, 1, 2);
  grid->addWidget(lblEAve, row, 1);
  grid->addWidget(txtEAve, row++, 2);
  grid->addWidget(lblRau, row, 1);
  grid->addWidget(txtRau, row++, 2);
  for (QWidget* hidden : std::initializer_list<QWidget*>{cboGridTI, cboGridGR, lblGridTI, lblGridGR, txtLAve,
                                                         txtEAve, txtRau, lblLAve, lblEAve, lblRau}) {
    hidden->setVisible(false);
  }

  grid->addWidget(SectionHeading(this, 909, "Directions"), row++, 0, 1, 4);
  lstDirections = new QListWidget(this);
  lstDirections->setMaximumHeight(110);
  txtDirection = new hv::widgets::WholeNumberField(this);
  (void)txtDirection->SetRange(0, 359);
  cmdAdd = new QPushButton(QStringLiteral("+"), this);
  cmdUpdate = new QPushButton(QStringLiteral("="), this);
  cmdRemove = new QPushButton(QStringLiteral("-"), this);
  cmdPickDirection = new QPushButton(mdlGlobal::UIText(58, QStringLiteral("Pick")), this);
  cmdPickDirections = new QPushButton(mdlGlobal::UIText(58, QStringLiteral("Pick")) + QStringLiteral(" +"), this);
  auto* edit = new QHBoxLayout;
  edit->addWidget(txtDirection);
  edit->addWidget(new QLabel(mdlGlobal::UIText(80, QStringLiteral("°")), this));
  for (QPushButton* button : {cmdAdd, cmdUpdate, cmdRemove, cmdPickDirection, cmdPickDirections}) {
    edit->addWidget(button);
  }
  grid->addWidget(lstDirections, row++, 0, 1, 4);
  grid->addLayout(edit, row++, 0, 1, 4);
  Body()->addLayout(grid);

  connect(cmdPickStart, &QPushButton::clicked, this, [this] { PickStart(); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] { AddDirection(); });
  connect(cmdUpdate, &QPushButton::clicked, this, [this] { UpdateDirection(); });
  connect(cmdRemove, &QPushButton::clicked, this, [this] { RemoveDirection(); });
  connect(cmdPickDirection, &QPushButton::clicked, this, [this] { PickDirection(); });
  connect(cmdPickDirections, &QPushButton::clicked, this, [this] { PickDirections(); });
  connect(lstDirections, &QListWidget::currentRowChanged, this, [this](int index) {
    if (!showing_) SelectDirection(index);
  });
  connect(cboGridTI, &QComboBox::currentIndexChanged, this, [this] { ShowReferences(); });
  connect(cboGridGR, &QComboBox::currentIndexChanged, this, [this] { ShowReferences(); });

  std::shared_ptr<hv::Project> project = Project();
  const hv::Grids* grids = project ? project->Grids().get() : nullptr;
  FillReferenceGrids(*cboGridTI, grids, hv::hvLuminance);
  FillReferenceGrids(*cboGridGR, grids, hv::hvIlluminance);
  ShowDirections();
  nId = new StateMachine(this);
  connect(nId, &StateMachine::Changed, this, [this] {
    auto observer = FindObserver(nId->First());
    if (!observer) return ShowFailure(mdlGlobal::StatusError(observer.status()));
    ReadObserver(**observer);
  });
}

void frmObserverProperties::FillReferenceGrids(QComboBox& list, const hv::Grids* grids, std::int32_t code) {
  list.clear();
  list.addItem(mdlGlobal::UIText(910, QStringLiteral("None")), kNone);
  const QString kind = mdlGlobal::UIText(911, QStringLiteral("Grid"));
  for (std::int32_t i = 0; grids && i < grids->Count(); ++i) {
    auto grid = grids->Item(i);
    if (!grid) continue;
    const auto computes = (*grid)->Calculation(code);
    if (!computes || !*computes) continue;
    list.addItem(mdlGlobal::NodeLabel(kind, FromText((*grid)->Description()), (*grid)->ID()), (*grid)->ID());
  }
  list.setCurrentIndex(0);
}

void frmObserverProperties::SelectGridByID(QComboBox& list, std::int32_t id) {
  const int found = list.findData(id);
  list.setCurrentIndex(found < 0 ? 0 : found);
}

void frmObserverProperties::ShowReferences() {
  const bool ti = chkCalculation[1]->isChecked();
  if (!ti) cboGridTI->setCurrentIndex(0);
  lblGridTI->setVisible(ti);
  cboGridTI->setVisible(ti);
  const bool lave = ti && cboGridTI->currentIndex() == 0;
  lblLAve->setVisible(lave);
  txtLAve->setVisible(lave);

  const bool gr = chkCalculation[2]->isChecked();
  if (!gr) cboGridGR->setCurrentIndex(0);
  lblGridGR->setVisible(gr);
  cboGridGR->setVisible(gr);
  const bool eave = gr && cboGridGR->currentIndex() == 0;
  lblEAve->setVisible(eave);
  txtEAve->setVisible(eave);
  lblRau->setVisible(gr);
  txtRau->setVisible(gr);
}

void frmObserverProperties::ShowDirections() {
  showing_ = true;
  lstDirections->clear();
  lstDirections->addItems(directions_.Entries());
  lstDirections->setCurrentRow(directions_.Selected().value_or(-1));
  showing_ = false;
  ShowSelection();
}

void frmObserverProperties::ShowSelection() {
  // Every entry here is a whole number: read from the observer, typed or picked.
  if (auto selected = directions_.Selected()) txtDirection->SetValue(directions_.Entries().at(*selected).toInt());
  cmdUpdate->setEnabled(directions_.CanEdit());
  cmdRemove->setEnabled(directions_.CanEdit());
}

void frmObserverProperties::SelectDirection(int row) {
  // The list already shows the click; only the edit field and the buttons follow.
  directions_.Select(row < 0 ? std::nullopt : std::optional<int>(row));
  ShowSelection();
}

void frmObserverProperties::AddDirection() {
  const auto value = txtDirection->Value();
  if (!value) return;
  directions_.Add(*value);
  ShowDirections();
}

void frmObserverProperties::UpdateDirection() {
  const auto value = txtDirection->Value();
  if (!value || !directions_.CanEdit()) return;
  directions_.Update(*value);
  ShowDirections();
}

void frmObserverProperties::RemoveDirection() {
  directions_.Remove();
  ShowDirections();
}

void frmObserverProperties::ChooseColour() { txtColor->SetColour(mdlGlobal::ChooseCadColor(txtColor->Colour())); }

void frmObserverProperties::PickStart() {
  float x = 0, y = 0, z = 0;
  PickStep(
      *this, [&] { return mdlGlobal::PickPoint(x, y, z, true); },
      [&] {
        (void)txtStart[0]->SetValue(x);
        (void)txtStart[1]->SetValue(y);
      });
}

void frmObserverProperties::PickDirection() {
  // From the position as typed, not as stored.
  float angle = 0;
  const auto base = [this](std::size_t i) { return static_cast<float>(txtStart[i]->Value().value_or(0.0)); };
  PickStep(
      *this, [&] { return mdlGlobal::PickDirection(base(0), base(1), base(2), angle, true); },
      [&] {
        txtDirection->SetValue(static_cast<qint32>(std::lround(angle)));
        AddDirection();
      });
}

void frmObserverProperties::PickDirections() {
  std::vector<float> angles;
  const auto base = [this](std::size_t i) { return static_cast<float>(txtStart[i]->Value().value_or(0.0)); };
  PickStep(
      *this, [&] { return mdlGlobal::PickDirections(base(0), base(1), base(2), angles, true); },
      [&] {
        if (angles.empty()) return;
        directions_.Replace(angles);
        ShowDirections();
      });
}

void frmObserverProperties::ReadObserver(const hv::FullObserver& observer) {
  txtColor->SetColour(static_cast<std::uint32_t>(observer.Color()));
  txtDescription->SetText(FromText(observer.Description()));
  (void)txtScaleOfObject->SetValue(observer.ScaleOfObject());
  (void)txtStart[0]->SetValue(observer.x());
  (void)txtStart[1]->SetValue(observer.y());
  (void)txtStart[2]->SetValue(observer.z());
  chkCalculation[0]->setChecked(observer.Calculation(hv::hvVLForTI));
  chkCalculation[1]->setChecked(observer.Calculation(hv::hvTI));
  if (observer.Calculation(hv::hvTI)) {
    const std::int32_t reference = observer.IDOfReferenceGridForTI().value_or(kNone);
    if (reference == kNone) {
      if (auto lave = observer.LAve()) (void)txtLAve->SetValue(*lave);
    } else {
      SelectGridByID(*cboGridTI, reference);
    }
  }
  chkCalculation[2]->setChecked(observer.Calculation(hv::hvGR));
  if (observer.Calculation(hv::hvGR)) {
    const std::int32_t reference = observer.IDOfReferenceGridForGR().value_or(kNone);
    if (reference == kNone) {
      if (auto eave = observer.ILAve()) (void)txtEAve->SetValue(*eave);
    } else {
      SelectGridByID(*cboGridGR, reference);
    }
    if (auto rau = observer.Rau()) (void)txtRau->SetValue(*rau);
  }
  std::vector<float> angles;
  for (std::int32_t i = 0; i < observer.Count(); ++i) {
    if (auto direction = observer.Direction(i)) angles.push_back(*direction);
  }
  directions_.Replace(angles);
  directions_.Select(angles.empty() ? std::nullopt : std::optional<int>(0));
  ShowDirections();
  ShowReferences();
}

void frmObserverProperties::WriteFields(hv::FullObserver& copy) {
  using mdlGlobal::ThrowIfFailed;
  ThrowIfFailed(copy.Color(static_cast<std::int32_t>(txtColor->Colour())));
  ThrowIfFailed(copy.Description(ToText(txtDescription->Text())));
  ThrowIfFailed(copy.ScaleOfObject(FieldNumber(*txtScaleOfObject)));
  ThrowIfFailed(copy.x(FieldNumber(*txtStart[0])));
  ThrowIfFailed(copy.y(FieldNumber(*txtStart[1])));
  ThrowIfFailed(copy.z(FieldNumber(*txtStart[2])));
  ThrowIfFailed(copy.Calculation(hv::hvVLForTI, chkCalculation[0]->isChecked()));
  ThrowIfFailed(copy.Calculation(hv::hvTI, chkCalculation[1]->isChecked()));
  if (copy.Calculation(hv::hvTI)) {
    if (cboGridTI->currentIndex() > 0) {
      ThrowIfFailed(copy.IDOfReferenceGridForTI(cboGridTI->currentData().toInt()));
    } else {
      ThrowIfFailed(copy.LAve(FieldNumber(*txtLAve)));
      ThrowIfFailed(copy.IDOfReferenceGridForTI(kNone));
    }
  }
  ThrowIfFailed(copy.Calculation(hv::hvGR, chkCalculation[2]->isChecked()));
  if (copy.Calculation(hv::hvGR)) {
    if (cboGridGR->currentIndex() > 0) {
      ThrowIfFailed(copy.IDOfReferenceGridForGR(cboGridGR->currentData().toInt()));
    } else {
      ThrowIfFailed(copy.ILAve(FieldNumber(*txtEAve)));
      ThrowIfFailed(copy.IDOfReferenceGridForGR(kNone));
    }
    ThrowIfFailed(copy.Rau(FieldNumber(*txtRau)));
  }
  ThrowIfFailed(copy.RemoveAll());
  for (const QString& entry : directions_.Entries()) ThrowIfFailed(copy.Add(entry.toFloat()));
}

bool frmObserverProperties::WriteObserver(hv::FullObserver& target) {
  return WriteBack(target, true, true, [this](hv::FullObserver& copy) { WriteFields(copy); });
}

bool frmObserverProperties::ApplyChanges(bool closing) {
  auto observer = FindObserver(nId->First());
  if (!observer) {
    ShowFailure(mdlGlobal::StatusError(observer.status()));
    return false;
  }
  if (!WriteObserver(**observer)) return false;
  PropertyDialogsHost* host = PropertyHost();
  if (host) {
    std::shared_ptr<hv::Project> project = host->MasterProject();
    if (project && project->Grids()) {
      host->FillObserverProperties(**observer, *project->Grids(), host->CurrentMode());
    }
    host->RenameSelectedNode(mdlGlobal::NodeLabel(mdlGlobal::UIText(914, QStringLiteral("Observer")),
                                                  FromText((*observer)->Description()), (*observer)->ID()));
    host->AddObserver(*observer, true);
  }
  if (closing) Unload(QDialog::Accepted);
  if (host) host->Refresh();
  return true;
}

}  // namespace varizove
