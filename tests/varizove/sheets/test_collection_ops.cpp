// The collection operations with a real tree and a recording host, and the
// Description relabel shared by every sheet.
#include <QPixmap>

#include <gtest/gtest.h>

#include "engine/geometry/camera.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/mask.h"
#include "engine/project/obstruct.h"
#include "engine/project/shape.h"
#include "platform/widgets/image_list.h"
#include "tests/varizove/sheets/recording_host.h"
#include "varizove/sheets/camera_sheet.h"
#include "varizove/sheets/collection_ops.h"
#include "varizove/sheets/mask_sheet.h"
#include "varizove/sheets/obstruct_sheet.h"
#include "varizove/sheets/shape_sheet.h"
#include "varizove/services/procedures.h"

using namespace mdlCollection;
using hv::widgets::ExpandMode;
using hv::widgets::MarkStyle;
using hv::widgets::NodeRef;

namespace {

// Runs the collection operations on the tree owned by the recording host, with pictures registered
// for the node kinds. The operations work from the selected node: a new object goes under it,
// while a copy or an extracted group goes beside it. Tests therefore set the selection before a
// call and then check the collection, the tree and the recorded SelectNode calls together.
struct Collections : ::testing::Test {
  Collections() {
    for (const char* key : {"GRIDS", "GRID", "CFG", "GRP", "MASK"}) (void)images.Add(key, QPixmap(16, 16));
    tree.SetImageList(&images);
  }
  // The new node is left selected, ready to act as the parent for the next AddObject.
  NodeRef AddTopNode(const QString& key, const QString& text) {
    const NodeRef node = tree.AddChild(tree.Root(), text);
    tree.SetKey(node, key);
    tree.Select(node);
    return node;
  }
  // Lists direct children only, in sibling order; the walk ends at the first reference that is not
  // valid.
  std::vector<QString> ChildTexts(NodeRef node) {
    std::vector<QString> texts;
    for (NodeRef c = tree.FirstChild(node); tree.Valid(c); c = tree.NextSibling(c)) texts.push_back(tree.Text(c));
    return texts;
  }
  RecordingHost host;
  // An alias of the host's tree, not a second one. It has to be declared after host, because
  // members are initialised in declaration order.
  hv::widgets::TreeModel& tree = host.tree;
  hv::widgets::ImageList images;
};

TEST_F(Collections, AddingAGridMakesARectangularGridAndSelectsItsNode) {
  auto grids = hv::Grids::Create();
  const NodeRef gridsNode = AddTopNode("GRIDS", "Grids");
  // The first three texts give the key prefix, the node text and the picture; the last three give
  // the same for a child node and are empty here. With identifier 1 the key becomes GRID_1 and the
  // text Grid (1).
  ASSERT_TRUE(AddObject(host, *grids, {"GRID_", host.Text(1651), "GRID", "", "", ""}).ok());
  ASSERT_EQ(grids->Count(), 1);
  EXPECT_EQ((*grids->Item(0))->Type(), hv::hvRectangularGrid);
  const NodeRef node = tree.SelectedNode();
  EXPECT_EQ(tree.Parent(node), gridsNode);
  EXPECT_EQ(tree.Text(node), "Grid (1)");
  EXPECT_EQ(tree.Key(node), "GRID_1");
  EXPECT_EQ(tree.Picture(node), "GRID");
  EXPECT_TRUE(tree.Expanded(gridsNode));
  // Exactly one request to the main window, with the form to be activated.
  EXPECT_EQ(host.selectNodeCalls, std::vector<bool>{true});
}

TEST_F(Collections, AddingAConfigurationGivesARadioNodeWithItsGroupsNode) {
  auto configurations = hv::Configurations::Create();
  AddTopNode("CFGS", "Configurations");
  // The second triple asks for a child node. Its key takes the configuration's identifier, giving
  // GRPS_1, but its text stays plain, without a number.
  ASSERT_TRUE(AddObject(host, *configurations,
                        {"CFG_", host.Text(1655), "CFG", "GRPS_", host.Text(1657), ""})
                  .ok());
  const NodeRef node = tree.SelectedNode();
  EXPECT_EQ(tree.CheckStyle(node), MarkStyle::Radio);
  const NodeRef groups = tree.FirstChild(node);
  EXPECT_EQ(tree.Text(groups), "Groups");
  EXPECT_EQ(tree.Key(groups), "GRPS_1");
  EXPECT_TRUE(tree.Picture(groups).isEmpty());
}

TEST_F(Collections, DuplicatingAConfigurationAddsItsGroupNodesAndSelectsTheGroupsNode) {
  auto configurations = hv::Configurations::Create();
  auto source = *configurations->Add();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(source->GroupsLuminaires()->Add().ok());
  const NodeRef cfgs = AddTopNode("CFGS", "Configurations");
  // The source's node is made by hand and has no children, so the group nodes checked below can
  // only come from the copied configuration, not from copied tree nodes.
  tree.Select(tree.AddChild(cfgs, "Configuration (1)"));
  // The source was given no description, so the label falls back to the kind's text, and the copy
  // with identifier 2 reads Configuration (2).
  const QString label = mdlGlobal::DescriptionOrDefault(host.Text(1655), mdlSheet::FromText(source->Description()));
  ASSERT_TRUE(CloneObject(host, *configurations, 1, "CFG_", label, "CFG").ok());
  ASSERT_EQ(configurations->Count(), 2);
  const NodeRef copy = tree.FindKey("CFG_2");
  ASSERT_TRUE(tree.Valid(copy));
  EXPECT_EQ(tree.Text(copy), "Configuration (2)");
  EXPECT_EQ(tree.CheckStyle(copy), MarkStyle::Radio);
  const NodeRef groups = tree.FirstChild(copy);
  EXPECT_EQ(tree.Key(groups), "GRPS_2");
  EXPECT_EQ(ChildTexts(groups), (std::vector<QString>{"Group (1)", "Group (2)", "Group (3)"}));
  // A group's key joins the configuration's identifier and the group's own: GRP_, then 2, then #
  // and 1.
  EXPECT_EQ(tree.Key(tree.FirstChild(groups)), "GRP_2#1");
  EXPECT_EQ(tree.Picture(tree.FirstChild(groups)), "GRP");
  EXPECT_EQ(tree.SelectedNode(), groups);
  // Unlike adding, duplicating moves the selection in the tree without asking the main window to
  // select the node.
  EXPECT_TRUE(host.selectNodeCalls.empty());
}

TEST_F(Collections, SplittingAGroupAddsOneNodePerLuminaireUnderTheSameGroupsNode) {
  auto groups = hv::GroupsLuminaires::Create();
  auto group = *groups->Add();
  ASSERT_TRUE(group->Type(hv::hvLinearGroup).ok());
  // A linear group with a count of 3 has three luminaires, which the loop below extracts by the
  // indices 0 to 2.
  ASSERT_TRUE(group->CountX(3).ok());
  const NodeRef groupsNode = AddTopNode("GRPS_1", "Groups");
  tree.Select(tree.AddChild(groupsNode, "Group (1)"));
  // Each call leaves its new node selected, yet the next node still lands under the groups node,
  // as its sibling. The source group stays, so 1 + 3 gives four groups.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ExtractObject(host, *groups, 1, i, "GRP_1#", "Group", "GRP").ok());
  EXPECT_EQ(groups->Count(), 4);
  EXPECT_EQ(ChildTexts(groupsNode),
            (std::vector<QString>{"Group (1)", "Group (2)", "Group (3)", "Group (4)"}));
  EXPECT_EQ(tree.Key(tree.SelectedNode()), "GRP_1#4");

  // A placed luminaire's group goes under the selected groups node.
  tree.Select(groupsNode);
  // Created outside the collection; joining it gives the group the next identifier, 5 after the
  // four already there.
  auto placed = hv::GroupLuminaires::Create();
  ASSERT_TRUE(AddGroupToCollection(host, placed, *groups, {"GRP_1#", "Group", "GRP", "", "", ""}).ok());
  EXPECT_EQ(placed->ID(), 5);
  EXPECT_EQ(tree.Key(tree.SelectedNode()), "GRP_1#5");
  // One call in all, for the three extractions and the placed group together.
  EXPECT_EQ(host.selectNodeCalls, std::vector<bool>{true});
}

TEST_F(Collections, RemovingSelectsANeighbourOrTheCollection) {
  auto masks = hv::Masks::Create();
  const NodeRef masksNode = AddTopNode("MASKS", "Masks");
  const NodeKind kind{"MASK_", "Mask", "MASK", "", "", ""};
  for (int i = 0; i < 2; ++i) {
    // AddObject selects the node it makes, so without this the second mask would go under the
    // first.
    tree.Select(masksNode);
    ASSERT_TRUE(AddObject(host, *masks, kind).ok());
  }
  // RemoveObject is given an identifier but no node, so the matching node is selected beforehand.
  tree.Select(tree.FindKey("MASK_1"));
  ASSERT_TRUE(RemoveObject(host, *masks, 1).ok());
  // The remaining mask keeps its identifier and key after the first is gone, which is why the next
  // removal asks for 2. With no sibling left, the selection goes to the parent.
  EXPECT_EQ(tree.Key(tree.SelectedNode()), "MASK_2");
  ASSERT_TRUE(RemoveObject(host, *masks, 2).ok());
  EXPECT_EQ(tree.SelectedNode(), masksNode);
  EXPECT_EQ(masks->Count(), 0);

  // An unknown identifier fails before the tree is touched.
  tree.Select(tree.AddChild(masksNode, "stray"));
  EXPECT_TRUE(RemoveObject(host, *masks, 9).failed());
  EXPECT_EQ(tree.Text(tree.SelectedNode()), "stray");
  EXPECT_TRUE(CloneObject(host, *masks, 9, "MASK_", "Mask", "MASK").failed());
  // The failed calls neither removed the stray node nor left a partly made copy.
  EXPECT_EQ(ChildTexts(masksNode), std::vector<QString>{"stray"});
}

TEST_F(Collections, RemovingAllAndTheCollectionSheet) {
  auto cameras = hv::Cameras::Create();
  const NodeRef camerasNode = AddTopNode("CAMERAS", "Cameras");
  // Removing from an empty collection succeeds and keeps the collection's own node.
  ASSERT_TRUE(RemoveAllObjects(host, *cameras).ok());
  EXPECT_TRUE(tree.Valid(camerasNode));

  hv::browser::BrowserModel model{QChar('.')};
  mdlSheet::GridOf<hv::browser::BrowserModel> grid{model};
  ASSERT_TRUE(FillCollectionProperties(grid, host, *cameras, 2).ok());
  ExpectRows(model, {{"GENERAL", 1, "General", "", hv::browser::hvStatic, hv::browser::hvNone, 0, true, true},
                     {"COUNT", 2, "Count", "0", hv::browser::hvStatic, hv::browser::hvNone, 0, true, true}});

  for (int i = 0; i < 2; ++i) {
    tree.Select(camerasNode);
    ASSERT_TRUE(AddObject(host, *cameras, {"CAMERA_", "Camera", "", "", "", ""}).ok());
  }
  // The loop ends with a camera's node selected; the collection's node has to be selected again,
  // as its children are the ones to go.
  tree.Select(camerasNode);
  ASSERT_TRUE(RemoveAllObjects(host, *cameras).ok());
  EXPECT_EQ(cameras->Count(), 0);
  EXPECT_FALSE(tree.Valid(tree.FirstChild(camerasNode)));
}

// An emptied Description names the node with the kind's text and the identifier.
TEST(Relabel, EmptiedDescriptionsTakeTheKindText) {
  // The grid is never filled in this test: a Description edit relabels the node even when the grid
  // has no rows.
  RecordingHost host;
  hv::browser::BrowserModel model{QChar('.')};
  mdlSheet::GridOf<hv::browser::BrowserModel> grid{model};
  auto camera = hv::Camera::Create();
  // Each object gets a different identifier, so a label can only match if it was built from the
  // object being edited.
  camera->ID_(3);
  auto configuration = hv::Configuration::Create();
  configuration->ID_(2);
  auto mask = hv::Mask::Create();
  mask->ID_(4);
  auto obstruct = hv::Obstruct::Create();
  obstruct->ID_(5);
  auto shape = hv::Shape::Create();
  shape->ID_(6);
  bool cancel = false;
  const struct {
    std::function<void()> edit;
    const char* label;
  } cases[] = {
      {[&] { mdlCamera::ModifyCameraProperty(grid, host, *camera, "DESCRIPTION", QString(), cancel); },
       "Camera (3)"},
      {[&] {
         mdlConfiguration::ModifyConfigurationProperty(grid, host, *configuration, "DESCRIPTION", QString(),
                                                       cancel);
       },
       "Configuration (2)"},
      {[&] { mdlMask::ModifyMaskProperty(grid, host, *mask, "DESCRIPTION", QString(), cancel); }, "Mask (4)"},
      {[&] { mdlObstruct::ModifyObstructProperty(grid, host, *obstruct, "DESCRIPTION", QString(), cancel); },
       "Obstruction (5)"},
      {[&] { mdlShape::ModifyShapeProperty(grid, host, *shape, "DESCRIPTION", QString(), cancel); },
       "Shape (6)"},
  };
  for (const auto& c : cases) {
    // Cleared before each edit, so that a sheet that fails to relabel cannot pass on the text left
    // by the one before.
    host.nodeText.clear();
    c.edit();
    EXPECT_EQ(host.nodeText, c.label);
    EXPECT_EQ(host.Last().kind, mdlSheet::kMessageClear);
  }
  EXPECT_FALSE(cancel);
  // A description that is not empty replaces the kind's text, but the identifier still follows it.
  mdlCamera::ModifyCameraProperty(grid, host, *camera, "DESCRIPTION", QString("Gate"), cancel);
  EXPECT_EQ(host.nodeText, "Gate (3)");
}

}  // namespace
