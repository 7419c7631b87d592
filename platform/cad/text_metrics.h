// How wide a line of text is. The drawing measures its texts through this
// interface, and the view stretches each drawn text to the measured width, so
// that what is measured is what is seen.
#pragma once

#include <cstddef>
#include <string_view>

namespace hv::cad {

// The next code point of UTF-8 text `s` from `i`, moving `i` past it; a byte
// that does not start a valid sequence is passed over alone and answers U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i);

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // The advance width of one line of UTF-8 text, in units of the text height,
  // for a width factor of 1.
  virtual double Width(std::string_view line) const = 0;
};

// A fixed table of advance widths of a plain sans-serif face (digits, signs,
// both decimal separators, letters, blank and degree sign); any other
// character, and any byte that is not valid UTF-8, is as wide as "0". The same
// on every machine, whatever fonts it has.
class BuiltInTextMetrics final : public TextMetrics {
 public:
  double Width(std::string_view line) const override;
};

}  // namespace hv::cad
