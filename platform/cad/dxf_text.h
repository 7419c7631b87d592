// Texts as DXF files hold them: CP1252 (the code page of the files we write and
// of every older file we read) or UTF-8, with "\U+XXXX" escapes for characters
// the code page lacks and "^J" for a line break. Kept here rather than taken
// from the engine so that the drawing library stays free of the engine.
#pragma once

#include <string>
#include <string_view>

namespace hv::cad::detail {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters CP1252 lacks become "\U+XXXX"; "\n" becomes "^J".
std::string Utf8ToDxfText(std::string_view utf8);
// Decodes "\U+XXXX" escapes and "^J" in a UTF-8 text.
std::string DecodeDxfEscapes(std::string_view utf8);

}  // namespace hv::cad::detail
