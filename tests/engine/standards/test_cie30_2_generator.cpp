// CIE 30.2 generation: main field, one luminance row per lane, the second
// carriageway seen by the opposite traffic, strips, rows and glare observers.
// Road: two lanes of 3.5 (W 7), three points per lane, Spacing 36 (CountX 10,
// SpaceX 3.6), DXOfObserver -60, single-sided right, H 10, OH 1.
#include <gtest/gtest.h>

#include "test_cie_cen_support.h"

namespace ciecen_test {
namespace {

using namespace hv;

// Adds a CIE 30.2 road with three calculation points across each lane to the shared fixture. The
// road is built on `host`, whose grids, groups and observers the tests read afterwards, so a test
// that wants another host must replace it before calling Road().
class CIE30_2Test : public RoadFixture {
 protected:
  std::shared_ptr<StandardProject> Road(float spacing = 36.0f) {
    auto road = MakeRoad(hvCIE30_2Standard, spacing);
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(road->PointsPerLane(hvThree).ok());
    return road;
  }
};

TEST_F(CIE30_2Test, RightDrivingOneDirection) {
  auto road = Road();
  ASSERT_EQ(*road->CountX(), 10);
  ASSERT_TRUE(GenerateCIE30_2(*road, false).ok());

  ASSERT_EQ(Grids(), 3);
  // The six rows are centred on the road: the spacing across is 7 / 6 = 1.167 and the first row
  // lies half of that, 3.5 / 6 = 0.583, from the edge, so the last one falls at 6.417.
  ExpectGrid(Grid(0), {hvRectangularGrid, u"Main carriageway", 0, 3.5f / 6, 0, 10, 3.6f, 6, 7.0f / 6});
  EXPECT_EQ(CodesOf(Grid(0)), hvLuminance | hvIlluminance);
  ExpectLuminanceObserver(Grid(0), -60, 1.75f);
  ExpectGrid(Grid(1), {hvLinearGrid, u"Uniformity on the lane", 0, 1.75f, 0, 10, 3.6f});
  ExpectLuminanceObserver(Grid(1), -60, 1.75f);
  ExpectGrid(Grid(2), {hvLinearGrid, u"Uniformity on the lane", 0, 5.25f, 0, 10, 3.6f});
  // Each lane line has its observer on its own centre line: 1.75 for the first lane and 3.5 + 1.75
  // = 5.25 for the second, both 60 before the grid.
  ExpectLuminanceObserver(Grid(2), -60, 5.25f);
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(FacetOf(Grid(i)), hvZPositive) << i;
  for (std::int32_t i = 1; i < 3; ++i) EXPECT_EQ(CodesOf(Grid(i)), hvLuminance) << i;
  EXPECT_EQ(host->namings, (std::vector<Naming>{{0, u"Main carriageway"},
                                                {1, u"Uniformity on the lane"},
                                                {2, u"Uniformity on the lane"}}));

  // One row from -36 (-72 would pass -50) to 144, the first beyond 120.
  ASSERT_EQ(host->Groups()->Count(), 1);
  // Six luminaires stand at -36, 0, 36, 72, 108 and 144. The y of 1 is the overhang measured from
  // the near kerb, and with the pole at 0 the set-back is the overhang negated.
  ExpectRow(*host->Group(0), {-36, 1, 10, 6, 36, 0, -1});

  ASSERT_EQ(host->observers->Count(), 1);
  // The glare distance follows from the mounting height above the eye: 2.75 x (10 - 1.5) = 23.375.
  // The reference for TI is the ID of the main grid, not its index.
  ExpectGlare(*host->Observer(0), -23.375f, 1.75f, IDOf(0));
}

TEST_F(CIE30_2Test, LeftDrivingMirrorsLanesAndObservers) {
  auto road = Road();
  ASSERT_TRUE(road->Driving(hvLeftDriving).ok());
  ASSERT_TRUE(road->DrivingDirections(hvTwoDirections).ok());
  ASSERT_TRUE(GenerateCIE30_2(*road, false).ok());

  ASSERT_EQ(Grids(), 4);
  // On the left the main observer moves to the other lane centre, and the lane lines come in the
  // opposite order, 5.25 before 1.75.
  ExpectLuminanceObserver(Grid(0), -60, 5.25f);
  ExpectGrid(Grid(1), {hvLinearGrid, u"Uniformity on the lane", 0, 5.25f, 0, 10, 3.6f});
  ExpectLuminanceObserver(Grid(1), -60, 5.25f);
  ExpectGrid(Grid(2), {hvLinearGrid, u"Uniformity on the lane", 0, 1.75f, 0, 10, 3.6f});
  ExpectLuminanceObserver(Grid(2), -60, 1.75f);
  // The opposite traffic stands a quarter of the road from y = 0 on the left.
  ExpectGrid(Grid(3), {hvRectangularGrid, u"Second carriageway", 39.6f, 3.5f / 6, 0, 10, 3.6f, 6,
                       7.0f / 6});
  // The second grid starts at 36 + 3.6 = 39.6 and its last point is at 39.6 + 9 x 3.6 = 72. The
  // opposite driver looks back from 60 beyond that point, hence 132.
  ExpectLuminanceObserver(Grid(3), 132, 1.75f);
  ExpectGlare(*host->Observer(0), -23.375f, 5.25f, IDOf(0));
}

TEST_F(CIE30_2Test, TwoDirectionsAndStripsFollowInOrder) {
  auto road = Road();
  ASSERT_TRUE(road->DrivingDirections(hvTwoDirections).ok());
  ASSERT_TRUE(GenerateCIE30_2(*road, true).ok());

  // Lanes + 2 real grids, then the strips (outside and inside the far edge,
  // then the near one), each 10 x 5 from x 0.
  ASSERT_EQ(Grids(), 8);
  // Only the strips are virtual. The counts 8 and 4 together show that the four real grids keep
  // indices 0 to 3.
  EXPECT_EQ(host->grids->CountVirtual_(), 4);
  ExpectGrid(Grid(3), {hvRectangularGrid, u"Second carriageway", 39.6f, 3.5f / 6, 0, 10, 3.6f, 6,
                       7.0f / 6});
  EXPECT_EQ(CodesOf(Grid(3)), hvLuminance);
  ExpectLuminanceObserver(Grid(3), 132, 5.25f);
  EXPECT_EQ(host->namings.back(), (Naming{3, u"Second carriageway"}));
  // Each strip is 3.5 wide with five rows 0.7 apart, the first row 0.35 from the strip's lower
  // edge. The four therefore cover 7 to 10.5, 3.5 to 7, -3.5 to 0 and 0 to 3.5.
  const float first[] = {7.35f, 3.85f, -3.15f, 0.35f};
  for (std::int32_t b = 0; b < 4; ++b) {
    SCOPED_TRACE(b);
    ExpectStrip(Grid(4 + b), 0, first[b], 10, 3.6f, 5, 0.7f);
  }
}

TEST_F(CIE30_2Test, ObserverDistanceMovesTheLuminanceObservers) {
  auto road = Road();
  ASSERT_TRUE(road->DrivingDirections(hvTwoDirections).ok());
  ASSERT_TRUE(road->DXOfObserver(-80).ok());
  ASSERT_TRUE(GenerateCIE30_2(*road, false).ok());
  ExpectLuminanceObserver(Grid(0), -80, 1.75f);
  ExpectLuminanceObserver(Grid(1), -80, 1.75f);
  ExpectLuminanceObserver(Grid(2), -80, 5.25f);
  // The distance is mirrored behind the last point of the second grid: 72 + 80 = 152.
  ExpectLuminanceObserver(Grid(3), 152, 5.25f);
  ExpectGlare(*host->Observer(0), -23.375f, 1.75f, IDOf(0));  // not moved
}

TEST_F(CIE30_2Test, StaggeredRoadHasTwoGlareObservers) {
  auto road = Road(30.0f);
  ASSERT_TRUE(road->Arrangement(hvStaggeredLeftWithoutCentral).ok());
  ASSERT_EQ(*road->CountX(), 12);  // P = 60
  // The period is twice the spacing in a staggered road, so the grid spans 60 and its twelve
  // points are 60 / 12 = 5 apart.
  ASSERT_FLOAT_EQ(*road->SpaceX(), 5.0f);
  ASSERT_TRUE(GenerateCIE30_2(*road, false).ok());

  ASSERT_EQ(host->observers->Count(), 2);
  ExpectGlare(*host->Observer(0), -23.375f, 1.75f, IDOf(0));
  // The second observer is the first one moved on by half a period: 30 - 23.375 = 6.625.
  ExpectGlare(*host->Observer(1), 6.625f, 1.75f, IDOf(0));
  // Near row from P / 2 = 30 back to -30; far row from 0 (-60 would pass -50).
  ASSERT_EQ(host->Groups()->Count(), 2);
  ExpectRow(*host->Group(0), {-30, 1, 10, 4, 60, 0, -1});    // -30 .. 150
  // The far row needs a luminaire at 180 because 120 is not beyond 12 x 10 = 120. It hangs at 7 -
  // 1 = 6 and is turned by 180 degrees to face the road.
  ExpectRow(*host->Group(1), {0, 6, 10, 4, 60, 180, -1});    // 0 .. 180
}

TEST_F(CIE30_2Test, TwinAndOppositeFacesBothHeights) {
  auto road = Road();
  ASSERT_TRUE(road->Arrangement(hvTwinAndOpposite).ok());
  // The whole section is 7 + 4 + 7 = 18 wide. Lateral and central rows get different heights and
  // overhangs so that a mix-up between them would show in the figures below.
  ASSERT_TRUE(road->CentralReserve(4).ok());
  ASSERT_TRUE(road->Height(hvLateral, 10).ok());
  ASSERT_TRUE(road->Height(hvCentral, 12).ok());
  ASSERT_TRUE(road->Overhang(hvLateral, 1).ok());
  ASSERT_TRUE(road->Overhang(hvCentral, 1.5f).ok());
  ASSERT_TRUE(GenerateCIE30_2(*road, false).ok());

  ASSERT_EQ(host->observers->Count(), 2);
  ExpectGlare(*host->Observer(0), -23.375f, 1.75f, IDOf(0));
  // The second observer uses the central height: 2.75 x (12 - 1.5) = 28.875.
  ExpectGlare(*host->Observer(1), -28.875f, 1.75f, IDOf(0));
  // Lateral rows at the outer kerbs, then the central rows over each carriageway.
  ASSERT_EQ(host->Groups()->Count(), 4);
  EXPECT_FLOAT_EQ(standards_test::StartOf(*host->Group(0)).y, 1);
  EXPECT_FLOAT_EQ(standards_test::StartOf(*host->Group(1)).y, 17);
  // The central rows reach out from the reserve, which lies between 7 and 11: 7 - 1.5 = 5.5 on one
  // side and 11 + 1.5 = 12.5 on the other.
  EXPECT_FLOAT_EQ(standards_test::StartOf(*host->Group(2)).y, 5.5f);
  EXPECT_FLOAT_EQ(standards_test::StartOf(*host->Group(3)).y, 12.5f);
  // Central rows at 12: -36 .. 180 (the first beyond 144).
  ExpectRow(*host->Group(2), {-36, 5.5f, 12, 7, 36, 180, -1.5f});
}

TEST_F(CIE30_2Test, FreeArrangementKeepsTheUsersGroupsAndObservers) {
  auto road = Road();
  ASSERT_TRUE(road->Arrangement(hvFreeWithoutCentral).ok());
  AddUserObjects();
  auto group = host->Group(0);
  auto observer = host->Observer(0);
  // The second pass also asks for strips. Comparing pointers and not only counts proves that the
  // user's own objects survive, and not equal copies made anew.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(GenerateCIE30_2(*road, pass == 1).ok());
    ASSERT_EQ(host->Groups()->Count(), 1);
    EXPECT_EQ(host->Group(0), group);
    ASSERT_EQ(host->observers->Count(), 1);
    EXPECT_EQ(host->Observer(0), observer);
  }
  // The first pass left three grids. Seven and not ten after the second shows that a generation
  // replaces the earlier grids.
  EXPECT_EQ(Grids(), 3 + 4);
}

TEST_F(CIE30_2Test, RadiansGiveReversedRowsAHalfTurnOfPi) {
  ASSERT_TRUE(settings().AngleUnit(hvRadians).ok());
  auto road = Road();
  ASSERT_TRUE(road->Arrangement(hvSingleSidedLeft).ok());
  ASSERT_TRUE(GenerateCIE30_2(*road, false).ok());
  ExpectRow(*host->Group(0), {-36, 6, 10, 6, 36, 3.1415927f, -1});
}


TEST_F(CIE30_2Test, DoubledRowsCarryTheSecondLuminaire) {
  auto road = Road();
  ASSERT_TRUE(road->Arrangement(hvOppositeWithoutCentral).ok());
  ASSERT_TRUE(road->Doubled(hvLateral, true).ok());
  ASSERT_TRUE((*road->Fixture(hvLateral, hvFirst))->Flux(1000).ok());
  ASSERT_TRUE((*road->Fixture(hvLateral, hvSecond))->Flux(2000).ok());
  ASSERT_TRUE(GenerateCIE30_2(*road, false).ok());
  ASSERT_EQ(host->Groups()->Count(), 4);
  // The rows come by luminaire first and by side second: both kerbs with the first fixture, then
  // the same two positions again with the second. The different fluxes tell the pairs apart.
  const float flux[] = {1000, 1000, 2000, 2000};
  const float y[] = {1, 6, 1, 6};
  const float azimuth[] = {0, 180, 0, 180};
  for (std::int32_t j = 0; j < 4; ++j) {
    SCOPED_TRACE(j);
    ExpectRow(*host->Group(j), {-36, y[j], 10, 6, 36, azimuth[j], -1});
    EXPECT_FLOAT_EQ((*host->Group(j)->Fixture())->Flux(), flux[j]);
  }
}

// What a failing step leaves: the preamble refuses before touching anything;
// a project without configurations stops at the luminaires, free or not,
// after its grids were made.
TEST_F(CIE30_2Test, FailuresOfTheFrame) {
  // The host must be replaced before Road(), which attaches the new road to whatever `host` holds
  // at that moment.
  host = FakeProject::Road(0);
  auto road = Road();
  // This single grid is a marker: if it is still alone after the refused calls, none of them
  // cleared or added grids.
  ASSERT_TRUE(host->grids->Add().ok());
  ASSERT_TRUE(road->Arrangement(hvUndefined).ok());
  for (auto generate : {GenerateCIE30_2, GenerateCIE140, GenerateCEN, GenerateCEN2004})
    EXPECT_EQ(generate(*road, false), Code::ArrangementNotDefined);
  EXPECT_EQ(Grids(), 1);

  for (auto arrangement : {hvSingleSidedRight, hvFreeWithoutCentral}) {
    ASSERT_TRUE(road->Arrangement(arrangement).ok());
    EXPECT_EQ(GenerateCIE30_2(*road, true), Code::IndexOutOfLimit) << arrangement;
    // The marker grid is gone and the count stays at seven in both rounds, so the grids are
    // replaced even when the generation fails later on.
    EXPECT_EQ(Grids(), 3 + 4);
  }
  auto cen = MakeRoad(hvCEN2004Standard, 30.0f);
  EXPECT_EQ(GenerateCEN2004(*cen, false), Code::IndexOutOfLimit);
  EXPECT_EQ(GenerateCEN(*MakeRoad(hvCENStandard, 30.0f), false), Code::IndexOutOfLimit);
  EXPECT_EQ(GenerateCIE140(*MakeRoad(hvCIE140Standard, 30.0f), false), Code::IndexOutOfLimit);
  // Glare observers come after the luminaires, so none of the failed generations got as far as
  // adding one.
  EXPECT_EQ(host->observers->Count(), 0);
}

}  // namespace
}  // namespace ciecen_test
