/*
 * Asks for the positions of one or two mirror axes and returns them with the wish for multiple
 * copies. What the window shows is worked out by UpdateAxes and MultiClicked, which know nothing
 * of widgets and return a MirrorView; ShowView is the one place that applies it. Each change of a
 * position text starts again from UpdateAxes, and a click on the check box adds MultiClicked to
 * it. The small pictures are painted in code, with the original lantern in black and the copies in
 * red. The answer is read through Axes once the dialog has closed.
 */
#include "varizove/dialogs/frm_mirror.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/widgets/number_field.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/services/app_state.h"
#include "varizove/services/field_ranges.h"
#include "varizove/services/form_procedures.h"
#include "varizove/services/help.h"

namespace varizove {
namespace {

enum class Picture { AboutY, AboutX, BothAxes, Multiple };
constexpr int kPictureSize = 64;

// A lantern seen from above: its pole from the base and its head, turned by
// the mirror factors so that a mirrored copy shows mirrored.
void DrawLantern(QPainter& painter, QPointF base, double fx, double fy, const QColor& colour) {
  // The factors are 1 or -1 and flip the offsets. The head of the original lies at (+10, -6) from
  // its base, which is up and to the right as y grows downwards; with fx = -1 it lies at (-10,
  // -6).
  const QPointF head = base + QPointF(10 * fx, -6 * fy);
  painter.setPen(QPen(colour, 2));
  painter.drawLine(base, head);
  QPainterPath shape;
  shape.moveTo(head + QPointF(-3 * fx, -3 * fy));
  shape.lineTo(head + QPointF(5 * fx, 0));
  shape.lineTo(head + QPointF(-3 * fx, 3 * fy));
  shape.closeSubpath();
  painter.fillPath(shape, colour);
  painter.drawEllipse(base, 2.0, 2.0);
}

QPixmap DrawPicture(Picture picture) {
  QPixmap pixmap(kPictureSize, kPictureSize);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const double c = kPictureSize / 2.0;
  // Mirroring about Y needs the vertical line alone and mirroring about X the horizontal one; the
  // other two pictures show both.
  const bool vertical = picture != Picture::AboutX, horizontal = picture != Picture::AboutY;
  painter.setPen(QPen(QColor(0x20, 0x60, 0xC0), 1, Qt::DashDotLine));
  if (vertical) painter.drawLine(QPointF(c, 4), QPointF(c, kPictureSize - 4));
  if (horizontal) painter.drawLine(QPointF(4, c), QPointF(kPictureSize - 4, c));
  const QColor source(Qt::black), copy(0xC0, 0x30, 0x30);
  const QPointF original(c - 20, c - 12);
  // The copies: the original's point mirrored by (fx, fy) about the centre.
  auto mirrored = [&](double fx, double fy) {
    // The centre is 32, so the original stands at (12, 20). Factors (-1, 1) put the copy at 32 +
    // (-20) * -1 = 52 and 32 + (-12) * 1 = 20, which is (52, 20); (-1, -1) gives (52, 44).
    DrawLantern(painter, QPointF(c + (original.x() - c) * fx, c + (original.y() - c) * fy), fx, fy, copy);
  };
  DrawLantern(painter, original, 1, 1, source);
  switch (picture) {
    case Picture::AboutY: mirrored(-1, 1); break;
    case Picture::AboutX: mirrored(1, -1); break;
    // One copy reflected through the crossing point, whereas Multiple also draws the copy about
    // each single axis and so shows three.
    case Picture::BothAxes: mirrored(-1, -1); break;
    case Picture::Multiple:
      mirrored(-1, 1);
      mirrored(1, -1);
      mirrored(-1, -1);
      break;
  }
  return pixmap;
}

QLabel* PictureLabel(QWidget* parent, Picture picture) {
  auto* label = new QLabel(parent);
  label->setPixmap(DrawPicture(picture));
  label->setFixedSize(kPictureSize, kPictureSize);
  return label;
}

hv::widgets::DecimalField* PositionField(QWidget* parent) {
  auto* field = new hv::widgets::DecimalField(parent);
  const mdlGlobal::QuantityRange& range = mdlGlobal::RangeOf(mdlGlobal::Quantity::Position);
  (void)field->SetRange(range.smallest, range.largest);
  (void)field->SetDecimals(range.decimals);
  // An empty field is a valid answer here: it means that the axis is not used.
  field->SetMayBeEmpty(true);
  return field;
}

bool Given(const hv::widgets::NumberField& field) { return !field.Text().trimmed().isEmpty(); }

// Climbs through the parents to the outermost widget, past windows that have a parent themselves.
// A null widget gives null.
QWidget* TopWindow(QWidget* widget) {
  while (widget && widget->parentWidget()) widget = widget->parentWidget();
  return widget;
}

}  // namespace

// With one axis the two side pictures stay and Ok is enabled; with both, the shared picture
// replaces them and the check box becomes available. The tick is cleared on each call, so editing
// a position after ticking the box takes the tick away.
MirrorView UpdateAxes(bool hasX, bool hasY) {
  const bool both = hasX && hasY;
  MirrorView view;
  view.multiEnabled = both;
  view.multiChecked = false;
  view.sidePictures = !both;
  view.image3 = both;
  view.image4 = false;
  view.okEnabled = hasX || hasY;
  return view;
}

// Swaps the two pictures that share one place, so exactly one of them is visible. With fewer than
// two axes the view comes back unchanged, which leaves the tick off.
MirrorView MultiClicked(MirrorView view, bool checked) {
  if (!view.multiEnabled) return view;
  view.multiChecked = checked;
  view.image3 = !checked;
  view.image4 = checked;
  return view;
}

frmMirror::frmMirror(QWidget* owner) : AnsweredDialog(owner, kHelpContext) {
  setObjectName(QStringLiteral("frmMirror"));
  setWindowTitle(mdlGlobal::UIText(2451, QStringLiteral("Mirror")));
  const QString colon = QStringLiteral(" :");
  // The labels and fields cross over: the Y axis is placed by a distance along X, so lblStart[1]
  // stands beside txtX and lblStart[0] beside txtY.
  lblStart[1] = new QLabel(mdlGlobal::UIText(2452, QStringLiteral("Position of Y axis in X direction")) + colon, this);
  lblStart[0] = new QLabel(mdlGlobal::UIText(2453, QStringLiteral("Position of X axis in Y direction")) + colon, this);
  txtX = PositionField(this);
  txtY = PositionField(this);
  chkMulti = new QCheckBox(mdlGlobal::UIText(2454, QStringLiteral("Multiple")), this);
  Image2 = PictureLabel(this, Picture::AboutY);
  Image1 = PictureLabel(this, Picture::AboutX);
  Image3 = PictureLabel(this, Picture::BothAxes);
  Image4 = PictureLabel(this, Picture::Multiple);
  cmdOk = new QPushButton(mdlGlobal::UIText(59, QStringLiteral("Ok")), this);
  cmdCancel = new QPushButton(mdlGlobal::UIText(61, QStringLiteral("Cancel")), this);
  cmdHelp = new QPushButton(mdlGlobal::UIText(62, QStringLiteral("Help")), this);
  cmdOk->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(lblStart[1], 0, 0);
  grid->addWidget(txtX, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("m"), this), 0, 2);
  grid->addWidget(Image2, 0, 3);
  // Image3 and Image4 share one place between the two rows.
  grid->addWidget(Image3, 1, 0, Qt::AlignRight);
  grid->addWidget(Image4, 1, 0, Qt::AlignRight);
  grid->addWidget(chkMulti, 1, 1, 1, 3);
  grid->addWidget(lblStart[0], 2, 0);
  grid->addWidget(txtY, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("m"), this), 2, 2);
  grid->addWidget(Image1, 2, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {cmdOk, cmdCancel, cmdHelp}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // An axis counts as given as soon as its field holds any text: Ok then
  // refuses a text the field does not take by name, rather than staying
  // greyed without a word.
  auto positionsChanged = [this] { ShowView(UpdateAxes(Given(*txtX), Given(*txtY))); };
  connect(txtX, &QLineEdit::textChanged, this, positionsChanged);
  connect(txtY, &QLineEdit::textChanged, this, positionsChanged);
  // clicked is sent for the user's clicks and not for setChecked, so ShowView can set the box
  // without coming back in here.
  connect(chkMulti, &QCheckBox::clicked, this, [this](bool checked) {
    ShowView(MultiClicked(UpdateAxes(Given(*txtX), Given(*txtY)), checked));
  });
  connect(cmdOk, &QPushButton::clicked, this, &frmMirror::Confirm);
  connect(cmdCancel, &QPushButton::clicked, this, &frmMirror::reject);
  connect(cmdHelp, &QPushButton::clicked, this, [] { (void)mdlGlobal::ShowHelpContext(kHelpContext); });

  txtX->Empty();
  txtY->Empty();
  // The first view is set directly, because textChanged is not sent when emptying a field leaves
  // its text as it was. It also hides the shared pictures before adjustSize measures the layout.
  ShowView(UpdateAxes(false, false));
  adjustSize();
  mdlGlobal::PlaceForm(this, 1, 1, TopWindow(owner));
}

void frmMirror::ShowView(const MirrorView& view) {
  chkMulti->setEnabled(view.multiEnabled);
  chkMulti->setChecked(view.multiChecked);
  Image1->setVisible(view.sidePictures);
  Image2->setVisible(view.sidePictures);
  Image3->setVisible(view.image3);
  Image4->setVisible(view.image4);
  cmdOk->setEnabled(view.okEnabled);
}

std::optional<frmGroupsListRows::MirrorAxes> frmMirror::Axes() const {
  if (Cancelled) return std::nullopt;
  frmGroupsListRows::MirrorAxes axes;
  // x is the position of the Y axis and y that of the X axis. An empty field gives no value, which
  // differs from an axis at 0.
  axes.x = txtX->Value();
  axes.y = txtY->Value();
  // The values are tested for being there and not for being nonzero, so two axes at 0 may still be
  // multiple. The tick alone is not enough if one of the fields yields no value.
  axes.multiple = axes.x && axes.y && chkMulti->isChecked();
  return axes;
}

// The dialog lives on the stack and is still there after ShowModal returns, so its fields can be
// read then. A cancelled dialog gives none.
std::optional<frmGroupsListRows::MirrorAxes> AskMirrorAxes(QWidget* owner) {
  frmMirror dialog(owner);
  ShowModal(dialog, owner);
  return dialog.Axes();
}

}  // namespace varizove
