// Reading project streams into a project: the layout fixtures of tests/data
// (each a few hundred bytes) and a built project of realistic size (four
// configurations, 40 luminaire groups, 20 grids of 1000 points, two cameras),
// whose load regenerates every group and grid and sizes every result slot.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/hvcompute.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FileBytes(const std::string& name) {
  std::ifstream in(std::string(HV_TEST_DATA) + "/project/files/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes StreamOf(hv::Project& project) {
  hv::MemoryStream out;
  if (project.Save(out, false).failed()) return {};
  return out.Take();
}

Bytes BuiltProject() {
  hv::EngineSetting().MaxPoints(100000).ignore();
  auto project = hv::Project::Create();
  for (int c = 0; c < 3; ++c) project->Configurations()->Add().status().ignore();
  for (int c = 0; c < 2; ++c) project->Cameras()->Add().status().ignore();
  auto configuration = *project->Configurations()->Item(0);
  for (int g = 0; g < 40; ++g) {
    auto group = *configuration->GroupsLuminaires()->Add();
    group->Type(g % 2 ? hv::hvLinearGroup : hv::hvPolarGroup).ignore();
    group->CountX(10).ignore();
    if (g % 2 == 0) group->CountY(4).ignore();
    group->SpaceX(30).ignore();
  }
  for (int i = 0; i < 20; ++i) {
    auto grid = *project->Grids()->Add();
    grid->Type(hv::hvRectangularGrid).ignore();
    grid->CountX(100).ignore();
    grid->CountY(10).ignore();
    grid->SpaceX(0.3f).ignore();
    grid->SpaceY(1.2f).ignore();
    grid->Calculation(hv::hvIlluminance, true).ignore();
  }
  return StreamOf(*project);
}

void Load(benchmark::State& state, const Bytes& bytes) {
  if (bytes.empty()) {
    state.SkipWithError("no stream");
    return;
  }
  auto project = hv::Project::Create();
  for (auto _ : state) {
    hv::MemoryStream in(bytes);
    if (project->Load(in).failed()) {
      state.SkipWithError("load failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void LayoutFixtures(benchmark::State& state) {
  static const Bytes bytes = FileBytes("contents_1_0_4.bin");
  Load(state, bytes);
}
BENCHMARK(LayoutFixtures)->Unit(benchmark::kMicrosecond);

void BuiltRoadProject(benchmark::State& state) {
  static const Bytes bytes = BuiltProject();
  Load(state, bytes);
}
BENCHMARK(BuiltRoadProject)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
