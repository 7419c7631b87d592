/*
 * Builds the dialog for a luminaire group and keeps its widgets in step with a GroupDialogModel.
 * The constructor binds the fields to the model's states and sends button and list actions to the
 * model, whose changed callback runs Sync to show the resulting sections, captions and help
 * numbers. The luminaire browser sits beside these: the model holds a pointer to its fixtures, and
 * its events refresh the Show button. ShowGroupProperties constructs the form first and sets the
 * identifiers afterwards, so reading a group finds every widget in place.
 */
#include "varizove/dialogs/frm_group_properties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "selection/matrix_browser.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/services/app_state.h"
#include "varizove/services/catalogue_procedures.h"
#include "varizove/services/help.h"
#include "varizove/services/status_messages.h"

namespace varizove {

namespace {

// Name of the dynamic property that carries a field's second help number: Sync writes it and
// HelpOf reads it back, so both must use this one constant.
constexpr char kWhatsThis[] = "WhatsThisHelpID";

QFrame* Line(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

QLabel* Unit(QWidget* parent, std::int32_t id, const char* design) { return new QLabel(Caption(id, design), parent); }

// The order is the axis index: the start fields, the target fields and the target plane list all
// take entry 0 as X, 1 as Y and 2 as Z.
const std::pair<std::int32_t, const char*> kAxes[3] = {{55, "X"}, {56, "Y"}, {57, "Z"}};
// Count, spacing, size is the column order of rowFields and of the states bound to them in the
// constructor; a change here must be made there too.
const std::array<std::pair<std::int32_t, const char*>, 3> kRectangularY{{{75, "Count Y"}, {77, "Spacing Y"}, {73, "Size Y"}}};
// Same column order as kRectangularY, so Sync can exchange the captions while the fields and their
// states stay where they are.
const std::array<std::pair<std::int32_t, const char*>, 3> kPolarY{{{83, "Radial N°."}, {636, "Radial Step"}, {67, "Radial size"}}};

// A row of three captioned fields, each with its unit.
void FieldTriple(QGridLayout& grid, int row, QWidget* parent, const std::array<std::pair<std::int32_t, const char*>, 3>& captions,
                 std::array<NumberFieldState, 3>& states, std::int32_t unit, const char* unitText) {
  // Each item takes three grid columns: k = 2 puts its caption in column 6, its field in 7 and its
  // unit in 8. Column 9 is therefore free for the button that callers place beside the row.
  for (int k = 0; k < 3; ++k) {
    grid.addWidget(Label(parent, captions[k].first, captions[k].second), row, 3 * k);
    grid.addWidget(NewField(states[k], parent), row, 3 * k + 1);
    grid.addWidget(Unit(parent, unit, unitText), row, 3 * k + 2);
  }
}

// `caption` at the left of `rows`, level with their first row.
QHBoxLayout* CaptionedRows(QLabel* caption, QLayout* rows) {
  // The result has no parent yet; the caller hands it to a layout or a section, which takes it
  // over. The stretch of 1 gives all spare width to the rows, so the caption keeps its own.
  auto* captioned = new QHBoxLayout;
  captioned->addWidget(caption, 0, Qt::AlignTop);
  captioned->addLayout(rows, 1);
  return captioned;
}

// The captions of one column: as wide as the widest, as high as a row of
// fields with its button, so that the rows' fields line up under each other
// and each caption reads level with its row.
void CaptionColumn(std::initializer_list<QLabel*> captions, const QWidget& field, const QWidget& button) {
  // Two passes are needed, since the widest caption is known only after all of them have been
  // measured. With hints of 60, 40 and 75 pixels, each caption gets a minimum width of 75.
  int width = 0;
  for (const QLabel* caption : captions) width = std::max(width, caption->sizeHint().width());
  const int height = std::max(button.sizeHint().height(), field.sizeHint().height());
  for (QLabel* caption : captions) {
    caption->setMinimumSize(width, height);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
}

}  // namespace

// The browser context is kept for the life of the dialog, because ReadCurrent and ShowViewMenu
// both use it later.
FrmGroupProperties::FrmGroupProperties(mdlGlobal::MatrixSelectionContext browser, QWidget* owner)
    : ObjectDialogOf(ObjectFamily::Group, owner), browser_(std::move(browser)) {
  TakeCommonFields();
  GroupDialogModel& m = model_;

  // General.
  Body()->addWidget(Title(this, 51, "General information"));
  Body()->addWidget(Line(this));
  auto* general = new QGridLayout;
  // The position in this list is the model's type number: ClickType receives the index and Sync
  // selects m.type by it. Reordering the entries would change which type a choice means.
  cboType = TypeList(this, {{84, "Undefined"}, {85, "Linear"}, {86, "Rectangular"}, {87, "Circular"}, {88, "Single"}});
  cboType->setObjectName(QStringLiteral("cboType"));
  chkEnabled = new QCheckBox(Caption(63, "Activated"), this);
  general->addWidget(Label(this, 65, "Type"), 0, 0);
  general->addWidget(cboType, 0, 1);
  general->addWidget(chkEnabled, 0, 2);
  general->addWidget(Label(this, 635, "Scale of lantern symbol"), 0, 3);
  general->addWidget(NewField(m.txtScaleOfFixtureBox, this), 0, 4);
  general->addWidget(Label(this, 52, "Colour"), 1, 0);
  general->addWidget(txtColor, 1, 1);
  general->addWidget(Label(this, 53, "Description"), 1, 2);
  general->addWidget(txtDescription, 1, 3, 1, 2);
  Body()->addLayout(general);
  // Model to box. The opposite direction is the clicked connection below, which setChecked does
  // not trigger, so showing a value never writes it back to the model.
  m.chkEnabled.view = [this] {
    const QSignalBlocker blocker(chkEnabled);
    chkEnabled->setChecked(model_.chkEnabled.value);
  };
  connect(chkEnabled, &QCheckBox::clicked, this, [this](bool checked) { model_.chkEnabled.Set(checked); });
  // The activated signal comes from the user's choice and not from setCurrentIndex, so Sync can
  // select an entry without starting ClickType again.
  connect(cboType, &QComboBox::activated, this, [this](int index) {
    mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] { model_.ClickType(index); });
  });

  // Kept as a member because Sync passes it to FitToSections whenever the visible sections change.
  columns_ = new QHBoxLayout;
  Body()->addLayout(columns_);

  // Geometry: start position with outreach, size, orientation.
  auto* geometry = new QVBoxLayout;
  // The column's rows stand closer than the toolkit's spacing: a circular
  // group's six rows would otherwise take a row of the catalogue on a
  // laptop's desktop.
  geometry->setSpacing(2);
  secGeometry = Section(this, geometry);
  geometry->addWidget(Title(secGeometry, 79, "Geometry"));
  geometry->addWidget(Line(secGeometry));
  // Each part's caption stands at the left of its first row, in one column
  // for the three: a caption above every part would leave a small screen no
  // room for the catalogue below.
  auto* startCaption = Title(secGeometry, 66, "Start position", false);
  auto* start = new QGridLayout;
  start->setVerticalSpacing(2);
  // The X field is remembered as the sample whose height CaptionColumn uses for the three part
  // captions.
  QWidget* startX = nullptr;
  for (int axis = 0; axis < 3; ++axis) {
    start->addWidget(Label(secGeometry, kAxes[axis].first, kAxes[axis].second), 0, 3 * axis);
    QWidget* field = NewField(m.txtStart[axis], secGeometry);
    if (axis == 0) startX = field;
    start->addWidget(field, 0, 3 * axis + 1);
    start->addWidget(Unit(secGeometry, 64, "m"), 0, 3 * axis + 2);
  }
  cmdPickStart = Button(secGeometry, Caption(58, "Pick"), Caption(30, "Pick a point"));
  start->addWidget(cmdPickStart, 0, 9);
  // The outreach shares the start position's grid, so its field lines up under the X field.
  start->addWidget(new QLabel(Caption(637, "Outreach"), secGeometry), 1, 0);
  start->addWidget(NewField(m.txtSetBack, secGeometry), 1, 1);
  start->addWidget(Unit(secGeometry, 64, "m"), 1, 2);
  geometry->addLayout(CaptionedRows(startCaption, start));

  auto* size = new QVBoxLayout;
  size->setSpacing(2);
  auto* sizeCaption = Title(secGeometry, 133, "Size", false);
  secSize = Section(secGeometry, CaptionedRows(sizeCaption, size));
  static const std::array<std::pair<std::int32_t, const char*>, 3> rowX{{{74, "Count X"}, {76, "Spacing X"}, {72, "Size X"}}};
  // Row 0 is X and row 1 is Y. Only the second row's captions and units are kept in members,
  // because only they change when the group becomes polar.
  for (int row = 0; row < 2; ++row) {
    auto* grid = new QGridLayout;
    rows[row] = Section(secSize, grid);
    std::array<NumberFieldState*, 3> states{&m.txtCount[row], &m.txtSpace[row], &m.txtSize[row]};
    const auto& captions = row == 0 ? rowX : kRectangularY;
    for (int column = 0; column < 3; ++column) {
      auto* caption = Label(rows[row], captions[column].first, captions[column].second);
      rowFields[row][column] = NewField(*states[column], rows[row]);
      grid->addWidget(caption, 0, 3 * column);
      grid->addWidget(rowFields[row][column], 0, 3 * column + 1);
      if (row == 1) lblRowY[column] = caption;
    }
    for (int unit = 0; unit < 2; ++unit) {
      auto* label = Unit(rows[row], 64, "m");
      // Units follow the spacing and the size, in columns 5 and 8. The count is a plain number, so
      // its unit column 2 stays empty.
      grid->addWidget(label, 0, 3 * unit + 5);
      if (row == 1) lblUnitY[unit] = label;
    }
    size->addWidget(rows[row]);
  }
  auto* offset = new QHBoxLayout;
  // The offset section is a child of secSize, so hiding the size part hides it too, whatever its
  // own flag says.
  secOffset = Section(secSize, offset);
  cmdPickOffset = Button(secOffset, Caption(58, "Pick"), Caption(35, "Pick an offset"));
  offset->addWidget(Label(secOffset, 78, "Offset"));
  offset->addWidget(NewField(m.txtOffset, secOffset));
  offset->addWidget(Unit(secOffset, 64, "m"));
  offset->addWidget(cmdPickOffset);
  offset->addStretch();
  size->addWidget(secOffset);
  geometry->addWidget(secSize);

  auto* orientation = new QGridLayout;
  auto* orientationCaption = Title(secGeometry, 68, "Orientation", false);
  secOrientation = Section(secGeometry, CaptionedRows(orientationCaption, orientation));
  FieldTriple(*orientation, 0, secOrientation, {{{69, "Rotation"}, {70, "Tilt"}, {71, "Banking"}}}, m.txtOrientation,
              80, "°");
  cmdPickAngle = Button(secOrientation, QStringLiteral("..."));
  orientation->addWidget(cmdPickAngle, 0, 9);
  CaptionColumn({startCaption, sizeCaption, orientationCaption}, *startX, *cmdPickStart);
  geometry->addWidget(secOrientation);
  geometry->addStretch();
  columns_->addWidget(secGeometry);

  // The luminaire: its aiming, the target and the browser.
  auto* luminaire = new QVBoxLayout;
  secLuminaire = Section(this, luminaire);
  luminaire->addWidget(Title(secLuminaire, 602, "Luminaire"));
  luminaire->addWidget(Line(secLuminaire));
  auto* aiming = new QGridLayout;
  aiming->addWidget(Title(secLuminaire, 68, "Orientation", false), 0, 0, 1, 10);
  FieldTriple(*aiming, 1, secLuminaire, {{{603, "Azimuth"}, {604, "Incl."}, {668, "Rotation"}}}, m.txtFOrientation, 80,
              "°");
  cmdPickFAngle = Button(secLuminaire, QStringLiteral("..."));
  aiming->addWidget(cmdPickFAngle, 1, 9);
  aiming->addWidget(Title(secLuminaire, 605, "Destination", false), 2, 0, 1, 10);
  // The list index is the plane number that ClickTargetPlan receives and Sync shows, so the axes
  // must stay in this order.
  cboTargetPlan = TypeList(secLuminaire, {kAxes[0], kAxes[1], kAxes[2]});
  cboTargetPlan->setObjectName(QStringLiteral("cboTargetPlan"));
  aiming->addWidget(Label(secLuminaire, 606, "Plane"), 3, 0);
  aiming->addWidget(cboTargetPlan, 3, 1);
  aiming->addWidget(Label(secLuminaire, 607, "Position"), 3, 3);
  aiming->addWidget(NewField(m.txtTargetPosition, secLuminaire), 3, 4);
  aiming->addWidget(Unit(secLuminaire, 64, "m"), 3, 5);
  FieldTriple(*aiming, 4, secLuminaire, {kAxes[0], kAxes[1], kAxes[2]}, m.txtTarget, 64, "m");
  cmdPickTarget = Button(secLuminaire, Caption(58, "Pick"), Caption(35, "Pick an offset"));
  aiming->addWidget(cmdPickTarget, 4, 9);
  // Show stands in the buttons' column on the plane's row, which has room for
  // it: a row of its own would take the catalogue's.
  cmdShow = Button(secLuminaire, Caption(638, "Show"));
  cmdShow->setObjectName(QStringLiteral("cmdShow"));
  aiming->addWidget(cmdShow, 3, 9);
  luminaire->addLayout(aiming);
  connect(cboTargetPlan, &QComboBox::activated, this, [this](int index) {
    mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] { model_.ClickTargetPlan(index); });
  });

  luminaire->addStretch(1);
  columns_->addWidget(secLuminaire, 1);
  // The luminaire browser follows its section across the whole window: beside
  // the geometry column it would make the window wider than a laptop screen.
  hvMatrix = new hv::selection::hvMatrixBrowser(this);
  hvMatrix->setObjectName(QStringLiteral("hvMatrix"));
  hvMatrix->setAccessibleName(Caption(602, "Luminaire"));
  Body()->addWidget(hvMatrix, 1);
  tlbView = new QMenu(this);
  mdlGlobal::FillViewMenu(*tlbView);
  if (mdlGlobal::UILanguage()) mdlGlobal::FillMaintenanceTexts(*hvMatrix);
  // The model keeps a pointer into the browser and does not own what it points to, so this must be
  // set again if the browser is ever replaced.
  model_.fixtures = &hvMatrix->Fixtures();
  // The three answers are, in order, a new current luminaire, a changed catalogue and a request
  // for help. They capture this dialog, which is also the browser's parent.
  hvMatrix->Events().Advise(std::make_shared<mdlGlobal::BrowserAnswers>(
      [this] { CurrentChanged(); }, [this] { CatalogChanged(); },
      [this] { mdlGlobal::ShowHelpContext(HelpContextId()); }));
  Body()->addWidget(Line(this));  // the end line

  connect(cmdPickStart, &QPushButton::clicked, this, GuardedHandler(this, &FrmGroupProperties::PickStart));
  connect(cmdPickOffset, &QPushButton::clicked, this, GuardedHandler(this, &FrmGroupProperties::PickOffset));
  connect(cmdPickAngle, &QPushButton::clicked, this, GuardedHandler(this, &FrmGroupProperties::PickAngle));
  connect(cmdPickFAngle, &QPushButton::clicked, this, GuardedHandler(this, &FrmGroupProperties::PickFAngle));
  connect(cmdPickTarget, &QPushButton::clicked, this, GuardedHandler(this, &FrmGroupProperties::PickTarget));
  connect(cmdShow, &QPushButton::clicked, this, GuardedHandler(this, &FrmGroupProperties::ShowViewMenu));

  // The numbers of the narrow geometry column stay readable.
  for (auto* field : findChildren<hv::widgets::DecimalField*>()) field->setMinimumWidth(72);

  // Connected last, because Sync dereferences widgets created throughout the constructor and an
  // earlier change in the model would meet null pointers. The direct call then shows the model's
  // initial state.
  model_.changed = [this] { Sync(); };
  Sync();
}

// The callback captures this form. Clearing it first keeps a change raised while the members and
// child widgets are being destroyed from running Sync on them.
FrmGroupProperties::~FrmGroupProperties() { model_.changed = nullptr; }

QWidget* FrmGroupProperties::RefusedField(const hv::Status& status) {
  // A luminaire without photometry, or whose photometric file is not there,
  // is chosen again in the browser.
  if (status.code() == hv::Code::MatrixNotDefined || status.code() == hv::Code::STG_E_FILENOTFOUND) return hvMatrix;
  // Null means that this form has no field to point at for the refusal.
  if (status.code() != hv::Code::NoPointsDefined) return nullptr;
  // Only rows that the group's type shows are considered. isVisibleTo gives the right answer even
  // while the dialog itself is not on screen, where isVisible would be false for every row.
  const auto at = PointsRefusedAt(model_.txtCount, model_.txtSpace,
                                  {rows[0]->isVisibleTo(this), rows[1]->isVisibleTo(this)});
  // The pair is row and column: (1, 0) leads to the first field of the second row, its count.
  return at ? rowFields[std::size_t(at->first)][std::size_t(at->second)] : nullptr;
}

bool FrmGroupProperties::ReadCurrent() {
  // Reading asks the engine for the group's parts; a refusal there is shown,
  // never thrown into the signal that set the identifiers.
  try {
    // The base class does the actual reading. When it returns false or throws a StatusError, the
    // browser is not initialised; other exceptions pass through.
    if (!ObjectDialogOf::ReadCurrent()) return false;
  } catch (const mdlGlobal::StatusError& failure) {
    Refuse(failure);
    return false;
  }
  mdlGlobal::InitMatrixBrowser(*hvMatrix, false, browser_.pathOfPictures, browser_.manager);
  return true;
}

void FrmGroupProperties::Sync() {
  // Setting widgets can change the model and so call back here. Such a nested call is dropped, not
  // queued, and the flag is released only at the end.
  if (syncing_) return;
  syncing_ = true;
  const GroupDialogModel& m = model_;
  const GroupSections& s = m.sections;
  {
    const QSignalBlocker blocker(cboType);
    cboType->setCurrentIndex(m.type);
    cboType->setEnabled(m.typeEnabled);
  }
  {
    const QSignalBlocker blocker(cboTargetPlan);
    // A plane outside 0 to 2 clears the selection: 3 becomes -1, which leaves the list without a
    // current entry.
    cboTargetPlan->setCurrentIndex(m.targetPlan >= 0 && m.targetPlan < 3 ? m.targetPlan : -1);
  }
  // The sections are nested, so a row appears only if its own flag, the size flag and the geometry
  // flag are all set.
  secGeometry->setVisible(s.geometry);
  secSize->setVisible(s.size);
  rows[0]->setVisible(s.rowX);
  rows[1]->setVisible(s.rowY);
  secOffset->setVisible(s.offset);
  secOrientation->setVisible(s.orientation);
  cmdPickAngle->setVisible(s.pickAngle);
  secLuminaire->setVisible(s.luminaire);
  hvMatrix->setVisible(s.luminaire);
  // A polar second row turns "Spacing Y" into "Radial Step" over the same field, and its two units
  // from metres into degrees.
  const auto& captions = s.polarRowY ? kPolarY : kRectangularY;
  for (int column = 0; column < 3; ++column) {
    lblRowY[column]->setText(Caption(captions[column].first, captions[column].second) + QStringLiteral(" :"));
  }
  for (QLabel* unit : lblUnitY) unit->setText(s.polarRowY ? Caption(80, "°") : Caption(64, "m"));

  SetHelpContextId(m.help.form);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      const FieldHelp& help = m.help.rows[row][column];
      // A context of 0 leaves both help numbers of the field as an earlier call set them.
      if (help.context == 0) continue;
      SetControlHelp(rowFields[row][column], help.context);
      rowFields[row][column]->setProperty(kWhatsThis, help.whatsThis);
    }
  }
  // Fitting comes after every visibility and caption change, so that it works on the final set of
  // sections.
  FitToSections(*this, columns_);
  // The catalogue's list shows as many luminaires as the screen has room for.
  if (s.luminaire) TakeScreenHeight(*this);
  syncing_ = false;
}

// Returns the pair of numbers that Sync stored on the control. A control that never received the
// property gives 0 for the second one, since an invalid QVariant converts to 0.
FieldHelp FrmGroupProperties::HelpOf(const QWidget& control) {
  return {ControlHelp(&control), control.property(kWhatsThis).toInt()};
}

// Another luminaire makes the last message out of date, so it is cleared before the Show button is
// refreshed.
void FrmGroupProperties::CurrentChanged() {
  mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
  CatalogChanged();
}

// Show depends on both the current luminaire and the catalogue, so both browser events end here.
void FrmGroupProperties::CatalogChanged() {
  cmdShow->setEnabled(mdlGlobal::ShowEnabled(hvMatrix->Current() != nullptr, hvMatrix->Catalog()));
}

void FrmGroupProperties::ShowViewMenu() { mdlGlobal::ShowBrowserViewMenu(*tlbView, *hvMatrix, *cmdShow, browser_, this); }

// The five picks share one path: the model does the pick and PickStep runs it around this window.
// The lambda delays the model's call until PickStep is ready for it.
void FrmGroupProperties::PickStart() { PickStep(*this, [this] { return model_.PickStart(); }, {}); }
void FrmGroupProperties::PickOffset() { PickStep(*this, [this] { return model_.PickOffset(); }, {}); }
void FrmGroupProperties::PickAngle() { PickStep(*this, [this] { return model_.PickAngle(); }, {}); }
void FrmGroupProperties::PickFAngle() { PickStep(*this, [this] { return model_.PickFAngle(); }, {}); }
void FrmGroupProperties::PickTarget() { PickStep(*this, [this] { return model_.PickTarget(); }, {}); }

int ShowGroupProperties(std::int32_t configuration, std::int32_t group, const mdlGlobal::MatrixSelectionContext& browser,
                        QWidget* owner) {
  FrmGroupProperties dialog(browser, owner);
  // Setting the identifiers starts the reading, so it comes before the dialog is shown. A failed
  // read is reported by ReadCurrent, and the dialog is still run afterwards.
  dialog.nId->SetValue(configuration, group, -1);
  return ShowModal(dialog, owner);
}

// Handles both the main Enter key and the one on the number pad. Every other key, and Enter
// outside the two named browser fields, goes to the base class with its usual dialog handling.
void FrmGroupProperties::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // The row's own field already answered Enter (the file chosen, the flux
    // kept); the default button must not close the dialog over it.
    if (const auto* edit = qobject_cast<QLineEdit*>(focusWidget());
        edit && (edit->objectName() == QLatin1String("txtFile") || edit->objectName() == QLatin1String("txtFlux"))) {
      // Accepting ends the event here; ignoring it would let it travel on to a parent widget.
      event->accept();
      return;
    }
  }
  ObjectDialogOf<hv::GroupLuminaires>::keyPressEvent(event);
}

}  // namespace varizove
