// Locale-independent number reading and writing. The readers follow the C
// run-time's conversions on leading text (atof, atoi, strtod): leading blanks
// skipped, optional sign, the longest numeric prefix, 0 when there is none; "inf",
// "nan" and hexadecimal text are not numbers here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// The value of the leading decimal number of `text`; `used` receives how many
// characters it took (0 when there was no number, and the value is then 0).
double ParseDouble(std::string_view text, std::size_t* used = nullptr);
// The leading integer (atoi/atol): sign and digits only; saturates on overflow.
std::int32_t ParseInt(std::string_view text, std::size_t* used = nullptr);
std::int64_t ParseInt64(std::string_view text, std::size_t* used = nullptr);

// "%.*f": fixed notation with `decimals` digits after the point (a '.' always).
std::string FormatFixed(double value, int decimals);
// "%.*e": exponent notation with at least two exponent digits.
std::string FormatExponent(double value, int decimals);
// "%.*g" (default precision 6 as "%g").
std::string FormatGeneral(double value, int precision = 6);
// "%d".
std::string FormatInt(std::int64_t value);

// What ParseDouble reads of FormatFixed(value, decimals), without the texts:
// the value rounded as it is shown; 0 for a value that is no finite number.
double RoundFixed(double value, int decimals);

}  // namespace hv
