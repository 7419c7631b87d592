// The solutions window filled from a CEN 2004 batch holding 20,000 solutions
// (luminance over 4 lanes, illuminance, TI: 19 columns), and the list sorted
// again under a display limit of 50 rows. Runs offscreen.
#include <QApplication>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include "base/c_numbers.h"
#include "engine/hvcompute.h"
#include "engine/standards/standard_batch.h"
#include "varizove/solutions/frm_solutions.h"

namespace {

class Host : public varizove::SolutionsHost {
 public:
  void ClearSort() override {}
  void AddSort(const QString&, std::int32_t) override {}
  void IndexSort(std::int32_t) override {}
  void Ascending(bool) override {}
  bool ViewSR() const override { return true; }
  std::int32_t MaxIterations() const override { return 50; }
  const mdlGlobal::ProjectSession& Session() const override {
    session.Batch(batch);
    return session;
  }
  void ToolVisible(const QString&, bool) override {}
  void ToolEnabled(const QString&, bool) override {}
  void ToolbarPopupMenu(const QString&) override {}
  QString FindNode(const QString& key) override { return key; }
  void SelectNode(bool, const QString&) override {}
  void BatchToQuick() override {}
  std::shared_ptr<hv::StandardBatch> batch;
  mutable mdlGlobal::ProjectSession session;
};

std::shared_ptr<hv::StandardBatch> Batch(int count) {
  auto batch = hv::StandardBatch::Create();
  (void)batch->Type(hv::hvCEN2004Standard);
  (void)batch->CountLanes(4);
  (void)batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance | hv::hvSTDTI);
  for (int i = 0; i < 7; ++i) {
    auto fixture = hv::Fixture::Create();
    (void)fixture->Matrix(hv::Text(u"M" + std::u16string(1, static_cast<char16_t>(u'0' + i))));
    (void)batch->Fixtures()->Add(fixture);
  }
  batch->ResetRecalculate(false);
  (void)batch->Revalidate(false);
  auto list = *batch->Solutions();
  for (int i = 0; i < count; ++i) {
    auto s = hv::Solution::Create();
    s->Spacing_(static_cast<float>(i * 7919 % 10007) / 100.0f);
    s->Height_(static_cast<float>(i % 13));
    s->LAve_(static_cast<float>(i * 104729 % 1000) / 500.0f);
    s->EAve_(static_cast<float>(i % 97));
    s->EMin_(static_cast<float>(i % 31));
    s->IndexOfFixture_(i % 7);
    s->WithoutTolerance_(i % 3 != 0);
    (void)list->Add(s);
  }
  return batch;
}

void BM_FillAllFrom20000Solutions(benchmark::State& state) {
  Host host;
  host.batch = Batch(20000);
  for (auto _ : state) {
    varizove::frmSolutions window(host);
    benchmark::DoNotOptimize(window.FillAll(host.batch).ok());
  }
}
BENCHMARK(BM_FillAllFrom20000Solutions)->Unit(benchmark::kMillisecond);

void BM_SortUnderTheDisplayLimit(benchmark::State& state) {
  Host host;
  host.batch = Batch(20000);
  varizove::frmSolutions window(host);
  (void)window.FillAll(host.batch);
  bool ascending = false;
  for (auto _ : state) {
    window.Sort(static_cast<std::int32_t>(state.range(0)), ascending = !ascending);
    QApplication::processEvents();
  }
}
// Spacing (numbers) and Matrix (texts).
BENCHMARK(BM_SortUnderTheDisplayLimit)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);

// What the list holds for a million solutions, against the bytes each takes
// in the file: the heap in use once the list is shown (the batch's own
// solutions excluded, made before), and how far the making raised the
// process's peak resident memory. One iteration: the figures are the point.
void BM_ListMemoryOfAMillionSolutions(benchmark::State& state) {
  constexpr int kSolutions = 1000000;
  Host host;
  host.batch = Batch(kSolutions);
  for (auto _ : state) {
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const std::size_t inUse = mallinfo2().uordblks;
    varizove::frmSolutions window(host);
    benchmark::DoNotOptimize(window.FillAll(host.batch).ok());
    const std::size_t held = mallinfo2().uordblks - inUse;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    state.counters["held_MB"] = static_cast<double>(held) / 1e6;
    state.counters["held_bytes_per_solution"] = static_cast<double>(held) / kSolutions;
    state.counters["peak_rise_MB"] = static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1e3;
    state.counters["file_bytes_per_solution"] = static_cast<double>(hv::Solution::Create()->GetSizeMax());
  }
}
BENCHMARK(BM_ListMemoryOfAMillionSolutions)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  hv::UseCNumbers();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
