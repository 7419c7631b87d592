#include "varizove/dialogs/frm_shape_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/geometry/point3d.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/services/picking.h"

namespace varizove {

FrmShapeProperties::FrmShapeProperties(QWidget* owner) : ObjectDialogOf(ObjectFamily::Shape, owner) {
  TakeCommonFields();
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  const QString metres = Caption(64, "m");
  txtDescription->SetMaxLength(50);

  Body()->addWidget(Title(this, 51, "General information"));
  auto* general = new QGridLayout;
  FieldRow(*general, 0, Label(this, 53, "Description"), txtDescription);
  FieldRow(*general, 1, Label(this, 52, "Colour"), txtColor);
  chkFilled = new QCheckBox(Caption(1302, "Filled"), this);
  general->addWidget(chkFilled, 1, 2);
  cboType = TypeList(this, {{84, "Undefined"}, {85, "Linear"}, {86, "Rectangular"}, {87, "Circular"}, {89, "Polyline"}});
  FieldRow(*general, 2, Label(this, 65, "Type"), cboType);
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
  cmdPickStart = Button(secGeometry, Caption(58, "Pick"));
  start->addWidget(cmdPickStart, 0, 3);
  geometry->addLayout(start);

  auto* size = new QGridLayout;
  secSize = Section(secGeometry, size);
  lblTitleSize = Title(secSize, 67, "Radial size", false);
  size->addWidget(lblTitleSize, 0, 0, 1, 4);
  lblSize[0] = Label(secSize, 72, "Size X");
  txtSizeField[0] = NewField(txtSize[0], secSize);
  FieldRow(*size, 1, lblSize[0], txtSizeField[0], metres);
  cmdPickPlus = Button(secSize, PickPlusCaption());
  geometry->addWidget(secSize);
  auto* second = new QGridLayout;
  secSecondSize = Section(secGeometry, second);
  lblSize[1] = Label(secSecondSize, 73, "Size Y");
  txtSizeField[1] = NewField(txtSize[1], secSecondSize);
  FieldRow(*second, 0, lblSize[1], txtSizeField[1], metres);
  geometry->addWidget(secSecondSize);
  for (int i = 0; i < 2; ++i) SetSizeMinimum(i, 0);

  auto* orientation = new QGridLayout;
  secOrientation = Section(secGeometry, orientation);
  orientation->addWidget(Title(secOrientation, 68, "Orientation", false), 0, 0, 1, 4);
  auto* rotation = NewField(txtOrientation, secOrientation);
  FieldRow(*orientation, 1, Label(secOrientation, 69, "Rotation"), rotation, QStringLiteral("°"));
  cmdPickAngle = Button(secOrientation, Caption(58, "Pick"));
  orientation->addWidget(cmdPickAngle, 1, 3);
  geometry->addWidget(secOrientation);

  auto* list = new QGridLayout;
  secPoints = Section(secGeometry, list);
  lstPoints = std::make_unique<PointListView>(points, secPoints, Caption(1303, "Closed"));
  list->addWidget(lstPoints->lstPoints, 0, 0, 6, 3);
  list->addWidget(lstPoints->cmdAdd, 0, 3);
  list->addWidget(lstPoints->cmdUpdate, 1, 3);
  list->addWidget(lstPoints->cmdRemove, 2, 3);
  cmdSelect = Button(secPoints, Caption(127, "Select"), Caption(36, "Select an existing polyline"));
  list->addWidget(cmdSelect, 4, 3);
  list->addWidget(lstPoints->chkClosed, 6, 0, 1, 3);
  geometry->addWidget(secPoints);
  Body()->addWidget(secGeometry);

  connect(cboType, &QComboBox::currentIndexChanged, this, [this](int type) {
    if (type >= 0) TypeChanged(type);
  });
  connect(chkFilled, &QCheckBox::toggled, this, [this](bool checked) { FilledChanged(checked); });
  connect(cmdPickStart, &QPushButton::clicked, this, GuardedHandler(this, &FrmShapeProperties::PickStart));
  connect(cmdPickPlus, &QPushButton::clicked, this, GuardedHandler(this, &FrmShapeProperties::PickPlus));
  connect(cmdPickAngle, &QPushButton::clicked, this, GuardedHandler(this, &FrmShapeProperties::PickAngle));
  connect(cmdSelect, &QPushButton::clicked, this, GuardedHandler(this, &FrmShapeProperties::Select));

  const std::pair<QWidget*, std::int32_t> fixed[] = {
      {cboType, 37001},   {chkFilled, 37002},          {rotation, 37203},           {lstPoints->lstPoints, 37403},
      {lstPoints->cmdUpdate, 37404}, {lstPoints->cmdAdd, 37405}, {lstPoints->cmdRemove, 37406},
      {lstPoints->chkClosed, 37407}, {cmdPickStart, 200}, {cmdPickAngle, 206}, {cmdSelect, 211},
      {txtColor, 300},    {txtDescription, 301}};
  for (const auto& [control, help] : fixed) SetControlHelp(control, help);
  // After loading: no type, the geometry hidden.
  secGeometry->setVisible(false);
}

FrmShapeProperties::~FrmShapeProperties() = default;

void FrmShapeProperties::SetSizeMinimum(int i, double minimum) {
  sizeMinimum_[i] = minimum;
  (void)txtSizeField[i]->SetRange(minimum, 1000000);
}

void FrmShapeProperties::TypeChanged(int type) {
  const bool linear = type == hv::hvLinearShape;
  const bool rectangle = type == hv::hvRectangularShape;
  const bool circle = type == hv::hvCircularShape;
  const bool polyline = type == hv::hvPolylineShape;
  secGeometry->setVisible(type != hv::hvUndefinedShape);
  secSize->setVisible(linear || rectangle || circle);
  secSecondSize->setVisible(linear || rectangle);
  secOrientation->setVisible(rectangle);
  secPoints->setVisible(polyline);
  cmdSelect->setVisible(polyline);

  lblTitleStart->setText(polyline ? Caption(1304, "Points list") : Caption(66, "Start position"));
  lblTitleSize->setText(linear ? Caption(1305, "End position") : Caption(133, "Size"));
  const QString colon = QStringLiteral(" :");
  if (linear) {
    lblSize[0]->setText(Caption(55, "X") + colon);
    lblSize[1]->setText(Caption(56, "Y") + colon);
    for (int i = 0; i < 2; ++i) SetSizeMinimum(i, -1000000);
  } else if (rectangle) {
    lblSize[0]->setText(Caption(72, "Size X") + colon);
    lblSize[1]->setText(Caption(73, "Size Y") + colon);
    for (int i = 0; i < 2; ++i) SetSizeMinimum(i, 0);
  } else if (circle) {
    lblSize[0]->setText(Caption(1307, "Radius") + colon);
    SetSizeMinimum(0, 0);
  }
  if (polyline) {
    static_cast<QGridLayout*>(secPoints->layout())->addWidget(cmdPickPlus, 3, 3);
  } else if (type != hv::hvUndefinedShape) {
    static_cast<QGridLayout*>(secSize->layout())->addWidget(cmdPickPlus, 1, 3);
  }
  cmdPickPlus->setVisible(type != hv::hvUndefinedShape);
  SetHelpContexts(type);
  FitToSections(*this);
}

void FrmShapeProperties::SetHelpContexts(int type) {
  struct Row {
    std::int32_t form, start0, start1, size0, size1, pickPlus;  // 0: unchanged
  };
  static constexpr Row rows[] = {{37000, 0, 0, 0, 0, 0},
                                 {37100, 37003, 37004, 37101, 37102, 203},
                                 {37200, 37003, 37004, 37201, 37202, 207},
                                 {37300, 37003, 37004, 37301, 0, 209},
                                 {37400, 37401, 37402, 0, 0, 211}};
  const Row& row = rows[std::clamp(type, 0, 4)];
  SetHelpContextId(row.form);
  const std::pair<QWidget*, std::int32_t> controls[] = {{txtStartField[0], row.start0}, {txtStartField[1], row.start1},
                                                        {txtSizeField[0], row.size0},   {txtSizeField[1], row.size1},
                                                        {cmdPickPlus, row.pickPlus}};
  for (const auto& [control, help] : controls)
    if (help != 0) SetControlHelp(control, help);
}

void FrmShapeProperties::FilledChanged(bool checked) {
  if (checked && cboType->currentIndex() == hv::hvPolylineShape && points.ClosedEnabled()) points.SetClosed(true);
}

void FrmShapeProperties::ReadFields(const hv::Shape& shape) {
  chkFilled->setChecked(shape.Filled());
  cboType->setCurrentIndex(shape.Type());
  const hv::hvShapeType type = shape.Type();
  if (type == hv::hvLinearShape || type == hv::hvRectangularShape || type == hv::hvCircularShape) {
    const auto start = mdlGlobal::ValueOrThrow(shape.StartPoint());
    txtStart[0].Write(SingleValue(start->x()));
    txtStart[1].Write(SingleValue(start->y()));
  }
  if (type == hv::hvLinearShape) {
    const auto end = mdlGlobal::ValueOrThrow(shape.EndPoint());
    txtSize[0].Write(SingleValue(end->x()));
    txtSize[1].Write(SingleValue(end->y()));
  } else if (type == hv::hvRectangularShape) {
    txtSize[0].Write(SingleValue(mdlGlobal::ValueOrThrow(shape.SizeX())));
    txtSize[1].Write(SingleValue(mdlGlobal::ValueOrThrow(shape.SizeY())));
    txtOrientation.Write(SingleValue(mdlGlobal::ValueOrThrow(shape.Orientation())));
  } else if (type == hv::hvCircularShape) {
    txtSize[0].Write(SingleValue(mdlGlobal::ValueOrThrow(shape.Radius())));
  } else if (type == hv::hvPolylineShape) {
    points.Show(shape, mdlGlobal::ValueOrThrow(shape.Count()), mdlGlobal::ValueOrThrow(shape.Closed()));
  }
}

void FrmShapeProperties::WriteFields(hv::Shape& copy) {
  mdlGlobal::ThrowIfFailed(copy.Filled(chkFilled->isChecked()));
  mdlGlobal::ThrowIfFailed(copy.Type(static_cast<hv::hvShapeType>(std::max(0, cboType->currentIndex()))));
  const hv::hvShapeType type = copy.Type();
  if (type == hv::hvLinearShape || type == hv::hvRectangularShape || type == hv::hvCircularShape) {
    const auto start = mdlGlobal::ValueOrThrow(copy.StartPoint());
    mdlGlobal::ThrowIfFailed(start->x(Single(txtStart[0])));
    mdlGlobal::ThrowIfFailed(start->y(Single(txtStart[1])));
  }
  if (type == hv::hvLinearShape) {
    const auto end = mdlGlobal::ValueOrThrow(copy.EndPoint());
    mdlGlobal::ThrowIfFailed(end->x(Single(txtSize[0])));
    mdlGlobal::ThrowIfFailed(end->y(Single(txtSize[1])));
  } else if (type == hv::hvRectangularShape) {
    mdlGlobal::ThrowIfFailed(copy.SizeX(Single(txtSize[0])));
    mdlGlobal::ThrowIfFailed(copy.SizeY(Single(txtSize[1])));
    mdlGlobal::ThrowIfFailed(copy.Orientation(Single(txtOrientation)));
  } else if (type == hv::hvCircularShape) {
    mdlGlobal::ThrowIfFailed(copy.Radius(Single(txtSize[0])));
  } else if (type == hv::hvPolylineShape) {
    points.Write(copy);
  }
}

void FrmShapeProperties::PickStart() {
  float x = 0, y = 0, z = 0;
  PickStep(
      *this, [&] { return mdlGlobal::PickPoint(x, y, z, true); },
      [&] {
        txtStart[0].Write(Decimals3(x));
        txtStart[1].Write(Decimals3(y));
      });
}

void FrmShapeProperties::PickPlus() {
  switch (cboType->currentIndex()) {
    case hv::hvLinearShape: {
      float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
      PickStep(
          *this, [&] { return mdlGlobal::PickTwoPoints(x1, y1, z1, x2, y2, z2, true, false); },
          [&] {
            txtStart[0].Write(Decimals3(x1));
            txtStart[1].Write(Decimals3(y1));
            txtSize[0].Write(Decimals3(x2));
            txtSize[1].Write(Decimals3(y2));
          });
      break;
    }
    case hv::hvRectangularShape: {
      float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
      PickStep(
          *this, [&] { return mdlGlobal::PickWindow(xmin, ymin, xmax, ymax, true); },
          [&] {
            txtStart[0].Write(Decimals3(xmin));
            txtStart[1].Write(Decimals3(ymin));
            txtSize[0].Write(SingleValue(xmax - xmin));
            txtSize[1].Write(SingleValue(ymax - ymin));
          });
      break;
    }
    case hv::hvCircularShape: {
      float x = 0, y = 0, radius = 0;
      PickStep(
          *this, [&] { return mdlGlobal::PickCircle(x, y, radius, true); },
          [&] {
            txtStart[0].Write(Decimals3(x));
            txtStart[1].Write(Decimals3(y));
            txtSize[0].Write(Decimals3(radius));
          });
      break;
    }
    case hv::hvPolylineShape: {
      mdlGlobal::PointArray picked;
      PickStep(*this, [&] { return mdlGlobal::PickPolyline(picked, false, true); }, [&] { points.Replace(picked); });
      break;
    }
    default:
      break;
  }
}

void FrmShapeProperties::Select() {
  if (cboType->currentIndex() != hv::hvPolylineShape) return;
  mdlGlobal::PointArray picked;
  PickStep(*this, [&] { return mdlGlobal::SelectPolyline(picked, false, true); }, [&] { points.Replace(picked); });
}

void FrmShapeProperties::PickAngle() {
  float angle = 0;
  PickStep(
      *this,
      [&] {
        return mdlGlobal::PickOrientation(Single(txtStart[0]), Single(txtStart[1]), 0, Single(txtSize[0]),
                                          Single(txtSize[1]), angle, true);
      },
      [&] { txtOrientation.Write(Decimals3(angle)); });
}

int ShowShapeProperties(std::int32_t id, QWidget* owner) {
  FrmShapeProperties dialog(owner);
  dialog.nId->SetValue(id, -1, -1);
  return ShowModal(dialog, owner);
}

}  // namespace varizove
