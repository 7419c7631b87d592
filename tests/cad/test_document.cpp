// The drawing's lists and tables: lookups, removals, ids of removed items,
// emptying, layers that are named but not in the table, and unsound input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cad_test_util.h"
#include "platform/cad/document.h"
#include "platform/cad/drawing_geometry.h"

using namespace hv::cad;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Document, LabelLookupAnswersTheFirstInListOrderExactly) {
  Document doc;
  EntityListRef ms = doc.ModelSpace();
  EntityRef first = ms.AddPoint({1, 0, 0});
  EntityRef other = ms.AddPoint({2, 0, 0});
  EntityRef second = ms.AddPoint({3, 0, 0});
  second.Label("GRID_1");
  other.Label("GRID_2");
  first.Label("GRID_1");  // labelled after the later entity: still the first

  EXPECT_EQ(ms.FindByLabel("GRID_1").Id(), first.Id());
  EXPECT_FALSE(ms.FindByLabel("grid_1").IsValid());
  EXPECT_FALSE(ms.FindByLabel("GRID_").IsValid());
  EXPECT_FALSE(ms.FindByLabel("").IsValid());

  ms.Remove(first.Id());
  EXPECT_EQ(ms.FindByLabel("GRID_1").Id(), second.Id());
  second.Label("GRID_3");
  EXPECT_FALSE(ms.FindByLabel("GRID_1").IsValid());
  EXPECT_EQ(ms.FindByLabel("GRID_3").Id(), second.Id());
  EXPECT_EQ(ms.FindByLabel("GRID_2").Id(), other.Id());
}

TEST(Document, RemovedItemsAreGoneForGoodAndMissingOnesChangeNothing) {
  Document doc;
  EntityListRef ms = doc.ModelSpace();
  EntityRef a = ms.AddLine({0, 0, 0}, {1, 0, 0});
  EntityRef b = ms.AddLine({0, 1, 0}, {1, 1, 0});
  BlockRef block = doc.AddBlock("GRP_1#1", {0, 0, 0});
  EntityRef inBlock = block.Entities().AddPoint({0, 0, 0});
  LayerRef layer = doc.AddLayer("CFG_1");

  ms.Remove(a.Id());
  EXPECT_FALSE(a.IsValid());
  EXPECT_FALSE(doc.IsValid(a.Id()));
  a.Highlight(1);  // does nothing
  a.Label("GRID_1");
  EXPECT_EQ(a.Highlight(), 0);
  EXPECT_FALSE(ms.FindByLabel("GRID_1").IsValid());
  ASSERT_EQ(ms.Count(), 1u);
  EXPECT_EQ(ms.Item(0).Id(), b.Id());

  // Missing items: an old id, an id of another list, an index past the end, names.
  ms.Remove(a.Id());
  ms.Remove(inBlock.Id());
  ms.RemoveAt(5);
  doc.RemoveBlock("GRP_1#2");
  doc.RemoveLayer("CFG_2");
  EXPECT_EQ(ms.Count(), 1u);
  EXPECT_TRUE(inBlock.IsValid());
  EXPECT_EQ(doc.BlockCount(), 1u);
  EXPECT_EQ(doc.LayerCount(), 2u);

  // A removed block takes its content with it; its name is free again.
  doc.RemoveBlock("GRP_1#1");
  EXPECT_FALSE(block.IsValid());
  EXPECT_FALSE(inBlock.IsValid());
  EXPECT_FALSE(block.Entities().AddPoint({0, 0, 0}).IsValid());
  EXPECT_TRUE(doc.AddBlock("GRP_1#1", {0, 0, 0}).IsValid());

  doc.RemoveLayer("CFG_1");
  EXPECT_FALSE(layer.IsValid());
  layer.Hidden(true);
  EXPECT_FALSE(doc.IsValid(layer.Id()));
  // Layer "0" is never removed.
  doc.RemoveLayer("0");
  ASSERT_NE(doc.LayerNamed("0"), nullptr);
}

TEST(Document, BlockNamesAreTakenOnce) {
  Document doc;
  BlockRef a = doc.AddBlock("GRID_1", {1, 2, 3});
  ASSERT_TRUE(a.IsValid());
  EXPECT_EQ(a.BasePoint(), (Vec3{1, 2, 3}));
  EXPECT_FALSE(doc.AddBlock("GRID_1", {0, 0, 0}).IsValid());
  EXPECT_FALSE(doc.AddBlock("", {0, 0, 0}).IsValid());
  EXPECT_FALSE(doc.AddBlock("X", {kNaN, 0, 0}).IsValid());
  EXPECT_TRUE(doc.AddBlock("grid_1", {0, 0, 0}).IsValid());  // names are case-sensitive
  EXPECT_EQ(doc.FindBlock("GRID_1").Id(), a.Id());
  EXPECT_FALSE(doc.FindBlock("GRID_").IsValid());
  EXPECT_EQ(doc.BlockCount(), 2u);
  EXPECT_EQ(doc.BlockAt(1).Name(), "grid_1");
  EXPECT_FALSE(doc.BlockAt(2).IsValid());
}

TEST(Document, EmptyingLeavesLayerZeroAndStyleStandardOnly) {
  Document doc;
  doc.AddLayer("PRJ").Hidden(true);
  doc.CurrentLayer("PRJ");
  doc.AddTextStyle("CUSTOM", 1, {0.3, 0.3, 1, 5, 5, 3});
  doc.CurrentTextStyle("CUSTOM");
  BlockRef block = doc.AddBlock("SHAPE_1", {0, 0, 0});
  EntityRef insert = doc.ModelSpace().AddInsert("SHAPE_1", {0, 0, 0});
  doc.SnapMode(8);
  doc.Settings().Set("integer", std::int64_t{2});

  doc.Empty();
  EXPECT_EQ(doc.ModelSpace().Count(), 0u);
  EXPECT_EQ(doc.BlockCount(), 0u);
  ASSERT_EQ(doc.LayerCount(), 1u);
  EXPECT_EQ(doc.LayerItem(0).Name(), "0");
  EXPECT_FALSE(doc.LayerItem(0).Hidden());
  ASSERT_EQ(doc.TextStyleCount(), 1u);
  EXPECT_EQ(doc.TextStyleItem(0).name, "STANDARD");
  EXPECT_EQ(doc.CurrentLayer(), "0");
  EXPECT_EQ(doc.CurrentTextStyle(), "STANDARD");
  EXPECT_EQ(doc.SnapMode(), 0);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(doc.Settings().Get("integer")));
  // Ids of the old content are never handed out again.
  EXPECT_FALSE(insert.IsValid());
  EXPECT_FALSE(block.IsValid());
  EntityRef fresh = doc.ModelSpace().AddPoint({0, 0, 0});
  EXPECT_NE(fresh.Id(), insert.Id());
  EXPECT_GT(static_cast<std::uint64_t>(fresh.Id()), static_cast<std::uint64_t>(insert.Id()));
}

TEST(Document, LayersNamedButNotInTheTable) {
  Document doc;
  // A layer of the name already in the table answers that layer.
  LayerRef prj = doc.AddLayer("PRJ");
  EXPECT_EQ(doc.AddLayer("PRJ").Id(), prj.Id());
  EXPECT_FALSE(doc.AddLayer("").IsValid());
  EXPECT_EQ(doc.FindLayer("PRJ").Id(), prj.Id());
  EXPECT_FALSE(doc.FindLayer("prj").IsValid());

  // New entities take the current layer, which need not exist; none is made.
  doc.CurrentLayer("CFG_7");
  EntityRef insert = doc.ModelSpace().AddPoint({0, 0, 0});
  EXPECT_EQ(insert.Layer(), "CFG_7");
  EXPECT_FALSE(doc.FindLayer("CFG_7").IsValid());
  EXPECT_TRUE(doc.IsShown(*insert.Get()));

  // The layer made later, hidden, hides it.
  doc.AddLayer("CFG_7").Hidden(true);
  EXPECT_FALSE(doc.IsShown(*insert.Get()));
  doc.FindLayer("CFG_7").Hidden(false);
  doc.FindLayer("CFG_7").Frozen(true);
  EXPECT_FALSE(doc.IsShown(*insert.Get()));
  doc.RemoveLayer("CFG_7");
  EXPECT_TRUE(doc.IsShown(*insert.Get()));

  // In a block, content on layer "0" follows its insert; other content its own layer.
  doc.AddLayer("0").Hidden(true);
  doc.AddLayer("W").Hidden(true);
  BlockRef block = doc.AddBlock("B", {0, 0, 0});
  doc.CurrentLayer("0");
  EntityRef onZero = block.Entities().AddPoint({0, 0, 0});
  EntityRef onZeroInModel = doc.ModelSpace().AddPoint({0, 0, 0});
  doc.CurrentLayer("W");
  EntityRef onW = block.Entities().AddPoint({0, 0, 0});
  EXPECT_TRUE(doc.IsShown(*onZero.Get()));
  EXPECT_FALSE(doc.IsShown(*onZeroInModel.Get()));
  EXPECT_FALSE(doc.IsShown(*onW.Get()));
}

TEST(Document, PropertiesTakeOnlyTheirValues) {
  Document doc;
  EntityRef e = doc.ModelSpace().AddCircle({0, 0, 0}, 1);
  EXPECT_EQ(e.Color(), 256);  // by layer until told
  EXPECT_TRUE(e.Owned());
  for (int bad : {-1, 257}) e.Color(bad);
  EXPECT_EQ(e.Color(), 256);
  e.Color(0);
  EXPECT_EQ(e.Color(), 0);
  e.Highlight(3);
  EXPECT_EQ(e.Highlight(), 0);
  e.Highlight(2);
  EXPECT_EQ(e.Highlight(), 2);
  e.DrawOrder(2);
  EXPECT_EQ(e.Get()->DrawOrder(), 0);
  e.DrawOrder(1);
  EXPECT_EQ(e.Get()->DrawOrder(), 1);
  e.Owned(false);
  EXPECT_FALSE(e.Owned());

  // Both fill colours show the same way: the fill colour first, else the background one.
  EXPECT_EQ(e.Get()->FillColorShown(), 0);
  e.FillBkColor(5);
  EXPECT_EQ(e.Get()->FillColorShown(), 5);
  e.FillColor(3);
  EXPECT_EQ(e.Get()->FillColorShown(), 3);
  e.FillMode(1);
  EXPECT_TRUE(e.Get()->Filled());

  // Settings the kind lacks are ignored.
  e.AppendVertex({1, 1, 1});
  e.Alignment(2);
  EXPECT_NE(e.Get()->As<CircleData>(), nullptr);

  doc.SnapMode(1);
  doc.SnapMode(3);
  EXPECT_EQ(doc.SnapMode(), 1);
}

TEST(Document, UnsoundNumbersNeverEnterTheDrawing) {
  Document doc;
  EntityListRef ms = doc.ModelSpace();
  EXPECT_FALSE(ms.AddLine({kNaN, 0, 0}, {1, 0, 0}).IsValid());
  EXPECT_FALSE(ms.AddPolyline({{0, 0, 0}, {kInf, 0, 0}}).IsValid());
  EXPECT_FALSE(ms.AddCircle({0, 0, 0}, -1).IsValid());
  EXPECT_FALSE(ms.AddCircle({0, 0, 0}, kNaN).IsValid());
  EXPECT_FALSE(ms.AddText("x", {0, 0, 0}, kInf).IsValid());
  EXPECT_FALSE(ms.AddInsert("B", {0, 0, 0}, {1, kNaN, 1}).IsValid());
  EXPECT_FALSE(ms.Add(PointData{{0, 0, 0}, {0, 0, 0}}).IsValid());  // no direction
  EXPECT_FALSE(ms.Add(SolidData{{}, 5}).IsValid());
  EXPECT_EQ(ms.Count(), 0u);

  EntityRef pl = ms.AddPolyline({{0, 0, 0}});
  pl.AppendVertex({kNaN, 1, 0});
  pl.AppendVertex({1, 1, 0});
  EXPECT_EQ(pl.Get()->As<PolylineData>()->vertices, (std::vector<Vec3>{{0, 0, 0}, {1, 1, 0}}));

  EntityRef text = ms.AddText("5.0", {0, 0, 0}, 0.3);
  text.Normal({0, 0, 0});
  text.Normal({kNaN, 0, 1});
  text.Height(-1);
  text.Position({0, kInf, 0});
  text.Rotation(kNaN);
  const TextData& t = *text.Get()->As<TextData>();
  EXPECT_EQ(t.normal, (Vec3{0, 0, 1}));
  EXPECT_EQ(t.height, 0.3);
  EXPECT_EQ(t.position, (Vec3{0, 0, 0}));
  EXPECT_EQ(t.rotation, 0);
  // A normal of any length is kept as a unit vector.
  text.Normal({-3, 0, 0});
  EXPECT_EQ(t.normal, (Vec3{-1, 0, 0}));

  // Everything left is finite, so the drawing's box is.
  const Box3 box = doc.DrawingExtents(false);
  EXPECT_TRUE(IsFinite(box.min) && IsFinite(box.max));
}

TEST(Document, TextsTakeTheirStyleAndTheAlignmentCodes) {
  Document doc;
  doc.AddTextStyle("CUSTOM", 1, {0.3, 0.3, 1, 5, 5, 3});
  doc.AddTextStyle("NARROW", 0.5, {});
  EXPECT_FALSE(doc.FindTextStyle("custom"));
  ASSERT_TRUE(doc.FindTextStyle("CUSTOM"));
  EXPECT_EQ(doc.FindTextStyle("CUSTOM")->settings, (std::vector<double>{0.3, 0.3, 1, 5, 5, 3}));
  EXPECT_TRUE(doc.FindTextStyle("STANDARD"));

  doc.CurrentTextStyle("NARROW");
  EntityRef text = doc.ModelSpace().AddText("7.0\u00B0", {0, 0, 0}, 0.3);
  const TextData& t = *text.Get()->As<TextData>();
  EXPECT_EQ(t.style, "NARROW");
  EXPECT_EQ(t.widthFactor, 0.5);
  EXPECT_EQ(text.KindName(), "VDTEXT");

  struct Case {
    int code;
    HorizontalAlignment h;
  } cases[] = {{2, HorizontalAlignment::Right},
               {6, HorizontalAlignment::Center},
               {0, HorizontalAlignment::Left}};
  for (const Case& c : cases) {
    text.Alignment(c.code);
    EXPECT_EQ(t.horizontal, c.h) << c.code;
    EXPECT_EQ(t.vertical, VerticalAlignment::Baseline) << c.code;
  }
  text.Alignment(2);
  text.Alignment(4);  // not a code of this drawing: unchanged
  EXPECT_EQ(t.horizontal, HorizontalAlignment::Right);
}

TEST(Document, SwapExchangesContentsAndLeavesOldHandlesEmpty) {
  Document drawing, file;
  EntityRef mine = drawing.ModelSpace().AddPoint({0, 0, 0});
  file.AddLayer("Walls").Hidden(true);
  EntityRef theirs = file.ModelSpace().AddLine({0, 0, 0}, {1, 0, 0});

  drawing.Swap(file);
  EXPECT_FALSE(mine.IsValid());  // the handle's document holds the file now
  EXPECT_FALSE(drawing.IsValid(mine.Id()));
  EXPECT_TRUE(drawing.IsValid(theirs.Id()));
  EXPECT_TRUE(drawing.FindLayer("Walls").Hidden());
  EXPECT_EQ(drawing.ModelSpace().Count(), 1u);
  EXPECT_TRUE(file.IsValid(mine.Id()));
}

}  // namespace

// Thousands of entities made and removed in an irregular order across model
// space and two blocks, each step checked against a plain record of what
// should exist: every lookup by id, every list's order, and removed slots
// taken again by new entities without their old content.
TEST(Document, ManyEntitiesMadeAndRemovedStayFoundByIdAndInOrder) {
  Document doc;
  const BlockRef first = doc.AddBlock("GRID_1", {0, 0, 0});
  const BlockRef second = doc.AddBlock("GRID_2", {0, 0, 0});
  const EntityListRef lists[] = {doc.ModelSpace(), first.Entities(), second.Entities()};
  struct Made {
    ObjectId id;
    int list;
    double x;
  };
  std::vector<Made> alive;
  std::vector<ObjectId> removed;
  std::uint32_t seed = 12345;  // a fixed linear congruential sequence
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int step = 0; step < 6000; ++step) {
    // Two makes to one removal, so that the lists grow through several chunks.
    if (alive.empty() || next() % 3 != 0) {
      const int list = static_cast<int>(next() % 3);
      const double x = step;
      const EntityRef e = lists[list].AddPoint({x, 1, 2});
      ASSERT_TRUE(e.IsValid());
      if (step % 7 == 0) e.Label("P" + std::to_string(step));
      alive.push_back({e.Id(), list, x});
    } else {
      const std::size_t at = next() % alive.size();
      lists[alive[at].list].Remove(alive[at].id);
      removed.push_back(alive[at].id);
      alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
  for (const Made& m : alive) {
    const EntityView e = doc.FindEntity(m.id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->As<PointData>()->position.x, m.x);
    EXPECT_EQ(&e->Owner(), lists[m.list].Get());
  }
  for (ObjectId id : removed) EXPECT_FALSE(doc.IsValid(id));
  // Each list in the order its entities were made, those left out that went.
  for (int list = 0; list < 3; ++list) {
    std::vector<double> expected, held;
    for (const Made& m : alive)
      if (m.list == list) expected.push_back(m.x);
    for (std::size_t i = 0; i < lists[list].Count(); ++i)
      held.push_back(lists[list].Get()->Item(i)->As<PointData>()->position.x);
    EXPECT_EQ(held, expected) << "list " << list;
  }
  // Labels: those given are found, an entity never labelled has none (even
  // in the slot of a removed labelled one).
  for (const Made& m : alive) {
    const std::string label = doc.FindEntity(m.id)->Label();
    const int step = static_cast<int>(m.x);
    EXPECT_EQ(label, step % 7 == 0 ? "P" + std::to_string(step) : std::string());
    if (!label.empty()) {
      EXPECT_EQ(lists[m.list].FindByLabel(label).Id(), m.id);
    }
  }
  // A removed block takes its entities' ids with it.
  std::vector<ObjectId> inFirst;
  for (const Made& m : alive)
    if (m.list == 1) inFirst.push_back(m.id);
  ASSERT_FALSE(inFirst.empty());
  doc.RemoveBlock("GRID_1");
  for (ObjectId id : inFirst) EXPECT_FALSE(doc.IsValid(id));
  for (const Made& m : alive) {
    if (m.list != 1) {
      EXPECT_NE(doc.FindEntity(m.id), nullptr);
    }
  }
}

// What a block costs to draw and its box are worked out once, and follow
// every change that touches them: of its content, of a block it inserts
// however deep, of a block defined or taken away under a name it inserts,
// of an insert that closes or opens a cycle. A copy counts the same.
TEST(Document, ABlocksCostAndBoxFollowEveryBlockBelowIt) {
  Document doc;
  BlockRef leaf = doc.AddBlock("LEAF", {0, 0, 0});
  leaf.Entities().AddLine({0, 0, 0}, {1, 0, 0});
  BlockRef mid = doc.AddBlock("MID", {0, 0, 0});
  mid.Entities().AddInsert("LEAF", {0, 0, 0});
  mid.Entities().AddInsert("LEAF", {2, 0, 0});
  BlockRef top = doc.AddBlock("TOP", {0, 0, 0});
  top.Entities().AddInsert("MID", {0, 0, 0});
  top.Entities().AddInsert("MID", {0, 5, 0});
  top.Entities().AddInsert("LATER", {0, 0, 0});
  doc.ModelSpace().AddInsert("TOP", {0, 0, 0});
  const Block& t = *top.Get();
  // LEAF 1; MID 2 (1 + 1) = 4; TOP 2 (1 + 4) + 1 (LATER, missing) = 11;
  // model space 1 + 11.
  EXPECT_EQ(doc.BlockPrimitives(t), 11u);
  EXPECT_EQ(doc.DrawnPrimitives(), 12u);
  cad_test::ExpectBox(doc.BlockExtents(t), {0, 0, 0}, {3, 5, 0});

  // Three levels down: LEAF 1 + 3 vertices = 4, MID 10, TOP 23.
  leaf.Entities().AddPolyline({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
  EXPECT_EQ(doc.BlockPrimitives(t), 23u);
  cad_test::ExpectBox(doc.BlockExtents(t), {0, 0, 0}, {3, 7, 0});
  // A block defined under a name TOP inserts: 2 more.
  doc.AddBlock("LATER", {0, 0, 0}).Entities().AddCircle({10, 0, 0}, 1);
  EXPECT_EQ(doc.BlockPrimitives(t), 24u);
  cad_test::ExpectBox(doc.BlockExtents(t), {0, -1, 0}, {11, 7, 0});
  // An insert moved two levels down.
  mid.Entities().Item(1).Position({4, 0, 0});
  cad_test::ExpectBox(doc.BlockExtents("MID"), {0, 0, 0}, {5, 2, 0});
  EXPECT_EQ(doc.DrawnPrimitives(), 25u);

  // LATER inserts TOP: a cycle, without end, until the insert goes.
  EntityListRef later = doc.FindBlock("LATER").Entities();
  later.AddInsert("TOP", {0, 0, 0});
  EXPECT_EQ(doc.BlockPrimitives(t), kEndlessPrimitives);
  EXPECT_EQ(doc.DrawnPrimitives(), kEndlessPrimitives);
  const std::string cycle = doc.SelfInsertingBlock();
  EXPECT_TRUE(cycle == "TOP" || cycle == "LATER") << cycle;
  later.RemoveAt(1);
  EXPECT_EQ(doc.BlockPrimitives(t), 24u);
  EXPECT_EQ(doc.SelfInsertingBlock(), "");

  // LEAF taken away: MID's inserts draw nothing. MID 2, TOP 2 (1 + 2) + 2 = 8.
  doc.RemoveBlock("LEAF");
  EXPECT_EQ(doc.BlockPrimitives(t), 8u);
  cad_test::ExpectBox(doc.BlockExtents(t), {9, -1, 0}, {11, 1, 0});
  const std::unique_ptr<Document> copy = doc.Copy();
  EXPECT_EQ(copy->BlockPrimitives(*copy->BlockNamed("TOP")), 8u);
  EXPECT_EQ(copy->DrawnPrimitives(), 9u);
}
