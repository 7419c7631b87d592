// Entering the CAD-result mode on a project of 10 grids of 1,000 points, 4
// quantities and 2 configurations: every value block and iso-curve block is
// made, on hidden layers, in a fresh drawing each time.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/cadview/bench_support.h"
#include "engine/hvcompute.h"
#include "platform/cad/control.h"
#include "varizove/cadview/cad_link.h"
#include "varizove/cadview/cad_link_host.h"

namespace {

using cadview_bench::Added;
using cadview_bench::Require;

// Answers the link's questions with fixed values: every node counts as checked, so no result is
// left out for being unchecked. Session hands out a reference to the member, so the host must
// outlive the link that points to it.
class Host final : public varizove::CADLinkHost {
 public:
  explicit Host(std::shared_ptr<hv::Project> project) : session_(std::move(project)) { session_.Mode(4); }
  bool PickMode() const override { return false; }
  const mdlGlobal::ProjectSession& Session() const override { return session_; }
  bool IsNodeChecked(const QString&) const override { return true; }
  bool Smoothing() const override { return false; }

 private:
  mdlGlobal::ProjectSession session_;
};

constexpr std::int32_t kCodes[] = {hv::hvIlluminance, hv::hvIntensity, hv::hvHemiSpheric,
                                   hv::hvHemiCylindric};

// The configurations are added first because the results below are addressed by their indexes, 0
// and 1. Each grid gets its quantities switched on, then each configuration's results are reset
// before values go in.
std::shared_ptr<hv::Project> ResultProject() {
  auto project = hv::Project::Create();
  for (int c = 0; c < 2; ++c) Added(project->Configurations());
  for (int g = 0; g < 10; ++g) {
    auto grid = Added(project->Grids());
    Require(grid->Type(hv::hvRectangularGrid));
    Require((*grid->StartPoint())->SetPosition(0, 30.0f * static_cast<float>(g), 0));
    Require(grid->SpaceX(1));
    Require(grid->SpaceY(1));
    Require(grid->CountX(40));
    Require(grid->CountY(25));
    for (std::int32_t code : kCodes) Require(grid->Calculation(code, true));
    for (std::int32_t c = 0; c < 2; ++c) {
      Require(grid->ResetResult_(c));
      // 1000 is CountX times CountY, 40 by 25; change them together.
      for (std::int32_t i = 0; i < 1000; ++i) {
        // The index runs along x first, and the offsets put the origin at i = 500, which is column
        // 20 of row 12.
        const float x = static_cast<float>(i % 40) - 20, y = static_cast<float>(i / 40) - 12;
        // A smooth hill for the iso-curves: 105 at the origin, falling to about 5.1 at i = 0 in
        // the first configuration. The second is wider, with 100 as divisor instead of 80.
        const float value = 5.0f + 100.0f * std::exp(-(x * x + y * y) / (80.0f + 20.0f * c));
        for (std::int32_t code : kCodes)
          Require(
              grid->IncreaseResult_(value, code, c, i, -1, code == hv::hvHemiCylindric ? 0 : -1));
      }
    }
  }
  project->ResetRecalculate(false);
  return project;
}

// The whole loop body is timed, including the making and freeing of the control and link, and the
// counting of labels. The counters show the last pass.
void BM_GenerateResult(benchmark::State& state) {
  const auto project = ResultProject();
  Host host(project);
  std::size_t blocks = 0, inserts = 0, labels = 0;
  double held = 0;
  for (auto _ : state) {
    hv::cad::Control control;
    varizove::CADLink link(&host);
    link.View(&control);
    // Read after View, so that only what GenerateResult leaves allocated is counted.
    const double before = cadview_bench::HeapBytes();
    link.GenerateResult(project);
    held = cadview_bench::HeapBytes() - before;
    blocks = control.Drawing().BlockCount();
    inserts = control.Drawing().ModelSpaceEntities().Count();
    // Set back in each pass because the loop below adds to it, while the other counts are
    // overwritten.
    labels = 0;
    for (std::size_t b = 0; b < blocks; ++b)
      if (control.Drawing().BlockItem(b).Name().starts_with("V"))
        labels += control.Drawing().BlockItem(b).Entities().Count();
  }
  // 80 value blocks and 80 iso-curve blocks, each with its insert.
  state.counters["blocks"] = static_cast<double>(blocks);
  state.counters["inserts"] = static_cast<double>(inserts);
  // What the drawing holds a value label (the iso-curve blocks counted in).
  state.counters["bytes a label"] = held / static_cast<double>(labels);
}
BENCHMARK(BM_GenerateResult)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so this benchmark is linked as a program of its own.
BENCHMARK_MAIN();
