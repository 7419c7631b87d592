#include "varizove/dialogs/group_dialog_model.h"

#include <QString>

#include <cmath>

#include "engine/core/setting.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/fixture.h"
#include "selection/fixture.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/luminaire_record.h"
#include "varizove/services/picking.h"

namespace varizove {

namespace {

NumberFieldState Field(mdlGlobal::Quantity quantity) { return NumberFieldState(quantity); }

// The sizes are shown, never written back: empty when they cannot be computed.
NumberFieldState ShownField(mdlGlobal::Quantity quantity) { return NumberFieldState(quantity, true); }

template <class T>
T Must(hv::Result<T> result) {
  mdlGlobal::ThrowIfFailed(result.status());
  return *std::move(result);
}

// A value the engine computed, as the field's text with three decimals; the
// empty state when the field cannot hold it.
void WriteThreeDecimals(NumberFieldState& field, double value) {
  const double shown = QString::number(value, 'f', 3).toDouble();
  if (hv::widgets::Allows(field.Rule(), shown)) {
    field.Write(shown);
  } else {
    field.Empty();
  }
}

// The product of a row as its text with up to 15 significant digits.
double RowSize(double spacing, double count) { return QString::number(spacing * (count - 1), 'g', 15).toDouble(); }

}  // namespace

GroupDialogModel::GroupDialogModel() {
  using mdlGlobal::Quantity;
  for (auto& field : txtStart) field = Field(Quantity::Position);
  // The target point is empty while undefined; what the user types into it
  // turns the written angles, so the user may not empty it.
  for (auto& field : txtTarget) field = Field(Quantity::Position);
  for (auto& field : txtOrientation) field = Field(Quantity::Angle);
  for (auto& field : txtFOrientation) field = Field(Quantity::Angle);
  for (int row = 0; row < 2; ++row) {
    txtCount[row] = Field(Quantity::Count);
    txtSpace[row] = Field(Quantity::Spacing);
    txtSize[row] = ShownField(Quantity::Size);
    txtCount[row].onChange = [this, row] { SizeRule(row); };
    txtSpace[row].onChange = [this, row] { SizeRule(row); };
  }
  const auto target = [this] { Guarded(&GroupDialogModel::UpdateTargetPoint); };
  for (auto* group : {&txtStart, &txtOrientation, &txtFOrientation}) {
    for (auto& field : *group) field.onChange = target;
  }
  txtTargetPosition.onChange = target;
  for (auto& field : txtTarget) field.onChange = [this] { Guarded(&GroupDialogModel::UpdateAimingAngles); };
}

void GroupDialogModel::Changed() const {
  if (changed) changed();
}

void GroupDialogModel::Guarded(void (GroupDialogModel::*rule)()) {
  if (!EventsEnabled) return;
  EventsEnabled = false;
  // Events come back on also when the engine refused what the rule asked.
  struct Restore {
    bool& flag;
    ~Restore() { flag = true; }
  } restore{EventsEnabled};
  (this->*rule)();
}

// ---- the user's choices -----------------------------------------------------------------------

void GroupDialogModel::ClickType(int index) {
  type = index;
  SetHelpContexts(index);
  ArrangeSections(index);
  Changed();
}

void GroupDialogModel::ClickTargetPlan(int index) {
  targetPlan = index;
  Guarded(&GroupDialogModel::UpdateTargetPoint);
  Changed();
}

// ---- the layout -------------------------------------------------------------------------------

void GroupDialogModel::SetHelpContexts(int groupType) {
  const auto same = [](int number) { return FieldHelp{number, number}; };
  auto& x = help.rows[0];
  auto& y = help.rows[1];
  switch (groupType) {
    case hv::hvUndefinedGroup:
      help.form = 19000;
      break;
    case hv::hvLinearGroup:
      help.form = 19100;
      x = {same(19007), same(19008), same(19009)};
      break;
    case hv::hvRectangularGroup:
      // The rectangular, polar and single pages serve the grid dialog too.
      help.form = 18200;
      x = {same(19007), same(19008), same(19009)};
      y = {same(19201), same(19202), same(19203)};
      break;
    case hv::hvPolarGroup:
      help.form = 18300;
      x = {same(19301), same(19302), FieldHelp{18903, 19303}};
      y = {same(19305), same(19306), same(19307)};
      break;
    case hv::hvSingleGroup:
      help.form = 18400;
      break;
    default:
      break;
  }
}

void GroupDialogModel::ArrangeSections(int groupType) {
  sections.offset = false;
  switch (groupType) {
    case hv::hvUndefinedGroup:
      ShowGroupSections(false, false, false);
      sections.full = false;
      break;
    case hv::hvLinearGroup:
      ShowGroupSections(true, true, false);
      sections.full = true;
      break;
    case hv::hvRectangularGroup:
    case hv::hvPolarGroup:
      sections.polarRowY = groupType == hv::hvPolarGroup;
      sections.offset = groupType == hv::hvPolarGroup;
      ShowGroupSections(true, true, true);
      sections.full = true;
      break;
    case hv::hvSingleGroup:
      for (auto& field : txtOrientation) field.Write(0.0);
      ShowGroupSections(true, false, false);
      sections.full = true;
      break;
    default:
      // A free group has no entry: the General section only.
      if (groupType < 0) {
        ShowGroupSections(false, false, false);
        sections.full = false;
      }
      break;
  }
  Changed();
}

void GroupDialogModel::ShowGroupSections(bool geometry, bool rowX, bool rowY) {
  sections.geometry = geometry;
  sections.size = geometry && (rowX || rowY);
  sections.rowX = geometry && rowX;
  sections.rowY = geometry && rowY;
  sections.orientation = geometry && rowX;
  sections.pickAngle = (geometry && rowX) || rowY;
  sections.luminaire = geometry;
}

// ---- the rules ------------------------------------------------------------------------------------

void GroupDialogModel::SizeRule(int row) {
  const double count = txtCount[row].ValueOrZero();
  if (count > 0) {
    txtSize[row].Write(RowSize(txtSpace[row].ValueOrZero(), count));
  } else {
    txtSize[row].Empty();
  }
}

void GroupDialogModel::UpdateTargetPoint() {
  const auto target = hv::EngineSetting().EvaluateTarget(
      Single(txtStart[0]), Single(txtStart[1]), Single(txtStart[2]), Single(txtOrientation[0]),
      Single(txtOrientation[1]), Single(txtOrientation[2]), Single(txtFOrientation[0]), Single(txtFOrientation[2]),
      Single(txtFOrientation[1]), static_cast<hv::hvTargetPlan>(targetPlan), Single(txtTargetPosition));
  // Without a plane chosen there is nothing to aim at.
  if (!target) return;
  if (target->Undefined) {
    for (auto& field : txtTarget) field.Empty();
    return;
  }
  // An infinite target shows the point the engine gives for it.
  WriteThreeDecimals(txtTarget[0], target->x);
  WriteThreeDecimals(txtTarget[1], target->y);
  WriteThreeDecimals(txtTarget[2], target->z);
}

void GroupDialogModel::UpdateAimingAngles() {
  const hv::AimingAngles angles = hv::EngineSetting().EvaluateOrientation(
      Single(txtStart[0]), Single(txtStart[1]), Single(txtStart[2]), Single(txtOrientation[0]),
      Single(txtOrientation[1]), Single(txtOrientation[2]), Single(txtTarget[0]), Single(txtTarget[1]),
      Single(txtTarget[2]));
  WriteThreeDecimals(txtFOrientation[0], angles.Azimuth);
  WriteThreeDecimals(txtFOrientation[1], angles.Inclination);
  WriteThreeDecimals(txtFOrientation[2], angles.Rotation);
}

// ---- reading ---------------------------------------------------------------------------------------

void GroupDialogModel::ReadObject(const hv::GroupLuminaires& group) {
  const int groupType = group.Type();
  const bool free = groupType == hv::hvFreeGroup;
  typeEnabled = !free;
  ClickType(free ? -1 : groupType);
  chkEnabled.Set(group.Enabled());
  txtScaleOfFixtureBox.Write(SingleValue(group.ScaleOfFixtureBox()));
  scaleRead_ = txtScaleOfFixtureBox.Value();
  ClickTargetPlan(hv::zPlan);
  pointsRead_ = PointsOf(txtCount, txtSpace);
  if (groupType == hv::hvUndefinedGroup || free) return;

  EventsEnabled = false;
  struct Restore {
    bool& flag;
    ~Restore() { flag = true; }
  } restore{EventsEnabled};
  const auto start = Must(group.StartPoint());
  txtStart[0].Write(SingleValue(start->x()));
  txtStart[1].Write(SingleValue(start->y()));
  txtStart[2].Write(SingleValue(start->z()));
  txtSetBack.Write(SingleValue(Must(group.SetBack())));
  const auto readRow = [this](int row, std::int32_t count, float space) {
    txtCount[row].Write(double(count));
    txtSpace[row].Write(SingleValue(space));
    txtSize[row].Write(RowSize(double(space), count));
  };
  if (groupType != hv::hvSingleGroup) readRow(0, Must(group.CountX()), Must(group.SpaceX()));
  if (groupType == hv::hvRectangularGroup || groupType == hv::hvPolarGroup) {
    readRow(1, Must(group.CountY()), Must(group.SpaceY()));
  }
  if (groupType == hv::hvPolarGroup) txtOffset.Write(SingleValue(Must(group.Offset())));
  // A single group's hidden fields keep what the group holds.
  txtOrientation[0].Write(SingleValue(Must(group.Orientation())));
  txtOrientation[1].Write(SingleValue(Must(group.Slope())));
  txtOrientation[2].Write(SingleValue(Must(group.Banking())));
  targetPlan = Must(group.TargetPlan());
  txtTargetPosition.Write(SingleValue(Must(group.TargetPosition())));
  const auto fixture = Must(group.Fixture());
  txtFOrientation[0].Write(SingleValue(fixture->Azimuth()));
  txtFOrientation[1].Write(SingleValue(fixture->Inclination()));
  txtFOrientation[2].Write(SingleValue(fixture->Rotation()));
  UpdateTargetPoint();
  // A luminaire the engine's interface made keeps its ID 0 with a file or a
  // matrix number of its own: it is shown, and written back, as any other.
  if (fixtures && (fixture->ID() != 0 || mdlGlobal::NamesPhotometry(*fixture))) {
    fixtures->Add(mdlGlobal::RecordOfLuminaire(*fixture));
  }
  pointsRead_ = PointsOf(txtCount, txtSpace);
  Changed();
}

// ---- writing -----------------------------------------------------------------------------------------

void GroupDialogModel::WriteFields(hv::GroupLuminaires& copy) const {
  using mdlGlobal::ThrowIfFailed;
  const bool sameType = copy.Type() == type;
  // A free group has no entry in the list and keeps its type and positions.
  if (type >= 0) ThrowIfFailed(copy.Type(type));
  ThrowIfFailed(copy.Enabled(chkEnabled.value));
  if (!HoldsStored(txtScaleOfFixtureBox, copy.ScaleOfFixtureBox())) ThrowIfFailed(copy.ScaleOfFixtureBox(Single(txtScaleOfFixtureBox)));
  const int written = copy.Type();
  if (type < 0 || written == hv::hvUndefinedGroup) return;

  const auto start = Must(copy.StartPoint());
  ThrowIfFailed(start->x(Single(txtStart[0])));
  ThrowIfFailed(start->y(Single(txtStart[1])));
  ThrowIfFailed(start->z(Single(txtStart[2])));
  ThrowIfFailed(copy.SetBack(Single(txtSetBack)));
  const auto count = [](const NumberFieldState& field) {
    return static_cast<std::int32_t>(std::lround(field.ValueOrZero()));
  };
  const bool rows = written == hv::hvRectangularGroup || written == hv::hvPolarGroup;
  // A row left as read keeps its count and spacing as stored: a polar step,
  // read in degrees, would come back from them a step off.
  const auto rowAsRead = RowsAsRead(pointsRead_, PointsOf(txtCount, txtSpace), sameType);
  if ((rows || written == hv::hvLinearGroup) && !rowAsRead[0]) {
    // With the spacing at 0 first the new count is always taken and the new
    // spacing is judged against it.
    ThrowIfFailed(copy.SpaceX(0));
    ThrowIfFailed(copy.CountX(count(txtCount[0])));
    ThrowIfFailed(copy.SpaceX(Single(txtSpace[0])));
  }
  if (rows && !rowAsRead[1]) {
    ThrowIfFailed(copy.SpaceY(0));
    ThrowIfFailed(copy.CountY(count(txtCount[1])));
    ThrowIfFailed(copy.SpaceY(Single(txtSpace[1])));
  }
  if (written == hv::hvPolarGroup) ThrowIfFailed(copy.Offset(Single(txtOffset)));
  ThrowIfFailed(copy.Orientation(Single(txtOrientation[0])));
  ThrowIfFailed(copy.Slope(Single(txtOrientation[1])));
  ThrowIfFailed(copy.Banking(Single(txtOrientation[2])));
  const auto fixture = Must(copy.Fixture());
  ThrowIfFailed(fixture->Azimuth(Single(txtFOrientation[0])));
  ThrowIfFailed(fixture->Inclination(Single(txtFOrientation[1])));
  ThrowIfFailed(fixture->Rotation(Single(txtFOrientation[2])));
  ThrowIfFailed(copy.TargetPlan(targetPlan));
  ThrowIfFailed(copy.TargetPosition(Single(txtTargetPosition)));

  if (!fixtures || fixtures->Count() != 1) return;
  const hv::selection::hvFixture record = *fixtures->Item(1);
  // The luminaire the group holds stays as it is; a newly chosen one must
  // bring photometry the calculation can read.
  const hv::selection::hvFixture held = mdlGlobal::RecordOfLuminaire(*fixture);
  const bool chosen = record.ID != held.ID || record.Fmt != held.Fmt ||
                      (record.ID > 0 ? record.Number != held.Number : record.Filename != held.Filename);
  ThrowIfFailed(mdlGlobal::TakeLuminaireRecord(*fixture, record));
  if (!chosen) return;
  if (const QString why = mdlGlobal::PhotometryRefusal(record); !why.isEmpty())
    throw mdlGlobal::StatusError(hv::Status(hv::Code::STG_E_FILENOTFOUND), why);
}

// ---- the picks ----------------------------------------------------------------------------------------

bool GroupDialogModel::PickStart() {
  float x = 0, y = 0, z = 0;
  if (!mdlGlobal::PickPoint(x, y, z, true)) return false;
  txtStart[0].Write(Decimals3(x));
  txtStart[1].Write(Decimals3(y));
  return true;
}

static_assert(hv::hvLinearGroup == 1 && hv::hvRectangularGroup == 2 && hv::hvPolarGroup == 3);

bool GroupDialogModel::PickOffset() { return PickOffsetFrom(txtStart, txtOffset); }

bool GroupDialogModel::PickAngle() { return PickOrientationOf(type, txtStart, txtSize, txtOrientation[0]); }

bool GroupDialogModel::PickFAngle() {
  float theta = 0;
  if (!mdlGlobal::PickAzimuth(Single(txtStart[0]), Single(txtStart[1]), Single(txtStart[2]), theta, true)) {
    return false;
  }
  // A single group's rotation fields are hidden: its luminaire turns alone.
  const double rotation = type == hv::hvSingleGroup ? 0.0 : txtOrientation[0].ValueOrZero();
  txtFOrientation[0].Write(-RoundEven3(double(theta) - 90.0 - rotation) + 0.0);
  return true;
}

bool GroupDialogModel::PickTarget() {
  float x = 0, y = 0, z = 0;
  if (!mdlGlobal::PickPointFrom(Single(txtStart[0]), Single(txtStart[1]), Single(txtStart[2]), x, y, z, true)) {
    return false;
  }
  std::array<double, 3> target{Decimals3(x), Decimals3(y), Decimals3(z)};
  if (targetPlan >= 0 && targetPlan < 3) target[targetPlan] = txtTargetPosition.ValueOrZero();
  for (int axis = 0; axis < 3; ++axis) txtTarget[axis].Write(target[axis]);
  // Run directly, with events on: each angle it writes moves the target
  // back into the chosen plane.
  UpdateAimingAngles();
  return true;
}

}  // namespace varizove
