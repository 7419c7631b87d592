// Iso diagram data: levels, iso-lines and their geometry, ranges, regions.
#include <gtest/gtest.h>

#include "controls/photometric/isodiagram.h"

using namespace hv::photometric;
using hv::Code;

namespace {
std::shared_ptr<IsoCurve> Line(std::initializer_list<std::array<float, 3>> pts) {
  auto c = IsoCurve::Create();
  EXPECT_TRUE(c->Points(MakePointArray3(pts)).ok());
  return c;
}
}  // namespace

TEST(IsoCurve, ClosedWhenTheEndsMeetWithinATenThousandth) {
  EXPECT_TRUE(Line({{1, 1, 5}, {2, 3, 5}, {1.00005f, 0.99995f, 5.00005f}})->IsClosed());
  EXPECT_FALSE(Line({{1, 1, 5}, {2, 3, 5}, {1, 1, 5.0002f}})->IsClosed());
  EXPECT_FALSE(Line({{1, 1, 5}, {1, 1, 5}})->IsClosed());  // two points never close
  EXPECT_FALSE(IsoCurve::Create()->IsClosed());
}

TEST(IsoCurve, MiddleAndLabelPositions) {
  auto four = Line({{0, 0, 0}, {2, 4, 1}, {4, 8, 3}, {6, 2, 0}});
  EXPECT_EQ(*four->GetMiddle(), (Point3{3, 6, 2}));
  auto five = Line({{0, 0, 0}, {1, 1, 1}, {2, 5, 2}, {3, 3, 3}, {4, 4, 4}});
  EXPECT_EQ(*five->GetMiddle(), (Point3{2, 5, 2}));
  auto one = IsoCurve::Create();
  ASSERT_TRUE(one->Points(MakePointArray3({{1, 1, 1}, {2, 2, 2}})).ok());
  EXPECT_EQ(*one->GetMiddle(), (Point3{1.5f, 1.5f, 1.5f}));

  EXPECT_EQ(*four->GetLabelPosition(0.5f), (Point3{2, 4, 1}));  // 1.5 truncated
  EXPECT_EQ(*four->GetLabelPosition(1.0f), (Point3{6, 2, 0}));
  EXPECT_EQ(*four->GetLabelPosition(0.0f), (Point3{0, 0, 0}));
  EXPECT_EQ(*four->GetLabelPosition(0.33f), (Point3{0, 0, 0}));  // 0.99 truncated
  EXPECT_EQ(*four->GetLabelPosition(0.66f), (Point3{2, 4, 1}));  // 1.98 truncated
  EXPECT_EQ(four->GetLabelPosition(1.01f).status(), Code::E_INVALIDARG);
  EXPECT_EQ(four->GetLabelPosition(-0.01f).status(), Code::E_INVALIDARG);
  EXPECT_EQ(IsoCurve::Create()->GetLabelPosition(0.5f).status(), Code::E_FAIL);
  EXPECT_EQ(IsoCurve::Create()->GetMiddle().status(), Code::E_FAIL);
}

TEST(IsoCurve, PointsExchangeAndIndexes) {
  auto c = Line({{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(c->Count(), 2);
  EXPECT_EQ(*c->x(1), 4.0f);
  EXPECT_EQ(*c->y(1), 5.0f);
  EXPECT_EQ(*c->z(0), 3.0f);
  EXPECT_EQ(*c->GetPosition(1), (Point3{4, 5, 6}));
  EXPECT_EQ(c->x(2).status(), Code::E_INVALIDARG);
  EXPECT_EQ(c->GetPosition(-1).status(), Code::E_INVALIDARG);
  const Variant back = c->Points();
  ASSERT_NE(back.get<FloatArray>(), nullptr);
  EXPECT_EQ(back.get<FloatArray>()->data, (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST(IsoData, MalformedPointArraysAreRefused) {
  auto line = Line({{1, 2, 3}, {4, 5, 6}});
  auto region = IsoRegion::Create();
  ASSERT_TRUE(region->Points(MakePointArray({{0, 0}, {1, 1}, {2, 0}})).ok());
  EXPECT_EQ(line->Points(FloatArray::Make({3, 1})), Code::E_INVALIDARG);
  EXPECT_EQ(line->Points(MakePointArray({{0, 0}, {1, 1}})), Code::E_INVALIDARG);
  EXPECT_EQ(line->Points(DoubleArray::Make({3, 2})), Code::DISP_E_TYPEMISMATCH);
  EXPECT_EQ(region->Points(MakePointArray3({{0, 0, 0}, {1, 1, 1}})), Code::E_INVALIDARG);
  EXPECT_EQ(region->Points(Variant("points")), Code::DISP_E_TYPEMISMATCH);
  EXPECT_EQ(line->Count(), 2);
  EXPECT_EQ(region->Count(), 3);
  EXPECT_EQ(*region->GetPosition(2), (Point2{2, 0}));
  EXPECT_EQ(region->y(3).status(), Code::E_INVALIDARG);
}

TEST(IsoLevel, ValueIgnoresChangesBelowTheFloatEpsilon) {
  auto levels = IsoLevels::Create();
  auto level = levels->Add(1e-8f).value();
  EXPECT_EQ(level->Value(), 0.0f);
  level->Value(1e-6f);
  EXPECT_EQ(level->Value(), 1e-6f);
  level->Value(1e-6f + 1e-8f);
  EXPECT_EQ(level->Value(), 1e-6f);
  EXPECT_EQ(level->Parent(), levels);
  EXPECT_EQ(level->Curves()->Parent(), level);
  // A level made on its own still has its curves.
  EXPECT_NE(IsoLevel::Create()->Curves(), nullptr);
}

TEST(IsoLevels, RemovingTheFirstLevelMovesTheSecondWithItsCurves) {
  auto d = IsoDiagram::Create();
  auto levels = d->Levels();
  EXPECT_EQ(levels->Parent(), d);
  auto a = levels->Add(10).value();
  auto b = levels->Add(20).value();
  auto curve = b->Curves()->Add().value();
  EXPECT_EQ(curve->Parent(), b->Curves());
  ASSERT_TRUE(levels->Remove(0).ok());
  EXPECT_EQ(levels->Count(), 1);
  EXPECT_EQ((*levels->Item(0))->Value(), 20.0f);
  EXPECT_EQ(*(*levels->Item(0))->Curves()->Item(0), curve);
  EXPECT_EQ(levels->Remove(1), Code::E_INVALIDARG);
  EXPECT_EQ(levels->Item(1).status(), Code::E_INVALIDARG);
  EXPECT_EQ(a->Value(), 10.0f);  // still held here
}

TEST(IsoRanges, AddSetsMinMaxAndColourWithoutChecks) {
  auto d = IsoDiagram::Create();
  auto r = d->Ranges()->Add(20, 10, 0x00FF00).value();  // Min above Max is kept
  EXPECT_EQ(r->Min(), 20.0f);
  EXPECT_EQ(r->Max(), 10.0f);
  EXPECT_EQ(r->Color(), 0x00FF00u);
  EXPECT_EQ(r->Parent(), d->Ranges());
  EXPECT_EQ(d->Ranges()->Parent(), d);
  EXPECT_EQ(IsoRange::Create()->Color(), 0u);
  ASSERT_TRUE(d->Regions()->Add().ok());
  EXPECT_EQ(d->Regions()->Parent(), d);
  d->Regions()->RemoveAll();
  EXPECT_EQ(d->Regions()->Count(), 0);
}
