// The inner kernels of the results computation: table lookups that answer
// exactly what Matrix::IntensityByInterpolation_ and
// RoadMatrix::ReflectionFactorByInterpolation_ answer, bit for bit, but bound
// once to a loaded table (method, sizes, scaled coefficients) and finding
// their brackets from a guess; and the turns of rotation.h with their sines
// and cosines taken once per system instead of once per point.
//
// A sampler that cannot answer (table not loaded, too small, axes not sorted,
// a failing kernel) says so, and the caller asks the table object itself, which
// gives the value or the status the table's own member gives.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/geometry/rotation.h"
#include "engine/photometry/interpolation.h"
#include "engine/photometry/matrix.h"
#include "engine/photometry/photometry_types.h"
#include "engine/photometry/road_matrix.h"
#include "engine/core/setting.h"

namespace hv::calc {

// --- Brackets ------------------------------------------------------------------------------------

// An ascending axis with a guess of where a value lies (exact for evenly
// spaced axes, a few steps off otherwise); the searches walk from the guess
// to the same interval a full scan finds.
struct Axis {
  const float* v = nullptr;
  int n = 0;
  float scale = 0;  // intervals per unit

  void Bind(const std::vector<float>& values) {
    v = values.data();
    n = static_cast<int>(values.size());
    const float span = n >= 2 ? v[n - 1] - v[0] : 0.0f;
    scale = span > 0 ? static_cast<float>(n - 1) / span : 0.0f;
    if (!std::isfinite(scale)) scale = 0;
  }
  // The last node at or below x, for v[0] <= x < v[n - 1].
  [[gnu::always_inline]] int Below(float x) const {
    int i = static_cast<int>((x - v[0]) * scale);
    if (i < 0) i = 0;
    if (i > n - 2) i = n - 2;
    while (i > 0 && v[i] > x) --i;
    while (i < n - 2 && v[i + 1] <= x) ++i;
    return i;
  }
};

// The same answer as BracketIndex (interpolation.h) on an ascending list.
[[gnu::always_inline]] inline int GuidedBracket(const Axis& axis, float a) {
  const float* list = axis.v;
  const int n = axis.n;
  if (n <= 0) return -1;
  if (std::fabs(list[0] - a) < 0.0001f) return 0;
  if (std::fabs(list[n - 1] - a) < 0.0001f) return n - 2;
  if (!(list[0] <= a && a <= list[n - 1])) return -1;
  // a lies below the last entry (it equals none within the tolerance).
  return axis.Below(a);
}

// The same answer as the road table's interval search on an ascending axis of
// at least two nodes: the lower end of the interval that holds x, the end
// intervals near or beyond the ends, -1 for NaN.
inline int GuidedInterval(const Axis& axis, float x) {
  const float* a = axis.v;
  const int n = axis.n;
  if (x <= a[0] + 0.0001f) return 0;
  if (x >= a[n - 1] - 0.0001f) return n - 2;
  if (x != x) return -1;
  return axis.Below(x);
}

inline bool Ascending(const std::vector<float>& v) {
  for (std::size_t i = 1; i < v.size(); ++i)
    if (!(v[i - 1] <= v[i])) return false;
  return true;
}

// --- Intensity table -------------------------------------------------------------------------------

class IntensitySampler {
 public:
  // Binds to the matrix's current table; method 0 stands for the settings' method.
  void Bind(const Matrix& matrix, hvInterpolationMethod method) {
    const MatrixTable& t = matrix.Table_();
    method_ = method == hvDefaultInterpolation ? EngineSetting().InterpolationMethod() : method;
    nA_ = t.NumberOfAzimuths();
    nS_ = t.NumberOfSites();
    A_ = t.azimuths.data();
    S_ = t.sites.data();
    I_ = t.intensities.data();
    azimuthAxis_.Bind(t.azimuths);
    siteAxis_.Bind(t.sites);
    usable_ = matrix.Loaded() && nA_ >= 2 && nS_ >= 2 &&
              t.intensities.size() == static_cast<std::size_t>(nA_) * static_cast<std::size_t>(nS_) &&
              Ascending(t.azimuths) && Ascending(t.sites);
  }
  void Unbind() { usable_ = false; }

  // The intensity at (azimuth, site) in radians, 0 outside the lists. False
  // when only the matrix can answer.
  [[gnu::always_inline]] bool Sample(float azimuth, float site, float& value) const {
    if (!usable_) return false;
    const std::int32_t ia = GuidedBracket(azimuthAxis_, azimuth);
    if (ia < 0) {
      value = 0.0f;
      return true;
    }
    const std::int32_t is = GuidedBracket(siteAxis_, site);
    if (is < 0) {
      value = 0.0f;
      return true;
    }
    // False leaves value alone: the matrix answers instead, with its error.
    return IntensityInCell(method_, A_, nA_, S_, nS_, I_, ia, is, azimuth, site, value);
  }

 private:
  bool usable_ = false;
  hvInterpolationMethod method_ = hvLinearInterpolation;
  std::int32_t nA_ = 0, nS_ = 0;
  const float* A_ = nullptr;
  const float* S_ = nullptr;
  const float* I_ = nullptr;
  Axis azimuthAxis_, siteAxis_;
};

// --- Road reflection table -------------------------------------------------------------------------

class ReflectionSampler {
 public:
  // Binds to the road table as it is now (QoUsed included); method 0 stands
  // for the settings' method.
  void Bind(const RoadMatrix& road, hvInterpolationMethod method) {
    usable_ = false;
    if (!road.Loaded()) return;
    const RoadTable& t = road.Table_();
    auto qoUsed = road.QoUsed();
    if (!qoUsed.ok() || !t.Usable() || t.Qo == 0.0f || !Ascending(t.betas) ||
        !Ascending(t.tgGammas))
      return;
    method_ = method == hvDefaultInterpolation ? EngineSetting().InterpolationMethod() : method;
    extend_ = EngineSetting().ExtendRTable();
    nb_ = t.NB();
    nt_ = t.NT();
    B_ = t.betas.data();
    G_ = t.tgGammas.data();
    betaAxis_.Bind(t.betas);
    tanAxis_.Bind(t.tgGammas);
    // Each coefficient scaled the way the table scales it on every lookup.
    scaled_.assign(t.values.begin(), t.values.end());
    for (float& v : scaled_) v = v * *qoUsed / t.Qo;
    usable_ = true;
  }
  void Unbind() { usable_ = false; }

  // The reduced luminance coefficient at (beta, tan gamma); 0 outside the tan
  // gamma axis. False when only the table can answer.
  bool Sample(float beta, float tgGamma, float& value) const {
    if (!usable_) return false;
    const std::int32_t nb = nb_, nt = nt_;
    const float* B = B_;
    const float* G = G_;
    if (!extend_ && (tgGamma < G[0] || tgGamma > G[nt - 1])) {
      value = 0.0f;
      return true;
    }
    const std::int32_t it = GuidedInterval(tanAxis_, tgGamma);
    if (it < 0) {
      value = 0.0f;
      return true;
    }
    const std::int32_t ib = GuidedInterval(betaAxis_, beta);
    if (ib < 0) return false;  // the table raises its beta error
    auto z = [&](std::int32_t i, std::int32_t j) { return scaled_[(ib + i) * nt + it + j]; };
    float v = 0;
    bool ok;
    const bool betaEdge = ib == 0 || ib == nb - 2;
    const bool tgEdge = it == 0 || it == nt - 2;
    if (method_ == hvLinearInterpolation || (betaEdge && tgEdge)) {
      ok = BilinearInterpolation(beta, B[ib], B[ib + 1], tgGamma, G[it], G[it + 1], z(0, 0), z(0, 1),
                                 z(1, 0), z(1, 1), v);
    } else if (betaEdge) {
      ok = LinearQuadraticInterpolation(beta, B[ib], B[ib + 1], tgGamma, G[it], G[it + 1],
                                        G[it + 2], z(0, 0), z(0, 1), z(0, 2), z(1, 0), z(1, 1),
                                        z(1, 2), v);
    } else if (tgEdge) {
      ok = QuadraticLinearInterpolation(beta, B[ib], B[ib + 1], B[ib + 2], tgGamma, G[it],
                                        G[it + 1], z(0, 0), z(0, 1), z(1, 0), z(1, 1), z(2, 0),
                                        z(2, 1), v);
    } else {
      ok = BiquadraticInterpolation(beta, B[ib], B[ib + 1], B[ib + 2], tgGamma, G[it], G[it + 1],
                                    G[it + 2], z(0, 0), z(0, 1), z(0, 2), z(1, 0), z(1, 1),
                                    z(1, 2), z(2, 0), z(2, 1), z(2, 2), v);
    }
    if (!ok) return false;
    value = v;
    return true;
  }

 private:
  bool usable_ = false;
  bool extend_ = false;
  hvInterpolationMethod method_ = hvLinearInterpolation;
  std::int32_t nb_ = 0, nt_ = 0;
  const float* B_ = nullptr;
  const float* G_ = nullptr;
  std::vector<float> scaled_;
  Axis betaAxis_, tanAxis_;
};

// --- Turns -----------------------------------------------------------------------------------------

// The cosines and sines of one system's three turns, in the order the turn
// applies them, taken with the very arguments rotation.h passes.
struct Turn {
  float c1 = 1, s1 = 0, c2 = 1, s2 = 0, c3 = 1, s3 = 0;
};

// Local to global: Rz(O) Ry(S) Rx(B), the x turn first.
inline Turn LocalToGlobalTurn(float orientation, float slope, float banking) {
  return {std::cos(banking), std::sin(banking), std::cos(slope), std::sin(slope),
          std::cos(orientation), std::sin(orientation)};
}
// Global to local: Rx(-B) Ry(-S) Rz(-O), the z turn first.
inline Turn GlobalToLocalTurn(float orientation, float slope, float banking) {
  return {std::cos(-orientation), std::sin(-orientation), std::cos(-slope), std::sin(-slope),
          std::cos(-banking), std::sin(-banking)};
}
// The turn by three zero angles: cos 0 = 1 and sin 0 = 0 exactly, as
// rotation.h computes them, here known to the compiler.
inline constexpr Turn kZeroTurn{1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
inline Turn ZeroTurn() { return kZeroTurn; }

inline Vec3f TurnX(Vec3f d, float c, float s) { return {d.x, d.y * c - d.z * s, d.y * s + d.z * c}; }
inline Vec3f TurnY(Vec3f d, float c, float s) { return {d.x * c + d.z * s, d.y, -d.x * s + d.z * c}; }
inline Vec3f TurnZ(Vec3f d, float c, float s) { return {d.x * c - d.y * s, d.x * s + d.y * c, d.z}; }

// LocalToGlobalVector with the turn's trigonometry.
inline Vec3f ApplyLocalToGlobal(Vec3f l, const Turn& t) {
  return TurnZ(TurnY(TurnX(l, t.c1, t.s1), t.c2, t.s2), t.c3, t.s3);
}
// GlobalToLocalVector with the turn's trigonometry.
inline Vec3f ApplyGlobalToLocal(Vec3f g, const Turn& t) {
  return TurnX(TurnY(TurnZ(g, t.c1, t.s1), t.c2, t.s2), t.c3, t.s3);
}

// What a point's SetPosition does to a held position: nothing unless one
// coordinate moves by at least the change tolerance.
inline void StorePosition(Vec3f& held, Vec3f next) {
  if (RealChanged(held.x, next.x) || RealChanged(held.y, next.y) || RealChanged(held.z, next.z))
    held = next;
}

inline float Length3(Vec3f v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Point3D::GetAngle_'s arc cosine: 1 or more gives 0, -1 or less gives pi.
inline float ClampedAcos(float c) {
  if (c >= 1.0f) return 0.0f;
  if (c <= -1.0f) return kPi;
  return std::acos(c);
}

// The 3-D angle at `at` between p1 and p2 (Point3D::GetAngle_, AngleXYZ).
inline float AngleXYZ(Vec3f at, Vec3f p1, Vec3f p2) {
  const Vec3f a = Sub(p1, at);
  const Vec3f b = Sub(p2, at);
  const float n = Length3(a) * Length3(b);
  if (n < 1e-6f) return 0.0f;
  return ClampedAcos((a.x * b.x + a.y * b.y + a.z * b.z) / n);
}

// The angle at `at` between p1 and p2 in the XY projection (Point3D::GetAngle_, AngleXY).
inline float AngleXY(Vec3f at, Vec3f p1, Vec3f p2) {
  const Vec3f a = Sub(p1, at);
  const Vec3f b = Sub(p2, at);
  const float n = std::sqrt(a.x * a.x + a.y * a.y) * std::sqrt(b.x * b.x + b.y * b.y);
  if (!(n > 1e-6f)) return 0.0f;
  return ClampedAcos((a.x * b.x + a.y * b.y) / n);
}

// The arc tangent of x >= 0 to double precision: Cody and Waite's
// reduction to |x| <= 0.66 and a rational of degree 4 over 5 in x^2 (the
// coefficients of the Cephes library's atan).
[[gnu::always_inline]] inline double AtanOfNonNegative(double x) {
  double base = 0;
  if (x > 2.41421356237309504880) {  // tan(3 pi / 8)
    base = 1.57079632679489661923;
    x = -1.0 / x;
  } else if (x > 0.66) {
    base = 0.78539816339744830962;
    x = (x - 1.0) / (x + 1.0);
  }
  const double z = x * x;
  const double p = (((-8.750608600031904122785E-1 * z - 1.615753718733365076637E1) * z -
                     7.500855792314704667340E1) * z - 1.228866684490136173410E2) * z -
                   6.485021904942025371773E1;
  const double q = ((((z + 2.485846490142306297962E1) * z + 1.650270098316988542046E2) * z +
                     4.328810604912902668951E2) * z + 4.853903996359136964868E2) * z +
                   1.945506571482613964425E2;
  return base + (x + x * z * p / q);
}

// atan2 of two single values, computed in double and rounded once: the
// correctly rounded angle nearly always (the C library's single atan2 is
// within an ulp of it), at a third of the library's cost. The pair loop
// takes two per pair.
[[gnu::always_inline]] inline float Atan2(float yf, float xf) {
  const double y = yf, x = xf;
  const double ay = std::fabs(y), ax = std::fabs(x);
  double a;
  if (ay <= ax)
    a = ax == 0 ? 0.0 : AtanOfNonNegative(ay / ax);
  else
    a = 1.57079632679489661923 - AtanOfNonNegative(ax / ay);
  if (x < 0) a = 3.14159265358979323846 - a;
  return static_cast<float>(std::signbit(y) ? -a : a);
}

// Point3D::GetAzimuthA_ and GetSiteA_.
[[gnu::always_inline]] inline float AzimuthA(Vec3f t) {
  const float a = Atan2(-t.y, t.x);
  return a < 0 ? a + kTwoPi : a;
}
[[gnu::always_inline]] inline float SiteA(Vec3f t, float distance) {
  const float a = Atan2(distance, t.z);
  return a < 0 ? a + kTwoPi : a;
}

}  // namespace hv::calc
