// The numbers of a node key, finding nodes by key, and which row of the
// node-selected reaction each kind of key falls into.
#include <gtest/gtest.h>

#include <optional>

#include "platform/widgets/tree_model.h"
#include "varizove/tree/node_route.h"
#include "varizove/tree/tree_keys.h"

namespace {

using mdlTree::NodeRow;

// Turns a failed result into nullopt, so a case can list a missing number as an expected value and
// compare it with EXPECT_EQ. The error code is dropped, so these tests don't pin which error a key
// without numbers gives.
std::optional<int> Opt(const hv::Result<std::int32_t>& r) {
  return r ? std::optional<int>(*r) : std::nullopt;
}

TEST(TreeKeys, NumbersOfEveryKeyShape) {
  struct Case {
    const char* key;
    std::optional<int> first, second, third;
  };
  // With only two numbers in the key, the third repeats the second: GRP_2#15 gives 2, 15, 15,
  // while HC_2#4#1 gives 2, 4, 1. A caller therefore can't tell from the third alone that the key
  // has three parts. A minus sign belongs to the number, and a key without digits yields none.
  const Case cases[] = {
      {"GRID_7", 7, {}, {}},     {"GRPS_2", 2, {}, {}}, {"GRP_2#15", 2, 15, 15},
      {"ILVALUES_2#4", 2, 4, 4}, {"HC_2#4#1", 2, 4, 1}, {"RI_1#3#7", 1, 3, 7},
      {"GRID_-4", -4, {}, {}},   {"PRJ", {}, {}, {}},   {"CFGS", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Opt(mdlTree::IDFirst(c.key)), c.first);
    EXPECT_EQ(Opt(mdlTree::IDSecond(c.key)), c.second);
    EXPECT_EQ(Opt(mdlTree::IDThirth(c.key)), c.third);
  }
}

TEST(TreeKeys, FindingANodeComparesWholeKeysWithCaseAndTakesTheFirstInTreeOrder) {
  hv::widgets::TreeModel tree;
  EXPECT_FALSE(tree.Valid(tree.FindKey("GRIDS")));  // an empty tree finds nothing

  // The text and the key are set separately, and FindKey goes by the key.
  const auto add = [&](hv::widgets::NodeRef parent, const char* key) {
    const auto node = tree.AddChild(parent, key);
    tree.SetKey(node, key);
    return node;
  };
  const auto project = add(tree.Root(), "PRJ");
  const auto grids = add(project, "GRIDS");
  // This X lies deeper than the one added next under the root, yet must be found first: the search
  // goes down through PRJ and GRIDS before it reaches the root's second child. A level-by-level
  // search would return the other.
  const auto deep = add(grids, "X");
  add(tree.Root(), "X");
  // Selected before the lookups so that the last check can show that FindKey leaves the selection
  // where it was.
  tree.Select(project);

  EXPECT_FALSE(tree.Valid(tree.FindKey("grids")));
  EXPECT_FALSE(tree.Valid(tree.FindKey("GRID")));
  EXPECT_EQ(tree.FindKey("X"), deep);
  EXPECT_EQ(tree.SelectedNode(), project);
}

TEST(NodeRoute, TheFirstKindTextContainedInTheKeyWins) {
  struct Case {
    const char* key;
    NodeRow row;
    int code;
  };
  // The code is nonzero only for Result rows, where each kind has its own single bit. Near matches
  // must stay apart: ILE_1#3 gives 128 and not the 1 of IL_1#3, and HCS_1#3 is no result although
  // HC_ and HS_ keys are.
  const Case cases[] = {
      {"NOTHING", NodeRow::Nothing, 0},
      {"SOL", NodeRow::Solutions, 0},
      {"PRJ", NodeRow::Project, 0},
      {"STD", NodeRow::Standard, 0},
      {"GRIDS", NodeRow::Grids, 0},
      {"GRIDS_1", NodeRow::Grids, 0},            // the result tree's grids node
      {"GRIDSORROADDETAIL", NodeRow::Grids, 0},  // a report-tree key
      {"CFGS", NodeRow::Configurations, 0},
      {"CAMERAS", NodeRow::Cameras, 0},
      {"MASKS", NodeRow::Masks, 0},
      {"OBSTRUCTS", NodeRow::Obstructs, 0},
      {"OBSERVERS_2", NodeRow::Observers, 0},
      {"SHAPES", NodeRow::Shapes, 0},
      {"GRID_3", NodeRow::Grid, 0},
      {"GRID_1#3", NodeRow::Grid, 0},
      {"CFG_1", NodeRow::Configuration, 0},
      {"GRPS_2", NodeRow::Groups, 0},
      {"GRP_2#5", NodeRow::Group, 0},
      {"CAMERA_7", NodeRow::Camera, 0},
      {"OBSTRUCT_1", NodeRow::Obstruct, 0},
      {"MASK_1", NodeRow::Mask, 0},
      {"OBSERVER_1#2", NodeRow::Observer, 0},
      {"SHAPE_4", NodeRow::Shape, 0},
      {"IL_1#3", NodeRow::Result, 1},
      {"IT_1#3", NodeRow::Result, 8},
      {"ILE_1#3", NodeRow::Result, 128},
      {"LU_1#3", NodeRow::Result, 2},
      {"RI_1#3#7", NodeRow::Result, 16},
      {"HC_1#3#2", NodeRow::Result, 32},
      {"HS_1#3", NodeRow::Result, 64},
      {"HCS_1#3", NodeRow::Other, 0},
      {"GENERAL", NodeRow::Other, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const mdlTree::NodeRoute route = mdlTree::RouteNode(c.key);
    EXPECT_EQ(route.row, c.row);
    EXPECT_EQ(route.code, c.code);
  }
  // The loop compares only row and code; this checks that the route also carries the key's three
  // numbers, in order.
  const mdlTree::NodeRoute camera = mdlTree::RouteNode("RI_1#3#7");
  EXPECT_EQ(camera.first, 1);
  EXPECT_EQ(camera.second, 3);
  EXPECT_EQ(camera.third, 7);
}

}  // namespace
