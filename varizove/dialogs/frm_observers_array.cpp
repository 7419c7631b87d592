/*
 * Collects the start point, counts, spacings and rotation of an array and has the model make the
 * copies of the observer. ReadCurrent loads the base observer into the model, to which the
 * constructor ties the entry fields. Ok runs two checks before it makes anything, then returns the
 * tree to the base observer, closes the window and redraws. The base itself is not written back.
 */
#include "varizove/dialogs/frm_observers_array.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "engine/geometry/full_observer.h"
#include "platform/widgets/number_field.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/modal_run.h"

namespace varizove {

namespace {

// E_FAIL stands for a missing host, project or observer collection, so ReadCurrent can refuse
// these cases and a failed lookup in the same way.
hv::Result<std::shared_ptr<hv::FullObserver>> Observer(std::int32_t id) {
  ObjectDialogHost* host = DialogHost();
  std::shared_ptr<hv::Project> project = host ? host->Session().Project() : nullptr;
  if (!project || !project->Observers()) return hv::Status(hv::Code::E_FAIL);
  return project->Observers()->ItemFromID(id);
}

}  // namespace

FrmObserversArray::FrmObserversArray(QWidget* owner) : ObjectDialog(ObjectFamily::ObserverArray, owner) {
  Body()->addWidget(Title(this, 79, "Geometry"));

  Body()->addWidget(Title(this, 66, "Start position", false));
  auto* start = new QGridLayout;
  const int startHelp[] = {30001, 30002, 30003};
  for (int axis = 0; axis < 3; ++axis) {
    auto* field = NewField(model_.txtStart[axis], this);
    start->addWidget(Label(this, 55 + axis, axis == 0 ? "X" : axis == 1 ? "Y" : "Z"), axis, 0);
    start->addWidget(field, axis, 1);
    start->addWidget(new QLabel(Caption(64, "m"), this), axis, 2);
    SetControlHelp(field, startHelp[axis]);
  }
  Body()->addLayout(start);

  Body()->addWidget(Title(this, 133, "Size", false));
  auto* size = new QGridLayout;
  for (int axis = 0; axis < 2; ++axis) {
    auto* count = NewField(model_.txtCount[axis], this);
    auto* space = NewField(model_.txtSpace[axis], this);
    size->addWidget(Label(this, 74 + axis, axis == 0 ? "Count X" : "Count Y"), axis, 0);
    size->addWidget(count, axis, 1);
    size->addWidget(Label(this, 76 + axis, axis == 0 ? "Spacing X" : "Spacing Y"), axis, 2);
    size->addWidget(space, axis, 3);
    size->addWidget(new QLabel(Caption(64, "m"), this), axis, 4);
    // The help ids run along each row: axis 0 gives 30004 for the count and 30005 for the spacing,
    // axis 1 gives 30006 and 30007.
    SetControlHelp(count, 30004 + 2 * axis);
    SetControlHelp(space, 30005 + 2 * axis);
  }
  Body()->addLayout(size);

  Body()->addWidget(Title(this, 68, "Orientation", false));
  auto* orientation = new QGridLayout;
  auto* rotation = NewField(model_.txtOrientation, this);
  cmdPickAngle = new QPushButton(this);
  cmdPickAngle->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  // Buttons in a Qt dialog are auto-default, and without this Enter in a field could start the
  // pick instead of confirming.
  cmdPickAngle->setAutoDefault(false);
  orientation->addWidget(Label(this, 69, "Rotation"), 0, 0);
  orientation->addWidget(rotation, 0, 1);
  orientation->addWidget(new QLabel(Caption(80, "°"), this), 0, 2);
  orientation->addWidget(cmdPickAngle, 0, 3);
  Body()->addLayout(orientation);
  SetControlHelp(rotation, 30008);
  SetControlHelp(cmdPickAngle, 205);
  connect(cmdPickAngle, &QPushButton::clicked, this, [this] { PickAngle(); });

  adjustSize();
}

bool FrmObserversArray::ReadCurrent() {
  const auto observer = Observer(nId->First());
  if (!observer) {
    Refuse(mdlGlobal::StatusError(observer.status()));
    return false;
  }
  model_.Read(**observer);
  return true;
}

// The number fields are checked first, so that Defined judges the numbers the user sees. Both
// checks return with the dialog still open.
void FrmObserversArray::Ok() {
  if (!hv::widgets::CheckNumberFields(*this)) return;
  if (!model_.Defined()) {
    // Said over the dialog: the status bar lies behind it.
    Refuse(mdlGlobal::StatusError(hv::Status(hv::Code::E_FAIL), Caption(6117, "Error in the definition of the array")));
    return;
  }
  ObserverArrayHost* tree = ArrayHost();
  ObjectDialogHost* host = DialogHost();
  if (!tree || !host) return;

  // Taken before the copies are made, so the way back to the base holds even if adding nodes moves
  // the tree's selection. Base 7 leads to the node OBSERVER_7.
  const std::int32_t base = tree->IDFirst();
  // Remembers the refusal past the common closing steps, so that the final clearing of the message
  // is left out and the failure stays readable.
  bool failed = false;
  try {
    const std::shared_ptr<hv::Project> project = host->Session().Project();
    if (!project || !project->Observers()) mdlGlobal::ThrowIfFailed(hv::Status(hv::Code::E_FAIL));
    model_.MakeCopies(*tree, *project->Observers(), base,
                      [host](std::int32_t id) { host->DrawObject(CadCall::AddObserver, id, -1); });
  } catch (const mdlGlobal::StatusError& failure) {
    Refuse(failure);
    failed = true;
  }
  tree->MoveToNode(QStringLiteral("OBSERVER_%1").arg(base));
  done(QDialog::Accepted);
  // Lets waiting events, such as the repaint of the area behind the closed dialog, run before the
  // redraw starts.
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  host->Refresh();
  if (!failed) mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
}

void FrmObserversArray::PickAngle() { PickStep(*this, [this] { return model_.PickAngle(); }, {}); }

// The id is set before the modal run, so the dialog has its observer when it opens. It lives on
// the stack and ends with this call.
int ShowObserversArray(std::int32_t id, QWidget* owner) {
  FrmObserversArray dialog(owner);
  dialog.nId->SetValue(id, -1, -1);
  return ShowModal(dialog, owner);
}

}  // namespace varizove
