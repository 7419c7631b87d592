#include "engine/core/workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace hv {
namespace {

std::int32_t DefaultThreads() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<std::int32_t>(std::min(cores, 256u));
}

std::atomic<std::int32_t>& ThreadCount() {
  static std::atomic<std::int32_t> count{DefaultThreads()};
  return count;
}

// True on a pool thread and on a caller while it runs a job: a part that asks
// for threads again runs its range itself.
thread_local bool insideJob = false;

// Threads that wait for jobs for the life of the process. One job at a time:
// its parts are taken in turn from a shared counter by the pool's threads
// and the caller until none is left.
class Pool {
 public:
  static Pool& Instance() {
    // Never destroyed: threads still waiting at exit must not outlive it.
    static Pool* pool = new Pool();
    return *pool;
  }

  // False when another caller holds the pool.
  bool Run(std::int32_t threads, std::size_t parts,
           const std::function<void(std::size_t part)>& body) {
    std::unique_lock<std::mutex> held(callers_, std::try_to_lock);
    if (!held.owns_lock()) return false;
    const std::size_t helpers = std::min<std::size_t>(static_cast<std::size_t>(threads) - 1, parts - 1);
    Grow(helpers);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      body_ = &body;
      parts_ = parts;
      next_.store(0);
      helpers_ = helpers;
      active_ = helpers;
      ++generation_;
    }
    wake_.notify_all();
    Work(body, parts);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return active_ == 0; });
    body_ = nullptr;
    helpers_ = 0;
    return true;
  }

 private:
  void Grow(std::size_t count) {
    while (threads_.size() < count) {
      const std::size_t index = threads_.size();
      // A new thread waits for the job about to start, not for one before it.
      threads_.emplace_back([this, index, seen = generation_] { Serve(index, seen); });
      threads_.back().detach();
    }
  }

  void Work(const std::function<void(std::size_t)>& body, std::size_t parts) {
    insideJob = true;
    for (std::size_t part = next_.fetch_add(1); part < parts; part = next_.fetch_add(1)) body(part);
    insideJob = false;
  }

  void Serve(std::size_t index, std::uint64_t seen) {
    for (;;) {
      const std::function<void(std::size_t)>* body;
      std::size_t parts;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // Only the first `helpers_` threads take part in a job.
        wake_.wait(lock, [&] { return generation_ != seen && index < helpers_; });
        seen = generation_;
        body = body_;
        parts = parts_;
      }
      Work(*body, parts);
      std::lock_guard<std::mutex> lock(mutex_);
      if (--active_ == 0) done_.notify_all();
    }
  }

  std::mutex callers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  const std::function<void(std::size_t)>* body_ = nullptr;
  std::size_t parts_ = 0;
  std::size_t helpers_ = 0;
  std::size_t active_ = 0;
  std::uint64_t generation_ = 0;
  std::atomic<std::size_t> next_{0};
};

}  // namespace

std::int32_t WorkerThreads() { return ThreadCount().load(); }

Status WorkerThreads(std::int32_t count) {
  if (count <= 0) return Code::E_INVALIDARG;
  ThreadCount().store(count);
  return Status();
}

void ParallelFor(std::int32_t threads, std::size_t count, std::size_t minPart,
                 const std::function<void(std::size_t begin, std::size_t end)>& body) {
  if (count == 0) return;
  minPart = std::max<std::size_t>(minPart, 1);
  // A few parts per thread even out threads that start late or run slower.
  const std::size_t wanted = static_cast<std::size_t>(std::max(threads, 1)) * 4;
  const std::size_t parts = std::min(wanted, (count + minPart - 1) / minPart);
  if (threads <= 1 || parts <= 1 || insideJob) {
    body(0, count);
    return;
  }
  const std::size_t size = (count + parts - 1) / parts;
  const std::function<void(std::size_t)> part = [&](std::size_t p) {
    const std::size_t begin = p * size;
    if (begin < count) body(begin, std::min(count, begin + size));
  };
  if (!Pool::Instance().Run(threads, parts, part)) body(0, count);
}

void ParallelForInOrder(std::int32_t threads, std::size_t count, std::size_t partSize,
                        const std::function<void(std::size_t begin, std::size_t end)>& body,
                        const std::function<bool(std::size_t begin, std::size_t end)>& done) {
  if (count == 0) return;
  partSize = std::max<std::size_t>(partSize, 1);
  const std::size_t parts = (count + partSize - 1) / partSize;
  auto range = [&](std::size_t p) {
    return std::pair(p * partSize, std::min(count, (p + 1) * partSize));
  };
  auto serial = [&] {
    for (std::size_t p = 0; p < parts; ++p) {
      const auto [begin, end] = range(p);
      body(begin, end);
      if (!done(begin, end)) return;
    }
  };
  if (threads <= 1 || parts <= 1 || insideJob) return serial();

  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::atomic<bool>> finished(parts);
  std::atomic<bool> stop{false};
  std::size_t handed = 0;  // read and written by the caller only
  // Hands over the finished parts that follow the last one handed over.
  auto handOver = [&] {
    while (!stop.load() && handed < parts && finished[handed].load(std::memory_order_acquire)) {
      const auto [begin, end] = range(handed);
      ++handed;
      if (!done(begin, end)) stop.store(true);
    }
  };
  const std::function<void(std::size_t)> part = [&](std::size_t p) {
    if (!stop.load()) {
      const auto [begin, end] = range(p);
      body(begin, end);
    }
    finished[p].store(true, std::memory_order_release);
    if (std::this_thread::get_id() == caller) handOver();
  };
  if (!Pool::Instance().Run(threads, parts, part)) return serial();
  handOver();
}

}  // namespace hv
