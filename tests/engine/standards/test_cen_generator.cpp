// CEN (EN 13201) generation: the fields its calculation code asks for, lane
// rows, strips, rows of luminaires counted from the luminaires before the
// field when luminance is not calculated, and fifty glare observers over one
// period. Road: two lanes of 3.5 (W 7), Spacing 30 (CountX 10, SpaceX 3),
// code 1154, single-sided right, H 10, OH 1, right-hand driving.
#include <gtest/gtest.h>

#include "test_cie_cen_support.h"

namespace ciecen_test {
namespace {

using namespace hv;

class CENTest : public RoadFixture {
 protected:
  std::shared_ptr<StandardProject> Road(float spacing = 30.0f) {
    return MakeRoad(hvCENStandard, spacing);
  }
};

TEST_F(CENTest, PointsAcrossLaneAndRoad) {
  struct Case {
    float width;
    std::int32_t points;
  };
  // Lanes: 3 / 1.5 = 2 made odd; 4.5 / 1.5 = 3; 6 / 1.5 = 4 made odd; 3.5 -> 2.33 up to 3.
  for (const Case& c : {Case{3.0f, 3}, Case{4.5f, 3}, Case{6.0f, 5}, Case{3.5f, 3}, Case{1.0f, 1}})
    EXPECT_EQ(PointsAcrossLaneCEN(c.width), c.points) << c.width;
  // Roads: 5 up to 5 m; 6 / 1.5 = 4; 7 -> 4.67 up to 5; 7.5 / 1.5 = 5.
  for (const Case& c : {Case{4.0f, 5}, Case{5.0f, 5}, Case{6.0f, 4}, Case{7.0f, 5}, Case{7.5f, 5},
                        Case{10.0f, 7}})
    EXPECT_EQ(PointsAcrossRoadCEN(c.width), c.points) << c.width;
}

TEST_F(CENTest, FieldsRowsAndObserversOfTheWorkedRoad) {
  auto road = Road();
  ASSERT_EQ(road->Road_().CountX, 10);
  ASSERT_TRUE(GenerateCEN(*road, false).ok());

  ASSERT_EQ(Grids(), 4);
  ExpectGrid(Grid(0), {hvRectangularGrid, u"Main carriageway", 1.5f, 7.0f / 12, 0, 10, 3, 6,
                       3.5f / 3});
  EXPECT_EQ(CodesOf(Grid(0)), hvLuminance);
  EXPECT_EQ(FacetOf(Grid(0)), hvNormalOrientation);
  ExpectLuminanceObserver(Grid(0), -60, 1.75f);
  ExpectGrid(Grid(1), {hvRectangularGrid, u"Main carriageway", 1.5f, 0.7f, 0, 10, 3, 5, 1.4f});
  EXPECT_EQ(CodesOf(Grid(1)), hvIlluminance);
  EXPECT_EQ(FacetOf(Grid(1)), hvZPositive);
  ExpectGrid(Grid(2), {hvLinearGrid, u"Uniformity on the lane", 1.5f, 1.75f, 0, 10, 3});
  ExpectLuminanceObserver(Grid(2), -60, 1.75f);
  ExpectGrid(Grid(3), {hvLinearGrid, u"Uniformity on the lane", 1.5f, 5.25f, 0, 10, 3});
  ExpectLuminanceObserver(Grid(3), -60, 5.25f);
  EXPECT_EQ(host->namings, (std::vector<Naming>{{0, u"Main carriageway"},
                                                {1, u"Main carriageway"},
                                                {2, u"Uniformity on the lane"},
                                                {3, u"Uniformity on the lane"}}));

  ASSERT_EQ(host->observers->Count(), 50);
  for (std::int32_t j = 0; j < 50; ++j) {
    SCOPED_TRACE(j);
    ExpectGlare(*host->Observer(j), 0.02f * static_cast<float>(j) * 30.0f - 60.0f, 1.75f, IDOf(0));
  }
  EXPECT_FLOAT_EQ(host->Observer(49)->x(), -30.6f);
  ASSERT_EQ(host->Groups()->Count(), 1);
  ExpectRow(*host->Group(0), {-30, 1, 10, 7, 30, 0, -1});
}

TEST_F(CENTest, ModeAStartsTheLuminancePointsAtTheEdge) {
  auto road = Road();
  ASSERT_TRUE(road->Mode(hvModeA).ok());
  ASSERT_TRUE(GenerateCEN(*road, false).ok());
  standards_test::ExpectPoint(standards_test::StartOf(Grid(0)), 0, 7.0f / 12, 0);
  standards_test::ExpectPoint(standards_test::StartOf(Grid(1)), 1.5f, 0.7f, 0);  // illuminance
  standards_test::ExpectPoint(standards_test::StartOf(Grid(2)), 0, 1.75f, 0);
  standards_test::ExpectPoint(standards_test::StartOf(Grid(3)), 0, 5.25f, 0);
}

TEST_F(CENTest, EveryFieldInScoringOrder) {
  auto road = Road();
  ASSERT_TRUE(road->Calculation_(hvSTDLuminance | hvSTDHemiCylindric | hvSTDHemiSpheric |
                                 hvSTDHorizontalIlluminance | hvSTDVerticalIlluminance | hvSTDTI)
                  .ok());
  ASSERT_TRUE(GenerateCEN(*road, true).ok());
  // Luminance, horizontal, raised, the lane rows from grid 3, then the strips.
  ASSERT_EQ(Grids(), 5 + 4);
  EXPECT_EQ(CodesOf(Grid(0)), hvLuminance);
  EXPECT_EQ(CodesOf(Grid(1)), hvIlluminance | hvHemiSpheric);
  ExpectGrid(Grid(2), {hvRectangularGrid, u"Main carriageway", 1.5f, 0.7f, 1.5f, 10, 3, 5, 1.4f});
  EXPECT_EQ(CodesOf(Grid(2)), hvIlluminance | hvHemiCylindric);
  EXPECT_EQ(FacetOf(Grid(2)), hvXNegative);
  EXPECT_EQ((*Grid(2).Directions())->Count(), 2);
  EXPECT_EQ(Grid(3).Type(), hvLinearGrid);
  EXPECT_EQ(Grid(4).Type(), hvLinearGrid);
  for (std::int32_t r = 0; r < 5; ++r) EXPECT_EQ(host->namings[static_cast<std::size_t>(r)].first, r);
  EXPECT_EQ(host->namings.size(), 5u);
  // Strips from x = SpaceX / 2, five rows at the tenths of a 3.5 strip.
  const float first[] = {7.35f, 3.85f, -3.15f, 0.35f};
  for (std::int32_t b = 0; b < 4; ++b) {
    SCOPED_TRACE(b);
    ExpectStrip(Grid(5 + b), 1.5f, first[b], 10, 3, 5, 0.7f);
  }
}

TEST_F(CENTest, RaisedFieldByItsBits) {
  auto road = Road();
  ASSERT_TRUE(road->Calculation_(hvSTDVerticalIlluminance).ok());
  ASSERT_TRUE(GenerateCEN(*road, false).ok());
  ASSERT_EQ(Grids(), 1);
  EXPECT_EQ(CodesOf(Grid(0)), hvIlluminance);
  EXPECT_EQ(FacetOf(Grid(0)), hvXNegative);
  EXPECT_FALSE(Grid(0).Directions().ok());
  EXPECT_FLOAT_EQ(standards_test::StartOf(Grid(0)).z, 1.5f);

  ASSERT_TRUE(road->Calculation_(hvSTDHemiCylindric).ok());
  ASSERT_TRUE(GenerateCEN(*road, false).ok());
  ASSERT_EQ(Grids(), 1);
  EXPECT_EQ(CodesOf(Grid(0)), hvHemiCylindric);
  EXPECT_EQ(FacetOf(Grid(0)), hvNormalOrientation);
  ASSERT_EQ((*Grid(0).Directions())->Count(), 2);
  EXPECT_FLOAT_EQ(*(*Grid(0).Directions())->At(1), 180.0f);
}

TEST_F(CENTest, WithoutLuminanceRowsCountFromTheLuminairesBefore) {
  auto road = Road();
  ASSERT_TRUE(road->Calculation_(hvSTDHorizontalIlluminance | hvSTDTI).ok());
  ASSERT_TRUE(road->CountLuminairesBefore(3).ok());
  ASSERT_TRUE(GenerateCEN(*road, false).ok());
  ASSERT_EQ(Grids(), 1);
  EXPECT_EQ(CodesOf(Grid(0)), hvIlluminance);
  ASSERT_EQ(host->Groups()->Count(), 1);
  ExpectRow(*host->Group(0), {-90, 1, 10, 8, 30, 0, -1});
  ASSERT_EQ(host->observers->Count(), 50);
  ExpectGlare(*host->Observer(0), -60, 1.75f, -1);

  // A staggered road doubles the period all the same: P = 30 from Spacing 15.
  auto staggered = Road(15.0f);
  ASSERT_TRUE(staggered->Arrangement(hvStaggeredLeftWithoutCentral).ok());
  ASSERT_TRUE(staggered->Calculation_(hvSTDHorizontalIlluminance).ok());
  ASSERT_TRUE(staggered->CountLuminairesBefore(3).ok());
  ASSERT_TRUE(GenerateCEN(*staggered, false).ok());
  ASSERT_EQ(host->Groups()->Count(), 2);
  ExpectRow(*host->Group(0), {-75, 1, 10, 8, 30, 0, -1});
  ExpectRow(*host->Group(1), {-90, 6, 10, 8, 30, 180, -1});
  EXPECT_EQ(host->observers->Count(), 0);
}

TEST_F(CENTest, LeftDrivingMirrorsLaneRowsAndObservers) {
  auto road = Road();
  ASSERT_TRUE(road->Driving(hvLeftDriving).ok());
  ASSERT_TRUE(GenerateCEN(*road, false).ok());
  ExpectLuminanceObserver(Grid(0), -60, 5.25f);
  ExpectLuminanceObserver(Grid(2), -60, 5.25f);
  EXPECT_FLOAT_EQ(standards_test::StartOf(Grid(2)).y, 5.25f);
  EXPECT_FLOAT_EQ(standards_test::StartOf(Grid(3)).y, 1.75f);
  ExpectGlare(*host->Observer(10), -54, 5.25f, IDOf(0));
}

TEST_F(CENTest, FreeArrangementKeepsGroupsAndGetsObservers) {
  auto road = Road();
  ASSERT_TRUE(road->Arrangement(hvFreeWithoutCentral).ok());
  AddUserObjects();
  auto group = host->Group(0);
  ASSERT_TRUE(GenerateCEN(*road, false).ok());
  ASSERT_TRUE(GenerateCEN(*road, false).ok());
  ASSERT_EQ(host->Groups()->Count(), 1);
  EXPECT_EQ(host->Group(0), group);
  EXPECT_EQ(host->observers->Count(), 50);
}

}  // namespace
}  // namespace ciecen_test
