// Luminaire groups: kinds and their type rules, position generation, free
// positions, moves, limits, extraction, virtual points, validation and stream.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "settings_fixture.h"
#include "project/groups_support.h"

using hv::Code;
using hv::GroupLuminaires;
using hv::hvGlobalSystem;
using hv::hvLocalSystem;

namespace {

// Absolute tolerance for coordinates. The golden values carry five decimals and reach about 120,
// where neighbouring floats lie some 8e-6 apart, so 2e-4 absorbs rounding but still shows a wrong
// turn or step.
constexpr float kTol = 2e-4f;

struct Xyz {
  float x, y, z;
};

// Passes -1 as the second index, so k counts through the list of positions whatever the kind of
// group. The -999 start values make a refused call stand out in the comparisons that follow.
// EXPECT is used because ASSERT cannot return from a function that has a result.
Xyz Position(const GroupLuminaires& g, std::int32_t k,
             hv::hvReferenceSystem reference = hvGlobalSystem) {
  Xyz p{-999, -999, -999};
  EXPECT_TRUE(g.GetPosition(reference, k, -1, p.x, p.y, p.z).ok()) << "position " << k;
  return p;
}

// Checks the axes separately, so a failure names the luminaire and shows which coordinate is off.
void ExpectAt(const GroupLuminaires& g, std::int32_t k, Xyz want,
              hv::hvReferenceSystem reference = hvGlobalSystem) {
  const Xyz p = Position(g, k, reference);
  EXPECT_NEAR(p.x, want.x, kTol) << "luminaire " << k;
  EXPECT_NEAR(p.y, want.y, kTol) << "luminaire " << k;
  EXPECT_NEAR(p.z, want.z, kTol) << "luminaire " << k;
}

// The type goes first because putting a type resets counts, spacings and turn; set later, it would
// wipe the row. A count of 0 and a spacing of 0 are accepted here, and some tests rely on that to
// build groups that cannot be used fully.
std::shared_ptr<GroupLuminaires> Linear(std::int32_t count, float space, Xyz start) {
  auto g = GroupLuminaires::Create();
  EXPECT_TRUE(g->Type(hv::hvLinearGroup).ok());
  EXPECT_TRUE(g->StartPoint().value()->SetPosition(start.x, start.y, start.z).ok());
  EXPECT_TRUE(g->SpaceX(space).ok());
  EXPECT_TRUE(g->CountX(count).ok());
  return g;
}

// An index of -1 appends, so the order of the vector becomes the order of the list. An empty
// vector gives a free group without positions.
std::shared_ptr<GroupLuminaires> Free(std::vector<Xyz> positions) {
  auto g = GroupLuminaires::Create();
  EXPECT_TRUE(g->Type(hv::hvFreeGroup).ok());
  for (const Xyz& p : positions) EXPECT_TRUE(g->AddPosition(-1, p.x, p.y, p.z).ok());
  return g;
}

class GroupLayout : public hvtest::SettingsFixture {
 protected:
  // The angles the tests put and read through the public members are in degrees, so the unit is
  // fixed before each test. Members such as GetAngle_ answer in radians regardless of it.
  void SetUp() override { ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok()); }
};

TEST_F(GroupLayout, NewGroupIsUndefined) {
  auto g = GroupLuminaires::Create();
  EXPECT_EQ(g->Type(), hv::hvUndefinedGroup);
  EXPECT_EQ(g->ID(), -1);
  EXPECT_TRUE(g->Enabled());
  EXPECT_FALSE(g->Description().has_value());
  EXPECT_EQ(g->ScaleOfFixtureBox(), 1.0f);
  // Members that need a layout refuse with the type failure, and the status also names its source.
  // Further down, Limit and Validate still succeed on such a group, and Extract answers with an
  // index failure instead.
  EXPECT_EQ(g->Count().status(), Code::GroupTypeUndefined);
  EXPECT_EQ(g->Count().status().source(), "GroupLuminaires.GroupLuminaires.1");
  EXPECT_EQ(g->StartPoint().status(), Code::GroupTypeUndefined);
  EXPECT_EQ(g->Fixture().status(), Code::GroupTypeUndefined);
  // Two layers are read here: value() takes the result of a call that succeeded, and has_value()
  // shows that the limit inside it is empty.
  EXPECT_FALSE(g->Limit(hv::xMin).value().has_value());
  EXPECT_TRUE(g->Validate().ok());
  EXPECT_EQ(g->Extract(0).status(), Code::IndexOutOfLimit);
  EXPECT_FALSE(g->Changed());
  EXPECT_FALSE(g->Recalculate());
}

// The type rules of the layout members as one table: 'o' the member works (any
// failure is not a type failure), 'N' 0x80000263; an undefined group always
// answers 0x800002B5.
TEST_F(GroupLayout, TypeRuleMatrix) {
  using Member = std::function<hv::Status(GroupLuminaires&)>;
  // One member and its expected answer for the five kinds. The character at type - 1 belongs to
  // that kind; 'o' means it works, and the rows write '-' where NotApplicable is expected. "ooo--"
  // for the CountX put thus lets linear, rectangular and polar groups through and refuses single
  // and free ones.
  struct Row {
    const char* name;
    Member call;
    const char* rules;  // linear, rectangular, polar, single, free
  };
  // Targets for the coordinates that the GetPosition rows write. The matrix looks at the status
  // alone; the values serve no comparison in this test.
  float x = 0, y = 0, z = 0;
  // Reads and writes of the same member have separate rows because their rules differ: a single
  // group reports CountX but refuses to change it. The second index matters too, since 0 is
  // accepted by the five kinds while 1 is a type failure for linear and free groups.
  const std::vector<Row> rows = {
      {"CountX get", [](GroupLuminaires& g) { return g.CountX().status(); }, "oooo-"},
      {"CountX put", [](GroupLuminaires& g) { return g.CountX(3); }, "ooo--"},
      {"CountY get", [](GroupLuminaires& g) { return g.CountY().status(); }, "oooo-"},
      {"CountY put", [](GroupLuminaires& g) { return g.CountY(2); }, "-ooo-"},
      {"Count get", [](GroupLuminaires& g) { return g.Count().status(); }, "ooooo"},
      {"Count put", [](GroupLuminaires& g) { return g.Count(3); }, "o---o"},
      {"SpaceX get", [](GroupLuminaires& g) { return g.SpaceX().status(); }, "oooo-"},
      {"SpaceX put", [](GroupLuminaires& g) { return g.SpaceX(2); }, "ooo--"},
      {"SpaceY get", [](GroupLuminaires& g) { return g.SpaceY().status(); }, "oooo-"},
      {"SpaceY put", [](GroupLuminaires& g) { return g.SpaceY(2); }, "-ooo-"},
      {"Offset get", [](GroupLuminaires& g) { return g.Offset().status(); }, "--o--"},
      {"Offset put", [](GroupLuminaires& g) { return g.Offset(1); }, "--o--"},
      {"SetPosition", [](GroupLuminaires& g) { return g.SetPosition(hvGlobalSystem, 0, -1, 1, 2, 3); }, "----o"},
      {"x put", [](GroupLuminaires& g) { return g.x(hvGlobalSystem, 0, -1, 7.0f); }, "----o"},
      {"y put", [](GroupLuminaires& g) { return g.y(hvGlobalSystem, 0, -1, 7.0f); }, "----o"},
      {"z put", [](GroupLuminaires& g) { return g.z(hvGlobalSystem, 0, -1, 7.0f); }, "----o"},
      {"AddPosition", [](GroupLuminaires& g) { return g.AddPosition(-1, 1, 2, 3); }, "----o"},
      {"RemovePosition", [](GroupLuminaires& g) { return g.RemovePosition(0); }, "----o"},
      {"RemoveAllPosition", [](GroupLuminaires& g) { return g.RemoveAllPosition(); }, "----o"},
      {"GetPosition IndexY 1",
       [&](GroupLuminaires& g) { return g.GetPosition(hvGlobalSystem, 0, 1, x, y, z); }, "-ooo-"},
      {"x get IndexY 1", [](GroupLuminaires& g) { return g.x(hvGlobalSystem, 0, 1).status(); }, "-ooo-"},
      {"GetPoint IndexY 1", [](GroupLuminaires& g) { return g.GetPoint(hvGlobalSystem, 0, 1).status(); }, "-ooo-"},
      {"GetPosition IndexY 0",
       [&](GroupLuminaires& g) { return g.GetPosition(hvGlobalSystem, 0, 0, x, y, z); }, "ooooo"},
  };
  // Every kind with two luminaires where it can have them, so that the members
  // that work also succeed.
  auto make = [](int type) {
    auto g = GroupLuminaires::Create();
    EXPECT_TRUE(g->Type(type).ok());
    // A linear group has one fixed row and would refuse CountY, so it gets its two luminaires
    // along X alone.
    if (type == hv::hvLinearGroup) {
      EXPECT_TRUE(g->CountX(2).ok());
    }
    // Both counts are needed, since the number of luminaires is their product: 2 x 2 gives four,
    // enough for index 0 in row 1.
    if (type == hv::hvRectangularGroup || type == hv::hvPolarGroup) {
      EXPECT_TRUE(g->CountX(2).ok());
      EXPECT_TRUE(g->CountY(2).ok());
    }
    // A free group has no spacing to generate from, so its positions are added one by one. Without
    // them SetPosition and RemovePosition at index 0 would have nothing to act on.
    if (type == hv::hvFreeGroup) {
      EXPECT_TRUE(g->AddPosition(-1, 0, 0, 0).ok());
      EXPECT_TRUE(g->AddPosition(-1, 1, 0, 0).ok());
    }
    return g;
  };
  for (const Row& row : rows) {
    auto undefined = GroupLuminaires::Create();
    EXPECT_EQ(row.call(*undefined), Code::GroupTypeUndefined) << row.name << " undefined";
    // Relies on the enumerators running from 1 to 5 in the order of the rules string: linear,
    // rectangular, polar, single, free.
    for (int type = 1; type <= 5; ++type) {
      // A fresh group for each cell, because many calls change the layout; RemoveAllPosition, for
      // example, would leave nothing for a later row.
      auto g = make(type);
      const hv::Status s = row.call(*g);
      // An 'o' excludes just the two type failures. Another failure may still come back, as with
      // IndexY 1 on a single group, which passes the type rule and then fails on its range.
      if (row.rules[type - 1] == 'o') {
        EXPECT_NE(s, Code::NotApplicable) << row.name << " type " << type;
        EXPECT_NE(s, Code::GroupTypeUndefined) << row.name << " type " << type;
      } else {
        EXPECT_EQ(s, Code::NotApplicable) << row.name << " type " << type;
      }
    }
  }
  // The cells marked as working do work on a group set up for them.
  auto rect = make(hv::hvRectangularGroup);
  EXPECT_TRUE(rect->GetPosition(hvGlobalSystem, 1, 1, x, y, z).ok());
  auto single = make(hv::hvSingleGroup);
  // The single group has one row, so row 1 is out of range. The answer is an index failure and not
  // NotApplicable, which is why the table marks this cell 'o'.
  EXPECT_EQ(single->GetPosition(hvGlobalSystem, 0, 1, x, y, z), Code::IndexOutOfLimit);
}

TEST_F(GroupLayout, LinearRowGoldens) {
  auto g = Linear(3, 10, {100, 50, 8});
  EXPECT_EQ(g->Count().value(), 3);
  EXPECT_EQ(g->CountY().value(), 1);
  // Without a turn, luminaire k stands at the start point plus k times the spacing along X: 100,
  // 110 and 120.
  ExpectAt(*g, 0, {100, 50, 8});
  ExpectAt(*g, 1, {110, 50, 8});
  ExpectAt(*g, 2, {120, 50, 8});
  // Local coordinates are measured from the start point, so the last luminaire is at 2 x 10 = 20
  // on X and 0 on the other axes, height included.
  ExpectAt(*g, 2, {20, 0, 0}, hvLocalSystem);
  EXPECT_NEAR(g->x(hvGlobalSystem, 1).value(), 110, kTol);
  // In a linear group, leaving out the second index and giving 0 both address the one row there
  // is.
  EXPECT_NEAR(g->y(hvGlobalSystem, 1, 0).value(), 50, kTol);
  // The point handed out has no parent, so it does not belong to the group's own objects.
  auto p = g->GetPoint(hvGlobalSystem, 2).value();
  EXPECT_FALSE(p->HasParent_());
  EXPECT_NEAR(p->x(), 120, kTol);
  // Valid indices run from 0 to 2. The first one past the end and -1 are refused, and giving the
  // row explicitly does not get round the range check.
  EXPECT_EQ(g->GetPoint(hvGlobalSystem, 3).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(g->GetPoint(hvGlobalSystem, -1).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(g->GetPoint(hvGlobalSystem, 3, 0).status(), Code::IndexOutOfLimit);
}

TEST_F(GroupLayout, TurnedLayoutsFollowTheLocalSystem) {
  // tests/data/project/groups/goldens.py
  auto g = Linear(3, 10, {100, 50, 8});
  ASSERT_TRUE(g->SetRevolving(30, 20, 10).ok());
  // Luminaire 0 leaves the start point because its height of 8 turns as well. From (100, 50, 0) it
  // lies at (3.02818, 0.14423, 7.40333), which still has length 8. The step between neighbours
  // keeps its length of 10 and drops by 10 sin 20 = 3.42 in height.
  ExpectAt(*g, 0, {103.02818f, 50.14423f, 7.40333f});
  ExpectAt(*g, 1, {111.16616f, 54.84269f, 3.98313f});
  ExpectAt(*g, 2, {119.30413f, 59.54115f, 0.56293f});
  // Back in the local system: (10 k, 0, 8) less the start point's turned height.
  const Xyz local = Position(*g, 1, hvLocalSystem);
  // The difference of two local positions is compared, so the check does not depend on where the
  // turned height puts the first one.
  const Xyz local0 = Position(*g, 0, hvLocalSystem);
  EXPECT_NEAR(local.x - local0.x, 10, kTol);
  EXPECT_NEAR(local.y - local0.y, 0, kTol);

  auto r = GroupLuminaires::Create();
  ASSERT_TRUE(r->Type(hv::hvRectangularGroup).ok());
  ASSERT_TRUE(r->StartPoint().value()->SetPosition(0, 0, 6).ok());
  ASSERT_TRUE(r->SpaceX(4).ok());
  ASSERT_TRUE(r->SpaceY(3).ok());
  ASSERT_TRUE(r->CountX(3).ok());
  ASSERT_TRUE(r->CountY(2).ok());
  ASSERT_TRUE(r->Orientation(90).ok());
  // A turn of 90 degrees takes a local (x, y) to (-y, x). Column 1 of row 1 is locally (4, 3) and
  // ends at (-3, 4). The list runs through the three columns of row 0 before row 1 starts.
  const std::vector<Xyz> want = {{0, 0, 6}, {0, 4, 6}, {0, 8, 6}, {-3, 0, 6}, {-3, 4, 6}, {-3, 8, 6}};
  for (int k = 0; k < 6; ++k) ExpectAt(*r, k, want[static_cast<std::size_t>(k)]);
  // Column 1 of row 1 is list position 4.
  float x = 0, y = 0, z = 0;
  ASSERT_TRUE(r->GetPosition(hvGlobalSystem, 1, 1, x, y, z).ok());
  EXPECT_NEAR(x, -3, kTol);
  EXPECT_NEAR(y, 4, kTol);
}

// In a polar group CountX and SpaceX run along a ray, CountY counts the rays, SpaceY is the angle
// between them and Offset is the distance from the start point to the first luminaire of a ray.
TEST_F(GroupLayout, PolarRaysAndTheirAzimuths) {
  auto g = GroupLuminaires::Create();
  ASSERT_TRUE(g->Type(hv::hvPolarGroup).ok());
  ASSERT_TRUE(g->StartPoint().value()->SetPosition(0, 0, 10).ok());
  ASSERT_TRUE(g->Fixture().value()->Azimuth(30).ok());
  ASSERT_TRUE(g->SpaceX(5).ok());
  ASSERT_TRUE(g->Offset(2).ok());
  ASSERT_TRUE(g->SpaceY(90).ok());
  ASSERT_TRUE(g->CountX(2).ok());
  ASSERT_TRUE(g->CountY(4).ok());
  EXPECT_NEAR(g->SpaceY().value(), 90, 1e-4);
  const float az = 30 * 0.017453292f;
  // Listed ray by ray, two luminaires each. Position 3 is the second one on ray 1: radius 2 + 5 =
  // 7 at 90 degrees, hence (0, 7, 10).
  const std::vector<Xyz> want = {{2, 0, 10}, {7, 0, 10},  {0, 2, 10},  {0, 7, 10},
                                 {-2, 0, 10}, {-7, 0, 10}, {0, -2, 10}, {0, -7, 10}};
  for (int k = 0; k < 8; ++k) {
    ExpectAt(*g, k, want[static_cast<std::size_t>(k)]);
    const int ray = k / 2;
    // Each ray takes its own angle off the luminaire's azimuth, and the result is not wrapped into
    // one turn: ray 3 gives 30 - 270 = -240 degrees. GetAngle_ answers in radians, so the expected
    // value is converted although the unit is degrees.
    EXPECT_NEAR(g->GetAngle_(k).value().Azimuth, az - ray * 1.5707964f, 1e-6) << k;
  }
  // The refusals leave the group as it was.
  EXPECT_EQ(g->CountY(5), Code::CountYInvalid);
  EXPECT_EQ(g->CountY(5).text(), "The Count in Y isn't valid");
  EXPECT_EQ(g->SpaceY(400), Code::SpacingYInvalid);
  EXPECT_EQ(g->SpaceY(400).text(), "The spacing in Y  isn't valid");
  EXPECT_EQ(g->SpaceY(100), Code::SpacingYInvalid);  // 4 x 100 is more than a turn
  EXPECT_EQ(g->SpaceY(-1), Code::ValueMustBePositive);
  EXPECT_EQ(g->SpaceX(-1), Code::ValueMustBePositive);
  EXPECT_EQ(g->Offset(-1), Code::E_INVALIDARG);
  EXPECT_EQ(g->CountX(-1), Code::E_INVALIDARG);
  // Reads the layout again after the refusals: the old counts and the old angle must still be
  // there, and 2 x 4 gives 8.
  EXPECT_EQ(g->CountY().value(), 4);
  EXPECT_NEAR(g->SpaceY().value(), 90, 1e-4);
  EXPECT_EQ(g->Count().value(), 8);

  // In radians the angle passes unchanged.
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  // The unit applies when the value is read, not when it was put: the 90 put as degrees now comes
  // back as 1.5707964.
  EXPECT_NEAR(g->SpaceY().value(), 1.5707964f, 1e-6);

  // tests/data/project/groups/goldens.py: the whole pattern turns with the group.
  auto t = GroupLuminaires::Create();
  // Degrees must be back before the next puts; in radians SpaceY(90) would mean many turns.
  ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
  ASSERT_TRUE(t->Type(hv::hvPolarGroup).ok());
  ASSERT_TRUE(t->StartPoint().value()->SetPosition(10, 20, 10).ok());
  ASSERT_TRUE(t->SpaceX(5).ok());
  ASSERT_TRUE(t->Offset(2).ok());
  ASSERT_TRUE(t->SpaceY(90).ok());
  ASSERT_TRUE(t->CountX(2).ok());
  ASSERT_TRUE(t->CountY(2).ok());
  ASSERT_TRUE(t->Orientation(45).ok());
  // Ray 1 lies at 90 degrees plus the group's 45, so at 135. Radius 2 gives (10 - 1.41421, 20 +
  // 1.41421), and radius 7 on the next line shifts both axes by 4.94975.
  ExpectAt(*t, 2, {8.58579f, 21.41421f, 10});
  ExpectAt(*t, 3, {5.05025f, 24.94975f, 10});
}

TEST_F(GroupLayout, LimitCountsTheStartPoint) {
  auto g = GroupLuminaires::Create();
  ASSERT_TRUE(g->Type(hv::hvPolarGroup).ok());
  ASSERT_TRUE(g->StartPoint().value()->SetPosition(0, 0, 10).ok());
  ASSERT_TRUE(g->Offset(3).ok());
  ASSERT_TRUE(g->SpaceY(180).ok());
  ASSERT_TRUE(g->CountX(1).ok());
  ASSERT_TRUE(g->CountY(1).ok());  // one luminaire at (3, 0, 10)
  // The one luminaire is at x = 3, yet the minimum is 0, because the start point at x = 0 widens
  // the box.
  EXPECT_NEAR(g->Limit(hv::xMin).value().value(), 0, kTol);
  EXPECT_NEAR(g->Limit(hv::xMax).value().value(), 3, kTol);
  // The second ray lies at 180 degrees and now sets the minimum itself.
  ASSERT_TRUE(g->CountY(2).ok());  // and one at (-3, 0, 10)
  EXPECT_NEAR(g->Limit(hv::xMin).value().value(), -3, kTol);
  EXPECT_NEAR(g->Limit(hv::zMin).value().value(), 10, kTol);
  EXPECT_NEAR(g->Limit(hv::yMax).value().value(), 0, kTol);
  // A selector without a limit succeeds with an empty value; it is not an error.
  EXPECT_FALSE(g->Limit(6).value().has_value());
}

TEST_F(GroupLayout, TypePutResetsTheLayout) {
  auto g = Linear(3, 10, {5, 6, 7});
  ASSERT_TRUE(g->SetRevolving(30, 10, 5).ok());
  // The setup above raised both flags. They are cleared so that what is read after the Type put
  // comes from that call alone.
  g->ResetChanged(false);
  g->ResetRecalculate(false);
  ASSERT_TRUE(g->Type(hv::hvSingleGroup).ok());
  EXPECT_TRUE(g->Changed());
  EXPECT_TRUE(g->Recalculate());
  // A single group has its one luminaire as soon as the type is put, without any count being set.
  // The old 3 x 1 layout and its spacing are gone.
  EXPECT_EQ(g->CountX().value(), 1);
  EXPECT_EQ(g->CountY().value(), 1);
  EXPECT_EQ(g->SpaceX().value(), 0);
  // Starting from 1 shows that the call really writes the zeros.
  float o = 1, s = 1, b = 1;
  ASSERT_TRUE(g->GetRevolving_(o, s, b).ok());
  EXPECT_EQ(o, 0);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(b, 0);
  // The start point outlives the change of type, and with the turn gone the luminaire stands
  // exactly on it.
  ExpectAt(*g, 0, {5, 6, 7});
  // The same type again changes nothing and raises no flag.
  g->ResetChanged(false);
  g->ResetRecalculate(false);
  ASSERT_TRUE(g->Type(hv::hvSingleGroup).ok());
  EXPECT_FALSE(g->Changed());
  EXPECT_FALSE(g->Recalculate());
  // A kind outside the enumeration counts as undefined.
  ASSERT_TRUE(g->Type(9).ok());
  EXPECT_EQ(g->Type(), hv::hvUndefinedGroup);
  EXPECT_EQ(g->Count().status(), Code::GroupTypeUndefined);
  ASSERT_TRUE(g->Type(-3).ok());
  EXPECT_EQ(g->Type(), hv::hvUndefinedGroup);
  // Rectangular keeps no positions from before.
  ASSERT_TRUE(g->Type(hv::hvRectangularGroup).ok());
  EXPECT_EQ(g->Count().value(), 0);
}

TEST_F(GroupLayout, FreePositions) {
  auto g = Free({{1, 1, 1}, {2, 2, 2}});
  // Inserting at 0 pushes the existing positions back by one, so what was at 0 is next read at 1.
  ASSERT_TRUE(g->AddPosition(0, 3, 3, 3).ok());
  EXPECT_EQ(g->Count().value(), 3);
  ExpectAt(*g, 0, {3, 3, 3});
  ExpectAt(*g, 1, {1, 1, 1});
  ExpectAt(*g, 2, {2, 2, 2});
  // With three positions, inserting at 3 is refused although it is the place just behind the last
  // one; appending goes through -1. Other negative numbers have no meaning here.
  EXPECT_EQ(g->AddPosition(3, 0, 0, 0), Code::IndexOutOfLimit);
  EXPECT_EQ(g->AddPosition(-2, 0, 0, 0), Code::IndexOutOfLimit);

  ASSERT_TRUE(g->RemovePosition(1).ok());
  EXPECT_EQ(g->Count().value(), 2);
  // Removal closes the gap: (2, 2, 2) moves from index 2 to 1, so indices kept from before are no
  // longer valid.
  ExpectAt(*g, 1, {2, 2, 2});
  EXPECT_EQ(g->RemovePosition(2), Code::IndexOutOfLimit);
  // Writing to a free position requires -1 as the second index. An explicit 0 is refused here,
  // although GetPosition accepts it when reading.
  EXPECT_EQ(g->SetPosition(hvGlobalSystem, 0, 0, 9, 9, 9), Code::GroupIndexCount);
  EXPECT_EQ(g->SetPosition(hvGlobalSystem, 0, 0, 9, 9, 9).text(),
            "The number of index is not compatible with the type of the group");
  EXPECT_EQ(g->SetPosition(hvGlobalSystem, 5, -1, 9, 9, 9), Code::IndexOutOfLimit);

  // A local position goes through the start point's system; angles stay.
  ASSERT_TRUE(g->StartPoint().value()->SetPosition(10, 0, 0).ok());
  ASSERT_TRUE(g->Orientation(90).ok());
  ASSERT_TRUE(g->SetAngle(0, -1, 15, 25, 35).ok());
  // The local (1, 0, 4) turns by 90 degrees to (0, 1, 4), and the start point (10, 0, 0) is added,
  // which gives (10, 1, 4).
  ASSERT_TRUE(g->SetPosition(hvLocalSystem, 0, -1, 1, 0, 4).ok());
  ExpectAt(*g, 0, {10, 1, 4});
  EXPECT_NEAR(g->GetAngle(0).value().Inclination, 25, 1e-4);
  // Putting one coordinate leaves the other two alone: (2, 2, 2) becomes (2, 8, 2).
  ASSERT_TRUE(g->y(hvGlobalSystem, 1, -1, 8.0f).ok());
  ExpectAt(*g, 1, {2, 8, 2});

  // Moving the start point leaves free positions where they are.
  ASSERT_TRUE(g->Move(5, 5, 5).ok());
  ExpectAt(*g, 1, {2, 8, 2});

  ASSERT_TRUE(g->RemoveAllPosition().ok());
  EXPECT_EQ(g->Count().value(), 0);
  // An emptied free group remains usable but does not pass validation.
  EXPECT_EQ(g->Validate(), Code::NoPointsDefined);
}

TEST_F(GroupLayout, FreeCountPutAndCountsThatDisagree) {
  auto g = Free({{4, 5, 6}});
  // Set before the count grows, so that the new positions have angles other than zero to take
  // over.
  ASSERT_TRUE(g->Fixture().value()->SetAngle(10, 20, 30).ok());
  // New positions start at the origin with the luminaire's own angles.
  ASSERT_TRUE(g->Count(3).ok());
  EXPECT_EQ(g->Count().value(), 3);
  ExpectAt(*g, 0, {4, 5, 6});
  ExpectAt(*g, 2, {0, 0, 0});
  const hv::AimingAngles a = g->GetAngle(2).value();
  EXPECT_NEAR(a.Azimuth, 10, 1e-4);
  EXPECT_NEAR(a.Inclination, 20, 1e-4);
  EXPECT_NEAR(a.Rotation, 30, 1e-4);
  // Shrinking drops positions from the end, so the first one survives with its coordinates.
  ASSERT_TRUE(g->Count(1).ok());
  EXPECT_EQ(g->Count().value(), 1);
  ExpectAt(*g, 0, {4, 5, 6});

  // Counts that disagree with the list are refused instead of overrunning it.
  auto row = Linear(2, 10, {0, 0, 5});
  // With false as the first argument the list keeps its size, so counts whose product does not fit
  // it are refused: 5 x 3 would write 15 positions into a list of 2.
  EXPECT_EQ(row->GeneratePoints_(false, 5, 3), Code::E_INVALIDARG);
  EXPECT_EQ(row->GeneratePoints_(false, -1, 1), Code::E_INVALIDARG);
  EXPECT_EQ(g->GeneratePoints_(false, 4, 1), Code::E_INVALIDARG);
  // A refused call must leave the row as it was, in number and in place.
  EXPECT_EQ(row->Count().value(), 2);
  ExpectAt(*row, 1, {10, 0, 5});
  // With true the list may be resized to the counts, so the same kind of call now gives a third
  // luminaire at 2 x 10 = 20.
  EXPECT_TRUE(row->GeneratePoints_(true, 3, 1).ok());
  ExpectAt(*row, 2, {20, 0, 5});
}

TEST_F(GroupLayout, MoveAndStartPointSynchronisation) {
  auto g = Linear(3, 10, {100, 50, 8});
  g->ResetChanged(false);
  g->ResetRecalculate(false);
  // A move by nothing is no change and must not cause a new calculation.
  ASSERT_TRUE(g->Move(0, 0, 0).ok());
  EXPECT_FALSE(g->Changed());
  ASSERT_TRUE(g->Move(-5, 0, 0).ok());
  EXPECT_TRUE(g->Changed());
  EXPECT_TRUE(g->Recalculate());
  // This is the group's own start point, not a copy. It shows the move and its raised flag, and
  // writing to it below reaches the group.
  auto start = g->StartPoint().value();
  EXPECT_TRUE(start->Changed());
  EXPECT_NEAR(start->x(), 95, kTol);
  // The positions follow the start point: 95 + 2 x 10 = 115.
  ExpectAt(*g, 2, {115, 50, 8});
  // Moving the start point itself regenerates the row.
  ASSERT_TRUE(start->SetPosition(0, 0, 4).ok());
  ExpectAt(*g, 1, {10, 0, 4});
  // So does a change of the luminaire's aiming, which every position takes.
  ASSERT_TRUE(g->Fixture().value()->Inclination(15).ok());
  EXPECT_NEAR(g->GetAngle(2).value().Inclination, 15, 1e-4);
}

// A virtual point continues the row past both ends, so the index has no range check: -1 gives 0 -
// 30 = -30 and 5 gives 5 x 30 = 150.
TEST_F(GroupLayout, VirtualPointsBeyondTheRow) {
  auto g = Linear(3, 30, {0, 0, 10});
  auto before = g->GetVirtualPoint_(hvGlobalSystem, -1).value();
  EXPECT_FALSE(before->HasParent_());
  EXPECT_NEAR(before->x(), -30, kTol);
  EXPECT_NEAR(before->y(), 0, kTol);
  EXPECT_NEAR(before->z(), 10, kTol);
  EXPECT_NEAR(g->GetVirtualPoint_(hvLocalSystem, 5).value()->x(), 150, kTol);  // always global
  ASSERT_TRUE(g->Orientation(90).ok());
  auto turned = g->GetVirtualPoint_(hvGlobalSystem, 4).value();
  EXPECT_NEAR(turned->x(), 0, kTol);
  // Turned by 90 degrees the row runs along Y, so index 4 lies at 4 x 30 = 120 there.
  EXPECT_NEAR(turned->y(), 120, kTol);
  // A second index is refused here even when it is 0, unlike in GetPosition.
  EXPECT_EQ(g->GetVirtualPoint_(hvGlobalSystem, 1, 0).status(), Code::NotApplicable);

  auto rect = GroupLuminaires::Create();
  ASSERT_TRUE(rect->Type(hv::hvRectangularGroup).ok());
  EXPECT_EQ(rect->GetVirtualPoint_(hvGlobalSystem, -1).status(), Code::NotApplicable);
  // A row can be continued if the group is linear, has luminaires and a spacing other than 0. The
  // rectangular, the empty and the tight group each miss one of these and get the same answer.
  auto empty = Linear(0, 30, {0, 0, 10});
  EXPECT_EQ(empty->GetVirtualPoint_(hvGlobalSystem, -1).status(), Code::NotApplicable);
  auto tight = Linear(3, 0, {0, 0, 10});
  EXPECT_EQ(tight->GetVirtualPoint_(hvGlobalSystem, -1).status(), Code::NotApplicable);
}

TEST_F(GroupLayout, ExtractMakesASingleGroup) {
  auto g = Linear(3, 10, {100, 50, 8});
  ASSERT_TRUE(g->Fixture().value()->Matrix(hv::T("12")).ok());
  ASSERT_TRUE(g->Fixture().value()->Inclination(5).ok());
  auto parent = hv::GroupsLuminaires::Create();
  // The source gets a parent first; otherwise the check that the extracted group has none would
  // prove nothing.
  ASSERT_TRUE(parent->Add(g).ok());
  auto one = g->Extract(2).value();
  EXPECT_EQ(one->Type(), hv::hvSingleGroup);
  EXPECT_FALSE(one->HasParent_());
  EXPECT_EQ(one->ID(), -1);
  EXPECT_EQ(one->Count().value(), 1);
  // The extracted group starts where luminaire 2 stood, 100 + 2 x 10 on X, and takes over the
  // luminaire's matrix and aiming.
  ExpectAt(*one, 0, {120, 50, 8});
  EXPECT_EQ(one->Fixture().value()->StoredMatrix_(), hv::T("12"));
  EXPECT_NEAR(one->GetAngle(0).value().Inclination, 5, 1e-4);
  // Extracting copies; the source keeps its three luminaires.
  EXPECT_EQ(g->Count().value(), 3);
  EXPECT_EQ(g->Extract(3).status(), Code::IndexOutOfLimit);

  // The group's turn and a polar ray's own turn are folded into the luminaire.
  auto polar = GroupLuminaires::Create();
  ASSERT_TRUE(polar->Type(hv::hvPolarGroup).ok());
  ASSERT_TRUE(polar->Offset(4).ok());
  ASSERT_TRUE(polar->SpaceY(90).ok());
  // One luminaire per ray, so list position 1 is the one on ray 1, which is turned by 90 degrees.
  ASSERT_TRUE(polar->CountX(1).ok());
  ASSERT_TRUE(polar->CountY(2).ok());
  ASSERT_TRUE(polar->Fixture().value()->SetAngle(100, 10, 0).ok());
  ASSERT_TRUE(polar->SetRevolving(30, 2, 3).ok());
  auto ray1 = polar->Extract(1).value();
  const hv::AimingAngles a = ray1->GetAngle(0).value();
  // Ray and group turn are both taken off the azimuth: 100 - 90 - 30 = -20. The third value of
  // SetRevolving goes to the inclination and the second to the rotation, so swapping the two shows
  // up as 12 and 3 instead of 13 and 2.
  EXPECT_NEAR(a.Azimuth, 100 - 90 - 30, 1e-3);
  EXPECT_NEAR(a.Inclination, 10 + 3, 1e-3);
  EXPECT_NEAR(a.Rotation, 0 + 2, 1e-3);
}

TEST_F(GroupLayout, Validate) {
  // Two luminaires with a spacing of 0 would stand on the same spot, which counts as having no
  // points.
  auto g = Linear(2, 0, {0, 0, 8});
  EXPECT_EQ(g->Validate(), Code::NoPointsDefined);
  EXPECT_EQ(g->Validate().text(), "No points defined");
  ASSERT_TRUE(g->SpaceX(10).ok());
  EXPECT_EQ(g->Validate(), Code::MatrixNotDefined);  // the luminaire's own check
  // The matrix and the flux are what the luminaire still needs. From here on the group passes, so
  // a later failure can be traced to the byte change below.
  ASSERT_TRUE(g->Fixture().value()->Matrix(hv::T("1")).ok());
  ASSERT_TRUE(g->Fixture().value()->Flux(1000).ok());
  EXPECT_TRUE(g->Validate().ok());
  EXPECT_EQ(g->ScaleOfFixtureBox(0), Code::E_INVALIDARG);
  EXPECT_EQ(g->ScaleOfFixtureBox(-1), Code::E_INVALIDARG);

  // A scale of 0 can only come through the stream.
  std::vector<std::uint8_t> bytes = hvtest::SavedBytes(*g);
  // Sum of the sizes of the fields before the scale, 62 bytes when the description is null and
  // takes 4. A new field ahead of the scale, or a description on g, shifts this offset.
  const std::size_t scaleAt = 4 + 4 + 4 + 4 + 2 + 12 + 8 + 8 + 4 + 4 + 4 + 4;
  for (std::size_t i = 0; i < 4; ++i) bytes[scaleAt + i] = 0;
  hv::MemoryStream in(bytes);
  auto zero = GroupLuminaires::Create();
  // Loading accepts the zero; it is Validate that reports it.
  ASSERT_TRUE(zero->Load(in).ok());
  EXPECT_EQ(zero->Validate(), Code::ScaleInvalid);
  EXPECT_EQ(zero->Validate().text(), "The scale is not valid");

  auto rect = GroupLuminaires::Create();
  ASSERT_TRUE(rect->Type(hv::hvRectangularGroup).ok());
  ASSERT_TRUE(rect->CountX(1).ok());
  EXPECT_EQ(rect->Validate(), Code::NoPointsDefined);  // CountY 0
  ASSERT_TRUE(rect->CountY(2).ok());
  // Two rows need a spacing in Y. The single column needs none in X: SpaceX stays 0 to the end and
  // the point check still passes.
  EXPECT_EQ(rect->Validate(), Code::NoPointsDefined);  // SpaceY 0
  ASSERT_TRUE(rect->SpaceY(3).ok());
  EXPECT_EQ(rect->Validate(), Code::MatrixNotDefined);

  // A free group passes the point check with positions, whatever its spacings.
  auto free = Free({{0, 0, 0}, {1, 0, 0}});
  // Reaching the luminaire's own check proves that the point check before it was passed.
  EXPECT_EQ(free->Validate(), Code::MatrixNotDefined);
}

TEST_F(GroupLayout, SimplePropertiesRaiseTheirFlags) {
  auto g = Linear(1, 0, {0, 0, 0});
  // One property put, with the recalculate flag it should raise. Changes to the geometry or to
  // Enabled ask for a new calculation; colour, texts and display values do not.
  struct Case {
    const char* name;
    std::function<hv::Status()> put;
    bool recalculate;
  };
  // The cases run in order on the same group, so each value has to differ from what the group
  // holds by then. The three descriptions show that an empty text and no text count as different
  // values.
  const std::vector<Case> cases = {
      {"Enabled", [&] { return g->Enabled(false); }, true},
      {"Color", [&] { return g->Color(0x123456); }, false},
      {"Description", [&] { return g->Description(hv::T("row")); }, false},
      {"Description empty", [&] { return g->Description(hv::T("")); }, false},
      {"Description null", [&] { return g->Description(std::nullopt); }, false},
      {"TargetPlan", [&] { return g->TargetPlan(7); }, false},
      {"TargetPosition", [&] { return g->TargetPosition(2.5f); }, false},
      {"SetBack", [&] { return g->SetBack(1.5f); }, false},
      {"ScaleOfFixtureBox", [&] { return g->ScaleOfFixtureBox(2); }, false},
      {"Slope", [&] { return g->Slope(5); }, true},
      {"SpaceX", [&] { return g->SpaceX(4); }, true},
      {"CountX", [&] { return g->CountX(2); }, true},
  };
  for (const Case& c : cases) {
    g->ResetChanged(false);
    g->ResetRecalculate(false);
    ASSERT_TRUE(c.put().ok()) << c.name;
    EXPECT_TRUE(g->Changed()) << c.name;
    EXPECT_EQ(g->Recalculate(), c.recalculate) << c.name;
    // The same value again raises nothing.
    g->ResetChanged(false);
    g->ResetRecalculate(false);
    // The put still succeeds when nothing changes; just the flags stay down.
    ASSERT_TRUE(c.put().ok()) << c.name;
    EXPECT_FALSE(g->Changed()) << c.name;
    EXPECT_FALSE(g->Recalculate()) << c.name;
  }
  EXPECT_EQ(g->TargetPlan().value(), 7);  // any value is stored
}

TEST_F(GroupLayout, StreamByteLayoutWrittenByHand) {
  auto g = Linear(3, 10, {100, 50, 8});
  g->ID_(4);
  ASSERT_TRUE(g->Color(255).ok());
  ASSERT_TRUE(g->Description(hv::T("L1")).ok());
  ASSERT_TRUE(g->SetBack(1.5f).ok());
  ASSERT_TRUE(g->Fixture().value()->Matrix(hv::T("7")).ok());
  ASSERT_TRUE(g->Fixture().value()->Flux(1000).ok());
  const std::vector<std::uint8_t> want = hvtest::ReadHexFile(hvtest::GroupsData("linear_group.hex"));
  // 62 fixed bytes and the description, the point, the luminaire (60 fixed, 7 texts).
  ASSERT_EQ(want.size(), 62u + 10u + 12u + 60u + 8u + 6u * 4u);
  EXPECT_EQ(hvtest::SavedBytes(*g), want);
  // GetSizeMax is an upper bound for a buffer, so it may exceed the bytes written but must not
  // fall below them.
  EXPECT_GE(g->GetSizeMax(), want.size());

  // And back: the positions are regenerated from the geometry.
  hv::MemoryStream in(want);
  auto read = GroupLuminaires::Create();
  ASSERT_TRUE(read->Load(in).ok());
  // A rest in the stream would mean that reading and writing disagree on a field, and whatever
  // follows the group would then be read from the wrong place.
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(read->ID(), 4);
  EXPECT_EQ(read->Description(), hv::T("L1"));
  EXPECT_EQ(read->Count().value(), 3);
  ExpectAt(*read, 2, {120, 50, 8});
  EXPECT_FALSE(read->Changed());

  // Counts of a damaged stream that would generate 4e8 positions (9.6 GB),
  // and negative ones, are refused before anything is generated.
  const std::size_t countXAt = 4 + 4 + 10 + 4 + 2 + 12 + 8;
  // Both counts get the same value. For -3 the product is +9, so a check of the product alone
  // would miss it; the sign of the counts has to be checked too.
  for (const std::int32_t count : {20000, -3}) {
    // Works on a new copy each time, so the damage of one round does not reach the next.
    std::vector<std::uint8_t> damaged = want;
    for (const std::size_t at : {countXAt, countXAt + 4})
      for (int b = 0; b < 4; ++b)
        damaged[at + static_cast<std::size_t>(b)] =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> (8 * b));
    hv::MemoryStream damagedIn(damaged);
    EXPECT_EQ(GroupLuminaires::Create()->Load(damagedIn), Code::E_FAIL) << count;
  }
}

// A count of 0 beside a huge one gives no position, yet generating it would walk
// the huge one: such a stream is damaged, and the setters refuse the huge count.
TEST_F(GroupLayout, HugeCountBesideAZeroIsRefused) {
  // The largest count the type can hold. Beside a 0 the product is 0, so a limit on the product
  // alone would let it through.
  constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();
  struct Case {
    hv::hvGroupType type;
    std::int32_t countX, countY;
  };
  for (const Case& c : {Case{hv::hvPolarGroup, 0, kHuge}, Case{hv::hvPolarGroup, kHuge, 0},
                        Case{hv::hvRectangularGroup, 0, kHuge},
                        Case{hv::hvRectangularGroup, kHuge, 0}, Case{hv::hvLinearGroup, 0, kHuge},
                        Case{hv::hvLinearGroup, kHuge, 0}}) {
    SCOPED_TRACE(testing::Message() << c.type << ": " << c.countX << " x " << c.countY);
    auto g = GroupLuminaires::Create();
    ASSERT_TRUE(g->Type(c.type).ok());
    std::vector<std::uint8_t> bytes = hvtest::SavedBytes(*g);
    // Offset of CountX, 38 bytes, with CountY in the 4 bytes after it.
    const std::size_t countXAt = 4 + 4 + 4 + 4 + 2 + 12 + 8;  // after a null description
    // Writes both counts with the low byte first, as the stream stores them. The cast to unsigned
    // keeps the shift well defined for any value.
    for (int b = 0; b < 4; ++b) {
      bytes[countXAt + static_cast<std::size_t>(b)] =
          static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.countX) >> (8 * b));
      bytes[countXAt + 4 + static_cast<std::size_t>(b)] =
          static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.countY) >> (8 * b));
    }
    hv::MemoryStream in(bytes);
    EXPECT_EQ(GroupLuminaires::Create()->Load(in), Code::E_FAIL);

    // Through the setters, the other count left at 0 (a linear group has 1 row).
    const hv::Status put = c.countX == kHuge ? g->CountX(kHuge) : g->CountY(kHuge);
    // A linear group refuses CountY by its type rule before the size matters, so that pair gets
    // NotApplicable and the others OutOfMemory.
    EXPECT_EQ(put, c.type == hv::hvLinearGroup && c.countY == kHuge ? Code::NotApplicable
                                                                      : Code::OutOfMemory);
    EXPECT_EQ(g->Count().value(), 0);
  }
  auto free = Free({{1, 2, 3}});
  EXPECT_EQ(free->Count(kHuge), Code::OutOfMemory);
  // The refused growth leaves the existing position in place.
  EXPECT_EQ(free->Count().value(), 1);
}

TEST_F(GroupLayout, FreeGroupStreamWrittenByHand) {
  const std::vector<std::uint8_t> bytes = hvtest::ReadHexFile(hvtest::GroupsData("free_group.hex"));
  hv::MemoryStream in(bytes);
  auto g = GroupLuminaires::Create();
  ASSERT_TRUE(g->Load(in).ok());
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(g->Type(), hv::hvFreeGroup);
  EXPECT_EQ(g->ID(), 3);
  EXPECT_EQ(g->Color(), 0xFF00);
  EXPECT_FALSE(g->Description().has_value());
  EXPECT_EQ(g->Count().value(), 2);
  ExpectAt(*g, 0, {1, 2, 3});
  ExpectAt(*g, 1, {4, 5, 6});
  const hv::AimingAngles a = g->GetAngle_(0).value();
  // Compared exactly: GetAngle_ hands out the stored radians without conversion, and 0.5 and 0.25
  // have exact binary forms.
  EXPECT_EQ(a.Azimuth, 0.5f);
  EXPECT_EQ(a.Inclination, 0.25f);
  EXPECT_EQ(a.Rotation, 0.0f);
  EXPECT_EQ(g->StartPoint().value()->y(), 20.0f);
  EXPECT_EQ(g->Fixture().value()->MF(), 0.8f);
  // The calculation's inclination takes the laboratory inclination off.
  EXPECT_EQ(g->GetAngleToCalculate_(0).value().Inclination, 0.0f);
  // Written back byte for byte.
  EXPECT_EQ(hvtest::SavedBytes(*g), bytes);
  EXPECT_GE(g->GetSizeMax(), bytes.size());

  // Cut short inside the positions: E_FAIL before anything is allocated.
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + 80);
  hv::MemoryStream shortIn(cut);
  EXPECT_EQ(GroupLuminaires::Create()->Load(shortIn), Code::E_FAIL);
  // A count far beyond what the stream holds.
  std::vector<std::uint8_t> huge = bytes;
  const std::size_t countXAt = 4 + 4 + 4 + 4 + 2 + 12 + 8;
  // Sets the highest byte of CountX, which raises the count above 1e9. Load has to compare it with
  // the bytes that remain before reserving room for it.
  huge[countXAt + 3] = 0x40;
  hv::MemoryStream hugeIn(huge);
  EXPECT_EQ(GroupLuminaires::Create()->Load(hugeIn), Code::E_FAIL);
  // A kind outside the enumeration reads as undefined.
  std::vector<std::uint8_t> odd = hvtest::ReadHexFile(hvtest::GroupsData("linear_group.hex"));
  // The type follows the 10-byte description, and this is its low byte.
  odd[4 + 4 + 10] = 8;
  hv::MemoryStream oddIn(odd);
  auto undefined = GroupLuminaires::Create();
  // Loading succeeds, and the counts of the linear row give no luminaire to extract once the type
  // is undefined.
  ASSERT_TRUE(undefined->Load(oddIn).ok());
  EXPECT_EQ(undefined->Type(), hv::hvUndefinedGroup);
  EXPECT_EQ(undefined->Extract(0).status(), Code::IndexOutOfLimit);
}

TEST_F(GroupLayout, FreePositionsSurviveSaveLoadAndCopies) {
  auto g = Free({{1, 2, 3}, {-4, 5, 6.5f}});
  ASSERT_TRUE(g->SetAngle(1, -1, 45, 30, 15).ok());
  // Stored as an empty text rather than null, to check that the stream keeps the two apart.
  ASSERT_TRUE(g->Description(hv::T("")).ok());
  g->ID_(12);
  g->Virtual_(true);
  const std::vector<std::uint8_t> bytes = hvtest::SavedBytes(*g);
  EXPECT_GE(g->GetSizeMax(), bytes.size());
  hv::MemoryStream in(bytes);
  // Starts as a linear group of five, so any field that loading left alone would show up as a
  // wrong type or count.
  auto read = Linear(5, 10, {0, 0, 0});  // loading replaces every field
  ASSERT_TRUE(read->Load(in).ok());
  EXPECT_EQ(read->Type(), hv::hvFreeGroup);
  EXPECT_EQ(read->Count().value(), 2);
  ExpectAt(*read, 1, {-4, 5, 6.5f});
  const hv::AimingAngles a = read->GetAngle(1).value();
  EXPECT_NEAR(a.Azimuth, 45, 1e-4);
  EXPECT_NEAR(a.Inclination, 30, 1e-4);
  EXPECT_NEAR(a.Rotation, 15, 1e-4);
  EXPECT_EQ(read->Description(), hv::T(""));

  // A clone carries the identifier and the flags, not the virtual mark or the parent.
  auto parent = hv::GroupsLuminaires::Create();
  ASSERT_TRUE(parent->Add(g).ok());
  auto copy = g->Clone().value();
  EXPECT_EQ(copy->ID(), g->ID());
  EXPECT_FALSE(copy->HasParent_());
  EXPECT_FALSE(copy->Virtual_());
  // The source was changed and never reset, so its raised flag travels with the clone.
  EXPECT_TRUE(copy->Changed());
  ExpectAt(*copy, 0, {1, 2, 3});
  // CopyTo keeps the target's parent and hands it the source's flags.
  auto target = GroupLuminaires::Create();
  auto other = hv::GroupsLuminaires::Create();
  ASSERT_TRUE(other->Add(target).ok());
  other->ResetChanged(false);
  // The source's flag is cleared before copying. The target ends up unflagged although its
  // contents were replaced, because CopyTo hands over the source's state.
  g->ResetChanged(false);
  ASSERT_TRUE(g->CopyTo(*target).ok());
  // The target stays in the collection it was added to and does not move to that of the source.
  EXPECT_EQ(target->Parent(), other);
  EXPECT_FALSE(target->Changed());
  EXPECT_EQ(target->Count().value(), 2);
}

}  // namespace
