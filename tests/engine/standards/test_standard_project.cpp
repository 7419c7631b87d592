// The standard road object: defaults, the type and its side effects, the
// refusals by type, arrangement and group position, the automatic point count,
// the calculation options, change reporting and the surround-ratio read-back.
#include <gtest/gtest.h>

#include <cmath>

#include "settings_fixture.h"
#include "test_standard_support.h"

namespace standards_test {
namespace {

using namespace hv;

class StandardRoadTest : public hvtest::SettingsFixture {
 protected:
  std::shared_ptr<FakeProject> host = FakeProject::Road();
};

TEST_F(StandardRoadTest, NewRoadHasItsDefaults) {
  ASSERT_TRUE(settings().CountLuminairesBefore(3).ok());
  auto road = StandardProject::Create();
  ASSERT_TRUE(road);
  const StandardRoad& r = road->Road_();
  EXPECT_EQ(road->Type(), hvUndefinedStandard);
  EXPECT_EQ(road->Arrangement(), hvUndefined);
  EXPECT_EQ(road->Driving(), hvLeftDriving);
  EXPECT_EQ(r.DrivingDirections, hvOneDirection);
  EXPECT_EQ(r.Calculation, 1154);
  EXPECT_EQ(r.Mode, hvModeB);
  EXPECT_FLOAT_EQ(r.ILEMF, 1.0f);
  EXPECT_EQ(r.PointsPerLane, hvFive);
  EXPECT_TRUE(road->AutoApply());
  EXPECT_EQ(r.CountLuminairesBefore, 3);
  EXPECT_FALSE(road->Changed());
  EXPECT_FALSE(road->Recalculate());
  EXPECT_FALSE(road->HasParent_());
  EXPECT_FALSE(road->RoadSurface().ok());
  // Four luminaires with their own defaults, each with the road as parent.
  for (int slot = 0; slot < 4; ++slot) {
    ASSERT_TRUE(road->Slot_(slot));
    EXPECT_EQ(road->Slot_(slot)->ParentObject(), road.get());
    EXPECT_EQ(road->Slot_(slot)->Format(), hvMATFormat);
    EXPECT_FLOAT_EQ(road->Slot_(slot)->MF(), 1.0f);
  }
  // DXOfObserver belongs to CIE 30.2 only.
  EXPECT_EQ(road->DXOfObserver().status(), Code::NotApplicableOnStandard);
  ASSERT_TRUE(road->Type(hvCIE30_2Standard).ok());
  EXPECT_FLOAT_EQ(*road->DXOfObserver(), -60.0f);
  EXPECT_EQ(*road->DrivingDirections(), hvOneDirection);
}

TEST_F(StandardRoadTest, TypeShapesTheRoadAndTheProject) {
  ASSERT_TRUE(settings().DrivingByDefault(hvRightDriving).ok());
  auto road = NewRoad(host.get(), hvUndefinedStandard);
  ASSERT_TRUE(road->Type(hvBS3Standard).ok());
  EXPECT_EQ(road->Road_().CountLanes, 1);
  EXPECT_EQ(road->CountLanes().status(), Code::NotApplicableOnStandard);
  EXPECT_EQ(road->CountLanes().status().text(), "Not applicable on this standard");
  EXPECT_EQ(road->Driving(), hvLeftDriving);
  EXPECT_FALSE(road->RoadSurface().ok());
  EXPECT_EQ(host->averages, std::vector<hvAverageMethod>{hvWeightedAverage});
  EXPECT_EQ(host->interpolations, std::vector<hvInterpolationMethod>{hvLinearInterpolation});

  ASSERT_TRUE(road->Type(hvCENStandard).ok());
  ASSERT_TRUE(road->RoadSurface().ok());
  EXPECT_EQ((*road->RoadSurface())->ParentObject(), road.get());
  EXPECT_EQ(road->Driving(), hvRightDriving);
  EXPECT_EQ(*road->CountLanes(), 0);
  EXPECT_EQ(host->interpolations.back(), hvQuadraticAndLinearInterpolation);

  // Back to a type without surface: the surface goes and forgets its parent.
  auto surface = *road->RoadSurface();
  ASSERT_TRUE(road->Type(hvBS3Standard).ok());
  EXPECT_FALSE(surface->HasParent_());
  EXPECT_EQ(road->Type(hvUndefinedStandard), Code::E_INVALIDARG);
}

TEST_F(StandardRoadTest, CentralReserveIsClearedByTheTypeOnly) {
  auto road = NewRoad(host.get(), hvBS10Standard);
  ASSERT_TRUE(road->Arrangement(hvTwin).ok());
  ASSERT_TRUE(road->CentralReserve(4.0f).ok());
  ASSERT_TRUE(road->CountLanes(2).ok());
  auto surface = *road->RoadSurface();
  // ChangeType keeps every field and the surface.
  ASSERT_TRUE(road->ChangeType(hvCEN2004Standard).ok());
  EXPECT_EQ(road->Type(), hvCEN2004Standard);
  EXPECT_FLOAT_EQ(*road->CentralReserve(), 4.0f);
  EXPECT_EQ(*road->CountLanes(), 2);
  EXPECT_EQ(*road->RoadSurface(), surface);
  EXPECT_EQ(road->ChangeType(hvUndefinedStandard), Code::E_INVALIDARG);
  // The type setter resets the reserve and the lanes.
  ASSERT_TRUE(road->Type(hvBS2Standard).ok());
  EXPECT_FLOAT_EQ(*road->CentralReserve(), 0.0f);
  EXPECT_EQ(*road->CountLanes(), 0);
}

TEST_F(StandardRoadTest, ChangeTypeToARoadSurfaceStandardMakesTheSurface) {
  auto road = NewRoad(host.get(), hvBS3Standard);
  ASSERT_TRUE(road->ChangeType(hvCIE140Standard).ok());
  ASSERT_TRUE(road->RoadSurface().ok());
  EXPECT_EQ((*road->RoadSurface())->ParentObject(), road.get());
  // The type alone: the driving side and lanes of the BS3 road stay.
  EXPECT_EQ(road->Road_().CountLanes, 1);
}

TEST_F(StandardRoadTest, EffectiveChangesAreReportedToTheProject) {
  auto road = NewRoad(host.get(), hvBS2Standard);
  EXPECT_TRUE(road->Changed());
  EXPECT_TRUE(road->Recalculate());
  EXPECT_TRUE(host->Changed());
  EXPECT_TRUE(host->Recalculate());

  auto clearAll = [&] {
    host->ResetChanged(false);
    host->ResetRecalculate(false);
    road->ResetChanged(false);
    road->ResetRecalculate(false);
  };
  clearAll();
  ASSERT_TRUE(road->Type(hvBS2Standard).ok());  // the same type: nothing
  ASSERT_TRUE(road->Spacing(0.0f).ok());        // the same value
  ASSERT_TRUE(road->Spacing(1e-8f).ok());       // closer than the threshold
  ASSERT_TRUE(road->AutoApply(false).ok());     // stored, never a change
  EXPECT_FALSE(road->Changed());
  EXPECT_FALSE(host->Changed());
  EXPECT_FALSE(road->AutoApply());

  ASSERT_TRUE(road->Spacing(30.0f).ok());
  EXPECT_TRUE(road->Changed());
  EXPECT_TRUE(road->Recalculate());
  EXPECT_TRUE(host->Changed());
  EXPECT_TRUE(host->Recalculate());

  // A luminaire's change reaches the project through the road.
  clearAll();
  ASSERT_TRUE(road->Slot_(2)->Flux(500.0f).ok());
  EXPECT_TRUE(road->Changed());
  EXPECT_TRUE(host->Changed());
  // The resets reach the luminaires and the surface, and nobody above.
  road->ResetRecalculate(true);
  EXPECT_TRUE(road->Slot_(3)->Recalculate());
  EXPECT_TRUE((*road->RoadSurface())->Recalculate());
  host->ResetRecalculate(false);
  road->ResetRecalculate(false);
  EXPECT_FALSE((*road->RoadSurface())->Recalculate());
  EXPECT_FALSE(host->Recalculate());
}

TEST_F(StandardRoadTest, RoadWidthSpreadsOverTheLanes) {
  auto road = NewRoad(host.get(), hvBS2Standard);
  ASSERT_TRUE(road->RoadWidth(7.0f).ok());
  EXPECT_EQ(*road->CountLanes(), 1);
  EXPECT_FLOAT_EQ(*road->LaneWidth(), 7.0f);
  ASSERT_TRUE(road->CountLanes(2).ok());
  EXPECT_FLOAT_EQ(road->RoadWidth(), 14.0f);
  ASSERT_TRUE(road->RoadWidth(7.0f).ok());
  EXPECT_EQ(*road->CountLanes(), 2);
  EXPECT_FLOAT_EQ(*road->LaneWidth(), 3.5f);
}

TEST_F(StandardRoadTest, LimitsOfTheCrossSection) {
  auto road = NewRoad(host.get(), hvBS10Standard);
  EXPECT_EQ(road->CountLanes(9), Code::E_INVALIDARG);
  EXPECT_EQ(road->CountLanes(-1), Code::E_INVALIDARG);
  EXPECT_TRUE(road->CountLanes(8).ok());
  EXPECT_EQ(road->LaneWidth(-0.5f), Code::E_INVALIDARG);
  EXPECT_EQ(road->Spacing(-1.0f), Code::E_INVALIDARG);
  EXPECT_EQ(road->Spacing(std::nanf("")), Code::E_INVALIDARG);
  EXPECT_EQ(road->Emergency(-1.0f), Code::E_INVALIDARG);
  EXPECT_TRUE(road->Emergency(3.0f).ok());
  // The central reserve exists with the arrangements that have one.
  EXPECT_EQ(road->CentralReserve(2.0f), Code::NotApplicableOnArrangement);
  ASSERT_TRUE(road->Arrangement(hvOppositeWithCentral).ok());
  EXPECT_EQ(road->CentralReserve(-1.0f), Code::CentralReserveNegative);
  EXPECT_EQ(road->CentralReserve(-1.0f).text(), "The central reserve is negative");
  EXPECT_TRUE(road->CentralReserve(2.0f).ok());
  // Properties of other standards.
  EXPECT_EQ(road->PointsPerLane().status(), Code::NotApplicableOnStandard);
  EXPECT_EQ(road->CountX().status(), Code::NotApplicableOnStandard);
  EXPECT_EQ(road->CountLuminairesBefore().status(), Code::NotApplicableOnStandard);
  EXPECT_EQ(road->Driving(hvRightDriving), Code::NotApplicableOnStandard);
  EXPECT_EQ(road->Mode().status(), Code::NotApplicableOnStandard);
  EXPECT_EQ(road->HasAEmergency().status(), Code::NotApplicableOnStandard);
  EXPECT_EQ(road->ILEMF().status(), Code::NotApplicableOnStandard);
  // The lane width without the type test.
  auto bs3 = NewRoad(host.get(), hvBS3Standard);
  EXPECT_EQ(bs3->LaneWidth(6.0f), Code::NotApplicableOnStandard);
  EXPECT_TRUE(bs3->LaneWidth_(6.0f).ok());
  EXPECT_FLOAT_EQ(bs3->RoadWidth(), 6.0f);
  EXPECT_EQ(bs3->LaneWidth_(-1.0f), Code::E_INVALIDARG);
}

TEST_F(StandardRoadTest, ArrangementsAcceptedByType) {
  struct Case {
    hvStandardType type;
    hvArrangement arrangement;
    bool accepted;
  };
  const Case cases[] = {
      {hvBS2Standard, hvTwin, true},
      {hvBS2Standard, hvStaggeredRightWithoutCentral, true},
      {hvBS2Standard, hvOppositeWithCentral, false},
      {hvBS2Standard, hvTwinAndOpposite, false},
      {hvBS3Standard, hvSingleSidedRight, true},
      {hvBS3Standard, hvSingleSidedLeft, false},
      {hvBS3Standard, hvTwin, false},
      {hvBS10Standard, hvTwin, true},
      {hvBS10Standard, hvOppositeWithCentral, true},
      {hvBS10Standard, hvSingleSidedLeft, false},
      {hvCIE30_2Standard, hvFreeWithCentral, true},
      {hvCEN2004Standard, hvStaggeredLeftWithCentral, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " arrangement " << c.arrangement);
    auto road = NewRoad(host.get(), c.type);
    const Status put = road->Arrangement(c.arrangement);
    if (c.accepted) {
      EXPECT_TRUE(put.ok());
      EXPECT_EQ(road->Arrangement(), c.arrangement);
    } else {
      EXPECT_EQ(put, Code::NotApplicableOnStandard);
      EXPECT_EQ(road->Arrangement(), hvUndefined);
    }
  }
}

TEST_F(StandardRoadTest, TwoDirectionsAndTheCentralReserve) {
  auto road = NewRoad(host.get(), hvCIE30_2Standard);
  ASSERT_TRUE(road->Spacing(20.0f).ok());
  ASSERT_TRUE(road->Arrangement(hvStaggeredLeftWithCentral).ok());
  EXPECT_EQ(*road->CountX(), 10);
  EXPECT_FLOAT_EQ(*road->SpaceX(), 4.0f);  // 2 x 20 over 10 points
  // Two directions leave no central reserve: the road becomes single-sided,
  // and its points span one spacing again.
  ASSERT_TRUE(road->DrivingDirections(hvTwoDirections).ok());
  EXPECT_EQ(road->Arrangement(), hvSingleSidedLeft);
  EXPECT_FLOAT_EQ(*road->SpaceX(), 2.0f);
  EXPECT_EQ(road->Arrangement(hvTwin), Code::NotApplicableOnStandard);
  EXPECT_TRUE(road->Arrangement(hvOppositeWithoutCentral).ok());
}

TEST_F(StandardRoadTest, AutomaticPointCount) {
  struct Case {
    hvStandardType type;
    hvArrangement arrangement;
    float spacing;
    std::int32_t count;
    float space;
  };
  const Case cases[] = {
      {hvCIE30_2Standard, hvSingleSidedLeft, 36, 10, 3.6f},
      {hvCIE30_2Standard, hvSingleSidedLeft, 50, 10, 5.0f},
      {hvCIE30_2Standard, hvSingleSidedLeft, 52, 11, 52.0f / 11.0f},
      {hvCIE30_2Standard, hvSingleSidedLeft, 60, 12, 5.0f},
      {hvCIE30_2Standard, hvStaggeredLeftWithoutCentral, 30, 12, 5.0f},  // L = 60
      {hvCIE140Standard, hvSingleSidedLeft, 40, 14, 40.0f / 14.0f},
      {hvCIE140Standard, hvSingleSidedLeft, 36, 12, 3.0f},
      {hvCIE140Standard, hvSingleSidedLeft, 30, 10, 3.0f},
      {hvCIE140Standard, hvStaggeredRightWithCentral, 20, 14, 40.0f / 14.0f},
      {hvCENStandard, hvOppositeWithoutCentral, 55, 11, 5.0f},
      {hvCEN2004Standard, hvSingleSidedRight, 33, 11, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " spacing " << c.spacing);
    auto road = NewRoad(host.get(), c.type);
    ASSERT_TRUE(road->Arrangement(c.arrangement).ok());
    ASSERT_TRUE(road->Spacing(c.spacing).ok());
    EXPECT_EQ(road->Road_().CountX, c.count);
    EXPECT_FLOAT_EQ(road->Road_().SpaceX, c.space);
  }
}

TEST_F(StandardRoadTest, AutomaticPointsFollowOnlyWhenAsked) {
  // Without luminance a staggered CIE 140 road spans one spacing.
  auto road = NewRoad(host.get(), hvCIE140Standard);
  ASSERT_TRUE(road->Arrangement(hvStaggeredLeftWithoutCentral).ok());
  ASSERT_TRUE(road->Spacing(20.0f).ok());
  EXPECT_EQ(road->Road_().CountX, 14);
  ASSERT_TRUE(road->Calculation(hvSTDLuminance, false).ok());
  EXPECT_EQ(road->Road_().CountX, 10);
  EXPECT_FLOAT_EQ(road->Road_().SpaceX, 2.0f);
  // _Calculation does not recount.
  ASSERT_TRUE(road->Calculation_(hvSTDLuminance | hvSTDHorizontalIlluminance).ok());
  EXPECT_EQ(road->Road_().CountX, 10);
  // AutoApply FALSE keeps what was set by hand; BS roads never count.
  auto cie = NewRoad(host.get(), hvCIE30_2Standard);
  ASSERT_TRUE(cie->AutoApply(false).ok());
  ASSERT_TRUE(cie->CountX(7).ok());
  ASSERT_TRUE(cie->SpaceX(2.5f).ok());
  ASSERT_TRUE(cie->Spacing(60.0f).ok());
  EXPECT_EQ(*cie->CountX(), 7);
  EXPECT_FLOAT_EQ(*cie->SizeX(), 15.0f);
  EXPECT_EQ(cie->CountX(-1), Code::E_INVALIDARG);
  auto bs2 = NewRoad(host.get(), hvBS2Standard);
  ASSERT_TRUE(bs2->Spacing(60.0f).ok());
  EXPECT_EQ(bs2->Road_().CountX, 0);
}

TEST(AutomaticPointCountRule, EdgesOfTheRule) {
  EXPECT_EQ(AutomaticPointCount(50.0f, 50, 5), 10);
  EXPECT_EQ(AutomaticPointCount(50.5f, 50, 5), 11);
  EXPECT_EQ(AutomaticPointCount(55.0f, 50, 5), 11);
  EXPECT_EQ(AutomaticPointCount(99.0f, 30, 3), 33);
  EXPECT_EQ(AutomaticPointCount(std::nanf(""), 50, 5), 10);
  EXPECT_EQ(AutomaticPointCount(3e38f, 50, 5), 2147483647);  // saturates
}

TEST_F(StandardRoadTest, SlotsAndGroupPositions) {
  auto road = NewRoad(host.get(), hvCIE30_2Standard);
  // No arrangement yet: no position exists.
  EXPECT_EQ(road->Fixture(hvLateral, hvFirst).status(), Code::NotApplicableOnArrangement);
  EXPECT_EQ(road->Height(hvLateral).status().text(), "Not applicable on this arrangement");
  ASSERT_TRUE(road->Arrangement(hvSingleSidedLeft).ok());
  ASSERT_TRUE(road->Fixture(hvLateral, hvFirst).ok());
  EXPECT_EQ(*road->Fixture(hvLateral, hvFirst), road->Slot_(0));
  EXPECT_EQ(road->Fixture(hvLateral, hvSecond).status(), Code::PositionNotDoubled);
  EXPECT_EQ(road->Fixture(hvLateral, hvSecond).status().text(), "This position isn't doubled");
  EXPECT_EQ(road->Fixture(hvCentral, hvFirst).status(), Code::NotApplicableOnArrangement);
  ASSERT_TRUE(road->Doubled(hvLateral, true).ok());
  EXPECT_EQ(*road->Fixture(hvLateral, hvSecond), road->Slot_(2));

  // Positions and indexes outside the enumerations are refused, not used as slots.
  const auto badPosition = static_cast<hvGroupPosition>(2);
  EXPECT_EQ(road->Height(badPosition, 5.0f), Code::E_INVALIDARG);
  EXPECT_EQ(road->Doubled(static_cast<hvGroupPosition>(-1)).status(), Code::E_INVALIDARG);
  EXPECT_EQ(road->Pole(badPosition).status(), Code::E_INVALIDARG);
  EXPECT_EQ(road->Fixture(hvLateral, static_cast<hvGroupIndex>(1)).status(), Code::E_INVALIDARG);
  EXPECT_EQ(road->Fixture(hvLateral, static_cast<hvGroupIndex>(4)).status(), Code::E_INVALIDARG);
  EXPECT_EQ(road->Fixture(badPosition, hvFirst).status(), Code::E_INVALIDARG);

  // Twin: only the central position; twin and opposite: both.
  ASSERT_TRUE(road->Arrangement(hvTwin).ok());
  EXPECT_EQ(road->Overhang(hvLateral).status(), Code::NotApplicableOnArrangement);
  ASSERT_TRUE(road->Overhang(hvCentral, 1.5f).ok());
  ASSERT_TRUE(road->Doubled(hvCentral, true).ok());
  EXPECT_EQ(*road->Fixture(hvCentral, hvSecond), road->Slot_(3));
  EXPECT_EQ(*road->Fixture(hvCentral, hvFirst), road->Slot_(1));
  ASSERT_TRUE(road->Arrangement(hvTwinAndOpposite).ok());
  EXPECT_TRUE(road->Pole(hvLateral, 2.0f).ok());
  EXPECT_FLOAT_EQ(*road->Overhang(hvCentral), 1.5f);
  // Free arrangements have no positions at all.
  ASSERT_TRUE(road->Arrangement(hvFreeWithoutCentral).ok());
  EXPECT_EQ(road->Height(hvLateral).status(), Code::NotApplicableOnStandard);
  EXPECT_FALSE(road->IsAFixedStandard_());
  ASSERT_TRUE(road->Arrangement(hvOppositeWithCentral).ok());
  EXPECT_TRUE(road->IsAFixedStandard_());
}

TEST_F(StandardRoadTest, CalculationOptions) {
  auto cen = NewRoad(host.get(), hvCENStandard);
  EXPECT_EQ(*cen->Calculation_(), 1154);
  ASSERT_TRUE(cen->Calculation(hvSTDLuminance, false).ok());
  EXPECT_EQ(*cen->Calculation_(), hvSTDHorizontalIlluminance);  // TI went with it
  ASSERT_TRUE(cen->Calculation(hvSTDTI, true).ok());
  EXPECT_EQ(*cen->Calculation_(), hvSTDHorizontalIlluminance | hvSTDTI | hvSTDLuminance);
  EXPECT_TRUE(*cen->Calculation(hvSTDTI | hvSTDLuminance));
  EXPECT_FALSE(*cen->Calculation(hvSTDTI | hvSTDSR));
  EXPECT_EQ(cen->Calculation(hvSTDILE, true), Code::NotApplicableOnStandard);

  auto cie140 = NewRoad(host.get(), hvCIE140Standard);
  EXPECT_EQ(cie140->Calculation(hvSTDVerticalIlluminance, true), Code::NotApplicableOnStandard);
  EXPECT_EQ(cie140->Calculation(hvSTDHemiSpheric, false), Code::NotApplicableOnStandard);
  EXPECT_EQ(cie140->Calculation_(hvSTDHemiSpheric), Code::NotApplicableOnStandard);
  EXPECT_EQ(*cie140->Calculation_(), 1154);

  auto cen2004 = NewRoad(host.get(), hvCEN2004Standard);
  ASSERT_TRUE(cen2004->Calculation(hvSTDILE | hvSTDSR, true).ok());
  ASSERT_TRUE(cen2004->ILEMF(0.8f).ok());
  EXPECT_EQ(cen2004->ILEMF(1.5f), Code::E_INVALIDARG);
  ASSERT_TRUE(cen2004->ILEHeight(-2.0f).ok());  // no range
  EXPECT_FLOAT_EQ(*cen2004->ILEHeight(), -2.0f);
  ASSERT_TRUE(cen2004->Emergency(2.5f).ok());
  // A hard shoulder: the emergency width starts again and no surround ratio.
  ASSERT_TRUE(cen2004->HasAEmergency(true).ok());
  EXPECT_FLOAT_EQ(*cen2004->Emergency(), 0.0f);
  EXPECT_FALSE(*cen2004->Calculation(hvSTDSR));
  EXPECT_TRUE(*cen2004->Calculation(hvSTDILE));
  ASSERT_TRUE(cen2004->Mode(hvModeA).ok());
  EXPECT_EQ(*cen2004->Mode(), hvModeA);
  ASSERT_TRUE(cen2004->CountLuminairesBefore(2).ok());
  EXPECT_EQ(cen2004->CountLuminairesBefore(-1), Code::E_INVALIDARG);
}

TEST_F(StandardRoadTest, SurroundRatioReadBack) {
  auto road = NewRoad(host.get(), hvBS2Standard);
  // Out of date until a calculation clears the flags.
  EXPECT_EQ(road->SR().status(), Code::NotCalculated);
  EXPECT_EQ(road->SR().status().text(), "No calculated");
  road->ResetRecalculate(false);
  road->SR_(0.4f);
  ASSERT_TRUE(road->SR().ok());
  EXPECT_FLOAT_EQ(road->SR()->value(), 0.4f);
  road->SR_(-1.0f);
  EXPECT_FALSE(road->SR()->has_value());
  // BS3 and BS10 have none, unless the calculation code asks for it.
  auto bs10 = NewRoad(host.get(), hvBS10Standard);
  bs10->ResetRecalculate(false);
  EXPECT_EQ(bs10->SR().status(), Code::NotApplicableOnStandard);
  auto cen = NewRoad(host.get(), hvCENStandard);
  cen->ResetRecalculate(false);
  EXPECT_TRUE(cen->SR().ok());
}

TEST_F(StandardRoadTest, ClearForgetsTheTypeOnly) {
  auto road = NewRoad(host.get(), hvBS2Standard);
  ASSERT_TRUE(road->Spacing(30.0f).ok());
  ASSERT_TRUE(road->Clear().ok());
  EXPECT_EQ(road->Type(), hvUndefinedStandard);
  EXPECT_FLOAT_EQ(road->Spacing(), 30.0f);
  EXPECT_TRUE(road->RoadSurface().ok());
}

}  // namespace
}  // namespace standards_test
