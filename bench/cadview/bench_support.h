// What the CAD-link benchmarks share to build their projects: a failure
// stops the benchmark at once.
#pragma once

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

}  // namespace cadview_bench
