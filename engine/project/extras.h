// The project's extras: a resizable list of typed values that client programs
// store with a project and address by position. The engine gives them no
// meaning; it keeps them and writes them in a type-coded stream.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "base/status.h"
#include "engine/core/stream.h"
#include "engine/core/types.h"

namespace hv {

// The type codes of automation values, as the extras stream writes them.
enum class ValueType : std::uint16_t {
  Empty = 0,
  Null = 1,
  I2 = 2,
  I4 = 3,
  R4 = 4,
  R8 = 5,
  Currency = 6,  // a 64-bit count of ten-thousandths
  Date = 7,      // days since 30 December 1899, as a double
  String = 8,
  Dispatch = 9,  // an automation object
  Error = 10,    // a status code
  Bool = 11,
  Unknown = 13,  // a plain object
  Decimal = 14,
  I1 = 16,
  UI1 = 17,
  UI2 = 18,
  UI4 = 19,
  I8 = 20,
  UI8 = 21,
  Int = 22,
  UInt = 23,
};

// A 96-bit unsigned integer divided by 10^scale (scale 0..28), with a sign.
struct DecimalValue {
  std::uint32_t hi = 0;
  std::uint64_t lo = 0;
  std::uint8_t scale = 0;
  bool negative = false;
  friend bool operator==(const DecimalValue&, const DecimalValue&) = default;
};

// One value of the list: a type code and the data of that type. Object values
// are shared, as automation values share their objects when copied.
class ExtraValue {
 public:
  ExtraValue() = default;  // empty
  static ExtraValue Null();
  static ExtraValue I1(std::int8_t v);
  static ExtraValue UI1(std::uint8_t v);
  static ExtraValue I2(std::int16_t v);
  static ExtraValue UI2(std::uint16_t v);
  static ExtraValue I4(std::int32_t v);
  static ExtraValue UI4(std::uint32_t v);
  static ExtraValue Int(std::int32_t v);
  static ExtraValue UInt(std::uint32_t v);
  static ExtraValue I8(std::int64_t v);
  static ExtraValue UI8(std::uint64_t v);
  static ExtraValue R4(float v);
  static ExtraValue R8(double v);
  static ExtraValue Currency(std::int64_t tenThousandths);
  static ExtraValue Date(double days);
  static ExtraValue Error(std::int32_t code);
  static ExtraValue Bool(bool v);  // -1 or 0
  static ExtraValue String(Text v);
  static ExtraValue Decimal(DecimalValue v);
  static ExtraValue Dispatch(std::shared_ptr<Object> object);
  static ExtraValue Unknown(std::shared_ptr<Object> object);

  ValueType Type() const { return type_; }
  // Integers of every width, Booleans, status codes and currency, sign-extended
  // for the signed types.
  std::int64_t AsInteger() const;
  std::uint64_t AsUnsigned() const { return bits_; }
  float AsFloat() const;    // R4
  double AsDouble() const;  // R8, Date
  const Text& AsText() const { return text_; }
  const DecimalValue& AsDecimal() const { return decimal_; }
  const std::shared_ptr<Object>& AsObject() const { return object_; }

  friend bool operator==(const ExtraValue& a, const ExtraValue& b) {
    return a.type_ == b.type_ && a.bits_ == b.bits_ && a.text_ == b.text_ &&
           a.decimal_ == b.decimal_ && a.object_ == b.object_;
  }

 private:
  friend class Extras;
  ExtraValue(ValueType type, std::uint64_t bits) : type_(type), bits_(bits) {}

  ValueType type_ = ValueType::Empty;
  std::uint64_t bits_ = 0;  // fixed-size data, little-endian in the low bytes
  Text text_;
  DecimalValue decimal_;
  std::shared_ptr<Object> object_;
};

// The stable identifier under which a persistent class's objects are stored.
struct ClassID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0, Data3 = 0;
  std::array<std::uint8_t, 8> Data4{};
  friend bool operator==(const ClassID&, const ClassID&) = default;
};

// A class whose objects a value list can store and make again.
struct PersistentClass {
  ClassID id;
  std::string_view progId;  // the ProgID its objects answer
  std::shared_ptr<Object> (*create)();
};

// Adds a class to those the value lists know; the engine's own persistent
// classes are known from the start. False when the identifier or ProgID is taken.
bool RegisterPersistentClass(const PersistentClass& entry);
const PersistentClass* FindPersistentClass(const ClassID& id);
const PersistentClass* FindPersistentClass(std::string_view progId);

class Extras : public Object, public Persistent {
 public:
  static std::shared_ptr<Extras> Create();
  std::string_view ProgID() const override { return "HVCompute.Extras"; }

  // A copy of the value at Index; outside the list: E_INVALIDARG.
  Result<ExtraValue> At(std::int32_t index) const;
  // Stores a copy and raises Changed; outside the list: E_INVALIDARG.
  Status At(std::int32_t index, ExtraValue value);

  std::int32_t Count() const { return static_cast<std::int32_t>(values_.size()); }
  // Drops values from the end or appends empty ones, then raises Changed.
  // Negative: E_INVALIDARG.
  Status Count(std::int32_t value);

  // Stream: the count, then each value as its 2-byte type code and its data.
  Status Load(InStream& in) override;
  Status Save(OutStream& out, bool clearDirty) override;
  std::uint64_t GetSizeMax() const override;

 protected:
  Extras() = default;

 private:
  static Status SaveValue(OutStream& out, const ExtraValue& value, bool clearDirty);
  static Status LoadValue(InStream& in, ExtraValue& value);
  static std::uint64_t ValueSizeMax(const ExtraValue& value);

  std::vector<ExtraValue> values_;
};

}  // namespace hv
