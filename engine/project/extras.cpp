#include "engine/project/extras.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <string>

#include "engine/geometry/orientation.h"
#include "engine/geometry/point3d.h"
#include "engine/project/boundary.h"
#include "engine/project/mask.h"
#include "engine/project/obstruct.h"

namespace hv {
namespace {

// The most values a list holds: a larger count is refused as an allocation
// that cannot be made, before anything is allocated.
constexpr std::int32_t kMaxValues = 1 << 20;
constexpr std::uint8_t kMaxDecimalScale = 28;

template <class T>
std::shared_ptr<Object> Make() {
  return T::Create();
}

std::vector<PersistentClass>& Registry() {
  // The engine's own persistent classes. The identifiers are stored in project
  // files: never change one.
  static std::vector<PersistentClass> classes = {
      {{0x8B9E129A, 0x0A0C, 0x423E, {0xA7, 0xCE, 0x24, 0x11, 0x83, 0x0A, 0x26, 0xE3}},
       "HVCompute.Point3D", &Make<Point3D>},
      {{0x1336BCF9, 0x9D95, 0x4227, {0xA3, 0x2E, 0xD5, 0x1A, 0x2E, 0x3D, 0x7D, 0x3F}},
       "HVCompute.Orientation", &Make<Orientation>},
      {{0x86DC09C7, 0x9D14, 0x4A44, {0x85, 0xDA, 0x1E, 0xB7, 0xC7, 0x8E, 0x71, 0x51}},
       "HVCompute.Boundary", &Make<Boundary>},
      {{0x62294C2B, 0xC1E8, 0x4A7E, {0x9E, 0x0C, 0xBA, 0xF9, 0xED, 0x68, 0xEC, 0x25}},
       "HVCompute.Mask", &Make<Mask>},
      {{0x4F543161, 0x3B21, 0x454E, {0xA1, 0x09, 0x8B, 0x51, 0x70, 0xF0, 0xE9, 0x14}},
       "HVCompute.Obstruct", &Make<Obstruct>},
  };
  return classes;
}

// Width of the fixed-size data of a type; 0 for texts, objects and the types
// that are stored through their text form.
std::size_t FixedWidth(ValueType type) {
  switch (type) {
    case ValueType::I1:
    case ValueType::UI1:
      return 1;
    case ValueType::I2:
    case ValueType::Bool:
    case ValueType::UI2:
      return 2;
    case ValueType::I4:
    case ValueType::R4:
    case ValueType::Error:
    case ValueType::UI4:
    case ValueType::Int:
    case ValueType::UInt:
      return 4;
    case ValueType::R8:
    case ValueType::Currency:
    case ValueType::Date:
      return 8;
    default:
      return 0;
  }
}

bool IsObjectType(ValueType type) {
  return type == ValueType::Dispatch || type == ValueType::Unknown;
}

std::u16string Ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// --- 96-bit decimal mantissas, as three 32-bit limbs (lowest first) ----------

struct Limbs {
  std::uint32_t v[3] = {0, 0, 0};
  bool Zero() const { return v[0] == 0 && v[1] == 0 && v[2] == 0; }
  // Divides by 10 and answers the remainder.
  std::uint32_t DivideBy10() {
    std::uint64_t rest = 0;
    for (int i = 2; i >= 0; --i) {
      const std::uint64_t part = (rest << 32) | v[i];
      v[i] = static_cast<std::uint32_t>(part / 10);
      rest = part % 10;
    }
    return static_cast<std::uint32_t>(rest);
  }
  // this = this * 10 + digit; false on overflow of the 96 bits.
  bool Push(std::uint32_t digit) {
    std::uint64_t carry = digit;
    for (auto& limb : v) {
      const std::uint64_t part = static_cast<std::uint64_t>(limb) * 10 + carry;
      limb = static_cast<std::uint32_t>(part);
      carry = part >> 32;
    }
    return carry == 0;
  }
};

Limbs ToLimbs(const DecimalValue& d) {
  Limbs m;
  m.v[0] = static_cast<std::uint32_t>(d.lo);
  m.v[1] = static_cast<std::uint32_t>(d.lo >> 32);
  m.v[2] = d.hi;
  return m;
}

std::u16string DecimalText(const DecimalValue& d) {
  Limbs m = ToLimbs(d);
  const bool zero = m.Zero();
  std::string digits;  // lowest digit first
  while (!m.Zero()) digits.push_back(static_cast<char>('0' + m.DivideBy10()));
  // At least one digit before the point.
  while (digits.size() < static_cast<std::size_t>(d.scale) + 1) digits.push_back('0');
  std::u16string text;
  if (d.negative && !zero) text.push_back(u'-');
  for (std::size_t i = digits.size(); i-- > 0;) {
    text.push_back(static_cast<char16_t>(digits[i]));
    if (i == d.scale && i > 0) text.push_back(u'.');
  }
  return text;
}

bool Blank(char16_t c) { return c == u' ' || c == u'\t'; }

// A decimal number with blanks around it, nothing else.
Result<DecimalValue> ParseDecimal(std::u16string_view s) {
  std::size_t i = 0;
  while (i < s.size() && Blank(s[i])) ++i;
  DecimalValue d;
  if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) d.negative = s[i++] == u'-';
  Limbs m;
  bool anyDigit = false, point = false;
  unsigned scale = 0;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c == u'.' && !point) {
      point = true;
    } else if (c >= u'0' && c <= u'9') {
      anyDigit = true;
      if (!m.Push(static_cast<std::uint32_t>(c - u'0'))) return Code::DISP_E_OVERFLOW;
      if (point && ++scale > kMaxDecimalScale) return Code::DISP_E_OVERFLOW;
    } else {
      break;
    }
  }
  while (i < s.size() && Blank(s[i])) ++i;
  if (!anyDigit || i != s.size()) return Code::DISP_E_TYPEMISMATCH;
  d.lo = m.v[0] | (static_cast<std::uint64_t>(m.v[1]) << 32);
  d.hi = m.v[2];
  d.scale = static_cast<std::uint8_t>(scale);
  if (d.lo == 0 && d.hi == 0) d.negative = false;
  return d;
}

// A whole number for the 64-bit types.
Result<DecimalValue> ParseWhole(const Text& text) {
  if (!text) return Code::DISP_E_TYPEMISMATCH;
  HV_ASSIGN(DecimalValue d, ParseDecimal(*text));
  if (d.scale != 0) return Code::DISP_E_TYPEMISMATCH;
  if (d.hi != 0) return Code::DISP_E_OVERFLOW;
  return d;
}

template <class Int>
std::u16string IntegerText(Int v) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return Ascii(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

// The text form of a value stored through it.
Result<Text> TextForm(const ExtraValue& v) {
  switch (v.Type()) {
    case ValueType::String:
      return v.AsText();
    case ValueType::Empty:
      return Text(std::u16string());
    case ValueType::I8:
      return Text(IntegerText(v.AsInteger()));
    case ValueType::UI8:
      return Text(IntegerText(v.AsUnsigned()));
    case ValueType::Decimal:
      return Text(DecimalText(v.AsDecimal()));
    default:
      return Code::DISP_E_TYPEMISMATCH;  // null and anything without a text form
  }
}

// A value of the stored type from its text form.
Result<ExtraValue> FromTextForm(ValueType type, const Text& text) {
  switch (type) {
    case ValueType::String:
      return ExtraValue::String(text);
    case ValueType::Empty:
      return ExtraValue();
    case ValueType::I8: {
      HV_ASSIGN(DecimalValue d, ParseWhole(text));
      const std::uint64_t limit = d.negative ? (std::uint64_t{1} << 63) : (std::uint64_t{1} << 63) - 1;
      if (d.lo > limit) return Code::DISP_E_OVERFLOW;
      const auto magnitude = d.lo;
      return ExtraValue::I8(d.negative ? static_cast<std::int64_t>(~magnitude + 1)
                                       : static_cast<std::int64_t>(magnitude));
    }
    case ValueType::UI8: {
      HV_ASSIGN(DecimalValue d, ParseWhole(text));
      if (d.negative) return Code::DISP_E_OVERFLOW;
      return ExtraValue::UI8(d.lo);
    }
    case ValueType::Decimal: {
      if (!text) return Code::DISP_E_TYPEMISMATCH;
      HV_ASSIGN(DecimalValue d, ParseDecimal(*text));
      return ExtraValue::Decimal(d);
    }
    default:
      return Code::DISP_E_TYPEMISMATCH;
  }
}

Status WriteUInt16(OutStream& out, std::uint16_t v) { return WriteBytes(out, &v, sizeof v); }

Status WriteClassID(OutStream& out, const ClassID& id) {
  HV_TRY(WriteInt32(out, static_cast<std::int32_t>(id.Data1)));
  HV_TRY(WriteUInt16(out, id.Data2));
  HV_TRY(WriteUInt16(out, id.Data3));
  return WriteBytes(out, id.Data4.data(), id.Data4.size());
}

Status ReadClassID(InStream& in, ClassID& id) {
  std::int32_t data1 = 0;
  HV_TRY(ReadInt32(in, data1));
  id.Data1 = static_cast<std::uint32_t>(data1);
  HV_TRY(ReadBytes(in, &id.Data2, sizeof id.Data2));
  HV_TRY(ReadBytes(in, &id.Data3, sizeof id.Data3));
  return ReadBytes(in, id.Data4.data(), id.Data4.size());
}

}  // namespace

// --- Values -------------------------------------------------------------------

namespace {
template <class T>
std::uint64_t Bits(T v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof v);
  return bits;
}
}  // namespace

ExtraValue ExtraValue::Null() { return ExtraValue(ValueType::Null, 0); }
ExtraValue ExtraValue::I1(std::int8_t v) { return ExtraValue(ValueType::I1, Bits(v)); }
ExtraValue ExtraValue::UI1(std::uint8_t v) { return ExtraValue(ValueType::UI1, v); }
ExtraValue ExtraValue::I2(std::int16_t v) { return ExtraValue(ValueType::I2, Bits(v)); }
ExtraValue ExtraValue::UI2(std::uint16_t v) { return ExtraValue(ValueType::UI2, v); }
ExtraValue ExtraValue::I4(std::int32_t v) { return ExtraValue(ValueType::I4, Bits(v)); }
ExtraValue ExtraValue::UI4(std::uint32_t v) { return ExtraValue(ValueType::UI4, v); }
ExtraValue ExtraValue::Int(std::int32_t v) { return ExtraValue(ValueType::Int, Bits(v)); }
ExtraValue ExtraValue::UInt(std::uint32_t v) { return ExtraValue(ValueType::UInt, v); }
ExtraValue ExtraValue::I8(std::int64_t v) { return ExtraValue(ValueType::I8, Bits(v)); }
ExtraValue ExtraValue::UI8(std::uint64_t v) { return ExtraValue(ValueType::UI8, v); }
ExtraValue ExtraValue::R4(float v) { return ExtraValue(ValueType::R4, Bits(v)); }
ExtraValue ExtraValue::R8(double v) { return ExtraValue(ValueType::R8, Bits(v)); }
ExtraValue ExtraValue::Currency(std::int64_t v) { return ExtraValue(ValueType::Currency, Bits(v)); }
ExtraValue ExtraValue::Date(double days) { return ExtraValue(ValueType::Date, Bits(days)); }
ExtraValue ExtraValue::Error(std::int32_t code) { return ExtraValue(ValueType::Error, Bits(code)); }
ExtraValue ExtraValue::Bool(bool v) {
  return ExtraValue(ValueType::Bool, Bits(static_cast<std::int16_t>(v ? -1 : 0)));
}

ExtraValue ExtraValue::String(Text v) {
  ExtraValue value(ValueType::String, 0);
  value.text_ = std::move(v);
  return value;
}

ExtraValue ExtraValue::Decimal(DecimalValue v) {
  ExtraValue value(ValueType::Decimal, 0);
  value.decimal_ = v;
  return value;
}

ExtraValue ExtraValue::Dispatch(std::shared_ptr<Object> object) {
  ExtraValue value(ValueType::Dispatch, 0);
  value.object_ = std::move(object);
  return value;
}

ExtraValue ExtraValue::Unknown(std::shared_ptr<Object> object) {
  ExtraValue value(ValueType::Unknown, 0);
  value.object_ = std::move(object);
  return value;
}

std::int64_t ExtraValue::AsInteger() const {
  switch (type_) {
    case ValueType::I1:
      return static_cast<std::int8_t>(bits_);
    case ValueType::I2:
    case ValueType::Bool:
      return static_cast<std::int16_t>(bits_);
    case ValueType::I4:
    case ValueType::Error:
    case ValueType::Int:
      return static_cast<std::int32_t>(bits_);
    default:
      return static_cast<std::int64_t>(bits_);
  }
}

float ExtraValue::AsFloat() const {
  float v = 0;
  const auto low = static_cast<std::uint32_t>(bits_);
  std::memcpy(&v, &low, sizeof v);
  return v;
}

double ExtraValue::AsDouble() const {
  double v = 0;
  std::memcpy(&v, &bits_, sizeof v);
  return v;
}

// --- Class registry -----------------------------------------------------------

bool RegisterPersistentClass(const PersistentClass& entry) {
  if (!entry.create || FindPersistentClass(entry.id) || FindPersistentClass(entry.progId))
    return false;
  Registry().push_back(entry);
  return true;
}

const PersistentClass* FindPersistentClass(const ClassID& id) {
  for (const auto& entry : Registry())
    if (entry.id == id) return &entry;
  return nullptr;
}

const PersistentClass* FindPersistentClass(std::string_view progId) {
  for (const auto& entry : Registry())
    if (entry.progId == progId) return &entry;
  return nullptr;
}

// --- The list -----------------------------------------------------------------

std::shared_ptr<Extras> Extras::Create() { return MakeObject<Extras>(); }

Result<ExtraValue> Extras::At(std::int32_t index) const {
  if (index < 0 || index >= Count()) return Code::E_INVALIDARG;
  return values_[static_cast<std::size_t>(index)];
}

Status Extras::At(std::int32_t index, ExtraValue value) {
  if (index < 0 || index >= Count()) return Code::E_INVALIDARG;
  values_[static_cast<std::size_t>(index)] = std::move(value);
  return Changed(true);
}

Status Extras::Count(std::int32_t value) {
  if (value < 0) return Code::E_INVALIDARG;
  if (value > kMaxValues) return Code::E_OUTOFMEMORY;
  if (value == Count()) return Status();
  try {
    values_.resize(static_cast<std::size_t>(value));
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  return Changed(true);
}

Status Extras::SaveValue(OutStream& out, const ExtraValue& value, bool clearDirty) {
  HV_TRY(WriteUInt16(out, static_cast<std::uint16_t>(value.type_)));
  if (const std::size_t width = FixedWidth(value.type_)) return WriteBytes(out, &value.bits_, width);
  if (IsObjectType(value.type_)) {
    if (!value.object_) return WriteClassID(out, ClassID{});
    auto* persistent = dynamic_cast<Persistent*>(value.object_.get());
    if (!persistent) return Code::E_NOINTERFACE;
    const PersistentClass* entry = FindPersistentClass(value.object_->ProgID());
    if (!entry) return Code::REGDB_E_CLASSNOTREG;
    HV_TRY(WriteClassID(out, entry->id));
    return persistent->Save(out, clearDirty);
  }
  HV_ASSIGN(Text text, TextForm(value));
  return WriteText(out, text);
}

Status Extras::LoadValue(InStream& in, ExtraValue& value) {
  std::uint16_t code = 0;
  HV_TRY(ReadBytes(in, &code, sizeof code));
  const auto type = static_cast<ValueType>(code);
  if (const std::size_t width = FixedWidth(type)) {
    std::uint64_t bits = 0;
    HV_TRY(ReadBytes(in, &bits, width));
    value = ExtraValue(type, bits);
    return Status();
  }
  if (IsObjectType(type)) {
    ClassID id;
    HV_TRY(ReadClassID(in, id));
    ExtraValue loaded(type, 0);
    if (!(id == ClassID{})) {
      // The object's stream carries no length, so an object that cannot be made
      // or read cannot be stepped over: the rest of the stream would be misread.
      const PersistentClass* entry = FindPersistentClass(id);
      if (!entry) return Code::REGDB_E_CLASSNOTREG;
      std::shared_ptr<Object> object;
      try {
        object = entry->create();
      } catch (const std::bad_alloc&) {
        return Code::E_OUTOFMEMORY;
      }
      auto* persistent = dynamic_cast<Persistent*>(object.get());
      if (!persistent) return Code::E_NOINTERFACE;
      HV_TRY(persistent->Load(in));
      loaded.object_ = std::move(object);
    }
    value = std::move(loaded);
    return Status();
  }
  Text text;
  HV_TRY(ReadText(in, text));
  HV_ASSIGN(value, FromTextForm(type, text));
  return Status();
}

std::uint64_t Extras::ValueSizeMax(const ExtraValue& value) {
  constexpr std::uint64_t kTypeCode = 2;
  if (const std::size_t width = FixedWidth(value.type_)) return kTypeCode + width;
  if (IsObjectType(value.type_)) {
    auto* persistent = dynamic_cast<const Persistent*>(value.object_.get());
    return kTypeCode + 16 + (persistent ? persistent->GetSizeMax() : 0);
  }
  // A value without a text form fails the save after its empty count at most.
  auto text = TextForm(value);
  return kTypeCode + (text.ok() ? TextSizeMax(*text) : TextSizeMax(Text()));
}

Status Extras::Load(InStream& in) {
  std::int32_t count = 0;
  HV_TRY(ReadCount(in, count, 2));
  try {
    values_.resize(static_cast<std::size_t>(count));
  } catch (const std::bad_alloc&) {
    return Code::E_OUTOFMEMORY;
  }
  for (auto& value : values_) HV_TRY(LoadValue(in, value));
  return Status();
}

Status Extras::Save(OutStream& out, bool clearDirty) {
  HV_TRY(WriteInt32(out, Count()));
  for (const auto& value : values_) HV_TRY(SaveValue(out, value, clearDirty));
  return Status();
}

std::uint64_t Extras::GetSizeMax() const {
  std::uint64_t size = 4;
  for (const auto& value : values_) size += ValueSizeMax(value);
  return size;
}

}  // namespace hv
