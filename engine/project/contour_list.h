// The small collections of the contouring object (levels, curves, clipping
// regions, colour bands): an ordered list of owned items and a parent link, with
// no identifiers, no flags and no stream. A bad index answers E_INVALIDARG
// without error text, unlike the engine's persistent collections.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/object.h"
#include "base/status.h"

namespace hv {

template <class T>
class ContourList : public Object {
 public:
  ~ContourList() override { Clear(); }

  Result<std::shared_ptr<T>> Item(std::int32_t index) const {
    if (index < 0 || index >= Count()) return Code::E_INVALIDARG;
    return items_[static_cast<std::size_t>(index)];
  }

  // A snapshot: later changes to the list do not reach it.
  std::vector<std::shared_ptr<T>> NewEnum_() const { return items_; }

  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }

 protected:
  ContourList() = default;

  // Places a new item (parent: this list) before `at`; at = Count() appends.
  Result<std::shared_ptr<T>> InsertNew(std::size_t at) {
    try {
      std::shared_ptr<T> item = T::Create();
      items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), item);
      item->Parent_(this);
      return item;
    } catch (const std::bad_alloc&) {
      return Code::E_OUTOFMEMORY;
    }
  }
  Result<std::shared_ptr<T>> AppendNew() { return InsertNew(items_.size()); }

  // A removed item that a client still holds no longer points at the list.
  Status RemoveAt(std::int32_t index) {
    if (index < 0 || index >= Count()) return Code::E_INVALIDARG;
    items_[static_cast<std::size_t>(index)]->Parent_(nullptr);
    items_.erase(items_.begin() + index);
    return Status();
  }
  void Clear() {
    for (const auto& item : items_) item->Parent_(nullptr);
    items_.clear();
  }

  void ForEachChild(const std::function<void(Object&)>& visit) override {
    for (const auto& item : NewEnum_()) visit(*item);
  }

  std::vector<std::shared_ptr<T>> items_;
};

}  // namespace hv
