// The fewest decimals a value is written with so that it reads back as itself:
// how a typed requirement is printed and compared, and how a field shows a
// stored value, in the engine and in every window alike.
#pragma once

#include <charconv>

namespace hv {

// The fewest decimals, below `most`, with which `value` written out reads
// back as the same value of its type (22.5 needs 1); `most` where none does.
template <class Number>
int FewestDecimals(Number value, int most) {
  for (int decimals = 0; decimals < most; ++decimals) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    Number back{};
    if (written.ec == std::errc() && std::from_chars(text, written.ptr, back).ec == std::errc() && back == value)
      return decimals;
  }
  return most;
}

}  // namespace hv
