// What the design window decides, as plain functions: the cursor text, the
// rubber band of a polyline being picked, the tree node selected on
// activation, the help context of a mode and the least size of the window.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/cad/interaction.h"

namespace varizove {

// A world point as "x ; y ; z", each with three decimals and the user's
// decimal separator.
QString CursorText(const hv::cad::Vec3& world);

// One segment per pair of neighbouring points; none below three points (the
// picking procedure draws the first segment itself while it waits).
std::vector<hv::cad::Segment3> RubberBandSegments(const std::vector<hv::cad::Vec3>& points);

// "STD" for a standard project in the design mode (1), else "PRJ".
QString ActivationNode(std::int32_t applicationMode, bool standardProject);

// 16000 in the design mode (1), 16500 in the CAD-result mode (4); none else.
std::optional<int> HelpContextOfMode(std::int32_t applicationMode);

// 1000 twips in whole pixels, rounded up so the window is never below them.
int LeastFormPixels(double twipsPerPixel);

}  // namespace varizove
