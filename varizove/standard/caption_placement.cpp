#include "varizove/standard/caption_placement.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace varizove::standard {

namespace {

// Steps of a caption sliding along its field's edge, in pixels.
constexpr int kSlide = 2;
// How far past its field's ends a caption may stand, in pixels.
constexpr int kReach = 40;

QRectF Inner(const QRect& box) { return QRectF(box).adjusted(1, 1, -1, -1); }

// The places tried for a caption, best first: as laid out, then above,
// beside or under its field, sliding along it and a little beyond, nearest
// the designed place first (a step up or down counts as two sideways).
std::vector<QPoint> Candidates(const CaptionToPlace& c) {
  std::vector<QPoint> out{c.designed};
  if (!c.field) return out;
  const QRect f = *c.field;
  const int w = c.size.width(), h = c.size.height();
  std::vector<QPoint> around;
  const int rows[] = {f.top() - h,     f.top() - h - h / 2,       f.top() - 2 * h,       f.top() - 2 * h - h / 2,
                      f.top() - 3 * h, f.center().y() - h / 2, f.bottom() + 1, f.bottom() + 1 + h / 2};
  for (int y : rows)
    for (int x = f.left() - w - kReach; x <= f.right() + kReach; x += kSlide) around.emplace_back(x, y);
  std::stable_sort(around.begin(), around.end(), [&](const QPoint& a, const QPoint& b) {
    const auto cost = [&](const QPoint& p) {
      return std::abs(p.x() - c.designed.x()) + 2 * std::abs(p.y() - c.designed.y());
    };
    return cost(a) < cost(b);
  });
  out.insert(out.end(), around.begin(), around.end());
  return out;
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

std::vector<PlacedCaption> PlaceCaptions(const std::vector<CaptionToPlace>& captions,
                                         const PictureObstacles& obstacles) {
  std::vector<PlacedCaption> placed(captions.size());
  std::vector<QRect> taken;  // the captions placed so far
  // How many things a caption at `box` meets; outside the picture counts
  // as more than any.
  const auto conflicts = [&](const QRect& box) {
    if (!obstacles.area.contains(box)) return std::numeric_limits<int>::max();
    int n = 0;
    for (const QRect& other : taken) n += other.intersects(box);
    for (const QRect& field : obstacles.fields) n += field.intersects(box);
    for (const QLineF& line : obstacles.lines) n += Covers(box, line);
    for (const QRectF& lamp : obstacles.boxes) n += lamp.intersects(Inner(box));
    return n;
  };
  // The fixed captions first: the others keep clear of them.
  for (std::size_t i = 0; i < captions.size(); ++i)
    if (!captions[i].field) {
      placed[i] = {captions[i].designed, conflicts(QRect(captions[i].designed, captions[i].size)) == 0};
      taken.emplace_back(placed[i].at, captions[i].size);
    }
  for (std::size_t i = 0; i < captions.size(); ++i) {
    if (!captions[i].field) continue;
    QPoint best = captions[i].designed;
    int fewest = std::numeric_limits<int>::max();
    for (const QPoint& p : Candidates(captions[i])) {
      const int n = conflicts(QRect(p, captions[i].size));
      if (n < fewest) {
        fewest = n;
        best = p;
      }
      if (n == 0) break;
    }
    placed[i] = {best, fewest == 0};
    taken.emplace_back(best, captions[i].size);
  }
  return placed;
}

}  // namespace varizove::standard
