/*
 * Checks how a constraint stores its requirements and tolerances, whom it tells about changes, how
 * it judges a solution and how it is written to a stream. Puts go to the constraint, which reports
 * to its holder; the fake holder logs these reports in `told`. A check runs the other way:
 * Validate_ reads the standard and the road properties it needs from the holder, which logs them
 * in `reads`, compares the solution's figures and writes WithoutTolerance back into the solution.
 * A holder must be attached before validating, and the constraint made applicable before it takes
 * numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "settings_fixture.h"
#include "standards_support.h"

using hv::Code;
using hv::Constraint;
using hv::Solution;
using hv::Text;
using hv::Variant;
using standards_test::FakeBatch;

namespace {

// Gives each test a constraint attached to a fake holder, and an empty solution. The holder is
// passed as a bare pointer; `batch` is declared before `c`, so it is destroyed after it and
// outlives the constraint.
class ConstraintTest : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    batch = FakeBatch::Create();
    c = Constraint::Create();
    c->Parent_(batch.get());
    solution = Solution::Create();
  }
  // An applicable constraint whose flags and holder log start clear.
  void MakeApplicable() {
    // Switching on raises both flags and reports them to the holder, so the flags and the log are
    // cleared afterwards. In the other order each test would start with two stale entries.
    ASSERT_TRUE(c->Applicable(true).ok());
    c->ResetChanged(false);
    c->ResetRevalidate(false);
    batch->told.clear();
  }
  // An error status fails the test here and also counts as false, so a test that expects false
  // can't pass by mistake on a call that failed.
  bool Valid() {
    auto r = c->Validate_(solution.get());
    EXPECT_TRUE(r.ok()) << standards_test::Hex(r.status().value());
    return r.ok() && *r;
  }

  std::shared_ptr<FakeBatch> batch;
  std::shared_ptr<Constraint> c;
  std::shared_ptr<Solution> solution;
};

using Told = std::vector<std::string>;

}  // namespace

TEST_F(ConstraintTest, ANewConstraintIsNotApplicableAndRefusesItsValues) {
  EXPECT_FALSE(c->Applicable());
  EXPECT_FALSE(c->Locked());
  EXPECT_EQ(c->Type_(), hv::hvUndefinedStandard);
  EXPECT_EQ(c->Category(), Text(u""));
  EXPECT_EQ(c->Description(), Text(u""));

  auto ti = c->TI();
  ASSERT_FALSE(ti.ok());
  EXPECT_EQ(ti.status(), Code::NotApplicable);
  EXPECT_EQ(ti.status().source(), "HVCompute.Constraint.1");
  EXPECT_EQ(c->ToleranceCEAve().status(), Code::NotApplicable);
  EXPECT_EQ(c->ID().status(), Code::NotApplicable);
  // The ID is refused on the put as well as on the get, although it is no requirement.
  EXPECT_EQ(c->ID_(3), Code::NotApplicable);

  // Numbers are refused, unsetting and a tolerance equal to the held 0 are not.
  EXPECT_EQ(c->LAve(1.5f), Code::NotApplicable);
  EXPECT_TRUE(c->LAve(Variant()).ok());
  EXPECT_TRUE(c->ToleranceLAve(0).ok());
  EXPECT_EQ(c->ToleranceLAve(5), Code::NotApplicable);
  EXPECT_TRUE(batch->told.empty());

  // Switching it on raises both flags and leaves every requirement unset.
  ASSERT_TRUE(c->Applicable(true).ok());
  // The order counts: Changed is reported before Revalidate.
  EXPECT_EQ(batch->told, (Told{"Changed", "Revalidate"}));
  EXPECT_TRUE(c->Changed());
  EXPECT_TRUE(c->Revalidate());
  using Getter = hv::Result<Variant> (Constraint::*)() const;
  // Getter and putter share a name, so the element type of the list is what picks the getter
  // overload from each `&Constraint::X`.
  for (Getter g : std::initializer_list<Getter>{&Constraint::TI, &Constraint::SR, &Constraint::EMin, &Constraint::EAve, &Constraint::EUo,
                   &Constraint::LMin, &Constraint::LAve, &Constraint::LAve2, &Constraint::Uo, &Constraint::Ul,
                   &Constraint::VEMin, &Constraint::VEAve, &Constraint::SEMin, &Constraint::SEAve,
                   &Constraint::CEMin, &Constraint::CEAve, &Constraint::Ul2, &Constraint::Uo2, &Constraint::TI2}) {
    auto v = (c.get()->*g)();
    ASSERT_TRUE(v.ok());
    EXPECT_TRUE(v->IsEmpty());
  }
  EXPECT_EQ(*c->ToleranceTI2(), 0);
  // An ID that was never set reads as -1, while an untouched tolerance reads as 0.
  EXPECT_EQ(*c->ID(), -1);
}

TEST_F(ConstraintTest, RequirementPutsTakeNumbersAndRaiseFlagsOnlyOnAChange) {
  MakeApplicable();
  // The rows run in order on one constraint and each starts from the value the row before left.
  // The double 12.0 raises nothing only because the integer 12 is already stored, and a refused
  // row must still show the earlier 0. A row can't be moved without working out `stored` and
  // `raises` again.
  struct Case {
    const char* what;
    Variant value;
    hv::Status status;
    Variant stored;  // what the getter answers afterwards
    bool raises;
  } cases[] = {
      {"integer", Variant(std::int32_t{12}), hv::Status(), Variant(12.0f), true},
      {"same value as a double", Variant(12.0), hv::Status(), Variant(12.0f), false},
      {"double", Variant(0.75), hv::Status(), Variant(0.75f), true},
      {"within the change tolerance", Variant(std::nextafter(0.75f, 1.0f)), hv::Status(), Variant(0.75f), false},
      {"zero is a requirement", Variant(0.0f), hv::Status(), Variant(0.0f), true},
      {"boolean", Variant(true), Code::E_INVALIDARG, Variant(0.0f), false},
      {"text", Variant(u"5"), Code::E_INVALIDARG, Variant(0.0f), false},
      {"double beyond single range", Variant(1e39), Code::DISP_E_OVERFLOW, Variant(0.0f), false},
      {"negative number is stored unset", Variant(-3.0f), hv::Status(), Variant(), true},
      {"empty on an unset requirement", Variant(), hv::Status(), Variant(), false},
      {"number again", Variant(2.5f), hv::Status(), Variant(2.5f), true},
      {"null unsets", Variant::MakeNull(), hv::Status(), Variant(), true},
  };
  for (const Case& k : cases) {
    // Emptied for each row, so the comparison below sees only what this put reported.
    batch->told.clear();
    EXPECT_EQ(c->Uo(k.value), k.status) << k.what;
    EXPECT_EQ(*c->Uo(), k.stored) << k.what;
    EXPECT_EQ(batch->told, (k.raises ? Told{"Changed", "Revalidate"} : Told{})) << k.what;
  }
}

TEST_F(ConstraintTest, TolerancesArePercentsFromZeroToHundred) {
  MakeApplicable();
  // Both values just outside the range are refused and nothing is reported. The ends 0 and 100
  // themselves are accepted below.
  EXPECT_EQ(c->ToleranceUl(-1), Code::E_INVALIDARG);
  EXPECT_EQ(c->ToleranceUl(101), Code::E_INVALIDARG);
  EXPECT_TRUE(batch->told.empty());
  EXPECT_TRUE(c->ToleranceUl(0).ok());  // equal to the held value: nothing happens
  EXPECT_TRUE(batch->told.empty());
  EXPECT_TRUE(c->ToleranceUl(100).ok());
  EXPECT_EQ(*c->ToleranceUl(), 100);
  EXPECT_EQ(batch->told, (Told{"Changed", "Revalidate"}));

  // Reset and ResetTolerance raise nothing.
  ASSERT_TRUE(c->TI(10.0f).ok());
  // The put of TI has just been logged, so the log is emptied to show that the two resets add
  // nothing.
  batch->told.clear();
  c->ResetTolerance();
  // ResetTolerance touches the tolerances alone: ToleranceUl falls from 100 to 0 while TI keeps
  // its 10. Reset is what unsets the requirement.
  EXPECT_EQ(*c->ToleranceUl(), 0);
  EXPECT_EQ(*c->TI(), Variant(10.0f));
  c->Reset();
  EXPECT_TRUE(c->TI()->IsEmpty());
  EXPECT_TRUE(batch->told.empty());
}

TEST_F(ConstraintTest, SwitchingApplicableOffClearsEveryRequirement) {
  MakeApplicable();
  ASSERT_TRUE(c->LAve(2.0f).ok());
  ASSERT_TRUE(c->ToleranceTI2(20).ok());
  ASSERT_TRUE(c->ID_(7).ok());
  ASSERT_TRUE(c->Applicable(false).ok());
  // The getters refuse while the constraint is off, so it has to be switched on again before the
  // cleared values can be read.
  ASSERT_TRUE(c->Applicable(true).ok());
  EXPECT_TRUE(c->LAve()->IsEmpty());
  EXPECT_EQ(*c->ToleranceTI2(), 0);
  EXPECT_EQ(*c->ID(), 7);  // the ID is no requirement
  batch->told.clear();
  ASSERT_TRUE(c->Applicable(true).ok());  // unchanged: no flag
  EXPECT_TRUE(batch->told.empty());
}

TEST_F(ConstraintTest, TextsLockAndFlagsReachTheHolder) {
  MakeApplicable();
  ASSERT_TRUE(c->Category(Text(u"ME2")).ok());
  // The category affects no check result, and accordingly only Changed is reported, without
  // Revalidate.
  EXPECT_EQ(batch->told, (Told{"Changed"}));
  ASSERT_TRUE(c->Category(Text(u"ME2")).ok());
  EXPECT_EQ(batch->told.size(), 1u);

  // Null and empty differ; the getter shows both as empty.
  ASSERT_TRUE(c->Category(std::nullopt).ok());
  ASSERT_TRUE(c->Category(Text(u"")).ok());
  // Three entries: one for "ME2", one for the change to null and one for the change from null to
  // empty. The repeated "ME2" added none.
  EXPECT_EQ(batch->told.size(), 3u);

  ASSERT_TRUE(c->Description(Text(u"Main road")).ok());
  EXPECT_EQ(c->Description(), Text(u"Main road"));
  EXPECT_EQ(batch->told.size(), 3u);  // the description raises nothing

  ASSERT_TRUE(c->Locked(true).ok());
  ASSERT_TRUE(c->Locked(true).ok());
  // The second Locked(true) changes nothing, so the two puts add a single entry.
  EXPECT_EQ(batch->told.size(), 4u);

  // FALSE changes the own flag only.
  ASSERT_TRUE(c->Changed(false).ok());
  ASSERT_TRUE(c->Revalidate(false).ok());
  EXPECT_EQ(batch->told.size(), 4u);
  EXPECT_FALSE(c->Changed());
  // Type_ is stored without a check and raises nothing.
  c->Type_(static_cast<hv::hvStandardType>(42));
  EXPECT_EQ(c->Type_(), 42);
  EXPECT_EQ(batch->told.size(), 4u);
}

TEST_F(ConstraintTest, ACollectionHolderHasNoRevalidate) {
  auto list = hv::Constraints::Create();
  list->Type(hv::hvBS2Standard);
  auto added = list->Add();
  ASSERT_TRUE(added.ok());
  auto item = *added;
  // Clears the collection's flag first, so that finding it set below can only come from the item's
  // own put.
  ASSERT_TRUE(list->Changed(false).ok());
  EXPECT_EQ(item->Revalidate(true), Code::DISP_E_UNKNOWNNAME);
  // The item sets its flag before it tells the holder, so the error reports the holder's refusal
  // and does not undo the put.
  EXPECT_TRUE(item->Revalidate());  // the own flag stays set
  EXPECT_TRUE(item->Changed(true).ok());
  EXPECT_TRUE(list->Changed());
  // The accessors ignore the holder's refusal.
  EXPECT_TRUE(item->LAve(1.0f).ok());
}

// --- the check of a solution ---

TEST_F(ConstraintTest, ValidateNeedsASolutionAndAHolder) {
  EXPECT_EQ(c->Validate_(nullptr).status(), Code::E_POINTER);
  auto free = Constraint::Create();
  // This constraint is not applicable, yet the call fails and does not accept everything: the
  // check for a holder comes before the one for applicability.
  EXPECT_EQ(free->Validate_(solution.get()).status(), Code::E_POINTER);

  // A holder without the members answers as an unknown name.
  auto plain = standards_test::PlainParent::Create();
  // Without this the check would accept at once and never ask the holder for anything, and the
  // unknown name would not show.
  ASSERT_TRUE(free->Applicable(true).ok());
  free->Parent_(plain.get());
  EXPECT_EQ(free->Validate_(solution.get()).status(), Code::DISP_E_UNKNOWNNAME);
  // `plain` is declared after `free` and is destroyed first, so the constraint is detached before
  // its holder goes away.
  free->Parent_(nullptr);
}

TEST_F(ConstraintTest, AConstraintThatIsNotApplicableAcceptsEverything) {
  batch->type = hv::hvBS3Standard;
  // Set to false beforehand so that the true found afterwards must have been written by Validate_.
  solution->WithoutTolerance_(false);
  solution->EMin_(-100.0f);
  EXPECT_TRUE(Valid());
  EXPECT_TRUE(solution->WithoutTolerance());
  EXPECT_TRUE(batch->reads.empty());  // not even the standard is read

  // Applicable with nothing required: the same.
  MakeApplicable();
  solution->WithoutTolerance_(false);
  EXPECT_TRUE(Valid());
  EXPECT_TRUE(solution->WithoutTolerance());
}

TEST_F(ConstraintTest, MinimumAndMaximumWithTheirTolerances) {
  batch->type = hv::hvBS2Standard;  // LAve (minimum) and TI (maximum) among its checks
  MakeApplicable();
  ASSERT_TRUE(c->LAve(10.0f).ok());
  ASSERT_TRUE(c->ToleranceLAve(10).ok());
  ASSERT_TRUE(c->TI(10.0f).ok());
  ASSERT_TRUE(c->ToleranceTI(10).ok());
  // The figures are rounded to the settings' decimals before they are compared, so the expected
  // results below hold only with two decimals for luminance and one for TI.
  hv::EngineSetting().Precision(hv::hvPrecisionLU, 2).ignore();
  hv::EngineSetting().Precision(hv::hvPrecisionTI, 1).ignore();

  // With a requirement of 10 and a tolerance of 10 percent, LAve may fall to just above 9 and TI
  // may rise to just below 11. WithoutTolerance tells whether the rounded figures would pass with
  // no tolerance: 9.999 becomes 10.00 and does, 9.99 stays 9.99 and needs the tolerance.
  struct Case {
    float lave, ti;
    bool valid, withoutTolerance;
  } cases[] = {
      // The tolerance factor is the single 0.01, a hair below a hundredth:
      // 9.0 is below (1 - 10 x 0.01) x 10 and 11.0 above (1 + 10 x 0.01) x 10.
      {9.0f, 10.0f, false, true},
      {10.0f, 11.0f, false, true},
      {9.01f, 10.94f, true, false},  // TI rounded to 10.9
      {10.0f, 10.0f, true, true},
      {9.999f, 10.0f, true, true},   // rounded to 2 decimals: 10.00
      {9.99f, 10.0f, true, false},
      {10.0f, 10.04f, true, true},   // rounded to 1 decimal: 10.0
      {10.0f, 10.06f, true, false},  // 10.1
  };
  for (const Case& k : cases) {
    solution->LAve_(k.lave);
    solution->TI_(k.ti);
    EXPECT_EQ(Valid(), k.valid) << k.lave << " " << k.ti;
    // On a failed check the flag depends on how far the check got, so that column is not compared
    // for invalid rows.
    if (k.valid) {
      EXPECT_EQ(solution->WithoutTolerance(), k.withoutTolerance) << k.lave << " " << k.ti;
    }
  }
}

// A figure is compared at the decimals its requirement is shown with: the
// settings' where the requirement sits on their grid, the requirement's own
// where it was typed with more (Uo 40.03 % with the settings' one decimal).
TEST_F(ConstraintTest, AFigureIsComparedAtTheDecimalsOfItsRequirement) {
  batch->type = hv::hvBS2Standard;  // Uo (minimum) and TI (maximum) among its checks
  MakeApplicable();
  // The decimals used are the larger of the settings' and the requirement's own. For 40.03 with
  // one decimal set, two are used, so 40.026 becomes 40.03 and passes while 40.024 becomes 40.02
  // and fails. With three set, 40.0294 becomes 40.029 and fails. In the first ten rows TI sits on
  // its limit and Uo decides; in the last three Uo is met and TI decides.
  struct Case {
    float uo;     // required
    int uoShown;  // the settings' decimals of percentages
    float ti;     // required
    int tiShown;
    float uoFigure, tiFigure;
    bool valid;
  } cases[] = {
      {40.03f, 1, 10.0f, 1, 40.03f, 10.0f, true},     // 40.0 at the settings' decimal, 40.03 at its own
      {40.03f, 1, 10.0f, 1, 40.034f, 10.0f, true},    // 40.03
      {40.03f, 1, 10.0f, 1, 40.026f, 10.0f, true},    // 40.03
      {40.03f, 1, 10.0f, 1, 40.024f, 10.0f, false},   // 40.02
      {40.03f, 1, 10.0f, 1, 40.02f, 10.0f, false},
      {40.03f, 3, 10.0f, 1, 40.0294f, 10.0f, false},  // 40.029 at the settings' three, as before
      {30.0f, 1, 10.0f, 1, 29.95f, 10.0f, true},      // on the grid: 30.0, as before
      {30.0f, 1, 10.0f, 1, 29.94f, 10.0f, false},
      {35.5f, 0, 10.0f, 1, 35.46f, 10.0f, true},      // 35.5 at its own decimal
      {35.5f, 0, 10.0f, 1, 35.44f, 10.0f, false},     // 35.4
      {30.0f, 1, 10.05f, 1, 31.0f, 10.054f, true},    // a maximum alike: 10.05
      {30.0f, 1, 10.05f, 1, 31.0f, 10.056f, false},   // 10.06
      {30.0f, 1, 10.0f, 1, 31.0f, 10.04f, true},      // on the grid: 10.0, as before
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(c->Uo(k.uo).ok());
    ASSERT_TRUE(c->TI(k.ti).ok());
    hv::EngineSetting().Precision(hv::hvPrecisionPE, k.uoShown).ignore();
    hv::EngineSetting().Precision(hv::hvPrecisionTI, k.tiShown).ignore();
    solution->Uo_(k.uoFigure);
    solution->TI_(k.tiFigure);
    EXPECT_EQ(Valid(), k.valid) << k.uo << "/" << k.uoShown << " " << k.uoFigure << "; " << k.ti << " " << k.tiFigure;
  }
}

TEST_F(ConstraintTest, ToleranceZeroAndHundredAndARequirementOfZero) {
  batch->type = hv::hvBS3Standard;  // EMin, EAve
  MakeApplicable();
  ASSERT_TRUE(c->EMin(10.0f).ok());
  // EAve has no requirement here, so this figure plays no part and EMin alone decides the results.
  solution->EAve_(100.0f);

  solution->EMin_(9.9f);
  EXPECT_FALSE(Valid());  // tolerance 0: anything below fails
  ASSERT_TRUE(c->ToleranceEMin(100).ok());
  solution->EMin_(0.1f);
  EXPECT_TRUE(Valid());  // tolerance 100: the smallest figure shown passes
  EXPECT_FALSE(solution->WithoutTolerance());
  // ... but not 0 itself: 100 x 0.01 in single precision stays a hair below 1.
  solution->EMin_(0.0f);
  // The lower limit is (1 - 100 x 0.01) x 10, which comes to a tiny positive number and not to 0.
  // A figure of 0.1 is above it and 0 is below.
  EXPECT_FALSE(Valid());

  // A requirement of 0 is a requirement: a negative figure fails it.
  ASSERT_TRUE(c->ToleranceEMin(0).ok());
  ASSERT_TRUE(c->EMin(0.0f).ok());
  solution->EMin_(-0.5f);
  EXPECT_FALSE(Valid());
  // Zero meets a requirement of zero exactly, so the tolerance flag comes back as true.
  solution->EMin_(0.0f);
  EXPECT_TRUE(Valid());
  EXPECT_TRUE(solution->WithoutTolerance());
}

TEST_F(ConstraintTest, TheFirstFailureEndsTheCheck) {
  batch->type = hv::hvCIE30_2Standard;
  batch->lanes = 3;
  MakeApplicable();
  // The three requirements are met in turn: EMin 9 is below 10 but above the limit of 8 that 20
  // percent allows, EAve 10 misses 20 outright, and Ul would pass on every lane. The result thus
  // depends on where the check stops.
  ASSERT_TRUE(c->EMin(10.0f).ok());
  ASSERT_TRUE(c->ToleranceEMin(20).ok());
  ASSERT_TRUE(c->EAve(20.0f).ok());
  ASSERT_TRUE(c->Ul(50.0f).ok());
  solution->EMin_(9.0f);  // passes thanks to the tolerance
  solution->EAve_(10.0f);  // fails
  for (int lane = 0; lane < 3; ++lane) ASSERT_TRUE(solution->Ul_(lane, 80.0f).ok());
  EXPECT_FALSE(Valid());
  EXPECT_FALSE(solution->WithoutTolerance());  // cleared by EMin, and stays so
  // The lane count is read only when the lane checks are reached, so its absence from the log
  // proves that the check ended at EAve.
  EXPECT_FALSE(batch->Read("CountLanes"));    // the lane checks never ran

  solution->EAve_(20.0f);
  EXPECT_TRUE(Valid());
  EXPECT_TRUE(batch->Read("CountLanes"));
}

TEST_F(ConstraintTest, CIE30_2WithTwoDirectionsHoldsTheSecondToTheFirstRequirements) {
  batch->type = hv::hvCIE30_2Standard;
  MakeApplicable();
  ASSERT_TRUE(c->LAve(2.0f).ok());
  ASSERT_TRUE(c->ToleranceLAve2(50).ok());
  ASSERT_TRUE(c->LAve2(100.0f).ok());  // never used under CIE 30.2
  ASSERT_TRUE(c->Uo(40.0f).ok());
  solution->LAve_(2.0f);
  solution->Uo_(40.0f);
  solution->LAve2_(1.1f);
  solution->Uo2_(45.0f);

  batch->directions = hv::hvOneDirection;
  // The second direction's LAve2 of 1.1 is far below 2, but with one direction it isn't looked at,
  // and WithoutTolerance stays true.
  EXPECT_TRUE(Valid());
  EXPECT_TRUE(solution->WithoutTolerance());

  batch->directions = hv::hvTwoDirections;
  EXPECT_TRUE(Valid());  // 1.1 is within 50 % of 2
  EXPECT_FALSE(solution->WithoutTolerance());
  // The limit takes LAve from the first direction and the tolerance from the second: 2 x (1 - 0.5)
  // = 1. So 1.1 passed and 0.9 fails.
  solution->LAve2_(0.9f);
  EXPECT_FALSE(Valid());
  // Back to a full pass, so that Uo2 alone decides the next results.
  solution->LAve2_(2.0f);
  solution->Uo2_(39.0f);  // held to Uo with Uo's tolerance (0)
  EXPECT_FALSE(Valid());
  // Ten percent off 40 gives a limit of 36, which lets the 39 through. The tolerance comes from
  // Uo, unlike the luminance above, which has its own for the second direction.
  ASSERT_TRUE(c->ToleranceUo(10).ok());
  EXPECT_TRUE(Valid());
  EXPECT_EQ(batch->reads.front(), "Type");
  EXPECT_TRUE(batch->Read("DrivingDirections"));
}

TEST_F(ConstraintTest, LaneChecksFollowTheHoldersLaneCount) {
  MakeApplicable();
  ASSERT_TRUE(c->Ul(60.0f).ok());
  for (int lane = 0; lane < 4; ++lane) ASSERT_TRUE(solution->Ul_(lane, 70.0f).ok());
  // Lane 2, the third one, is the only one below 60. The result therefore shows whether the loop
  // reached it: not with two lanes, yes with three, and with none there is nothing to fail.
  ASSERT_TRUE(solution->Ul_(2, 50.0f).ok());

  batch->type = hv::hvBS10Standard;
  batch->lanes = 2;
  EXPECT_TRUE(Valid());
  batch->lanes = 3;
  EXPECT_FALSE(Valid());
  batch->lanes = 0;
  EXPECT_TRUE(Valid());
  batch->lanes = 3;
  batch->refuseLanes = hv::Status(Code::NotApplicableOnStandard);
  // The holder's error is handed on as it is and not turned into a failed check.
  EXPECT_EQ(c->Validate_(solution.get()).status(), Code::NotApplicableOnStandard);

  // BS2 checks lane 0 only and never asks for the lane count.
  batch->reads.clear();
  batch->type = hv::hvBS2Standard;
  // The holder still refuses the lane count at this point, so BS2 could not succeed here if it
  // asked for it.
  EXPECT_TRUE(Valid());
  EXPECT_FALSE(batch->Read("CountLanes"));
  ASSERT_TRUE(solution->Ul_(0, 50.0f).ok());
  EXPECT_FALSE(Valid());
}

TEST_F(ConstraintTest, TheSurroundRatioIsCheckedOnlyWhenTheSolutionHasOne) {
  batch->type = hv::hvBS2Standard;
  MakeApplicable();
  ASSERT_TRUE(c->SR(0.5f).ok());
  // A negative ratio stands for a solution without one, and the requirement of 0.5 is then
  // skipped. The 0.4 below is a real figure and fails.
  solution->SR_(-1.0f);
  EXPECT_TRUE(Valid());
  solution->SR_(0.4f);
  EXPECT_FALSE(Valid());
  solution->SR_(0.5f);
  EXPECT_TRUE(Valid());
}

// Under CEN, CIE 140 and CEN 2004 the calculation code selects the checks:
// every requirement is 10 and every figure 20 except the one named, at 5.
TEST_F(ConstraintTest, TheCalculationCodeSelectsTheChecks) {
  MakeApplicable();
  using Putter = hv::Status (Constraint::*)(const Variant&);
  // As with the getters, the element type picks the overload, here the putter that takes a
  // Variant.
  for (Putter put : std::initializer_list<Putter>{&Constraint::EMin, &Constraint::EAve, &Constraint::EUo, &Constraint::LAve, &Constraint::LAve2,
                   &Constraint::Uo, &Constraint::Ul, &Constraint::VEMin, &Constraint::VEAve, &Constraint::SEMin,
                   &Constraint::SEAve, &Constraint::CEMin, &Constraint::CEAve, &Constraint::Ul2, &Constraint::Uo2,
                   &Constraint::SR, &Constraint::LMin})
    ASSERT_TRUE((c.get()->*put)(Variant(10.0f)).ok());
  ASSERT_TRUE(c->TI(10.0f).ok());
  ASSERT_TRUE(c->TI2(10.0f).ok());

  const int L = hv::hvSTDLuminance, H = hv::hvSTDHorizontalIlluminance, V = hv::hvSTDVerticalIlluminance,
            HS = hv::hvSTDHemiSpheric, HC = hv::hvSTDHemiCylindric, TI = hv::hvSTDTI, SR = hv::hvSTDSR;
  // All the bits together. A row with `all & ~L` switches off one group only, so a bad LAve that
  // fails under `all` must pass there.
  const int all = L | H | V | HS | HC | TI | SR;
  // `failing` names the one figure that is made bad, or is empty for none. `valid` is true when
  // the standard, the calculation bits or the missing emergency lane keep that figure from being
  // checked.
  struct Case {
    hv::hvStandardType type;
    int calc;
    bool emergency;
    const char* failing;
    bool valid;
  } cases[] = {
      {hv::hvCENStandard, all, false, "", true},
      {hv::hvCENStandard, all, false, "LAve", false},
      {hv::hvCENStandard, all & ~L, false, "LAve", true},
      {hv::hvCENStandard, all & ~L, false, "Ul1", true},
      {hv::hvCENStandard, all, false, "Ul1", false},
      {hv::hvCENStandard, all, false, "EUo", false},
      {hv::hvCENStandard, all & ~H, false, "EMin", true},
      {hv::hvCENStandard, all, false, "VEAve", false},
      {hv::hvCENStandard, all & ~V, false, "VEAve", true},
      {hv::hvCENStandard, all, false, "SEMin", false},
      {hv::hvCENStandard, all & ~HS, false, "SEMin", true},
      {hv::hvCENStandard, all, false, "CEMin2", false},
      {hv::hvCENStandard, all, false, "CEAve2", false},
      {hv::hvCENStandard, all & ~HC, false, "CEAve2", true},
      {hv::hvCENStandard, all, false, "SR", false},
      {hv::hvCENStandard, all & ~SR, false, "SR", true},
      {hv::hvCENStandard, all & ~TI, false, "TI", true},
      {hv::hvCENStandard, all, true, "TI2", true},  // CEN has no emergency lane
      {hv::hvCENStandard, all, false, "LAve2", true},
      {hv::hvCIE140Standard, all, false, "VEMin", true},
      {hv::hvCIE140Standard, all, false, "SEAve", true},
      {hv::hvCIE140Standard, all, false, "CEMin", false},
      {hv::hvCIE140Standard, all, false, "Uo", false},
      {hv::hvCEN2004Standard, all, false, "VEMin", false},
      {hv::hvCEN2004Standard, all, false, "Ul2", true},
      {hv::hvCEN2004Standard, all, true, "Ul2", false},
      {hv::hvCEN2004Standard, all, true, "LAve2", false},
      {hv::hvCEN2004Standard, all, true, "Uo2", false},
      {hv::hvCEN2004Standard, all & ~L, true, "Uo2", true},
      {hv::hvCEN2004Standard, all, true, "TI2", false},
      {hv::hvCEN2004Standard, all & ~TI, true, "TI2", true},
      {hv::hvUndefinedStandard, all, true, "EMin", true},
      {static_cast<hv::hvStandardType>(8), all, true, "EMin", true},
  };
  for (const Case& k : cases) {
    // A fresh solution for each row, so the bad figure of one row can't leak into the next.
    auto s = Solution::Create();
    for (auto set : {&Solution::EMin_, &Solution::EAve_, &Solution::LAve_, &Solution::LAve2_, &Solution::Uo_,
                     &Solution::Uo2_, &Solution::Ul2_, &Solution::VEMin_, &Solution::VEAve_, &Solution::SEMin_,
                     &Solution::SEAve_, &Solution::CEMin_, &Solution::CEAve_, &Solution::CEMin2_,
                     &Solution::CEAve2_, &Solution::SR_})
      (s.get()->*set)(20.0f);
    // The TI values are maxima: here 5 is the good figure against the limit of 10, and the bad one
    // further down is 50.
    s->TI_(5.0f);
    s->TI2_(5.0f);
    for (int lane = 0; lane < 2; ++lane) ASSERT_TRUE(s->Ul_(lane, 20.0f).ok());
    const std::string f = k.failing;
    if (f == "LAve") s->LAve_(5.0f);
    if (f == "LAve2") s->LAve2_(5.0f);
    if (f == "Uo") s->Uo_(5.0f);
    if (f == "Uo2") s->Uo2_(5.0f);
    // The 1 is a zero-based lane index, so this spoils the second lane and leaves the first one
    // good.
    if (f == "Ul1") s->Ul_(1, 5.0f).ignore();
    if (f == "Ul2") s->Ul2_(5.0f);
    if (f == "EMin") s->EMin_(5.0f);
    if (f == "EUo") {
      // EUo is not set directly but follows from the other two: 1.5 / 20 = 7.5 percent, below the
      // required 10. The 90 percent tolerance lowers the limit for EMin to about 1, so that the
      // 1.5 passes there and only EUo can fail.
      s->EMin_(1.5f);  // EUo 7.5 %; EMin itself passes with a tolerance of 90 %
      ASSERT_TRUE(c->ToleranceEMin(90).ok());
    }
    if (f == "VEMin") s->VEMin_(5.0f);
    if (f == "VEAve") s->VEAve_(5.0f);
    if (f == "SEMin") s->SEMin_(5.0f);
    if (f == "SEAve") s->SEAve_(5.0f);
    if (f == "CEMin") s->CEMin_(5.0f);
    // There is no separate requirement for the second hemicylindrical figures; they are held to
    // CEMin and CEAve.
    if (f == "CEMin2") s->CEMin2_(5.0f);
    if (f == "CEAve2") s->CEAve2_(5.0f);
    if (f == "SR") s->SR_(5.0f);
    if (f == "TI") s->TI_(50.0f);
    if (f == "TI2") s->TI2_(50.0f);
    batch->type = k.type;
    batch->calculation = k.calc;
    batch->emergency = k.emergency;
    auto r = c->Validate_(s.get());
    ASSERT_TRUE(r.ok()) << k.type << " " << f;
    EXPECT_EQ(*r, k.valid) << "type " << k.type << " calc " << k.calc << " failing " << f;
    // Takes back the tolerance that the EUo row needs. Left at 90, it would let the bad EMin of a
    // later row pass.
    ASSERT_TRUE(c->ToleranceEMin(0).ok());
  }
}

TEST_F(ConstraintTest, TheHoldersStandardDecidesNotTheConstraintsOwn) {
  // The constraint itself is given the standard that knows an emergency lane and the holder one
  // that doesn't, so the bad TI2 fails only if the wrong type is used.
  c->Type_(hv::hvCEN2004Standard);
  batch->type = hv::hvCENStandard;
  batch->emergency = true;
  MakeApplicable();
  ASSERT_TRUE(c->TI2(10.0f).ok());
  solution->TI2_(50.0f);
  EXPECT_TRUE(Valid());
  // Not only is TI2 passed over, the holder isn't even asked about an emergency lane.
  EXPECT_FALSE(batch->Read("HasAEmergency"));
  EXPECT_TRUE(batch->Read("_Calculation"));

  batch->type = hv::hvCEN2004Standard;
  // Nothing but the holder's type has changed, and the same TI2 of 50 against 10 now fails.
  EXPECT_FALSE(Valid());
}

TEST_F(ConstraintTest, ACollectionItemFailsWhereARoadPropertyIsNeeded) {
  auto list = hv::Constraints::Create();
  list->Type(hv::hvBS3Standard);
  auto item = *list->Add();
  // An item added to a collection takes a number at once, with no call of Applicable(true) before
  // it.
  ASSERT_TRUE(item->EMin(10.0f).ok());
  solution->EMin_(12.0f);
  auto r = item->Validate_(solution.get());
  ASSERT_TRUE(r.ok());  // "Type" is answered by the collection
  EXPECT_TRUE(*r);

  // These four standards need a property of the road, such as the driving directions or the
  // calculation code, before they can choose their checks. A collection has none of these, so the
  // call ends with an error even though EMin would pass.
  for (auto type : {hv::hvCIE30_2Standard, hv::hvCENStandard, hv::hvCIE140Standard, hv::hvCEN2004Standard}) {
    list->Type(type);
    EXPECT_EQ(item->Validate_(solution.get()).status(), Code::DISP_E_UNKNOWNNAME) << type;
  }
  list->Type(hv::hvBS10Standard);
  EXPECT_TRUE(item->Validate_(solution.get()).ok());  // no Ul required: no lane count read
  ASSERT_TRUE(item->Ul(10.0f).ok());
  // Requiring Ul makes the lane loop necessary, and with it the lane count that the collection
  // can't supply.
  EXPECT_EQ(item->Validate_(solution.get()).status(), Code::DISP_E_UNKNOWNNAME);
}

// --- stream ---

TEST_F(ConstraintTest, StreamLayoutAndSizes) {
  MakeApplicable();
  c->Type_(hv::hvBS2Standard);
  ASSERT_TRUE(c->ID_(3).ok());
  ASSERT_TRUE(c->Locked(true).ok());
  ASSERT_TRUE(c->Category(Text(u"AB")).ok());  // description absent
  ASSERT_TRUE(c->ToleranceTI(10).ok());
  ASSERT_TRUE(c->TI(15.0f).ok());
  ASSERT_TRUE(c->ToleranceCEAve(7).ok());
  ASSERT_TRUE(c->TI2(2.5f).ok());

  auto bytes = standards_test::Saved(*c);
  // 12 fixed bytes, texts 4 (absent) + 10 ("AB"), 19 tolerances and 19 requirements.
  ASSERT_EQ(bytes.size(), 12u + 4u + 10u + 19u * 8u);
  EXPECT_LE(bytes.size(), c->GetSizeMax());
  EXPECT_EQ(c->GetSizeMax(), 152u + 4u + 24u);
  // Copied with memcpy because the fields after the texts start at offset 26, which is not a
  // multiple of 4 and can't be read through a pointer to a 4-byte type.
  auto i32 = [&](std::size_t at) {
    std::int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  auto f32 = [&](std::size_t at) {
    float v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
  };
  // A true flag is stored with all bits set and takes two bytes, which puts Applicable at offset 2
  // and the type at 4.
  EXPECT_EQ(bytes[0], 0xFF);  // Locked
  EXPECT_EQ(bytes[2], 0xFF);  // Applicable
  EXPECT_EQ(i32(4), 2);
  EXPECT_EQ(i32(8), 3);
  EXPECT_EQ(i32(12), 0);   // Description absent
  EXPECT_EQ(i32(16), 6);   // "AB" and its terminator
  EXPECT_EQ(bytes[20], 'A');
  // Tolerances and requirements are stored in three blocks of 10, 6 and 3 fields, each block with
  // its tolerances first. With 4 bytes a field the parts start at 26, 66, 106, 130, 154 and 166,
  // and the last ends at 178. A field added in an early block moves everything after it.
  const std::size_t tol1 = 26, req1 = tol1 + 40, tol2 = req1 + 40, req2 = tol2 + 24, tol3 = req2 + 24,
                    req3 = tol3 + 12;
  EXPECT_EQ(i32(tol1), 10);
  EXPECT_EQ(f32(req1), 15.0f);
  // An unset requirement is written as -1, in line with the put that takes a negative number as
  // unset.
  EXPECT_EQ(f32(req1 + 4), -1.0f);  // SR unset
  EXPECT_EQ(i32(tol2 + 20), 7);     // CEAve
  EXPECT_EQ(f32(req3 + 8), 2.5f);   // TI2
  EXPECT_EQ(req3 + 12, bytes.size());

  // Under "1.0.2" the emergency-lane fields are left out, on both sides.
  hv::SetModuleVersion(Text(u"1.0.2"));
  auto older = standards_test::Saved(*c);
  // The third block is the one left out: three tolerances and three requirements of 4 bytes are
  // 24, which leaves 154.
  EXPECT_EQ(older.size() + 24, bytes.size());
  EXPECT_EQ(c->GetSizeMax(), 152u + 4u);
  auto target = Constraint::Create();
  ASSERT_TRUE(target->Applicable(true).ok());
  // A value of its own, different from the 2.5 that was saved, shows whether the load leaves the
  // field alone or overwrites it. The target must be applicable first to accept it.
  ASSERT_TRUE(target->TI2(9.0f).ok());
  hv::MemoryStream m(older);
  ASSERT_TRUE(target->Load(m).ok());
  EXPECT_EQ(*target->TI2(), Variant(9.0f));  // kept its own
  EXPECT_EQ(*target->TI(), Variant(15.0f));
  EXPECT_EQ(*target->ToleranceCEAve(), 7);
  EXPECT_EQ(target->Category(), Text(u"AB"));
  EXPECT_EQ(*target->ID(), 3);
  EXPECT_TRUE(target->Locked());

  // A stream cut short fails with E_FAIL and keeps what was read.
  hv::SetModuleVersion(Text(u"1.0.4"));
  auto cut = Constraint::Create();
  // Thirty bytes end right after the first tolerance: 12 fixed, 4 and 10 for the texts, 4 for
  // ToleranceTI. That tolerance is read in full and the next field is the first to fail.
  hv::MemoryStream shortStream(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 30));
  EXPECT_EQ(cut->Load(shortStream), Code::E_FAIL);
  // A failed load does not roll back, so a caller must not take the object as unchanged after an
  // error.
  EXPECT_TRUE(cut->Applicable());
  EXPECT_EQ(*cut->ID(), 3);
  EXPECT_EQ(*cut->ToleranceTI(), 10);
}
