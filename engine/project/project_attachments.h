// What a project needs of the standard road project and of the batch it may
// carry. The standard road project and the batch derive from these classes and
// install a maker with SetStandardMaker / SetBatchMaker when the engine loads;
// until one is installed, a project cannot become a standard project (or get a
// batch) and refuses a stream that holds one with E_NOTIMPL.
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/standards/standard_types.h"

namespace hv {

// A standard road project as the project holding it uses it. Its parent is the
// project; its Changed and Recalculate pass up to it.
class AttachedStandard : public Object, public Persistent {
 public:
  virtual hvStandardType Type() const = 0;
  // TRUE for every standard whose generated objects the user may not edit.
  virtual bool IsAFixedStandard_() const = 0;
  // The standard's own checks.
  virtual Status Validate() = 0;
  // Fills the parent project with the luminaire groups, grids and observers
  // of the standard; virtual ones (TRUE) serve one calculation only.
  virtual Status Generate_(bool virtualGeneration) = 0;
  // Takes back what a calculation's generation added.
  virtual Status Restore_() = 0;
};

// A solution search as the project holding it uses it: only its stream. It
// has no parent.
class AttachedBatch : public Object, public Persistent {};

using StandardMaker = std::shared_ptr<AttachedStandard> (*)();
using BatchMaker = std::shared_ptr<AttachedBatch> (*)();

// Installs the maker of new standard road projects (or batches); the answer is
// the one installed before. A null maker uninstalls it.
StandardMaker SetStandardMaker(StandardMaker maker);
BatchMaker SetBatchMaker(BatchMaker maker);

// A new standard road project or batch: E_NOTIMPL without a maker,
// E_OUTOFMEMORY when it cannot be made.
Result<std::shared_ptr<AttachedStandard>> MakeStandard();
Result<std::shared_ptr<AttachedBatch>> MakeBatch();

}  // namespace hv
