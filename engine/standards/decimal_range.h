// The values of a search range as the user typed it: Min, Min + Step, ...
// up to Max, worked out on the decimals the three singles stand for, so that
// neither the rounding of a bound nor that of the step adds or loses a value.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace hv {

// How many values Min + k x Step (k = 0, 1, ...) are at most Max, each of
// Min, Max and Step read as the shortest decimal that rounds to its single
// (32.01f reads 32.01). Nothing when Min > Max, Step < 0, a bound is not
// finite, or the range has more than `limit` values: such a range is refused,
// never cut. A Step of 0 gives the one value Min.
std::optional<std::size_t> DecimalRangeCount(float min, float max, float step, std::size_t limit);

// The values themselves, each the single nearest to its decimal; the last is
// Max itself when the steps reach it. Nothing where DecimalRangeCount gives
// nothing.
std::optional<std::vector<float>> DecimalRangeValues(float min, float max, float step, std::size_t limit);

// What deriving a search range came to.
enum class RangeOutcome {
  Derived,
  Invalid,     // Min > Max, Step < 0, or a bound that is not finite
  TooMany,     // more than `limit` values
  Indistinct,  // two values that round to the same single
};

// The values of a search range. Where Min, Max and Step are short decimals
// (at most three decimals each, as the fields take them) they are those of
// the decimals (DecimalRangeValues). Any other step, such as a third held as
// a single, is walked in double precision from Min and kept while within
// 1.1920929e-7 of Max, each value rounded to a single. A Step of 0 gives Min
// alone. A range whose values a single cannot tell apart is refused: it
// would search the same combination several times under one value.
RangeOutcome DeriveRange(float min, float max, float step, std::size_t limit, std::vector<float>& values);

}  // namespace hv
