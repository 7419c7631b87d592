// Shared pieces of the plain-text table exports of intensity matrices and road
// reflection tables: "%-7.2f"-style items of any length, the one-character
// separator and the file name.
#pragma once

#include <optional>
#include <string>

#include "engine/core/numbers.h"
#include "base/text.h"
#include "engine/core/types.h"

namespace hv::ascii_table {

// "%-7.<decimals>f": fixed notation, left-aligned, padded with blanks to seven
// characters and never cut, so large values keep all their digits.
inline std::string Item(double value, int decimals) {
  std::string text = FormatFixed(value, decimals);
  if (text.size() < 7) text.append(7 - text.size(), ' ');
  return text;
}

// The separator as one byte of the file's code page; none unless the text is
// exactly one character long.
inline std::optional<char> SeparatorByte(const Text& separator) {
  if (!separator || separator->size() != 1) return std::nullopt;
  return Utf16ToCp1252(*separator).front();
}

// The UTF-8 file name of a text; an absent text is the empty name, which no
// open accepts.
inline std::string FileName(const Text& name) { return name ? Utf16ToUtf8(*name) : std::string(); }

}  // namespace hv::ascii_table
