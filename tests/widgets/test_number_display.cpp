// The number display function and the twips arithmetic, without Qt. Expected
// texts are worked out by hand from the pattern rules: round the value's
// shortest decimal form half away from zero, then fill the digit places.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/widgets/number_display.h"
#include "platform/widgets/twips.h"

namespace {

using hv::display::FormatNumber;
using hv::display::FormatSignificant;
using hv::display::NumberSeparators;

// The decimal separator comes first and the grouping separator second. kGerman swaps the two, so
// the value that prints as 1,234.50 with one prints as 1.234,50 with the other.
const NumberSeparators kEnglish{".", ","};
const NumberSeparators kGerman{",", "."};

TEST(NumberDisplay, PatternsOfDoubles) {
  struct Case {
    const char* what;
    // The column is a double, so whole numbers such as 7 are converted before the call; floats
    // round from a different decimal text and have a test of their own.
    double value;
    const char* pattern;
    const char* expected;
  };
  // 1.005 is stored slightly below its written value, yet 1.01 is expected because its shortest
  // decimal form ends in an exact half. Rounding also comes before grouping and the sign: 999.5
  // becomes 1000 and only then gets its separator, and -0.001 becomes 0.00 and loses its minus.
  const Case cases[] = {
      {"an exact half goes away from zero", 0.125, "0.00", "0.13"},
      {"a half below zero goes away from zero", -0.125, "0.00", "-0.13"},
      {"the decimal form decides, not the binary value", 1.005, "0.00", "1.01"},
      {"halves of whole numbers are not taken to even", 2.5, "0", "3"},
      {"a rounded zero has no minus sign", -0.001, "0.00", "0.00"},
      {"minus zero prints as zero", -0.0, "0.0", "0.0"},
      {"a carry reaches a new digit", 9.995, "0.00", "10.00"},
      {"a carry from below the first digit", 0.0005, "0.000", "0.001"},
      {"just below a half rounds down", 0.00049, "0.000", "0.000"},
      {"decimals are filled with zeros", 7, "0.000", "7.000"},
      {"a trailing blank stays", 7, "0.000 ", "7.000 "},
      {"a whole-number pattern with a blank", 12.3456, "0 ", "12 "},
      {"digits beyond the places still print", 123, "0", "123"},
      {"zero places pad", 5, "00", "05"},
      {"thousands grouping", 1234567, "#,##0 ", "1,234,567 "},
      {"grouping after a carry", 999.5, "#,##0", "1,000"},
      {"grouping of a small number", 12, "#,##0", "12"},
      {"grouping of zero", 0, "#,##0 ", "0 "},
      {"grouping with decimals and a sign", -1234.5, "#,##0.0", "-1,234.5"},
      {"at least one digit before the separator", 0.5, "#.00", "0.50"},
      {"optional decimals keep what is there", 1.5, "0.##", "1.5"},
      {"optional decimals drop the separator", 2, "0.##", "2"},
      {"a required and an optional decimal", 2.2, "0.0#", "2.2"},
      {"both decimals shown", 2.25, "0.0#", "2.25"},
      {"literals in place", 3.14159, "0.000 m", "3.142 m"},
      {"a literal of several bytes", 45.5, "0.0\u00b0", "45.5\u00b0"},
      {"a literal before the number", 5, "x0", "x5"},
      {"the minus sign starts the text", -5, "x0", "-x5"},
      {"a large whole number", 1e20, "0", "100000000000000000000"},
      {"no pattern: the shortest form", 0.1, "", "0.1"},
      {"no pattern: fixed notation of a large value", 1e21, "", "1000000000000000000000"},
      {"no pattern: fixed notation of a small value", 1.5e-7, "", "0.00000015"},
      {"no pattern: a whole number", -42, "", "-42"},
      {"no pattern: zero", 0, "", "0"},
  };
  for (const Case& c : cases) {
    // The trace names the row in a failure message, and EXPECT_EQ lets the remaining rows run
    // after one fails.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FormatNumber(c.value, c.pattern, kEnglish), c.expected);
  }
}

// The argument's type decides the digits that are rounded, so widening a float before the call can
// change the printed text.
TEST(NumberDisplay, SinglesRoundFromTheirOwnDecimalForm) {
  // 2.675f is 2.67499995... in binary; its single-precision text is "2.675".
  EXPECT_EQ(FormatNumber(2.675f, "0.00", kEnglish), "2.68");
  // As a double the same binary value is 2.6749999523162842: it rounds down.
  EXPECT_EQ(FormatNumber(static_cast<double>(2.675f), "0.00", kEnglish), "2.67");
  // In binary 0.1f is about 0.10000000149, so nine places taken from that value would end in 1.
  // The zeros show that the digits come from the short text 0.1.
  EXPECT_EQ(FormatNumber(0.1f, "0.000000000", kEnglish), "0.100000000");
  EXPECT_EQ(FormatNumber(0.1f, "", kEnglish), "0.1");
  EXPECT_EQ(FormatNumber(-2.5f, "", kEnglish), "-2.5");
  // This is 2 to the power 24, eight digits long, and none of them may be lost or turned into
  // zero.
  EXPECT_EQ(FormatNumber(16777216.0f, "#,##0", kEnglish), "16,777,216");
}

// The pattern keeps its own notation, with a point for decimals and a comma for grouping, whatever
// separators are printed.
TEST(NumberDisplay, SeparatorsAreArguments) {
  EXPECT_EQ(FormatNumber(1234.5, "#,##0.00", kGerman), "1.234,50");
  EXPECT_EQ(FormatNumber(7.0f, "0.000", kGerman), "7,000");
  EXPECT_EQ(FormatNumber(0.25, "", kGerman), "0,25");
  // The no-break space takes two bytes in UTF-8, so a separator has to be handled as a text and
  // not as a single char.
  const NumberSeparators spaced{",", "\u00a0"};
  EXPECT_EQ(FormatNumber(1234567.0, "#,##0", spaced), "1\u00a0234\u00a0567");
}

// Values that are not finite bypass both the pattern and the digit limit; an infinity keeps its
// minus sign.
TEST(NumberDisplay, NotANumberAndInfinities) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(FormatNumber(std::nan(""), "0.00", kEnglish), "nan");
  EXPECT_EQ(FormatNumber(inf, "0.00", kEnglish), "inf");
  EXPECT_EQ(FormatNumber(-inf, "", kEnglish), "-inf");
  EXPECT_EQ(FormatSignificant(-std::numeric_limits<float>::infinity(), 7, kEnglish), "-inf");
}

// Counting starts at the first digit that is not zero. With 7 digits, 0.000012345678 keeps
// 1234567, and the 8 after it rounds that up to 1234568.
TEST(NumberDisplay, SignificantDigits) {
  struct Case {
    const char* what;
    double value;
    // A limit of 0 is treated as 1, which is why 0.75 gives 0.8 and not an empty text.
    int digits;
    const char* expected;
  };
  // 99.96 to 3 digits rounds at the first decimal to 100.0, and the trailing zero is then dropped
  // together with the separator.
  const Case cases[] = {
      {"whole digits past the limit become zeros", 123456789.0, 7, "123456800"},
      {"leading zeros do not count", 0.000012345678, 7, "0.00001234568"},
      {"no trailing zeros", 1.5, 7, "1.5"},
      {"a carry into a new digit", 99.96, 3, "100"},
      {"a half away from zero", -0.125, 2, "-0.13"},
      {"zero", 0.0, 7, "0"},
      {"at least one digit", 0.75, 0, "0.8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FormatSignificant(c.value, c.digits, kEnglish), c.expected);
  }
  // The nearest float is 1234567.875, and rounding to seven digits leaves no decimals.
  EXPECT_EQ(FormatSignificant(1234567.89f, 7, kEnglish), "1234568");
  EXPECT_EQ(FormatSignificant(1.0f / 3.0f, 7, kEnglish), "0.3333333");  // float text 0.33333334
  EXPECT_EQ(FormatSignificant(2.5f, 1, kEnglish), "3");
  EXPECT_EQ(FormatSignificant(0.1f, 7, kGerman), "0,1");
}

// An inch has 1440 twips, so a pixel is 1440 / DPI twips: 15 at 96 DPI and 12 at 120.
TEST(Twips, PixelsAtAGivenResolution) {
  EXPECT_DOUBLE_EQ(hv::display::TwipsPerPixel(96), 15.0);
  EXPECT_DOUBLE_EQ(hv::display::TwipsPerPixel(120), 12.0);
  // A viewer of 7255 x 4270 twips at 96 DPI.
  EXPECT_EQ(FormatNumber(hv::display::PixelsFromTwips(7255, 96), "0.0", kEnglish), "483.7");
  // 4270 / 15 is 284.67, so the conversion has to keep fractions of a pixel for 284.7 to appear.
  EXPECT_EQ(FormatNumber(hv::display::PixelsFromTwips(4270, 96), "0.0", kEnglish), "284.7");
  EXPECT_DOUBLE_EQ(hv::display::TwipsFromPixels(1200, 96), 18000.0);
  // At 144 DPI a pixel is 10 twips, so 10200 twips become 1020 pixels and return unchanged. Both
  // calls need the same resolution.
  EXPECT_DOUBLE_EQ(hv::display::TwipsFromPixels(hv::display::PixelsFromTwips(10200, 144), 144), 10200.0);
}

}  // namespace
