// The one way the suite turns a number into the text a person reads: fields,
// grid cells, report output formats and explicit patterns, property sheets, CAD
// labels and the result window all go through these functions. Standard C++
// only, so that the report layer and the property sheets link it without Qt;
// the separators are arguments (the Qt side takes them from the user's locale,
// see desktop.h).
//
// Rounding: a value is first written in its shortest decimal form (the fewest
// digits that read back as the same value; a float from its float form, so the
// single 2.675f is "2.675", not 2.67499995...), and that decimal text is
// rounded half away from zero. A figure therefore reads the same wherever it
// is shown: 0.125 with "0.00" gives "0.13", the single 2.675 gives "2.68".
// Roundings that write a value back (picked coordinates, whole-number
// conversions) are not displays and keep their own rule elsewhere.
#pragma once

#include <string>
#include <string_view>

namespace hv::display {

// The separators a text is written with, UTF-8.
struct NumberSeparators {
  std::string decimal = ".";
  std::string thousands = ",";
};

// `value` written with `pattern` (UTF-8):
// - "0" is a digit place that always prints a digit, "#" one that prints a
//   digit only where the number has one;
// - the first "." is the decimal separator; the value is rounded to as many
//   decimals as there are digit places after it. Trailing "#" places that would
//   show a zero print nothing, and the separator is printed only when a decimal
//   digit follows it;
// - a "," standing between digit places before the separator ("#,##0") groups
//   the whole part by three with the thousands separator and prints nothing
//   itself;
// - every other character is printed as it stands, in its place ("0.000 "
//   keeps its trailing blank);
// - at least one digit stands before the separator ("#.00" gives "0.50");
//   digits that have no place of their own go where the leftmost digit place
//   of the whole part stands, or before the separator when there is none;
// - a minus sign starts the text of a negative value, unless the rounded
//   value is zero ("-0.001" with "0.00" gives "0.00").
// An empty pattern prints the shortest decimal form in fixed notation.
// Not-a-number and infinities print "nan", "inf" and "-inf".
std::string FormatNumber(double value, std::string_view pattern, const NumberSeparators& separators);
std::string FormatNumber(float value, std::string_view pattern, const NumberSeparators& separators);

// At most `digits` significant digits (at least 1), rounded as above, in fixed
// notation without trailing zeros and without grouping: 1234567.89f with 7
// gives "1234568", 123456789 with 7 gives "123456800", 0.000012345678 with 7
// gives "0.00001234568". The exponent form some texts take is built on this.
std::string FormatSignificant(double value, int digits, const NumberSeparators& separators);
std::string FormatSignificant(float value, int digits, const NumberSeparators& separators);

}  // namespace hv::display
