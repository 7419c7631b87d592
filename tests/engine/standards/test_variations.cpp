#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "settings_fixture.h"
#include "standards_support.h"

using hv::Code;
using hv::Variations;
using standards_test::FakeBatch;

namespace {

class VariationsTest : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    batch = FakeBatch::Create();
    v = Variations::Create();
    v->Parent_(batch.get());
  }
  std::vector<float> Values() const {
    std::vector<float> out;
    auto n = v->Count();
    EXPECT_TRUE(n.ok());
    for (std::int32_t i = 0; n.ok() && i < *n; ++i) out.push_back(*v->At(i));
    return out;
  }
  void ClearFlags() {
    v->ResetChanged(false);
    v->ResetRecalculate(false);
    batch->told.clear();
  }
  std::shared_ptr<FakeBatch> batch;
  std::shared_ptr<Variations> v;
};

using Floats = std::vector<float>;

}  // namespace

TEST_F(VariationsTest, RangesDeriveTheirValues) {
  EXPECT_FALSE(v->Free());
  EXPECT_EQ(Values(), Floats{0.0f});  // a new object: the one value 0

  struct Case {
    float min, max, step;
    Floats values;
  } cases[] = {
      {3, 5, 1, {3, 4, 5}},
      {3, 5, 0, {3}},
      {3, 5, 1e-7f, {3}},  // a step within the epsilon counts as none
      // 3 x 0.7 in single precision passes 2.1 by less than the epsilon.
      {0, 2.1f, 0.7f, {0, 0.7f, 1.4f, 2.1f}},
      {-10, 20, 15, {-10, 5, 20}},
      {1, 2, 0.6f, {1, 1.6f}},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(v->Set(k.min, k.max, k.step).ok());
    EXPECT_EQ(Values(), k.values) << k.min << " " << k.max << " " << k.step;
  }
  EXPECT_EQ(v->At(2).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(v->At(-1).status(), Code::IndexOutOfLimit);
}

// Decimal steps are never exact in single precision, so a walk of many steps
// drifts past the top by more than a fixed epsilon; the top is still a value
// of the range when the steps lead to it, and only then.
TEST_F(VariationsTest, LongRangesOfDecimalStepsKeepTheirTop) {
  struct Case {
    float min, max, step;
    std::int32_t count;
    float last;
  } cases[] = {
      {20, 50, 0.1f, 301, 50},        // 300 steps of 0.1f reach 50.00000045
      {0, 2.1f, 0.7f, 4, 2.1f},
      {8, 12, 0.2f, 21, 12},
      {0.5f, 60, 0.5f, 120, 60},
      {1, 100, 0.01f, 9901, 100},
      {0, 1, 0.3f, 4, 0.9f},          // the steps stop short of 1: no 1.2, no 1
      {3, 5, 0, 1, 3},                // no step: Min alone
      {7, 7, 0.5f, 1, 7},             // Min = Max
      {-2.5f, 2.5f, 0.1f, 51, 2.5f},  // through zero
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.min << " to " << k.max << " by " << k.step);
    ASSERT_TRUE(v->Set(k.min, k.max, k.step).ok());
    const Floats values = Values();
    ASSERT_EQ(static_cast<std::int32_t>(values.size()), k.count);
    EXPECT_EQ(values.front(), k.min);
    EXPECT_NEAR(values.back(), k.last, 1e-6);
    // A top that is reached is the top itself, as typed, not its rounding.
    if (k.last == k.max) {
      EXPECT_EQ(values.back(), k.max);
    }
    for (std::size_t i = 1; i < values.size(); ++i)
      ASSERT_NEAR(values[i] - values[i - 1], k.step, 1e-4) << "at " << i;
  }
}

TEST_F(VariationsTest, InvalidRangesAreRefused) {
  ASSERT_TRUE(v->Set(3, 5, 1).ok());
  ClearFlags();
  hv::Status s = v->Set(5, 3, 1);
  EXPECT_EQ(s, Code::MinMaxStepInvalid);
  EXPECT_EQ(s.source(), "HVCompute.Variations.1");
  EXPECT_EQ(v->Set(3, 5, -1), Code::MinMaxStepInvalid);
  EXPECT_EQ(Values(), (Floats{3, 4, 5}));  // the previous range stays
  EXPECT_TRUE(batch->told.empty());

  // Min alone may pass Max; deriving then fails and leaves the list alone.
  ASSERT_TRUE(v->Min(6).ok());
  EXPECT_EQ(v->Count().status(), Code::MinMaxStepInvalid);
  EXPECT_EQ(v->At(0).status(), Code::MinMaxStepInvalid);
  // Set with the stored values does nothing, not even a check.
  EXPECT_TRUE(v->Set(6, 5, 1).ok());
  ASSERT_TRUE(v->Min(3).ok());
  EXPECT_EQ(*v->Count(), 3);

  // More values than a search could try are refused rather than made.
  ASSERT_TRUE(v->Set(0, 1e6f, 1).ok());
  EXPECT_EQ(v->Count().status(), Code::MinMaxStepInvalid);
  ASSERT_TRUE(v->Set(0, 99999, 1).ok());
  EXPECT_EQ(*v->Count(), 100000);
  EXPECT_EQ(*v->At(99999), 99999.0f);
  // An endless range is not even stored.
  EXPECT_EQ(v->Max(std::numeric_limits<float>::infinity()), Code::E_INVALIDARG);
  EXPECT_EQ(*v->Count(), 100000);
}

TEST_F(VariationsTest, RangeSettersRaiseTheFlagsThroughTheBatch) {
  ClearFlags();
  ASSERT_TRUE(v->Max(0.5f).ok());
  EXPECT_TRUE(v->Changed());
  EXPECT_TRUE(v->Recalculate());
  EXPECT_EQ(batch->told, (std::vector<std::string>{"Changed"}));  // Recalculate goes to Object's default
  EXPECT_TRUE(batch->Recalculate());
  ClearFlags();
  ASSERT_TRUE(v->Max(std::nextafter(0.5f, 1.0f)).ok());  // within the epsilon
  ASSERT_TRUE(v->Set(0, 0.5f, 0).ok());                  // all three as held
  EXPECT_FALSE(v->Changed());
  EXPECT_EQ(*v->Max(), 0.5f);
  EXPECT_EQ(*v->Step(), 0.0f);
  // Range members refuse to work in list mode and list members in range mode.
  EXPECT_EQ(v->Add(), Code::NotApplicable);
  EXPECT_EQ(v->Remove(0), Code::NotApplicable);
  EXPECT_EQ(v->RemoveAll(), Code::NotApplicable);
  EXPECT_EQ(v->At(0, 1.0f), Code::NotApplicable);
  ASSERT_TRUE(v->Free(true).ok());
  EXPECT_EQ(v->Min().status(), Code::NotApplicable);
  EXPECT_EQ(v->Max(1), Code::NotApplicable);
  EXPECT_EQ(v->Step().status(), Code::NotApplicable);
  EXPECT_EQ(v->Set(0, 1, 1), Code::NotApplicable);
}

TEST_F(VariationsTest, ListsAreEditedInListMode) {
  ASSERT_TRUE(v->Set(3, 5, 1).ok());
  ASSERT_EQ(*v->Count(), 3);
  ASSERT_TRUE(v->Free(true).ok());
  EXPECT_EQ(Values(), (Floats{3, 4, 5}));  // the values last derived are kept
  ASSERT_TRUE(v->RemoveAll().ok());
  ClearFlags();
  ASSERT_TRUE(v->RemoveAll().ok());  // raises the flags even when empty
  EXPECT_TRUE(v->Changed());

  ASSERT_TRUE(v->Add(-1, 2).ok());
  ASSERT_TRUE(v->Add(0, 1).ok());
  EXPECT_EQ(Values(), (Floats{1, 2}));
  EXPECT_EQ(v->Add(3, 9), Code::IndexOutOfLimit);
  EXPECT_EQ(v->Add(-2, 9), Code::IndexOutOfLimit);
  ASSERT_TRUE(v->Add(2, 7).ok());  // the length itself appends
  ASSERT_TRUE(v->Add().ok());      // -1, 0
  EXPECT_EQ(Values(), (Floats{1, 2, 7, 0}));
  EXPECT_EQ(v->Remove(4), Code::IndexOutOfLimit);
  ASSERT_TRUE(v->Remove(3).ok());
  ASSERT_TRUE(v->Remove(2).ok());
  EXPECT_EQ(v->Remove(2), Code::IndexOutOfLimit);
  ASSERT_TRUE(v->Remove(1).ok());
  EXPECT_EQ(Values(), Floats{1});

  ClearFlags();
  ASSERT_TRUE(v->At(0, std::nextafter(1.0f, 0.0f)).ok());  // within the epsilon: no change
  EXPECT_FALSE(v->Changed());
  ASSERT_TRUE(v->At(0, 8).ok());
  EXPECT_TRUE(v->Changed());
  EXPECT_EQ(v->At(1, 8), Code::IndexOutOfLimit);
  EXPECT_EQ(Values(), Floats{8});

  // Back to range mode empties the list; to list mode again leaves it empty.
  ASSERT_TRUE(v->Free(false).ok());
  ASSERT_TRUE(v->Free(true).ok());
  EXPECT_EQ(*v->Count(), 0);
  EXPECT_EQ(v->At(0).status(), Code::IndexOutOfLimit);
}

TEST_F(VariationsTest, ValidateLooksAtTheStoredRange) {
  ASSERT_TRUE(v->Set(-10, 20, 5).ok());
  EXPECT_TRUE(v->Validate_(-360, 360).ok());
  EXPECT_EQ(v->Validate_(-5, 360), Code::MinMaxStepInvalid);
  EXPECT_EQ(v->Validate_(-360, 19), Code::MinMaxStepInvalid);
  ASSERT_TRUE(v->Set(-400, 20, 5).ok());
  EXPECT_EQ(v->Validate_(-360, 360), Code::MinMaxStepInvalid);
  ASSERT_TRUE(v->Min(30).ok());  // above Max
  EXPECT_EQ(v->Validate_(-360, 360), Code::MinMaxStepInvalid);
  // In list mode too, never the list.
  ASSERT_TRUE(v->Min(0).ok());
  ASSERT_TRUE(v->Free(true).ok());
  ASSERT_TRUE(v->Add(-1, 1000).ok());
  EXPECT_TRUE(v->Validate_(-360, 360).ok());
}

TEST_F(VariationsTest, StreamsOfBothModes) {
  ASSERT_TRUE(v->Set(0, 2.1f, 0.7f).ok());
  auto range = standards_test::Saved(*v);
  EXPECT_EQ(range.size(), 14u);
  EXPECT_EQ(v->GetSizeMax(), 14u);
  EXPECT_EQ(range[0], 0);
  EXPECT_EQ(range[1], 0);
  auto copy = Variations::Create();
  hv::MemoryStream m(range);
  ASSERT_TRUE(copy->Load(m).ok());
  EXPECT_FALSE(copy->Changed());
  EXPECT_EQ(*copy->Count(), 4);
  EXPECT_EQ(*copy->At(3), 2.1f);

  // A range read without the checks of Set: deriving reports it.
  hv::MemoryStream bad(std::vector<std::uint8_t>{0, 0, 0, 0, 0xA0, 0x40, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F});
  ASSERT_TRUE(copy->Load(bad).ok());  // Min 5, Max 1, Step 1
  EXPECT_EQ(copy->Count().status(), Code::MinMaxStepInvalid);

  ASSERT_TRUE(v->Free(true).ok());
  ASSERT_TRUE(v->RemoveAll().ok());
  for (float x : {5.0f, -1.0f, 5.0f}) ASSERT_TRUE(v->Add(-1, x).ok());
  auto list = standards_test::Saved(*v);
  EXPECT_EQ(list.size(), 6u + 12u);
  EXPECT_EQ(v->GetSizeMax(), 18u);
  EXPECT_EQ(list[0], 0xFF);
  EXPECT_EQ(list[2], 3);
  hv::MemoryStream m2(list);
  ASSERT_TRUE(copy->Load(m2).ok());
  EXPECT_TRUE(copy->Free());
  EXPECT_EQ(*copy->Count(), 3);
  EXPECT_EQ(*copy->At(1), -1.0f);
  EXPECT_EQ(*copy->At(2), 5.0f);

  // A list cut short fails with E_FAIL.
  list.resize(list.size() - 1);
  hv::MemoryStream cut(list);
  EXPECT_EQ(copy->Load(cut), Code::E_FAIL);
}
