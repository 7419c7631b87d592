// The results computation end to end: road projects of realistic size with a
// 73 x 37 intensity table (C and gamma every 5 degrees) and a 20 x 29 r-table.
// Reported: luminaire-point contributions per second (pairs / s) of the grid
// pass for illuminance only, for luminance only and for a full road project
// with its glare observers. The argument is the number of threads: 1 and
// every core of the machine.
//
// HandLoopIlluminance is the yardstick of the illuminance pass: the same
// photometry look-up, the same angle (the engine's atan2), cosine and distance terms over flat
// arrays of points and luminaires, with nothing else around them. Its ns per
// pair against LargeGridIlluminance's on one thread is the pass's overhead.
//
//   bench_engine_calculation --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/road_luminaire.h"
#include "engine/hvcompute.h"
#include "engine/project/calc_kernels.h"
#include "engine/project/calculation.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using bench_support::WriteFloats;

// The tables, written once into the temporary folder.
struct Tables {
  std::string matrix, road;
  Tables() {
    const auto folder = std::filesystem::temp_directory_path();
    matrix = (folder / "hv_bench_road.mat").string();
    road = (folder / "hv_bench_road.typ").string();
    WriteFloats(matrix, bench_support::RoadLuminaireTable());
    const double betas[] = {0, 2, 5, 10, 15, 20, 25, 30, 35, 40, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180};
    std::vector<float> tans;
    for (int j = 0; j <= 8; ++j) tans.push_back(0.25f * static_cast<float>(j));
    for (int j = 0; j < 20; ++j) tans.push_back(2.5f + 0.5f * static_cast<float>(j));
    std::vector<float> r{20, static_cast<float>(tans.size()), 0, 0};
    for (double b : betas) r.push_back(static_cast<float>(b * kPi / 180));
    for (float t : tans) r.push_back(t);
    for (double b : betas)
      for (float t : tans)
        r.push_back(static_cast<float>(0.07 * (1 + 0.5 * std::cos(b * kPi / 180) * t) / (1 + t * t)));
    r.push_back(0.07f);
    WriteFloats(road, r);
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

// A straight road: rows of `perRow` luminaires at both kerbs of a 12 m road,
// spacing 30 m, height 10 m, overhang 1 m.
std::shared_ptr<hv::Project> Road(std::int32_t perRow) {
  hv::EngineSetting().MaxPoints(1000000).ignore();
  auto project = hv::Project::Create();
  auto configuration = *project->Configurations()->Add();
  for (int side = 0; side < 2; ++side) {
    auto row = *configuration->GroupsLuminaires()->Add();
    row->Type(hv::hvLinearGroup).ignore();
    auto fixture = *row->Fixture();
    fixture->Filename(hv::T(TheTables().matrix)).ignore();
    fixture->Flux(20).ignore();
    fixture->MF(0.8f).ignore();
    fixture->SetAngle(side == 0 ? 0 : 180, 5, 0).ignore();
    (*row->StartPoint())->SetPosition(-30.0f * static_cast<float>(perRow / 2), side == 0 ? 1 : 11, 10).ignore();
    row->Count(perRow).ignore();
    row->SpaceX(30).ignore();
  }
  return project;
}

std::shared_ptr<hv::Grid> RoadGrid(hv::Project& project, std::int32_t countX, std::int32_t countY,
                                   float y0, float width, std::int32_t codes) {
  auto grid = *project.Grids()->Add();
  grid->Type(hv::hvRectangularGrid).ignore();
  (*grid->StartPoint())->SetPosition(0.5f, y0, 0).ignore();
  grid->CountX(countX).ignore();
  grid->CountY(countY).ignore();
  grid->SpaceX(30.0f / static_cast<float>(countX)).ignore();
  grid->SpaceY(width / static_cast<float>(countY)).ignore();
  for (std::int32_t bit = 1; bit <= hv::hvHemiSpheric; bit <<= 1)
    if (codes & bit) grid->Calculation(bit, true).ignore();
  if (codes & hv::hvLuminance) {
    auto surface = *grid->RoadSurface();
    surface->Filename(hv::T(TheTables().road)).ignore();
    surface->Qo(0.07f).ignore();
    (*grid->Observer())->Mobile(true).ignore();
  }
  return grid;
}

hv::CalculationScene SceneOf(const hv::Project& project) {
  hv::CalculationScene scene;
  scene.Configurations = project.Configurations();
  scene.Grids = project.Grids();
  scene.Observers = project.Observers();
  scene.Obstructs = project.Obstructs();
  scene.Cameras = project.Cameras();
  scene.InterpolationMethod = project.InterpolationMethod();
  scene.Unit = project.Unit();
  return scene;
}

void Run(benchmark::State& state, const hv::Project& project, double pairsPerRun) {
  if (hv::WorkerThreads(static_cast<std::int32_t>(state.range(0))).failed()) {
    state.SkipWithError("thread count refused");
    return;
  }
  const hv::CalculationScene scene = SceneOf(project);
  for (auto _ : state) {
    auto end = hv::ComputeResults(scene, true, nullptr);
    if (!end.ok()) {
      state.SkipWithError("computation failed");
      break;
    }
    benchmark::DoNotOptimize(end);
  }
  state.counters["threads"] = static_cast<double>(state.range(0));
  state.counters["pairs/s"] = benchmark::Counter(pairsPerRun * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.counters["ns/pair"] = benchmark::Counter(
      pairsPerRun * static_cast<double>(state.iterations()) * 1e-9,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Threads(benchmark::internal::Benchmark* b) {
  b->Arg(1);
  const auto cores = static_cast<std::int64_t>(std::thread::hardware_concurrency());
  if (cores > 1) b->Arg(cores);
}

// 100 luminaires (two rows of 50) on a 1000-point grid (100 x 10 over one
// spacing: 30 m x 12 m), one code at a time.
void GridIlluminance(benchmark::State& state) {
  auto project = Road(50);
  RoadGrid(*project, 100, 10, 0, 12, hv::hvIlluminance);
  Run(state, *project, 100.0 * 1000);
}
BENCHMARK(GridIlluminance)->Apply(Threads)->UseRealTime()->Unit(benchmark::kMillisecond);

void GridLuminance(benchmark::State& state) {
  auto project = Road(50);
  RoadGrid(*project, 100, 10, 0, 12, hv::hvLuminance);
  Run(state, *project, 100.0 * 1000);
}
BENCHMARK(GridLuminance)->Apply(Threads)->UseRealTime()->Unit(benchmark::kMillisecond);

// A large grid: 10,000 x 10 points over ten spacings, illuminance only.
void LargeGridIlluminance(benchmark::State& state) {
  auto project = Road(50);
  auto grid = RoadGrid(*project, 10000, 10, 0, 12, hv::hvIlluminance);
  grid->SpaceX(300.0f / 10000).ignore();
  Run(state, *project, 100.0 * 100000);
}
BENCHMARK(LargeGridIlluminance)->Apply(Threads)->UseRealTime()->Unit(benchmark::kMillisecond);

// A million points under ten luminaires (two rows of five over 150 m): the
// pass whose every stage grows with the points.
void MillionPointIlluminance(benchmark::State& state) {
  auto project = Road(5);
  auto grid = RoadGrid(*project, 100000, 10, -75, 12, hv::hvIlluminance);
  grid->SpaceX(150.0f / 100000).ignore();
  Run(state, *project, 10.0 * 1000000);
}
BENCHMARK(MillionPointIlluminance)->Apply(Threads)->UseRealTime()->Unit(benchmark::kMillisecond);

// A luminaire of the hand loop: its position and aiming.
struct Lum {
  float x, y, z;
  hv::Matrix3f aim;
};

// The hand loop itself, a function of its own so that a profile (callgrind's
// --toggle-collect) can count its instructions alone.
[[gnu::noinline]] void HandPass(const std::vector<float>& px, const std::vector<float>& py,
                                const std::vector<float>& pz, const std::vector<Lum>& lums,
                                const hv::calc::IntensitySampler& sampler, std::vector<float>& sums) {
  const double flux = 20, mf = 0.8;
  for (std::size_t l = 0; l < px.size(); ++l) {
    float sum = 0;
    for (const Lum& lum : lums) {
      const float dx = px[l] - lum.x, dy = py[l] - lum.y, dz = pz[l] - lum.z;
      const float tx = lum.aim.m[0] * dx + lum.aim.m[1] * dy + lum.aim.m[2] * dz;
      const float ty = lum.aim.m[3] * dx + lum.aim.m[4] * dy + lum.aim.m[5] * dz;
      const float tz = lum.aim.m[6] * dx + lum.aim.m[7] * dy + lum.aim.m[8] * dz;
      const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (d < 0.001f) continue;
      const float r = std::sqrt(tx * tx + ty * ty);
      float azimuth = hv::calc::Atan2(-ty, tx);
      if (azimuth < 0) azimuth += hv::kTwoPi;
      const float site = hv::calc::Atan2(r, tz);
      float intensity = 0;
      if (!sampler.Sample(azimuth, site, intensity)) continue;
      const double dd = d;
      // The facet looks up: the cosine term is the height of the luminaire.
      const double e = (-dz) * (intensity * flux) * mf / (dd * dd * dd);
      if (e > 0) sum = static_cast<float>(sum + e);
    }
    sums[l] = sum;
  }
}

// The hand loop of LargeGridIlluminance's arithmetic on one thread: the
// project's points and luminaires copied into flat arrays once, outside the
// timing.
void HandLoopIlluminance(benchmark::State& state) {
  auto project = Road(50);
  auto grid = RoadGrid(*project, 10000, 10, 0, 12, hv::hvIlluminance);
  grid->SpaceX(300.0f / 10000).ignore();
  const std::int32_t points = *grid->Count();
  std::vector<float> px, py, pz;
  for (std::int32_t l = 0; l < points; ++l) {
    float x, y, z;
    if (grid->GetPosition(hv::hvGlobalSystem, l, -1, x, y, z).failed()) return;
    px.push_back(x), py.push_back(y), pz.push_back(z);
  }
  std::vector<Lum> lums;
  auto groups = (*project->Configurations()->Item(0))->GroupsLuminaires();
  for (std::int32_t j = 0; j < groups->Count(); ++j) {
    auto group = *groups->Item(j);
    for (std::int32_t b = 0; b < *group->Count(); ++b) {
      Lum lum{};
      if (group->GetPosition(hv::hvGlobalSystem, b, -1, lum.x, lum.y, lum.z).failed()) return;
      const hv::AimingAngles a = *group->GetAngleToCalculate_(b, -1);
      lum.aim = hv::PhotometricBase(a.Azimuth, a.Inclination, a.Rotation);
      lums.push_back(lum);
    }
  }
  auto matrix = hv::Matrix::Create();
  if (matrix->Filename(hv::T(TheTables().matrix)).failed() || matrix->Read().failed()) {
    state.SkipWithError("table not read");
    return;
  }
  hv::calc::IntensitySampler sampler;
  sampler.Bind(*matrix, project->InterpolationMethod());
  std::vector<float> sums(px.size());
  for (auto _ : state) {
    HandPass(px, py, pz, lums, sampler, sums);
    benchmark::DoNotOptimize(sums.data());
    benchmark::ClobberMemory();
  }
  const double pairs = static_cast<double>(px.size() * lums.size());
  state.counters["threads"] = 1;
  state.counters["pairs/s"] = benchmark::Counter(pairs * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.counters["ns/pair"] = benchmark::Counter(
      pairs * static_cast<double>(state.iterations()) * 1e-9,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(HandLoopIlluminance)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same road with luminance, illuminance, hemispherical and intensity on the
// grid and a row of four glare observers (TI, virtual luminaires up to x = 500).
void RoadProject(benchmark::State& state) {
  auto project = Road(50);
  RoadGrid(*project, 100, 10, 0, 12,
           hv::hvIlluminance | hv::hvLuminance | hv::hvHemiSpheric | hv::hvIntensity);
  for (int i = 0; i < 4; ++i) {
    auto eye = *project->Observers()->Add();
    eye->SetPosition(-60, 1.5f + 3 * static_cast<float>(i), 1.5f).ignore();
    eye->Calculation(hv::hvTI, true).ignore();
    eye->LAve(1).ignore();
  }
  Run(state, *project, 100.0 * 1000);
}
BENCHMARK(RoadProject)->Apply(Threads)->UseRealTime()->Unit(benchmark::kMillisecond);

// A road-sized standard layout: 40 luminaires, two lanes each with a 10 x 6
// luminance grid and a 10 x 5 illuminance grid, four observers.
void LaneGrids(benchmark::State& state) {
  auto project = Road(20);
  for (int lane = 0; lane < 2; ++lane) {
    RoadGrid(*project, 10, 6, 6.0f * static_cast<float>(lane), 6, hv::hvLuminance);
    RoadGrid(*project, 10, 5, 6.0f * static_cast<float>(lane), 6, hv::hvIlluminance);
  }
  for (int i = 0; i < 4; ++i) {
    auto eye = *project->Observers()->Add();
    eye->SetPosition(-60, 1.5f + 3 * static_cast<float>(i), 1.5f).ignore();
    eye->Calculation(hv::hvTI, true).ignore();
    eye->LAve(1).ignore();
  }
  Run(state, *project, 40.0 * (2 * 60 + 2 * 50));
}
BENCHMARK(LaneGrids)->Apply(Threads)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
