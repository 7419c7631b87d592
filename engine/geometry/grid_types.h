// Enumerations of the calculation grids, their results and the glare observers.
#pragma once

#include <cstdint>

namespace hv {

// Kinds of grid. A grid stores any value; values outside 0..4 generate no points.
enum hvGridType : std::int32_t {
  hvUndefinedGrid = 0,
  hvLinearGrid = 1,
  hvRectangularGrid = 2,
  hvPolarGrid = 3,
  hvFreeGrid = 4,
};

// The quantities a grid computes: a bit set.
enum hvCalculationCode : std::int32_t {
  hvIlluminance = 1,
  hvLuminance = 2,
  hvLuminanceWithoutMF = 4,
  hvIntensity = 8,
  hvRadialIlluminance = 16,  // one value per camera
  hvHemiCylindric = 32,      // one value per viewing direction
  hvHemiSpheric = 64,
  hvILE = 128,               // kept in the illuminance field; stands alone
};

enum hvSummaryCode : std::int32_t {
  hvMin = 1,
  hvMax = 2,
  hvAAve = 3,  // arithmetic average
  hvWAve = 4,  // weighted average (trapezoidal rule)
  hvMinOnMax = 5,
  hvMinOnAAve = 6,
  hvMinOnWAve = 7,
};

// Which line of a grid a line summary reads: a row or a column.
enum hvUniformitiesCode : std::int32_t { hvLongitudinal = 1, hvTransversal = 2 };
using hvSummary2Mode = hvUniformitiesCode;

// The quantities of a glare observer: a bit set.
enum hvObserverCode : std::int32_t {
  hvVLForTI = 1,
  hvVLForGR = 4,
  hvTI = 8,
  hvGR = 32,
};

}  // namespace hv
