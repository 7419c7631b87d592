// What choosing an arrangement costs the search assistant the first time
// its road is placed, where a range group's caption is too long for any
// clear place: every move the group may make is looked at before it stays.
// The road is the twin road with a central reserve, its fields where the
// assistant shows them, its drawing the picture's own lines two pixels
// wide and its lamps; the captions print on one line, two and three lines,
// then a size smaller, inked in strokes as letters are.
//
//   BM_PlaceOnce    the stuck road's captions placed once where the groups
//                   stand (the anchor);
//   BM_StuckGroup   the spacing caption, at a long language's width, on a
//                   picture drawn all across its row as far as its group's
//                   moves reach: no move clears it, the group stays;
//   BM_ClearedGroup the road's own drawing with a shorter spacing caption.
//
// Read BM_StuckGroup and BM_ClearedGroup as ratios of BM_PlaceOnce.
//
//   nice bench_group_moves --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QRect>

#include <vector>

#include "varizove/search/road_layout.h"
#include "varizove/services/caption_placement.h"
#include "varizove/services/road_pictures.h"

namespace {

using namespace hv::roadpictures;

// Strokes two pixels wide a pixel apart down the box, as letters ink it,
// from its top-left corner.
std::vector<QPoint> Strokes(QSize size) {
  std::vector<QPoint> ink;
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x)
      if (x % 3 != 2) ink.emplace_back(x, y);
  return ink;
}

CaptionToPlace Caption(int width, QPoint designed, QRect field) {
  CaptionToPlace c{{}, designed, field, {}};
  for (const double scale : {1.0, 0.92}) {
    const int w = static_cast<int>(width * scale), h = static_cast<int>(12 * scale);
    for (const QSize size : {QSize(w, h), QSize(w * 6 / 10, 2 * h), QSize(w * 4 / 10, 3 * h)}) {
      c.sizes.push_back(size);
      c.inks.push_back(Strokes(size));
    }
  }
  return c;
}

struct Road {
  PictureObstacles obstacles;
  std::vector<CaptionToPlace> captions;
  std::vector<std::optional<std::size_t>> movable;
};

// The twin road's fields (luminaire, inclination, height, overhang,
// spacing, r-table, Qo, lanes, lane width, road width, central reserve)
// and their captions at the given widths; the four range groups may move.
Road TwinRoad(int spacingWidth, bool stuck) {
  Road r;
  const int room = kRoadPictureRoom;
  r.obstacles.area = QRect(0, 0, kRoadPictureShownWidth, kRoadPictureHeight + 16);
  const auto contents = RoadPictureRecord(110);
  DrawnShapes drawn = ShapesOfRoadPicture(*contents);
  r.obstacles.lines = drawn.lines;
  r.obstacles.boxes = drawn.boxes;
  QImage shown(r.obstacles.area.size(), QImage::Format_RGB32);
  shown.fill(Qt::white);
  {
    QPainter painter(&shown);
    painter.setPen(QPen(Qt::black, 2));
    for (const QLineF& line : drawn.lines) painter.drawLine(line);
    for (const QRectF& lamp : drawn.boxes) painter.fillRect(lamp, Qt::black);
    // Stuck: the drawing fills the spacing group's row as far as its moves
    // and its captions reach.
    if (stuck) painter.fillRect(QRect(0, 202 - 40 - 40, kRoadPictureShownWidth, 21 + 160), QColor(Qt::gray));
  }
  r.obstacles.drawing = DrawnPixels(shown, {qRgb(255, 255, 255)});
  r.obstacles.fields = {{room + 304, 38, 198, 21}, {room + 183, 84, 152, 21}, {room + 10, 142, 145, 21},
                        {room + 182, 166, 141, 21}, {room + 140, 202, 145, 21}, {room + 182, 236, 70, 21},
                        {room + 257, 236, 44, 21}, {room + 155, 264, 36, 21},  {room + 215, 264, 44, 21},
                        {room + 305, 264, 48, 21}, {room + 407, 120, 44, 21}};
  const int widths[] = {55, 60, 88, 52, spacingWidth, 55, 15, 35, 75, 80, 70};
  for (std::size_t i = 0; i < r.obstacles.fields.size(); ++i) {
    const QRect& field = r.obstacles.fields[i];
    r.captions.push_back(Caption(widths[i], field.topLeft() - QPoint(0, 13), field));
    r.movable.push_back(i >= 1 && i <= 4 ? std::optional<std::size_t>(i) : std::nullopt);
  }
  return r;
}

void BM_PlaceOnce(benchmark::State& state) {
  static const Road road = TwinRoad(150, true);
  for (auto _ : state) benchmark::DoNotOptimize(PlaceCaptions(road.captions, road.obstacles));
}
BENCHMARK(BM_PlaceOnce)->Unit(benchmark::kMillisecond);

void Search(benchmark::State& state, const Road& road) {
  for (auto _ : state)
    benchmark::DoNotOptimize(varizove::SearchCaptionsMovingGroups(road.captions, road.obstacles, road.movable));
}

void BM_StuckGroup(benchmark::State& state) {
  static const Road road = TwinRoad(150, true);
  Search(state, road);
}
BENCHMARK(BM_StuckGroup)->Unit(benchmark::kMillisecond);

void BM_ClearedGroup(benchmark::State& state) {
  static const Road road = TwinRoad(90, false);
  Search(state, road);
}
BENCHMARK(BM_ClearedGroup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
