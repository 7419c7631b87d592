// The search statistics of the properties pane: how many combinations the
// search of a batch tries, how many solutions it found, and how many of them
// meet the constraint outright or only within its tolerance.
#pragma once

#include "base/status.h"

namespace hv {
class StandardBatch;
namespace browser {
class PropertiesBrowser;
}
}  // namespace hv

namespace varizove {

// Empties the browser and writes the group "GEN" with the rows "ITER",
// "COUNT", "EXACT" and "NONEXACT" (static values, labels fetched as each row
// is added), then redraws it. The solutions are counted only while the batch
// is neither to recalculate nor to revalidate; else the three counts are 0.
// Without a batch the browser is only emptied. An engine or browser refusal
// stops it and is returned, the rows added so far staying.
hv::Status ShowBatchStatistics(hv::browser::PropertiesBrowser& browser, const hv::StandardBatch* batch);

}  // namespace varizove
