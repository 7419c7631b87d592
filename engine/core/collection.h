// The pattern every engine collection shares: ordered items owned by the
// collection, 0-based index and identifier access, identifiers assigned on Add,
// snapshot enumeration, merged Limit and a count-prefixed stream.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/stream.h"

namespace hv {

template <class T, bool Keyed = true>
class Collection : public Object, public Persistent {
 public:
  using ItemType = T;

  ~Collection() override { ReleaseAll(); }

  Result<std::shared_ptr<T>> Item(std::int32_t index) const {
    if (index < 0 || index >= Count()) return Error(Code::IndexOutOfLimit);
    return items_[static_cast<std::size_t>(index)];
  }

  // A snapshot: later changes to the collection do not reach it.
  std::vector<std::shared_ptr<T>> NewEnum_() const { return items_; }

  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }

  // Adopts `item` (refused when it already has a parent) or makes a new one.
  Result<std::shared_ptr<T>> Add(std::shared_ptr<T> item = nullptr) {
    if (item && item->HasParent_()) return Code::E_INVALIDARG;
    std::int32_t id = 0;
    if constexpr (Keyed) id = NextID();
    if (!item) {
      auto made = MakeItem();
      if (!made.ok()) return made.status();
      item = std::move(made).value();
    }
    try {
      items_.push_back(item);
    } catch (const std::bad_alloc&) {
      return Code::E_OUTOFMEMORY;
    }
    item->Parent_(this);
    if constexpr (Keyed) item->ID_(id);
    HV_TRY(MarkAdded(*item));
    if (HasParent_()) HV_TRY(ItemAddedHook());
    return item;
  }

  Status Remove(std::int32_t index) {
    if (index < 0 || index >= Count()) return Error(Code::IndexOutOfLimit);
    std::shared_ptr<T> item = items_[static_cast<std::size_t>(index)];
    Detach(*item);
    items_.erase(items_.begin() + index);
    Status hook = HasParent_() ? ItemRemovedHook(index) : Status();
    SetChangedFlag(true);
    SetRecalculateFlag(true);
    HV_TRY(MarkRemoved());
    return hook;
  }

  Status RemoveAll() {
    ReleaseAll();
    Status hook = HasParent_() ? AllRemovedHook() : Status();
    SetChangedFlag(true);
    SetRecalculateFlag(true);
    HV_TRY(MarkRemoved());
    return hook;
  }

  Result<std::shared_ptr<T>> ItemFromID(std::int32_t id) const
    requires Keyed
  {
    for (const auto& item : items_)
      if (item->ID() == id) return item;
    return Error(Code::IndexOutOfLimit);
  }

  Status RemoveFromID(std::int32_t id)
    requires Keyed
  {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i]->ID() == id) return Remove(static_cast<std::int32_t>(i));
    return Error(Code::IndexOutOfLimit);
  }

  // The index of the first item with that identifier; a failure stands for -1.
  Result<std::int32_t> IndexFromID(std::int32_t id) const
    requires Keyed
  {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i]->ID() == id) return static_cast<std::int32_t>(i);
    return Error(Code::IndexOutOfLimit);
  }

  // The items' extents merged: minima for xMin..zMin, maxima for the others.
  Result<Extent> Limit(std::int32_t type) const {
    Extent result;
    for (const auto& item : items_) {
      auto part = item->Limit(type);
      if (!part.ok()) return part.status();
      result = MergeExtent(result, *part, type);
    }
    return result;
  }

  // Stream: the item count, then each item's stream in order.
  Status Load(InStream& in) override {
    std::int32_t count = 0;
    HV_TRY(ReadCount(in, count, 1));
    // Items beyond the new length go at once; the others are replaced one by one.
    while (Count() > count) {
      Detach(*items_.back());
      items_.pop_back();
    }
    for (std::int32_t i = 0; i < count; ++i) {
      auto made = MakeItem();
      if (!made.ok()) return TruncateAfterFailure(i, made.status());
      std::shared_ptr<T> item = std::move(made).value();
      item->Parent_(this);
      if (static_cast<std::size_t>(i) < items_.size()) {
        Detach(*items_[static_cast<std::size_t>(i)]);
        items_[static_cast<std::size_t>(i)] = item;
      } else {
        items_.push_back(item);
      }
      Status loaded = item->Load(in);
      // What was read of the failing item stays; no slot is left half-made.
      if (loaded.failed()) return TruncateAfterFailure(i + 1, loaded);
      if (HasParent_()) HV_TRY(ItemAddedHook());
    }
    return Status();
  }

  Status Save(OutStream& out, bool clearDirty) override {
    HV_TRY(WriteInt32(out, Count()));
    for (const auto& item : items_) HV_TRY(item->Save(out, clearDirty));
    return Status();
  }

  std::uint64_t GetSizeMax() const override {
    std::uint64_t size = kInt32Size;
    for (const auto& item : items_) size += item->GetSizeMax();
    return size;
  }

 protected:
  Collection() = default;

  // How an added item marks the change: by default the item's own flags, which
  // travel up through the collection.
  virtual Status MarkAdded(T& item) {
    HV_TRY(item.Changed(true));
    return item.Recalculate(true);
  }
  // After the own flags were set by a removal: whether and how to tell the parent.
  virtual Status MarkRemoved() { return Status(); }
  // Hooks called on the parent (only when there is one).
  virtual Status ItemAddedHook() { return Status(); }
  virtual Status ItemRemovedHook(std::int32_t /*index*/) { return Status(); }
  virtual Status AllRemovedHook() { return Status(); }
  // A new item with its construction defaults.
  virtual Result<std::shared_ptr<T>> MakeItem() { return TryCreate<T>(); }

  void ForEachChild(const std::function<void(Object&)>& visit) override {
    for (const auto& item : NewEnum_()) visit(*item);
  }

  std::int32_t NextID() const
    requires Keyed
  {
    std::int32_t highest = 0;
    for (const auto& item : items_)
      if (item->ID() > highest) highest = item->ID();
    return highest + 1;
  }

  std::vector<std::shared_ptr<T>> items_;

 private:
  void Detach(T& item) {
    item.Parent_(nullptr);
    if constexpr (Keyed) item.ID_(-1);
  }
  void ReleaseAll() {
    for (const auto& item : items_) Detach(*item);
    items_.clear();
  }
  Status TruncateAfterFailure(std::int32_t keep, Status failure) {
    while (Count() > keep) {
      Detach(*items_.back());
      items_.pop_back();
    }
    return failure;
  }
};

}  // namespace hv
