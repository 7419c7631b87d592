// Validation of standard roads: the checks of each standard in their order,
// with the exact codes and texts, stopping at the first failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings_fixture.h"
#include "test_standard_support.h"

namespace standards_test {
namespace {

using namespace hv;

// Checks which fault Validate reports, often by giving a road several at once and repairing them
// one at a time. Roads come filled in from ValidRoad or bare from NewRoad, and the tests spoil
// them through the ordinary setters, which accept the bad values used here and leave the judging
// to Validate. The code that comes back therefore tells which check runs earlier. The last test
// brings its bad value in through a loaded stream instead.
class StandardValidationTest : public hvtest::SettingsFixture {
 protected:
  std::shared_ptr<FakeProject> host = FakeProject::Road();

  // A complete road of the type: two lanes of 3.5, spacing 30, valid surface
  // and luminaires on every slot, mounting height 10.
  std::shared_ptr<StandardProject> ValidRoad(hvStandardType type, hvArrangement arrangement) {
    // Type and arrangement go first because the later steps ask the road what it has, a surface or
    // a height at a position, and fill in only that.
    auto road = NewRoad(host.get(), type);
    EXPECT_TRUE(road->Arrangement(arrangement).ok());
    // The status is dropped on purpose, so that a type which turns a lane width down doesn't fail
    // the builder.
    road->LaneWidth_(3.5f).ignore();
    if (type == hvBS3Standard) {
      EXPECT_TRUE(road->RoadWidth(7.0f).ok());
    } else {
      EXPECT_TRUE(road->CountLanes(2).ok());
    }
    EXPECT_TRUE(road->Spacing(30.0f).ok());
    if (road->RoadSurface().ok()) MakeValid(**road->RoadSurface());
    // All four slots are filled, even those the arrangement doesn't use, so a test can double a
    // position or change the arrangement and meet only the fault it planted.
    for (int slot = 0; slot < 4; ++slot) MakeValid(*road->Slot_(slot));
    if (HasCentralReserve(arrangement)) {
      EXPECT_TRUE(road->CentralReserve(2.0f).ok());
    }
    for (hvGroupPosition p : {hvLateral, hvCentral}) {
      // The getter serves as the question whether the road has this position; one it refuses is
      // skipped.
      if (road->Height(p).ok()) {
        EXPECT_TRUE(road->Height(p, 10.0f).ok());
      }
    }
    if (type == hvBS10Standard || type == hvCEN2004Standard) {
      EXPECT_TRUE(road->Emergency(2.5f).ok());
    }
    return road;
  }
};

void ExpectFailure(const Status& status, Code code, std::string_view text) {
  EXPECT_EQ(status, code);
  EXPECT_EQ(status.text(), text);
}

TEST_F(StandardValidationTest, CompleteRoadsOfEveryStandardPass) {
  const std::pair<hvStandardType, hvArrangement> roads[] = {
      {hvBS2Standard, hvSingleSidedLeft},       {hvBS2Standard, hvTwin},
      {hvBS3Standard, hvOppositeWithoutCentral}, {hvBS10Standard, hvTwin},
      {hvBS10Standard, hvOppositeWithCentral},  {hvCIE30_2Standard, hvTwinAndOpposite},
      {hvCIE140Standard, hvStaggeredLeftWithCentral}, {hvCENStandard, hvSingleSidedRight},
      {hvCEN2004Standard, hvOppositeWithoutCentral},
  };
  for (auto [type, arrangement] : roads) {
    SCOPED_TRACE(testing::Message() << "type " << type << " arrangement " << arrangement);
    auto road = ValidRoad(type, arrangement);
    // Building the road may have raised the flags, so they are lowered to make a side effect of
    // Validate visible.
    road->ResetChanged(false);
    road->ResetRecalculate(false);
    EXPECT_TRUE(road->Validate().ok()) << road->Validate().text();
    // Validation only reads.
    EXPECT_FALSE(road->Changed());
    EXPECT_FALSE(road->Recalculate());
  }
  // An undefined road and an unknown type.
  ExpectFailure(NewRoad(host.get(), hvUndefinedStandard)->Validate(), Code::StandardUndefined,
                "The standard is undefined");
  // No check applies to type 9, so even a road with nothing filled in passes.
  EXPECT_TRUE(NewRoad(host.get(), static_cast<hvStandardType>(9))->Validate().ok());
}

TEST_F(StandardValidationTest, BS2ChecksInOrder) {
  struct Case {
    const char* name;
    // A failed ASSERT inside the lambda leaves only the lambda, so the case still goes on to
    // Validate.
    std::function<void(StandardProject&)> spoil;
    Code code;
    std::string_view text;
  };
  const Case cases[] = {
      {"no arrangement", [](StandardProject& r) { ASSERT_TRUE(r.Arrangement(hvUndefined).ok()); },
       Code::ArrangementNotDefined, "The arrangement isn't defined"},
      {"no lanes, no width, no spacing",
       [](StandardProject& r) {
         // Three faults at once, and the lane count is the one reported. The next two cases each
         // take away the leading fault, which fixes the order lanes, width, spacing.
         ASSERT_TRUE(r.CountLanes(0).ok());
         ASSERT_TRUE(r.LaneWidth(0).ok());
         ASSERT_TRUE(r.Spacing(0).ok());
       },
       Code::LaneCountIncorrect, "The count of lanes isn't correct"},
      {"no width, no spacing",
       [](StandardProject& r) {
         // Positive but still refused: a width this close to 0 counts as none.
         ASSERT_TRUE(r.LaneWidth(1e-8f).ok());
         ASSERT_TRUE(r.Spacing(0).ok());
       },
       Code::LaneWidthInvalid, "The width of lane isn't valid"},
      {"no spacing", [](StandardProject& r) { ASSERT_TRUE(r.Spacing(0).ok()); },
       Code::SpacingInvalid, "The spacing isn't valid"},
      {"surface without Q0, luminaire without flux",
       [](StandardProject& r) {
         ASSERT_TRUE((*r.RoadSurface())->Qo(0).ok());
         ASSERT_TRUE(r.Slot_(0)->Flux(0).ok());
       },
       Code::RoadMatrixNotDefined, "The road matrix is not defined"},
      {"negative height, luminaire without flux",
       [](StandardProject& r) {
         ASSERT_TRUE(r.Height(hvLateral, -0.1f).ok());
         ASSERT_TRUE(r.Slot_(0)->Flux(0).ok());
       },
       Code::HeightInvalid, "The height isn't valid"},
      {"luminaire without file", [](StandardProject& r) { ASSERT_TRUE(r.Slot_(0)->Filename(hv::Text()).ok()); },
       Code::MatrixNotDefined, "The matrix is not defined"},
      {"luminaire without flux", [](StandardProject& r) { ASSERT_TRUE(r.Slot_(0)->Flux(0).ok()); },
       Code::FluxInvalid, "The flux is invalid"},
      {"second luminaire once doubled",
       [](StandardProject& r) {
         // Slot 2 is the second lateral luminaire. Its missing flux matters only because Doubled
         // is set as well; the check after the loop leaves Doubled off and passes.
         ASSERT_TRUE(r.Slot_(2)->Flux(0).ok());
         ASSERT_TRUE(r.Doubled(hvLateral, true).ok());
       },
       Code::FluxInvalid, "The flux is invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto road = ValidRoad(hvBS2Standard, hvSingleSidedLeft);
    c.spoil(*road);
    ExpectFailure(road->Validate(), c.code, c.text);
  }
  // Zero height passes; the second luminaire is not looked at while not doubled.
  auto road = ValidRoad(hvBS2Standard, hvSingleSidedLeft);
  // The lower bound is included: 0 passes where -0.1 failed above.
  ASSERT_TRUE(road->Height(hvLateral, 0.0f).ok());
  ASSERT_TRUE(road->Slot_(2)->Flux(0).ok());
  EXPECT_TRUE(road->Validate().ok());
}

TEST_F(StandardValidationTest, BS2TwinChecksTheCentralPosition) {
  auto road = ValidRoad(hvBS2Standard, hvTwin);
  ASSERT_TRUE(road->CentralReserve(0.0f).ok());
  ExpectFailure(road->Validate(), Code::CentralReserveInvalid, "The central reserve isn't valid");
  ASSERT_TRUE(road->CentralReserve(2.0f).ok());
  // The lateral luminaire is not looked at, the central ones are.
  ASSERT_TRUE(road->Slot_(0)->Flux(0).ok());
  EXPECT_TRUE(road->Validate().ok());
  ASSERT_TRUE(road->Slot_(1)->MF(0.0f).ok());
  ASSERT_TRUE(road->Slot_(1)->Filename(hv::Text()).ok());
  ExpectFailure(road->Validate(), Code::MatrixNotDefined, "The matrix is not defined");
}

TEST_F(StandardValidationTest, ArrangementsOfAnotherStandardAreRefused) {
  // An arrangement chosen before the type keeps through the type change.
  struct Case {
    hvStandardType type;
    hvArrangement arrangement;
  };
  for (Case c : {Case{hvBS2Standard, hvTwinAndOpposite}, Case{hvBS3Standard, hvSingleSidedLeft},
                 Case{hvBS10Standard, hvSingleSidedRight}}) {
    // The road is otherwise as created, so the refusal has to come before any check of the values
    // still to be filled in.
    auto road = NewRoad(host.get(), hvUndefinedStandard);
    ASSERT_TRUE(road->Arrangement(c.arrangement).ok());
    ASSERT_TRUE(road->Type(c.type).ok());
    ExpectFailure(road->Validate(), Code::NotApplicableOnStandard, "Not applicable on this standard");
  }
}

TEST_F(StandardValidationTest, BS3HasNoRoadSurface) {
  auto road = ValidRoad(hvBS3Standard, hvSingleSidedRight);
  EXPECT_TRUE(road->Validate().ok());
  ASSERT_TRUE(road->Height(hvLateral, -1.0f).ok());
  EXPECT_EQ(road->Validate(), Code::HeightInvalid);
}

TEST_F(StandardValidationTest, BS10ChecksTheHardShoulderBeforeTheSurface) {
  auto road = ValidRoad(hvBS10Standard, hvOppositeWithCentral);
  // This fault stays in place while the hard shoulder is wrong and shows only once Emergency is
  // back at 2.
  ASSERT_TRUE((*road->RoadSurface())->Qo(0).ok());
  ASSERT_TRUE(road->Emergency(0.0f).ok());
  ExpectFailure(road->Validate(), Code::EmergencyInvalid, "The emergency isn't valid");
  ASSERT_TRUE(road->Emergency(2.0f).ok());
  EXPECT_EQ(road->Validate(), Code::RoadMatrixNotDefined);
  MakeValid(**road->RoadSurface());
  ASSERT_TRUE(road->CentralReserve(0.0f).ok());
  EXPECT_EQ(road->Validate(), Code::CentralReserveInvalid);
  // Twin: the central position is checked.
  auto twin = ValidRoad(hvBS10Standard, hvTwin);
  ASSERT_TRUE(twin->Height(hvCentral, -2.0f).ok());
  EXPECT_EQ(twin->Validate(), Code::HeightInvalid);
}

TEST_F(StandardValidationTest, CIE30_2Checks) {
  // Two directions with a central reserve fail before any lane check.
  auto road = NewRoad(host.get(), hvCIE30_2Standard);
  // The directions are set under CIE30_2 and the arrangement under BS10. Both survive the type
  // changes, which is how the refused pair comes about.
  ASSERT_TRUE(road->DrivingDirections(hvTwoDirections).ok());
  ASSERT_TRUE(road->Type(hvBS10Standard).ok());
  ASSERT_TRUE(road->Arrangement(hvOppositeWithCentral).ok());
  ASSERT_TRUE(road->Type(hvCIE30_2Standard).ok());
  // With no lanes the lane check would fail too, so NotApplicableOnStandard shows that the pair is
  // judged first.
  EXPECT_EQ(road->Road_().CountLanes, 0);
  EXPECT_EQ(road->Validate(), Code::NotApplicableOnStandard);

  auto points = ValidRoad(hvCIE30_2Standard, hvSingleSidedLeft);
  ASSERT_TRUE(points->AutoApply(false).ok());
  // Both values are wrong and SpaceX is named first; CountX comes up once SpaceX is 3.
  ASSERT_TRUE(points->SpaceX(0).ok());
  ASSERT_TRUE(points->CountX(0).ok());
  ExpectFailure(points->Validate(), Code::SpacingXInvalid, "The spacing in X  isn't valid");
  ASSERT_TRUE(points->SpaceX(3).ok());
  ExpectFailure(points->Validate(), Code::CountXInvalid, "The Count in X isn't valid");

  // Free arrangements validate no luminaire; with a reserve it must be set.
  auto free = ValidRoad(hvCIE30_2Standard, hvFreeWithoutCentral);
  for (int slot = 0; slot < 4; ++slot) ASSERT_TRUE(free->Slot_(slot)->Flux(0).ok());
  EXPECT_TRUE(free->Validate().ok());
  // ValidRoad set no central reserve, as the arrangement then had none, so the switch alone brings
  // out the failure.
  ASSERT_TRUE(free->Arrangement(hvFreeWithCentral).ok());
  EXPECT_EQ(free->Validate(), Code::CentralReserveInvalid);
  ASSERT_TRUE(free->CentralReserve(3.0f).ok());
  EXPECT_TRUE(free->Validate().ok());

  // Twin and opposite: the lateral position first, then the central one.
  auto both = ValidRoad(hvCIE30_2Standard, hvTwinAndOpposite);
  // This fault at the central position stays hidden behind the negative lateral height until that
  // is set to 8.
  ASSERT_TRUE(both->Slot_(1)->Flux(0).ok());
  ASSERT_TRUE(both->Height(hvLateral, -1.0f).ok());
  EXPECT_EQ(both->Validate(), Code::HeightInvalid);
  ASSERT_TRUE(both->Height(hvLateral, 8.0f).ok());
  EXPECT_EQ(both->Validate(), Code::FluxInvalid);
}

TEST_F(StandardValidationTest, NewerStandardsAndTheirCalculationCode) {
  // CEN: no calculation code fails before anything else but the arrangement.
  auto cen = ValidRoad(hvCENStandard, hvSingleSidedLeft);
  ASSERT_TRUE(cen->CountLanes(0).ok());
  // ValidRoad sets no calculation code, yet complete CEN roads pass, so a new one already holds a
  // code. Clearing it also hides the lane count of 0 set just before.
  ASSERT_TRUE(cen->Calculation_(0).ok());
  ExpectFailure(cen->Validate(), Code::NoCalculationCode, "No calculation code defined");
  // CIE 140 without luminance does not look at its surface.
  auto cie140 = ValidRoad(hvCIE140Standard, hvSingleSidedLeft);
  ASSERT_TRUE((*cie140->RoadSurface())->Qo(0).ok());
  EXPECT_EQ(cie140->Validate(), Code::RoadMatrixNotDefined);
  // Unlike CEN, CIE 140 accepts a code of 0, and it then passes over the same Q0 of 0 that failed
  // just before.
  ASSERT_TRUE(cie140->Calculation_(0).ok());
  EXPECT_TRUE(cie140->Validate().ok());
  // CEN 2004: the hard shoulder counts only when the road has one.
  auto cen2004 = ValidRoad(hvCEN2004Standard, hvSingleSidedLeft);
  // HasAEmergency is still false here, so 0 passes; raising that flag alone turns the same value
  // into a failure.
  ASSERT_TRUE(cen2004->Emergency(0.0f).ok());
  EXPECT_TRUE(cen2004->Validate().ok());
  ASSERT_TRUE(cen2004->HasAEmergency(true).ok());
  ExpectFailure(cen2004->Validate(), Code::EmergencyInvalid, "The emergency isn't valid");
}

TEST_F(StandardValidationTest, AStreamWithMoreThanEightLanesIsRefused) {
  auto road = ValidRoad(hvBS2Standard, hvSingleSidedLeft);
  MemoryStream memory;
  ASSERT_TRUE(road->Save(memory, false).ok());
  std::vector<std::uint8_t> bytes = memory.Take();
  // Only the lowest byte changes, taking the count from 2 to 40. No setter is involved, so this
  // shows that Load takes the number as it stands and the limit is left to Validate.
  bytes[22] = 40;  // CountLanes, at offset 22
  MemoryStream altered(bytes);
  auto loaded = NewRoad(host.get(), hvUndefinedStandard);
  ASSERT_TRUE(loaded->Load(altered).ok());
  EXPECT_EQ(loaded->Road_().CountLanes, 40);
  EXPECT_EQ(loaded->Validate(), Code::LaneCountIncorrect);
}

}  // namespace
}  // namespace standards_test
