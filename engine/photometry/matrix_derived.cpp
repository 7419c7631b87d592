// Quantities derived from a loaded intensity table, and the members that
// change the table in place (tilt, cut, clear, scale).
#include <cmath>

#include "engine/geometry/rotation.h"
#include "engine/photometry/interpolation.h"
#include "engine/photometry/matrix.h"
#include "engine/core/setting.h"

namespace hv {
namespace {

// Public members take and return angles in the settings' unit while the table stays in radians, so
// AngleIn belongs on each incoming angle and AngleOut on each outgoing one. Converting a value
// already in radians would shrink it by a factor of about 57.
bool InDegrees() { return EngineSetting().AngleUnit() == hvDegrees; }
float AngleIn(float v) { return InDegrees() ? v * kDegreesToRadians : v; }
float AngleOut(float v) { return InDegrees() ? v * kRadiansToDegrees : v; }

// Rounding can carry a quotient such as x / length slightly past 1, where acos yields NaN; the
// clamp keeps the angle within 0 .. pi.
float ClampedAcos(float c) { return std::acos(c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c)); }

// The bilinear intensity in the direction (C, gamma); 0 outside the lists.
bool DirectionIntensity(const MatrixTable& t, float c, float gamma, float& value) {
  // False means that no interpolation is possible: fewer than two planes or two sites, or a
  // failing kernel. A direction outside the lists is a valid answer of 0, so callers must not
  // treat it as an error.
  const std::int32_t nA = t.NumberOfAzimuths(), nS = t.NumberOfSites();
  value = 0;
  if (nA < 2 || nS < 2) return false;
  const std::int32_t ia = BracketIndex(t.azimuths.data(), nA, c);
  const std::int32_t is = BracketIndex(t.sites.data(), nS, gamma);
  if (ia < 0 || is < 0) return true;
  return BilinearInterpolation(c, t.azimuths[ia], t.azimuths[ia + 1], gamma, t.sites[is],
                               t.sites[is + 1], t.at(ia, is), t.at(ia, is + 1), t.at(ia + 1, is),
                               t.at(ia + 1, is + 1), value);
}

// A luminaire at L, its photometric frame turned by (azimuth, inclination,
// rotation), lighting a horizontal plane.
struct PlaneLighting {
  // The table is held by reference, so it must outlive this object and keep its lists unchanged
  // while points are being computed.
  const MatrixTable& table;
  Vec3f luminaire;
  Matrix3f base;

  // Illuminance per 1000 lumen at P on the plane; false when the kernel fails.
  bool Illuminance(Vec3f p, float& e) const {
    // d runs from the luminaire to the point in the frame of the plane, and v is the same ray in
    // the photometric frame. The table is looked up with v, but distance and incidence come from
    // d.
    const Vec3f d = Sub(p, luminaire);
    const Vec3f v = base.Apply(d);
    const float horizontal = std::sqrt(v.x * v.x + v.y * v.y);
    // The arc cosine covers only 0 .. pi, so the sign of v.y chooses the half turn: v = (0, 1, 0)
    // gives pi / 2 and then 3 pi / 2. Along the axis the azimuth has no meaning and stays 0.
    float c = 0;
    if (horizontal > 0.0001f) {
      c = ClampedAcos(v.x / horizontal);
      if (v.y > 0) c = kTwoPi - c;
    }
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    const float gamma = length > 0.0001f ? ClampedAcos(v.z / length) : 0.0f;
    float intensity = 0;
    if (!DirectionIntensity(table, c, gamma, intensity)) return false;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Inverse square law times the cosine of incidence, -d.z / distance, folded into one cube. For
    // d = (1, 0, -1) the cube is 2.83, so E is about 0.354 times the intensity.
    e = -d.z * intensity / (distance * distance * distance);
    // Written as a negation so that NaN also becomes 0, as when P coincides with the luminaire and
    // the quotient is 0 / 0. Points above the luminaire give a negative value and are dark too.
    if (!(e > 0)) e = 0;
    return true;
  }
};

}  // namespace

// Resamples the distribution on its own grid: each stored direction is turned by t radians about
// the x axis, and the old table is read where it lands. Results go to a separate vector because
// later cells still need the unturned values, and an error midway then leaves the table untouched.
Status Matrix::Tilted(float t) {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  const std::int32_t nA = table_.NumberOfAzimuths(), nS = table_.NumberOfSites();
  std::vector<float> tilted(table_.intensities.size(), 0.0f);
  const float lastSite = table_.sites.empty() ? 0.0f : table_.sites.back();
  for (std::int32_t p = 0; p < nA; ++p) {
    const float c = table_.azimuths[static_cast<std::size_t>(p)];
    for (std::int32_t s = 0; s < nS; ++s) {
      const float g = table_.sites[static_cast<std::size_t>(s)];
      const Vec3f d = RotateX({std::sin(g) * std::cos(c), std::sin(g) * std::sin(c), std::cos(g)}, t);
      const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
      float g2 = 0, c2 = 0;
      if (length >= 1e-6f && std::fabs(d.z / length) <= 1) g2 = std::acos(d.z / length);
      const float horizontal = std::sqrt(d.x * d.x + d.y * d.y);
      if (horizontal >= 1e-6f && std::fabs(d.x / horizontal) <= 1) c2 = std::acos(d.x / horizontal);
      if (d.y < 0) c2 = kTwoPi - c2;
      if (g2 > lastSite) continue;  // beyond the table: no light
      // With false as the last argument a direction outside the lists yields 0 instead of an
      // error, so the cell is simply dark.
      auto value = IntensityByInterpolation_(hvLinearInterpolation, c2, g2, false);
      if (!value.ok()) return Error(Code::InterpolationError);
      tilted[static_cast<std::size_t>(p) * static_cast<std::size_t>(nS) + static_cast<std::size_t>(s)] = *value;
    }
  }
  table_.intensities = std::move(tilted);
  return Status();
}

// The angle is the difference between the two stored inclinations, already in radians, hence no
// AngleIn. Neither is changed afterwards, so a second call turns the table again. The method
// argument is ignored: Tilted interpolates linearly.
Status Matrix::Tilt(hvInterpolationMethod) {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  const float t = inclinationInUse_ - inclinationInLaboratory_;
  if (std::fabs(t) < 0.00001f) return Status();
  return Tilted(t);
}

// Turns by the given angle alone, without regard to the stored inclinations. Below 0.0001 radian,
// about 0.006 degree, the table is left as it is, which spares it a needless resampling.
Status Matrix::Tilt2(hvInterpolationMethod, float value) {
  HV_TRY(RequireFinite(value));
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  const float t = AngleIn(value);
  if (std::fabs(t) < 0.0001f) return Status();
  return Tilted(t);
}

// Sites are taken as stored, so only the azimuth is interpolated, between planes ia and ia + 1.
// The method argument has no effect here.
Result<FloatArray> Matrix::IntensitiesInPlan(hvInterpolationMethod, float azimuth) const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  if (table_.NumberOfAzimuths() < 2) return Error(Code::InterpolationError);
  const float a = AngleIn(azimuth);
  const std::int32_t ia = FindBestAzimuthIndex_(a);
  if (ia < 0) return Error(Code::AzimuthOutOfLimits);
  const std::int32_t nS = table_.NumberOfSites();
  FloatArray result = FloatArray::TwoDimensions(2, nS);
  for (std::int32_t s = 0; s < nS; ++s) {
    float value = 0;
    if (!LinearInterpolation(a, table_.azimuths[ia], table_.azimuths[ia + 1], table_.at(ia, s),
                             table_.at(ia + 1, s), value))
      return Error(Code::InterpolationError);
    result.at(0, s) = AngleOut(table_.sites[static_cast<std::size_t>(s)]);
    result.at(1, s) = value;
  }
  return result;
}

namespace {
// Plane and site of the largest stored value above 0 (the first one wins).
void FindMaximum(const MatrixTable& t, std::int32_t& plane, std::int32_t& site, float& max) {
  // Starting from 0 means that a table without light leaves both indices at -1; the callers must
  // test for that before indexing, and they answer 0.
  plane = -1, site = -1, max = 0;
  for (std::int32_t p = 0; p < t.NumberOfAzimuths(); ++p)
    for (std::int32_t s = 0; s < t.NumberOfSites(); ++s)
      if (t.at(p, s) > max) max = t.at(p, s), plane = p, site = s;
}
}  // namespace

Result<float> Matrix::AzimuthForMaxIntensity() const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  std::int32_t p, s;
  float max;
  FindMaximum(table_, p, s, max);
  return p < 0 ? 0.0f : AngleOut(table_.azimuths[static_cast<std::size_t>(p)]);
}

Result<float> Matrix::SiteForMaxIntensity() const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  std::int32_t p, s;
  float max;
  FindMaximum(table_, p, s, max);
  return s < 0 ? 0.0f : AngleOut(table_.sites[static_cast<std::size_t>(s)]);
}

Result<float> Matrix::MaxIntensity() const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  std::int32_t p, s;
  float max;
  FindMaximum(table_, p, s, max);
  return max;
}

// Sums the flux falling on strips 0.1 mounting height deep and 10 wide, from a luminaire at height
// 1. Each entry is the running total up to the far edge of its strip, reaching 5.0 mounting
// heights in front and 3.0 behind.
Result<FloatArray> Matrix::UtilisationFactor(hvInterpolationMethod,
                                             hvUtilisationFactor position) const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  const bool front = position == hvInFront;
  const std::int32_t n = front ? 51 : 31;
  // The offsets make every grid point the centre of a 0.1 x 0.1 cell: x = 4.95 is the middle of 0
  // .. 9.9, and the first row at y = 0 lies 0.05 from the luminaire. For the rear side the
  // luminaire is turned by pi and the same grid serves.
  const PlaneLighting lighting{table_, {4.95f, -0.05f, 1.0f},
                               PhotometricBase(front ? 0.0f : kPi,
                                               inclinationInUse_ - inclinationInLaboratory_, 0)};
  FloatArray result = FloatArray::TwoDimensions(2, n);
  float total = 0;
  for (std::int32_t r = 1; r < n; ++r) {
    float row = 0;
    for (std::int32_t c = 0; c < 100; ++c) {
      float e = 0;
      if (!lighting.Illuminance({0.1f * static_cast<float>(c), 0.1f * static_cast<float>(r - 1), 0}, e))
        return Error(Code::InterpolationError);
      // A cell has an area of 0.01 and E is per 1000 lumen, so its share in percent is E * 0.01 /
      // 1000 * 100. An E of 50 adds 0.05 percent.
      row += e * 0.001f;
    }
    total += row;
    result.at(0, r) = 0.1f * static_cast<float>(r);
    result.at(1, r) = total;
  }
  return result;
}

// The factor multiplies rather than adds: 1.1 raises each intensity by a tenth, and 1 changes
// nothing.
Status Matrix::IncreaseIntensities(float factor) {
  HV_TRY(RequireFinite(factor));
  // A product past the largest real would leave infinities in the table:
  // refused before any value changes.
  for (float v : table_.intensities)
    if (!std::isfinite(v * factor)) return Code::E_INVALIDARG;
  for (float& v : table_.intensities) v *= factor;
  return Status();
}

Status Matrix::ChangePhotoMetricBase_(const std::array<float, 3>& ap,
                                      std::array<float, 9>& mat) const {
  // The three angles are passed on in radians, without the unit conversion that the public angle
  // arguments get elsewhere.
  const Matrix3f m = PhotometricBase(ap[0], ap[1], ap[2]);
  for (int i = 0; i < 9; ++i) mat[static_cast<std::size_t>(i)] = m.m[i];
  return Status();
}

// Only the stored sites are tried, so the answer is one of them and not a peak between two. On
// equal values the first site wins. An azimuth outside the lists reads as 0 at each site and gives
// 0, not an error.
Result<float> Matrix::SiteOfMaxIntensityForAzimuth(hvInterpolationMethod typeOfInterpolation,
                                                   float azimuth) const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  const float a = AngleIn(azimuth);
  float best = 0, bestSite = 0;
  for (float site : table_.sites) {
    HV_ASSIGN(float value, IntensityByInterpolation_(typeOfInterpolation, a, site, false));
    if (value > best) best = value, bestSite = site;
  }
  return AngleOut(bestSite);
}

Result<FloatArray> Matrix::Isolux(hvInterpolationMethod, hvIsoluxResult typeOfIsolux) const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  // The corner with the smallest x and y; the grid extends 12 in x and 8.6 in y from it. The full
  // view thus covers -6 .. 6 by -4.3 .. 4.3, and the default one starts at the luminaire's foot.
  float x0 = 0, y0 = 0;
  switch (typeOfIsolux) {
    case hvFullIsolux: x0 = -6, y0 = -4.3f; break;
    case hvAboveIsolux: x0 = -6, y0 = 0; break;
    case hvRightIsolux: x0 = 0, y0 = -4.3f; break;
    default: break;
  }
  const PlaneLighting lighting{
      table_, {0, 0, 1},
      PhotometricBase(azimuthInUse_, inclinationInUse_ - inclinationInLaboratory_, rotationInUse_)};
  constexpr std::int32_t kColumns = 121, kRows = 87;
  FloatArray result = FloatArray::TwoDimensions(4, kColumns * kRows);
  // Points run along x first. In the full view k = 125 is column 4 of row 1, hence x = -5.6 and y
  // = -4.2.
  for (std::int32_t k = 0; k < kColumns * kRows; ++k) {
    const float x = x0 + 0.1f * static_cast<float>(k % kColumns);
    const float y = y0 + 0.1f * static_cast<float>(k / kColumns);
    float e = 0;
    if (!lighting.Illuminance({x, y, 0}, e)) return Error(Code::InterpolationError);
    result.at(0, k) = x;
    result.at(1, k) = y;
    result.at(2, k) = 0;
    result.at(3, k) = e;
  }
  return result;
}

// The cut must fall on a listed site, since no new site is interpolated; a value between two sites
// or outside the list is refused with the table unchanged.
Status Matrix::CutAtSite(hvInterpolationMethod, float value) {
  HV_TRY(RequireFinite(value));
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  if (value < 0) return Code::E_INVALIDARG;
  bool offSite = true;
  const std::int32_t k = FindBestSiteIndex_(AngleIn(value), &offSite);
  if (k < 0 || offSite) return Code::E_INVALIDARG;
  const std::int32_t nA = table_.NumberOfAzimuths(), nS = table_.NumberOfSites();
  // Sites 0 to k + 1 stay, both ends of the bracket included: k = 3 keeps five.
  const std::int32_t keep = k + 2;
  std::vector<float> cut(static_cast<std::size_t>(nA) * static_cast<std::size_t>(keep));
  for (std::int32_t p = 0; p < nA; ++p)
    for (std::int32_t s = 0; s < keep; ++s)
      cut[static_cast<std::size_t>(p * keep + s)] = table_.intensities[static_cast<std::size_t>(p * nS + s)];
  // The number of sites is also the row stride of the intensities, so the repacked values and the
  // shortened list must be replaced together; changing one alone would make at() read the wrong
  // cells.
  table_.intensities = std::move(cut);
  table_.sites.resize(static_cast<std::size_t>(keep));
  return Status();
}

// Darkens the first site not below the value and those after it, while the grid keeps its size. A
// value past the last site clears nothing.
Status Matrix::ClearAtSite(float value) {
  HV_TRY(RequireFinite(value));
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  if (value < 0) return Code::E_INVALIDARG;
  // Conversion from degrees may land a hair above the stored radian value of the same site; the
  // small margin keeps that site among those cleared.
  if (InDegrees()) value = value * kDegreesToRadians - 1e-6f;
  const std::int32_t nS = table_.NumberOfSites();
  std::int32_t from = 0;
  while (from < nS && table_.sites[static_cast<std::size_t>(from)] < value) ++from;
  for (std::int32_t p = 0; p < table_.NumberOfAzimuths(); ++p)
    for (std::int32_t s = from; s < nS; ++s) table_.at(p, s) = 0;
  return Status();
}

Result<float> Matrix::Efficiency(hvInterpolationMethod, float firstPlan, float lastPlan) const {
  if (!loaded_) return Error(Code::MatrixNotLoaded);
  const std::int32_t nA = table_.NumberOfAzimuths(), nS = table_.NumberOfSites();
  if (nS < 2) return 0.0f;
  const std::vector<float>& S = table_.sites;
  // Matches a bound to a stored site within 0.0001 radian, so that rounding in the unit conversion
  // does not turn a whole zone into a partial one.
  auto siteAt = [&](float a) {
    for (std::int32_t i = 0; i < nS; ++i)
      if (std::fabs(S[static_cast<std::size_t>(i)] - a) < 0.0001f) return i;
    return -1;
  };

  // The first zone summed is k1 + 1 (zone i lies between sites i - 1 and i).
  float first = S.front();
  std::int32_t k1 = 0;
  bool firstOnSite = true;
  if (firstPlan >= 0) {
    first = AngleIn(firstPlan);
    if (first < S.front() - 0.001f) return Error(Code::FirstPlanTooSmall);
    if (const std::int32_t on = siteAt(first); on >= 0) {
      k1 = on;
    } else if (first < S.front()) {
      k1 = 0;  // within the tolerance below the first site: the first site
      first = S.front();
    } else {
      // With sites at 0, 10, 20 and 30 degrees, a bound of 12 gives k1 = 1, and the sum starts
      // with zone 2, from 10 to 20.
      k1 = FindBestSiteIndex_(first);
      firstOnSite = k1 < 0;  // above the last site: nothing to sum
      if (k1 < 0) k1 = nS - 1;
    }
  }
  // The last zone summed is k2.
  float last = S.back();
  std::int32_t k2 = nS - 1;
  bool lastOnSite = true;
  if (lastPlan >= 0) {
    last = AngleIn(lastPlan);
    if (last > S.back() + 0.001f) return Error(Code::LastPlanTooGreat);
    if (const std::int32_t on = siteAt(last); on >= 0) {
      k2 = on;
    } else if (last > S.back()) {
      last = S.back();
    } else {
      // With the same sites a last bound of 22 gives below = 2 and k2 = 3, so the zone holding the
      // bound is the last one summed.
      const std::int32_t below = FindBestSiteIndex_(last);
      k2 = below + 1;  // 0 below the first site: nothing to sum
      lastOnSite = below < 0;
    }
  }
  // Checked after both bounds are resolved to radians and defaults are filled in, so equal or
  // reversed bounds are refused whichever way they were given.
  if (first >= last) return Error(Code::FirstPlanNotBelowLast);

  const std::vector<float>& phi = table_.azimuths;
  // Each plane stands for half the gap on either side. Planes 0 and 2 pi are the same direction,
  // so the sum skips plane 0, and the last plane takes the gap up to phi[1] across the seam.
  // Planes every 90 degrees weigh 90 degrees each, and the weights total 2 pi.
  auto weight = [&](std::int32_t j) {
    if (j == nA - 1) return (kTwoPi - phi[static_cast<std::size_t>(nA - 2)] + phi[1]) / 2;
    return (phi[static_cast<std::size_t>(j + 1)] - phi[static_cast<std::size_t>(j - 1)]) / 2;
  };
  float sum = 0;
  for (std::int32_t i = k1 + 1; i <= k2; ++i) {
    const float g0 = S[static_cast<std::size_t>(i - 1)], g1 = S[static_cast<std::size_t>(i)];
    const bool partialFirst = i == k1 + 1 && !firstOnSite && i < k2;
    const bool partialLast = i == k2 && !lastOnSite && i > k1 + 1;
    float planes = 0;
    for (std::int32_t j = 1; j < nA; ++j) {
      float v;
      if (partialFirst || partialLast) {
        // The mean of the inner site's value and the value at the bound, over
        // the whole zone.
        const float bound = partialFirst ? first : last;
        float atBound = 0;
        if (!LinearInterpolation(bound, g0, g1, table_.at(j, i - 1), table_.at(j, i), atBound))
          return Error(Code::InterpolationError);
        // With 100 and 200 at the two sites and a first bound a fifth of the way up, atBound is
        // 120 and v becomes (200 + 120) / 2 = 160.
        v = (partialFirst ? table_.at(j, i) : table_.at(j, i - 1)) + atBound;
        v /= 2;
      } else {
        v = (table_.at(j, i - 1) + table_.at(j, i)) / 2;
      }
      planes += weight(j) * v;
    }
    // The first factors are the solid angle of the band between the two sites; 0.15915494 is 1 /
    // (2 pi) and turns the weighted sum over the planes into their mean.
    sum += 6.2831853f * (std::cos(g0) - std::cos(g1)) * 0.15915494f * planes;
  }
  // Flux per 1000 lumen becomes percent through 100 / 1000. A uniform 79.58 candela over the whole
  // sphere sums to 1000 lumen and gives 100.
  return 0.1f * sum;
}

}  // namespace hv
