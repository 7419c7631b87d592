// The palette against the colour table python3-ezdxf ships, and the colour
// rule the CAD link applies to the engine's OLE colours.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cad/palette.h"

using hv::cad::Palette;
using hv::cad::RgbColor;

namespace {

// Indexes 1 to 255 as 0xRRGGBB, from Debian's own interpreter (not the first
// python3 on the path, which may lack the package).
std::vector<unsigned> EzdxfTable() {
  const char* cmd =
      "/usr/bin/python3 -c \"import ezdxf.colors as c; "
      "print(' '.join(str(c.DXF_DEFAULT_COLORS[i]) for i in range(1, 256)))\"";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd, "r"), pclose);
  std::string out;
  if (pipe) {
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe.get())) > 0;) out.append(buf, n);
  }
  std::istringstream in(out);
  std::vector<unsigned> table;
  for (unsigned v; in >> v;) table.push_back(v);
  return table;
}

TEST(Palette, EveryIndexHasTheColourOfEzdxfsTable) {
  const std::vector<unsigned> table = EzdxfTable();
  ASSERT_EQ(table.size(), 255u) << "python3-ezdxf missing? (scripts/packages.txt installs it)";
  for (int i = 1; i <= 255; ++i) {
    const unsigned rgb = table[static_cast<std::size_t>(i - 1)];
    const RgbColor c = Palette::Rgb(i);
    EXPECT_EQ((unsigned{c.r} << 16) | (unsigned{c.g} << 8) | c.b, rgb) << "index " << i;
  }
}

TEST(Palette, IndexOfAnOleColourIsTheFirstIndexOfThatColour) {
  struct Case {
    std::uint32_t ole;
    int index;
  } cases[] = {
      {0x000000, 250},                 // black objects: the first black entry
      {0xFFFFFF, 7},                   // white comes before 255
      {0x0000FF, 1},                   // red
      {0xFF0000, 5},                   // blue
      {0xC0C0C0, 9},   {0x123456, 0},  // not in the table: by block
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Palette::IndexOf(RgbColor::FromOle(c.ole)), c.index) << std::hex << c.ole;
  }
}

TEST(Palette, ColoursOfIndexes) {
  EXPECT_EQ(Palette::Rgb(5), (RgbColor{0, 0, 255}));
  EXPECT_EQ(RgbColor::FromOle(0x00563412), (RgbColor{0x12, 0x34, 0x56}));
  EXPECT_EQ((RgbColor{0x12, 0x34, 0x56}).ToOle(), 0x00563412u);
  // Outside 1 to 255 there is no colour.
  EXPECT_EQ(Palette::Rgb(0), RgbColor{});
  EXPECT_EQ(Palette::Rgb(256), RgbColor{});
  // White is drawn in the view's foreground; every other index as it is.
  const RgbColor ink{10, 20, 30};
  EXPECT_EQ(Palette::Shown(7, ink), ink);
  EXPECT_EQ(Palette::Shown(255, ink), (RgbColor{255, 255, 255}));
}

}  // namespace
