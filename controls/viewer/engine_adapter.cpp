#include "controls/viewer/engine_adapter.h"

#include "engine/photometry/fixture.h"
#include "engine/photometry/road_surface.h"
#include "engine/standards/standard_project.h"

namespace hv::standardviewer {

namespace {

// The viewer's enumerations carry the engine's names and numbers.
hv::hvGroupPosition ToEngine(hvGroupPosition p) { return static_cast<hv::hvGroupPosition>(p); }
hv::hvGroupIndex ToEngine(hvGroupIndex i) { return static_cast<hv::hvGroupIndex>(i); }

}  // namespace

EngineStandardSource::EngineStandardSource(std::shared_ptr<const hv::StandardProject> road)
    : road_(std::move(road)) {}

hvStandardType EngineStandardSource::Type() const {
  return static_cast<hvStandardType>(road_->Type());
}

hvArrangement EngineStandardSource::Arrangement() const {
  return static_cast<hvArrangement>(road_->Arrangement());
}

hvDriving EngineStandardSource::Driving() const {
  return static_cast<hvDriving>(road_->Driving());
}

Result<bool> EngineStandardSource::Calculation(hvSTDCalculationCode Code) const {
  return road_->Calculation(static_cast<std::int32_t>(Code));
}

Result<bool> EngineStandardSource::HasAEmergency() const { return road_->HasAEmergency(); }

Result<bool> EngineStandardSource::Doubled(hvGroupPosition Position) const {
  return road_->Doubled(ToEngine(Position));
}

Result<std::int32_t> EngineStandardSource::CountLanes() const { return road_->CountLanes(); }

Result<float> EngineStandardSource::LaneWidth() const { return road_->LaneWidth(); }

float EngineStandardSource::RoadWidth() const { return road_->RoadWidth(); }

Result<float> EngineStandardSource::CentralReserve() const { return road_->CentralReserve(); }

Result<float> EngineStandardSource::Emergency() const { return road_->Emergency(); }

float EngineStandardSource::Spacing() const { return road_->Spacing(); }

Result<float> EngineStandardSource::Height(hvGroupPosition Position) const {
  return road_->Height(ToEngine(Position));
}

Result<float> EngineStandardSource::Overhang(hvGroupPosition Position) const {
  return road_->Overhang(ToEngine(Position));
}

Result<float> EngineStandardSource::Pole(hvGroupPosition Position) const {
  return road_->Pole(ToEngine(Position));
}

Result<FixtureView> EngineStandardSource::Fixture(hvGroupPosition Position,
                                                  hvGroupIndex Index) const {
  HV_ASSIGN(std::shared_ptr<hv::Fixture> fixture, road_->Fixture(ToEngine(Position), ToEngine(Index)));
  return FixtureView{fixture->Description(), fixture->Inclination()};
}

Result<RoadSurfaceView> EngineStandardSource::RoadSurface() const {
  HV_ASSIGN(std::shared_ptr<hv::RoadSurface> surface, road_->RoadSurface());
  return RoadSurfaceView{surface->Number(), surface->Qo()};
}

}  // namespace hv::standardviewer
