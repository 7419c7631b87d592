// What every generator of a standard road does around its own geometry: the
// preamble that checks the road and empties the project, grids named through
// the host, the virtual surround-ratio strips, rows of luminaires in the first
// configuration and glare observers. Everything is added at the end of its
// collection, so the order of the project's objects is the order of generation
// (the restore after a calculation relies on it).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/status.h"
#include "engine/core/types.h"
#include "engine/geometry/grid_types.h"
#include "engine/photometry/photometry_types.h"
#include "engine/standards/standard_project.h"

namespace hv {

class Grid;
class GroupsLuminaires;

// Default names of the generated grids, as the host receives them.
inline constexpr std::u16string_view kMainCarriageway = u"Main carriageway";
inline constexpr std::u16string_view kObserverLane = u"Observer lane";
inline constexpr std::u16string_view kAreaToBeIlluminated = u"Aera to be illuminated";
inline constexpr std::u16string_view kLongitudinalUniformity = u"Longitudinal uniformity";
inline constexpr std::u16string_view kHardShoulder = u"Hard shoulder";
inline constexpr std::u16string_view kUniformityOnHardShoulder = u"Uniformity on hard shoulder";
inline constexpr std::u16string_view kVirtualGridForSR = u"Virtual grid for SR";

// Points along the road for a reference length: 10 up to 50, else length / 5
// rounded up, or length x 0.2 when the length is a multiple of 5.
std::int32_t PointsAlongRoad(float length);

// The first luminaire of a row whose luminaires stand at Start + k x Spacing:
// stepped back from Start as long as one step further still lies at -5 x Height
// or beyond it.
float LuminaireRowStart(float start, float height, float spacing);
// 1 plus the positions x0 + k x Spacing (k >= 0) not beyond 12 x Height: the
// row ends with the first luminaire past 12 x Height.
std::int32_t LuminaireRowCount(float height, float spacing, float x0);
// Abscissa of a glare observer that faces luminaires mounted at Height.
inline float GlareObserverX(float height) { return (height - 1.5f) * -2.75f; }

// One row of luminaires: a linear group.
struct LuminaireRowSpec {
  float x0 = 0;  // first luminaire
  float y = 0;
  float z = 0;   // mounting height
  std::int32_t count = 0;
  float spacing = 0;
  float setBack = 0;
  std::int32_t slot = 0;  // the standard's luminaire: position + index
  bool reversed = false;  // faces -y instead of +y
};

// One generation of a standard road into the project it is attached to.
class RoadGeneration {
 public:
  // The common preamble: reads the angle unit, refuses a road without project
  // (0x800002E1) or arrangement (0x80000339) before touching anything, then
  // removes the project's shapes and grids.
  static Result<RoadGeneration> Begin(StandardProject& standard);

  StandardProject& Standard() const { return *standard_; }
  const StandardRoad& Road() const { return standard_->Road_(); }
  StandardHost& Host() const { return *host_; }
  hvAngleUnit AngleUnit() const { return angleUnit_; }
  // A half turn in the angle unit.
  float Reversed() const;

  // A new grid of the given type with the host's name for its role.
  Result<std::shared_ptr<Grid>> AddGrid(hvGridType type, std::int32_t roleIndex,
                                        std::u16string_view defaultName);
  // A surround-ratio strip: rectangular, illuminance, virtual, not named by the host.
  Result<std::shared_ptr<Grid>> AddVirtualStrip();

  // Placing a grid: start point, counts and spacings (CountY and SpaceY are
  // left alone for a linear grid), and the upward facet.
  static Status Place(Grid& grid, float x, float y, float z, std::int32_t countX, float spaceX,
                      std::int32_t countY = 1, float spaceY = 0);
  // A luminance grid: its observer placed in the global system and the road's
  // surface copied into it. E_POINTER when the grid lacks either or the road
  // has no surface.
  Status SetLuminanceView(Grid& grid, float xObserver, float yObserver, float zObserver);

  // Empties the groups of the first configuration; rows are then added to it.
  Status BeginLuminaires();
  Status AddLuminaireRow(const LuminaireRowSpec& row);

  // Removes every glare observer of the project.
  Status ClearObservers();
  // A threshold-increment observer at (x, y, 1.5) looking along +x.
  Status AddGlareObserver(std::int32_t referenceGridID, float x, float y);

 private:
  RoadGeneration() = default;

  StandardProject* standard_ = nullptr;
  StandardHost* host_ = nullptr;
  hvAngleUnit angleUnit_ = hvDegrees;
  std::shared_ptr<GroupsLuminaires> groups_;
};

}  // namespace hv
