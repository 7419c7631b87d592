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
#include "varizove/services/picking.h"

namespace varizove {

FrmObstructProperties::FrmObstructProperties(QWidget* owner) : ObjectDialogOf(ObjectFamily::Obstruct, owner) {
  TakeCommonFields();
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
  for (int axis = 0; axis < 2; ++axis) {
    txtStartField[axis] = NewField(txtStart[axis], secGeometry);
    FieldRow(*start, axis, Label(secGeometry, 55 + axis, axis == 0 ? "X" : "Y"), txtStartField[axis], metres);
  }
  cmdPickStart = Button(secGeometry, Caption(58, "Pick"), Caption(30, "Pick a point"));
  start->addWidget(cmdPickStart, 0, 3);
  geometry->addLayout(start);

  auto* z = new QGridLayout;
  secZ = Section(secGeometry, z);
  txtStartField[2] = NewField(txtStart[2], secZ);
  FieldRow(*z, 0, Label(secZ, 57, "Z"), txtStartField[2], metres);
  geometry->addWidget(secZ);

  auto* size = new QGridLayout;
  secSize = Section(secGeometry, size);
  size->addWidget(Title(secSize, 133, "Size", false), 0, 0, 1, 4);
  const char* sizeNames[] = {"d X", "d Y", "d Z"};
  for (int axis = 0; axis < 3; ++axis)
    FieldRow(*size, axis + 1, Label(secSize, 952 + axis, sizeNames[axis]), NewField(txtSize[axis], secSize), metres);
  cmdPickPlus = Button(secSize, PickPlusCaption());
  geometry->addWidget(secSize);

  auto* orientation = new QGridLayout;
  secOrientation = Section(secGeometry, orientation);
  orientation->addWidget(Title(secOrientation, 68, "Orientation", false), 0, 0, 1, 4);
  const char* angleNames[] = {"Rotation", "Tilt", "Banking"};
  for (int axis = 0; axis < 3; ++axis) {
    FieldRow(*orientation, axis + 1, Label(secOrientation, 69 + axis, angleNames[axis]),
             NewField(txtOrientation[axis], secOrientation), degrees);
  }
  cmdPickAngle = Button(secOrientation, Caption(58, "Pick"));
  orientation->addWidget(cmdPickAngle, 1, 3);
  geometry->addWidget(secOrientation);

  auto* curtain = new QGridLayout;
  secCurtain = Section(secGeometry, curtain);
  lstPoints = std::make_unique<PointListView>(points, secCurtain, Caption(958, "Closed"));
  curtain->addWidget(lstPoints->lstPoints, 0, 0, 6, 3);
  curtain->addWidget(lstPoints->cmdAdd, 0, 3);
  curtain->addWidget(lstPoints->cmdUpdate, 1, 3);
  curtain->addWidget(lstPoints->cmdRemove, 2, 3);
  cmdSelect = Button(secCurtain, Caption(127, "Select"), Caption(36, "Select an existing polyline"));
  curtain->addWidget(cmdSelect, 4, 3);
  curtain->addWidget(lstPoints->chkClosed, 6, 0, 1, 3);
  FieldRow(*curtain, 7, Label(secCurtain, 955, "Height"), NewField(txtHeight, secCurtain), metres);
  geometry->addWidget(secCurtain);
  Body()->addWidget(secGeometry);

  connect(cboType, &QComboBox::currentIndexChanged, this, [this](int type) {
    if (type >= 0) TypeChanged(type);
  });
  connect(cmdPickStart, &QPushButton::clicked, this, GuardedHandler(this, &FrmObstructProperties::PickStart));
  connect(cmdPickPlus, &QPushButton::clicked, this, GuardedHandler(this, &FrmObstructProperties::PickPlus));
  connect(cmdPickAngle, &QPushButton::clicked, this, GuardedHandler(this, &FrmObstructProperties::PickAngle));
  connect(cmdSelect, &QPushButton::clicked, this, GuardedHandler(this, &FrmObstructProperties::Select));
  SetControlHelp(txtColor, 300);
  SetControlHelp(txtDescription, 301);
  // Until the obstruction is read the dialog is in its short layout.
  secGeometry->setVisible(false);
}

FrmObstructProperties::~FrmObstructProperties() = default;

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
    static_cast<QGridLayout*>(secSize->layout())->addWidget(cmdPickPlus, 1, 3);
  } else if (curtain) {
    static_cast<QGridLayout*>(secCurtain->layout())->addWidget(cmdPickPlus, 3, 3);
  }
  cmdPickPlus->setVisible(box || curtain);

  if (box || curtain) {
    SetControlHelp(txtStartField[0], box ? 31101 : 31201);
    SetControlHelp(txtStartField[1], box ? 31102 : 31202);
    SetControlHelp(cmdPickPlus, box ? 207 : 212);
  }
  SetHelpContextId(box ? 31100 : curtain ? 31200 : 31000);
  FitToSections(*this);
}

void FrmObstructProperties::ReadFields(const hv::Obstruct& obstruct) {
  cboType->setCurrentIndex(obstruct.Type());
  chkEnabled->setChecked(obstruct.Enabled());
  if (obstruct.Type() == hv::hvBoxObstruct) {
    const auto start = mdlGlobal::ValueOrThrow(obstruct.StartPoint());
    txtStart[0].Write(SingleValue(start->x()));
    txtStart[1].Write(SingleValue(start->y()));
    txtStart[2].Write(SingleValue(start->z()));
    txtSize[0].Write(SingleValue(mdlGlobal::ValueOrThrow(obstruct.SizeX())));
    txtSize[1].Write(SingleValue(mdlGlobal::ValueOrThrow(obstruct.SizeY())));
    txtSize[2].Write(SingleValue(mdlGlobal::ValueOrThrow(obstruct.SizeZ())));
    txtOrientation[0].Write(SingleValue(mdlGlobal::ValueOrThrow(obstruct.Orientation())));
    txtOrientation[1].Write(SingleValue(mdlGlobal::ValueOrThrow(obstruct.Slope())));
    txtOrientation[2].Write(SingleValue(mdlGlobal::ValueOrThrow(obstruct.Banking())));
  } else if (obstruct.Type() == hv::hvCurtainObstruct) {
    points.Show(obstruct, mdlGlobal::ValueOrThrow(obstruct.CountInPolyline()),
                mdlGlobal::ValueOrThrow(obstruct.Closed()));
    txtHeight.Write(SingleValue(mdlGlobal::ValueOrThrow(obstruct.SizeZ())));
  }
}

void FrmObstructProperties::WriteFields(hv::Obstruct& copy) {
  const auto single = [](const NumberFieldState& field) { return static_cast<float>(field.ValueOrZero()); };
  mdlGlobal::ThrowIfFailed(copy.Type(static_cast<hv::hvObstructType>(std::max(0, cboType->currentIndex()))));
  mdlGlobal::ThrowIfFailed(copy.Enabled(chkEnabled->isChecked()));
  if (copy.Type() == hv::hvBoxObstruct) {
    const auto start = mdlGlobal::ValueOrThrow(copy.StartPoint());
    mdlGlobal::ThrowIfFailed(start->x(single(txtStart[0])));
    mdlGlobal::ThrowIfFailed(start->y(single(txtStart[1])));
    mdlGlobal::ThrowIfFailed(start->z(single(txtStart[2])));
    mdlGlobal::ThrowIfFailed(copy.SizeX(single(txtSize[0])));
    mdlGlobal::ThrowIfFailed(copy.SizeY(single(txtSize[1])));
    mdlGlobal::ThrowIfFailed(copy.SizeZ(single(txtSize[2])));
    mdlGlobal::ThrowIfFailed(copy.Orientation(single(txtOrientation[0])));
    mdlGlobal::ThrowIfFailed(copy.Slope(single(txtOrientation[1])));
    mdlGlobal::ThrowIfFailed(copy.Banking(single(txtOrientation[2])));
  } else if (copy.Type() == hv::hvCurtainObstruct) {
    points.Write(copy);
    mdlGlobal::ThrowIfFailed(copy.SizeZ(single(txtHeight)));
  }
}

void FrmObstructProperties::PickStart() {
  float x = 0, y = 0, z = 0;
  PickStep(
      *this, [&] { return mdlGlobal::PickPoint(x, y, z, true); },
      [&] {
        txtStart[0].Write(Decimals3(x));
        txtStart[1].Write(Decimals3(y));
      });
}

void FrmObstructProperties::PickPlus() {
  if (cboType->currentIndex() == hv::hvCurtainObstruct) {
    mdlGlobal::PointArray picked;
    PickStep(*this, [&] { return mdlGlobal::PickPolyline(picked, false, true); }, [&] { points.Replace(picked); });
    return;
  }
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  PickStep(
      *this, [&] { return mdlGlobal::PickWindow(xmin, ymin, xmax, ymax, true); },
      [&] {
        txtStart[0].Write(Decimals3(xmin));
        txtStart[1].Write(Decimals3(ymin));
        txtSize[0].Write(SingleValue(xmax - xmin));
        txtSize[1].Write(SingleValue(ymax - ymin));
      });
}

void FrmObstructProperties::Select() {
  if (cboType->currentIndex() != hv::hvCurtainObstruct) return;
  mdlGlobal::PointArray picked;
  PickStep(*this, [&] { return mdlGlobal::SelectPolyline(picked, false, true); }, [&] { points.Replace(picked); });
}

void FrmObstructProperties::PickAngle() {
  float angle = 0;
  const auto single = [](const NumberFieldState& field) { return static_cast<float>(field.ValueOrZero()); };
  PickStep(
      *this,
      [&] {
        return mdlGlobal::PickOrientation(single(txtStart[0]), single(txtStart[1]), single(txtStart[2]),
                                          single(txtSize[0]), single(txtSize[1]), angle, true);
      },
      [&] { txtOrientation[0].Write(Decimals3(angle)); });
}

int ShowObstructProperties(std::int32_t id, QWidget* owner) {
  FrmObstructProperties dialog(owner);
  dialog.nId->SetValue(id, -1, -1);
  return ShowModal(dialog, owner);
}

}  // namespace varizove
