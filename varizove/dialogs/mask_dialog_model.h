// The logic of the mask dialog without widgets: the Activated box and two
// boundary blocks, the external and the internal outline, each undefined, a
// rectangle, a circle or a closed polyline; the rule that an undefined
// external outline takes the internal one with it; the window's state and
// the picture's key by the two types; reading a mask, writing it back, and
// the picks of each block. The description and the colour are the dialog
// frame's. The window binds to it; tests drive it.
#pragma once

#include <QString>

#include <array>
#include <functional>

#include "varizove/dialogs/field_controller.h"
#include "varizove/dialogs/point_list.h"

namespace hv {
class Boundary;
class Mask;
}  // namespace hv

namespace varizove {

// The three heights of the window: the external type row only, the external
// block with the internal type row, both blocks.
enum class MaskLayout { ExternalRow, InternalRow, BothBlocks };

class MaskDialogModel {
 public:
  MaskDialogModel();
  MaskDialogModel(const MaskDialogModel&) = delete;
  MaskDialogModel& operator=(const MaskDialogModel&) = delete;

  CheckState chkEnabled;
  // The type lists of block 0 (external) and 1 (internal), the engine's
  // boundary type codes; none until read.
  std::array<ListState, 2> cboType;
  // X and Y of block b at 2b and 2b + 1; a rectangle's sizes or a circle's
  // radius at 2b (and 2b + 1).
  std::array<NumberFieldState, 4> txtStart{
      NumberFieldState{mdlGlobal::Quantity::Position}, NumberFieldState{mdlGlobal::Quantity::Position},
      NumberFieldState{mdlGlobal::Quantity::Position}, NumberFieldState{mdlGlobal::Quantity::Position}};
  std::array<NumberFieldState, 4> txtSize{NumberFieldState{mdlGlobal::Quantity::Size}, NumberFieldState{mdlGlobal::Quantity::Size},
                                          NumberFieldState{mdlGlobal::Quantity::Size}, NumberFieldState{mdlGlobal::Quantity::Size}};
  std::array<NumberFieldState, 2> txtOrientation{NumberFieldState{mdlGlobal::Quantity::Angle},
                                                 NumberFieldState{mdlGlobal::Quantity::Angle}};
  std::array<PointList, 2> points{PointList{txtStart[0], txtStart[1], false}, PointList{txtStart[2], txtStart[3], false}};

  // The chosen type of block `b`; Undefined while none is.
  int Type(int b) const;
  MaskLayout Layout() const { return layout_; }
  // "U" undefined, "R" rectangle, "C" circle, "P" polyline, external first:
  // "UU", "RU", "RC", ...
  QString PictureKey() const { return pictureKey_; }
  // Runs after the type of block `b` changed, by the user or by a read, with
  // the layout and the picture's key already following it.
  std::function<void(int b)> typeChanged;

  void Read(const hv::Mask& mask);
  // Activated, then each block's type and the fields of its type; throws a
  // StatusError on a refused engine write or an entry that is no number.
  void WriteFields(hv::Mask& copy) const;

  // ---- the picks of block `b`, by its type ----
  bool PickStart(int b);
  // A rectangle's window, a circle, or a closed polyline.
  bool PickPlus(int b);
  // A closed polyline taken from the drawing.
  bool Select(int b);
  bool PickAngle(int b);

 private:
  void TypeClicked(int b);
  void ReadBoundary(int b, const hv::Boundary& boundary);
  void WriteBoundary(int b, hv::Boundary& boundary) const;

  MaskLayout layout_ = MaskLayout::ExternalRow;
  QString pictureKey_;
};

}  // namespace varizove
