// A drawing element of the project's plan: a line, a rectangle, a circle or a
// polyline with a colour, a fill switch and a pen. Shapes take no part in the
// calculation, so they have a Changed flag but no Recalculate.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"

namespace hv {

class Point3D;
class Shapes;

enum hvShapeType : std::int32_t {
  hvUndefinedShape = 0,
  hvLinearShape = 1,
  hvRectangularShape = 2,
  hvCircularShape = 3,
  hvPolylineShape = 4,
};

enum hvPenStyle : std::int32_t {
  hvSolidPen = 1,
  hvDashPen = 2,
  hvDotPen = 3,
  hvDashDotPen = 4,
};

// A polyline vertex; the third value is only carried by the stream.
struct ShapeVertex {
  float x = 0, y = 0, third = 0;
};

// A position in the plan.
struct PlanPosition {
  float x = 0, y = 0;
};

class Shape : public Object, public Persistent {
 public:
  static std::shared_ptr<Shape> Create();
  ~Shape() override;
  std::string_view ProgID() const override { return "Shape.Shape.1"; }

  std::shared_ptr<Shapes> Parent() const;

  using Object::Changed;
  using Object::Recalculate;
  // A shape has no Recalculate: what its points report of it goes nowhere.
  Status Recalculate(bool value) override;

  // Through the stream; the target then takes this shape's Changed and pen.
  Status CopyTo(Shape* target);
  Result<std::shared_ptr<Shape>> Clone();

  std::int32_t ID() const { return id_; }
  void ID_(std::int32_t id) { id_ = id; }
  const Text& Description() const { return description_; }
  Status Description(Text value);  // absent and empty differ

  // Lines, rectangles and polylines over their points (z answers 0), circles
  // around their centre; empty for an undefined shape or an empty polyline.
  Result<Extent> Limit(std::int32_t type) const;

  hvShapeType Type() const { return type_; }
  // Any value is taken; a change clears the sizes, the vertices and Closed.
  Status Type(hvShapeType value);

  // Circles.
  Result<float> Radius() const;
  Status Radius(float value);  // negative or NaN: E_INVALIDARG
  // Rectangles.
  Result<float> SizeX() const;
  Status SizeX(float value);
  Result<float> SizeY() const;
  Status SizeY(float value);
  // Rectangles, in the settings' angle unit.
  Result<float> Orientation() const;
  Status Orientation(float value);

  // Every defined type: the line's first point, the rectangle's origin corner,
  // the circle's centre, the polyline's (unused) anchor.
  Result<std::shared_ptr<Point3D>> StartPoint() const;
  // Lines.
  Result<std::shared_ptr<Point3D>> EndPoint() const;

  // Line 2, rectangle 4, polyline its vertices.
  Result<std::int32_t> Count() const;
  // Polylines: new vertices are (0, 0, 0); Closed is left alone.
  Status Count(std::int32_t value);

  // Polylines.
  Status SetPosition(std::int32_t index, float x, float y);
  // InsertBefore -1 appends.
  Status AddPosition(std::int32_t insertBefore, float x, float y);
  Status RemovePosition(std::int32_t index);
  Status RemoveAllPositions();
  Result<bool> Closed() const;
  Status Closed(bool value);  // TRUE needs 3 vertices
  // At least 3 vertices with the last on the first.
  Result<bool> IsClosed() const;

  // A line's point 0 or 1, a rectangle's corner (IndexX, or IndexX + 2 IndexY
  // when IndexY is not negative), a polyline's vertex IndexX.
  Result<PlanPosition> GetPosition(std::int32_t indexX, std::int32_t indexY = -1) const;
  // A new point at that position, z 0.
  Result<std::shared_ptr<Point3D>> GetPoint(std::int32_t indexX, std::int32_t indexY = -1) const;
  Result<float> x(std::int32_t index) const;
  Result<float> y(std::int32_t index) const;
  Status x(std::int32_t index, float value);
  Status y(std::int32_t index, float value);

  // Every type.
  bool Filled() const { return filled_; }
  Status Filled(bool value);
  std::int32_t Color() const { return color_; }
  Status Color(std::int32_t value);
  hvPenStyle PenStyle() const { return penStyle_; }
  Status PenStyle(hvPenStyle value);  // not validated

  Status Validate() const;

  // Stream: ID, Description, Type, Closed, Filled, Color, the three turns,
  // SizeX, SizeY, Radius, [polyline: count and vertices], StartPoint, EndPoint.
  // The pen is not in it.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  Shape();

 private:
  // Refuses a member the current type does not serve.
  Status Need(bool line, bool rectangle, bool circle, bool polyline) const;
  Status PutSize(float& held, float value);
  Status CheckVertex(std::int32_t index) const;

  std::int32_t id_ = -1;
  Text description_;
  hvShapeType type_ = hvUndefinedShape;
  bool closed_ = false;
  bool filled_ = false;
  std::int32_t color_ = 0;
  hvPenStyle penStyle_ = hvSolidPen;
  float orientation_ = 0, slope_ = 0, banking_ = 0;  // radians
  float sizeX_ = 0, sizeY_ = 0, radius_ = 0;
  std::shared_ptr<Point3D> start_;
  std::shared_ptr<Point3D> end_;
  std::vector<ShapeVertex> vertices_;
};

}  // namespace hv
