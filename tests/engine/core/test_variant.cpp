#include <gtest/gtest.h>

#include "engine/hvcompute.h"

using hv::Code;
using hv::Text;
using hv::Variant;

TEST(Variant, ConversionsToNumbers) {
  struct Case {
    Variant in;
    Code code;
    std::int32_t asInt;
  };
  const Case cases[] = {
      {Variant(), Code::S_OK, 0},
      {Variant(true), Code::S_OK, -1},
      {Variant(std::int32_t{42}), Code::S_OK, 42},
      {Variant(2.5f), Code::S_OK, 2},  // half to even
      {Variant(3.5), Code::S_OK, 4},
      {Variant(-2.5), Code::S_OK, -2},
      {Variant(Text(u" 17 ")), Code::S_OK, 17},
      {Variant(Text(u"12.6")), Code::S_OK, 13},
      {Variant(Text(u"12abc")), Code::DISP_E_TYPEMISMATCH, 0},
      {Variant(Text(u"")), Code::DISP_E_TYPEMISMATCH, 0},
      {Variant::MakeNull(), Code::DISP_E_TYPEMISMATCH, 0},
      {Variant(3e9), Code::DISP_E_OVERFLOW, 0},
      {Variant(hv::FloatArray::OneDimension({1, 2})), Code::DISP_E_TYPEMISMATCH, 0},
  };
  for (const Case& c : cases) {
    auto r = c.in.ToInt32();
    EXPECT_EQ(r.status(), c.code);
    if (r.ok()) {
      EXPECT_EQ(*r, c.asInt);
    }
  }
  EXPECT_EQ(*Variant(Text(u"-1.25e2")).ToFloat(), -125.0f);
  EXPECT_EQ(Variant(1e300).ToFloat().status(), Code::DISP_E_OVERFLOW);
  EXPECT_EQ(*Variant(std::int32_t{7}).ToDouble(), 7.0);
  EXPECT_TRUE(*Variant(Text(u"True")).ToBool());
  EXPECT_FALSE(*Variant(std::int32_t{0}).ToBool());
}

TEST(Variant, ConversionsToTextAndArrays) {
  EXPECT_EQ(*Variant().ToText(), Text(u""));
  EXPECT_EQ(*Variant(Text()).ToText(), Text(u""));
  EXPECT_EQ(*Variant(true).ToText(), Text(u"-1"));
  EXPECT_EQ(*Variant(std::int32_t{-12}).ToText(), Text(u"-12"));
  EXPECT_EQ(*Variant(3.5f).ToText(), Text(u"3.5"));
  EXPECT_EQ(*Variant(0.1f).ToText(), Text(u"0.1"));
  EXPECT_EQ(*Variant(0.1).ToText(), Text(u"0.1"));
  EXPECT_EQ(Variant::MakeNull().ToText().status(), Code::DISP_E_TYPEMISMATCH);

  auto one = Variant(hv::FloatArray::OneDimension({1.5f, 2.5f})).ToFloatVector();
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(*one, (std::vector<float>{1.5f, 2.5f}));
  EXPECT_EQ(Variant(hv::FloatArray::TwoDimensions(2, 2)).ToFloatVector().status(), Code::E_INVALIDARG);
  EXPECT_EQ(Variant(1.0f).ToFloatVector().status(), Code::DISP_E_TYPEMISMATCH);

  hv::FloatArray grid = hv::FloatArray::TwoDimensions(2, 3);
  grid.at(1, 2) = 9;
  EXPECT_EQ(grid.values[5], 9.0f);  // the first index runs fastest
}
