// The luminaire groups of one configuration. Besides the shared collection
// pattern it splits a group into single luminaires, finds groups by kind,
// renumbers them, mirrors them and drops the groups the engine added for a
// calculation. It calls no hooks on its configuration.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/collection.h"
#include "base/status.h"
#include "engine/project/group_luminaires.h"

namespace hv {

class Configuration;

class GroupsLuminaires : public Collection<GroupLuminaires> {
 public:
  static std::shared_ptr<GroupsLuminaires> Create();
  std::string_view ProgID() const override { return "GroupsLuminaires.GroupsLuminaires.1"; }

  std::shared_ptr<hv::Configuration> Parent() const;

  // Replaces the group at Index by one single group per luminaire, appended at
  // the end with identifiers after the largest one. A single group: 0x80000263.
  Status Split(std::int32_t index);
  // Each group's Invert_; always succeeds.
  Status Invert_(float position);
  // Takes out every virtual group, telling nobody.
  Status RemoveAllVirtual_();
  std::int32_t CountTyped(std::int32_t type) const;
  // The Index-th group (0-based) of that kind, in collection order.
  Result<std::shared_ptr<GroupLuminaires>> ItemTyped(std::int32_t index, std::int32_t type) const;
  // Identifiers 1, 2, ... in collection order; no flag.
  Status RegenID();

 protected:
  GroupsLuminaires() = default;
  // A removal puts the collection's flags, which travel up.
  Status MarkRemoved() override;
};

}  // namespace hv
