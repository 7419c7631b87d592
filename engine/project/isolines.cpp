#include "engine/project/isolines.h"

#include <array>
#include <cmath>

#include "engine/core/types.h"

namespace hv {

namespace {

struct Crossing {
  Vec3f p;
  int corner;  // the cell corner it sits on, or -1 inside a side
};

// A crossing on an arc side moved back onto the arc: the straight side is only
// the chord of the grid's circle of that radius.
Vec3f OntoArc(const IsoGrid& g, Vec3f p, float radius) {
  Vec3f l = GlobalToLocalVector(Sub(p, g.origin), g.orientation, g.slope, g.banking);
  const float a = std::atan2(l.y, l.x);
  l.x = radius * std::cos(a);
  l.y = radius * std::sin(a);
  return Add(g.origin, LocalToGlobalVector(l, g.orientation, g.slope, g.banking));
}

Segment Join(const Vec3f& a, const Vec3f& b) { return {a.x, a.y, a.z, b.x, b.y, b.z}; }

}  // namespace

void MarchLevel(const IsoGrid& g, float h, Segments& out) {
  if (!g.values || g.countX < 2 || g.countY < 2) return;
  const FloatArray& v = *g.values;
  const std::int64_t points = static_cast<std::int64_t>(g.countX) * g.countY;
  if (v.counts.size() != 2 || v.counts[0] != 4 || v.counts[1] < points) return;

  auto position = [&](std::int32_t k) { return Vec3f{v.at(0, k), v.at(1, k), v.at(2, k)}; };

  for (std::int32_t iy = 0; iy + 1 < g.countY; ++iy) {
    for (std::int32_t ix = 0; ix + 1 < g.countX; ++ix) {
      // P00, P10, P11, P01: side k runs from corner k to corner k + 1.
      const std::array<std::int32_t, 4> index = {ix + g.countX * iy, ix + 1 + g.countX * iy,
                                                 ix + 1 + g.countX * (iy + 1),
                                                 ix + g.countX * (iy + 1)};
      std::array<float, 4> value{};
      for (int c = 0; c < 4; ++c) value[c] = v.at(3, index[c]);

      std::array<Crossing, 4> found{};
      int n = 0;
      for (int side = 0; side < 4; ++side) {
        const int from = side, to = (side + 1) % 4;
        const float vp = value[from], vq = value[to];
        if (vp == vq) continue;
        const float t = (h - vp) / (vq - vp);
        if (!(t >= 0.0f && t <= 1.0f)) continue;
        const int corner = h == vp ? from : (h == vq ? to : -1);
        bool merged = false;
        for (int k = 0; k < n; ++k) merged = merged || (corner >= 0 && found[k].corner == corner);
        if (merged) continue;
        const Vec3f p0 = position(index[from]), p1 = position(index[to]);
        Vec3f p = corner == from ? p0
                  : corner == to ? p1
                                 : Vec3f{p0.x + t * (p1.x - p0.x), p0.y + t * (p1.y - p0.y),
                                         p0.z + t * (p1.z - p0.z)};
        if (g.arcs && (side == 1 || side == 3)) {
          const float column = static_cast<float>(side == 1 ? ix + 1 : ix);
          p = OntoArc(g, p, column * g.spaceX + g.offset);
        }
        found[n++] = {p, corner};
      }

      if (n == 2) {
        out.push_back(Join(found[0].p, found[1].p));
      } else if (n == 3) {
        // A corner on the level besides two crossings inside sides: the corner
        // only touches the curve, which runs between the other two.
        int inner[3], count = 0;
        for (int k = 0; k < 3; ++k)
          if (found[k].corner < 0) inner[count++] = k;
        if (count == 2)
          out.push_back(Join(found[inner[0]].p, found[inner[1]].p));
        else
          out.push_back(Join(found[0].p, found[2].p));
      } else if (n == 4) {
        const float a = value[1], b = value[3];
        const float mean = (value[0] + value[1] + value[2] + value[3]) * 0.25f;
        const bool bothBelow = a < h && b < h, bothAbove = a > h && b > h;
        const bool pairsABandCD = (bothBelow && mean - h > kChangeTolerance) ||
                              (bothAbove && h - mean > kChangeTolerance) ||
                              !(bothBelow || bothAbove);
        if (pairsABandCD) {
          out.push_back(Join(found[0].p, found[1].p));
          out.push_back(Join(found[2].p, found[3].p));
        } else {
          out.push_back(Join(found[1].p, found[2].p));
          out.push_back(Join(found[0].p, found[3].p));
        }
      }
    }
  }
}

}  // namespace hv
