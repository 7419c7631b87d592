// The straight pieces of iso-curves that a contouring level collects before it
// chains them into curves. Masks cut them at their outlines and drop the pieces
// that lie inside; the contouring levels keep one list each.
#pragma once

#include <span>
#include <vector>

namespace hv {

struct Segment {
  float xs = 0, ys = 0, zs = 0;  // start
  float xe = 0, ye = 0, ze = 0;  // end

  // The point halfway between start and end.
  float xMiddle() const { return (xs + xe) * 0.5f; }
  float yMiddle() const { return (ys + ye) * 0.5f; }
  float zMiddle() const { return (zs + ze) * 0.5f; }

  friend bool operator==(const Segment&, const Segment&) = default;
};

// The segments of one level, in the order they were added.
using Segments = std::vector<Segment>;

// The segment lists of all levels, in level order.
using SegmentLevels = std::span<Segments* const>;

}  // namespace hv
