// Long work that writes a file runs on a thread of its own while the window
// stays responsive: the window's thread starts it, reads its progress when it
// repaints and may ask it to stop; the work looks at its stop request between
// pieces (a page, a row) and ends soon after one. Standard C++ only, so that
// it is checked by ThreadSanitizer apart from Qt.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

namespace hv::jobs {

// How far a job has come: `done` of `total` pieces (total 0 while unknown).
struct Progress {
  std::int64_t done = 0;
  std::int64_t total = 0;
};

enum class JobState { Running, Finished, Stopped, Failed };

// What the work sees of its job.
class JobContext {
 public:
  explicit JobContext(std::stop_token token, std::atomic<std::int64_t>& done, std::atomic<std::int64_t>& total)
      : token_(std::move(token)), done_(done), total_(total) {}
  bool StopRequested() const { return token_.stop_requested(); }
  const std::stop_token& Token() const { return token_; }
  void Report(std::int64_t done, std::int64_t total) {
    total_.store(total, std::memory_order_relaxed);
    done_.store(done, std::memory_order_relaxed);
  }

 private:
  std::stop_token token_;
  std::atomic<std::int64_t>& done_;
  std::atomic<std::int64_t>& total_;
};

// The failure of a job whose work ran out of memory.
inline constexpr const char* kNoMemory = "not enough memory";

// One piece of work on its own thread. The work answers true when it
// completed and false when it stopped on request; an exception it ends with
// makes the job Failed with the exception's text (kNoMemory for a failed
// allocation). Destroying a job that still runs asks it to stop and waits for
// it. A thread that cannot be started throws std::system_error from the
// constructor, as std::jthread does.
class Job {
 public:
  using Work = std::function<bool(JobContext&)>;
  explicit Job(Work work);
  ~Job();
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  // Asks the work to stop; it ends at its next look at the request.
  void Stop() { thread_.request_stop(); }
  // Whether the work has ended, however it ended. What it wrote before it
  // ended is visible to the caller once this answers true.
  bool Ended() const { return state_.load(std::memory_order_acquire) != JobState::Running; }
  // Blocks until the work has ended.
  void Wait() const { ended_.wait(false, std::memory_order_acquire); }
  JobState State() const { return state_.load(std::memory_order_acquire); }
  Progress Current() const { return {done_.load(std::memory_order_relaxed), total_.load(std::memory_order_relaxed)}; }
  // Why a Failed job failed.
  const std::string& Failure() const { return failure_; }

 private:
  void Run(std::stop_token token, Work work);

  std::atomic<std::int64_t> done_{0};
  std::atomic<std::int64_t> total_{0};
  std::atomic<JobState> state_{JobState::Running};
  std::atomic<bool> ended_{false};
  std::string failure_;  // written by the work's thread before state_
  std::jthread thread_;  // last: it starts once everything above exists
};

}  // namespace hv::jobs
