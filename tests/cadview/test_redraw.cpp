// The full redraw of a project, the emptying of the drawing, the lookup and
// selection of drawn objects, and what the link never removes.
#include <gtest/gtest.h>

#include "cadview/cad_link_fixture.h"

namespace cadtest {
namespace {

class Redraw : public CadLinkTest {};

TEST_F(Redraw, FreeProjectGivesOneInsertAndBlockPerObject) {
  auto project = FixtureProject();
  link.UpdateProject(project, 0, true, -1);

  struct Expected {
    const char* key;
    const char* layer;
    int order;
    int color;
    const char* description;
  };
  // Shapes first, then grids, groups by configuration, masks, obstructions,
  // observers and cameras. Palette: 1 red, 3 green, 5 blue.
  const Expected expected[] = {
      {"SHAPE_1", "PRJ", 1, 5, "Shape (1)"},          {"SHAPE_2", "PRJ", 1, 3, "Shape (2)"},
      {"GRID_1", "GRID_1", 0, 1, "Grid (1)"},         {"GRID_2", "GRID_2", 0, 3, "Kerb (2)"},
      {"GRP_1#1", "CFG_1", 0, 1, "Group (1)"},        {"GRP_1#2", "CFG_1", 0, 1, "Group (2)"},
      {"GRP_2#1", "CFG_2", 0, 5, "Group (1)"},        {"GRP_2#2", "CFG_2", 0, 5, "Group (2)"},
      {"MASK_1", "PRJ", 0, 1, "Mask (1)"},            {"OBSTRUCT_1", "PRJ", 0, 5, "Obstruction (1)"},
      {"OBSERVER_1", "PRJ", 0, 3, "Observer (1)"},    {"OBSERVER_2", "PRJ", 0, 3, "Observer (2)"},
      {"CAMERA_1", "PRJ", 0, 1, "Camera (1)"},
  };
  std::vector<std::string> keys;
  for (const Expected& e : expected) keys.push_back(e.key);
  EXPECT_EQ(Labels(), keys);
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.key);
    const hv::cad::EntityView insert = Insert(e.key);
    ASSERT_NE(insert, nullptr);
    ASSERT_EQ(insert->Kind(), EntityKind::Insert);
    EXPECT_EQ(insert->As<InsertData>()->block, e.key);
    EXPECT_EQ(insert->Layer(), e.layer);
    EXPECT_EQ(insert->DrawOrder(), e.order);
    EXPECT_EQ(insert->As<InsertData>()->description, e.description);
    EXPECT_EQ(insert->Highlight(), 0);
    const Block* block = BlockNamed(e.key);
    ASSERT_NE(block, nullptr);
    ASSERT_GT(block->Entities().Count(), 0u);
    for (std::size_t i = 0; i < block->Entities().Count(); ++i)
      EXPECT_EQ(block->Entities().Item(i)->Color(), e.color) << i;
  }
  EXPECT_EQ(doc().BlockCount(), std::size(expected));
  for (const char* layer : {"PRJ", "GRID_1", "GRID_2", "CFG_1", "CFG_2"})
    EXPECT_TRUE(LayerExists(layer)) << layer;
  EXPECT_FALSE(Hidden("CFG_1"));
  EXPECT_TRUE(Hidden("CFG_2"));
  EXPECT_EQ(events, (Events{{1, -1}}));
  EXPECT_EQ(link.IDCfg(), 1);
  EXPECT_EQ(link.CfgLayer(), "CFG_1");
  EXPECT_EQ(link.SelectedObject(), hv::cad::ObjectId::None);

  // Drawn again over itself: still one insert and one block per key.
  link.UpdateProject(project, 0, true, -1);
  EXPECT_EQ(Labels(), keys);
  EXPECT_EQ(doc().BlockCount(), std::size(expected));
}

TEST_F(Redraw, StandardProjectDrawsNoObserversAndAFreeOneDropsTheCrossSection) {
  auto standard = hv::Project::Create();
  ASSERT_TRUE(standard->IsAStandard(true).ok());
  Check(Added(standard->Observers())->SetPosition(1, 2, 1.5f));
  Added(standard->Cameras());
  link.UpdateProject(standard, 0, true, -1);
  EXPECT_EQ(Insert("OBSERVER_1"), nullptr);
  EXPECT_NE(Insert("CAMERA_1"), nullptr);

  // A cross-section left by a standard project goes with the next free one.
  ASSERT_TRUE(doc().AddBlock("STDCOTATION", {}).IsValid());
  doc().ModelSpace().AddInsert("STDCOTATION", {}).Label("STDCOTATION");
  link.UpdateProject(hv::Project::Create(), 0, true, -1);
  EXPECT_EQ(Insert("STDCOTATION"), nullptr);
  EXPECT_EQ(BlockNamed("STDCOTATION"), nullptr);
}

TEST_F(Redraw, ConfigurationAndGridChoices) {
  auto project = FixtureProject();
  // Only the configuration asked for, when not all are drawn.
  link.UpdateProject(project, 1, false, -1);
  EXPECT_EQ(Insert("GRP_1#1"), nullptr);
  EXPECT_NE(Insert("GRP_2#1"), nullptr);
  EXPECT_FALSE(LayerExists("CFG_1"));
  EXPECT_EQ(events, (Events{{2, -1}}));

  // An index beyond the last configuration with all False draws none.
  link.ClearProject();
  events.clear();
  link.UpdateProject(project, 5, false, -1);
  EXPECT_EQ(Insert("GRP_1#1"), nullptr);
  EXPECT_EQ(Insert("GRP_2#1"), nullptr);
  EXPECT_TRUE(events.empty());
  EXPECT_NE(Insert("GRID_2"), nullptr);

  // The range 1 to 1 draws the second grid only.
  link.ClearProject();
  link.UpdateProject2(project, 0, true, 1, 1);
  EXPECT_EQ(Insert("GRID_1"), nullptr);
  EXPECT_NE(Insert("GRID_2"), nullptr);
  // One grid by index.
  link.UpdateProject(project, 0, true, 0);
  EXPECT_NE(Insert("GRID_1"), nullptr);
}

TEST_F(Redraw, ProjectWithoutConfigurationsKeepsTheActiveOne) {
  auto project = FixtureProject();
  link.UpdateProject(project, 0, true, -1);
  events.clear();
  auto bare = hv::Project::Create();
  Added(bare->Shapes());
  link.UpdateProject(bare, 0, true, -1);
  EXPECT_EQ(link.IDCfg(), 1);
  EXPECT_TRUE(events.empty());
  // No project, no view: nothing drawn, nothing thrown.
  link.UpdateProject(nullptr, 0, true, -1);
  link.View(nullptr);
  link.UpdateProject(project, 0, true, -1);
  link.SelectObject("GRID_1");
  EXPECT_FALSE(link.RetrieveObject("GRID_1").IsValid());
}

TEST_F(Redraw, SelectionFollowsTheKey) {
  link.UpdateProject(FixtureProject(), 0, true, -1);
  link.SelectObject("GRID_1");
  const hv::cad::ObjectId grid = Insert("GRID_1")->Id();
  EXPECT_EQ(link.SelectedObject(), grid);
  EXPECT_EQ(Insert("GRID_1")->Highlight(), 1);
  link.SelectObject("GRID_1");
  EXPECT_EQ(Insert("GRID_1")->Highlight(), 1);
  // An unknown key unhighlights the previous insert and selects nothing.
  link.SelectObject("GRID_99");
  EXPECT_EQ(Insert("GRID_1")->Highlight(), 0);
  EXPECT_EQ(link.SelectedObject(), hv::cad::ObjectId::None);

  // Two equal labels: the first in model-space order.
  doc().ModelSpace().AddPoint({}).Label("TWIN");
  doc().ModelSpace().AddPoint({1, 0, 0}).Label("TWIN");
  const hv::cad::EntityRef first = link.RetrieveObject("TWIN");
  EXPECT_EQ(first.Id(), Insert("TWIN")->Id());
  EXPECT_EQ(first.Get()->As<hv::cad::PointData>()->position.x, 0);
  // Exact comparison: neither a prefix nor another case.
  EXPECT_FALSE(link.RetrieveObject("TWI").IsValid());
  EXPECT_FALSE(link.RetrieveObject("twin").IsValid());
}

TEST_F(Redraw, ClearProjectKeepsForeignAndResultItems) {
  link.UpdateProject(FixtureProject(), 0, true, -1);
  events.clear();
  // Items of an attached drawing, as a drawing file brings them.
  hv::cad::LayerRef site = doc().AddLayer("CFG_SITE");
  site.Owned(false);
  hv::cad::BlockRef tree = doc().AddBlock("SHAPE_TREE", {});
  tree.Owned(false);
  hv::cad::EntityRef mine = doc().ModelSpace().AddPoint({});
  mine.Label("MY_GRID_1");
  mine.Owned(false);
  // A result drawing of the link.
  doc().AddLayer("VIL_1#2");
  ASSERT_TRUE(doc().AddBlock("VIL_1#2", {}).IsValid());
  doc().ModelSpace().AddInsert("VIL_1#2", {}).Label("VIL_1#2");

  link.ClearProject();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"MY_GRID_1", "VIL_1#2"}));
  EXPECT_NE(BlockNamed("SHAPE_TREE"), nullptr);
  EXPECT_NE(BlockNamed("VIL_1#2"), nullptr);
  EXPECT_EQ(doc().BlockCount(), 2u);
  EXPECT_TRUE(LayerExists("CFG_SITE"));
  EXPECT_TRUE(LayerExists("VIL_1#2"));
  for (const char* gone : {"CFG_1", "CFG_2", "GRID_1", "GRID_2"}) EXPECT_FALSE(LayerExists(gone)) << gone;
  EXPECT_TRUE(LayerExists("PRJ"));
  EXPECT_FALSE(Hidden("PRJ"));
  EXPECT_EQ(events, (Events{{-1, 1}}));
  EXPECT_EQ(link.IDCfg(), -1);
  EXPECT_TRUE(link.CfgLayer().empty());

  // Without an active configuration the event still comes, with -1 twice.
  events.clear();
  link.ClearProject();
  EXPECT_EQ(events, (Events{{-1, -1}}));
}

TEST_F(Redraw, ResetEmptiesTheDrawingAndPreparesIt) {
  link.UpdateProject(FixtureProject(), 0, true, -1);
  link.SelectObject("SHAPE_1");
  events.clear();
  link.Reset();
  EXPECT_EQ(events, (Events{{-1, 1}}));
  EXPECT_EQ(doc().ModelSpaceEntities().Count(), 0u);
  EXPECT_EQ(doc().BlockCount(), 0u);
  EXPECT_EQ(doc().CurrentLayer(), "PRJ");
  EXPECT_EQ(doc().CurrentTextStyle(), "CUSTOM");
  ASSERT_NE(doc().FindTextStyle("CUSTOM"), nullptr);
  EXPECT_EQ(doc().FindTextStyle("CUSTOM")->settings, (std::vector<double>{0.3, 0.3, 1, 5, 5, 3}));
  EXPECT_EQ(link.SelectedObject(), hv::cad::ObjectId::None);

  // A drawing loaded from a file lacks both: start adds them and keeps the rest.
  doc().Empty();
  doc().AddLayer("SITE");
  doc().CurrentLayer("SITE");
  link.start();
  EXPECT_TRUE(LayerExists("PRJ"));
  EXPECT_EQ(doc().CurrentLayer(), "PRJ");
  EXPECT_EQ(doc().CurrentTextStyle(), "CUSTOM");
  EXPECT_TRUE(LayerExists("SITE"));
  // With the layer there, start leaves the current layer alone.
  doc().CurrentLayer("SITE");
  link.start();
  EXPECT_EQ(doc().CurrentLayer(), "SITE");
}

TEST_F(Redraw, WithoutAViewResetStillResetsAndOthersFail) {
  link.UpdateProject(FixtureProject(), 0, true, -1);
  events.clear();
  // Every call into the missing control fails; Reset goes on regardless.
  link.View(nullptr);
  link.Reset();
  EXPECT_EQ(events, (Events{{-1, 1}}));
  EXPECT_EQ(link.IDCfg(), -1);
  EXPECT_TRUE(link.CfgLayer().empty());
  // Members that do not allow for a missing view end with the status.
  auto code = [](auto&& member) {
    try {
      member();
    } catch (const mdlGlobal::StatusError& e) {
      return e.status().code();
    }
    return hv::Code::S_OK;
  };
  EXPECT_EQ(code([&] { link.start(); }), hv::Code::E_POINTER);
  EXPECT_EQ(code([&] { link.ClearProject(); }), hv::Code::E_POINTER);
  EXPECT_EQ(code([&] { link.Refresh(); }), hv::Code::E_POINTER);
  EXPECT_EQ(code([&] { link.Limits(0, 0, 1, 1); }), hv::Code::E_POINTER);
  EXPECT_EQ(code([&] { link.ShowGrids(true); }), hv::Code::E_POINTER);
  // Those that allow for it return quietly.
  EXPECT_EQ(code([&] { link.RemoveGrid(hv::Grid::Create()); }), hv::Code::S_OK);
  EXPECT_EQ(code([&] { link.AddGrid(hv::Grid::Create(), nullptr, true); }), hv::Code::S_OK);
  EXPECT_EQ(code([&] { link.ClearConfiguration(1); }), hv::Code::S_OK);
}

TEST_F(Redraw, LimitsRegenAndRefreshReachTheControl) {
  link.Limits(-1, -2, 30, 40);
  EXPECT_EQ(doc().Limits(), (std::array<float, 4>{-1, -2, 30, 40}));
  link.Regen();
  link.Refresh();
  const auto& calls = control.Headless().Calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "Regen");
  EXPECT_EQ(calls.back(), "Redraw");
}

}  // namespace
}  // namespace cadtest
