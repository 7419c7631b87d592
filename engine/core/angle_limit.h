// The size of angle a setter stores: finite, and small enough for single
// precision to keep it to the hundredth of a degree.
#pragma once

#include <cmath>

#include "base/status.h"

namespace hv {

// The largest angle a setter stores, in radians (117 341.76 degrees).
// Below it single-precision values lie at most 2^-13 rad (0.007 degree)
// apart; from it on 2^-12 rad (0.014 degree), too coarse to keep an aiming
// or a turn to the hundredth of a degree a designer types.
constexpr float kAngleLimit = 2048.0f;

// Angles in radians as a setter is about to store them: finite and below
// kAngleLimit in size, or E_INVALIDARG.
template <class... Radians>
Status RequireAngle(Radians... radians) {
  return ((std::isfinite(radians) && std::fabs(radians) < kAngleLimit) && ...) ? Status()
                                                                              : Status(Code::E_INVALIDARG);
}

}  // namespace hv
