// CIE 140 generation: one luminance field per observer lane, illuminance and
// semi-cylindrical fields, the TI field, lane rows, strips and a line of
// glare observers over one grid spacing. Road: two lanes of 3.5 (W 7),
// Spacing 30 (CountX 10, SpaceX 3), code 1154, single-sided right, H 10.
#include <gtest/gtest.h>

#include "test_cie_cen_support.h"

namespace ciecen_test {
namespace {

using namespace hv;

class CIE140Test : public RoadFixture {
 protected:
  std::shared_ptr<StandardProject> Road(float spacing = 30.0f) {
    return MakeRoad(hvCIE140Standard, spacing);
  }
};

TEST_F(CIE140Test, GridsObserversAndRowsOfTheWorkedRoad) {
  auto road = Road();
  ASSERT_TRUE(GenerateCIE140(*road, false).ok());

  ASSERT_EQ(Grids(), 6);
  const GridSpec luminance{hvRectangularGrid, u"Main carriageway", 1.5f, 7.0f / 12, 0, 10, 3,
                           6, 3.5f * 0.33333334f};
  ExpectGrid(Grid(0), luminance);
  ExpectLuminanceObserver(Grid(0), -60, 1.75f);
  ExpectGrid(Grid(1), luminance);
  ExpectLuminanceObserver(Grid(1), -60, 5.25f);
  ExpectGrid(Grid(2), {hvRectangularGrid, u"Main carriageway", 1.5f, 7.0f / 6, 0, 10, 3, 3,
                       7.0f / 3});
  EXPECT_EQ(CodesOf(Grid(2)), hvIlluminance);
  EXPECT_EQ(FacetOf(Grid(2)), hvZPositive);
  ExpectGrid(Grid(3), luminance);  // the TI field
  ExpectLuminanceObserver(Grid(3), -60, 1.75f);
  ExpectGrid(Grid(4), {hvLinearGrid, u"Uniformity on the lane", 1.5f, 1.75f, 0, 10, 3});
  ExpectLuminanceObserver(Grid(4), -60, 1.75f);
  ExpectGrid(Grid(5), {hvLinearGrid, u"Uniformity on the lane", 1.5f, 5.25f, 0, 10, 3});
  ExpectLuminanceObserver(Grid(5), -60, 5.25f);
  // Luminance grids keep the facet a grid is made with.
  for (std::int32_t i : {0, 1, 3, 4, 5}) {
    EXPECT_EQ(CodesOf(Grid(i)), hvLuminance) << i;
    EXPECT_EQ(FacetOf(Grid(i)), hvNormalOrientation) << i;
  }
  std::vector<Naming> names;
  for (std::int32_t r = 0; r < 4; ++r) names.emplace_back(r, u"Main carriageway");
  names.emplace_back(4, u"Uniformity on the lane");
  names.emplace_back(5, u"Uniformity on the lane");
  EXPECT_EQ(host->namings, names);

  ASSERT_EQ(host->observers->Count(), 10);
  for (std::int32_t j = 0; j < 10; ++j) {
    SCOPED_TRACE(j);
    ExpectGlare(*host->Observer(j), 3.0f * static_cast<float>(j) - 23.375f, 1.75f, IDOf(3));
  }
  ASSERT_EQ(host->Groups()->Count(), 1);
  ExpectRow(*host->Group(0), {-30, 1, 10, 7, 30, 0, -1});
}

TEST_F(CIE140Test, StripsOfOneMetreRows) {
  auto road = Road();
  ASSERT_TRUE(GenerateCIE140(*road, true).ok());
  ASSERT_EQ(Grids(), 10);
  const float first[] = {7.4375f, 3.9375f, -3.0625f, 0.4375f};
  for (std::int32_t b = 0; b < 4; ++b) {
    SCOPED_TRACE(b);
    ExpectStrip(Grid(6 + b), 1.5f, first[b], 10, 3, 4, 0.875f);
  }
  struct Case {
    float w;
    std::int32_t rows;
  };
  for (const Case& c : {Case{3, 3}, Case{5, 5}, Case{4.2f, 5}, Case{3.5f, 4}, Case{0.5f, 1}})
    EXPECT_EQ(StripRowsCIE140(c.w), c.rows) << c.w;
}

TEST_F(CIE140Test, LeftDrivingMirrorsLaneRowsAndGlareLine) {
  auto road = Road();
  ASSERT_TRUE(road->Driving(hvLeftDriving).ok());
  ASSERT_TRUE(GenerateCIE140(*road, false).ok());
  // The luminance fields stay in lane order; the rows start from the observers' kerb.
  ExpectLuminanceObserver(Grid(0), -60, 1.75f);
  ExpectLuminanceObserver(Grid(1), -60, 5.25f);
  ExpectLuminanceObserver(Grid(3), -60, 5.25f);
  EXPECT_FLOAT_EQ(standards_test::StartOf(Grid(4)).y, 5.25f);
  EXPECT_FLOAT_EQ(standards_test::StartOf(Grid(5)).y, 1.75f);
  ExpectGlare(*host->Observer(0), -23.375f, 5.25f, IDOf(3));
}

TEST_F(CIE140Test, StaggeredIlluminanceFieldsSpanOneSpacing) {
  struct Case {
    float spacing;
    std::int32_t count;
    float space;
  };
  for (const Case& c : {Case{40, 14, 40.0f / 14}, Case{36, 12, 3}, Case{24, 10, 2.4f}}) {
    SCOPED_TRACE(c.spacing);
    auto road = Road(c.spacing);
    ASSERT_TRUE(road->Arrangement(hvStaggeredRightWithoutCentral).ok());
    ASSERT_TRUE(road->Calculation(hvSTDHemiCylindric, true).ok());
    ASSERT_TRUE(GenerateCIE140(*road, true).ok());
    // Luminance fields over the period 2 x Spacing; illuminance,
    // semi-cylindrical and strips over one spacing.
    const std::int32_t countX = road->Road_().CountX;
    const float spaceX = road->Road_().SpaceX;
    ASSERT_EQ(Grids(), 7 + 4);  // lanes, E, CE, TI, rows, then the strips
    EXPECT_EQ(*Grid(0).CountX(), countX);
    ExpectGrid(Grid(2), {hvRectangularGrid, u"Main carriageway", c.space / 2, 7.0f / 6, 0, c.count,
                         c.space, 3, 7.0f / 3});
    ExpectGrid(Grid(3), {hvRectangularGrid, u"Main carriageway", c.space / 2, 7.0f / 6, 1.5f,
                         c.count, c.space, 3, 7.0f / 3});
    EXPECT_EQ(*Grid(4).CountX(), countX);
    EXPECT_FLOAT_EQ(*Grid(5).SpaceX(), spaceX);
    EXPECT_EQ(*Grid(7).CountX(), c.count);
    EXPECT_FLOAT_EQ(*Grid(7).SpaceX(), c.space);
    EXPECT_FLOAT_EQ(standards_test::StartOf(Grid(7)).x, c.space / 2);
    EXPECT_EQ(host->observers->Count(), countX);
  }
}

TEST_F(CIE140Test, SemiCylindricalFieldLooksBothWays) {
  for (auto unit : {hvDegrees, hvRadians}) {
    ASSERT_TRUE(settings().AngleUnit(unit).ok());
    auto road = Road();
    ASSERT_TRUE(road->Calculation_(hvSTDHemiCylindric).ok());
    ASSERT_TRUE(GenerateCIE140(*road, false).ok());
    ASSERT_EQ(Grids(), 1);
    ExpectGrid(Grid(0), {hvRectangularGrid, u"Main carriageway", 1.5f, 7.0f / 6, 1.5f, 10, 3, 3,
                         7.0f / 3});
    EXPECT_EQ(CodesOf(Grid(0)), hvHemiCylindric);
    EXPECT_EQ(FacetOf(Grid(0)), hvNormalOrientation);
    auto directions = Grid(0).Directions();
    ASSERT_TRUE(directions.ok());
    ASSERT_EQ((*directions)->Count(), 2);
    EXPECT_FLOAT_EQ(*(*directions)->At_(0), 0.0f);
    EXPECT_FLOAT_EQ(*(*directions)->At_(1), 3.1415927f);
    EXPECT_FLOAT_EQ(*(*directions)->At(1), unit == hvDegrees ? 180.0f : 3.1415927f);
  }
}

TEST_F(CIE140Test, WithoutTINoTIFieldAndNoObservers) {
  auto road = Road();
  AddUserObjects();
  ASSERT_TRUE(road->Calculation(hvSTDTI, false).ok());
  ASSERT_TRUE(GenerateCIE140(*road, false).ok());
  // Two luminance fields, the illuminance field, two lane rows.
  ASSERT_EQ(Grids(), 5);
  EXPECT_EQ(Grid(3).Type(), hvLinearGrid);
  EXPECT_EQ(host->observers->Count(), 0);
}

TEST_F(CIE140Test, TwinAndOppositeObserversFaceTheLowerLuminaires) {
  auto road = Road();
  ASSERT_TRUE(road->Arrangement(hvTwinAndOpposite).ok());
  ASSERT_TRUE(road->CentralReserve(4).ok());
  ASSERT_TRUE(road->Height(hvLateral, 12).ok());
  ASSERT_TRUE(road->Height(hvCentral, 10).ok());
  ASSERT_TRUE(GenerateCIE140(*road, false).ok());
  ExpectGlare(*host->Observer(0), -23.375f, 1.75f, IDOf(3));
  ExpectGlare(*host->Observer(9), 27 - 23.375f, 1.75f, IDOf(3));

  // A twin road faces its central luminaires only.
  ASSERT_TRUE(road->Arrangement(hvTwin).ok());
  ASSERT_TRUE(road->Height(hvCentral, 14).ok());
  ASSERT_TRUE(GenerateCIE140(*road, false).ok());
  ExpectGlare(*host->Observer(0), -34.375f, 1.75f, IDOf(3));
}

TEST_F(CIE140Test, FreeArrangementKeepsGroupsButLosesObservers) {
  auto road = Road();
  ASSERT_TRUE(road->Arrangement(hvFreeWithCentral).ok());
  ASSERT_TRUE(road->CentralReserve(4).ok());
  AddUserObjects();
  auto group = host->Group(0);
  ASSERT_TRUE(GenerateCIE140(*road, true).ok());
  ASSERT_TRUE(GenerateCIE140(*road, true).ok());
  ASSERT_EQ(host->Groups()->Count(), 1);
  EXPECT_EQ(host->Group(0), group);
  EXPECT_EQ(host->observers->Count(), 0);
  // Reserve 4, right-hand driving: 4 strips of width 5 (B = 18) at the outer
  // kerbs of the two carriageways (y = 18 and y = 0), 5 rows each.
  ASSERT_EQ(Grids(), 6 + 4);
  ExpectStrip(Grid(6), 1.5f, 18.5f, 10, 3, 5, 1);
  ExpectStrip(Grid(7), 1.5f, 13.5f, 10, 3, 5, 1);
  ExpectStrip(Grid(8), 1.5f, -4.5f, 10, 3, 5, 1);
  ExpectStrip(Grid(9), 1.5f, 0.5f, 10, 3, 5, 1);
}

}  // namespace
}  // namespace ciecen_test
