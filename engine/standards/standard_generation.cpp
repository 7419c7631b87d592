/*
 * Lays out a standard road as grids, luminaire rows and glare observers in the project that hosts
 * it, and picks the generator for the standard's type. A generation starts with Begin, which
 * checks the road and empties shapes and grids; grids are then added and placed, and luminaire
 * rows follow once BeginLuminaires has emptied the groups. The generation keeps plain pointers to
 * the standard and its host, so both must outlive it. A step that fails returns its status at once
 * and nothing here rolls back, so objects already removed or added stay that way.
 */
#include "engine/standards/standard_generation.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/geometry/full_observer.h"
#include "engine/geometry/grid.h"
#include "engine/geometry/grids.h"
#include "engine/geometry/observer.h"
#include "engine/geometry/orientation.h"
#include "engine/geometry/point3d.h"
#include "engine/photometry/fixture.h"
#include "engine/photometry/road_surface.h"
#include "engine/core/setting.h"
#include "engine/project/configuration.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "engine/project/shapes.h"
#include "engine/standards/bs_generators.h"
#include "engine/standards/cie_cen_generators.h"

namespace hv {

namespace {

// Held as a double because the step counts are compared with it before they are converted to
// integers.
constexpr double kMaxCount = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::int32_t PointsAlongRoad(float length) { return AutomaticPointCount(length, 50.0f, 5.0f); }

float LuminaireRowStart(float start, float height, float spacing) {
  // Written as a negated comparison so that a NaN spacing also returns the start unchanged, as a
  // zero or negative one does.
  if (!(spacing > kChangeTolerance)) return start;
  const float limit = -5.0f * height;
  // When not even one step fits, the start is kept, even if it already lies before the limit. Past
  // this point at least one step is valid, which is why the loop below never goes under 1.
  if (!(start - spacing >= limit)) return start;
  // The number of steps back, found in closed form and then settled with the
  // same single-precision positions the row will have.
  double steps = std::floor((static_cast<double>(start) - limit) / spacing);
  // Capped while still a double, since converting an out-of-range value to an integer is
  // undefined.
  if (!(steps < kMaxCount)) steps = kMaxCount;
  auto k = static_cast<std::int64_t>(steps);
  // Each position is computed from the start rather than from its neighbour, so rounding does not
  // build up along the row.
  auto at = [&](std::int64_t n) { return start - static_cast<float>(n) * spacing; };
  while (k > 1 && !(at(k) >= limit)) --k;
  while (k < static_cast<std::int64_t>(kMaxCount) && at(k + 1) >= limit) ++k;
  // With start 0, height 10 and spacing 30 the limit is -50: one step gives -30, a second would
  // give -60, so the row starts at -30.
  return at(k);
}

std::int32_t LuminaireRowCount(float height, float spacing, float x0) {
  if (!(spacing > kChangeTolerance)) return 1;
  const float end = 12.0f * height;
  // A row that starts past the end, or at NaN, still gets one luminaire.
  if (!(x0 <= end)) return 1;
  // k: the last position x0 + k x Spacing that is not beyond the end.
  double last = std::floor((static_cast<double>(end) - x0) / spacing);
  // Leaves room for the 2 added at the end, so the result cannot overflow 32 bits.
  if (!(last < kMaxCount - 2)) return std::numeric_limits<std::int32_t>::max();
  auto k = static_cast<std::int64_t>(last);
  auto at = [&](std::int64_t n) { return x0 + static_cast<float>(n) * spacing; };
  while (k > 0 && at(k) > end) --k;
  while (k < static_cast<std::int64_t>(kMaxCount) - 2 && at(k + 1) <= end) ++k;
  // One for position 0 and one for the luminaire past the end. With height 10, spacing 30 and x0
  // -30 the end is 120: k is 5, at exactly 120, and the count is 7, the last luminaire standing at
  // 150.
  return static_cast<std::int32_t>(k + 2);
}

// --- One generation ------------------------------------------------------------------------------

Result<RoadGeneration> RoadGeneration::Begin(StandardProject& standard) {
  RoadGeneration generation;
  generation.standard_ = &standard;
  generation.angleUnit_ = EngineSetting().AngleUnit();
  generation.host_ = standard.Host_();
  if (!generation.host_) return Raise(Code::StandardHasNoParent, standard.ProgID());
  if (standard.Road_().Arrangement == hvUndefined)
    return Raise(Code::ArrangementNotDefined, standard.ProgID());
  StandardHost& host = *generation.host_;
  // Checked before the removals below, so a host that lacks a collection keeps its shapes and
  // grids. Observers and luminaire groups are not emptied here but by ClearObservers and
  // BeginLuminaires.
  if (!host.Shapes() || !host.Grids() || !host.Configurations() || !host.Observers())
    return Code::E_POINTER;
  HV_TRY(host.Shapes()->RemoveAll());
  HV_TRY(host.Grids()->RemoveAll());
  return generation;
}

float RoadGeneration::Reversed() const { return angleUnit_ == hvDegrees ? 180.0f : 3.1415927f; }

Result<std::shared_ptr<Grid>> RoadGeneration::AddGrid(hvGridType type, std::int32_t roleIndex,
                                                      std::u16string_view defaultName) {
  HV_ASSIGN(std::shared_ptr<Grid> grid, host_->Grids()->Add());
  HV_TRY(grid->Type(type));
  // The host receives the default name by reference and may replace it; otherwise the default
  // stands.
  Text description = std::u16string(defaultName);
  HV_TRY(host_->QueryStandardGridDescription_(roleIndex, description));
  HV_TRY(grid->Description(std::move(description)));
  return grid;
}

Result<std::shared_ptr<Grid>> RoadGeneration::AddVirtualStrip() {
  HV_ASSIGN(std::shared_ptr<Grid> grid, host_->Grids()->Add());
  // Virtual first: the strip's own changes then stay out of the project's flags.
  grid->Virtual_(true);
  HV_TRY(grid->Type(hvRectangularGrid));
  HV_TRY(grid->Description(std::u16string(kVirtualGridForSR)));
  HV_TRY(grid->Calculation(hvIlluminance, true));
  return grid;
}

Status RoadGeneration::Place(Grid& grid, float x, float y, float z, std::int32_t countX,
                             float spaceX, std::int32_t countY, float spaceY) {
  auto start = grid.StartPoint();
  if (!start.ok() || !*start) return Code::E_POINTER;
  HV_TRY((*start)->SetPosition(x, y, z));
  HV_TRY(grid.CountX(countX));
  HV_TRY(grid.SpaceX(spaceX));
  // A grid's type must be set before it is placed, because it decides whether the Y values are
  // written.
  if (grid.Type() == hvRectangularGrid) {
    HV_TRY(grid.CountY(countY));
    HV_TRY(grid.SpaceY(spaceY));
  }
  auto facet = grid.Facet();
  if (!facet.ok() || !*facet) return Code::E_POINTER;
  return (*facet)->Code(hvZPositive);
}

Status RoadGeneration::SetLuminanceView(Grid& grid, float xObserver, float yObserver,
                                        float zObserver) {
  auto observer = grid.Observer();
  if (!observer.ok() || !*observer) return Code::E_POINTER;
  HV_TRY((*observer)->SetPosition(hvGlobalSystem, xObserver, yObserver, zObserver));
  // The surfaces are tested after the observer has moved, so E_POINTER from here leaves the
  // observer at its new position.
  const std::shared_ptr<hv::RoadSurface>& road = standard_->RoadSurface_();
  auto surface = grid.RoadSurface();
  if (!road || !surface.ok() || !*surface) return Code::E_POINTER;
  return road->CopyTo(surface->get());
}

Status RoadGeneration::BeginLuminaires() {
  HV_ASSIGN(std::shared_ptr<Configuration> configuration, host_->Configurations()->Item(0));
  // Kept for the AddLuminaireRow calls that follow.
  groups_ = configuration->GroupsLuminaires();
  if (!groups_) return Code::E_POINTER;
  return groups_->RemoveAll();
}

Status RoadGeneration::AddLuminaireRow(const LuminaireRowSpec& row) {
  // Null until BeginLuminaires has found the groups, so a row added too early is refused.
  if (!groups_) return Code::E_UNEXPECTED;
  if (row.slot < 0 || row.slot > 3) return Code::E_INVALIDARG;
  HV_ASSIGN(std::shared_ptr<GroupLuminaires> group, groups_->Add());
  HV_TRY(group->Type(hvLinearGroup));
  HV_TRY(group->CountX(row.count));
  HV_TRY(group->SpaceX(row.spacing));
  HV_ASSIGN(std::shared_ptr<Point3D> start, group->StartPoint());
  HV_TRY(start->SetPosition(row.x0, row.y, row.z));
  HV_TRY(group->SetBack(row.setBack));
  HV_ASSIGN(std::shared_ptr<Fixture> fixture, group->Fixture());
  HV_TRY(standard_->Slot_(row.slot)->CopyTo(fixture.get()));
  // Set after the copy, so the row's own facing holds whatever azimuth the copied luminaire
  // brought.
  return fixture->Azimuth(row.reversed ? Reversed() : 0.0f);
}

Status RoadGeneration::ClearObservers() { return host_->Observers()->RemoveAll(); }

Status RoadGeneration::AddGlareObserver(std::int32_t referenceGridID, float x, float y) {
  HV_ASSIGN(std::shared_ptr<FullObserver> observer, host_->Observers()->Add());
  HV_TRY(observer->Calculation(hvVLForTI, true));
  HV_TRY(observer->Calculation(hvTI, true));
  // The reference grid must already exist, since its ID is passed in.
  HV_TRY(observer->IDOfReferenceGridForTI(referenceGridID));
  HV_TRY(observer->Direction(0, 0.0f));
  // The height of 1.5 matches the one GlareObserverX subtracts: luminaires at 10 put the observer
  // at x = 8.5 x -2.75 = -23.375.
  return observer->SetPosition(x, y, 1.5f);
}

// --- Dispatch ------------------------------------------------------------------------------------

Status StandardProject::Generate_(bool virtualGeneration) {
  switch (Type()) {
    case hvUndefinedStandard: return Error(Code::StandardUndefined);
    // The virtual flag is handed on unchanged; the BS3 and BS10 generators take none, so it has no
    // effect for them.
    case hvBS2Standard: return GenerateBS2(*this, virtualGeneration);
    case hvBS3Standard: return GenerateBS3(*this);
    case hvBS10Standard: return GenerateBS10(*this);
    case hvCIE30_2Standard: return GenerateCIE30_2(*this, virtualGeneration);
    case hvCENStandard: return GenerateCEN(*this, virtualGeneration);
    case hvCIE140Standard: return GenerateCIE140(*this, virtualGeneration);
    case hvCEN2004Standard: return GenerateCEN2004(*this, virtualGeneration);
    // A type without a case succeeds and leaves the project untouched, unlike the undefined
    // standard, which is an error.
    default: return Status();
  }
}

}  // namespace hv
