// DXF import and export of a site plan: lines and polylines in 50 layers,
// about 20 MB of DXF for 200,000 entities; and the import of a site plan of
// 200 MB, with the peak of the memory it takes.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// A site plan of about 200 MB as a CAD program writes it (R12 records, 60
// layers): lines, kerbs as LWPOLYLINEs with arcs, texts, circles, and 20,000
// inserts of five symbol blocks (trees, lamps). Written to a file once,
// record by record, so that nothing of it stays in this process's memory.
std::filesystem::path LargeSitePlan() {
  static const std::filesystem::path path = [] {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "hv_bench_site_plan_200mb.dxf";
    std::error_code unknown;
    if (std::filesystem::file_size(file, unknown) >= 200'000'000 && !unknown) return file;
    std::ofstream out(file, std::ios::binary);
    out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n"
           "0\nTABLE\n2\nLAYER\n70\n60\n";
    for (int l = 0; l < 60; ++l) out << "0\nLAYER\n2\nSITE_" << l << "\n70\n0\n62\n" << 1 + l % 9 << "\n6\nCONTINUOUS\n";
    out << "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
    for (int b = 0; b < 5; ++b) {
      out << "0\nBLOCK\n8\n0\n2\nSYMBOL_" << b << "\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n";
      out << "0\nCIRCLE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n" << 1.5 + b << "\n";
      for (int k = 0; k < 8; ++k)
        out << "0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n" << std::cos(k * 0.785) * (1.5 + b) << "\n21\n"
            << std::sin(k * 0.785) * (1.5 + b) << "\n31\n0.0\n";
      out << "0\nENDBLK\n8\n0\n";
    }
    out << "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    char buffer[512];
    for (long i = 0; out.tellp() < 200'000'000; ++i) {
      const double x = static_cast<double>(i % 4000) * 2.537, y = static_cast<double>(i / 4000) * 3.113;
      const char* layer = "SITE_";
      const int l = static_cast<int>(i % 60);
      switch (i % 20) {
        case 0:
          std::snprintf(buffer, sizeof buffer, "0\nINSERT\n8\n%s%d\n2\nSYMBOL_%ld\n10\n%.4f\n20\n%.4f\n30\n0.0\n",
                        layer, l, i % 5, x, y);
          break;
        case 1:
          std::snprintf(buffer, sizeof buffer,
                        "0\nLWPOLYLINE\n8\n%s%d\n90\n5\n70\n0\n10\n%.4f\n20\n%.4f\n10\n%.4f\n20\n%.4f\n42\n0.4"
                        "\n10\n%.4f\n20\n%.4f\n10\n%.4f\n20\n%.4f\n10\n%.4f\n20\n%.4f\n",
                        layer, l, x, y, x + 1, y, x + 2, y + 0.5, x + 3, y + 0.5, x + 4, y);
          break;
        case 2:
          std::snprintf(buffer, sizeof buffer, "0\nTEXT\n8\n%s%d\n10\n%.4f\n20\n%.4f\n30\n0.0\n40\n0.5\n1\nKerb %ld\n",
                        layer, l, x, y, i);
          break;
        case 3:
          std::snprintf(buffer, sizeof buffer, "0\nCIRCLE\n8\n%s%d\n10\n%.4f\n20\n%.4f\n30\n0.0\n40\n0.35\n", layer,
                        l, x, y);
          break;
        default:
          std::snprintf(buffer, sizeof buffer,
                        "0\nLINE\n8\n%s%d\n10\n%.4f\n20\n%.4f\n30\n0.0\n11\n%.4f\n21\n%.4f\n31\n0.0\n", layer, l,
                        x, y, x + 1.91, y + 0.53);
      }
      out << buffer;
    }
    out << "0\nENDSEC\n0\nEOF\n";
    return file;
  }();
  return path;
}

// The largest memory this process has held so far, in MB.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Run alone (--benchmark_filter=BM_ReadLargeSitePlan) for the peak to be the
// import's: the file (read whole), the pieces libdime holds at a time, and
// the drawing made.
void BM_ReadLargeSitePlan(benchmark::State& state) {
  const std::filesystem::path file = LargeSitePlan();
  const double before = PeakMegabytes();
  std::size_t entities = 0;
  std::uint64_t primitives = 0;
  for (auto _ : state) {
    Document doc;
    const DxfImport read = ReadDxfFile(file, doc);
    if (!read.read) state.SkipWithError("the site plan was not read");
    entities = doc.ModelSpaceEntities().Count();
    primitives = doc.DrawnPrimitives();
  }
  state.counters["Mprimitives"] = static_cast<double>(primitives) / 1e6;
  const double megabytes = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
  state.counters["fileMB"] = megabytes;
  state.counters["entities"] = static_cast<double>(entities);
  state.counters["peakMB"] = PeakMegabytes();
  state.counters["peakBeforeMB"] = before;
  state.counters["peakPerFile"] = PeakMegabytes() / megabytes;
}
BENCHMARK(BM_ReadLargeSitePlan)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
