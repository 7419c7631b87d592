// The drawing's 255 colours, addressed by palette index as in every DXF file.
#pragma once

#include <cstdint>

namespace hv::cad {

struct RgbColor {
  std::uint8_t r = 0, g = 0, b = 0;

  // The engine's and the settings' colours are OLE values 0x00BBGGRR; this is
  // the one place where they become palette colours.
  static constexpr RgbColor FromOle(std::uint32_t ole) {
    return {static_cast<std::uint8_t>(ole & 0xFF), static_cast<std::uint8_t>((ole >> 8) & 0xFF),
            static_cast<std::uint8_t>((ole >> 16) & 0xFF)};
  }
  constexpr std::uint32_t ToOle() const {
    return std::uint32_t{r} | (std::uint32_t{g} << 8) | (std::uint32_t{b} << 16);
  }
  friend constexpr bool operator==(const RgbColor&, const RgbColor&) = default;
};

// Colour values of entities beside the palette's 1 to 255.
inline constexpr int kColorByBlock = 0;
inline constexpr int kColorByLayer = 256;

// The standard DXF colour index: the table python3-ezdxf ships as its default.
class Palette {
 public:
  static constexpr int kFirst = 1;
  static constexpr int kLast = 255;
  // Index 7 shows white on a dark background and black on a light one.
  static constexpr int kForeground = 7;

  // The colour of index 1 to 255; black for any other index.
  static RgbColor Rgb(int index);
  // The first index 1 to 255 whose colour is `color`, 0 when none is.
  static int IndexOf(RgbColor color);
  // The colour an index is drawn in on a view whose foreground is `foreground`.
  static RgbColor Shown(int index, RgbColor foreground);
};

}  // namespace hv::cad
