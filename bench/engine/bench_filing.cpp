// A search's solutions filed again after its constraint changed, at 10^4,
// 10^5 and 10^6 solutions: in memory (the search run again without a
// calculation) and as a save writes them (into memory, not to a disk). The
// growth is fitted over the three sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/core/stream.h"
#include "engine/hvcompute.h"
#include "engine/standards/constraint.h"
#include "engine/standards/solution.h"
#include "engine/standards/standard_batch.h"

namespace {

// A CEN 2004 luminance search over two lanes holding `count` solutions, a
// third of them passing, whose average luminances spread over 0 to 2 cd/m2
// in steps of 0.01 (ties throughout), under a required average of 0.5.
std::shared_ptr<hv::StandardBatch> Search(std::int64_t count) {
  auto batch = hv::StandardBatch::Create();
  batch->Type(hv::hvCEN2004Standard).ignore();
  batch->CountLanes(2).ignore();
  batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI).ignore();
  batch->Fixtures()->Add().status().ignore();
  batch->Constraint()->Applicable(true).ignore();
  batch->Constraint()->LAve(hv::Variant(0.5f)).ignore();
  batch->Constraint()->ToleranceLAve(10).ignore();
  batch->Constraint()->Uo(hv::Variant(40.0f)).ignore();
  batch->ResetRecalculate(false);
  const auto passing = *batch->Solutions();
  for (std::int64_t i = 0; i < count; ++i) {
    auto s = hv::Solution::Create();
    s->IndexOfFixture_(0);
    s->Spacing_(static_cast<float>(i % 500) / 10.0f);
    s->LAve_(static_cast<float>(i * 7919 % 200) / 100.0f);
    s->Uo_(static_cast<float>(i % 70));
    s->TI_(static_cast<float>(i % 15));
    (i % 3 == 0 ? *passing : *batch->Solutions_()).Add(s).status().ignore();
  }
  return batch;
}

// The required average luminance changed between two values, so that every
// round files the same solutions again.
void ChangeTheConstraint(hv::StandardBatch& batch, bool& higher) {
  higher = !higher;
  batch.Constraint()->LAve(hv::Variant(higher ? 0.8f : 0.5f)).ignore();
}

void BM_FilingAfterAConstraintChange(benchmark::State& state) {
  const auto batch = Search(state.range(0));
  bool higher = false;
  for (auto _ : state) {
    state.PauseTiming();
    ChangeTheConstraint(*batch, higher);
    state.ResumeTiming();
    if (batch->Calculate().failed()) state.SkipWithError("the filing failed");
  }
  state.SetComplexityN(state.range(0));
}
// 10^4, 10^5 and 10^6 solutions, the growth fitted over them.
void Sizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(10'000, 1'000'000)->Complexity()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_FilingAfterAConstraintChange)->Apply(Sizes);

void BM_SaveAfterAConstraintChange(benchmark::State& state) {
  const auto batch = Search(state.range(0));
  bool higher = false;
  for (auto _ : state) {
    state.PauseTiming();
    ChangeTheConstraint(*batch, higher);
    hv::MemoryStream out;
    out.Reserve(static_cast<std::size_t>(batch->GetSizeMax()));
    state.ResumeTiming();
    if (batch->Save(out, false).failed()) state.SkipWithError("the save failed");
    benchmark::DoNotOptimize(out.Bytes().data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveAfterAConstraintChange)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
