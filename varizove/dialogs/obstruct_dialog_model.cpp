/*
 * Carries an obstruction's values between the engine object and the dialog's field states, with
 * the object's type deciding which fields take part. Read fills the fields, the picks alter them,
 * and WriteFields puts them on a copy, so a picked value reaches the engine only through
 * WriteFields. Types other than box and curtain carry just the type and the Activated flag.
 */
#include "varizove/dialogs/obstruct_dialog_model.h"

#include <algorithm>

#include "engine/geometry/point3d.h"
#include "engine/project/obstruct.h"
#include "varizove/dialogs/outline_picks.h"
#include "varizove/services/entry_guard.h"

namespace varizove {

ObstructDialogModel::ObstructDialogModel() {
  cboType.onChange = [this] {
    if (cboType.Index() >= 0 && typeChanged) typeChanged();
  };
}

// With nothing chosen the index is negative and is raised to 0, so the cast in WriteFields gets no
// negative code.
int ObstructDialogModel::Type() const { return std::max(0, cboType.Index()); }

void ObstructDialogModel::Read(const hv::Obstruct& obstruct) {
  using mdlGlobal::ValueOrThrow;
  cboType.Choose(obstruct.Type());
  chkEnabled.Set(obstruct.Enabled());
  if (obstruct.Type() == hv::hvBoxObstruct) {
    const auto start = ValueOrThrow(obstruct.StartPoint());
    txtStart[0].Write(SingleValue(start->x()));
    txtStart[1].Write(SingleValue(start->y()));
    txtStart[2].Write(SingleValue(start->z()));
    txtSize[0].Write(SingleValue(ValueOrThrow(obstruct.SizeX())));
    txtSize[1].Write(SingleValue(ValueOrThrow(obstruct.SizeY())));
    txtSize[2].Write(SingleValue(ValueOrThrow(obstruct.SizeZ())));
    txtOrientation[0].Write(SingleValue(ValueOrThrow(obstruct.Orientation())));
    txtOrientation[1].Write(SingleValue(ValueOrThrow(obstruct.Slope())));
    txtOrientation[2].Write(SingleValue(ValueOrThrow(obstruct.Banking())));
  } else if (obstruct.Type() == hv::hvCurtainObstruct) {
    points.Show(obstruct, ValueOrThrow(obstruct.CountInPolyline()), ValueOrThrow(obstruct.Closed()));
    // A curtain's height is the engine's SizeZ, the value a box shows as its third size.
    txtHeight.Write(SingleValue(ValueOrThrow(obstruct.SizeZ())));
  }
}

void ObstructDialogModel::WriteFields(hv::Obstruct& copy) const {
  using mdlGlobal::ThrowIfFailed;
  // The type goes first because the branch below asks the copy, not the list. A throw further down
  // leaves the earlier writes on the copy: a bad second size is met after the start and SizeX are
  // set.
  ThrowIfFailed(copy.Type(static_cast<hv::hvObstructType>(Type())));
  ThrowIfFailed(copy.Enabled(chkEnabled.value));
  if (copy.Type() == hv::hvBoxObstruct) {
    const auto start = mdlGlobal::ValueOrThrow(copy.StartPoint());
    ThrowIfFailed(start->x(Single(txtStart[0])));
    ThrowIfFailed(start->y(Single(txtStart[1])));
    ThrowIfFailed(start->z(Single(txtStart[2])));
    ThrowIfFailed(copy.SizeX(Single(txtSize[0])));
    ThrowIfFailed(copy.SizeY(Single(txtSize[1])));
    ThrowIfFailed(copy.SizeZ(Single(txtSize[2])));
    ThrowIfFailed(copy.Orientation(Single(txtOrientation[0])));
    ThrowIfFailed(copy.Slope(Single(txtOrientation[1])));
    ThrowIfFailed(copy.Banking(Single(txtOrientation[2])));
  } else if (copy.Type() == hv::hvCurtainObstruct) {
    points.Write(copy);
    ThrowIfFailed(copy.SizeZ(Single(txtHeight)));
  }
}

bool ObstructDialogModel::PickStart() { return PickStartInto(txtStart[0], txtStart[1]); }

bool ObstructDialogModel::PickPlus() {
  // Every type but the curtain, none chosen included, picks a rectangle.
  if (Type() == hv::hvCurtainObstruct) return PickPolylineInto(points, false);
  return PickRectangleInto(txtStart[0], txtStart[1], txtSize[0], txtSize[1]);
}

bool ObstructDialogModel::Select() { return Type() == hv::hvCurtainObstruct && SelectPolylineInto(points, false); }

bool ObstructDialogModel::PickAngle() {
  return PickRotationInto(txtStart[0], txtStart[1], Single(txtStart[2]), txtSize[0], txtSize[1], txtOrientation[0]);
}

}  // namespace varizove
