// The engine's process-wide settings. Every Setting object reads and writes the
// same values; creating one puts the precisions and the file extensions back to
// their defaults (and changes nothing else).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/types.h"
#include "engine/core/setting_types.h"

namespace hv {

class Point3D;

// The whole settings state of the process. Exposed so that a test can keep and
// restore it; engine code goes through Setting.
struct SettingState {
  static constexpr int kFormats = 9;     // hvROADFormat .. hvCIEFormat
  static constexpr int kPrecisions = 11;  // hvPrecisionIL .. hvPrecisionPE

  hvAngleUnit angleUnit = hvDegrees;
  hvInterpolationMethod interpolationMethod = hvLinearInterpolation;
  bool notify = true;
  std::array<Text, kFormats> matrixPath{};
  hvUnit unit = hvMeter;
  float distanceLimit = 500.0f;
  float viewingAngle = 0.017453292f;        // radians: 1 degree
  float vlLimit = 2.0f;
  float apertureLimit = 20.0f * 0.017453292f;  // radians: 20 degrees
  std::array<Text, kFormats> matrixExtension{};
  hvTIMethod tiMethod = hvTervail;
  bool mobileObserver = false;
  hvDriving drivingByDefault = hvLeftDriving;
  std::int32_t countLuminairesBefore = 4;
  std::int32_t maxPoints = 10000;
  bool extendRTable = false;
  Text tempFilename;
  Text lastFileError;
  std::array<std::int32_t, kPrecisions> precision{};
  hvSRMethod srMethod = hvSRAve;
};

// Where an aiming axis meets a coordinate plane.
struct TargetPoint {
  float x = 0, y = 0, z = 0;
  bool Infinite = false;   // the axis runs parallel to the plane
  bool Undefined = false;  // the plane lies behind the luminaire
};

// The aiming angles that point a luminaire at a target.
struct AimingAngles {
  float Azimuth = 0, Rotation = 0, Inclination = 0;
};

class Setting : public Object {
 public:
  // A client's handle: resets the precisions and extensions of the process.
  static std::shared_ptr<Setting> Create();
  std::string_view ProgID() const override { return "HVCompute.Setting"; }

  hvAngleUnit AngleUnit() const;
  Status AngleUnit(hvAngleUnit value);
  hvInterpolationMethod InterpolationMethod() const;
  Status InterpolationMethod(hvInterpolationMethod value);  // 0 refused
  bool Notify() const;
  Status Notify(bool value);
  // Folder of a photometric format (0..8); a non-empty folder gets a final "/"
  // unless it ends with "/" or "\".
  Result<Text> MatrixPath(hvMatrixFormat format) const;
  Status MatrixPath(hvMatrixFormat format, Text value);
  hvUnit Unit() const;
  Status Unit(hvUnit value);
  // The real settings refuse a NaN or an infinity with E_INVALIDARG, as every setter does.
  float DistanceLimit() const;
  Status DistanceLimit(float value);  // negative refused
  // In the angle unit.
  float ViewingAngle() const;
  Status ViewingAngle(float value);
  float VLLimit() const;
  Status VLLimit(float value);  // outside 0..100 refused
  float ViewingAngle_() const;  // radians
  float ApertureLimit() const;
  Status ApertureLimit(float value);  // negative (after conversion) refused
  float ApertureLimit_() const;       // radians
  Result<Text> MatrixExtension(hvMatrixFormat format) const;
  Status MatrixExtension(hvMatrixFormat format, Text value);
  hvTIMethod TIMethod() const;
  Status TIMethod(hvTIMethod value);
  bool MobileObserver() const;
  Status MobileObserver(bool value);
  std::int32_t MaxLanes() const { return 8; }
  hvDriving DrivingByDefault() const;
  Status DrivingByDefault(hvDriving value);
  std::int32_t CountLuminairesBefore() const;
  Status CountLuminairesBefore(std::int32_t value);  // negative refused
  // The point where a luminaire's aiming axis meets the plane x, y or z =
  // TargetPosition (angles in the angle unit). E_INVALIDARG for a plan outside 0..2.
  Result<TargetPoint> EvaluateTarget(float xStart, float yStart, float zStart, float orientation,
                                     float slope, float banking, float azimuth, float rotation,
                                     float inclination, hvTargetPlan targetPlan,
                                     float targetPosition) const;
  std::int32_t MaxPoints() const;
  Status MaxPoints(std::int32_t value);  // 0 and negative refused
  bool ExtendRTable() const;
  Status ExtendRTable(bool value);
  // Angle of (x, y) from +x, counter-clockwise, in [0, 2 pi), in the angle unit.
  float Atan(float x, float y) const;
  Result<bool> PathManagement() const { return Code::E_NOTIMPL; }
  Status PathManagement(bool) { return Code::E_NOTIMPL; }
  // Local coordinates of a system (origin, Orientation, Slope, Banking in the
  // angle unit) to global ones, and the exact inverse (relative to the origin).
  void LocalToGlobal(float xOrigin, float yOrigin, float zOrigin, float orientation, float slope,
                     float banking, float& x, float& y, float& z) const;
  void GlobalToLocal(float xOrigin, float yOrigin, float zOrigin, float orientation, float slope,
                     float banking, float& x, float& y, float& z) const;
  Text TempFilename() const;
  Status TempFilename(Text value);
  AimingAngles EvaluateOrientation(float xStart, float yStart, float zStart, float orientation,
                                   float slope, float banking, float xTarget, float yTarget,
                                   float zTarget) const;
  // The bare name of Filename, or Matrix when Filename is empty.
  Text GetMatrix_(hvMatrixFormat format, const Text& matrix, const Text& filename) const;
  // Folder + Matrix + extension of the format, or Filename when Matrix is empty.
  Result<Text> GetFilename_(hvMatrixFormat format, const Text& matrix, const Text& filename) const;
  Status LastFileError_(Text value);
  Text LastFileError() const;
  // Rounds Value to Precision(Code) decimals the way "%.*f" writes it.
  Status Round(float& value, hvPrecisionCode code) const;
  Result<std::int32_t> Precision(hvPrecisionCode code) const;
  Status Precision(hvPrecisionCode code, std::int32_t value);  // outside 0..5 refused
  Result<Text> PrecisionText(hvPrecisionCode code) const;
  hvSRMethod SRMethod() const;
  Status SRMethod(hvSRMethod value);
  float GetDistance(const Point3D& begin, const Point3D& end) const;

  // An angle in the angle unit in radians, and a radian angle in the unit.
  float AngleIn_(float value) const;
  float AngleOut_(float value) const;

  // The whole state, for tests that must leave the process as they found it.
  static SettingState SaveState_();
  static void RestoreState_(SettingState state);

 protected:
  // Construction of any Setting puts the precisions and extensions to their defaults.
  Setting();
  struct NoReset {};
  explicit Setting(NoReset) {}

  friend Setting& EngineSetting();
};

// The library's own Setting object, through which the engine's classes read the
// settings. It exists from the first use on and resets nothing when it is made.
Setting& EngineSetting();

}  // namespace hv
