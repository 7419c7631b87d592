#include "varizove/services/field_clearance.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>

#include "varizove/services/caption_placement.h"

namespace hv::roadpictures {

namespace {

// A dimension line a moved field covers costs as much as this many pixels
// of moving further: the field goes round the drawing where it can.
constexpr int kCoveredLineCost = 40;

int Distance(QPoint move) { return std::abs(move.x()) + 2 * std::abs(move.y()); }

}  // namespace

bool HidesDrawing(const QRect& field, const std::vector<QLineF>& ownLines, const FieldObstacles& obstacles) {
  const QRect aroundPole = field.adjusted(-kPoleClearance, -kPoleClearance, kPoleClearance, kPoleClearance);
  if (std::any_of(obstacles.poles.begin(), obstacles.poles.end(),
                  [&](const QLineF& pole) { return Covers(aroundPole, pole); }))
    return true;
  const QRectF box = QRectF(field).adjusted(-1, -1, 1, 1);
  if (std::any_of(obstacles.lamps.begin(), obstacles.lamps.end(), [&](const QRectF& lamp) { return lamp.intersects(box); }))
    return true;
  // Covers leaves out the box's outer pixel: grown by one, the field itself.
  const QRect own = field.adjusted(-1, -1, 1, 1);
  return std::any_of(ownLines.begin(), ownLines.end(), [&](const QLineF& line) { return Covers(own, line); });
}

std::vector<QPoint> KeepFieldsClear(const std::vector<FieldGroup>& groups, const FieldObstacles& obstacles,
                                    QSize reach) {
  std::vector<QPoint> moves(groups.size());
  const auto hides = [&](const FieldGroup& group, QPoint move) {
    return std::any_of(group.fields.begin(), group.fields.end(), [&](const QRect& field) {
      return HidesDrawing(field.translated(move), group.ownLines, obstacles);
    });
  };
  // The groups that hide nothing stay, and the others go round them.
  std::vector<QRect> taken = obstacles.fixed;
  std::vector<std::size_t> moving;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (hides(groups[i], {})) moving.push_back(i);
    else taken.insert(taken.end(), groups[i].fields.begin(), groups[i].fields.end());
  }
  for (const std::size_t i : moving) {
    const FieldGroup& group = groups[i];
    std::optional<QPoint> best;
    int bestCost = std::numeric_limits<int>::max();
    for (int dy = -reach.height(); dy <= reach.height(); ++dy)
      for (int dx = -reach.width(); dx <= reach.width(); ++dx) {
        const QPoint move(dx, dy);
        int cost = Distance(move);
        // The places come in no order: one that cannot cost less is passed over at once.
        if (cost >= bestCost) continue;
        bool fits = true;
        for (const QRect& field : group.fields) {
          const QRect at = field.translated(move);
          fits = obstacles.area.contains(at) &&
                 std::none_of(taken.begin(), taken.end(), [&](const QRect& other) { return other.intersects(at); });
          if (!fits) break;
          for (const QLineF& line : obstacles.lines) cost += kCoveredLineCost * Covers(at.adjusted(-1, -1, 1, 1), line);
        }
        if (!fits || cost >= bestCost || hides(group, move)) continue;
        best = move;
        bestCost = cost;
      }
    if (best) moves[i] = *best;
    for (const QRect& field : group.fields) taken.push_back(field.translated(moves[i]));
  }
  return moves;
}

}  // namespace hv::roadpictures
