// The restore after a calculation: the surround ratio from the strips, the
// strips removed, the worst glare observers kept. The grids and observers are
// generated (BS2) or built by hand in the order the generators leave them, and
// their results are written directly.
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "settings_fixture.h"
#include "test_standard_support.h"

namespace standards_test {
namespace {

using namespace hv;

class RestoreTest : public hvtest::SettingsFixture {
 protected:
  std::shared_ptr<FakeProject> host = FakeProject::Road();

  // A grid whose two points carry the given illuminance in configuration 0.
  std::shared_ptr<Grid> AddGrid(float illuminance, bool strip) {
    auto grid = *host->grids->Add();
    grid->Virtual_(strip);
    EXPECT_TRUE(grid->Type(hvLinearGrid).ok());
    EXPECT_TRUE(grid->Calculation(hvIlluminance, true).ok());
    EXPECT_TRUE(grid->CountX(2).ok());
    EXPECT_TRUE(grid->SpaceX(1.0f).ok());
    SetIlluminance(*grid, illuminance);
    return grid;
  }

  static void SetIlluminance(Grid& grid, float value) {
    const std::int32_t points = *grid.Count();
    EXPECT_TRUE(grid.ResetResult_(0).ok());
    for (std::int32_t i = 0; i < points; ++i)
      EXPECT_TRUE(grid.IncreaseResult_(value, hvIlluminance, 0, i).ok());
  }

  // Observers with these threshold increments, in order.
  void AddObservers(const std::vector<float>& tis) {
    for (float ti : tis) {
      auto observer = *host->observers->Add();
      EXPECT_TRUE(observer->Calculation(hvTI | hvVLForTI, true).ok());
      EXPECT_TRUE(observer->SetResult_(ti, hvTI, 0, 0).ok());
    }
  }

  std::vector<float> RemainingTI() const {
    std::vector<float> tis;
    for (std::int32_t i = 0; i < host->observers->Count(); ++i)
      tis.push_back(*host->Observer(i)->Value(hvTI, 0, 0));
    return tis;
  }
};

TEST_F(RestoreTest, BS2TakesTheSmallestRatioAndDropsTheStrips) {
  auto road = NewRoad(host.get(), hvBS2Standard);
  ASSERT_TRUE(road->Arrangement(hvSingleSidedLeft).ok());
  ASSERT_TRUE(road->RoadWidth(7.0f).ok());
  ASSERT_TRUE(road->Spacing(30.0f).ok());
  ASSERT_TRUE(road->Height(hvLateral, 10.0f).ok());
  ASSERT_TRUE(road->Generate_(true).ok());
  ASSERT_EQ(host->grids->Count(), 6);
  // Far kerb: 8 outside, 20 inside; near kerb: 6 outside, 24 inside.
  const float averages[] = {8, 20, 6, 24};
  for (int b = 0; b < 4; ++b) SetIlluminance(*host->Grid(2 + b), averages[b]);
  auto main = host->Grid(0);
  auto lane = host->Grid(1);

  ASSERT_TRUE(road->Restore_().ok());
  EXPECT_FLOAT_EQ(road->SR_(), 0.25f);
  ASSERT_EQ(host->grids->Count(), 2);
  EXPECT_EQ(host->Grid(0), main);
  EXPECT_EQ(host->Grid(1), lane);
  EXPECT_EQ(host->observers->Count(), 1);
  road->ResetRecalculate(false);
  EXPECT_FLOAT_EQ(road->SR()->value(), 0.25f);

  // After a generation without strips the restore cannot find them.
  road->SR_(0.5f);
  ASSERT_TRUE(road->Generate_(false).ok());
  EXPECT_EQ(road->Restore_(), Code::E_FAIL);
  EXPECT_FLOAT_EQ(road->SR_(), 0.5f);
  EXPECT_EQ(host->grids->Count(), 2);
}

TEST_F(RestoreTest, BS2WithoutAnyInsideLightKeepsTheLargestFloat) {
  auto road = NewRoad(host.get(), hvBS2Standard);
  AddGrid(10, false);
  AddGrid(10, false);
  AddGrid(5, true);
  AddGrid(0, true);
  ASSERT_TRUE(road->Restore_().ok());
  EXPECT_EQ(road->SR_(), FLT_MAX);
  EXPECT_EQ(host->grids->Count(), 2);
}

TEST_F(RestoreTest, CIE140CombinesTheStripsBySetting) {
  for (hvSRMethod method : {hvSRAve, hvSRMin}) {
    SCOPED_TRACE(method);
    host = FakeProject::Road();
    ASSERT_TRUE(settings().SRMethod(method).ok());
    auto road = NewRoad(host.get(), hvCIE140Standard);
    AddGrid(15, false);
    AddGrid(12, false);
    for (float average : {8.0f, 20.0f, 6.0f, 24.0f}) AddGrid(average, true);
    AddObservers({0.5f, 0.9f, 0.7f});
    ASSERT_TRUE(road->Restore_().ok());
    EXPECT_FLOAT_EQ(road->SR_(), method == hvSRAve ? 14.0f / 44.0f : 0.25f);
    EXPECT_EQ(host->grids->Count(), 2);
    EXPECT_EQ(RemainingTI(), std::vector<float>{0.9f});
  }
}

TEST_F(RestoreTest, CIE30_2CountsItsRealGrids) {
  // Two lanes, one direction: the carriageway and two lane rows, then 2 strips.
  auto road = NewRoad(host.get(), hvCIE30_2Standard);
  ASSERT_TRUE(road->CountLanes(2).ok());
  for (int i = 0; i < 3; ++i) AddGrid(20, false);
  AddGrid(5, true);
  AddGrid(0, true);
  ASSERT_TRUE(road->Restore_().ok());
  EXPECT_FLOAT_EQ(road->SR_(), -1.0f);
  EXPECT_EQ(host->grids->Count(), 3);
  road->ResetRecalculate(false);
  ASSERT_TRUE(road->SR().ok());
  EXPECT_FALSE(road->SR()->has_value());

  // Two directions add a second carriageway; 3 strips are no generation's.
  host = FakeProject::Road();
  auto two = NewRoad(host.get(), hvCIE30_2Standard);
  ASSERT_TRUE(two->CountLanes(2).ok());
  ASSERT_TRUE(two->DrivingDirections(hvTwoDirections).ok());
  for (int i = 0; i < 4; ++i) AddGrid(20, false);
  for (float average : {4.0f, 10.0f, 3.0f}) AddGrid(average, true);
  EXPECT_EQ(two->Restore_(), Code::E_FAIL);
  EXPECT_EQ(host->grids->Count(), 7);
  AddGrid(12, true);
  ASSERT_TRUE(two->Restore_().ok());
  EXPECT_FLOAT_EQ(two->SR_(), 0.25f);  // min(4 / 10, 3 / 12)
  EXPECT_EQ(host->grids->Count(), 4);
}

TEST_F(RestoreTest, CENKeepsTheWorstOfManyObservers) {
  ASSERT_TRUE(settings().SRMethod(hvSRAve).ok());  // CEN always takes the smallest
  auto road = NewRoad(host.get(), hvCENStandard);
  AddGrid(15, false);
  for (float average : {8.0f, 20.0f, 6.0f, 24.0f}) AddGrid(average, true);
  std::vector<float> tis;
  for (int i = 0; i < 40; ++i) tis.push_back(i == 17 ? 9.5f : 0.1f * static_cast<float>(i % 7));
  AddObservers(tis);
  auto worst = host->Observer(17);
  ASSERT_TRUE(road->Restore_().ok());
  EXPECT_FLOAT_EQ(road->SR_(), 0.25f);
  ASSERT_EQ(host->observers->Count(), 1);
  EXPECT_EQ(host->Observer(0), worst);
}

TEST_F(RestoreTest, CEN2004KeepsOneObserverPerCarriagewayAndShoulder) {
  auto road = NewRoad(host.get(), hvCEN2004Standard);
  ASSERT_TRUE(road->Arrangement(hvSingleSidedLeft).ok());
  ASSERT_TRUE(road->CountLanes(2).ok());
  ASSERT_TRUE(road->Spacing(30.0f).ok());  // 10 points along the road
  ASSERT_EQ(road->Road_().CountX, 10);
  ASSERT_TRUE(road->HasAEmergency(true).ok());
  AddGrid(15, false);
  std::vector<float> tis(50, 1.0f);
  tis[7] = 6.0f;   // worst of the carriageway (observers 0 to 19)
  tis[31] = 4.0f;  // worst of the hard shoulder (20 to 49)
  tis[45] = 3.0f;
  AddObservers(tis);
  auto lane = host->Observer(7);
  auto shoulder = host->Observer(31);
  ASSERT_TRUE(road->Restore_().ok());
  ASSERT_EQ(host->observers->Count(), 2);
  EXPECT_EQ(host->Observer(0), lane);
  EXPECT_EQ(host->Observer(1), shoulder);
  // No strips: no surround ratio.
  EXPECT_FLOAT_EQ(road->SR_(), -1.0f);
}

TEST_F(RestoreTest, CEN2004WithoutShoulderOrWithoutTI) {
  auto road = NewRoad(host.get(), hvCEN2004Standard);
  ASSERT_TRUE(road->Arrangement(hvSingleSidedLeft).ok());
  ASSERT_TRUE(road->CountLanes(1).ok());
  ASSERT_TRUE(road->Spacing(30.0f).ok());
  std::vector<float> tis(14, 1.0f);
  tis[12] = 2.0f;  // beyond the carriageway's 10: left alone without a shoulder
  tis[3] = 5.0f;
  AddObservers(tis);
  ASSERT_TRUE(road->Restore_().ok());
  EXPECT_EQ(RemainingTI(), (std::vector<float>{5, 1, 1, 2, 1}));
  // Without TI no observer is touched.
  ASSERT_TRUE(road->Calculation(hvSTDTI, false).ok());
  ASSERT_TRUE(road->Restore_().ok());
  EXPECT_EQ(host->observers->Count(), 5);
}

TEST_F(RestoreTest, OtherStandardsAndFailures) {
  AddGrid(10, false);
  AddGrid(3, true);
  AddGrid(6, true);
  for (hvStandardType type : {hvBS3Standard, hvBS10Standard}) {
    auto road = NewRoad(host.get(), type);
    road->SR_(0.7f);
    ASSERT_TRUE(road->Restore_().ok());
    EXPECT_FLOAT_EQ(road->SR_(), 0.7f);
    EXPECT_EQ(host->grids->Count(), 3);
  }
  auto undefined = NewRoad(host.get(), hvUndefinedStandard);
  EXPECT_EQ(undefined->Restore_(), Code::StandardUndefined);
  EXPECT_EQ(undefined->Restore_().text(), "The standard is undefined");
  // An observer that does not compute TI makes the search fail; the strips are gone by then.
  auto cen = NewRoad(host.get(), hvCENStandard);
  ASSERT_TRUE(host->observers->Add().ok());
  EXPECT_EQ(cen->Restore_(), Code::DataNotComputed);
  EXPECT_EQ(host->grids->Count(), 1);
  EXPECT_FLOAT_EQ(cen->SR_(), 0.5f);
}

}  // namespace
}  // namespace standards_test
