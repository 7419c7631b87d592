#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "project/project_test_util.h"
#include "settings_fixture.h"

using hv::Code;
using hv::Shape;
using hvtest::ByteBuilder;
using hvtest::Bytes;
using hvtest::FlagRecorder;

namespace {

class ShapeTest : public hvtest::SettingsFixture {
 protected:
  void SetUp() override { settings().AngleUnit(hv::hvDegrees).ignore(); }
};

std::shared_ptr<Shape> Made(hv::hvShapeType type) {
  auto s = Shape::Create();
  EXPECT_TRUE(s->Type(type).ok());
  return s;
}

std::shared_ptr<Shape> Polyline(std::initializer_list<std::pair<float, float>> points) {
  auto s = Made(hv::hvPolylineShape);
  for (auto [x, y] : points) EXPECT_TRUE(s->AddPosition(-1, x, y).ok());
  return s;
}

float LimitOf(const Shape& s, hv::hvGeometricLimit type) {
  auto l = s.Limit(type);
  EXPECT_TRUE(l.ok());
  EXPECT_TRUE(l->has_value());
  return l->value_or(std::numeric_limits<float>::quiet_NaN());
}

}  // namespace

TEST_F(ShapeTest, NewShapeIsUndefined) {
  auto s = Shape::Create();
  EXPECT_EQ(s->Type(), hv::hvUndefinedShape);
  EXPECT_EQ(s->ID(), -1);
  EXPECT_FALSE(s->Changed());
  EXPECT_FALSE(s->HasParent_());
  EXPECT_FALSE(s->Description().has_value());
  EXPECT_EQ(s->PenStyle(), hv::hvSolidPen);
  EXPECT_EQ(s->Radius().status(), Code::ShapeTypeUndefined);
  EXPECT_EQ(s->Radius().status().source(), "Shape.Shape.1");
  EXPECT_EQ(s->StartPoint().status(), Code::ShapeTypeUndefined);
  EXPECT_EQ(s->GetPosition(0).status(), Code::ShapeTypeUndefined);
  ASSERT_TRUE(s->Limit(hv::xMin).ok());
  EXPECT_FALSE(s->Limit(hv::xMin)->has_value());
  EXPECT_TRUE(s->Validate().ok());
}

// Which members each type serves: the others answer "not applicable".
TEST_F(ShapeTest, MembersFollowTheType) {
  struct Row {
    hv::hvShapeType type;
    bool radius, size, orientation, end, count, positions;
  };
  for (const Row& r : {Row{hv::hvLinearShape, false, false, false, true, true, false},
                       Row{hv::hvRectangularShape, false, true, true, false, true, false},
                       Row{hv::hvCircularShape, true, false, false, false, false, false},
                       Row{hv::hvPolylineShape, false, false, false, false, true, true}}) {
    SCOPED_TRACE(r.type);
    auto s = Made(r.type);
    const auto served = [](bool yes, hv::Status st) {
      return yes ? st.ok() : st == Code::NotApplicable;
    };
    EXPECT_TRUE(served(r.radius, s->Radius().status()));
    EXPECT_TRUE(served(r.radius, s->Radius(1)));
    EXPECT_TRUE(served(r.size, s->SizeX().status()));
    EXPECT_TRUE(served(r.size, s->SizeY(1)));
    EXPECT_TRUE(served(r.orientation, s->Orientation().status()));
    EXPECT_TRUE(served(r.end, s->EndPoint().status()));
    EXPECT_TRUE(served(r.count, s->Count().status()));
    EXPECT_TRUE(served(r.positions, s->Count(0)));
    EXPECT_TRUE(served(r.positions, s->Closed().status()));
    EXPECT_TRUE(served(r.positions, s->IsClosed().status()));
    EXPECT_TRUE(served(r.positions, s->RemoveAllPositions()));
    EXPECT_TRUE(s->StartPoint().ok());
  }
  // A type outside the four defined ones serves nothing type-dependent.
  auto odd = Made(static_cast<hv::hvShapeType>(7));
  EXPECT_EQ(odd->StartPoint().status(), Code::NotApplicable);
  EXPECT_FALSE(odd->Limit(hv::xMax)->has_value());
  EXPECT_TRUE(odd->Validate().ok());
}

TEST_F(ShapeTest, LineAndCount) {
  auto s = Made(hv::hvLinearShape);
  ASSERT_TRUE((*s->StartPoint())->SetPosition(1, 2, 3).ok());
  ASSERT_TRUE((*s->EndPoint())->SetPosition(-4, 7, 3).ok());
  EXPECT_EQ(*s->Count(), 2);
  EXPECT_FLOAT_EQ(s->GetPosition(1)->x, -4);
  EXPECT_FLOAT_EQ(*s->y(0), 2);
  EXPECT_EQ(s->GetPosition(2).status(), Code::IndexOutOfLimit);
  EXPECT_EQ(s->GetPosition(-1).status(), Code::IndexOutOfLimit);
  EXPECT_FLOAT_EQ(LimitOf(*s, hv::xMin), -4);
  EXPECT_FLOAT_EQ(LimitOf(*s, hv::yMax), 7);
  EXPECT_FLOAT_EQ(LimitOf(*s, hv::zMax), 0);  // z is not answered
  // x and y puts go through SetPosition, which only polylines serve.
  EXPECT_EQ(s->x(0, 5), Code::NotApplicable);
  // GetPoint answers a new point in the plan.
  auto p = s->GetPoint(1).value();
  EXPECT_FLOAT_EQ(p->x(), -4);
  EXPECT_FLOAT_EQ(p->z(), 0);
  EXPECT_FALSE(p->HasParent_());
}

TEST_F(ShapeTest, RectangleCorners) {
  auto s = Made(hv::hvRectangularShape);
  ASSERT_TRUE((*s->StartPoint())->SetPosition(2, 3, 0).ok());
  ASSERT_TRUE(s->SizeX(4).ok());
  ASSERT_TRUE(s->SizeY(1).ok());
  struct Corner {
    int ix, iy;
    float x, y;
  };
  for (const Corner& c : {Corner{0, -1, 2, 3}, Corner{1, -1, 6, 3}, Corner{2, -1, 6, 4},
                          Corner{3, -1, 2, 4}, Corner{0, 0, 2, 3}, Corner{1, 0, 6, 3},
                          Corner{0, 1, 6, 4}, Corner{1, 1, 2, 4}}) {
    auto p = s->GetPosition(c.ix, c.iy);
    ASSERT_TRUE(p.ok()) << c.ix << "," << c.iy;
    EXPECT_FLOAT_EQ(p->x, c.x) << c.ix << "," << c.iy;
    EXPECT_FLOAT_EQ(p->y, c.y) << c.ix << "," << c.iy;
  }
  for (auto [ix, iy] : {std::pair{4, -1}, std::pair{-1, -1}, std::pair{2, 0}, std::pair{0, 2},
                        std::pair{-1, 1}})
    EXPECT_EQ(s->GetPosition(ix, iy).status(), Code::IndexOutOfLimit) << ix << "," << iy;
  EXPECT_EQ(*s->Count(), 4);
  EXPECT_FLOAT_EQ(LimitOf(*s, hv::xMax), 6);
  EXPECT_FLOAT_EQ(LimitOf(*s, hv::yMin), 3);

  // Turned a quarter: the long side runs along y.
  ASSERT_TRUE(s->Orientation(90).ok());
  EXPECT_NEAR(*s->Orientation(), 90, 1e-4);
  settings().AngleUnit(hv::hvRadians).ignore();
  EXPECT_FLOAT_EQ(*s->Orientation(), 1.5707963f);
  auto far = s->GetPosition(2).value();
  EXPECT_NEAR(far.x, 1, 1e-5);
  EXPECT_NEAR(far.y, 7, 1e-5);
}

TEST_F(ShapeTest, CircleExtentAndSizes) {
  auto s = Made(hv::hvCircularShape);
  ASSERT_TRUE((*s->StartPoint())->SetPosition(10, -5, 2).ok());
  ASSERT_TRUE(s->Radius(3).ok());
  EXPECT_FLOAT_EQ(LimitOf(*s, hv::xMin), 7);
  EXPECT_FLOAT_EQ(LimitOf(*s, hv::yMax), -2);
  EXPECT_FLOAT_EQ(LimitOf(*s, hv::zMin), 2);
  EXPECT_EQ(s->Count().status(), Code::NotApplicable);
  EXPECT_EQ(s->GetPosition(0).status(), Code::NotApplicable);
  EXPECT_EQ(s->Radius(-1), Code::E_INVALIDARG);
  EXPECT_EQ(s->Radius(std::numeric_limits<float>::quiet_NaN()), Code::E_INVALIDARG);
  EXPECT_FLOAT_EQ(*s->Radius(), 3);

  // A change below the float epsilon is none.
  s->ResetChanged(false);
  ASSERT_TRUE(s->Radius(3 + 1e-7f).ok());
  EXPECT_FALSE(s->Changed());
  ASSERT_TRUE(s->Radius(0.00005f).ok());
  EXPECT_TRUE(s->Changed());
  EXPECT_EQ(s->Validate(), Code::RadiusNotDefined);
}

TEST_F(ShapeTest, PolylineVerticesAndClosing) {
  auto s = Made(hv::hvPolylineShape);
  EXPECT_EQ(s->AddPosition(0, 1, 1), Code::IndexOutOfLimit);  // empty: only -1 appends
  auto p = Polyline({{0, 0}, {5, 0}, {5, 5}, {0, 0}});
  EXPECT_TRUE(*p->IsClosed());
  ASSERT_TRUE(p->Closed(true).ok());
  ASSERT_TRUE(p->RemovePosition(3).ok());
  EXPECT_TRUE(*p->Closed());  // three remain
  EXPECT_FALSE(*p->IsClosed());
  ASSERT_TRUE(p->RemovePosition(0).ok());
  EXPECT_FALSE(*p->Closed());
  EXPECT_EQ(p->Closed(true), Code::NotApplicable);
  EXPECT_EQ(p->RemovePosition(2), Code::IndexOutOfLimit);

  // Insertion, moves and the x/y members.
  ASSERT_TRUE(p->AddPosition(0, -1, -1).ok());  // before the first
  EXPECT_EQ(p->AddPosition(3, 9, 9), Code::IndexOutOfLimit);
  ASSERT_TRUE(p->x(1, 8).ok());
  EXPECT_FLOAT_EQ(*p->x(1), 8);
  EXPECT_FLOAT_EQ(*p->y(1), 0);
  EXPECT_EQ(p->SetPosition(3, 0, 0), Code::IndexOutOfLimit);
  EXPECT_FLOAT_EQ(LimitOf(*p, hv::xMin), -1);
  EXPECT_FLOAT_EQ(LimitOf(*p, hv::xMax), 8);

  // Count grows with (0, 0) vertices and leaves Closed alone.
  auto q = Polyline({{1, 1}, {2, 1}, {2, 2}});
  ASSERT_TRUE(q->Closed(true).ok());
  ASSERT_TRUE(q->Count(5).ok());
  EXPECT_FLOAT_EQ(*q->x(4), 0);
  ASSERT_TRUE(q->Count(1).ok());
  EXPECT_TRUE(*q->Closed());
  EXPECT_EQ(q->Count(-1), Code::E_INVALIDARG);
  EXPECT_EQ(q->Validate(), Code::NoPointsDefined);
  ASSERT_TRUE(q->RemoveAllPositions().ok());
  EXPECT_FALSE(*q->Closed());
  EXPECT_FALSE(q->Limit(hv::xMin)->has_value());
}

TEST_F(ShapeTest, ValidationCodes) {
  auto rect = Made(hv::hvRectangularShape);
  EXPECT_EQ(rect->Validate(), Code::SizeNotDefined);
  ASSERT_TRUE(rect->SizeX(1).ok());
  EXPECT_EQ(rect->Validate(), Code::SizeNotDefined);
  ASSERT_TRUE(rect->SizeY(0.0001f).ok());
  EXPECT_TRUE(rect->Validate().ok());
  EXPECT_EQ(Polyline({{0, 0}})->Validate(), Code::NoPointsDefined);
  EXPECT_TRUE(Polyline({{0, 0}, {1, 0}})->Validate().ok());
  EXPECT_TRUE(Made(hv::hvLinearShape)->Validate().ok());
  EXPECT_EQ(Made(hv::hvCircularShape)->Validate().source(), "Shape.Shape.1");
}

TEST_F(ShapeTest, TypeChangeClearsTheGeometry) {
  auto s = Made(hv::hvRectangularShape);
  ASSERT_TRUE(s->SizeX(10).ok());
  ASSERT_TRUE(s->Orientation(30).ok());
  ASSERT_TRUE(s->Filled(true).ok());
  auto parent = FlagRecorder::Create();
  s->Parent_(parent.get());
  ASSERT_TRUE(s->Type(hv::hvPolylineShape).ok());
  EXPECT_EQ(parent->calls, hvtest::Calls{"Changed"});
  EXPECT_EQ(*s->Count(), 0);
  EXPECT_TRUE(s->Filled());
  ASSERT_TRUE(s->Type(hv::hvRectangularShape).ok());
  EXPECT_FLOAT_EQ(*s->SizeX(), 0);
  EXPECT_NEAR(*s->Orientation(), 30, 1e-4);  // the turn stays
  parent->calls.clear();
  ASSERT_TRUE(s->Type(hv::hvRectangularShape).ok());  // the same type: nothing
  EXPECT_TRUE(parent->calls.empty());
  s->Parent_(nullptr);
}

// A shape tells its parent Changed only; its points' Recalculate goes nowhere.
TEST_F(ShapeTest, ChangesReachTheParentAsChangedOnly) {
  auto s = Made(hv::hvLinearShape);
  auto parent = FlagRecorder::Create();
  s->Parent_(parent.get());
  s->ResetChanged(false);
  ASSERT_TRUE((*s->EndPoint())->SetPosition(1, 1, 0).ok());
  EXPECT_TRUE(s->Changed());
  EXPECT_EQ(parent->calls, hvtest::Calls{"Changed"});
  parent->calls.clear();
  for (auto put : {+[](Shape& x) { return x.Color(0xFF); }, +[](Shape& x) { return x.Filled(true); },
                   +[](Shape& x) { return x.PenStyle(hv::hvDotPen); },
                   +[](Shape& x) { return x.Description(hv::T("road")); }}) {
    ASSERT_TRUE(put(*s).ok());
    ASSERT_TRUE(put(*s).ok());  // the same value again: nothing
  }
  EXPECT_EQ(parent->calls, hvtest::Calls(4, "Changed"));
  // Absent and empty texts differ.
  auto t = Shape::Create();
  ASSERT_TRUE(t->Description(hv::Text(u"")).ok());
  EXPECT_TRUE(t->Changed());
  ASSERT_TRUE(t->Changed(false).ok());
  EXPECT_FALSE(t->Changed());
  s->Parent_(nullptr);
}

TEST_F(ShapeTest, StreamOfAPolyline) {
  auto s = Polyline({{1, 2}, {3, 4}});
  s->ID_(7);
  ASSERT_TRUE(s->Description(hv::T("A")).ok());
  ASSERT_TRUE(s->Color(0x00FF00).ok());
  ASSERT_TRUE((*s->StartPoint())->SetPosition(0.5f, 0, 0).ok());
  const Bytes expected = ByteBuilder()
                             .I32(7)
                             .Text(u"A")
                             .I32(4)
                             .Bool(false)
                             .Bool(false)
                             .I32(0x00FF00)
                             .F32(0).F32(0).F32(0)   // turns
                             .F32(0).F32(0).F32(0)   // SizeX, SizeY, Radius
                             .I32(2)
                             .F32(1).F32(2).F32(0)
                             .F32(3).F32(4).F32(0)
                             .F32(0.5f).F32(0).F32(0)  // start point
                             .F32(0).F32(0).F32(0)     // end point
                             .bytes();
  EXPECT_EQ(hvtest::Saved(*s), expected);
  EXPECT_GE(s->GetSizeMax(), expected.size());

  auto back = Shape::Create();
  ASSERT_TRUE(hvtest::LoadFrom(*back, expected).ok());
  EXPECT_EQ(back->ID(), 7);
  EXPECT_EQ(*back->Count(), 2);
  EXPECT_FLOAT_EQ(*back->y(1), 4);
  // A truncated stream fails cleanly.
  for (std::size_t cut : {3u, 20u, 60u, 80u}) {
    Bytes part(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_EQ(hvtest::LoadFrom(*Shape::Create(), part), Code::E_FAIL) << cut;
  }
  // A vertex count beyond what remains is refused before anything is allocated.
  Bytes huge = expected;
  huge[48] = 0xFF;  // the vertex count follows 48 bytes of fixed fields
  huge[49] = 0xFF;
  huge[50] = 0xFF;
  huge[51] = 0x7F;
  EXPECT_EQ(hvtest::LoadFrom(*Shape::Create(), huge), Code::E_FAIL);
}

TEST_F(ShapeTest, EstimateWithoutDescription) {
  for (auto type : {hv::hvLinearShape, hv::hvCircularShape, hv::hvRectangularShape}) {
    auto s = Made(type);
    EXPECT_EQ(hvtest::Saved(*s).size(), 68u);  // 40 + an absent text (4) + two points
    EXPECT_EQ(s->GetSizeMax(), 70u);
  }
}

TEST_F(ShapeTest, CopiesKeepThePen) {
  auto s = Made(hv::hvCircularShape);
  s->ID_(3);
  ASSERT_TRUE(s->Radius(2).ok());
  ASSERT_TRUE(s->PenStyle(hv::hvDashDotPen).ok());
  auto clone = s->Clone().value();
  EXPECT_EQ(clone->ID(), 3);
  EXPECT_FALSE(clone->HasParent_());
  EXPECT_FLOAT_EQ(*clone->Radius(), 2);
  EXPECT_EQ(clone->PenStyle(), hv::hvDashDotPen);
  EXPECT_TRUE(clone->Changed());
  EXPECT_EQ(hvtest::Saved(*clone), hvtest::Saved(*s));
  EXPECT_EQ(s->CopyTo(nullptr), Code::E_POINTER);
  // The pen is not in the stream: a reload starts solid.
  auto reloaded = Shape::Create();
  ASSERT_TRUE(hvtest::LoadFrom(*reloaded, hvtest::Saved(*s)).ok());
  EXPECT_EQ(reloaded->PenStyle(), hv::hvSolidPen);
}
