// A file name as a message shows it. A name comes from files other people
// made (a project, a catalogue); laid out whole, a name of a million
// characters holds the window for minutes and says nothing more than its
// start and end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hv {

// The most characters of a name a message shows.
inline constexpr std::size_t kShownNameChars = 160;

// `utf8` whole when it has at most kShownNameChars characters; else its first
// and last characters around "…", kShownNameChars in all, so that the folder
// it starts with and the file it ends with stay readable.
inline std::string ShownName(std::string_view utf8) {
  const auto lead = [](char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; };
  std::size_t chars = 0;
  for (char c : utf8) chars += lead(c) ? 1 : 0;
  if (chars <= kShownNameChars) return std::string(utf8);
  constexpr std::size_t kTail = 40;
  constexpr std::size_t kHead = kShownNameChars - kTail - 1;
  // The byte where character `n` begins.
  const auto start = [&](std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i)
      if (lead(utf8[i]) && seen++ == n) return i;
    return utf8.size();
  };
  return std::string(utf8.substr(0, start(kHead))) + "\xE2\x80\xA6" + std::string(utf8.substr(start(chars - kTail)));
}

}  // namespace hv
