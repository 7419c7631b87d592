// The engine's position object: three coordinates and the local reference
// systems, luminaire systems, distances and angles built on them. A point tells
// its owner of every change and, when asked to, forwards its moves to it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/geometry/rotation.h"

namespace hv {

class Point3D : public Object, public Persistent {
 public:
  static std::shared_ptr<Point3D> Create();
  std::string_view ProgID() const override { return "HVCompute.Point3D"; }

  // Coordinates. A put closer than 1.1920929e-7 to the held value does nothing;
  // otherwise it stores, forwards the move when synchronised, and raises
  // Changed and Recalculate (their status is the answer).
  float x() const { return x_; }
  float y() const { return y_; }
  float z() const { return z_; }
  Status x(float value);
  Status y(float value);
  Status z(float value);

  // Asks the parent to move its other geometry by the same amounts; S_OK
  // without a parent, the parent's answer otherwise.
  Status SynchronizeInMove_(float dx, float dy, float dz) override;
  void SynchronizedInMove_(bool value) { synchronized_ = value; }

  // Adds the amounts when at least one is not negligible, with forwarding and flags.
  Status Move(float dx, float dy, float dz);
  // Adds the amounts, nothing else.
  void Move_(float dx, float dy, float dz);

  // Angle of this point seen from Origin, in (-pi, pi].
  float Orientation_(const Point3D& origin) const;
  // Turns the point about the vertical through Origin. No flag is set.
  void Orientation_(const Point3D& origin, float angle);
  // Elevation of this point seen from Origin (Orientation is not used).
  float Slope_(const Point3D& origin, float orientation) const;
  void Slope_(const Point3D& origin, float orientation, float angle);
  float Banking_(const Point3D& origin, float orientation, float slope) const;
  void Banking_(const Point3D& origin, float orientation, float slope, float angle);

  // Stores the position when a coordinate differs, with forwarding and flags.
  Status SetPosition(float x, float y, float z);
  void SetPosition_(float x, float y, float z);
  void GetPosition(float& x, float& y, float& z) const;
  Vec3f Position() const { return {x_, y_, z_}; }

  // Global coordinates to coordinates of the local system at this point
  // (relative to it), and back.
  void GlobalToLocal_(float orientation, float slope, float banking, float& x, float& y,
                      float& z) const;
  void LocalToGlobal_(float orientation, float slope, float banking, float& x, float& y,
                      float& z) const;

  // Copies through the stream; the clone has no parent and is not synchronised.
  Status CopyTo(Point3D& target);
  Result<std::shared_ptr<Point3D>> Clone();

  // Replaces Point's position by M(azimuth, inclination, rotation) (Point - this),
  // through Point's SetPosition.
  Status ChangeReferenceSystem_(float azimuth, float inclination, float rotation,
                                Point3D& point) const;

  float GetDistance_(const Point3D& point) const;
  // Horizontal distance; a null point stands for the origin.
  float GetProjectionXY_(const Point3D* point) const;
  float GetAzimuthR_(const Point3D& point) const;
  float GetSiteR_(const Point3D& point) const;
  float GetAzimuthA_() const;
  float GetSiteA_(float distance) const;
  float GetDotProduct1_(float a1, float a2, float a3, const Point3D& point) const;
  float GetDotProduct2_(const Point3D& point1, const Point3D& point2) const;
  // this - Point per axis (a null point is the origin); only the asked parts are written.
  void GetProjection_(const Point3D* point, float* dx, float* dy, float* dz) const;
  Status GlobalToLocal2_(float orientation, float slope, float banking, Point3D& point) const;
  Status LocalToGlobal2_(float orientation, float slope, float banking, Point3D& point) const;
  // Angles between (p1 - this) and (p2 - this) in the planes asked for (a null
  // pointer is not computed). E_POINTER when only AngleXY is missing.
  Status GetAngle_(const Point3D& p1, const Point3D& p2, float* angleXY, float* angleXZ,
                   float* angleYZ, float* angleXYZ) const;
  // The unit normal of the local system's x-y plane, in global coordinates.
  void NormalVector_(float orientation, float slope, float banking, float& a1, float& a2,
                     float& a3) const;
  float Side_(const Point3D& point, float a1, float a2, float a3) const;
  // Luminaire system to global: this + Rz(azimuth) Rx(inclination) Ry(rotation) (x, y, z).
  void LocalToGlobal3_(float azimuth, float rotation, float inclination, float& x, float& y,
                       float& z) const;

  // Stream: x, y, z as three 32-bit reals.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override { return 12; }

 protected:
  Point3D() = default;

 private:
  Status Moved(float dx, float dy, float dz);

  float x_ = 0, y_ = 0, z_ = 0;
  bool synchronized_ = false;
};

}  // namespace hv
