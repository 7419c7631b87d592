/*
 * Holds one outline whose type decides which data count: sizes and turns for a rectangle, a radius
 * for a circle, a vertex list for a polygon. Setters refuse input of the wrong type or range, skip
 * changes below the tolerance, store the value and then raise the recalculate and changed flags.
 * Rectangles keep no corners; Corner derives them from the start point, sizes and turns whenever
 * the extent, the position reads or the segment cutting ask. The point test and the cutting work
 * in double from the float data. A type must be set before any shape data, since changing it wipes
 * them.
 */
#include "engine/project/boundary.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/angle_limit.h"
#include "engine/geometry/rotation.h"
#include "engine/core/setting.h"

namespace hv {
namespace {

// Two plan values are the same when closer than the float epsilon.
constexpr float kEpsilon = 1.1920929e-7f;
// A crossing is kept only when the segment and the edge agree this closely on it.
constexpr double kCrossingAgreement = 0.00001;
// The most vertices an outline holds: a larger count is refused as an
// allocation that cannot be made, before anything is allocated.
constexpr std::int32_t kMaxPositions = 1 << 20;
// Limit starts its fold from this value, positive for a minimum and negative for a maximum, so
// that the first coordinate replaces it.
constexpr float kFloatMax = 3.4028235e38f;

// Reads the setting at every call, so a change of unit takes effect at once; the stored angle
// stays in radians either way.
bool InDegrees() { return EngineSetting().AngleUnit() == hvDegrees; }

// Compares each axis by itself. From 1 upwards neighbouring floats are at least kEpsilon apart, so
// there the test amounts to equality; it has slack just for smaller coordinates.
bool SamePlanPoint(BoundaryPosition a, BoundaryPosition b) {
  return std::fabs(a.x - b.x) < kEpsilon && std::fabs(a.y - b.y) < kEpsilon;
}

// The point at parameter t along a segment, z included.
Segment Piece(const Segment& s, double t0, double t1) {
  // The ends are copied, not computed, so an uncut segment keeps its exact coordinates. Two pieces
  // that meet at the same t get identical points, because both run the same arithmetic.
  auto at = [&s](double t, float& x, float& y, float& z) {
    if (t == 0.0) {
      x = s.xs, y = s.ys, z = s.zs;
    } else if (t == 1.0) {
      x = s.xe, y = s.ye, z = s.ze;
    } else {
      // Interpolates in double and rounds once: from 2 to 6 at t = 0.25 gives 3.
      x = static_cast<float>(s.xs + t * (static_cast<double>(s.xe) - s.xs));
      y = static_cast<float>(s.ys + t * (static_cast<double>(s.ye) - s.ys));
      z = static_cast<float>(s.zs + t * (static_cast<double>(s.ze) - s.zs));
    }
  };
  Segment piece;
  at(t0, piece.xs, piece.ys, piece.zs);
  at(t1, piece.xe, piece.ye, piece.ze);
  return piece;
}

}  // namespace

std::shared_ptr<Boundary> Boundary::Create() { return MakeObject<Boundary>(); }

// The start point exists from construction and is never replaced, which is why the other methods
// use it without a null check. Having this outline as parent lets its changes reach the outline.
Boundary::Boundary() : start_(Point3D::Create()) { start_->Parent_(this); }

// A client may still hold the start point: it must not point at a gone owner.
Boundary::~Boundary() { start_->Parent_(nullptr); }

// The start point is the sole child object; polygon vertices are plain values.
void Boundary::ForEachChild(const std::function<void(Object&)>& visit) { visit(*start_); }

// An undefined type is reported before a mismatch, so callers can tell "no type yet" from "wrong
// type". The default for served2 means that there is no second type, hence the extra test on it.
Status Boundary::Need(hvBoundaryType served1, hvBoundaryType served2) const {
  if (type_ == hvUndefinedBoundary) return Error(Code::BoundaryTypeUndefined);
  if (type_ == served1 || (served2 != hvUndefinedBoundary && type_ == served2)) return Status();
  return Error(Code::NotApplicable);
}

// Both flags are raised even when the first one fails, and the recalculate failure is returned
// first. The new value is already stored by then, so a failed status does not mean that it was
// rejected.
Status Boundary::RaiseFlags() {
  Status recalculate = Recalculate(true);
  Status changed = Changed(true);
  return recalculate.failed() ? recalculate : changed;
}

Result<bool> Boundary::ValidateBoundary() const {
  if (type_ == hvUndefinedBoundary) return Error(Code::BoundaryTypeUndefined);
  if (type_ != hvPolylineBoundary) return true;
  const std::size_t n = positions_.size();
  // Compares all pairs, not just neighbours, so a polygon that repeats its first vertex at the end
  // is reported as invalid. The other methods close the polygon themselves.
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j)
      if (SamePlanPoint(positions_[i], positions_[j])) return false;
  if (n < 2) return true;
  // Edges of the open chain; the closing edge takes no part.
  for (std::size_t a = 0; a + 1 < n; ++a) {
    for (std::size_t b = a + 1; b + 1 < n; ++b) {
      const BoundaryPosition pa = positions_[a], pb = positions_[b];
      const double dax = static_cast<double>(positions_[a + 1].x) - pa.x;
      const double day = static_cast<double>(positions_[a + 1].y) - pa.y;
      const double dbx = static_cast<double>(positions_[b + 1].x) - pb.x;
      const double dby = static_cast<double>(positions_[b + 1].y) - pb.y;
      // Cross product of the two edge directions; it is zero for parallel edges and the divisor
      // for t and u below.
      const double d = dax * dby - day * dbx;
      if (std::fabs(d) <= kEpsilon) continue;  // parallel edges are never reported
      const double rx = static_cast<double>(pb.x) - pa.x, ry = static_cast<double>(pb.y) - pa.y;
      // Solves pa + t * da = pb + u * db. For vertices (0,0), (2,2), (0,2), (2,0) the first and
      // third edges give d = -8 and t = u = 0.5, a crossing at (1,1).
      const double t = (rx * dby - ry * dbx) / d;
      const double u = (rx * day - ry * dax) / d;
      if (t < 0 || t > 1 || u < 0 || u > 1) continue;
      // Neighbouring edges share a vertex, which is not a crossing.
      if (b == a + 1 && u < kEpsilon) continue;
      return false;
    }
  }
  return true;
}

// The start point and the turns survive a change of type.
Status Boundary::Type(hvBoundaryType value) {
  if (value == type_) return Status();
  type_ = value;
  radius_ = 0;
  sizeX_ = 0;
  sizeY_ = 0;
  positions_.clear();
  return RaiseFlags();
}

Result<float> Boundary::Radius() const {
  HV_TRY(Need(hvCircularBoundary));
  return radius_;
}

// Zero is accepted here; Validate_ is what asks for at least 0.0001.
Status Boundary::Radius(float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(Need(hvCircularBoundary));
  if (!(value >= 0)) return Code::E_INVALIDARG;
  if (!RealChanged(radius_, value)) return Status();
  radius_ = value;
  return RaiseFlags();
}

// Hands out the live object, so moving it moves a rectangle or circle. A polygon offers and stores
// it too, but its geometry does not use it.
Result<std::shared_ptr<Point3D>> Boundary::StartPoint() const {
  if (type_ == hvUndefinedBoundary) return Error(Code::BoundaryTypeUndefined);
  return start_;
}

Result<std::int32_t> Boundary::Count() const {
  HV_TRY(Need(hvRectangularBoundary, hvPolylineBoundary));
  if (type_ == hvRectangularBoundary) return 4;
  return static_cast<std::int32_t>(positions_.size());
}

// Shrinking drops vertices from the end.
Status Boundary::Count(std::int32_t value) {
  HV_TRY(Need(hvPolylineBoundary));
  if (value < 0) return Code::E_INVALIDARG;
  if (value > kMaxPositions) return Code::E_OUTOFMEMORY;
  if (static_cast<std::size_t>(value) == positions_.size()) return Status();
  // A failed resize leaves the vertices as they were, and no flag is raised.
  try {
    positions_.resize(static_cast<std::size_t>(value));
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  return RaiseFlags();
}

Status Boundary::SetPosition(std::int32_t index, float x, float y) {
  HV_TRY(RequireFinite(x, y));
  HV_TRY(Need(hvPolylineBoundary));
  if (index < 0 || index >= static_cast<std::int32_t>(positions_.size()))
    return Error(Code::IndexOutOfLimit);
  BoundaryPosition& p = positions_[static_cast<std::size_t>(index)];
  // One coordinate moving enough is reason to store both.
  if (!RealChanged(p.x, x) && !RealChanged(p.y, y)) return Status();
  p = {x, y};
  return RaiseFlags();
}

Status Boundary::AddPosition(std::int32_t insertBefore, float x, float y) {
  HV_TRY(RequireFinite(x, y));
  HV_TRY(Need(hvPolylineBoundary));
  const auto n = static_cast<std::int32_t>(positions_.size());
  // An index equal to the count is refused, so appending, and with it the first vertex of an empty
  // polygon, needs -1.
  if (insertBefore < -1 || insertBefore >= n) return Error(Code::IndexOutOfLimit);
  if (n >= kMaxPositions) return Code::E_OUTOFMEMORY;
  try {
    auto where = insertBefore == -1 ? positions_.end() : positions_.begin() + insertBefore;
    positions_.insert(where, BoundaryPosition{x, y});
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  return RaiseFlags();
}

// Later vertices move down by one index.
Status Boundary::RemovePosition(std::int32_t index) {
  HV_TRY(Need(hvPolylineBoundary));
  if (index < 0 || index >= static_cast<std::int32_t>(positions_.size()))
    return Error(Code::IndexOutOfLimit);
  positions_.erase(positions_.begin() + index);
  return RaiseFlags();
}

// Raises the flags even when the list is already empty, unlike Count(0), which then returns early.
Status Boundary::RemoveAllPositions() {
  HV_TRY(Need(hvPolylineBoundary));
  positions_.clear();
  return RaiseFlags();
}

// Corners run round the outline: the start point, then local (sizeX, 0), (sizeX, sizeY) and (0,
// sizeY). BreakAtEdges relies on this order to get real edges and not diagonals.
BoundaryPosition Boundary::Corner(std::int32_t corner) const {
  if (corner == 0 || corner == 4) return {start_->x(), start_->y()};
  float x = (corner == 1 || corner == 2) ? sizeX_ : 0.0f;
  float y = (corner == 2 || corner == 3) ? sizeY_ : 0.0f;
  float z = 0;
  // Turns the local corner in place. The resulting height is dropped, so slope and banking show
  // just through their effect on x and y.
  start_->LocalToGlobal_(orientation_, slope_, banking_, x, y, z);
  return {x, y};
}

Result<BoundaryPosition> Boundary::GetPosition(std::int32_t indexX, std::int32_t indexY) const {
  HV_TRY(Need(hvRectangularBoundary, hvPolylineBoundary));
  if (type_ == hvRectangularBoundary) {
    if (indexY < 0) {
      if (indexX < 0 || indexX > 4) return Error(Code::IndexOutOfLimit);
      return Corner(indexX);
    }
    if (indexX < 0 || indexX > 1 || indexY > 1) return Error(Code::IndexOutOfLimit);
    // The sum is a number in the walk order: (0, 1) is corner 2, opposite the start point, and (1,
    // 1) is corner 3.
    return Corner(indexX + 2 * indexY);
  }
  // For a polygon indexY is ignored.
  if (indexX < 0 || indexX >= static_cast<std::int32_t>(positions_.size()))
    return Error(Code::IndexOutOfLimit);
  return positions_[static_cast<std::size_t>(indexX)];
}

Result<std::shared_ptr<Point3D>> Boundary::GetPoint(std::int32_t indexX, std::int32_t indexY) const {
  HV_ASSIGN(BoundaryPosition p, GetPosition(indexX, indexY));
  HV_ASSIGN(auto point, TryCreate<Point3D>());
  point->SetPosition_(p.x, p.y, 0);
  return point;
}

Result<float> Boundary::x(std::int32_t index) const {
  HV_ASSIGN(BoundaryPosition p, GetPosition(index));
  return p.x;
}

Result<float> Boundary::y(std::int32_t index) const {
  HV_ASSIGN(BoundaryPosition p, GetPosition(index));
  return p.y;
}

// The read supplies the other coordinate and refuses a bad index. A rectangle passes the read and
// is then refused by SetPosition.
Status Boundary::x(std::int32_t index, float value) {
  HV_ASSIGN(BoundaryPosition p, GetPosition(index));
  return SetPosition(index, value, p.y);
}

Status Boundary::y(std::int32_t index, float value) {
  HV_ASSIGN(BoundaryPosition p, GetPosition(index));
  return SetPosition(index, p.x, value);
}

bool Boundary::PointInside_(float x, float y, float z) const {
  switch (type_) {
    case hvRectangularBoundary: {
      float lx = x, ly = y, lz = z;
      // In the local system the turned rectangle is an upright box from (0, 0) to its sizes, so
      // two range tests are enough.
      start_->GlobalToLocal_(orientation_, slope_, banking_, lx, ly, lz);
      return lx >= 0 && lx <= sizeX_ && ly >= 0 && ly <= sizeY_;
    }
    case hvCircularBoundary: {
      const double dx = static_cast<double>(x) - start_->x();
      const double dy = static_cast<double>(y) - start_->y();
      // Compares squares to avoid a root: with radius 5 a point at offset (3, 4) gives 25 >= 25
      // and counts as inside.
      return static_cast<double>(radius_) * radius_ >= dx * dx + dy * dy;
    }
    case hvPolylineBoundary: {
      if (positions_.empty()) return false;
      std::vector<BoundaryPosition> ring = positions_;
      if (!SamePlanPoint(ring.back(), ring.front())) ring.push_back(ring.front());
      // The tested point becomes the origin.
      std::vector<double> vx(ring.size()), vy(ring.size());
      // When all vertices lie strictly to one side of the point it cannot be inside, which saves
      // the crossing count.
      bool allRight = true, allLeft = true, allAbove = true, allBelow = true;
      for (std::size_t i = 0; i < ring.size(); ++i) {
        vx[i] = static_cast<double>(ring[i].x) - x;
        vy[i] = static_cast<double>(ring[i].y) - y;
        allRight = allRight && vx[i] > 0;
        allLeft = allLeft && vx[i] < 0;
        allAbove = allAbove && vy[i] > 0;
        allBelow = allBelow && vy[i] < 0;
      }
      if (allRight || allLeft || allAbove || allBelow) return false;
      const std::size_t n = ring.size();
      // On the square (0,0) to (2,2), the point (2,1) lies on the right edge: that edge crosses at
      // 0 and is not counted, the left one is, so right = 0 and left = 1.
      int right = 0, left = 0;
      // A vertex level with the point goes with the lower side for the right ray and the upper
      // side for the left one. An outline passing through the ray at a vertex is therefore counted
      // once, not twice.
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + n - 1) % n;
        if (std::fabs(vx[i]) < kEpsilon && std::fabs(vy[i]) < kEpsilon) return true;
        auto crossing = [&] {
          const double dy = vy[j] - vy[i];
          // The x at which the edge meets y = 0: (2,-1) and (4,1) give 6 / 2 = 3. A nearly level
          // edge takes its vertex's x instead of dividing by almost zero.
          return std::fabs(dy) > kEpsilon ? (vx[i] * vy[j] - vx[j] * vy[i]) / dy : vx[i];
        };
        // Crossings of a ray to the right over the edges that straddle y > 0,
        // and of a ray to the left over those that straddle y < 0. A crossing at
        // the point itself counts for neither.
        if ((vy[i] > 0) != (vy[j] > 0) && crossing() > 0) ++right;
        if ((vy[i] < 0) != (vy[j] < 0) && crossing() < 0) ++left;
      }
      // Different parities: the point lies on an edge, which counts as inside.
      if ((right % 2) != (left % 2)) return true;
      // The parities agree here: odd means inside, even outside.
      return right % 2 == 1;
    }
    default:
      return false;
  }
}

Result<float> Boundary::SizeX() const {
  HV_TRY(Need(hvRectangularBoundary));
  return sizeX_;
}

Result<float> Boundary::SizeY() const {
  HV_TRY(Need(hvRectangularBoundary));
  return sizeY_;
}

Status Boundary::SizeX(float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(Need(hvRectangularBoundary));
  if (!(value >= 0)) return Error(Code::ValueMustBePositive);
  if (!RealChanged(sizeX_, value)) return Status();
  sizeX_ = value;
  return RaiseFlags();
}

Status Boundary::SizeY(float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(Need(hvRectangularBoundary));
  if (!(value >= 0)) return Error(Code::ValueMustBePositive);
  if (!RealChanged(sizeY_, value)) return Status();
  sizeY_ = value;
  return RaiseFlags();
}

Result<float> Boundary::Orientation() const {
  HV_TRY(Need(hvRectangularBoundary));
  return InDegrees() ? orientation_ * kRadiansToDegrees : orientation_;
}

Status Boundary::Orientation(float value) {
  HV_TRY(RequireFinite(value));
  HV_TRY(Need(hvRectangularBoundary));
  // Converted before the checks, so the angle limit and the change tolerance both apply to
  // radians.
  const float radians = InDegrees() ? value * kDegreesToRadians : value;
  HV_TRY(RequireAngle(radians));
  if (!RealChanged(orientation_, radians)) return Status();
  orientation_ = radians;
  return RaiseFlags();
}

Result<Extent> Boundary::Limit(std::int32_t type) const {
  if (type < xMin || type > zMax) return Extent();
  // Relies on the numbering of the directions: the minima x, y, z first, then the maxima in the
  // same order, with x on a multiple of 3.
  const bool minimum = type <= zMin;
  const int axis = type % 3;  // 0 x, 1 y, 2 z
  switch (type_) {
    case hvRectangularBoundary:
    case hvPolylineBoundary: {
      if (type_ == hvPolylineBoundary && positions_.empty()) return Extent();
      float v = minimum ? kFloatMax : -kFloatMax;
      auto fold = [&](float c) { v = minimum ? std::min(v, c) : std::max(v, c); };
      // Rectangles and polygons count as lying at z = 0, while a circle reports the height of its
      // start point.
      if (axis == 2) {
        fold(0);
      } else if (type_ == hvRectangularBoundary) {
        // However the rectangle is turned, its extremes lie at corners.
        for (std::int32_t k = 0; k < 4; ++k) fold(axis == 0 ? Corner(k).x : Corner(k).y);
      } else {
        for (const auto& p : positions_) fold(axis == 0 ? p.x : p.y);
      }
      return Extent(v);
    }
    case hvCircularBoundary: {
      if (axis == 2) return Extent(start_->z());
      const float c = axis == 0 ? start_->x() : start_->y();
      return Extent(minimum ? c - radius_ : c + radius_);
    }
    default:
      return Extent();
  }
}

void Boundary::BreakAtEdges(const Segment& s, Segments& pieces) const {
  std::vector<BoundaryPosition> walk;
  if (type_ == hvRectangularBoundary) {
    for (std::int32_t k = 0; k <= 4; ++k) walk.push_back(Corner(k));
  } else {
    walk = positions_;
    // Two vertices make a single edge; closing it would cut twice at the same place.
    if (walk.size() > 2 && !SamePlanPoint(walk.back(), walk.front())) walk.push_back(walk.front());
  }
  const double ex = static_cast<double>(s.xe) - s.xs, ey = static_cast<double>(s.ye) - s.ys;
  std::vector<double> crossings;  // parameters along the segment, in edge order
  for (std::size_t k = 0; k + 1 < walk.size(); ++k) {
    const double x1 = walk[k].x, y1 = walk[k].y, x2 = walk[k + 1].x, y2 = walk[k + 1].y;
    const double d = (y2 - y1) * ex - (x2 - x1) * ey;
    if (std::fabs(d) <= kEpsilon) continue;
    const double u = (ex * (s.ys - y1) - ey * (s.xs - x1)) / d;
    // A segment (0,0) to (4,0) against an edge (1,-1) to (1,1) gives d = 8, u = 0.5 and t = 0.25,
    // a cut at (1,0).
    const double t = ((x2 - x1) * (s.ys - y1) - (y2 - y1) * (s.xs - x1)) / d;
    // Crossings at the segment's own ends are not cuts; the edge's ends are.
    if (!(t > 0 && t < 1) || !(u >= 0 && u <= 1)) continue;
    // The crossing is computed from both lines, since nearly parallel ones make t and u imprecise;
    // a pair that disagrees is dropped.
    const double px = s.xs + t * ex, py = s.ys + t * ey;
    const double qx = x1 + u * (x2 - x1), qy = y1 + u * (y2 - y1);
    if (std::fabs(px - qx) > kCrossingAgreement || std::fabs(py - qy) > kCrossingAgreement)
      continue;
    crossings.push_back(t);
  }
  // Along the segment from its start; equal distances keep their order.
  std::stable_sort(crossings.begin(), crossings.end());
  // Each piece starts where the last one ended, so together they cover the segment; without
  // crossings it passes through whole. A cut through a shared vertex can be found on both edges,
  // which leaves a piece of practically no length between them.
  double from = 0;
  for (double t : crossings) {
    pieces.push_back(Piece(s, from, t));
    from = t;
  }
  pieces.push_back(Piece(s, from, 1));
}

void Boundary::BreakAtCircle(const Segment& s, Segments& pieces) const {
  const double cx = start_->x(), cy = start_->y(), r = radius_;
  const double dx = static_cast<double>(s.xe) - s.xs, dy = static_cast<double>(s.ye) - s.ys;
  const double a = dx * dx + dy * dy;
  const double b = (s.xs - cx) * dx + (s.ys - cy) * dy;
  const double c = (s.xs - cx) * (s.xs - cx) + (s.ys - cy) * (s.ys - cy) - r * r;
  // Uses half the linear coefficient, so the roots are (-b ± root) / a. A segment (-4,0) to (4,0)
  // with radius 2 about the origin has a = 64, b = -32, c = 12 and delta = 256, so it is cut at t
  // = 0.25 and 0.75.
  const double delta = b * b - a * c;
  std::vector<double> cuts;
  if (a <= 0) {
    // A segment without length in the plan cannot cross the line.
  } else if (std::fabs(delta) <= kEpsilon) {
    // The line touches the circle, which gives one cut.
    const double t = -b / a;
    if (t >= 0 && t <= 1) cuts.push_back(t);
  } else if (delta > kEpsilon) {
    const double root = std::sqrt(delta);
    // With a > 0 the smaller root comes first, so the cuts need no sorting. Unlike at edges, t = 0
    // and t = 1 count as cuts and give a piece without length at that end.
    for (double t : {(-b - root) / a, (-b + root) / a})
      if (t >= 0 && t <= 1) cuts.push_back(t);
  }
  double from = 0;
  for (double t : cuts) {
    pieces.push_back(Piece(s, from, t));
    from = t;
  }
  pieces.push_back(Piece(s, from, 1));
}

void Boundary::BreakSegments_(Segments& level) const {
  if (type_ != hvRectangularBoundary && type_ != hvPolylineBoundary &&
      type_ != hvCircularBoundary)
    return;
  // Pieces collect in a second list because appending to the list being walked would invalidate
  // the loop. The order of the segments is kept.
  Segments pieces;
  pieces.reserve(level.size());
  for (const Segment& s : level) {
    if (type_ == hvCircularBoundary)
      BreakAtCircle(s, pieces);
    else
      BreakAtEdges(s, pieces);
  }
  level = std::move(pieces);
}

void Boundary::BreakSegments_(SegmentLevels levels) const {
  for (Segments* level : levels)
    if (level) BreakSegments_(*level);
}

// An undefined outline passes, and a polygon is checked for its vertex count alone; crossing edges
// are left to ValidateBoundary.
Status Boundary::Validate_() const {
  switch (type_) {
    case hvRectangularBoundary:
      if (sizeX_ < 0.0001f || sizeY_ < 0.0001f) return Error(Code::SizeNotDefined);
      return Status();
    case hvCircularBoundary:
      if (radius_ < 0.0001f) return Error(Code::RadiusNotDefined);
      return Status();
    case hvPolylineBoundary:
      if (positions_.size() < 3) return Error(Code::NoPointsDefined);
      return Status();
    default:
      return Status();
  }
}

// Members are overwritten as they are read, so a failure part way leaves the outline partly
// loaded. No flags are raised here.
Status Boundary::Load(InStream& in) {
  std::int32_t type = 0;
  HV_TRY(ReadInt32(in, type));
  type_ = static_cast<hvBoundaryType>(type);
  // The turns are stored in radians, whatever the unit setting. Slope and banking have no setter,
  // so this is where they get a value other than 0.
  HV_TRY(ReadFloat(in, orientation_));
  HV_TRY(ReadFloat(in, slope_));
  HV_TRY(ReadFloat(in, banking_));
  HV_TRY(ReadFloat(in, sizeX_));
  HV_TRY(ReadFloat(in, sizeY_));
  HV_TRY(ReadFloat(in, radius_));
  if (type_ == hvPolylineBoundary) {
    std::int32_t n = 0;
    HV_TRY(ReadCount(in, n, 8));
    try {
      positions_.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
      return Code::E_OUTOFMEMORY;
    }
    for (auto& p : positions_) {
      HV_TRY(ReadFloat(in, p.x));
      HV_TRY(ReadFloat(in, p.y));
    }
  }
  return start_->Load(in);
}

// Must write the same fields in the same order as Load reads them; the vertex block depends on the
// type written first.
Status Boundary::Save(OutStream& out, bool clearDirty) {
  HV_TRY(WriteInt32(out, type_));
  HV_TRY(WriteFloat(out, orientation_));
  HV_TRY(WriteFloat(out, slope_));
  HV_TRY(WriteFloat(out, banking_));
  HV_TRY(WriteFloat(out, sizeX_));
  HV_TRY(WriteFloat(out, sizeY_));
  HV_TRY(WriteFloat(out, radius_));
  if (type_ == hvPolylineBoundary) {
    HV_TRY(WriteInt32(out, static_cast<std::int32_t>(positions_.size())));
    for (const auto& p : positions_) {
      HV_TRY(WriteFloat(out, p.x));
      HV_TRY(WriteFloat(out, p.y));
    }
  }
  return start_->Save(out, clearDirty);
}

std::uint64_t Boundary::GetSizeMax() const {
  // The 28 bytes are the type and six floats of 4 bytes each. A polygon adds its count and two
  // floats per vertex: 5 vertices give 28 + 4 + 40 = 72, plus the start point.
  std::uint64_t size = 28 + start_->GetSizeMax();
  if (type_ == hvPolylineBoundary) size += 4 + 8 * positions_.size();
  return size;
}

}  // namespace hv
