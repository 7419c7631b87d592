// Iso-curves: marching squares over cells worked out by hand, the saddle rule,
// corners on the level, chaining segments into curves, the curve members and
// the smoothing spline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "project/test_contour_support.h"

using hv::Code;
using hv::Segment;
using hv::Segments;
using hv::Vec3f;

namespace {

// A grid of unit cells at z = 0 with the values given row by row from the bottom.
struct PlainGrid {
  hv::FloatArray values;
  hv::IsoGrid iso;

  PlainGrid(std::int32_t cx, std::int32_t cy, const std::vector<float>& v) {
    values = hv::FloatArray::TwoDimensions(4, cx * cy);
    for (std::int32_t k = 0; k < cx * cy; ++k) {
      values.at(0, k) = static_cast<float>(k % cx);
      values.at(1, k) = static_cast<float>(k / cx);
      values.at(3, k) = v[static_cast<std::size_t>(k)];
    }
    iso.values = &values;
    iso.countX = cx;
    iso.countY = cy;
    iso.spaceX = 1;
  }
  Segments March(float level) const {
    Segments out;
    hv::MarchLevel(iso, level, out);
    return out;
  }
};

void ExpectSegment(const Segment& s, float xs, float ys, float xe, float ye) {
  EXPECT_NEAR(s.xs, xs, 1e-6f);
  EXPECT_NEAR(s.ys, ys, 1e-6f);
  EXPECT_NEAR(s.xe, xe, 1e-6f);
  EXPECT_NEAR(s.ye, ye, 1e-6f);
}

TEST(ContourMarching, OneCellCrossedFromBottomToTop) {
  // P00 = 0, P10 = 10 (bottom row), P01 = 0, P11 = 10: level 5 runs from the
  // middle of side A to the middle of side C.
  const PlainGrid g(2, 2, {0, 10, 0, 10});
  const Segments s = g.March(5);
  ASSERT_EQ(s.size(), 1u);
  ExpectSegment(s[0], 0.5f, 0, 0.5f, 1);
  EXPECT_TRUE(g.March(-1).empty());
  EXPECT_TRUE(g.March(11).empty());
  // A quarter of the way: t = 2.5 / 10 on both sides.
  ExpectSegment(g.March(2.5f)[0], 0.25f, 0, 0.25f, 1);
}

TEST(ContourMarching, SaddleCellsPairByTheCellMean) {
  // v(P00) = v(P11) = 10, v(P10) = v(P01) = 0.
  const PlainGrid g(2, 2, {10, 0, 0, 10});
  // Level 5: the mean 5 is not above it, so B-C and A-D cut off P11 and P00.
  const Segments at5 = g.March(5);
  ASSERT_EQ(at5.size(), 2u);
  ExpectSegment(at5[0], 1, 0.5f, 0.5f, 1);  // B -> C
  ExpectSegment(at5[1], 0.5f, 0, 0, 0.5f);  // A -> D
  // Level 4: the mean is above it and P10, P01 below: A-B and C-D cut off the
  // low corners P10 and P01.
  const Segments at4 = g.March(4);
  ASSERT_EQ(at4.size(), 2u);
  ExpectSegment(at4[0], 0.6f, 0, 1, 0.4f);  // A -> B
  ExpectSegment(at4[1], 0.4f, 1, 0, 0.6f);  // C -> D
  // Level 6 with the high corners high: mean 5 below, P10 and P01 below too,
  // so the high corners are cut off (B-C, A-D).
  const Segments at6 = g.March(6);
  ASSERT_EQ(at6.size(), 2u);
  ExpectSegment(at6[0], 1, 0.6f, 0.6f, 1);
  ExpectSegment(at6[1], 0.4f, 0, 0, 0.4f);
}

TEST(ContourMarching, CornerOnTheLevelCountsOnce) {
  struct Case {
    std::vector<float> values;  // P00, P10, P01, P11
    float xs, ys, xe, ye;
  };
  // Level 5 on one corner, the side across the cell crossed inside.
  const std::vector<Case> cases = {
      {{5, 10, 0, 10}, 0, 0, 0.5f, 1},   // P00 with side C: (0.5, 1)
      {{0, 5, 0, 10}, 1, 0, 0.5f, 1},    // P10 with side C
      {{0, 10, 0, 5}, 0.5f, 0, 1, 1},    // P11 with side A
      {{0, 10, 5, 10}, 0.5f, 0, 0, 1},   // P01 with side A
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.values[0] << " " << c.values[1] << " " << c.values[2]
                                    << " " << c.values[3]);
    const Segments s = PlainGrid(2, 2, c.values).March(5);
    ASSERT_EQ(s.size(), 1u);
    const bool forward = std::fabs(s[0].xs - c.xs) < 1e-6f && std::fabs(s[0].ys - c.ys) < 1e-6f;
    if (forward)
      ExpectSegment(s[0], c.xs, c.ys, c.xe, c.ye);
    else
      ExpectSegment(s[0], c.xe, c.ye, c.xs, c.ys);
  }
  // Two opposite corners on the level: the diagonal.
  const Segments diagonal = PlainGrid(2, 2, {5, 10, 0, 5}).March(5);
  ASSERT_EQ(diagonal.size(), 1u);
  ExpectSegment(diagonal[0], 0, 0, 1, 1);
  // One corner on the level with the other three on both sides of it: the
  // corner only touches; the curve cuts off P11.
  const Segments touch = PlainGrid(2, 2, {5, 10, 10, 0}).March(5);
  ASSERT_EQ(touch.size(), 1u);
  ExpectSegment(touch[0], 1, 0.5f, 0.5f, 1);
}

TEST(ContourMarching, PlaneGivesStraightLines) {
  // v = 2x + y on 6 x 5 unit cells: the bilinear surface is the plane itself,
  // so every segment end lies on 2x + y = level.
  std::vector<float> v;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) v.push_back(2.0f * x + y);
  const PlainGrid g(6, 5, v);
  for (float level : {1.5f, 4.0f, 7.25f, 12.0f}) {
    const Segments s = g.March(level);
    ASSERT_FALSE(s.empty());
    for (const Segment& seg : s) {
      EXPECT_NEAR(2 * seg.xs + seg.ys, level, 1e-5f);
      EXPECT_NEAR(2 * seg.xe + seg.ye, level, 1e-5f);
    }
  }
}

TEST(ContourMarching, ArcSidesOfPolarCellsStayOnTheirCircle) {
  // One polar cell: radii 2 and 3 at angles 0 and 30 degrees, value = angle in
  // degrees. Level 12 crosses both arc sides; the chord points move out onto
  // the arcs of radius 3 (side B) and 2 (side D).
  const float a = 30.0f * 0.017453292f;
  hv::FloatArray values = hv::FloatArray::TwoDimensions(4, 4);
  const float r[4] = {2, 3, 3, 2}, t[4] = {0, 0, a, a};
  const int slot[4] = {0, 1, 3, 2};  // P00, P10, P11, P01 -> ix + 2 iy
  for (int c = 0; c < 4; ++c) {
    values.at(0, slot[c]) = 10 + r[c] * std::cos(t[c]);
    values.at(1, slot[c]) = 20 + r[c] * std::sin(t[c]);
    values.at(3, slot[c]) = t[c] * 57.295776f;
  }
  hv::IsoGrid iso;
  iso.values = &values;
  iso.countX = iso.countY = 2;
  iso.arcs = true;
  iso.spaceX = 1;
  iso.offset = 2;
  iso.origin = {10, 20, 0};
  Segments s;
  hv::MarchLevel(iso, 12, s);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(std::hypot(s[0].xs - 10, s[0].ys - 20), 3, 1e-5f);
  EXPECT_NEAR(std::hypot(s[0].xe - 10, s[0].ye - 20), 2, 1e-5f);
  // The chord point at t = 0.4 keeps its direction: atan(0.4 tan 30) ~ 13.0 degrees.
  const float expected = std::atan2(0.4f * std::sin(a), 1 - 0.4f + 0.4f * std::cos(a));
  EXPECT_NEAR(std::atan2(s[0].ys - 20, s[0].xs - 10), expected, 1e-5f);
}

// --- Chaining -----------------------------------------------------------------------------

std::vector<Segment> SquareSegments() {
  return {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 1, 0}, {1, 1, 0, 0, 1, 0}, {0, 1, 0, 0, 0, 0}};
}

TEST(ContourChaining, SquareInAnyOrderBecomesOneClosedCurve) {
  std::vector<int> order = {0, 1, 2, 3};
  int permutations = 0;
  do {
    for (int flips = 0; flips < 16; flips += 5) {  // some segments given backwards
      auto level = hv::Level::Create();
      const auto square = SquareSegments();
      for (int k = 0; k < 4; ++k) {
        Segment s = square[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
        if (flips & (1 << k)) s = {s.xe, s.ye, s.ze, s.xs, s.ys, s.zs};
        ASSERT_TRUE(level->AddSegment_(s).ok());
      }
      ASSERT_TRUE(level->GenerateCurves_().ok());
      EXPECT_EQ(level->CountSegments_(), 0);
      ASSERT_EQ(level->Curves()->Count(), 1);
      auto curve = *level->Curves()->Item(0);
      EXPECT_EQ(curve->Count(), 5);
      EXPECT_TRUE(curve->IsClosed());
    }
    ++permutations;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(permutations, 24);
}

TEST(ContourChaining, SeparatePiecesBecomeSeparateCurves) {
  auto level = hv::Level::Create();
  // Two open lines, their segments interleaved.
  ASSERT_TRUE(level->AddSegment_({0, 0, 0, 1, 0, 0}).ok());
  ASSERT_TRUE(level->AddSegment_({5, 5, 0, 6, 5, 0}).ok());
  ASSERT_TRUE(level->AddSegment_({2, 0, 0, 1, 0, 0}).ok());
  ASSERT_TRUE(level->AddSegment_({6, 5.00005f, 0, 7, 5, 0}).ok());  // meets within 0.0001
  ASSERT_TRUE(level->GenerateCurves_().ok());
  ASSERT_EQ(level->Curves()->Count(), 2);
  for (const auto& curve : level->Curves()->NewEnum_()) {
    EXPECT_EQ(curve->Count(), 3);
    EXPECT_FALSE(curve->IsClosed());
  }
  // The first curve grew from the last segment given.
  EXPECT_EQ((*level->Curves()->Item(0))->Points_().front().x, 5);
  EXPECT_EQ((*level->Curves()->Item(0))->Points_().back().x, 7);
}

TEST(ContourChaining, AttachRulesAndRefusal) {
  auto curve = hv::Curve::Create();
  EXPECT_FALSE(curve->AddSegment_({0, 0, 0, 1, 0, 0}));  // fewer than 2 points
  curve->AddFirstSegment_({1, 0, 0, 2, 0, 0});
  EXPECT_TRUE(curve->AddSegment_({1, 0, 0, 0, 0, 0}));  // F = S: E in front
  EXPECT_TRUE(curve->AddSegment_({-1, 0, 0, 0, 0, 0}));  // F = E: S in front
  EXPECT_TRUE(curve->AddSegment_({2, 0, 0, 3, 0, 0}));  // L = S: E appended
  EXPECT_TRUE(curve->AddSegment_({4, 0, 0, 3, 0, 0}));  // L = E: S appended
  EXPECT_FALSE(curve->AddSegment_({9, 9, 0, 8, 8, 0}));
  std::vector<float> xs;
  for (const Vec3f& p : curve->Points_()) xs.push_back(p.x);
  EXPECT_EQ(xs, (std::vector<float>{-1, 0, 1, 2, 3, 4}));
}

// --- Curve members ---------------------------------------------------------------------------

TEST(ContourCurve, MiddleLabelAndPoints) {
  auto curve = hv::Curve::Create();
  float x = 0, y = 0, z = 0;
  EXPECT_EQ(curve->GetMiddle(x, y, z), Code::E_FAIL);
  EXPECT_EQ(curve->GetLabelPosition(0.5f, x, y, z), Code::E_FAIL);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(curve->AddPoint_(i, float(i), 0, 0).ok());
  EXPECT_EQ(curve->AddPoint_(6, 0, 0, 0), Code::E_INVALIDARG);
  ASSERT_TRUE(curve->GetMiddle(x, y, z).ok());
  EXPECT_FLOAT_EQ(x, 1.5f);
  ASSERT_TRUE(curve->GetLabelPosition(0.5f, x, y, z).ok());
  EXPECT_FLOAT_EQ(x, 1);  // index trunc(0.5 x 3) = 1
  ASSERT_TRUE(curve->GetLabelPosition(1, x, y, z).ok());
  EXPECT_FLOAT_EQ(x, 3);
  EXPECT_EQ(curve->GetLabelPosition(1.5f, x, y, z), Code::E_INVALIDARG);
  EXPECT_EQ(curve->GetLabelPosition(-0.1f, x, y, z), Code::E_INVALIDARG);
  ASSERT_TRUE(curve->AddPoint_(0, 7, 8, 9).ok());  // odd count: the middle point
  ASSERT_TRUE(curve->GetMiddle(x, y, z).ok());
  EXPECT_FLOAT_EQ(x, 1);

  const hv::FloatArray points = *curve->Points();
  EXPECT_EQ(points.counts, (std::vector<std::int32_t>{3, 5}));
  EXPECT_EQ(points.at(0, 0), 7);
  EXPECT_EQ(points.at(2, 0), 9);
  EXPECT_EQ(points.at(0, 4), 3);
  EXPECT_EQ(curve->x(5).status(), Code::E_INVALIDARG);
  EXPECT_EQ(*curve->z(0), 9);
  EXPECT_EQ(curve->GetPosition(-1, x, y, z), Code::E_INVALIDARG);
}

TEST(ContourCurve, ClosedNeedsMoreThanTwoPointsWithin0_001) {
  auto curve = hv::Curve::Create();
  curve->AddFirstSegment_({0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(curve->IsClosed());  // two points only
  ASSERT_TRUE(curve->AddPoint_(1, 1, 1, 0).ok());
  EXPECT_TRUE(curve->IsClosed());
  ASSERT_TRUE(curve->AddPoint_(3, 0.002f, 0, 0).ok());
  EXPECT_FALSE(curve->IsClosed());
}

TEST(ContourCurve, ChangeReferenceIntoTheGridFrame) {
  auto start = hv::Point3D::Create();
  start->SetPosition_(100, 50, 0);
  auto curve = hv::Curve::Create();
  curve->AddFirstSegment_({110, 50, 0, 100, 60, 2});
  curve->ChangeReference_(*start, 0, 0, 0);
  EXPECT_FLOAT_EQ(*curve->x(0), 10);
  EXPECT_FLOAT_EQ(*curve->y(0), 0);
  // A quarter turn: the global y axis is the local x axis.
  curve->AddFirstSegment_({100, 60, 2, 90, 50, 0});
  curve->ChangeReference_(*start, 1.5707964f, 0, 0);
  EXPECT_NEAR(*curve->x(0), 10, 1e-5f);
  EXPECT_NEAR(*curve->y(0), 0, 1e-5f);
  EXPECT_NEAR(*curve->z(0), 2, 1e-5f);
  EXPECT_NEAR(*curve->y(1), 10, 1e-5f);
}

// --- Smoothing ---------------------------------------------------------------------------------

TEST(ContourSpline, StraightCurveStaysStraight) {
  auto curve = hv::Curve::Create();
  curve->AddFirstSegment_({0, 0, 0, 1, 2, 0});
  ASSERT_TRUE(curve->AddPoint_(2, 2, 4, 0).ok());
  curve->GenerateSplines_();
  // About five points per interval and the last point of the curve.
  EXPECT_GE(curve->Count(), 10);
  EXPECT_LE(curve->Count(), 13);
  for (const Vec3f& p : curve->Points_()) {
    EXPECT_NEAR(p.y, 2 * p.x, 1e-5f);
    EXPECT_GE(p.x, -1e-6f);
    EXPECT_LE(p.x, 2 + 1e-6f);
  }
  EXPECT_EQ(curve->Points_().back().x, 2);
  EXPECT_EQ(curve->Points_().back().y, 4);
  EXPECT_EQ(curve->Points_().front().x, 0);
}

TEST(ContourSpline, ClosedPolygonBecomesASmoothClosedCurve) {
  // A regular 12-gon of radius 5 (13 points, the last repeating the first).
  std::vector<Vec3f> ring;
  for (int i = 0; i <= 12; ++i) {
    const float a = static_cast<float>(i % 12) * 0.5235988f;
    ring.push_back({5 * std::cos(a), 5 * std::sin(a), 0});
  }
  const std::vector<Vec3f> smooth = hv::SplinePoints(ring, true);
  ASSERT_GE(smooth.size(), 12u * 5u);
  EXPECT_TRUE(hv::IsClosedPolyline(smooth));
  // The chords between the corners come within 4.83 of the centre; the spline
  // keeps close to the circle through the corners.
  for (const Vec3f& p : smooth) EXPECT_NEAR(std::hypot(p.x, p.y), 5, 0.05f);
}

TEST(ContourSpline, RepeatedPointsDoNotBreakTheSpline) {
  // Points closer than 0.0001 would make an interval of length zero.
  std::vector<Vec3f> p = {{0, 0, 0}, {1, 0, 0}, {1, 0.00001f, 0}, {2, 1, 0}, {2, 1, 0}, {3, 1, 0}};
  const std::vector<Vec3f> smooth = hv::SplinePoints(p, false);
  for (const Vec3f& q : smooth) {
    EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    EXPECT_GE(q.x, -0.5f);
    EXPECT_LE(q.x, 3.5f);
  }
  EXPECT_EQ(smooth.back().x, 3);
  // Short curves are left alone.
  const std::vector<Vec3f> two = {{0, 0, 0}, {1, 1, 1}};
  EXPECT_EQ(hv::SplinePoints(two, false).size(), 2u);
}

TEST(ContourLevelCurves, RestoreSegmentsTurnsCurvesBack) {
  auto level = hv::Level::Create();
  for (const Segment& s : SquareSegments()) ASSERT_TRUE(level->AddSegment_(s).ok());
  ASSERT_TRUE(level->GenerateCurves_().ok());
  auto curve = *level->Curves()->Item(0);
  ASSERT_TRUE(curve->AddPoint_(1, curve->Points_()[0].x, curve->Points_()[0].y, 0).ok());  // a repeat
  ASSERT_TRUE(level->RestoreSegments_().ok());
  EXPECT_EQ(level->Curves()->Count(), 0);
  EXPECT_EQ(curve->Parent(), nullptr);
  EXPECT_EQ(level->CountSegments_(), 4);  // the repeated point adds none
  ASSERT_TRUE(level->GenerateCurves_().ok());
  EXPECT_TRUE((*level->Curves()->Item(0))->IsClosed());
}

}  // namespace
