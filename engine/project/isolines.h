// Marching squares over the cells of a calculation grid: the straight pieces of
// the iso-curve of one value, cell by cell, as segments in the project's frame.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"
#include "engine/geometry/rotation.h"
#include "engine/project/segments.h"

namespace hv {

// The grid as the marching reads it. Point (ix, iy) is entry ix + CountX * iy of
// Values, a 4 x points array of position (x, y, z) and value.
struct IsoGrid {
  const FloatArray* values = nullptr;
  std::int32_t countX = 0;
  std::int32_t countY = 0;
  // The sides of constant first index are arcs about the start point (every
  // grid type but the rectangular one): crossings on them are put back on the
  // arc of radius ix * SpaceX + Offset.
  bool arcs = false;
  float spaceX = 0;
  float offset = 0;
  // The grid's local system: start point and turns in radians.
  Vec3f origin;
  float orientation = 0, slope = 0, banking = 0;
};

// Appends to `out` the segments where the bilinear surface of each cell meets
// Level. Sides run A (P00-P10), B (P10-P11), C (P11-P01), D (P01-P00); a side is
// crossed where the level lies between its end values, both ends included.
// Two crossings on one corner (the corner's value is the level) count as one.
// Two crossings make one segment; four (a saddle) make two, paired by the cell
// mean: the corners on the mean's side of the level stay connected.
void MarchLevel(const IsoGrid& grid, float level, Segments& out);

}  // namespace hv
