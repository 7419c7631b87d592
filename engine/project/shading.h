// The shaded picture of one grid result: a bitmap in the grid's own plane whose
// pixels take the colour of the band of levels their interpolated value falls
// in (or a grey tone), with the colour bands of its legend. The engine hands
// the picture out as a plain RGB image; the user interface wraps it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "base/status.h"
#include "engine/project/ranges.h"

namespace hv {

enum hvRendering : std::int32_t { hvColor = 0, hvGrey = 1 };

// An RGB picture: Width x Height pixels, rows from the top, three bytes a pixel
// (red, green, blue).
struct RgbImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> rgb;

  // The colour of a pixel as 0x00BBGGRR (column from the left, row from the top).
  OleColor Pixel(std::int32_t column, std::int32_t row) const;
  void SetPixel(std::int32_t column, std::int32_t row, OleColor color);
};

constexpr std::uint8_t RedOf(OleColor c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GreenOf(OleColor c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(OleColor c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }
constexpr OleColor MakeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<OleColor>(r) | (static_cast<OleColor>(g) << 8) | (static_cast<OleColor>(b) << 16);
}

// Colours 0..15 paint the bands below and between the levels, 16 everything
// above the highest level.
constexpr std::int32_t kRangeColorCount = 17;
using RangeColorTable = std::array<OleColor, kRangeColorCount>;
constexpr RangeColorTable kDefaultRangeColors = {
    0x00E10000, 0x00FF6400, 0x00E19600, 0x00B79148, 0x00F4F433, 0x0000FF00,
    0x0071CC33, 0x005FA061, 0x002CCBD3, 0x0014A5EB, 0x0028FFF4, 0x000166FE,
    0x001520EA, 0x000000FF, 0x00850FF0, 0x00883CB3, 0x008C5081};
constexpr OleColor kWhite = 0x00FFFFFF;

// The grid as the shading reads it: counts, spacings (the angle step in
// radians for a polar grid), the polar offset and one value per point, point
// (ix, iy) at ix + CountX * iy.
struct ShadingGrid {
  bool rectangular = true;  // otherwise polar
  std::int32_t countX = 0;
  std::int32_t countY = 0;
  float spaceX = 0;
  float spaceY = 0;
  float offset = 0;
  std::vector<float> values;
};

// Picture size and where pixel (column c, row counter r from the bottom) lies
// in the grid's local plane: x = c * PixelSize + X0, y = r * PixelSize + Y0.
struct ShadingLayout {
  std::int32_t width = 0;
  std::int32_t height = 0;
  float pixelSize = 0;
  float x0 = 0, y0 = 0;
};

// A rectangular grid fills MaxBitmapSize along its longer side; a polar grid
// shows the whole disc (more than half a turn), the upper half disc (more than a
// quarter turn) or the first quarter. A grid of one row or column, a spacing
// that is not above zero or a size below one pixel: E_INVALIDARG.
Result<ShadingLayout> LayoutShading(const ShadingGrid& grid, std::int32_t maxBitmapSize);

// The bilinear value at local (x, y); FALSE outside the grid's cells.
bool ShadingValue(const ShadingGrid& grid, float x, float y, float& value);

// How the pixels are coloured.
struct ShadingStyle {
  hvRendering rendering = hvColor;
  float max = 0;              // grey: the value painted 200, 200, 200
  std::vector<float> levels;  // ascending; colour: at least one
  RangeColorTable colors = kDefaultRangeColors;
  OleColor masksColor = kWhite;
};

// The colour stride between the bands of N levels: 16 / N (whole division).
constexpr std::int32_t ColorStride(std::size_t levels) {
  return levels == 0 ? 0 : 16 / static_cast<std::int32_t>(levels);
}

// The colour of a value: grey trunc(v / Max x 200) in its low 8 bits, or the
// colour of the first level at or above it (colour index i x stride), colour
// 16 above every level.
OleColor ShadeColor(const ShadingStyle& style, float value);

// Paints every pixel. `masked` (may be empty) answers for a local point of the
// plane whether a mask hides it; hidden pixels and pixels outside the grid take
// the masks colour. Colour rendering without levels, or grey rendering with a
// maximum of 0: E_INVALIDARG.
Result<RgbImage> PaintShading(const ShadingGrid& grid, const ShadingLayout& layout,
                              const ShadingStyle& style,
                              const std::function<bool(float x, float y)>& masked);

// One band of the legend.
struct ShadingBand {
  float min = 0, max = 0;
  OleColor color = 0;
};

// The legend of a colour shading, lowest band first: (Min, L0) when Min is
// below the lowest level, each pair of neighbouring levels, and (Ln-1, Max)
// when Max is above the highest.
std::vector<ShadingBand> ShadingBands(float min, float max, std::span<const float> levels,
                                      const RangeColorTable& colors);

}  // namespace hv
