// Whether a standard road is complete enough to be generated and calculated:
// the checks of its standard in their fixed order, stopping at the first that
// fails. Validation only reads.
#pragma once

#include "base/status.h"

namespace hv {

class StandardProject;

Status ValidateStandardRoad(const StandardProject& standard);

}  // namespace hv
