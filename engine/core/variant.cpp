/*
 * Converts a Variant to the type a caller asks for. Numeric and Boolean conversions without a
 * direct case go through AsNumber, which widens the held value to a double; ToFloat and ToInt32
 * then check that it fits their target. Held texts are parsed by NumberFromText on that path, and
 * failures travel back as the Result's code.
 */
#include "engine/core/variant.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/numbers.h"
#include "base/text.h"

namespace hv {
namespace {

// The number a text holds: blanks around it allowed, nothing else.
Result<double> NumberFromText(const Text& t) {
  if (!t) return Code::DISP_E_TYPEMISMATCH;
  const std::string s = Utf16ToUtf8(*t);
  std::size_t used = 0;
  const double v = ParseDouble(s, &used);
  if (used == 0) return Code::DISP_E_TYPEMISMATCH;
  // The number stopped at used, so "12 " passes and "12x" is a type mismatch.
  for (std::size_t i = used; i < s.size(); ++i)
    if (s[i] != ' ' && s[i] != '\t') return Code::DISP_E_TYPEMISMATCH;
  if (!std::isfinite(v)) return Code::DISP_E_OVERFLOW;
  return v;
}

Result<double> AsNumber(const Variant::Value& v) {
  if (std::holds_alternative<Variant::Empty>(v)) return 0.0;
  // TRUE counts as -1, the automation value, so ToInt32 of true gives -1, not 1.
  if (auto* b = std::get_if<bool>(&v)) return *b ? -1.0 : 0.0;
  if (auto* i = std::get_if<std::int32_t>(&v)) return static_cast<double>(*i);
  if (auto* f = std::get_if<float>(&v)) return static_cast<double>(*f);
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* t = std::get_if<Text>(&v)) return NumberFromText(*t);
  return Code::DISP_E_TYPEMISMATCH;  // null and arrays
}

}  // namespace

Result<double> Variant::ToDouble() const { return AsNumber(v_); }

Result<float> Variant::ToFloat() const {
  // A held float returns before the range check, so an infinity in it comes back as it is.
  if (auto* f = std::get_if<float>(&v_)) return *f;
  HV_ASSIGN(double d, AsNumber(v_));
  if (std::fabs(d) > std::numeric_limits<float>::max()) return Code::DISP_E_OVERFLOW;
  return static_cast<float>(d);
}

Result<std::int32_t> Variant::ToInt32() const {
  if (auto* i = std::get_if<std::int32_t>(&v_)) return *i;
  HV_ASSIGN(double d, AsNumber(v_));
  const double r = std::nearbyint(d);  // half to even, the default rounding mode
  // Tested after rounding, so 2147483647.4 still fits; the negated form also refuses a NaN, which
  // fails every comparison.
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return Code::DISP_E_OVERFLOW;
  return static_cast<std::int32_t>(r);
}

Result<bool> Variant::ToBool() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  if (auto* t = std::get_if<Text>(&v_)) {
    // Only these spellings match as words; other text must read as a number, so "0" gives false
    // and "2" gives true.
    if (t && (*t == u"True" || *t == u"true" || *t == u"TRUE")) return true;
    if (t && (*t == u"False" || *t == u"false" || *t == u"FALSE")) return false;
  }
  HV_ASSIGN(double d, AsNumber(v_));
  return d != 0.0;
}

Result<Text> Variant::ToText() const {
  if (std::holds_alternative<Empty>(v_)) return Text(std::u16string());
  // An absent text reads as the empty text here, whereas NumberFromText refuses it.
  if (auto* t = std::get_if<Text>(&v_)) return Text(t->value_or(std::u16string()));
  if (auto* b = std::get_if<bool>(&v_)) return Text(*b ? u"-1" : u"0");
  if (auto* i = std::get_if<std::int32_t>(&v_)) return Text(Utf8ToUtf16(FormatInt(*i)));
  // Reals as the shortest text of their precision (7 and 15 significant digits).
  if (auto* f = std::get_if<float>(&v_)) return Text(Utf8ToUtf16(FormatGeneral(*f, 7)));
  if (auto* d = std::get_if<double>(&v_)) return Text(Utf8ToUtf16(FormatGeneral(*d, 15)));
  return Code::DISP_E_TYPEMISMATCH;
}

Result<std::vector<float>> Variant::ToFloatVector() const {
  auto* a = std::get_if<FloatArray>(&v_);
  if (!a) return Code::DISP_E_TYPEMISMATCH;
  if (a->counts.size() != 1) return Code::E_INVALIDARG;
  return a->values;
}

}  // namespace hv
