// Points and texts added in bulk: seen one by one as the single adders make
// them, found by id, removed and changed one at a time among entities stored
// one by one, copied with the drawing, and written to a file as before.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cad_test_util.h"
#include "platform/cad/document.h"
#include "platform/cad/dxf.h"
#include "platform/cad/hit_test.h"

using namespace hv::cad;
using cad_test::NearVec;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What one entity of a list should be: its id, its x and its colour.
struct Expected {
  ObjectId id;
  double x;
  int color;
};

// Every entity of the list in order, and each found by its id in `doc`.
void ExpectList(const Document& doc, const EntityList& list,
                const std::vector<Expected>& expected) {
  ASSERT_EQ(list.Count(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const EntityView e = list.Item(i);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Id(), expected[i].id);
    EXPECT_EQ(list.IdAt(i), expected[i].id);
    ASSERT_EQ(e->Kind(), EntityKind::Point);
    EXPECT_EQ(e->As<PointData>()->position.x, expected[i].x);
    EXPECT_EQ(e->Color(), expected[i].color);
    EXPECT_EQ(&e->Owner(), &list);
    const EntityView found = doc.FindEntity(expected[i].id);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->As<PointData>()->position.x, expected[i].x);
  }
}

}  // namespace

TEST(CompactRuns, PointsInBulkAreSeenAsThePointsTheSingleAdderMakes) {
  Document doc;
  doc.AddLayer("GRID_1");
  doc.CurrentLayer("GRID_1");
  const BlockRef block = doc.AddBlock("GRID_1", {0, 0, 0});
  const EntityListRef list = block.Entities();
  const EntityRef single = list.Add(PointData{{9, 9, 9}, {0, 0, 2}});
  single.Color(5);
  // The positions that are not finite are left out.
  EXPECT_EQ(list.AddPoints({{1, 2, 3}, {kNaN, 0, 0}, {4, 5, 6}}, {0, 0, 2}, 5), 2u);
  ASSERT_EQ(list.Count(), 3u);
  const EntityView first = list.Get()->Item(1), second = list.Get()->Item(2);
  EXPECT_EQ(static_cast<std::uint64_t>(second->Id()), static_cast<std::uint64_t>(first->Id()) + 1);
  for (const EntityView& e : {first, second}) {
    const EntityView made = list.Get()->Item(0);
    EXPECT_EQ(e->Layer(), made->Layer());
    EXPECT_EQ(e->Color(), made->Color());
    EXPECT_EQ(e->As<PointData>()->normal, made->As<PointData>()->normal);
    EXPECT_EQ(e->Label(), "");
    EXPECT_TRUE(e->Owned());
    EXPECT_TRUE(doc.IsValid(e->Id()));
    EXPECT_TRUE(doc.EntityById(e->Id()).IsValid());
  }
  EXPECT_EQ(second->As<PointData>()->position, (Vec3{4, 5, 6}));
  cad_test::ExpectBox(doc.EntityById(first->Id()).Extents(), {1, 2, 3}, {1, 2, 3});
  cad_test::ExpectBox(doc.BlockExtents("GRID_1"), {1, 2, 3}, {9, 9, 9});
  // An unusable normal adds nothing, as it adds no single point; nor does an empty list.
  EXPECT_EQ(list.AddPoints({{1, 1, 1}}, {0, 0, 0}, 5), 0u);
  EXPECT_EQ(list.AddPoints({}, {0, 0, 1}, 5), 0u);
  EXPECT_EQ(list.Count(), 3u);
  // A colour out of range leaves them by layer.
  list.AddPoints({{7, 7, 7}}, {0, 0, 1}, 300);
  EXPECT_EQ(list.Get()->Item(3)->Color(), kColorByLayer);
}

TEST(CompactRuns, TextsInBulkTakeTheCurrentStyleAndKeepEachTheirText) {
  Document doc;
  doc.Metrics(std::make_shared<cad_test::UnitMetrics>());
  doc.AddTextStyle("CUSTOM", 0.5, {});
  doc.CurrentTextStyle("CUSTOM");
  const EntityListRef ms = doc.ModelSpace();
  TextBatch texts;
  texts.Add("12.5", {0, 0, 0});
  texts.Add("", {1, 0, 0});
  texts.Chars() += "3,75";  // written in place, then closed
  texts.End({2, 0, 0});
  texts.Add("lost", {kNaN, 0, 0});
  texts.Add("0", {4, 0, 0});
  EXPECT_EQ(ms.AddTexts(std::move(texts), 2, {0, 0, 3}, 7), 4u);
  const std::vector<std::string> expected = {"12.5", "", "3,75", "0"};
  ASSERT_EQ(ms.Count(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const EntityView e = ms.Get()->Item(i);
    const TextData* t = e->As<TextData>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, expected[i]);
    EXPECT_EQ(t->style, "CUSTOM");
    EXPECT_EQ(t->widthFactor, 0.5);
    EXPECT_EQ(t->height, 2);
    EXPECT_EQ(t->normal, (Vec3{0, 0, 1}));
    EXPECT_EQ(e->Color(), 7);
  }
  // "12.5" at the origin: 4 characters of 2 at half width.
  cad_test::ExpectBox(doc.Extents(ms.Item(0).Id()), {0, 0, 0}, {4, 2, 0});
  // A height that is not sound adds none.
  TextBatch more;
  more.Add("1", {0, 0, 0});
  EXPECT_EQ(ms.AddTexts(std::move(more), -1, {0, 0, 1}, 7), 0u);
}

// Runs and single entities made, removed and changed in an irregular order,
// each step checked against a plain record: a removal or a change of one
// entity of a run leaves every other entity where and what it was.
TEST(CompactRuns, RunsAmongSingleEntitiesStayInOrderThroughRemovalsAndChanges) {
  Document doc;
  const BlockRef block = doc.AddBlock("B", {0, 0, 0});
  const EntityListRef list = block.Entities();
  std::vector<Expected> expected;
  std::vector<ObjectId> removed;
  std::uint32_t seed = 777;  // a fixed linear congruential sequence
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  double x = 0;
  for (int step = 0; step < 400; ++step) {
    const std::uint32_t what = next() % 6;
    if (expected.empty() || what == 0) {  // a run of 1 to 20 points
      const std::size_t count = 1 + next() % 20;
      std::vector<Vec3> points;
      for (std::size_t k = 0; k < count; ++k) points.push_back({++x, 0, 0});
      ASSERT_EQ(list.AddPoints(points, {0, 0, 1}, 3), count);
      const auto first = static_cast<std::uint64_t>(list.Get()->IdAt(list.Count() - count));
      for (std::size_t k = 0; k < count; ++k)
        expected.push_back({static_cast<ObjectId>(first + k), points[k].x, 3});
    } else if (what == 1) {  // one point
      const EntityRef e = list.AddPoint({++x, 0, 0});
      expected.push_back({e.Id(), x, kColorByLayer});
    } else if (what <= 3) {  // one removed, by id or by place
      const std::size_t at = next() % expected.size();
      if (what == 2)
        list.Remove(expected[at].id);
      else
        list.RemoveAt(at);
      removed.push_back(expected[at].id);
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
    } else {  // one changed
      const std::size_t at = next() % expected.size();
      const int color = 1 + static_cast<int>(next() % 200);
      doc.EntityById(expected[at].id).Color(color);
      expected[at].color = color;
    }
    if (step % 50 == 0) ExpectList(doc, *list.Get(), expected);
  }
  ExpectList(doc, *list.Get(), expected);
  for (ObjectId id : removed) EXPECT_FALSE(doc.IsValid(id));

  // A label given to one of a run is found by it.
  const ObjectId labelled = expected[expected.size() / 2].id;
  doc.EntityById(labelled).Label("GRID_7");
  EXPECT_EQ(list.FindByLabel("GRID_7").Id(), labelled);

  // The block goes with every id it held.
  doc.RemoveBlock("B");
  for (const Expected& e : expected) EXPECT_FALSE(doc.IsValid(e.id));
}

TEST(CompactRuns, ACopyHoldsTheSameRunsAndStandsApart) {
  Document doc;
  doc.AddLayer("GRID_1");
  doc.CurrentLayer("GRID_1");
  const BlockRef block = doc.AddBlock("GRID_1", {0, 0, 0});
  const EntityListRef list = block.Entities();
  list.AddPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 1}, 4);
  list.AddCircle({1, 1, 0}, 0.5);
  TextBatch texts;
  texts.Add("1.0", {0, 0, 0});
  texts.Add("2.0", {1, 0, 0});
  list.AddTexts(std::move(texts), 0.3, {0, 0, 1}, 4);
  doc.ModelSpace().AddInsert("GRID_1", {10, 0, 0}).Label("GRID_1");

  const std::unique_ptr<Document> copy = doc.Copy();
  const EntityList& original = *list.Get();
  const EntityList& copied = copy->BlockNamed("GRID_1")->Entities();
  ASSERT_EQ(copied.Count(), original.Count());
  for (std::size_t i = 0; i < original.Count(); ++i) {
    SCOPED_TRACE(i);
    const EntityView a = original.Item(i), b = copied.Item(i);
    EXPECT_EQ(b->Id(), a->Id());
    EXPECT_EQ(b->Kind(), a->Kind());
    EXPECT_EQ(b->Layer(), a->Layer());
    EXPECT_EQ(b->Color(), a->Color());
    EXPECT_EQ(&b->Owner(), &copied);
    EXPECT_EQ(&copy->FindEntity(a->Id())->Owner(), &copied);
  }
  EXPECT_EQ(copy->FindEntity(copied.IdAt(5))->As<TextData>()->text, "2.0");
  // Changes to the drawing after the copy do not reach it, nor the other way round.
  doc.EntityById(original.IdAt(1)).Color(9);
  list.RemoveAt(0);
  EXPECT_EQ(copied.Count(), 6u);
  EXPECT_EQ(copied.Item(1)->Color(), 4);
  copy->EntityById(copied.IdAt(2)).Position({5, 5, 5});
  EXPECT_EQ(original.Item(1)->As<PointData>()->position, (Vec3{2, 0, 0}));
  EXPECT_EQ(FormatDxf(*doc.Copy()), FormatDxf(doc));
}

// The same points and texts added one by one and in bulk make the same file.
TEST(CompactRuns, RunsWriteTheBytesOfTheEntitiesAddedOneByOne) {
  const std::vector<Vec3> points = {{0, 0, 0}, {0.2, 0, 0}, {0.4, 0.2, 1.5}};
  const std::vector<std::string> values = {"12.35", "0.00", "-3.10"};
  const Vec3 normal{0, 1, 1};
  auto drawing = [&](bool bulk) {
    auto doc = std::make_unique<Document>();
    doc->AddTextStyle("CUSTOM", 1, {0.3});
    doc->CurrentTextStyle("CUSTOM");
    doc->AddLayer("VIL_1#1");
    doc->CurrentLayer("VIL_1#1");
    const EntityListRef block = doc->AddBlock("VIL_1#1", {0, 0, 0}).Entities();
    if (bulk) {
      block.AddPoints(points, normal, 5);
      TextBatch texts;
      for (std::size_t i = 0; i < values.size(); ++i) texts.Add(values[i], points[i]);
      block.AddTexts(std::move(texts), 0.25, normal, 5);
    } else {
      for (const Vec3& p : points) block.Add(PointData{p, normal}).Color(5);
      for (std::size_t i = 0; i < values.size(); ++i) {
        const EntityRef t = block.AddText(values[i], points[i], 0.25);
        t.Color(5);
        t.Normal(normal);
      }
    }
    doc->ModelSpace().AddInsert("VIL_1#1", {0, 0, 0}).Label("VIL_1#1");
    return doc;
  };
  EXPECT_EQ(FormatDxf(*drawing(true)), FormatDxf(*drawing(false)));
}

// A point or a text of a run is picked as the insert that shows its block.
TEST(CompactRuns, APointOrATextOfARunIsPickedAsItsInsert) {
  Document doc;
  doc.Metrics(std::make_shared<cad_test::UnitMetrics>());
  const EntityListRef block = doc.AddBlock("GRID_1", {0, 0, 0}).Entities();
  block.AddPoints({{0, 0, 0}, {10, 0, 0}}, {0, 0, 1}, 1);
  TextBatch texts;
  texts.Add("12.5", {20, 0, 0});  // 4 by 2
  block.AddTexts(std::move(texts), 2, {0, 0, 1}, 1);
  const EntityRef insert = doc.ModelSpace().AddInsert("GRID_1", {0, 0, 0});
  insert.Label("GRID_1");
  // World (x, y) lands on pixel (10 x, 1000 - 10 y).
  const Projection top = Projection::Top(0, 100, 10);
  EXPECT_EQ(HitTest(doc, top, {100, 1000}, 3), insert.Id());     // the point at (10, 0)
  EXPECT_EQ(HitTest(doc, top, {230, 990}, 3), insert.Id());      // inside "12.5"
  EXPECT_EQ(HitTest(doc, top, {150, 1000}, 3), ObjectId::None);  // between the points
  EXPECT_EQ(doc.FindEntity(HitTest(doc, top, {0, 1000}, 3))->Label(), "GRID_1");
  EXPECT_EQ(doc.ModelSpace().FindByLabel("GRID_1").Id(), insert.Id());
}
