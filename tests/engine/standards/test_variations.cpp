#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "engine/standards/decimal_range.h"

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
      // A third held as a single (0.33333334): three steps pass 1 by 3e-8,
      // within the tolerance, and give 1 itself.
      {0, 1, 1.0f / 3, {0, 1.0f / 3, 2.0f / 3, 1}},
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

namespace {

// The exact answer for a range typed with up to three decimals: the three
// in thousandths, Min + k x Step counted in whole numbers, each value the
// single nearest to its decimal as the C library reads it.
struct TypedRange {
  std::string min, max, step;
};

std::int64_t Thousandths(const std::string& typed) {
  const bool negative = typed.front() == '-';
  const std::string digits = negative ? typed.substr(1) : typed;
  const auto point = digits.find('.');
  std::string whole = digits.substr(0, point), fraction = point == std::string::npos ? "" : digits.substr(point + 1);
  fraction.resize(3, '0');
  const std::int64_t size = std::stoll(whole) * 1000 + std::stoll(fraction);
  return negative ? -size : size;
}

float SingleOfThousandths(std::int64_t n) {
  const std::string text = (n < 0 ? "-" : "") + std::to_string(std::llabs(n) / 1000) + "." +
                           std::to_string(1000 + std::llabs(n) % 1000).substr(1);
  return std::strtof(text.c_str(), nullptr);
}

// The values, or nothing for a range of more than the search takes.
std::optional<Floats> ExactValues(const TypedRange& r) {
  const std::int64_t min = Thousandths(r.min), max = Thousandths(r.max), step = Thousandths(r.step);
  const std::int64_t count = step == 0 ? 1 : (max - min) / step + 1;
  if (count > static_cast<std::int64_t>(Variations::kMaxDerivedValues)) return std::nullopt;
  Floats values;
  for (std::int64_t k = 0; k < count; ++k) values.push_back(SingleOfThousandths(min + k * step));
  return values;
}

}  // namespace

// The values a range derives are those of the decimals typed, whatever the
// rounding of the bounds and of the step to singles: the top is a value when
// the steps reach it exactly and never otherwise, and a range of more values
// than the search takes is refused, never cut.
TEST_F(VariationsTest, TypedRangesDeriveTheValuesOfTheirDecimals) {
  const TypedRange rows[] = {
      {"30", "32.01", "0.01"},     // 202 values up to 32.01
      {"250", "256.3", "0.1"},     // 64 up to 256.3
      {"128.1", "128.4", "0.1"},   // 4
      {"30", "40", "0.002"},       // 5001 up to 40
      {"0", "100", "0.001"},       // 100,001: refused
      {"0", "99.999", "0.001"},    // 100,000: the most a range gives
      {"20", "99.999", "20"},      // 20, 40, 60, 80: not 99.999
      {"20", "50", "0.1"},         // 301
      {"0", "2.1", "0.7"},         // 4
      {"0", "1", "0.3"},           // 0 to 0.9
      {"-5", "5", "0.1"},          // through zero
      {"-360", "360", "0.001"},    // 720,001: refused
      {"-1000", "1000", "0.02"},   // 100,001: refused
      {"0.01", "1000", "999.99"},  // 0.01 and 1000
      {"7.5", "7.5", "0.5"},       // Min = Max
      {"3", "5", "0"},             // no step: Min alone
  };
  const std::size_t counts[] = {202, 64, 4, 5001, 0, 100000, 4, 301, 4, 4, 101, 0, 0, 2, 1, 1};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const TypedRange& r = rows[i];
    SCOPED_TRACE(r.min + " to " + r.max + " by " + r.step);
    const auto exact = ExactValues(r);
    // The reference itself answers the counts worked out by hand.
    ASSERT_EQ(exact ? exact->size() : 0, counts[i]);
    ASSERT_TRUE(v->Set(std::stof(r.min), std::stof(r.max), std::stof(r.step)).ok());
    if (!exact) {
      EXPECT_EQ(v->Count().status(), Code::MinMaxStepInvalid);
      continue;
    }
    EXPECT_EQ(Values(), *exact);
    EXPECT_EQ(hv::DecimalRangeCount(std::stof(r.min), std::stof(r.max), std::stof(r.step), 100000),
              r.step == "0" ? std::optional<std::size_t>(1) : std::optional<std::size_t>(exact->size()));
  }

  // A sweep of ranges as people type them, within the bounds of the
  // assistant's fields (spacing, height, overhang, inclination).
  struct Bounds {
    std::int64_t least, most, step;  // thousandths
  } const fields[] = {{10, 1000000, 1000000}, {0, 1000000, 1000000}, {-1000000, 1000000, 2000000},
                      {-360000, 360000, 720000}};
  std::mt19937 random(20261215);
  const auto floorDiv = [](std::int64_t a, std::int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  const auto typed = [&](std::int64_t least, std::int64_t most) {
    // Up to three decimals: a whole number of 1, 0.1, 0.01 or 0.001.
    static constexpr std::int64_t kUnits[] = {1000, 100, 10, 1};
    for (std::int64_t unit = kUnits[random() % 4];; unit /= 10) {
      const std::int64_t low = -floorDiv(-least, unit), high = floorDiv(most, unit);
      if (low <= high) return unit * std::uniform_int_distribution<std::int64_t>(low, high)(random);
    }
  };
  const auto text = [](std::int64_t n) {
    std::string s = (n < 0 ? "-" : "") + std::to_string(std::llabs(n) / 1000) + "." +
                    std::to_string(1000 + std::llabs(n) % 1000).substr(1);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
  };
  int refused = 0, topReached = 0;
  for (int n = 0; n < 4000; ++n) {
    const Bounds& f = fields[n % 4];
    std::int64_t min = typed(f.least, f.most), max = typed(f.least, f.most);
    if (min > max) std::swap(min, max);
    // Ranges of a few to a few thousand values, and now and then too many.
    const std::int64_t width = max - min;
    static constexpr std::int64_t kLeastValues[] = {3, 40, 400, 150000};
    const std::int64_t step = typed(1, std::clamp<std::int64_t>(width / kLeastValues[random() % 4], 1, f.step));
    const TypedRange r{text(min), text(max), text(step)};
    SCOPED_TRACE(r.min + " to " + r.max + " by " + r.step);
    const auto exact = ExactValues(r);
    ASSERT_TRUE(v->Set(std::stof(r.min), std::stof(r.max), std::stof(r.step)).ok());
    if (!exact) {
      ++refused;
      ASSERT_EQ(v->Count().status(), Code::MinMaxStepInvalid);
      continue;
    }
    if (width % step == 0) ++topReached;
    ASSERT_EQ(Values(), *exact);
  }
  // The sweep met both kinds of top and ranges over the limit.
  EXPECT_GT(refused, 0);
  EXPECT_GT(topReached, 0);
}

// Singles from a file, beyond what a field takes: the decimals still decide,
// at any scale.
TEST_F(VariationsTest, RangesOfSinglesAtAnyScaleCountTheirDecimals) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float min, max, step;
    std::optional<std::size_t> count;
  } cases[] = {
      {1e-30f, 10, 1, 10},           // 9 + 1e-30 is within 10, 10 + 1e-30 is not
      {-1e-30f, 10, 1, 11},          // 10 - 1e-30 is
      {0, 3e38f, 1e34f, 30001},      // 3e38 and 1e34 are the decimals of their singles
      {1e20f, 1e20f, 1e-7f, 1},      // Min = Max
      {0, 1, 1e-6f, std::nullopt},   // a million values
      {0, inf, 1, std::nullopt},
      {nan, 1, 1, std::nullopt},
      {0, 1, nan, std::nullopt},
      {2, 1, 1, std::nullopt},
      {0, 1, -1, std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.min << " to " << k.max << " by " << k.step);
    EXPECT_EQ(hv::DecimalRangeCount(k.min, k.max, k.step, Variations::kMaxDerivedValues), k.count);
    const auto values = hv::DecimalRangeValues(k.min, k.max, k.step, Variations::kMaxDerivedValues);
    ASSERT_EQ(values.has_value(), k.count.has_value());
    if (!values) continue;
    ASSERT_EQ(values->size(), *k.count);
    EXPECT_EQ(values->front(), k.min);
    EXPECT_TRUE(std::is_sorted(values->begin(), values->end()));
  }
  EXPECT_EQ(hv::DecimalRangeValues(0, 3e38f, 1e34f, 100000)->back(), 3e38f);
  EXPECT_EQ(hv::DecimalRangeValues(1e-30f, 10, 1, 100000)->back(), 9.0f);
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
  // Steps finer than the singles of the bounds tell apart: 999.99 to 1000
  // by 0.00001 would give 1,001 values of which only 165 singles differ.
  ASSERT_TRUE(v->Set(999.99f, 1000, 0.00001f).ok());
  EXPECT_EQ(v->Count().status(), Code::MinMaxStepInvalid);
  std::vector<float> values;
  EXPECT_EQ(hv::DeriveRange(999.99f, 1000, 0.00001f, 100000, values), hv::RangeOutcome::Indistinct);
  EXPECT_TRUE(values.empty());
  // 16,777,217 has no single of its own: whole steps up there are refused too.
  EXPECT_EQ(hv::DeriveRange(16777216, 16777220, 1, 100000, values), hv::RangeOutcome::Indistinct);
  EXPECT_EQ(hv::DeriveRange(16777216, 16777220, 2, 100000, values), hv::RangeOutcome::Derived);
  EXPECT_EQ(values, (Floats{16777216, 16777218, 16777220}));
  EXPECT_EQ(hv::DeriveRange(0, 1, 1e-6f, 100000, values), hv::RangeOutcome::TooMany);
  EXPECT_EQ(hv::DeriveRange(2, 1, 0.5f, 100000, values), hv::RangeOutcome::Invalid);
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

namespace {

// The reference for ranges whose step is no short decimal: every single is
// m x 2^e exactly, so Min + k x Step is worked out in whole numbers of
// 2^-60 and kept while at most Max + 2^-23, the change tolerance; each kept
// value is rounded once to its single. Nothing when two values round alike.
constexpr int kScale = 60;
__extension__ typedef __int128 Wide;

Wide Exact(float value) {
  int exponent = 0;
  const float mantissa = std::frexp(value, &exponent);  // value = mantissa x 2^exponent
  const auto whole = static_cast<Wide>(std::ldexp(mantissa, 24));
  const int shift = exponent - 24 + kScale;
  return shift >= 0 ? whole << shift : whole >> -shift;  // the sweep's singles need no shift below 0
}

float SingleOfExact(Wide x) {
  // Every value of the sweep has at most 53 significant bits: exact in a double.
  return static_cast<float>(std::ldexp(static_cast<double>(x), -kScale));
}

std::optional<Floats> HeldStepValues(float min, float max, float step) {
  const Wide lo = Exact(min), top = Exact(max) + (static_cast<Wide>(1) << (kScale - 23)), by = Exact(step);
  Floats values;
  for (Wide x = lo; x <= top; x += by) {
    if (values.size() == Variations::kMaxDerivedValues) return std::nullopt;
    values.push_back(SingleOfExact(x));
    if (values.size() > 1 && values[values.size() - 2] == values.back()) return std::nullopt;
  }
  return values;
}

// Whether the single is that of a decimal of at most three decimals.
bool OfThreeDecimals(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  return std::strtof(text, nullptr) == value;
}

}  // namespace

// Ranges from engine clients and older files whose step is held as a
// fraction of the width (a third, a seventh) or is finer than three
// decimals: their values follow the step as held, the top kept within the
// tolerance, and a range whose values the singles cannot tell apart is
// refused.
TEST_F(VariationsTest, RangesOfHeldStepsFollowTheStepWithinTheTolerance) {
  std::mt19937 random(20261216);
  const auto thousandths = [&](int least, int most) {
    return static_cast<float>(std::uniform_int_distribution<int>(least, most)(random)) / 1000.0f;
  };
  int fractions = 0, topKept = 0, refused = 0, distinct = 0;
  for (int n = 0; n < 3000; ++n) {
    float min = 0, max = 0, step = 0;
    std::int32_t parts = 0;
    if (n % 2 == 0) {
      // The width split in 2 to 60 parts, the step rounded to a single.
      min = thousandths(-1000000, 1000000);
      max = min + thousandths(1, 1000000);
      parts = std::uniform_int_distribution<int>(2, 60)(random);
      step = static_cast<float>((static_cast<double>(max) - static_cast<double>(min)) / parts);
    } else {
      // A step of some hundred-thousandths near bounds of some hundreds.
      min = thousandths(100000, 1000000);
      step = static_cast<float>(std::uniform_int_distribution<int>(1, 90)(random)) * 1e-5f;
      max = static_cast<float>(static_cast<double>(min) +
                               std::uniform_int_distribution<int>(2, 50)(random) * static_cast<double>(step));
    }
    if (OfThreeDecimals(step) || !(min <= max)) continue;
    SCOPED_TRACE(testing::Message() << std::hexfloat << min << " to " << max << " by " << step);
    const auto expected = HeldStepValues(min, max, step);
    ASSERT_TRUE(v->Set(min, max, step).ok());
    if (!expected) {
      ++refused;
      ASSERT_EQ(v->Count().status(), Code::MinMaxStepInvalid);
      continue;
    }
    ++distinct;
    ASSERT_EQ(Values(), *expected);
    if (parts > 0) {
      ++fractions;
      if (static_cast<std::int32_t>(expected->size()) == parts + 1) ++topKept;
    }
  }
  // The sweep met fractions of the width that reach their top, and steps
  // both finer and coarser than the singles tell apart.
  EXPECT_GT(fractions, 0);
  EXPECT_GT(topKept, 0);
  EXPECT_GT(refused, 0);
  EXPECT_GT(distinct, fractions);
}

