// The angles every layer of the engine shares: 2 pi and pi as the engine
// holds them, and the conversions of the angle unit.
#pragma once

namespace hv {

// 2 pi and pi as the engine holds them.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kThreeHalfPi = 4.712389f;

// Angle conversions of the angle unit (degrees in, degrees out).
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.295776f;

}  // namespace hv
