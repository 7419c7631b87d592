// Intensity interpolation throughput on a road-lighting table of 73 C planes
// (every 5 degrees) by 37 sites (every 2.5 degrees to 90).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/hvcompute.h"

namespace {

std::shared_ptr<hv::Matrix> RoadTable() {
  hv::MatrixTable t;
  t.Symmetry = hv::hvNoSymmetry;
  for (int p = 0; p <= 72; ++p) t.azimuths.push_back(static_cast<float>(p) * 5 * 0.017453292f);
  for (int s = 0; s <= 36; ++s) t.sites.push_back(static_cast<float>(s) * 2.5f * 0.017453292f);
  for (float c : t.azimuths)
    for (float g : t.sites)
      t.intensities.push_back(200 + 150 * std::sin(g) * (1 + 0.5f * std::cos(c)) * std::cos(g));
  auto m = hv::Matrix::Create();
  m->Adopt_(std::move(t));
  return m;
}

struct Direction {
  float azimuth, site;
};

std::vector<Direction> Directions() {
  std::mt19937 random(12345);
  std::uniform_real_distribution<float> c(0, 6.2831855f), g(0, 1.5707964f);
  std::vector<Direction> d(4096);
  for (auto& x : d) x = {c(random), g(random)};
  return d;
}

void Interpolate(benchmark::State& state, hv::hvInterpolationMethod method) {
  auto m = RoadTable();
  const auto directions = Directions();
  std::size_t i = 0;
  for (auto _ : state) {
    const Direction& d = directions[i++ & 4095];
    auto v = m->IntensityByInterpolation_(method, d.azimuth, d.site, false);
    benchmark::DoNotOptimize(v);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_LinearInterpolation(benchmark::State& state) { Interpolate(state, hv::hvLinearInterpolation); }
void BM_QuadraticInterpolation(benchmark::State& state) {
  Interpolate(state, hv::hvQuadraticAndLinearInterpolation);
}

BENCHMARK(BM_LinearInterpolation);
BENCHMARK(BM_QuadraticInterpolation);

}  // namespace

BENCHMARK_MAIN();
