// A BS2 road calculated end to end through the calculation driver: validated,
// generated with its strips, computed, restored. The driver is given the road
// and its host as a project would hand them over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/project/calculation.h"
#include "settings_fixture.h"
#include "test_standard_support.h"

namespace standards_test {
namespace {

using namespace hv;

std::string CalculationData() { return std::string(HV_TEST_DATA) + "/calculation/"; }

// The project's side of the driver: its flag, its standard and its collections.
class RoadCalculation : public CalculationHost {
 public:
  RoadCalculation(FakeProject& host, StandardProject& road) : host_(host), road_(road) {}

  std::vector<std::string> events;

  bool Recalculate() const override { return host_.Recalculate(); }
  void ResetRecalculate(bool value) override {
    host_.ResetRecalculate(value);
    host_.grids->ResetRecalculate(value);
    host_.observers->ResetRecalculate(value);
    host_.configurations->ResetRecalculate(value);
    road_.ResetRecalculate(value);
  }
  bool IsAStandard() const override { return true; }
  Result<std::int32_t> StandardArrangement() const override { return road_.Arrangement(); }
  Status ValidateStandard() override { return road_.Validate(); }
  Status GenerateStandard(bool virtualGeneration) override {
    events.push_back(virtualGeneration ? "generate virtual" : "generate");
    return road_.Generate_(virtualGeneration);
  }
  Status RestoreStandard() override {
    events.push_back("restore");
    return road_.Restore_();
  }
  void ValidateBeforeCalculate(bool&) override { events.push_back("before calculate"); }
  void ValidateBeforeGenerate(bool&) override {}
  void ValidateAfterGenerate(bool&) override {}
  void Terminate() override { events.push_back("terminate"); }
  void Progress(std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool& cancel) override {
    cancel = cancelAtFirstProgress;
  }
  void Progress2(std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool&) override {}
  bool cancelAtFirstProgress = false;
  CalculationScene Scene() const override {
    CalculationScene scene;
    scene.Configurations = host_.configurations;
    scene.Grids = host_.grids;
    scene.Observers = host_.observers;
    return scene;
  }

 private:
  FakeProject& host_;
  StandardProject& road_;
};

class StandardCalculationTest : public hvtest::SettingsFixture {};

TEST_F(StandardCalculationTest, BS2RoadLeavesItsTwoGridsAndASurroundRatio) {
  // The road surface names its r-table by number, found in the roads folder.
  const std::string folder = CalculationData();
  ASSERT_TRUE(settings().MatrixPath(hvROADFormat, Text(std::u16string(folder.begin(), folder.end()))).ok());

  auto host = FakeProject::Road();
  auto road = NewRoad(host.get(), hvBS2Standard);
  ASSERT_TRUE(road->Arrangement(hvSingleSidedLeft).ok());
  ASSERT_TRUE(road->CountLanes(2).ok());
  ASSERT_TRUE(road->LaneWidth(3.5f).ok());
  ASSERT_TRUE(road->Spacing(30.0f).ok());
  ASSERT_TRUE(road->Height(hvLateral, 10.0f).ok());
  ASSERT_TRUE(road->Overhang(hvLateral, 1.0f).ok());
  const std::string table = folder + "isotropic.mat";
  ASSERT_TRUE(road->Slot_(0)->Filename(Text(std::u16string(table.begin(), table.end()))).ok());
  ASSERT_TRUE(road->Slot_(0)->Flux(10000.0f).ok());
  ASSERT_TRUE((*road->RoadSurface())->Number(Text(u"rtable")).ok());
  ASSERT_TRUE((*road->RoadSurface())->Qo(0.07f).ok());
  ASSERT_TRUE(road->Validate().ok());
  EXPECT_EQ(road->SR().status(), Code::NotCalculated);

  RoadCalculation calculation(*host, *road);
  ASSERT_TRUE(host->Recalculate());
  const Status calculated = Calculate(calculation);
  ASSERT_TRUE(calculated.ok()) << calculated.text();
  EXPECT_EQ(calculation.events,
            (std::vector<std::string>{"generate virtual", "restore", "terminate"}));

  // The strips are gone, the real grids carry results, the ratio is readable.
  ASSERT_EQ(host->grids->Count(), 2);
  EXPECT_EQ(host->grids->CountVirtual_(), 0);
  EXPECT_GT(*host->Grid(0)->Summary(hvIlluminance, hvAAve, 0), 0.0f);
  EXPECT_GT(*host->Grid(1)->Summary(hvLuminance, hvAAve, 0), 0.0f);
  EXPECT_GT(*host->Observer(0)->Value(hvTI, 0, 0), 0.0f);
  auto sr = road->SR();
  ASSERT_TRUE(sr.ok()) << sr.status().text();
  ASSERT_TRUE(sr->has_value());
  // Worked out from the geometry in tests/data/standards/road/bs2_surround_ratio.py.
  EXPECT_NEAR(sr->value(), 0.739769f, 2e-5f);

  // Out of date on the project's side only, then cancelled: the ratio
  // restored from the partial sums is no result.
  host->ResetRecalculate(true);
  ASSERT_FALSE(road->Recalculate());
  calculation.cancelAtFirstProgress = true;
  ASSERT_TRUE(Calculate(calculation).ok());
  EXPECT_TRUE(host->Recalculate());
  EXPECT_EQ(road->SR().status(), Code::NotCalculated);
  // Calculated again to the end, the ratio is back.
  calculation.cancelAtFirstProgress = false;
  ASSERT_TRUE(Calculate(calculation).ok());
  EXPECT_NEAR(road->SR()->value(), 0.739769f, 2e-5f);
}


// A CEN 2004 road with a hard shoulder under right-hand driving: its
// surround-ratio strips lie at the carriageway's own edges (y = 2.5 and
// 13.75), not at y = 0 and W, whose ratio (0.824435 by the same script) the
// road would give were the strips laid without the shoulder's shift.
TEST_F(StandardCalculationTest, CEN2004WithAHardShoulderTakesItsSurroundRatioAtTheCarriagewaysEdges) {
  const std::string folder = CalculationData();
  ASSERT_TRUE(settings().MatrixPath(hvROADFormat, Text(std::u16string(folder.begin(), folder.end()))).ok());
  ASSERT_EQ(settings().SRMethod(), hvSRAve);

  auto host = FakeProject::Road();
  auto road = NewRoad(host.get(), hvCEN2004Standard);
  ASSERT_TRUE(road->Driving(hvRightDriving).ok());
  ASSERT_TRUE(road->Arrangement(hvSingleSidedRight).ok());
  ASSERT_TRUE(road->Calculation(hvSTDLuminance, true).ok());
  ASSERT_TRUE(road->CountLanes(3).ok());
  ASSERT_TRUE(road->LaneWidth(3.75f).ok());
  ASSERT_TRUE(road->HasAEmergency(true).ok());
  ASSERT_TRUE(road->Emergency(2.5f).ok());
  ASSERT_TRUE(road->Spacing(40.0f).ok());
  ASSERT_TRUE(road->Height(hvLateral, 12.0f).ok());
  ASSERT_TRUE(road->Overhang(hvLateral, 1.0f).ok());
  const std::string table = folder + "isotropic.mat";
  ASSERT_TRUE(road->Slot_(0)->Filename(Text(std::u16string(table.begin(), table.end()))).ok());
  ASSERT_TRUE(road->Slot_(0)->Flux(10000.0f).ok());
  ASSERT_TRUE(road->Slot_(0)->Inclination(10.0f).ok());
  ASSERT_TRUE((*road->RoadSurface())->Number(Text(u"rtable")).ok());
  ASSERT_TRUE((*road->RoadSurface())->Qo(0.07f).ok());
  ASSERT_TRUE(road->Validate().ok());

  RoadCalculation calculation(*host, *road);
  const Status calculated = Calculate(calculation);
  ASSERT_TRUE(calculated.ok()) << calculated.text();
  EXPECT_EQ(host->grids->CountVirtual_(), 0);
  auto sr = road->SR();
  ASSERT_TRUE(sr.ok()) << sr.status().text();
  ASSERT_TRUE(sr->has_value());
  // Worked out from the geometry in tests/data/standards/road/cen2004_shoulder_surround_ratio.py.
  EXPECT_NEAR(sr->value(), 0.925478f, 2e-5f);

  // The minimum method takes the near edge's ratio alone.
  ASSERT_TRUE(settings().SRMethod(hvSRMin).ok());
  host->ResetRecalculate(true);
  ASSERT_TRUE(Calculate(calculation).ok());
  EXPECT_NEAR(road->SR()->value(), 0.659072f, 2e-5f);
}

}  // namespace
}  // namespace standards_test
