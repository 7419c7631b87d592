/*
 * Gives the object tree its default behaviour: a TRUE flag climbs through the parents' own Changed
 * and Recalculate, while the Reset members push a value down through ForEachChild.
 */
#include "engine/core/object.h"

#include "engine/core/project_services.h"

namespace hv {

// Null too when no shared_ptr owns the parent any more, as during its destruction.
std::shared_ptr<Object> Object::Parent() const {
  return parent_ ? parent_->weak_from_this().lock() : nullptr;
}

Status Object::Changed(bool value) {
  changed_ = value;
  return value ? PassChangedUp() : Status();
}

Status Object::Recalculate(bool value) {
  recalculate_ = value;
  return value ? PassRecalculateUp() : Status();
}

void Object::ResetChanged(bool value) {
  changed_ = value;
  ForEachChild([value](Object& child) { child.ResetChanged(value); });
}

void Object::ResetRecalculate(bool value) {
  recalculate_ = value;
  ForEachChild([value](Object& child) { child.ResetRecalculate(value); });
}

Status Object::SynchronizeInMove_(float, float, float) { return NoSuchMember(); }
Status Object::GeneratePoints2_() { return NoSuchMember(); }
Status Object::Revalidate(bool) { return NoSuchMember(); }

// Without an override the resets end at this object.
void Object::ForEachChild(const std::function<void(Object&)>&) {}

ProjectServices* Object::ProjectServices_() { return dynamic_cast<ProjectServices*>(this); }

}  // namespace hv
