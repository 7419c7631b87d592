#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/hvcompute.h"
#include "engine/standards/standard_batch.h"
#include "settings_fixture.h"
#include "support/temp_folder.h"
#include "test_standard_support.h"

using hv::Code;
using hv::StandardBatch;
using hv::Variant;

namespace {

// Records every event the batch raises, and can veto or cancel.
class Recorder : public hv::IStandardBatchEvents_ {
 public:
  hv::Status Changed(bool& state) override {
    log.push_back(std::string("Changed ") + (state ? "1" : "0"));
    return hv::Status();
  }
  hv::Status Recalculate(bool& state) override {
    log.push_back(std::string("Recalculate ") + (state ? "1" : "0"));
    return hv::Status();
  }
  hv::Status Progress(std::int32_t current, std::int32_t percent, bool& cancel) override {
    progress.emplace_back(current, percent);
    if (static_cast<int>(progress.size()) == cancelAt) cancel = true;
    return hv::Status();
  }
  hv::Status ValidateBeforeCalculate(std::int32_t count, bool& valide) override {
    counts.push_back(count);
    if (veto) valide = false;
    return hv::Status();
  }
  hv::Status Terminate() override {
    ++terminated;
    return hv::Status();
  }

  std::vector<std::string> log;
  std::vector<std::pair<int, int>> progress;
  std::vector<int> counts;
  int terminated = 0;
  int cancelAt = 0;
  bool veto = false;
};

// The search project of the tests: a real standard road on a small host whose
// "calculation" records the combination the batch set. Its grid 0 answers the
// mounting height as minimum illuminance and the spacing as average.
struct Recorded {
  float spacing, height, overhang, inclination, pole;
  float centralHeight, centralOverhang, centralInclination;
};
std::vector<Recorded>* g_calculated = nullptr;
hv::Status g_calculateStatus;

class FakeSearchProject : public hv::BatchSearchProject {
 public:
  FakeSearchProject() {
    host = standards_test::FakeProject::Road();
    road = standards_test::NewRoad(host.get(), hv::hvUndefinedStandard);
  }
  hv::StandardProject& Standard() override { return *road; }
  hv::Status Calculate() override {
    HV_TRY(g_calculateStatus);
    auto slot = road->Fixture(hv::hvLateral, hv::hvFirst);
    auto central = road->Fixture(hv::hvCentral, hv::hvFirst);
    last = {road->Spacing(),
            road->Height(hv::hvLateral).value_or(-1),
            road->Overhang(hv::hvLateral).value_or(-1),
            slot.ok() ? (*slot)->Inclination() : -1,
            road->Pole(hv::hvLateral).value_or(-1),
            road->Height(hv::hvCentral).value_or(-1),
            road->Overhang(hv::hvCentral).value_or(-1),
            central.ok() ? (*central)->Inclination() : -1};
    if (g_calculated) g_calculated->push_back(last);
    return hv::Status();
  }
  hv::Result<float> Summary(std::int32_t grid, std::int32_t quantity, std::int32_t summary,
                            std::int32_t) override {
    if (grid != 0 || quantity != hv::hvIlluminance) return Code::IndexOutOfLimit;
    return summary == hv::hvMin ? last.height : last.spacing;
  }
  hv::Result<float> TI(std::int32_t) override { return 0.0f; }
  hv::Result<std::optional<float>> SR() override { return std::optional<float>(); }

  std::shared_ptr<standards_test::FakeProject> host;
  std::shared_ptr<hv::StandardProject> road;
  Recorded last{};
};

hv::Result<std::unique_ptr<hv::BatchSearchProject>> MakeFake() {
  return std::unique_ptr<hv::BatchSearchProject>(std::make_unique<FakeSearchProject>());
}

class BatchTest : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    batch = StandardBatch::Create();
    ASSERT_TRUE(batch);
    recorder = std::make_shared<Recorder>();
    batch->Events().Advise(recorder);
    previousMaker = hv::SetSearchProjectMaker(&MakeFake);
    g_calculated = &calculated;
    g_calculateStatus = hv::Status();
    // The fake records every calculation in one list, as they happen: the
    // search runs on this thread alone, which calculates nothing ahead.
    threads = hv::WorkerThreads();
    ASSERT_TRUE(hv::WorkerThreads(1).ok());
  }
  void TearDown() override {
    hv::SetSearchProjectMaker(previousMaker);
    g_calculated = nullptr;
    ASSERT_TRUE(hv::WorkerThreads(threads).ok());
  }
  std::int32_t threads = 1;

  // A CEN illuminance search over one luminaire and heights 4, 5, 6 at spacing
  // 30; the constraint asks for a minimum illuminance of 5.
  void MakeSearch() {
    ASSERT_TRUE(batch->Type(hv::hvCENStandard).ok());
    ASSERT_TRUE(batch->Arrangement(hv::hvSingleSidedLeft).ok());
    ASSERT_TRUE(batch->CountLanes(2).ok());
    ASSERT_TRUE(batch->LaneWidth(3.5f).ok());
    ASSERT_TRUE(batch->Calculation_(hv::hvSTDHorizontalIlluminance).ok());
    auto fixture = hv::Fixture::Create();
    standards_test::MakeValid(*fixture);
    ASSERT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
    ASSERT_TRUE(batch->Heights()->Set(4, 6, 1).ok());
    ASSERT_TRUE(batch->Spacings()->Set(30, 30, 0).ok());
    ASSERT_TRUE(batch->Constraint()->Applicable(true).ok());
    ASSERT_TRUE(batch->Constraint()->EMin(Variant(5.0f)).ok());
    ASSERT_TRUE(batch->Recalculate());
    recorder->log.clear();
  }

  std::vector<float> Heights(const hv::Solutions& list) {
    std::vector<float> out;
    for (const auto& s : list.NewEnum_()) out.push_back(s->Height());
    return out;
  }

  std::shared_ptr<StandardBatch> batch;
  std::shared_ptr<Recorder> recorder;
  hv::SearchProjectMaker previousMaker = nullptr;
  std::vector<Recorded> calculated;
};

// --- Object ---------------------------------------------------------------------------------

TEST_F(BatchTest, ANewBatchHasTheDefaultsOfItsTable) {
  settings().CountLuminairesBefore(4).ignore();
  auto fresh = StandardBatch::Create();
  EXPECT_EQ(fresh->Type(), hv::hvUndefinedStandard);
  EXPECT_EQ(fresh->Arrangement(), hv::hvUndefined);
  EXPECT_EQ(fresh->Pole(), 0.0f);
  EXPECT_FALSE(fresh->Changed());
  EXPECT_FALSE(fresh->Recalculate());
  EXPECT_EQ(fresh->RoadSurface().status(), Code::NotApplicableOnStandard);
  EXPECT_EQ(fresh->DrivingDirections().status(), Code::NotApplicableOnStandard);
  ASSERT_TRUE(fresh->Type(hv::hvCEN2004Standard).ok());
  EXPECT_EQ(*fresh->CountLuminairesBefore(), 4);
  EXPECT_EQ(*fresh->Calculation_(), 1154);
  EXPECT_EQ(*fresh->Mode(), hv::hvModeB);
  EXPECT_EQ(*fresh->CountIterations(), 0);  // no luminaire
  EXPECT_EQ(*fresh->Spacings()->Count(), 1);
}

TEST_F(BatchTest, SettingTheStandardFollowsItsTable) {
  settings().DrivingByDefault(hv::hvRightDriving).ignore();
  struct Case {
    hv::hvStandardType type;
    hv::hvDriving driving;
    int lanes;  // -1: not reported
    bool surface;
  };
  const Case cases[] = {
      {hv::hvCIE30_2Standard, hv::hvRightDriving, 0, true},
      {hv::hvBS2Standard, hv::hvLeftDriving, 0, true},
      {hv::hvBS3Standard, hv::hvLeftDriving, -1, false},
      {hv::hvBS10Standard, hv::hvLeftDriving, 0, true},
      {hv::hvCENStandard, hv::hvRightDriving, 0, true},
      {hv::hvCIE140Standard, hv::hvRightDriving, 0, true},
      {hv::hvCEN2004Standard, hv::hvRightDriving, 0, true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(batch->Type(hv::hvBS10Standard == c.type ? hv::hvBS2Standard : hv::hvBS10Standard).ok());
    ASSERT_TRUE(batch->Arrangement(hv::hvTwin).ok());
    ASSERT_TRUE(batch->CountLanes(3).ok());
    ASSERT_TRUE(batch->CentralReserve(2.0f).ok());
    ASSERT_TRUE(batch->Type(c.type).ok());
    EXPECT_EQ(batch->Driving(), c.driving) << c.type;
    EXPECT_EQ(batch->RoadSurface().ok(), c.surface) << c.type;
    if (c.lanes >= 0) {
      EXPECT_EQ(*batch->CountLanes(), c.lanes) << c.type;
    }
    EXPECT_EQ(batch->CentralReserve().value_or(-1), 0.0f) << c.type;
  }
  // BS3 holds one lane, which it refuses to report.
  ASSERT_TRUE(batch->Type(hv::hvBS3Standard).ok());
  EXPECT_EQ(batch->CountLanes().status(), Code::NotApplicableOnStandard);
  EXPECT_EQ(batch->RoadWidth(), 0.0f);  // one lane of the width left at 0
  EXPECT_EQ(batch->Type(hv::hvUndefinedStandard), Code::E_INVALIDARG);
}

TEST_F(BatchTest, BackToBs2MakesAFreshRoadSurfaceAndClearKeepsIt) {
  ASSERT_TRUE(batch->Type(hv::hvBS2Standard).ok());
  standards_test::MakeValid(**batch->RoadSurface());
  ASSERT_TRUE(batch->Type(hv::hvBS3Standard).ok());
  ASSERT_TRUE(batch->Type(hv::hvBS2Standard).ok());
  EXPECT_EQ((*batch->RoadSurface())->Validate_(), Code::RoadMatrixNotDefined);
  batch->ResetChanged(false);
  ASSERT_TRUE(batch->Clear().ok());
  EXPECT_EQ(batch->Type(), hv::hvUndefinedStandard);
  EXPECT_TRUE(batch->RoadSurface().ok());
  EXPECT_FALSE(batch->Changed());
}

TEST_F(BatchTest, ArrangementsByStandard) {
  struct Case {
    hv::hvStandardType type;
    std::vector<int> accepted;
  };
  const Case cases[] = {
      {hv::hvBS2Standard, {-1, 0, 1, 2, 3, 4, 5}},
      {hv::hvBS3Standard, {-1, 1, 2, 4, 5}},
      {hv::hvBS10Standard, {-1, 3, 7}},
      {hv::hvCENStandard, {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(batch->Type(c.type).ok());
    for (int a = -1; a <= 11; ++a) {
      ASSERT_TRUE(batch->Arrangement(hv::hvUndefined).ok());
      const bool accepted =
          std::find(c.accepted.begin(), c.accepted.end(), a) != c.accepted.end();
      const hv::Status s = batch->Arrangement(static_cast<hv::hvArrangement>(a));
      EXPECT_EQ(s.ok(), accepted) << c.type << " " << a;
      if (!accepted) {
        EXPECT_EQ(s, Code::NotApplicableOnStandard);
        EXPECT_EQ(batch->Arrangement(), hv::hvUndefined);
      }
    }
  }
  // Two directions on a twin arrangement give single-sided left, and refuse twin.
  ASSERT_TRUE(batch->Arrangement(hv::hvTwin).ok());
  ASSERT_TRUE(batch->DrivingDirections(hv::hvTwoDirections).ok());
  EXPECT_EQ(batch->Arrangement(), hv::hvSingleSidedLeft);
  EXPECT_EQ(batch->Arrangement(hv::hvFreeWithCentral), Code::NotApplicableOnStandard);
  EXPECT_TRUE(batch->Arrangement(hv::hvFreeWithoutCentral).ok());
}

TEST_F(BatchTest, RoadWidthAndCentralReserve) {
  ASSERT_TRUE(batch->Type(hv::hvCENStandard).ok());
  ASSERT_TRUE(batch->RoadWidth(12.0f).ok());
  EXPECT_EQ(*batch->CountLanes(), 1);
  EXPECT_EQ(*batch->LaneWidth(), 12.0f);
  ASSERT_TRUE(batch->CountLanes(3).ok());
  ASSERT_TRUE(batch->RoadWidth(12.0f).ok());
  EXPECT_EQ(*batch->LaneWidth(), 4.0f);
  EXPECT_EQ(batch->RoadWidth(), 12.0f);
  EXPECT_EQ(batch->CountLanes(9), Code::E_INVALIDARG);
  EXPECT_EQ(*batch->CountLanes(), 3);

  EXPECT_EQ(batch->CentralReserve(1.0f), Code::NotApplicableOnArrangement);
  ASSERT_TRUE(batch->Arrangement(hv::hvOppositeWithCentral).ok());
  EXPECT_EQ(batch->CentralReserve(-0.5f), Code::CentralReserveNegative);
  ASSERT_TRUE(batch->CentralReserve(2.5f).ok());
  EXPECT_EQ(*batch->CentralReserve(), 2.5f);
  EXPECT_EQ(batch->Emergency(1.0f), Code::NotApplicableOnStandard);
  EXPECT_EQ(batch->HasAEmergency(true), Code::NotApplicableOnStandard);
}

TEST_F(BatchTest, CalculationCodesCoupleTiAndLuminance) {
  ASSERT_TRUE(batch->Type(hv::hvCENStandard).ok());
  ASSERT_TRUE(batch->Calculation_(hv::hvSTDHorizontalIlluminance).ok());
  ASSERT_TRUE(batch->Calculation(hv::hvSTDTI, true).ok());
  EXPECT_EQ(*batch->Calculation_(), hv::hvSTDHorizontalIlluminance | hv::hvSTDTI | hv::hvSTDLuminance);
  batch->ResetRecalculate(false);
  batch->ResetChanged(false);
  ASSERT_TRUE(batch->Calculation(hv::hvSTDLuminance, false).ok());
  EXPECT_EQ(*batch->Calculation_(), hv::hvSTDHorizontalIlluminance);
  EXPECT_TRUE(batch->Changed());
  EXPECT_FALSE(batch->Recalculate());
  // CIE 140 refuses the vertical and hemispherical quantities.
  ASSERT_TRUE(batch->Type(hv::hvCIE140Standard).ok());
  EXPECT_EQ(batch->Calculation(hv::hvSTDVerticalIlluminance, true), Code::NotApplicableOnStandard);
  EXPECT_EQ(batch->Calculation_(hv::hvSTDHemiSpheric | hv::hvSTDLuminance),
            Code::NotApplicableOnStandard);
  EXPECT_TRUE(batch->Calculation(hv::hvSTDSR, true).ok());
  ASSERT_TRUE(batch->Type(hv::hvBS2Standard).ok());
  EXPECT_EQ(batch->Calculation(hv::hvSTDSR).status(), Code::NotApplicableOnStandard);
}

TEST_F(BatchTest, FlagsRaiseEventsWhileNotifyIsOn) {
  settings().Notify(true).ignore();
  ASSERT_TRUE(batch->Pole(1.0f).ok());
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"Recalculate 1", "Changed 1"}));
  recorder->log.clear();
  ASSERT_TRUE(batch->Revalidate(true).ok());
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"Recalculate 1"}));
  EXPECT_TRUE(batch->Revalidate());
  // The constraint reports through Changed and Revalidate.
  batch->ResetRecalculate(false);
  ASSERT_TRUE(batch->Constraint()->Applicable(true).ok());
  EXPECT_TRUE(batch->Revalidate());
  EXPECT_FALSE(batch->Recalculate());
  batch->ResetRecalculate(true);
  EXPECT_TRUE(batch->Revalidate());  // TRUE leaves the revalidate bit
  batch->ResetRecalculate(false);
  EXPECT_FALSE(batch->Revalidate());
  recorder->log.clear();
  settings().Notify(false).ignore();
  ASSERT_TRUE(batch->Pole(2.0f).ok());
  EXPECT_TRUE(recorder->log.empty());
}

// --- Stream and copies -----------------------------------------------------------------------

TEST_F(BatchTest, StreamRoundTripAndVersionGate) {
  MakeSearch();
  ASSERT_TRUE(batch->Calculate().ok());
  ASSERT_EQ(batch->Solutions_()->Count(), 1);
  for (const char16_t* version : {u"1.0.4", u"1.0.2"}) {
    hv::ModuleVersionScope scope{hv::Text(version)};
    hv::MemoryStream out;
    const std::uint64_t estimate = batch->GetSizeMax();
    ASSERT_TRUE(batch->Save(out, true).ok());
    EXPECT_GE(estimate, out.Bytes().size());
    // Offset 56: HasAEmergency (FALSE) from "1.0.3" on, else the luminaire count 1.
    const auto& b = out.Bytes();
    const std::size_t fixtures = version[4] == u'4' ? 58 : 56;
    EXPECT_EQ(b[fixtures], 1);
    if (fixtures == 58) {
      EXPECT_EQ(b[56] | b[57], 0);
    }
    out.Seek(0);
    auto copy = StandardBatch::Create();
    ASSERT_TRUE(copy->Load(out).ok());
    EXPECT_EQ(out.Remaining(), 0u);
    EXPECT_EQ(copy->Type(), hv::hvCENStandard);
    EXPECT_EQ(*copy->CountLanes(), 2);
    EXPECT_EQ(*copy->Calculation_(), hv::hvSTDHorizontalIlluminance);
    EXPECT_FALSE(copy->Recalculate());  // the lists match the search size
    EXPECT_EQ(copy->UnfitSolutionsLoaded(), 0);
    EXPECT_EQ(Heights(**copy->Solutions()), (std::vector<float>{6, 5}));
    EXPECT_EQ(copy->Solutions_()->Count(), 1);
  }
}

TEST_F(BatchTest, ASavedStaleBatchKeepsItsSolutionsInMemory) {
  MakeSearch();
  ASSERT_TRUE(batch->Calculate().ok());
  const std::uint64_t kept = (*batch->Solutions())->GetSizeMax() + batch->Solutions_()->GetSizeMax();
  const std::uint64_t current = batch->GetSizeMax();
  ASSERT_TRUE(batch->Recalculate(true).ok());
  hv::MemoryStream out;
  // The estimate counts the two empty lists written, not the lists kept.
  const std::uint64_t estimate = batch->GetSizeMax();
  EXPECT_EQ(current, estimate - 8 + kept);
  ASSERT_TRUE(batch->Save(out, true).ok());
  EXPECT_GE(estimate, out.Bytes().size());
  EXPECT_FALSE(batch->Changed());
  EXPECT_EQ(batch->Solutions_()->Count(), 1);
  ASSERT_TRUE(batch->Recalculate(false).ok());
  EXPECT_EQ(Heights(**batch->Solutions()), (std::vector<float>{6, 5}));
  ASSERT_TRUE(batch->Recalculate(true).ok());
  // Read back with empty lists, marked for recalculation by the count check.
  out.Seek(0);
  auto copy = StandardBatch::Create();
  ASSERT_TRUE(copy->Load(out).ok());
  EXPECT_TRUE(copy->Recalculate());
  EXPECT_EQ(copy->UnfitSolutionsLoaded(), 0);  // none stored: nothing to tell
  EXPECT_EQ(copy->Solutions_()->Count(), 0);
  EXPECT_EQ(copy->Solutions().status(), Code::SolutionsAfterChange);
  // The kept lists still sort again.
  ASSERT_TRUE(batch->Constraint()->EMin(Variant(6.0f)).ok());
  ASSERT_TRUE(batch->Calculate().ok());
  EXPECT_EQ(Heights(**batch->Solutions()), (std::vector<float>{6}));
}

// A change of the constraint alone leaves every combination evaluated: a
// save writes them sorted by the constraint it writes, byte for byte what a
// run and then a save write, and keeps its own lists and flags for the run.
TEST_F(BatchTest, ASaveAfterAConstraintChangeWritesTheSolutionsSortedAgain) {
  MakeSearch();
  ASSERT_TRUE(batch->Calculate().ok());
  // The fake scores a combination's minimum illuminance as its height: a
  // minimum of 6 keeps only the 6 m one.
  ASSERT_TRUE(batch->Constraint()->EMin(Variant(6.0f)).ok());
  ASSERT_TRUE(batch->Revalidate());
  ASSERT_FALSE(batch->Recalculate());
  const std::uint64_t estimate = batch->GetSizeMax();
  hv::MemoryStream before;
  ASSERT_TRUE(batch->Save(before, true).ok());
  EXPECT_GE(estimate, before.Bytes().size());
  // Memory keeps the lists of the last run and the mark to sort them again.
  EXPECT_TRUE(batch->Revalidate());
  EXPECT_EQ(Heights(**batch->Solutions()), (std::vector<float>{6, 5}));
  EXPECT_EQ(batch->Solutions_()->Count(), 1);

  before.Seek(0);
  auto reread = StandardBatch::Create();
  ASSERT_TRUE(reread->Load(before).ok());
  EXPECT_FALSE(reread->Recalculate());
  EXPECT_EQ(Heights(**reread->Solutions()), (std::vector<float>{6}));
  EXPECT_EQ(Heights(*reread->Solutions_()), (std::vector<float>{4, 5}));

  ASSERT_TRUE(batch->Calculate().ok());
  EXPECT_FALSE(batch->Revalidate());
  hv::MemoryStream after;
  ASSERT_TRUE(batch->Save(after, true).ok());
  EXPECT_EQ(before.Bytes(), after.Bytes());
}

// Solutions stored in a number the lists do not give (another program's
// file, or lists changed behind them) are read, not listed, and counted for
// the program to say so.
TEST_F(BatchTest, StoredSolutionsThatDoNotFitTheListsAreCounted) {
  MakeSearch();
  ASSERT_TRUE(batch->Calculate().ok());
  const std::int32_t fitting = (*batch->Solutions())->Count() + batch->Solutions_()->Count();
  ASSERT_EQ(fitting, *batch->CountIterations());
  ASSERT_TRUE((*batch->Solutions())->Add(hv::Solution::Create()).ok());
  hv::MemoryStream out;
  ASSERT_TRUE(batch->Save(out, true).ok());
  out.Seek(0);
  auto copy = StandardBatch::Create();
  ASSERT_TRUE(copy->Load(out).ok());
  EXPECT_TRUE(copy->Recalculate());
  EXPECT_EQ(copy->UnfitSolutionsLoaded(), fitting + 1);
  EXPECT_EQ(copy->Solutions().status(), Code::SolutionsAfterChange);
  // Saved again as opened, they are written back as read; once the search
  // changes they are stale and go.
  hv::MemoryStream again;
  ASSERT_TRUE(copy->Save(again, true).ok());
  EXPECT_EQ(again.Bytes(), out.Bytes());
  ASSERT_TRUE(copy->Heights()->Set(4, 5, 1).ok());
  hv::MemoryStream changed;
  ASSERT_TRUE(copy->Save(changed, true).ok());
  EXPECT_LT(changed.Bytes().size(), out.Bytes().size());
  changed.Seek(0);
  auto reopened = StandardBatch::Create();
  ASSERT_TRUE(reopened->Load(changed).ok());
  EXPECT_EQ(reopened->UnfitSolutionsLoaded(), 0);
}

namespace {

// The spacings an earlier version searched for a range: a walk that stopped
// past the top plus the change tolerance, or a count that let the top be
// missed by a ten-thousandth of a step.
enum class Earlier { Walk, Share };

std::vector<float> EarlierSpacings(Earlier rule, float min, float max, float step) {
  const double lo = min, hi = max, by = step;
  std::vector<float> out;
  if (rule == Earlier::Walk) {
    for (int k = 0; k * by + lo <= hi + 1.1920929e-7; ++k) out.push_back(static_cast<float>(k * by + lo));
    return out;
  }
  const int count = static_cast<int>(std::floor((hi - lo) / by + 1e-4)) + 1;
  for (int k = 0; k < count; ++k) out.push_back(static_cast<float>(k * by + lo));
  if (std::fabs((count - 1) * by + lo - hi) <= 1e-4 * by) out.back() = max;
  return out;
}

}  // namespace

// A search an earlier version ran over its lists as they were derived then
// (the top of a decimal range missed or reached by a share of a step) opens
// with its solutions listed, their values as searched, and saves them back
// byte for byte however often it is opened and saved; the first run of the
// search replaces them by a search of the lists as they derive now.
TEST_F(BatchTest, ASearchOfListsDerivedByAnEarlierRuleKeepsItsSolutions) {
  struct Case {
    Earlier rule;
    float min, max, step;
    std::size_t searched;  // spacings then searched, by hand
    std::int32_t now;      // spacings of the typed range
  } const cases[] = {
      {Earlier::Walk, 20, 50, 0.1f, 300, 301},
      {Earlier::Walk, 0, 2.1f, 0.1f, 21, 22},
      {Earlier::Walk, 10, 16, 0.3f, 20, 21},
      {Earlier::Walk, -5, 5, 0.1f, 100, 101},
      {Earlier::Share, 30, 32.01f, 0.01f, 201, 202},
      {Earlier::Walk, 0, 2.1f, 0.7f, 4, 4},  // both rules agree with the typed range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << " to " << c.max << " by " << c.step);
    batch = StandardBatch::Create();
    MakeSearch();
    ASSERT_TRUE(batch->Spacings()->Set(c.min, c.max, c.step).ok());
    ASSERT_TRUE(batch->Heights()->Set(8, 10, 2).ok());
    ASSERT_EQ(*batch->CountIterations(), 2 * c.now);
    // The solutions as that search left them: one per luminaire, spacing and height.
    const std::vector<float> spacings = EarlierSpacings(c.rule, c.min, c.max, c.step);
    ASSERT_EQ(spacings.size(), c.searched);
    batch->ResetRecalculate(false);
    for (float spacing : spacings)
      for (float height : {8.0f, 10.0f}) {
        auto s = hv::Solution::Create();
        s->Spacing_(spacing);
        s->Height_(height);
        s->IndexOfFixture_(0);
        ASSERT_TRUE((height == 8 ? *batch->Solutions() : batch->Solutions_())->Add(s).ok());
      }
    hv::MemoryStream written;
    ASSERT_TRUE(batch->Save(written, true).ok());

    // Opened, listed, saved and opened again: nothing changes.
    std::vector<std::uint8_t> bytes = written.Bytes();
    for (int round = 0; round < 2; ++round) {
      hv::MemoryStream in(bytes);
      auto opened = StandardBatch::Create();
      ASSERT_TRUE(opened->Load(in).ok());
      EXPECT_FALSE(opened->Recalculate());
      EXPECT_EQ(opened->UnfitSolutionsLoaded(), 0);
      EXPECT_EQ(opened->SolutionsOfEarlierLists(), c.searched != static_cast<std::size_t>(c.now));
      ASSERT_TRUE(opened->Solutions().ok());
      const auto listed = *opened->Solutions();
      ASSERT_EQ(listed->Count(), static_cast<std::int32_t>(c.searched));
      for (std::int32_t i = 0; i < listed->Count(); ++i)
        ASSERT_EQ(listed->Item(i).value()->Spacing(), spacings[static_cast<std::size_t>(i)]) << i;
      hv::MemoryStream saved;
      ASSERT_TRUE(opened->Save(saved, true).ok());
      EXPECT_EQ(saved.Bytes(), bytes);
      // A copy of the opened search is the same search.
      auto copy = StandardBatch::Create();
      ASSERT_TRUE(opened->CopyTo(copy.get()).ok());
      hv::MemoryStream copied;
      ASSERT_TRUE(copy->Save(copied, true).ok());
      EXPECT_EQ(copied.Bytes(), bytes);
      bytes = saved.Bytes();
    }
  }

  // The first run searches the typed range: 20 to 50 by 0.1 gives 301
  // spacings, 50 among them, in place of the 300 stored.
  hv::MemoryStream in;
  {
    batch = StandardBatch::Create();
    MakeSearch();
    ASSERT_TRUE(batch->Spacings()->Set(20, 50, 0.1f).ok());
    ASSERT_TRUE(batch->Heights()->Set(4, 4, 0).ok());
    batch->ResetRecalculate(false);
    for (float spacing : EarlierSpacings(Earlier::Walk, 20, 50, 0.1f)) {
      auto s = hv::Solution::Create();
      s->Spacing_(spacing);
      s->Height_(4);
      s->IndexOfFixture_(0);
      ASSERT_TRUE(batch->Solutions_()->Add(s).ok());
    }
    ASSERT_TRUE(batch->Save(in, true).ok());
  }
  in.Seek(0);
  auto opened = StandardBatch::Create();
  ASSERT_TRUE(opened->Load(in).ok());
  ASSERT_TRUE(opened->SolutionsOfEarlierLists());
  ASSERT_EQ(opened->Solutions_()->Count(), 300);
  opened->Events().Advise(recorder);
  ASSERT_TRUE(opened->Calculate().ok());
  EXPECT_EQ(recorder->counts.back(), 301);
  EXPECT_FALSE(opened->SolutionsOfEarlierLists());
  EXPECT_FALSE(opened->Recalculate());
  const std::int32_t found = (*opened->Solutions())->Count() + opened->Solutions_()->Count();
  EXPECT_EQ(found, 301);
  float longest = 0;
  for (const auto& list : {*opened->Solutions(), opened->Solutions_()})
    for (const auto& s : list->NewEnum_()) longest = std::max(longest, s->Spacing());
  EXPECT_EQ(longest, 50.0f);
}

// A real search saved by the program before the typed ranges: spacings
// 128.1 to 128.4 by 0.1 then gave 128.1, 128.2 and 128.3 (now 128.4 too),
// heights 8 and 10. Opened, saved and opened again it keeps its six
// solutions byte for byte.
TEST_F(BatchTest, ASearchFileSavedBeforeTheTypedRangesKeepsItsSolutions) {
  const auto open = [](const std::string& file) {
    auto project = hv::Project::Create();
    EXPECT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, hv::Text(hv::Utf8ToUtf16(file))).ok());
    return project;
  };
  const auto batchOf = [](hv::Project& project) {
    return std::dynamic_pointer_cast<StandardBatch>(project.Batch().value());
  };
  const auto bytes = [](StandardBatch& b) {
    hv::MemoryStream stream;
    EXPECT_TRUE(b.Save(stream, false).ok());
    return stream.Bytes();
  };
  const auto original = open(std::string(HV_TEST_DATA) + "/standards/search_of_earlier_lists.lpf");
  const auto searched = batchOf(*original);
  ASSERT_TRUE(searched);
  EXPECT_TRUE(searched->SolutionsOfEarlierLists());
  EXPECT_FALSE(searched->Recalculate());
  EXPECT_EQ(*searched->CountIterations(), 8);
  ASSERT_TRUE(searched->Solutions().ok());
  const auto listed = *searched->Solutions();
  ASSERT_EQ(listed->Count() + searched->Solutions_()->Count(), 6);
  std::vector<float> spacings;
  for (const auto& list : {listed, searched->Solutions_()})
    for (const auto& s : list->NewEnum_()) spacings.push_back(s->Spacing());
  std::sort(spacings.begin(), spacings.end());
  std::vector<float> walked;  // each spacing for two heights
  for (float spacing : EarlierSpacings(Earlier::Walk, 128.1f, 128.4f, 0.1f)) walked.insert(walked.end(), 2, spacing);
  EXPECT_EQ(spacings, walked);
  EXPECT_EQ(walked.size(), 6u);

  hvtest::TempFolder folder;
  const std::string copy = folder.File("saved.lpf");
  ASSERT_TRUE(original->Save(hv::hvCompoundProjectFileFormat, hv::Text(hv::Utf8ToUtf16(copy))).ok());
  const auto reopened = open(copy);
  EXPECT_EQ(bytes(*batchOf(*reopened)), bytes(*searched));
  EXPECT_TRUE(batchOf(*reopened)->SolutionsOfEarlierLists());
}

namespace {

// The real search project, failing its calculation once a given number of
// combinations were calculated.
hv::SearchProjectMaker g_realMaker = nullptr;
int g_calculationsBeforeFailure = -1;  // -1: none fails

class FailingSearch : public hv::BatchSearchProject {
 public:
  explicit FailingSearch(std::unique_ptr<hv::BatchSearchProject> inner) : inner_(std::move(inner)) {}
  hv::StandardProject& Standard() override { return inner_->Standard(); }
  hv::Status Calculate() override {
    if (g_calculationsBeforeFailure == 0) return hv::Status(Code::E_FAIL);
    if (g_calculationsBeforeFailure > 0) --g_calculationsBeforeFailure;
    return inner_->Calculate();
  }
  hv::Result<float> Summary(std::int32_t grid, std::int32_t quantity, std::int32_t summary,
                            std::int32_t indexExt) override {
    return inner_->Summary(grid, quantity, summary, indexExt);
  }
  hv::Result<float> TI(std::int32_t observer) override { return inner_->TI(observer); }
  hv::Result<std::optional<float>> SR() override { return inner_->SR(); }

 private:
  std::unique_ptr<hv::BatchSearchProject> inner_;
};

hv::Result<std::unique_ptr<hv::BatchSearchProject>> MakeFailingSearch() {
  HV_ASSIGN(auto inner, g_realMaker());
  return std::unique_ptr<hv::BatchSearchProject>(std::make_unique<FailingSearch>(std::move(inner)));
}

std::vector<std::uint8_t> BytesOf(hv::Persistent& object) {
  hv::MemoryStream stream;
  EXPECT_TRUE(object.Save(stream, false).ok());
  return stream.Bytes();
}

}  // namespace

// The search saved before (six solutions of lists that now give eight
// combinations), run after each kind of change and ended each way. A run
// that is cancelled at its first combination or fails half-way leaves the
// solutions, the flags and what a save writes as they were; one that
// completes replaces them. A change of the constraint alone sorts the six
// again without calculating anything, so neither a cancel nor a failing
// calculation can stop it.
TEST_F(BatchTest, ARunThatDoesNotCompleteLeavesASavedSearchAsItWas) {
  enum class Change { None, List, Constraint };
  enum class End { CancelAtFirst, FailHalfWay, Complete };
  g_realMaker = previousMaker;
  hv::SetSearchProjectMaker(&MakeFailingSearch);
  // The file names its luminaire "asym.mat" and its r-table by number, as
  // found in the calculation data.
  const std::string data = std::string(HV_TEST_DATA) + "/calculation/";
  ASSERT_TRUE(settings().MatrixPath(hv::hvROADFormat, hv::Text(hv::Utf8ToUtf16(data))).ok());
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(data);
  struct Back {
    std::filesystem::path to;
    ~Back() { std::filesystem::current_path(to); }
  } back{started};
  for (const Change change : {Change::None, Change::List, Change::Constraint}) {
    for (const End end : {End::CancelAtFirst, End::FailHalfWay, End::Complete}) {
      SCOPED_TRACE(testing::Message() << "change " << static_cast<int>(change) << ", end "
                                      << static_cast<int>(end));
      auto project = hv::Project::Create();
      ASSERT_TRUE(project
                      ->Load(hv::hvCompoundProjectFileFormat,
                             hv::Text(hv::Utf8ToUtf16(std::string(HV_TEST_DATA) +
                                                      "/standards/search_of_earlier_lists.lpf")))
                      .ok());
      auto opened = std::dynamic_pointer_cast<StandardBatch>(project->Batch().value());
      ASSERT_TRUE(opened);
      ASSERT_TRUE(opened->SolutionsOfEarlierLists());
      ASSERT_EQ(opened->Solutions_()->Count() + (*opened->Solutions())->Count(), 6);
      // Heights 8, 9 and 10 in place of 8 and 10: twelve combinations.
      if (change == Change::List) { ASSERT_TRUE(opened->Heights()->Set(8, 10, 1).ok()); }
      // Without a requirement every solution passes.
      const bool required = opened->Constraint()->Applicable();
      if (change == Change::Constraint) { ASSERT_TRUE(opened->Constraint()->Applicable(!required).ok()); }
      const std::int32_t combinations = change == Change::List ? 12 : 8;

      const bool changed = opened->Changed(), recalculate = opened->Recalculate();
      const bool revalidate = opened->Revalidate();
      // The lists in memory, the stale ones of a changed list included.
      const auto othersBefore = BytesOf(*opened->Solutions_());
      std::vector<std::uint8_t> listedBefore;
      if (!recalculate) listedBefore = BytesOf(**opened->Solutions());
      // What a save writes before the run (the save clears Changed: set again).
      const auto savedBefore = BytesOf(*opened);
      if (changed) { ASSERT_TRUE(opened->Changed(true).ok()); }

      Recorder events;
      events.cancelAt = end == End::CancelAtFirst ? 1 : 0;
      auto sink = std::make_shared<Recorder>(events);
      opened->Events().Advise(sink);
      g_calculationsBeforeFailure = end == End::FailHalfWay ? combinations / 2 : -1;
      const hv::Status run = opened->Calculate();
      g_calculationsBeforeFailure = -1;

      const bool replaced = change != Change::Constraint && end == End::Complete;
      const bool unchanged = change != Change::Constraint && end != End::Complete;
      if (change != Change::Constraint && end == End::FailHalfWay) {
        EXPECT_EQ(run, Code::E_FAIL);
      } else {
        EXPECT_TRUE(run.ok()) << std::hex << run.value();
      }
      if (change == Change::Constraint) {
        EXPECT_TRUE(sink->progress.empty());
      } else {
        EXPECT_EQ(sink->counts, std::vector<int>{combinations});
      }
      if (unchanged) {
        EXPECT_EQ(opened->Changed(), changed);
        EXPECT_EQ(opened->Recalculate(), recalculate);
        EXPECT_EQ(opened->Revalidate(), revalidate);
        EXPECT_TRUE(opened->SolutionsOfEarlierLists() || change == Change::List);
        EXPECT_EQ(BytesOf(*opened->Solutions_()), othersBefore);
        if (!recalculate) { EXPECT_EQ(BytesOf(**opened->Solutions()), listedBefore); }
        EXPECT_EQ(BytesOf(*opened), savedBefore);
        continue;
      }
      EXPECT_TRUE(opened->Changed());
      EXPECT_FALSE(opened->Recalculate());
      EXPECT_FALSE(opened->Revalidate());
      EXPECT_EQ(opened->SolutionsOfEarlierLists(), !replaced);
      const std::int32_t listed = (*opened->Solutions())->Count(), others = opened->Solutions_()->Count();
      EXPECT_EQ(listed + others, replaced ? combinations : 6);
      if (change == Change::Constraint && required) {
        EXPECT_EQ(listed, 6);
      }
      // Saved and read back, the search holds what the run left.
      hv::MemoryStream saved;
      ASSERT_TRUE(opened->Save(saved, true).ok());
      saved.Seek(0);
      auto reopened = StandardBatch::Create();
      ASSERT_TRUE(reopened->Load(saved).ok());
      EXPECT_FALSE(reopened->Recalculate());
      EXPECT_EQ(reopened->SolutionsOfEarlierLists(), !replaced);
      EXPECT_EQ((*reopened->Solutions())->Count(), listed);
      EXPECT_EQ(reopened->Solutions_()->Count(), others);
    }
  }
}

// A search opened with solutions of an earlier rule that the user then
// changes is a changed search: its solutions are stale and not written.
TEST_F(BatchTest, AChangedListEndsTheSolutionsOfAnEarlierRule) {
  MakeSearch();
  ASSERT_TRUE(batch->Spacings()->Set(10, 16, 0.3f).ok());
  batch->ResetRecalculate(false);
  for (float spacing : EarlierSpacings(Earlier::Walk, 10, 16, 0.3f))
    for (int h = 4; h <= 6; ++h) {
      auto s = hv::Solution::Create();
      s->Spacing_(spacing);
      s->Height_(static_cast<float>(h));
      ASSERT_TRUE(batch->Solutions_()->Add(s).ok());
    }
  hv::MemoryStream out;
  ASSERT_TRUE(batch->Save(out, true).ok());
  out.Seek(0);
  auto opened = StandardBatch::Create();
  ASSERT_TRUE(opened->Load(out).ok());
  ASSERT_TRUE(opened->SolutionsOfEarlierLists());
  ASSERT_TRUE(opened->Spacings()->Set(10, 16, 0.5f).ok());
  EXPECT_FALSE(opened->SolutionsOfEarlierLists());
  EXPECT_TRUE(opened->Recalculate());
  hv::MemoryStream saved;
  ASSERT_TRUE(opened->Save(saved, true).ok());
  saved.Seek(0);
  auto reopened = StandardBatch::Create();
  ASSERT_TRUE(reopened->Load(saved).ok());
  EXPECT_EQ(reopened->Solutions_()->Count(), 0);
  EXPECT_TRUE(reopened->Recalculate());
}

TEST_F(BatchTest, CopyToHandsTheFlagsOver) {
  MakeSearch();
  batch->ResetChanged(true);
  auto copy = StandardBatch::Create();
  ASSERT_TRUE(batch->CopyTo(copy.get()).ok());
  EXPECT_FALSE(batch->Changed());
  EXPECT_TRUE(batch->Recalculate());
  EXPECT_TRUE(copy->Changed());
  EXPECT_TRUE(copy->Recalculate());
  EXPECT_EQ(copy->Type(), hv::hvCENStandard);
  EXPECT_EQ(copy->Fixtures()->Count(), 1);
  EXPECT_EQ(batch->CopyTo(nullptr), Code::E_POINTER);
  // A copy made while an old layout is current still carries HasAEmergency.
  ASSERT_TRUE(batch->Type(hv::hvCEN2004Standard).ok());
  ASSERT_TRUE(batch->HasAEmergency(true).ok());
  hv::ModuleVersionScope scope{hv::Text(u"1.0.2")};
  auto clone = batch->Clone();
  ASSERT_TRUE(clone.ok());
  EXPECT_TRUE(*(*clone)->HasAEmergency());
}

TEST_F(BatchTest, ATruncatedStreamFails) {
  MakeSearch();
  hv::MemoryStream out;
  ASSERT_TRUE(batch->Save(out, true).ok());
  std::vector<std::uint8_t> bytes = out.Bytes();
  for (std::size_t cut : {std::size_t{10}, std::size_t{57}, bytes.size() - 3}) {
    hv::MemoryStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    auto copy = StandardBatch::Create();
    EXPECT_TRUE(copy->Load(in).failed()) << cut;
  }
}

// --- Search ----------------------------------------------------------------------------------

TEST_F(BatchTest, CountIterationsMultipliesTheListsAndRefusesWhatItCannotCount) {
  MakeSearch();
  ASSERT_TRUE(batch->Overhangs()->Set(0, 1, 0.5f).ok());
  EXPECT_EQ(*batch->CountIterations(), 9);
  ASSERT_TRUE(batch->Inclinations()->Min(5).ok());  // minimum above the maximum 0
  EXPECT_EQ(batch->CountIterations().status(), Code::MinMaxStepInvalid);
  EXPECT_EQ(batch->Calculate(), Code::MinMaxStepInvalid);
  EXPECT_TRUE(recorder->counts.empty());
  // 100,000 x 100,000 values overflow 32 bits.
  ASSERT_TRUE(batch->Inclinations()->Max(5).ok());
  ASSERT_TRUE(batch->Inclinations()->Set(1, 100000, 1).ok());
  ASSERT_TRUE(batch->Spacings()->Set(1, 100000, 1).ok());
  EXPECT_EQ(batch->CountIterations().status(), Code::MinMaxStepInvalid);
}

TEST_F(BatchTest, ASearchReportsProgressAndListsPassingSolutionsInReverseOrder) {
  MakeSearch();
  settings().Notify(true).ignore();
  ASSERT_TRUE(batch->Calculate().ok());
  EXPECT_EQ(recorder->counts, std::vector<int>{3});
  EXPECT_EQ(recorder->progress, (std::vector<std::pair<int, int>>{{1, 33}, {2, 66}, {3, 100}}));
  EXPECT_EQ(recorder->terminated, 1);
  EXPECT_FALSE(batch->Recalculate());
  EXPECT_FALSE(batch->Revalidate());
  EXPECT_TRUE(batch->Changed());
  EXPECT_EQ(Heights(**batch->Solutions()), (std::vector<float>{6, 5}));
  EXPECT_EQ(Heights(*batch->Solutions_()), (std::vector<float>{4}));
  ASSERT_EQ(calculated.size(), 3u);
  EXPECT_EQ(calculated[1].spacing, 30.0f);
  EXPECT_EQ(calculated[1].height, 5.0f);
  auto first = *(*batch->Solutions())->Item(0);
  EXPECT_EQ(*first->IndexOfFixture(), 0);
  EXPECT_EQ(first->EMin(), 6.0f);
  EXPECT_EQ(first->EAve(), 30.0f);
  // Nothing out of date: a second call does nothing.
  ASSERT_TRUE(batch->Calculate().ok());
  EXPECT_EQ(recorder->terminated, 1);
}

TEST_F(BatchTest, TheLoopsNestLuminaireInclinationSpacingHeightOverhang) {
  MakeSearch();
  auto second = hv::Fixture::Create();
  standards_test::MakeValid(*second, 2000.0f);
  ASSERT_TRUE(second->Filename(hv::Text(u"other.mat")).ok());
  ASSERT_TRUE(batch->Fixtures()->Append_(false, second.get()).ok());
  ASSERT_TRUE(batch->Heights()->Set(8, 8, 0).ok());
  ASSERT_TRUE(batch->Spacings()->Set(20, 30, 10).ok());
  ASSERT_TRUE(batch->Overhangs()->Set(-1, 0, 1).ok());
  ASSERT_TRUE(batch->Inclinations()->Set(0, 5, 5).ok());
  ASSERT_EQ(*batch->CountIterations(), 16);
  ASSERT_TRUE(batch->Calculate().ok());
  ASSERT_EQ(calculated.size(), 16u);
  // The overhang varies fastest, then the spacing, then the inclination.
  EXPECT_EQ(calculated[0].overhang, -1.0f);
  EXPECT_EQ(calculated[1].overhang, 0.0f);
  EXPECT_EQ(calculated[2].spacing, 30.0f);
  EXPECT_NEAR(calculated[4].inclination, 5.0f, 1e-5f);  // held in radians
  EXPECT_EQ(calculated[3].inclination, 0.0f);
  EXPECT_EQ(recorder->progress.back(), (std::pair<int, int>{16, 100}));
  // All pass (heights 8): the last searched combination comes first.
  auto list = *batch->Solutions();
  ASSERT_EQ(list->Count(), 16);
  EXPECT_EQ(*(*list->Item(0))->IndexOfFixture(), 1);
  EXPECT_EQ((*list->Item(0))->Inclination(), 5.0f);
  EXPECT_EQ(*(*list->Item(15))->IndexOfFixture(), 0);
  EXPECT_EQ((*list->Item(15))->Overhang(), -1.0f);
}

TEST_F(BatchTest, TwinAndOppositeSetsBothPositions) {
  MakeSearch();
  ASSERT_TRUE(batch->Arrangement(hv::hvTwinAndOpposite).ok());
  ASSERT_TRUE(batch->CentralReserve(2.0f).ok());
  ASSERT_TRUE(batch->Overhangs()->Set(1.5f, 1.5f, 0).ok());
  ASSERT_TRUE(batch->Inclinations()->Set(10, 10, 0).ok());
  ASSERT_TRUE(batch->Calculate().ok());
  ASSERT_EQ(calculated.size(), 3u);
  for (const Recorded& r : calculated) {
    EXPECT_EQ(r.centralHeight, r.height);
    EXPECT_EQ(r.centralOverhang, 1.5f);
    EXPECT_EQ(r.overhang, 1.5f);
    EXPECT_NEAR(r.centralInclination, 10.0f, 1e-5f);
    EXPECT_NEAR(r.inclination, 10.0f, 1e-5f);
  }
}

TEST_F(BatchTest, ASpacingTheRoadRefusesIsPassedOverNotFiledUnderThePreviousOne) {
  MakeSearch();
  ASSERT_TRUE(batch->Spacings()->Free(true).ok());
  ASSERT_TRUE(batch->Spacings()->RemoveAll().ok());
  for (float spacing : {20.0f, -5.0f, 30.0f}) ASSERT_TRUE(batch->Spacings()->Add(-1, spacing).ok());
  ASSERT_EQ(*batch->CountIterations(), 9);
  ASSERT_TRUE(batch->Calculate().ok());
  // The road keeps 20 m when it refuses -5 m: nothing is calculated there.
  ASSERT_EQ(calculated.size(), 6u);
  EXPECT_EQ(calculated[2].spacing, 20.0f);
  EXPECT_EQ(calculated[3].spacing, 30.0f);
  // The progress numbers of the passed-over combinations are skipped with them.
  EXPECT_EQ(recorder->progress,
            (std::vector<std::pair<int, int>>{{1, 11}, {2, 22}, {3, 33}, {7, 77}, {8, 88}, {9, 100}}));
  EXPECT_EQ(recorder->terminated, 1);
  EXPECT_FALSE(batch->Recalculate());
  // Every solution is filed under the spacing it was calculated with (the
  // fake's average illuminance), and none under the refused one.
  std::vector<float> spacings;
  for (const hv::Solutions* list : {batch->Solutions()->get(), batch->Solutions_().get()}) {
    for (const auto& solution : list->NewEnum_()) {
      EXPECT_EQ(solution->EAve(), solution->Spacing());
      spacings.push_back(solution->Spacing());
    }
  }
  std::sort(spacings.begin(), spacings.end());
  EXPECT_EQ(spacings, (std::vector<float>{20, 20, 20, 30, 30, 30}));
}

TEST_F(BatchTest, ARoadTheStandardProjectRefusesIsNotSearched) {
  // Members the standard does not use refuse as not applicable and are passed
  // over (as in every other search here); a value the road refuses stops the
  // search before anything is calculated on a road other than the batch's.
  MakeSearch();
  ASSERT_TRUE(batch->LaneWidth(-3.5f).ok());  // held by the batch, refused by its validation
  EXPECT_EQ(batch->Calculate(), Code::E_INVALIDARG);
  EXPECT_TRUE(calculated.empty());
  EXPECT_EQ(batch->Solutions_()->Count(), 0);
  EXPECT_TRUE(batch->Recalculate());
  EXPECT_EQ(recorder->terminated, 0);
}

// A cancelled run changes nothing: a search never run stays unsearched,
// with no solution half-filed, and one that has solutions keeps them.
TEST_F(BatchTest, ACancelledRunLeavesTheSearchAsItWas) {
  MakeSearch();
  recorder->cancelAt = 1;
  ASSERT_TRUE(batch->Calculate().ok());
  EXPECT_EQ(recorder->progress.size(), 1u);
  EXPECT_EQ(recorder->terminated, 1);
  EXPECT_TRUE(calculated.empty());
  EXPECT_TRUE(batch->Recalculate());
  EXPECT_EQ(batch->Solutions().status(), Code::SolutionsAfterChange);
  EXPECT_EQ(batch->Solutions_()->Count(), 0);
  // Cancel at the third: two combinations were calculated, none is filed.
  recorder->progress.clear();
  recorder->cancelAt = 3;
  ASSERT_TRUE(batch->Calculate().ok());
  EXPECT_EQ(calculated.size(), 2u);
  EXPECT_EQ(batch->Solutions_()->Count(), 0);
  EXPECT_TRUE(batch->Recalculate());
  // Searched whole (heights 5 and 6 meet the minimum of 5), then changed
  // and cancelled at the second: the three solutions are still there.
  recorder->cancelAt = 0;
  ASSERT_TRUE(batch->Calculate().ok());
  ASSERT_TRUE(batch->Heights()->Set(4, 7, 1).ok());
  recorder->progress.clear();
  recorder->cancelAt = 2;
  ASSERT_TRUE(batch->Calculate().ok());
  EXPECT_TRUE(batch->Recalculate());
  EXPECT_EQ(Heights(*batch->Solutions_()), (std::vector<float>{4}));
  batch->ResetRecalculate(false);
  EXPECT_EQ(Heights(**batch->Solutions()), (std::vector<float>{6, 5}));
}

TEST_F(BatchTest, RevalidationSortsAgainWithoutProgress) {
  MakeSearch();
  ASSERT_TRUE(batch->Calculate().ok());
  recorder->progress.clear();
  ASSERT_TRUE(batch->Constraint()->EMin(Variant(4.0f)).ok());
  EXPECT_TRUE(batch->Revalidate());
  EXPECT_FALSE(batch->Recalculate());
  ASSERT_TRUE(batch->Calculate().ok());
  EXPECT_TRUE(recorder->progress.empty());
  EXPECT_EQ(calculated.size(), 3u);
  EXPECT_EQ(recorder->terminated, 2);
  EXPECT_FALSE(batch->Revalidate());
  EXPECT_EQ(batch->Solutions_()->Count(), 0);
  EXPECT_EQ((*batch->Solutions())->Count(), 3);
  // A requirement none meets moves all of them to the other list.
  ASSERT_TRUE(batch->Constraint()->EMin(Variant(100.0f)).ok());
  ASSERT_TRUE(batch->Calculate().ok());
  EXPECT_EQ((*batch->Solutions())->Count(), 0);
  EXPECT_EQ(batch->Solutions_()->Count(), 3);
}

TEST_F(BatchTest, VetoEmptySearchUndefinedStandardAndFailures) {
  MakeSearch();
  recorder->veto = true;
  ASSERT_TRUE(batch->Calculate().ok());
  EXPECT_TRUE(recorder->progress.empty());
  EXPECT_EQ(recorder->terminated, 0);
  EXPECT_TRUE(batch->Recalculate());

  recorder->veto = false;
  ASSERT_TRUE(batch->Heights()->Free(true).ok());
  ASSERT_TRUE(batch->Heights()->RemoveAll().ok());  // list mode without values
  ASSERT_TRUE(batch->Calculate().ok());
  EXPECT_EQ(recorder->counts.back(), 0);
  EXPECT_EQ(recorder->terminated, 0);

  ASSERT_TRUE(batch->Heights()->Free(false).ok());
  ASSERT_TRUE(batch->Heights()->Set(4, 6, 1).ok());
  g_calculateStatus = hv::Status(Code::E_FAIL);
  EXPECT_EQ(batch->Calculate(), Code::E_FAIL);
  EXPECT_EQ(recorder->terminated, 0);
  EXPECT_TRUE(batch->Recalculate());

  hv::SetSearchProjectMaker(nullptr);
  EXPECT_EQ(batch->Calculate(), Code::E_NOTIMPL);

  auto undefined = StandardBatch::Create();
  ASSERT_TRUE(undefined->Recalculate(true).ok());
  EXPECT_EQ(undefined->Calculate(), Code::StandardUndefined);
}

TEST_F(BatchTest, CopyCommonToAndCopyTo2) {
  MakeSearch();
  ASSERT_TRUE(batch->Overhangs()->Set(-0.5f, 1.5f, 2.0f).ok());
  ASSERT_TRUE(batch->Heights()->Set(5, 5, 0).ok());
  ASSERT_TRUE(batch->Pole(0.25f).ok());
  ASSERT_TRUE(batch->Calculate().ok());
  // Both pass; reverse order: overhang 1.5 first.
  auto list = *batch->Solutions();
  ASSERT_EQ(list->Count(), 2);
  // The search set the batch's pole on the lateral group.
  EXPECT_EQ(calculated[0].pole, 0.25f);

  auto host = standards_test::FakeProject::Road();
  auto target = standards_test::NewRoad(host.get(), hv::hvUndefinedStandard);
  struct Case {
    int index;
    float overhang, pole;
  };
  for (Case c : {Case{1, -0.5f, -0.5f}, Case{0, 1.5f, 0.0f}}) {
    ASSERT_TRUE(batch->CopyTo2(c.index, target.get()).ok());
    EXPECT_EQ(target->Type(), hv::hvCENStandard);
    EXPECT_EQ(*target->CountLanes(), 2);
    EXPECT_EQ(target->Spacing(), 30.0f);
    EXPECT_EQ(*target->Height(hv::hvLateral), 5.0f);
    EXPECT_EQ(*target->Overhang(hv::hvLateral), c.overhang);
    EXPECT_EQ(*target->Pole(hv::hvLateral), c.pole);
    EXPECT_FLOAT_EQ((*target->Fixture(hv::hvLateral, hv::hvFirst))->Flux(), 1000.0f);
  }
  EXPECT_EQ(batch->CopyTo2(2, target.get()), Code::IndexOutOfLimit);
  // A luminaire removed after the search.
  ASSERT_TRUE(batch->Fixtures()->RemoveAll().ok());
  batch->ResetRecalculate(false);
  EXPECT_EQ(batch->CopyTo2(0, target.get()), Code::IndexOutOfLimit);
  EXPECT_EQ(batch->CopyTo2(0, nullptr), Code::E_POINTER);
}

TEST_F(BatchTest, ChangeTypeEmptiesTheListsButLeavesTheSurface) {
  MakeSearch();
  ASSERT_TRUE(batch->Calculate().ok());
  ASSERT_TRUE(batch->ChangeType(hv::hvBS3Standard).ok());
  EXPECT_EQ(batch->Solutions_()->Count(), 0);
  EXPECT_TRUE(batch->RoadSurface().ok());
  EXPECT_TRUE(batch->Recalculate());
  EXPECT_EQ(batch->ChangeType(hv::hvUndefinedStandard), Code::E_INVALIDARG);
  // BS3 -> CEN by ChangeType: no surface yet; saving makes one.
  auto other = StandardBatch::Create();
  ASSERT_TRUE(other->Type(hv::hvBS3Standard).ok());
  ASSERT_TRUE(other->ChangeType(hv::hvCENStandard).ok());
  EXPECT_FALSE(other->RoadSurface().ok());
  hv::MemoryStream out;
  const auto estimate = other->GetSizeMax();
  ASSERT_TRUE(other->Save(out, true).ok());
  EXPECT_GE(estimate, out.Bytes().size());
  EXPECT_TRUE(other->RoadSurface().ok());
}

// --- Validation ------------------------------------------------------------------------------

TEST_F(BatchTest, ASurfaceKeptThroughChangeTypeStaysBehindOnABs3Road) {
  ASSERT_TRUE(batch->Type(hv::hvBS2Standard).ok());
  ASSERT_TRUE(batch->Arrangement(hv::hvSingleSidedRight).ok());
  ASSERT_TRUE(batch->CountLanes(1).ok());
  ASSERT_TRUE(batch->LaneWidth(3.5f).ok());
  auto fixture = hv::Fixture::Create();
  standards_test::MakeValid(*fixture);
  ASSERT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
  ASSERT_TRUE(batch->Spacings()->Set(30, 30, 0).ok());
  ASSERT_TRUE(batch->Heights()->Set(8, 8, 0).ok());
  ASSERT_TRUE(batch->ChangeType(hv::hvBS3Standard).ok());
  ASSERT_TRUE(batch->RoadSurface().ok());  // kept, unused by BS3
  const hv::Status searched = batch->Calculate();
  ASSERT_TRUE(searched.ok()) << std::hex << searched.value();
  ASSERT_EQ((*batch->Solutions())->Count(), 1);
  auto host = standards_test::FakeProject::Road();
  auto target = standards_test::NewRoad(host.get(), hv::hvUndefinedStandard);
  ASSERT_TRUE(batch->CopyTo2(0, target.get()).ok());
  EXPECT_EQ(target->Type(), hv::hvBS3Standard);
  EXPECT_EQ(*target->Height(hv::hvLateral), 8.0f);
}

TEST_F(BatchTest, ValidationOrder) {
  EXPECT_EQ(batch->Validate(), Code::StandardUndefined);
  // BS10: the emergency lane is looked at before the central reserve.
  ASSERT_TRUE(batch->Type(hv::hvBS10Standard).ok());
  EXPECT_EQ(batch->Validate(), Code::ArrangementNotDefined);
  ASSERT_TRUE(batch->Arrangement(hv::hvTwin).ok());
  EXPECT_EQ(batch->Validate(), Code::LaneCountIncorrect);
  ASSERT_TRUE(batch->CountLanes(2).ok());
  EXPECT_EQ(batch->Validate(), Code::LaneWidthInvalid);
  ASSERT_TRUE(batch->LaneWidth(3.5f).ok());
  EXPECT_EQ(batch->Validate(), Code::EmergencyInvalid);
  ASSERT_TRUE(batch->Emergency(2.0f).ok());
  EXPECT_EQ(batch->Validate(), Code::CentralReserveInvalid);
  ASSERT_TRUE(batch->CentralReserve(1.0f).ok());
  EXPECT_EQ(batch->Validate(), Code::RoadMatrixNotDefined);
  standards_test::MakeValid(**batch->RoadSurface());
  EXPECT_EQ(batch->Validate(), Code::NoFixture);
  auto fixture = hv::Fixture::Create();
  standards_test::MakeValid(*fixture);
  ASSERT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
  EXPECT_EQ(batch->Validate(), Code::SpacingInvalid);  // the default spacing 0
  ASSERT_TRUE(batch->Spacings()->Set(30, 30, 0).ok());
  EXPECT_TRUE(batch->Validate().ok()) << std::hex << batch->Validate().value();
  // List order: heights, inclinations, overhangs, spacings.
  ASSERT_TRUE(batch->Spacings()->Set(0, 0, 0).ok());
  ASSERT_TRUE(batch->Inclinations()->Set(400, 400, 0).ok());
  EXPECT_EQ(batch->Validate(), Code::InclinationInvalid);
  ASSERT_TRUE(batch->Heights()->Min(5).ok());  // above the maximum 0
  EXPECT_EQ(batch->Validate(), Code::HeightInvalid);
  EXPECT_EQ(batch->Validate().source(), "HVCompute.StandardBatch.1");
}

TEST_F(BatchTest, CenIlluminanceOnlyPassesWithoutAValidRoadSurface) {
  MakeSearch();  // horizontal illuminance only, default (invalid) surface
  EXPECT_EQ((*batch->RoadSurface())->Validate_(), Code::RoadMatrixNotDefined);
  EXPECT_TRUE(batch->Validate().ok());
  ASSERT_TRUE(batch->Calculation(hv::hvSTDLuminance, true).ok());
  EXPECT_EQ(batch->Validate(), Code::RoadMatrixNotDefined);
  ASSERT_TRUE(batch->Calculation_(0).ok());
  EXPECT_EQ(batch->Validate(), Code::NoCalculationCode);
  // CEN 2004 with an emergency lane of width 0.
  ASSERT_TRUE(batch->Type(hv::hvCEN2004Standard).ok());
  ASSERT_TRUE(batch->CountLanes(2).ok());
  ASSERT_TRUE(batch->Arrangement(hv::hvSingleSidedRight).ok());
  ASSERT_TRUE(batch->Calculation_(hv::hvSTDHorizontalIlluminance).ok());
  ASSERT_TRUE(batch->HasAEmergency(true).ok());
  EXPECT_EQ(batch->Validate(), Code::EmergencyInvalid);
}

TEST_F(BatchTest, AStreamWithTwoDirectionsAndTwinIsRefused) {
  ASSERT_TRUE(batch->Type(hv::hvCIE30_2Standard).ok());
  ASSERT_TRUE(batch->Arrangement(hv::hvTwin).ok());
  hv::MemoryStream out;
  ASSERT_TRUE(batch->Save(out, true).ok());
  // Patch DrivingDirections (offset 8) to 2, as a stream from elsewhere may hold.
  std::vector<std::uint8_t> bytes = out.Bytes();
  EXPECT_EQ(bytes[12], 3);  // the arrangement
  bytes[8] = 2;
  hv::MemoryStream in(bytes);
  auto loaded = StandardBatch::Create();
  ASSERT_TRUE(loaded->Load(in).ok());
  ASSERT_TRUE(loaded->CountLanes(2).ok());
  ASSERT_TRUE(loaded->LaneWidth(3.0f).ok());
  EXPECT_EQ(loaded->Validate(), Code::NotApplicableOnStandard);
}

}  // namespace

namespace {

// The search over a real temporary project: a BS3 road lit by an isotropic
// luminaire; the higher mounting gives the lower average.
TEST(BatchRealSearch, SearchesARealStandardProject) {
  hvtest::SettingsScope scope;
  auto batch = StandardBatch::Create();
  ASSERT_TRUE(batch->Type(hv::hvBS3Standard).ok());
  ASSERT_TRUE(batch->Arrangement(hv::hvSingleSidedRight).ok());
  ASSERT_TRUE(batch->RoadWidth(7.0f).ok());
  auto fixture = hv::Fixture::Create();
  ASSERT_TRUE(fixture->Format(hv::hvMATFormat).ok());
  ASSERT_TRUE(fixture->Filename(hv::Text(hv::Utf8ToUtf16(std::string(HV_TEST_DATA) +
                                                        "/calculation/isotropic.mat")))
                  .ok());
  ASSERT_TRUE(fixture->Flux(10000).ok());
  ASSERT_TRUE(batch->Fixtures()->Append_(false, fixture.get()).ok());
  ASSERT_TRUE(batch->Heights()->Set(8, 10, 2).ok());
  ASSERT_TRUE(batch->Spacings()->Set(30, 30, 0).ok());
  ASSERT_TRUE(batch->Validate().ok()) << std::hex << batch->Validate().value();
  const hv::Status searched = batch->Calculate();
  ASSERT_TRUE(searched.ok()) << std::hex << searched.value();
  EXPECT_FALSE(batch->Recalculate());
  auto list = *batch->Solutions();  // no requirement: both pass
  ASSERT_EQ(list->Count(), 2);
  auto high = *list->Item(0), low = *list->Item(1);
  EXPECT_EQ(high->Height(), 10.0f);
  EXPECT_EQ(low->Height(), 8.0f);
  EXPECT_GT(high->EAve(), 0.0f);
  EXPECT_GT(low->EAve(), high->EAve());
  EXPECT_GE(low->EAve(), low->EMin());
}

}  // namespace
