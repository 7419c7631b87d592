#include "controls/photometric/variant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <limits>

namespace hv::photometric {

VarType Variant::Type() const {
  switch (v_.index()) {
    case 0: return VarType::Empty;
    case 1: return VarType::I2;
    case 2: return VarType::I4;
    case 3: return VarType::UI4;
    case 4: return VarType::R4;
    case 5: return VarType::R8;
    case 6: return VarType::Bool;
    case 7: return VarType::Text;
    case 8: return VarType::ArrayR4;
    case 9: return VarType::ArrayR8;
    default: return VarType::Object;
  }
}

namespace {

// The value as a real number, when it is a scalar that has one.
Result<double> NumberOf(const Variant& v) {
  switch (v.Type()) {
    case VarType::Empty: return 0.0;
    case VarType::I2: return double(*v.get<std::int16_t>());
    case VarType::I4: return double(*v.get<std::int32_t>());
    case VarType::UI4: return double(*v.get<std::uint32_t>());
    case VarType::R4: return double(*v.get<float>());
    case VarType::R8: return *v.get<double>();
    case VarType::Bool: return *v.get<bool>() ? -1.0 : 0.0;
    case VarType::Text: {
      bool ok = false;
      double d = v.get<QString>()->trimmed().toDouble(&ok);
      if (!ok) return Code::DISP_E_TYPEMISMATCH;
      return d;
    }
    default: return Code::DISP_E_TYPEMISMATCH;
  }
}

// Nearest integer, halves to even, with the range of the target checked.
Result<long long> RoundChecked(double d, double lo, double hi) {
  if (std::isnan(d)) return Code::DISP_E_OVERFLOW;
  double r = std::nearbyint(d);  // default rounding mode: halves go to even
  if (r < lo || r > hi) return Code::DISP_E_OVERFLOW;
  return static_cast<long long>(r);
}

}  // namespace

Result<Variant> Variant::ChangeType(VarType to) const {
  const VarType from = Type();
  if (from == to) return *this;
  if (from == VarType::Object || from == VarType::ArrayR4 || from == VarType::ArrayR8 ||
      to == VarType::Object || to == VarType::ArrayR4 || to == VarType::ArrayR8) {
    if (from == VarType::Empty && to == VarType::Object) return Variant(FontRef());
    return Code::DISP_E_TYPEMISMATCH;
  }
  if (to == VarType::Empty) return Variant();
  if (to == VarType::Text) {
    switch (from) {
      case VarType::Empty: return Variant(QString(""));
      case VarType::Bool: return Variant(QString(*get<bool>() ? "True" : "False"));
      case VarType::R4: return Variant(QString::number(double(*get<float>()), 'g', 7));
      case VarType::R8: return Variant(QString::number(*get<double>(), 'g', 15));
      default: {
        HV_ASSIGN(double d, NumberOf(*this));
        return Variant(QString::number(static_cast<long long>(d)));
      }
    }
  }
  if (from == VarType::Text && to == VarType::Bool) {
    auto t = get<QString>()->trimmed();
    if (t.compare("True", Qt::CaseInsensitive) == 0) return Variant(true);
    if (t.compare("False", Qt::CaseInsensitive) == 0) return Variant(false);
  }
  HV_ASSIGN(double d, NumberOf(*this));
  switch (to) {
    case VarType::Bool: return Variant(d != 0.0);
    case VarType::R8: return Variant(d);
    case VarType::R4:
      if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()))
        return Code::DISP_E_OVERFLOW;
      return Variant(static_cast<float>(d));
    case VarType::I2: {
      HV_ASSIGN(long long r, RoundChecked(d, -32768.0, 32767.0));
      return Variant(static_cast<std::int16_t>(r));
    }
    case VarType::I4: {
      HV_ASSIGN(long long r, RoundChecked(d, -2147483648.0, 2147483647.0));
      return Variant(static_cast<std::int32_t>(r));
    }
    case VarType::UI4: {
      HV_ASSIGN(long long r, RoundChecked(d, 0.0, 4294967295.0));
      return Variant(static_cast<std::uint32_t>(r));
    }
    default: return Code::DISP_E_TYPEMISMATCH;
  }
}

Result<std::int32_t> Variant::ToInt32() const {
  HV_ASSIGN(Variant v, ChangeType(VarType::I4));
  return *v.get<std::int32_t>();
}

Result<double> Variant::ToDouble() const {
  HV_ASSIGN(Variant v, ChangeType(VarType::R8));
  return *v.get<double>();
}

Result<bool> Variant::ToBool() const {
  HV_ASSIGN(Variant v, ChangeType(VarType::Bool));
  return *v.get<bool>();
}

Result<QString> Variant::ToText() const {
  HV_ASSIGN(Variant v, ChangeType(VarType::Text));
  return *v.get<QString>();
}

bool operator==(const Variant& a, const Variant& b) {
  if (a.v_.index() != b.v_.index()) return false;
  if (auto x = a.get<QString>()) {
    const QString& y = *b.get<QString>();
    return x->isNull() == y.isNull() && *x == y;
  }
  return a.v_ == b.v_;
}

Result<const FloatArray*> FloatArrayOf(const Variant& v) {
  if (auto a = v.get<FloatArray>()) return a;
  return Code::DISP_E_TYPEMISMATCH;
}

Result<std::int32_t> CheckPointArray(const FloatArray& a, std::int32_t k) {
  if (a.Dimensions() != 2 || a.extents[0] != k || a.extents[1] < 2) return Code::E_INVALIDARG;
  // A hand-made array must hold what its extents promise.
  if (a.data.size() != static_cast<std::size_t>(k) * static_cast<std::size_t>(a.extents[1]))
    return Code::E_INVALIDARG;
  return a.extents[1];
}

QString FormatFixed(double value, int decimals) {
  if (decimals < 0) decimals = 6;
  // Beyond this no digit carries information; a wild precision put by a
  // host must not make the drawing allocate without bound.
  decimals = std::min(decimals, 100);
  // Exact decimal rounding as the C library does it (ties to even on the
  // exact binary value), whatever the user's locale.
  std::string buffer(static_cast<std::size_t>(decimals) + 330, '\0');
  auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                         std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return QString::number(value, 'f', decimals);
  return QString::fromLatin1(buffer.data(), r.ptr - buffer.data());
}

QString FormatFixed(double value, int width, int decimals) {
  return FormatFixed(value, decimals).rightJustified(width, QLatin1Char(' '));
}

}  // namespace hv::photometric
