#include "engine/project/shapes.h"

#include <new>

#include "engine/core/project_services.h"

namespace hv {

std::shared_ptr<Shapes> Shapes::Create() { return MakeObject<Shapes>(); }

ProjectServices* Shapes::Project() const { return ParentObject() ? ParentObject()->ProjectServices_() : nullptr; }

Status Shapes::Changed(bool value) {
  SetChangedFlag(value);
  if (!value) return Status();
  if (const ProjectServices* project = Project(); project && project->IsAStandard()) return Status();
  return PassChangedUp();
}

Status Shapes::Recalculate(bool) { return NoSuchMember(); }

void Shapes::ResetRecalculate(bool) {}

Status Shapes::MarkAdded(Shape& shape) { return shape.Changed(true); }

Status Shapes::MarkRemoved() {
  // The shared removal sets both flags; a shape collection has only Changed.
  SetRecalculateFlag(false);
  return Changed(true);
}

std::int32_t Shapes::CountTyped(hvShapeType type) const {
  std::int32_t n = 0;
  for (const auto& shape : items_) n += shape->Type() == type ? 1 : 0;
  return n;
}

Result<std::shared_ptr<Shape>> Shapes::ItemTyped(std::int32_t index, hvShapeType type) const {
  std::int32_t seen = 0;
  for (const auto& shape : items_) {
    if (shape->Type() != type) continue;
    if (seen == index) return shape;
    ++seen;
  }
  return Error(Code::IndexOutOfLimit);
}

}  // namespace hv
