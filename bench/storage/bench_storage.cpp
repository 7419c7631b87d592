// Reading and saving a project file of a given Contents size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "base/storage/compound_file.h"

namespace {

std::filesystem::path Scratch() {
  static std::filesystem::path dir = [] {
    char name[] = "/tmp/hvstorage-bench-XXXXXX";
    return std::filesystem::path(::mkdtemp(name));
  }();
  return dir;
}

bool Save(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  auto file = hv::storage::CompoundFile::Create(p);
  if (!file.ok()) return false;
  auto s = file->CreateStorage(u"IProject");
  return s.ok() && s->WriteStream(u"Contents", bytes).ok() && file->Commit().ok();
}

void BM_SaveProject(benchmark::State& state) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.range(0)), 0x5A);
  const auto p = Scratch() / "save.lpf";
  for (auto _ : state) {
    if (!Save(p, bytes)) {
      state.SkipWithError("save failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_LoadProject(benchmark::State& state) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.range(0)), 0x5A);
  const auto p = Scratch() / "load.lpf";
  if (!Save(p, bytes)) state.SkipWithError("save failed");
  for (auto _ : state) {
    auto file = hv::storage::CompoundFile::Open(p);
    if (!file.ok()) {
      state.SkipWithError("open failed");
      break;
    }
    auto s = file->OpenStorage(u"IProject");
    auto contents = s->ReadStream(u"Contents");
    benchmark::DoNotOptimize(contents);
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_SaveProject)->Arg(5000)->Arg(8000000);
BENCHMARK(BM_LoadProject)->Arg(5000)->Arg(8000000);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove_all(Scratch());
  return 0;
}
