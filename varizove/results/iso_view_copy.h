// What an iso view shows of a contouring: its shading picture, its levels
// with their curves, its colour bands and its clipping regions, copied into
// an iso diagram. The result window's iso view and the report's iso and
// shading pictures make the same copy.
#pragma once

#include "base/status.h"

namespace hv {
class Contouring;
}
namespace hv::photometric {
class IsoDiagram;
}

namespace varizove {

// The shading picture (none when the contouring has none).
[[nodiscard]] hv::Status CopyIsoShading(const hv::Contouring& contouring, hv::photometric::IsoDiagram& view);
// Each empties its collection of the view first and stops at the first
// refusal, keeping what it copied so far.
[[nodiscard]] hv::Status CopyIsoLevels(const hv::Contouring& contouring, hv::photometric::IsoDiagram& view);
[[nodiscard]] hv::Status CopyIsoRanges(const hv::Contouring& contouring, hv::photometric::IsoDiagram& view);
[[nodiscard]] hv::Status CopyIsoRegions(const hv::Contouring& contouring, hv::photometric::IsoDiagram& view);

}  // namespace varizove
