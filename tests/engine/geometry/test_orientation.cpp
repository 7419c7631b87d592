#include <gtest/gtest.h>

#include <vector>

#include "engine/hvcompute.h"

using hv::Code;
using hv::Orientation;

namespace {

// A grid stand-in: answers its normal and keeps the flags it is told.
class FakeGrid : public hv::Object, public hv::FacetNormalSource {
 public:
  static std::shared_ptr<FakeGrid> Create() { return hv::MakeObject<FakeGrid>(); }
  std::string_view ProgID() const override { return "HVCompute.TestGrid"; }
  hv::Status NormalVector(float& a1, float& a2, float& a3) override {
    a1 = 0.6f;
    a2 = 0;
    a3 = 0.8f;
    return answer;
  }
  hv::Status answer;

 protected:
  FakeGrid() = default;
};

struct V3 {
  float a1, a2, a3;
};

V3 Vector(const Orientation& o) {
  V3 v{};
  EXPECT_TRUE(o.GetVector(v.a1, v.a2, v.a3).ok());
  return v;
}

}  // namespace

TEST(Orientation, NewOneFollowsTheGridNormal) {
  auto grid = FakeGrid::Create();
  auto o = Orientation::Create();
  o->Parent_(grid.get());
  EXPECT_EQ(o->Code(), hv::hvNormalOrientation);
  V3 v = Vector(*o);
  EXPECT_EQ(v.a1, 0.6f);
  EXPECT_EQ(v.a3, 0.8f);
  EXPECT_EQ(*o->A3(), 0.8f);
  float length = 0;
  ASSERT_TRUE(o->GetMagnitude_(length).ok());
  EXPECT_FLOAT_EQ(length, 1.0f);

  grid->answer = hv::Status(Code::E_FAIL);
  float a1, a2, a3;
  EXPECT_EQ(o->GetVector(a1, a2, a3), Code::E_FAIL);
  EXPECT_EQ(o->A1().status(), Code::E_FAIL);

  // No grid: no normal to answer with.
  auto orphan = Orientation::Create();
  EXPECT_EQ(orphan->GetVector(a1, a2, a3), Code::E_FAIL);
  EXPECT_EQ(orphan->GetMagnitude_(length), Code::E_FAIL);
}

TEST(Orientation, AxisCodesSetTheirVector) {
  struct Case {
    hv::hvOrientationCode code;
    V3 vector;
  };
  const Case cases[] = {
      {hv::hvZPositive, {0, 0, 1}},  {hv::hvZNegative, {0, 0, -1}}, {hv::hvYPositive, {0, 1, 0}},
      {hv::hvYNegative, {0, -1, 0}}, {hv::hvXPositive, {1, 0, 0}},  {hv::hvXNegative, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    auto grid = FakeGrid::Create();
    auto o = Orientation::Create();
    o->Parent_(grid.get());
    ASSERT_TRUE(o->Code(c.code).ok());
    V3 v = Vector(*o);
    EXPECT_EQ(v.a1, c.vector.a1) << c.code;
    EXPECT_EQ(v.a2, c.vector.a2) << c.code;
    EXPECT_EQ(v.a3, c.vector.a3) << c.code;
    EXPECT_TRUE(o->Changed());
    EXPECT_TRUE(grid->Changed());
    EXPECT_TRUE(grid->Recalculate());
    // Fixed codes refuse a vector of their own.
    EXPECT_EQ(o->SetVector(1, 1, 1), Code::NotApplicable);
    EXPECT_EQ(o->A2(3), Code::NotApplicable);
    EXPECT_TRUE(o->Validate_().ok());
  }
}

TEST(Orientation, FreeStartsFromTheLastFixedVector) {
  auto grid = FakeGrid::Create();
  auto o = Orientation::Create();
  o->Parent_(grid.get());
  ASSERT_TRUE(o->Code(hv::hvXNegative).ok());
  ASSERT_TRUE(o->Code(hv::hvFreeOrientation).ok());
  V3 v = Vector(*o);
  EXPECT_EQ(v.a1, -1.0f);
  EXPECT_EQ(v.a2, 0.0f);
  ASSERT_TRUE(o->SetVector(0, 0, 2).ok());
  EXPECT_EQ(Vector(*o).a3, 2.0f);

  // Putting the current code, or an unchanged vector, raises no flag.
  o->ResetChanged(false);
  grid->ResetChanged(false);
  ASSERT_TRUE(o->Code(hv::hvFreeOrientation).ok());
  ASSERT_TRUE(o->SetVector(0, 5e-8f, 2).ok());
  ASSERT_TRUE(o->A1(1e-8f).ok());
  EXPECT_FALSE(o->Changed());
  EXPECT_FALSE(grid->Changed());

  ASSERT_TRUE(o->A1(0.25f).ok());
  EXPECT_EQ(*o->A1(), 0.25f);
  EXPECT_TRUE(grid->Changed());

  // The null vector is stored, and then has no magnitude.
  ASSERT_TRUE(o->SetVector(0, 0, 0).ok());
  float length = 7;
  EXPECT_EQ(o->GetMagnitude_(length), Code::E_FAIL);
  EXPECT_EQ(length, 0.0f);

  EXPECT_EQ(o->Code(static_cast<hv::hvOrientationCode>(8)), Code::E_INVALIDARG);
  EXPECT_EQ(o->Code(), hv::hvFreeOrientation);
}

TEST(Orientation, ValidateNeedsAComponentOfAThousandth) {
  auto o = Orientation::Create();
  ASSERT_TRUE(o->Code(hv::hvFreeOrientation).ok());
  ASSERT_TRUE(o->SetVector(0.0005f, 0, -0.0009f).ok());
  EXPECT_EQ(o->Validate_(), Code::FacetOrientationUndefined);
  EXPECT_EQ(o->Validate_().source(), "HVCompute.Orientation");
  ASSERT_TRUE(o->SetVector(0.001f, 0, 0).ok());
  EXPECT_TRUE(o->Validate_().ok());
  ASSERT_TRUE(o->SetVector(0, 0, -0.001f).ok());
  EXPECT_TRUE(o->Validate_().ok());
  // A normal orientation always validates, grid or not.
  EXPECT_TRUE(Orientation::Create()->Validate_().ok());
}

TEST(Orientation, StreamIsSixteenBytes) {
  auto o = Orientation::Create();
  ASSERT_TRUE(o->Code(hv::hvFreeOrientation).ok());
  ASSERT_TRUE(o->SetVector(1.0f, -2.0f, 0.5f).ok());
  hv::MemoryStream out;
  ASSERT_TRUE(o->Save(out, false).ok());
  const std::vector<std::uint8_t> expected = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F,
                                              0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x3F};
  EXPECT_EQ(out.Bytes(), expected);
  EXPECT_EQ(o->GetSizeMax(), 16u);

  auto loaded = Orientation::Create();
  std::vector<std::uint8_t> bytes = expected;
  bytes[0] = 5;  // hvYNegative, with a vector of its own in the stream
  hv::MemoryStream in(bytes);
  ASSERT_TRUE(loaded->Load(in).ok());
  EXPECT_EQ(loaded->Code(), hv::hvYNegative);
  EXPECT_EQ(Vector(*loaded).a1, 1.0f);  // loaded values stand as they are
  EXPECT_FALSE(loaded->Changed());

  hv::MemoryStream shortIn(std::vector<std::uint8_t>(expected.begin(), expected.begin() + 10));
  EXPECT_EQ(Orientation::Create()->Load(shortIn), Code::E_FAIL);
}
