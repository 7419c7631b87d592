// The table of what a number takes, by quantity.
#include "varizove/services/field_ranges.h"

namespace mdlGlobal {

namespace {
constexpr double kFar = 1000000;
}

const std::array<QuantityRange, 13> kQuantityRanges{{
    {Quantity::Position, -kFar, kFar, 3},
    {Quantity::Angle, -360, 360, 3},
    // The engine makes no point of a row of 0.
    {Quantity::Count, 1, 1000, 0},
    // The engine refuses points closer than a tenth of a millimetre; the
    // first step three decimals can hold.
    {Quantity::Spacing, 0.001, 1000, 3},
    {Quantity::Size, 0, kFar, 3},
    {Quantity::Offset, 0, 1000, 3},
    {Quantity::Outreach, -100, 100, 3},
    // A luminaire of MF 0 gives no light, and the calculation refuses it.
    {Quantity::MaintenanceFactor, 0.01, 1, 2},
    // Nor does a luminaire without flux; a lumen is the last digit.
    {Quantity::Flux, 0.001, 999999999, 3},
    // The engine draws nothing of scale 0 and refuses it.
    {Quantity::Scale, 0.01, 100, 2},
    {Quantity::Qo, 0, 1, 3},
    // 360 is 0 again: the engine would hold it twice.
    {Quantity::Direction, 0, 359, 0},
    {Quantity::VectorComponent, -1, 1, 2},
}};

const QuantityRange& RangeOf(Quantity quantity) { return kQuantityRanges[static_cast<std::size_t>(quantity)]; }

hv::widgets::NumberRule WrittenRule(Quantity quantity) {
  const QuantityRange& range = RangeOf(quantity);
  return {range.smallest, range.largest, range.decimals, false};
}

hv::widgets::NumberRule ShownRule(Quantity quantity) {
  hv::widgets::NumberRule rule = WrittenRule(quantity);
  rule.mayBeEmpty = true;
  return rule;
}

}  // namespace mdlGlobal
