/*
 * Measures a line of text by decoding its UTF-8 one code point at a time and adding up an advance
 * for each from a fixed table. NextCodePoint moves the caller's index itself, so a loop over a
 * text needs no step of its own. Characters missing from the table, among them the U+FFFD answered
 * for bad bytes, get the width of a zero.
 */
#include "platform/cad/text_metrics.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace hv::cad {

namespace {

struct Advance {
  char32_t c;
  double width;
};

// Advances of DejaVu Sans divided by its capital height, sorted by character.
constexpr Advance kAdvances[] = {
    {U' ', 0.436}, {U'#', 1.149}, {U'%', 1.303}, {U'(', 0.535},      {U')', 0.535}, {U'+', 1.149},
    {U',', 0.436}, {U'-', 0.495}, {U'.', 0.436}, {U'/', 0.462},      {U'0', 0.873}, {U'1', 0.873},
    {U'2', 0.873}, {U'3', 0.873}, {U'4', 0.873}, {U'5', 0.873},      {U'6', 0.873}, {U'7', 0.873},
    {U'8', 0.873}, {U'9', 0.873}, {U':', 0.462}, {U';', 0.462},      {U'A', 0.938}, {U'B', 0.941},
    {U'C', 0.958}, {U'D', 1.056}, {U'E', 0.867}, {U'F', 0.789},      {U'G', 1.063}, {U'H', 1.031},
    {U'I', 0.405}, {U'J', 0.405}, {U'K', 0.900}, {U'L', 0.764},      {U'M', 1.184}, {U'N', 1.026},
    {U'O', 1.080}, {U'P', 0.827}, {U'Q', 1.080}, {U'R', 0.953},      {U'S', 0.871}, {U'T', 0.838},
    {U'U', 1.004}, {U'V', 0.938}, {U'W', 1.356}, {U'X', 0.940},      {U'Y', 0.838}, {U'Z', 0.940},
    {U'_', 0.686}, {U'a', 0.841}, {U'b', 0.871}, {U'c', 0.754},      {U'd', 0.871}, {U'e', 0.844},
    {U'f', 0.483}, {U'g', 0.871}, {U'h', 0.869}, {U'i', 0.381},      {U'j', 0.381}, {U'k', 0.794},
    {U'l', 0.381}, {U'm', 1.336}, {U'n', 0.869}, {U'o', 0.839},      {U'p', 0.871}, {U'q', 0.871},
    {U'r', 0.564}, {U's', 0.715}, {U't', 0.538}, {U'u', 0.869},      {U'v', 0.812}, {U'w', 1.122},
    {U'x', 0.812}, {U'y', 0.812}, {U'z', 0.720}, {U'\u00B0', 0.686},
};
// Must stay equal to the table's entry for '0', since it stands in for characters the table lacks.
constexpr double kZeroWidth = 0.873;

double AdvanceOf(char32_t c) {
  // The search relies on the table's order and stops at the first entry not below c, so the match
  // must be checked: '"' stops at '#' and would otherwise take 1.149 instead of 0.873.
  const auto it = std::lower_bound(std::begin(kAdvances), std::end(kAdvances), c,
                                   [](const Advance& a, char32_t v) { return a.c < v; });
  return it != std::end(kAdvances) && it->c == c ? it->width : kZeroWidth;
}

}  // namespace

char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  // Reads without a check, so i must be below s.size().
  const auto lead = static_cast<std::uint8_t>(s[i++]);
  if (lead < 0x80) return lead;
  const int extra = lead < 0xC2 ? -1 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead < 0xF5 ? 3 : -1;
  if (extra < 0 || i + static_cast<std::size_t>(extra) > s.size()) return U'\uFFFD';
  // Keeps the payload bits of the lead byte. For C2 B0 extra is 1, the mask 0x1F leaves 2, and the
  // next byte makes it (2 << 6) | 0x30 = 0xB0, the degree sign.
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    const auto b = static_cast<std::uint8_t>(s[i + static_cast<std::size_t>(k)]);
    // i still stands just after the lead byte here, so the bytes that follow are decoded afresh by
    // the next calls.
    if ((b & 0xC0) != 0x80) return U'\uFFFD';
    c = (c << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(extra);
  return c;
}

double BuiltInTextMetrics::Width(std::string_view line) const {
  double w = 0;
  // Each call moves i by at least one byte, so the loop ends. "1.5" gives 0.873 + 0.436 + 0.873 =
  // 2.182.
  for (std::size_t i = 0; i < line.size();) w += AdvanceOf(NextCodePoint(line, i));
  return w;
}

}  // namespace hv::cad
