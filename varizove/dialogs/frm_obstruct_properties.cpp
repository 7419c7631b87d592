/*
 * Edits one obstruction in a window whose layout depends on its type. The constructor builds the
 * parts for a box and for a curtain together and ties their fields to model_. A change of type in
 * the model calls TypeChanged, which shows the parts that apply and moves the shared pick button
 * between them. The picks run steps of the model, and RefusedField leads a refused write back to
 * the widget concerned.
 */
#include "varizove/dialogs/frm_obstruct_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/modal_run.h"

namespace varizove {

FrmObstructProperties::FrmObstructProperties(QWidget* owner) : ObjectDialogOf(ObjectFamily::Obstruct, owner) {
  TakeCommonFields();
  // Holds the window at the size its layout asks for, so it grows and shrinks as sections are
  // shown and hidden, and the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  const QString metres = Caption(64, "m");
  const QString degrees = Caption(80, "°");

  Body()->addWidget(Title(this, 51, "General information"));
  auto* general = new QGridLayout;
  cboType = TypeList(this, {{84, "Undefined"}, {956, "Box"}, {957, "Curtain"}});
  FieldRow(*general, 0, Label(this, 65, "Type"), cboType);
  chkEnabled = new QCheckBox(Caption(63, "Activated"), this);
  general->addWidget(chkEnabled, 0, 2);
  FieldRow(*general, 1, Label(this, 52, "Colour"), txtColor);
  FieldRow(*general, 2, Label(this, 53, "Description"), txtDescription);
  Body()->addLayout(general);

  auto* geometry = new QVBoxLayout;
  secGeometry = Section(this, geometry);
  geometry->addWidget(Title(secGeometry, 79, "Geometry"));
  lblTitleStart = Title(secGeometry, 66, "Start position", false);
  geometry->addWidget(lblTitleStart);
  auto* start = new QGridLayout;
  // X and Y are used by both types and stand outside the sections that come and go. Z goes into
  // the same array at index 2 but has a section of its own, because a curtain does not show it.
  for (int axis = 0; axis < 2; ++axis) {
    txtStartField[axis] = NewField(model_.txtStart[axis], secGeometry);
    FieldRow(*start, axis, Label(secGeometry, 55 + axis, axis == 0 ? "X" : "Y"), txtStartField[axis], metres);
  }
  cmdPickStart = Button(secGeometry, Caption(58, "Pick"), Caption(30, "Pick a point"));
  start->addWidget(cmdPickStart, 0, 3);
  geometry->addLayout(start);

  auto* z = new QGridLayout;
  secZ = Section(secGeometry, z);
  txtStartField[2] = NewField(model_.txtStart[2], secZ);
  FieldRow(*z, 0, Label(secZ, 57, "Z"), txtStartField[2], metres);
  geometry->addWidget(secZ);

  auto* size = new QGridLayout;
  secSize = Section(secGeometry, size);
  size->addWidget(Title(secSize, 133, "Size", false), 0, 0, 1, 4);
  const char* sizeNames[] = {"d X", "d Y", "d Z"};
  for (int axis = 0; axis < 3; ++axis) {
    txtSizeField[axis] = NewField(model_.txtSize[axis], secSize);
    FieldRow(*size, axis + 1, Label(secSize, 952 + axis, sizeNames[axis]), txtSizeField[axis], metres);
  }
  // Created without a cell in the grid. TypeChanged places it, as its position depends on the
  // type.
  cmdPickPlus = Button(secSize, PickPlusCaption());
  geometry->addWidget(secSize);

  auto* orientation = new QGridLayout;
  secOrientation = Section(secGeometry, orientation);
  orientation->addWidget(Title(secOrientation, 68, "Orientation", false), 0, 0, 1, 4);
  const char* angleNames[] = {"Rotation", "Tilt", "Banking"};
  for (int axis = 0; axis < 3; ++axis) {
    FieldRow(*orientation, axis + 1, Label(secOrientation, 69 + axis, angleNames[axis]),
             NewField(model_.txtOrientation[axis], secOrientation), degrees);
  }
  cmdPickAngle = Button(secOrientation, Caption(58, "Pick"));
  orientation->addWidget(cmdPickAngle, 1, 3);
  geometry->addWidget(secOrientation);

  auto* curtain = new QGridLayout;
  secCurtain = Section(secGeometry, curtain);
  // The list fills columns 0 to 2 over six rows, with its buttons in column 3. Row 3 of that
  // column is left free for cmdPickPlus, which TypeChanged puts there for a curtain, and that is
  // why Select stands in row 4.
  lstPoints = std::make_unique<PointListView>(model_.points, secCurtain, Caption(958, "Closed"));
  curtain->addWidget(lstPoints->lstPoints, 0, 0, 6, 3);
  curtain->addWidget(lstPoints->cmdAdd, 0, 3);
  curtain->addWidget(lstPoints->cmdUpdate, 1, 3);
  curtain->addWidget(lstPoints->cmdRemove, 2, 3);
  cmdSelect = Button(secCurtain, Caption(127, "Select"), Caption(36, "Select an existing polyline"));
  curtain->addWidget(cmdSelect, 4, 3);
  curtain->addWidget(lstPoints->chkClosed, 6, 0, 1, 3);
  FieldRow(*curtain, 7, Label(secCurtain, 955, "Height"), NewField(model_.txtHeight, secCurtain), metres);
  geometry->addWidget(secCurtain);
  Body()->addWidget(secGeometry);

  Bind(model_.cboType, *cboType);
  Bind(model_.chkEnabled, *chkEnabled);
  // The callback captures this window, so it must be cleared before the widgets go. The destructor
  // does that.
  model_.typeChanged = [this] { TypeChanged(model_.Type()); };
  connect(cmdPickStart, &QPushButton::clicked, this, GuardedHandler(this, &FrmObstructProperties::PickStart));
  connect(cmdPickPlus, &QPushButton::clicked, this, GuardedHandler(this, &FrmObstructProperties::PickPlus));
  connect(cmdPickAngle, &QPushButton::clicked, this, GuardedHandler(this, &FrmObstructProperties::PickAngle));
  connect(cmdSelect, &QPushButton::clicked, this, GuardedHandler(this, &FrmObstructProperties::Select));
  SetControlHelp(txtColor, 300);
  SetControlHelp(txtDescription, 301);
  // Until the obstruction is read the dialog is in its short layout.
  secGeometry->setVisible(false);
  FieldsShowWidest(*this);
}

// Cuts the model off from the window before the members are destroyed, so a late change of type
// cannot call TypeChanged on widgets that are going away.
FrmObstructProperties::~FrmObstructProperties() { model_.typeChanged = nullptr; }

// A missing size concerns three fields, and the first of them stands for all. Other codes give
// null, as no single widget can be named for them.
QWidget* FrmObstructProperties::RefusedField(const hv::Status& status) {
  switch (status.code()) {
    case hv::Code::SizeNotDefined:
      return txtSizeField[0];
    case hv::Code::NoPointsDefined:
      return lstPoints->lstPoints;
    default:
      return nullptr;
  }
}

// Brings the window into one of three states: box, curtain, or neither. With neither, the whole
// geometry part is hidden, and the help context falls back to 31000.
void FrmObstructProperties::TypeChanged(int type) {
  const bool box = type == hv::hvBoxObstruct;
  const bool curtain = type == hv::hvCurtainObstruct;
  cmdPickPlus->setToolTip(box ? Caption(31, "Pick a rectangle") : curtain ? Caption(33, "Pick a polyline") : QString());

  secGeometry->setVisible(box || curtain);
  lblTitleStart->setText(curtain ? Caption(960, "Points list") : Caption(66, "Start position"));
  secZ->setVisible(box);
  secSize->setVisible(box);
  secOrientation->setVisible(box);
  secCurtain->setVisible(curtain);
  // "Pick +" stands level with d X for a box and with Add for a curtain.
  if (box) {
    // Adding the button to the other grid also moves it to that section as its parent, so one
    // button serves both types. The casts hold because the constructor gave both sections a
    // QGridLayout, and they must change with it.
    static_cast<QGridLayout*>(secSize->layout())->addWidget(cmdPickPlus, 1, 3);
  } else if (curtain) {
    static_cast<QGridLayout*>(secCurtain->layout())->addWidget(cmdPickPlus, 3, 3);
  }
  // Set after the move, because Qt hides a widget when its parent changes.
  cmdPickPlus->setVisible(box || curtain);

  // The start fields and the pick button are shared, so their help has to follow the type: the X
  // field has 31101 for a box and 31201 for a curtain.
  if (box || curtain) {
    SetControlHelp(txtStartField[0], box ? 31101 : 31201);
    SetControlHelp(txtStartField[1], box ? 31102 : 31202);
    SetControlHelp(cmdPickPlus, box ? 207 : 212);
  }
  SetHelpContextId(box ? 31100 : curtain ? 31200 : 31000);
  // Comes last, since the size can only be fitted once the visible sections are settled.
  FitToSections(*this);
}

// Each pick passes the model's step as a function, so PickStep controls when it runs and gets its
// result.
void FrmObstructProperties::PickStart() { PickStep(*this, [this] { return model_.PickStart(); }, {}); }
void FrmObstructProperties::PickPlus() { PickStep(*this, [this] { return model_.PickPlus(); }, {}); }
void FrmObstructProperties::PickAngle() { PickStep(*this, [this] { return model_.PickAngle(); }, {}); }

// Choosing an existing polyline makes sense for a curtain alone, so with another type the call
// does nothing.
void FrmObstructProperties::Select() {
  if (model_.Type() == hv::hvCurtainObstruct) PickStep(*this, [this] { return model_.Select(); }, {});
}

// The id goes in before the window is shown, so the modal run starts with the obstruction already
// chosen. The result is that of the modal run.
int ShowObstructProperties(std::int32_t id, QWidget* owner) {
  FrmObstructProperties dialog(owner);
  dialog.nId->SetValue(id, -1, -1);
  return ShowModal(dialog, owner);
}

}  // namespace varizove
