// Single-precision vectors and the elementary rotations every position object
// uses. Each step is rounded to single precision as it is stored, so results
// follow the order of the operations written here exactly.
#pragma once

#include <cmath>

#include "engine/core/angles.h"

namespace hv {

struct Vec3f {
  float x = 0, y = 0, z = 0;
};

inline Vec3f Sub(Vec3f a, Vec3f b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3f Add(Vec3f a, Vec3f b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// About x: (dx, dy cos a - dz sin a, dy sin a + dz cos a).
inline Vec3f RotateX(Vec3f d, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {d.x, d.y * c - d.z * s, d.y * s + d.z * c};
}
// About y: (dx cos a + dz sin a, dy, -dx sin a + dz cos a).
inline Vec3f RotateY(Vec3f d, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {d.x * c + d.z * s, d.y, -d.x * s + d.z * c};
}
// About z: (dx cos a - dy sin a, dx sin a + dy cos a, dz).
inline Vec3f RotateZ(Vec3f d, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {d.x * c - d.y * s, d.x * s + d.y * c, d.z};
}

// A local system (Orientation, Slope, Banking): local to global is
// Rz(O) Ry(S) Rx(B) L, global to local Rx(-B) Ry(-S) Rz(-O) G.
inline Vec3f LocalToGlobalVector(Vec3f l, float orientation, float slope, float banking) {
  return RotateZ(RotateY(RotateX(l, banking), slope), orientation);
}
inline Vec3f GlobalToLocalVector(Vec3f g, float orientation, float slope, float banking) {
  return RotateX(RotateY(RotateZ(g, -orientation), -slope), -banking);
}

// The rotation from the calculation frame into a luminaire's photometric frame
// (azimuth a, inclination i, rotation r), rows first. With every angle 0 it is
// diag(1, -1, -1): the luminaire looks down its own z axis.
struct Matrix3f {
  float m[9];
  Vec3f Apply(Vec3f d) const {
    return {m[0] * d.x + m[1] * d.y + m[2] * d.z, m[3] * d.x + m[4] * d.y + m[5] * d.z,
            m[6] * d.x + m[7] * d.y + m[8] * d.z};
  }
};
inline Matrix3f PhotometricBase(float a, float i, float r) {
  const float ca = std::cos(a), sa = std::sin(a);
  const float ci = std::cos(i), si = std::sin(i);
  const float cr = std::cos(r), sr = std::sin(r);
  return {{cr * ca - sr * si * sa, -cr * sa - sr * si * ca, sr * ci,
           -sa * ci, -ca * ci, -si,
           cr * si * sa + sr * ca, cr * si * ca - sr * sa, -cr * ci}};
}

}  // namespace hv
