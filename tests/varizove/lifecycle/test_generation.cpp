// The regeneration of a standard road and the hand-over of a chosen solution.
#include "varizove/lifecycle/life_cycle_fixture.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/status_messages.h"

namespace lifecycletest {
namespace {

class Generation : public LifeCycleTest {
 protected:
  static std::int32_t FirstGroups(const hv::Project& project) {
    return project.Configurations()->Item(0).value()->GroupsLuminaires()->Count();
  }
  // Opens the project through a file, as a project reaches the window.
  void Open(const std::shared_ptr<hv::Project>& project) {
    cycle.OpenProjectFile(Saved(project, "project.lpf"));
    ASSERT_NE(Project(), nullptr);
    host.log.clear();
    Messages().clear();
  }
};

TEST_F(Generation, AFailedGenerationEmptiesTheGroupsOfAFixedArrangementOnly) {
  struct Case {
    const char* what;
    std::optional<hv::hvArrangement> arrangement;  // none: a free project
    bool groupsKept;
    hv::Code status;
  };
  const Case cases[] = {
      {"fixed arrangement", hv::hvOppositeWithCentral, false, hv::Code::EmergencyInvalid},
      {"free arrangement without central reserve", hv::hvFreeWithoutCentral, true, hv::Code::EmergencyInvalid},
      {"free arrangement with central reserve", hv::hvFreeWithCentral, true, hv::Code::EmergencyInvalid},
      {"free project", std::nullopt, true, hv::Code::ProjectIsNotStandard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<hv::Project> project;
    if (c.arrangement) {
      project = Road(hv::hvCEN2004Standard, *c.arrangement);
      if (*c.arrangement == hv::hvOppositeWithCentral) {
        ASSERT_TRUE(cycle.GenerateProject(project));
        EXPECT_TRUE(cycle.GenerationStatus().ok());
      } else {
        ASSERT_TRUE(project->Configurations()->Item(0).value()->GroupsLuminaires()->Add().ok());
      }
      // A hard shoulder without a width cannot be generated.
      ASSERT_TRUE(RoadOf(*project)->HasAEmergency(true).ok());
    } else {
      project = hv::Project::Create();
      ASSERT_TRUE((*project->Configurations()->Add())->GroupsLuminaires()->Add().ok());
    }
    const std::int32_t groups = FirstGroups(*project);
    ASSERT_GT(groups, 0);
    EXPECT_FALSE(cycle.GenerateProject(project));
    EXPECT_EQ(cycle.GenerationStatus(), c.status);
    EXPECT_EQ(FirstGroups(*project), c.groupsKept ? groups : 0);
  }
  EXPECT_TRUE(Messages().empty());  // the callers report
}

TEST_F(Generation, WithoutASearchTheHandOverDoesNothing) {
  New(QStringLiteral("SUPER"));
  host.log.clear();
  Messages().clear();
  cycle.BatchToQuick();
  EXPECT_TRUE(host.log.isEmpty());
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(Project()->IsAStandard());
}

TEST_F(Generation, TheActiveRowsSolutionBecomesTheRoad) {
  for (const bool wasStandard : {true, false}) {
    SCOPED_TRACE(wasStandard ? "standard road" : "free project with a search");
    auto project = SearchProject({30, 35, 40}, wasStandard);
    Open(project);
    host.activeSolution = 2;  // the index column of the active row
    cycle.BatchToQuick();

    const auto road = RoadOf(*Project());
    EXPECT_FLOAT_EQ(road->Spacing(), 40.0f);
    EXPECT_FLOAT_EQ(road->Height(hv::hvLateral).value(), 10.0f);
    EXPECT_GT(Project()->Grids()->Count(), 0);
    EXPECT_TRUE(Project()->Changed());
    QStringList expected = {"ClearProject", "UpdateProject(0, true, -1)", "ZoomAllGridsOrSpacing"};
    if (!wasStandard) expected << "FillDesignHierarchy(false, true)";
    expected << "SelectNode(true, STD)";
    EXPECT_EQ(host.log, expected);
    EXPECT_EQ(host.drawing.Labels().count("GRID_1"), 1u);
    EXPECT_TRUE(Messages().empty());
    EXPECT_NE(cycle.masterBatch(), nullptr);
  }
}

TEST_F(Generation, AFailedHandOverIsReportedAndTheProjectStaysDrawn) {
  // A hard shoulder without a width: the road cannot be generated.
  Open(SearchProject({30, 35}, true, [](hv::StandardBatch& batch) {
    EXPECT_TRUE(batch.HasAEmergency(true).ok());
  }));
  cycle.BatchToQuick();
  EXPECT_EQ(cycle.GenerationStatus(), hv::Code::EmergencyInvalid);
  EXPECT_EQ(host.log, (QStringList{"ClearProject", "UpdateProject(0, true, -1)", "SelectNode(true, STD)"}));
  EXPECT_EQ(Messages(), (std::vector<std::pair<QString, int>>{
                            {mdlGlobal::EngineErrorText(hv::Code::EmergencyInvalid), int(mdlGlobal::kError)}}));

  // A row whose index the search does not hold stops before the drawing.
  host.log.clear();
  Messages().clear();
  host.activeSolution = 7;
  cycle.BatchToQuick();
  EXPECT_TRUE(host.log.isEmpty());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages().front().first, mdlGlobal::EngineErrorText(hv::Code::IndexOutOfLimit));
  EXPECT_EQ(Messages().front().second, int(mdlGlobal::kError));
}

}  // namespace
}  // namespace lifecycletest
