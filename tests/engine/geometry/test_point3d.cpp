#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/hvcompute.h"

using hv::Code;
using hv::Point3D;

namespace {

constexpr float kPi = 3.14159265f;
// Golden values of the transforms: tests/data/photometry/transforms.py.
constexpr float kTol = 2e-5f;
float Rad(float degrees) { return degrees * kPi / 180; }

// An owner that keeps the moves its point forwards.
class Owner : public hv::Object {
 public:
  static std::shared_ptr<Owner> Create() { return hv::MakeObject<Owner>(); }
  std::string_view ProgID() const override { return "HVCompute.TestOwner"; }
  hv::Status SynchronizeInMove_(float dx, float dy, float dz) override {
    moves.push_back({dx, dy, dz});
    return answer;
  }
  std::vector<hv::Vec3f> moves;
  hv::Status answer;

 protected:
  Owner() = default;
};

// An owner of a class without the member: the default answer.
class PlainOwner : public hv::Object {
 public:
  static std::shared_ptr<PlainOwner> Create() { return hv::MakeObject<PlainOwner>(); }
  std::string_view ProgID() const override { return "HVCompute.TestPlainOwner"; }

 protected:
  PlainOwner() = default;
};

std::shared_ptr<Point3D> At(float x, float y, float z) {
  auto p = Point3D::Create();
  p->SetPosition_(x, y, z);
  return p;
}

void ExpectAt(const Point3D& p, float x, float y, float z, float tol = kTol) {
  EXPECT_NEAR(p.x(), x, tol);
  EXPECT_NEAR(p.y(), y, tol);
  EXPECT_NEAR(p.z(), z, tol);
}

}  // namespace

TEST(Point3D, ChangesBelowTheToleranceAreIgnored) {
  auto owner = Owner::Create();
  auto p = Point3D::Create();
  p->Parent_(owner.get());
  p->SynchronizedInMove_(true);

  ASSERT_TRUE(p->x(1e-8f).ok());
  EXPECT_EQ(p->x(), 0.0f);
  EXPECT_FALSE(p->Changed());
  EXPECT_FALSE(owner->Changed());
  EXPECT_TRUE(owner->moves.empty());

  ASSERT_TRUE(p->x(1e-6f).ok());
  EXPECT_EQ(p->x(), 1e-6f);
  EXPECT_TRUE(p->Changed());
  EXPECT_TRUE(p->Recalculate());
  EXPECT_TRUE(owner->Changed());
  EXPECT_TRUE(owner->Recalculate());
  ASSERT_EQ(owner->moves.size(), 1u);
  EXPECT_EQ(owner->moves[0].x, 1e-6f);
  EXPECT_EQ(owner->moves[0].y, 0.0f);
  EXPECT_EQ(owner->moves[0].z, 0.0f);

  // The tolerance is the float epsilon itself: a difference of exactly
  // 1.1920929e-7 counts.
  auto q = Point3D::Create();
  ASSERT_TRUE(q->z(1.1920929e-7f).ok());
  EXPECT_TRUE(q->Changed());
}

TEST(Point3D, MovesAreForwardedOnlyWhenSynchronised) {
  auto owner = Owner::Create();
  auto p = At(1, 2, 3);
  p->Parent_(owner.get());

  ASSERT_TRUE(p->y(5).ok());
  EXPECT_TRUE(owner->moves.empty());

  p->SynchronizedInMove_(true);
  ASSERT_TRUE(p->SetPosition(2, 5, 1).ok());
  ASSERT_TRUE(p->Move(0.5f, 0, 0).ok());
  ASSERT_TRUE(p->z(4).ok());
  ASSERT_EQ(owner->moves.size(), 3u);
  EXPECT_EQ(owner->moves[0].x, 1.0f);
  EXPECT_EQ(owner->moves[0].y, 0.0f);
  EXPECT_EQ(owner->moves[0].z, -2.0f);
  EXPECT_EQ(owner->moves[1].x, 0.5f);
  EXPECT_EQ(owner->moves[2].z, 3.0f);
  ExpectAt(*p, 2.5f, 5, 4, 0);

  // A move of nothing does nothing; SetPosition to the same place neither.
  owner->ResetChanged(false);
  p->ResetChanged(false);
  ASSERT_TRUE(p->Move(1e-8f, 0, -1e-8f).ok());
  ASSERT_TRUE(p->SetPosition(2.5f, 5, 4).ok());
  EXPECT_EQ(owner->moves.size(), 3u);
  EXPECT_FALSE(p->Changed());

  // The owner's refusal does not undo the move; the point's own
  // _SynchronizeInMove answers with it.
  owner->answer = hv::Status(Code::E_FAIL);
  ASSERT_TRUE(p->Move(1, 0, 0).ok());
  EXPECT_EQ(p->x(), 3.5f);
  EXPECT_EQ(p->SynchronizeInMove_(1, 2, 3), Code::E_FAIL);

  // The underscore members neither forward nor flag.
  p->ResetChanged(false);
  p->Move_(1, 1, 1);
  p->SetPosition_(0, 0, 0);
  EXPECT_FALSE(p->Changed());
  EXPECT_EQ(owner->moves.size(), 5u);  // the two above: Move and the explicit call
}

TEST(Point3D, ParentWithoutTheMemberAndNoParent) {
  auto plain = PlainOwner::Create();
  auto p = Point3D::Create();
  p->Parent_(plain.get());
  p->SynchronizedInMove_(true);
  EXPECT_TRUE(p->SetPosition(1, 2, 3).ok());
  ExpectAt(*p, 1, 2, 3, 0);
  EXPECT_TRUE(plain->Changed());
  EXPECT_EQ(p->SynchronizeInMove_(1, 1, 1), Code::DISP_E_UNKNOWNNAME);

  auto orphan = Point3D::Create();
  EXPECT_TRUE(orphan->SynchronizeInMove_(1, 1, 1).ok());
}

TEST(Point3D, ChangedFalseStaysHomeAndResetIsOwnFlagOnly) {
  auto owner = Owner::Create();
  auto p = Point3D::Create();
  p->Parent_(owner.get());
  ASSERT_TRUE(p->Changed(true).ok());
  EXPECT_TRUE(owner->Changed());
  ASSERT_TRUE(p->Changed(false).ok());
  EXPECT_FALSE(p->Changed());
  EXPECT_TRUE(owner->Changed());
  p->ResetRecalculate(true);
  EXPECT_TRUE(p->Recalculate());
  EXPECT_FALSE(owner->Recalculate());
}

TEST(Point3D, LocalSystems) {
  auto o = At(1, 2, 3);
  float x = 4, y = -1, z = 2;
  o->LocalToGlobal_(Rad(30), Rad(10), Rad(5), x, y, z);
  EXPECT_NEAR(x, 5.283243f, kTol);
  EXPECT_NEAR(y, 3.121348f, kTol);
  EXPECT_NEAR(z, 4.181696f, kTol);
  o->GlobalToLocal_(Rad(30), Rad(10), Rad(5), x, y, z);
  EXPECT_NEAR(x, 4.0f, kTol);
  EXPECT_NEAR(y, -1.0f, kTol);
  EXPECT_NEAR(z, 2.0f, kTol);

  auto target = At(5, 6, 7);
  ASSERT_TRUE(o->GlobalToLocal2_(Rad(30), Rad(10), Rad(5), *target).ok());
  ExpectAt(*target, 4.686497f, 1.884553f, 4.741857f);
  EXPECT_TRUE(target->Changed());
  ASSERT_TRUE(o->LocalToGlobal2_(Rad(30), Rad(10), Rad(5), *target).ok());
  ExpectAt(*target, 5, 6, 7);

  x = 0, y = 0, z = -2;
  At(1, 1, 1)->LocalToGlobal3_(Rad(40), Rad(15), Rad(25), x, y, z);
  EXPECT_NEAR(x, 0.0786714f, kTol);
  EXPECT_NEAR(y, 1.2926947f, kTol);
  EXPECT_NEAR(z, -0.7508522f, kTol);

  float a1, a2, a3;
  o->NormalVector_(0, 0, 0, a1, a2, a3);
  EXPECT_EQ(a1, 0.0f);
  EXPECT_EQ(a2, 0.0f);
  EXPECT_EQ(a3, 1.0f);
  o->NormalVector_(Rad(30), Rad(10), Rad(5), a1, a2, a3);
  EXPECT_NEAR(a1, 0.1933893f, kTol);
  EXPECT_NEAR(a2, 0.0110146f, kTol);
  EXPECT_NEAR(a3, 0.9810603f, kTol);
}

TEST(Point3D, ChangeReferenceSystem) {
  auto self = At(10, 20, 30);
  auto p = At(11, 22, 33);
  ASSERT_TRUE(self->ChangeReferenceSystem_(0, 0, 0, *p).ok());
  ExpectAt(*p, 1, -2, -3, 0);

  p->SetPosition_(11, 22, 33);
  ASSERT_TRUE(self->ChangeReferenceSystem_(Rad(35), Rad(20), Rad(10), *p).ok());
  ExpectAt(*p, 0.0351438f, -3.1045482f, -2.0881918f);

  // An inclination i tilts the photometric nadir towards +y.
  p->SetPosition_(10, 20 + 2 * std::sin(Rad(25)), 30 - 2 * std::cos(Rad(25)));
  ASSERT_TRUE(self->ChangeReferenceSystem_(0, Rad(25), 0, *p).ok());
  ExpectAt(*p, 0, 0, 2);

  float m[9];
  const hv::Matrix3f base = hv::PhotometricBase(0, 0, 0);
  std::copy(base.m, base.m + 9, m);
  const float identityFlip[9] = {1, -0.0f, 0, -0.0f, -1, -0.0f, 0, 0, -1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], identityFlip[i]) << i;
}

TEST(Point3D, DistancesAndAngles) {
  auto p = At(3, 4, 5);
  auto origin = Point3D::Create();
  EXPECT_NEAR(p->GetDistance_(*origin), std::sqrt(50.0f), 1e-6f);
  EXPECT_EQ(p->GetProjectionXY_(nullptr), 5.0f);
  EXPECT_EQ(p->GetProjectionXY_(At(3, 0, 100).get()), 4.0f);
  // Own y above 0: measured the other way round.
  EXPECT_NEAR(p->GetAzimuthR_(*origin), 2 * kPi - std::acos(0.6f), 1e-6f);
  EXPECT_NEAR(At(3, -4, 5)->GetAzimuthR_(*origin), std::acos(0.6f), 1e-6f);
  EXPECT_EQ(At(0, 0, 5)->GetAzimuthR_(*origin), 0.0f);  // no horizontal distance
  EXPECT_NEAR(At(-2, 0, 0)->GetAzimuthR_(*origin), kPi, 1e-6f);
  EXPECT_NEAR(p->GetSiteR_(*origin), kPi / 4, 1e-6f);
  EXPECT_EQ(origin->GetSiteR_(*origin), 0.0f);

  EXPECT_NEAR(At(1, -1, 0)->GetAzimuthA_(), kPi / 4, 1e-6f);
  EXPECT_NEAR(At(1, 1, 0)->GetAzimuthA_(), 7 * kPi / 4, 1e-6f);
  EXPECT_NEAR(At(0, 0, -1)->GetSiteA_(1), 3 * kPi / 4, 1e-6f);

  EXPECT_EQ(origin->GetDotProduct1_(1, 2, 3, *p), 26.0f);
  EXPECT_EQ(origin->GetDotProduct2_(*p, *At(1, 1, 100)), 7.0f);
  EXPECT_EQ(At(1, 0, 0)->Side_(*At(3, 0, 0), -1, 0, 0), -2.0f);

  float dx = 99, dz = 99;
  p->GetProjection_(At(1, 1, 1).get(), &dx, nullptr, &dz);
  EXPECT_EQ(dx, 2.0f);
  EXPECT_EQ(dz, 4.0f);
  p->GetProjection_(nullptr, &dx, nullptr, nullptr);
  EXPECT_EQ(dx, 3.0f);

  EXPECT_NEAR(p->Orientation_(*origin), std::atan2(4.0f, 3.0f), 1e-7f);
  EXPECT_NEAR(p->Slope_(*origin, 123), kPi / 4, 1e-6f);
  EXPECT_NEAR(At(1, 0, 1)->Banking_(*origin, 0, 0), kPi / 4, 1e-6f);
  EXPECT_NEAR(At(1, 0, 1)->Banking_(*origin, 0, kPi / 4), kPi / 2, 1e-6f);
}

TEST(Point3D, TurningAboutAnOriginSetsNoFlag) {
  auto origin = At(1, 1, 0);
  auto p = At(2, 1, 0);
  p->Orientation_(*origin, kPi / 2);
  ExpectAt(*p, 1, 2, 0);
  p->SetPosition_(1, 0, 0);
  p->Slope_(*Point3D::Create(), 0, kPi / 2);
  ExpectAt(*p, 0, 0, -1);
  p->SetPosition_(0, 1, 0);
  p->Slope_(*Point3D::Create(), kPi / 2, kPi / 2);
  ExpectAt(*p, 0, 0, -1);
  p->SetPosition_(0, 1, 0);
  p->Banking_(*Point3D::Create(), 0, 0, kPi / 2);
  ExpectAt(*p, 0, 0, 1);
  EXPECT_FALSE(p->Changed());
}

TEST(Point3D, GetAngleStopsAtTheFirstDegeneratePlane) {
  auto self = Point3D::Create();
  float xy = 9, xz = 9, yz = 9, xyz = 9;
  // p1 straight above: no xy length.
  ASSERT_TRUE(self->GetAngle_(*At(0, 0, 1), *At(1, 0, 0), &xy, &xz, &yz, &xyz).ok());
  EXPECT_EQ(xy, 0.0f);
  EXPECT_EQ(xz, 9.0f);
  EXPECT_EQ(yz, 9.0f);
  EXPECT_EQ(xyz, 9.0f);

  // p1 on the x axis has no yz length: XY and XZ computed, YZ zeroed, XYZ untouched.
  ASSERT_TRUE(self->GetAngle_(*At(1, 0, 0), *At(0, 1, 1), &xy, &xz, &yz, &xyz).ok());
  EXPECT_NEAR(xy, kPi / 2, 1e-6f);
  EXPECT_NEAR(xz, kPi / 2, 1e-6f);
  EXPECT_EQ(yz, 0.0f);
  EXPECT_EQ(xyz, 9.0f);

  ASSERT_TRUE(self->GetAngle_(*At(1, 1, 0), *At(1, 1, 1), nullptr, nullptr, nullptr, &xyz).ok());
  EXPECT_NEAR(xyz, std::acos(2 / std::sqrt(6.0f)), 1e-6f);
  EXPECT_EQ(self->GetAngle_(*At(1, 0, 0), *At(0, 1, 0), nullptr, &xz, &yz, &xyz), Code::E_POINTER);
}

TEST(Point3D, StreamIsTwelveBytes) {
  auto p = At(1.0f, -2.0f, 0.5f);
  hv::MemoryStream out;
  ASSERT_TRUE(p->Save(out, false).ok());
  const std::vector<std::uint8_t> expected = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0,
                                              0x00, 0x00, 0x00, 0x3F};
  EXPECT_EQ(out.Bytes(), expected);
  EXPECT_EQ(p->GetSizeMax(), 12u);

  auto q = Point3D::Create();
  hv::MemoryStream in(expected);
  ASSERT_TRUE(q->Load(in).ok());
  ExpectAt(*q, 1, -2, 0.5f, 0);
  EXPECT_FALSE(q->Changed());

  // Cut short: E_FAIL, what was read stays.
  auto r = Point3D::Create();
  hv::MemoryStream shortIn(std::vector<std::uint8_t>(expected.begin(), expected.begin() + 6));
  EXPECT_EQ(r->Load(shortIn), Code::E_FAIL);
  EXPECT_EQ(r->x(), 1.0f);
}

TEST(Point3D, CloneHasNoParentAndDoesNotForward) {
  auto owner = Owner::Create();
  auto p = At(4, 5, 6);
  p->Parent_(owner.get());
  p->SynchronizedInMove_(true);
  auto clone = p->Clone();
  ASSERT_TRUE(clone.ok());
  ExpectAt(**clone, 4, 5, 6, 0);
  EXPECT_EQ((*clone)->Parent(), nullptr);
  (*clone)->Parent_(owner.get());
  ASSERT_TRUE((*clone)->x(7).ok());
  EXPECT_TRUE(owner->moves.empty());

  auto target = Point3D::Create();
  ASSERT_TRUE(p->CopyTo(*target).ok());
  ExpectAt(*target, 4, 5, 6, 0);
}
