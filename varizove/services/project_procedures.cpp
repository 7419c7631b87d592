#include "varizove/services/project_procedures.h"

#include <memory>

#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/project/project.h"
#include "engine/standards/standard_project.h"

namespace mdlGlobal {

namespace {

constexpr float kLabelStep = 1.25f;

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
    return scale > 0.001f ? std::optional<float>(scale / kLabelStep) : std::nullopt;
  });
}

bool GridSummary(const hv::Grid& grid, std::int32_t calculationCode, std::int32_t indexConfiguration,
                 std::int32_t indexExt) {
  constexpr std::int32_t kWeightedAverage = 4;
  return grid.Summary(calculationCode, kWeightedAverage, indexConfiguration, indexExt).ok();
}

bool GridComputes(const hv::Grid& grid, std::int32_t code) {
  if (grid.Type() == hv::hvUndefinedGrid) return false;
  const hv::Result<bool> computes = grid.Calculation(code);
  return computes && *computes;
}

std::int32_t LaneRowOfColumn(std::int32_t lane, std::int32_t lanes, hv::hvDriving driving) {
  return driving == hv::hvLeftDriving ? lanes - lane : lane - 1;
}

bool ObserverTI(const hv::Project& project, float& ti) {
  const std::shared_ptr<hv::FullObservers> observers = project.Observers();
  if (!observers || observers->Count() != 2) return false;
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
    if (!limit || !*limit) return false;
    limits[i] = **limit;
  }
  corner1 = {limits[0], limits[1]};
  corner2 = {limits[2], limits[3]};

  const RoadSpacing road = ReadRoadSpacing(project);
  WidenToSpacing(road, applicationMode, corner1.x, corner2.x);
  corner1.x -= road.standard ? 4.0f : 2.0f;
  corner1.y -= 2.0f;
  corner2.x += 2.0f;
  corner2.y += 2.0f;
  return corner2.x - corner1.x >= 1.0f && corner2.y - corner1.y >= 1.0f;
}

}  // namespace mdlGlobal
