// The full redraw of a project of 10 grids of 2,000 points under two masks,
// 40 luminaires in two configurations and a few other objects: one point
// entity and one or two engine questions per grid point.
#include <benchmark/benchmark.h>

#include "bench/cadview/bench_support.h"
#include "engine/hvcompute.h"
#include "platform/cad/control.h"
#include "varizove/cadview/cad_link.h"

namespace {

using cadview_bench::Added;
using cadview_bench::Require;

std::shared_ptr<hv::Project> LargeProject() {
  auto project = hv::Project::Create();
  for (int g = 0; g < 10; ++g) {
    auto grid = Added(project->Grids());
    Require(grid->Type(hv::hvRectangularGrid));
    Require((*grid->StartPoint())->SetPosition(0, 60.0f * static_cast<float>(g), 0));
    Require(grid->SpaceX(1));
    Require(grid->SpaceY(1));
    Require(grid->CountX(50));
    Require(grid->CountY(40));
  }
  for (int m = 0; m < 2; ++m) {
    auto outside = *Added(project->Masks())->Boundary(hv::hvOutsideBoundary);
    Require(outside->Type(hv::hvRectangularBoundary));
    Require((*outside->StartPoint())->SetPosition(10.0f + 20.0f * static_cast<float>(m), 0, 0));
    Require(outside->SizeX(5));
    Require(outside->SizeY(600));
  }
  for (int c = 0; c < 2; ++c) {
    auto configuration = Added(project->Configurations());
    for (int r = 0; r < 2; ++r) {
      auto row = Added(configuration->GroupsLuminaires());
      Require(row->Type(hv::hvLinearGroup));
      Require((*row->StartPoint())->SetPosition(0, -5.0f + 610.0f * static_cast<float>(r), 10));
      Require(row->SpaceX(5));
      Require(row->CountX(10));
    }
  }
  auto shape = Added(project->Shapes());
  Require(shape->Type(hv::hvRectangularShape));
  Require(shape->SizeX(50));
  Require(shape->SizeY(600));
  Require(Added(project->Observers())->SetPosition(-10, 20, 1.5f));
  Require(Added(project->Cameras())->SetPosition(-10, 40, 2));
  auto box = Added(project->Obstructs());
  Require(box->Type(hv::hvBoxObstruct));
  Require(box->SizeX(2));
  return project;
}

void BM_UpdateProject(benchmark::State& state) {
  const auto project = LargeProject();
  hv::cad::Control control;
  varizove::CADLink link;
  link.View(&control);
  link.Reset();
  for (auto _ : state) {
    link.UpdateProject(project, 0, true, -1);
    benchmark::DoNotOptimize(control.Drawing().BlockCount());
  }
  state.SetItemsProcessed(state.iterations() * 20000);
  // The point entities drawn by one redraw (the masks take some away).
  std::size_t points = 0;
  for (std::size_t b = 0; b < control.Drawing().BlockCount(); ++b)
    if (control.Drawing().BlockItem(b).Name().starts_with("GRID_"))
      points += control.Drawing().BlockItem(b).Entities().Count();
  state.counters["points"] = static_cast<double>(points);
  // What the drawing holds a point, from a first redraw into an empty drawing.
  hv::cad::Control fresh;
  varizove::CADLink first;
  first.View(&fresh);
  first.Reset();
  const double before = cadview_bench::HeapBytes();
  first.UpdateProject(project, 0, true, -1);
  state.counters["bytes a point"] = (cadview_bench::HeapBytes() - before) / static_cast<double>(points);
}
BENCHMARK(BM_UpdateProject)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
