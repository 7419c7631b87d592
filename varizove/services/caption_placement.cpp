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
  const int r = kCaptionClearance;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (x < r || y < r || x >= w - r || y >= h - r) drawn.scanLine(y)[x] = 255;
      if (ground[static_cast<std::size_t>(y) * w + x]) continue;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
          if (x + dx >= 0 && x + dx < w && y + dy >= 0 && y + dy < h) drawn.scanLine(y + dy)[x + dx] = 255;
    }
  return drawn;
}

namespace {

// The empty columns and rows between two rectangles.
std::pair<int, int> Apart(const QRect& a, const QRect& b) {
  return {std::max({0, b.left() - a.right() - 1, a.left() - b.right() - 1}),
          std::max({0, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1})};
}

}  // namespace

double Gap(const QRect& a, const QRect& b) {
  const auto [dx, dy] = Apart(a, b);
  return std::hypot(dx, dy);
}

bool GapWithin(const QRect& a, const QRect& b, double limit) {
  // The diagonal is never shorter than either side.
  const auto [dx, dy] = Apart(a, b);
  if (std::max(dx, dy) > limit) return false;
  return std::hypot(dx, dy) <= limit;
}

namespace {

// What placing the captions asks again for every order it tries: where each
// print of each caption may stand beside its field, what standing there
// costs on the drawing, and which rules it breaks there that no other
// caption bears on (off the picture, away from its field, over or as near to
// another field). None of these depends on the order: each is worked out the
// first time it is asked for and kept for the whole placing.
class PlacingLookup {
 public:
  // A print's ink as runs along its rows, and the rectangle round them.
  struct Ink {
    std::vector<QRect> runs;
    QRect bounds;
  };

  // A place of one print, and what it was found to cost (-1: not yet asked).
  struct Place {
    QPoint at;
    int over = -1;
    int rules = -1;
  };

  PlacingLookup(const std::vector<CaptionToPlace>& captions, const PictureObstacles& obstacles)
      : captions_(captions), obstacles_(obstacles), prints_(captions.size()) {
    for (std::size_t i = 0; i < captions.size(); ++i) prints_[i].resize(captions[i].sizes.size());
    for (const QLineF& line : obstacles.lines) lineExtents_.push_back(QRectF(line.p1(), line.p2()).normalized());
    // How many drawn pixels lie in each rectangle from the picture's corner,
    // to pass over a place with nothing drawn under it at once.
    const QImage& drawing = obstacles.drawing;
    width_ = drawing.width() + 1;
    sums_.assign(drawing.isNull() ? 0 : static_cast<std::size_t>(width_) * (drawing.height() + 1), 0);
    for (int y = 0; y < drawing.height(); ++y)
      for (int x = 0; x < drawing.width(); ++x)
        sums_[(y + 1) * width_ + x + 1] = sums_[y * width_ + x + 1] + sums_[(y + 1) * width_ + x] -
                                          sums_[y * width_ + x] + (drawing.constScanLine(y)[x] != 0);
  }

  // The places beside its field of caption i's print s, nearest its design first.
  std::vector<Place>& PlacesOf(std::size_t i, std::size_t s) {
    Print& print = prints_[i][s];
    if (!print.placesFound) {
      const CaptionToPlace& c = captions_[i];
      for (const QPoint& p : Candidates(*c.field, c.sizes[s], c.designed)) print.places.push_back({p});
      print.placesFound = true;
    }
    return print.places;
  }

  int Over(std::size_t i, std::size_t s, Place& place) {
    if (place.over < 0) place.over = Covered(QRect(place.at, captions_[i].sizes[s]), Runs(i, s));
    return place.over;
  }

  int Rules(std::size_t i, std::size_t s, Place& place) {
    if (place.rules < 0) {
      const CaptionToPlace& c = captions_[i];
      const QRect box(place.at, c.sizes[s]);
      const QRect& own = *c.field;
      int n = !obstacles_.area.contains(box);
      const double near = Gap(box, own);
      n += near > kCaptionReach;
      for (const QRect& field : obstacles_.fields)
        n += field.intersects(box) || (field != own && GapWithin(box, field, near + c.otherFieldMargin));
      place.rules = n;
    }
    return place.rules;
  }

  // What covering the drawing costs; nothing for a caption clear of it: a
  // line through its box, even between its letters, strikes it through; a
  // caption measured by its ink also costs a line's worth and a little more
  // for each pixel of the drawing it inks (an edge, a pole, an arrowhead).
  int Covered(const QRect& box, const Ink* ink) const {
    int cost = 0;
    // A line whose extent stays off the box's inner rectangle cannot cover it.
    const QRectF inner = Inner(box);
    for (std::size_t l = 0; l < obstacles_.lines.size(); ++l) {
      const QRectF& extent = lineExtents_[l];
      if (extent.right() < inner.left() - 1 || extent.left() > inner.right() + 1 ||
          extent.bottom() < inner.top() - 1 || extent.top() > inner.bottom() + 1)
        continue;
      cost += kLineCost * Covers(box, obstacles_.lines[l]);
    }
    for (const QRectF& lamp : obstacles_.boxes) cost += kLampCost * lamp.intersects(inner);
    if (!ink || obstacles_.drawing.isNull() || DrawnIn(box.adjusted(-2, -2, 2, 2)) == 0) return cost;
    // Nothing drawn round the ink's runs: none of them inks the drawing.
    const QRect around = ink->bounds.translated(box.topLeft());
    if (DrawnIn(around) == 0) return cost;
    int pixels = 0;
    if (obstacles_.drawing.rect().contains(around)) {
      for (const QRect& run : ink->runs) pixels += DrawnInside(run.translated(box.topLeft()));
    } else {
      for (const QRect& run : ink->runs) pixels += DrawnIn(run.translated(box.topLeft()));
    }
    return pixels == 0 ? cost : cost + kLineCost + pixels;
  }

  // Print s's ink as runs along its rows, each run counted at once on the
  // drawn pixels; none for a caption measured by its box.
  const Ink* Runs(std::size_t i, std::size_t s) {
    const std::vector<std::vector<QPoint>>& inks = captions_[i].inks;
    if (s >= inks.size()) return nullptr;
    Print& print = prints_[i][s];
    if (!print.runsFound) {
      std::vector<QRect>& out = print.ink.runs;
      for (const QPoint& p : inks[s]) {
        if (!out.empty() && out.back().y() == p.y() && out.back().right() + 1 == p.x()) out.back().setRight(p.x());
        else out.emplace_back(p, QSize(1, 1));
        print.ink.bounds |= QRect(p, QSize(1, 1));
      }
      print.runsFound = true;
    }
    return &print.ink;
  }

 private:
  struct Print {
    bool placesFound = false, runsFound = false;
    std::vector<Place> places;
    Ink ink;
  };

  // DrawnIn for a rectangle inside the drawing.
  int DrawnInside(const QRect& r) const {
    return sums_[(r.bottom() + 1) * width_ + r.right() + 1] - sums_[r.top() * width_ + r.right() + 1] -
           sums_[(r.bottom() + 1) * width_ + r.left()] + sums_[r.top() * width_ + r.left()];
  }

  int DrawnIn(QRect r) const {
    r &= obstacles_.drawing.rect();
    if (r.isEmpty()) return 0;
    return DrawnInside(r);
  }

  const std::vector<CaptionToPlace>& captions_;
  const PictureObstacles& obstacles_;
  std::vector<std::vector<Print>> prints_;
  std::vector<QRectF> lineExtents_;
  int width_ = 0;
  std::vector<int> sums_;
};

// The captions placed one by one in `order`, each where it fares best beside
// the ones placed before it; with how each fared.
std::vector<std::pair<PlacedCaption, Verdict>> PlaceInOrder(const std::vector<CaptionToPlace>& captions,
                                                            PlacingLookup& lookup,
                                                            const std::vector<std::size_t>& order) {
  std::vector<std::pair<PlacedCaption, Verdict>> placed(captions.size());
  std::vector<QRect> taken;  // the captions placed so far
  const auto apart = [&taken](const QRect& box) {
    int n = 0;
    for (const QRect& other : taken) n += other.adjusted(-kCaptionSpacing, 0, kCaptionSpacing, 0).intersects(box);
    return n;
  };
  // The fixed captions first: the others keep clear of them.
  for (std::size_t i = 0; i < captions.size(); ++i)
    if (!captions[i].field) {
      const QRect box(captions[i].designed, captions[i].sizes.front());
      placed[i] = {{captions[i].designed, 0, lookup.Covered(box, lookup.Runs(i, 0)) > 0}, {}};
      taken.push_back(box);
    }
  for (const std::size_t i : order) {
    const CaptionToPlace& c = captions[i];
    if (!c.field) continue;
    std::optional<Verdict> best;
    for (std::size_t s = 0; s < c.sizes.size(); ++s) {
      const int smaller = kSmallerCost * static_cast<int>(s);
      for (PlacingLookup::Place& place : lookup.PlacesOf(i, s)) {
        const QPoint& p = place.at;
        // The places come nearest first: none further on costs less.
        if (best && best->broken == 0 && smaller + Displacement(p, c.designed) >= best->cost) break;
        const int rules = apart(QRect(p, c.sizes[s])) + lookup.Rules(i, s, place);
        // A place that breaks more rules than the best fares worse whatever it covers.
        if (best && rules > best->broken) continue;
        const int over = lookup.Over(i, s, place);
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
  PlacingLookup lookup(captions, obstacles);
  auto best = PlaceInOrder(captions, lookup, order);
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
    if (fails(PlaceInOrder(captions, lookup, {*failing})[*failing])) continue;
    const auto at = std::find(order.begin() + static_cast<std::ptrdiff_t>(moved), order.end(), *failing);
    std::rotate(order.begin() + static_cast<std::ptrdiff_t>(moved), at, at + 1);
    ++moved;
    auto placed = PlaceInOrder(captions, lookup, order);
    if (score(placed) < score(best)) best = std::move(placed);
  }
  std::vector<PlacedCaption> places;
  for (const auto& [place, verdict] : best) places.push_back(place);
  return places;
}

}  // namespace hv::roadpictures
