// Points, boxes, affine transforms and parallel projections of the drawing, and
// the arbitrary-axis rule by which a planar entity takes its coordinate system
// from its normal (the rule DXF uses, so that files keep the same frames).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace hv::cad {

struct Vec3 {
  double x = 0, y = 0, z = 0;

  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vec3 operator*(double s, Vec3 a) { return a * s; }
  friend constexpr bool operator==(const Vec3&, const Vec3&) = default;
};

struct Vec2 {
  double x = 0, y = 0;
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
};

constexpr double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline bool IsFinite(Vec3 a) {
  return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z);
}
// The unit vector along a; the zero vector (or a non-finite one) stays as it is.
Vec3 Normalized(Vec3 a);
// True when n is finite and not zero, so that it gives a direction.
bool UsableNormal(Vec3 n);

// An axis-aligned box, empty until a point is added. Points that are not
// finite are never added, so a box stays finite whatever it is fed.
struct Box3 {
  static constexpr double kInf = std::numeric_limits<double>::infinity();
  Vec3 min{kInf, kInf, kInf};
  Vec3 max{-kInf, -kInf, -kInf};

  bool IsEmpty() const { return min.x > max.x; }
  // Inline: the extents of a grid take each of its points.
  void Add(Vec3 p) {
    if (!IsFinite(p)) return;
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  void Add(const Box3& b);
  std::array<Vec3, 8> Corners() const;
  friend bool operator==(const Box3&, const Box3&) = default;
};

// The axes of a planar entity's coordinate system: x and y in its plane, z its normal.
struct Frame {
  Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
};
// DXF's arbitrary-axis rule for a normal of any non-zero length.
Frame ArbitraryAxis(Vec3 normal);

// p' = m (p, 1): an affine map of 3D space.
struct Transform {
  std::array<std::array<double, 4>, 3> m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};

  Vec3 Apply(Vec3 p) const;
  // a * b applies b first.
  friend Transform operator*(const Transform& a, const Transform& b);

  static Transform Translation(Vec3 t);
  static Transform Scaling(Vec3 s);
  static Transform RotationZ(double radians);
  // Maps the local x, y, z axes onto the frame's axes.
  static Transform Basis(const Frame& f);
};
// The box around the transformed corners of b.
Box3 TransformBox(const Transform& t, const Box3& b);

// A parallel projection of the world onto the pixels of a view: pixel = m (p, 1).
struct Projection {
  std::array<std::array<double, 4>, 2> m{{{1, 0, 0, 0}, {0, 1, 0, 0}}};

  // Inline: the painter projects every point of a grid through it.
  Vec2 Apply(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3]};
  }
  Vec2 ApplyVector(Vec3 v) const;
  // The projection of points given in the coordinates that t maps to the world.
  friend Projection operator*(const Projection& p, const Transform& t);

  // The plain top view: world (left, top) at pixel (0, 0), `scale` pixels per
  // unit, pixel y growing downwards as on a screen.
  static Projection Top(double left, double top, double scale);
};

// The pixels a box covers under a projection: the centre and the half sizes
// of the smallest rectangle around its projected corners.
struct PixelBox {
  Vec2 centre, half;
};
// Inline: the hit test and the painter ask it for every entity.
inline PixelBox ProjectBox(const Box3& box, const Projection& p) {
  const Vec3 half = (box.max - box.min) * 0.5;
  const auto reach = [&](const auto& row) {
    return std::abs(row[0]) * half.x + std::abs(row[1]) * half.y + std::abs(row[2]) * half.z;
  };
  return {p.Apply(box.min + half), {reach(p.m[0]), reach(p.m[1])}};
}
// Whether a box, projected, comes within `tolerance` pixels of the pixel; an
// empty box (nothing drawn) never does.
inline bool NearPixel(const Box3& box, const Projection& projection, Vec2 pixel, double tolerance) {
  if (box.IsEmpty()) return false;
  const PixelBox b = ProjectBox(box, projection);
  return std::abs(pixel.x - b.centre.x) <= b.half.x + tolerance &&
         std::abs(pixel.y - b.centre.y) <= b.half.y + tolerance;
}

}  // namespace hv::cad
