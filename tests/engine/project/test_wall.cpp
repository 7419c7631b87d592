#include <gtest/gtest.h>

#include "project/project_test_util.h"
#include "settings_fixture.h"

using hv::Code;
using hv::Wall;
using hv::Walls;
using hvtest::ByteBuilder;
using hvtest::Bytes;
using hvtest::Calls;
using hvtest::FlagRecorder;

TEST(WallTest, NewWall) {
  auto w = Wall::Create();
  EXPECT_EQ(w->ID(), -1);
  EXPECT_TRUE(w->Enabled());
  EXPECT_EQ(w->Color(), 0);
  EXPECT_FALSE(w->Description().has_value());
  EXPECT_FALSE(w->HasParent_());
  EXPECT_FALSE(w->Changed());
  EXPECT_FALSE(w->Recalculate());
  ASSERT_TRUE(w->Limit(hv::xMin).ok());
  EXPECT_FALSE(w->Limit(hv::xMin)->has_value());
  EXPECT_TRUE(w->Validate().ok());
}

TEST(WallTest, SettersTellTheParent) {
  auto parent = FlagRecorder::Create();
  auto w = Wall::Create();
  w->Parent_(parent.get());
  ASSERT_TRUE(w->Enabled(false).ok());
  ASSERT_TRUE(w->Enabled(false).ok());  // unchanged: nothing
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate"}));
  parent->calls.clear();
  ASSERT_TRUE(w->Color(0).ok());
  EXPECT_TRUE(parent->calls.empty());
  ASSERT_TRUE(w->Color(5).ok());
  ASSERT_TRUE(w->Description(hv::Text(u"")).ok());  // empty differs from absent
  ASSERT_TRUE(w->Description(hv::Text(u"")).ok());
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Changed"}));
  // FALSE changes the wall's own flag only; the resets tell nobody.
  parent->calls.clear();
  ASSERT_TRUE(w->Changed(false).ok());
  ASSERT_TRUE(w->Recalculate(false).ok());
  w->ResetChanged(true);
  w->ResetRecalculate(true);
  EXPECT_TRUE(parent->calls.empty());
  EXPECT_TRUE(w->Changed());
  EXPECT_TRUE(w->Recalculate());
  w->Parent_(nullptr);
}

TEST(WallTest, StreamOfA) {
  auto w = Wall::Create();
  w->ID_(3);
  ASSERT_TRUE(w->Color(0x123456).ok());
  ASSERT_TRUE(w->Description(hv::T("A")).ok());
  ASSERT_TRUE(w->Enabled(false).ok());
  const Bytes expected = {0x03, 0, 0, 0, 0x56, 0x34, 0x12, 0, 0x04, 0, 0, 0, 'A', 0, 0, 0, 0, 0};
  EXPECT_EQ(hvtest::Saved(*w), expected);
  EXPECT_EQ(w->GetSizeMax(), 18u);
  EXPECT_EQ(Wall::Create()->GetSizeMax(), 16u);  // 14 written for an absent text

  auto back = Wall::Create();
  ASSERT_TRUE(hvtest::LoadFrom(*back, expected).ok());
  EXPECT_EQ(back->ID(), 3);
  EXPECT_EQ(back->Color(), 0x123456);
  EXPECT_EQ(back->Description(), hv::T("A"));
  EXPECT_FALSE(back->Enabled());
  for (std::size_t cut = 0; cut < expected.size(); ++cut) {
    Bytes part(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(hvtest::LoadFrom(*Wall::Create(), part), Code::E_FAIL) << cut;
  }
}

TEST(WallTest, CopiesCarryTheFlags) {
  auto w = Wall::Create();
  w->ID_(4);
  ASSERT_TRUE(w->Description(hv::T("north")).ok());
  w->ResetChanged(false);
  w->ResetRecalculate(true);
  auto clone = w->Clone().value();
  EXPECT_EQ(clone->ID(), 4);
  EXPECT_EQ(clone->Description(), hv::T("north"));
  EXPECT_FALSE(clone->HasParent_());
  EXPECT_FALSE(clone->Changed());
  EXPECT_TRUE(clone->Recalculate());
  EXPECT_EQ(w->CopyTo(nullptr), Code::E_POINTER);
}

TEST(WallTest, CollectionPassesBothFlagsUp) {
  auto parent = FlagRecorder::Create();
  auto walls = Walls::Create();
  walls->Parent_(parent.get());
  auto a = walls->Add().value();
  EXPECT_EQ(a->ID(), 1);
  EXPECT_EQ(a->Parent(), walls);
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate"}));
  parent->calls.clear();
  ASSERT_TRUE(walls->RemoveAll().ok());  // an empty or a full list alike
  ASSERT_TRUE(walls->RemoveAll().ok());
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate", "Changed", "Recalculate"}));
  EXPECT_EQ(a->ID(), -1);
  EXPECT_FALSE(a->HasParent_());
  walls->Parent_(nullptr);
}
