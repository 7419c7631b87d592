// Reading speed of the photometric formats users bring most often, on the
// largest of the files written by other programs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/photometry/formats/formats.h"
#include "engine/photometry/matrix.h"

namespace {

const std::string kDir = std::string(HV_TEST_DATA) + "/third-party/photometry/";

template <hv::Status (*Reader)(const std::string&, hv::MatrixTable&)>
void ReadFile(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    hv::MatrixTable table;
    hv::Status s = Reader(path, table);
    if (s.failed()) {
      state.SkipWithError("the file was refused");
      break;
    }
    benchmark::DoNotOptimize(table.intensities.data());
  }
}

void BM_ReadIES(benchmark::State& state) { ReadFile<hv::ReadIES>(state, kDir + "ies95/label_lines.ies"); }
void BM_ReadEULUMDAT(benchmark::State& state) {
  ReadFile<hv::ReadEULUMDAT>(state, kDir + "ldt/no_symmetry.ldt");
}

}  // namespace

BENCHMARK(BM_ReadIES);
BENCHMARK(BM_ReadEULUMDAT);
BENCHMARK_MAIN();
