// The constraint panel's tables and its moves to and from a real engine
// constraint: where each standard puts its rows, what the "Applicable" switch
// empties, and which member each field carries.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/variant.h"
#include "engine/standards/constraint.h"
#include "varizove/search/constraint_panel.h"

namespace {

using namespace varizove;
using Q = Quantity;

// Enumerators are rebuilt from the index, so Quantity must run from 0 to kQuantities - 1 in the
// order of layout.visible. A set makes the comparison independent of row order, and a failure
// prints both a missing and a surplus quantity.
std::set<Q> Visible(const PanelLayout& layout) {
  std::set<Q> shown;
  for (int i = 0; i < kQuantities; ++i)
    if (layout.visible[static_cast<std::size_t>(i)]) shown.insert(static_cast<Q>(i));
  return shown;
}

// The result refers into the layout, so the callers keep the layout in a named local rather than
// passing a temporary.
const RowPlace& At(const PanelLayout& layout, Q q) { return layout.place[static_cast<std::size_t>(q)]; }

TEST(ConstraintPanel, DesignRowsFollowTheGrid) {
  // Row r of the columns at 1050 + 375 (r - 1); the labels' tops are listed.
  EXPECT_EQ(DesignPlace(Q::EMin).valueTop, 1050);
  // Row 9: 1050 + 375 * 8 = 4050. CEAve below is row 6, at 1050 + 375 * 5 = 2925. The labels have
  // no common offset from their values: 45 for SR, 60 for CEAve and 75 for TI2, which is why their
  // tops are listed rather than computed.
  EXPECT_EQ(DesignPlace(Q::SR).valueTop, 4050);
  EXPECT_EQ(DesignPlace(Q::SR).labelTop, 4095);
  EXPECT_EQ(DesignPlace(Q::CEAve).valueTop, 2925);
  EXPECT_EQ(DesignPlace(Q::CEAve).labelTop, 2985);
  EXPECT_EQ(DesignPlace(Q::LAveH).toleranceLeft, 6090);
  EXPECT_EQ(DesignPlace(Q::VEMin).toleranceLeft, 6105);
  EXPECT_EQ(DesignPlace(Q::TI2).valueTop, 1425);
  EXPECT_EQ(DesignPlace(Q::TI2).labelTop, 1500);
  EXPECT_EQ(DesignPlace(Q::Ul2).labelTop, 1110);
}

TEST(ConstraintPanel, RowsPerStandard) {
  // type, viewSR, hardShoulder and bs are the inputs of LayoutFor; shown, frame and bsButton are
  // what it must answer.
  struct Case {
    hv::hvStandardType type;
    bool viewSR, hardShoulder, bs;
    std::set<Q> shown;
    bool frame, bsButton;
  };
  // The rows common to CIE 30.2, CEN, CIE 140 and CEN 2004. The sets below add to them: cen has 14
  // rows, cenSR 15 and cie140 11.
  const std::set<Q> eight = {Q::EMin, Q::EAve, Q::EUo, Q::LMin, Q::LAve, Q::Uo, Q::Ul, Q::TI};
  std::set<Q> cen = eight;
  cen.insert({Q::VEMin, Q::VEAve, Q::SEMin, Q::SEAve, Q::CEMin, Q::CEAve});
  std::set<Q> cenSR = cen;
  cenSR.insert(Q::SR);
  std::set<Q> cie140 = eight;
  cie140.insert({Q::SR, Q::CEMin, Q::CEAve});
  const Case cases[] = {
      {hv::hvUndefinedStandard, true, false, true, {}, false, false},
      {hv::hvBS2Standard, false, false, true, {Q::LAve, Q::Uo, Q::Ul, Q::TI}, false, false},
      {hv::hvBS2Standard, true, false, true, {Q::LAve, Q::Uo, Q::Ul, Q::TI, Q::SR}, false, false},
      {hv::hvBS3Standard, true, false, true, {Q::EMin, Q::EAve}, false, false},
      {hv::hvBS10Standard, true, false, true, {Q::LAveM, Q::LAveH, Q::Uo, Q::Ul, Q::TI}, false, false},
      {hv::hvCIE30_2Standard, true, false, true, eight, false, false},
      {hv::hvCENStandard, true, true, true, cenSR, false, false},  // a hard shoulder means nothing to CEN
      {hv::hvCENStandard, false, false, true, cen, false, false},
      {hv::hvCIE140Standard, true, false, true, cie140, false, false},
      {hv::hvCEN2004Standard, true, false, false, cenSR, false, false},
      {hv::hvCEN2004Standard, true, true, false, cen, true, false},  // SR hidden although shown in the main window
      {hv::hvCEN2004Standard, true, true, true, cen, true, true},
  };
  for (const Case& c : cases) {
    // The cases share the same assertion lines, so the trace is what tells which one failed.
    SCOPED_TRACE(testing::Message() << c.type << " viewSR " << c.viewSR << " hs " << c.hardShoulder << " bs " << c.bs);
    const PanelLayout layout = LayoutFor(c.type, c.viewSR, c.hardShoulder, c.bs);
    // For CEN 2004 with a hard shoulder the set is still plain cen: LAve2 and the other hard
    // shoulder quantities are not flagged as visible rows, and the frame flag checked next stands
    // for them.
    EXPECT_EQ(Visible(layout), c.shown);
    EXPECT_EQ(layout.hardShoulderFrame, c.frame);
    EXPECT_EQ(layout.bsQueryVisible, c.bsButton);
    EXPECT_EQ(layout.percentVisible, c.type != hv::hvUndefinedStandard);
  }
}

// Shown rows close up from 1050 in steps of 375. BS2 starts with LAve, so Uo is second at 1425;
// BS10 has two luminance rows first, which puts Uo third at 1800.
TEST(ConstraintPanel, BS2AndBS10MoveTheirRowsUp) {
  const PanelLayout bs2 = LayoutFor(hv::hvBS2Standard, true, false, false);
  EXPECT_EQ(At(bs2, Q::LAve).valueTop, 1050);
  EXPECT_EQ(At(bs2, Q::Uo).valueTop, 1425);
  EXPECT_EQ(At(bs2, Q::Ul).valueTop, 1800);
  EXPECT_EQ(At(bs2, Q::TI).valueTop, 2175);
  EXPECT_EQ(At(bs2, Q::TI).labelTop, 2250);
  EXPECT_EQ(At(bs2, Q::SR).valueTop, 2550);
  // A moved SR label sits 75 below its value's top (2625 - 2550), not the 45 of the design place,
  // so the design offset cannot simply be carried along.
  EXPECT_EQ(At(bs2, Q::SR).labelTop, 2625);
  EXPECT_EQ(At(bs2, Q::LAve).valueLeft, 1065);

  const PanelLayout bs10 = LayoutFor(hv::hvBS10Standard, true, false, false);
  // The luminance rows of BS10 move sideways too: they take the value left of 1065 that LAve has
  // in BS2.
  EXPECT_EQ(At(bs10, Q::LAveM).valueLeft, 1065);
  EXPECT_EQ(At(bs10, Q::LAveM).toleranceLeft, 1770);
  EXPECT_EQ(At(bs10, Q::LAveM).labelLeft, 75);
  EXPECT_EQ(At(bs10, Q::LAveM).labelWidth, 1020);  // keeps its own width
  EXPECT_EQ(At(bs10, Q::LAveM).valueTop, 1050);
  EXPECT_EQ(At(bs10, Q::LAveH).valueTop, 1425);
  EXPECT_EQ(At(bs10, Q::Uo).valueTop, 1800);
  EXPECT_EQ(At(bs10, Q::Ul).valueTop, 2175);
  EXPECT_EQ(At(bs10, Q::TI).valueTop, 2550);
}

TEST(ConstraintPanel, SwitchSetsLeaveBS2SROut) {
  // These are vectors, so the order counts as well. SR is enabled and disabled with the BS2 panel
  // but is absent from the clearing set, so its contents survive the switch.
  EXPECT_EQ(ClearSetOf(hv::hvBS2Standard), (std::vector<Q>{Q::LAve, Q::Uo, Q::Ul, Q::TI}));
  EXPECT_EQ(EnableSetOf(hv::hvBS2Standard), (std::vector<Q>{Q::LAve, Q::Uo, Q::Ul, Q::TI, Q::SR}));
  // 19 is the 15 rows of cenSR plus LAve2, Uo2, Ul2 and TI2; the set covers both states of the
  // hard shoulder.
  EXPECT_EQ(ClearSetOf(hv::hvCEN2004Standard).size(), 19u);
  EXPECT_EQ(ClearSetOf(hv::hvCIE140Standard).size(), 11u);
  EXPECT_TRUE(ClearSetOf(hv::hvUndefinedStandard).empty());
}

// A constraint that answers its members, as constraints of a collection are.
std::shared_ptr<hv::Constraint> Applicable() {
  auto c = hv::Constraint::Create();
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
  // function that returns one.
  EXPECT_TRUE(c->Applicable(true).ok());
  return c;
}

// An error or an Empty variant fails the test here and yields -1, so nothing invalid is
// dereferenced. Results are single precision, hence the f suffix on the expected numbers.
float Number(const hv::Result<hv::Variant>& v) {
  EXPECT_TRUE(v && !v->IsEmpty());
  return v && !v->IsEmpty() ? *v->ToFloat() : -1.0f;
}

// BS10 stores LAveM in the member LAve and LAveH in LAve2. The panel's own LAve field is therefore
// filled with 99 to show that it does not reach the member of the same name.
TEST(PanelToConstraint, EmptyValuesAndTolerancesAndTheBS10Members) {
  auto c = Applicable();
  ASSERT_TRUE(c->EMin(hv::Variant(3.0)).ok());  // outside BS10's blocks: kept
  ASSERT_TRUE(c->TI(hv::Variant(9.0)).ok());    // in them, its field empty: Empty
  // Preset to a nonzero value so that the 0 expected later proves that an empty tolerance field is
  // written as 0, not skipped.
  ASSERT_TRUE(c->ToleranceTI(20).ok());
  PanelValues panel;
  panel[Q::LAveM] = {1.5, 10};
  panel[Q::LAveH] = {0.75, std::nullopt};
  panel[Q::Uo] = {40.0, 5};
  panel[Q::LAve] = {99.0, 99};  // not a BS10 field
  ASSERT_TRUE(PanelToConstraint(panel, hv::Text(u"Cat"), hv::Text(u"Desc"), true, *c, hv::hvBS10Standard).ok());
  EXPECT_EQ(Number(c->LAve()), 1.5f);
  EXPECT_EQ(*c->ToleranceLAve(), 10);
  EXPECT_EQ(Number(c->LAve2()), 0.75f);
  EXPECT_EQ(*c->ToleranceLAve2(), 0);
  EXPECT_EQ(Number(c->Uo()), 40.0f);
  EXPECT_TRUE(c->TI()->IsEmpty());
  EXPECT_EQ(*c->ToleranceTI(), 0);
  EXPECT_EQ(Number(c->EMin()), 3.0f);
  EXPECT_EQ(c->Category(), hv::Text(u"Cat"));
  EXPECT_EQ(c->Description(), hv::Text(u"Desc"));
}

TEST(PanelToConstraint, SRIsWrittenOnlyWhileItsFieldIsShown) {
  PanelValues panel;
  panel[Q::SR] = {5.0, 30};
  auto hidden = Applicable();
  // The bool says whether the SR field is shown; it gates only the value of SR.
  ASSERT_TRUE(PanelToConstraint(panel, {}, {}, false, *hidden, hv::hvCENStandard).ok());
  EXPECT_TRUE(hidden->SR()->IsEmpty());
  EXPECT_EQ(*hidden->ToleranceSR(), 30);  // the tolerance does not depend on it
  auto shown = Applicable();
  ASSERT_TRUE(PanelToConstraint(panel, {}, {}, true, *shown, hv::hvCENStandard).ok());
  EXPECT_EQ(Number(shown->SR()), 5.0f);
}

TEST(PanelToConstraint, ARefusedToleranceStopsTheWrite) {
  PanelValues panel;
  // Tolerances of up to 30 are accepted elsewhere in these tests; 150 is refused, and
  // PanelToConstraint hands the refusal back as its own status.
  panel[Q::EMin] = {2.0, 150};
  auto c = Applicable();
  EXPECT_EQ(PanelToConstraint(panel, {}, {}, true, *c, hv::hvBS3Standard), hv::Code::E_INVALIDARG);
}

TEST(ConstraintToRows, TheHardShoulderRowsOfCEN2004AndTheSwitches) {
  auto c = Applicable();
  ASSERT_TRUE(c->LAve2(hv::Variant(0.5)).ok());
  ASSERT_TRUE(c->ToleranceUo2(15).ok());
  ASSERT_TRUE(c->EAve(hv::Variant(7.5)).ok());
  ASSERT_TRUE(c->SR(hv::Variant(0.5)).ok());
  ASSERT_TRUE(c->VEMin(hv::Variant(2.0)).ok());
  PanelValues panel;
  panel[Q::LAveM] = {4.0, 4};  // no CEN 2004 field: left as it was
  ConstraintToRows(*c, hv::hvCEN2004Standard, panel);
  EXPECT_EQ(panel[Q::LAve2].value, 0.5);
  EXPECT_EQ(panel[Q::Uo2].tolerance, 15);
  // An Empty member clears the field's value to no value, while its tolerance becomes the number
  // 0.
  EXPECT_FALSE(panel[Q::LAve].value);
  EXPECT_EQ(panel[Q::LAve].tolerance, 0);
  EXPECT_EQ(panel[Q::LAveM].value, 4.0);

  // Each entry is an optional: true or false sets the switch, no value leaves it alone. Comparing
  // with false therefore also fails for an entry without a value.
  const auto on = [](const SwitchUpdate& u, CalcSwitch s) { return u.to[static_cast<std::size_t>(s)]; };
  const SwitchUpdate cen2004 = SwitchesFromConstraint(*c, hv::hvCEN2004Standard, true);
  EXPECT_EQ(on(cen2004, CalcSwitch::Luminance), false);  // LAve2 is no luminance member here
  EXPECT_EQ(on(cen2004, CalcSwitch::HorizontalIlluminance), true);
  EXPECT_EQ(on(cen2004, CalcSwitch::VerticalIlluminance), true);
  EXPECT_EQ(on(cen2004, CalcSwitch::SR), false);  // a hard shoulder
  // Same constraint and same hard shoulder flag as above, but CEN ignores the flag, so the SR
  // value of 0.5 turns the switch on.
  EXPECT_EQ(on(SwitchesFromConstraint(*c, hv::hvCENStandard, true), CalcSwitch::SR), true);
  const SwitchUpdate cie140 = SwitchesFromConstraint(*c, hv::hvCIE140Standard, false);
  // VEMin is 2.0 in this constraint, yet CIE 140 has no vertical rows and so gives no verdict on
  // that switch.
  EXPECT_FALSE(on(cie140, CalcSwitch::VerticalIlluminance).has_value());
  EXPECT_FALSE(on(cie140, CalcSwitch::HemiSpheric).has_value());
  // BS2 does show a TI row, but its update still leaves the TI switch untouched.
  EXPECT_FALSE(on(SwitchesFromConstraint(*c, hv::hvBS2Standard, false), CalcSwitch::TI).has_value());
}

}  // namespace
