// Enumerations of the road standards and the solution search.
#pragma once

#include <cstdint>

namespace hv {

// The road-lighting standard of a standard road project, a batch or a constraint.
enum hvStandardType : std::int32_t {
  hvUndefinedStandard = 0,
  hvCIE30_2Standard = 1,
  hvBS2Standard = 2,
  hvBS3Standard = 3,
  hvBS10Standard = 4,
  hvCENStandard = 5,
  hvCIE140Standard = 6,
  hvCEN2004Standard = 7,
};

enum hvDrivingDirections : std::int32_t { hvOneDirection = 1, hvTwoDirections = 2 };

// Bit set: the quantities a standard road calculates and a constraint checks.
enum hvSTDCalculationCode : std::int32_t {
  hvSTDLuminance = 2,
  hvSTDHemiCylindric = 32,
  hvSTDHemiSpheric = 64,
  hvSTDHorizontalIlluminance = 128,
  hvSTDVerticalIlluminance = 512,
  hvSTDTI = 1024,
  hvSTDSR = 2048,
  hvSTDILE = 8192,
};

}  // namespace hv
