// The filing of a search's stored solutions by its changed constraint (the
// batch's Calculate without a search) on a job of its own, so that the
// window answers while a large search is filed.
#pragma once

#include "base/status.h"

namespace hv {
class StandardBatch;
}

namespace varizove {

// Runs `batch.Calculate()` on a job while the window's thread, touching no
// engine object, shows the job window once the filing lasts; where no
// thread can be had, runs it here. Only for a batch whose Recalculate is
// clear: a filing raises no progress event to the window's answers. The
// window's Cancel stops the filing within moments and leaves the search's
// lists and flags as they were (E_ABORT): its next run files them.
[[nodiscard]] hv::Status FileOnJob(hv::StandardBatch& batch);

}  // namespace varizove
