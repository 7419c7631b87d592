// Enumerations of the photometric diagram controls. They are plain 32-bit
// values on purpose: the controls store whatever a host puts, in range or not.
#pragma once

#include <cstdint>

namespace hv::photometric {

enum hvButtonClicked : std::int32_t { hvLeftButton = 0, hvMiddleButton = 1, hvRightButton = 2 };
enum hvAppearanceDiagram : std::int32_t { hvFlatDiagram = 0, hv3DDiagram = 1 };
enum hvPolarDiagramType : std::int32_t { hvPolarDiagram = 0, hvCartesianDiagram = 1 };
enum hvPolarDiagramLimit : std::int32_t { hvFullLimit = 0, hvHalfLimit = 1 };
enum hvKDiagramType : std::int32_t { hvOneSide = 0, hvTwoSide = 1 };
enum hvCurveStyle : std::int32_t { hvSolid = 0, hvDash = 1, hvDot = 2, hvDashDot = 3 };
enum hvPolarCurvePosition : std::int32_t { hvLeftPosition = 0, hvRightPosition = 1 };
enum hvKCurveType : std::int32_t { hvK1 = 0, hvK2 = 1 };
enum hvIsoScale : std::int32_t { hvCartesian = 0, hvPolar = 1 };
enum hvMode : std::int32_t { hvIsoCurves = 0, hvShading = 1, hvBothMode = 2 };
enum hvLegendPosition : std::int32_t { hvRightSide = 0, hvBottom = 1 };

}  // namespace hv::photometric
