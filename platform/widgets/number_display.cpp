#include "platform/widgets/number_display.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace hv::display {
namespace {

// A finite value as decimal digits: |value| = 0.d1 d2 ... dn x 10^point. No
// leading or trailing zero digit; no digits at all means zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

template <class T>
Decimal Shortest(T value) {
  Decimal d;
  d.negative = std::signbit(value);
  // The shortest round-trip digits of the value's own type, as "d.ddde+XX".
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (c != '.') d.digits += c;
  d.point = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d = Decimal{};  // zero, also -0.0, has no sign
  return d;
}

// Keeps the first `keep` digits, rounding the rest half away from zero (the
// digits are the shortest form, so a 5 followed by nothing is an exact half).
void RoundToDigits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
  } else {
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
      int i = keep - 1;
      while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
      if (i < 0) {
        d.digits.insert(d.digits.begin(), '1');
        ++d.point;
      } else {
        ++d.digits[static_cast<std::size_t>(i)];
      }
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) {
    d.point = 0;
    d.negative = false;  // a rounded zero has no sign
  }
}

char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(index)] : '0';
}

// The digits before the point, without leading zeros ("" for less than one).
std::string WholeDigits(const Decimal& d) {
  std::string s;
  for (int i = 0; i < d.point; ++i) s += DigitAt(d, i);
  return s;
}

std::string FractionDigits(const Decimal& d, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += DigitAt(d, d.point + i);
  return s;
}

const char* NonFinite(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  return nullptr;
}

// The plain fixed text of a rounded decimal: every digit it holds.
std::string Plain(const Decimal& d, const NumberSeparators& sep) {
  std::string whole = WholeDigits(d);
  if (whole.empty()) whole = "0";
  const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.point);
  std::string text = d.negative ? "-" : "";
  text += whole;
  if (decimals > 0) text += sep.decimal + FractionDigits(d, decimals);
  return text;
}

bool IsPlace(char c) { return c == '0' || c == '#'; }

// A pattern split at its decimal separator. Grouping commas are taken out of
// the whole part; every other character stays where it is.
struct Pattern {
  std::string whole;
  std::string fraction;
  bool grouping = false;
  int decimals = 0;
};

Pattern ParsePattern(std::string_view p) {
  Pattern out;
  const std::size_t dot = p.find('.');
  const std::string_view whole = p.substr(0, dot);
  if (dot != std::string_view::npos) out.fraction = std::string(p.substr(dot + 1));
  const std::size_t firstPlace = whole.find_first_of("0#");
  const std::size_t lastPlace = whole.find_last_of("0#");
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (whole[i] == ',' && firstPlace != std::string_view::npos && i > firstPlace && i < lastPlace) {
      out.grouping = true;
      continue;
    }
    out.whole += whole[i];
  }
  for (char c : out.fraction)
    if (IsPlace(c)) ++out.decimals;
  return out;
}

// The whole part: digits fill the places from the right; the leftmost place
// takes every digit left over. Built backwards piece by piece, so that literal
// runs (possibly several bytes of one character) keep their order.
std::string FillWhole(const Pattern& p, std::string digits, const NumberSeparators& sep) {
  int zeros = 0;
  for (char c : p.whole) zeros += c == '0';
  if (static_cast<int>(digits.size()) < std::max(zeros, 1))
    digits.insert(0, static_cast<std::size_t>(std::max(zeros, 1)) - digits.size(), '0');

  std::vector<std::string> pieces;  // right to left
  std::size_t used = 0;             // digits emitted, from the right
  auto emitDigit = [&] {
    if (p.grouping && used > 0 && used % 3 == 0) pieces.push_back(sep.thousands);
    pieces.emplace_back(1, digits[digits.size() - 1 - used]);
    ++used;
  };
  const std::size_t leftmost = p.whole.find_first_of("0#");
  if (leftmost == std::string::npos) {
    while (used < digits.size()) emitDigit();
  }
  std::string literal;
  for (std::size_t i = p.whole.size(); i-- > 0;) {
    const char c = p.whole[i];
    if (!IsPlace(c)) {
      literal.insert(literal.begin(), c);
      continue;
    }
    if (!literal.empty()) pieces.push_back(std::move(literal)), literal.clear();
    if (i == leftmost) {
      while (used < digits.size()) emitDigit();
    } else if (used < digits.size()) {
      emitDigit();
    }
  }
  if (!literal.empty()) pieces.push_back(std::move(literal));
  std::string text;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) text += *it;
  return text;
}

// The fraction part: digits fill the places from the left; trailing "#"
// places whose digit is 0 print nothing.
std::string FillFraction(const Pattern& p, const std::string& digits, const NumberSeparators& sep) {
  int shown = p.decimals;
  for (std::size_t i = p.fraction.size(); i-- > 0 && shown > 0;) {
    const char c = p.fraction[i];
    if (!IsPlace(c)) continue;
    if (c == '#' && digits[static_cast<std::size_t>(shown - 1)] == '0') {
      --shown;
    } else {
      break;
    }
  }
  std::string text = shown > 0 ? sep.decimal : std::string();
  int place = 0;
  for (char c : p.fraction) {
    if (!IsPlace(c)) {
      text += c;
    } else if (place < shown) {
      text += digits[static_cast<std::size_t>(place++)];
    }
  }
  return text;
}

template <class T>
std::string FormatWith(T value, std::string_view pattern, const NumberSeparators& sep) {
  if (const char* special = NonFinite(static_cast<double>(value))) return special;
  Decimal d = Shortest(value);
  if (pattern.empty()) return Plain(d, sep);
  const Pattern p = ParsePattern(pattern);
  RoundToDigits(d, d.point + p.decimals);
  std::string text = d.negative ? "-" : "";
  text += FillWhole(p, WholeDigits(d), sep);
  text += FillFraction(p, FractionDigits(d, p.decimals), sep);
  return text;
}

template <class T>
std::string SignificantWith(T value, int digits, const NumberSeparators& sep) {
  if (const char* special = NonFinite(static_cast<double>(value))) return special;
  Decimal d = Shortest(value);
  RoundToDigits(d, std::max(digits, 1));
  return Plain(d, sep);
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern, const NumberSeparators& separators) {
  return FormatWith(value, pattern, separators);
}

std::string FormatNumber(float value, std::string_view pattern, const NumberSeparators& separators) {
  return FormatWith(value, pattern, separators);
}

std::string FormatSignificant(double value, int digits, const NumberSeparators& separators) {
  return SignificantWith(value, digits, separators);
}

std::string FormatSignificant(float value, int digits, const NumberSeparators& separators) {
  return SignificantWith(value, digits, separators);
}

}  // namespace hv::display
