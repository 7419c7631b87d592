// Enumerations of the intensity matrix (the settings' own, the file formats
// among them, are in engine/core/setting_types.h).
#pragma once

#include <cstdint>

#include "engine/core/setting_types.h"

namespace hv {

enum hvSymmetry : std::int32_t {
  hvNoSymmetry = 0,
  hvOneSymmetry90_270 = 1,
  hvTwoSymmetry = 2,
  hvOneSymmetry0_180 = 3,
  hvCircularSymmetry = 9,
};

enum hvUtilisationFactor : std::int32_t { hvInFront = 0, hvBehind = 1 };

enum hvIsoluxResult : std::int32_t {
  hvFullIsolux = 0,
  hvAboveIsolux = 1,
  hvRightIsolux = 2,
  hvQuarterIsolux = 3,
};

enum hvIESVersion : std::int32_t { hvLM631995 = 0, hvBeforeLM631995 = 1 };
enum hvLDTVersion : std::int32_t { hvV1 = 0, hvV2 = 1 };

}  // namespace hv
