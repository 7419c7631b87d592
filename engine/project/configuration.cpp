#include "engine/project/configuration.h"

#include <new>

#include "engine/core/project_services.h"
#include "engine/core/version.h"
#include "engine/photometry/fixture.h"

namespace hv {

// --- Configuration --------------------------------------------------------------------

std::shared_ptr<Configuration> Configuration::Create() {
  auto configuration = MakeObject<Configuration>();
  configuration->groups_ = hv::GroupsLuminaires::Create();
  configuration->groups_->Parent_(configuration.get());
  return configuration;
}

Configuration::~Configuration() {
  if (groups_) groups_->Parent_(nullptr);  // a client may keep the groups alive
}

std::shared_ptr<Configurations> Configuration::Parent() const {
  return std::dynamic_pointer_cast<Configurations>(Object::Parent());
}

void Configuration::ForEachChild(const std::function<void(Object&)>& visit) { visit(*groups_); }

Status Configuration::Changed(bool value) {
  SetChangedFlag(value);
  return value && !virtual_ ? PassChangedUp() : Status();
}

Status Configuration::Description(Text value) {
  if (value == description_) return Status();
  description_ = std::move(value);
  return Changed(true);
}

Status Configuration::Enabled(bool value) {
  if (value == enabled_) return Status();
  enabled_ = value;
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Result<Extent> Configuration::Limit(std::int32_t type) const { return groups_->Limit(type); }

Status Configuration::Invert_(float position) { return groups_->Invert_(position); }

Result<std::shared_ptr<Fixtures>> Configuration::FixturesOfGroups(bool incAlso) const {
  HV_ASSIGN(const std::shared_ptr<Fixtures> used, TryCreate<Fixtures>());
  for (std::int32_t i = 0; i < groups_->Count(); ++i) {
    HV_ASSIGN(const auto group, groups_->Item(i));
    if (group->Type() == hvUndefinedGroup) continue;
    HV_ASSIGN(const auto fixture, group->Fixture());
    HV_TRY(used->Append_(incAlso, fixture.get()));
  }
  return used;
}

Result<std::shared_ptr<Fixtures>> Configuration::FixturesUsed() const {
  return FixturesOfGroups(false);
}

Result<std::shared_ptr<Fixtures>> Configuration::FixturesUsed2() const {
  return FixturesOfGroups(true);
}

Status Configuration::CopyTo(Configuration& target) {
  HV_TRY(CopyThroughStream(*this, target));
  HV_TRY(target.Changed(Changed()));
  return target.Recalculate(Recalculate());
}

Result<std::shared_ptr<Configuration>> Configuration::Clone() {
  HV_ASSIGN(const std::shared_ptr<Configuration> copy, TryCreate<Configuration>());
  HV_TRY(CopyTo(*copy));
  return copy;
}

Status Configuration::Save(OutStream& out, bool clearDirty) {
  HV_TRY(WriteInt32(out, id_));
  HV_TRY(WriteText(out, description_));
  HV_TRY(WriteBool(out, enabled_));
  return groups_->Save(out, clearDirty);
}

Status Configuration::Load(InStream& in) {
  HV_TRY(ReadInt32(in, id_));
  HV_TRY(ReadText(in, description_));
  HV_TRY(ReadBool(in, enabled_));
  return groups_->Load(in);
}

std::uint64_t Configuration::GetSizeMax() const {
  return kInt32Size + TextSize(description_) + kBoolSize + groups_->GetSizeMax();
}

// --- Configurations ---------------------------------------------------------------------

std::shared_ptr<Configurations> Configurations::Create() { return MakeObject<Configurations>(); }

ConfigurationServices* Configurations::Project() const {
  return dynamic_cast<ConfigurationServices*>(ParentObject());
}

Status Configurations::Changed(bool value) {
  SetChangedFlag(value);
  if (!value) return Status();
  // A fixed standard road project keeps its own Changed.
  ConfigurationServices* project = Project();
  if (!project || project->IsAFixedStandard_()) return Status();
  return PassChangedUp();
}

Status Configurations::MarkRemoved() {
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Status Configurations::ItemAddedHook() {
  ConfigurationServices* project = Project();
  if (!project) return Status();
  Status added = project->ConfigurationAdded_();
  return loading_ ? Status() : added;
}

// The configuration is gone whatever the grids and observers answer; they
// refuse only out of memory or for a slot they never had.
Status Configurations::ItemRemovedHook(std::int32_t index) {
  if (ConfigurationServices* project = Project()) project->ConfigurationRemoved_(index).ignore();
  return Status();
}

Status Configurations::AllRemovedHook() {
  // Always S_OK.
  if (ConfigurationServices* project = Project()) project->ConfigurationsRemoved_().ignore();
  return Status();
}

Status Configurations::Load(InStream& in) {
  loading_ = true;
  Status loaded = Collection<Configuration>::Load(in);
  loading_ = false;
  return loaded;
}

Status Configurations::RemoveAllVirtual_() {
  for (std::size_t i = items_.size(); i-- > 0;) {
    if (!items_[i]->Virtual_()) continue;
    items_[i]->Parent_(nullptr);
    items_[i]->ID_(-1);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return Status();
}

}  // namespace hv
