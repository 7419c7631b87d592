// The solution search: whole searches over a real temporary standard project.
// Reports combinations per second. The CIE and CEN road layouts are not
// generated yet, so the road is a BS3 illuminance road (one calculated grid).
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

// 10 spacings x 5 heights x 4 overhangs x 3 inclinations x luminaires.
std::shared_ptr<hv::StandardBatch> MakeBatch(int luminaires) {
  auto batch = hv::StandardBatch::Create();
  batch->Type(hv::hvBS3Standard).ignore();
  batch->Arrangement(hv::hvSingleSidedRight).ignore();
  batch->RoadWidth(7.0f).ignore();
  const char* tables[] = {"isotropic.mat", "asym.mat"};
  for (int i = 0; i < luminaires; ++i) {
    auto fixture = Luminaire(tables[i % 2], 8000.0f + 1000.0f * static_cast<float>(i));
    batch->Fixtures()->Append_(false, fixture.get()).ignore();
  }
  batch->Spacings()->Set(25, 43, 2).ignore();
  batch->Heights()->Set(6, 10, 1).ignore();
  batch->Overhangs()->Set(-1, 2, 1).ignore();
  batch->Inclinations()->Set(0, 10, 5).ignore();
  return batch;
}

void BM_SearchBS3(benchmark::State& state) {
  const int luminaires = static_cast<int>(state.range(0));
  std::int64_t combinations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto batch = MakeBatch(luminaires);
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
BENCHMARK(BM_SearchBS3)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
