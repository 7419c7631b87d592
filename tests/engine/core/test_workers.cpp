// The ordered split of the worker pool: every item computed once, finished
// parts handed to the caller in part order on the caller's thread, and a
// stop that ends the handing over where it is asked for.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/workers.h"

namespace {

using Range = std::pair<std::size_t, std::size_t>;

struct OrderedRun {
  std::vector<int> computed;        // how often each item was computed
  std::vector<Range> handed;        // the ranges handed over, in order
  bool handedOffCaller = false;     // a range handed over on another thread
  bool handedBeforeFinished = false;  // a range handed over before its items were computed
};

// Runs the split over `count` items; done answers false at the range that
// begins with `stopAt` (none when it begins no range).
OrderedRun RunSplit(std::int32_t threads, std::size_t count, std::size_t partSize,
               std::size_t stopAt = static_cast<std::size_t>(-1)) {
  OrderedRun run;
  std::vector<std::atomic<int>> computed(count);
  const std::thread::id caller = std::this_thread::get_id();
  hv::ParallelForInOrder(
      threads, count, partSize,
      [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) computed[i].fetch_add(1);
      },
      [&](std::size_t begin, std::size_t end) {
        run.handed.emplace_back(begin, end);
        if (std::this_thread::get_id() != caller) run.handedOffCaller = true;
        for (std::size_t i = begin; i < end; ++i)
          if (computed[i].load() != 1) run.handedBeforeFinished = true;
        return begin != stopAt;
      });
  for (const auto& c : computed) run.computed.push_back(c.load());
  return run;
}

TEST(OrderedSplit, EveryItemOnceAndEveryPartHandedOverInOrderOnTheCaller) {
  struct Case {
    std::int32_t threads;
    std::size_t count, partSize;
    std::vector<Range> expected;
  };
  const Case cases[] = {
      {1, 7, 3, {{0, 3}, {3, 6}, {6, 7}}},
      {4, 7, 3, {{0, 3}, {3, 6}, {6, 7}}},
      {4, 6, 2, {{0, 2}, {2, 4}, {4, 6}}},
      {8, 1, 2, {{0, 1}}},
      {3, 5, 0, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},  // a part holds one item at least
      {4, 0, 2, {}},
  };
  for (const Case& c : cases) {
    const OrderedRun run = RunSplit(c.threads, c.count, c.partSize);
    SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.count << " items by " << c.partSize);
    EXPECT_EQ(run.handed, c.expected);
    EXPECT_EQ(run.computed, std::vector<int>(c.count, 1));
    EXPECT_FALSE(run.handedOffCaller);
    EXPECT_FALSE(run.handedBeforeFinished);
  }
  // Many small parts on many threads: the order holds whichever thread ends first.
  const OrderedRun many = RunSplit(8, 1000, 1);
  ASSERT_EQ(many.handed.size(), 1000u);
  for (std::size_t i = 0; i < many.handed.size(); ++i) EXPECT_EQ(many.handed[i], Range(i, i + 1));
  EXPECT_FALSE(many.handedOffCaller);
  EXPECT_FALSE(many.handedBeforeFinished);
}

TEST(OrderedSplit, AStopHandsOverNothingMoreAndLeavesNoPartHalfDone) {
  for (std::int32_t threads : {1, 4}) {
    SCOPED_TRACE(threads);
    // 100 items by 5; the range beginning at 40 is the last handed over.
    const OrderedRun run = RunSplit(threads, 100, 5, 40);
    ASSERT_EQ(run.handed.size(), 9u);
    EXPECT_EQ(run.handed.back(), Range(40, 45));
    for (std::size_t i = 0; i < 45; ++i) EXPECT_EQ(run.computed[i], 1) << i;
    // Parts begun before the stop are finished whole; none is computed twice.
    for (std::size_t part = 45; part < 100; part += 5)
      for (std::size_t i = part; i < part + 5; ++i) EXPECT_EQ(run.computed[i], run.computed[part]) << i;
    for (int c : run.computed) EXPECT_LE(c, 1);
    // On one thread nothing after the stop is computed.
    if (threads == 1) {
      for (std::size_t i = 45; i < 100; ++i) EXPECT_EQ(run.computed[i], 0) << i;
    }
  }
}

TEST(OrderedSplit, InsideAPartItRunsOnThatPartsThread) {
  std::mutex mutex;
  bool nestedOffThread = false;
  std::vector<Range> nested;
  hv::ParallelFor(4, 4, 1, [&](std::size_t begin, std::size_t) {
    const std::thread::id own = std::this_thread::get_id();
    std::vector<Range> handed;
    bool offThread = false;
    hv::ParallelForInOrder(
        4, 6, 2,
        [&](std::size_t, std::size_t) {
          if (std::this_thread::get_id() != own) offThread = true;
        },
        [&](std::size_t b, std::size_t e) {
          handed.emplace_back(b, e);
          return true;
        });
    std::lock_guard<std::mutex> lock(mutex);
    if (offThread) nestedOffThread = true;
    if (begin == 0) nested = handed;
  });
  EXPECT_FALSE(nestedOffThread);
  EXPECT_EQ(nested, (std::vector<Range>{{0, 2}, {2, 4}, {4, 6}}));
}

}  // namespace
