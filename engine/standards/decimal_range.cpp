#include "engine/standards/decimal_range.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace hv {

namespace {

// A whole number of any size, in base 10^9 (least significant limb first).
// A single's decimal has at most nine digits but exponents from -45 to 38,
// so the three numbers of a range at one scale may need some 280 bits.
class Whole {
 public:
  static constexpr std::uint32_t kBase = 1000000000;

  Whole() = default;
  // digits x 10^shift
  Whole(std::uint64_t digits, int shift) {
    while (digits > 0) {
      limbs_.push_back(static_cast<std::uint32_t>(digits % kBase));
      digits /= kBase;
    }
    for (; shift >= 9; shift -= 9) limbs_.insert(limbs_.begin(), 0);
    std::uint32_t factor = 1;
    for (; shift > 0; --shift) factor *= 10;
    *this = Times(factor);
  }

  bool Zero() const { return limbs_.empty(); }

  Whole Times(std::uint32_t factor) const {
    Whole out;
    std::uint64_t carry = 0;
    for (std::uint32_t limb : limbs_) {
      carry += static_cast<std::uint64_t>(limb) * factor;
      out.limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
      carry /= kBase;
    }
    for (; carry > 0; carry /= kBase) out.limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
    out.Trim();
    return out;
  }

  friend Whole operator+(const Whole& a, const Whole& b) {
    Whole out;
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < std::max(a.limbs_.size(), b.limbs_.size()) || carry; ++i) {
      std::uint32_t sum = carry + a.Limb(i) + b.Limb(i);
      carry = sum >= kBase ? 1 : 0;
      out.limbs_.push_back(sum - carry * kBase);
    }
    out.Trim();
    return out;
  }

  // a - b for a >= b.
  friend Whole operator-(const Whole& a, const Whole& b) {
    Whole out;
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      const std::uint32_t take = b.Limb(i) + borrow;
      borrow = a.limbs_[i] < take ? 1 : 0;
      out.limbs_.push_back(a.limbs_[i] + borrow * kBase - take);
    }
    out.Trim();
    return out;
  }

  friend int Compare(const Whole& a, const Whole& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }

  std::string Digits() const {
    if (limbs_.empty()) return "0";
    std::string out = std::to_string(limbs_.back());
    for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
      const std::string limb = std::to_string(limbs_[i]);
      out.append(9 - limb.size(), '0').append(limb);
    }
    return out;
  }

 private:
  std::uint32_t Limb(std::size_t i) const { return i < limbs_.size() ? limbs_[i] : 0; }
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// A signed number of the range at the range's scale.
struct Scaled {
  bool negative = false;
  Whole size;
};

// The single's shortest decimal: digits x 10^exponent.
struct Shortest {
  bool negative = false;
  std::uint64_t digits = 0;
  int exponent = 0;
};

std::optional<Shortest> ShortestOf(float value) {
  if (!std::isfinite(value)) return std::nullopt;
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  if (written.ec != std::errc()) return std::nullopt;
  // "-d.ddde+XX": the digits around the point, then the exponent of the first.
  Shortest out;
  const char* p = text;
  if (*p == '-') {
    out.negative = true;
    ++p;
  }
  int fraction = 0;
  bool point = false;
  for (; p < written.ptr && *p != 'e'; ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    out.digits = out.digits * 10 + static_cast<std::uint64_t>(*p - '0');
    if (point) ++fraction;
  }
  int exponent = 0;
  if (p < written.ptr) {
    ++p;
    if (*p == '+') ++p;
    if (std::from_chars(p, written.ptr, exponent).ec != std::errc()) return std::nullopt;
  }
  out.exponent = exponent - fraction;
  if (out.digits == 0) out.negative = false;
  return out;
}

// Min, Max and Step as whole numbers of 10^scale.
struct ScaledRange {
  Scaled min, max;
  Whole step;
  int scale = 0;
};

std::optional<ScaledRange> ScaleRange(float min, float max, float step) {
  const auto a = ShortestOf(min), b = ShortestOf(max), c = ShortestOf(step);
  if (!a || !b || !c) return std::nullopt;
  ScaledRange out;
  out.scale = std::min({a->exponent, b->exponent, c->exponent});
  out.min = {a->negative, Whole(a->digits, a->exponent - out.scale)};
  out.max = {b->negative, Whole(b->digits, b->exponent - out.scale)};
  out.step = Whole(c->digits, c->exponent - out.scale);
  return out;
}

// Max - Min, which is never negative once Min <= Max.
Whole Width(const Scaled& min, const Scaled& max) {
  if (!min.negative) return max.size - min.size;
  if (!max.negative) return max.size + min.size;
  return min.size - max.size;
}

Scaled Plus(const Scaled& a, const Whole& b) {
  if (!a.negative) return {false, a.size + b};
  if (Compare(a.size, b) > 0) return {true, a.size - b};
  return {false, b - a.size};
}

float SingleOf(const Scaled& value, int scale) {
  const std::string text =
      (value.negative ? "-" : "") + value.size.Digits() + "e" + std::to_string(scale);
  float out = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), out);
  // A decimal between the singles of the range is within the singles' range;
  // one the single's reading refuses is rounded from the double it reads as,
  // without the C library (whose locale may want a comma).
  if (read.ec != std::errc()) {
    double wide = 0;
    std::from_chars(text.data(), text.data() + text.size(), wide);
    out = static_cast<float>(wide);
  }
  return out;
}

}  // namespace

std::optional<std::size_t> DecimalRangeCount(float min, float max, float step, std::size_t limit) {
  if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(step)) return std::nullopt;
  if (min > max || step < 0) return std::nullopt;
  if (step == 0 || min == max) return limit >= 1 ? std::optional<std::size_t>(1) : std::nullopt;
  const auto range = ScaleRange(min, max, step);
  if (!range) return std::nullopt;
  const Whole width = Width(range->min, range->max);
  // The largest k with k x Step <= Max - Min; a range of more than `limit`
  // values is refused, so k is sought below `limit` only.
  const auto fits = [&](std::size_t k) { return Compare(range->step.Times(static_cast<std::uint32_t>(k)), width) <= 0; };
  if (limit == 0 || fits(limit)) return std::nullopt;
  std::size_t low = 0, high = limit;  // fits(low), !fits(high)
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    (fits(middle) ? low : high) = middle;
  }
  return low + 1;
}

std::optional<std::vector<float>> DecimalRangeValues(float min, float max, float step, std::size_t limit) {
  const auto count = DecimalRangeCount(min, max, step, limit);
  if (!count) return std::nullopt;
  std::vector<float> values;
  values.reserve(*count);
  values.push_back(min);
  if (*count == 1) return values;
  const auto range = ScaleRange(min, max, step);
  Scaled value = range->min;
  for (std::size_t k = 1; k < *count; ++k) {
    value = Plus(value, range->step);
    values.push_back(SingleOf(value, range->scale));
  }
  return values;
}

namespace {

// A single whose shortest decimal has at most three decimals (32.01f, 0.5f,
// 1e6f), as opposed to 0.33333334f or 1e-5f.
bool ShortDecimal(float value) {
  const auto shortest = ShortestOf(value);
  return shortest && shortest->exponent >= -3;
}

}  // namespace

RangeOutcome DeriveRange(float min, float max, float step, std::size_t limit, std::vector<float>& values) {
  values.clear();
  if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(step) || min > max || step < 0)
    return RangeOutcome::Invalid;
  if (ShortDecimal(min) && ShortDecimal(max) && ShortDecimal(step)) {
    auto derived = DecimalRangeValues(min, max, step, limit);
    if (!derived) return RangeOutcome::TooMany;
    values = std::move(*derived);
  } else if (step == 0) {
    values.push_back(min);
  } else {
    // The step and the bounds as held: each value k x Step + Min in double
    // precision, the top kept within the change tolerance of Max.
    constexpr double kTolerance = 1.1920929e-7;
    const double top = static_cast<double>(max) + kTolerance;
    for (std::size_t k = 0;; ++k) {
      const double x = static_cast<double>(k) * static_cast<double>(step) + static_cast<double>(min);
      if (x > top) break;
      if (values.size() == limit) {
        values.clear();
        return RangeOutcome::TooMany;
      }
      values.push_back(static_cast<float>(x));
    }
  }
  for (std::size_t i = 1; i < values.size(); ++i)
    if (!(values[i - 1] < values[i])) {
      values.clear();
      return RangeOutcome::Indistinct;
    }
  return RangeOutcome::Derived;
}

}  // namespace hv
