// Pictures of a large drawing: 40 grids of 5,000 points, 200 luminaires with
// their box meshes, brackets and aiming lines, and an attached plan of 20,000
// lines and polylines, drawn into 1600 x 1000 pixels whole, zoomed in (most
// inserts culled) and turned to an isometric view in the hidden-line mode.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <string>

#include "base/c_numbers.h"
#include "platform/cad/document.h"
#include "platform/cad/view.h"
#include "platform/cad/view_painter.h"

using namespace hv::cad;

namespace {

// Makes the application object once and leaves an existing one alone. argc and argv are static
// because Qt keeps references to them for as long as the application lives. UseCNumbers comes
// after the constructor, which on Unix takes the locale from the environment.
void EnsureApplication() {
  static std::unique_ptr<QGuiApplication> app;
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_cad";
  static char* argv[] = {name, nullptr};
  app = std::make_unique<QGuiApplication>(argc, argv);
  hv::UseCNumbers();
}

// Built on the first call and kept for the whole run, so the benchmarks measure one drawing.
// Framed asks for it first, which keeps the building out of the timed loop.
const Document& LargeDrawing() {
  static const std::unique_ptr<Document> doc = [] {
    auto d = std::make_unique<Document>();
    d->CurrentLayer("PLAN");
    EntityListRef ms = d->ModelSpace();
    for (int i = 0; i < 20000; ++i) {
      // The factors share no divisor with 1000 or 600, which scatters the elements; i = 11 lands
      // at (407, 401). The positions repeat every 3,000 elements, so the plan lies over itself
      // more than six times.
      const double x = (i * 37) % 1000, y = (i * 91) % 600;
      if (i % 2) {
        ms.AddLine({x, y, 0}, {x + 3, y + 1, 0});
      } else {
        ms.AddPolyline({{x, y, 0}, {x + 2, y, 0}, {x + 2, y + 2, 0}, {x, y + 2, 0}});
      }
    }
    // 40 grids of 100 x 50 points, 1 apart, in a row of 8 by 5.
    for (int g = 0; g < 40; ++g) {
      const std::string key = "GRID_" + std::to_string(g + 1);
      // Integer division gives the row: g = 39 starts at (840, 440). A grid spans 99 by 49, so
      // neighbours never touch.
      const Vec3 origin{(g % 8) * 120.0, (g / 8) * 110.0, 0};
      // The points are given in drawing coordinates, and the block's base point equals the point
      // of its insert below, so inserting shifts nothing.
      EntityListRef block = d->AddBlock(key, origin).Entities();
      for (int i = 0; i < 5000; ++i)
        block.AddPoint(origin + Vec3{i % 100 * 1.0, i / 100 * 1.0, 0}).Color(3);
      block.AddText(key, origin - Vec3{0, 2, 0}, 0).Color(3);
      d->CurrentLayer(key);
      ms.AddInsert(key, origin).Label(key);
    }
    // 200 luminaires in 20 groups of 10.
    const int faces[] = {1, 2, 3, 4, 1, 5, 6, 7, 8, 1, 1, 5, 6, 2, 1,
                         2, 6, 7, 3, 1, 3, 7, 8, 4, 1, 4, 8, 5, 1, 1};
    d->CurrentLayer("CFG_1");
    for (int g = 0; g < 20; ++g) {
      const std::string key = "GRP_1#" + std::to_string(g + 1);
      const Vec3 start{g * 48.0, -10, 10};
      EntityListRef block = d->AddBlock(key, start).Entities();
      for (int k = 0; k < 10; ++k) {
        const Vec3 p = start + Vec3{k * 4.0, 0, 0};
        const Vec3 b = p - Vec3{0.15, 0.4, 0.3};
        // Down to z = 0, since p lies at height 10: the first runs from (0, -10, 10) to (0, 2, 0).
        block.AddLine(p, p + Vec3{0, 12, -10}).Color(1);
        block.AddPolyface({b, b + Vec3{0.3, 0, 0}, b + Vec3{0.3, 0.6, 0}, b + Vec3{0, 0.6, 0},
                           b + Vec3{0, 0, 0.3}, b + Vec3{0.3, 0, 0.3}, b + Vec3{0.3, 0.6, 0.3},
                           b + Vec3{0, 0.6, 0.3}},
                          faces)
            .Color(1);
        block.AddPolyline({p, p - Vec3{0, 1, 0}, p - Vec3{0, 1, 10}}).Color(1);
      }
      ms.AddInsert(key, start).Label(key);
    }
    return d;
  }();
  return *doc;
}

void Render(benchmark::State& state, const View& view) {
  EnsureApplication();
  const Document& doc = LargeDrawing();
  ViewPainter painter;
  QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
  const ViewStyle style;
  for (auto _ : state) {
    // Made anew in each pass: its destructor ends the painting, and an image takes one active
    // painter at a time.
    QPainter p(&image);
    painter.Draw(p, doc, view, style);
  }
}

// The zoom comes last, so that the box is fitted to the viewport and direction already set.
View Framed(std::string_view named, RenderMode mode) {
  View view;
  view.Viewport(1600, 1000);
  view.Command(named);
  view.Mode(mode);
  view.ZoomBox(LargeDrawing().DrawingExtents(true));
  return view;
}

void BM_RenderWholeDrawing(benchmark::State& state) {
  Render(state, Framed("VTOP", RenderMode::Wire));
}
BENCHMARK(BM_RenderWholeDrawing)->Unit(benchmark::kMillisecond);

void BM_RenderZoomedIn(benchmark::State& state) {
  View view = Framed("VTOP", RenderMode::Wire);
  // 80 by 50 has the viewport's ratio of 1.6.
  view.ZoomWindow({100, 100}, {180, 150});
  Render(state, view);
}
BENCHMARK(BM_RenderZoomedIn)->Unit(benchmark::kMillisecond);

void BM_RenderIsometricHidden(benchmark::State& state) {
  Render(state, Framed("VISW", RenderMode::Hide));
}
BENCHMARK(BM_RenderIsometricHidden)->Unit(benchmark::kMillisecond);

}  // namespace
