// The scale and legend arithmetic shared by the drawings.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/photometric/scales.h"

using namespace hv::photometric;

TEST(Scales, PolarMaximum) {
  const std::pair<double, int> cases[] = {{0, 10},      {7, 10},      {10, 100},     {45, 100},
                                          {100, 100},   {101, 200},   {850, 900},    {999.5, 1000},
                                          {1000, 1000}, {1001, 1100}, {1234, 1300},  {12345, 13000},
                                          {-5, 10},     {std::nan(""), 10}};
  for (auto [v, m] : cases) EXPECT_EQ(PolarScaleMax(v), m) << v;
}

TEST(Scales, KMaximum) {
  const std::pair<double, int> cases[] = {{7, 10},   {10, 10},  {10.5, 20}, {73, 80},  {73.4, 80},
                                          {100, 100}, {120, 200}, {0, 10},    {99.9, 100}};
  for (auto [v, m] : cases) EXPECT_EQ(KScaleMax(v), m) << v;
}

TEST(Scales, KFactorStep) {
  // 73.4 % on a plot 300 pixels high with 16-pixel text: (80 / 5) x 16 = 256 < 300.
  const int m = KScaleMax(73.4);
  EXPECT_EQ(KFactorStep(m, 16, 300), 5);
  EXPECT_EQ(KFactorLines(m, 5), 17);
  EXPECT_EQ(KFactorStep(m, 16, 256), 10);  // not strictly below: the coarse step
  EXPECT_EQ(KFactorLines(m, 10), 9);
  // No curves: M = 10 steps by 5 when two text heights fit.
  EXPECT_EQ(KFactorStep(10, 16, 33), 5);
  EXPECT_EQ(KFactorStep(10, 16, 32), 10);
}

TEST(Scales, LegendRows) {
  const int ch = 16;
  const double rh = LegendRowHeight(ch);
  EXPECT_DOUBLE_EQ(rh, 17.6);
  // Header only, and three curve rows under the header.
  EXPECT_EQ(LegendHeight(0, ch), 17 + 3);
  EXPECT_EQ(LegendHeight(3, ch), 70 + 3);
  EXPECT_EQ(LegendRow(400, rh, 0), std::make_pair(382, 400));
  EXPECT_EQ(LegendRow(400, rh, 1), std::make_pair(364, 382));
  EXPECT_EQ(LegendRow(400, rh, 3), std::make_pair(329, 347));  // 400 - 70.4, 400 - 52.8
  // Twelve columns over 101 pixels; the last ends on the right edge.
  EXPECT_EQ(LegendColumn(10, 111, 12, 0), std::make_pair(10, 18));
  EXPECT_EQ(LegendColumn(10, 111, 12, 5), std::make_pair(52, 60));
  EXPECT_EQ(LegendColumn(10, 111, 12, 11), std::make_pair(102, 111));
  // Columns by shares: 3 + 1 + 1 + 3 + 1 + 1 = 10 shares over 101 pixels,
  // 10.1 a share, each edge truncated; the last ends on the right edge.
  const std::vector<int> shares{3, 1, 1, 3, 1, 1};
  EXPECT_EQ(LegendColumn(10, 111, shares, 0), std::make_pair(10, 40));   // 30.3
  EXPECT_EQ(LegendColumn(10, 111, shares, 1), std::make_pair(40, 50));   // 30.3 to 40.4
  EXPECT_EQ(LegendColumn(10, 111, shares, 3), std::make_pair(60, 90));   // 50.5 to 80.8
  EXPECT_EQ(LegendColumn(10, 111, shares, 5), std::make_pair(100, 111));
}

TEST(Scales, LabelStepTriesTheDivisorsInOrder) {
  // 12 intervals: the first step whose labels fit is taken, from 1, 2, 3, 4, 6, 12.
  struct Case {
    int length;
    int step;
  } cases[] = {{12 * 30 + 1, 1}, {12 * 30, 2}, {6 * 30, 3}, {4 * 30, 4}, {3 * 30, 6}, {2 * 30, 12}, {5, 12}};
  for (auto k : cases) EXPECT_EQ(LabelStep(12, 30, k.length), k.step) << k.length;
  // A prime count jumps from 1 straight to the whole range: only the ends.
  EXPECT_EQ(LabelStep(13, 30, 13 * 30 + 1), 1);
  EXPECT_EQ(LabelStep(13, 30, 13 * 30), 13);
  EXPECT_EQ(LabelStep(1, 30, 0), 1);
}
