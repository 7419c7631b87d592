// Small intensity tables for the matrix tests, built from angles in degrees.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/hvcompute.h"

namespace hvtest {

inline float Rad(float degrees) { return degrees * 0.017453292f; }

// Angles from `from` to `to` by `step` degrees, in radians.
inline std::vector<float> Steps(float from, float to, float step) {
  std::vector<float> v;
  for (int i = 0; from + static_cast<float>(i) * step <= to + 1e-3f; ++i)
    v.push_back(Rad(from + static_cast<float>(i) * step));
  return v;
}

// A table whose intensity at (plane p, site s) is value(p, s).
inline hv::MatrixTable MakeTable(std::vector<float> azimuths, std::vector<float> sites,
                                 const std::function<float(int, int)>& value,
                                 std::int32_t symmetry = hv::hvNoSymmetry) {
  hv::MatrixTable t;
  t.Symmetry = symmetry;
  t.azimuths = std::move(azimuths);
  t.sites = std::move(sites);
  for (int p = 0; p < t.NumberOfAzimuths(); ++p)
    for (int s = 0; s < t.NumberOfSites(); ++s) t.intensities.push_back(value(p, s));
  return t;
}

inline std::shared_ptr<hv::Matrix> LoadedMatrix(hv::MatrixTable table) {
  auto m = hv::Matrix::Create();
  m->Adopt_(std::move(table));
  return m;
}

}  // namespace hvtest
