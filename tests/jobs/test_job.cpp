// Work on its own thread: its result and progress seen by the thread that
// started it, stopping on request, failing with its reason, and a job
// destroyed while it runs. Run under ThreadSanitizer by scripts/tsan.sh.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/jobs/job.h"

namespace hv::jobs {
namespace {

// A gate the test opens when it wants the work to go on: the steps below
// happen in an order the test sets, never by waiting a while.
class Gate {
 public:
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void Pass() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

TEST(Job, WhatTheWorkWroteIsSeenOnceItEnded) {
  std::vector<int> rows;  // the work's own until it ends
  Job job([&rows](JobContext& context) {
    for (int i = 0; i < 1000; ++i) {
      rows.push_back(i * i);
      context.Report(i + 1, 1000);
    }
    return true;
  });
  job.Wait();
  ASSERT_TRUE(job.Ended());
  EXPECT_EQ(job.State(), JobState::Finished);
  ASSERT_EQ(rows.size(), 1000u);
  EXPECT_EQ(rows[999], 998001);
  EXPECT_EQ(job.Current().done, 1000);
  EXPECT_EQ(job.Current().total, 1000);
}

TEST(Job, ProgressIsReadWhileTheWorkRuns) {
  Gate halfway, resume;
  Job job([&](JobContext& context) {
    for (int page = 1; page <= 10; ++page) {
      context.Report(page, 10);
      if (page == 4) {
        halfway.Open();
        resume.Pass();
      }
    }
    return true;
  });
  halfway.Pass();
  const Progress seen = job.Current();
  EXPECT_EQ(seen.done, 4);
  EXPECT_EQ(seen.total, 10);
  EXPECT_FALSE(job.Ended());
  EXPECT_EQ(job.State(), JobState::Running);
  resume.Open();
  job.Wait();
  EXPECT_EQ(job.State(), JobState::Finished);
  EXPECT_EQ(job.Current().done, 10);
}

// Stopped at a piece boundary: the pieces before it are done, none after.
TEST(Job, AStopRequestEndsTheWorkAtItsNextPiece) {
  Gate started;
  int pieces = 0;  // the work's own until it ends
  Job job([&](JobContext& context) {
    started.Open();
    while (!context.StopRequested()) context.Report(++pieces, 0);
    return false;
  });
  started.Pass();
  job.Stop();
  job.Wait();
  EXPECT_EQ(job.State(), JobState::Stopped);
  EXPECT_EQ(job.Current().done, pieces);
}

// Work that completes though a stop came late says so: what it wrote stands.
TEST(Job, WorkThatCompletedDespiteAStopIsFinished) {
  Gate stopped;
  Job job([&](JobContext& context) {
    stopped.Pass();
    (void)context.StopRequested();
    return true;
  });
  job.Stop();
  stopped.Open();
  job.Wait();
  EXPECT_EQ(job.State(), JobState::Finished);
}

TEST(Job, AnExceptionFailsTheJobWithItsText) {
  const struct {
    std::function<bool(JobContext&)> work;
    const char* failure;
  } cases[] = {
      {[](JobContext&) -> bool { throw std::runtime_error("The disk is full."); }, "The disk is full."},
      {[](JobContext&) -> bool { throw 42; }, "Unknown error"},
  };
  for (const auto& c : cases) {
    Job job(c.work);
    job.Wait();
    EXPECT_EQ(job.State(), JobState::Failed);
    EXPECT_EQ(job.Failure(), c.failure);
  }
}

// Closing what started it destroys the job: it is asked to stop and waited
// for, so nothing it uses goes away under it.
TEST(Job, DestroyingARunningJobStopsItAndWaits) {
  Gate started;
  bool sawStop = false;
  bool returned = false;
  {
    Job job([&](JobContext& context) {
      started.Open();
      while (!context.StopRequested()) std::this_thread::yield();
      sawStop = true;
      returned = true;
      return false;
    });
    started.Pass();
  }
  EXPECT_TRUE(sawStop);
  EXPECT_TRUE(returned);
}

}  // namespace
}  // namespace hv::jobs
