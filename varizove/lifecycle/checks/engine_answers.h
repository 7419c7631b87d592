// What the main program answers to the engine's events, as plain functions:
// the remaining time of a search, the names of a standard project's grids
// and the rectangles that draw a generated road.
#pragma once

#include <functional>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace hv {
class Project;
class StandardProject;
namespace texts {
class TextObject;
}
}  // namespace hv

namespace varizove {

// `label`, a colon where the label has none of its own, then h:mm:ss of the
// time a search still needs after `elapsedSeconds` at `percent` (clamped to
// 0-100), rounded halves to even.
std::string RemainingTimeText(std::string_view label, std::int64_t elapsedSeconds,
                              std::int32_t percent);

// The generator's own number of the CEN 2004 site test grid, whatever its
// place among the project's grids.
inline constexpr std::int32_t kSiteTestGridIndex = 99;

// The name of grid `index` of the standard's generator in `language`, or
// nothing where the engine's default stays.
[[nodiscard]] hv::Result<std::optional<std::string>> StandardGridName(
    const hv::StandardProject& standard, std::int32_t index, const hv::texts::TextObject& language);
// The same with the words of the name given by `word`, asked for the
// user-interface text numbers of the generator's names (101 "Lane Centre",
// 103 "Master grid", ...).
[[nodiscard]] hv::Result<std::optional<std::string>> StandardGridName(
    const hv::StandardProject& standard, std::int32_t index,
    const std::function<hv::Result<std::string>(std::int32_t)>& word);

// One element of the road across it: from y, `height` wide.
struct RoadBand {
  double y;
  double height;
  bool operator==(const RoadBand&) const = default;
};

// The lanes, central reserve and hard shoulders of the standard's road, in
// drawing order.
[[nodiscard]] hv::Result<std::vector<RoadBand>> RoadBands(const hv::StandardProject& standard);

// Adds one black, unfilled rectangle per road band to the project's shapes,
// along the project's whole x extent. Nothing for a free project.
[[nodiscard]] hv::Status AddRoadShapes(hv::Project& project);

}  // namespace varizove
