// The summary of a free project of 100 grids of 4 x 4 points under 5
// configurations, each grid computing illuminance, luminance, radial
// illuminance towards 2 cameras and semi-cylindrical illuminance in 2
// directions: about 20,000 lines written into one text.
#include <benchmark/benchmark.h>

#include "bench/cadview/bench_support.h"
#include "engine/hvcompute.h"
#include "varizove/results/summary.h"

namespace {

using cadview_bench::Added;
using cadview_bench::Require;

std::shared_ptr<hv::Project> LargeProject() {
  auto project = hv::Project::Create();
  for (int c = 0; c < 5; ++c) Added(project->Configurations());
  for (int c = 0; c < 2; ++c) Added(project->Cameras());
  for (int g = 0; g < 100; ++g) {
    auto grid = Added(project->Grids());
    Require(grid->Type(hv::hvRectangularGrid));
    Require(grid->SpaceX(1));
    Require(grid->SpaceY(1));
    Require(grid->CountX(4));
    Require(grid->CountY(4));
    for (std::int32_t code : {hv::hvIlluminance, hv::hvLuminance, hv::hvRadialIlluminance, hv::hvHemiCylindric})
      Require(grid->Calculation(code, true));
    Require((*grid->Directions())->Add(180));
    for (std::int32_t c = 0; c < 5; ++c)
      for (std::int32_t p = 0; p < 16; ++p) {
        const float v = static_cast<float>(1 + (p * 7 + g + c) % 13);
        Require(grid->IncreaseResult_(v, hv::hvIlluminance, c, p));
        Require(grid->IncreaseResult_(v, hv::hvLuminance, c, p));
        for (std::int32_t e = 0; e < 2; ++e) {
          Require(grid->IncreaseResult_(v, hv::hvRadialIlluminance, c, p, -1, e));
          Require(grid->IncreaseResult_(v, hv::hvHemiCylindric, c, p, -1, e));
        }
      }
  }
  return project;
}

void BM_FreeSummary(benchmark::State& state) {
  const auto project = LargeProject();
  const varizove::SummarySource source{[](std::int32_t id) { return QString::number(id); }, QStringLiteral("."),
                                       false};
  qsizetype size = 0;
  for (auto _ : state) {
    const auto summary = varizove::WriteSummary(*project, source);
    if (!summary.status.ok()) std::abort();
    size = summary.text.size();
    benchmark::DoNotOptimize(size);
  }
  state.counters["characters"] = static_cast<double>(size);
}
BENCHMARK(BM_FreeSummary)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
