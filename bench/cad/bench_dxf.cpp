// DXF import and export of a site plan: lines and polylines in 50 layers,
// about 20 MB of DXF for 200,000 entities.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/cad/document.h"
#include "platform/cad/dxf.h"

using namespace hv::cad;

namespace {

void FillSitePlan(Document& doc, int entities) {
  EntityListRef model = doc.ModelSpace();
  for (int i = 0; i < entities; ++i) {
    const double x = i % 1000 * 1.37, y = i / 1000 * 2.11;
    EntityRef e = i % 2 == 0 ? model.AddLine({x, y, 0}, {x + 0.91, y + 0.53, 0})
                             : model.AddPolyline({{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}});
    e.Layer("SITE_" + std::to_string(i % 50));
  }
}

void BM_ExportSitePlan(benchmark::State& state) {
  Document doc;
  FillSitePlan(doc, static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) bytes = FormatDxf(doc).size();
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ExportSitePlan)->Arg(200000)->Unit(benchmark::kMillisecond);

// What the export costs the window's thread before the writing moves to a
// thread of its own: the copy of the drawing.
void BM_CopySitePlan(benchmark::State& state) {
  Document doc;
  FillSitePlan(doc, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const std::unique_ptr<Document> copy = doc.Copy();
    benchmark::DoNotOptimize(copy->ModelSpaceEntities().Count());
  }
}
BENCHMARK(BM_CopySitePlan)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_ImportSitePlan(benchmark::State& state) {
  Document source;
  FillSitePlan(source, static_cast<int>(state.range(0)));
  const std::string file = FormatDxf(source);
  for (auto _ : state) {
    Document doc;
    const bool ok = ImportDxfBytes({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, doc);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_ImportSitePlan)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
