#include "varizove/cadview/cad_value_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace varizove {

namespace {

// "0" or "0." followed by zeros: the number of zeros after the point; -1 otherwise.
int ZeroPatternDecimals(const std::string& pattern) {
  if (pattern == "0") return 0;
  if (pattern.size() < 3 || pattern.compare(0, 2, "0.") != 0) return -1;
  for (std::size_t i = 2; i < pattern.size(); ++i)
    if (pattern[i] != '0') return -1;
  return static_cast<int>(pattern.size()) - 2;
}

}  // namespace

ValueText::ValueText(std::string pattern, hv::display::NumberSeparators separators)
    : pattern_(std::move(pattern)),
      separators_(std::move(separators)),
      decimals_(ZeroPatternDecimals(pattern_)) {}

void ValueText::Append(double value, std::string& out) const {
  if (decimals_ < 0 || !std::isfinite(value)) {
    out += hv::display::FormatNumber(value, pattern_, separators_);
    return;
  }
  // The shortest digits that read back as the value, "d.ddde+XX", as the
  // general rule starts from; then rounded half away from zero on them.
  char text[40];
  const auto written =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
  // One place in front for a carry out of the first digit.
  char digits[40];
  int n = 0;
  const char* p = text;
  for (; p < written.ptr && *p != 'e'; ++p)
    if (*p != '.') digits[1 + n++] = *p;
  int exponent = 0;
  if (p < written.ptr) {
    ++p;
    if (p < written.ptr && *p == '+') ++p;
    std::from_chars(p, written.ptr, exponent);
  }
  char* d = digits + 1;
  int point = exponent + 1;
  while (n > 0 && d[n - 1] == '0') --n;
  bool negative = std::signbit(value) && n > 0;

  const int keep = point + decimals_;
  if (keep < n) {
    if (keep < 0) {
      n = 0;
    } else {
      const bool up = d[keep] >= '5';
      n = keep;
      if (up) {
        int i = n - 1;
        while (i >= 0 && d[i] == '9') d[i--] = '0';
        if (i < 0) {
          --d;
          d[0] = '1';
          ++n;
          ++point;
        } else {
          ++d[i];
        }
      }
    }
    while (n > 0 && d[n - 1] == '0') --n;
  }
  if (n == 0) {
    point = 0;
    negative = false;  // a rounded zero has no sign
  }

  auto digitAt = [&](int i) { return i >= 0 && i < n ? d[i] : '0'; };
  if (negative) out += '-';
  if (point <= 0) out += '0';
  for (int i = 0; i < point; ++i) out += digitAt(i);
  if (decimals_ > 0) {
    out += separators_.decimal;
    for (int i = 0; i < decimals_; ++i) out += digitAt(point + i);
  }
}

}  // namespace varizove
