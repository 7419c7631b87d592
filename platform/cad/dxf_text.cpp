/*
 * Converts text between UTF-8 and the form that DXF files store. Bytes of the code page pass
 * through Cp1252ToUtf8 first, because DecodeDxfEscapes works on UTF-8 and copies whatever is not
 * an escape byte for byte. Utf8ToDxfText goes the other way in one pass, taking characters from
 * NextUtf8 and searching the kHigh table backwards. The functions share that constant table and
 * keep no state between calls.
 */
#include "platform/cad/dxf_text.h"

#include <array>
#include <charconv>

namespace hv::cad::detail {
namespace {

// CP1252 0x80 to 0x9F; 0 where the code page has no character. The rest of
// the page is Latin-1.
constexpr std::array<char16_t, 32> kHigh{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The next character of a UTF-8 text; a malformed byte stands for itself (as Latin-1).
char32_t NextUtf8(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  // ASCII, a stray continuation byte and a sequence cut off by the end of the text all come back
  // as the one byte. Since i has moved past that byte only, the caller's loop goes on with the
  // next one.
  if (extra == 0 || i + static_cast<std::size_t>(extra) > s.size()) return b;
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
  // further bytes. For E2 82 AC the value grows from 2 to 0x82 to 0x20AC.
  char32_t c = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    const auto cont = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((cont & 0xC0) != 0x80) return b;
    c = (c << 6) | (cont & 0x3F);
  }
  i += static_cast<std::size_t>(extra);
  return c;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    char32_t c = b;
    // A byte without a character keeps its value, so 0x81 becomes U+0081 and is not lost.
    if (b >= 0x80 && b < 0xA0) c = kHigh[b - 0x80] != 0 ? kHigh[b - 0x80] : b;
    AppendUtf8(c, out);
  }
  return out;
}

std::string Utf8ToDxfText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = NextUtf8(utf8, i);
    if (c == U'\n') {
      out += "^J";
      continue;
    }
    // These characters have their own value as their byte. 0x80 to 0x9F must stay out, because
    // there the code page means other characters.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    bool found = false;
    for (std::size_t k = 0; k < kHigh.size() && !found; ++k)
      if (kHigh[k] != 0 && kHigh[k] == c) {
        out += static_cast<char>(0x80 + k);
        found = true;
      }
    if (found) continue;
    char hex[12];
    const auto res = std::to_chars(hex, hex + sizeof hex, static_cast<std::uint32_t>(c), 16);
    std::string digits(hex, res.ptr);
    for (char& h : digits)
      if (h >= 'a') h = static_cast<char>(h - 'a' + 'A');
    // The decoder reads exactly four digits, so short values are padded: U+03B1 gives "3B1" and is
    // written as "\U+03B1".
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    out += "\\U+" + digits;
  }
  return out;
}

std::string DecodeDxfEscapes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.substr(i, 3) == "\\U+" && i + 7 <= s.size()) {
      std::uint32_t value = 0;
      const auto res = std::from_chars(s.data() + i + 3, s.data() + i + 7, value, 16);
      // The parse must use up all four digits; "\U+12G4" stops at the G and is copied as plain
      // text.
      if (res.ec == std::errc() && res.ptr == s.data() + i + 7) {
        AppendUtf8(value, out);
        // Six here and one from the loop step over the seven characters of the escape.
        i += 6;
        continue;
      }
    }
    if (s[i] == '^' && i + 1 < s.size() && s[i + 1] == 'J') {
      out += '\n';
      ++i;
      continue;
    }
    out += s[i];
  }
  return out;
}

}  // namespace hv::cad::detail
