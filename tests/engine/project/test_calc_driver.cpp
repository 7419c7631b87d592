// The calculation driver with a stand-in host: the order of the events, the
// vetoes, the standard road project's generation and restore, cancel, the
// flags and the progress percentages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../settings_fixture.h"
#include "test_calc_support.h"

namespace {

using hvtest::AddFreeGrid;
using hvtest::AddFreeGroup;
using hvtest::GridValue;
using hvtest::Near;

// Runs the calculation driver against a scripted host and checks what it asks for, in which order
// and with what outcome. The host logs each event and progress call as it arrives, answers vetoes,
// failures and cancels from plain fields, and passes the recalculate flag and the scene on to a
// fake project that it shares with the fixture. A test builds the scene, sets those fields and
// raises the flag, since the driver returns early while the flag is down. It then compares the
// log, the flag and the computed values.
struct ProgressCall {
  int pass;  // 1 grid pass, 2 glare pass
  std::int32_t item, configuration, sub, percent;
};

// The log and the progress list only grow, so a test that runs the driver twice must clear them or
// build a new host. The fields left at their defaults describe a free project with no veto,
// failure or cancel.
class HostStandIn : public hv::CalculationHost {
 public:
  explicit HostStandIn(std::shared_ptr<hvtest::FakeProject> scene) : scene_(std::move(scene)) {}

  bool Recalculate() const override { return scene_->Recalculate(); }
  // Logged and also carried out, so a test can check both the order of the resets and the state
  // the flag ends in.
  void ResetRecalculate(bool value) override {
    log.push_back(value ? "reset(true)" : "reset(false)");
    scene_->ResetRecalculate(value);
  }
  bool IsAStandard() const override { return standard; }
  hv::Result<std::int32_t> StandardArrangement() const override { return arrangement; }
  // A free project is refused here whatever validateAnswer holds. That refusal is the code
  // Generate returns for a free project.
  hv::Status ValidateStandard() override {
    log.push_back("validate");
    return standard ? validateAnswer : hv::Raise(hv::Code::ProjectIsNotStandard, "Project.Project.1");
  }
  hv::Status GenerateStandard(bool virtualGeneration) override {
    log.push_back(virtualGeneration ? "generate(virtual)" : "generate");
    return generateAnswer;
  }
  hv::Status RestoreStandard() override {
    log.push_back("restore");
    return restoreAnswer;
  }
  // The answer goes back through the reference: false is the veto. The event is logged before the
  // answer, so a vetoed run still shows it as its last entry.
  void ValidateBeforeCalculate(bool& valide) override {
    log.push_back("ValidateBeforeCalculate");
    valide = !vetoBeforeCalculate;
  }
  void ValidateBeforeGenerate(bool& valide) override {
    log.push_back("ValidateBeforeGenerate");
    valide = !vetoBeforeGenerate;
  }
  void ValidateAfterGenerate(bool& valide) override {
    log.push_back("ValidateAfterGenerate");
    valide = !vetoAfterGenerate;
  }
  void Terminate() override { log.push_back("Terminate"); }
  hv::CalculationScene Scene() const override { return scene_->Scene(); }
  // The call is stored before the comparison, so the size is already its 1-based number: with
  // cancelAt 2 the second call cancels. The size is never 0 here, which is why 0 means no cancel.
  void Progress(std::int32_t grid, std::int32_t configuration, std::int32_t group,
                std::int32_t percent, bool& cancel) override {
    progress.push_back({1, grid, configuration, group, percent});
    cancel = cancelAt == static_cast<int>(progress.size());
  }
  // Shares the list and the count with the grid pass, so cancelAt numbers the calls of both passes
  // in one sequence.
  void Progress2(std::int32_t observer, std::int32_t configuration, std::int32_t direction,
                 std::int32_t percent, bool& cancel) override {
    progress.push_back({2, observer, configuration, direction, percent});
    cancel = cancelAt == static_cast<int>(progress.size());
  }

  bool standard = false;
  std::int32_t arrangement = 0;
  // Default-constructed statuses count as success, so a test sets only the one that has to fail.
  hv::Status validateAnswer, generateAnswer, restoreAnswer;
  bool vetoBeforeCalculate = false, vetoBeforeGenerate = false, vetoAfterGenerate = false;
  int cancelAt = 0;  // 1-based progress call that cancels; 0: none
  std::vector<std::string> log;
  std::vector<ProgressCall> progress;

 private:
  // Shared with the fixture: objects a test adds to the scene after building the host are still
  // seen by the driver.
  std::shared_ptr<hvtest::FakeProject> scene_;
};

using Log = std::vector<std::string>;

class CalcDriver : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    scene = hvtest::FakeProject::Create();
    host = std::make_unique<HostStandIn>(scene);
  }
  // One configuration with one luminaire and one grid point below it.
  std::shared_ptr<hv::Grid> SmallProject() {
    auto configuration = scene->AddConfiguration();
    // The point straight below gets 250 cd/klm * 12 klm / (10 m)^2 = 30, times the maintenance
    // factor 0.8 = 24, the value the tests expect at grid index 0.
    AddFreeGroup(*configuration, "isotropic.mat", 12, 0.8f, {{0, 0, 10}});
    auto grid = AddFreeGrid(*scene, {{0, 0, 0}, {5, 0, 0}}, hv::hvIlluminance);
    // Raised last, once the scene is complete, so that the next Calculate has work to do.
    scene->ResetRecalculate(true);
    return grid;
  }

  std::shared_ptr<hvtest::FakeProject> scene;
  std::unique_ptr<HostStandIn> host;
};

TEST_F(CalcDriver, NothingToDoFiresNothingButCalculateAllComputes) {
  auto grid = SmallProject();
  // SmallProject leaves the flag up; it has to be down to reach the early return.
  scene->ResetRecalculate(false);
  EXPECT_TRUE(hv::Calculate(*host).ok());
  EXPECT_TRUE(host->log.empty());
  EXPECT_TRUE(host->progress.empty());
  // Still zero, which proves the 24 further down comes from CalculateAll and not from this call.
  EXPECT_EQ(GridValue(*grid, hv::hvIlluminance, 0), 0.0f);

  EXPECT_TRUE(hv::CalculateAll(*host).ok());
  EXPECT_EQ(host->log, (Log{"ValidateBeforeCalculate", "reset(false)", "reset(false)", "Terminate"}));
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIlluminance, 0), 24, 1e-6));
}

TEST_F(CalcDriver, AFreeProjectIsComputedAndItsFlagsCleared) {
  auto grid = SmallProject();
  EXPECT_TRUE(hv::Calculate(*host).ok());
  // Two resets are expected in a successful run. In a standard project the restore falls between
  // them.
  EXPECT_EQ(host->log, (Log{"ValidateBeforeCalculate", "reset(false)", "reset(false)", "Terminate"}));
  EXPECT_FALSE(scene->Recalculate());
  EXPECT_FALSE(grid->Recalculate());
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIlluminance, 0), 24, 1e-6));
}

TEST_F(CalcDriver, AVetoStopsWithSuccessAndLeavesTheFlag) {
  auto grid = SmallProject();
  host->vetoBeforeCalculate = true;
  EXPECT_TRUE(hv::Calculate(*host).ok());
  EXPECT_EQ(host->log, (Log{"ValidateBeforeCalculate"}));
  EXPECT_TRUE(scene->Recalculate());
  EXPECT_EQ(GridValue(*grid, hv::hvIlluminance, 0), 0.0f);
}

TEST_F(CalcDriver, AnEmptyProjectClearsItsFlagsAndTerminates) {
  scene->ResetRecalculate(true);
  EXPECT_TRUE(hv::Calculate(*host).ok());
  EXPECT_EQ(host->log, (Log{"ValidateBeforeCalculate", "reset(false)", "reset(false)", "Terminate"}));
  EXPECT_FALSE(scene->Recalculate());
}

TEST_F(CalcDriver, AStandardProjectIsGeneratedComputedAndRestored) {
  auto grid = SmallProject();
  host->standard = true;
  EXPECT_TRUE(hv::Calculate(*host).ok());
  // ValidateBeforeCalculate is absent: a standard project gets the two generation events in its
  // place.
  EXPECT_EQ(host->log, (Log{"validate", "ValidateBeforeGenerate", "generate(virtual)",
                            "ValidateAfterGenerate", "reset(false)", "restore", "reset(false)",
                            "Terminate"}));
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIlluminance, 0), 24, 1e-6));
}

// Each case stops the driver one step later than the one before. The log shows how far it got, and
// flagAfter whether the first reset was reached: only the failed restore comes after it.
TEST_F(CalcDriver, TheStandardsVetoesAndFailures) {
  SmallProject();
  host->standard = true;
  struct Case {
    const char* name;
    std::function<void(HostStandIn&)> set;
    hv::Code answer;
    Log log;
    bool flagAfter;
  } cases[] = {
      {"invalid", [](HostStandIn& h) { h.validateAnswer = hv::Code::LaneWidthInvalid; },
       hv::Code::LaneWidthInvalid, {"validate"}, true},
      {"veto before", [](HostStandIn& h) { h.vetoBeforeGenerate = true; }, hv::Code::S_OK,
       {"validate", "ValidateBeforeGenerate"}, true},
      {"generation fails", [](HostStandIn& h) { h.generateAnswer = hv::Code::E_OUTOFMEMORY; },
       hv::Code::E_OUTOFMEMORY, {"validate", "ValidateBeforeGenerate", "generate(virtual)"}, true},
      // The generated objects stay: no restore, no Terminate.
      {"veto after", [](HostStandIn& h) { h.vetoAfterGenerate = true; }, hv::Code::S_OK,
       {"validate", "ValidateBeforeGenerate", "generate(virtual)", "ValidateAfterGenerate"}, true},
      // A failed restore answers at once: no reset, no Terminate.
      {"restore fails", [](HostStandIn& h) { h.restoreAnswer = hv::Code::E_FAIL; }, hv::Code::E_FAIL,
       {"validate", "ValidateBeforeGenerate", "generate(virtual)", "ValidateAfterGenerate",
        "reset(false)", "restore"},
       false},
  };
  for (const Case& c : cases) {
    // A new host drops the log and answers of the previous case. The scene is kept, so the flag
    // must be raised again in case the last run cleared it.
    host = std::make_unique<HostStandIn>(scene);
    host->standard = true;
    scene->ResetRecalculate(true);
    c.set(*host);
    EXPECT_EQ(hv::Calculate(*host), c.answer) << c.name;
    EXPECT_EQ(host->log, c.log) << c.name;
    EXPECT_EQ(scene->Recalculate(), c.flagAfter) << c.name;
  }
}

TEST_F(CalcDriver, AFailedComputationIsRestoredAndTerminatedButKeepsTheFlag) {
  auto configuration = scene->AddConfiguration();
  AddFreeGroup(*configuration, "no_such_table.mat", 12, 0.8f, {{0, 0, 10}});
  AddFreeGrid(*scene, {{0, 0, 0}}, hv::hvIlluminance);
  scene->ResetRecalculate(true);
  host->standard = true;
  // The error of the computation is what comes back, even though the restore after it succeeds.
  EXPECT_EQ(hv::Calculate(*host), hv::Code::CantOpenFile);
  // The flags are set again, the standard's with them: its restored values
  // come from partial sums.
  EXPECT_EQ(host->log, (Log{"validate", "ValidateBeforeGenerate", "generate(virtual)",
                            "ValidateAfterGenerate", "restore", "reset(true)", "Terminate"}));
  EXPECT_TRUE(scene->Recalculate());
}

TEST_F(CalcDriver, ACancelEndsWithSuccessAndTerminateButLeavesTheFlagSet) {
  auto grid = SmallProject();
  auto configuration = *scene->configurations->Item(0);
  // Hung at 5 m, this second group would add 250 * 12 / 25 * 0.8 = 96 at the first point, so a sum
  // of 24 can only be the first group alone.
  AddFreeGroup(*configuration, "isotropic.mat", 12, 0.8f, {{0, 0, 5}});
  scene->ResetRecalculate(true);
  host->cancelAt = 1;
  EXPECT_TRUE(hv::Calculate(*host).ok());
  EXPECT_EQ(host->log, (Log{"ValidateBeforeCalculate", "reset(true)", "Terminate"}));
  ASSERT_EQ(host->progress.size(), 1u);
  // The partial sums stay, and the flags say they are no results.
  EXPECT_TRUE(scene->Recalculate());
  // The reset reaches the grid's own flag as well as the project's.
  EXPECT_TRUE(grid->Recalculate());
  EXPECT_EQ(GridValue(*grid, hv::hvIlluminance, 0), 0.0f);  // cancelled before the first group added

  host->progress.clear();
  // Progress is reported before a group is added, so cancelling at call 2 keeps the first group
  // and drops the second. The flag is still up from the cancelled run and needs no new reset.
  host->cancelAt = 2;
  EXPECT_TRUE(hv::Calculate(*host).ok());
  EXPECT_TRUE(Near(GridValue(*grid, hv::hvIlluminance, 0), 24, 1e-6));  // the first group only
  EXPECT_TRUE(scene->Recalculate());
}

TEST_F(CalcDriver, ProgressCountsGroupsAndStaysWithinAHundred) {
  // Two grids; configuration 0 with one group, configuration 1 with three
  // groups (the second of them disabled); two glare observers with one and two
  // directions.
  auto c0 = scene->AddConfiguration();
  auto c1 = scene->AddConfiguration();
  AddFreeGroup(*c0, "isotropic.mat", 12, 0.8f, {{0, 0, 10}});
  AddFreeGroup(*c1, "isotropic.mat", 12, 0.8f, {{0, 0, 10}});
  // Takes index 1 in its configuration, so the reported group numbers jump from 0 to 2.
  auto off = AddFreeGroup(*c1, "isotropic.mat", 12, 0.8f, {{5, 0, 10}});
  ASSERT_TRUE(off->Enabled(false).ok());
  AddFreeGroup(*c1, "isotropic.mat", 12, 0.8f, {{9, 0, 10}});
  AddFreeGrid(*scene, {{0, 0, 0}}, hv::hvIlluminance);
  AddFreeGrid(*scene, {{1, 0, 0}}, hv::hvIntensity);
  auto o0 = *scene->observers->Add();
  auto o1 = *scene->observers->Add();
  // Adds a second direction to the one the observer starts with.
  ASSERT_TRUE(o1->Add(90).ok());
  scene->ResetRecalculate(true);
  ASSERT_TRUE(hv::Calculate(*host).ok());

  // Percentages are rounded down and include the group being reported: the first grid call is 1/8
  // = 12.5, given as 12, and the fifth group 62.5, given as 62. In the glare pass the second call
  // stands at 1 + 3 = 4 of 12 units, 33. Each pass runs to 100 by itself.
  std::vector<std::vector<std::int32_t>> grid, glare;
  for (const ProgressCall& p : host->progress)
    (p.pass == 1 ? grid : glare).push_back({p.item, p.configuration, p.sub, p.percent});
  // Eight groups in all (four per grid); the disabled one counts but fires nothing.
  EXPECT_EQ(grid, (std::vector<std::vector<std::int32_t>>{{0, 0, 0, 12}, {0, 1, 0, 25},
                                                          {0, 1, 2, 50}, {1, 0, 0, 62},
                                                          {1, 1, 0, 75}, {1, 1, 2, 100}}));
  // Units of the glare pass: per direction, the groups of the configuration
  // (1 and 3): observer 0 has 4, observer 1 has 8, 12 in all.
  EXPECT_EQ(glare, (std::vector<std::vector<std::int32_t>>{{0, 0, 0, 8}, {0, 1, 0, 33},
                                                           {1, 0, 0, 41}, {1, 0, 1, 50},
                                                           {1, 1, 0, 75}, {1, 1, 1, 100}}));
}

// The plain "generate" entry shows the argument was false. Nothing is computed, restored or reset,
// so the flag stays up and a later Calculate still has work.
TEST_F(CalcDriver, GenerateRunsTheLastingGenerationOnly) {
  SmallProject();
  host->standard = true;
  EXPECT_TRUE(hv::Generate(*host).ok());
  EXPECT_EQ(host->log, (Log{"validate", "ValidateBeforeGenerate", "generate", "ValidateAfterGenerate"}));
  EXPECT_TRUE(scene->Recalculate());

  host->log.clear();
  host->vetoBeforeGenerate = true;
  EXPECT_TRUE(hv::Generate(*host).ok());
  EXPECT_EQ(host->log, (Log{"validate", "ValidateBeforeGenerate"}));

  // Nothing to do when the project is up to date; a free project is refused.
  host->log.clear();
  // The empty log shows that the flag is looked at before the project is validated.
  scene->ResetRecalculate(false);
  EXPECT_TRUE(hv::Generate(*host).ok());
  EXPECT_TRUE(host->log.empty());
  host->standard = false;
  // Raised again so the call gets past the up-to-date check and reaches the validation that
  // refuses it.
  scene->ResetRecalculate(true);
  EXPECT_EQ(hv::Generate(*host), hv::Code::ProjectIsNotStandard);
}

TEST_F(CalcDriver, FreeArrangementsComputeWithoutVirtualLuminaires) {
  // An observer looking along a two-luminaire row: virtual luminaires add veils.
  auto configuration = scene->AddConfiguration();
  auto row = *configuration->GroupsLuminaires()->Add();
  ASSERT_TRUE(row->Type(hv::hvLinearGroup).ok());
  ASSERT_TRUE((*row->Fixture())->Filename(hv::T(hvtest::CalcData("isotropic.mat"))).ok());
  ASSERT_TRUE((*row->Fixture())->Flux(12).ok());
  ASSERT_TRUE((*row->StartPoint())->SetPosition(30, 0, 10).ok());
  // Puts the two real luminaires at x = 30 and x = 60, both ahead of the eye.
  ASSERT_TRUE(row->Count(2).ok() && row->SpaceX(30).ok());
  auto observer = *scene->observers->Add();
  ASSERT_TRUE(observer->SetPosition(0, 0, 1.5f).ok());
  ASSERT_TRUE(observer->Calculation(hv::hvVLForTI, true).ok());
  host->standard = true;
  float veil[2];
  // The free arrangement runs first, so veil[0] holds the real luminaires only and veil[1] the row
  // with its virtual continuation.
  const std::int32_t arrangements[2] = {hv::kArrangementFreeWithCentral, 0};
  for (int i = 0; i < 2; ++i) {
    host->arrangement = arrangements[i];
    // The run before cleared the flag. Without this the second Calculate would return early and
    // both veils would be equal.
    scene->ResetRecalculate(true);
    ASSERT_TRUE(hv::Calculate(*host).ok());
    veil[i] = *observer->Value(hv::hvVLForTI, 0, 0);
  }
  // The margin is wide: by the closed form 0.003 E / theta^2 the real pair gives about 0.20, and a
  // virtual luminaire at x = 90 alone adds about 0.09.
  EXPECT_GT(veil[1], veil[0] * 1.1f);
}

}  // namespace
