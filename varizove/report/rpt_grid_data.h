// The input data of one calculation grid in the grid-details chapter: its
// general data, geometry, calculation settings and luminance settings. Each
// reads its member `iGrid` when its one detail band prints.
#pragma once

#include "varizove/report/section_frame.h"

namespace hv::reports {

// Type, enabled, masks on and the colour swatch; a negative `iGrid` prints
// the captions only.
class rptGridGen : public Section {
 public:
  explicit rptGridGen(SectionContext context);
};

// Start point, counts, spacings and sizes, and the orientation block when
// the grid is turned.
class rptGridGeo : public Section {
 public:
  explicit rptGridGeo(SectionContext context);
};

// One ticked row per calculated quantity, packed upwards, with the facet of
// the illuminance and the directions of the semi-cylindrical illuminance.
class rptGridCal : public Section {
 public:
  explicit rptGridCal(SectionContext context);
};

// The observer's position (global or relative to the grid) and the road
// surface.
class rptGridLum : public Section {
 public:
  explicit rptGridLum(SectionContext context);
};

}  // namespace hv::reports
