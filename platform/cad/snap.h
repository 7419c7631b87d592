// Where a picked point snaps to: the nearest point of a drawn entity, or the
// insertion point of the nearest insert.
#pragma once

#include <optional>

#include "platform/cad/document.h"
#include "platform/cad/math3d.h"

namespace hv::cad {

// The snap modes of the drawing.
inline constexpr int kSnapNone = 0;
inline constexpr int kSnapNearest = 1;
inline constexpr int kSnapInsertion = 8;

// Mode 1: the world point of the drawn geometry of a shown model-space entity
// (through the content of inserts) nearest to `pixel` under the projection,
// when it is within `tolerance` pixels. Mode 8: the insertion point of the
// model-space insert whose drawn content comes nearest, within the tolerance.
// None when nothing is in reach or for any other mode.
std::optional<Vec3> SnapPoint(const Document& doc, const Projection& projection, Vec2 pixel,
                              double tolerance, int mode);

}  // namespace hv::cad
