#include "engine/project/curves.h"

#include <cmath>
#include <new>

#include "engine/geometry/point3d.h"
#include "engine/project/levels.h"

namespace hv {

namespace {

bool Same(const Vec3f& a, float x, float y, float z) {
  return std::fabs(a.x - x) < kSamePointTolerance && std::fabs(a.y - y) < kSamePointTolerance &&
         std::fabs(a.z - z) < kSamePointTolerance;
}

float Distance(const Vec3f& a, const Vec3f& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Interior points closer than the tolerance to the point kept before them would
// make a zero-length spline interval; they go, while both ends stay so that a
// closed curve stays closed.
std::vector<Vec3f> WithoutCrowdedPoints(const std::vector<Vec3f>& points) {
  std::vector<Vec3f> kept;
  kept.reserve(points.size());
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const bool interior = i > 0 && i + 1 < n;
    if (interior && Distance(kept.back(), points[i]) < kSamePointTolerance) continue;
    if (i + 1 == n && n > 1) {
      // The last point stays; an interior point just before it that crowds it goes.
      while (kept.size() > 1 && Distance(kept.back(), points[i]) < kSamePointTolerance)
        kept.pop_back();
    }
    kept.push_back(points[i]);
  }
  return kept;
}

}  // namespace

bool AttachSegment(std::vector<Vec3f>& points, const Segment& s) {
  if (points.size() < 2) return false;
  const Vec3f first = points.front(), last = points.back();
  const Vec3f start{s.xs, s.ys, s.zs}, end{s.xe, s.ye, s.ze};
  if (Same(first, s.xs, s.ys, s.zs)) {
    points.insert(points.begin(), end);
  } else if (Same(first, s.xe, s.ye, s.ze)) {
    points.insert(points.begin(), start);
  } else if (Same(last, s.xs, s.ys, s.zs)) {
    points.push_back(end);
  } else if (Same(last, s.xe, s.ye, s.ze)) {
    points.push_back(start);
  } else {
    return false;
  }
  return true;
}

bool IsClosedPolyline(const std::vector<Vec3f>& points) {
  if (points.size() <= 2) return false;
  const Vec3f& f = points.front();
  const Vec3f& l = points.back();
  return std::fabs(f.x - l.x) < 0.001f && std::fabs(f.y - l.y) < 0.001f &&
         std::fabs(f.z - l.z) < 0.001f;
}

std::vector<Vec3f> SplinePoints(std::vector<Vec3f> points, bool closed) {
  if (points.size() <= 2) return points;
  points = WithoutCrowdedPoints(points);
  if (points.size() <= 2) return points;

  std::vector<Vec3f> q;
  const std::size_t n = points.size();
  if (closed) {
    q.reserve(n + 2);
    q.push_back(points[n - 2]);
    q.insert(q.end(), points.begin(), points.end());
    q.push_back(points[1]);
  } else {
    q = std::move(points);
  }
  const std::size_t m = q.size();

  // Parameter: the distance along the polyline.
  std::vector<float> t(m, 0.0f), h(m - 1, 0.0f);
  for (std::size_t k = 1; k < m; ++k) t[k] = t[k - 1] + Distance(q[k - 1], q[k]);
  for (std::size_t k = 0; k + 1 < m; ++k) h[k] = t[k + 1] - t[k];

  // Second derivatives of the natural spline, one coordinate at a time: a
  // tridiagonal system solved by elimination without pivoting (it is
  // diagonally dominant).
  auto secondDerivatives = [&](float Vec3f::*axis) {
    std::vector<float> M(m, 0.0f);
    if (m < 3) return M;
    std::vector<float> diag(m, 0.0f), rhs(m, 0.0f);
    for (std::size_t k = 1; k + 1 < m; ++k) {
      diag[k] = 2.0f * (h[k - 1] + h[k]);
      rhs[k] = 6.0f * ((q[k + 1].*axis - q[k].*axis) / h[k] - (q[k].*axis - q[k - 1].*axis) / h[k - 1]);
    }
    for (std::size_t k = 2; k + 1 < m; ++k) {
      const float factor = h[k - 1] / diag[k - 1];
      diag[k] -= factor * h[k - 1];
      rhs[k] -= factor * rhs[k - 1];
    }
    for (std::size_t k = m - 2; k >= 1; --k) {
      M[k] = (rhs[k] - h[k] * M[k + 1]) / diag[k];
      if (k == 1) break;
    }
    return M;
  };
  const std::vector<float> Mx = secondDerivatives(&Vec3f::x);
  const std::vector<float> My = secondDerivatives(&Vec3f::y);
  const std::vector<float> Mz = secondDerivatives(&Vec3f::z);

  std::vector<Vec3f> out;
  out.reserve(m * 6);
  const std::size_t first = closed ? 1 : 0;
  const std::size_t last = closed ? m - 3 : m - 2;  // last interval sampled
  for (std::size_t k = first; k <= last; ++k) {
    if (std::fabs(h[k]) <= 0.001f) {
      out.push_back(q[k]);
      continue;
    }
    auto coefficients = [&](float Vec3f::*axis, const std::vector<float>& M) {
      struct C {
        float c0, c1, c2, c3;
      };
      const float c0 = q[k].*axis;
      const float c1 = (q[k + 1].*axis - q[k].*axis) / h[k] - h[k] * (2.0f * M[k] + M[k + 1]) * 0.16666667f;
      const float c2 = M[k] * 0.5f;
      const float c3 = (M[k + 1] - M[k]) / (6.0f * h[k]);
      return C{c0, c1, c2, c3};
    };
    const auto cx = coefficients(&Vec3f::x, Mx);
    const auto cy = coefficients(&Vec3f::y, My);
    const auto cz = coefficients(&Vec3f::z, Mz);
    const float step = 0.2f * h[k];
    // A step lost in the parameter's rounding would never reach the interval's end.
    for (float s = t[k]; s < t[k + 1]; s += step) {
      const float u = s - t[k];
      out.push_back({cx.c0 + cx.c1 * u + cx.c2 * u * u + cx.c3 * u * u * u,
                     cy.c0 + cy.c1 * u + cy.c2 * u * u + cy.c3 * u * u * u,
                     cz.c0 + cz.c1 * u + cz.c2 * u * u + cz.c3 * u * u * u});
      if (s + step <= s) break;
    }
  }
  out.push_back(closed ? q[m - 2] : q[m - 1]);
  return out;
}

// --- Curve ---------------------------------------------------------------------------

std::shared_ptr<Curve> Curve::Create() { return MakeObject<Curve>(); }

std::shared_ptr<Curves> Curve::Parent() const {
  return std::dynamic_pointer_cast<Curves>(Object::Parent());
}

void Curve::AddFirstSegment_(const Segment& s) {
  points_.assign({Vec3f{s.xs, s.ys, s.zs}, Vec3f{s.xe, s.ye, s.ze}});
}

Result<Vec3f> Curve::At(std::int32_t index) const {
  if (index < 0 || index >= Count()) return Code::E_INVALIDARG;
  return points_[static_cast<std::size_t>(index)];
}

Result<float> Curve::x(std::int32_t index) const {
  HV_ASSIGN(const Vec3f p, At(index));
  return p.x;
}
Result<float> Curve::y(std::int32_t index) const {
  HV_ASSIGN(const Vec3f p, At(index));
  return p.y;
}
Result<float> Curve::z(std::int32_t index) const {
  HV_ASSIGN(const Vec3f p, At(index));
  return p.z;
}

Status Curve::GetPosition(std::int32_t index, float& x, float& y, float& z) const {
  HV_ASSIGN(const Vec3f p, At(index));
  x = p.x;
  y = p.y;
  z = p.z;
  return Status();
}

Result<FloatArray> Curve::Points() const {
  try {
    FloatArray a = FloatArray::TwoDimensions(3, Count());
    for (std::int32_t i = 0; i < Count(); ++i) {
      const Vec3f& p = points_[static_cast<std::size_t>(i)];
      a.at(0, i) = p.x;
      a.at(1, i) = p.y;
      a.at(2, i) = p.z;
    }
    return a;
  } catch (const std::bad_alloc&) {
    return Code::E_POINTER;  // what the array's clients have always been told
  }
}

Status Curve::GetMiddle(float& x, float& y, float& z) const {
  const std::size_t n = points_.size();
  if (n < 2) return Code::E_FAIL;
  if (n % 2 == 1) {
    const Vec3f& p = points_[(n - 1) / 2];
    x = p.x;
    y = p.y;
    z = p.z;
  } else {
    const Vec3f& a = points_[n / 2 - 1];
    const Vec3f& b = points_[n / 2];
    x = (a.x + b.x) * 0.5f;
    y = (a.y + b.y) * 0.5f;
    z = (a.z + b.z) * 0.5f;
  }
  return Status();
}

Status Curve::GetLabelPosition(float value, float& x, float& y, float& z) const {
  if (!(value >= 0.0f && value <= 1.0f)) return Code::E_INVALIDARG;
  if (points_.size() < 2) return Code::E_FAIL;
  const auto index = static_cast<std::size_t>(value * static_cast<float>(points_.size() - 1));
  const Vec3f& p = points_[index];
  x = p.x;
  y = p.y;
  z = p.z;
  return Status();
}

void Curve::ChangeReference_(const Point3D& start, float orientation, float slope, float banking) {
  for (Vec3f& p : points_) start.GlobalToLocal_(orientation, slope, banking, p.x, p.y, p.z);
}

void Curve::GenerateSplines_() {
  if (points_.size() <= 2) return;
  points_ = SplinePoints(points_, IsClosed());
}

Status Curve::AddPoint_(std::int32_t index, float x, float y, float z) {
  if (index < 0 || index > Count()) return Code::E_INVALIDARG;
  try {
    points_.insert(points_.begin() + index, Vec3f{x, y, z});
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  return Status();
}

// --- Curves ----------------------------------------------------------------------------

std::shared_ptr<Curves> Curves::Create() { return MakeObject<Curves>(); }

std::shared_ptr<Level> Curves::Parent() const {
  return std::dynamic_pointer_cast<Level>(Object::Parent());
}

bool Curves::AddSegment_(const Segment& segment) {
  for (const auto& curve : items_)
    if (curve->AddSegment_(segment)) return true;
  return false;
}

void Curves::ChangeReference_(const Point3D& start, float orientation, float slope, float banking) {
  for (const auto& curve : items_) curve->ChangeReference_(start, orientation, slope, banking);
}

void Curves::GenerateSplines_() {
  for (const auto& curve : items_) curve->GenerateSplines_();
}

}  // namespace hv
