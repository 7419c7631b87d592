// One closed outline in the plan of the project: a rectangle placed by its start
// point and turns, a circle about its start point, or a free polygon. A mask owns
// two of them; they decide whether a point lies in the mask and cut iso-curve
// segments where they cross the outline.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/geometry/point3d.h"
#include "engine/project/segments.h"

namespace hv {

enum hvBoundaryType : std::int32_t {
  hvUndefinedBoundary = 0,
  hvRectangularBoundary = 1,
  hvCircularBoundary = 2,
  hvPolylineBoundary = 3,
};

// A corner of a rectangle or a vertex of a polygon, in plan coordinates.
struct BoundaryPosition {
  float x = 0, y = 0;
};

class Boundary : public Object, public Persistent {
 public:
  static std::shared_ptr<Boundary> Create();
  std::string_view ProgID() const override { return "HVCompute.Boundary"; }
  ~Boundary() override;

  // Whether a polygon is free of repeated vertices and crossing edges; TRUE for
  // rectangles and circles.
  Result<bool> ValidateBoundary() const;

  hvBoundaryType Type() const { return type_; }
  // Any value is accepted; a change clears the radius, the sizes and the vertices.
  Status Type(hvBoundaryType value);

  Result<float> Radius() const;
  Status Radius(float value);  // not >= 0: E_INVALIDARG

  // The start point (rectangle origin, circle centre), owned by this outline.
  Result<std::shared_ptr<Point3D>> StartPoint() const;

  // Rectangle: 4; polygon: the number of vertices.
  Result<std::int32_t> Count() const;
  Status Count(std::int32_t value);  // polygon; new vertices are (0, 0)

  // Polygon vertices. InsertBefore -1 appends.
  Status SetPosition(std::int32_t index, float x, float y);
  Status AddPosition(std::int32_t insertBefore, float x, float y);
  Status RemovePosition(std::int32_t index);
  Status RemoveAllPositions();

  // Rectangle: with IndexY negative, IndexX is the corner 0..3 (4 is corner 0
  // again, which closes the walk round the outline); with IndexY >= 0 the corner
  // is IndexX + 2 IndexY, each of them 0 or 1. Polygon: IndexX is the vertex.
  Result<BoundaryPosition> GetPosition(std::int32_t indexX, std::int32_t indexY = -1) const;
  // A new point without parent at the position, z = 0.
  Result<std::shared_ptr<Point3D>> GetPoint(std::int32_t indexX, std::int32_t indexY = -1) const;
  Result<float> x(std::int32_t index) const;
  Result<float> y(std::int32_t index) const;
  // Puts go through SetPosition, so they serve polygons only.
  Status x(std::int32_t index, float value);
  Status y(std::int32_t index, float value);

  // Inside or on the outline (only x and y count; the rectangle takes z through
  // its local system). An undefined outline contains nothing.
  bool PointInside_(float x, float y, float z) const;

  Result<float> SizeX() const;
  Result<float> SizeY() const;
  Status SizeX(float value);  // negative: 0x80000362
  Status SizeY(float value);

  // Rectangle turn about the start point, in the settings' angle unit.
  Result<float> Orientation() const;
  Status Orientation(float value);

  // The extent in one direction; empty for an undefined outline, a polygon
  // without vertices and a Type outside the six directions.
  Result<Extent> Limit(std::int32_t type) const;

  // Splits the segments where they cross the outline, so that each piece lies
  // wholly inside or wholly outside it. Nothing happens for an undefined outline.
  void BreakSegments_(SegmentLevels levels) const;
  void BreakSegments_(Segments& level) const;

  // Whether the outline is complete enough to mask anything.
  Status Validate_() const;

  // Stream: Type, Orientation, Slope, Banking, SizeX, SizeY, Radius, [polygon:
  // count and vertices], start point.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  Boundary();
  void ForEachChild(const std::function<void(Object&)>& visit) override;

 private:
  // Refuses a member the current type does not serve.
  Status Need(hvBoundaryType served1, hvBoundaryType served2 = hvUndefinedBoundary) const;
  Status RaiseFlags();
  BoundaryPosition Corner(std::int32_t corner) const;
  void BreakAtEdges(const Segment& s, Segments& pieces) const;
  void BreakAtCircle(const Segment& s, Segments& pieces) const;

  hvBoundaryType type_ = hvUndefinedBoundary;
  std::shared_ptr<Point3D> start_;
  std::vector<BoundaryPosition> positions_;
  float radius_ = 0;
  float sizeX_ = 0, sizeY_ = 0;
  float orientation_ = 0, slope_ = 0, banking_ = 0;  // radians
};

}  // namespace hv
