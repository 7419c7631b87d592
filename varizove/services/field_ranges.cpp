// The table of what a number takes, by quantity.
#include "varizove/services/field_ranges.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/core/angles.h"
#include "engine/core/setting.h"
#include "engine/core/types.h"
#include "varizove/services/app_state.h"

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
    // 360 is 0 again: the engine would hold it twice. Four decimals keep the
    // directions a designer types between whole degrees (22.5, 33.3333),
    // each apart from its neighbour in the engine's single radians up to
    // the last ten-thousandth below 360.
    {Quantity::Direction, 0, 359.9999, 4},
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
    // A uniformity in percent, as the classes, the constraint files and the
    // solutions hold it: the least value over the average or the largest,
    // never above 100 %. Thousandths keep a requirement a file or an earlier
    // version stored with decimals.
    {Quantity::Uniformity, 0, 100, 3},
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
  // A direction reads as it was typed, as in the list beside its field.
  return {range.smallest, range.largest, range.decimals, false, quantity == Quantity::Direction};
}

hv::widgets::NumberRule ShownRule(Quantity quantity) {
  hv::widgets::NumberRule rule = WrittenRule(quantity);
  rule.mayBeEmpty = true;
  return rule;
}

namespace {

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// `degrees` with `decimals` decimals, trailing zeros and a lone point dropped.
QString Trimmed(double degrees, int decimals) {
  QString text = QString::number(degrees, 'f', decimals);
  if (decimals > 0) {
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  }
  return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

}  // namespace

std::optional<float> DirectionRadians(double degrees) {
  if (!std::isfinite(degrees)) return std::nullopt;
  // As the engine converts a direction it is given in degrees: a single times a single.
  return static_cast<float>(degrees) * hv::kDegreesToRadians;
}

std::optional<float> DirectionRadians(const QString& text, const QString& decimal) {
  const auto value = hv::widgets::ReadNumber(text.trimmed(), decimal);
  if (!value || !*value) return std::nullopt;
  return DirectionRadians(**value);
}

QString DirectionText(float radians, const QString& decimal) {
  const double degrees = static_cast<double>(radians) * (180.0 / std::numbers::pi);
  // Past the field's decimals, as many more as a single's nine significant
  // digits may need to come back to the bit.
  constexpr int kMost = 9;
  QString text;
  for (int decimals = 0; decimals <= kMost; ++decimals) {
    text = Trimmed(degrees, decimals);
    const auto back = DirectionRadians(text);
    if (back && SameBits(*back, radians)) break;
  }
  return text.replace(QLatin1Char('.'), decimal);
}

bool DirectionTypable(const QString& text, const QString& decimal) {
  return hv::widgets::AcceptedInput(text.trimmed(), WrittenRule(Quantity::Direction), decimal).has_value();
}

QStringList DirectionEntries(const QString& text) {
  QStringList pieces = text.split(QLatin1Char(';'));
  for (QString& piece : pieces) piece = piece.trimmed();
  if (pieces.last().isEmpty()) pieces.removeLast();
  return pieces;
}

QString DirectionsRefusal(const QStringList& entries, const QStringList& stored, const QString& decimal) {
  const auto said = [](std::int32_t id, const char* english) {
    return UIText(id, QString::fromUtf8(english));
  };
  // The directions dialog's field takes the same: the one range, its decimals.
  const QuantityRange& range = RangeOf(Quantity::Direction);
  const auto bound = [&decimal](double value) { return QString::number(value, 'g', 15).replace(QLatin1Char('.'), decimal); };
  const QString smallest = bound(range.smallest), largest = bound(range.largest);
  const QString takes =
      QLatin1Char(' ') +
      said(9582, "Type angles from %1 to %2 degrees with at most %3 decimals, each once, separated by \u201C;\u201D.")
          .arg(smallest, largest)
          .arg(range.decimals);
  std::vector<float> seen;
  const auto repeated = [&seen](float radians) {
    return std::any_of(seen.begin(), seen.end(), [radians](float held) { return !hv::RealChanged(held, radians); });
  };
  QStringList unused = stored;
  for (const QString& raw : entries) {
    const QString entry = raw.trimmed();
    if (unused.removeOne(entry)) {
      // A stored direction still counts for a repeat of it typed.
      if (const auto radians = DirectionRadians(entry, decimal)) seen.push_back(*radians);
      continue;
    }
    if (entry.isEmpty()) return said(9103, "An entry before a \u201C;\u201D is empty.") + takes;
    const auto read = hv::widgets::ReadNumber(entry, decimal);
    if (!read || !*read || !std::isfinite(**read))
      return said(9100, "\u201C%1\u201D is not an angle.").arg(entry) + takes;
    const double degrees = **read;
    if (!(degrees >= range.smallest && degrees <= range.largest))
      return said(9581, "\u201C%1\u201D is outside %2 to %3.").arg(entry, smallest, largest) + takes;
    if (!DirectionTypable(entry, decimal))
      return said(9580, "\u201C%1\u201D has more than %2 decimals.").arg(entry).arg(range.decimals) + takes;
    const float radians = *DirectionRadians(degrees);
    if (repeated(radians))
      return said(9102, "\u201C%1\u201D gives the angle %2 a second time.")
                 .arg(entry, DirectionText(radians, decimal)) +
             takes;
    seen.push_back(radians);
  }
  return QString();
}

RadiansWhileWriting::RadiansWhileWriting() : before_(hv::EngineSetting().AngleUnit()) {
  (void)hv::EngineSetting().AngleUnit(hv::hvRadians);
}
RadiansWhileWriting::~RadiansWhileWriting() {
  (void)hv::EngineSetting().AngleUnit(static_cast<hv::hvAngleUnit>(before_));
}

}  // namespace mdlGlobal
