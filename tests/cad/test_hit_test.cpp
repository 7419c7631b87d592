// The entity under a point of a top view, 10 pixels a unit.
#include <gtest/gtest.h>

#include <memory>

#include "cad_test_util.h"
#include "platform/cad/document.h"
#include "platform/cad/hit_test.h"

using namespace hv::cad;

namespace {

// World (x, y) lands on pixel (10 x, 1000 - 10 y).
const Projection kTop = Projection::Top(0, 100, 10);

// One drawing holds every case, each entity in its own stretch of x, so a click in the table can
// meet just the entities meant for it. Set-up order matters: the current layer at the time of
// adding decides an entity's layer, and list order decides which insert lies on top.
TEST(HitTest, FindsTheEntityDrawnLastWithinTheTolerance) {
  Document doc;
  doc.Metrics(std::make_shared<cad_test::UnitMetrics>());
  EntityListRef ms = doc.ModelSpace();
  const ObjectId line = ms.AddLine({0, 0, 0}, {10, 0, 0}).Id();

  doc.AddLayer("H").Hidden(true);
  doc.CurrentLayer("H");
  ms.AddLine({0, 10, 0}, {10, 10, 0});
  doc.CurrentLayer("0");

  // The click at (30, 0.5) is 1.5 units, or 15 pixels, inside the edge. That is far past the
  // tolerance of 4, so the fill alone can answer it.
  EntityRef filled = ms.AddCircle({30, 0, 0}, 2);
  filled.FillMode(1);
  const ObjectId ring = ms.AddCircle({50, 0, 0}, 2).Id();

  // A filled square of 4; two overlapping pairs of its inserts.
  BlockRef square = doc.AddBlock("SQ", {0, 0, 0});
  square.Entities()
      .AddPolyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}})
      .FillMode(1);
  const ObjectId under = ms.AddInsert("SQ", {60, 0, 0}).Id();
  EntityRef over = ms.AddInsert("SQ", {62, 0, 0});
  // The pair covers x 60 to 64 and 62 to 66. At 63 both are under the click and the one with flag
  // 0 wins; at 65 this one is alone.
  over.DrawOrder(1);  // later in the list but drawn first
  const ObjectId earlier = ms.AddInsert("SQ", {80, 0, 0}).Id();
  const ObjectId later = ms.AddInsert("SQ", {82, 0, 0}).Id();

  BlockRef outline = doc.AddBlock("PL", {0, 0, 0});
  // The expected answer is the id of the insert in model space, not that of the polyline inside
  // its block.
  outline.Entities().AddPolyline({{0, 0, 0}, {5, 0, 0}});
  const ObjectId polylineInsert = ms.AddInsert("PL", {100, 0, 0}).Id();

  ms.AddInsert("GONE", {120, 0, 0});
  BlockRef self = doc.AddBlock("SELF", {0, 0, 0});
  self.Entities().AddLine({0, 0, 0}, {1, 0, 0});
  self.Entities().AddInsert("SELF", {0, 0, 0});
  const ObjectId selfInsert = ms.AddInsert("SELF", {140, 0, 0}).Id();

  BlockRef hiddenContent = doc.AddBlock("HC", {0, 0, 0});
  doc.CurrentLayer("H");
  // This line is on the hidden layer while its insert, added after the switch back to "0", is on a
  // shown one. The miss at x = 162 therefore comes from the layer of the content.
  hiddenContent.Entities().AddLine({0, 0, 0}, {5, 0, 0});
  doc.CurrentLayer("0");
  ms.AddInsert("HC", {160, 0, 0});

  const ObjectId text = ms.AddText("abc", {170, 0, 0}, 2).Id();  // 6 by 2
  const ObjectId point = ms.AddPoint({180, 0, 0}).Id();

  struct Case {
    const char* name;
    double x, y;
    ObjectId expected;
  } cases[] = {
      {"3 px beside a line", 5, 0.3, line},
      {"5 px beside a line", 5, 0.5, ObjectId::None},
      {"on a hidden layer", 5, 10, ObjectId::None},
      {"inside a filled circle", 30, 0.5, filled.Id()},
      {"inside an unfilled circle", 50, 0.5, ObjectId::None},
      {"on an unfilled circle", 48, 0, ring},
      {"3 px outside an unfilled circle", 52.3, 0, ring},
      {"order flag 0 over 1", 63, 2, under},
      {"flag 1 where alone", 65, 2, over.Id()},
      {"the later over the earlier", 83, 2, later},
      {"the earlier where alone", 81, 2, earlier},
      {"a polyline inside an insert", 102, 0, polylineInsert},
      {"beside that polyline", 102, 1, ObjectId::None},
      {"an insert of a missing block", 120, 0, ObjectId::None},
      {"a block that inserts itself", 140.5, 0, selfInsert},
      {"beside it", 140.5, 5, ObjectId::None},
      {"block content on a hidden layer", 162, 0, ObjectId::None},
      {"inside a text's box", 175, 1.5, text},
      {"2 px from a point", 180.2, 0, point},
  };
  // The tolerance is 4 pixels and a unit is 10, so 0.3 units off a line hits and 0.5 misses.
  for (const Case& c : cases) {
    const Vec2 pixel = kTop.Apply({c.x, c.y, 0});
    EXPECT_EQ(HitTest(doc, kTop, pixel, 4), c.expected) << c.name;
  }
  // Hidden-layer content is hit once its layer shows.
  doc.FindLayer("H").Hidden(false);
  EXPECT_NE(HitTest(doc, kTop, kTop.Apply({162, 0, 0}), 4), ObjectId::None);
}

TEST(HitTest, FollowsInsertsTurnedAndStanding) {
  Document doc;
  BlockRef block = doc.AddBlock("B", {1, 0, 0});
  // The line starts at the block's base point, so it starts exactly at the insertion point however
  // the insert is turned.
  block.Entities().AddLine({1, 0, 0}, {3, 0, 0});
  // Turned a quarter: the line runs from (10, 10) to (10, 12).
  const ObjectId turned =
      doc.ModelSpace().AddInsert("B", {10, 10, 0}, {1, 1, 1}, 1.5707963267948966).Id();
  EXPECT_EQ(HitTest(doc, kTop, kTop.Apply({10, 11, 0}), 2), turned);
  // An unturned insert would have its line here, from (10, 10) to (12, 10). The turned one is 10
  // pixels away.
  EXPECT_EQ(HitTest(doc, kTop, kTop.Apply({11, 10, 0}), 2), ObjectId::None);
  // Standing in the plane x = 20 (normal -x): seen from the top, a line along -y.
  EntityRef standing = doc.ModelSpace().AddInsert("B", {20, 0, 0});
  standing.Normal({-1, 0, 0});
  EXPECT_EQ(HitTest(doc, kTop, kTop.Apply({20, -1, 0}), 2), standing.Id());
}

}  // namespace
