// The solution search: whole searches over a real temporary standard project.
// Reports combinations per second: a BS3 illuminance road (one calculated
// grid) and a two-lane CEN 2004 road with luminance, threshold increment and
// horizontal illuminance (lane grids, observers and a glare pass).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/hvcompute.h"
#include "engine/standards/standard_batch.h"

namespace {

std::shared_ptr<hv::Fixture> Luminaire(const char* table, float flux) {
  auto fixture = hv::Fixture::Create();
  fixture->Format(hv::hvMATFormat).ignore();
  fixture->Filename(hv::Utf8ToUtf16(std::string(HV_TEST_DATA) + "/calculation/" + table)).ignore();
  fixture->Flux(flux).ignore();
  return fixture;
}

// The variations of both searches, 10 spacings x 5 heights x 4 overhangs x 3
// inclinations, and the luminaires (flux in klm), alternating two tables.
void AddVariations(hv::StandardBatch& batch, int luminaires, float flux) {
  const char* tables[] = {"isotropic.mat", "asym.mat"};
  for (int i = 0; i < luminaires; ++i) {
    auto fixture = Luminaire(tables[i % 2], flux + flux / 8 * static_cast<float>(i));
    batch.Fixtures()->Append_(false, fixture.get()).ignore();
  }
  batch.Spacings()->Set(25, 43, 2).ignore();
  batch.Heights()->Set(6, 10, 1).ignore();
  batch.Overhangs()->Set(-1, 2, 1).ignore();
  batch.Inclinations()->Set(0, 10, 5).ignore();
}

// Times whole searches of the batches that make() gives (made outside the timing).
template <typename Make>
void Search(benchmark::State& state, Make make) {
  std::int64_t combinations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<hv::StandardBatch> batch = make();
    state.ResumeTiming();
    if (batch->Calculate().failed()) {
      state.SkipWithError("search failed");
      return;
    }
    combinations += *batch->CountIterations();
    benchmark::DoNotOptimize(batch->Solutions_()->Count());
  }
  state.counters["combinations/s"] =
      benchmark::Counter(static_cast<double>(combinations), benchmark::Counter::kIsRate);
}

// A 7 m BS3 road, 600 combinations a luminaire.
void BM_SearchBS3(benchmark::State& state) {
  const int luminaires = static_cast<int>(state.range(0));
  Search(state, [&] {
    auto batch = hv::StandardBatch::Create();
    batch->Type(hv::hvBS3Standard).ignore();
    batch->Arrangement(hv::hvSingleSidedRight).ignore();
    batch->RoadWidth(7.0f).ignore();
    AddVariations(*batch, luminaires, 8000.0f);
    return batch;
  });
}
BENCHMARK(BM_SearchBS3)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// 4 luminaires: 2,400 combinations on a two-lane CEN 2004 road. The argument
// chooses what is calculated, so that the difference between two runs shows
// where the time goes: 128 horizontal illuminance only, 130 with luminance,
// 1154 with TI too.
void BM_SearchCEN2004(benchmark::State& state) {
  const auto codes = static_cast<std::int32_t>(state.range(0));
  hv::EngineSetting()
      .MatrixPath(hv::hvROADFormat,
                  hv::Text(hv::Utf8ToUtf16(std::string(HV_TEST_DATA) + "/calculation/")))
      .ignore();
  Search(state, [&] {
    auto batch = hv::StandardBatch::Create();
    batch->Type(hv::hvCEN2004Standard).ignore();
    batch->CountLanes(2).ignore();
    batch->LaneWidth(3.5f).ignore();
    batch->Arrangement(hv::hvSingleSidedRight).ignore();
    batch->Calculation_(codes).ignore();
    auto surface = *batch->RoadSurface();
    surface->Number(hv::Text(u"rtable")).ignore();
    surface->Qo(0.07f).ignore();
    AddVariations(*batch, 4, 8.0f);
    return batch;
  });
}
BENCHMARK(BM_SearchCEN2004)
    ->Arg(hv::hvSTDHorizontalIlluminance)
    ->Arg(hv::hvSTDHorizontalIlluminance | hv::hvSTDLuminance)
    ->Arg(hv::hvSTDHorizontalIlluminance | hv::hvSTDLuminance | hv::hvSTDTI)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
