// A file name as a message shows it: whole up to its limit of characters,
// beyond it the start and the end around an ellipsis, never a character cut
// in two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/shown_name.h"

namespace {

// The characters of a UTF-8 text, one string each (the reference reads the
// encoding by its lead bytes' lengths, not as ShownName walks it).
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

TEST(ShownName, LongNamesKeepTheirStartAndEndAroundAnEllipsis) {
  const std::string units[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
  constexpr std::size_t kLimit = hv::kShownNameChars;
  for (const std::string& unit : units) {
    for (std::size_t count : {std::size_t{0}, std::size_t{1}, kLimit - 1, kLimit, kLimit + 1, kLimit + 2,
                              2 * kLimit, std::size_t{100'000}}) {
      // A name whose characters are told apart by position: the unit, then a digit every tenth.
      std::string name;
      for (std::size_t i = 0; i < count; ++i) name += i % 10 == 9 ? std::string(1, char('0' + (i / 10) % 10)) : unit;
      SCOPED_TRACE(::testing::Message() << unit.size() << "-byte characters, " << count);
      const std::string shown = hv::ShownName(name);
      if (count <= kLimit) {
        EXPECT_EQ(shown, name);
        continue;
      }
      // The reference: the first limit-41 characters, "…", the last 40.
      const std::vector<std::string> all = Characters(name);
      std::string expected;
      for (std::size_t i = 0; i < kLimit - 41; ++i) expected += all[i];
      expected += "\xE2\x80\xA6";
      for (std::size_t i = all.size() - 40; i < all.size(); ++i) expected += all[i];
      EXPECT_EQ(shown, expected);
      EXPECT_EQ(Characters(shown).size(), kLimit);
    }
  }
}

}  // namespace
