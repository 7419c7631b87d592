// Polar and K curve data: the value exchange, its refusals and the aggregates.
#include <gtest/gtest.h>

#include "controls/photometric/curves.h"
#include "controls/photometric/kdiagram.h"
#include "controls/photometric/polardiagram.h"

using namespace hv::photometric;
using hv::Code;

namespace {

FloatArray Array(std::initializer_list<std::int32_t> dims) { return FloatArray::Make(dims); }

}  // namespace

TEST(PolarCurve, ValuesExchangeKeepsAnglesInRowZeroAndIntensitiesInRowOne) {
  auto c = PolarCurve::Create();
  auto a = MakePointArray({{0.0f, 250.0f}, {30.0f, 300.5f}, {60.0f, 120.0f}});
  ASSERT_TRUE(c->Values(a).ok());
  EXPECT_EQ(c->NumberOfValues(), 3);
  EXPECT_EQ(*c->Site(1), 30.0f);
  EXPECT_EQ(*c->Intensity(1), 300.5f);
  const Variant back = c->Values();
  ASSERT_NE(back.get<FloatArray>(), nullptr);
  EXPECT_EQ(*back.get<FloatArray>(), a);
  EXPECT_EQ(c->IntensityMax(), 300.5f);
  EXPECT_EQ(*c->SiteForIntensityMax(), 30.0f);

  // An empty curve exchanges a (2, 0) array.
  auto empty = PolarCurve::Create();
  const Variant ev = empty->Values();
  const auto* e = ev.get<FloatArray>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->extents, (std::vector<std::int32_t>{2, 0}));
}

TEST(PolarCurve, MalformedArraysAreRefusedAndChangeNothing) {
  DoubleArray doubles = DoubleArray::Make({2, 3});
  struct Case {
    const char* what;
    Variant value;
    Code expected;
  } cases[] = {
      {"one point", Array({2, 1}), Code::E_INVALIDARG},
      {"three rows", Array({3, 4}), Code::E_INVALIDARG},
      {"one dimension", Array({6}), Code::E_INVALIDARG},
      {"three dimensions", Array({2, 2, 2}), Code::E_INVALIDARG},
      {"8-byte floats", doubles, Code::DISP_E_TYPEMISMATCH},
      {"a number", Variant(std::int32_t(3)), Code::DISP_E_TYPEMISMATCH},
      {"nothing", Variant(), Code::DISP_E_TYPEMISMATCH},
  };
  for (const auto& k : cases) {
    auto c = PolarCurve::Create();
    ASSERT_TRUE(c->Values(MakePointArray({{0, 1}, {90, 2}})).ok());
    EXPECT_EQ(c->Values(k.value), k.expected) << k.what;
    EXPECT_EQ(c->NumberOfValues(), 2) << k.what;
    EXPECT_EQ(*c->Intensity(1), 2.0f) << k.what;
  }
}

TEST(PolarCurve, IndexedAccessAndCountRules) {
  auto c = PolarCurve::Create();
  EXPECT_EQ(c->NumberOfValues(-1), Code::E_INVALIDARG);
  ASSERT_TRUE(c->NumberOfValues(3).ok());
  EXPECT_EQ(*c->Intensity(2), 0.0f);  // appended entries are zero
  EXPECT_EQ(c->Intensity(3).status(), Code::E_INVALIDARG);
  EXPECT_EQ(c->Site(-1).status(), Code::E_INVALIDARG);
  EXPECT_EQ(c->Intensity(3, 5.0f), Code::E_INVALIDARG);
  ASSERT_TRUE(c->Intensity(0, 7.0f).ok());
  ASSERT_TRUE(c->Site(0, 12.0f).ok());
  EXPECT_EQ(*c->Site(0), 12.0f);

  ASSERT_TRUE(c->NumberOfValues(0).ok());
  EXPECT_EQ(c->IntensityMax(), 0.0f);
  EXPECT_EQ(c->SiteForIntensityMax().status(), Code::E_FAIL);

  EXPECT_EQ(c->Width(-1), Code::E_INVALIDARG);
  EXPECT_EQ(c->Width(), 0);
  ASSERT_TRUE(c->Width(2).ok());
  EXPECT_EQ(c->Width(), 2);
}

TEST(PolarCurve, TiesAndNegativeIntensities) {
  auto c = PolarCurve::Create();
  ASSERT_TRUE(c->Values(MakePointArray({{10, 5}, {20, 9}, {30, 9}, {40, 1}})).ok());
  EXPECT_EQ(*c->SiteForIntensityMax(), 20.0f);  // the earlier of two equal maxima

  auto curves = PolarCurves::Create();
  auto neg = curves->Add().value();
  ASSERT_TRUE(neg->Values(MakePointArray({{0, -8}, {10, -3}, {20, -5}})).ok());
  EXPECT_EQ(neg->IntensityMax(), -3.0f);
  EXPECT_EQ(*curves->IntensityMax(), 0.0f);  // the collection never goes below 0
}

TEST(PolarCurves, AddItemRemoveAndHalves) {
  auto d = PolarDiagram::Create();
  auto curves = d->Curves();
  EXPECT_EQ(curves->Parent(), d);
  EXPECT_EQ(curves->Max_(), 0);
  auto first = curves->Add(hvLeftPosition).value();
  auto second = curves->Add(hvRightPosition).value();
  EXPECT_EQ(first->Parent(), curves);
  EXPECT_EQ(second->Position(), hvRightPosition);
  ASSERT_TRUE(curves->Add(hvLeftPosition).ok());
  ASSERT_TRUE(curves->Add(hvLeftPosition).ok());
  EXPECT_EQ(curves->Max_(), 3);

  EXPECT_EQ(curves->Item(4).status(), Code::E_INVALIDARG);
  EXPECT_EQ(curves->Item(-1).status(), Code::E_INVALIDARG);
  EXPECT_EQ(curves->Remove(4), Code::E_INVALIDARG);
  ASSERT_TRUE(curves->Remove(0).ok());
  EXPECT_EQ(*curves->Item(0), second);
  // A removed curve lives on while someone holds it.
  EXPECT_EQ(first->NumberOfValues(), 0);

  auto snapshot = curves->NewEnum_();
  curves->RemoveAll();
  EXPECT_EQ(curves->Count(), 0);
  EXPECT_EQ(snapshot.size(), 3u);
}

TEST(PolarCurves, IntensityMaxOverAllCurves) {
  auto curves = PolarCurves::Create();
  EXPECT_EQ(*curves->IntensityMax(), 0.0f);
  ASSERT_TRUE(curves->Add().value()->Values(MakePointArray({{0, 850}, {90, 10}})).ok());
  ASSERT_TRUE(curves->Add(hvRightPosition).value()->Values(MakePointArray({{0, 1234}, {90, 2}})).ok());
  EXPECT_EQ(*curves->IntensityMax(), 1234.0f);
}

TEST(KCurve, TypeSelectsTheListAndNonZeroMeansK2) {
  auto c = KCurve::Create();
  ASSERT_TRUE(c->Values(hvK1, MakePointArray({{0, 0}, {1, 20}, {2, 31}})).ok());
  ASSERT_TRUE(c->Values(7, MakePointArray({{0, 0}, {1, 12}})).ok());  // any non-zero type is K2
  EXPECT_EQ(c->NumberOfValues(hvK1), 3);
  EXPECT_EQ(c->NumberOfValues(hvK2), 2);
  EXPECT_EQ(*c->UtilisationFactor(hvK2, 1), 12.0f);
  EXPECT_EQ(c->UtilisationFactorMax(hvK1), 31.0f);
  EXPECT_EQ(c->UtilisationFactorMax(hvK2), 12.0f);

  // An index equal to the count of the addressed list is refused.
  EXPECT_EQ(c->UtilisationFactor(hvK2, 2).status(), Code::E_INVALIDARG);
  EXPECT_EQ(c->UtilisationFactor(hvK2, 2, 99.0f), Code::E_INVALIDARG);
  EXPECT_EQ(c->NumberOfValues(hvK2), 2);
  EXPECT_EQ(c->UtilisationFactorMax(hvK2), 12.0f);
  ASSERT_TRUE(c->UtilisationFactor(hvK1, 2, 40.0f).ok());
  EXPECT_EQ(c->UtilisationFactorMax(hvK1), 40.0f);

  EXPECT_EQ(c->Values(hvK1, FloatArray::Make({2, 1})), Code::E_INVALIDARG);
  EXPECT_EQ(c->NumberOfValues(hvK1), 3);
  EXPECT_EQ(c->NumberOfValues(hvK2, -2), Code::E_INVALIDARG);
  EXPECT_EQ(c->Width(-3), Code::E_INVALIDARG);
}

TEST(KCurves, FactorMaxCoversBothListsOfEveryCurve) {
  auto d = KDiagram::Create();
  auto curves = d->Curves();
  EXPECT_EQ(curves->Parent(), d);
  EXPECT_EQ(*curves->UtilisationFactorMax(), 0.0f);
  auto a = curves->Add().value();
  auto b = curves->Add().value();
  EXPECT_EQ(b->Parent(), curves);
  ASSERT_TRUE(a->Values(hvK1, MakePointArray({{0, 0}, {5, 41}})).ok());
  ASSERT_TRUE(b->Values(hvK2, MakePointArray({{0, 0}, {3, 73.4f}})).ok());
  EXPECT_EQ(*curves->UtilisationFactorMax(), 73.4f);
  ASSERT_TRUE(curves->Remove(1).ok());
  EXPECT_EQ(*curves->UtilisationFactorMax(), 41.0f);
  EXPECT_EQ(curves->Remove(1), Code::E_INVALIDARG);
}
