// Text conversions: CP1252 for the contents of photometric and table files,
// UTF-8 for file names and the user interface, UTF-16 inside the objects.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hv {

// A text that may be absent: null and empty differ, in the objects and in the streams.
using Text = std::optional<std::u16string>;

std::u16string Cp1252ToUtf16(std::string_view bytes);
// Characters CP1252 cannot hold become `replacement`.
std::string Utf16ToCp1252(std::u16string_view text, char replacement = '?');

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);

// ASCII literal helper for engine texts: T("abc").
inline Text T(std::string_view ascii) { return Utf8ToUtf16(ascii); }

}  // namespace hv
