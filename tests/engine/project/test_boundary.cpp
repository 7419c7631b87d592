#include <gtest/gtest.h>

#include <limits>

#include "project/project_test_util.h"
#include "settings_fixture.h"

using hv::Boundary;
using hv::Code;
using hv::Segment;
using hv::Segments;
using hvtest::ByteBuilder;
using hvtest::Bytes;
using hvtest::Calls;
using hvtest::FlagRecorder;

namespace {

class BoundaryTest : public hvtest::SettingsFixture {};

std::shared_ptr<Boundary> Rectangle(float x0, float y0, float sizeX, float sizeY) {
  auto b = Boundary::Create();
  EXPECT_TRUE(b->Type(hv::hvRectangularBoundary).ok());
  (*b->StartPoint())->SetPosition_(x0, y0, 0);
  EXPECT_TRUE(b->SizeX(sizeX).ok());
  EXPECT_TRUE(b->SizeY(sizeY).ok());
  return b;
}

std::shared_ptr<Boundary> Circle(float cx, float cy, float radius, float cz = 0) {
  auto b = Boundary::Create();
  EXPECT_TRUE(b->Type(hv::hvCircularBoundary).ok());
  (*b->StartPoint())->SetPosition_(cx, cy, cz);
  EXPECT_TRUE(b->Radius(radius).ok());
  return b;
}

std::shared_ptr<Boundary> Polyline(std::initializer_list<std::pair<float, float>> points) {
  auto b = Boundary::Create();
  EXPECT_TRUE(b->Type(hv::hvPolylineBoundary).ok());
  for (auto [x, y] : points) EXPECT_TRUE(b->AddPosition(-1, x, y).ok());
  return b;
}

struct InsideCase {
  float x, y;
  bool inside;
};

void ExpectInside(const Boundary& b, std::initializer_list<InsideCase> cases) {
  for (const auto& c : cases)
    EXPECT_EQ(b.PointInside_(c.x, c.y, 0), c.inside) << "(" << c.x << ", " << c.y << ")";
}

void ExpectSegment(const Segment& s, Segment expected, float tol = 1e-5f) {
  EXPECT_NEAR(s.xs, expected.xs, tol);
  EXPECT_NEAR(s.ys, expected.ys, tol);
  EXPECT_NEAR(s.zs, expected.zs, tol);
  EXPECT_NEAR(s.xe, expected.xe, tol);
  EXPECT_NEAR(s.ye, expected.ye, tol);
  EXPECT_NEAR(s.ze, expected.ze, tol);
}

}  // namespace

TEST_F(BoundaryTest, RectangleContainsItsEdgesAndCorners) {
  auto r = Rectangle(0, 0, 10, 5);
  ExpectInside(*r, {{10, 5, true}, {0, 0, true}, {5, 5, true}, {10, 2, true}, {0, 2.5f, true},
                    {10.001f, 2, false}, {-0.001f, 2, false}, {5, 5.001f, false},
                    {5, -0.001f, false}});
  auto corner1 = r->GetPosition(1);
  ASSERT_TRUE(corner1.ok());
  EXPECT_FLOAT_EQ(corner1->x, 10);
  EXPECT_FLOAT_EQ(corner1->y, 0);

  // Turned a quarter about its start point (2, 3): local x runs along global y.
  settings().AngleUnit(hv::hvDegrees).ignore();
  auto turned = Rectangle(2, 3, 10, 5);
  ASSERT_TRUE(turned->Orientation(90).ok());
  EXPECT_NEAR(*turned->Orientation(), 90, 1e-4);
  EXPECT_TRUE(turned->PointInside_(1, 8, 0));   // local (5, 1)
  EXPECT_FALSE(turned->PointInside_(3, 8, 0));  // local (5, -1)
  auto c2 = *turned->GetPosition(2);            // local (10, 5)
  EXPECT_NEAR(c2.x, -3, 1e-5);
  EXPECT_NEAR(c2.y, 13, 1e-5);
}

TEST_F(BoundaryTest, CircleContainsItsLine) {
  auto c = Circle(1, 2, 10);
  ExpectInside(*c, {{11, 2, true}, {7, 10, true}, {1, 2, true}, {7.01f, 10, false},
                    {-9.001f, 2, false}});
}

TEST_F(BoundaryTest, PolygonContainsVerticesAndEdges) {
  auto square = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  ExpectInside(*square, {{0, 0, true},     // a vertex
                         {5, 5, true},
                         {5, 0, true},     // on an edge
                         {0, 5, true},
                         {10, 5, true},    // the right side too
                         {5, 10, true},
                         {-1, 5, false},   // every vertex to its right
                         {10.5f, 5, false},
                         {5, 11, false}});

  // Closing the polygon by repeating its first vertex changes nothing.
  auto closed = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  ExpectInside(*closed, {{0, 0, true}, {5, 5, true}, {5, 0, true}, {-1, 5, false}});

  // An L: the notch is outside; a ray through a vertex still counts once.
  auto ell = Polyline({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}});
  ExpectInside(*ell, {{7, 7, false}, {2, 7, true}, {7, 2, true}, {2, 4, true}, {6, 4, true},
                      {6, 5, false}, {4, 7, true}});

  EXPECT_FALSE(Polyline({})->PointInside_(0, 0, 0));
  EXPECT_FALSE(Boundary::Create()->PointInside_(0, 0, 0));
}

TEST_F(BoundaryTest, PolygonSelfCheck) {
  struct Case {
    const char* name;
    std::shared_ptr<Boundary> boundary;
    bool valid;
  };
  const Case cases[] = {
      {"square", Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), true},
      {"first repeated at the end", Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 0}}), false},
      {"bow-tie", Polyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), false},
      {"repeated vertex", Polyline({{0, 0}, {10, 0}, {10, 0}, {0, 10}}), false},
      {"vertex on an earlier edge", Polyline({{0, 0}, {10, 0}, {10, 10}, {5, 0}}), false},
      {"closing edge not checked", Polyline({{0, 0}, {10, 0}, {10, 10}, {20, 5}}), true},
      {"two vertices", Polyline({{0, 0}, {10, 0}}), true},
      {"rectangle", Rectangle(0, 0, 1, 1), true},
      {"circle", Circle(0, 0, 1), true},
  };
  for (const auto& c : cases) {
    auto valid = c.boundary->ValidateBoundary();
    ASSERT_TRUE(valid.ok()) << c.name;
    EXPECT_EQ(*valid, c.valid) << c.name;
  }
  EXPECT_EQ(Boundary::Create()->ValidateBoundary().status(), Code::BoundaryTypeUndefined);
}

TEST_F(BoundaryTest, RectangleCornerIndexing) {
  auto r = Rectangle(1, 1, 10, 5);
  struct Case {
    std::int32_t ix, iy;
    float x, y;
  };
  for (const Case& c : {Case{0, -1, 1, 1}, Case{1, -1, 11, 1}, Case{2, -1, 11, 6}, Case{3, -1, 1, 6},
                        Case{4, -1, 1, 1},  // corner 0 again: the walk round the outline
                        Case{0, 0, 1, 1}, Case{1, 0, 11, 1}, Case{0, 1, 11, 6}, Case{1, 1, 1, 6}}) {
    auto p = r->GetPosition(c.ix, c.iy);
    ASSERT_TRUE(p.ok()) << c.ix << "," << c.iy;
    EXPECT_FLOAT_EQ(p->x, c.x) << c.ix << "," << c.iy;
    EXPECT_FLOAT_EQ(p->y, c.y) << c.ix << "," << c.iy;
  }
  for (auto [ix, iy] : {std::pair{5, -1}, {-1, -1}, {2, 0}, {0, 2}, {-1, 0}}) {
    auto p = r->GetPosition(ix, iy);
    EXPECT_EQ(p.status(), Code::IndexOutOfLimit) << ix << "," << iy;
    EXPECT_EQ(p.status().source(), "HVCompute.Boundary");
  }
  EXPECT_EQ(*r->Count(), 4);
  auto point = r->GetPoint(2);
  ASSERT_TRUE(point.ok());
  EXPECT_FALSE((*point)->HasParent_());
  EXPECT_FLOAT_EQ((*point)->x(), 11);
  EXPECT_FLOAT_EQ((*point)->z(), 0);
  EXPECT_FLOAT_EQ(*r->y(3), 6);
  // Puts go through SetPosition, which a rectangle does not have.
  EXPECT_EQ(r->x(1, 3), Code::NotApplicable);
}

TEST_F(BoundaryTest, TypeRules) {
  auto b = Boundary::Create();
  EXPECT_EQ(b->Count().status(), Code::BoundaryTypeUndefined);
  EXPECT_EQ(b->StartPoint().status(), Code::BoundaryTypeUndefined);
  EXPECT_EQ(b->Radius(1), Code::BoundaryTypeUndefined);
  EXPECT_EQ(b->GetPosition(0).status(), Code::BoundaryTypeUndefined);

  ASSERT_TRUE(b->Type(hv::hvCircularBoundary).ok());
  EXPECT_EQ(b->Count().status(), Code::NotApplicable);
  EXPECT_EQ(b->SizeX(1), Code::NotApplicable);
  EXPECT_EQ(b->AddPosition(-1, 0, 0), Code::NotApplicable);
  EXPECT_EQ(b->GetPosition(0).status(), Code::NotApplicable);
  EXPECT_EQ(b->Orientation().status(), Code::NotApplicable);

  // A type no member serves is accepted and refused by every typed member.
  ASSERT_TRUE(b->Type(static_cast<hv::hvBoundaryType>(7)).ok());
  EXPECT_EQ(b->Radius().status(), Code::NotApplicable);
  EXPECT_TRUE(b->StartPoint().ok());
  EXPECT_FALSE(b->PointInside_(0, 0, 0));
  EXPECT_TRUE(b->Validate_().ok());

  // The same type keeps the vertices; another clears them and the sizes.
  auto p = Polyline({{1, 2}, {3, 4}});
  ASSERT_TRUE(p->Type(hv::hvPolylineBoundary).ok());
  EXPECT_EQ(*p->Count(), 2);
  (*p->StartPoint())->SetPosition_(5, 6, 7);
  ASSERT_TRUE(p->Type(hv::hvRectangularBoundary).ok());
  ASSERT_TRUE(p->SizeX(3).ok());
  ASSERT_TRUE(p->Type(hv::hvPolylineBoundary).ok());
  EXPECT_EQ(*p->Count(), 0);
  ASSERT_TRUE(p->Type(hv::hvRectangularBoundary).ok());
  EXPECT_EQ(*p->SizeX(), 0);
  EXPECT_FLOAT_EQ((*p->StartPoint())->z(), 7);
}

TEST_F(BoundaryTest, PolygonVertexEditing) {
  auto p = Polyline({});
  EXPECT_EQ(p->AddPosition(0, 1, 1), Code::IndexOutOfLimit);  // nothing to insert before
  ASSERT_TRUE(p->AddPosition(-1, 1, 1).ok());
  ASSERT_TRUE(p->AddPosition(-1, 3, 3).ok());
  ASSERT_TRUE(p->AddPosition(1, 2, 2).ok());
  ASSERT_TRUE(p->AddPosition(0, 0, 0).ok());
  for (std::int32_t bad : {-2, 4}) EXPECT_EQ(p->AddPosition(bad, 9, 9), Code::IndexOutOfLimit);
  ASSERT_EQ(*p->Count(), 4);
  for (std::int32_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(*p->x(i), static_cast<float>(i));
    EXPECT_FLOAT_EQ(*p->y(i), static_cast<float>(i));
  }
  EXPECT_EQ(p->GetPosition(4).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(p->SetPosition(4, 0, 0), Code::IndexOutOfLimit);
  EXPECT_EQ(p->RemovePosition(-1), Code::IndexOutOfLimit);

  ASSERT_TRUE(p->x(2, 7).ok());
  EXPECT_FLOAT_EQ(p->GetPosition(2)->x, 7);
  EXPECT_FLOAT_EQ(p->GetPosition(2)->y, 2);
  ASSERT_TRUE(p->RemovePosition(0).ok());
  EXPECT_FLOAT_EQ(*p->x(0), 1);

  EXPECT_EQ(p->Count(-1), Code::E_INVALIDARG);
  EXPECT_EQ(p->Count(std::numeric_limits<std::int32_t>::max()), Code::E_OUTOFMEMORY);
  ASSERT_TRUE(p->Count(5).ok());
  EXPECT_FLOAT_EQ(*p->x(4), 0);
  ASSERT_TRUE(p->Count(1).ok());
  EXPECT_FLOAT_EQ(*p->x(0), 1);
  ASSERT_TRUE(p->RemoveAllPositions().ok());
  EXPECT_EQ(*p->Count(), 0);
}

TEST_F(BoundaryTest, SettersRefuseAndRaiseFlags) {
  auto parent = FlagRecorder::Create();
  auto r = Rectangle(0, 0, 1, 1);
  r->Parent_(parent.get());

  auto refused = r->SizeX(-1);
  EXPECT_EQ(refused, Code::ValueMustBePositive);
  EXPECT_EQ(refused.source(), "HVCompute.Boundary");
  EXPECT_EQ(r->SizeY(std::numeric_limits<float>::quiet_NaN()), Code::E_INVALIDARG);
  ASSERT_TRUE(r->SizeX(1.00000001f).ok());  // not a change
  EXPECT_TRUE(parent->calls.empty());
  ASSERT_TRUE(r->SizeX(2).ok());
  EXPECT_EQ(parent->calls, (Calls{"Recalculate", "Changed"}));
  EXPECT_TRUE(r->Changed());
  EXPECT_TRUE(r->Recalculate());

  auto c = Circle(0, 0, 1);
  c->Parent_(parent.get());
  parent->calls.clear();
  auto negative = c->Radius(-0.5f);
  EXPECT_EQ(negative, Code::E_INVALIDARG);
  EXPECT_TRUE(negative.source().empty());
  EXPECT_FLOAT_EQ(*c->Radius(), 1);
  EXPECT_TRUE(parent->calls.empty());

  // Removing every vertex raises the flags even when there was none.
  auto p = Polyline({});
  p->Parent_(parent.get());
  ASSERT_TRUE(p->RemoveAllPositions().ok());
  EXPECT_EQ(parent->calls, (Calls{"Recalculate", "Changed"}));

  // A moved start point tells the mask; a reset reaches the start point.
  parent->calls.clear();
  ASSERT_TRUE((*c->StartPoint())->x(4).ok());
  EXPECT_EQ(parent->calls, (Calls{"Changed", "Recalculate"}));
  c->ResetChanged(false);
  EXPECT_FALSE((*c->StartPoint())->Changed());
  c->Parent_(nullptr);
  r->Parent_(nullptr);
  p->Parent_(nullptr);
}

TEST_F(BoundaryTest, OrientationFollowsTheAngleUnit) {
  auto r = Rectangle(0, 0, 1, 1);
  settings().AngleUnit(hv::hvRadians).ignore();
  ASSERT_TRUE(r->Orientation(0.5f).ok());
  EXPECT_FLOAT_EQ(*r->Orientation(), 0.5f);
  settings().AngleUnit(hv::hvDegrees).ignore();
  EXPECT_FLOAT_EQ(*r->Orientation(), 0.5f * 57.295776f);
  ASSERT_TRUE(r->Orientation(30).ok());
  settings().AngleUnit(hv::hvRadians).ignore();
  EXPECT_FLOAT_EQ(*r->Orientation(), 30 * 0.017453292f);
}

TEST_F(BoundaryTest, Limits) {
  auto r = Rectangle(1, 2, 10, 5);
  (*r->StartPoint())->SetPosition_(1, 2, 9);
  const float rect[6] = {1, 2, 0, 11, 7, 0};
  for (std::int32_t t = 0; t < 6; ++t) EXPECT_FLOAT_EQ(*r->Limit(t).value(), rect[t]) << t;

  auto c = Circle(1, 2, 3, -4);
  const float circle[6] = {-2, -1, -4, 4, 5, -4};
  for (std::int32_t t = 0; t < 6; ++t) EXPECT_FLOAT_EQ(*c->Limit(t).value(), circle[t]) << t;

  auto p = Polyline({{3, -1}, {-2, 4}, {0, 0}});
  const float poly[6] = {-2, -1, 0, 3, 4, 0};
  for (std::int32_t t = 0; t < 6; ++t) EXPECT_FLOAT_EQ(*p->Limit(t).value(), poly[t]) << t;

  EXPECT_FALSE(Polyline({})->Limit(hv::xMin).value().has_value());
  EXPECT_FALSE(Boundary::Create()->Limit(hv::xMax).value().has_value());
  EXPECT_FALSE(r->Limit(6).value().has_value());
}

TEST_F(BoundaryTest, CompletenessCheck) {
  auto thin = Rectangle(0, 0, 1, 0.00009f);
  EXPECT_EQ(thin->Validate_(), Code::SizeNotDefined);
  EXPECT_TRUE(Rectangle(0, 0, 0.0001f, 0.0001f)->Validate_().ok());
  auto dot = Circle(0, 0, 0.00009f);
  EXPECT_EQ(dot->Validate_(), Code::RadiusNotDefined);
  EXPECT_EQ(Polyline({{0, 0}, {1, 0}})->Validate_(), Code::NoPointsDefined);
  EXPECT_TRUE(Polyline({{0, 0}, {1, 0}, {1, 1}})->Validate_().ok());
  EXPECT_TRUE(Boundary::Create()->Validate_().ok());
}

TEST_F(BoundaryTest, CircleCutsAChordATangentAndNothingElse) {
  auto c = Circle(0, 0, 5);
  Segments chord{{-10, 0, 1, 10, 0, 3}};
  c->BreakSegments_(chord);
  ASSERT_EQ(chord.size(), 3u);
  ExpectSegment(chord[0], {-10, 0, 1, -5, 0, 1.5f});
  ExpectSegment(chord[1], {-5, 0, 1.5f, 5, 0, 2.5f});
  ExpectSegment(chord[2], {5, 0, 2.5f, 10, 0, 3});

  Segments tangent{{-10, 5, 0, 10, 5, 0}};
  c->BreakSegments_(tangent);
  ASSERT_EQ(tangent.size(), 2u);
  ExpectSegment(tangent[0], {-10, 5, 0, 0, 5, 0});
  ExpectSegment(tangent[1], {0, 5, 0, 10, 5, 0});

  // One crossing: the segment starts inside.
  Segments half{{0, 0, 0, 0, 10, 0}};
  c->BreakSegments_(half);
  ASSERT_EQ(half.size(), 2u);
  ExpectSegment(half[0], {0, 0, 0, 0, 5, 0});

  const Segments apart{{-10, 6, 0, 10, 6, 0}, {1, 1, 0, 2, 2, 0}, {3, 3, 0, 3, 3, 7}};
  Segments untouched = apart;
  c->BreakSegments_(untouched);
  EXPECT_EQ(untouched, apart);
}

TEST_F(BoundaryTest, EdgesCutSegmentsInOrderFromTheirStart) {
  auto r = Rectangle(0, 0, 10, 5);
  // Left to right through both vertical edges: edge 1 (x = 10) is met before
  // edge 3 (x = 0) on the walk, but the pieces follow the segment.
  Segments through{{-5, 2, 0, 15, 2, 4}};
  r->BreakSegments_(through);
  ASSERT_EQ(through.size(), 3u);
  ExpectSegment(through[0], {-5, 2, 0, 0, 2, 1});
  ExpectSegment(through[1], {0, 2, 1, 10, 2, 3});
  ExpectSegment(through[2], {10, 2, 3, 15, 2, 4});

  // Ends on an edge: no cut at a segment's own end.
  const Segments onEdge{{-5, 2, 0, 0, 2, 0}, {5, 2, 0, 10, 2, 0}};
  Segments kept = onEdge;
  r->BreakSegments_(kept);
  EXPECT_EQ(kept, onEdge);

  // An open polygon is closed for the cut: only its closing edge is crossed.
  auto triangle = Polyline({{0, 0}, {10, 0}, {0, 10}});
  Segments closing{{-5, 5, 0, 4, 5, 0}};
  triangle->BreakSegments_(closing);
  ASSERT_EQ(closing.size(), 2u);
  ExpectSegment(closing[0], {-5, 5, 0, 0, 5, 0});
  ExpectSegment(closing[1], {0, 5, 0, 4, 5, 0});
  EXPECT_EQ(*triangle->Count(), 3);  // the closing copy was temporary

  // Two vertices make one edge and no closing one.
  auto line = Polyline({{0, 0}, {10, 0}});
  Segments across{{5, -1, 0, 5, 1, 0}, {11, -1, 0, 11, 1, 0}};
  line->BreakSegments_(across);
  EXPECT_EQ(across.size(), 3u);

  // Every level is cut; an undefined outline cuts nothing.
  Segments a{{-5, 1, 0, 5, 1, 0}}, b{{5, -5, 0, 5, 10, 0}}, none{{-5, 1, 0, 5, 1, 0}};
  hv::Segments* levels[] = {&a, &b};
  r->BreakSegments_(hv::SegmentLevels(levels));
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(b.size(), 3u);
  Boundary::Create()->BreakSegments_(none);
  EXPECT_EQ(none.size(), 1u);
}

TEST_F(BoundaryTest, StreamByteLayout) {
  // A circle of radius 5 about (1, 2, 3), computed field by field.
  auto c = Circle(1, 2, 5, 3);
  const Bytes circle = {
      0x02, 0x00, 0x00, 0x00,                          // Type 2
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,              // Orientation, Slope, Banking
      0, 0, 0, 0, 0, 0, 0, 0,                          // SizeX, SizeY
      0x00, 0x00, 0xA0, 0x40,                          // Radius 5.0
      0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40,  // start point 1.0, 2.0
      0x00, 0x00, 0x40, 0x40};                         // 3.0
  EXPECT_EQ(hvtest::Saved(*c), circle);
  EXPECT_EQ(c->GetSizeMax(), circle.size());

  auto p = Polyline({{1, 2}, {-3, 0.5f}});
  const Bytes polygon = ByteBuilder()
                            .I32(3)
                            .F32(0).F32(0).F32(0).F32(0).F32(0).F32(0)
                            .I32(2).F32(1).F32(2).F32(-3).F32(0.5f)
                            .F32(0).F32(0).F32(0)
                            .bytes();
  EXPECT_EQ(hvtest::Saved(*p), polygon);
  EXPECT_EQ(p->GetSizeMax(), polygon.size());

  // Read back into an outline of another type: everything is replaced.
  auto back = Circle(9, 9, 9);
  ASSERT_TRUE(hvtest::LoadFrom(*back, polygon).ok());
  EXPECT_EQ(back->Type(), hv::hvPolylineBoundary);
  EXPECT_EQ(*back->Count(), 2);
  EXPECT_FLOAT_EQ(*back->x(1), -3);
  EXPECT_FLOAT_EQ((*back->StartPoint())->x(), 0);

  settings().AngleUnit(hv::hvDegrees).ignore();
  auto r = Rectangle(4, 5, 6, 7);
  ASSERT_TRUE(r->Orientation(90).ok());
  const Bytes rect = ByteBuilder()
                         .I32(1).F32(90 * 0.017453292f).F32(0).F32(0)
                         .F32(6).F32(7).F32(0)
                         .F32(4).F32(5).F32(0)
                         .bytes();
  EXPECT_EQ(hvtest::Saved(*r), rect);
  EXPECT_EQ(r->GetSizeMax(), rect.size());
}

TEST_F(BoundaryTest, DamagedStreamsFail) {
  const Bytes polygon = ByteBuilder()
                            .I32(3)
                            .F32(0).F32(0).F32(0).F32(0).F32(0).F32(0)
                            .I32(2).F32(1).F32(2).F32(-3).F32(0.5f)
                            .F32(0).F32(0).F32(0)
                            .bytes();
  for (std::size_t cut : {std::size_t{3}, std::size_t{30}, polygon.size() - 1}) {
    auto b = Boundary::Create();
    EXPECT_EQ(hvtest::LoadFrom(*b, Bytes(polygon.begin(), polygon.begin() + cut)), Code::E_FAIL)
        << cut;
  }
  // A vertex count far beyond what follows is refused before anything is made.
  Bytes hostile = polygon;
  hostile[28] = 0xFF, hostile[29] = 0xFF, hostile[30] = 0xFF, hostile[31] = 0x7F;
  auto b = Boundary::Create();
  EXPECT_EQ(hvtest::LoadFrom(*b, hostile), Code::E_FAIL);
}
