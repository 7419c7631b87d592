// Where the drawing puts things: inserts, text frames and boxes, dimensions,
// and the boxes of entities, blocks and the drawing. Expected values are
// worked out by hand from the geometry of each case.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "cad_test_util.h"
#include "platform/cad/document.h"
#include "platform/cad/drawing_geometry.h"
#include "platform/cad/hit_test.h"

using namespace hv::cad;
using cad_test::ExpectBox;
using cad_test::NearVec;
using cad_test::UnitMetrics;

namespace {

constexpr double kPi = std::numbers::pi;

TEST(Insert, MapsBlockCoordinatesToTheDrawing) {
  struct Case {
    const char* name;
    Vec3 base;
    InsertData insert;
    Vec3 blockPoint, expected;
  } cases[] = {
      // The CAD link's inserts: at the base point, scale 1, no rotation.
      {"identity", {3, 4, 5}, {"B", {3, 4, 5}}, {7, -2, 1.5}, {7, -2, 1.5}},
      // (2,1) is (1,0) from the base; scaled (2,0); turned a quarter (0,2).
      {"scaled and turned",
       {1, 1, 0},
       {"B", {10, 20, 0}, {2, 3, 1}, kPi / 2},
       {2, 1, 0},
       {10, 22, 0}},
      {"scaled in z", {0, 0, 0}, {"B", {0, 0, 1}, {1, 1, 4}}, {0, 0, 2}, {0, 0, 9}},
      // Normal -x: the block's x runs along -y and its y along +z.
      {"normal -x", {0, 0, 0}, {"B", {0, 0, 0}, {1, 1, 1}, 0, {-1, 0, 0}}, {1, 2, 0}, {0, -1, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(InsertTransform(c.insert, c.base).Apply(c.blockPoint), NearVec(c.expected, 1e-12))
        << c.name;
  }
}

TEST(Insert, ThroughADocumentBlockAndItsWorldVertices) {
  Document doc;
  BlockRef block = doc.AddBlock("SHAPE_1", {1, 0, 0});
  block.Entities().AddPolyline({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}});
  EntityRef insert = doc.ModelSpace().AddInsert("SHAPE_1", {5, 5, 0}, {1, 1, 1}, kPi / 2);
  EXPECT_EQ(insert.KindName(), "VDINSERT");

  const auto world = doc.PolylineWorldVertices(insert.Id());
  ASSERT_TRUE(world);
  ASSERT_EQ(world->size(), 3u);
  EXPECT_THAT((*world)[0], NearVec(Vec3{5, 5, 0}, 1e-12));
  EXPECT_THAT((*world)[1], NearVec(Vec3{5, 6, 0}, 1e-12));
  EXPECT_THAT((*world)[2], NearVec(Vec3{4, 6, 0}, 1e-12));
  ExpectBox(insert.Extents(), {4, 5, 0}, {5, 6, 0});

  // A polyline in model space answers its own vertices.
  EntityRef pl = doc.ModelSpace().AddPolyline({{0, 0, 0}, {3, 4, 0}});
  EXPECT_EQ(pl.KindName(), "VDPOLYLINE");
  EXPECT_EQ(doc.PolylineWorldVertices(pl.Id()), (std::vector<Vec3>{{0, 0, 0}, {3, 4, 0}}));

  // Two entities in the block, or one that is no polyline: no answer.
  block.Entities().AddPoint({0, 0, 0});
  EXPECT_FALSE(doc.PolylineWorldVertices(insert.Id()));
  BlockRef circle = doc.AddBlock("MASK_1", {0, 0, 0});
  circle.Entities().AddCircle({0, 0, 0}, 1);
  EXPECT_FALSE(doc.PolylineWorldVertices(doc.ModelSpace().AddInsert("MASK_1", {0, 0, 0}).Id()));
  EXPECT_FALSE(doc.PolylineWorldVertices(doc.ModelSpace().AddInsert("NONE", {0, 0, 0}).Id()));
}

TEST(Insert, MissingAndSelfInsertingBlocksEnd) {
  Document doc;
  EntityListRef ms = doc.ModelSpace();
  ms.AddPoint({1, 1, 0});
  EntityRef missing = ms.AddInsert("GONE", {100, 100, 0});
  EXPECT_TRUE(missing.Extents().IsEmpty());

  // A inserts itself; B and C insert each other, each moved by 1 in x.
  BlockRef a = doc.AddBlock("A", {0, 0, 0});
  a.Entities().AddPoint({2, 0, 0});
  a.Entities().AddInsert("A", {0, 0, 0}, {2, 2, 2});
  BlockRef b = doc.AddBlock("B", {0, 0, 0});
  b.Entities().AddPoint({0, 3, 0});
  b.Entities().AddInsert("C", {1, 0, 0});
  BlockRef c = doc.AddBlock("C", {0, 0, 0});
  c.Entities().AddInsert("B", {1, 0, 0});
  EntityRef ia = ms.AddInsert("A", {0, 0, 0});
  EntityRef ib = ms.AddInsert("B", {0, 0, 0});

  // A block is not entered again inside itself: each insert shows its
  // block's own point only.
  ExpectBox(ia.Extents(), {2, 0, 0}, {2, 0, 0});
  ExpectBox(ib.Extents(), {0, 3, 0}, {0, 3, 0});
  ExpectBox(doc.DrawingExtents(false), {0, 0, 0}, {2, 3, 0});
  // Picking over them ends too, and finds what they draw.
  const Projection top = Projection::Top(0, 10, 10);
  EXPECT_EQ(HitTest(doc, top, top.Apply({0, 3, 0}), 2), ib.Id());
  EXPECT_EQ(HitTest(doc, top, top.Apply({2, 0, 0}), 2), ia.Id());
  EXPECT_EQ(HitTest(doc, top, top.Apply({4, 4, 0}), 2), ObjectId::None);
  EXPECT_EQ(HitTest(doc, top, top.Apply({100, 100, 0}), 2), ObjectId::None);

  // After a change the boxes are made again.
  b.Entities().AddPoint({0, -1, 0});
  ExpectBox(ib.Extents(), {0, -1, 0}, {0, 3, 0});
}

TEST(Text, FrameFollowsTheNormalByTheArbitraryAxisRule) {
  struct Case {
    Vec3 normal;
    double rotation;
    Vec3 baseline, up;
  } cases[] = {
      {{0, 0, 1}, 0, {1, 0, 0}, {0, 1, 0}},
      {{-1, 0, 0}, 0, {0, -1, 0}, {0, 0, 1}},
      {{0, 0, 1}, kPi / 2, {0, 1, 0}, {-1, 0, 0}},
      {{-1, 0, 0}, kPi / 2, {0, 0, 1}, {0, 1, 0}},
      // Close to +z (below 1/64 off) the x axis comes from the world y axis.
      {{0, 0, -1}, 0, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    TextData t;
    t.normal = c.normal;
    t.rotation = c.rotation;
    const TextLayout l = LayoutText(t, UnitMetrics());
    EXPECT_THAT(l.baseline, NearVec(c.baseline, 1e-12));
    EXPECT_THAT(l.up, NearVec(c.up, 1e-12));
  }
}

TEST(Text, MeasuredBoxesAndAlignments) {
  Document doc;
  // The built-in table: "1", "2", "5" and "0" are 0.873 high-units wide, "." 0.436.
  const Box3 m1 = doc.MeasureText("12.5", "STANDARD", 1);
  EXPECT_NEAR(m1.max.x - m1.min.x, 3.055, 1e-12);
  EXPECT_EQ(m1.min.x, 0);
  const Box3 m2 = doc.MeasureText("12.5", "STANDARD", 2.5);
  EXPECT_NEAR(m2.max.x - m2.min.x, 2.5 * 3.055, 1e-12);
  EXPECT_NEAR(m2.max.y, 2.5, 1e-12);
  const Box3 empty = doc.MeasureText("", "STANDARD", 1);
  EXPECT_EQ(empty.max.x - empty.min.x, 0);
  // Unknown characters are as wide as "0", and so are broken UTF-8 bytes.
  const Box3 odd = doc.MeasureText("\u20AC\xFF", "NO SUCH STYLE", 1);
  EXPECT_NEAR(odd.max.x - odd.min.x, 2 * 0.873, 1e-12);

  doc.Metrics(std::make_shared<UnitMetrics>());
  doc.AddTextStyle("WIDE", 2, {});
  const Box3 wide = doc.MeasureText("abc", "WIDE", 0.5);
  EXPECT_NEAR(wide.max.x - wide.min.x, 3.0, 1e-12);  // 3 x 0.5 x 2

  // "abcd" of height 2 is 8 wide: alignment codes place it left, right or centred.
  struct Case {
    int code;
    double left, right;
  } cases[] = {{0, 10, 18}, {2, 2, 10}, {6, 6, 14}};
  for (const Case& c : cases) {
    EntityRef t = doc.ModelSpace().AddText("abcd", {10, 5, 0}, 2);
    t.Alignment(c.code);
    ExpectBox(t.Extents(), {c.left, 5, 0}, {c.right, 7, 0});
  }
  // Two lines: the second baseline lies 5/3 heights below the first.
  EntityRef two = doc.ModelSpace().AddText("ab\nabcd", {0, 0, 0}, 3);
  ExpectBox(two.Extents(), {0, -5, 0}, {12, 3, 0});
  // Height 0 (free grids' labels) keeps a box of no size at its point.
  ExpectBox(doc.ModelSpace().AddText("12", {1, 2, 3}, 0).Extents(), {1, 2, 3}, {1, 2, 3});
}

TEST(Dimension, DecomposesIntoExtensionLinesArrowsAndItsLength) {
  // The road width: A (0, 0), B (0, 7), text at (-2, 3.5).
  const DimensionParts width = DecomposeDimension({{0, 0, 0}, {0, 7, 0}, {-2, 3.5, 0}});
  ASSERT_EQ(width.lines.size(), 3u);
  EXPECT_THAT(width.lines[0][0], NearVec(Vec3{0, 0, 0}, 1e-12));
  EXPECT_THAT(width.lines[0][1], NearVec(Vec3{-2.1, 0, 0}, 1e-12));  // 0.1 past the line
  EXPECT_THAT(width.lines[1][0], NearVec(Vec3{0, 7, 0}, 1e-12));
  EXPECT_THAT(width.lines[1][1], NearVec(Vec3{-2.1, 7, 0}, 1e-12));
  EXPECT_THAT(width.lines[2][0], NearVec(Vec3{-2, 0, 0}, 1e-12));
  EXPECT_THAT(width.lines[2][1], NearVec(Vec3{-2, 7, 0}, 1e-12));
  ASSERT_EQ(width.arrows.size(), 2u);
  EXPECT_THAT(width.arrows[0][0], NearVec(Vec3{-2, 0, 0}, 1e-12));
  EXPECT_THAT(width.arrows[0][1], NearVec(Vec3{-2.05, 0.3, 0}, 1e-12));
  EXPECT_THAT(width.arrows[0][2], NearVec(Vec3{-1.95, 0.3, 0}, 1e-12));
  EXPECT_THAT(width.arrows[1][0], NearVec(Vec3{-2, 7, 0}, 1e-12));
  EXPECT_THAT(width.arrows[1][1], NearVec(Vec3{-2.05, 6.7, 0}, 1e-12));
  EXPECT_EQ(width.text.text, "7.00");
  EXPECT_EQ(width.text.position, (Vec3{-2, 3.5, 0}));
  EXPECT_EQ(width.text.height, 0.3);
  EXPECT_EQ(width.text.horizontal, HorizontalAlignment::Center);
  EXPECT_EQ(width.text.vertical, VerticalAlignment::Middle);
  EXPECT_NEAR(width.text.rotation, kPi / 2, 1e-12);  // reads along AB, upwards

  // The mounting height, in the plane x = 0 across the road.
  const DimensionParts height =
      DecomposeDimension({{0, 5.5, 0}, {0, 5.5, 10}, {0, 8, 5}, {-1, 0, 0}}, ",");
  for (const auto& line : height.lines) {
    EXPECT_EQ(line[0].x, 0);
    EXPECT_EQ(line[1].x, 0);
  }
  for (const auto& arrow : height.arrows) {
    for (const Vec3& p : arrow) EXPECT_NEAR(p.x, 0, 1e-12);
  }
  EXPECT_THAT(height.lines[2][0], NearVec(Vec3{0, 8, 0}, 1e-12));
  EXPECT_THAT(height.lines[2][1], NearVec(Vec3{0, 8, 10}, 1e-12));
  EXPECT_THAT(height.lines[0][1], NearVec(Vec3{0, 8.1, 0}, 1e-12));
  EXPECT_EQ(height.text.text, "10,00");
  const TextLayout l = LayoutText(height.text, UnitMetrics());
  for (const Vec3& c : l.corners) EXPECT_NEAR(c.x, 0, 1e-12);
  EXPECT_THAT(l.baseline, NearVec(Vec3{0, 0, 1}, 1e-12));

  // A and B equal: the text alone.
  const DimensionParts none = DecomposeDimension({{1, 1, 0}, {1, 1, 0}, {0, 0, 0}});
  EXPECT_TRUE(none.lines.empty());
  EXPECT_TRUE(none.arrows.empty());
  EXPECT_EQ(none.text.text, "0.00");
}

TEST(Extents, OfEntitiesBlocksAndTheDrawing) {
  Document doc;
  doc.Metrics(std::make_shared<UnitMetrics>());
  EntityListRef ms = doc.ModelSpace();

  // A mesh whose second face names vertex 9 of 5: only the sound face counts,
  // and so the far vertex 5, which no sound face uses, does not.
  const std::vector<Vec3> vertices = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 3}, {50, 50, 50}};
  const int faces[] = {1, 2, 3, 4, 5, 1, 2, 9, 5, 5, 1, 2, 3};  // the last record is cut
  EntityRef mesh = ms.AddPolyface(vertices, faces);
  ASSERT_EQ(mesh.Get()->As<PolyfaceData>()->faces.size(), 2u);
  ExpectBox(mesh.Extents(), {0, 0, 0}, {1, 2, 3});
  // A fourth number 0 makes a triangle; a negative number hides an edge but
  // names its vertex all the same.
  const int triangle[] = {1, -2, 3, 0, 7};
  const PolyfaceData& tri = *ms.AddPolyface(vertices, triangle).Get()->As<PolyfaceData>();
  const auto corners = ResolveFace(tri, tri.faces[0]);
  ASSERT_TRUE(corners);
  EXPECT_EQ(corners->count, 3);
  EXPECT_EQ(corners->points[1], (Vec3{1, 0, 0}));
  EXPECT_EQ(corners->edgeShown, (std::array<bool, 4>{true, false, true, false}));
  EXPECT_FALSE(ResolveFace(tri, {{1, 2, 0, 4}, 7}));  // only the fourth may be 0

  // A circle of radius 2 standing in the plane x = 1.
  EntityRef circle = ms.AddCircle({1, 0, 0}, 2);
  circle.Normal({1, 0, 0});
  ExpectBox(circle.Extents(), {1, -2, -2}, {1, 2, 2});
  // A quarter arc from 0 to 90 degrees, and one across 0 (from 270 to 90).
  ExpectBox(ms.AddArc({0, 0, 0}, 1, 0, kPi / 2).Extents(), {0, 0, 0}, {1, 1, 0});
  ExpectBox(ms.AddArc({0, 0, 0}, 1, 3 * kPi / 2, kPi / 2).Extents(), {0, -1, 0}, {1, 1, 0});

  // "7.00" is 4 wide at 0.3: 1.2 along y about T, 0.3 across it, centred on x = -2.
  ExpectBox(ms.AddDimension({0, 0, 0}, {0, 7, 0}, {-2, 3.5, 0}).Extents(), {-2.15, 0, 0},
            {0, 7, 0});
  EntityRef label = ms.AddDimension({0, 0, 0}, {0, 1, 0}, {-2, 0.5, 0});
  ExpectBox(label.Extents(), {-2.15, -0.1, 0}, {0, 1.1, 0});  // its text is longer than it

  // The drawing, with and without a hidden layer, kept up to date.
  ExpectBox(doc.DrawingExtents(false), {-2.15, -2, -2}, {1, 7, 3});
  doc.CurrentLayer("HIDE");
  EntityRef far = ms.AddPoint({100, 0, 0});
  doc.AddLayer("HIDE").Hidden(true);
  ExpectBox(doc.DrawingExtents(true), {-2.15, -2, -2}, {1, 7, 3});
  ExpectBox(doc.DrawingExtents(false), {-2.15, -2, -2}, {100, 7, 3});
  doc.FindLayer("HIDE").Hidden(false);
  ExpectBox(doc.DrawingExtents(true), {-2.15, -2, -2}, {100, 7, 3});
  ms.Remove(far.Id());
  ExpectBox(doc.DrawingExtents(true), {-2.15, -2, -2}, {1, 7, 3});

  // A block of points, and its box after a change.
  BlockRef grid = doc.AddBlock("GRID_1", {0, 0, 0});
  for (int i = 0; i < 10; ++i) grid.Entities().AddPoint({double(i), 2.0 * i, 1});
  ExpectBox(doc.BlockExtents("GRID_1"), {0, 0, 1}, {9, 18, 1});
  grid.Entities().RemoveAt(9);
  ExpectBox(doc.BlockExtents("GRID_1"), {0, 0, 1}, {8, 16, 1});
  EXPECT_TRUE(doc.BlockExtents("GRID_2").IsEmpty());
}

}  // namespace
