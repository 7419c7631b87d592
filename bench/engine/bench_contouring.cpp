// Contouring of a 100 x 100 point grid (99 x 99 m) holding the sum of two
// cones, with ten automatic levels: iso-curves (linear and smoothed) and the
// shaded picture at 200 and 800 pixels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/hvcompute.h"

namespace {

// Just what the contouring reads of a project: its grids and masks, with the
// configuration count the grids size their results by.
class BenchProject : public hv::Object, public hv::ProjectServices, public hv::ContouringServices {
 public:
  static std::shared_ptr<BenchProject> Create() {
    auto p = hv::MakeObject<BenchProject>();
    p->grids_ = hv::Grids::Create();
    p->grids_->Parent_(p.get());
    p->masks_ = hv::Masks::Create();
    p->masks_->Parent_(p.get());
    return p;
  }
  ~BenchProject() override {
    grids_->Parent_(nullptr);
    masks_->Parent_(nullptr);
  }
  std::string_view ProgID() const override { return "Bench.Project"; }

  bool IsAStandard() const override { return false; }
  hv::Result<std::int32_t> CountConfigurations_() const override { return 1; }
  hv::Result<std::int32_t> CountCameras_() const override { return 0; }
  hv::Result<bool> PointNotInMasks_(float x, float y, float z) const override {
    return masks_->MustBeCalculated1(x, y, z);
  }
  hv::Result<std::shared_ptr<hv::Grid>> GridFromID_(std::int32_t id) const override {
    return grids_->ItemFromID(id);
  }
  hv::Status GridRemoved_(std::int32_t) override { return {}; }
  hv::Status CameraAdded_() override { return {}; }
  hv::Status CameraRemoved_(std::int32_t) override { return {}; }
  hv::Status CamerasRemoved_() override { return {}; }
  std::shared_ptr<hv::Grids> Grids() const override { return grids_; }
  std::shared_ptr<hv::Masks> Masks() const override { return masks_; }

 protected:
  BenchProject() = default;

 private:
  std::shared_ptr<hv::Grids> grids_;
  std::shared_ptr<hv::Masks> masks_;
};

struct Scene {
  std::shared_ptr<BenchProject> project = BenchProject::Create();
  std::shared_ptr<hv::Contouring> contouring = hv::Contouring::Create();

  Scene() {
    auto grid = *project->Grids()->Add();
    grid->Type(hv::hvRectangularGrid).ignore();
    grid->SpaceX(1).ignore();
    grid->SpaceY(1).ignore();
    grid->CountX(100).ignore();
    grid->CountY(100).ignore();
    grid->Calculation(hv::hvIlluminance, true).ignore();
    grid->ResetResult_(0).ignore();
    for (std::int32_t i = 0; i < 10000; ++i) {
      const float x = static_cast<float>(i % 100), y = static_cast<float>(i / 100);
      const float v = std::max(0.0f, 60 - 1.5f * std::hypot(x - 30, y - 40)) +
                      std::max(0.0f, 45 - 1.2f * std::hypot(x - 70, y - 65));
      grid->IncreaseResult_(v, hv::hvIlluminance, 0, i).ignore();
    }
    project->ResetRecalculate(false);
    contouring->Project(project).ignore();
    contouring->GenerateLevels().ignore();
  }
};

void BM_Curves(benchmark::State& state) {
  Scene scene;
  scene.contouring->TypeOfCurve(static_cast<hv::hvCurveType>(state.range(0)));
  for (auto _ : state) {
    if (scene.contouring->GenerateCurves().failed()) state.SkipWithError("curves failed");
    benchmark::DoNotOptimize(scene.contouring->Levels()->Count());
  }
  state.counters["levels"] = scene.contouring->Levels()->Count();
}
BENCHMARK(BM_Curves)->Arg(hv::hvLinearCurve)->Arg(hv::hvSplineCurve)->Unit(benchmark::kMillisecond);

void BM_Shading(benchmark::State& state) {
  Scene scene;
  scene.contouring->MaxBitmapSize(static_cast<std::int32_t>(state.range(0))).ignore();
  for (auto _ : state) {
    if (scene.contouring->GenerateShading().failed()) state.SkipWithError("shading failed");
    benchmark::DoNotOptimize(scene.contouring->Shading().get());
  }
}
BENCHMARK(BM_Shading)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
