// The window the CAD link's ZoomGridOrSpacing frames, as a plain function of
// the grid's box, the project's standard and the application mode.
#pragma once

#include <array>
#include <cstdint>

#include "varizove/services/project_procedures.h"

namespace varizove {

// Two corners (x, y, z), global coordinates.
struct ZoomBox {
  std::array<float, 3> lower{};
  std::array<float, 3> upper{};
  friend bool operator==(const ZoomBox&, const ZoomBox&) = default;
};

// The grid's box widened along the road to the pole spacing (WidenToSpacing),
// then given its margins: the left edge out by 3 for a standard project (2
// for a free one), the other lower edges by 1 and every upper edge by 1.
ZoomBox GridZoomWindow(const ZoomBox& grid, const mdlGlobal::RoadSpacing& road, std::int32_t applicationMode);

}  // namespace varizove
