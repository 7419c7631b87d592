#include "engine/project/shading.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "engine/geometry/rotation.h"

namespace hv {

namespace {

constexpr float kTurn = 6.28319f;  // added to a negative polar angle

float At(const ShadingGrid& g, std::int32_t ix, std::int32_t iy) {
  return g.values[static_cast<std::size_t>(ix) + static_cast<std::size_t>(g.countX) * static_cast<std::size_t>(iy)];
}

std::int32_t AtLeastOne(double pixels) {
  return pixels < 1.0 ? 1 : static_cast<std::int32_t>(pixels);
}

bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }

}  // namespace

OleColor RgbImage::Pixel(std::int32_t column, std::int32_t row) const {
  const std::size_t k = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(column)) * 3;
  return MakeColor(rgb[k], rgb[k + 1], rgb[k + 2]);
}

void RgbImage::SetPixel(std::int32_t column, std::int32_t row, OleColor color) {
  const std::size_t k = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(column)) * 3;
  rgb[k] = RedOf(color);
  rgb[k + 1] = GreenOf(color);
  rgb[k + 2] = BlueOf(color);
}

Result<ShadingLayout> LayoutShading(const ShadingGrid& g, std::int32_t maxBitmapSize) {
  if (g.countX < 2 || g.countY < 2 || maxBitmapSize < 1) return Code::E_INVALIDARG;
  if (!Positive(g.spaceX) || !Positive(g.spaceY)) return Code::E_INVALIDARG;
  const std::size_t points = static_cast<std::size_t>(g.countX) * static_cast<std::size_t>(g.countY);
  if (g.values.size() < points) return Code::E_INVALIDARG;

  const std::int32_t m = maxBitmapSize;
  ShadingLayout l;
  if (g.rectangular) {
    const float w = static_cast<float>(g.countX - 1) * g.spaceX;
    const float h = static_cast<float>(g.countY - 1) * g.spaceY;
    if (!Positive(w) || !Positive(h)) return Code::E_INVALIDARG;
    // A very thin grid still gets one pixel across, never a width of zero.
    l.width = w >= h ? m : AtLeastOne(static_cast<double>(w / h * static_cast<float>(m)));
    l.height = h >= w ? m : AtLeastOne(static_cast<double>(h / w * static_cast<float>(m)));
    l.pixelSize = w / static_cast<float>(l.width);
    return l;
  }
  const float r = static_cast<float>(g.countX - 1) * g.spaceX + g.offset;
  const float a = static_cast<float>(g.countY - 1) * g.spaceY;
  if (!Positive(r)) return Code::E_INVALIDARG;
  if (a > kPi) {
    l.width = l.height = m;
    l.pixelSize = 2.0f * r / static_cast<float>(m);
    l.x0 = l.y0 = -r;
  } else if (a > kHalfPi) {
    l.width = m;
    l.height = std::max(1, m / 2);
    l.pixelSize = 2.0f * r / static_cast<float>(m);
    l.x0 = -r;
  } else {
    l.width = l.height = m;
    l.pixelSize = r / static_cast<float>(m);
  }
  return l;
}

bool ShadingValue(const ShadingGrid& g, float x, float y, float& value) {
  if (g.rectangular) {
    const float fx = x / g.spaceX, fy = y / g.spaceY;
    const float ix = std::floor(fx), iy = std::floor(fy);
    if (!(ix >= 0.0f && iy >= 0.0f)) return false;
    if (ix > static_cast<float>(g.countX - 2) || iy > static_cast<float>(g.countY - 2)) return false;
    const auto i = static_cast<std::int32_t>(ix), k = static_cast<std::int32_t>(iy);
    const float tx = fx - ix, ty = fy - iy;
    const float left = At(g, i, k) + (At(g, i, k + 1) - At(g, i, k)) * ty;
    const float right = At(g, i + 1, k) + (At(g, i + 1, k + 1) - At(g, i + 1, k)) * ty;
    value = left + (right - left) * tx;
    return true;
  }
  const float r = static_cast<float>(g.countX - 1) * g.spaceX + g.offset;
  const float rho = std::sqrt(x * x + y * y);
  if (rho < g.offset || rho > r) return false;
  float theta = std::atan2(y, x);
  if (std::fabs(theta) < 0.001f) theta = 0.0f;
  if (theta < 0.0f) theta += kTurn;
  const float fr = (rho - g.offset) / g.spaceX, fa = theta / g.spaceY;
  float ir = std::floor(fr), ia = std::floor(fa);
  if (ir == static_cast<float>(g.countX - 1)) ir -= 1.0f;
  if (ia == static_cast<float>(g.countY - 1) &&
      static_cast<float>(g.countY - 1) * g.spaceY >= theta)
    ia -= 1.0f;
  if (!(ir >= 0.0f && ia >= 0.0f)) return false;
  if (ir > static_cast<float>(g.countX - 2) || ia > static_cast<float>(g.countY - 2)) return false;
  const auto i = static_cast<std::int32_t>(ir), k = static_cast<std::int32_t>(ia);
  const float tr = fr - ir, ta = fa - ia;
  const float first = At(g, i, k) + (At(g, i + 1, k) - At(g, i, k)) * tr;
  const float second = At(g, i, k + 1) + (At(g, i + 1, k + 1) - At(g, i, k + 1)) * tr;
  value = first + (second - first) * ta;
  return true;
}

OleColor ShadeColor(const ShadingStyle& style, float value) {
  if (style.rendering == hvGrey) {
    const double tone = std::trunc(static_cast<double>(value / style.max * 200.0f));
    // Only the low 8 bits count; a value far off the scale must not overflow.
    const double bounded = std::isfinite(tone) ? std::clamp(tone, -1.0e15, 1.0e15) : 0.0;
    const auto g = static_cast<std::uint8_t>(static_cast<std::int64_t>(bounded) & 0xFF);
    return MakeColor(g, g, g);
  }
  const std::int32_t stride = ColorStride(style.levels.size());
  for (std::size_t i = 0; i < style.levels.size(); ++i)
    if (value <= style.levels[i])
      return style.colors[static_cast<std::size_t>(static_cast<std::int32_t>(i) * stride)];
  return style.colors[16];
}

Result<RgbImage> PaintShading(const ShadingGrid& g, const ShadingLayout& l,
                              const ShadingStyle& style,
                              const std::function<bool(float x, float y)>& masked) {
  if (style.rendering == hvGrey ? !(style.max != 0.0f) : style.levels.empty())
    return Code::E_INVALIDARG;
  if (style.levels.size() > 16 || l.width < 1 || l.height < 1) return Code::E_INVALIDARG;
  const std::size_t points = static_cast<std::size_t>(g.countX) * static_cast<std::size_t>(g.countY);
  if (g.countX < 2 || g.countY < 2 || g.values.size() < points) return Code::E_INVALIDARG;

  RgbImage image;
  try {
    image.width = l.width;
    image.height = l.height;
    image.rgb.assign(static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height) * 3, 0);
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  for (std::int32_t r = 0; r < l.height; ++r) {
    const float y = static_cast<float>(r) * l.pixelSize + l.y0;
    const std::int32_t row = l.height - 1 - r;  // local y grows upwards
    for (std::int32_t c = 0; c < l.width; ++c) {
      const float x = static_cast<float>(c) * l.pixelSize + l.x0;
      float value = 0;
      OleColor color = style.masksColor;
      if ((!masked || !masked(x, y)) && ShadingValue(g, x, y, value))
        color = ShadeColor(style, value);
      image.SetPixel(c, row, color);
    }
  }
  return image;
}

std::vector<ShadingBand> ShadingBands(float min, float max, std::span<const float> levels,
                                      const RangeColorTable& colors) {
  std::vector<ShadingBand> bands;
  if (levels.empty()) return bands;
  const std::int32_t stride = ColorStride(levels.size());
  const std::size_t n = levels.size();
  if (min < levels[0]) bands.push_back({min, levels[0], colors[0]});
  for (std::size_t i = 0; i + 1 < n; ++i)
    bands.push_back({levels[i], levels[i + 1],
                     colors[static_cast<std::size_t>(static_cast<std::int32_t>(i + 1) * stride)]});
  if (max > levels[n - 1]) bands.push_back({levels[n - 1], max, colors[16]});
  return bands;
}

}  // namespace hv
