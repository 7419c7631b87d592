// The horizontal viewing directions of a grid's semi-cylindrical illuminance.
// The list tells its grid of every change of its length, so that the grid keeps
// one result per direction and point.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"

namespace hv {

class Grid;

class Directions : public Object, public Persistent {
 public:
  static std::shared_ptr<Directions> Create();
  ~Directions() override;
  std::string_view ProgID() const override { return "Directions.Directions.1"; }

  std::shared_ptr<Grid> Parent() const;

  // In the settings' angle unit.
  Result<float> At(std::int32_t index) const;
  Status At(std::int32_t index, float value);
  // Radians.
  Result<float> At_(std::int32_t index) const;
  std::int32_t Count() const { return static_cast<std::int32_t>(angles_.size()); }

  // Refuses a duplicate (within 1.1920929e-7) and angles outside 0..2 pi.
  Status Add(float value);
  Status Remove(std::int32_t index);
  Status RemoveAll();
  // Leaves exactly one direction, 0.
  Status SetDefault();

  // Stream: the count, then the radian angles.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override { return 4 + 4 * angles_.size(); }

 protected:
  Directions() = default;
  // Own flag only: the list has no children.
  void ForEachChild(const std::function<void(Object&)>&) override {}

 private:
  Grid* OwnerGrid() const;

  std::vector<float> angles_;
};

}  // namespace hv
