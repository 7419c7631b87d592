// Helpers of the contouring tests (the project is tests/support's fake one):
// grid builders that fill results from a formula, and a small PNG writer with
// line drawing for the pictures a person looks at.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/hvcompute.h"
#include "support/fake_project.h"
#include "support/picture_folder.h"

namespace hvtest {

// Value of a point from its local coordinates.
using Field = std::function<float(float x, float y)>;

// Writes Field at every point of `grid` into configuration `configuration`.
inline void Fill(hv::Grid& grid, std::int32_t configuration, const Field& field) {
  ASSERT_TRUE(grid.ResetResult_(configuration).ok());
  const std::int32_t n = *grid.Count();
  for (std::int32_t i = 0; i < n; ++i) {
    const float x = *grid.x(hv::hvLocalSystem, i);
    const float y = *grid.y(hv::hvLocalSystem, i);
    ASSERT_TRUE(grid.IncreaseResult_(field(x, y), hv::hvIlluminance, configuration, i).ok());
  }
}

// A rectangular grid of countX x countY points at (x0, y0, 0), computing
// illuminance, with Field in configuration 0 (one is made when there is none).
inline std::shared_ptr<hv::Grid> RectangularGrid(FakeProject& project, std::int32_t countX,
                                                 std::int32_t countY, float spaceX, float spaceY,
                                                 const Field& field, float x0 = 0, float y0 = 0) {
  if (project.configurations->Count() == 0) project.AddConfiguration();
  auto grid = *project.grids->Add();
  EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  (*grid->StartPoint())->SetPosition_(x0, y0, 0);
  EXPECT_TRUE(grid->SpaceX(spaceX).ok());
  EXPECT_TRUE(grid->SpaceY(spaceY).ok());
  EXPECT_TRUE(grid->CountX(countX).ok());
  EXPECT_TRUE(grid->CountY(countY).ok());
  EXPECT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  Fill(*grid, 0, field);
  project.Calculated();
  return grid;
}

// A polar grid about (x0, y0, 0): radii Offset + k SpaceX, angles k StepDegrees.
inline std::shared_ptr<hv::Grid> PolarGrid(FakeProject& project, std::int32_t radii,
                                           std::int32_t angles, float spaceX, float stepDegrees,
                                           float offset, const Field& field, float x0 = 0,
                                           float y0 = 0) {
  if (project.configurations->Count() == 0) project.AddConfiguration();
  auto grid = *project.grids->Add();
  EXPECT_TRUE(grid->Type(hv::hvPolarGrid).ok());
  (*grid->StartPoint())->SetPosition_(x0, y0, 0);
  EXPECT_TRUE(grid->SpaceX(spaceX).ok());
  EXPECT_TRUE(grid->SpaceY(stepDegrees).ok());
  EXPECT_TRUE(grid->Offset(offset).ok());
  EXPECT_TRUE(grid->CountX(radii).ok());
  EXPECT_TRUE(grid->CountY(angles).ok());
  EXPECT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
  Fill(*grid, 0, field);
  project.Calculated();
  return grid;
}

// --- Pictures ------------------------------------------------------------------------------

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// An RGB image as a PNG file (stored, uncompressed deflate blocks).
inline bool WritePng(const std::string& path, const hv::RgbImage& image) {
  auto be32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
  };
  std::vector<std::uint8_t> raw;
  const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
  for (std::int32_t row = 0; row < image.height; ++row) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), image.rgb.begin() + static_cast<std::ptrdiff_t>(row * stride),
               image.rgb.begin() + static_cast<std::ptrdiff_t>((row + 1) * stride));
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    const std::size_t len = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + len >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(len & 0xFF));
    z.push_back(static_cast<std::uint8_t>(len >> 8));
    z.push_back(static_cast<std::uint8_t>(~len & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~len >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + len));
    at += len;
    if (last) break;
  }
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  be32(z, (b << 16) | a);

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
    be32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    be32(png, Crc32(png.data() + start, png.size() - start));
  };
  std::vector<std::uint8_t> ihdr;
  be32(ihdr, static_cast<std::uint32_t>(image.width));
  be32(ihdr, static_cast<std::uint32_t>(image.height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  chunk("IHDR", ihdr);
  chunk("IDAT", z);
  chunk("IEND", {});
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

// Draws a line between two pixel positions (column, row from the top).
inline void DrawLine(hv::RgbImage& image, float c0, float r0, float c1, float r1, hv::OleColor color) {
  const int steps = static_cast<int>(std::ceil(std::max(std::fabs(c1 - c0), std::fabs(r1 - r0)))) + 1;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    const auto c = static_cast<std::int32_t>(std::lround(c0 + (c1 - c0) * t));
    const auto r = static_cast<std::int32_t>(std::lround(r0 + (r1 - r0) * t));
    if (c >= 0 && r >= 0 && c < image.width && r < image.height) image.SetPixel(c, r, color);
  }
}

// Draws every curve of the contouring (points in the grid's local plane) onto a
// copy of its shading laid out as `layout` says.
inline hv::RgbImage WithCurves(const hv::Contouring& contouring, const hv::ShadingLayout& layout) {
  hv::RgbImage image = *contouring.Shading();
  auto column = [&](float x) { return (x - layout.x0) / layout.pixelSize; };
  auto row = [&](float y) {
    return static_cast<float>(layout.height - 1) - (y - layout.y0) / layout.pixelSize;
  };
  for (const auto& level : contouring.Levels()->NewEnum_())
    for (const auto& curve : level->Curves()->NewEnum_()) {
      const auto& p = curve->Points_();
      for (std::size_t i = 1; i < p.size(); ++i)
        DrawLine(image, column(p[i - 1].x), row(p[i - 1].y), column(p[i].x), row(p[i].y), 0);
    }
  return image;
}

inline std::string PicturePath(const std::string& name) {
  return hvtest::PictureFile(name);
}

}  // namespace hvtest
