// A file name as a message shows it. A name comes from files other people
// made (a project, a catalogue); laid out whole, a name of a million
// characters holds the window for minutes and says nothing more than its
// start and end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace hv {

// The most characters of a name a message shows.
inline constexpr std::size_t kShownNameChars = 160;

// The control characters of `utf8` (C0 and DEL) as "\xNN": a name can hold a
// line end, a tab or an escape sequence, which shown raw would break the line,
// hide part of the name or move the text a person reads.
inline std::string EscapeControls(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(utf8.size());
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      shown += "\\x";
      shown += kHex[b >> 4];
      shown += kHex[b & 0xF];
    } else {
      shown += c;
    }
  }
  return shown;
}

// `utf8` whole when it has at most `most` characters; else its first and last
// characters around "…", `most` in all, so that the folder it starts with and
// the file it ends with stay readable. Control characters are then escaped
// (EscapeControls).
inline std::string ShownName(std::string_view utf8, std::size_t most = kShownNameChars) {
  const auto lead = [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; };
  std::size_t chars = 0;
  for (char c : utf8) chars += lead(c) ? 1 : 0;
  if (chars <= most) return EscapeControls(utf8);
  // A quarter of it, at most 40, for the file's own name at the end.
  const std::size_t tail = std::min<std::size_t>(40, most / 4);
  const std::size_t head = most - tail - 1;
  // The byte where character `n` begins.
  const auto start = [&](std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i)
      if (lead(utf8[i]) && seen++ == n) return i;
    return utf8.size();
  };
  return EscapeControls(utf8.substr(0, start(head))) + "\xE2\x80\xA6" +
         EscapeControls(utf8.substr(start(chars - tail)));
}

}  // namespace hv
