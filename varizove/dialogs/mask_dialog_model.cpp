/*
 * Moves a mask's two outlines between the engine and the dialog's fields. Read chooses a block's
 * type, which drives TypeClicked to update the layout and picture key and to notify the window,
 * then fills the fields that type uses. WriteFields goes the other way and stops with an exception
 * at the first refusal. The picks fill the same fields from the drawing. Shapes share fields, so
 * the chosen type decides which of them count.
 */
#include "varizove/dialogs/mask_dialog_model.h"

#include <algorithm>

#include "engine/geometry/point3d.h"
#include "engine/project/boundary.h"
#include "engine/project/mask.h"
#include "varizove/dialogs/outline_picks.h"
#include "varizove/services/entry_guard.h"

namespace varizove {

namespace {

// Indexed by the engine's boundary type code, so the letters must stay in the order of those
// codes.
constexpr char kTypeLetters[] = "URCP";

}  // namespace

MaskDialogModel::MaskDialogModel() {
  for (int b = 0; b < 2; ++b) cboType[b].onChange = [this, b] { TypeClicked(b); };
}

// A list without a choice has a negative index; raising it to 0 keeps the result usable as an
// index into kTypeLetters.
int MaskDialogModel::Type(int b) const { return std::max(0, cboType[b].Index()); }

void MaskDialogModel::TypeClicked(int b) {
  if (cboType[b].Index() < 0) return;
  const bool defined = Type(b) != hv::hvUndefinedBoundary;
  if (b == 0 && !defined) {
    // Choosing here can run this handler again for block 1, which ends in InternalRow; the layout
    // is therefore set after it.
    cboType[1].Choose(hv::hvUndefinedBoundary);
    layout_ = MaskLayout::ExternalRow;
  } else {
    layout_ = Type(1) != hv::hvUndefinedBoundary ? MaskLayout::BothBlocks : MaskLayout::InternalRow;
  }
  pictureKey_ = QString(QLatin1Char(kTypeLetters[Type(0)])) + QLatin1Char(kTypeLetters[Type(1)]);
  if (typeChanged) typeChanged(b);
}

void MaskDialogModel::Read(const hv::Mask& mask) {
  chkEnabled.Set(mask.Enabled());
  for (int b = 0; b < 2; ++b)
    ReadBoundary(b, *mdlGlobal::ValueOrThrow(mask.Boundary(static_cast<hv::hvBoundaryOfMask>(b))));
}

// Fields the type does not use keep their earlier contents: a circle fills txtSize[2b] and leaves
// txtSize[2b + 1] alone.
void MaskDialogModel::ReadBoundary(int b, const hv::Boundary& boundary) {
  using mdlGlobal::ValueOrThrow;
  cboType[b].Choose(boundary.Type());
  if (boundary.Type() == hv::hvRectangularBoundary || boundary.Type() == hv::hvCircularBoundary) {
    const auto start = ValueOrThrow(boundary.StartPoint());
    txtStart[2 * b].Write(SingleValue(start->x()));
    txtStart[2 * b + 1].Write(SingleValue(start->y()));
  }
  if (boundary.Type() == hv::hvRectangularBoundary) {
    txtSize[2 * b].Write(SingleValue(ValueOrThrow(boundary.SizeX())));
    txtSize[2 * b + 1].Write(SingleValue(ValueOrThrow(boundary.SizeY())));
    txtOrientation[b].Write(SingleValue(ValueOrThrow(boundary.Orientation())));
  } else if (boundary.Type() == hv::hvCircularBoundary) {
    txtSize[2 * b].Write(SingleValue(ValueOrThrow(boundary.Radius())));
  } else if (boundary.Type() == hv::hvPolylineBoundary) {
    points[b].Show(boundary, ValueOrThrow(boundary.Count()));
  }
}

// An exception midway leaves the writes already made in `copy`, so the caller must be able to
// discard it.
void MaskDialogModel::WriteFields(hv::Mask& copy) const {
  mdlGlobal::ThrowIfFailed(copy.Enabled(chkEnabled.value));
  for (int b = 0; b < 2; ++b)
    WriteBoundary(b, *mdlGlobal::ValueOrThrow(copy.Boundary(static_cast<hv::hvBoundaryOfMask>(b))));
}

void MaskDialogModel::WriteBoundary(int b, hv::Boundary& boundary) const {
  using mdlGlobal::ThrowIfFailed;
  const int type = Type(b);
  // The type goes in first because the values below belong to the shape it selects.
  ThrowIfFailed(boundary.Type(static_cast<hv::hvBoundaryType>(type)));
  if (type == hv::hvRectangularBoundary || type == hv::hvCircularBoundary) {
    // The setters change the point through the returned pointer; nothing hands it back to the
    // boundary afterwards.
    const auto start = mdlGlobal::ValueOrThrow(boundary.StartPoint());
    ThrowIfFailed(start->x(Single(txtStart[2 * b])));
    ThrowIfFailed(start->y(Single(txtStart[2 * b + 1])));
  }
  if (type == hv::hvRectangularBoundary) {
    ThrowIfFailed(boundary.SizeX(Single(txtSize[2 * b])));
    ThrowIfFailed(boundary.SizeY(Single(txtSize[2 * b + 1])));
    ThrowIfFailed(boundary.Orientation(Single(txtOrientation[b])));
  } else if (type == hv::hvCircularBoundary) {
    ThrowIfFailed(boundary.Radius(Single(txtSize[2 * b])));
  } else if (type == hv::hvPolylineBoundary) {
    points[b].Write(boundary);
    // Asked as the outline dialogs always have, and not held against the
    // write: an outline closed by picking its first point again repeats a
    // vertex, which the check answers False for. The mask's validation
    // still refuses too few vertices.
    (void)boundary.ValidateBoundary();
  }
}

bool MaskDialogModel::PickStart(int b) { return PickStartInto(txtStart[2 * b], txtStart[2 * b + 1]); }

bool MaskDialogModel::PickPlus(int b) {
  switch (Type(b)) {
    case hv::hvRectangularBoundary:
      return PickRectangleInto(txtStart[2 * b], txtStart[2 * b + 1], txtSize[2 * b], txtSize[2 * b + 1]);
    case hv::hvCircularBoundary:
      return PickCircleInto(txtStart[2 * b], txtStart[2 * b + 1], txtSize[2 * b]);
    case hv::hvPolylineBoundary:
      return PickPolylineInto(points[b], true);
    default:
      return false;
  }
}

// The type is tested first, so no selection in the drawing starts for another shape.
bool MaskDialogModel::Select(int b) { return Type(b) == hv::hvPolylineBoundary && SelectPolylineInto(points[b], true); }

// Does not test the type, unlike PickPlus and Select; the orientation it fills is read and written
// for rectangles only.
bool MaskDialogModel::PickAngle(int b) {
  return PickRotationInto(txtStart[2 * b], txtStart[2 * b + 1], 0, txtSize[2 * b], txtSize[2 * b + 1],
                          txtOrientation[b]);
}

}  // namespace varizove
