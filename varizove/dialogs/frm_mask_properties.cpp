/*
 * Builds the window for a mask's two boundaries and keeps it in step with the model that holds the
 * values. BuildBlock creates the same widgets for either boundary and binds them; a type change in
 * the model comes back through TypeChanged, which chooses the sections, help topics and picture to
 * show. The pick buttons hand the work to the model inside PickStep. When the engine refuses the
 * mask, RefusedField goes from the status back to the field to correct. Block 0 is the external
 * boundary and block 1 the internal one, which is shown only while block 0 is defined.
 */
#include "varizove/dialogs/frm_mask_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/modal_run.h"

namespace varizove {

namespace {

// One outline of the picture inside `area`.
void DrawOutline(QPainter& painter, QChar type, const QRectF& area) {
  // A letter other than these three, such as "U" or the null character for a missing one, draws
  // nothing.
  if (type == QLatin1Char('R')) {
    painter.drawRect(area);
  } else if (type == QLatin1Char('C')) {
    painter.drawEllipse(area);
  } else if (type == QLatin1Char('P')) {
    // Five corners at fractions of the area, the last one pulled inwards to give a notch. In the
    // outer area of 56 by 40 at (4, 4) they are (4, 44), (15.2, 4), (60, 16), (60, 44) and (32,
    // 28); drawPolygon closes the outline.
    painter.drawPolygon(QPolygonF({area.bottomLeft(), QPointF(area.left() + area.width() * 0.2, area.top()),
                                   QPointF(area.right(), area.top() + area.height() * 0.3), area.bottomRight(),
                                   QPointF(area.center().x(), area.top() + area.height() * 0.6)}));
  }
}

}  // namespace

QPixmap MaskPicture(const QString& key) {
  QPixmap picture(64, 48);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(60, 60, 60), 1.5));
  // The masked area is shaded; the internal outline is an island left white.
  painter.setBrush(QColor(150, 170, 200));
  // The external outline must be drawn first, as the internal one is painted over it. "RC" gives a
  // shaded rectangle with a white circle in it, and a key shorter than two letters simply lacks
  // the outline.
  DrawOutline(painter, key.size() > 0 ? key[0] : QChar(), QRectF(4, 4, 56, 40));
  painter.setBrush(Qt::white);
  DrawOutline(painter, key.size() > 1 ? key[1] : QChar(), QRectF(20, 14, 24, 20));
  return picture;
}

FrmMaskProperties::FrmMaskProperties(QWidget* owner) : ObjectDialogOf(ObjectFamily::Mask, owner) {
  TakeCommonFields();
  // The layout holds the window at its size hint, so it follows the sections as they are shown and
  // hidden and the user cannot stretch it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  Body()->addWidget(Title(this, 51, "General information"));
  auto* general = new QGridLayout;
  chkEnabled = new QCheckBox(Caption(63, "Activated"), this);
  Bind(model_.chkEnabled, *chkEnabled);
  general->addWidget(chkEnabled, 0, 0, 1, 2);
  FieldRow(*general, 1, Label(this, 52, "Colour"), txtColor);
  FieldRow(*general, 2, Label(this, 53, "Description"), txtDescription);
  Body()->addLayout(general);
  // Two polylines one under the other would take more than a laptop's
  // desktop: the boundaries stand in two columns where the screen has room.
  columns_ = new QHBoxLayout;
  Body()->addLayout(columns_);
  // Each call appends a column to columns_, so the order of the loop puts the external boundary
  // first.
  for (int b = 0; b < 2; ++b) BuildBlock(b);
  // Set after both blocks are built, because TypeChanged works on the widgets of both.
  model_.typeChanged = [this](int b) { TypeChanged(b); };
  SetControlHelp(txtColor, 300);
  SetControlHelp(txtDescription, 301);
  // Until the mask is read: the external type row only.
  for (Block& block : blocks) block.geometry->setVisible(false);
  blocks[1].header->setVisible(false);
  FieldsShowWidest(*this);
}

// The callback holds this, and model_ is destroyed only after this body has run. Clearing it keeps
// a late type change from reaching a window that is being taken down.
FrmMaskProperties::~FrmMaskProperties() { model_.typeChanged = nullptr; }

QWidget* FrmMaskProperties::RefusedField(const hv::Status& status) {
  // The status does not say which boundary: the outside one is judged first,
  // so the first block shown whose entries the engine refuses is the one.
  constexpr double kSmallest = 0.0001;
  for (int b = 0; b < 2; ++b) {
    const Block& k = blocks[std::size_t(b)];
    // isVisibleTo asks whether a section would show if the dialog did, so the answer does not
    // depend on the dialog itself being on screen. The size section alone means a circle; both
    // sections together mean a rectangle.
    const bool size = k.secSize->isVisibleTo(this), second = k.secSecondSize->isVisibleTo(this);
    // The model keeps the sizes of both blocks in one row: block 0 has entries 0 and 1, block 1
    // has 2 and 3.
    const double first = model_.txtSize[std::size_t(2 * b)].ValueOrZero();
    const double other = model_.txtSize[std::size_t(2 * b + 1)].ValueOrZero();
    switch (status.code()) {
      // Belongs to rectangles, and the first size is tested before the second. With sizes 2 and 0
      // the first passes, 0 is below 0.0001, and the second field is returned.
      case hv::Code::SizeNotDefined:
        if (size && second && first < kSmallest) return k.sizeFields[0];
        if (size && second && other < kSmallest) return k.sizeFields[1];
        break;
      // A circle keeps its radius in the first size entry, so that is the one field to point at.
      case hv::Code::RadiusNotDefined:
        if (size && !second && first < kSmallest) return k.sizeFields[0];
        break;
      case hv::Code::NoPointsDefined:
        if (k.secPoints->isVisibleTo(this) && model_.points[std::size_t(b)].Entries().size() < 3)
          return k.lstPoints->lstPoints;
        break;
      // Other codes say nothing about a boundary, so the search ends without looking at the second
      // block.
      default:
        return nullptr;
    }
  }
  return nullptr;
}

// Creates and binds the widgets of block b. Header and geometry are separate sections because an
// undefined boundary still needs its type list while everything below it is hidden.
void FrmMaskProperties::BuildBlock(int b) {
  Block& k = blocks[b];
  const QString metres = Caption(64, "m");
  auto* header = new QGridLayout;
  k.header = Section(this, header);
  header->addWidget(b == 0 ? Title(k.header, 752, "External boundary") : Title(k.header, 753, "Internal boundary"), 0, 0,
                    1, 2);
  cboType[b] = TypeList(k.header, {{84, "Undefined"}, {86, "Rectangular"}, {87, "Circular"}, {89, "Polyline"}});
  FieldRow(*header, 1, Label(k.header, 65, "Type"), cboType[b]);
  auto* column = new QVBoxLayout;
  columns_->addLayout(column, 1);
  column->addWidget(k.header);

  auto* geometry = new QVBoxLayout;
  k.geometry = Section(this, geometry);
  auto* top = new QHBoxLayout;
  top->addWidget(Title(k.geometry, 79, "Geometry"));
  k.imgMask = new QLabel(k.geometry);
  top->addWidget(k.imgMask, 0, Qt::AlignRight);
  geometry->addLayout(top);
  k.lblTitleStart = Title(k.geometry, 66, "Start position", false);
  geometry->addWidget(k.lblTitleStart);
  auto* start = new QGridLayout;
  for (int axis = 0; axis < 2; ++axis) {
    // The start coordinates are stored like the sizes, two for each block: Y of block 1 is entry 2
    // * 1 + 1 = 3.
    k.startFields[axis] = NewField(model_.txtStart[2 * b + axis], k.geometry);
    FieldRow(*start, axis, Label(k.geometry, 55 + axis, axis == 0 ? "X" : "Y"), k.startFields[axis], metres);
  }
  k.cmdPickStart = Button(k.geometry, Caption(58, "Pick"), Caption(30, "Pick a point"));
  start->addWidget(k.cmdPickStart, 0, 3);
  geometry->addLayout(start);

  auto* size = new QGridLayout;
  k.secSize = Section(k.geometry, size);
  size->addWidget(Title(k.secSize, 133, "Size", false), 0, 0, 1, 4);
  k.lblSize0 = Label(k.secSize, 72, "Size X");
  k.sizeFields[0] = NewField(model_.txtSize[2 * b], k.secSize);
  FieldRow(*size, 1, k.lblSize0, k.sizeFields[0], metres);
  // Created without a place in a layout: ShowBoundarySections puts it beside the size or beside
  // the points list, depending on the type.
  k.cmdPickPlus = Button(k.secSize, PickPlusCaption());
  geometry->addWidget(k.secSize);
  auto* second = new QGridLayout;
  // A section of its own, so that a circle can hide the second size and keep the first one as its
  // radius.
  k.secSecondSize = Section(k.geometry, second);
  k.sizeFields[1] = NewField(model_.txtSize[2 * b + 1], k.secSecondSize);
  FieldRow(*second, 0, Label(k.secSecondSize, 73, "Size Y"), k.sizeFields[1], metres);
  geometry->addWidget(k.secSecondSize);

  auto* orientation = new QGridLayout;
  k.secOrientation = Section(k.geometry, orientation);
  orientation->addWidget(Title(k.secOrientation, 68, "Orientation", false), 0, 0, 1, 4);
  FieldRow(*orientation, 1, Label(k.secOrientation, 69, "Rotation"), NewField(model_.txtOrientation[b], k.secOrientation),
           Caption(80, "°"));
  k.cmdPickAngle = Button(k.secOrientation, Caption(58, "Pick"));
  orientation->addWidget(k.cmdPickAngle, 1, 3);
  geometry->addWidget(k.secOrientation);

  auto* list = new QGridLayout;
  k.secPoints = Section(k.geometry, list);
  k.lstPoints = std::make_unique<PointListView>(model_.points[b], k.secPoints);
  list->addWidget(k.lstPoints->lstPoints, 0, 0, 6, 3);
  list->addWidget(k.lstPoints->cmdAdd, 0, 3);
  list->addWidget(k.lstPoints->cmdUpdate, 1, 3);
  list->addWidget(k.lstPoints->cmdRemove, 2, 3);
  // Goes to row 4 because row 3 of the button column is kept free for cmdPickPlus, which moves
  // there for a polyline.
  k.cmdSelect = Button(k.secPoints, Caption(127, "Select"), Caption(36, "Select an existing polyline"));
  list->addWidget(k.cmdSelect, 4, 3);
  geometry->addWidget(k.secPoints);
  column->addWidget(k.geometry);
  // Takes up the spare height, so the shorter of the two columns stays at the top.
  column->addStretch();

  Bind(model_.cboType[b], *cboType[b]);
  // Turns a member function taking a block number into a slot for this block. The call runs inside
  // Guarded with the Report policy, so the four buttons share one way of handling errors.
  const auto handler = [this, b](void (FrmMaskProperties::*pick)(int)) {
    return [this, b, pick] { mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] { (this->*pick)(b); }); };
  };
  connect(k.cmdPickStart, &QPushButton::clicked, this, handler(&FrmMaskProperties::PickStart));
  connect(k.cmdPickPlus, &QPushButton::clicked, this, handler(&FrmMaskProperties::PickPlus));
  connect(k.cmdPickAngle, &QPushButton::clicked, this, handler(&FrmMaskProperties::PickAngle));
  connect(k.cmdSelect, &QPushButton::clicked, this, handler(&FrmMaskProperties::Select));
}

// Block 0 defined shows block 1 as its type stands; undefined, it has taken
// block 1 with it.
void FrmMaskProperties::TypeChanged(int b) {
  const int type = model_.Type(b);
  if (type == hv::hvRectangularBoundary) blocks[b].cmdPickPlus->setToolTip(Caption(31, "Pick a rectangle"));
  if (type == hv::hvCircularBoundary) blocks[b].cmdPickPlus->setToolTip(Caption(32, "Pick a circle"));
  if (type == hv::hvPolylineBoundary) blocks[b].cmdPickPlus->setToolTip(Caption(33, "Pick a polyline"));
  // An undefined boundary hides its geometry. For block 0 it hides the header of block 1 as well,
  // so no internal type can be chosen without an external boundary.
  const bool defined = type != hv::hvUndefinedBoundary;
  ShowBoundarySections(b, defined, type);
  if (b == 0) blocks[1].header->setVisible(defined);
  SetHelpContexts(b, type);
  if (b == 0 && defined) {
    ShowBoundarySections(1, model_.Type(1) != hv::hvUndefinedBoundary, model_.Type(1));
    SetHelpContexts(1, model_.Type(1));
  }
  // One picture shows both boundaries, so both blocks get it whichever type changed.
  const QPixmap picture = MaskPicture(model_.PictureKey());
  for (Block& block : blocks) block.imgMask->setPixmap(picture);
  // Comes last, since the fitting depends on which sections are now visible.
  FitToSections(*this, columns_);
}

// The parent section is hidden along with its parts, so an undefined type leaves nothing of the
// geometry on screen. Start position and first size are shared between types and change their
// wording: a circle reads the size as a radius, and a polyline uses the start fields for its
// points list.
void FrmMaskProperties::ShowBoundarySections(int b, bool shown, int type) {
  Block& k = blocks[b];
  const bool rectangle = type == hv::hvRectangularBoundary;
  const bool circle = type == hv::hvCircularBoundary;
  const bool polyline = type == hv::hvPolylineBoundary;
  k.geometry->setVisible(shown);
  k.secSize->setVisible(shown && (rectangle || circle));
  k.secSecondSize->setVisible(shown && rectangle);
  k.secOrientation->setVisible(shown && rectangle);
  k.secPoints->setVisible(shown && polyline);
  k.lblTitleStart->setText(polyline ? Caption(754, "Points list") : Caption(66, "Start position"));
  k.lblSize0->setText((circle ? Caption(756, "Radius") : Caption(72, "Size X")) + QStringLiteral(" :"));
  // Adding the button to the other grid takes it out of its former layout and gives it a new
  // parent, and a change of parent hides a widget in Qt. This is why setVisible follows the move.
  // The casts rely on BuildBlock having handed QGridLayouts to both sections.
  if (polyline) {
    static_cast<QGridLayout*>(k.secPoints->layout())->addWidget(k.cmdPickPlus, 3, 3);
  } else {
    static_cast<QGridLayout*>(k.secSize->layout())->addWidget(k.cmdPickPlus, 1, 3);
  }
  k.cmdPickPlus->setVisible(shown);
}

// The start fields need new topics when the type changes, because for a polyline they hold a point
// of the list: 25301 and 25302 in place of 25002 and 25003. An undefined type leaves the control
// topics as they were, since those controls are hidden.
void FrmMaskProperties::SetHelpContexts(int b, int type) {
  Block& k = blocks[b];
  switch (type) {
    case hv::hvRectangularBoundary:
      SetControlHelp(k.startFields[0], 25002);
      SetControlHelp(k.startFields[1], 25003);
      SetControlHelp(k.sizeFields[0], 25101);
      SetControlHelp(k.sizeFields[1], 25102);
      SetControlHelp(k.cmdPickPlus, 207);
      SetHelpContextId(25100);
      break;
    case hv::hvCircularBoundary:
      SetControlHelp(k.startFields[0], 25002);
      SetControlHelp(k.startFields[1], 25003);
      SetControlHelp(k.sizeFields[0], 25201);
      SetControlHelp(k.cmdPickPlus, 209);
      if (b == 0) SetHelpContextId(25200);
      break;
    case hv::hvPolylineBoundary:
      SetControlHelp(k.startFields[0], 25301);
      SetControlHelp(k.startFields[1], 25302);
      SetControlHelp(k.cmdPickPlus, 212);
      if (b == 0) SetHelpContextId(25300);
      break;
    default:
      if (b == 0) SetHelpContextId(25000);
  }
}

// The model is asked to do the pick itself, so PickStep is given an empty second step.
void FrmMaskProperties::PickStart(int b) { PickStep(*this, [this, b] { return model_.PickStart(b); }, {}); }
void FrmMaskProperties::PickAngle(int b) { PickStep(*this, [this, b] { return model_.PickAngle(b); }, {}); }

void FrmMaskProperties::PickPlus(int b) {
  // Without a type there is no shape to pick. The button is hidden then, but the method is public
  // and can be called without it.
  if (model_.Type(b) != hv::hvUndefinedBoundary) PickStep(*this, [this, b] { return model_.PickPlus(b); }, {});
}

void FrmMaskProperties::Select(int b) {
  if (model_.Type(b) == hv::hvPolylineBoundary) PickStep(*this, [this, b] { return model_.Select(b); }, {});
}

int ShowMaskProperties(std::int32_t id, QWidget* owner) {
  FrmMaskProperties dialog(owner);
  // The id is set before the dialog runs, so the window already knows its mask when it opens.
  dialog.nId->SetValue(id, -1, -1);
  return ShowModal(dialog, owner);
}

}  // namespace varizove
