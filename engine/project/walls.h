// The project's walls: the shared collection pattern, with Changed and
// Recalculate passed up to the project on every addition and removal.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/collection.h"
#include "engine/project/wall.h"

namespace hv {

class Walls : public Collection<Wall> {
 public:
  static std::shared_ptr<Walls> Create();
  std::string_view ProgID() const override { return "Walls.Walls.1"; }

 protected:
  Walls() = default;
  Status MarkRemoved() override;
};

}  // namespace hv
