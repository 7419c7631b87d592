// A test hook into the file layer: makes a save fail at a chosen step as a
// full disk or a failing device would, or stops it there as a killed process
// would, where the real failure would need a privilege or a broken disk.
#pragma once

#include <functional>
#include <utility>

namespace hv::storage::testing {

// The steps of a whole-file save, in their order.
enum class Step {
  UnnamedTemp,  // creating the temporary file without a name
  NamedTemp,    // creating it under a temporary name instead
  Write,        // each write of the content
  Sync,         // flushing it to the disk
  Link,         // giving the unnamed file its temporary name
  Close,        // closing it
  Place,        // putting it in place of the target
};

// Called before each step of every save; an errno value other than 0 makes
// the step fail with that error. An empty hook removes it. Not thread-safe:
// set it only while no save runs.
using FaultHook = std::function<int(Step)>;
void SetFaultHook(FaultHook hook);

// Sets a hook for its lifetime.
class ScopedFault {
 public:
  explicit ScopedFault(FaultHook hook) { SetFaultHook(std::move(hook)); }
  ~ScopedFault() { SetFaultHook({}); }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;
};

}  // namespace hv::storage::testing
