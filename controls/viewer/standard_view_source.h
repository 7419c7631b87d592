// What the standard-arrangement viewer reads of a standard road project.
//
// The viewer only reads, and only what applies to the standard and arrangement
// at hand; the engine's standard project is adapted to this interface by a thin
// wrapper that forwards each member (and its refusals) unchanged.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "engine/core/types.h"
#include "engine/photometry/photometry_types.h"
#include "engine/standards/standard_project.h"
#include "engine/standards/standard_types.h"

namespace hv::standardviewer {

using hv::Code;
using hv::Result;
using hv::Status;

// What the viewer prints of one luminaire.
struct FixtureView {
  Text Description;
  float Inclination = 0;  // as the engine answers it: degrees when its angle unit is degrees
};

// What the viewer prints of the road surface.
struct RoadSurfaceView {
  Text Number;  // designation of the reflection table
  float Qo = 0;
};

// Read-only view of one standard road project, in the engine's own
// enumerations (hvStandardType, hvArrangement, hvDriving, hvGroupPosition,
// hvGroupIndex, hvSTDCalculationCode). Members that the engine refuses
// for some standards or arrangements answer a failed Result with the engine's
// code (0x80000337 "Not applicable on this standard", 0x80000338 "Not
// applicable on this arrangement", 0x8000033C "This position isn't doubled").
class StandardViewSource {
 public:
  virtual ~StandardViewSource() = default;

  virtual hvStandardType Type() const = 0;
  virtual hvArrangement Arrangement() const = 0;
  virtual hvDriving Driving() const = 0;
  // True when every bit of Code is set in the standard's calculation code.
  virtual Result<bool> Calculation(hvSTDCalculationCode Code) const = 0;
  virtual Result<bool> HasAEmergency() const = 0;
  virtual Result<bool> Doubled(hvGroupPosition Position) const = 0;
  virtual Result<std::int32_t> CountLanes() const = 0;
  virtual Result<float> LaneWidth() const = 0;
  virtual float RoadWidth() const = 0;
  virtual Result<float> CentralReserve() const = 0;
  virtual Result<float> Emergency() const = 0;
  virtual float Spacing() const = 0;
  virtual Result<float> Height(hvGroupPosition Position) const = 0;
  virtual Result<float> Overhang(hvGroupPosition Position) const = 0;
  virtual Result<float> Pole(hvGroupPosition Position) const = 0;
  virtual Result<FixtureView> Fixture(hvGroupPosition Position, hvGroupIndex Index) const = 0;
  virtual Result<RoadSurfaceView> RoadSurface() const = 0;
};

}  // namespace hv::standardviewer
