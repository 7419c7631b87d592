// A search's file at 10^4, 10^5 and 10^6 solutions: opened (the file read
// and the project loaded from it, as File > Open does on its job), its
// image made (what a save writes, in memory) and that image written over
// the file. The growth is fitted over the three sizes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/hvcompute.h"
#include "engine/standards/constraint.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"

namespace {

namespace fs = std::filesystem;

// A project holding a CEN 2004 luminance search over two lanes with `count`
// solutions spread over both lists.
std::shared_ptr<hv::Project> SearchProject(std::int64_t count) {
  auto project = hv::Project::Create();
  project->HasABatch(true).ignore();
  const auto batch = std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value());
  batch->Type(hv::hvCEN2004Standard).ignore();
  batch->CountLanes(2).ignore();
  batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI).ignore();
  batch->Fixtures()->Add().status().ignore();
  batch->Constraint()->Applicable(true).ignore();
  batch->Constraint()->LAve(hv::Variant(0.5f)).ignore();
  batch->ResetRecalculate(false);
  const auto passing = *batch->Solutions();
  for (std::int64_t i = 0; i < count; ++i) {
    auto s = hv::Solution::Create();
    s->IndexOfFixture_(0);
    s->LAve_(static_cast<float>(i * 7919 % 200) / 100.0f);
    s->Uo_(static_cast<float>(i % 70));
    (i % 3 == 0 ? *passing : *batch->Solutions_()).Add(s).status().ignore();
  }
  return project;
}

hv::Text FileFor(std::int64_t count) {
  const fs::path path =
      fs::temp_directory_path() / ("bench_search_" + std::to_string(::getpid()) + "_" + std::to_string(count) + ".lpf");
  return hv::Text(path.u16string());
}

void BM_OpenASearch(benchmark::State& state) {
  const hv::Text file = FileFor(state.range(0));
  if (SearchProject(state.range(0))->Save(hv::hvCompoundProjectFileFormat, file).failed())
    return state.SkipWithError("the save failed");
  for (auto _ : state) {
    auto project = hv::Project::Create();
    if (project->Load(hv::hvCompoundProjectFileFormat, file, [](std::uint64_t, std::uint64_t) { return true; }).failed())
      state.SkipWithError("the open failed");
    state.PauseTiming();
    project.reset();
    state.ResumeTiming();
  }
  fs::remove(fs::path(*file));
  state.SetComplexityN(state.range(0));
}

void BM_ImageOfASearch(benchmark::State& state) {
  const auto project = SearchProject(state.range(0));
  const hv::Text file = FileFor(state.range(0));
  for (auto _ : state) {
    auto image = project->SaveImage_(hv::hvCompoundProjectFileFormat, file);
    if (!image.ok()) state.SkipWithError("the image failed");
    benchmark::DoNotOptimize(image->contents.data());
  }
  state.SetComplexityN(state.range(0));
}

void BM_WriteTheImage(benchmark::State& state) {
  const auto project = SearchProject(state.range(0));
  const hv::Text file = FileFor(state.range(0));
  const auto image = project->SaveImage_(hv::hvCompoundProjectFileFormat, file);
  if (!image.ok()) return state.SkipWithError("the image failed");
  for (auto _ : state)
    if (hv::Project::WriteImage_(*image).failed()) state.SkipWithError("the write failed");
  fs::remove(fs::path(*file));
  state.SetComplexityN(state.range(0));
}

// 10^4, 10^5 and 10^6 solutions, the growth fitted over them.
void Sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(10'000, 1'000'000)->Complexity()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_OpenASearch)->Apply(Sizes);
BENCHMARK(BM_ImageOfASearch)->Apply(Sizes);
BENCHMARK(BM_WriteTheImage)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
