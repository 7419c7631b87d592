// The solution search: whole searches over a real temporary standard project.
// Reports combinations per second: a BS3 illuminance road (one calculated
// grid) and a two-lane CEN 2004 road with luminance, threshold increment and
// horizontal illuminance (lane grids, observers and a glare pass).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/hvcompute.h"
#include "engine/standards/standard_batch.h"

namespace {

std::shared_ptr<hv::Fixture> Luminaire(const std::string& table, float flux) {
  auto fixture = hv::Fixture::Create();
  fixture->Format(hv::hvMATFormat).ignore();
  fixture->Filename(hv::Utf8ToUtf16(table)).ignore();
  fixture->Flux(flux).ignore();
  return fixture;
}

// Four distinct table files: a batch keeps one luminaire per file. The fourth
// is a copy of the third under another name, in the temporary folder.
std::string Table(int i) {
  static const std::string copy = [] {
    const auto target = std::filesystem::temp_directory_path() / "hv_bench_search_asym.mat";
    std::filesystem::copy_file(std::string(HV_TEST_DATA) + "/calculation/asym.mat", target,
                               std::filesystem::copy_options::overwrite_existing);
    return target.string();
  }();
  const char* tables[] = {"isotropic.mat", "beam.mat", "asym.mat"};
  return i % 4 == 3 ? copy : std::string(HV_TEST_DATA) + "/calculation/" + tables[i % 4];
}

// The variations of both searches, 10 spacings x 5 heights x 4 overhangs x 3
// inclinations, and the luminaires (flux in klm), each on its own table.
void AddVariations(hv::StandardBatch& batch, int luminaires, float flux) {
  for (int i = 0; i < luminaires; ++i) {
    auto fixture = Luminaire(Table(i), flux + flux / 8 * static_cast<float>(i));
    batch.Fixtures()->Append_(false, fixture.get()).ignore();
  }
  batch.Spacings()->Set(25, 43, 2).ignore();
  batch.Heights()->Set(6, 10, 1).ignore();
  batch.Overhangs()->Set(-1, 2, 1).ignore();
  batch.Inclinations()->Set(0, 10, 5).ignore();
}

// Times whole searches of the batches that make() gives (made outside the timing).
// `expected` is the number of combinations the search must run.
template <typename Make>
void Search(benchmark::State& state, std::int32_t expected, Make make) {
  if (hv::WorkerThreads(static_cast<std::int32_t>(state.range(1))).failed()) {
    state.SkipWithError("thread count refused");
    return;
  }
  state.counters["threads"] = static_cast<double>(state.range(1));
  std::int64_t combinations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<hv::StandardBatch> batch = make();
    state.ResumeTiming();
    if (batch->Calculate().failed()) {
      state.SkipWithError("search failed");
      return;
    }
    auto passing = batch->Solutions();
    const std::int32_t ran = batch->Solutions_()->Count() + (passing.ok() ? (*passing)->Count() : 0);
    if (*batch->CountIterations() != expected || ran != expected) {
      state.SkipWithError("the search ran another number of combinations");
      return;
    }
    combinations += ran;
  }
  state.counters["combinations/s"] =
      benchmark::Counter(static_cast<double>(combinations), benchmark::Counter::kIsRate);
}

// A 7 m BS3 road, 600 combinations a luminaire.
void BM_SearchBS3(benchmark::State& state) {
  const int luminaires = static_cast<int>(state.range(0));
  Search(state, 600 * luminaires, [&] {
    auto batch = hv::StandardBatch::Create();
    batch->Type(hv::hvBS3Standard).ignore();
    batch->Arrangement(hv::hvSingleSidedRight).ignore();
    batch->RoadWidth(7.0f).ignore();
    AddVariations(*batch, luminaires, 8000.0f);
    return batch;
  });
}
// The second argument is the number of threads: 1 and every core.
const std::int64_t kCores = std::max<std::int64_t>(1, std::thread::hardware_concurrency());

BENCHMARK(BM_SearchBS3)
    ->ArgsProduct({{1, 2}, {1, kCores}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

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
  Search(state, 2400, [&] {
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
    ->ArgsProduct({{hv::hvSTDHorizontalIlluminance,
                    hv::hvSTDHorizontalIlluminance | hv::hvSTDLuminance,
                    hv::hvSTDHorizontalIlluminance | hv::hvSTDLuminance | hv::hvSTDTI},
                   {1, kCores}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
