// A wall of the project: kept, copied and saved with the project but without
// geometry (an identifier, a description, a colour and a switch). It adds
// nothing to the project's extent and always validates.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"

namespace hv {

class Walls;

class Wall : public Object, public Persistent {
 public:
  static std::shared_ptr<Wall> Create();
  std::string_view ProgID() const override { return "Wall.Wall.1"; }

  std::shared_ptr<Walls> Parent() const;

  // Through the stream; the target then takes this wall's Changed and Recalculate.
  Status CopyTo(Wall* target);
  Result<std::shared_ptr<Wall>> Clone();

  std::int32_t ID() const { return id_; }
  void ID_(std::int32_t id) { id_ = id; }
  const Text& Description() const { return description_; }
  Status Description(Text value);  // raises Changed; absent and empty differ
  // Always empty.
  Result<Extent> Limit(std::int32_t type) const;
  bool Enabled() const { return enabled_; }
  Status Enabled(bool value);  // raises Changed and Recalculate
  std::int32_t Color() const { return color_; }
  Status Color(std::int32_t value);  // raises Changed
  Status Validate() const { return Status(); }

  // Stream: ID, Color, Description, Enabled.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  Wall() = default;

 private:
  std::int32_t id_ = -1;
  std::int32_t color_ = 0;
  bool enabled_ = true;
  Text description_;
};

}  // namespace hv
