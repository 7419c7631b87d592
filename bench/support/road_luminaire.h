// The intensity table of the benchmarks' road luminaire, and the writer of
// the little-endian single values its MAT file holds.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench_support {

inline void WriteFloats(const std::string& name, const std::vector<float>& values) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) return;
  for (float v : values) {
    unsigned char b[4];
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(bits >> (8 * i));
    std::fwrite(b, 1, 4, f);
  }
  std::fclose(f);
}

// A road luminaire as a 73 x 37 table (C and gamma every 5 degrees): most
// light toward the road (C 90), peak near 65 degrees.
inline std::vector<float> RoadLuminaireTable() {
  constexpr double kPi = 3.14159265358979323846;
  std::vector<float> m{0, 73, 37, 0, 0};
  for (int c = 0; c < 73; ++c) m.push_back(static_cast<float>(c * 5 * kPi / 180));
  for (int g = 0; g < 37; ++g) m.push_back(static_cast<float>(g * 5 * kPi / 180));
  for (int c = 0; c < 73; ++c)
    for (int g = 0; g < 37; ++g) {
      const double C = c * 5 * kPi / 180, G = g * 5 * kPi / 180;
      m.push_back(static_cast<float>(
          std::max(0.0, 200 * std::cos(G) + 250 * std::exp(-std::pow((G - 1.13) / 0.3, 2)) * (1.2 + std::sin(C)))));
    }
  return m;
}

}  // namespace bench_support
