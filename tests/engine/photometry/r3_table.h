// The CIE standard road surface R3 as published
// (tests/data/third-party/road-tables/R3.txt: r x 10^4, one row per tan gamma,
// one column per beta in degrees), written as a binary r-table file for the
// tests: betas in radians, one row per beta, r as a plain coefficient.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace hvtest {

inline std::string R3File() { return std::string(HV_TEST_DATA) + "/third-party/road-tables/R3.txt"; }

// The published average luminance coefficient Q0 of class R3.
constexpr float kR3Qo = 0.07f;

// Writes R3 into `file`; false when R3.txt is missing or not a full table.
inline bool WriteR3Table(const std::string& file) {
  std::ifstream in(R3File());
  std::vector<float> betas, tans, rows;  // rows: tan gamma j, beta i at j * betas + i
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string first;
    words >> first;
    std::vector<float>& into = first == "tan_gamma" ? betas : rows;
    if (first != "tan_gamma") tans.push_back(std::stof(first));
    for (float v; words >> v;) into.push_back(v);
  }
  if (betas.empty() || tans.empty() || rows.size() != betas.size() * tans.size()) return false;
  std::vector<float> v = {static_cast<float>(betas.size()), static_cast<float>(tans.size()), 0, 0};
  for (float b : betas) v.push_back(b * 0.017453292f);
  v.insert(v.end(), tans.begin(), tans.end());
  for (std::size_t i = 0; i < betas.size(); ++i)
    for (std::size_t j = 0; j < tans.size(); ++j) v.push_back(rows[j * betas.size() + i] / 10000.0f);
  v.push_back(kR3Qo);
  WriteBytes(file, FloatBytes(v));
  return true;
}

}  // namespace hvtest
