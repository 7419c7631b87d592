// The values that cross the diagram controls' interfaces: a small stand-in
// for automation variants and arrays, enough for the data exchange of the
// curves and iso-lines, the dispatch of properties and their persistence.
#pragma once

#include <QFont>
#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <variant>
#include <vector>

#include "controls/photometric/picture.h"
#include "base/status.h"

namespace hv::photometric {

using hv::Code;
using hv::Result;
using hv::Status;

// A multi-dimensional array in the automation layout: the first index runs
// fastest, so the components of one point are adjacent in memory.
template <class T>
struct SafeArray {
  std::vector<std::int32_t> extents;
  std::vector<std::int32_t> lowerBounds;
  std::vector<T> data;

  friend bool operator==(const SafeArray&, const SafeArray&) = default;

  static SafeArray Make(std::initializer_list<std::int32_t> dims) {
    SafeArray a;
    a.extents.assign(dims.begin(), dims.end());
    a.lowerBounds.assign(a.extents.size(), 0);
    std::size_t n = 1;
    for (auto e : a.extents) n *= static_cast<std::size_t>(e < 0 ? 0 : e);
    a.data.assign(n, T{});
    return a;
  }
  std::size_t Dimensions() const { return extents.size(); }
  // Element (i, j) of a two-dimensional array, 0-based.
  T& at(std::int32_t i, std::int32_t j) { return data[static_cast<std::size_t>(i + extents[0] * j)]; }
  const T& at(std::int32_t i, std::int32_t j) const {
    return data[static_cast<std::size_t>(i + extents[0] * j)];
  }
};
using FloatArray = SafeArray<float>;
using DoubleArray = SafeArray<double>;

// Builds a (k, n) array of 4-byte floats from points of k components.
template <std::size_t K>
FloatArray MakePointArray(std::span<const std::array<float, K>> points) {
  auto a = FloatArray::Make({static_cast<std::int32_t>(K), static_cast<std::int32_t>(points.size())});
  for (std::size_t j = 0; j < points.size(); ++j)
    for (std::size_t i = 0; i < K; ++i) a.at(static_cast<int>(i), static_cast<int>(j)) = points[j][i];
  return a;
}
inline FloatArray MakePointArray(std::initializer_list<std::array<float, 2>> points) {
  return MakePointArray<2>(std::span<const std::array<float, 2>>(points.begin(), points.size()));
}
inline FloatArray MakePointArray3(std::initializer_list<std::array<float, 3>> points) {
  return MakePointArray<3>(std::span<const std::array<float, 3>>(points.begin(), points.size()));
}

// Type tags; the numbers are those the persisted state writes before a value.
enum class VarType : std::uint16_t {
  Empty = 0,
  I2 = 2,
  I4 = 3,
  R4 = 4,
  R8 = 5,
  Text = 8,
  Object = 9,  // a font or a picture
  Bool = 11,
  UI4 = 19,
  ArrayR4 = 0x2004,
  ArrayR8 = 0x2005,
};

using FontRef = std::shared_ptr<QFont>;
using PictureRef = std::shared_ptr<Picture>;

class Variant {
 public:
  Variant() = default;
  Variant(std::int16_t v) : v_(v) {}  // NOLINT
  Variant(std::int32_t v) : v_(v) {}  // NOLINT
  Variant(std::uint32_t v) : v_(v) {}  // NOLINT
  Variant(float v) : v_(v) {}  // NOLINT
  Variant(double v) : v_(v) {}  // NOLINT
  Variant(bool v) : v_(v) {}  // NOLINT
  Variant(QString v) : v_(std::move(v)) {}  // NOLINT
  Variant(const char* v) : v_(QString::fromUtf8(v)) {}  // NOLINT
  Variant(FloatArray v) : v_(std::move(v)) {}  // NOLINT
  Variant(DoubleArray v) : v_(std::move(v)) {}  // NOLINT
  Variant(FontRef v) : v_(std::move(v)) {}  // NOLINT
  Variant(PictureRef v) : v_(std::move(v)) {}  // NOLINT

  VarType Type() const;
  bool IsEmpty() const { return v_.index() == 0; }

  template <class T>
  const T* get() const { return std::get_if<T>(&v_); }

  // Conversion to another type as the platform's variant conversion does it:
  // numbers round to the nearest integer, halves to even; out of range is
  // DISP_E_OVERFLOW; a pairing that has no conversion is DISP_E_TYPEMISMATCH.
  Result<Variant> ChangeType(VarType to) const;

  // Shortcuts for callers that know the type.
  Result<std::int32_t> ToInt32() const;
  Result<double> ToDouble() const;
  Result<bool> ToBool() const;
  Result<QString> ToText() const;

  friend bool operator==(const Variant& a, const Variant& b);

 private:
  std::variant<std::monostate, std::int16_t, std::int32_t, std::uint32_t, float, double, bool,
               QString, FloatArray, DoubleArray, FontRef, PictureRef>
      v_;
};

// The 4-byte-float array held by `v`, directly; DISP_E_TYPEMISMATCH when `v`
// holds anything else. Used by every data exchange that takes points.
Result<const FloatArray*> FloatArrayOf(const Variant& v);

// Checks a (k, n) float array with n >= 2 and answers n (E_INVALIDARG else).
Result<std::int32_t> CheckPointArray(const FloatArray& a, std::int32_t k);

// "%.*f" of the C library: fixed notation, a negative precision meaning 6.
QString FormatFixed(double value, int decimals);
// "%*.*f": the same, right-justified in at least `width` characters.
QString FormatFixed(double value, int width, int decimals);

}  // namespace hv::photometric
