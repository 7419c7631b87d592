// What the CAD-link benchmarks share to build their projects: a failure
// stops the benchmark at once.
#pragma once

#include <malloc.h>

#include <cstdlib>
#include <memory>

#include "engine/hvcompute.h"

namespace cadview_bench {

inline void Require(hv::Status status) {
  if (!status.ok()) std::abort();
}

// A new item of the collection.
template <class C>
auto Added(const std::shared_ptr<C>& collection) {
  auto item = collection->Add();
  if (!item.ok()) std::abort();
  return *item;
}

// The heap bytes in use now, with the allocator's own overhead and the large
// blocks it maps apart; what a drawing costs is the difference across the
// step that fills it, whatever memory earlier iterations gave back.
inline double HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

}  // namespace cadview_bench
