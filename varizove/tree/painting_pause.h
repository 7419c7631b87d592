// Suspends a tree's painting for the life of the guard; painting resumes on
// every way out, a failure included, so the tree never stays frozen.
#pragma once

#include "platform/widgets/tree_model.h"

namespace mdlTree {

class PaintingPause {
 public:
  explicit PaintingPause(hv::widgets::TreeModel& tree) : tree_(tree) { tree_.SetPainting(false); }
  ~PaintingPause() { tree_.SetPainting(true); }
  PaintingPause(const PaintingPause&) = delete;
  PaintingPause& operator=(const PaintingPause&) = delete;

 private:
  hv::widgets::TreeModel& tree_;
};

}  // namespace mdlTree
