#include "engine/geometry/point3d.h"

#include <cmath>

#include "engine/core/version.h"
#include "engine/core/types.h"

namespace hv {
namespace {

// Arc cosine clamped the way the angle members need it: 1 or more gives 0,
// -1 or less gives pi.
float ClampedAcos(float c) {
  if (c >= 1.0f) return 0.0f;
  if (c <= -1.0f) return kPi;
  return std::acos(c);
}

float Length(Vec3f v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

std::shared_ptr<Point3D> Point3D::Create() { return MakeObject<Point3D>(); }

Status Point3D::Moved(float dx, float dy, float dz) {
  // The owner decides what a forwarded move means; a refusal does not undo ours.
  if (synchronized_) SynchronizeInMove_(dx, dy, dz).ignore();
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Status Point3D::x(float value) {
  HV_TRY(RequireFinite(value));
  if (!RealChanged(x_, value)) return Status();
  const float d = value - x_;
  x_ = value;
  return Moved(d, 0, 0);
}

Status Point3D::y(float value) {
  HV_TRY(RequireFinite(value));
  if (!RealChanged(y_, value)) return Status();
  const float d = value - y_;
  y_ = value;
  return Moved(0, d, 0);
}

Status Point3D::z(float value) {
  HV_TRY(RequireFinite(value));
  if (!RealChanged(z_, value)) return Status();
  const float d = value - z_;
  z_ = value;
  return Moved(0, 0, d);
}

Status Point3D::SynchronizeInMove_(float dx, float dy, float dz) {
  Object* parent = ParentObject();
  return parent ? parent->SynchronizeInMove_(dx, dy, dz) : Status();
}

Status Point3D::Move(float dx, float dy, float dz) {
  HV_TRY(RequireFinite(dx, dy, dz));
  if (std::fabs(dx) < kChangeTolerance && std::fabs(dy) < kChangeTolerance &&
      std::fabs(dz) < kChangeTolerance)
    return Status();
  Move_(dx, dy, dz);
  return Moved(dx, dy, dz);
}

void Point3D::Move_(float dx, float dy, float dz) {
  x_ += dx;
  y_ += dy;
  z_ += dz;
}

float Point3D::Orientation_(const Point3D& origin) const {
  return std::atan2(y_ - origin.y_, x_ - origin.x_);
}

void Point3D::Orientation_(const Point3D& origin, float angle) {
  const Vec3f o = origin.Position();
  const Vec3f p = Add(o, RotateZ(Sub(Position(), o), angle));
  SetPosition_(p.x, p.y, p.z);
}

float Point3D::Slope_(const Point3D& origin, float) const {
  const float dx = x_ - origin.x_, dy = y_ - origin.y_;
  return std::atan2(z_ - origin.z_, std::sqrt(dx * dx + dy * dy));
}

void Point3D::Slope_(const Point3D& origin, float orientation, float angle) {
  const Vec3f o = origin.Position();
  const Vec3f d = RotateZ(RotateY(RotateZ(Sub(Position(), o), -orientation), angle), orientation);
  const Vec3f p = Add(o, d);
  SetPosition_(p.x, p.y, p.z);
}

float Point3D::Banking_(const Point3D& origin, float orientation, float slope) const {
  const Vec3f d = RotateZ(Sub(Position(), origin.Position()), -orientation);
  const float u = d.x, w = d.z;
  const float s = std::sin(slope), c = std::cos(slope);
  return std::atan2(u * s + w * c, u * c - w * s);
}

void Point3D::Banking_(const Point3D& origin, float orientation, float slope, float angle) {
  const Vec3f o = origin.Position();
  Vec3f d = RotateY(RotateZ(Sub(Position(), o), -orientation), -slope);
  d = RotateZ(RotateY(RotateX(d, angle), slope), orientation);
  const Vec3f p = Add(o, d);
  SetPosition_(p.x, p.y, p.z);
}

Status Point3D::SetPosition(float x, float y, float z) {
  HV_TRY(RequireFinite(x, y, z));
  if (!RealChanged(x_, x) && !RealChanged(y_, y) && !RealChanged(z_, z)) return Status();
  const float dx = x - x_, dy = y - y_, dz = z - z_;
  SetPosition_(x, y, z);
  return Moved(dx, dy, dz);
}

void Point3D::SetPosition_(float x, float y, float z) {
  x_ = x;
  y_ = y;
  z_ = z;
}

void Point3D::GetPosition(float& x, float& y, float& z) const {
  x = x_;
  y = y_;
  z = z_;
}

void Point3D::GlobalToLocal_(float orientation, float slope, float banking, float& x, float& y,
                             float& z) const {
  const Vec3f l = GlobalToLocalVector(Sub({x, y, z}, Position()), orientation, slope, banking);
  x = l.x;
  y = l.y;
  z = l.z;
}

void Point3D::LocalToGlobal_(float orientation, float slope, float banking, float& x, float& y,
                             float& z) const {
  const Vec3f g = Add(Position(), LocalToGlobalVector({x, y, z}, orientation, slope, banking));
  x = g.x;
  y = g.y;
  z = g.z;
}

Status Point3D::CopyTo(Point3D& target) { return CopyThroughStream(*this, target); }

Result<std::shared_ptr<Point3D>> Point3D::Clone() { return CloneThroughStream(*this); }

Status Point3D::ChangeReferenceSystem_(float azimuth, float inclination, float rotation,
                                       Point3D& point) const {
  const Vec3f v =
      PhotometricBase(azimuth, inclination, rotation).Apply(Sub(point.Position(), Position()));
  return point.SetPosition(v.x, v.y, v.z);
}

float Point3D::GetDistance_(const Point3D& point) const {
  return Length(Sub(Position(), point.Position()));
}

float Point3D::GetProjectionXY_(const Point3D* point) const {
  const float dx = x_ - (point ? point->x_ : 0.0f);
  const float dy = y_ - (point ? point->y_ : 0.0f);
  return std::sqrt(dx * dx + dy * dy);
}

float Point3D::GetAzimuthR_(const Point3D& point) const {
  const float h = GetProjectionXY_(&point);
  if (h < 0.0001f) return 0.0f;
  const float g = ClampedAcos((x_ - point.x_) / h);
  return y_ > kChangeTolerance ? kTwoPi - g : g;
}

float Point3D::GetSiteR_(const Point3D& point) const {
  const float d = GetDistance_(point);
  if (d < 1e-6f) return 0.0f;
  return ClampedAcos(z_ / d);
}

float Point3D::GetAzimuthA_() const {
  const float a = std::atan2(-y_, x_);
  return a < 0 ? a + kTwoPi : a;
}

float Point3D::GetSiteA_(float distance) const {
  const float a = std::atan2(distance, z_);
  return a < 0 ? a + kTwoPi : a;
}

float Point3D::GetDotProduct1_(float a1, float a2, float a3, const Point3D& point) const {
  const Vec3f d = Sub(point.Position(), Position());
  return d.x * a1 + d.y * a2 + d.z * a3;
}

float Point3D::GetDotProduct2_(const Point3D& point1, const Point3D& point2) const {
  const Vec3f d1 = Sub(point1.Position(), Position());
  const Vec3f d2 = Sub(point2.Position(), Position());
  return d1.x * d2.x + d1.y * d2.y;
}

void Point3D::GetProjection_(const Point3D* point, float* dx, float* dy, float* dz) const {
  const Vec3f o = point ? point->Position() : Vec3f{};
  if (dx) *dx = x_ - o.x;
  if (dy) *dy = y_ - o.y;
  if (dz) *dz = z_ - o.z;
}

Status Point3D::GlobalToLocal2_(float orientation, float slope, float banking,
                                Point3D& point) const {
  const Vec3f l = GlobalToLocalVector(Sub(point.Position(), Position()), orientation, slope, banking);
  return point.SetPosition(l.x, l.y, l.z);
}

Status Point3D::LocalToGlobal2_(float orientation, float slope, float banking,
                                Point3D& point) const {
  const Vec3f g =
      Add(Position(), LocalToGlobalVector(point.Position(), orientation, slope, banking));
  return point.SetPosition(g.x, g.y, g.z);
}

Status Point3D::GetAngle_(const Point3D& p1, const Point3D& p2, float* angleXY, float* angleXZ,
                          float* angleYZ, float* angleXYZ) const {
  if (!angleXY && angleXZ && angleYZ && angleXYZ) return Code::E_POINTER;
  const Vec3f a = Sub(p1.Position(), Position());
  const Vec3f b = Sub(p2.Position(), Position());
  if (angleXY) {
    *angleXY = 0;
    const float n = std::sqrt(a.x * a.x + a.y * a.y) * std::sqrt(b.x * b.x + b.y * b.y);
    if (!(n > 1e-6f)) return Status();
    *angleXY = ClampedAcos((a.x * b.x + a.y * b.y) / n);
  }
  if (angleXZ) {
    *angleXZ = 0;
    const float n = std::sqrt(a.x * a.x + a.z * a.z) * std::sqrt(b.x * b.x + b.z * b.z);
    if (n < 1e-6f) return Status();
    *angleXZ = ClampedAcos((a.x * b.x + a.z * b.z) / n);
  }
  if (angleYZ) {
    *angleYZ = 0;
    const float n = std::sqrt(a.y * a.y + a.z * a.z) * std::sqrt(b.y * b.y + b.z * b.z);
    if (n < 1e-6f) return Status();
    *angleYZ = ClampedAcos((a.y * b.y + a.z * b.z) / n);
  }
  if (angleXYZ) {
    *angleXYZ = 0;
    const float n = Length(a) * Length(b);
    if (n < 1e-6f) return Status();
    *angleXYZ = ClampedAcos((a.x * b.x + a.y * b.y + a.z * b.z) / n);
  }
  return Status();
}

void Point3D::NormalVector_(float orientation, float slope, float banking, float& a1, float& a2,
                            float& a3) const {
  float ux = 1, uy = 0, uz = 0, vx = 0, vy = 1, vz = 0;
  LocalToGlobal_(orientation, slope, banking, ux, uy, uz);
  LocalToGlobal_(orientation, slope, banking, vx, vy, vz);
  const Vec3f u = Sub({ux, uy, uz}, Position());
  const Vec3f v = Sub({vx, vy, vz}, Position());
  const Vec3f n = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const float length = Length(n);
  a1 = n.x / length;
  a2 = n.y / length;
  a3 = n.z / length;
}

float Point3D::Side_(const Point3D& point, float a1, float a2, float a3) const {
  return GetDotProduct1_(a1, a2, a3, point);
}

void Point3D::LocalToGlobal3_(float azimuth, float rotation, float inclination, float& x,
                              float& y, float& z) const {
  const Vec3f d = RotateZ(RotateX(RotateY({x, y, z}, rotation), inclination), azimuth);
  const Vec3f g = Add(Position(), d);
  x = g.x;
  y = g.y;
  z = g.z;
}

Status Point3D::Load(InStream& in) {
  HV_TRY(ReadFloat(in, x_));
  HV_TRY(ReadFloat(in, y_));
  return ReadFloat(in, z_);
}

Status Point3D::Save(OutStream& out, bool) {
  HV_TRY(WriteFloat(out, x_));
  HV_TRY(WriteFloat(out, y_));
  return WriteFloat(out, z_);
}

}  // namespace hv
