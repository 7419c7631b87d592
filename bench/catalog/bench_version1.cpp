// The version-1 import of a large catalogue: 1,000 lamps and 10,000
// luminaires into an empty catalogue, in one transaction.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/keeper/version1_import.h"

namespace {

namespace fs = std::filesystem;

fs::path Scratch() {
  static fs::path dir = [] {
    char name[] = "/tmp/hvcatalog-bench-XXXXXX";
    return fs::path(::mkdtemp(name));
  }();
  return dir;
}

void Write(const fs::path& p, int lines, bool lamps) {
  std::ofstream out(p, std::ios::binary);
  out << "header\r\nheader\r\n";
  for (int i = 0; i < lines; ++i) {
    if (lamps) out << "LAMP" << i << "|" << 50 + i % 7 << "|6600|0.8\r\n";
    else out << "Type" << i % 40 << "|R" << i % 3 << "|P" << i % 5 << "|LAMP" << i % 1000 << "|" << 50 + i % 7
             << "|S" << i << "|m" << i << "|0|0|1|" << i << "|note\r\n";
  }
}

void BM_ImportVersion1(benchmark::State& state) {
  const fs::path dir = Scratch();
  Write(dir / "cat.flu", 1000, true);
  Write(dir / "cat.lum", static_cast<int>(state.range(0)), false);
  fs::create_directories(dir / "matrices");
  const hv::keeper::Version1Request request{dir / "cat.lum", dir / "cat.flu",
                                            QString::fromStdString((dir / "matrices").string() + "/"),
                                            dir / "errorlog.txt"};
  hv::keeper::Version1Callbacks callbacks;
  callbacks.format = [](const QString&) { return 3; };
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path db = dir / "bench.db";
    fs::remove(db);
    hv::catalog::Connection connection;
    if (!hv::catalog::CreateCatalogue(db).ok() || !connection.Open(db).ok()) {
      state.SkipWithError("no catalogue");
      break;
    }
    state.ResumeTiming();
    if (!hv::keeper::ImportVersion1(connection, request, callbacks)) {
      state.SkipWithError("import failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_ImportVersion1)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
