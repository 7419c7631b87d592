/*
 * Starts one thread per share and keeps the calling thread in a loop that tells the progress.
 * Shares and caller meet in a few local variables under one mutex, and one stop source reaches
 * every share. Leaving the inner block joins the threads, so the results are read afterwards
 * without the lock.
 */
#include "platform/jobs/shares.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace hv::jobs {

bool RunShares(std::size_t shares, const std::function<bool(std::size_t share, ShareContext&)>& work,
               const std::function<bool(std::int64_t done)>& told, std::chrono::milliseconds interval) {
  std::stop_source stop;
  std::mutex mutex;
  std::condition_variable changed;
  std::int64_t done = 0;       // under mutex
  std::size_t running = shares;  // under mutex
  bool allCompleted = true;    // under mutex
  std::exception_ptr failure;  // under mutex, the first one

  const auto pieceDone = [&] {
    const std::lock_guard lock(mutex);
    ++done;
    changed.notify_one();
  };
  {
    std::vector<std::jthread> threads;
    threads.reserve(shares);
    for (std::size_t i = 0; i < shares; ++i) {
      threads.emplace_back([&, i] {
        bool completed = false;
        std::exception_ptr thrown;
        try {
          ShareContext context(stop.get_token(), pieceDone);
          completed = work(i, context);
        } catch (...) {
          thrown = std::current_exception();
        }
        if (!completed) stop.request_stop();
        const std::lock_guard lock(mutex);
        if (!completed) allCompleted = false;
        if (thrown && !failure) failure = thrown;
        --running;
        changed.notify_one();
      });
    }

    std::unique_lock lock(mutex);
    // Starting at -1 makes the first wait return at once, even while the count is still 0.
    std::int64_t said = -1;
    while (running > 0) {
      changed.wait_for(lock, interval, [&] { return running == 0 || done != said; });
      if (running == 0) break;
      said = done;
      lock.unlock();
      // Asked outside the lock: the shares go on counting meanwhile.
      if (!stop.stop_requested() && told && !told(said)) stop.request_stop();
      lock.lock();
    }
  }  // every thread joined here
  if (failure) std::rethrow_exception(failure);
  // The loop may end before the last pieces were told, so the final count is told here; answering
  // false even now makes the result false.
  if (allCompleted && told && !told(done)) return false;
  return allCompleted && !stop.stop_requested();
}

}  // namespace hv::jobs
