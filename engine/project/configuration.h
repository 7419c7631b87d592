// A configuration: one switching state of an installation, the luminaire
// groups that burn together. The project keeps its configurations in one
// collection and one result slot per configuration in every grid and glare
// observer, through the hooks the collection calls on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/collection.h"
#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"
#include "engine/project/groups_luminaires.h"

namespace hv {

class Configurations;
class ConfigurationServices;
class Fixtures;

class Configuration : public Object, public Persistent {
 public:
  static std::shared_ptr<Configuration> Create();
  ~Configuration() override;
  std::string_view ProgID() const override { return "Configuration.Configuration.1"; }

  std::shared_ptr<Configurations> Parent() const;
  using Object::Changed;
  using Object::Recalculate;
  // Changed TRUE reaches the collection unless the configuration is virtual.
  Status Changed(bool value) override;
  std::int32_t ID() const { return id_; }
  void ID_(std::int32_t id) { id_ = id; }
  // A configuration the engine adds for a calculation; not streamed.
  bool Virtual_() const { return virtual_; }
  void Virtual_(bool value) { virtual_ = value; }

  const Text& Description() const { return description_; }
  Status Description(Text value);  // raises Changed
  bool Enabled() const { return enabled_; }
  Status Enabled(bool value);  // raises Changed and Recalculate
  std::shared_ptr<hv::GroupsLuminaires> GroupsLuminaires() const { return groups_; }

  // The groups' merged extent.
  Result<Extent> Limit(std::int32_t type) const;
  Status Invert_(float position);
  // The distinct luminaire types of the defined groups, as copies in a new
  // list: without and with the inclination in the comparison.
  Result<std::shared_ptr<Fixtures>> FixturesUsed() const;
  Result<std::shared_ptr<Fixtures>> FixturesUsed2() const;
  Status Validate() const { return Status(); }

  // Through the stream, then the target takes this configuration's flags.
  Status CopyTo(Configuration& target);
  Result<std::shared_ptr<Configuration>> Clone();

  // Stream: ID, Description, Enabled, the groups collection.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  Configuration() = default;
  void ForEachChild(const std::function<void(Object&)>& visit) override;

 private:
  Result<std::shared_ptr<Fixtures>> FixturesOfGroups(bool incAlso) const;

  std::int32_t id_ = -1;
  bool enabled_ = true;
  bool virtual_ = false;
  Text description_;
  std::shared_ptr<hv::GroupsLuminaires> groups_;
};

// The project's configurations. Adding, removing and loading tell the project
// (ConfigurationServices); Changed stops here while the project is a fixed
// standard road project.
class Configurations : public Collection<Configuration> {
 public:
  static std::shared_ptr<Configurations> Create();
  std::string_view ProgID() const override { return "Configurations.Configurations.1"; }

  using Object::Changed;
  Status Changed(bool value) override;
  // Takes out every virtual configuration, telling nobody.
  Status RemoveAllVirtual_();

  // The project is told of each configuration read; its answers are not used.
  Status Load(InStream& in) override;

 protected:
  Configurations() = default;
  Status MarkRemoved() override;
  Status ItemAddedHook() override;
  Status ItemRemovedHook(std::int32_t index) override;
  Status AllRemovedHook() override;

 private:
  ConfigurationServices* Project() const;
  bool loading_ = false;
};

}  // namespace hv
