/*
 * Turns text into numbers and back with std::from_chars and std::to_chars, so no locale can change
 * the result. The readers scan the text by hand to find where the number ends and convert just
 * that stretch, which lets them report the length used and settle overflow themselves. The writers
 * spell out infinities and NaN and leave finite values to a shared helper.
 */
#include "engine/core/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace hv {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The buffer fits every finite double at the given precision, so the conversion's error code needs
// no check. Callers replace a negative precision first.
std::string ToChars(double value, std::chars_format fmt, int precision) {
  // Large enough for the widest fixed rendering of a double (~310 digits) plus
  // the requested decimals.
  std::string buf(static_cast<std::size_t>(330 + (precision > 0 ? precision : 0)), '\0');
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, fmt, precision);
  buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
  return buf;
}

}  // namespace

// Example: " -12.5e3kg" gives -12500 and `used` 8, the blank and the sign included.
double ParseDouble(std::string_view s, std::size_t* used) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // The sign stays out of the converted stretch because from_chars refuses a '+'; it is applied on
  // return.
  const std::size_t numberStart = i;
  std::size_t intDigits = 0, fracDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++intDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++fracDigits;
  }
  if (intDigits + fracDigits == 0) {
    if (used) *used = 0;
    return 0.0;
  }
  long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // A separate index looks ahead, so an 'e' without digits is not consumed: "2e+" reads as 2
    // with `used` 1.
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) {
        // Growth stops past 100000, which keeps a long exponent from overflowing; the figure only
        // decides between overflow and underflow.
        if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
        ++j;
      }
      if (expNegative) exponent = -exponent;
      i = j;
    }
  }
  double value = 0.0;
  auto r = std::from_chars(s.data() + numberStart, s.data() + i, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Past the range of a double: like strtod, an overflow gives HUGE_VAL and an
    // underflow 0. Which one is told by the place of the first significant
    // digit (leading zeros, before or after the point, do not count).
    long magnitude = exponent;
    std::size_t k = numberStart;
    while (k < numberStart + intDigits && s[k] == '0') ++k;
    // "12e400" gives 400 + 2 = 402, an overflow; "0.001e-400" gives -400 - 2 = -402, an underflow.
    if (k < numberStart + intDigits) {
      magnitude += static_cast<long>(numberStart + intDigits - k);
    } else {
      for (k = numberStart + intDigits + 1; k < i && s[k] == '0'; ++k) --magnitude;
    }
    value = magnitude > 0 ? HUGE_VAL : 0.0;
  }
  if (used) *used = i;
  return negative ? -value : value;
}

// Digits gather in an unsigned value that may reach 2^63, one more than the largest positive
// result, so that the smallest negative number can be read.
std::int64_t ParseInt64(std::string_view s, std::size_t* used) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i >= s.size() || !IsDigit(s[i])) {
    if (used) *used = 0;
    return 0;
  }
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  std::uint64_t v = 0;
  bool overflow = false;
  while (i < s.size() && IsDigit(s[i])) {
    const unsigned d = static_cast<unsigned>(s[i] - '0');
    // Tests before multiplying. The flag stays set while the remaining digits are still consumed,
    // so `used` covers the whole number.
    if (v > (static_cast<std::uint64_t>(kMax) + 1 - d) / 10) overflow = true;
    else v = v * 10 + d;
    ++i;
  }
  if (used) *used = i;
  if (overflow) return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
  // 2^63 has no positive int64 form to negate, so the minimum is returned directly.
  if (negative) return v > static_cast<std::uint64_t>(kMax) ? std::numeric_limits<std::int64_t>::min()
                                                            : -static_cast<std::int64_t>(v);
  return v > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<std::int64_t>(v);
}

// Clamps the 64-bit result: "3000000000" gives 2147483647 with `used` 10.
std::int32_t ParseInt(std::string_view s, std::size_t* used) {
  const std::int64_t v = ParseInt64(s, used);
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::string FormatFixed(double value, int decimals) {
  if (decimals < 0) decimals = 6;
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  return ToChars(value, std::chars_format::fixed, decimals);
}

// Rounds the exact binary value: 1.005 to two decimals gives 1, since the double lies just below
// 1.005.
double RoundFixed(double value, int decimals) {
  if (!std::isfinite(value)) return 0.0;
  if (decimals < 0) decimals = 6;
  // More decimals than the fixed buffer holds take the slower way through a string.
  if (decimals > 31) return ParseDouble(FormatFixed(value, decimals));
  // The widest fixed rendering of a double (~310 digits), its point and 31 decimals.
  std::array<char, 360> buf;
  const auto written = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
  double read = 0.0;
  std::from_chars(buf.data(), written.ptr, read, std::chars_format::general);
  return read;
}

std::string FormatExponent(double value, int decimals) {
  if (decimals < 0) decimals = 6;
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  return ToChars(value, std::chars_format::scientific, decimals);
}

// Precision counts significant digits, and 0 acts as 1, as in printf: 1234567 at 6 gives
// "1.23457e+06".
std::string FormatGeneral(double value, int precision) {
  if (precision < 0) precision = 6;
  if (precision == 0) precision = 1;
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  return ToChars(value, std::chars_format::general, precision);
}

std::string FormatInt(std::int64_t value) {
  std::array<char, 24> buf{};
  auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  return std::string(buf.data(), r.ptr);
}

}  // namespace hv
