/*
 * Moves a shape between the engine object and widget-free field states, by the chosen type. The
 * types share the same fields: txtSize holds a line's end point, a rectangle's two sizes or, in
 * its first element, a circle's radius. A change of type runs TypeClicked, which adjusts the lower
 * bounds and then tells the window through typeChanged. Read and WriteFields mirror each other
 * branch by branch, so a new type or field has to be added to both.
 */
#include "varizove/dialogs/shape_dialog_model.h"

#include <algorithm>

#include "engine/geometry/point3d.h"
#include "engine/project/shape.h"
#include "varizove/dialogs/dialog_layout.h"
#include "varizove/dialogs/outline_picks.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/picking.h"

namespace varizove {

namespace {
// A line's second point is a position anywhere; a rectangle's or a circle's
// extent is a size, 0 or more.
double Smallest(mdlGlobal::Quantity quantity) { return mdlGlobal::RangeOf(quantity).smallest; }
}  // namespace

ShapeDialogModel::ShapeDialogModel() {
  // The callbacks hold `this`, which is sound because the model cannot be copied.
  cboType.onChange = [this] { TypeClicked(); };
  chkFilled.onClick = [this] { FilledClicked(); };
}

// An empty choice, index -1, becomes 0.
int ShapeDialogModel::Type() const { return std::max(0, cboType.Index()); }

void ShapeDialogModel::TypeClicked() {
  // With nothing chosen the bounds stay and typeChanged does not run.
  if (cboType.Index() < 0) return;
  switch (Type()) {
    case hv::hvLinearShape:
      sizeMinimum_ = {Smallest(mdlGlobal::Quantity::Position), Smallest(mdlGlobal::Quantity::Position)};
      break;
    case hv::hvRectangularShape:
      sizeMinimum_ = {Smallest(mdlGlobal::Quantity::Size), Smallest(mdlGlobal::Quantity::Size)};
      break;
    case hv::hvCircularShape:
      sizeMinimum_[0] = Smallest(mdlGlobal::Quantity::Size);
      break;
    default:
      break;
  }
  if (typeChanged) typeChanged();
}

void ShapeDialogModel::FilledClicked() {
  // Works one way only: unchecking Filled leaves the polyline closed.
  if (chkFilled.value && Type() == hv::hvPolylineShape && points.ClosedEnabled()) points.SetClosed(true);
}

void ShapeDialogModel::Read(const hv::Shape& shape) {
  using mdlGlobal::ValueOrThrow;
  chkFilled.Set(shape.Filled());
  // Chosen before the fields are written, so the bounds already fit the type; a typeChanged
  // handler therefore still sees the earlier field values.
  cboType.Choose(shape.Type());
  const hv::hvShapeType type = shape.Type();
  if (type == hv::hvLinearShape || type == hv::hvRectangularShape || type == hv::hvCircularShape) {
    const auto start = ValueOrThrow(shape.StartPoint());
    txtStart[0].Write(SingleValue(start->x()));
    txtStart[1].Write(SingleValue(start->y()));
  }
  if (type == hv::hvLinearShape) {
    const auto end = ValueOrThrow(shape.EndPoint());
    txtSize[0].Write(SingleValue(end->x()));
    txtSize[1].Write(SingleValue(end->y()));
  } else if (type == hv::hvRectangularShape) {
    txtSize[0].Write(SingleValue(ValueOrThrow(shape.SizeX())));
    txtSize[1].Write(SingleValue(ValueOrThrow(shape.SizeY())));
    txtOrientation.Write(SingleValue(ValueOrThrow(shape.Orientation())));
  } else if (type == hv::hvCircularShape) {
    txtSize[0].Write(SingleValue(ValueOrThrow(shape.Radius())));
  } else if (type == hv::hvPolylineShape) {
    // Count and Closed are fetched before Show runs, so a failure of either leaves the point list
    // as it was.
    points.Show(shape, ValueOrThrow(shape.Count()), ValueOrThrow(shape.Closed()));
  }
}

void ShapeDialogModel::WriteFields(hv::Shape& copy) const {
  using mdlGlobal::ThrowIfFailed;
  // A throw from here on leaves `copy` partly written, so it should not be the live shape.
  ThrowIfFailed(copy.Filled(chkFilled.value));
  ThrowIfFailed(copy.Type(static_cast<hv::hvShapeType>(Type())));
  // Read back after the write, so the branches follow the type the engine now holds.
  const hv::hvShapeType type = copy.Type();
  if (type == hv::hvLinearShape || type == hv::hvRectangularShape || type == hv::hvCircularShape) {
    const auto start = mdlGlobal::ValueOrThrow(copy.StartPoint());
    // Nothing hands the point back to the shape: the write relies on StartPoint giving the shape's
    // own point.
    ThrowIfFailed(start->x(Single(txtStart[0])));
    ThrowIfFailed(start->y(Single(txtStart[1])));
  }
  if (type == hv::hvLinearShape) {
    const auto end = mdlGlobal::ValueOrThrow(copy.EndPoint());
    ThrowIfFailed(end->x(Single(txtSize[0])));
    ThrowIfFailed(end->y(Single(txtSize[1])));
  } else if (type == hv::hvRectangularShape) {
    ThrowIfFailed(copy.SizeX(Single(txtSize[0])));
    ThrowIfFailed(copy.SizeY(Single(txtSize[1])));
    ThrowIfFailed(copy.Orientation(Single(txtOrientation)));
  } else if (type == hv::hvCircularShape) {
    ThrowIfFailed(copy.Radius(Single(txtSize[0])));
  } else if (type == hv::hvPolylineShape) {
    points.Write(copy);
  }
}

bool ShapeDialogModel::PickStart() { return PickStartInto(txtStart[0], txtStart[1]); }

bool ShapeDialogModel::PickPlus() {
  switch (Type()) {
    case hv::hvLinearShape: {
      float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
      // An abandoned pick returns before any field is touched. The z values are not used.
      if (!mdlGlobal::PickTwoPoints(x1, y1, z1, x2, y2, z2, true, false)) return false;
      txtStart[0].Write(Decimals3(x1));
      txtStart[1].Write(Decimals3(y1));
      // The end point itself, not a distance: a pick from (1, 2) to (4, 6) writes 4 and 6 here,
      // not 3 and 4.
      txtSize[0].Write(Decimals3(x2));
      txtSize[1].Write(Decimals3(y2));
      return true;
    }
    case hv::hvRectangularShape:
      return PickRectangleInto(txtStart[0], txtStart[1], txtSize[0], txtSize[1]);
    case hv::hvCircularShape:
      return PickCircleInto(txtStart[0], txtStart[1], txtSize[0]);
    case hv::hvPolylineShape:
      return PickPolylineInto(points, false);
    default:
      return false;
  }
}

// The type is tested first, so for other types no selection is started.
bool ShapeDialogModel::Select() { return Type() == hv::hvPolylineShape && SelectPolylineInto(points, false); }

bool ShapeDialogModel::PickAngle() {
  return PickRotationInto(txtStart[0], txtStart[1], 0, txtSize[0], txtSize[1], txtOrientation);
}

}  // namespace varizove
