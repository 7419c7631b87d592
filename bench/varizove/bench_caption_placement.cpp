// What the road assistants compute each time a user chooses an arrangement,
// a driving side or a hard shoulder: where the captions over the road picture
// stand. The picture is the single-sided left road with its fields where the
// standard-road assistant shows them; the captions come in two sets, each
// with its prints (one line, two and three lines, then a size smaller):
//
//   BM_ShortCaptions  English-length captions, every one finds a clear place
//                     beside its field at once (the anchor);
//   BM_LongCaptions   Hungarian-length ones: the height and setback captions
//                     fill the room beside the pole, the setback only on three
//                     lines, and the road row's captions crowd each other.
//
// Read BM_LongCaptions as a ratio of BM_ShortCaptions.
//
//   nice bench_caption_placement --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QRect>

#include <vector>

#include "varizove/services/caption_placement.h"
#include "varizove/services/road_pictures.h"

namespace {

using namespace hv::roadpictures;

// A caption of `words` on one line `width` wide, with narrower two- and
// three-line prints where it has words to break, and each a size smaller.
CaptionToPlace Caption(int width, int words, QPoint designed, QRect field) {
  CaptionToPlace c{{}, designed, field, {}};
  for (const double scale : {1.0, 0.92}) {
    const int w = static_cast<int>(width * scale), h = static_cast<int>(12 * scale);
    c.sizes.emplace_back(w, h);
    if (words >= 2) c.sizes.emplace_back(w * 6 / 10, 2 * h);
    if (words >= 3) c.sizes.emplace_back(w * 4 / 10, 3 * h);
  }
  return c;
}

struct Picture {
  PictureObstacles obstacles;
  std::vector<CaptionToPlace> captions;
};

// The fields of the single-sided left road as shown, and their captions at
// the given widths (luminaire, flux, MF, inclination, height, setback,
// overhang, spacing, r-table, Qo, lanes, lane width, road width).
Picture RoadOf(const std::vector<std::pair<int, int>>& widths) {
  Picture p;
  const int room = kRoadPictureRoom;
  p.obstacles.area = QRect(0, 0, kRoadPictureShownWidth, kRoadPictureHeight + 16);
  const auto contents = RoadPictureRecord(117);
  DrawnShapes drawn = ShapesOfRoadPicture(*contents);
  p.obstacles.lines = drawn.lines;
  p.obstacles.boxes = drawn.boxes;
  const std::vector<QRect> fields = {
      {room + 10, 38, 198, 21},  {room + 207, 38, 60, 21},  {room + 266, 38, 39, 21}, {room + 182, 84, 40, 21},
      {10, 142, 42, 21},         {room + 68, 165, 42, 21},  {room + 182, 166, 42, 21}, {room + 370, 202, 44, 21},
      {room + 182, 206, 70, 21}, {room + 257, 206, 44, 21}, {room + 155, 264, 36, 21}, {room + 215, 264, 44, 21},
      {room + 305, 264, 48, 21}};
  p.obstacles.fields = fields;
  for (std::size_t i = 0; i < fields.size(); ++i)
    p.captions.push_back(Caption(widths[i].first, widths[i].second, fields[i].topLeft() - QPoint(0, 13), fields[i]));
  return p;
}

void Place(benchmark::State& state, const Picture& picture) {
  for (auto _ : state) benchmark::DoNotOptimize(PlaceCaptions(picture.captions, picture.obstacles));
}

void BM_ShortCaptions(benchmark::State& state) {
  static const Picture road = RoadOf({{50, 1}, {60, 2}, {15, 1}, {51, 1}, {40, 1}, {40, 1}, {48, 1},
                                      {48, 1}, {40, 1}, {15, 1}, {30, 1}, {55, 2}, {58, 2}});
  Place(state, road);
}
BENCHMARK(BM_ShortCaptions)->Unit(benchmark::kMillisecond);

void BM_LongCaptions(benchmark::State& state) {
  static const Picture road = RoadOf({{55, 1}, {75, 2}, {15, 1}, {60, 1}, {88, 1}, {140, 3}, {52, 1},
                                      {50, 1}, {55, 1}, {15, 1}, {35, 1}, {75, 1}, {80, 1}});
  Place(state, road);
}
BENCHMARK(BM_LongCaptions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
