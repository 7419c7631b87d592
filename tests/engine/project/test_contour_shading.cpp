// Shading over plain value arrays: picture sizes, bilinear values in
// rectangular and polar cells, band colours and strides, grey tones, masked
// and outside pixels, and the legend's bands.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "project/test_contour_support.h"

using hv::Code;
using hv::kDefaultRangeColors;
using hv::ShadingGrid;

namespace {

constexpr float kTen = 10.0f * 0.017453292f;  // ten degrees in radians

ShadingGrid Rect(std::int32_t cx, std::int32_t cy, float sx, float sy,
                 const std::function<float(float, float)>& f) {
  ShadingGrid g;
  g.countX = cx;
  g.countY = cy;
  g.spaceX = sx;
  g.spaceY = sy;
  for (std::int32_t iy = 0; iy < cy; ++iy)
    for (std::int32_t ix = 0; ix < cx; ++ix)
      g.values.push_back(f(static_cast<float>(ix) * sx, static_cast<float>(iy) * sy));
  return g;
}

ShadingGrid Polar(std::int32_t radii, std::int32_t angles, float sx, float offset,
                  const std::function<float(float rho, float theta)>& f) {
  ShadingGrid g;
  g.rectangular = false;
  g.countX = radii;
  g.countY = angles;
  g.spaceX = sx;
  g.spaceY = kTen;
  g.offset = offset;
  for (std::int32_t ia = 0; ia < angles; ++ia)
    for (std::int32_t ir = 0; ir < radii; ++ir)
      g.values.push_back(f(static_cast<float>(ir) * sx + offset, static_cast<float>(ia) * kTen));
  return g;
}

auto Zero = [](float, float) { return 0.0f; };

TEST(ContourShadingLayout, SizesAndOrigins) {
  struct Case {
    ShadingGrid grid;
    std::int32_t width, height;
    float pixelSize, x0, y0;
  };
  const std::vector<Case> cases = {
      {Rect(21, 11, 1, 1, Zero), 200, 100, 0.1f, 0, 0},      // 20 x 10 m
      {Rect(6, 11, 2, 2, Zero), 100, 200, 0.1f, 0, 0},       // 10 x 20 m
      {Rect(5, 5, 2.5f, 2.5f, Zero), 200, 200, 0.05f, 0, 0},
      {Rect(21, 3, 1, 1, Zero), 200, 20, 0.1f, 0, 0},
      {Polar(5, 37, 2, 2, Zero), 200, 200, 0.1f, -10, -10},  // the whole disc, R = 10
      {Polar(5, 19, 2, 2, Zero), 200, 100, 0.1f, -10, 0},    // 180 degrees: upper half
      {Polar(5, 10, 2, 2, Zero), 200, 200, 0.05f, 0, 0},     // 90 degrees: first quarter
      {Polar(5, 4, 2, 2, Zero), 200, 200, 0.05f, 0, 0},      // 30 degrees: quarter too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.grid.countX << " x " << c.grid.countY);
    const auto layout = hv::LayoutShading(c.grid, 200);
    ASSERT_TRUE(layout.ok());
    EXPECT_EQ(layout->width, c.width);
    EXPECT_EQ(layout->height, c.height);
    EXPECT_FLOAT_EQ(layout->pixelSize, c.pixelSize);
    EXPECT_FLOAT_EQ(layout->x0, c.x0);
    EXPECT_FLOAT_EQ(layout->y0, c.y0);
  }
  const auto odd = hv::LayoutShading(Polar(5, 19, 2, 2, Zero), 151);
  EXPECT_EQ(odd->height, 75);  // 151 / 2, whole division
}

TEST(ContourShadingLayout, DegenerateGridsAreRefused) {
  const std::vector<ShadingGrid> refused = {
      Rect(21, 1, 1, 1, Zero),     // one row
      Rect(1, 5, 1, 1, Zero),      // one column
      Rect(5, 5, 0, 1, Zero),      // zero spacing
      Rect(5, 5, 1, 0, Zero),
      Polar(5, 1, 1, 0, Zero),     // one angle
      Polar(1, 37, 1, 0, Zero),    // no radial step
      Polar(5, 37, 0, 0, Zero),    // zero radius
  };
  for (const ShadingGrid& g : refused) {
    SCOPED_TRACE(testing::Message() << g.countX << " x " << g.countY << " " << g.spaceX);
    EXPECT_EQ(hv::LayoutShading(g, 200).status(), Code::E_INVALIDARG);
  }
  // A very thin grid still gets one pixel across.
  const auto thin = hv::LayoutShading(Rect(2, 2, 1000, 0.001f, Zero), 200);
  ASSERT_TRUE(thin.ok());
  EXPECT_EQ(thin->width, 200);
  EXPECT_EQ(thin->height, 1);
}

TEST(ContourShadingValue, BilinearInRectangularAndPolarCells) {
  const ShadingGrid plane = Rect(5, 4, 2, 1, [](float x, float y) { return 3 * x - 2 * y + 1; });
  float v = 0;
  ASSERT_TRUE(hv::ShadingValue(plane, 3.3f, 1.6f, v));
  EXPECT_NEAR(v, 3 * 3.3f - 2 * 1.6f + 1, 1e-5f);
  ASSERT_TRUE(hv::ShadingValue(plane, 0, 0, v));
  EXPECT_FLOAT_EQ(v, 1);
  EXPECT_FALSE(hv::ShadingValue(plane, 8.0f, 1, v));  // the last column starts no cell
  EXPECT_FALSE(hv::ShadingValue(plane, 1, 3.0f, v));
  EXPECT_FALSE(hv::ShadingValue(plane, -0.1f, 1, v));

  // Value = radius: exact along the radius at any angle inside the cells.
  const ShadingGrid disc = Polar(5, 37, 2, 2, [](float rho, float) { return rho; });
  for (float deg : {0.0f, 5.0f, 95.0f, 181.0f, 275.0f, 359.5f}) {
    SCOPED_TRACE(deg);
    const float a = deg * 0.017453292f;
    ASSERT_TRUE(hv::ShadingValue(disc, 7 * std::cos(a), 7 * std::sin(a), v));
    EXPECT_NEAR(v, 7, 1e-4f);
  }
  ASSERT_TRUE(hv::ShadingValue(disc, 10, 0, v));  // the rim itself
  EXPECT_NEAR(v, 10, 1e-5f);
  EXPECT_FALSE(hv::ShadingValue(disc, 1, 0, v));     // inside the offset
  EXPECT_FALSE(hv::ShadingValue(disc, 10.1f, 0, v)); // beyond the rim

  // Value = angle in degrees on a quarter: linear along the arc between rays.
  const ShadingGrid quarter = Polar(3, 10, 1, 1, [](float, float t) { return t * 57.295776f; });
  ASSERT_TRUE(hv::ShadingValue(quarter, 2 * std::cos(0.3f), 2 * std::sin(0.3f), v));
  EXPECT_NEAR(v, 0.3f * 57.295776f, 1e-3f);
  EXPECT_FALSE(hv::ShadingValue(quarter, -1, 1.5f, v));  // beyond the last ray
}

TEST(ContourShadingColor, BandsByLevelAndGreyTones) {
  hv::ShadingStyle style;
  style.levels = {10, 20, 30};  // stride 16 / 3 = 5
  EXPECT_EQ(hv::ColorStride(3), 5);
  EXPECT_EQ(hv::ColorStride(5), 3);
  EXPECT_EQ(hv::ColorStride(16), 1);
  const struct {
    float value;
    std::size_t color;
  } colours[] = {{-3, 0}, {10, 0}, {10.001f, 5}, {20, 5}, {25, 10}, {30, 10}, {30.5f, 16}};
  for (const auto& c : colours)
    EXPECT_EQ(hv::ShadeColor(style, c.value), kDefaultRangeColors[c.color]) << c.value;

  style.rendering = hv::hvGrey;
  style.max = 40;
  EXPECT_EQ(hv::ShadeColor(style, 40), 0x00C8C8C8u);
  EXPECT_EQ(hv::ShadeColor(style, 0), 0x00000000u);
  EXPECT_EQ(hv::ShadeColor(style, 20), 0x00646464u);
  EXPECT_EQ(hv::ShadeColor(style, 52), 0x00040404u);  // 260 keeps its low 8 bits
}

TEST(ContourShadingBands, LegendBandsAndTheirColours) {
  const std::vector<float> levels = {10, 20, 30};
  const auto bands = hv::ShadingBands(5, 40, levels, kDefaultRangeColors);
  ASSERT_EQ(bands.size(), 4u);
  const struct {
    float min, max;
    std::size_t color;
  } expected[] = {{5, 10, 0}, {10, 20, 5}, {20, 30, 10}, {30, 40, 16}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(bands[i].min, expected[i].min);
    EXPECT_EQ(bands[i].max, expected[i].max);
    EXPECT_EQ(bands[i].color, kDefaultRangeColors[expected[i].color]);
  }
  // The lowest value on the lowest level, the highest on the highest: no outer bands.
  EXPECT_EQ(hv::ShadingBands(10, 30, levels, kDefaultRangeColors).size(), 2u);
  // Five levels: stride 3.
  const std::vector<float> five = {1, 2, 3, 4, 5};
  const auto fiveBands = hv::ShadingBands(0, 6, five, kDefaultRangeColors);
  ASSERT_EQ(fiveBands.size(), 6u);
  EXPECT_EQ(fiveBands[4].color, kDefaultRangeColors[12]);
  EXPECT_EQ(fiveBands[5].color, kDefaultRangeColors[16]);
}

TEST(ContourShadingPaint, PixelsTakeTheirBandMaskedAndOutsideTakeTheMasksColour) {
  // 20 x 10 m, v = 5 + 1.75 x: 5 at the left edge, 40 at the right.
  const ShadingGrid g = Rect(21, 11, 1, 1, [](float x, float) { return 5 + 1.75f * x; });
  const hv::ShadingLayout layout = *hv::LayoutShading(g, 200);
  hv::ShadingStyle style;
  style.levels = {10, 20, 30};
  style.masksColor = 0x00123456;
  // A square mask from (2, 2) to (4, 4) in the plane.
  auto masked = [](float x, float y) { return x >= 2 && x <= 4 && y >= 2 && y <= 4; };
  const hv::RgbImage image = *hv::PaintShading(g, layout, style, masked);
  ASSERT_EQ(image.width, 200);
  ASSERT_EQ(image.height, 100);
  ASSERT_EQ(image.rgb.size(), 200u * 100u * 3u);
  // Column c lies at x = 0.1 c: c 10 -> 6.75, 60 -> 15.5, 120 -> 26, 190 -> 38.25.
  const std::int32_t row = 99 - 80;  // y = 8, clear of the mask
  EXPECT_EQ(image.Pixel(10, row), kDefaultRangeColors[0]);
  EXPECT_EQ(image.Pixel(60, row), kDefaultRangeColors[5]);
  EXPECT_EQ(image.Pixel(120, row), kDefaultRangeColors[10]);
  EXPECT_EQ(image.Pixel(190, row), kDefaultRangeColors[16]);
  // (3, 3) is masked; bitmap rows count from the top, local y from the bottom.
  EXPECT_EQ(image.Pixel(30, 99 - 30), 0x00123456u);
  EXPECT_EQ(image.Pixel(30, 99 - 50), kDefaultRangeColors[5]);  // (3, 5) is not: 10.25
  // Without the mask test nothing is masked.
  const hv::RgbImage open = *hv::PaintShading(g, layout, style, {});
  EXPECT_EQ(open.Pixel(30, 99 - 30), kDefaultRangeColors[5]);

  // Colour needs a level; grey needs a maximum that is not 0.
  style.levels.clear();
  EXPECT_EQ(hv::PaintShading(g, layout, style, {}).status(), Code::E_INVALIDARG);
  style.rendering = hv::hvGrey;
  style.max = 0;
  EXPECT_EQ(hv::PaintShading(g, layout, style, {}).status(), Code::E_INVALIDARG);
}

TEST(ContourShadingPaint, HalfDiscLeavesTheCornersAndTheHoleInTheMasksColour) {
  const ShadingGrid g = Polar(5, 19, 2, 2, [](float rho, float) { return rho; });
  const hv::ShadingLayout layout = *hv::LayoutShading(g, 200);
  hv::ShadingStyle style;
  style.levels = {6};
  style.masksColor = 0x00ABCDEF;
  const hv::RgbImage image = *hv::PaintShading(g, layout, style, {});
  ASSERT_EQ(image.height, 100);
  // Pixel (c, r from the bottom) at x = 0.1 c - 10, y = 0.1 r.
  auto at = [&](float x, float y) {
    return image.Pixel(static_cast<std::int32_t>(std::lround((x + 10) / 0.1f)),
                       99 - static_cast<std::int32_t>(std::lround(y / 0.1f)));
  };
  EXPECT_EQ(at(-9.5f, 9.5f), 0x00ABCDEFu);  // beyond the rim
  EXPECT_EQ(at(0.5f, 0.5f), 0x00ABCDEFu);   // inside the offset
  EXPECT_EQ(at(4, 0.5f), kDefaultRangeColors[0]);   // radius ~4: at or below 6
  EXPECT_EQ(at(-7, 3), kDefaultRangeColors[16]);    // radius ~7.6: above
}

}  // namespace
