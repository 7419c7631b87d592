// Palette files: the bytes a palette becomes, and what a reader makes of files
// written by hand, short, long or holding values that are no colours.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "palette/palette_file.h"
#include "support/temp_folder.h"

using hv::palette::Palette;
using hv::palette::ReadPalette;
using hv::palette::WritePalette;
using hvtest::Bytes;

namespace {

Palette Whites() {
  Palette p;
  p.fill(0xFFFFFF);
  return p;
}

Bytes Repeat(const Bytes& value, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), value.begin(), value.end());
  return out;
}

// Pure red, pure green, pure blue, black and red 18 / green 52 / blue 86 in
// boxes 0 to 4, white in the rest: the colours and their bytes.
Palette Mixed() {
  Palette p = Whites();
  p[0] = 0x0000FF;
  p[1] = 0x00FF00;
  p[2] = 0xFF0000;
  p[3] = 0x000000;
  // This is 0x563412; written low byte first it becomes 12 34 56 00, the fifth group in
  // MixedBytes. Three different channel values would expose a swapped byte order.
  p[4] = 18 + 256 * 52 + 65536 * 86;
  return p;
}
Bytes MixedBytes() {
  Bytes b = {0xFF, 0x00, 0x00, 0x00,  // red
             0x00, 0xFF, 0x00, 0x00,  // green
             0x00, 0x00, 0xFF, 0x00,  // blue
             0x00, 0x00, 0x00, 0x00,  // black
             0x12, 0x34, 0x56, 0x00};
  // Five colours above and 12 whites here make the 17 of a palette, 68 bytes in all.
  const Bytes rest = Repeat({0xFF, 0xFF, 0xFF, 0x00}, 12);
  b.insert(b.end(), rest.begin(), rest.end());
  return b;
}

TEST(PaletteFile, WritesEachColourAsRedGreenBlueZero) {
  hvtest::TempFolder dir;
  ASSERT_TRUE(WritePalette(dir.File("white.lrf"), Whites()).ok());
  EXPECT_EQ(hvtest::ReadBytes(dir.File("white.lrf")), Repeat({0xFF, 0xFF, 0xFF, 0x00}, 17));
  ASSERT_TRUE(WritePalette(dir.File("mixed.lrf"), Mixed()).ok());
  EXPECT_EQ(hvtest::ReadBytes(dir.File("mixed.lrf")), MixedBytes());
}

TEST(PaletteFile, ReplacingALongerFileLeavesExactlyThePalette) {
  hvtest::TempFolder dir;
  // The old file is 32 bytes longer than a palette, so writing over it without cutting it short
  // would leave a tail of 0x77 bytes.
  const std::string file = dir.Write("old.lrf", Bytes(100, 0x77));
  ASSERT_TRUE(WritePalette(file, Mixed()).ok());
  EXPECT_EQ(hvtest::ReadBytes(file), MixedBytes());
}

TEST(PaletteFile, ReadsTheFirst68BytesOfAFile) {
  hvtest::TempFolder dir;
  Bytes longer = MixedBytes();
  // Two bytes past the 68 are ignored, whereas the file one byte short yields no palette at all,
  // not a partly filled one.
  longer.insert(longer.end(), {0xAA, 0xBB});
  Bytes shorter = MixedBytes();
  shorter.pop_back();
  Bytes topByte = Repeat({0xFF, 0xFF, 0xFF, 0x00}, 17);
  topByte[20] = 0x56, topByte[21] = 0x34, topByte[22] = 0x12, topByte[23] = 0xAB;  // value 5
  // ReadPalette hands the value back with its top byte intact and does not judge whether it is a
  // colour. Tintpick's window refuses such a file with a message, so that check has to stay on the
  // caller's side of this function.
  Palette withTopByte = Whites();
  withTopByte[5] = 0xAB123456;

  struct Case {
    const char* name;
    Bytes bytes;
    std::optional<Palette> expected;
  } cases[] = {
      {"exact.lrf", MixedBytes(), Mixed()},
      {"longer.lrf", longer, Mixed()},
      {"shorter.lrf", shorter, std::nullopt},
      {"empty.lrf", {}, std::nullopt},
      {"top-byte.lrf", topByte, withTopByte},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadPalette(dir.Write(c.name, c.bytes)), c.expected);
  }
  EXPECT_EQ(ReadPalette(dir.File("missing.lrf")), std::nullopt);
  // Opening a folder for reading can succeed on Linux, so a successful open alone does not prove
  // there is a palette to read.
  EXPECT_EQ(ReadPalette(dir.Path()), std::nullopt);  // a folder
}

TEST(PaletteFile, SavedPaletteReadsBackAtTheSameIndices) {
  hvtest::TempFolder dir;
  Palette p;
  // Every box gets its own colour, so a shifted or swapped index is noticed. The factor i + 1
  // keeps box 0 from being black, and box 16 is 0x010203 x 17 = 0x112233, so the top byte stays 0
  // throughout.
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint32_t>(0x010203 * (i + 1));
  ASSERT_TRUE(WritePalette(dir.File("p.lrf"), p).ok());
  EXPECT_EQ(ReadPalette(dir.File("p.lrf")), p);
}

TEST(PaletteFile, AFailedWriteReportsItAndKeepsTheFormerFile) {
  hvtest::TempFolder dir;
  const std::string readOnly = dir.Write("locked.lrf", MixedBytes());
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  // The path runs through an ordinary file, so no file can be created there.
  const std::string underFile = dir.Write("plain", std::string("x")) + "/p.lrf";

  EXPECT_EQ(WritePalette(readOnly, Whites()), hv::Code::STG_E_ACCESSDENIED);
  EXPECT_EQ(hvtest::ReadBytes(readOnly), MixedBytes());
  EXPECT_TRUE(WritePalette(underFile, Whites()).failed());
  // The missing folder is not created on the way: the write fails. Here and for the path above
  // only failure is required, while the read-only file must give the access-denied code.
  EXPECT_TRUE(WritePalette(dir.File("no-folder/p.lrf"), Whites()).failed());
}

}  // namespace
