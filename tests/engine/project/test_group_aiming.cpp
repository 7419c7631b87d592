// Luminaire groups: the turn of the local system, per-luminaire angles and
// what the calculation reads, aiming targets, mirroring, and the outlines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/hvcompute.h"
#include "settings_fixture.h"
#include "project/groups_support.h"

using hv::Code;
using hv::GroupLuminaires;
using hv::hvGlobalSystem;
using hv::hvLocalSystem;
using hv::Variant;

namespace {

constexpr float kTol = 2e-4f;
constexpr float kRad = 0.017453292f;

std::shared_ptr<GroupLuminaires> Group(int type, float x0, float y0, float z0) {
  auto g = GroupLuminaires::Create();
  EXPECT_TRUE(g->Type(type).ok());
  EXPECT_TRUE(g->StartPoint().value()->SetPosition(x0, y0, z0).ok());
  return g;
}

void ExpectPoint(const hv::FloatArray& a, std::int32_t i, float x, float y, float z) {
  EXPECT_NEAR(a.at(i, 0), x, kTol) << "point " << i;
  EXPECT_NEAR(a.at(i, 1), y, kTol) << "point " << i;
  EXPECT_NEAR(a.at(i, 2), z, kTol) << "point " << i;
}

// The intensity curve runs the other way: coordinate first, point second.
void ExpectCurvePoint(const hv::FloatArray& a, std::int32_t j, float x, float y, float z) {
  EXPECT_NEAR(a.at(0, j), x, kTol) << "point " << j;
  EXPECT_NEAR(a.at(1, j), y, kTol) << "point " << j;
  EXPECT_NEAR(a.at(2, j), z, kTol) << "point " << j;
}

class GroupAiming : public hvtest::SettingsFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok()); }
};

TEST_F(GroupAiming, TurnInTheAngleUnit) {
  auto g = Group(hv::hvLinearGroup, 0, 0, 0);
  ASSERT_TRUE(g->Orientation(90).ok());
  EXPECT_EQ(g->Orientation().value(), 1.5707964f * 57.295776f);
  float o = 0, s = 0, b = 0;
  ASSERT_TRUE(g->GetRevolving_(o, s, b).ok());
  EXPECT_EQ(o, 1.5707964f);
  ASSERT_TRUE(g->SetRevolving(10, 20, 30).ok());
  ASSERT_TRUE(g->GetRevolving(o, s, b).ok());
  EXPECT_NEAR(o, 10, 1e-4);
  EXPECT_NEAR(s, 20, 1e-4);
  EXPECT_NEAR(b, 30, 1e-4);
  ASSERT_TRUE(settings().AngleUnit(hv::hvRadians).ok());
  EXPECT_NEAR(g->Slope().value(), 20 * kRad, 1e-6);

  auto free = Group(hv::hvFreeGroup, 0, 0, 0);
  EXPECT_EQ(free->SetRevolving(1, 0, 0), Code::NotApplicable);
  EXPECT_TRUE(free->Banking(0.5f).ok());  // the single turns are accepted

  auto undefined = GroupLuminaires::Create();
  EXPECT_EQ(undefined->Orientation().status(), Code::GroupTypeUndefined);
  EXPECT_EQ(undefined->Orientation(1), Code::GroupTypeUndefined);
  EXPECT_EQ(undefined->GetRevolving_(o, s, b), Code::GroupTypeUndefined);
  float a1 = 0, a2 = 0, a3 = 0;
  ASSERT_TRUE(undefined->NormalVector(a1, a2, a3).ok());
  EXPECT_NEAR(a3, 1, 1e-6);
  // Banking 90 stands the group's plane up: its normal lies along -y.
  ASSERT_TRUE(g->SetRevolving(0, 0, 1.5707964f).ok());
  ASSERT_TRUE(g->NormalVector(a1, a2, a3).ok());
  EXPECT_NEAR(a1, 0, 1e-6);
  EXPECT_NEAR(a2, -1, 1e-6);
  EXPECT_NEAR(a3, 0, 1e-6);
}

TEST_F(GroupAiming, PerLuminaireAngles) {
  auto row = Group(hv::hvLinearGroup, 0, 0, 8);
  ASSERT_TRUE(row->SpaceX(30).ok());
  ASSERT_TRUE(row->CountX(3).ok());
  ASSERT_TRUE(row->Fixture().value()->SetAngle(5, 10, 15).ok());
  ASSERT_TRUE(row->Fixture().value()->InclinationInLab(10).ok());
  EXPECT_EQ(row->SetAngle(0, -1, 1, 2, 3), Code::NotApplicable);
  const hv::AimingAngles seen = row->GetAngle(2).value();
  EXPECT_NEAR(seen.Azimuth, 5, 1e-4);
  EXPECT_NEAR(seen.Inclination, 10, 1e-4);
  EXPECT_NEAR(seen.Rotation, 15, 1e-4);
  EXPECT_EQ(row->GetAngle(3).status(), Code::IndexOutOfLimit);
  // The calculation takes the laboratory inclination off: 10 with 10 gives 0.
  const hv::AimingAngles calc = row->GetAngleToCalculate_(1).value();
  EXPECT_NEAR(calc.Inclination, 0, 1e-7);
  EXPECT_NEAR(calc.Azimuth, 5 * kRad, 1e-6);
  EXPECT_NEAR(calc.Rotation, 15 * kRad, 1e-6);
  // Beyond the row the luminaire's own angles, wherever the place.
  const hv::AimingAngles virt = row->GetVirtualAngle_(50).value();
  EXPECT_NEAR(virt.Azimuth, 5 * kRad, 1e-6);
  EXPECT_NEAR(virt.Inclination, 10 * kRad, 1e-6);
  EXPECT_EQ(row->GetVirtualAngle_(1, 0).status(), Code::NotApplicable);
  auto polar = Group(hv::hvPolarGroup, 0, 0, 8);
  EXPECT_EQ(polar->GetVirtualAngle_(50).status(), Code::NotApplicable);
  EXPECT_EQ(GroupLuminaires::Create()->GetVirtualAngle_(0).status(), Code::NotApplicable);
  EXPECT_EQ(GroupLuminaires::Create()->GetAngleToCalculate_(0).status(), Code::GroupTypeUndefined);

  // A free group keeps the angles of each position; IndexY 0 addresses its one row.
  auto free = Group(hv::hvFreeGroup, 0, 0, 0);
  ASSERT_TRUE(free->AddPosition(-1, 0, 0, 0).ok());
  ASSERT_TRUE(free->AddPosition(-1, 1, 0, 0).ok());
  free->ResetChanged(false);
  ASSERT_TRUE(free->SetAngle(1, 0, 40, 50, 60).ok());
  EXPECT_TRUE(free->Changed());
  EXPECT_NEAR(free->GetAngle(1).value().Rotation, 60, 1e-4);
  EXPECT_NEAR(free->GetAngle(0).value().Rotation, 0, 1e-4);
  EXPECT_EQ(free->SetAngle(0, 1, 1, 2, 3), Code::IndexOutOfLimit);
  // Changing the luminaire's aim leaves free positions alone.
  ASSERT_TRUE(free->Fixture().value()->Azimuth(90).ok());
  EXPECT_NEAR(free->GetAngle(1).value().Azimuth, 40, 1e-4);
  free->ResetChanged(false);
  ASSERT_TRUE(free->SetAngle(1, -1, 40, 50, 60).ok());
  EXPECT_FALSE(free->Changed());
}

TEST_F(GroupAiming, TargetOfALuminaireAimedDown) {
  auto g = Group(hv::hvSingleGroup, 3, 4, 8);
  hv::TargetPoint t = g->GetTarget(hvGlobalSystem).value();
  EXPECT_NEAR(t.x, 3, kTol);
  EXPECT_NEAR(t.y, 4, kTol);
  EXPECT_NEAR(t.z, 0, kTol);
  EXPECT_FALSE(t.Infinite);
  EXPECT_FALSE(t.Undefined);
  // The x plane runs parallel to the axis: the point 100 along the axis.
  ASSERT_TRUE(g->TargetPlan(hv::xPlan).ok());
  t = g->GetTarget(hvGlobalSystem, 0).value();
  EXPECT_TRUE(t.Infinite);
  EXPECT_FALSE(t.Undefined);
  EXPECT_NEAR(t.x, 3, kTol);
  EXPECT_NEAR(t.z, -92, kTol);
  // A plan outside the three answers E_INVALIDARG.
  ASSERT_TRUE(g->TargetPlan(5).ok());
  EXPECT_EQ(g->GetTarget(hvGlobalSystem).status(), Code::E_INVALIDARG);
  ASSERT_TRUE(g->TargetPlan(hv::zPlan).ok());

  // Inclined 45 towards +y, then turned by azimuth 90 towards +x: 8 m ahead.
  auto fixture = g->Fixture().value();
  ASSERT_TRUE(fixture->Inclination(45).ok());
  t = g->GetTarget(hvGlobalSystem).value();
  EXPECT_NEAR(t.x, 3, kTol);
  EXPECT_NEAR(t.y, 12, kTol);
  EXPECT_NEAR(t.z, 0, kTol);
  ASSERT_TRUE(fixture->Azimuth(90).ok());
  t = g->GetTarget(hvGlobalSystem).value();
  EXPECT_NEAR(t.x, 11, kTol);
  EXPECT_NEAR(t.y, 4, kTol);
  // A plane 2 m up: t = -6 / -70.71.
  ASSERT_TRUE(g->TargetPosition(2).ok());
  t = g->GetTarget(hvGlobalSystem).value();
  EXPECT_NEAR(t.x, 9, kTol);
  EXPECT_NEAR(t.z, 2, kTol);
  ASSERT_TRUE(g->TargetPosition(0).ok());

  // Aimed above the horizon: the plane lies behind, the point is still given.
  ASSERT_TRUE(fixture->SetAngle(0, 100, 0).ok());
  t = g->GetTarget(hvGlobalSystem).value();
  EXPECT_TRUE(t.Undefined);
  EXPECT_FALSE(t.Infinite);
  EXPECT_NEAR(t.y, 4 - 8 * std::tan(80 * kRad), 1e-3);
  EXPECT_NEAR(t.z, 0, kTol);

  bool infinite = true, undefined = false;
  auto point = g->GetTargetPoint(hvGlobalSystem, -1, -1, infinite, undefined).value();
  EXPECT_FALSE(infinite);
  EXPECT_TRUE(undefined);
  EXPECT_FALSE(point->HasParent_());
  EXPECT_NEAR(point->y(), t.y, 1e-3);
}

TEST_F(GroupAiming, TargetInTheLocalSystemAndOfTurnedRows) {
  // Unturned-in-z aim 45 degrees from luminaire 1 of a row turned by 90.
  auto g = Group(hv::hvLinearGroup, 0, 0, 8);
  ASSERT_TRUE(g->SpaceX(10).ok());
  ASSERT_TRUE(g->CountX(2).ok());
  ASSERT_TRUE(g->Orientation(90).ok());
  ASSERT_TRUE(g->Fixture().value()->Inclination(45).ok());
  hv::TargetPoint t = g->GetTarget(hvGlobalSystem, 1).value();
  EXPECT_NEAR(t.x, -8, kTol);
  EXPECT_NEAR(t.y, 10, kTol);
  EXPECT_NEAR(t.z, 0, kTol);
  // In the local system the plane z = -8 is the ground, and the luminaire sits at (10, 0, 0).
  ASSERT_TRUE(g->TargetPosition(-8).ok());
  t = g->GetTarget(hvLocalSystem, 1).value();
  EXPECT_NEAR(t.x, 10, kTol);
  EXPECT_NEAR(t.y, 8, kTol);
  EXPECT_NEAR(t.z, -8, kTol);
  // From the start point (IndexX -1), local origin (0, 0, 0).
  t = g->GetTarget(hvLocalSystem).value();
  EXPECT_NEAR(t.x, 0, kTol);
  EXPECT_NEAR(t.y, 8, kTol);
  EXPECT_EQ(g->GetTarget(hvGlobalSystem, 2).status(), Code::IndexOutOfLimit);

  // tests/data/project/groups/goldens.py: turned row, aimed luminaire.
  auto r = Group(hv::hvLinearGroup, 0, 0, 8);
  ASSERT_TRUE(r->SpaceX(10).ok());
  ASSERT_TRUE(r->CountX(2).ok());
  ASSERT_TRUE(r->SetRevolving(30, 10, 0).ok());
  ASSERT_TRUE(r->Fixture().value()->SetAngle(20, 50, 15).ok());
  t = r->GetTarget(hvGlobalSystem, 1).value();
  EXPECT_NEAR(t.x, 9.96503f, 1e-3);
  EXPECT_NEAR(t.y, 11.92203f, 1e-3);
  EXPECT_NEAR(t.z, 0, 1e-3);

  // An undefined group works from its start point only.
  auto undefined = GroupLuminaires::Create();
  ASSERT_TRUE(undefined->Fixture().value_or(nullptr) == nullptr);
  ASSERT_TRUE(undefined->ScaleOfFixtureBox(1).ok());
  t = undefined->GetTarget(hvGlobalSystem).value();  // start point on the ground
  EXPECT_NEAR(t.z, 0, kTol);
  EXPECT_FALSE(t.Infinite);
  EXPECT_FALSE(t.Undefined);
  EXPECT_EQ(undefined->GetTarget(hvGlobalSystem, 0).status(), Code::GroupTypeUndefined);
  EXPECT_EQ(undefined->TargetPlan().status(), Code::GroupTypeUndefined);
}

TEST_F(GroupAiming, SymmetryGoldens) {
  // Mirror in y = 1 of a row along x at y0 = 5.
  auto row = Group(hv::hvLinearGroup, 1, 5, 8);
  ASSERT_TRUE(row->SpaceX(10).ok());
  ASSERT_TRUE(row->CountX(2).ok());
  row->ResetChanged(false);
  row->ResetRecalculate(false);
  ASSERT_TRUE(row->Symmetry(Variant(), Variant(1)).ok());
  EXPECT_TRUE(row->Changed());
  EXPECT_TRUE(row->Recalculate());
  auto start = row->StartPoint().value();
  EXPECT_NEAR(start->y(), -3, kTol);
  EXPECT_NEAR(start->x(), 1, kTol);
  float o = 0, s = 0, b = 0;
  ASSERT_TRUE(row->GetRevolving_(o, s, b).ok());
  EXPECT_EQ(o, 6.2831855f);
  float a = 0, i = 0, r = 0;
  row->Fixture().value()->GetAngle_(a, i, r);
  EXPECT_EQ(a, 3.1415927f);
  EXPECT_EQ(r, 0.0f);  // 2 pi - 0 wraps to 0
  EXPECT_NEAR(row->x(hvGlobalSystem, 1).value(), 11, kTol);
  EXPECT_NEAR(row->y(hvGlobalSystem, 1).value(), -3, kTol);

  // Mirror in x = 10 of a row turned by 30, aimed at azimuth 20.
  auto turned = Group(hv::hvLinearGroup, 4, 5, 8);
  ASSERT_TRUE(turned->SpaceX(10).ok());
  ASSERT_TRUE(turned->CountX(2).ok());
  ASSERT_TRUE(turned->Orientation(30).ok());
  ASSERT_TRUE(turned->Fixture().value()->Azimuth(20).ok());
  const float beforeX = turned->x(hvGlobalSystem, 1).value();
  const float beforeY = turned->y(hvGlobalSystem, 1).value();
  ASSERT_TRUE(turned->Symmetry(Variant(10)).ok());
  EXPECT_NEAR(turned->StartPoint().value()->x(), 16, kTol);
  EXPECT_NEAR(turned->Orientation().value(), 150, 1e-3);
  EXPECT_NEAR(turned->Fixture().value()->Azimuth(), 160, 1e-3);
  EXPECT_NEAR(turned->x(hvGlobalSystem, 1).value(), 20 - beforeX, kTol);  // 7.340
  EXPECT_NEAR(turned->y(hvGlobalSystem, 1).value(), beforeY, kTol);

  // A turn beyond a half turn comes back into 0 to 2 pi: pi - 200 degrees is -20.
  auto back = Group(hv::hvLinearGroup, 0, 0, 8);
  ASSERT_TRUE(back->Orientation(200).ok());
  ASSERT_TRUE(back->Symmetry(Variant(0)).ok());
  EXPECT_NEAR(back->Orientation().value(), 340, 1e-3);

  // A single luminaire mirrored in x: azimuth and rotation turn to 2 pi less.
  auto single = Group(hv::hvSingleGroup, 2, 0, 8);
  ASSERT_TRUE(single->Fixture().value()->SetAngle(20, 5, 10).ok());
  ASSERT_TRUE(single->Symmetry(Variant(0.0f), Variant()).ok());
  EXPECT_NEAR(single->StartPoint().value()->x(), -2, kTol);
  EXPECT_NEAR(single->Fixture().value()->Azimuth(), 340, 1e-3);
  EXPECT_NEAR(single->Fixture().value()->Rotation(), 350, 1e-3);
  EXPECT_NEAR(single->Fixture().value()->Inclination(), 5, 1e-3);
  EXPECT_NEAR(single->GetAngle(0).value().Azimuth, 340, 1e-3);

  // Nothing given: nothing happens. Unconvertible: E_INVALIDARG, nothing changes.
  single->ResetChanged(false);
  ASSERT_TRUE(single->Symmetry().ok());
  EXPECT_FALSE(single->Changed());
  EXPECT_EQ(single->Symmetry(Variant(u"abc")), Code::E_INVALIDARG);
  EXPECT_EQ(single->Symmetry(Variant(1), Variant(u"abc")), Code::E_INVALIDARG);
  EXPECT_NEAR(single->StartPoint().value()->x(), -2, kTol);
  EXPECT_FALSE(single->Changed());
  EXPECT_EQ(Group(hv::hvPolarGroup, 0, 0, 0)->Symmetry(Variant(1)), Code::NotApplicable);
  EXPECT_EQ(Group(hv::hvFreeGroup, 0, 0, 0)->Symmetry(Variant(1)), Code::NotApplicable);
  EXPECT_EQ(GroupLuminaires::Create()->Symmetry(Variant(1)), Code::GroupTypeUndefined);
}

TEST_F(GroupAiming, InvertTurnsAboutALine) {
  auto g = Group(hv::hvLinearGroup, 0, 3, 8);
  ASSERT_TRUE(g->SpaceX(10).ok());
  ASSERT_TRUE(g->CountX(2).ok());
  ASSERT_TRUE(g->Orientation(20).ok());
  auto parent = hv::GroupsLuminaires::Create();
  ASSERT_TRUE(parent->Add(g).ok());
  parent->ResetChanged(false);
  ASSERT_TRUE(g->Invert_(0).ok());
  EXPECT_NEAR(g->StartPoint().value()->y(), -3, kTol);
  EXPECT_NEAR(g->Fixture().value()->Azimuth(), 180, 1e-3);
  EXPECT_NEAR(g->Orientation().value(), 20, 1e-3);  // the turn stays
  EXPECT_NEAR(g->GetAngle(1).value().Azimuth, 180, 1e-3);
  EXPECT_TRUE(parent->Changed());  // told through the start point
  // 270 + 180 wraps to 90.
  ASSERT_TRUE(g->Fixture().value()->Azimuth(270).ok());
  ASSERT_TRUE(g->Invert_(2).ok());
  EXPECT_NEAR(g->Fixture().value()->Azimuth(), 90, 1e-3);
  EXPECT_NEAR(g->StartPoint().value()->y(), 7, kTol);

  // No type test; free positions stay.
  auto free = Group(hv::hvFreeGroup, 0, 1, 0);
  ASSERT_TRUE(free->AddPosition(-1, 5, 5, 5).ok());
  ASSERT_TRUE(free->Invert_(0).ok());
  EXPECT_NEAR(free->y(hvGlobalSystem, 0).value(), 5, kTol);
  auto undefined = GroupLuminaires::Create();
  EXPECT_TRUE(undefined->Invert_(4).ok());
}

TEST_F(GroupAiming, FixtureBoxGoldens) {
  auto g = Group(hv::hvSingleGroup, 0, 0, 0);
  ASSERT_TRUE(g->ScaleOfFixtureBox(2).ok());
  const hv::FloatArray box = g->GetFixtureBox(-1).value();
  ASSERT_EQ(box.counts, (std::vector<std::int32_t>{8, 3}));
  // Corner index fastest: the eight x, then the eight y, then the eight z.
  const std::vector<float> want = {0.3f,  0.3f,  -0.3f, -0.3f, 0.3f, 0.3f, -0.3f, -0.3f,
                                   -0.8f, 0.4f,  0.4f,  -0.8f, -0.8f, 0.4f, 0.4f, -0.8f,
                                   -0.3f, -0.3f, -0.3f, -0.3f, 0.3f, 0.3f, 0.3f,  0.3f};
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(box.values[k], want[k], 1e-6) << k;

  // tests/data/project/groups/goldens.py: aimed luminaire in a turned group.
  auto t = Group(hv::hvSingleGroup, 1, 2, 8);
  ASSERT_TRUE(t->Orientation(60).ok());
  ASSERT_TRUE(t->ScaleOfFixtureBox(1.5f).ok());
  ASSERT_TRUE(t->Fixture().value()->SetAngle(30, 20, 10).ok());
  const hv::FloatArray turned = t->GetFixtureBox().value();
  ExpectPoint(turned, 0, 1.47643f, 1.69611f, 7.62328f);
  ExpectPoint(turned, 6, 0.66453f, 2.05975f, 8.27411f);
  const hv::FloatArray atLuminaire = t->GetFixtureBox(0).value();
  ExpectPoint(atLuminaire, 0, 1.47643f, 1.69611f, 7.62328f);

  auto undefined = GroupLuminaires::Create();
  EXPECT_TRUE(undefined->GetFixtureBox(-1).ok());
  EXPECT_EQ(undefined->GetFixtureBox(0).status(), Code::GroupTypeUndefined);
  EXPECT_EQ(t->GetFixtureBox(1).status(), Code::IndexOutOfLimit);
}

TEST_F(GroupAiming, BracketGoldens) {
  auto g = Group(hv::hvSingleGroup, 0, 0, 8);
  ASSERT_TRUE(g->SetBack(1.5f).ok());
  hv::FloatArray line = g->GetBraketPolyline(-1, -1).value();
  ASSERT_EQ(line.counts, (std::vector<std::int32_t>{3, 3}));
  ExpectPoint(line, 0, 0, -0.4f, 8);
  ExpectPoint(line, 1, 0, 1.5f, 8);
  ExpectPoint(line, 2, 0, 1.5f, 0);  // the foot of the pole
  line = g->GetBraketPolyline(-1, -1, Variant(2)).value();
  ExpectPoint(line, 2, 0, 1.5f, 6);
  EXPECT_EQ(g->GetBraketPolyline(-1, -1, Variant(u"abc")).status(), Code::E_INVALIDARG);
  // Only the azimuth turns the bracket, which stays horizontal; the scale
  // reaches the box end, not the set-back.
  ASSERT_TRUE(g->Fixture().value()->SetAngle(90, 30, 20).ok());
  ASSERT_TRUE(g->ScaleOfFixtureBox(2).ok());
  line = g->GetBraketPolyline(0, -1).value();
  ExpectPoint(line, 0, -0.8f, 0, 8);
  ExpectPoint(line, 1, 1.5f, 0, 8);
  ExpectPoint(line, 2, 1.5f, 0, 0);
  EXPECT_EQ(GroupLuminaires::Create()->GetBraketPolyline(0).status(), Code::GroupTypeUndefined);

  // Banked by 10 degrees, the bracket tilts with the group and the pole's foot
  // lies Length below the back of the box: cos 10 = 0.984808, sin 10 = 0.173648.
  auto banked = Group(hv::hvSingleGroup, 0, 0, 8);
  ASSERT_TRUE(banked->SetBack(1.5f).ok());
  ASSERT_TRUE(banked->Banking(10).ok());
  line = banked->GetBraketPolyline(-1, -1, Variant(2)).value();
  ExpectPoint(line, 0, 0, -0.393923f, 7.930541f);
  ExpectPoint(line, 1, 0, 1.477212f, 8.260472f);
  ExpectPoint(line, 2, 0, 1.477212f, 5.930541f);
}

TEST_F(GroupAiming, IntensityCurveInAPlan) {
  auto g = Group(hv::hvSingleGroup, 0, 0, 10);
  hv::FloatArray in = hv::FloatArray::TwoDimensions(2, 2);
  in.at(0, 0) = 0;
  in.at(1, 0) = 100;
  in.at(0, 1) = 90;
  in.at(1, 1) = 200;
  hv::FloatArray out = g->TransformIntensitiesInPlan(-1, -1, 0.01f, 0, Variant(in)).value();
  ASSERT_EQ(out.counts, (std::vector<std::int32_t>{3, 2}));
  ExpectCurvePoint(out, 0, 0, 0, 9);
  ExpectCurvePoint(out, 1, 0, 2, 10);
  out = g->TransformIntensitiesInPlan(-1, -1, 0.01f, 90, Variant(in)).value();
  ExpectCurvePoint(out, 1, 2, 0, 10);

  // tests/data/project/groups/goldens.py: plan 30 of an aimed luminaire, turned group.
  auto t = Group(hv::hvSingleGroup, 1, 2, 8);
  ASSERT_TRUE(t->Orientation(60).ok());
  ASSERT_TRUE(t->Fixture().value()->SetAngle(30, 20, 10).ok());
  hv::FloatArray curve = hv::FloatArray::TwoDimensions(2, 2);
  curve.at(0, 0) = 60;
  curve.at(1, 0) = 300;
  out = t->TransformIntensitiesInPlan(0, -1, 0.01f, 30, Variant(curve)).value();
  ExpectCurvePoint(out, 0, 1.09046f, 4.95442f, 7.48697f);
  ExpectCurvePoint(out, 1, 1, 2, 8);  // zero intensity: the luminaire itself

  EXPECT_EQ(g->TransformIntensitiesInPlan(-1, -1, 1, 0, Variant(1.0)).status(),
            Code::DISP_E_TYPEMISMATCH);
  EXPECT_EQ(g->TransformIntensitiesInPlan(-1, -1, 1, 0, Variant(hv::FloatArray::TwoDimensions(3, 4)))
                .status(),
            Code::E_INVALIDARG);
  EXPECT_EQ(g->TransformIntensitiesInPlan(-1, -1, 1, 0, Variant(hv::FloatArray::TwoDimensions(2, 1)))
                .status(),
            Code::E_INVALIDARG);
  EXPECT_EQ(g->TransformIntensitiesInPlan(-1, -1, 1, 0,
                                          Variant(hv::FloatArray::OneDimension({1, 2, 3, 4})))
                .status(),
            Code::E_INVALIDARG);
  EXPECT_EQ(GroupLuminaires::Create()->TransformIntensitiesInPlan(0, -1, 1, 0, Variant(in)).status(),
            Code::GroupTypeUndefined);
}

}  // namespace
