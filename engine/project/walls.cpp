#include "engine/project/walls.h"

#include <new>

namespace hv {

std::shared_ptr<Walls> Walls::Create() {
  try {
    return MakeObject<Walls>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

Status Walls::MarkRemoved() {
  Status changed = PassChangedUp();
  Status recalculate = PassRecalculateUp();
  return changed.failed() ? changed : recalculate;
}

}  // namespace hv
