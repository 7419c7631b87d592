// The design tree: its nodes for free, standard and searched projects, the
// groups branch of a standard project, the queries, and pictures of both
// panes.
#include "tests/varizove/tree/pane_fixture.h"
#include "varizove/services/entry_guard.h"

namespace {

using namespace treetest;
using hv::widgets::ExpandMode;

struct DesignTree : Panes {};

TEST_F(DesignTree, NoProjectLeavesTheTreeAndTheGridEmptyWithoutAReaction) {
  (void)host.properties().Add(-1, 1, "ROW", "Row", QString(), hv::browser::hvStatic,
                              hv::browser::hvNone);
  tree().AddChild(tree().Root(), "old");
  panes().FillDesignHierarchy(nullptr, false, true);
  EXPECT_EQ(tree().NodeCount(), 0);
  EXPECT_EQ(host.properties().Model().RowCount(), 0);
  EXPECT_TRUE(host.paneCalls.calls.isEmpty());
  EXPECT_EQ(host.focus, 0);
}

TEST_F(DesignTree, AFreeProjectWithoutObjectsHasTheSevenCollectionsAndSelectsTheProject) {
  host.project = FreeProject();
  panes().FillDesignHierarchy(host.project, true, true);
  EXPECT_EQ(Dump(tree()),
            QStringList({"1 PRJ Project* [PRJ] 0/0", "2 GRIDS Grids [] 0/0",
                         "2 CFGS Configurations [] 0/0", "2 MASKS Masks [] 0/0",
                         "2 OBSTRUCTS Obstructions [] 0/0", "2 CAMERAS Cameras [] 0/0",
                         "2 OBSERVERS Observers [] 0/0", "2 SHAPES Shapes [] 0/0"}));
  EXPECT_EQ(SelectedKey(), "PRJ");
  EXPECT_EQ(host.paneCalls.calls, QStringList({"ModeSolutions(false)"}));
  EXPECT_TRUE(host.properties().SearchIndex("SHORT").ok());  // the project sheet
  EXPECT_TRUE(tree().Painting());
  EXPECT_TRUE(tree().Expanded(tree().FindKey("PRJ")));
}

TEST_F(DesignTree, ConfigurationsCarryRadioMarksAndOnlyTheShownOneIsChecked) {
  host.project = FreeProject();
  auto& cfgs = *host.project->Configurations();
  ASSERT_TRUE(cfgs.Add().ok());
  auto second = cfgs.Add().value();
  ASSERT_TRUE(second->Description(hv::T("Night")).ok());
  auto group = second->GroupsLuminaires()->Add().value();
  group->ID_(5);
  auto grid = host.project->Grids()->Add().value();
  ASSERT_TRUE(grid->Description(hv::T("Road")).ok());
  host.cad.shown = 2;

  panes().FillDesignHierarchy(host.project, false, false);
  EXPECT_EQ(Dump(tree()).mid(1, 8),
            QStringList({"2 GRIDS Grids [] 0/0", "3 GRID_1 Road (1) [GRID] 0/0",
                         "2 CFGS Configurations [] 0/0", "3 CFG_1 Configuration (1) [CFG] 2/0",
                         "4 GRPS_1 Groups [] 0/0", "3 CFG_2 Night (2) [CFG] 2/1",
                         "4 GRPS_2 Groups [] 0/0", "5 GRP_2#5 Group (5) [GRP] 0/0"}));
}

TEST_F(DesignTree, ASearchPutsTheSolutionsNodeFirstAndSelectsItOnlyWhenAsked) {
  host.project = FreeProject();
  ASSERT_TRUE(host.project->HasABatch(true).ok());
  panes().FillDesignHierarchy(host.project, true, false);
  EXPECT_EQ(Dump(tree()).first(), "1 SOL Available Solutions* [SOL] 0/0");
  EXPECT_EQ(SelectedKey(), "SOL");
  panes().FillDesignHierarchy(host.project, false, true);
  EXPECT_EQ(SelectedKey(), "PRJ");
}

TEST_F(DesignTree, AFreeStandardShowsItsFirstConfigurationsGroupsUnderTheStandardNode) {
  host.project = FreeProject();
  auto standard = MakeStandard(host.project, hv::hvCEN2004Standard);
  ASSERT_TRUE(standard->Arrangement(hv::hvFreeWithCentral).ok());
  // The free arrangement comes with its first configuration.
  auto& cfgs = *host.project->Configurations();
  auto cfg = cfgs.Count() > 0 ? cfgs.Item(0).value() : cfgs.Add().value();
  ASSERT_EQ(cfg->ID(), 1);
  ASSERT_TRUE(cfg->GroupsLuminaires()->Add().ok());
  ASSERT_TRUE(cfg->GroupsLuminaires()->Add().ok());

  panes().FillDesignHierarchy(host.project, false, true);
  EXPECT_EQ(Dump(tree()), QStringList({"1 PRJ Project* [PRJ] 0/0", "2 STD Standard (CEN) [STD] 0/0",
                                       "3 GRPS_1 Groups [] 0/0", "4 GRP_1#1 Group 1 [GRP] 0/0",
                                       "4 GRP_1#2 Group 2 [GRP] 0/0"}));
  EXPECT_EQ(SelectedKey(), "STD");
  EXPECT_TRUE(panes().IsNodeSelected("STD"));

  // The arrangement edits take the branch away and bring it back.
  panes().FillConfigurationHierarchy(*host.project, false);
  EXPECT_EQ(Dump(tree()).size(), 2);
  panes().FillConfigurationHierarchy(*host.project, true);
  panes().FillConfigurationHierarchy(*host.project, true);  // present: unchanged
  EXPECT_EQ(Dump(tree()).size(), 5);
}

TEST_F(DesignTree, EachStandardTypeHasItsSuffixAndOnlySomeAGroupsBranch) {
  struct Case {
    hv::hvStandardType type;
    const char* text;  // nullptr: no standard node
    bool groups;
  };
  const Case cases[] = {
      {hv::hvUndefinedStandard, nullptr, false},
      {hv::hvCIE30_2Standard, "Standard (CIE 30.2)", true},
      {hv::hvBS2Standard, "Standard (BS2)", false},
      {hv::hvBS3Standard, "Standard (BS3)", false},
      {hv::hvBS10Standard, "Standard (BS10)", false},
      {hv::hvCENStandard, "Standard (CEN Draft)", true},
      {hv::hvCIE140Standard, "Standard (CIE 140)", true},
      {hv::hvCEN2004Standard, "Standard (CEN)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    host.project = FreeProject();
    auto standard = MakeStandard(host.project, c.type);
    ASSERT_TRUE(host.project->Configurations()->Add().ok());
    // A free arrangement where the type takes one; BS types keep theirs.
    if (c.groups) {
      ASSERT_TRUE(standard->Arrangement(hv::hvFreeWithoutCentral).ok());
    }
    panes().FillDesignHierarchy(host.project, false, true);
    const NodeRef node = tree().FindKey("STD");
    EXPECT_EQ(tree().Valid(node), c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(tree().Text(node), c.text);
    }
    EXPECT_EQ(tree().Valid(tree().FindKey("GRPS_1")), c.groups);
    EXPECT_EQ(SelectedKey(), c.text ? "STD" : "PRJ");
  }
}

TEST_F(DesignTree, AFailingFillStillResumesPainting) {
  host.project = FreeProject();
  (void)host.project->Grids()->Add();
  hv::widgets::ImageList empty;
  tree().SetImageList(&empty);  // no picture for the grid node
  EXPECT_THROW(panes().FillDesignHierarchy(host.project, false, true), mdlGlobal::StatusError);
  EXPECT_TRUE(tree().Painting());
  tree().SetImageList(&host.images);
}

TEST_F(DesignTree, QueriesOnAFreeProject) {
  host.project = FreeProject();
  panes().FillDesignHierarchy(host.project, false, true);
  EXPECT_FALSE(panes().IsNodeSelected("STD"));
  EXPECT_TRUE(panes().IsNodeSelected("PRJ"));
  EXPECT_FALSE(panes().IsNodeSelected("GRIDS"));
  EXPECT_FALSE(mdlTree::TreePanes::HasGridCalculation(*host.project, 1));
  auto grid = host.project->Grids()->Add().value();
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  ASSERT_TRUE(grid->Calculation(1, true).ok());
  EXPECT_FALSE(mdlTree::TreePanes::HasGridCalculation(*host.project, 8));
  EXPECT_TRUE(mdlTree::TreePanes::HasGridCalculation(*host.project, 1));

  panes().CollapseAll();
  EXPECT_FALSE(tree().Expanded(tree().FindKey("PRJ")));
  panes().ExpandAll();
  EXPECT_TRUE(tree().Expanded(tree().FindKey("PRJ")));
  panes().FillNothingHierarchy();
  EXPECT_EQ(tree().NodeCount(), 0);
  EXPECT_FALSE(tree().Valid(panes().CurrentNode()));
}

TEST_F(DesignTree, RefillingTheGroupsOfAConfigurationWithoutGroupsLeavesItsNodeEmptyAndExpanded) {
  host.project = FreeProject();
  auto cfg = host.project->Configurations()->Add().value();
  auto group = cfg->GroupsLuminaires()->Add().value();
  ASSERT_TRUE(group->Description(hv::T("Lane")).ok());
  panes().FillDesignHierarchy(host.project, false, true);
  Click("GRPS_1");
  ASSERT_EQ(tree().Key(panes().CurrentNode()), "GRPS_1");
  tree().Collapse(panes().CurrentNode(), ExpandMode::AllLevels);
  panes().FillGroupsHierarchy(*cfg);
  EXPECT_EQ(tree().Text(tree().FindKey("GRP_1#1")), "Lane (1)");
  ASSERT_TRUE(cfg->GroupsLuminaires()->RemoveFromID(1).ok());
  panes().FillGroupsHierarchy(*cfg);
  EXPECT_FALSE(tree().Valid(tree().FirstChild(panes().CurrentNode())));
  EXPECT_TRUE(tree().Expanded(panes().CurrentNode()));
}

TEST_F(DesignTree, PicturesOfBothPanesForAFreeAndAStandardProject) {
  host.project = FreeProject();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(host.project->Grids()->Add().ok());
  auto cfg = host.project->Configurations()->Add().value();
  ASSERT_TRUE(cfg->GroupsLuminaires()->Add().ok());
  ASSERT_TRUE(host.project->Cameras()->Add().ok());
  host.cad.shown = 1;
  panes().FillDesignHierarchy(host.project, false, true);
  Click("CAMERA_1");
  SavePicture(host.hierarchyPane, "tree_free_hierarchy");
  SavePicture(host.propertiesPane, "tree_free_properties");

  host.project = FreeProject();
  auto standard = MakeStandard(host.project, hv::hvCIE140Standard);
  ASSERT_TRUE(standard->Arrangement(hv::hvFreeWithoutCentral).ok());
  ASSERT_TRUE(host.project->Configurations()->Add().value()->GroupsLuminaires()->Add().ok());
  panes().FillDesignHierarchy(host.project, false, true);
  SavePicture(host.hierarchyPane, "tree_standard_hierarchy");
  SavePicture(host.propertiesPane, "tree_standard_properties");
}

}  // namespace
