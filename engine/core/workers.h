// The engine's worker threads: how many a run may use, and a small pool that
// splits a range of items over them. Work handed to the pool must not depend
// on which thread runs which part: the callers split only work whose every
// item is computed the same way wherever it runs, so that the results do not
// depend on the number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "base/status.h"

namespace hv {

// The number of threads a calculation or a search uses, read at the start of
// each run: the machine's cores unless set. 1 runs everything on the caller's
// thread. A count of 0 or below is refused with E_INVALIDARG.
std::int32_t WorkerThreads();
Status WorkerThreads(std::int32_t count);

// Runs body(begin, end) over consecutive parts of [0, count) on up to
// `threads` threads, the caller's among them, and returns when every part is
// done. Parts hold at least minPart items. Called from inside a part, or
// while another caller holds the pool, it runs the whole range on the calling
// thread. body must not throw.
void ParallelFor(std::int32_t threads, std::size_t count, std::size_t minPart,
                 const std::function<void(std::size_t begin, std::size_t end)>& body);

// Runs body(begin, end) over consecutive parts of exactly `partSize` items
// (the last may be shorter) on up to `threads` threads, and hands every
// finished part to done(begin, end) on the calling thread, in part order:
// between the caller's own parts and, for the last ones, after them. A done
// that answers false stops the run: parts not yet begun are not run, and no
// further part is handed over. Every part begun is finished before this
// returns. On one thread, inside a part, or while another caller holds the
// pool, each part runs and is handed over before the next begins. Neither
// function may throw.
void ParallelForInOrder(std::int32_t threads, std::size_t count, std::size_t partSize,
                        const std::function<void(std::size_t begin, std::size_t end)>& body,
                        const std::function<bool(std::size_t begin, std::size_t end)>& done);

}  // namespace hv
