// The entity under a point of a view.
#pragma once

#include "platform/cad/document.h"
#include "platform/cad/math3d.h"

namespace hv::cad {

// The model-space entity whose drawn geometry passes within `tolerance`
// pixels of `pixel` under the projection, on shown layers only; for the
// content of a block, its insert. A point inside a filled closed entity (a
// filled polyline or circle, a solid, a face of a polyface mesh, the box of a
// text) hits it. Of several, the one drawn last wins: every entity of order
// flag 1 is drawn before those of flag 0, each group in list order.
// ObjectId::None when nothing is there.
ObjectId HitTest(const Document& doc, const Projection& projection, Vec2 pixel, double tolerance);

}  // namespace hv::cad
