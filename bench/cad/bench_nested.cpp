// What a drawing of nested blocks costs the window's thread once read: one
// paint of the whole drawing, a hit test and a snap. Drawings up to the
// bound on what a drawing may cost (kMaxDrawnPrimitives): nested 5 deep twenty
// by twenty (6.6 million primitives, the whole in view), and the worst a
// drawing within the bound can ask of a paint: 240,000 tiles of 32 lines
// each (7.9 million), each tile drawn line by line because it holds too
// little to be drawn as its box. And drawings whose elements cost far more
// than a line each: a million texts of large letters nested six deep ten by
// ten at nearly one place, ten thousand such texts at one place, a hundred
// thousand solids each covering the drawing, ten thousand texts of fifteen
// "@" (a letter whose outline is made of many curves) at one place, and one
// MTEXT of 10^7 letters (ten thousand lines of a thousand); each at its
// extents and at four times that, the MTEXT also close enough that its
// letters are 50 pixels high, with what the paint was charged (PaintWork) beside its time,
// and as the report's picture of the design view: the window rendered
// twice at the picture's size, the second time fitted to what the first drew.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <memory>
#include <string>

#include "base/c_numbers.h"
#include "platform/cad/document.h"
#include "platform/cad/drawing_geometry.h"
#include "platform/cad/dxf.h"
#include "platform/cad/hit_test.h"
#include "platform/cad/snap.h"
#include "platform/cad/view.h"
#include "platform/cad/view_painter.h"
#include "tests/cad/nested_dxf.h"

using namespace hv::cad;

namespace {

void EnsureApplication() {
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_cad";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  hv::UseCNumbers();
}

const Document& Nested() {
  static const std::unique_ptr<Document> doc = [] {
    auto d = std::make_unique<Document>();
    if (!ImportDxfText(cad_test::NestedDxf(5, 20), *d).read) std::abort();
    return d;
  }();
  return *doc;
}

const Document& Tiles() {
  static const std::unique_ptr<Document> doc = [] {
    auto d = std::make_unique<Document>();
    EntityListRef tile = d->AddBlock("TILE", {0, 0, 0}).Entities();
    for (int i = 0; i < 32; ++i) tile.AddLine({0, i / 32.0, 0}, {1, 1 - i / 32.0, 0});
    EntityListRef ms = d->ModelSpace();
    ms.Reserve(240000);
    for (int i = 0; i < 240000; ++i) ms.AddInsert("TILE", {i % 600 * 1.5, i / 600 * 1.5, 0});
    return d;
  }();
  return *doc;
}

const Document& Read(const std::string& text) {
  auto* d = new Document;  // kept for the run, as the others
  if (!ImportDxfText(text, *d).read) std::abort();
  return *d;
}

const Document& NestedTexts() {
  static const Document& doc = Read(cad_test::NestedTextDxf(6, 10, 7));
  return doc;
}
const Document& FlatTexts() {
  static const Document& doc = Read(cad_test::FlatDxf(10000, [](int) { return cad_test::LargeText(); }));
  return doc;
}
const Document& AtTexts() {
  static const Document& doc =
      Read(cad_test::FlatDxf(10000, [](int) { return cad_test::TextOf(std::string(15, '@'), 100); }));
  return doc;
}
const Document& LongMText() {
  static const std::unique_ptr<Document> doc = [] {
    auto d = std::make_unique<Document>();
    d->ModelSpace().AddText(cad_test::LongText(10000, 1000), {0, 0, 0}, 1);
    return d;
  }();
  return *doc;
}
const Document& Solids() {
  static const Document& doc = Read(cad_test::FlatDxf(100000, [](int i) { return cad_test::CoveringSolid(i); }));
  return doc;
}

View Whole(const Document& doc) {
  View view;
  view.Viewport(1600, 1000);
  view.Command("VTOP");
  view.ZoomBox(doc.DrawingExtents(true));
  return view;
}

// The MTEXT's first lines, its letters (of height 1) 50 pixels high.
View Close() {
  View view;
  view.Viewport(1600, 1000);
  view.Command("VTOP");
  Box3 window;
  window.Add(Vec3{0, -19, 0});
  window.Add(Vec3{32, 1, 0});
  view.ZoomBox(window);
  return view;
}

void Paint(benchmark::State& state, const Document& doc, double zoom = 1) {
  EnsureApplication();
  View view = zoom > 0 ? Whole(doc) : Close();
  if (zoom > 0) view.ZoomScale(zoom);
  ViewPainter painter;
  QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter p(&image);
    painter.Draw(p, doc, view, {});
  }
  state.counters["Mprimitives"] = static_cast<double>(doc.DrawnPrimitives()) / 1e6;
  state.counters["charged_ms"] = painter.Work() / 1e6;
  state.counters["simplified"] = painter.Simplified();
}

// As the report makes its picture of a drawing shown whole: twice at the
// picture's size (that of a report page's picture at twice the screen's
// resolution).
void ReportPicture(benchmark::State& state, const Document& doc) {
  EnsureApplication();
  const View view = Whole(doc);
  const Vec2 c = view.Centre();
  const double w = view.Width() / 2, h = view.Height() / 2;
  for (auto _ : state) {
    for (int pass = 0; pass < 2; ++pass)
      benchmark::DoNotOptimize(RenderWindow(doc, view, 1360, 814, {c.x - w, c.y - h}, {c.x + w, c.y + h}));
  }
}

// Picked and snapped at the middle of the view, 3 pixels about it.
void PickAndSnap(benchmark::State& state, const Document& doc) {
  const Projection toPixel = Whole(doc).WorldToPixel();
  const Vec2 middle{800, 500};
  for (auto _ : state) {
    benchmark::DoNotOptimize(HitTest(doc, toPixel, middle, 3));
    benchmark::DoNotOptimize(SnapPoint(doc, toPixel, middle, 3, kSnapNearest));
  }
}

void BM_PaintNested5x20(benchmark::State& state) { Paint(state, Nested()); }
BENCHMARK(BM_PaintNested5x20)->Unit(benchmark::kMillisecond);
void BM_PickAndSnapNested5x20(benchmark::State& state) { PickAndSnap(state, Nested()); }
BENCHMARK(BM_PickAndSnapNested5x20)->Unit(benchmark::kMillisecond);
void BM_PaintTilesAtTheBound(benchmark::State& state) { Paint(state, Tiles()); }
BENCHMARK(BM_PaintTilesAtTheBound)->Unit(benchmark::kMillisecond);
void BM_PickAndSnapTilesAtTheBound(benchmark::State& state) { PickAndSnap(state, Tiles()); }
BENCHMARK(BM_PickAndSnapTilesAtTheBound)->Unit(benchmark::kMillisecond);

void BM_PaintNestedTexts(benchmark::State& state) { Paint(state, NestedTexts(), static_cast<double>(state.range(0))); }
BENCHMARK(BM_PaintNestedTexts)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
void BM_PaintFlatTexts(benchmark::State& state) { Paint(state, FlatTexts(), static_cast<double>(state.range(0))); }
BENCHMARK(BM_PaintFlatTexts)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
void BM_PaintCoveringSolids(benchmark::State& state) { Paint(state, Solids(), static_cast<double>(state.range(0))); }
BENCHMARK(BM_PaintCoveringSolids)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
void BM_PaintAtTexts(benchmark::State& state) { Paint(state, AtTexts(), static_cast<double>(state.range(0))); }
BENCHMARK(BM_PaintAtTexts)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
// Zoom 0: close.
void BM_PaintLongMText(benchmark::State& state) { Paint(state, LongMText(), static_cast<double>(state.range(0))); }
BENCHMARK(BM_PaintLongMText)->Arg(1)->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond);
void BM_ReportPictureNestedTexts(benchmark::State& state) { ReportPicture(state, NestedTexts()); }
BENCHMARK(BM_ReportPictureNestedTexts)->Unit(benchmark::kMillisecond);
void BM_ReportPictureFlatTexts(benchmark::State& state) { ReportPicture(state, FlatTexts()); }
BENCHMARK(BM_ReportPictureFlatTexts)->Unit(benchmark::kMillisecond);
void BM_ReportPictureAtTexts(benchmark::State& state) { ReportPicture(state, AtTexts()); }
BENCHMARK(BM_ReportPictureAtTexts)->Unit(benchmark::kMillisecond);
void BM_ReportPictureLongMText(benchmark::State& state) { ReportPicture(state, LongMText()); }
BENCHMARK(BM_ReportPictureLongMText)->Unit(benchmark::kMillisecond);
void BM_ReportPictureCoveringSolids(benchmark::State& state) { ReportPicture(state, Solids()); }
BENCHMARK(BM_ReportPictureCoveringSolids)->Unit(benchmark::kMillisecond);

}  // namespace
