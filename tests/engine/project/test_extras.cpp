#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "project/project_test_util.h"
#include "settings_fixture.h"

using hv::Code;
using hv::ExtraValue;
using hv::Extras;
using hv::ValueType;
using hvtest::ByteBuilder;
using hvtest::Bytes;
using hvtest::Calls;
using hvtest::FlagRecorder;

namespace {

class ExtrasTest : public hvtest::SettingsFixture {};

std::shared_ptr<Extras> ListOf(std::initializer_list<ExtraValue> values) {
  auto list = Extras::Create();
  EXPECT_TRUE(list->Count(static_cast<std::int32_t>(values.size())).ok());
  std::int32_t i = 0;
  for (const auto& v : values) EXPECT_TRUE(list->At(i++, v).ok());
  return list;
}

// The bytes of a one-value list: its count, then the value.
Bytes OneValue(const Bytes& value) { return ByteBuilder().I32(1).Raw(value).bytes(); }

// A persistent class of the tests' own, unknown to the engine until registered.
class Token : public hv::Object, public hv::Persistent {
 public:
  static std::shared_ptr<Token> Create() { return hv::MakeObject<Token>(); }
  std::string_view ProgID() const override { return "Test.Token"; }
  std::int32_t value = 0;
  hv::Status Load(hv::InStream& in) override { return hv::ReadInt32(in, value); }
  hv::Status Save(hv::OutStream& out, bool) override { return hv::WriteInt32(out, value); }
  std::uint64_t GetSizeMax() const override { return 4; }

 protected:
  Token() = default;
};

const hv::ClassID kTokenID = {0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};

}  // namespace

TEST_F(ExtrasTest, CountAndPositions) {
  auto parent = FlagRecorder::Create();
  auto list = Extras::Create();
  list->Parent_(parent.get());
  ASSERT_TRUE(list->Count(3).ok());
  EXPECT_EQ(parent->calls, (Calls{"Changed"}));
  for (std::int32_t i = 0; i < 3; ++i) EXPECT_EQ(list->At(i)->Type(), ValueType::Empty);
  EXPECT_EQ(list->At(3).status(), Code::E_INVALIDARG);
  EXPECT_EQ(list->At(-1).status(), Code::E_INVALIDARG);
  EXPECT_EQ(list->At(3, ExtraValue::I4(1)), Code::E_INVALIDARG);

  for (std::int32_t i = 0; i < 3; ++i)
    ASSERT_TRUE(list->At(i, ExtraValue::String(std::u16string(1, u'a' + i))).ok());
  ASSERT_TRUE(list->Count(1).ok());
  EXPECT_EQ(list->At(0)->AsText(), hv::Text(u"a"));
  parent->calls.clear();
  ASSERT_TRUE(list->Count(1).ok());
  EXPECT_TRUE(parent->calls.empty());
  EXPECT_EQ(list->Count(-1), Code::E_INVALIDARG);
  EXPECT_EQ(list->Count(std::numeric_limits<std::int32_t>::max()), Code::E_OUTOFMEMORY);
  EXPECT_EQ(list->Count(), 1);

  // A stored value is a copy; an object inside it is shared.
  auto point = hv::Point3D::Create();
  ExtraValue v = ExtraValue::Dispatch(point);
  ASSERT_TRUE(list->At(0, v).ok());
  v = ExtraValue::I2(5);
  EXPECT_EQ(list->At(0)->AsObject(), point);
  ASSERT_TRUE(list->Count(0).ok());
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Changed"}));
  list->Parent_(nullptr);
}

TEST_F(ExtrasTest, StreamOfAnIntegerATextAndABoolean) {
  auto list = ListOf({ExtraValue::I4(42), ExtraValue::String(u"ab"), ExtraValue::Bool(true)});
  const Bytes expected = {0x03, 0x00, 0x00, 0x00,                          // count
                          0x03, 0x00, 0x2A, 0x00, 0x00, 0x00,              // I4 42
                          0x08, 0x00, 0x06, 0x00, 0x00, 0x00,              // text
                          0x61, 0x00, 0x62, 0x00, 0x00, 0x00,              // "ab"
                          0x0B, 0x00, 0xFF, 0xFF};                         // TRUE
  EXPECT_EQ(hvtest::Saved(*list), expected);
  EXPECT_EQ(list->GetSizeMax(), expected.size());

  auto back = ListOf({ExtraValue::R8(1), ExtraValue::R8(2), ExtraValue::R8(3), ExtraValue::R8(4)});
  ASSERT_TRUE(hvtest::LoadFrom(*back, expected).ok());
  ASSERT_EQ(back->Count(), 3);
  EXPECT_EQ(*back->At(0), ExtraValue::I4(42));
  EXPECT_EQ(*back->At(1), ExtraValue::String(u"ab"));
  EXPECT_EQ(*back->At(2), ExtraValue::Bool(true));
  EXPECT_EQ(back->At(2)->AsInteger(), -1);
}

TEST_F(ExtrasTest, EveryStorableTypeByteForByte) {
  struct Case {
    const char* name;
    ExtraValue value;
    Bytes bytes;  // type code and data
  };
  const Case cases[] = {
      {"I1", ExtraValue::I1(-2), {0x10, 0x00, 0xFE}},
      {"UI1", ExtraValue::UI1(200), {0x11, 0x00, 0xC8}},
      {"I2", ExtraValue::I2(-300), {0x02, 0x00, 0xD4, 0xFE}},
      {"UI2", ExtraValue::UI2(0xBEEF), {0x12, 0x00, 0xEF, 0xBE}},
      {"Bool", ExtraValue::Bool(false), {0x0B, 0x00, 0x00, 0x00}},
      {"I4", ExtraValue::I4(-2), {0x03, 0x00, 0xFE, 0xFF, 0xFF, 0xFF}},
      {"UI4", ExtraValue::UI4(0xDEADBEEF), {0x13, 0x00, 0xEF, 0xBE, 0xAD, 0xDE}},
      {"Int", ExtraValue::Int(7), {0x16, 0x00, 0x07, 0x00, 0x00, 0x00}},
      {"UInt", ExtraValue::UInt(8), {0x17, 0x00, 0x08, 0x00, 0x00, 0x00}},
      {"R4", ExtraValue::R4(1.5f), {0x04, 0x00, 0x00, 0x00, 0xC0, 0x3F}},
      {"Error", ExtraValue::Error(static_cast<std::int32_t>(0x80004005u)),
       {0x0A, 0x00, 0x05, 0x40, 0x00, 0x80}},
      {"R8", ExtraValue::R8(0.1), {0x05, 0x00, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}},
      {"Currency 1234.5678", ExtraValue::Currency(12345678),
       {0x06, 0x00, 0x4E, 0x61, 0xBC, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"Date", ExtraValue::Date(2.5), {0x07, 0x00, 0, 0, 0, 0, 0, 0, 0x04, 0x40}},
      {"Empty", ExtraValue(), {0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"null text", ExtraValue::String(std::nullopt), {0x08, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"empty text", ExtraValue::String(u""), {0x08, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"Decimal 12.345", ExtraValue::Decimal({0, 12345, 3, false}),
       ByteBuilder().U16(14).Text(u"12.345").bytes()},
      {"Decimal -0.05", ExtraValue::Decimal({0, 5, 2, true}),
       ByteBuilder().U16(14).Text(u"-0.05").bytes()},
      {"Decimal 2^64", ExtraValue::Decimal({1, 0, 0, false}),
       ByteBuilder().U16(14).Text(u"18446744073709551616").bytes()},
      {"Decimal max", ExtraValue::Decimal({0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 28, false}),
       ByteBuilder().U16(14).Text(u"7.9228162514264337593543950335").bytes()},
      {"I8", ExtraValue::I8(std::numeric_limits<std::int64_t>::min()),
       ByteBuilder().U16(20).Text(u"-9223372036854775808").bytes()},
      {"UI8", ExtraValue::UI8(std::numeric_limits<std::uint64_t>::max()),
       ByteBuilder().U16(21).Text(u"18446744073709551615").bytes()},
      {"no object", ExtraValue::Unknown(nullptr), ByteBuilder().U16(13).Raw(Bytes(16, 0)).bytes()},
  };
  for (const auto& c : cases) {
    auto list = ListOf({c.value});
    const Bytes expected = OneValue(c.bytes);
    EXPECT_EQ(hvtest::Saved(*list), expected) << c.name;
    EXPECT_GE(list->GetSizeMax(), expected.size()) << c.name;

    auto back = Extras::Create();
    ASSERT_TRUE(hvtest::LoadFrom(*back, expected).ok()) << c.name;
    ASSERT_EQ(back->Count(), 1) << c.name;
    EXPECT_EQ(*back->At(0), c.value) << c.name;
  }
}

TEST_F(ExtrasTest, ObjectsAreStoredByClassAndTheirOwnStream) {
  auto point = hv::Point3D::Create();
  point->SetPosition_(1, 2, 3);
  auto list = ListOf({ExtraValue::Dispatch(point)});
  const Bytes expected = OneValue({0x09, 0x00,                                      // type
                                   0x9A, 0x12, 0x9E, 0x8B, 0x0C, 0x0A, 0x3E, 0x42,  // class
                                   0xA7, 0xCE, 0x24, 0x11, 0x83, 0x0A, 0x26, 0xE3,
                                   0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40,  // 1, 2
                                   0x00, 0x00, 0x40, 0x40});                        // 3
  EXPECT_EQ(hvtest::Saved(*list), expected);
  EXPECT_EQ(list->GetSizeMax(), expected.size());

  auto back = Extras::Create();
  ASSERT_TRUE(hvtest::LoadFrom(*back, expected).ok());
  auto made = std::dynamic_pointer_cast<hv::Point3D>(back->At(0)->AsObject());
  ASSERT_TRUE(made);
  EXPECT_NE(made, point);
  EXPECT_FLOAT_EQ(made->z(), 3);

  // Engine objects with children round-trip the same way.
  auto mask = hv::Mask::Create();
  mask->ID_(4);
  auto masks = ListOf({ExtraValue::Unknown(mask)});
  auto copy = Extras::Create();
  ASSERT_TRUE(hvtest::LoadFrom(*copy, hvtest::Saved(*masks)).ok());
  EXPECT_EQ(copy->At(0)->Type(), ValueType::Unknown);
  EXPECT_EQ(std::dynamic_pointer_cast<hv::Mask>(copy->At(0)->AsObject())->ID(), 4);
}

TEST_F(ExtrasTest, ValuesThatCannotBeSaved) {
  hv::MemoryStream sink;
  EXPECT_EQ(ListOf({ExtraValue::Null()})->Save(sink, false), Code::DISP_E_TYPEMISMATCH);
  // An object without a stream of its own.
  EXPECT_EQ(ListOf({ExtraValue::Dispatch(hv::Setting::Create())})->Save(sink, false),
            Code::E_NOINTERFACE);

  // A persistent class the engine does not know has no class identifier to write.
  auto token = Token::Create();
  token->value = 77;
  auto list = ListOf({ExtraValue::I2(1), ExtraValue::Dispatch(token)});
  if (!hv::FindPersistentClass(kTokenID)) {
    hv::MemoryStream partial;
    EXPECT_EQ(list->Save(partial, false), Code::REGDB_E_CLASSNOTREG);
    EXPECT_LE(partial.Bytes().size(), list->GetSizeMax());
    ASSERT_TRUE(hv::RegisterPersistentClass(
        {kTokenID, "Test.Token", []() -> std::shared_ptr<hv::Object> { return Token::Create(); }}));
  }
  const Bytes saved = hvtest::Saved(*list);
  EXPECT_EQ(saved.size(), list->GetSizeMax());
  auto back = Extras::Create();
  ASSERT_TRUE(hvtest::LoadFrom(*back, saved).ok());
  EXPECT_EQ(std::dynamic_pointer_cast<Token>(back->At(1)->AsObject())->value, 77);

  // Identifiers and ProgIDs stay unique.
  const hv::PersistentClass* point = hv::FindPersistentClass("HVCompute.Point3D");
  ASSERT_NE(point, nullptr);
  EXPECT_FALSE(hv::RegisterPersistentClass({point->id, "Test.Other", point->create}));
  EXPECT_FALSE(hv::RegisterPersistentClass({kTokenID, "Test.Other", point->create}));
  EXPECT_FALSE(hv::RegisterPersistentClass(
      {{7, 7, 7, {7, 7, 7, 7, 7, 7, 7, 7}}, "HVCompute.Point3D", point->create}));
}

TEST_F(ExtrasTest, DamagedOrForeignStreamsFailTheLoad) {
  struct Case {
    const char* name;
    Bytes stream;
    Code status;
  };
  const Case cases[] = {
      {"not a whole number", OneValue(ByteBuilder().U16(20).Text(u"abc").bytes()),
       Code::DISP_E_TYPEMISMATCH},
      {"beyond 64 bits", OneValue(ByteBuilder().U16(20).Text(u"9223372036854775808").bytes()),
       Code::DISP_E_OVERFLOW},
      {"negative unsigned", OneValue(ByteBuilder().U16(21).Text(u"-1").bytes()),
       Code::DISP_E_OVERFLOW},
      {"beyond 96 bits",
       OneValue(ByteBuilder().U16(14).Text(u"79228162514264337593543950336").bytes()),
       Code::DISP_E_OVERFLOW},
      {"null from a text", OneValue(ByteBuilder().U16(1).Text(u"").bytes()),
       Code::DISP_E_TYPEMISMATCH},
      {"a type without values", OneValue(ByteBuilder().U16(12).Text(u"1").bytes()),
       Code::DISP_E_TYPEMISMATCH},
      // An object of an unknown class cannot be stepped over: its stream has no length.
      {"unknown class",
       ByteBuilder().I32(2).U16(9).I32(0x11111111).U16(2).U16(3).Raw(Bytes(8, 4)).I32(5)
           .U16(3).I32(6).bytes(),
       Code::REGDB_E_CLASSNOTREG},
      {"object cut short",
       OneValue({0x09, 0x00, 0x9A, 0x12, 0x9E, 0x8B, 0x0C, 0x0A, 0x3E, 0x42, 0xA7, 0xCE, 0x24,
                 0x11, 0x83, 0x0A, 0x26, 0xE3, 0x00, 0x00, 0x80}),
       Code::E_FAIL},
      {"value cut short", OneValue({0x05, 0x00, 0x9A, 0x99}), Code::E_FAIL},
      {"count beyond the stream", ByteBuilder().I32(0x7FFFFFFF).U16(3).I32(1).bytes(), Code::E_FAIL},
  };
  for (const auto& c : cases) {
    auto list = Extras::Create();
    EXPECT_EQ(hvtest::LoadFrom(*list, c.stream), c.status) << c.name;
  }

  // Blanks around a number are read; what a list wrote it reads back.
  auto list = Extras::Create();
  ASSERT_TRUE(hvtest::LoadFrom(*list, OneValue(ByteBuilder().U16(20).Text(u" -12 ").bytes())).ok());
  EXPECT_EQ(*list->At(0), ExtraValue::I8(-12));
}
