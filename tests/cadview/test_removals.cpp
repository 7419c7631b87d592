// Removing the drawings of deleted objects, and what happens to the selection.
#include <gtest/gtest.h>

#include "cadview/cad_link_fixture.h"

namespace cadtest {
namespace {

// Checks what stays in the drawing and what the link reports as selected once objects are removed,
// singly, by collection or by configuration number. SetUp draws the fixture project through the
// link, so each test starts from a full drawing; the project itself comes from a member
// initialiser and so exists before SetUp runs. An object shows up under one key as an insert, a
// block and a layer, and the tests look the key up in these to see what a removal took. The
// selection is tracked apart from them by object id, so tests select first and remove afterwards.
class Removals : public CadLinkTest {
 protected:
  void SetUp() override {
    CadLinkTest::SetUp();
    link.UpdateProject(project, 0, true, -1);
  }
  std::shared_ptr<hv::Project> project = FixtureProject();
};

TEST_F(Removals, WhatWasNeverDrawnChangesNothing) {
  link.SelectObject("MASK_1");
  const std::vector<std::string> before = Labels();
  const std::size_t blocks = doc().BlockCount();
  auto stray = hv::Shape::Create();  // identifier -1, never drawn
  link.RemoveShape(stray);
  // This group joins its collection after SetUp has drawn the project, and 9 is no configuration
  // of the drawing, so no insert can match it.
  link.RemoveGroup(Added(project->Configurations()->Item(0).value()->GroupsLuminaires()), 9);
  link.RemoveShape(nullptr);
  link.RemoveAllMasks(nullptr);
  EXPECT_EQ(Labels(), before);
  EXPECT_EQ(doc().BlockCount(), blocks);
  EXPECT_EQ(link.SelectedObject(), Insert("MASK_1")->Id());
}

TEST_F(Removals, OneObjectAndItsSelection) {
  const auto grid = project->Grids()->Item(0).value();
  link.SelectObject("GRID_1");
  link.RemoveGrid(grid);
  EXPECT_EQ(Insert("GRID_1"), nullptr);
  EXPECT_EQ(BlockNamed("GRID_1"), nullptr);
  EXPECT_FALSE(LayerExists("GRID_1"));
  EXPECT_EQ(link.SelectedObject(), hv::cad::ObjectId::None);
  // The layer is gone, so showing the grid finds nothing.
  link.ShowGrid(1, false);
  EXPECT_FALSE(LayerExists("GRID_1"));
  EXPECT_FALSE(Hidden("GRID_2"));

  // Each kind removes its own key only.
  link.RemoveMask(project->Masks()->Item(0).value());
  link.RemoveObstruct(project->Obstructs()->Item(0).value());
  // Item counts from 0 while the drawn keys count from 1, so Item(1) is SHAPE_2 here, and the
  // group removed below is GRP_2#1.
  link.RemoveShape(project->Shapes()->Item(1).value());
  link.RemoveObserver(project->Observers()->Item(0).value());
  link.RemoveCamera(project->Cameras()->Item(0).value());
  link.RemoveGroup(project->Configurations()->Item(1).value()->GroupsLuminaires()->Item(0).value(), 2);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"SHAPE_1", "GRID_2", "GRP_1#1", "GRP_1#2", "GRP_2#2",
                                                "OBSERVER_2"}));
  for (const char* gone : {"MASK_1", "OBSTRUCT_1", "SHAPE_2", "OBSERVER_1", "CAMERA_1", "GRP_2#1"})
    EXPECT_EQ(BlockNamed(gone), nullptr) << gone;
}

TEST_F(Removals, CollectionsForgetTheSelectionOfTheirKind) {
  // Any selected grid goes with RemoveAllGrids, even one outside the collection.
  link.SelectObject("GRID_2");
  auto others = hv::Grids::Create();
  // The empty collection names no grid to take away, so the selection has to be dropped by kind
  // and not by looking for the selected grid in the collection.
  link.RemoveAllGrids(others);
  EXPECT_EQ(link.SelectedObject(), hv::cad::ObjectId::None);
  link.RemoveAllGrids(project->Grids());
  EXPECT_FALSE(LayerExists("GRID_1"));
  EXPECT_FALSE(LayerExists("GRID_2"));
  EXPECT_EQ(Insert("GRID_2"), nullptr);

  // Another kind's selection stays.
  link.SelectObject("CAMERA_1");
  link.RemoveAllObservers(project->Observers());
  link.RemoveAllShapes(project->Shapes());
  EXPECT_EQ(link.SelectedObject(), Insert("CAMERA_1")->Id());
  link.RemoveAllCameras(project->Cameras());
  EXPECT_EQ(link.SelectedObject(), hv::cad::ObjectId::None);
  link.RemoveAllObstructs(project->Obstructs());
  link.RemoveAllMasks(project->Masks());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"GRP_1#1", "GRP_1#2", "GRP_2#1", "GRP_2#2"}));
}

TEST_F(Removals, GroupsOfConfigurationOneLeaveTheSelectionOfTwelve) {
  auto twelve = Added(project->Configurations());
  // With 12, the key GRP_12#1 begins with the same characters as those of configuration 1. A match
  // on "GRP_1" without the "#" would take it along.
  twelve->ID_(12);
  auto group = Added(twelve->GroupsLuminaires());
  SingleGroup(*group, 0, 0, 8);
  link.AddConfiguration(twelve, false);
  link.AddGroup(group, 12, true);
  const hv::cad::ObjectId selected = Insert("GRP_12#1")->Id();

  link.RemoveAllGroups(project->Configurations()->Item(0).value()->GroupsLuminaires(), 1);
  EXPECT_EQ(Insert("GRP_1#1"), nullptr);
  EXPECT_EQ(BlockNamed("GRP_1#2"), nullptr);
  EXPECT_EQ(link.SelectedObject(), selected);
  EXPECT_EQ(Insert("GRP_12#1")->Highlight(), 1);
  // Its own configuration's removal forgets it.
  link.RemoveAllGroups(twelve->GroupsLuminaires(), 12);
  EXPECT_EQ(link.SelectedObject(), hv::cad::ObjectId::None);
}

TEST_F(Removals, ClearConfigurationTakesThatLayersInsertsOnly) {
  const std::size_t blocks = doc().BlockCount();
  // Unlike RemoveAllGroups, this call gets just the number, so it has to find the groups from the
  // drawing.
  link.ClearConfiguration(1);
  EXPECT_EQ(Insert("GRP_1#1"), nullptr);
  EXPECT_EQ(Insert("GRP_1#2"), nullptr);
  EXPECT_EQ(BlockNamed("GRP_1#1"), nullptr);
  EXPECT_NE(Insert("GRP_2#1"), nullptr);
  EXPECT_NE(BlockNamed("GRP_2#2"), nullptr);
  EXPECT_TRUE(LayerExists("CFG_1"));
  // Configuration 1 has two groups, hence two blocks fewer, while its layer CFG_1 stays.
  EXPECT_EQ(doc().BlockCount(), blocks - 2);
}

}  // namespace
}  // namespace cadtest
