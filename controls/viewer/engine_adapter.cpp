#include "controls/viewer/engine_adapter.h"

#include "engine/photometry/fixture.h"
#include "engine/photometry/road_surface.h"
#include "engine/standards/standard_project.h"

namespace hv::standardviewer {

EngineStandardSource::EngineStandardSource(std::shared_ptr<const hv::StandardProject> road)
    : road_(std::move(road)) {}

hvStandardType EngineStandardSource::Type() const { return road_->Type(); }

hvArrangement EngineStandardSource::Arrangement() const { return road_->Arrangement(); }

hvDriving EngineStandardSource::Driving() const { return road_->Driving(); }

Result<bool> EngineStandardSource::Calculation(hvSTDCalculationCode Code) const {
  return road_->Calculation(Code);
}

Result<bool> EngineStandardSource::HasAEmergency() const { return road_->HasAEmergency(); }

Result<bool> EngineStandardSource::Doubled(hvGroupPosition Position) const {
  return road_->Doubled(Position);
}

Result<std::int32_t> EngineStandardSource::CountLanes() const { return road_->CountLanes(); }

Result<float> EngineStandardSource::LaneWidth() const { return road_->LaneWidth(); }

float EngineStandardSource::RoadWidth() const { return road_->RoadWidth(); }

Result<float> EngineStandardSource::CentralReserve() const { return road_->CentralReserve(); }

Result<float> EngineStandardSource::Emergency() const { return road_->Emergency(); }

float EngineStandardSource::Spacing() const { return road_->Spacing(); }

Result<float> EngineStandardSource::Height(hvGroupPosition Position) const {
  return road_->Height(Position);
}

Result<float> EngineStandardSource::Overhang(hvGroupPosition Position) const {
  return road_->Overhang(Position);
}

Result<float> EngineStandardSource::Pole(hvGroupPosition Position) const {
  return road_->Pole(Position);
}

Result<FixtureView> EngineStandardSource::Fixture(hvGroupPosition Position,
                                                  hvGroupIndex Index) const {
  HV_ASSIGN(std::shared_ptr<hv::Fixture> fixture, road_->Fixture(Position, Index));
  return FixtureView{fixture->Description(), fixture->Inclination()};
}

Result<RoadSurfaceView> EngineStandardSource::RoadSurface() const {
  HV_ASSIGN(std::shared_ptr<hv::RoadSurface> surface, road_->RoadSurface());
  return RoadSurfaceView{surface->Number(), surface->Qo()};
}

}  // namespace hv::standardviewer
