// Drawings of nested blocks, as a file another program could send: block L0
// holds one line from (0, 0) to (1, 1); block Lk inserts L(k-1) `fanOut`
// times side by side (along x on odd levels, along y on even ones, a quarter
// apart); model space inserts L<depth> once. With `insertsItself` the top
// block also inserts itself, as often as it inserts the level below.
#pragma once

#include <cstdint>
#include <string>

namespace cad_test {

inline std::string NestedDxf(int depth, int fanOut, bool insertsItself = false) {
  std::string out = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
  const auto insert = [&out](int level, double x, double y) {
    out += "0\nINSERT\n8\n0\n2\nL" + std::to_string(level) + "\n10\n" + std::to_string(x) + "\n20\n" +
           std::to_string(y) + "\n30\n0\n";
  };
  double width = 1, height = 1;
  for (int level = 0; level <= depth; ++level) {
    out += "0\nBLOCK\n8\n0\n2\nL" + std::to_string(level) + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
    if (level == 0) out += "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
    const double dx = level % 2 ? width * 1.25 : 0, dy = level % 2 ? 0 : height * 1.25;
    for (int i = 0; level > 0 && i < fanOut; ++i) insert(level - 1, i * dx, i * dy);
    for (int i = 0; level == depth && insertsItself && i < fanOut; ++i) insert(level, -3.0 * (i + 1), 0);
    if (level > 0) {
      width += (fanOut - 1) * dx;
      height += (fanOut - 1) * dy;
    }
    out += "0\nENDBLK\n8\n0\n";
  }
  out += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  insert(depth, 0, 0);
  out += "0\nENDSEC\n0\nEOF\n";
  return out;
}

// `letters` at `height` at the origin on `layer`, in `colour` (by layer
// when 256): a TEXT of one line.
inline std::string TextOf(const std::string& letters, double height, const std::string& layer = "0",
                          int colour = 256) {
  return "0\nTEXT\n8\n" + layer + "\n" + (colour == 256 ? "" : "62\n" + std::to_string(colour) + "\n") +
         "10\n0\n20\n0\n30\n0\n40\n" + std::to_string(height) + "\n1\n" + letters + "\n";
}

// A text "WWW" of height 100 at the origin on `layer`, in `colour` (by
// layer when 256): larger than a font engine keeps its letters ready.
inline std::string LargeText(const std::string& layer = "0", int colour = 256) {
  return TextOf("WWW", 100, layer, colour);
}

// The text of an MTEXT as it is read: `lines` lines of `perLine` letters,
// the alphabet over and over. (A file of it would be read in records of at
// most 250 letters; the drawing takes it whole.)
inline std::string LongText(int lines, int perLine) {
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * static_cast<std::size_t>(perLine + 1));
  for (int line = 0; line < lines; ++line) {
    if (line > 0) text += '\n';
    for (int k = 0; k < perLine; ++k) text += static_cast<char>('a' + k % 26);
  }
  return text;
}

// A red square from the origin on `layer`, of side 1000 for even `i` and 990
// for odd, so that no two drawn one after the other are alike.
inline std::string CoveringSolid(int i, const std::string& layer = "0") {
  const std::string side = i % 2 ? "990" : "1000";
  return "0\nSOLID\n8\n" + layer + "\n62\n1\n10\n0\n20\n0\n30\n0\n11\n" + side + "\n21\n0\n31\n0\n12\n0\n22\n" +
         side + "\n32\n0\n13\n" + side + "\n23\n" + side + "\n33\n0\n";
}

// Texts nested as above, at nearly one place: block T0 holds one TEXT "WWW"
// of height 100 at the origin; block Tk inserts T(k-1) `fanOut` times, each
// `step` further along (along x on odd levels, along y on even ones); model
// space inserts T<depth> once, on `layer`. Each text costs one primitive;
// its colour is `colour`, by layer when 256; so is that of model space's
// insert, and the inserts in blocks are by block, so that a block drawn as
// its box is drawn in the texts' colour too.
inline std::string NestedTextDxf(int depth, int fanOut, double step, const std::string& layer = "0",
                                 int colour = 256) {
  std::string out = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
  const auto insert = [&out, colour, depth](const std::string& on, int level, double x, double y) {
    const int shown = colour == 256 ? 256 : level < depth ? 0 : colour;
    out += "0\nINSERT\n8\n" + on + "\n" + (shown == 256 ? "" : "62\n" + std::to_string(shown) + "\n") + "2\nT" +
           std::to_string(level) + "\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n30\n0\n";
  };
  for (int level = 0; level <= depth; ++level) {
    out += "0\nBLOCK\n8\n0\n2\nT" + std::to_string(level) + "\n70\n0\n10\n0\n20\n0\n30\n0\n";
    if (level == 0) out += LargeText("0", colour);
    for (int i = 0; level > 0 && i < fanOut; ++i)
      insert("0", level - 1, level % 2 ? i * step : 0, level % 2 ? 0 : i * step);
    out += "0\nENDBLK\n8\n0\n";
  }
  out += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  insert(layer, depth, 0, 0);
  out += "0\nENDSEC\n0\nEOF\n";
  return out;
}

// A drawing of model space only: the entity record `record(i)` for i from 0
// to count - 1.
template <class Record>
std::string FlatDxf(int count, Record record) {
  std::string out = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < count; ++i) out += record(i);
  out += "0\nENDSEC\n0\nEOF\n";
  return out;
}

// Drawings whose cost is not in their bytes, each under kLargeDrawingBytes:
// `count` blocks of one line each, of which model space inserts every
// hundredth; and a layer table of `count` layers, model space drawing one
// line on every hundredth layer.
inline std::string ManyBlocksDxf(int count) {
  std::string out =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
  for (int i = 0; i < count; ++i)
    out += "0\nBLOCK\n8\n0\n2\nB" + std::to_string(i) +
           "\n70\n0\n10\n0\n20\n0\n30\n0\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n" +
           std::to_string(i % 50) + "\n21\n1\n31\n0\n0\nENDBLK\n8\n0\n";
  out += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < count; i += 100)
    out += "0\nINSERT\n8\n0\n2\nB" + std::to_string(i) + "\n10\n" + std::to_string(i / 100) +
           "\n20\n0\n30\n0\n";
  out += "0\nENDSEC\n0\nEOF\n";
  return out;
}
inline std::string ManyLayersDxf(int count) {
  std::string out =
      "0\nSECTION\n2\nHEADER\n9\n$"
      "ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n" +
      std::to_string(count) + "\n";
  for (int i = 0; i < count; ++i)
    out += "0\nLAYER\n2\nLAYER_" + std::to_string(i) + "\n70\n0\n62\n" +
           std::to_string(1 + i % 255) + "\n6\nCONTINUOUS\n";
  out += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < count; i += 100)
    out += "0\nLINE\n8\nLAYER_" + std::to_string(i) + "\n10\n" + std::to_string(i / 100) +
           "\n20\n0\n30\n0\n11\n" + std::to_string(i / 100) + "\n21\n1\n31\n0\n";
  out += "0\nENDSEC\n0\nEOF\n";
  return out;
}
// Ordinary lines of about `bytes` in all, on one layer.
inline std::string OrdinaryLinesDxf(std::size_t bytes) {
  std::string body;
  for (int i = 0; body.size() + 30 < bytes; ++i)
    body += "0\nLINE\n8\nSITE\n10\n" + std::to_string(i % 1000) +
            "\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
  return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n";
}

// What drawing it costs, worked out level by level: the line 1, each insert
// 1 and the content of its block.
inline std::uint64_t NestedCost(int depth, int fanOut) {
  std::uint64_t block = 1;
  for (int level = 1; level <= depth; ++level) block = fanOut * (1 + block);
  return 1 + block;
}

}  // namespace cad_test
