// The generators of the CIE and CEN road standards: CIE 30.2, CIE 140, CEN
// (EN 13201) and its 2004 edition. Each fills the project its road is attached
// to with the calculation fields of its standard, the rows of luminaires of the
// arrangement (engine/standards/road_layout.h) and the glare observers, in a
// fixed order that the scoring of a solution search and the restore after a
// calculation rely on. The surround-ratio strips are added only for a
// calculation (virtualGeneration TRUE), after every real grid.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/status.h"

namespace hv {

class StandardProject;

// Default names of the grids only these standards make (the host may rename them).
inline constexpr std::u16string_view kSecondCarriageway = u"Second carriageway";
inline constexpr std::u16string_view kUniformityOnTheLane = u"Uniformity on the lane";
inline constexpr std::u16string_view kUniformityOnTheHardshoulder = u"Uniformity on the Hardshoulder";
inline constexpr std::u16string_view kHardshoulder = u"Hardshoulder";
inline constexpr std::u16string_view kTestGrid = u"Test Grid";

// Role index under which the ILE test grid of a CEN 2004 road is named.
inline constexpr std::int32_t kTestGridRole = 99;

// Points across the road, each rounded up from a width unless the width is a
// multiple of the step:
// - across a lane for CEN luminance: width / 1.5, made odd by adding one;
// - across a CEN carriageway for illuminance: 5 up to 5 m, else width / 1.5;
// - across a CEN 2004 width (carriageway, shoulder or strip): 3 up to 4.5 m,
//   else width / 1.5;
// - rows of a CIE 140 surround-ratio strip: one per metre begun.
std::int32_t PointsAcrossLaneCEN(float laneWidth);
std::int32_t PointsAcrossRoadCEN(float width);
std::int32_t PointsAcrossCEN2004(float width);
std::int32_t StripRowsCIE140(float width);

Status GenerateCIE30_2(StandardProject& standard, bool virtualGeneration);
Status GenerateCIE140(StandardProject& standard, bool virtualGeneration);
Status GenerateCEN(StandardProject& standard, bool virtualGeneration);
Status GenerateCEN2004(StandardProject& standard, bool virtualGeneration);

}  // namespace hv
