// The project's drawing shapes. The shapes of a standard road project are the
// road markings the host draws after each generation, so while the project is
// a standard one their changes do not mark it changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/collection.h"
#include "engine/project/shape.h"

namespace hv {

class ProjectServices;

class Shapes : public Collection<Shape> {
 public:
  static std::shared_ptr<Shapes> Create();
  std::string_view ProgID() const override { return "Shapes.Shapes.1"; }

  using Object::Changed;
  using Object::Recalculate;
  // TRUE reaches the project only while it is not a standard project.
  Status Changed(bool value) override;
  // Shapes keep no Recalculate flag.
  Status Recalculate(bool value) override;
  void ResetRecalculate(bool value) override;

  // Access counting only the shapes of one type.
  std::int32_t CountTyped(hvShapeType type) const;
  Result<std::shared_ptr<Shape>> ItemTyped(std::int32_t index, hvShapeType type) const;

 protected:
  Shapes() = default;
  Status MarkAdded(Shape& shape) override;
  Status MarkRemoved() override;

 private:
  ProjectServices* Project() const;
};

}  // namespace hv
