// Small value types shared by every engine class.
#pragma once

#include <cstdint>
#include <algorithm>
#include <optional>
#include <string>

#include "base/text.h"

namespace hv {

// An automation Boolean as it crosses the interfaces: -1 TRUE, 0 FALSE.
using VBool = std::int16_t;
constexpr VBool kTrue = -1;
constexpr VBool kFalse = 0;
// An incoming Boolean counts as TRUE when its low 16 bits are not all zero.
constexpr bool IsTrue(std::int32_t v) { return (v & 0xFFFF) != 0; }
constexpr VBool ToVBool(bool b) { return b ? kTrue : kFalse; }

// Which extreme coordinate Limit answers.
enum hvGeometricLimit : std::int32_t { xMin = 0, yMin = 1, zMin = 2, xMax = 3, yMax = 4, zMax = 5 };

// The extreme coordinate of an object's content; empty when it has no extent.
using Extent = std::optional<float>;

// Merges a later part's extent into the one gathered so far (minima for xMin..zMin,
// maxima otherwise); empty answers are skipped.
inline Extent MergeExtent(Extent sofar, Extent next, std::int32_t type) {
  if (!next) return sofar;
  if (!sofar) return next;
  return (type >= 0 && type <= 2) ? std::min(*sofar, *next) : std::max(*sofar, *next);
}

// The extent of a single point: its coordinate on the limit's axis.
inline Extent PointExtent(float x, float y, float z, std::int32_t type) {
  if (type < xMin || type > zMax) return Extent{};
  const float axes[] = {x, y, z};
  return axes[type % 3];
}

// Coordinate systems the position members take.
enum hvReferenceSystem : std::int32_t { hvGlobalSystem = 0, hvLocalSystem = 1 };

// A real property changes only when the new value differs by at least this much.
constexpr float kChangeTolerance = 1.1920929e-7f;
inline bool RealChanged(float held, float next) {
  float d = held - next;
  return (d < 0 ? -d : d) >= kChangeTolerance;
}

}  // namespace hv
