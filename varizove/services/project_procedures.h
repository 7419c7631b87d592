// The shared procedures that read or change engine objects for the windows:
// label scales, summary probes, the TI of a two-observer project and the
// zoom window around the grids.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "engine/core/setting_types.h"
#include "base/status.h"
#include "engine/photometry/photometry_types.h"

namespace hv {
class Grid;
class Project;
}  // namespace hv

namespace hv {
class StandardBatch;
}

namespace mdlGlobal {

// Every grid's label scale times 1.25; the first refusal stops.
hv::Status EnlargeLabels(const hv::Project& project);
// Every grid's label scale divided by 1.25 where it is above 0.001.
hv::Status ShrinkLabels(const hv::Project& project);

// Whether the grid answers its weighted average (summary code 4) of the
// quantity; the value is dropped.
bool GridSummary(const hv::Grid& grid, std::int32_t calculationCode, std::int32_t indexConfiguration,
                 std::int32_t indexExt);

// Whether the uniformity `ratio` (hvMinOnMax, hvMinOnAAve or hvMinOnWAve) of
// quantity `code` on the grid exists: over a maximum or an average of 0 (a
// configuration without luminaires, a grid nothing lights: see Lit) it is 0 over 0,
// shown as not computed rather than as a uniformity of 0. A grid whose
// figures cannot be read counts as having it, so that the read of the ratio
// itself reports the failure.
bool UniformityExists(const hv::Grid& grid, std::int32_t code, std::int32_t ratio, std::int32_t indexConfiguration,
                      std::int32_t indexExt);
// The same for the uniformity (minimum over maximum) of one grid line: row
// `index` for hvLongitudinal, column `index` for hvTransversal.
bool LineUniformityExists(const hv::Grid& grid, std::int32_t code, std::int32_t mode, std::int32_t index,
                          std::int32_t indexConfiguration, std::int32_t indexExt);
// Whether a value is light at all: the calculation leaves crumbs of about
// 1e-16 where nothing lights, which it cannot tell from 0 (the engine gives
// no ratio over them either), so they count as dark.
bool Lit(float value);

// Whether the grid computes the quantity `code`. A grid of no type (only a
// file can hold one: every add command makes a new grid rectangular) computes
// nothing, so the views pass over it instead of failing on its flags.
bool GridComputes(const hv::Grid& grid, std::int32_t code);

// With exactly two observers, the TI (configuration 0, direction 0) of the
// second into `ti` and true; otherwise, or on any failure, false and `ti`
// unchanged.
bool ObserverTI(const hv::Project& project, float& ti);

// The decimals a figure of quantity `code` is shown with: the settings'
// precision, except for the figures a requirement is compared with (SR and
// the uniformities in percent), shown with one decimal more than their
// requirement and never fewer than the settings' precision, so that 0.46
// does not read as the 0.5 it is compared with. A requirement at hand gives
// its own decimals; without one, those the standards give theirs with: SR in
// tenths (0.5), uniformities in whole percent (40).
std::int32_t ShownDecimals(hv::hvPrecisionCode code, std::optional<float> requirement = std::nullopt);
// The same as a display pattern: "0", "0.0", "0.00"...
QString ShownPattern(hv::hvPrecisionCode code, std::optional<float> requirement = std::nullopt);
// The pattern a requirement itself prints with: the settings' precision of
// its quantity, with as many more decimals as the requirement was typed with
// (up to five), so that a typed 0.35 prints 0.35 and not the 0.4 the search
// did not compare with.
QString RequirementPattern(hv::hvPrecisionCode code, float requirement);

// The figures of a solution a search compares with a requirement of its
// constraint.
enum class RequiredFigure { SR, Uo, Ul, EUo, Uo2, Ul2 };
// The requirement the batch's constraint sets for `figure`; none without a
// constraint or with the requirement left unset. CIE 30.2 holds the second
// carriageway to the first one's Uo.
std::optional<float> RequirementOf(const hv::StandardBatch& batch, RequiredFigure figure);
// Whether `figure` is below `requirement` yet meets it once rounded as the
// search compares it (0.46 against 0.5 with one decimal).
bool MeetsOnlyRounded(float figure, float requirement, hv::hvPrecisionCode code);

// Whether configuration `index` holds a luminaire: without one there is no
// glare rating, and the GR the observers hold for it is printed as not
// computed rather than as 0. A configuration that cannot be read counts as
// holding one, so that its figures are shown as they are.
bool ConfigurationHasLuminaire(const hv::Project& project, std::int32_t index);

struct Corner {
  float x = 0, y = 0;
};
// What the zoom windows read of a project's standard: whether it is one, and
// for a standard road its type, arrangement and pole spacing.
struct RoadSpacing {
  bool standard = false;
  bool road = false;
  std::int32_t type = 0;
  std::int32_t arrangement = 0;
  float spacing = 0;
};
RoadSpacing ReadRoadSpacing(const hv::Project& project);
// In the design mode (1) a standard road's window from x1 to x2 along the
// road widened, never narrowed, to one pole spacing (two for the staggered
// arrangements, from x = 0 for CEN and CEN 2004, nothing for the free ones).
void WidenToSpacing(const RoadSpacing& road, std::int32_t applicationMode, float& x1, float& x2);

// The zoom window around all grids of the project (global coordinates): in
// the design mode a standard road's window is widened along x to its pole
// spacing (twice the spacing for the staggered arrangements, the spacing from
// x = 0 for CEN and CEN 2004, nothing for the free ones); then the left edge
// moves out by 4 for a standard project (2 for a free one) and the other edges
// by 2. True when the window is at least 1 wide and 1 high; false, with both
// corners at 0, when the project has no grid extent.
bool GridsExtents(const hv::Project& project, std::int32_t applicationMode, Corner& corner1, Corner& corner2);

}  // namespace mdlGlobal
