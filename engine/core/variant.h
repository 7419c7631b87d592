// An automation value as the engine's events and value lists carry it: empty,
// null, a Boolean, a 32-bit integer, a single or double real, a text, or an
// array of single reals. Conversions follow the automation rules the clients
// expect (integers round half to even, failures give the conversion codes).
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "base/status.h"
#include "engine/core/types.h"

namespace hv {

// An array of single reals with one or more dimensions, each counted from 0;
// element (i, k) of a two-dimensional array sits at i + k * count0 (the first
// index runs fastest).
struct FloatArray {
  std::vector<std::int32_t> counts;
  std::vector<float> values;

  static FloatArray OneDimension(std::vector<float> v) {
    FloatArray a;
    a.counts = {static_cast<std::int32_t>(v.size())};
    a.values = std::move(v);
    return a;
  }
  static FloatArray TwoDimensions(std::int32_t count0, std::int32_t count1) {
    FloatArray a;
    a.counts = {count0, count1};
    a.values.assign(static_cast<std::size_t>(count0) * static_cast<std::size_t>(count1), 0.0f);
    return a;
  }
  float& at(std::int32_t i, std::int32_t k) {
    return values[static_cast<std::size_t>(i) + static_cast<std::size_t>(k) * static_cast<std::size_t>(counts[0])];
  }
  float at(std::int32_t i, std::int32_t k) const {
    return values[static_cast<std::size_t>(i) + static_cast<std::size_t>(k) * static_cast<std::size_t>(counts[0])];
  }
  friend bool operator==(const FloatArray&, const FloatArray&) = default;
};

class Variant {
 public:
  struct Empty {
    friend bool operator==(Empty, Empty) { return true; }
  };
  struct Null {
    friend bool operator==(Null, Null) { return true; }
  };
  using Value = std::variant<Empty, Null, bool, std::int32_t, float, double, Text, FloatArray>;

  Variant() = default;
  Variant(bool v) : v_(v) {}            // NOLINT
  Variant(std::int32_t v) : v_(v) {}    // NOLINT
  Variant(float v) : v_(v) {}           // NOLINT
  Variant(double v) : v_(v) {}          // NOLINT
  Variant(Text v) : v_(std::move(v)) {}  // NOLINT
  Variant(const char16_t* v) : v_(Text(v)) {}  // NOLINT
  Variant(FloatArray v) : v_(std::move(v)) {}  // NOLINT
  static Variant MakeNull() {
    Variant n;
    n.v_ = Null{};
    return n;
  }

  bool IsEmpty() const { return std::holds_alternative<Empty>(v_); }
  bool IsNull() const { return std::holds_alternative<Null>(v_); }
  template <class T>
  bool Holds() const { return std::holds_alternative<T>(v_); }
  template <class T>
  const T& Get() const { return std::get<T>(v_); }
  const Value& value() const { return v_; }

  // Conversions: DISP_E_TYPEMISMATCH when the value has no such reading,
  // DISP_E_OVERFLOW when it does not fit.
  Result<std::int32_t> ToInt32() const;
  Result<float> ToFloat() const;
  Result<double> ToDouble() const;
  Result<bool> ToBool() const;
  Result<Text> ToText() const;  // an empty value gives the empty text
  // A one-dimensional array of single reals, as it stands.
  Result<std::vector<float>> ToFloatVector() const;

  friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

 private:
  Value v_;
};

}  // namespace hv
