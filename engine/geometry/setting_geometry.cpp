// The settings' members that compute with positions: aiming, local and global
// coordinates, distances. They live with the geometry they use, so that the
// settings themselves need nothing above the engine's core.
#include <cmath>

#include "engine/core/setting.h"
#include "engine/geometry/point3d.h"
#include "engine/geometry/rotation.h"

namespace hv {

Result<TargetPoint> Setting::EvaluateTarget(float xStart, float yStart, float zStart,
                                            float orientation, float slope, float banking,
                                            float azimuth, float rotation, float inclination,
                                            hvTargetPlan targetPlan, float targetPosition) const {
  if (targetPlan < xPlan || targetPlan > zPlan) return Code::E_INVALIDARG;
  orientation = AngleIn_(orientation);
  slope = AngleIn_(slope);
  banking = AngleIn_(banking);
  azimuth = AngleIn_(azimuth);
  rotation = AngleIn_(rotation);
  inclination = AngleIn_(inclination);

  // A point 100 units along the aiming axis: through the luminaire system, back
  // relative to the start, then through the start's local system.
  const Vec3f start = {xStart, yStart, zStart};
  const Vec3f aimed =
      Add(start, RotateZ(RotateX(RotateY({0, 0, -100}, -rotation), inclination), -azimuth));
  const Vec3f relative = GlobalToLocalVector(Sub(aimed, start), 0, 0, 0);
  const auto [ax, ay, az] = Add(start, LocalToGlobalVector(relative, orientation, slope, banking));

  const float s[3] = {xStart, yStart, zStart};
  const float a[3] = {ax, ay, az};
  TargetPoint result;
  float e = 1;
  const float along = a[targetPlan] - s[targetPlan];
  if (std::fabs(along) < 0.0001f) {
    result.Infinite = true;
  } else {
    e = (targetPosition - s[targetPlan]) / along;
    if (e < 0) result.Undefined = true;
  }
  result.x = xStart + e * (ax - xStart);
  result.y = yStart + e * (ay - yStart);
  result.z = zStart + e * (az - zStart);
  return result;
}

void Setting::LocalToGlobal(float xOrigin, float yOrigin, float zOrigin, float orientation,
                            float slope, float banking, float& x, float& y, float& z) const {
  const Vec3f g = LocalToGlobalVector({x, y, z}, AngleIn_(orientation), AngleIn_(slope),
                                      AngleIn_(banking));
  x = g.x + xOrigin;
  y = g.y + yOrigin;
  z = g.z + zOrigin;
}

void Setting::GlobalToLocal(float xOrigin, float yOrigin, float zOrigin, float orientation,
                            float slope, float banking, float& x, float& y, float& z) const {
  const Vec3f l = GlobalToLocalVector({x - xOrigin, y - yOrigin, z - zOrigin},
                                      AngleIn_(orientation), AngleIn_(slope), AngleIn_(banking));
  x = l.x;
  y = l.y;
  z = l.z;
}

AimingAngles Setting::EvaluateOrientation(float xStart, float yStart, float zStart,
                                          float orientation, float slope, float banking,
                                          float xTarget, float yTarget, float zTarget) const {
  orientation = AngleIn_(orientation);
  slope = AngleIn_(slope);
  banking = AngleIn_(banking);
  const Vec3f start = {xStart, yStart, 0};
  const Vec3f local =
      GlobalToLocalVector(Sub({xTarget, yTarget, zTarget}, start), orientation, slope, banking);
  const auto [tx, ty, tz] = Add(start, LocalToGlobalVector(local, 0, 0, 0));

  AimingAngles result;
  result.Azimuth = std::atan2(tx - xStart, ty - yStart);
  const float dx = tx - xStart, dy = ty - yStart;
  result.Inclination = std::atan2(std::sqrt(dx * dx + dy * dy), zStart - tz);
  if (result.Azimuth < 0) result.Azimuth += kTwoPi;
  if (result.Inclination < 0) result.Inclination += kTwoPi;
  result.Azimuth = AngleOut_(result.Azimuth);
  result.Inclination = AngleOut_(result.Inclination);
  return result;
}

float Setting::GetDistance(const Point3D& begin, const Point3D& end) const {
  return begin.GetDistance_(end);
}

}  // namespace hv
