// The engine's standard road project as the viewer reads it: every member
// forwards to the road and answers its refusals unchanged.
#pragma once

#include <memory>

#include "controls/viewer/standard_view_source.h"

namespace hv::standardviewer {

class EngineStandardSource final : public StandardViewSource {
 public:
  explicit EngineStandardSource(std::shared_ptr<const hv::StandardProject> road);

  hvStandardType Type() const override;
  hvArrangement Arrangement() const override;
  hvDriving Driving() const override;
  Result<bool> Calculation(hvSTDCalculationCode Code) const override;
  Result<bool> HasAEmergency() const override;
  Result<bool> Doubled(hvGroupPosition Position) const override;
  Result<std::int32_t> CountLanes() const override;
  Result<float> LaneWidth() const override;
  float RoadWidth() const override;
  Result<float> CentralReserve() const override;
  Result<float> Emergency() const override;
  float Spacing() const override;
  Result<float> Height(hvGroupPosition Position) const override;
  Result<float> Overhang(hvGroupPosition Position) const override;
  Result<float> Pole(hvGroupPosition Position) const override;
  Result<FixtureView> Fixture(hvGroupPosition Position, hvGroupIndex Index) const override;
  Result<RoadSurfaceView> RoadSurface() const override;

 private:
  std::shared_ptr<const hv::StandardProject> road_;
};

}  // namespace hv::standardviewer
