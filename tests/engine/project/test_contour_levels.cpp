// Contouring levels: the automatic iso-values, adding levels with their checks,
// the segment list of a level, and the small value collections (colour bands,
// clipping regions).
#include <gtest/gtest.h>

#include <vector>

#include "project/test_contour_support.h"
#include "settings_fixture.h"

using hv::Code;

namespace {

struct AutoCase {
  float min, max;
  std::vector<float> expected;
};

// Expected values: the multiples of 10^e x {1, 0.5, 0.25} strictly inside the
// range, worked out by hand from the range's spread.
TEST(ContourAutomaticLevels, RoundStepsStrictlyInsideTheRange) {
  const std::vector<AutoCase> cases = {
      {3.2f, 47.8f, {5, 10, 15, 20, 25, 30, 35, 40, 45}},
      {0, 100, {10, 20, 30, 40, 50, 60, 70, 80, 90}},
      {12, 15, {12.25f, 12.5f, 12.75f, 13, 13.25f, 13.5f, 13.75f, 14, 14.25f, 14.5f, 14.75f}},
      {0.05f, 0.9f, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}},
      {20, 21, {20.25f, 20.5f, 20.75f}},
      {1e6f, 1.5e6f, {1.05e6f, 1.1e6f, 1.15e6f, 1.2e6f, 1.25e6f, 1.3e6f, 1.35e6f, 1.4e6f, 1.45e6f}},
      {-5, 5, {-4, -3, -2, -1, 0, 1, 2, 3, 4}},
      {0, 0, {}},                 // every value 0
      {-5, 1e-8f, {}},            // maximum not above zero
      {7, 7.0005f, {}},           // narrower than 0.001
  };
  for (const AutoCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
    const std::vector<float> got = hv::AutomaticLevels(c.min, c.max);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-5f);
  }
}

TEST(ContourAutomaticLevels, HugeMagnitudesEndWithoutLooping) {
  // At 1e10 a float step of 250 vanishes in rounding: the walk must still end,
  // and whatever it yields lies inside the range.
  for (float value : hv::AutomaticLevels(1e10f, 1.0000001e10f)) {
    EXPECT_GT(value, 1e10f);
    EXPECT_LT(value, 1.0000001e10f);
  }
  const std::vector<float> wide = hv::AutomaticLevels(-3e38f, 3e38f);
  EXPECT_LE(wide.size(), 16u);
}

TEST(ContourLevels, AddKeepsAscendingOrderAndRefusesDuplicates) {
  auto levels = hv::Contouring::Create()->Levels();
  ASSERT_TRUE(levels->Add(10).ok());
  EXPECT_EQ(levels->Add(10).status(), Code::DuplicateValue);
  EXPECT_EQ(levels->Add(10.000001f).status(), Code::DuplicateValue);
  EXPECT_EQ(levels->Add(10).status().source(), "HVCompute.Levels");
  ASSERT_TRUE(levels->Add(5).ok());
  ASSERT_TRUE(levels->Add(7).ok());
  EXPECT_EQ(levels->Values(), (std::vector<float>{5, 7, 10}));
  EXPECT_EQ((*levels->Item(0))->Parent(), levels);

  // A level changed by a client is not re-sorted, but still counts as a duplicate.
  ASSERT_TRUE((*levels->Item(0))->Value(20).ok());
  EXPECT_EQ(levels->Add(20).status(), Code::DuplicateValue);
  EXPECT_EQ(levels->Values(), (std::vector<float>{20, 7, 10}));
}

TEST(ContourLevels, SeventeenthLevelIsRefused) {
  auto levels = hv::Contouring::Create()->Levels();
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(levels->Add(static_cast<float>(i)).ok());
  EXPECT_EQ(levels->Add(100).status(), Code::LevelsLimitedTo16);
  EXPECT_EQ(levels->Count(), 16);
}

TEST(ContourLevels, IndexErrorsAndRemovedLevelsLeaveTheCollection) {
  auto levels = hv::Contouring::Create()->Levels();
  ASSERT_TRUE(levels->Add(1).ok());
  ASSERT_TRUE(levels->Add(2).ok());
  EXPECT_EQ(levels->Item(2).status(), Code::E_INVALIDARG);
  EXPECT_EQ(levels->Item(-1).status(), Code::E_INVALIDARG);
  EXPECT_EQ(levels->Remove(2), Code::E_INVALIDARG);

  auto first = *levels->Item(0);
  ASSERT_TRUE(levels->Remove(0).ok());
  EXPECT_EQ(first->Parent(), nullptr);
  EXPECT_EQ(levels->Values(), std::vector<float>{2});
  auto second = *levels->Item(0);
  levels->RemoveAll();
  EXPECT_EQ(second->Parent(), nullptr);
  EXPECT_EQ(levels->Count(), 0);
}

TEST(ContourLevels, LevelValueIgnoresChangesBelowTheTolerance) {
  auto level = hv::Level::Create();
  ASSERT_TRUE(level->Value(3).ok());
  ASSERT_TRUE(level->Value(3.0000001f).ok());
  EXPECT_EQ(level->Value(), 3.0f);
  ASSERT_TRUE(level->Value(3.5f).ok());
  EXPECT_EQ(level->Value(), 3.5f);
}

TEST(ContourLevels, SegmentListMembers) {
  auto level = hv::Level::Create();
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(level->AddSegment_({float(i), 0, 0, float(i) + 1, 2, 4}).ok());
  EXPECT_EQ(level->CountSegments_(), 4);
  auto middle = level->GetMiddleOfSegment_(1);
  ASSERT_TRUE(middle.ok());
  EXPECT_FLOAT_EQ(middle->x, 1.5f);
  EXPECT_FLOAT_EQ(middle->y, 1);
  EXPECT_FLOAT_EQ(middle->z, 2);
  EXPECT_EQ(level->GetSegment_(4).status(), Code::E_INVALIDARG);
  EXPECT_EQ(level->RemoveSegments_(2, 3), Code::E_INVALIDARG);
  EXPECT_EQ(level->RemoveSegments_(-1, 1), Code::E_INVALIDARG);
  ASSERT_TRUE(level->RemoveSegments_(1, 2).ok());
  ASSERT_EQ(level->CountSegments_(), 2);
  EXPECT_EQ(level->GetSegment_(1)->xs, 3);
  ASSERT_TRUE(level->RemoveSegment_(0).ok());
  EXPECT_EQ(level->RemoveSegment_(1), Code::E_INVALIDARG);
  EXPECT_EQ(level->CountSegments_(), 1);
}

TEST(ContourRanges, BandsHoldTheirValuesUnchecked) {
  auto ranges = hv::Contouring::Create()->Ranges();
  ASSERT_TRUE(ranges->Add_(10, 5, 0x00123456).ok());
  ASSERT_TRUE(ranges->Add_(1, 2, 1).ok());
  ASSERT_TRUE(ranges->Add_(3, 4, 2).ok());
  auto band = *ranges->Item(0);
  EXPECT_EQ(band->Min(), 10);
  EXPECT_EQ(band->Max(), 5);
  EXPECT_EQ(band->Color(), 0x00123456u);
  EXPECT_EQ(band->Parent(), ranges);

  EXPECT_EQ(ranges->Item(3).status(), Code::E_INVALIDARG);
  EXPECT_EQ(ranges->Item(-1).status(), Code::E_INVALIDARG);
  const auto snapshot = ranges->NewEnum_();
  ASSERT_TRUE(ranges->Remove_(1).ok());
  EXPECT_EQ((*ranges->Item(1))->Min(), 3);
  ranges->RemoveAll_();
  EXPECT_EQ(ranges->Remove_(0), Code::E_INVALIDARG);
  ASSERT_EQ(snapshot.size(), 3u);  // an enumeration taken before still has them
  EXPECT_EQ(snapshot[2]->Max(), 4);
}

TEST(ContourClippingRegions, PointsAndIndexErrors) {
  auto regions = hv::Contouring::Create()->ClippingRegions();
  auto region = *regions->Add_();
  EXPECT_EQ(region->Parent(), regions);
  ASSERT_TRUE(region->AddPoint_(1, 2).ok());
  ASSERT_TRUE(region->AddPoint_(3, 4).ok());
  EXPECT_EQ(*region->y(1), 4);
  EXPECT_EQ(region->x(2).status(), Code::E_INVALIDARG);
  float x = 0, y = 0;
  EXPECT_EQ(region->GetPosition(-1, x, y), Code::E_INVALIDARG);
  const hv::FloatArray points = *region->Points();
  EXPECT_EQ(points.counts, (std::vector<std::int32_t>{2, 2}));
  EXPECT_EQ(points.at(0, 1), 3);
  EXPECT_EQ(points.at(1, 0), 2);
  EXPECT_EQ(regions->Remove_(1), Code::E_INVALIDARG);
  ASSERT_TRUE(regions->Remove_(0).ok());
  EXPECT_EQ(region->Parent(), nullptr);
}

class ContourRangeColors : public hvtest::SettingsFixture {};

TEST_F(ContourRangeColors, DefaultsReplacementAndRefusals) {
  auto contouring = hv::Contouring::Create();
  const hv::RangeColorTable& colors = contouring->RangeColors();
  EXPECT_EQ(colors[0], 0x00E10000u);  // 0, 0, 225
  EXPECT_EQ(hv::BlueOf(colors[0]), 225);
  EXPECT_EQ(colors[13], 0x000000FFu);  // pure red
  EXPECT_EQ(hv::RedOf(colors[13]), 255);
  EXPECT_EQ(colors[16], 0x008C5081u);

  std::vector<hv::OleColor> sixteen(16, 7);
  EXPECT_EQ(contouring->RangeColors(std::span<const hv::OleColor>(sixteen)), Code::E_INVALIDARG);
  EXPECT_EQ(contouring->RangeColors()[0], 0x00E10000u);

  std::vector<hv::OleColor> mine(17);
  for (std::size_t i = 0; i < mine.size(); ++i) mine[i] = static_cast<hv::OleColor>(i);
  ASSERT_TRUE(contouring->RangeColors(std::span<const hv::OleColor>(mine)).ok());
  EXPECT_EQ(contouring->RangeColors()[16], 16u);

  EXPECT_EQ(contouring->RangeColors(hv::Variant(hv::FloatArray::OneDimension(std::vector<float>(17)))),
            Code::DISP_E_TYPEMISMATCH);
  EXPECT_EQ(contouring->RangeColors(hv::Variant(std::int32_t{3})), Code::DISP_E_TYPEMISMATCH);
  EXPECT_EQ(contouring->RangeColors()[16], 16u);
  ASSERT_TRUE(contouring->RangeColors(hv::Variant()).ok());
  EXPECT_EQ(contouring->RangeColors(), hv::kDefaultRangeColors);
}

}  // namespace
