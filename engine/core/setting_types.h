// Enumerations of the settings: units, methods, precisions, the photometric
// file formats whose folders and extensions they keep, and target planes.
#pragma once

#include <cstdint>

namespace hv {

enum hvAngleUnit : std::int32_t { hvDegrees = 1, hvRadians = 2 };

// hvDefaultInterpolation is not a storable setting: the InterpolationMethod setter refuses 0, and
// a fresh state starts with hvLinearInterpolation.
enum hvInterpolationMethod : std::int32_t {
  hvDefaultInterpolation = 0,
  hvLinearInterpolation = 1,
  hvQuadraticAndLinearInterpolation = 2,
};

enum hvUnit : std::int32_t { hvMeter = 0, hvFeet = 1 };

enum hvTIMethod : std::int32_t { hvBritishStandard = 0, hvTervail = 1 };

enum hvDriving : std::int32_t { hvLeftDriving = 0, hvRightDriving = 1 };

enum hvSRMethod : std::int32_t { hvSRMin = 1, hvSRAve = 2 };

// The codes run without gaps from 0 to 10, matching the 11 slots of SettingState::precision; a new
// code needs kPrecisions raised with it.
enum hvPrecisionCode : std::int32_t {
  hvPrecisionIL = 0,
  hvPrecisionLU = 1,
  hvPrecisionIN = 2,
  hvPrecisionRAD = 3,
  hvPrecisionHS = 4,
  hvPrecisionHC = 5,
  hvPrecisionTI = 6,
  hvPrecisionGR = 7,
  hvPrecisionVL = 8,
  hvPrecisionSR = 9,
  hvPrecisionPE = 10,
};

enum hvMatrixFormat : std::int32_t {
  hvROADFormat = 0,
  hvMATFormat = 1,
  hvINRFormat = 2,
  hvIESFormat = 3,
  hvCENFormat = 4,
  hvCIBFormat = 5,
  hvEULUMDATFormat = 6,
  hvPHILLUMFormat = 7,
  hvCIEFormat = 8,
  // Lies past the folder and extension arrays, whose kFormats = 9 slots cover formats 0 to 8.
  hvCDFFormat = 9,
};

enum hvTargetPlan : std::int32_t { xPlan = 0, yPlan = 1, zPlan = 2 };

}  // namespace hv
