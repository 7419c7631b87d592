/*
 * Lays out the fields of one camera and ties each to the dialog model or to the common controls of
 * the base class, so the window itself holds no camera values. ReadFields and WriteFields only
 * pass on to that model, and the pick button hands the model's pick to PickStep.
 * ShowCameraProperties names the camera through nId before the modal run starts.
 */
#include "varizove/dialogs/frm_camera_properties.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/geometry/camera.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/modal_run.h"

namespace varizove {

FrmCameraProperties::FrmCameraProperties(QWidget* owner) : ObjectDialogOf(ObjectFamily::Camera, owner) {
  // Has to come first: txtColor and txtDescription are placed below without being created here.
  TakeCommonFields();
  auto* general = new QGridLayout;
  Body()->addWidget(Title(this, 51, "General information"));
  general->addWidget(Label(this, 52, "Colour"), 0, 0);
  general->addWidget(txtColor, 0, 1);
  general->addWidget(Label(this, 53, "Description"), 1, 0);
  general->addWidget(txtDescription, 1, 1, 1, 2);
  general->addWidget(Label(this, 302, "Scale of object"), 2, 0);
  auto* scale = NewField(model_.txtScaleOfObject, this);
  general->addWidget(scale, 2, 1);
  Body()->addLayout(general);

  Body()->addWidget(Title(this, 79, "Geometry"));
  Body()->addWidget(Title(this, 54, "Position", false));
  auto* geometry = new QGridLayout;
  const int coordinateHelp[] = {11002, 11003, 11004};
  for (int axis = 0; axis < 3; ++axis) {
    auto* field = NewField(model_.txtStart[axis], this);
    // The text number runs with the axis: 55 for X, 56 for Y, 57 for Z.
    geometry->addWidget(Label(this, 55 + axis, axis == 0 ? "X" : axis == 1 ? "Y" : "Z"), axis, 0);
    geometry->addWidget(field, axis, 1);
    geometry->addWidget(new QLabel(Caption(64, "m"), this), axis, 2);
    SetControlHelp(field, coordinateHelp[axis]);
  }
  cmdPickStart = new QPushButton(Caption(58, "Pick"), this);
  // Qt makes push buttons in a dialog auto-default, so Enter in a field could otherwise start a
  // pick.
  cmdPickStart->setAutoDefault(false);
  geometry->addWidget(cmdPickStart, 0, 3);
  Body()->addLayout(geometry);
  connect(cmdPickStart, &QPushButton::clicked, this, [this] { PickStart(); });

  SetControlHelp(txtColor, 300);
  SetControlHelp(txtDescription, 301);
  SetControlHelp(scale, 11001);
  SetControlHelp(cmdPickStart, 200);
  FieldsShowWidest(*this);
  adjustSize();
}

void FrmCameraProperties::PickStart() { PickStep(*this, [this] { return model_.PickStart(); }, {}); }

int ShowCameraProperties(std::int32_t id, QWidget* owner) {
  FrmCameraProperties dialog(owner);
  dialog.nId->SetValue(id, -1, -1);
  return ShowModal(dialog, owner);
}

}  // namespace varizove
