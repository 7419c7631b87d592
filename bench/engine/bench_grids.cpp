// Calculation grids on the calculation's hot path: regenerating the points of a
// turned rectangular grid, accumulating one luminaire's contribution at every
// point, and summarising a result.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/hvcompute.h"

namespace {

// A standalone rectangular grid of n x n points, turned in all three angles,
// with one result slot and the illuminance code.
std::shared_ptr<hv::Grid> TurnedGrid(std::int32_t n) {
  hv::EngineSetting().MaxPoints(n * n).ignore();
  auto grid = hv::Grid::Create();
  grid->Type(hv::hvRectangularGrid).ignore();
  grid->SpaceX(0.5f).ignore();
  grid->SpaceY(0.25f).ignore();
  grid->CountX(n).ignore();
  grid->CountY(n).ignore();
  grid->SetRevolving(0.5f, 0.1f, 0.05f).ignore();
  grid->Calculation(hv::hvIlluminance, true).ignore();
  grid->AddResults_(1).ignore();
  return grid;
}

void GeneratePoints(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  auto grid = TurnedGrid(n);
  for (auto _ : state) benchmark::DoNotOptimize(grid->GeneratePoints_(false, n, n));
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(GeneratePoints)->Arg(10)->Arg(100);

void Accumulate(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  auto grid = TurnedGrid(n);
  for (auto _ : state) {
    grid->ResetResult_(0).ignore();
    for (std::int32_t i = 0; i < n * n; ++i)
      benchmark::DoNotOptimize(grid->IncreaseResult_(1.5f, hv::hvIlluminance, 0, i));
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(Accumulate)->Arg(10)->Arg(100);

// A standalone grid answers no configuration; the summaries need the grid in
// a project, so a minimal one stands in here.
class Project : public hv::Object, public hv::ProjectServices {
 public:
  static std::shared_ptr<Project> Create() {
    auto p = hv::MakeObject<Project>();
    p->grids = hv::Grids::Create();
    p->grids->Parent_(p.get());
    return p;
  }
  ~Project() override { grids->Parent_(nullptr); }
  std::string_view ProgID() const override { return "Bench.Project"; }
  bool IsAStandard() const override { return false; }
  hv::Result<std::int32_t> CountConfigurations_() const override { return 1; }
  hv::Result<std::int32_t> CountCameras_() const override { return 0; }
  hv::Result<bool> PointNotInMasks_(float, float, float) const override { return true; }
  hv::Result<std::shared_ptr<hv::Grid>> GridFromID_(std::int32_t id) const override {
    return grids->ItemFromID(id);
  }
  hv::Status GridRemoved_(std::int32_t) override { return {}; }
  hv::Status CameraAdded_() override { return {}; }
  hv::Status CameraRemoved_(std::int32_t) override { return {}; }
  hv::Status CamerasRemoved_() override { return {}; }
  std::shared_ptr<hv::Grids> grids;

 protected:
  Project() = default;
};

void Summaries(benchmark::State& state, hv::hvSummaryCode code) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  hv::EngineSetting().MaxPoints(n * n).ignore();
  auto project = Project::Create();
  auto grid = *project->grids->Add();
  grid->Type(hv::hvRectangularGrid).ignore();
  grid->SpaceX(1).ignore();
  grid->SpaceY(1).ignore();
  grid->CountX(n).ignore();
  grid->CountY(n).ignore();
  grid->Calculation(hv::hvIlluminance, true).ignore();
  for (std::int32_t i = 0; i < n * n; ++i)
    grid->IncreaseResult_(static_cast<float>(i % 97), hv::hvIlluminance, 0, i).ignore();
  for (auto _ : state) benchmark::DoNotOptimize(grid->Summary(hv::hvIlluminance, code, 0));
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK_CAPTURE(Summaries, MinOnAAve, hv::hvMinOnAAve)->Arg(10)->Arg(100);
BENCHMARK_CAPTURE(Summaries, MinOnWAve, hv::hvMinOnWAve)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
