// The interpolation kernels shared by the intensity matrix and the road
// reflection tables. All in single precision; each answers false (and leaves
// the result alone) when two abscissae lie closer than 1.1920929e-7.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/geometry/rotation.h"
#include "engine/photometry/photometry_types.h"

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

// The intensity at (azimuth, site) in radians from a table I[p * nS + s] of nA
// planes A over the whole circle and nS sites S, in the cell (ia, is) that
// brackets the point: biquadratic where three sites surround it (the three
// planes wrapping over 0 / 2 pi), quadratic along the planes and linear along
// the sites where only the planes allow it, bilinear near the ends of both
// lists or when the method is linear. A value below zero, which the parabolas
// give past a sharp cut-off (a step from a high intensity to 0), is taken as
// zero: no direction sends negative light. Overshoot above zero stays.
// Inlined into the calculation's pair loop, where a call per pair shows.
[[gnu::always_inline]] inline bool IntensityInCell(hvInterpolationMethod method, const float* A, std::int32_t nA,
                            const float* S, std::int32_t nS, const float* I, std::int32_t ia,
                            std::int32_t is, float azimuth, float site, float& value) {
  auto z = [I, nS](std::int32_t p, std::int32_t s) { return I[p * nS + s]; };
  auto nonNegative = [&value](bool ok) {
    if (ok && value < 0) value = 0;
    return ok;
  };
  if (method != hvLinearInterpolation && is != 0 && is != nS - 2) {
    std::int32_t p0, p1, p2;
    float u0, u1, u2;
    const std::int32_t first = (A[ia] + A[ia + 1]) / 2 > azimuth ? ia - 1 : ia;
    if (first < 0) {
      p0 = nA - 2, p1 = 0, p2 = 1;
      u0 = A[nA - 2] - kTwoPi, u1 = A[0], u2 = A[1];
    } else if (first + 2 >= nA) {
      p0 = nA - 2, p1 = nA - 1, p2 = 1;
      u0 = A[nA - 2], u1 = A[nA - 1], u2 = A[1] + kTwoPi;
    } else {
      p0 = first, p1 = first + 1, p2 = first + 2;
      u0 = A[p0], u1 = A[p1], u2 = A[p2];
    }
    const std::int32_t s0 = (S[is] + S[is + 1]) / 2 > site ? is - 1 : is;
    return nonNegative(BiquadraticInterpolation(azimuth, u0, u1, u2, site, S[s0], S[s0 + 1],
                                                S[s0 + 2], z(p0, s0), z(p0, s0 + 1), z(p0, s0 + 2),
                                                z(p1, s0), z(p1, s0 + 1), z(p1, s0 + 2), z(p2, s0),
                                                z(p2, s0 + 1), z(p2, s0 + 2), value));
  }
  if (method != hvLinearInterpolation && ia != 0 && ia != nA - 2) {
    const std::int32_t p0 = (A[ia] + A[ia + 1]) / 2 > azimuth ? ia - 1 : ia;
    return nonNegative(QuadraticLinearInterpolation(
        azimuth, A[p0], A[p0 + 1], A[p0 + 2], site, S[is], S[is + 1], z(p0, is), z(p0, is + 1),
        z(p0 + 1, is), z(p0 + 1, is + 1), z(p0 + 2, is), z(p0 + 2, is + 1), value));
  }
  return nonNegative(BilinearInterpolation(azimuth, A[ia], A[ia + 1], site, S[is], S[is + 1],
                                           z(ia, is), z(ia, is + 1), z(ia + 1, is),
                                           z(ia + 1, is + 1), value));
}

}  // namespace hv
