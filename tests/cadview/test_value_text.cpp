// The value labels' text: the display rule (shortest digits, rounded half
// away from zero) with the block's pattern and the user's separators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/widgets/number_display.h"
#include "varizove/cadview/cad_value_text.h"

namespace {

using hv::display::NumberSeparators;
using varizove::ValueText;

const NumberSeparators kPoint{".", ","};
const NumberSeparators kComma{",", "."};

struct Case {
  double value;
  const char* pattern;
  const NumberSeparators* separators;
  const char* text;
};

// Worked out by hand from the rule.
const Case kCases[] = {
    {12.345, "0.00", &kPoint, "12.35"},  // shortest "12.345": an exact half, up
    {12.344, "0.00", &kPoint, "12.34"},
    {static_cast<double>(2.675f), "0.00", &kPoint, "2.67"},  // 2.67499995... as a double
    {0.5, "0", &kPoint, "1"},
    {0.4, "0", &kPoint, "0"},
    {-2.5, "0", &kComma, "-3"},
    {-0.001, "0.00", &kPoint, "0.00"},  // a rounded zero has no sign
    {-0.0, "0.0", &kPoint, "0.0"},
    {0, "0.00", &kComma, "0,00"},
    {-1.005, "0.00", &kPoint, "-1.01"},
    {9.995, "0.00", &kPoint, "10.00"},  // the carry adds a digit
    {999.96, "0.0", &kComma, "1000,0"},
    {0.05, "0.0", &kPoint, "0.1"},
    {0.04999, "0.0", &kPoint, "0.0"},
    {1e-7, "0.000", &kPoint, "0.000"},
    {0.00051, "0.000", &kPoint, "0.001"},
    {1234567, "0", &kPoint, "1234567"},  // no grouping in "0"
    {1.5e20, "0", &kPoint, "150000000000000000000"},
    {3.14159, "0.000", &kComma, "3,142"},
    {7, "0.0000", &kComma, "7,0000"},
    {std::numeric_limits<double>::quiet_NaN(), "0.00", &kPoint, "nan"},
    {-std::numeric_limits<double>::infinity(), "0", &kPoint, "-inf"},
    // Patterns other than zeros take the general way.
    {1234.5, "#,##0.00", &kComma, "1.234,50"},
    {0.5, "#.##", &kPoint, "0.5"},
    {2.25, "", &kComma, "2,25"},
    {12, "0.00 lx", &kPoint, "12.00 lx"},
};

TEST(ValueText, WritesTheDisplayRulesText) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
    const ValueText text(c.pattern, *c.separators);
    EXPECT_EQ(text(c.value), c.text);
  }
}

TEST(ValueText, AppendsAfterTheTextsBeforeIt) {
  const ValueText text("0.0", kComma);
  std::string out = "x";
  text.Append(1.25, out);
  text.Append(-4, out);
  EXPECT_EQ(out, "x1,3-4,0");
}

// Across many values of every magnitude, the same text as the general rule
// for each precision pattern, with both separators.
TEST(ValueText, AgreesWithTheGeneralRuleOnManyValues) {
  std::uint32_t seed = 2024;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  for (const char* pattern : {"0", "0.0", "0.00", "0.000", "0.000000"}) {
    for (const NumberSeparators* separators : {&kPoint, &kComma}) {
      const ValueText text(pattern, *separators);
      for (int i = 0; i < 20000; ++i) {
        // Floats as the grids hold them, from tiny to huge, with exact halves among them.
        float value = 0;
        const std::uint32_t bits = next();
        if (i % 4 == 0) {
          value =
              static_cast<float>(static_cast<int>(next() % 200001) - 100000) / 1000.0f + 0.0005f;
        } else {
          std::memcpy(&value, &bits, sizeof value);
          if (!std::isfinite(value) || std::fabs(value) > 1e12f) continue;
        }
        const double widened = value;
        ASSERT_EQ(text(widened), hv::display::FormatNumber(widened, pattern, *separators))
            << pattern << " " << widened;
      }
    }
  }
}

}  // namespace
