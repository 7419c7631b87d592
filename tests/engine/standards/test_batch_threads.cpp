// The search on several threads files the same solutions, in the same order,
// after the same events as on one thread: also when the host cancels after
// some combinations (nothing beyond the cancel is filed) and when one
// combination fails (the same failure, the same solutions before it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/hvcompute.h"
#include "engine/standards/standard_batch.h"
#include "settings_fixture.h"

namespace {

std::u16string Data(const std::string& name) {
  return hv::Utf8ToUtf16(std::string(HV_TEST_DATA) + "/calculation/" + name);
}

// Records the events, cancelling at the Progress number `cancelAt` (from 1).
class Recorder : public hv::IStandardBatchEvents_ {
 public:
  hv::Status Progress(std::int32_t current, std::int32_t percent, bool& cancel) override {
    log.push_back("Progress " + std::to_string(current) + " " + std::to_string(percent));
    cancel = ++progress == cancelAt;
    return hv::Status();
  }
  hv::Status ValidateBeforeCalculate(std::int32_t count, bool&) override {
    log.push_back("ValidateBeforeCalculate " + std::to_string(count));
    return hv::Status();
  }
  hv::Status Terminate() override {
    log.push_back("Terminate");
    return hv::Status();
  }
  std::vector<std::string> log;
  int progress = 0;
  int cancelAt = 0;
};

struct Outcome {
  hv::Status status;
  std::vector<std::string> events;
  // Every solution of both lists as the bytes it saves.
  std::vector<std::vector<std::uint8_t>> passing, failing;
};

class BatchThreads : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    threads_ = hv::WorkerThreads();
    ASSERT_TRUE(settings().MatrixPath(hv::hvROADFormat, hv::Text(Data(""))).ok());
  }
  void TearDown() override { ASSERT_TRUE(hv::WorkerThreads(threads_).ok()); }

  // A two-lane CEN 2004 road, three luminaires, 3 x 2 x 2 x 2 = 24 combinations
  // each; the third luminaire's table is `third`. Without a requirement every
  // combination passes.
  static std::shared_ptr<hv::StandardBatch> MakeBatch(const std::string& third) {
    auto batch = hv::StandardBatch::Create();
    EXPECT_TRUE(batch->Type(hv::hvCEN2004Standard).ok());
    EXPECT_TRUE(batch->CountLanes(2).ok());
    EXPECT_TRUE(batch->LaneWidth(3.5f).ok());
    EXPECT_TRUE(batch->Arrangement(hv::hvSingleSidedRight).ok());
    EXPECT_TRUE(batch->Calculation_(hv::hvSTDLuminance | hv::hvSTDTI | hv::hvSTDHorizontalIlluminance).ok());
    auto surface = *batch->RoadSurface();
    EXPECT_TRUE(surface->Number(hv::Text(u"rtable")).ok());
    EXPECT_TRUE(surface->Qo(0.07f).ok());
    const std::string tables[] = {"asym.mat", "isotropic.mat", third};
    for (const std::string& table : tables) {
      auto fixture = hv::Fixture::Create();
      EXPECT_TRUE(fixture->Format(hv::hvMATFormat).ok());
      EXPECT_TRUE(fixture->Filename(hv::Text(Data(table))).ok());
      EXPECT_TRUE(fixture->Flux(12.0f).ok());
      EXPECT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
    }
    EXPECT_TRUE(batch->Spacings()->Set(25, 35, 5).ok());
    EXPECT_TRUE(batch->Heights()->Set(8, 10, 2).ok());
    EXPECT_TRUE(batch->Overhangs()->Set(0, 1, 1).ok());
    EXPECT_TRUE(batch->Inclinations()->Set(0, 10, 10).ok());
    EXPECT_EQ(*batch->CountIterations(), 72);
    return batch;
  }

  static Outcome Search(std::int32_t threads, const std::string& third, int cancelAt = 0) {
    EXPECT_TRUE(hv::WorkerThreads(threads).ok());
    auto batch = MakeBatch(third);
    auto recorder = std::make_shared<Recorder>();
    recorder->cancelAt = cancelAt;
    batch->Events().Advise(recorder);
    Outcome outcome;
    outcome.status = batch->Calculate();
    outcome.events = recorder->log;
    auto save = [](hv::Solutions& list, std::vector<std::vector<std::uint8_t>>& into) {
      for (std::int32_t n = 0; n < list.Count(); ++n) {
        hv::MemoryStream out;
        EXPECT_TRUE((*list.Item(n))->Save(out, false).ok());
        into.push_back(out.Bytes());
      }
    };
    auto passing = batch->Solutions();
    if (passing.ok()) save(**passing, outcome.passing);
    save(*batch->Solutions_(), outcome.failing);
    return outcome;
  }

  static void ExpectSame(const Outcome& many, const Outcome& one) {
    EXPECT_EQ(many.status, one.status);
    EXPECT_EQ(many.events, one.events);
    EXPECT_EQ(many.passing, one.passing);
    EXPECT_EQ(many.failing, one.failing);
  }

 private:
  std::int32_t threads_ = 1;
};

TEST_F(BatchThreads, AWholeSearchIsTheSameOnOneAndOnFourThreads) {
  const Outcome one = Search(1, "beam.mat");
  ASSERT_TRUE(one.status.ok());
  EXPECT_EQ(one.passing.size() + one.failing.size(), 72u);
  EXPECT_EQ(one.events.size(), 74u);  // validation, 72 progresses, end
  ExpectSame(Search(4, "beam.mat"), one);
}

TEST_F(BatchThreads, ThePercentageNeverFallsAndReaches100OnceAtTheLastCombination) {
  for (std::int32_t threads : {1, 4}) {
    SCOPED_TRACE(threads);
    const Outcome run = Search(threads, "beam.mat");
    std::vector<int> percents;
    for (const std::string& event : run.events) {
      int current = 0, percent = 0;
      if (std::sscanf(event.c_str(), "Progress %d %d", &current, &percent) != 2) continue;
      // Combination c of 72 is trunc(100 c / 72) percent through.
      EXPECT_EQ(percent, current * 100 / 72) << event;
      percents.push_back(percent);
    }
    ASSERT_EQ(percents.size(), 72u);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_EQ(std::count(percents.begin(), percents.end(), 100), 1);
    EXPECT_EQ(percents.back(), 100);
  }
}

namespace {

std::size_t Progresses(const std::vector<std::string>& events) {
  return static_cast<std::size_t>(
      std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("Progress "); }));
}

}  // namespace

// A cancel stops both searches at the same combination, and neither files
// anything: the search stays as it was before the run.
TEST_F(BatchThreads, ACancelStopsBothSearchesAtTheSamePlaceAndFilesNothing) {
  // At the first combination, inside the first block of four threads and
  // beyond it.
  for (int at : {1, 5, 40}) {
    SCOPED_TRACE(at);
    const Outcome one = Search(1, "beam.mat", at);
    EXPECT_EQ(Progresses(one.events), static_cast<std::size_t>(at));
    EXPECT_TRUE(one.failing.empty());
    EXPECT_TRUE(one.passing.empty());
    ExpectSame(Search(4, "beam.mat", at), one);
  }
}

TEST_F(BatchThreads, AFailingCombinationStopsBothSearchesAtTheSamePlace) {
  // The third luminaire's table cannot be read: its first combination
  // fails, after the 48 of the first two, and nothing is filed.
  const Outcome one = Search(1, "missing.mat");
  EXPECT_TRUE(one.status.failed());
  EXPECT_EQ(Progresses(one.events), 49u);
  EXPECT_TRUE(one.failing.empty());
  ExpectSame(Search(4, "missing.mat"), one);
}

}  // namespace
