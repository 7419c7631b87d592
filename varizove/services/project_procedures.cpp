/*
 * Answers the windows' questions about a project's grids, observers, standard and search
 * requirements, and rescales the grid labels. Only the two label procedures hand a failed engine
 * call back to the caller; elsewhere it becomes a fallback answer, such as true from the
 * uniformity tests, a precision of 0 or no requirement. The zoom window passes from the grids'
 * limits through ReadRoadSpacing and WidenToSpacing to its margins, in that order. No state is
 * kept here between calls, so the precision is read from the engine's settings each time.
 */
#include "varizove/services/project_procedures.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/setting.h"
#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/project/configuration.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "engine/project/project.h"
#include "engine/standards/constraint.h"
#include "engine/standards/standard_batch.h"
#include "engine/standards/standard_project.h"
#include "base/fewest_decimals.h"

namespace mdlGlobal {

namespace {

// Shared by both directions, so that one step down undoes one step up, apart from float rounding:
// 1 becomes 1.25 and then 1 again.
constexpr float kLabelStep = 1.25f;

// Hands each grid's current scale to `change` and writes back what it returns; an empty optional
// leaves that grid alone. There is no rollback: when a grid fails, those before it keep their new
// scale. A project without a grid collection counts as success.
template <class Change>
hv::Status EachGridScale(const hv::Project& project, Change change) {
  const std::shared_ptr<hv::Grids> grids = project.Grids();
  if (!grids) return {};
  for (std::int32_t i = 0; i < grids->Count(); ++i) {
    HV_ASSIGN(const std::shared_ptr<hv::Grid> grid, grids->Item(i));
    const float scale = grid->ScaleOfLabel();
    if (const std::optional<float> changed = change(scale)) HV_TRY(grid->ScaleOfLabel(*changed));
  }
  return {};
}

}  // namespace

hv::Status EnlargeLabels(const hv::Project& project) {
  return EachGridScale(project, [](float scale) { return std::optional<float>(scale * kLabelStep); });
}

hv::Status ShrinkLabels(const hv::Project& project) {
  return EachGridScale(project, [](float scale) {
    // The limit is tested before the division, so the result may fall slightly below it: 0.0011
    // becomes 0.00088, and the next call leaves that grid as it is. This keeps repeated shrinking
    // from running down to 0, from which no multiplication could enlarge the label again.
    return scale > 0.001f ? std::optional<float>(scale / kLabelStep) : std::nullopt;
  });
}

bool GridSummary(const hv::Grid& grid, std::int32_t calculationCode, std::int32_t indexConfiguration,
                 std::int32_t indexExt) {
  constexpr std::int32_t kWeightedAverage = 4;
  return grid.Summary(calculationCode, kWeightedAverage, indexConfiguration, indexExt).ok();
}

// The magnitude is compared, so a clearly negative value counts as lit; NaN fails the comparison
// and counts as dark.
bool Lit(float value) { return std::fabs(value) > hv::kChangeTolerance; }

bool UniformityExists(const hv::Grid& grid, std::int32_t code, std::int32_t ratio, std::int32_t indexConfiguration,
                      std::int32_t indexExt) {
  // The summary the ratio divides by. The maximum stands for every ratio other than the two
  // averages.
  std::int32_t over = hv::hvMax;
  if (ratio == hv::hvMinOnAAve) over = hv::hvAAve;
  if (ratio == hv::hvMinOnWAve) over = hv::hvWAve;
  const hv::Result<float> denominator = grid.Summary(code, over, indexConfiguration, indexExt);
  return !denominator.ok() || Lit(*denominator);
}

bool LineUniformityExists(const hv::Grid& grid, std::int32_t code, std::int32_t mode, std::int32_t index,
                          std::int32_t indexConfiguration, std::int32_t indexExt) {
  const hv::Result<float> maximum = grid.Summary2(code, hv::hvMax, mode, index, indexConfiguration, indexExt);
  return !maximum.ok() || Lit(*maximum);
}

bool GridComputes(const hv::Grid& grid, std::int32_t code) {
  if (grid.Type() == hv::hvUndefinedGrid) return false;
  const hv::Result<bool> computes = grid.Calculation(code);
  // A flag that cannot be read counts as not computed, unlike the uniformity tests above, where a
  // failed read counts as true.
  return computes && *computes;
}

namespace {

// The decimals `value` is written with, up to five (the settings' limit):
// the fewest whose decimal reads back as the same single, as it was typed.
std::int32_t DecimalsOf(float value) {
  constexpr std::int32_t kMost = 5;
  return hv::FewestDecimals(value, kMost);
}

}  // namespace

// With a setting of 1, a requirement of 0.35 has two decimals, so its figure is shown with max(1,
// 2 + 1) = 3. With a setting of 0 and no requirement, SR gets 2 decimals and a percent uniformity
// 1.
std::int32_t ShownDecimals(hv::hvPrecisionCode code, std::optional<float> requirement) {
  const hv::Result<std::int32_t> setting = hv::EngineSetting().Precision(code);
  const std::int32_t precision = setting ? *setting : 0;
  if (code != hv::hvPrecisionSR && code != hv::hvPrecisionPE) return precision;
  const std::int32_t given = requirement ? DecimalsOf(*requirement) : code == hv::hvPrecisionSR ? 1 : 0;
  return std::max(precision, given + 1);
}

namespace {
// Two decimals give "0.00"; zero or fewer give "0", without a separator.
QString PatternOf(std::int32_t decimals) {
  return decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0')) : QStringLiteral("0");
}
}  // namespace

QString ShownPattern(hv::hvPrecisionCode code, std::optional<float> requirement) {
  return PatternOf(ShownDecimals(code, requirement));
}

QString RequirementPattern(hv::hvPrecisionCode code, float requirement) {
  const hv::Result<std::int32_t> setting = hv::EngineSetting().Precision(code);
  return PatternOf(std::max(setting ? *setting : 0, DecimalsOf(requirement)));
}

std::optional<float> RequirementOf(const hv::StandardBatch& batch, RequiredFigure figure) {
  const std::shared_ptr<hv::Constraint> constraint = batch.Constraint();
  if (!constraint) return std::nullopt;
  // Starts as a failure, so a figure that no case handles ends as no requirement.
  hv::Result<hv::Variant> required = hv::Code::E_INVALIDARG;
  switch (figure) {
    case RequiredFigure::SR: required = constraint->SR(); break;
    case RequiredFigure::Uo: required = constraint->Uo(); break;
    case RequiredFigure::Ul: required = constraint->Ul(); break;
    case RequiredFigure::EUo: required = constraint->EUo(); break;
    case RequiredFigure::Ul2: required = constraint->Ul2(); break;
    case RequiredFigure::Uo2:
      required = batch.Type() == hv::hvCIE30_2Standard ? constraint->Uo() : constraint->Uo2();
      break;
  }
  // An unset requirement is turned away before the conversion, so that it stays distinct from a
  // requirement of 0.
  if (!required || required->IsEmpty()) return std::nullopt;
  const hv::Result<float> value = required->ToFloat();
  return value ? std::optional<float>(*value) : std::nullopt;
}

bool MeetsOnlyRounded(float figure, float requirement, hv::hvPrecisionCode code) {
  // Written as a negation so that a NaN on either side also returns false, as does a figure that
  // meets the requirement without rounding.
  if (!(figure < requirement)) return false;
  return hv::ComparedFigure(figure, requirement, code) >= requirement;
}

bool ConfigurationHasLuminaire(const hv::Project& project, std::int32_t index) {
  const auto configurations = project.Configurations();
  if (!configurations) return true;
  const auto configuration = configurations->Item(index);
  if (!configuration || !*configuration) return true;
  const auto groups = (*configuration)->GroupsLuminaires();
  if (!groups) return true;
  // The first group with a luminaire settles the answer; a configuration with no groups at all
  // reaches the false below.
  for (std::int32_t g = 0; g < groups->Count(); ++g) {
    const auto group = groups->Item(g);
    if (!group || !*group) return true;
    const hv::Result<std::int32_t> count = (*group)->Count();
    if (!count || *count > 0) return true;
  }
  return false;
}

bool ObserverTI(const hv::Project& project, float& ti) {
  const std::shared_ptr<hv::FullObservers> observers = project.Observers();
  if (!observers || observers->Count() != 2) return false;
  // Items count from 0, so index 1 is the second observer.
  const hv::Result<std::shared_ptr<hv::FullObserver>> second = observers->Item(1);
  if (!second) return false;
  const hv::Result<float> value = (*second)->Value(hv::hvTI, 0, 0, -1);
  if (!value) return false;
  ti = *value;
  return true;
}

RoadSpacing ReadRoadSpacing(const hv::Project& project) {
  RoadSpacing road;
  road.standard = project.IsAStandard();
  if (!road.standard) return road;
  const auto attached = project.Standard();
  const auto standard = attached ? std::dynamic_pointer_cast<hv::StandardProject>(*attached) : nullptr;
  // A standard that is not a StandardProject leaves `road` false but `standard` true: it is never
  // widened, yet still gets the larger left margin in GridsExtents.
  if (!standard) return road;
  road.road = true;
  road.type = standard->Type();
  road.arrangement = standard->Arrangement();
  road.spacing = standard->Spacing();
  return road;
}

void WidenToSpacing(const RoadSpacing& road, std::int32_t applicationMode, float& x1, float& x2) {
  constexpr std::int32_t kDesignMode = 1;
  if (!road.standard || !road.road || applicationMode != kDesignMode) return;
  switch (road.arrangement) {
    case hv::hvStaggeredLeftWithoutCentral:
    case hv::hvStaggeredRightWithoutCentral:
    case hv::hvStaggeredLeftWithCentral:
    case hv::hvStaggeredRightWithCentral:
      // Only the right end moves. With a spacing of 30, a window from 5 to 20 is 15 wide, less
      // than 60, so it becomes 5 to 65.
      if (x2 - x1 < 2 * road.spacing) x2 = x1 + 2 * road.spacing;
      break;
    case hv::hvFreeWithoutCentral:
    case hv::hvFreeWithCentral:
      break;
    default:
      if (road.type == hv::hvCENStandard || road.type == hv::hvCEN2004Standard) {
        x1 = 0;
        x2 = road.spacing;
      } else if (x2 - x1 < road.spacing) {
        x2 = x1 + road.spacing;
      }
  }
}

bool GridsExtents(const hv::Project& project, std::int32_t applicationMode, Corner& corner1, Corner& corner2) {
  corner1 = {};
  corner2 = {};
  const std::shared_ptr<hv::Grids> grids = project.Grids();
  if (!grids) return false;
  float limits[4] = {};
  const hv::hvGeometricLimit kinds[4] = {hv::xMin, hv::yMin, hv::xMax, hv::yMax};
  for (int i = 0; i < 4; ++i) {
    const hv::Result<hv::Extent> limit = grids->Limit2(hv::hvGlobalSystem, kinds[i]);
    // The first test catches a failed call, the second a limit without a value. The corners are
    // filled only after all four limits are read, so leaving here keeps both at 0.
    if (!limit || !*limit) return false;
    limits[i] = **limit;
  }
  corner1 = {limits[0], limits[1]};
  corner2 = {limits[2], limits[3]};

  const RoadSpacing road = ReadRoadSpacing(project);
  // Widening comes before the margins; otherwise they would count toward the spacing and leave the
  // window too short.
  WidenToSpacing(road, applicationMode, corner1.x, corner2.x);
  corner1.x -= road.standard ? 4.0f : 2.0f;
  corner1.y -= 2.0f;
  corner2.x += 2.0f;
  corner2.y += 2.0f;
  // The margins alone add at least 4 each way, so a grid shrunk to a single point still passes,
  // while a NaN limit fails.
  return corner2.x - corner1.x >= 1.0f && corner2.y - corner1.y >= 1.0f;
}

}  // namespace mdlGlobal
