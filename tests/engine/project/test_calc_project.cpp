// The calculation run on a real project: its flags, its events to connected
// sinks, and Generate on a project that is no standard road project.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../settings_fixture.h"
#include "engine/project/calculation_project.h"
#include "test_calc_support.h"

namespace {

using hvtest::AddFreeGroup;
using hvtest::Near;

class RecordingSink : public hv::IProjectEvent_ {
 public:
  hv::Status Progress(std::int32_t grid, std::int32_t configuration, std::int32_t group,
                      std::int32_t percent, bool& cancel) override {
    log.push_back("Progress " + std::to_string(grid) + " " + std::to_string(configuration) + " " +
                  std::to_string(group) + " " + std::to_string(percent));
    if (cancelProgress) cancel = true;
    return hv::Status();
  }
  hv::Status ValidateBeforeCalculate(bool& valide) override {
    log.push_back("ValidateBeforeCalculate");
    if (veto) valide = false;
    return hv::Status();
  }
  hv::Status Terminate() override {
    log.push_back("Terminate");
    return hv::Status();
  }
  hv::Status Progress2(std::int32_t observer, std::int32_t configuration, std::int32_t direction,
                       std::int32_t percent, bool&) override {
    log.push_back("Progress2 " + std::to_string(observer) + " " + std::to_string(configuration) +
                  " " + std::to_string(direction) + " " + std::to_string(percent));
    return hv::Status();
  }
  bool veto = false;
  bool cancelProgress = false;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

class CalcProject : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    project = hv::Project::Create();
    ASSERT_TRUE(project);
    auto configuration = *project->Configurations()->Add();
    AddFreeGroup(*configuration, "isotropic.mat", 12, 0.8f, {{0, 0, 10}});
    grid = *project->Grids()->Add();
    ASSERT_TRUE(grid->Type(hv::hvFreeGrid).ok());
    ASSERT_TRUE(grid->AddPosition(-1, 0, 0, 0).ok());
    ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
    ASSERT_TRUE((*project->Observers()->Add())->SetPosition(-20, 0, 1.5f).ok());
    sink = std::make_shared<RecordingSink>();
    project->Events().Advise(sink);
  }
  std::shared_ptr<hv::Project> project;
  std::shared_ptr<hv::Grid> grid;
  std::shared_ptr<RecordingSink> sink;
};

TEST_F(CalcProject, AFreeProjectComputesWithItsEventsAndClearsItsFlags) {
  ASSERT_TRUE(project->Recalculate());
  EXPECT_TRUE(project->Calculate().ok());
  EXPECT_EQ(sink->log, (Log{"ValidateBeforeCalculate", "Progress 0 0 0 100", "Progress2 0 0 0 100",
                            "Terminate"}));
  EXPECT_FALSE(project->Recalculate());
  EXPECT_FALSE(grid->Recalculate());
  EXPECT_TRUE(Near(*grid->Value(hv::hvIlluminance, 0, 0), 250 * 12 * 0.8 / 100, 1e-6));

  // Up to date: nothing happens; CalculateAll computes all the same.
  sink->log.clear();
  EXPECT_TRUE(project->Calculate().ok());
  EXPECT_TRUE(sink->log.empty());
  EXPECT_TRUE(project->CalculateAll().ok());
  EXPECT_EQ(sink->log.front(), "ValidateBeforeCalculate");
  EXPECT_EQ(sink->log.back(), "Terminate");
}

TEST_F(CalcProject, AVetoAndACancelLeaveTheProjectOutOfDate) {
  sink->veto = true;
  EXPECT_TRUE(project->Calculate().ok());
  EXPECT_EQ(sink->log, (Log{"ValidateBeforeCalculate"}));
  EXPECT_TRUE(project->Recalculate());

  sink->veto = false;
  sink->cancelProgress = true;
  sink->log.clear();
  EXPECT_TRUE(project->Calculate().ok());
  EXPECT_EQ(sink->log, (Log{"ValidateBeforeCalculate", "Progress 0 0 0 100", "Terminate"}));
  EXPECT_TRUE(project->Recalculate());
}

TEST_F(CalcProject, GenerateOnAFreeProjectIsRefused) {
  const hv::Status status = project->Generate();
  EXPECT_EQ(status, hv::Code::ProjectIsNotStandard);
  EXPECT_EQ(status.source(), "Project.Project.1");
  EXPECT_TRUE(sink->log.empty());
  // Up to date, there is nothing to generate.
  project->ResetRecalculate(false);
  EXPECT_TRUE(project->Generate().ok());
}

}  // namespace
