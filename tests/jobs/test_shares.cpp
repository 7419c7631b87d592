// A job's work shared out among threads: what each share wrote is seen once
// all have ended, the count is told on the sharing thread as it grows, one
// stop (told's answer, a share that gives up or throws) stops every share.
// Run under ThreadSanitizer by scripts/tsan.sh.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/jobs/shares.h"

namespace hv::jobs {
namespace {

TEST(Shares, EveryShareRunsOnItsOwnThreadAndTheCountIsToldHere) {
  constexpr std::size_t kShares = 4;
  constexpr int kPieces = 50;
  std::vector<std::vector<int>> written(kShares);  // each share's own until all ended
  std::vector<std::thread::id> threads(kShares);
  std::vector<std::int64_t> told;
  std::vector<std::thread::id> tellers;
  const bool completed = RunShares(
      kShares,
      [&](std::size_t share, ShareContext& context) {
        threads[share] = std::this_thread::get_id();
        for (int i = 0; i < kPieces; ++i) {
          written[share].push_back(static_cast<int>(share) * 1000 + i);
          context.PieceDone();
        }
        return true;
      },
      [&](std::int64_t done) {
        told.push_back(done);
        tellers.push_back(std::this_thread::get_id());
        return true;
      });
  EXPECT_TRUE(completed);
  for (std::size_t share = 0; share < kShares; ++share) {
    ASSERT_EQ(written[share].size(), std::size_t{kPieces});
    EXPECT_EQ(written[share].back(), static_cast<int>(share) * 1000 + kPieces - 1);
    EXPECT_NE(threads[share], std::this_thread::get_id());
    for (std::size_t other = 0; other < share; ++other) EXPECT_NE(threads[share], threads[other]);
  }
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), std::int64_t{kShares * kPieces});
  for (std::size_t i = 1; i < told.size(); ++i) EXPECT_LE(told[i - 1], told[i]);
  for (const std::thread::id teller : tellers) EXPECT_EQ(teller, std::this_thread::get_id());
}

// Each share does piece after piece until it is asked to stop.
std::function<bool(std::size_t, ShareContext&)> UntilStopped(std::atomic<int>& stoppedShares) {
  return [&stoppedShares](std::size_t, ShareContext& context) {
    while (!context.StopRequested()) {
      context.PieceDone();
      std::this_thread::yield();
    }
    ++stoppedShares;
    return false;
  };
}

TEST(Shares, AnsweringFalseStopsEveryShare) {
  std::atomic<int> stopped{0};
  int calls = 0;
  const bool completed = RunShares(3, UntilStopped(stopped), [&](std::int64_t done) {
    ++calls;
    return done < 5;
  });
  EXPECT_FALSE(completed);
  EXPECT_EQ(stopped.load(), 3);
  EXPECT_GE(calls, 1);
}

TEST(Shares, AShareThatGivesUpOrThrowsStopsTheOthers) {
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws);
    std::atomic<int> stopped{0};
    const auto others = UntilStopped(stopped);
    const auto work = [&](std::size_t share, ShareContext& context) {
      if (share != 1) return others(share, context);
      context.PieceDone();
      if (throws) throw std::runtime_error("no more paper");
      return false;
    };
    if (throws) {
      EXPECT_THROW((void)RunShares(3, work, {}), std::runtime_error);
    } else {
      EXPECT_FALSE(RunShares(3, work, {}));
    }
    EXPECT_EQ(stopped.load(), 2);
  }
}

// A share that does no piece for a while still hears of a stop: the count is
// told again though it has not grown.
TEST(Shares, TheCountIsToldWhileNothingIsDone) {
  std::mutex mutex;
  std::condition_variable changed;
  int calls = 0;
  const bool completed = RunShares(
      2,
      [&](std::size_t, ShareContext& context) {
        while (!context.StopRequested()) {
          std::unique_lock lock(mutex);
          changed.wait_for(lock, std::chrono::milliseconds(1));
        }
        return false;
      },
      [&](std::int64_t done) {
        EXPECT_EQ(done, 0);
        const std::lock_guard lock(mutex);
        changed.notify_all();
        return ++calls < 3;
      },
      std::chrono::milliseconds(1));
  EXPECT_FALSE(completed);
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace hv::jobs
