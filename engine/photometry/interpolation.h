// The interpolation kernels shared by the intensity matrix and the road
// reflection tables. All in single precision; each answers false (and leaves
// the result alone) when two abscissae lie closer than 1.1920929e-7.
#pragma once

#include <cmath>

namespace hv {

constexpr float kAbscissaTolerance = 1.1920929e-7f;

// y0 + (x - x0)(y1 - y0) / (x1 - x0).
inline bool LinearInterpolation(float x, float x0, float x1, float y0, float y1, float& y) {
  if (std::fabs(x1 - x0) < kAbscissaTolerance) return false;
  y = y0 + (x - x0) * (y1 - y0) / (x1 - x0);
  return true;
}

// The parabola through (x0, y0), (x1, y1), (x2, y2), in Lagrange form.
inline bool QuadraticInterpolation(float x, float x0, float x1, float x2, float y0, float y1,
                                   float y2, float& y) {
  if (std::fabs(x2 - x1) < kAbscissaTolerance || std::fabs(x1 - x0) < kAbscissaTolerance ||
      std::fabs(x2 - x0) < kAbscissaTolerance)
    return false;
  const float l1 = (x - x0) * (x2 - x) / ((x1 - x0) * (x2 - x1));
  const float l2 = (x - x0) * (x - x1) / ((x2 - x0) * (x2 - x1));
  y = (1 - l1 - l2) * y0 + l1 * y1 + l2 * y2;
  return true;
}

// zij is the value at (ui, sj): linear along s on each row, then linear along u.
inline bool BilinearInterpolation(float u, float u0, float u1, float s, float s0, float s1,
                                  float z00, float z01, float z10, float z11, float& z) {
  float r0, r1;
  if (!LinearInterpolation(s, s0, s1, z00, z01, r0)) return false;
  if (!LinearInterpolation(s, s0, s1, z10, z11, r1)) return false;
  return LinearInterpolation(u, u0, u1, r0, r1, z);
}

// Quadratic along s on each of three rows, then quadratic along u.
inline bool BiquadraticInterpolation(float u, float u0, float u1, float u2, float s, float s0,
                                     float s1, float s2, float z00, float z01, float z02,
                                     float z10, float z11, float z12, float z20, float z21,
                                     float z22, float& z) {
  float r0, r1, r2;
  if (!QuadraticInterpolation(s, s0, s1, s2, z00, z01, z02, r0)) return false;
  if (!QuadraticInterpolation(s, s0, s1, s2, z10, z11, z12, r1)) return false;
  if (!QuadraticInterpolation(s, s0, s1, s2, z20, z21, z22, r2)) return false;
  return QuadraticInterpolation(u, u0, u1, u2, r0, r1, r2, z);
}

// Linear along s on three rows, then quadratic along u.
inline bool QuadraticLinearInterpolation(float u, float u0, float u1, float u2, float s, float s0,
                                         float s1, float z00, float z01, float z10, float z11,
                                         float z20, float z21, float& z) {
  float r0, r1, r2;
  if (!LinearInterpolation(s, s0, s1, z00, z01, r0)) return false;
  if (!LinearInterpolation(s, s0, s1, z10, z11, r1)) return false;
  if (!LinearInterpolation(s, s0, s1, z20, z21, r2)) return false;
  return QuadraticInterpolation(u, u0, u1, u2, r0, r1, r2, z);
}

// Quadratic along s on two rows, then linear along u.
inline bool LinearQuadraticInterpolation(float u, float u0, float u1, float s, float s0, float s1,
                                         float s2, float z00, float z01, float z02, float z10,
                                         float z11, float z12, float& z) {
  float r0, r1;
  if (!QuadraticInterpolation(s, s0, s1, s2, z00, z01, z02, r0)) return false;
  if (!QuadraticInterpolation(s, s0, s1, s2, z10, z11, z12, r1)) return false;
  return LinearInterpolation(u, u0, u1, r0, r1, z);
}

// The bracket of a in an ascending list of n entries (tolerance 0.0001): the
// index k with L[k] <= a < L[k + 1], 0 on the first entry, n - 2 on the last,
// -1 outside the list. `notJustOnPlan`, when given, tells whether a lies off
// every entry.
inline int BracketIndex(const float* list, int n, float a, bool* notJustOnPlan = nullptr) {
  if (notJustOnPlan) *notJustOnPlan = false;
  if (n <= 0) return -1;
  if (std::fabs(list[0] - a) < 0.0001f) return 0;
  if (std::fabs(list[n - 1] - a) < 0.0001f) return n - 2;
  bool off = true;
  int index = -1;
  if (list[0] <= a && a <= list[n - 1]) {
    for (int i = 0; i < n; ++i) {
      if (std::fabs(list[i] - a) < 0.0001f) off = false;
      if (list[i] > a) {
        index = i - 1;
        break;
      }
    }
  }
  if (notJustOnPlan) *notJustOnPlan = off;
  return index;
}

}  // namespace hv
