// The frame around every generator: dispatch by type, the preamble, naming
// through the host, the rules of luminaire rows and what a failing step leaves.
#include <gtest/gtest.h>

#include "settings_fixture.h"
#include "test_standard_support.h"

namespace standards_test {
namespace {

using namespace hv;

TEST(LuminaireRowRule, StartAndCount) {
  struct Case {
    float start, height, spacing;
    float x0;
    std::int32_t count;
  };
  const Case cases[] = {
      {0, 10, 30, -30, 7},   // -30 .. 150: 150 is the first beyond 120
      {0, 8, 36, -36, 5},    // -36 .. 108, 96 passed by 108
      {0, 12, 40, -40, 6},   // -80 would pass -60; -40 .. 160
      {20, 10, 40, -20, 5},  // the shifted side: -20 .. 140
      {0, 10, 25, -50, 8},   // -50 is still allowed: -50 .. 125
      {0, 10, 120, 0, 3},    // 0, 120 (not beyond), 240
      {0, 0, 30, 0, 2},      // no height: 0 and the next one
      {5, 10, 0, 5, 1},      // no spacing: one luminaire
      {-70, 10, 30, -70, 8},  // a start before the limit is kept: -70 .. 140
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.height << " " << c.spacing);
    const float x0 = LuminaireRowStart(c.start, c.height, c.spacing);
    EXPECT_FLOAT_EQ(x0, c.x0);
    EXPECT_EQ(LuminaireRowCount(c.height, c.spacing, x0), c.count);
  }
  // Tiny spacings do not loop for ever nor overflow.
  EXPECT_EQ(LuminaireRowCount(1e6f, 2e-7f, 0), 2147483647);
  EXPECT_LE(LuminaireRowStart(0, 1e6f, 2e-7f), 0.0f);
}

TEST(PointsAlongRoadRule, TenUpToFiftyThenFive) {
  EXPECT_EQ(PointsAlongRoad(30), 10);
  EXPECT_EQ(PointsAlongRoad(50), 10);
  EXPECT_EQ(PointsAlongRoad(52), 11);
  EXPECT_EQ(PointsAlongRoad(60), 12);
  EXPECT_FLOAT_EQ(GlareObserverX(10), -23.375f);
}

class GenerationFrameTest : public hvtest::SettingsFixture {
 protected:
  std::shared_ptr<FakeProject> host = FakeProject::Road();

  // A BS2 road of two lanes of 3.5, single-sided, spacing 30, height 10.
  std::shared_ptr<StandardProject> Road() {
    auto road = NewRoad(host.get(), hvBS2Standard);
    EXPECT_TRUE(road->Arrangement(hvSingleSidedLeft).ok());
    EXPECT_TRUE(road->CountLanes(2).ok());
    EXPECT_TRUE(road->LaneWidth(3.5f).ok());
    EXPECT_TRUE(road->Spacing(30.0f).ok());
    EXPECT_TRUE(road->Height(hvLateral, 10.0f).ok());
    return road;
  }

  // A grid and a shape left by an earlier generation or by hand.
  void FillHost() {
    auto grid = host->grids->Add();
    ASSERT_TRUE(grid.ok());
    ASSERT_TRUE((*grid)->Type(hvLinearGrid).ok());
    ASSERT_TRUE(host->shapes->Add().ok());
  }
};

TEST_F(GenerationFrameTest, RefusalsBeforeTouchingTheProject) {
  FillHost();
  auto undefined = NewRoad(host.get(), hvUndefinedStandard);
  EXPECT_EQ(undefined->Generate_(true), Code::StandardUndefined);
  EXPECT_EQ(undefined->Generate_(true).text(), "The standard is undefined");

  auto noArrangement = NewRoad(host.get(), hvBS2Standard);
  EXPECT_EQ(noArrangement->Generate_(false), Code::ArrangementNotDefined);
  EXPECT_EQ(noArrangement->Generate_(false).text(), "The arrangement isn't defined");

  auto orphan = NewRoad(nullptr, hvBS10Standard);
  ASSERT_TRUE(orphan->Arrangement(hvTwin).ok());
  EXPECT_EQ(orphan->Generate_(false), Code::StandardHasNoParent);
  EXPECT_EQ(orphan->Generate_(false).text(), "The standard has no parent");

  EXPECT_EQ(host->grids->Count(), 1);
  EXPECT_EQ(host->shapes->Count(), 1);
  EXPECT_TRUE(NewRoad(host.get(), static_cast<hvStandardType>(12))->Generate_(true).ok());
  EXPECT_EQ(host->grids->Count(), 1);
}

TEST_F(GenerationFrameTest, AGenerationReplacesShapesGridsGroupsAndObservers) {
  FillHost();
  auto road = Road();
  ASSERT_TRUE(road->Generate_(false).ok());
  ASSERT_TRUE(road->Generate_(false).ok());  // again: nothing doubles
  EXPECT_EQ(host->shapes->Count(), 0);
  EXPECT_EQ(host->grids->Count(), 2);
  EXPECT_EQ(host->Groups()->Count(), 1);
  EXPECT_EQ(host->observers->Count(), 1);
  for (std::int32_t i = 0; i < host->grids->Count(); ++i) EXPECT_FALSE(host->Grid(i)->Virtual_());
  EXPECT_EQ(host->grids->CountVirtual_(), 0);
}

TEST_F(GenerationFrameTest, TheHostNamesTheGrids) {
  auto road = Road();
  ASSERT_TRUE(road->Generate_(true).ok());
  // Without a rename the defaults stay; the strips are not named by the host.
  using Naming = std::pair<std::int32_t, std::u16string>;
  EXPECT_EQ(host->namings,
            (std::vector<Naming>{{0, u"Main carriageway"}, {1, u"Observer lane"}}));
  EXPECT_EQ(host->Grid(0)->Description(), Text(u"Main carriageway"));
  EXPECT_EQ(host->Grid(2)->Description(), Text(u"Virtual grid for SR"));

  host->renames[0] = u"Chaussée";
  ASSERT_TRUE(road->Generate_(false).ok());
  EXPECT_EQ(host->Grid(0)->Description(), Text(u"Chaussée"));
  EXPECT_EQ(host->Grid(1)->Description(), Text(u"Observer lane"));
}

TEST_F(GenerationFrameTest, WithoutAConfigurationTheGridsStay) {
  host = FakeProject::Road(0);
  auto road = Road();
  const Status failed = road->Generate_(false);
  EXPECT_EQ(failed, Code::IndexOutOfLimit);
  EXPECT_EQ(failed.text(), "The index is out of the limit");
  EXPECT_EQ(host->grids->Count(), 2);
  EXPECT_EQ(host->observers->Count(), 0);
}

TEST_F(GenerationFrameTest, HandEditedGroupsOfTheFirstConfigurationGo) {
  host = FakeProject::Road(2);
  auto second = (*host->configurations->Item(1))->GroupsLuminaires();
  ASSERT_TRUE(second->Add().ok());
  ASSERT_TRUE(host->Groups()->Add().ok());
  ASSERT_TRUE(host->Groups()->Add().ok());
  auto road = Road();
  ASSERT_TRUE(road->Generate_(false).ok());
  EXPECT_EQ(host->Groups()->Count(), 1);
  EXPECT_EQ(host->Group(0)->Type(), hvLinearGroup);
  EXPECT_EQ(second->Count(), 1);  // other configurations are not touched
}

TEST_F(GenerationFrameTest, ReversedLuminairesFollowTheAngleUnit) {
  auto road = Road();
  ASSERT_TRUE(settings().AngleUnit(hvRadians).ok());
  ASSERT_TRUE(road->Generate_(false).ok());
  auto fixture = *host->Group(0)->Fixture();
  EXPECT_FLOAT_EQ(fixture->Azimuth(), 3.1415927f);
  ASSERT_TRUE(settings().AngleUnit(hvDegrees).ok());
  EXPECT_FLOAT_EQ(fixture->Azimuth(), 180.0f);
}

TEST_F(GenerationFrameTest, EveryStandardRunsThePreamble) {
  FillHost();
  for (hvStandardType type : {hvCIE30_2Standard, hvBS2Standard, hvBS3Standard, hvBS10Standard,
                              hvCENStandard, hvCIE140Standard, hvCEN2004Standard}) {
    SCOPED_TRACE(type);
    auto road = NewRoad(host.get(), type);
    EXPECT_EQ(road->Generate_(true), Code::ArrangementNotDefined);
    auto orphan = NewRoad(nullptr, type);
    EXPECT_EQ(orphan->Generate_(true), Code::StandardHasNoParent);
  }
  EXPECT_EQ(host->grids->Count(), 1);
  EXPECT_EQ(host->shapes->Count(), 1);
}

}  // namespace
}  // namespace standards_test
