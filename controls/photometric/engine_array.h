// The one crossing of the engine's arrays into the diagrams: every view that
// plots a grid, an iso-line, a region or a curve of the engine hands its
// points over through FromEngineArray.
#pragma once

#include "controls/photometric/variant.h"
#include "engine/core/variant.h"

namespace hv::photometric {

// The engine's array of single reals as the diagrams take it: the same
// extents and values in the same order (both run the first index fastest),
// every lower bound 0. An engine array whose values do not fill its counts
// stays so, and the diagrams' own checks refuse it.
FloatArray FromEngineArray(const hv::FloatArray& array);

}  // namespace hv::photometric
