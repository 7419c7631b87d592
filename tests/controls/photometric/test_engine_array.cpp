// The engine's arrays as the diagrams take them.
#include <gtest/gtest.h>

#include "controls/photometric/curves.h"
#include "controls/photometric/engine_array.h"
#include "controls/photometric/isodata.h"

using namespace hv::photometric;
using hv::Code;

TEST(FromEngineArray, KeepsEveryElementAtItsIndices) {
  // Element (i, k) = 10 k + i, so a transposed or shifted copy shows.
  hv::FloatArray engine = hv::FloatArray::TwoDimensions(3, 4);
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 3; ++i) engine.at(i, k) = float(10 * k + i);
  const FloatArray a = FromEngineArray(engine);
  EXPECT_EQ(a.extents, (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(a.lowerBounds, (std::vector<std::int32_t>{0, 0}));
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.at(i, k), float(10 * k + i)) << i << "," << k;

  // An engine iso-line goes into an iso curve point by point: point 2 is (20, 21, 22).
  auto curve = IsoCurve::Create();
  ASSERT_TRUE(curve->Points(FromEngineArray(engine)).ok());
  EXPECT_EQ(curve->Count(), 4);
  EXPECT_EQ(*curve->GetPosition(2), (Point3{20, 21, 22}));

  const FloatArray line = FromEngineArray(hv::FloatArray::OneDimension({1.5f, 2.5f}));
  EXPECT_EQ(line.extents, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(line.lowerBounds, (std::vector<std::int32_t>{0}));
  EXPECT_EQ(line.data, (std::vector<float>{1.5f, 2.5f}));
}

TEST(FromEngineArray, AnIntensityCurveKeepsAnglesAndIntensities) {
  // (0, k) the angle, (1, k) the intensity, as the engine's intensities in a plane.
  hv::FloatArray plan = hv::FloatArray::TwoDimensions(2, 3);
  const float points[3][2] = {{0, 250}, {30, 310}, {60, 120}};
  for (int k = 0; k < 3; ++k) {
    plan.at(0, k) = points[k][0];
    plan.at(1, k) = points[k][1];
  }
  auto curve = PolarCurve::Create();
  ASSERT_TRUE(curve->Values(FromEngineArray(plan)).ok());
  EXPECT_EQ(curve->IntensityMax(), 310.0f);
  EXPECT_EQ(*curve->SiteForIntensityMax(), 30.0f);
}

TEST(FromEngineArray, AnArrayShortOfItsCountsIsStillRefusedByTheDiagrams) {
  hv::FloatArray shortOne;
  shortOne.counts = {3, 2};
  shortOne.values = {1, 2, 3, 4, 5};  // one value short of 3 x 2
  const FloatArray a = FromEngineArray(shortOne);
  EXPECT_EQ(a.data.size(), 5u);
  EXPECT_EQ(CheckPointArray(a, 3).status(), Code::E_INVALIDARG);
  auto curve = IsoCurve::Create();
  EXPECT_EQ(curve->Points(a), Code::E_INVALIDARG);
  EXPECT_EQ(curve->Count(), 0);

  const FloatArray empty = FromEngineArray(hv::FloatArray{});
  EXPECT_TRUE(empty.extents.empty() && empty.lowerBounds.empty() && empty.data.empty());
}
