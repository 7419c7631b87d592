/*
 * Runs a job's work on the thread its constructor starts, turns the work's answer or exception
 * into an end state and publishes that state to whoever polls or waits.
 */
#include "platform/jobs/job.h"

#include <exception>
#include <new>
#include <utility>

namespace hv::jobs {

Job::Job(Work work)
    : thread_([this, w = std::move(work)](std::stop_token token) mutable { Run(token, std::move(w)); }) {}

Job::~Job() {
  thread_.request_stop();
  if (thread_.joinable()) thread_.join();
}

void Job::Run(std::stop_token token, Work work) {
  JobState outcome = JobState::Failed;
  try {
    JobContext context(token, done_, total_);
    outcome = work(context) ? JobState::Finished : JobState::Stopped;
  } catch (const std::bad_alloc&) {
    // Said as the user reads it: "std::bad_alloc" tells a designer nothing.
    failure_ = kNoMemory;
  } catch (const std::exception& e) {
    failure_ = e.what();
  } catch (...) {
    failure_ = "Unknown error";
  }
  // The failure text is already written here, so a reader that acquires the end state sees it too.
  state_.store(outcome, std::memory_order_release);
  ended_.store(true, std::memory_order_release);
  ended_.notify_all();
}

}  // namespace hv::jobs
