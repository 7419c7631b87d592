// Iso-curves: the polylines a contouring level chains from its segments, each a
// list of points in the project's frame (or in the grid's own frame once the
// contouring changed their reference), optionally smoothed by a natural cubic
// spline. The viewers read the points, whether a curve is closed, its middle
// and a position for its label.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/variant.h"
#include "engine/geometry/rotation.h"
#include "engine/project/contour_list.h"
#include "engine/project/segments.h"

namespace hv {

class Curves;
class Level;
class Point3D;

// Two curve or segment points are the same when every coordinate differs by
// less than this.
constexpr float kSamePointTolerance = 0.0001f;

// Attaches a segment at the end of the point list that it continues (first
// point first, then last point); FALSE, with the list unchanged, when it
// continues neither or the list has fewer than two points.
bool AttachSegment(std::vector<Vec3f>& points, const Segment& segment);

// The points of a natural cubic spline through `points` (about five per
// interval, parameter = distance along the curve). A closed curve is extended
// by one point at each end so that it runs smoothly through its start.
// Curves of two points or fewer come back unchanged.
std::vector<Vec3f> SplinePoints(std::vector<Vec3f> points, bool closed);

// TRUE for more than two points whose first and last agree within 0.001.
bool IsClosedPolyline(const std::vector<Vec3f>& points);

class Curve : public Object {
 public:
  static std::shared_ptr<Curve> Create();
  std::string_view ProgID() const override { return "HVCompute.Curve"; }

  std::shared_ptr<Curves> Parent() const;

  // The points become exactly the segment's start and end.
  void AddFirstSegment_(const Segment& segment);
  // See AttachSegment.
  bool AddSegment_(const Segment& segment) { return AttachSegment(points_, segment); }

  std::int32_t Count() const { return static_cast<std::int32_t>(points_.size()); }
  Result<float> x(std::int32_t index) const;
  Result<float> y(std::int32_t index) const;
  Result<float> z(std::int32_t index) const;
  Status GetPosition(std::int32_t index, float& x, float& y, float& z) const;
  // 3 x Count: element (0..2, i) the coordinates of point i.
  Result<FloatArray> Points() const;
  const std::vector<Vec3f>& Points_() const { return points_; }

  bool IsClosed() const { return IsClosedPolyline(points_); }
  // The middle point of an odd count, the average of the two middle points of
  // an even one; E_FAIL below two points.
  Status GetMiddle(float& x, float& y, float& z) const;
  // The point at index trunc(Value x (Count - 1)); Value must lie in 0..1.
  Status GetLabelPosition(float value, float& x, float& y, float& z) const;

  // Every point into the local system of Start (angles in radians).
  void ChangeReference_(const Point3D& start, float orientation, float slope, float banking);
  void GenerateSplines_();
  // Inserts before Index; Index = Count appends; beyond: E_INVALIDARG.
  Status AddPoint_(std::int32_t index, float x, float y, float z);

 protected:
  Curve() = default;

 private:
  Result<Vec3f> At(std::int32_t index) const;

  std::vector<Vec3f> points_;
};

class Curves : public ContourList<Curve> {
 public:
  static std::shared_ptr<Curves> Create();
  std::string_view ProgID() const override { return "HVCompute.Curves"; }

  std::shared_ptr<Level> Parent() const;

  Result<std::shared_ptr<Curve>> Add_() { return AppendNew(); }
  Status Remove_(std::int32_t index) { return RemoveAt(index); }
  void RemoveAll_() { Clear(); }

  // Offers the segment to each curve in order; TRUE at the first that takes it.
  bool AddSegment_(const Segment& segment);
  void ChangeReference_(const Point3D& start, float orientation, float slope, float banking);
  void GenerateSplines_();

 protected:
  Curves() = default;
};

}  // namespace hv
