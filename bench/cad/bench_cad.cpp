// The drawing under the loads of a project with an attached site plan: a grid
// block of many points, and picking over many inserts and foreign entities.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/cad/document.h"
#include "platform/cad/hit_test.h"

using namespace hv::cad;

namespace {

// A grid block as the CAD link fills it: one point a grid point, each given
// its colour and the grid's normal.
void FillGrid(Document& doc, const std::string& name, int points, Vec3 origin) {
  BlockRef block = doc.AddBlock(name, origin);
  EntityListRef content = block.Entities();
  const int side = static_cast<int>(std::sqrt(points)) + 1;
  for (int i = 0; i < points; ++i) {
    EntityRef p = content.AddPoint({origin.x + i % side, origin.y + i / side, origin.z});
    p.Color(3);
    p.Normal({0, 0, 1});
  }
}

void BM_GridBlockOf100000Points(benchmark::State& state) {
  for (auto _ : state) {
    Document doc;
    FillGrid(doc, "GRID_1", 100000, {0, 0, 0});
    benchmark::DoNotOptimize(doc.BlockExtents("GRID_1"));
  }
}
BENCHMARK(BM_GridBlockOf100000Points)->Unit(benchmark::kMillisecond);

// The drawing of the largest free project's grids: 100 blocks of 100 x 100
// points, each filled by `fill` (the block, the grid's number), with the heap
// bytes the drawing holds a point.
template <class Fill>
void HundredGridsOf10000Points(benchmark::State& state, Fill fill) {
  constexpr int kGrids = 100, kPoints = 10000;
  double held = 0;
  for (auto _ : state) {
    Document doc;
    const struct mallinfo2 before = mallinfo2();
    for (int g = 0; g < kGrids; ++g)
      fill(doc.AddBlock("GRID_" + std::to_string(g), {0, 0, 0}).Entities(), kPoints, g * 1.0);
    const struct mallinfo2 after = mallinfo2();
    held = static_cast<double>(after.uordblks + after.hblkhd) -
           static_cast<double>(before.uordblks + before.hblkhd);
  }
  state.counters["bytes a point"] = held / (kGrids * kPoints);
}

// Point by point, the room reserved.
void BM_HundredGridsOf10000Points(benchmark::State& state) {
  HundredGridsOf10000Points(state, [](const EntityListRef& content, int count, double z) {
    content.Reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
      content.Add(PointData{{i % 100 * 1.0, i / 100 * 1.0, z}, {0, 0, 1}}).Color(3);
  });
}
BENCHMARK(BM_HundredGridsOf10000Points)->Unit(benchmark::kMillisecond);

// As the CAD link adds a grid's points: in bulk, one run a grid.
void BM_HundredGridsOf10000PointsInBulk(benchmark::State& state) {
  HundredGridsOf10000Points(state, [](const EntityListRef& content, int count, double z) {
    std::vector<Vec3> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) points.push_back({i % 100 * 1.0, i / 100 * 1.0, z});
    content.AddPoints(std::move(points), {0, 0, 1}, 3);
  });
}
BENCHMARK(BM_HundredGridsOf10000PointsInBulk)->Unit(benchmark::kMillisecond);

void BM_BoxOfA100000PointBlock(benchmark::State& state) {
  Document doc;
  FillGrid(doc, "GRID_1", 100000, {0, 0, 0});
  EntityRef point = doc.ModelSpace().AddPoint({0, 0, 0});
  for (auto _ : state) {
    point.Position({0, 0, 0});  // any change makes the box be measured again
    benchmark::DoNotOptimize(doc.BlockExtents("GRID_1"));
  }
}
BENCHMARK(BM_BoxOfA100000PointBlock)->Unit(benchmark::kMillisecond);

// 200 object inserts (boxes, outlines and grids of 100 points) over a plan of
// 20,000 lines and polylines, picked at 1,000 points of a 1000 x 1000 view.
void BM_1000HitTests(benchmark::State& state) {
  Document doc;
  doc.CurrentLayer("PLAN");
  EntityListRef ms = doc.ModelSpace();
  for (int i = 0; i < 20000; ++i) {
    const double x = (i * 37) % 1000, y = (i * 91) % 1000;
    if (i % 2) {
      ms.AddLine({x, y, 0}, {x + 3, y + 1, 0});
    } else {
      ms.AddPolyline({{x, y, 0}, {x + 2, y, 0}, {x + 2, y + 2, 0}, {x, y + 2, 0}});
    }
  }
  doc.CurrentLayer("PRJ");
  const int faces[] = {1, 2, 3, 4, 5, 5, 6, 7, 8, 5, 1, 5, 6, 2, 5,
                       2, 6, 7, 3, 5, 3, 7, 8, 4, 5, 4, 8, 5, 1, 5};
  for (int i = 0; i < 200; ++i) {
    const std::string key = "OBJ_" + std::to_string(i);
    const Vec3 at{(i * 53) % 1000 + 0.5, (i * 29) % 1000 + 0.5, 0};
    if (i % 4 == 0) {
      FillGrid(doc, key, 100, at);
    } else {
      BlockRef block = doc.AddBlock(key, at);
      const double s = 0.3;
      block.Entities().AddPolyface(
          {at, at + Vec3{s, 0, 0}, at + Vec3{s, s, 0}, at + Vec3{0, s, 0}, at + Vec3{0, 0, s},
           at + Vec3{s, 0, s}, at + Vec3{s, s, s}, at + Vec3{0, s, s}},
          faces);
      block.Entities().AddLine(at, at + Vec3{5, 5, -at.z});
    }
    ms.AddInsert(key, at).Label(key);
  }
  const Projection view = Projection::Top(0, 1000, 1);
  for (auto _ : state) {
    int hits = 0;
    for (int k = 0; k < 1000; ++k) {
      const Vec2 pixel{(k * 613) % 1000 + 0.25, (k * 331) % 1000 + 0.25};
      hits += HitTest(doc, view, pixel, 3) != ObjectId::None;
    }
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_1000HitTests)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
