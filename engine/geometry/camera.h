// Cameras: viewpoints of the project. Each camera stands for one radial result
// on every calculation grid, so the collection tells the project whenever
// cameras come, go or are loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/collection.h"
#include "engine/core/object.h"
#include "engine/core/project_services.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/core/variant.h"

namespace hv {

class Cameras;
class Point3D;

class Camera : public Object, public Persistent {
 public:
  static std::shared_ptr<Camera> Create();
  ~Camera() override;
  std::string_view ProgID() const override { return "Camera.Camera.1"; }

  std::shared_ptr<Cameras> Parent() const;

  // The coordinate setters raise the flags; Move and SetPosition move silently.
  float x() const;
  float y() const;
  float z() const;
  Status x(float value);
  Status y(float value);
  Status z(float value);
  Status Move(float dx, float dy, float dz);
  void GetPosition(float& x, float& y, float& z) const;
  Status SetPosition(float x, float y, float z);
  // A copy of the position: changing it does not move the camera.
  Result<std::shared_ptr<Point3D>> GetPoint() const;
  // The position's coordinate; empty for a type outside xMin..zMax.
  Result<Extent> Limit(std::int32_t type) const;

  std::int32_t ID() const { return id_; }
  void ID_(std::int32_t id) { id_ = id; }
  const Text& Description() const { return description_; }
  Status Description(Text value);
  std::int32_t Color() const { return color_; }
  Status Color(std::int32_t value);
  float ScaleOfObject() const { return scaleOfObject_; }
  // Values of 0 or below are refused.
  Status ScaleOfObject(float value);
  Status Validate() const { return Status(); }

  // The symbol: a closed box with a lens along +x, 9 x 3 single reals, element
  // (i, k) coordinate k of point i.
  Result<FloatArray> GetObjectPolyline() const;

  // Stream: ID, Color, ScaleOfObject, Description, position.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  // 18 bytes, 2 per character of the description, and the point's size.
  std::uint64_t GetSizeMax() const override;
  Status CopyTo(Camera* target);
  Result<std::shared_ptr<Camera>> Clone();

 protected:
  Camera() = default;
  void ForEachChild(const std::function<void(Object&)>& visit) override;

 private:
  void Init();
  Status PutCoordinate(int axis, float value);

  std::int32_t id_ = -1;
  float scaleOfObject_ = 1.0f;
  std::int32_t color_ = 0;
  Text description_;
  std::shared_ptr<Point3D> position_;
};

class Cameras : public Collection<Camera> {
 public:
  static std::shared_ptr<Cameras> Create();
  std::string_view ProgID() const override { return "Cameras.Cameras.1"; }

  // Every loaded camera is announced to the project.
  Status Load(InStream& in) override;

  ProjectServices* Project_() const;

 protected:
  Cameras() = default;
  Status MarkAdded(Camera& camera) override;
  Status MarkRemoved() override;
  Status ItemAddedHook() override;
  Status ItemRemovedHook(std::int32_t index) override;
  Status AllRemovedHook() override;

 private:
  bool loading_ = false;
};

}  // namespace hv
