/*
 * Edits one calculation grid through model_, which holds the values, the rules and the flags for
 * what is shown or enabled. User signals go to the model inside Guard or GuardedHandler; the model
 * answers through its changed callback, which runs Sync to bring the widgets in line, or through
 * refused, which shows the failure. The constructor builds the sections, ties fields and flags to
 * the model and only then installs the callbacks. ReadCurrent supplies the model with a copy of
 * the grid as its preview, and RefusedField finds the widget that a failed status belongs to.
 */
#include "varizove/dialogs/frm_grid_properties.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/frm_directions.h"
#include "varizove/dialogs/modal_run.h"
#include "varizove/services/entry_guard.h"

namespace varizove {

namespace {

// A container of its own lets Sync show or hide a whole section with one setVisible call.
QWidget* Section(QWidget* parent, QVBoxLayout* into) {
  auto* section = new QWidget(parent);
  into->addWidget(section);
  return section;
}

QFrame* Line(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// Indexed by axis beside captions 55 to 57, so 55 + axis and kAxes[axis] must name the same axis.
const char* const kAxes[3] = {"X", "Y", "Z"};

}  // namespace

// Body() stacks the sections in the order they are added here, and Qt's default tab order follows
// the creation of the widgets, so moving a block can change both.
FrmGridProperties::FrmGridProperties(QWidget* owner) : ObjectDialogOf(ObjectFamily::Grid, owner) {
  TakeCommonFields();
  GridDialogModel& m = model_;

  // General.
  auto* general = new QGridLayout;
  Body()->addWidget(Title(this, 51, "General information"));
  Body()->addWidget(Line(this));
  cboType = new QComboBox(this);
  // The entry's index is the model's type number: ClickType receives it and Sync sets it back from
  // m.type. Reordering the entries would change what a choice means.
  for (int i = 0; i < 4; ++i) {
    static const char* const types[] = {"Undefined", "Linear", "Rectangular", "Circular"};
    cboType->addItem(Caption(84 + i, types[i]));
  }
  auto* chkEnabled = new QCheckBox(Caption(63, "Activated"), this);
  auto* chkMasksON = new QCheckBox(Caption(552, "Masks ON"), this);
  general->addWidget(Label(this, 65, "Type"), 0, 0);
  general->addWidget(cboType, 0, 1);
  general->addWidget(chkEnabled, 0, 2);
  general->addWidget(chkMasksON, 0, 3);
  general->addWidget(Label(this, 52, "Colour"), 1, 0);
  general->addWidget(txtColor, 1, 1);
  general->addWidget(Label(this, 572, "Scale of text"), 1, 2);
  general->addWidget(NewField(m.txtScaleOfLabel, this), 1, 3);
  general->addWidget(Label(this, 53, "Description"), 2, 0);
  general->addWidget(txtDescription, 2, 1, 1, 3);
  Body()->addLayout(general);
  // Ties a check box to its state in both directions. The clicked signal comes from the user and
  // not from setChecked, so drawing the state does not write it back. The lambdas and the tracked
  // flags refer to `state` itself, which therefore has to be a member of the model and not a
  // temporary.
  const auto bindCheck = [this](CheckState& state, QCheckBox* box) {
    state.view = [&state, box] {
      const QSignalBlocker blocker(box);
      box->setChecked(state.value);
    };
    connect(box, &QCheckBox::clicked, this, [this, &state](bool checked) { Guard([&] { state.Set(checked); }); });
    Track(box, &state.enabled, &state.visible);
  };
  bindCheck(m.chkEnabled, chkEnabled);
  bindCheck(m.chkMasksON, chkMasksON);
  // activated fires for a choice by the user, even of the entry already shown, and not for the
  // setCurrentIndex in Sync.
  connect(cboType, &QComboBox::activated, this, [this](int index) { Guard([&] { model_.ClickType(index); }); });

  // Geometry: start position, size and orientation.
  secGeometry = Section(this, Body());
  auto* geometry = new QVBoxLayout(secGeometry);
  geometry->setContentsMargins(0, 0, 0, 0);
  geometry->addWidget(Title(secGeometry, 79, "Geometry"));
  geometry->addWidget(Line(secGeometry));
  geometry->addWidget(Title(secGeometry, 66, "Start position", false));
  auto* start = new QGridLayout;
  // An axis takes three columns, for label, field and unit: Y (axis 1) uses 3, 4 and 5. Z ends at
  // column 8, which leaves 9 for the pick button.
  for (int axis = 0; axis < 3; ++axis) {
    start->addWidget(Label(secGeometry, 55 + axis, kAxes[axis]), 0, 3 * axis);
    start->addWidget(NewField(m.txtStart[axis], secGeometry), 0, 3 * axis + 1);
    start->addWidget(new QLabel(Caption(64, "m"), secGeometry), 0, 3 * axis + 2);
  }
  auto* cmdPickStart = new QPushButton(Caption(58, "Pick"), secGeometry);
  cmdPickStart->setToolTip(Caption(30, "Pick a point"));
  start->addWidget(cmdPickStart, 0, 9);
  geometry->addLayout(start);

  geometry->addWidget(Title(secGeometry, 133, "Size", false));
  auto* size = new QGridLayout;
  auto* lockGroup = new QButtonGroup(this);
  // k numbers the columns of the rows below: 0 count, 1 spacing, 2 size. Grid columns 1, 4 and 7
  // put the radio buttons right above the fields they stand for, and the same number goes to
  // MarkLocked and comes back as m.optLocked.
  for (int k = 0; k < 3; ++k) {
    optLocked[k] = new QRadioButton(Caption(571, "Automatic"), secGeometry);
    lockGroup->addButton(optLocked[k], k);
    size->addWidget(optLocked[k], 0, 1 + 3 * k);
    connect(optLocked[k], &QRadioButton::clicked, this, [this, k] { Guard([&] { model_.MarkLocked(k); }); });
  }
  cmdPickPlus = new QPushButton(Caption(58, "Pick"), secGeometry);
  size->addWidget(cmdPickPlus, 0, 9);
  // The second row's captions are only a start: Sync rewrites them for rectangular or polar use.
  static const std::array<std::array<std::pair<int, const char*>, 3>, 2> rowCaptions{
      {{{{74, "Count X"}, {76, "Spacing X"}, {72, "Size X"}}}, {{{75, "Count Y"}, {77, "Spacing Y"}, {73, "Size Y"}}}}};
  for (int row = 0; row < 2; ++row) {
    // Count, spacing, size is the column order that rowFields_, the help numbers and the answer of
    // PointsRefusedAt share, so it cannot change here alone.
    std::array<NumberFieldState*, 3> states{&m.txtCount[row], &m.txtSpace[row], &m.txtSize[row]};
    for (int column = 0; column < 3; ++column) {
      auto* caption = Label(secGeometry, rowCaptions[row][column].first, rowCaptions[row][column].second);
      auto* field = NewField(*states[column], secGeometry);
      rowFields_[row][column] = field;
      size->addWidget(caption, 1 + row, 3 * column);
      size->addWidget(field, 1 + row, 3 * column + 1);
      Track(field, &states[column]->enabled);
      // Only the second row is hidden or renamed later, so only its captions and units are kept.
      if (row == 1) rowYCaptions_[column] = caption;
    }
    // The units of the spacing and the size.
    for (int unit = 0; unit < 2; ++unit) {
      auto* label = new QLabel(Caption(64, "m"), secGeometry);
      // Columns 5 and 8, behind the spacing field in 4 and the size field in 7. The count has no
      // unit, so column 2 stays empty.
      size->addWidget(label, 1 + row, 3 * unit + 5);
      if (row == 1) rowYUnits_[unit] = label;
    }
  }
  // Label, field, unit and button share one widget, so that Sync can hide the offset row as a
  // whole.
  offset_ = new QWidget(secGeometry);
  auto* offsetRow = new QHBoxLayout(offset_);
  offsetRow->setContentsMargins(0, 0, 0, 0);
  auto* cmdPickOffset = new QPushButton(Caption(58, "Pick"), offset_);
  cmdPickOffset->setToolTip(Caption(35, "Pick an offset"));
  offsetRow->addWidget(Label(offset_, 78, "Offset"));
  offsetRow->addWidget(NewField(m.txtOffset, offset_));
  offsetRow->addWidget(new QLabel(Caption(64, "m"), offset_));
  offsetRow->addWidget(cmdPickOffset);
  size->addWidget(offset_, 3, 0, 1, 9);
  geometry->addLayout(size);

  geometry->addWidget(Title(secGeometry, 68, "Orientation", false));
  auto* orientation = new QGridLayout;
  for (int k = 0; k < 3; ++k) {
    static const std::pair<int, const char*> angles[] = {{69, "Rotation"}, {70, "Tilt"}, {71, "Banking"}};
    orientation->addWidget(Label(secGeometry, angles[k].first, angles[k].second), 0, 3 * k);
    orientation->addWidget(NewField(m.txtOrientation[k], secGeometry), 0, 3 * k + 1);
    orientation->addWidget(new QLabel(Caption(80, "°"), secGeometry), 0, 3 * k + 2);
  }
  auto* cmdPickAngle = new QPushButton(Caption(58, "Pick"), secGeometry);
  orientation->addWidget(cmdPickAngle, 0, 9);
  geometry->addLayout(orientation);

  // Calculation.
  secCalculation = Section(this, Body());
  auto* calculation = new QGridLayout(secCalculation);
  calculation->setContentsMargins(0, 0, 0, 0);
  calculation->addWidget(Title(secCalculation, 553, "Calculation"), 0, 0, 1, 4);
  calculation->addWidget(Line(secCalculation), 1, 0, 1, 4);
  // The index of a box is also its index in m.chkCalculation and in `place` below, so the three
  // have to be reordered together.
  static const std::pair<int, const char*> boxes[7] = {
      {554, "Illuminance"},        {555, "Luminance"},      {556, "Intensity"}, {557, "Radial illuminance"},
      {558, "Semi-cylindrical"},   {559, "Hemi-spherical"}, {590, "ILE TR28 Site Test Grid"}};
  // Four rows, not seven, so that the dialog with every section fits a
  // small laptop's screen: each quantity with a detail of its own (the
  // illuminance's facet, the semi-cylindrical directions) starts a row that
  // the detail ends; the others share rows.
  static const std::array<std::array<int, 3>, 7> place{{
      {2, 0, 1}, {3, 0, 1}, {3, 1, 1}, {3, 2, 2}, {4, 0, 1}, {5, 0, 1}, {5, 1, 3}}};  // row, column, span
  for (int box = 0; box < 7; ++box) {
    chkCalculation[box] = new QCheckBox(Caption(boxes[box].first, boxes[box].second), secCalculation);
    // For example, box 3 has {3, 2, 2}: row 3, columns 2 and 3. Columns 1 to 3 of rows 2 and 4 are
    // left free for facet_ and directions_, which are added further down.
    const auto& [row, column, span] = place[static_cast<std::size_t>(box)];
    calculation->addWidget(chkCalculation[box], row, column, 1, span);
    bindCheck(m.chkCalculation[box], chkCalculation[box]);
  }
  facet_ = new QWidget(secCalculation);
  auto* facetRow = new QHBoxLayout(facet_);
  facetRow->setContentsMargins(0, 0, 0, 0);
  cboFacet = new QComboBox(facet_);
  static const char* const facets[] = {"Free",       "Normal",     "Z positive", "Z negative",
                                       "Y positive", "Y negative", "X positive", "X negative"};
  // Captions 573 to 580. The index is the model's facet number, passed to ClickFacet and read back
  // from m.facet in Sync.
  for (int i = 0; i < 8; ++i) cboFacet->addItem(Caption(573 + i, facets[i]));
  facetRow->addWidget(cboFacet);
  // A child of facet_, so hiding the facet hides the vector fields too, whatever their own flag
  // says.
  vector_ = new QWidget(facet_);
  auto* vectorRow = new QHBoxLayout(vector_);
  vectorRow->setContentsMargins(0, 0, 0, 0);
  for (int k = 0; k < 3; ++k) {
    static const char* const names[] = {"A1", "A2", "A3"};
    vectorRow->addWidget(Label(vector_, 568 + k, names[k]));
    vectorRow->addWidget(NewField(m.txtA[k], vector_));
  }
  facetRow->addWidget(vector_);
  calculation->addWidget(facet_, 2, 1, 1, 3);
  connect(cboFacet, &QComboBox::activated, this, [this](int index) { Guard([&] { model_.ClickFacet(index); }); });
  directions_ = new QWidget(secCalculation);
  auto* directionsRow = new QHBoxLayout(directions_);
  directionsRow->setContentsMargins(0, 0, 0, 0);
  txtDirections = new hv::widgets::TextField(directions_);
  // The label beside the field carries an arrow, so the plain name is set here; StoredOutsideRange
  // also uses it to name the field.
  txtDirections->setAccessibleName(Caption(909, "Directions"));
  Bind(m.txtDirections, *txtDirections);
  cmdDirections = new QPushButton(QStringLiteral("..."), directions_);
  directionsRow->addWidget(new QLabel(Caption(560, "Directions ->"), directions_));
  directionsRow->addWidget(txtDirections, 1);
  directionsRow->addWidget(cmdDirections);
  calculation->addWidget(directions_, 4, 1, 1, 3);

  // The ILE detail stands where the observer section begins.
  secILE = Section(this, Body());
  auto* ile = new QGridLayout(secILE);
  ile->setContentsMargins(0, 0, 0, 0);
  ile->addWidget(Title(secILE, 586, "ILE TR 28 Detail"), 0, 0, 1, 9);
  ile->addWidget(Line(secILE), 1, 0, 1, 9);
  ile->addWidget(Label(secILE, 587, "MF"), 2, 0);
  ile->addWidget(NewField(m.txtMF, secILE), 2, 1);
  ile->addWidget(Title(secILE, 588, "Location of point beneath luminaire", false), 3, 0, 1, 9);
  for (int axis = 0; axis < 3; ++axis) {
    ile->addWidget(Label(secILE, 55 + axis, kAxes[axis]), 4, 3 * axis);
    ile->addWidget(NewField(m.txtBelow[axis], secILE), 4, 3 * axis + 1);
    ile->addWidget(new QLabel(Caption(64, "m"), secILE), 4, 3 * axis + 2);
  }
  auto* note = new QLabel(Caption(589, "Note : This point will be calculated with the project maintenance factor, "
                                       "not the ILE test grid maintenance factor."),
                          secILE);
  note->setWordWrap(true);
  ile->addWidget(note, 5, 0, 1, 9);

  // Observer position and road surface.
  secObserver = Section(this, Body());
  auto* observer = new QGridLayout(secObserver);
  observer->setContentsMargins(0, 0, 0, 0);
  observer->addWidget(Title(secObserver, 561, "Observer position"), 0, 0, 1, 10);
  observer->addWidget(Line(secObserver), 1, 0, 1, 10);
  auto* chkMobile = new QCheckBox(Caption(562, "Mobile"), secObserver);
  bindCheck(m.chkMobile, chkMobile);
  observer->addWidget(chkMobile, 2, 0, 1, 2);
  auto* positionGroup = new QButtonGroup(this);
  for (int k = 0; k < 2; ++k) {
    optPosition[k] = new QRadioButton(k == 0 ? Caption(563, "Global") : Caption(564, "Relative"), secObserver);
    positionGroup->addButton(optPosition[k], k);
    observer->addWidget(optPosition[k], 2, 2 + 2 * k, 1, 2);
    connect(optPosition[k], &QRadioButton::clicked, this, [this, k] { Guard([&] { model_.ClickPosition(k); }); });
  }
  // Only the Global choice can be disabled; Relative has no flag and stays available.
  Track(optPosition[0], &m.globalEnabled);
  for (int axis = 0; axis < 3; ++axis) {
    observerLabels_[axis] = Label(secObserver, 55 + axis, kAxes[axis]);
    auto* field = NewField(m.txtObserver[axis], secObserver);
    observer->addWidget(observerLabels_[axis], 3, 3 * axis);
    observer->addWidget(field, 3, 3 * axis + 1);
    observer->addWidget(new QLabel(Caption(64, "m"), secObserver), 3, 3 * axis + 2);
    Track(field, &m.txtObserver[axis].enabled);
  }
  cmdPickObserver = new QPushButton(Caption(58, "Pick"), secObserver);
  cmdPickObserver->setToolTip(Caption(30, "Pick a point"));
  observer->addWidget(cmdPickObserver, 3, 9);
  Track(cmdPickObserver, &m.pickObserverEnabled);

  secRoad = Section(this, Body());
  auto* road = new QGridLayout(secRoad);
  road->setContentsMargins(0, 0, 0, 0);
  road->addWidget(Title(secRoad, 565, "Road surface"), 0, 0, 1, 4);
  road->addWidget(Line(secRoad), 1, 0, 1, 4);
  cboRTable = new QComboBox(secRoad);
  cboRTable->setEditable(true);
  cboRTable->addItems(m.rTables);
  // Filling an empty combo box makes its first entry current, so the model's text has to be set
  // after addItems. The signals are not connected yet, so neither step writes to the model.
  cboRTable->setEditText(m.cboRTable.Text());
  m.cboRTable.view = [this] {
    const QSignalBlocker blocker(cboRTable);
    cboRTable->setEditText(model_.cboRTable.Text());
  };
  // Typed text reaches the model as it changes. Choosing a different entry changes the edit text
  // as well, so the model gets it through Write and also through ClickRTable, which marks it as a
  // choice from the list.
  connect(cboRTable, &QComboBox::editTextChanged, this,
          [this](const QString& text) { Guard([&] { model_.cboRTable.Write(text); }); });
  connect(cboRTable, &QComboBox::activated, this,
          [this](int index) { Guard([&] { model_.ClickRTable(cboRTable->itemText(index)); }); });
  road->addWidget(Label(secRoad, 566, "RTable"), 2, 0);
  road->addWidget(cboRTable, 2, 1);
  road->addWidget(Label(secRoad, 567, "Qo"), 2, 2);
  txtQo_ = NewField(m.txtQo, secRoad);
  road->addWidget(txtQo_, 2, 3);
  Body()->addWidget(Line(this));  // the end line

  const auto pick = [this](QPushButton* button, void (FrmGridProperties::*handler)()) {
    connect(button, &QPushButton::clicked, this, GuardedHandler(this, handler));
  };
  pick(cmdPickStart, &FrmGridProperties::PickStart);
  pick(cmdPickPlus, &FrmGridProperties::PickPlus);
  pick(cmdPickOffset, &FrmGridProperties::PickOffset);
  pick(cmdPickAngle, &FrmGridProperties::PickAngle);
  pick(cmdPickObserver, &FrmGridProperties::PickObserver);
  pick(cmdDirections, &FrmGridProperties::EditDirections);
  // Keeps Enter from pressing a pick button that has the focus. The search goes down into the
  // sections, so it has to come after the last button is made.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    if (button != cmdOk) button->setAutoDefault(false);
  }

  // Installed only now because Sync touches widgets from all the sections; a change reported
  // earlier would reach pointers not yet set. The direct call then draws the first state.
  model_.changed = [this] { Sync(); };
  model_.refused = [this](const mdlGlobal::StatusError& failure) { Refuse(failure); };
  Sync();
}

// Gives at most one entry, the field's name followed by the offending text in quotation marks. An
// empty list means that the stored directions are within range.
QStringList FrmGridProperties::StoredOutsideRange() const {
  const QString outside = model_.StoredDirectionsOutOfRange();
  if (outside.isEmpty()) return {};
  return {txtDirections->accessibleName() + QStringLiteral(" \u201C") + outside + QStringLiteral("\u201D")};
}

// All three conditions count: a Qo of 0 beside a named table, or a 0 in another field, is an
// ordinary value and gets no exemption.
bool FrmGridProperties::StoredMeansNone(const hv::widgets::NumberField& field) const {
  // A road surface without its table holds Qo 0 until one is chosen.
  return &field == txtQo_ && cboRTable->currentText().isEmpty() && txtQo_->Value() == 0.0;
}

// Null means that the status belongs to no particular field. With no calculation chosen there is
// no single box at fault, so the first one stands for the group. PointsRefusedAt is told which
// rows are in use and answers with row and column: (1, 2) is the second row's size field.
// E_INVALIDARG is a general code, so it points to the directions only when the model reports a
// refusal of them.
QWidget* FrmGridProperties::RefusedField(const hv::Status& status) {
  if (status.code() == hv::Code::NoCalculationCode) return chkCalculation[0];
  if (status.code() == hv::Code::NoPointsDefined) {
    const auto at = PointsRefusedAt(model_.txtCount, model_.txtSpace,
                                    {model_.sections.geometry, model_.sections.rowY});
    return at ? rowFields_[std::size_t(at->first)][std::size_t(at->second)] : nullptr;
  }
  if (status.code() == hv::Code::E_INVALIDARG && !model_.DirectionsRefusal().isEmpty()) return txtDirections;
  if (status.code() == hv::Code::RoadMatrixNotDefined) return cboRTable;
  return nullptr;
}

// Cleared first, so that nothing happening during the rest of the destruction can call Sync or
// Refuse on a dialog already partly gone.
FrmGridProperties::~FrmGridProperties() {
  model_.changed = nullptr;
  model_.refused = nullptr;
}

// Keeps the addresses of the flags, not their values, and Sync reads them anew on each full run.
// They must outlive the widget's use here; `enabled` may not be null, while a null `visible`
// leaves the visibility alone.
void FrmGridProperties::Track(QWidget* widget, const bool* enabled, const bool* visible) {
  bound_.push_back({widget, enabled, visible});
}

// For slots that take arguments or call the model directly. An exception must not travel through
// Qt's signal delivery, so the work runs under the Report policy.
void FrmGridProperties::Guard(const std::function<void()>& work) {
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, work);
}

bool FrmGridProperties::ReadCurrent() {
  // Reading asks the engine for the grid's parts; a refusal there is shown,
  // never thrown into the signal that set the identifiers.
  try {
    if (!ObjectDialogOf::ReadCurrent()) return false;
  } catch (const mdlGlobal::StatusError& failure) {
    Refuse(failure);
    return false;
  }
  auto grid = Current();
  if (!grid) return false;
  // The model works on a clone, not on the object that Current() gave. SetPreview comes last, so a
  // failure in any step before it leaves the former preview in place.
  auto preview = (*grid)->Clone();
  if (!preview) {
    Refuse(mdlGlobal::StatusError(preview.status()));
    return false;
  }
  model_.SetPreview(*preview);
  return true;
}

void FrmGridProperties::Sync() {
  // Setting a widget can make the model report a change again; the nested call returns here and
  // the outer one finishes the update.
  if (syncing_) return;
  syncing_ = true;
  const GridDialogModel& m = model_;
  const GridSections& s = m.sections;
  {
    const QSignalBlocker blocker(cboType);
    cboType->setCurrentIndex(m.type);
    cboType->setEnabled(m.typeEnabled);
  }
  // The calculation section has no flag of its own and follows the geometry.
  secGeometry->setVisible(s.geometry);
  secCalculation->setVisible(s.geometry);
  for (QWidget* widget : rowFields_[1]) widget->setVisible(s.rowY);
  for (QWidget* widget : rowYCaptions_) widget->setVisible(s.rowY);
  for (QLabel* unit : rowYUnits_) {
    unit->setVisible(s.rowY);
    unit->setText(s.polarRowY ? Caption(80, "°") : Caption(64, "m"));
  }
  // The second row serves two shapes with the same three fields: a polar grid shows radial count,
  // step and size there, with ° in place of m as the unit.
  static const std::array<std::pair<int, const char*>, 3> polar{{{83, "Radial N°."}, {581, "Radial Step"}, {67, "Radial size"}}};
  static const std::array<std::pair<int, const char*>, 3> rectangular{{{75, "Count Y"}, {77, "Spacing Y"}, {73, "Size Y"}}};
  for (int column = 0; column < 3; ++column) {
    const auto& caption = s.polarRowY ? polar[column] : rectangular[column];
    rowYCaptions_[column]->setText(Caption(caption.first, caption.second) + QStringLiteral(" :"));
  }
  offset_->setVisible(s.offset);
  facet_->setVisible(s.facet);
  {
    const QSignalBlocker blocker(cboFacet);
    cboFacet->setCurrentIndex(m.facet);
  }
  vector_->setVisible(s.vector);
  directions_->setVisible(s.directions);
  secObserver->setVisible(s.observer);
  secRoad->setVisible(s.observer);
  // With both flags set the observer section wins, so the two never show together.
  secILE->setVisible(s.ile && !s.observer);
  for (int axis = 0; axis < 3; ++axis) {
    static const char* const relative[] = {"d X", "d Y", "d Z"};
    observerLabels_[axis]->setText(
        (m.observerRelativeLabels ? Caption(582 + axis, relative[axis]) : Caption(55 + axis, kAxes[axis])) +
        QStringLiteral(" :"));
  }
  for (int k = 0; k < 2; ++k) {
    const QSignalBlocker blocker(optPosition[k]);
    // The group stays exclusive here. Going from 0 to 1, the first pass cannot uncheck button 0,
    // but checking button 1 in the second pass clears it.
    optPosition[k]->setChecked(m.position == k);
  }
  for (int k = 0; k < 3; ++k) {
    // An exclusive group refuses to uncheck its checked button, yet m.optLocked may match none of
    // the three, and then all must end up clear. Lifting the rule around setChecked allows that;
    // it is restored at once for the user's clicks.
    optLocked[k]->group()->setExclusive(false);
    optLocked[k]->setChecked(m.optLocked == k);
    optLocked[k]->group()->setExclusive(true);
  }
  // Runs after the sections are set. A flag that shows a widget inside a hidden section does not
  // bring it up, since Qt keeps children of a hidden parent hidden.
  for (const Bound& bound : bound_) {
    bound.widget->setEnabled(*bound.enabled);
    if (bound.visible) bound.widget->setVisible(*bound.visible);
  }
  cmdPickPlus->setToolTip(m.pickPlusTip);
  SetHelpContextId(m.help.form);
  // A help number of 0 means no change: the control keeps the one it has. The same holds for the
  // row fields below.
  if (m.help.extentPick) SetControlHelp(cmdPickPlus, m.help.extentPick);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (m.help.rows[row][column]) SetControlHelp(rowFields_[row][column], m.help.rows[row][column]);
    }
  }
  // Comes after the visibility and caption changes, because the space needed depends on them.
  FitToSections(*this);
  syncing_ = false;
}

// The model's pick does the whole job in these five handlers, so the follow-up step is left empty.
void FrmGridProperties::PickStart() { PickStep(*this, [this] { return model_.PickStart(); }, {}); }
void FrmGridProperties::PickPlus() { PickStep(*this, [this] { return model_.PickPlus(); }, {}); }
void FrmGridProperties::PickOffset() { PickStep(*this, [this] { return model_.PickOffset(); }, {}); }
void FrmGridProperties::PickAngle() { PickStep(*this, [this] { return model_.PickAngle(); }, {}); }
void FrmGridProperties::PickObserver() { PickStep(*this, [this] { return model_.PickObserver(); }, {}); }

// The grid's start position serves as the base point for picks, narrowed to the float that the
// directions dialog takes. Cancel returns the text unchanged, so it is written back and true
// returned either way. The varizove:: prefix is needed because this method hides the free function
// of the same name.
void FrmGridProperties::EditDirections() {
  PickStep(
      *this,
      [this] {
        const auto at = [this](int axis) { return static_cast<float>(model_.txtStart[axis].ValueOrZero()); };
        model_.txtDirections.Write(varizove::EditDirections(at(0), at(1), at(2), model_.txtDirections.Text(), this));
        return true;
      },
      {});
}

int ShowGridProperties(std::int32_t id, QWidget* owner) {
  FrmGridProperties dialog(owner);
  // Setting the identifier is what makes the dialog read its grid, so it has to come before the
  // dialog is shown.
  dialog.nId->SetValue(id, -1, -1);
  return ShowModal(dialog, owner);
}

}  // namespace varizove
