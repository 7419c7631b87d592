#include "engine/project/groups_luminaires.h"

#include <new>

#include "engine/project/configuration.h"

namespace hv {

std::shared_ptr<GroupsLuminaires> GroupsLuminaires::Create() {
  return MakeObject<GroupsLuminaires>();
}

std::shared_ptr<Configuration> GroupsLuminaires::Parent() const {
  return std::dynamic_pointer_cast<Configuration>(Object::Parent());
}

Status GroupsLuminaires::MarkRemoved() {
  Status changed = Changed(true);
  Status recalculate = Recalculate(true);
  return changed.failed() ? changed : recalculate;
}

Status GroupsLuminaires::Split(std::int32_t index) {
  HV_ASSIGN(const std::shared_ptr<GroupLuminaires> group, Item(index));
  if (group->Type() == hvSingleGroup) return Error(Code::NotApplicable);
  std::int32_t largest = -1;
  for (const auto& item : items_)
    if (item->ID() > largest) largest = item->ID();
  // An undefined group has no luminaires and adds nothing.
  const std::int32_t count = group->Count().value_or(0);
  for (std::int32_t k = 0; k < count; ++k) {
    HV_ASSIGN(const std::shared_ptr<GroupLuminaires> single, group->Extract(k));
    try {
      items_.push_back(single);
    } catch (const std::bad_alloc&) {
      return Code::E_OUTOFMEMORY;
    }
    single->Parent_(this);
    single->ID_(++largest);
  }
  group->Parent_(nullptr);
  group->ID_(-1);
  items_.erase(items_.begin() + index);
  return MarkRemoved();
}

// Every group is turned, even after one that failed; the first failure is the answer.
Status GroupsLuminaires::Invert_(float position) {
  Status first;
  for (const auto& group : NewEnum_()) {
    const Status inverted = group->Invert_(position);
    if (first.ok()) first = inverted;
  }
  return first;
}

Status GroupsLuminaires::RemoveAllVirtual_() {
  for (std::size_t i = items_.size(); i-- > 0;) {
    if (!items_[i]->Virtual_()) continue;
    items_[i]->Parent_(nullptr);
    items_[i]->ID_(-1);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return Status();
}

std::int32_t GroupsLuminaires::CountTyped(std::int32_t type) const {
  std::int32_t count = 0;
  for (const auto& item : items_)
    if (item->Type() == type) ++count;
  return count;
}

Result<std::shared_ptr<GroupLuminaires>> GroupsLuminaires::ItemTyped(std::int32_t index,
                                                                    std::int32_t type) const {
  if (index >= 0) {
    std::int32_t seen = 0;
    for (const auto& item : items_)
      if (item->Type() == type && seen++ == index) return item;
  }
  return Error(Code::IndexOutOfLimit);
}

Status GroupsLuminaires::RegenID() {
  for (std::size_t k = 0; k < items_.size(); ++k) items_[k]->ID_(static_cast<std::int32_t>(k + 1));
  return Status();
}

}  // namespace hv
