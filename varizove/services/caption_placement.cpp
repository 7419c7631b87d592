#include "varizove/services/caption_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <tuple>

namespace hv::roadpictures {

namespace {

QRectF Inner(const QRect& box) { return QRectF(box).adjusted(1, 1, -1, -1); }

// How a caption at a place fares: the rules it breaks (outside the
// picture, over a field or a caption, away from its field or nearer to
// another), then what it costs a reader: each line or lamp it covers, each
// step smaller it prints, each pixel it stands from its designed place.
struct Verdict {
  int broken = 0;
  int cost = 0;
  bool operator<(const Verdict& o) const {
    return std::tie(broken, cost) < std::tie(o.broken, o.cost);
  }
};

// A line under a caption weighs more than any move round its field and any
// smaller print: a guide line or the pole's arm that a caption hides, even
// on a patch of its own, leaves the reader guessing which field it points
// at, so a caption stands over the drawing only where no place beside its
// field is clear; a lamp, which its patch would hide whole, weighs more still.
constexpr int kLineCost = 1000;
constexpr int kLampCost = 3000;
constexpr int kSmallerCost = 10;

// How far a place is from the designed one; a step up or down counts as
// two sideways.
int Displacement(const QPoint& p, const QPoint& designed) {
  return std::abs(p.x() - designed.x()) + 2 * std::abs(p.y() - designed.y());
}

// The places beside a field for a caption of size `s`, nearest the designed
// place first: as laid out, then above, left, right or under it. Above and
// under, the caption stays over at least half of the field's width, or of
// its own when it is the narrower, so that it stands on the field and not
// on its neighbour.
std::vector<QPoint> Candidates(const QRect& f, QSize s, QPoint designed) {
  const int w = s.width(), h = s.height();
  const int overlap = std::max(1, std::min(w, f.width()) / 2);
  std::vector<QPoint> around;
  for (int gap = 0; gap <= kCaptionReach; ++gap) {
    for (int x = f.left() + overlap - w; x <= f.right() + 1 - overlap; ++x) {
      around.emplace_back(x, f.top() - h - gap);
      around.emplace_back(x, f.bottom() + 1 + gap);
    }
    for (int dy = -(h / 3); dy <= h / 3; ++dy) {
      const int y = f.center().y() - h / 2 + dy;
      around.emplace_back(f.left() - w - gap, y);
      around.emplace_back(f.right() + 1 + gap, y);
    }
  }
  std::stable_sort(around.begin(), around.end(), [&](const QPoint& a, const QPoint& b) {
    return Displacement(a, designed) < Displacement(b, designed);
  });
  around.insert(around.begin(), designed);
  return around;
}

}  // namespace

bool Covers(const QRect& box, const QLineF& line) {
  const QRectF r = Inner(box);
  if (r.isEmpty()) return false;
  if (r.contains(line.p1()) || r.contains(line.p2())) return true;
  const QLineF edges[] = {{r.topLeft(), r.topRight()},
                          {r.topRight(), r.bottomRight()},
                          {r.bottomRight(), r.bottomLeft()},
                          {r.bottomLeft(), r.topLeft()}};
  for (const QLineF& edge : edges)
    if (line.intersects(edge, nullptr) == QLineF::BoundedIntersection) return true;
  return false;
}

QImage DrawnPixels(const QImage& shown, const std::vector<QRgb>& grounds) {
  const QImage image = shown.convertToFormat(QImage::Format_RGB32);
  const int w = image.width(), h = image.height();
  std::vector<char> ground(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < w; ++x)
      ground[static_cast<std::size_t>(y) * w + x] =
          std::find(grounds.begin(), grounds.end(), row[x] | 0xff000000u) != grounds.end();
  }
  QImage drawn(w, h, QImage::Format_Grayscale8);
  drawn.fill(0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (ground[static_cast<std::size_t>(y) * w + x]) continue;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h) drawn.scanLine(y + dy)[x + dx] = 255;
    }
  return drawn;
}

double Gap(const QRect& a, const QRect& b) {
  const int dx = std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1});
  const int dy = std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
  return std::hypot(dx, dy);
}

namespace {

// The captions placed one by one in `order`, each where it fares best beside
// the ones placed before it; with how each fared.
std::vector<std::pair<PlacedCaption, Verdict>> PlaceInOrder(const std::vector<CaptionToPlace>& captions,
                                                            const PictureObstacles& obstacles,
                                                            const std::vector<std::size_t>& order) {
  std::vector<std::pair<PlacedCaption, Verdict>> placed(captions.size());
  std::vector<QRect> taken;  // the captions placed so far
  const QImage& drawing = obstacles.drawing;
  // How many drawn pixels lie in each rectangle from the picture's corner,
  // to pass over a place with nothing drawn under it at once.
  const int dw = drawing.width() + 1;
  std::vector<int> sums(drawing.isNull() ? 0 : static_cast<std::size_t>(dw) * (drawing.height() + 1));
  for (int y = 0; y < drawing.height(); ++y)
    for (int x = 0; x < drawing.width(); ++x)
      sums[(y + 1) * dw + x + 1] = sums[y * dw + x + 1] + sums[(y + 1) * dw + x] - sums[y * dw + x] +
                                   (drawing.constScanLine(y)[x] != 0);
  const auto drawnIn = [&](QRect r) {
    r &= drawing.rect();
    if (r.isEmpty()) return 0;
    return sums[(r.bottom() + 1) * dw + r.right() + 1] - sums[r.top() * dw + r.right() + 1] -
           sums[(r.bottom() + 1) * dw + r.left()] + sums[r.top() * dw + r.left()];
  };
  // Each print's ink as runs along its rows, each run counted at once on
  // the drawn pixels.
  std::vector<std::vector<std::vector<QRect>>> runs(captions.size());
  const auto runsOf = [&](std::size_t caption, std::size_t print) -> const std::vector<QRect>* {
    const std::vector<std::vector<QPoint>>& inks = captions[caption].inks;
    if (print >= inks.size()) return nullptr;
    runs[caption].resize(inks.size());
    std::vector<QRect>& out = runs[caption][print];
    if (out.empty())
      for (const QPoint& p : inks[print]) {
        if (!out.empty() && out.back().y() == p.y() && out.back().right() + 1 == p.x()) out.back().setRight(p.x());
        else out.emplace_back(p, QSize(1, 1));
      }
    return &out;
  };
  // What covering the drawing costs; nothing for a caption clear of it: a
  // line through its box, even between its letters, strikes it through; a
  // caption measured by its ink also costs a line's worth and a little more
  // for each pixel of the drawing it inks (an edge, a pole, an arrowhead).
  const auto covered = [&](const QRect& box, const std::vector<QRect>* ink) {
    int cost = 0;
    for (const QLineF& line : obstacles.lines) cost += kLineCost * Covers(box, line);
    for (const QRectF& lamp : obstacles.boxes) cost += kLampCost * lamp.intersects(Inner(box));
    if (!ink || drawing.isNull() || drawnIn(box.adjusted(-2, -2, 2, 2)) == 0) return cost;
    int pixels = 0;
    for (const QRect& run : *ink) pixels += drawnIn(run.translated(box.topLeft()));
    return pixels == 0 ? cost : cost + kLineCost + pixels;
  };
  const auto broken = [&](const QRect& box, const QRect& own, int margin) {
    int n = !obstacles.area.contains(box);
    for (const QRect& other : taken)
      n += other.adjusted(-kCaptionSpacing, 0, kCaptionSpacing, 0).intersects(box);
    const double near = Gap(box, own);
    n += near > kCaptionReach;
    for (const QRect& field : obstacles.fields)
      n += field.intersects(box) || (field != own && Gap(box, field) <= near + margin);
    return n;
  };
  // The fixed captions first: the others keep clear of them.
  for (std::size_t i = 0; i < captions.size(); ++i)
    if (!captions[i].field) {
      const QRect box(captions[i].designed, captions[i].sizes.front());
      placed[i] = {{captions[i].designed, 0, covered(box, runsOf(i, 0)) > 0}, {}};
      taken.push_back(box);
    }
  for (const std::size_t i : order) {
    const CaptionToPlace& c = captions[i];
    if (!c.field) continue;
    std::optional<Verdict> best;
    for (std::size_t s = 0; s < c.sizes.size(); ++s) {
      const int smaller = kSmallerCost * static_cast<int>(s);
      for (const QPoint& p : Candidates(*c.field, c.sizes[s], c.designed)) {
        // The places come nearest first: none further on costs less.
        if (best && best->broken == 0 && smaller + Displacement(p, c.designed) >= best->cost) break;
        const QRect box(p, c.sizes[s]);
        const int rules = broken(box, *c.field, c.otherFieldMargin);
        // A place that breaks more rules than the best fares worse whatever it covers.
        if (best && rules > best->broken) continue;
        const int over = covered(box, runsOf(i, s));
        const Verdict v{rules, smaller + Displacement(p, c.designed) + over};
        if (!best || v < *best) {
          best = v;
          placed[i] = {{p, s, over > 0}, v};
        }
      }
    }
    taken.emplace_back(placed[i].first.at, c.sizes[placed[i].first.size]);
  }
  return placed;
}

}  // namespace

std::vector<PlacedCaption> PlaceCaptions(const std::vector<CaptionToPlace>& captions,
                                         const PictureObstacles& obstacles) {
  // Placed one by one, a caption may take the one clear place of a caption
  // placed after it. Each caption left on the drawing or breaking a rule is
  // then placed first, and the captions placed again, as long as that
  // leaves fewer rules broken, fewer captions on the drawing, or costs less.
  std::vector<std::size_t> order(captions.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto score = [](const std::vector<std::pair<PlacedCaption, Verdict>>& placed) {
    Verdict total;
    int onDrawing = 0;
    for (const auto& [place, verdict] : placed) {
      total.broken += verdict.broken;
      total.cost += verdict.cost;
      onDrawing += place.overDrawing;
    }
    return std::tuple(total.broken, onDrawing, total.cost);
  };
  const auto fails = [](const std::pair<PlacedCaption, Verdict>& placed) {
    return placed.second.broken > 0 || placed.first.overDrawing;
  };
  auto best = PlaceInOrder(captions, obstacles, order);
  std::size_t moved = 0;           // the first `moved` of `order` were moved to the front
  std::vector<std::size_t> tried;  // the captions looked at, placed first or found failing alone
  for (std::size_t round = 0; round < captions.size(); ++round) {
    std::optional<std::size_t> failing;
    for (std::size_t i = 0; i < best.size() && !failing; ++i)
      if (captions[i].field && fails(best[i]) && std::find(tried.begin(), tried.end(), i) == tried.end())
        failing = i;
    if (!failing) break;
    tried.push_back(*failing);
    // One that fails with the picture to itself fails placed first too.
    if (fails(PlaceInOrder(captions, obstacles, {*failing})[*failing])) continue;
    const auto at = std::find(order.begin() + static_cast<std::ptrdiff_t>(moved), order.end(), *failing);
    std::rotate(order.begin() + static_cast<std::ptrdiff_t>(moved), at, at + 1);
    ++moved;
    auto placed = PlaceInOrder(captions, obstacles, order);
    if (score(placed) < score(best)) best = std::move(placed);
  }
  std::vector<PlacedCaption> places;
  for (const auto& [place, verdict] : best) places.push_back(place);
  return places;
}

}  // namespace hv::roadpictures
