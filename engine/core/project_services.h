// What the grids, glare observers and cameras ask of the project that holds their
// collections. The project implements this interface beside hv::Object; the
// collections find it through their parent link (a parent that does not
// implement it is treated as no project). Its Changed and Recalculate are the
// hv::Object virtuals.
//
// - IsAStandard: TRUE while the project carries a standard road project; the
//   grids and glare-observers collections pass their Changed up only while it
//   is FALSE.
// - CountConfigurations_, CountCameras_: the Count of the project's
//   configurations and cameras; grids and glare observers size their result
//   slots with them.
// - PointNotInMasks_: TRUE unless the project's masks exclude the point
//   (the masks collection's MustBeCalculated1), with its status.
// - GridFromID_: the project's grid with that identifier (its grids
//   collection's ItemFromID), 0x80000264 when there is none.
// - GridRemoved_(ID): after the grid with that identifier left the grids
//   collection, -1 after all did; the project tells its glare observers
//   (FullObservers::RefreshReferenceGrid_). Always succeeds.
// - CameraAdded_, CameraRemoved_(Index), CamerasRemoved_: after a camera was
//   added or loaded, the one at Index removed, all removed; the project keeps
//   one radial value per camera on every grid (Grids::AddRadial_,
//   RemoveRadial_, RemoveRadials_) and returns that failure.
#pragma once

#include <cstdint>
#include <memory>

#include "base/status.h"

namespace hv {

class Grid;

class ProjectServices {
 public:
  virtual ~ProjectServices() = default;

  virtual bool IsAStandard() const = 0;
  virtual Result<std::int32_t> CountConfigurations_() const = 0;
  virtual Result<std::int32_t> CountCameras_() const = 0;
  virtual Result<bool> PointNotInMasks_(float x, float y, float z) const = 0;
  virtual Result<std::shared_ptr<Grid>> GridFromID_(std::int32_t id) const = 0;
  virtual Status GridRemoved_(std::int32_t id) = 0;
  virtual Status CameraAdded_() = 0;
  virtual Status CameraRemoved_(std::int32_t index) = 0;
  virtual Status CamerasRemoved_() = 0;
};

}  // namespace hv

namespace hv {

// What the configurations collection asks of the project that holds it. The
// project implements this interface beside ProjectServices; the collection
// finds it through its parent link (a parent that does not implement it is
// treated as no project: no hook is called and Changed stops at the collection).
//
// - IsAFixedStandard_: FALSE for a free project, otherwise the standard road
//   project's own answer; the configurations collection passes its Changed up
//   only while it is FALSE.
// - ConfigurationAdded_: after a configuration was added, and after each one
//   read from a stream; the project gives every grid and glare observer one
//   more result slot (Grids::AddResult_, then the observers') and returns the
//   first failure. The collection returns it from Add and ignores it on load.
// - ConfigurationRemoved_(Index): after the configuration at Index left the
//   collection; ConfigurationsRemoved_: after all did. The project drops the
//   matching result slots; the collection does not use the answer.
// So result slot k of every grid and observer belongs to configuration k.
class ConfigurationServices {
 public:
  virtual ~ConfigurationServices() = default;

  virtual bool IsAFixedStandard_() const = 0;
  virtual Status ConfigurationAdded_() = 0;
  virtual Status ConfigurationRemoved_(std::int32_t index) = 0;
  virtual Status ConfigurationsRemoved_() = 0;
};

}  // namespace hv
