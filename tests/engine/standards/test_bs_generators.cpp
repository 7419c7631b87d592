// The BS2, BS3 and BS10 generators on roads whose grids, luminaire rows and
// observers were worked out by hand from the rules of each standard.
#include <gtest/gtest.h>

#include <string>

#include "settings_fixture.h"
#include "test_standard_support.h"

namespace standards_test {
namespace {

using namespace hv;

struct GridShape {
  hvGridType type;
  float x, y;
  std::int32_t countX;
  float spaceX;
  std::int32_t countY;
  float spaceY;
};

void ExpectGrid(const Grid& grid, const GridShape& s) {
  EXPECT_EQ(grid.Type(), s.type);
  ExpectPoint(StartOf(grid), s.x, s.y, 0);
  EXPECT_EQ(*grid.CountX(), s.countX);
  EXPECT_FLOAT_EQ(*grid.SpaceX(), s.spaceX);
  EXPECT_EQ(*grid.CountY(), s.countY);
  if (s.type == hvRectangularGrid) {
    EXPECT_FLOAT_EQ(*grid.SpaceY(), s.spaceY);
  }
  EXPECT_EQ((*grid.Facet())->Code(), hvZPositive);
}

// A luminance grid looks from (x, y, 1.5) in the global system at the road's surface.
void ExpectLuminanceView(const Grid& grid, float x, float y, const Text& rTable) {
  EXPECT_TRUE(*grid.Calculation(hvLuminance));
  float ox, oy, oz;
  (*grid.Observer())->GetPosition(hvGlobalSystem, ox, oy, oz);
  EXPECT_FLOAT_EQ(ox, x);
  EXPECT_FLOAT_EQ(oy, y);
  EXPECT_FLOAT_EQ(oz, 1.5f);
  EXPECT_EQ((*grid.RoadSurface())->StoredNumber_(), rTable);
}

struct RowShape {
  float x0, y, z;
  std::int32_t count;
  float spacing, setBack;
  float flux;     // tells which of the road's luminaires was copied
  float azimuth;  // degrees
};

void ExpectRow(const GroupLuminaires& group, const RowShape& s) {
  EXPECT_EQ(group.Type(), hvLinearGroup);
  ExpectPoint(StartOf(group), s.x0, s.y, s.z);
  EXPECT_EQ(*group.CountX(), s.count);
  EXPECT_FLOAT_EQ(*group.SpaceX(), s.spacing);
  EXPECT_FLOAT_EQ(*group.SetBack(), s.setBack);
  auto fixture = *group.Fixture();
  EXPECT_FLOAT_EQ(fixture->Flux(), s.flux);
  EXPECT_FLOAT_EQ(fixture->Azimuth(), s.azimuth);
}

void ExpectGlareObserver(const FullObserver& observer, float x, float y, std::int32_t reference) {
  ExpectPoint((*observer.GetPoint())->Position(), x, y, 1.5f);
  EXPECT_TRUE(observer.Calculation(hvVLForTI | hvTI));
  EXPECT_EQ(*observer.IDOfReferenceGridForTI(), reference);
  EXPECT_FLOAT_EQ(*observer.Direction(0), 0.0f);
}

class BSGeneratorTest : public hvtest::SettingsFixture {
 protected:
  std::shared_ptr<FakeProject> host = FakeProject::Road();

  // Each slot's luminaire gets its own flux so that the rows show which was copied.
  std::shared_ptr<StandardProject> Road(hvStandardType type, hvArrangement arrangement) {
    auto road = NewRoad(host.get(), type);
    EXPECT_TRUE(road->Arrangement(arrangement).ok());
    for (int slot = 0; slot < 4; ++slot)
      EXPECT_TRUE(road->Slot_(slot)->Flux(1000.0f + 100.0f * static_cast<float>(slot)).ok());
    if (road->RoadSurface().ok()) MakeValid(**road->RoadSurface());
    return road;
  }
};

// --- BS2 -----------------------------------------------------------------------------------------

TEST_F(BSGeneratorTest, BS2SingleSidedLeft) {
  auto road = Road(hvBS2Standard, hvSingleSidedLeft);
  ASSERT_TRUE(road->CountLanes(2).ok());
  ASSERT_TRUE(road->LaneWidth(3.5f).ok());
  ASSERT_TRUE(road->Spacing(30.0f).ok());
  ASSERT_TRUE(road->Height(hvLateral, 10.0f).ok());
  ASSERT_TRUE(road->Overhang(hvLateral, 1.0f).ok());
  ASSERT_TRUE(road->Generate_(false).ok());

  // W 7, N 10 and dx 3 along one spacing.
  ASSERT_EQ(host->grids->Count(), 2);
  auto main = host->Grid(0);
  ExpectGrid(*main, {hvRectangularGrid, 0, 0.35f, 10, 3, 10, 0.7f});
  EXPECT_TRUE(*main->Calculation(hvIlluminance));
  ExpectLuminanceView(*main, -60, 5.25f, Text(u"R3"));
  auto lane = host->Grid(1);
  ExpectGrid(*lane, {hvLinearGrid, 0, 5.25f, 10, 3, 1, 0});
  EXPECT_FALSE(*lane->Calculation(hvIlluminance));
  ExpectLuminanceView(*lane, -60, 5.25f, Text(u"R3"));
  EXPECT_EQ(lane->Description(), Text(u"Observer lane"));

  // One reversed row of 7 at the far kerb, from -30 to 150.
  ASSERT_EQ(host->Groups()->Count(), 1);
  ExpectRow(*host->Group(0), {-30, 6, 10, 7, 30, -1, 1000, 180});

  ASSERT_EQ(host->observers->Count(), 1);
  ExpectGlareObserver(*host->Observer(0), -23.375f, 5.25f, main->ID());
}

TEST_F(BSGeneratorTest, BS2StripsOfTheSurroundRatio) {
  auto road = Road(hvBS2Standard, hvSingleSidedLeft);
  ASSERT_TRUE(road->RoadWidth(7.0f).ok());
  ASSERT_TRUE(road->Spacing(30.0f).ok());
  ASSERT_TRUE(road->Height(hvLateral, 10.0f).ok());
  ASSERT_TRUE(road->Generate_(true).ok());
  // Strips 3.5 wide (half the road, under 5) in 4 rows of 0.875: outside and
  // inside the far kerb, then outside and inside the near kerb.
  ASSERT_EQ(host->grids->Count(), 6);
  EXPECT_EQ(host->grids->CountVirtual_(), 4);
  const float firstRows[] = {7.4375f, 3.9375f, -3.0625f, 0.4375f};
  for (int b = 0; b < 4; ++b) {
    SCOPED_TRACE(b);
    auto strip = host->Grid(2 + b);
    EXPECT_TRUE(strip->Virtual_());
    EXPECT_EQ(strip->Description(), Text(u"Virtual grid for SR"));
    EXPECT_TRUE(*strip->Calculation(hvIlluminance));
    EXPECT_FALSE(*strip->Calculation(hvLuminance));
    ExpectGrid(*strip, {hvRectangularGrid, 1.5f, firstRows[b], 10, 3, 4, 0.875f});
  }
  EXPECT_FALSE(host->Grid(0)->Virtual_());
  EXPECT_FALSE(host->Grid(1)->Virtual_());
}

TEST_F(BSGeneratorTest, BS2LongerSpacings) {
  auto road = Road(hvBS2Standard, hvOppositeWithoutCentral);
  ASSERT_TRUE(road->RoadWidth(8.0f).ok());
  ASSERT_TRUE(road->Spacing(52.0f).ok());
  ASSERT_TRUE(road->Generate_(true).ok());
  ExpectGrid(*host->Grid(0), {hvRectangularGrid, 0, 0.4f, 11, 52.0f / 11.0f, 10, 0.8f});
  // Opposite: the two strips of the far kerb only.
  EXPECT_EQ(host->grids->Count(), 4);
  ASSERT_TRUE(road->Spacing(60.0f).ok());
  ASSERT_TRUE(road->Generate_(false).ok());
  EXPECT_EQ(*host->Grid(1)->CountX(), 12);
  EXPECT_FLOAT_EQ(*host->Grid(1)->SpaceX(), 5.0f);
}

TEST_F(BSGeneratorTest, BS2OppositeDoubled) {
  auto road = Road(hvBS2Standard, hvOppositeWithoutCentral);
  ASSERT_TRUE(road->RoadWidth(10.0f).ok());
  ASSERT_TRUE(road->Spacing(36.0f).ok());
  ASSERT_TRUE(road->Height(hvLateral, 8.0f).ok());
  ASSERT_TRUE(road->Overhang(hvLateral, 2.0f).ok());
  ASSERT_TRUE(road->Pole(hvLateral, 0.5f).ok());
  ASSERT_TRUE(road->Doubled(hvLateral, true).ok());
  ASSERT_TRUE(road->Generate_(false).ok());
  // Rows from -36 with 5 luminaires (-36 .. 108); near side 0, far side reversed;
  // the second luminaire (slot 2) in rows 2 and 3.
  ASSERT_EQ(host->Groups()->Count(), 4);
  ExpectRow(*host->Group(0), {-36, 2, 8, 5, 36, -1.5f, 1000, 0});
  ExpectRow(*host->Group(1), {-36, 8, 8, 5, 36, -1.5f, 1000, 180});
  ExpectRow(*host->Group(2), {-36, 2, 8, 5, 36, -1.5f, 1200, 0});
  ExpectRow(*host->Group(3), {-36, 8, 8, 5, 36, -1.5f, 1200, 180});
}

TEST_F(BSGeneratorTest, BS2StaggeredLeft) {
  auto road = Road(hvBS2Standard, hvStaggeredLeftWithoutCentral);
  ASSERT_TRUE(road->RoadWidth(7.0f).ok());
  ASSERT_TRUE(road->Spacing(20.0f).ok());
  ASSERT_TRUE(road->Height(hvLateral, 10.0f).ok());
  ASSERT_TRUE(road->Overhang(hvLateral, 1.0f).ok());
  ASSERT_TRUE(road->Generate_(true).ok());
  // L = 40: 10 points of 4; the near row starts from 20 (stepped back to -20),
  // the far row from 0 (stepped back to -40), luminaires every 40.
  ExpectGrid(*host->Grid(0), {hvRectangularGrid, 0, 0.35f, 10, 4, 10, 0.7f});
  EXPECT_EQ(host->grids->Count(), 6);
  ASSERT_EQ(host->Groups()->Count(), 2);
  ExpectRow(*host->Group(0), {-20, 1, 10, 5, 40, -1, 1000, 0});
  ExpectRow(*host->Group(1), {-40, 6, 10, 6, 40, -1, 1000, 180});
  // A second observer half a period further: 20 - 8.5 x 2.75.
  ASSERT_EQ(host->observers->Count(), 2);
  const std::int32_t main = host->Grid(0)->ID();
  ExpectGlareObserver(*host->Observer(0), -23.375f, 5.25f, main);
  ExpectGlareObserver(*host->Observer(1), -3.375f, 5.25f, main);
}

TEST_F(BSGeneratorTest, BS2StaggeredRightShiftsTheFarRow) {
  auto road = Road(hvBS2Standard, hvStaggeredRightWithoutCentral);
  ASSERT_TRUE(road->RoadWidth(7.0f).ok());
  ASSERT_TRUE(road->Spacing(20.0f).ok());
  ASSERT_TRUE(road->Height(hvLateral, 10.0f).ok());
  ASSERT_TRUE(road->Generate_(false).ok());
  ExpectRow(*host->Group(0), {-40, 0, 10, 6, 40, 0, 1000, 0});
  ExpectRow(*host->Group(1), {-20, 7, 10, 5, 40, 0, 1000, 180});
}

TEST_F(BSGeneratorTest, BS2Twin) {
  auto road = Road(hvBS2Standard, hvTwin);
  ASSERT_TRUE(road->RoadWidth(7.0f).ok());
  ASSERT_TRUE(road->CentralReserve(4.0f).ok());
  ASSERT_TRUE(road->Spacing(30.0f).ok());
  ASSERT_TRUE(road->Height(hvCentral, 12.0f).ok());
  ASSERT_TRUE(road->Overhang(hvCentral, 1.0f).ok());
  ASSERT_TRUE(road->Pole(hvCentral, 0.5f).ok());
  ASSERT_TRUE(road->Doubled(hvCentral, true).ok());
  ASSERT_TRUE(road->Generate_(true).ok());
  // B = 2 x 7 + 4 = 18: strips of min(9, 5) = 5 in 5 rows of 1, at the far kerb.
  ASSERT_EQ(host->grids->Count(), 4);
  ExpectGrid(*host->Grid(2), {hvRectangularGrid, 1.5f, 7.5f, 10, 3, 5, 1});
  ExpectGrid(*host->Grid(3), {hvRectangularGrid, 1.5f, 2.5f, 10, 3, 5, 1});
  // Central rows from -60 (7 luminaires up to 120, the first beyond 144 is 150:
  // -60 .. 150 makes 8), reserve side reversed, slots 1 and 3.
  ASSERT_EQ(host->Groups()->Count(), 4);
  ExpectRow(*host->Group(0), {-60, -5, 12, 8, 30, -0.5f, 1100, 180});
  ExpectRow(*host->Group(1), {-60, 1, 12, 8, 30, -0.5f, 1100, 0});
  ExpectRow(*host->Group(2), {-60, -5, 12, 8, 30, -0.5f, 1300, 180});
  ExpectRow(*host->Group(3), {-60, 1, 12, 8, 30, -0.5f, 1300, 0});
  ExpectGlareObserver(*host->Observer(0), -28.875f, 5.25f, host->Grid(0)->ID());
  // A wide reserve: the strips take the road width alone.
  ASSERT_TRUE(road->CentralReserve(12.0f).ok());
  ASSERT_TRUE(road->Generate_(true).ok());
  ExpectGrid(*host->Grid(2), {hvRectangularGrid, 1.5f, 7.4375f, 10, 3, 4, 0.875f});
}

// --- BS3 -----------------------------------------------------------------------------------------

TEST_F(BSGeneratorTest, BS3Opposite) {
  ASSERT_TRUE(host->observers->Add().ok());  // left by another standard
  auto road = Road(hvBS3Standard, hvOppositeWithoutCentral);
  ASSERT_TRUE(road->RoadWidth(6.0f).ok());
  ASSERT_TRUE(road->Spacing(30.0f).ok());
  ASSERT_TRUE(road->CountLuminairesBefore(2).ok());
  ASSERT_TRUE(road->Height(hvLateral, 8.0f).ok());
  ASSERT_TRUE(road->Overhang(hvLateral, 1.0f).ok());
  ASSERT_TRUE(road->Generate_(true).ok());
  // 11 x 7 points spaced 3 and 1 from the origin, illuminance only.
  ASSERT_EQ(host->grids->Count(), 1);
  auto area = host->Grid(0);
  ExpectGrid(*area, {hvRectangularGrid, 0, 0, 11, 3, 7, 1});
  EXPECT_EQ(area->Description(), Text(u"Aera to be illuminated"));
  EXPECT_EQ(area->Calculation_(), hvIlluminance);
  EXPECT_FALSE(area->Virtual_());
  // Two rows of 6 from -60: 2 luminaires before the field, 2 bounding it, 2 after.
  ASSERT_EQ(host->Groups()->Count(), 2);
  ExpectRow(*host->Group(0), {-60, 1, 8, 6, 30, -1, 1000, 0});
  ExpectRow(*host->Group(1), {-60, 5, 8, 6, 30, -1, 1000, 180});
  EXPECT_EQ(host->observers->Count(), 0);
}

TEST_F(BSGeneratorTest, BS3NarrowRoadAndStaggeredRows) {
  auto road = Road(hvBS3Standard, hvStaggeredLeftWithoutCentral);
  ASSERT_TRUE(road->RoadWidth(5.5f).ok());
  ASSERT_TRUE(road->Spacing(25.0f).ok());
  ASSERT_TRUE(road->CountLuminairesBefore(1).ok());
  ASSERT_TRUE(road->Doubled(hvLateral, true).ok());
  ASSERT_TRUE(road->Generate_(false).ok());
  // 5.5 rounds up to 6: 7 rows across spaced 5.5 / 6; along the road S / 10.
  ExpectGrid(*host->Grid(0), {hvRectangularGrid, 0, 0, 11, 2.5f, 7, 5.5f / 6.0f});
  // L = 50: the shifted near rows from -25, the far rows from -50, 4 luminaires each.
  ASSERT_EQ(host->Groups()->Count(), 4);
  ExpectRow(*host->Group(0), {-25, 0, 0, 4, 50, 0, 1000, 0});
  ExpectRow(*host->Group(1), {-50, 5.5f, 0, 4, 50, 0, 1000, 180});
  ExpectRow(*host->Group(2), {-25, 0, 0, 4, 50, 0, 1200, 0});
  ExpectRow(*host->Group(3), {-50, 5.5f, 0, 4, 50, 0, 1200, 180});
}

TEST_F(BSGeneratorTest, BS3WithoutLuminairesBefore) {
  auto road = Road(hvBS3Standard, hvStaggeredRightWithoutCentral);
  ASSERT_TRUE(road->RoadWidth(6.0f).ok());
  ASSERT_TRUE(road->Spacing(25.0f).ok());
  ASSERT_TRUE(road->CountLuminairesBefore(0).ok());
  ASSERT_TRUE(road->Generate_(false).ok());
  ExpectRow(*host->Group(0), {0, 0, 0, 2, 50, 0, 1000, 0});
  ExpectRow(*host->Group(1), {25, 6, 0, 2, 50, 0, 1000, 180});

  ASSERT_TRUE(road->Arrangement(hvSingleSidedRight).ok());
  ASSERT_TRUE(road->Overhang(hvLateral, 0.5f).ok());
  ASSERT_TRUE(road->Height(hvLateral, 6.0f).ok());
  ASSERT_TRUE(road->Generate_(false).ok());
  ASSERT_EQ(host->Groups()->Count(), 1);
  ExpectRow(*host->Group(0), {0, 0.5f, 6, 2, 25, -0.5f, 1000, 0});
}

// --- BS10 ----------------------------------------------------------------------------------------

TEST_F(BSGeneratorTest, BS10TwinOnThreeLanes) {
  auto road = Road(hvBS10Standard, hvTwin);
  ASSERT_TRUE(road->CountLanes(3).ok());
  ASSERT_TRUE(road->LaneWidth(3.65f).ok());
  ASSERT_TRUE(road->Emergency(3.3f).ok());
  ASSERT_TRUE(road->CentralReserve(4.0f).ok());
  ASSERT_TRUE(road->Spacing(40.0f).ok());
  ASSERT_TRUE(road->Height(hvCentral, 12.0f).ok());
  ASSERT_TRUE(road->Overhang(hvCentral, 2.0f).ok());
  ASSERT_TRUE(road->Doubled(hvCentral, true).ok());
  ASSERT_TRUE(road->Generate_(true).ok());  // no strips for BS10

  // W = 10.95: the carriageway, one row per lane from the far lane in, the hard
  // shoulder and its row.
  ASSERT_EQ(host->grids->Count(), 6);
  EXPECT_EQ(host->grids->CountVirtual_(), 0);
  const Text rTable(u"R3");
  auto main = host->Grid(0);
  ExpectGrid(*main, {hvRectangularGrid, 0, 0.365f, 10, 4, 15, 0.73f});
  EXPECT_TRUE(*main->Calculation(hvIlluminance));
  ExpectLuminanceView(*main, -60, 8.2125f, rTable);
  const float laneRows[] = {9.125f, 5.475f, 1.825f};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    auto row = host->Grid(i);
    ExpectGrid(*row, {hvLinearGrid, 0, laneRows[i - 1], 10, 4, 1, 0});
    EXPECT_FALSE(*row->Calculation(hvIlluminance));
    ExpectLuminanceView(*row, -60, laneRows[i - 1], rTable);
    EXPECT_EQ(row->Description(), Text(u"Longitudinal uniformity"));
  }
  auto shoulder = host->Grid(4);
  ExpectGrid(*shoulder, {hvRectangularGrid, 0, 11.28f, 10, 4, 5, 0.66f});
  EXPECT_TRUE(*shoulder->Calculation(hvIlluminance));
  ExpectLuminanceView(*shoulder, -60, 8.2125f, rTable);
  EXPECT_EQ(shoulder->Description(), Text(u"Hard shoulder"));
  auto shoulderRow = host->Grid(5);
  ExpectGrid(*shoulderRow, {hvLinearGrid, 0, 12.6f, 10, 4, 1, 0});
  ExpectLuminanceView(*shoulderRow, -60, 12.6f, rTable);
  EXPECT_EQ(shoulderRow->Description(), Text(u"Uniformity on hard shoulder"));
  ASSERT_EQ(host->namings.size(), 6u);
  for (std::int32_t i = 0; i < 6; ++i) EXPECT_EQ(host->namings[i].first, i);

  // Four rows from -40 with 6 luminaires (to 160, the first beyond 144).
  ASSERT_EQ(host->Groups()->Count(), 4);
  ExpectRow(*host->Group(0), {-40, -6, 12, 6, 40, -2, 1100, 180});
  ExpectRow(*host->Group(1), {-40, 2, 12, 6, 40, -2, 1100, 0});
  ExpectRow(*host->Group(2), {-40, -6, 12, 6, 40, -2, 1300, 180});
  ExpectRow(*host->Group(3), {-40, 2, 12, 6, 40, -2, 1300, 0});
  ASSERT_EQ(host->observers->Count(), 1);
  ExpectGlareObserver(*host->Observer(0), -28.875f, 8.2125f, main->ID());
}

TEST_F(BSGeneratorTest, BS10OppositeWithCentral) {
  auto road = Road(hvBS10Standard, hvOppositeWithCentral);
  ASSERT_TRUE(road->CountLanes(2).ok());
  ASSERT_TRUE(road->LaneWidth(3.5f).ok());
  ASSERT_TRUE(road->Emergency(2.5f).ok());
  ASSERT_TRUE(road->CentralReserve(3.0f).ok());
  ASSERT_TRUE(road->Spacing(30.0f).ok());
  ASSERT_TRUE(road->Height(hvLateral, 10.0f).ok());
  ASSERT_TRUE(road->Overhang(hvLateral, 1.0f).ok());
  ASSERT_TRUE(road->Generate_(false).ok());
  EXPECT_EQ(host->grids->Count(), 5);
  // The outer kerbs of both carriageways beyond their hard shoulders:
  // 1 - 3 - 7 - 2.5 = -11.5 facing +y and 7 + 2.5 - 1 = 8.5 reversed.
  ASSERT_EQ(host->Groups()->Count(), 2);
  ExpectRow(*host->Group(0), {-30, -11.5f, 10, 7, 30, -1, 1000, 0});
  ExpectRow(*host->Group(1), {-30, 8.5f, 10, 7, 30, -1, 1000, 180});
  ExpectGlareObserver(*host->Observer(0), -23.375f, 5.25f, host->Grid(0)->ID());
}

TEST_F(BSGeneratorTest, BS10GridCountFollowsTheLanes) {
  auto road = Road(hvBS10Standard, hvTwin);
  ASSERT_TRUE(road->LaneWidth(3.5f).ok());
  ASSERT_TRUE(road->Emergency(3.0f).ok());
  ASSERT_TRUE(road->Spacing(30.0f).ok());
  ASSERT_TRUE(road->CountLanes(1).ok());
  ASSERT_TRUE(road->Generate_(false).ok());
  EXPECT_EQ(host->grids->Count(), 4);
  ASSERT_TRUE(road->CountLanes(8).ok());
  ASSERT_TRUE(road->Generate_(false).ok());
  EXPECT_EQ(host->grids->Count(), 11);
  EXPECT_EQ(*host->Grid(0)->CountY(), 40);
}

}  // namespace
}  // namespace standards_test
