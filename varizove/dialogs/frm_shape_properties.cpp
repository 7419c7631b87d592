/*
 * Builds the shape dialog and rearranges it whenever the type held by the model changes. The
 * constructor creates the sections of all types up front, ties them to model_, and hooks
 * model_.typeChanged to TypeChanged, which picks the sections, captions, size bounds and help
 * numbers for the type. The two size fields and one pick button are shared between types, so their
 * meaning and place depend on the last call of TypeChanged. Picks run a step of the model through
 * PickStep, and RefusedField leads an engine refusal back to the widget at fault.
 */
#include "varizove/dialogs/frm_shape_properties.h"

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
#include "varizove/services/field_ranges.h"

namespace varizove {

FrmShapeProperties::FrmShapeProperties(QWidget* owner) : ObjectDialogOf(ObjectFamily::Shape, owner) {
  // The description and colour fields placed below are not created here but belong to the base
  // class.
  TakeCommonFields();
  // With SetFixedSize the layout holds the window at its size hint, so it follows sections that
  // appear or vanish and the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  const QString metres = Caption(64, "m");
  txtDescription->SetMaxLength(50);

  Body()->addWidget(Title(this, 51, "General information"));
  auto* general = new QGridLayout;
  FieldRow(*general, 0, Label(this, 53, "Description"), txtDescription);
  FieldRow(*general, 1, Label(this, 52, "Colour"), txtColor);
  chkFilled = new QCheckBox(Caption(1302, "Filled"), this);
  general->addWidget(chkFilled, 1, 2);
  // The entries stand in the same order as the rows of the table in SetHelpContexts, from
  // undefined (0) to polyline (4).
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
    // Captions 55 and 56 are X and Y, hence 55 + axis for the label.
    txtStartField[axis] = NewField(model_.txtStart[axis], secGeometry);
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
  txtSizeField[0] = NewField(model_.txtSize[0], secSize);
  FieldRow(*size, 1, lblSize[0], txtSizeField[0], metres);
  // This button is put in no layout yet: TypeChanged places it in the size section or the points
  // section.
  cmdPickPlus = Button(secSize, PickPlusCaption());
  geometry->addWidget(secSize);
  auto* second = new QGridLayout;
  // The second size has a section of its own, so that a circle can hide it and still show the
  // first one as its radius.
  secSecondSize = Section(secGeometry, second);
  lblSize[1] = Label(secSecondSize, 73, "Size Y");
  txtSizeField[1] = NewField(model_.txtSize[1], secSecondSize);
  FieldRow(*second, 0, lblSize[1], txtSizeField[1], metres);
  geometry->addWidget(secSecondSize);
  ShowSizeMinimums();

  auto* orientation = new QGridLayout;
  secOrientation = Section(secGeometry, orientation);
  orientation->addWidget(Title(secOrientation, 68, "Orientation", false), 0, 0, 1, 4);
  auto* rotation = NewField(model_.txtOrientation, secOrientation);
  FieldRow(*orientation, 1, Label(secOrientation, 69, "Rotation"), rotation, QStringLiteral("°"));
  cmdPickAngle = Button(secOrientation, Caption(58, "Pick"));
  orientation->addWidget(cmdPickAngle, 1, 3);
  geometry->addWidget(secOrientation);

  auto* list = new QGridLayout;
  secPoints = Section(secGeometry, list);
  lstPoints = std::make_unique<PointListView>(model_.points, secPoints, Caption(1303, "Closed"));
  list->addWidget(lstPoints->lstPoints, 0, 0, 6, 3);
  list->addWidget(lstPoints->cmdAdd, 0, 3);
  list->addWidget(lstPoints->cmdUpdate, 1, 3);
  list->addWidget(lstPoints->cmdRemove, 2, 3);
  cmdSelect = Button(secPoints, Caption(127, "Select"), Caption(36, "Select an existing polyline"));
  // Row 3 of this column stays free for cmdPickPlus, which TypeChanged moves there for a polyline.
  list->addWidget(cmdSelect, 4, 3);
  list->addWidget(lstPoints->chkClosed, 6, 0, 1, 3);
  geometry->addWidget(secPoints);
  Body()->addWidget(secGeometry);

  Bind(model_.cboType, *cboType);
  Bind(model_.chkFilled, *chkFilled);
  // Hooked up only now, as TypeChanged touches widgets from nearly every section above.
  model_.typeChanged = [this] { TypeChanged(model_.Type()); };
  connect(cmdPickStart, &QPushButton::clicked, this, GuardedHandler(this, &FrmShapeProperties::PickStart));
  connect(cmdPickPlus, &QPushButton::clicked, this, GuardedHandler(this, &FrmShapeProperties::PickPlus));
  connect(cmdPickAngle, &QPushButton::clicked, this, GuardedHandler(this, &FrmShapeProperties::PickAngle));
  connect(cmdSelect, &QPushButton::clicked, this, GuardedHandler(this, &FrmShapeProperties::Select));

  // Help numbers that hold for every type. Those that vary with the type are set in
  // SetHelpContexts.
  const std::pair<QWidget*, std::int32_t> fixed[] = {
      {cboType, 37001},   {chkFilled, 37002},          {rotation, 37203},           {lstPoints->lstPoints, 37403},
      {lstPoints->cmdUpdate, 37404}, {lstPoints->cmdAdd, 37405}, {lstPoints->cmdRemove, 37406},
      {lstPoints->chkClosed, 37407}, {cmdPickStart, 200}, {cmdPickAngle, 206}, {cmdSelect, 211},
      {txtColor, 300},    {txtDescription, 301}};
  for (const auto& [control, help] : fixed) SetControlHelp(control, help);
  // After loading: no type, the geometry hidden.
  secGeometry->setVisible(false);
  FieldsShowWidest(*this);
}

// The hook calls into this object, so it is dropped before the members and child widgets go; a
// late change of type would otherwise run TypeChanged on a half-destroyed dialog.
FrmShapeProperties::~FrmShapeProperties() { model_.typeChanged = nullptr; }

QWidget* FrmShapeProperties::RefusedField(const hv::Status& status) {
  switch (status.code()) {
    // One code covers both sizes, so the first is tested here and the second is blamed when the
    // first passes. Sizes 0 and 2 give field 0, sizes 3 and 0 give field 1.
    case hv::Code::SizeNotDefined:
      // The engine takes neither size below a tenth of a millimetre.
      return model_.txtSize[0].ValueOrZero() < 0.0001 ? txtSizeField[0] : txtSizeField[1];
    // A circle keeps its radius in the first size field.
    case hv::Code::RadiusNotDefined:
      return txtSizeField[0];
    case hv::Code::NoPointsDefined:
      return lstPoints->lstPoints;
    default:
      return nullptr;
  }
}

void FrmShapeProperties::ShowSizeMinimums() {
  // The lower bound comes from the model and depends on the type, so this must run again after
  // each change of type; the upper bound is the one shared by all sizes.
  for (int i = 0; i < 2; ++i) (void)txtSizeField[i]->SetRange(model_.SizeMinimum(i), mdlGlobal::RangeOf(mdlGlobal::Quantity::Size).largest);
}

void FrmShapeProperties::TypeChanged(int type) {
  const bool linear = type == hv::hvLinearShape;
  const bool rectangle = type == hv::hvRectangularShape;
  const bool circle = type == hv::hvCircularShape;
  const bool polyline = type == hv::hvPolylineShape;
  secGeometry->setVisible(type != hv::hvUndefinedShape);
  secSize->setVisible(linear || rectangle || circle);
  // A circle needs one number only, so its second size is hidden.
  secSecondSize->setVisible(linear || rectangle);
  secOrientation->setVisible(rectangle);
  secPoints->setVisible(polyline);
  cmdSelect->setVisible(polyline);

  lblTitleStart->setText(polyline ? Caption(1304, "Points list") : Caption(66, "Start position"));
  // For a line the two size fields hold the X and Y of its end point, not lengths; the captions
  // below follow.
  lblTitleSize->setText(linear ? Caption(1305, "End position") : Caption(133, "Size"));
  const QString colon = QStringLiteral(" :");
  if (linear) {
    lblSize[0]->setText(Caption(55, "X") + colon);
    lblSize[1]->setText(Caption(56, "Y") + colon);
  } else if (rectangle) {
    lblSize[0]->setText(Caption(72, "Size X") + colon);
    lblSize[1]->setText(Caption(73, "Size Y") + colon);
  } else if (circle) {
    // The second label keeps its old text, as its section is hidden for a circle.
    lblSize[0]->setText(Caption(1307, "Radius") + colon);
  }
  ShowSizeMinimums();
  if (polyline) {
    // Adding the button to another section's layout takes it out of the former one and changes its
    // parent.
    static_cast<QGridLayout*>(secPoints->layout())->addWidget(cmdPickPlus, 3, 3);
  } else if (type != hv::hvUndefinedShape) {
    static_cast<QGridLayout*>(secSize->layout())->addWidget(cmdPickPlus, 1, 3);
  }
  // Must come after the move, because Qt hides a widget when its parent changes.
  cmdPickPlus->setVisible(type != hv::hvUndefinedShape);
  SetHelpContexts(type);
  // Last, once visibility and captions are settled, since both affect the size needed.
  FitToSections(*this);
}

void FrmShapeProperties::SetHelpContexts(int type) {
  struct Row {
    std::int32_t form, start0, start1, size0, size1, pickPlus;  // 0: unchanged
  };
  // One row per type, in the order of the type numbers. A zero leaves a control's help as it was,
  // as with the second size of a circle, which is hidden anyway.
  static constexpr Row rows[] = {{37000, 0, 0, 0, 0, 0},
                                 {37100, 37003, 37004, 37101, 37102, 203},
                                 {37200, 37003, 37004, 37201, 37202, 207},
                                 {37300, 37003, 37004, 37301, 0, 209},
                                 {37400, 37401, 37402, 0, 0, 211}};
  // Keeps the index inside the table: -1 takes the undefined row, and a number above 4 the
  // polyline row.
  const Row& row = rows[std::clamp(type, 0, 4)];
  SetHelpContextId(row.form);
  const std::pair<QWidget*, std::int32_t> controls[] = {{txtStartField[0], row.start0}, {txtStartField[1], row.start1},
                                                        {txtSizeField[0], row.size0},   {txtSizeField[1], row.size1},
                                                        {cmdPickPlus, row.pickPlus}};
  for (const auto& [control, help] : controls)
    if (help != 0) SetControlHelp(control, help);
}

void FrmShapeProperties::PickStart() { PickStep(*this, [this] { return model_.PickStart(); }, {}); }
void FrmShapeProperties::PickAngle() { PickStep(*this, [this] { return model_.PickAngle(); }, {}); }

void FrmShapeProperties::PickPlus() {
  // The handler is public and can be called without its button, so it checks the type itself: an
  // undefined shape has nothing to pick.
  if (model_.Type() != hv::hvUndefinedShape) PickStep(*this, [this] { return model_.PickPlus(); }, {});
}

void FrmShapeProperties::Select() {
  if (model_.Type() == hv::hvPolylineShape) PickStep(*this, [this] { return model_.Select(); }, {});
}

int ShowShapeProperties(std::int32_t id, QWidget* owner) {
  FrmShapeProperties dialog(owner);
  // The id has to be in place before the modal run starts. The dialog lives on the stack and is
  // gone once the result is returned.
  dialog.nId->SetValue(id, -1, -1);
  return ShowModal(dialog, owner);
}

}  // namespace varizove
