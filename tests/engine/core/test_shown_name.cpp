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

namespace {

// Every byte below a space and DEL shows as "\x" and two capital hex digits;
// every other byte, UTF-8 included, shows as it is. Swept over all 256 byte
// values between two letters.
TEST(ShownName, ControlCharactersShowEscaped) {
  for (int b = 0; b < 256; ++b) {
    const std::string name = std::string("a") + static_cast<char>(b) + "z";
    const bool control = b < 32 || b == 127;
    static const char kHex[] = "0123456789ABCDEF";
    const std::string expected =
        control ? std::string("a\\x") + kHex[b / 16] + kHex[b % 16] + "z" : name;
    EXPECT_EQ(hv::ShownName(name), expected) << b;
    EXPECT_EQ(hv::EscapeControls(name), expected) << b;
  }
  // In a long name, the escapes come after the cut: the cut counts the
  // name's own characters.
  const std::string name = "\n" + std::string(300, 'm') + "\t";
  const std::string shown = hv::ShownName(name);
  EXPECT_EQ(shown.substr(0, 5), "\\x0Am");
  EXPECT_EQ(shown.substr(shown.size() - 5), "m\\x09");
  // A shorter limit of 20 keeps a quarter, 5, for the end and 14 at the start.
  EXPECT_EQ(hv::ShownName(std::string(20, 'a') + std::string(20, 'b'), 20),
            std::string(14, 'a') + "\xE2\x80\xA6" + std::string(5, 'b'));
}

}  // namespace
