// CEN 2004 generation: one luminance field per observer lane, illuminance
// fields, lane rows, the hard shoulder's fields, the ILE test grid, strips,
// rows over the carriageway and its shoulder, and a line of glare observers
// per lane and for the shoulder. Road: two lanes of 3.5 (W 7), hard shoulder
// 2.5, Spacing 30 (CountX 10, SpaceX 3), code 1154, single-sided right, H 10,
// OH 1.
#include <gtest/gtest.h>

#include "test_cie_cen_support.h"

namespace ciecen_test {
namespace {

using namespace hv;

class CEN2004Test : public RoadFixture {
 protected:
  std::shared_ptr<StandardProject> Road(hvDriving driving, bool shoulder = true) {
    auto road = MakeRoad(hvCEN2004Standard, 30.0f);
    EXPECT_TRUE(road->Driving(driving).ok());
    EXPECT_TRUE(road->HasAEmergency(shoulder).ok());
    EXPECT_TRUE(road->Emergency(shoulder ? 2.5f : 0.0f).ok());
    return road;
  }

  // Ten observers from x = -23.375 in steps of 3, starting at index first.
  void ExpectLine(std::int32_t first, float y, std::int32_t reference) {
    for (std::int32_t m = 0; m < 10; ++m) {
      SCOPED_TRACE(first + m);
      ExpectGlare(*host->Observer(first + m), 3.0f * static_cast<float>(m) - 23.375f, y, reference);
    }
  }
};

TEST_F(CEN2004Test, PointsAcrossAWidth) {
  struct Case {
    float width;
    std::int32_t points;
  };
  for (const Case& c : {Case{4.5f, 3}, Case{4.6f, 4}, Case{6.0f, 4}, Case{7.0f, 5}, Case{2.5f, 3},
                        Case{3.5f, 3}, Case{5.0f, 4}})
    EXPECT_EQ(PointsAcrossCEN2004(c.width), c.points) << c.width;
}

TEST_F(CEN2004Test, RightDrivingWithHardShoulder) {
  auto road = Road(hvRightDriving);
  ASSERT_EQ(road->Road_().CountX, 10);
  ASSERT_TRUE(GenerateCEN2004(*road, false).ok());

  ASSERT_EQ(Grids(), 8);
  // The carriageway starts at the shoulder's width, 2.5.
  const GridSpec field{hvRectangularGrid, u"Main carriageway", 1.5f, 7.0f / 12 + 2.5f, 0, 10, 3,
                       6, 3.5f * 0.33333334f};
  ExpectGrid(Grid(0), field);
  ExpectLuminanceObserver(Grid(0), -60, 4.25f);
  ExpectGrid(Grid(1), field);
  ExpectLuminanceObserver(Grid(1), -60, 7.75f);
  ExpectGrid(Grid(2), {hvRectangularGrid, u"Main carriageway", 1.5f, 3.2f, 0, 10, 3, 5, 1.4f});
  EXPECT_EQ(CodesOf(Grid(2)), hvIlluminance);
  EXPECT_EQ(FacetOf(Grid(2)), hvZPositive);
  ExpectGrid(Grid(3), {hvLinearGrid, u"Uniformity on the lane", 1.5f, 4.25f, 0, 10, 3});
  ExpectLuminanceObserver(Grid(3), -60, 4.25f);
  ExpectGrid(Grid(4), {hvLinearGrid, u"Uniformity on the lane", 1.5f, 7.75f, 0, 10, 3});
  ExpectLuminanceObserver(Grid(4), -60, 7.75f);
  // The shoulder from y = 0 to 2.5.
  ExpectGrid(Grid(5), {hvRectangularGrid, u"Hardshoulder", 1.5f, 2.5f * 0.16666667f, 0, 10, 3, 3,
                       2.5f * 0.33333334f});
  EXPECT_EQ(CodesOf(Grid(5)), hvLuminance);
  ExpectLuminanceObserver(Grid(5), -60, 1.25f);
  ExpectGrid(Grid(6), {hvRectangularGrid, u"Hard shoulder", 1.5f, 2.5f / 6, 0, 10, 3, 3,
                       2.5f / 3});
  EXPECT_EQ(CodesOf(Grid(6)), hvIlluminance);
  EXPECT_EQ(FacetOf(Grid(6)), hvZPositive);
  ExpectGrid(Grid(7), {hvLinearGrid, u"Uniformity on the Hardshoulder", 1.5f, 1.25f, 0, 10, 3});
  ExpectLuminanceObserver(Grid(7), -60, 1.25f);
  EXPECT_EQ(host->namings,
            (std::vector<Naming>{{0, u"Main carriageway"},
                                 {1, u"Main carriageway"},
                                 {2, u"Main carriageway"},
                                 {3, u"Uniformity on the lane"},
                                 {4, u"Uniformity on the lane"},
                                 {5, u"Hardshoulder"},
                                 {6, u"Hard shoulder"},
                                 {7, u"Uniformity on the Hardshoulder"}}));

  // The row stands OH from the outer edge of the shoulder.
  ASSERT_EQ(host->Groups()->Count(), 1);
  ExpectRow(*host->Group(0), {-30, 1, 10, 7, 30, 0, -1});

  // Lane by lane, each line referring to its own lane's field; then the shoulder.
  ASSERT_EQ(host->observers->Count(), 30);
  ExpectLine(0, 4.25f, IDOf(0));
  ExpectLine(10, 7.75f, IDOf(1));
  ExpectLine(20, 1.25f, IDOf(5));
}

TEST_F(CEN2004Test, LeftDrivingPairsEachObserverWithItsOwnLane) {
  auto road = Road(hvLeftDriving);
  ASSERT_TRUE(road->Arrangement(hvSingleSidedLeft).ok());
  ASSERT_TRUE(GenerateCEN2004(*road, false).ok());

  ASSERT_EQ(Grids(), 8);
  // No shift; the shoulder lies beyond the carriageway, from 7 to 9.5.
  standards_test::ExpectPoint(standards_test::StartOf(Grid(0)), 1.5f, 7.0f / 12, 0);
  ExpectLuminanceObserver(Grid(0), -60, 1.75f);
  ExpectLuminanceObserver(Grid(1), -60, 5.25f);
  standards_test::ExpectPoint(standards_test::StartOf(Grid(2)), 1.5f, 0.7f, 0);
  EXPECT_FLOAT_EQ(standards_test::StartOf(Grid(3)).y, 5.25f);
  EXPECT_FLOAT_EQ(standards_test::StartOf(Grid(4)).y, 1.75f);
  standards_test::ExpectPoint(standards_test::StartOf(Grid(5)), 1.5f, 7 + 2.5f * 0.16666667f, 0);
  ExpectLuminanceObserver(Grid(5), -60, 8.25f);
  standards_test::ExpectPoint(standards_test::StartOf(Grid(6)), 1.5f, 7 + 2.5f / 6, 0);
  EXPECT_FLOAT_EQ(standards_test::StartOf(Grid(7)).y, 8.25f);

  ExpectRow(*host->Group(0), {-30, 8.5f, 10, 7, 30, 180, -1});

  // The first line stands in lane 2 and refers to the field seen from lane 2.
  ASSERT_EQ(host->observers->Count(), 30);
  ExpectLine(0, 5.25f, IDOf(1));
  ExpectLine(10, 1.75f, IDOf(0));
  ExpectLine(20, 8.25f, IDOf(5));
}

TEST_F(CEN2004Test, WithoutHardShoulder) {
  auto road = Road(hvRightDriving, false);
  ASSERT_TRUE(road->Arrangement(hvSingleSidedLeft).ok());
  ASSERT_TRUE(GenerateCEN2004(*road, false).ok());
  ASSERT_EQ(Grids(), 5);
  standards_test::ExpectPoint(standards_test::StartOf(Grid(0)), 1.5f, 7.0f / 12, 0);
  ExpectLuminanceObserver(Grid(0), -60, 1.75f);
  ExpectRow(*host->Group(0), {-30, 6, 10, 7, 30, 180, -1});
  ASSERT_EQ(host->observers->Count(), 20);
  ExpectLine(0, 1.75f, IDOf(0));
  ExpectLine(10, 5.25f, IDOf(1));
}

// A shoulder width left over without a shoulder moves neither the rows nor
// the observers beyond the kerb.
TEST_F(CEN2004Test, AShoulderWidthWithoutShoulderMovesNothing) {
  auto road = Road(hvRightDriving, false);
  ASSERT_TRUE(road->Emergency(2.5f).ok());
  ASSERT_TRUE(road->Arrangement(hvSingleSidedLeft).ok());
  ASSERT_TRUE(GenerateCEN2004(*road, false).ok());
  ASSERT_EQ(Grids(), 5);
  ExpectRow(*host->Group(0), {-30, 6, 10, 7, 30, 180, -1});
  ASSERT_EQ(host->observers->Count(), 20);
  ExpectLine(0, 1.75f, IDOf(0));
  ExpectLine(10, 5.25f, IDOf(1));
}

TEST_F(CEN2004Test, TestGridForTheILEThenStrips) {
  auto road = Road(hvRightDriving);
  ASSERT_TRUE(road->Calculation(hvSTDILE, true).ok());
  ASSERT_TRUE(road->ILEHeight(1.2f).ok());
  ASSERT_TRUE(road->ILEMF(0.8f).ok());
  ASSERT_TRUE(GenerateCEN2004(*road, true).ok());

  // Eight real grids, the test grid, then the four strips.
  ASSERT_EQ(Grids(), 9 + 4);
  const hv::Grid& test = Grid(8);
  ExpectGrid(test, {hvRectangularGrid, u"Test Grid", 0, 0, 1.2f, 5, 7.5f, 3, 3.5f});
  EXPECT_EQ(CodesOf(test), hvILE);
  EXPECT_FLOAT_EQ(*test.MF(), 0.8f);
  standards_test::ExpectPoint((*test.PointBelowLuminaire())->Position(), 0, 1, 1.2f);
  EXPECT_EQ(host->namings.back(), (Naming{99, u"Test Grid"}));
  EXPECT_EQ(host->namings.size(), 9u);

  // Strips of width 3.5 with n(3.5) = 3 rows, at the carriageway's edges
  // 2.5 and 9.5 (after the shoulder).
  const float h = 3.5f / 6, g = 3.5f - 3.5f / 6;
  const float first[] = {9.5f + h, 9.5f - g, 2.5f - g, 2.5f + h};
  for (std::int32_t b = 0; b < 4; ++b) {
    SCOPED_TRACE(b);
    ExpectStrip(Grid(9 + b), 1.5f, first[b], 10, 3, 3, 3.5f / 3);
  }
}

// The surround-ratio strips lie at the carriageway's own edges y = E and
// y = E + W when a shoulder precedes it (right-hand driving), at 0 and W
// otherwise: each pair is one strip outside the edge and one inside it, never
// a strip over the shoulder in place of carriageway.
TEST_F(CEN2004Test, StripsLieAtTheCarriagewaysEdges) {
  struct Case {
    hvDriving driving;
    bool shoulder;
    std::int32_t lanes;
    float nearEdge, farEdge;  // the carriageway between them, worked out by hand
  };
  const Case cases[] = {
      {hvRightDriving, true, 2, 2.5f, 9.5f},   {hvRightDriving, false, 2, 0, 7},
      {hvLeftDriving, true, 2, 0, 7},          {hvLeftDriving, false, 2, 0, 7},
      {hvRightDriving, true, 3, 2.5f, 13.0f},  {hvLeftDriving, true, 3, 0, 10.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "driving " << c.driving << " shoulder " << c.shoulder << " lanes "
                                    << c.lanes);
    auto road = Road(c.driving, c.shoulder);
    ASSERT_TRUE(road->CountLanes(c.lanes).ok());
    ASSERT_TRUE(GenerateCEN2004(*road, true).ok());
    // Width 3.5 (half of 7) or 5 (half of 10.5 above the limit of 5): 3 or
    // 4 rows spaced w / n, the first half a spacing from the edge.
    const float w = c.lanes == 2 ? 3.5f : 5.0f;
    const std::int32_t n = c.lanes == 2 ? 3 : 4;
    const float h = w / (2 * n), g = w - h;
    const std::int32_t strips = 4;
    const std::int32_t firstStrip = Grids() - strips;
    const float first[] = {c.farEdge + h, c.farEdge - g, c.nearEdge - g, c.nearEdge + h};
    for (std::int32_t b = 0; b < strips; ++b) {
      SCOPED_TRACE(b);
      const hv::Grid& strip = Grid(firstStrip + b);
      EXPECT_EQ(strip.Description(), hv::Text(u"Virtual grid for SR"));
      EXPECT_NEAR(standards_test::StartOf(strip).y, first[b], 1e-5f);
      EXPECT_EQ(*strip.CountY(), n);
    }
  }
}

TEST_F(CEN2004Test, FreeArrangementKeepsGroupsAndMakesNoObservers) {
  auto road = Road(hvRightDriving);
  ASSERT_TRUE(road->Arrangement(hvFreeWithoutCentral).ok());
  ASSERT_TRUE(road->Calculation(hvSTDILE, true).ok());
  ASSERT_TRUE(road->ILEHeight(0.5f).ok());
  AddUserObjects();
  auto group = host->Group(0);
  ASSERT_TRUE(GenerateCEN2004(*road, false).ok());
  ASSERT_TRUE(GenerateCEN2004(*road, false).ok());
  ASSERT_EQ(host->Groups()->Count(), 1);
  EXPECT_EQ(host->Group(0), group);
  EXPECT_EQ(host->observers->Count(), 0);
  // The test grid measures below the user's first group.
  standards_test::ExpectPoint((*Grid(Grids() - 1).PointBelowLuminaire())->Position(), 0, 6, 0.5f);
}

TEST_F(CEN2004Test, OnlyTheCodesBitsMakeFields) {
  auto road = Road(hvRightDriving);
  ASSERT_TRUE(road->Calculation_(hvSTDHemiSpheric | hvSTDVerticalIlluminance).ok());
  ASSERT_TRUE(road->CountLuminairesBefore(1).ok());
  ASSERT_TRUE(GenerateCEN2004(*road, false).ok());
  // The hemispherical bit alone makes no illuminance field on the shoulder;
  // without luminance the shoulder has nothing else.
  ASSERT_EQ(Grids(), 2);
  EXPECT_EQ(CodesOf(Grid(0)), hvHemiSpheric);
  EXPECT_FLOAT_EQ(standards_test::StartOf(Grid(0)).y, 3.2f);
  EXPECT_EQ(CodesOf(Grid(1)), hvIlluminance);
  EXPECT_EQ(FacetOf(Grid(1)), hvXNegative);
  EXPECT_FLOAT_EQ(standards_test::StartOf(Grid(1)).z, 1.5f);
  EXPECT_EQ(host->observers->Count(), 0);
  // Without luminance the rows count from the luminaires before the field.
  ExpectRow(*host->Group(0), {-30, 1, 10, 4, 30, 0, -1});
}


// The restore after a calculation finds the strips and the observers where
// the generators put them: without results every ratio is undefined and the
// first observer of each range is the worst.
TEST_F(CEN2004Test, TheRestoreFindsWhatTheGenerationMade) {
  auto road = Road(hvRightDriving);
  ASSERT_TRUE(road->Generate_(true).ok());
  ASSERT_EQ(Grids(), 8 + 4);
  ASSERT_EQ(host->observers->Count(), 30);
  auto lane = host->Observer(0);
  auto shoulder = host->Observer(20);
  ASSERT_TRUE(road->Restore_().ok());
  EXPECT_EQ(Grids(), 8);
  EXPECT_EQ(host->grids->CountVirtual_(), 0);
  ASSERT_EQ(host->observers->Count(), 2);
  EXPECT_EQ(host->Observer(0), lane);
  EXPECT_EQ(host->Observer(1), shoulder);

  auto cie = MakeRoad(hvCIE30_2Standard, 36.0f);
  ASSERT_TRUE(cie->DrivingDirections(hvTwoDirections).ok());
  ASSERT_TRUE(cie->Generate_(true).ok());
  ASSERT_EQ(Grids(), 4 + 4);
  ASSERT_TRUE(cie->Restore_().ok());
  EXPECT_EQ(Grids(), 4);
}

}  // namespace
}  // namespace ciecen_test
