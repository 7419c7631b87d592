// The requirements of the EN 13201-2 lighting classes, in one plain table that
// both the CEN assistant's requirement panels and the generator of the
// delivered constraint file read, so the two can never disagree. Values are
// written with a decimal point in the unit of the published table (L in cd/m2,
// E in lx, TI in percent, SR and the uniformities as ratios); an empty cell is
// a requirement the class does not have. No Qt: the engine's tools include it.
#pragma once

#include <array>
#include <cstddef>

namespace hv::cen {

struct ClassRequirements {
  const char* name;                  // "ME3a", exactly as the assistant names the class
  std::array<const char*, 6> cells;  // the family's columns in order; unused ones are empty
};

// ME: L, Uo, Ul, TI, SR.
inline constexpr std::array<ClassRequirements, 9> kMEClasses = {{
    {"ME1", {"2.0", "0.4", "0.7", "10", "0.5", ""}},
    {"ME2", {"1.5", "0.4", "0.7", "10", "0.5", ""}},
    {"ME3a", {"1.0", "0.4", "0.7", "15", "0.5", ""}},
    {"ME3b", {"1.0", "0.4", "0.6", "15", "0.5", ""}},
    {"ME3c", {"1.0", "0.4", "0.5", "15", "0.5", ""}},
    {"ME4a", {"0.75", "0.4", "0.6", "15", "0.5", ""}},
    {"ME4b", {"0.75", "0.4", "0.5", "15", "0.5", ""}},
    {"ME5", {"0.5", "0.35", "0.4", "15", "0.5", ""}},
    {"ME6", {"0.3", "0.35", "0.4", "15", "", ""}},
}};
inline constexpr std::size_t kMEColumns = 5;

// MEW: L, Uo and Ul of the dry road, Uo of the wet road, TI, SR.
inline constexpr std::array<ClassRequirements, 5> kMEWClasses = {{
    {"MEW1", {"2.0", "0.4", "0.6", "0.15", "10", "0.5"}},
    {"MEW2", {"1.5", "0.4", "0.6", "0.15", "10", "0.5"}},
    {"MEW3", {"1.0", "0.4", "0.6", "0.15", "15", "0.5"}},
    {"MEW4", {"0.75", "0.4", "", "0.15", "15", "0.5"}},
    {"MEW5", {"0.5", "0.4", "", "0.15", "15", "0.5"}},
}};
inline constexpr std::size_t kMEWColumns = 6;

// CE: average horizontal illuminance, its uniformity Uo.
inline constexpr std::array<ClassRequirements, 6> kCEClasses = {{
    {"CE0", {"50", "0.4", "", "", "", ""}},
    {"CE1", {"30", "0.4", "", "", "", ""}},
    {"CE2", {"20", "0.4", "", "", "", ""}},
    {"CE3", {"15", "0.4", "", "", "", ""}},
    {"CE4", {"10", "0.4", "", "", "", ""}},
    {"CE5", {"7.5", "0.4", "", "", "", ""}},
}};
inline constexpr std::size_t kCEColumns = 2;

// S: average and minimum horizontal illuminance. S7 has no determined performance.
inline constexpr std::array<ClassRequirements, 7> kSClasses = {{
    {"S1", {"15", "5", "", "", "", ""}},
    {"S2", {"10", "3", "", "", "", ""}},
    {"S3", {"7.5", "1.5", "", "", "", ""}},
    {"S4", {"5", "1", "", "", "", ""}},
    {"S5", {"3", "0.6", "", "", "", ""}},
    {"S6", {"2", "0.6", "", "", "", ""}},
    {"S7", {"", "", "", "", "", ""}},
}};
inline constexpr std::size_t kSColumns = 2;

}  // namespace hv::cen
