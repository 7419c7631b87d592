#include "varizove/dialogs/frm_observers_array.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

#include "engine/geometry/full_observer.h"
#include "platform/widgets/number_field.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/services/picking.h"
#include "varizove/services/procedures.h"

namespace varizove {

namespace {

ObserverArrayHost*& ArrayHost() {
  static ObserverArrayHost* host = nullptr;
  return host;
}

hv::Result<std::shared_ptr<hv::FullObserver>> Observer(std::int32_t id) {
  ObjectDialogHost* host = DialogHost();
  std::shared_ptr<hv::Project> project = host ? host->MasterProject() : nullptr;
  if (!project || !project->Observers()) return hv::Status(hv::Code::E_FAIL);
  return project->Observers()->ItemFromID(id);
}

std::int32_t Count(const NumberFieldState& field) { return static_cast<std::int32_t>(std::lround(field.ValueOrZero())); }

}  // namespace

ObserverArrayHost* SetObserverArrayHost(ObserverArrayHost* host) {
  ObserverArrayHost* before = ArrayHost();
  ArrayHost() = host;
  return before;
}

bool ArrayDefined(std::int32_t nx, double sx, std::int32_t ny, double sy) {
  return sx * (nx - 1) > 0 || sy * (ny - 1) > 0;
}

std::array<float, 2> ArrayPosition(double x0, double y0, double rotation, std::int32_t i, double sx, std::int32_t j,
                                   double sy) {
  const double a = rotation * 3.14159 / 180;
  const double x = x0 + i * sx * std::cos(a) - j * sy * std::sin(a);
  const double y = y0 + i * sx * std::sin(a) + j * sy * std::cos(a);
  return {static_cast<float>(x), static_cast<float>(y)};
}

FrmObserversArray::FrmObserversArray(QWidget* owner) : ObjectDialog(ObjectFamily::ObserverArray, owner) {
  Body()->addWidget(Title(this, 79, "Geometry"));

  Body()->addWidget(Title(this, 66, "Start position", false));
  auto* start = new QGridLayout;
  const int startHelp[] = {30001, 30002, 30003};
  for (int axis = 0; axis < 3; ++axis) {
    auto* field = NewField(txtStart[axis], this);
    start->addWidget(Label(this, 55 + axis, axis == 0 ? "X" : axis == 1 ? "Y" : "Z"), axis, 0);
    start->addWidget(field, axis, 1);
    start->addWidget(new QLabel(Caption(64, "m"), this), axis, 2);
    SetControlHelp(field, startHelp[axis]);
  }
  Body()->addLayout(start);

  Body()->addWidget(Title(this, 133, "Size", false));
  auto* size = new QGridLayout;
  for (int axis = 0; axis < 2; ++axis) {
    auto* count = NewField(txtCount[axis], this);
    auto* space = NewField(txtSpace[axis], this);
    size->addWidget(Label(this, 74 + axis, axis == 0 ? "Count X" : "Count Y"), axis, 0);
    size->addWidget(count, axis, 1);
    size->addWidget(Label(this, 76 + axis, axis == 0 ? "Spacing X" : "Spacing Y"), axis, 2);
    size->addWidget(space, axis, 3);
    size->addWidget(new QLabel(Caption(64, "m"), this), axis, 4);
    SetControlHelp(count, 30004 + 2 * axis);
    SetControlHelp(space, 30005 + 2 * axis);
  }
  Body()->addLayout(size);

  Body()->addWidget(Title(this, 68, "Orientation", false));
  auto* orientation = new QGridLayout;
  auto* rotation = NewField(txtOrientation, this);
  cmdPickAngle = new QPushButton(this);
  cmdPickAngle->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  cmdPickAngle->setAutoDefault(false);
  orientation->addWidget(Label(this, 69, "Rotation"), 0, 0);
  orientation->addWidget(rotation, 0, 1);
  orientation->addWidget(new QLabel(Caption(80, "°"), this), 0, 2);
  orientation->addWidget(cmdPickAngle, 0, 3);
  Body()->addLayout(orientation);
  SetControlHelp(rotation, 30008);
  SetControlHelp(cmdPickAngle, 205);
  connect(cmdPickAngle, &QPushButton::clicked, this, [this] { PickAngle(); });

  for (auto& field : txtCount) field.Write(1.0);
  for (auto& field : txtSpace) field.Write(0.0);
  txtOrientation.Write(0.0);
  adjustSize();
}

bool FrmObserversArray::ReadCurrent() {
  const auto observer = Observer(nId->First());
  if (!observer) {
    ShowFailure(mdlGlobal::StatusError(observer.status()));
    return false;
  }
  txtStart[0].Write(SingleValue((*observer)->x()));
  txtStart[1].Write(SingleValue((*observer)->y()));
  txtStart[2].Write(SingleValue((*observer)->z()));
  for (auto& field : txtCount) field.Write(1.0);
  return true;
}

void FrmObserversArray::Ok() {
  if (!hv::widgets::CheckNumberFields(*this)) return;
  const std::int32_t nx = Count(txtCount[0]);
  const std::int32_t ny = Count(txtCount[1]);
  const double sx = txtSpace[0].ValueOrZero();
  const double sy = txtSpace[1].ValueOrZero();
  if (!ArrayDefined(nx, sx, ny, sy)) {
    mdlGlobal::ShowMessage(Caption(6117, "Error in the definition of the array"), mdlGlobal::kError);
    return;
  }
  ObserverArrayHost* tree = ArrayHost();
  ObjectDialogHost* host = DialogHost();
  if (!tree || !host) return;

  const std::int32_t base = tree->IDFirst();
  const double x0 = txtStart[0].ValueOrZero();
  const double y0 = txtStart[1].ValueOrZero();
  const float z = static_cast<float>(txtStart[2].ValueOrZero());
  const double rotation = txtOrientation.ValueOrZero();
  bool failed = false;
  try {
    const auto source = Observer(base);
    mdlGlobal::ThrowIfFailed(source.status());
    const QString label = mdlGlobal::DescriptionOrDefault(Caption(2502, "Observer"), FromText((*source)->Description()));
    for (std::int32_t j = 0; j < ny; ++j) {
      for (std::int32_t i = 0; i < nx; ++i) {
        if (i == 0 && j == 0) continue;
        mdlGlobal::ThrowIfFailed(
            tree->CloneObserver(base, QStringLiteral("OBSERVER_"), label, QStringLiteral("OBSERVER")));
        const std::int32_t id = tree->IDFirst();
        const auto copy = Observer(id);
        mdlGlobal::ThrowIfFailed(copy.status());
        const auto [x, y] = ArrayPosition(x0, y0, rotation, i, sx, j, sy);
        mdlGlobal::ThrowIfFailed((*copy)->SetPosition(x, y, z));
        host->DrawObject(CadCall::AddObserver, id, -1);
      }
    }
  } catch (const mdlGlobal::StatusError& failure) {
    // The copies made so far stay: project, tree and drawing hold them alike.
    ShowFailure(failure);
    failed = true;
  }
  tree->MoveToNode(QStringLiteral("OBSERVER_%1").arg(base));
  done(QDialog::Accepted);
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  host->Refresh();
  if (!failed) mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
}

void FrmObserversArray::PickAngle() {
  float angle = 0;
  const auto extent = [this](int axis) {
    return static_cast<float>(txtSpace[axis].ValueOrZero() * (Count(txtCount[axis]) - 1));
  };
  PickStep(
      *this,
      [&] {
        return mdlGlobal::PickOrientation(static_cast<float>(txtStart[0].ValueOrZero()),
                                          static_cast<float>(txtStart[1].ValueOrZero()),
                                          static_cast<float>(txtStart[2].ValueOrZero()), extent(0), extent(1), angle,
                                          true);
      },
      [&] { txtOrientation.Write(Decimals3(angle)); });
}

int ShowObserversArray(std::int32_t id, QWidget* owner) {
  FrmObserversArray dialog(owner);
  dialog.nId->SetValue(id, -1, -1);
  return ShowModal(dialog, owner);
}

}  // namespace varizove
