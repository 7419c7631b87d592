#include "engine/project/walls.h"

#include <new>

namespace hv {

std::shared_ptr<Walls> Walls::Create() { return MakeObject<Walls>(); }

Status Walls::MarkRemoved() {
  Status changed = PassChangedUp();
  Status recalculate = PassRecalculateUp();
  return changed.failed() ? changed : recalculate;
}

}  // namespace hv
