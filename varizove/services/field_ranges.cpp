// The table of what a number takes, by quantity.
#include "varizove/services/field_ranges.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace mdlGlobal {

namespace {
constexpr double kFar = 1000000;
}

const std::array<QuantityRange, 36> kQuantityRanges{{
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
    // A road surface of Qo 0 would show no luminance at all.
    {Quantity::Qo, 0.001, 1, 3},
    // 360 is 0 again: the engine would hold it twice.
    {Quantity::Direction, 0, 359, 0},
    {Quantity::VectorComponent, -1, 1, 2},
    {Quantity::Luminance, 0, kFar, 3},
    {Quantity::Illuminance, 0, kFar, 3},
    {Quantity::Rho, 0, 1, 2},
    // Each observer is a glare calculation of its own: an array's row stays
    // within what a designer places by hand.
    {Quantity::ObserverCount, 1, 100, 0},
    // A road's lengths, up to what the group dialog's spacings take; widths,
    // the spacing and the height above 0 (a luminaire at height 0 lights
    // nothing of the road).
    {Quantity::RoadLength, 0.01, 1000, 2},
    {Quantity::RoadOffset, -1000, 1000, 2},
    {Quantity::RoadWidth, 0.01, 8000, 2},
    {Quantity::LaneCount, 1, 8, 0},
    {Quantity::PlaneHeight, -10, 10, 3},
    // The intensity check reads and shows tenths, as the classes are stated.
    {Quantity::CheckInclination, -360, 360, 1},
    {Quantity::CheckIntensity, -1000000, 1000000, 1},
    // The road's standards state a luminaire's inclination in tenths.
    {Quantity::RoadInclination, -360, 360, 1},
    // A search's ranges: the bounds its check of a batch applies (the search
    // refuses a spacing under 0.01), in the three decimals a variation list
    // derives its values from; a step spans at most the whole range, and a
    // step of 0 searches one value.
    {Quantity::SearchSpacing, 0.01, 1000, 3},
    {Quantity::SearchLength, 0, 1000, 3},
    {Quantity::SearchOffset, -1000, 1000, 3},
    {Quantity::OffsetStep, 0, 2000, 3},
    {Quantity::AngleStep, 0, 720, 3},
    {Quantity::SelectedCount, 0, 1000000, 0},
    // A uniformity is the least value over the average or the largest: never above 1.
    {Quantity::Uniformity, 0, 1, 3},
    // The road standards require a TI of at most a few tens of percent, in
    // whole percent: a tenth is the finest a requirement needs.
    {Quantity::GlareIncrement, 0, 100, 1},
    // The light beside the road over the light on it: the standards require
    // about a half; the range leaves room for a verge lit more than the road.
    {Quantity::SurroundRatio, 0, 10, 3},
    {Quantity::Tolerance, 0, 100, 0},
    // An array's row may stack its copies (a spacing of 0) as long as the
    // other row spreads them.
    {Quantity::ArraySpacing, 0, 1000, 3},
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

int StoredDecimals(float value, int most) {
  if (!std::isfinite(value) || value == 0.0f) return 0;
  // Seven significant digits are what a single holds; the rest is its noise.
  const double magnitude = std::fabs(static_cast<double>(value));
  const int whole = std::max(1, static_cast<int>(std::floor(std::log10(magnitude))) + 1);
  const int shown = std::clamp(7 - whole, 0, most);
  const QString text = QString::number(static_cast<double>(value), 'f', shown);
  int decimals = shown;
  while (decimals > 0 && text.at(text.size() - (shown - decimals) - 1) == QLatin1Char('0')) --decimals;
  return decimals;
}

const char* StoredPattern(float value, int most) {
  static const char* const kPatterns[] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000"};
  const int decimals = std::clamp(StoredDecimals(value, most), 0, 6);
  return kPatterns[decimals];
}

bool OutsideTypedRange(Quantity quantity, double value) {
  const QuantityRange& range = RangeOf(quantity);
  if (!(value >= range.smallest && value <= range.largest)) return true;
  const double scaled = value * std::pow(10.0, range.decimals);
  return std::fabs(scaled - std::round(scaled)) > 1e-6 * std::max(1.0, std::fabs(scaled));
}

}  // namespace mdlGlobal
