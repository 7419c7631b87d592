// What a constraint and the solution lists read from the object that holds
// them. The standard batch implements all of it; the constraints collection
// answers Type only. A holder that does not implement this interface, like a
// member left at its default here, answers DISP_E_UNKNOWNNAME, as a holder
// without that member would. Changed and Revalidate travel through the
// hv::Object virtuals.
//
// - Type: the standard of the holder; a constraint checks a solution by the
//   rules of this standard, never by its own type.
// - DrivingDirections: one or two traffic directions (a batch refuses it with
//   0x80000337 for the standards that have no directions).
// - CountLanes: the lanes of one carriageway (a batch refuses it for BS3).
// - Calculation_: the hvSTDCalculationCode bits the holder calculates.
// - HasAEmergency: whether the road has an emergency lane.
// The constraint returns any refusal of these reads unchanged.
#pragma once

#include <cstdint>

#include "base/status.h"
#include "engine/standards/standard_types.h"

namespace hv {

class BatchServices {
 public:
  virtual ~BatchServices() = default;

  virtual hvStandardType Type() const = 0;
  virtual Result<hvDrivingDirections> DrivingDirections() const { return Code::DISP_E_UNKNOWNNAME; }
  virtual Result<std::int32_t> CountLanes() const { return Code::DISP_E_UNKNOWNNAME; }
  virtual Result<std::int32_t> Calculation_() const { return Code::DISP_E_UNKNOWNNAME; }
  virtual Result<bool> HasAEmergency() const { return Code::DISP_E_UNKNOWNNAME; }
};

}  // namespace hv
