/*
 * Builds the matrices and boxes behind the drawing's geometry, as pure functions with no shared
 * state. A normal becomes a Frame in ArbitraryAxis, Transform::Basis turns a Frame into a matrix,
 * and the two products fold such maps together, ending in a projection to pixels if wanted. The
 * matrices leave out their constant last row (0, 0, 0, 1), so both products add the left side's
 * translation separately in column 3.
 */
#include "platform/cad/math3d.h"

#include <algorithm>

namespace hv::cad {

Vec3 Normalized(Vec3 a) {
  const double len = Length(a);
  if (!(len > 0) || !std::isfinite(len)) return a;
  return a * (1.0 / len);
}

bool UsableNormal(Vec3 n) {
  const double len = Length(n);
  return len > 0 && std::isfinite(len);
}

void Box3::Add(const Box3& b) {
  if (b.IsEmpty()) return;
  Add(b.min);
  Add(b.max);
}

std::array<Vec3, 8> Box3::Corners() const {
  return {{{min.x, min.y, min.z},
           {max.x, min.y, min.z},
           {max.x, max.y, min.z},
           {min.x, max.y, min.z},
           {min.x, min.y, max.z},
           {max.x, min.y, max.z},
           {max.x, max.y, max.z},
           {min.x, max.y, max.z}}};
}

Frame ArbitraryAxis(Vec3 normal) {
  // An unusable normal gives the default Frame, the world axes.
  if (!UsableNormal(normal)) return {};
  const Vec3 n = Normalized(normal);
  // Below this the normal is taken as close to the world z axis, and the
  // entity's x axis comes from the world y axis instead.
  constexpr double kNearZ = 1.0 / 64.0;
  // Crossing with world z would shrink towards zero as n nears z, hence the switch to y. A normal
  // (0, 0, -1) gives x = (-1, 0, 0) and y = (0, 1, 0), a frame seen from below.
  const Vec3 ax = (std::abs(n.x) < kNearZ && std::abs(n.y) < kNearZ)
                      ? Normalized(Cross(Vec3{0, 1, 0}, n))
                      : Normalized(Cross(Vec3{0, 0, 1}, n));
  return {ax, Normalized(Cross(n, ax)), n};
}

Vec3 Transform::Apply(Vec3 p) const {
  return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
          m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
          m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Transform operator*(const Transform& a, const Transform& b) {
  Transform r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      double v = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
      if (j == 3) v += a.m[i][3];
      r.m[i][j] = v;
    }
  }
  return r;
}

Transform Transform::Translation(Vec3 t) {
  Transform r;
  r.m[0][3] = t.x;
  r.m[1][3] = t.y;
  r.m[2][3] = t.z;
  return r;
}

Transform Transform::Scaling(Vec3 s) {
  Transform r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

Transform Transform::RotationZ(double radians) {
  Transform r;
  const double c = std::cos(radians), s = std::sin(radians);
  r.m[0][0] = c;
  r.m[0][1] = -s;
  r.m[1][0] = s;
  r.m[1][1] = c;
  return r;
}

Transform Transform::Basis(const Frame& f) {
  Transform r;
  const Vec3 axes[3] = {f.x, f.y, f.z};
  for (int j = 0; j < 3; ++j) {
    r.m[0][j] = axes[j].x;
    r.m[1][j] = axes[j].y;
    r.m[2][j] = axes[j].z;
  }
  return r;
}

Box3 TransformBox(const Transform& t, const Box3& b) {
  Box3 r;
  if (b.IsEmpty()) return r;
  // A turn can make any corner the extreme one, so all eight count. A unit square turned 45
  // degrees gets a box about 1.414 wide.
  for (const Vec3& c : b.Corners()) r.Add(t.Apply(c));
  return r;
}

// Leaves out column 3, since a direction or difference must not move with the origin.
Vec2 Projection::ApplyVector(Vec3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z};
}

Projection operator*(const Projection& p, const Transform& t) {
  Projection r;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 4; ++j) {
      double v = p.m[i][0] * t.m[0][j] + p.m[i][1] * t.m[1][j] + p.m[i][2] * t.m[2][j];
      if (j == 3) v += p.m[i][3];
      r.m[i][j] = v;
    }
  }
  return r;
}

Projection Projection::Top(double left, double top, double scale) {
  Projection r;
  // With left 10, top 50 and scale 2, world (15, 40) lands on pixel (30 - 20, -80 + 100) = (10,
  // 20).
  r.m = {{{scale, 0, 0, -left * scale}, {0, -scale, 0, top * scale}}};
  return r;
}

}  // namespace hv::cad
