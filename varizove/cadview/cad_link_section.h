// The road cross-section of a standard road project: one block,
// "STDCOTATION", that dimensions the carriageway, the emergency lane, the
// central reserve and the pole rows, with the luminaires' inclinations as
// labels.
//
// The drawing reads the road through SectionSource, so that a road whose
// members fail where they do not apply is only asked what its arrangement
// uses. EngineSection answers from the engine's standard road project.
#pragma once

#include <memory>

#include "engine/hvcompute.h"
#include "platform/cad/control.h"

namespace varizove::section {

class SectionSource {
 public:
  virtual ~SectionSource() = default;
  virtual hv::hvStandardType Type() const = 0;
  virtual hv::hvArrangement Arrangement() const = 0;
  virtual hv::hvDriving Driving() const = 0;
  virtual float RoadWidth() const = 0;
  virtual float Spacing() const = 0;
  // These fail for the standards, arrangements and positions without them.
  virtual hv::Result<float> Emergency() const = 0;
  virtual hv::Result<float> CentralReserve() const = 0;
  virtual hv::Result<float> Height(hv::hvGroupPosition position) const = 0;
  virtual hv::Result<float> Overhang(hv::hvGroupPosition position) const = 0;
  virtual hv::Result<float> Pole(hv::hvGroupPosition position) const = 0;
  // Of the position's first luminaire, in the engine's angle unit.
  virtual hv::Result<float> Inclination(hv::hvGroupPosition position) const = 0;
};

std::unique_ptr<SectionSource> EngineSection(std::shared_ptr<const hv::StandardProject> standard);

// Makes the block "STDCOTATION" and its insert in a drawing that holds
// neither: nothing for an undefined type or arrangement; an empty block and
// no insert when the control refuses the block. A failing read, or a
// coordinate that is not finite, throws mdlGlobal::StatusError, leaving the
// elements made so far and no insert.
void DrawSection(hv::cad::Control& control, const SectionSource& standard);

}  // namespace varizove::section
