// Obstructions: solids that light cannot pass. A box is a block placed by its
// start point, three turns and three edge lengths; a curtain is a vertical wall
// on the ground along a polyline of foot points, open or closed. The project
// asks them whether the segment from a calculation point to a luminaire is free.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/collection.h"
#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/geometry/point3d.h"
#include "engine/geometry/rotation.h"

namespace hv {

enum hvObstructType : std::int32_t {
  hvUndefinedObstruct = 0,
  hvBoxObstruct = 1,
  hvCurtainObstruct = 2,
};

// A foot point of a curtain, in global plan coordinates.
struct FootPoint {
  float x = 0, y = 0;
};

class Obstruct : public Object, public Persistent {
 public:
  static std::shared_ptr<Obstruct> Create();
  std::string_view ProgID() const override { return "HVCompute.Obstruct"; }
  ~Obstruct() override;

  // Makes Target equal to this obstruction (identifier included) through the
  // stream, then gives it this one's Changed and Recalculate.
  Status CopyTo(Obstruct& target);
  Result<std::shared_ptr<Obstruct>> Clone();

  // FALSE when the segment between the calculation point and the luminaire
  // passes through the obstruction (a disabled one blocks nothing).
  bool MustBeCalculated1(float xGrid, float yGrid, float zGrid, float xLuminaire,
                         float yLuminaire, float zLuminaire) const;
  bool MustBeCalculated2(const Point3D& gridPoint, const Point3D& luminairePoint) const;

  // Box and curtain.
  Result<std::shared_ptr<Point3D>> StartPoint() const;

  // Box turns, in the settings' angle unit.
  Result<float> Orientation() const;
  Result<float> Slope() const;
  Result<float> Banking() const;
  Status Orientation(float value);
  Status Slope(float value);
  Status Banking(float value);
  Status SetRevolving(float orientation, float slope, float banking);
  Status GetRevolving(float& orientation, float& slope, float& banking) const;

  // Box: moves the start point.
  Status Move(float dx, float dy, float dz);

  // The extreme coordinate; empty for a curtain without foot points, an
  // undefined obstruction and a Type outside the six directions.
  Result<Extent> Limit(std::int32_t type) const;

  // Edge lengths; SizeZ is also the curtain's height. Negative: 0x80000362.
  Result<float> SizeX() const;
  Result<float> SizeY() const;
  Result<float> SizeZ() const;
  Status SizeX(float value);
  Status SizeY(float value);
  Status SizeZ(float value);

  // Vertices: a box has 8 (bottom 0..3, top 4..7), a curtain 2n (feet, then
  // the same points at the curtain's height). A box answers in its own frame
  // for any Reference but hvGlobalSystem; a curtain refuses hvLocalSystem.
  Result<Vec3f> GetPosition(std::int32_t reference, std::int32_t index) const;
  Result<std::shared_ptr<Point3D>> GetPoint(std::int32_t reference, std::int32_t index) const;
  Result<float> x(std::int32_t index) const;
  Result<float> y(std::int32_t index) const;
  Result<float> z(std::int32_t index) const;
  Result<std::int32_t> Count() const;

  std::int32_t ID() const { return id_; }
  void ID_(std::int32_t id) { id_ = id; }
  Text Description() const { return description_; }
  Status Description(Text value);  // raises Changed only
  bool Enabled() const { return enabled_; }
  Status Enabled(bool value);  // raises Changed and Recalculate
  std::int32_t Color() const { return color_; }
  Status Color(std::int32_t value);  // raises Changed only

  hvObstructType Type() const { return type_; }
  // Any value is accepted; a change clears Closed, the turns, the sizes and the
  // foot points.
  Status Type(hvObstructType value);

  // Curtain foot points. InsertBefore -1 appends.
  Result<bool> Closed() const;
  Status Closed(bool value);  // TRUE needs 3 foot points
  Status SetPosition(std::int32_t index, float x, float y);
  Status AddPosition(std::int32_t insertBefore, float x, float y);
  Status RemovePosition(std::int32_t index);
  Status RemoveAllPositions();
  Result<std::int32_t> CountInPolyline() const;
  Status CountInPolyline(std::int32_t value);  // new points are (0, 0)
  // At least 3 foot points with the last on the first.
  Result<bool> IsClosed() const;

  // The normal of the start point's local x-y plane under the three turns.
  void NormalVector(float& a1, float& a2, float& a3) const;

  // Box: some size; curtain: 2 foot points, 3 when closed.
  Status Validate() const;

  // Stream: ID, Color, Description, Enabled, Type, Closed, Orientation, Slope,
  // Banking, SizeX, SizeY, SizeZ, [curtain: count and foot points], start point.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  Obstruct();
  void ForEachChild(const std::function<void(Object&)>& visit) override;

 private:
  // Refuses a member the current type does not serve.
  Status Need(bool box, bool curtain) const;
  Status RaiseFlags();  // Changed, then Recalculate
  Status PutAngle(float& held, float value);
  Status PutSize(float& held, float value);
  Vec3f BoxLocalVertex(std::int32_t index) const;
  Vec3f GlobalVertex(std::int32_t index) const;

  std::int32_t id_ = -1;
  std::int32_t color_ = 0;
  Text description_;
  hvObstructType type_ = hvUndefinedObstruct;
  bool closed_ = false;
  bool enabled_ = true;
  std::shared_ptr<Point3D> start_;
  float orientation_ = 0, slope_ = 0, banking_ = 0;  // radians
  float sizeX_ = 0, sizeY_ = 0, sizeZ_ = 0;
  std::vector<FootPoint> feet_;
};

// The project's obstructions, asked in order whether a luminaire counts at a point.
class Obstructs : public Collection<Obstruct> {
 public:
  static std::shared_ptr<Obstructs> Create();
  std::string_view ProgID() const override { return "HVCompute.Obstructs"; }

  // TRUE unless an obstruction, asked in order, blocks the segment.
  bool MustBeCalculated1(float xGrid, float yGrid, float zGrid, float xLuminaire,
                         float yLuminaire, float zLuminaire) const;
  bool MustBeCalculated2(const Point3D& gridPoint, const Point3D& luminairePoint) const;

  // Access counting only the obstructions of one type.
  std::int32_t CountTyped(hvObstructType type) const;
  Result<std::shared_ptr<Obstruct>> ItemTyped(std::int32_t index, hvObstructType type) const;

 protected:
  Obstructs() = default;
  Status MarkRemoved() override;
};

}  // namespace hv
