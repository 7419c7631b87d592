// The result tree and the CAD-result tree: layout, texts, keys, first checks.
#include <QLocale>

#include "tests/varizove/tree/result_fixture.h"

namespace {

using namespace treetest;

// Fills the two trees through panes(), from host.project or from no project at all, and reads them
// back as dump lines, keys, texts and check marks. Tests on ResultTree build their own project,
// while FreeResults starts each test with one built in its constructor. A fill replaces what the
// tree held before, so one test can fill both kinds in turn. The CAD fill also reads
// host.cad.shown, which has to be set before the call, because it decides which configuration gets
// its checks.
struct ResultTree : Panes {};

TEST_F(ResultTree, NoProjectGivesAnEmptyTreeWithoutAReaction) {
  // A leftover node makes the count of zero below mean that the fill cleared the tree, not that it
  // was empty all along.
  tree().AddChild(tree().Root(), "old");
  panes().FillResultHierarchy(nullptr);
  EXPECT_EQ(tree().NodeCount(), 0);
  EXPECT_TRUE(host.paneCalls.calls.isEmpty());
  panes().FillCADResultHierarchy(nullptr);
  EXPECT_EQ(tree().NodeCount(), 0);
  // Two fills without a project leave just this one entry in the host's window log.
  EXPECT_EQ(host.window, QStringList({"EnableTree(true)"}));
  // A key that the empty tree doesn't have is answered with false.
  EXPECT_FALSE(panes().IsNodeChecked("PRJ"));
  EXPECT_FALSE(panes().ChildNodeChecked("PRJ"));
}

// One project that shows every kind of node: configuration 1 enabled without
// description, 2 disabled, 3 enabled; grid A with every quantity but ILE,
// grid 2 disabled, grid 3 computing LuminanceWithoutMF only, grid 4 ILE; one
// camera and one glare observer.
struct FreeResults : Panes {
  // The checks in here are EXPECT and not ASSERT, since ASSERT returns from its function and can't
  // be used in a constructor.
  FreeResults() {
    host.project = FreeProject();
    auto& p = *host.project;
    AddConfiguration(p);
    AddConfiguration(p, false);
    AddConfiguration(p, true, "Night");
    // The flags add up to 123. By the keys expected below, 1 gives IL, 2 LU, 8 IT, 16 RI, 32 HC
    // and 64 HS. HC gets one node per direction, hence #0 to #2 for the three angles.
    AddGrid(p, "A", hv::hvRectangularGrid, 1 | 2 | 8 | 16 | 32 | 64, 3, 3, {0.f, 90.f, 180.f});
    auto off = AddGrid(p, "", hv::hvRectangularGrid, 1);
    // A disabled grid keeps its GRID node but gets no result under it, as GRID_%1#2 shows below.
    EXPECT_TRUE(off->Enabled(false).ok());
    AddGrid(p, "Dark", hv::hvRectangularGrid, 4);
    AddGrid(p, "Sheet", hv::hvRectangularGrid, 128);
    AddCamera(p, 1.5f, 2.f, 3.25f);
    auto observer = p.Observers()->Add().value();
    EXPECT_TRUE(observer->Description(hv::T("Glare")).ok());
  }
};

TEST_F(FreeResults, TheResultTreeListsGridsResultsAndObserversPerEnabledConfiguration) {
  panes().FillResultHierarchy(host.project);
  // A line holds the depth, the key, the text, the kind in brackets and two state figures. %1
  // stands for the configuration's ID, so the same 13 lines serve configurations 1 and 3.
  const QStringList grids = {
      "5 GRID_%1#1 A (1) [GRID] 0/0",
      "6 IL_%1#1 Illuminance (Z positive) [RS] 0/0",
      "6 LU_%1#1 Luminance ( <- 12.500; -3.000; 1.500) [RS] 0/0",
      "6 IT_%1#1 Intensity [RS] 0/0",
      "6 HS_%1#1 Hemi-spherical illuminance [RS] 0/0",
      "6 HC_%1#1#0 Semi-cylindrical illuminance (0°) [RS] 0/0",
      "6 HC_%1#1#1 Semi-cylindrical illuminance (90°) [RS] 0/0",
      "6 HC_%1#1#2 Semi-cylindrical illuminance (180°) [RS] 0/0",
      "6 RI_%1#1#1 Radial illuminance (1.500; 2.000; 3.250) [RS] 0/0",
      "5 GRID_%1#2 Grid (2) [GRID] 0/0",
      "5 GRID_%1#3 Dark (3) [GRID] 0/0",
      "5 GRID_%1#4 Sheet (4) [GRID] 0/0",
      "6 ILE_%1#4 ILE TR28 illuminance [RS] 0/0",
  };
  QStringList expected = {"1 PRJ Project* [PRJ] 0/0", "2 CFGS Configurations [] 0/0",
                          "3 CFG_1 Configuration (1) [CFG] 0/0", "4 GRIDS_1 Grids [] 0/0"};
  for (const QString& line : grids) expected.append(line.arg(1));
  expected += {"4 OBSERVERS_1 Observers [] 0/0", "5 OBSERVER_1#1 Glare (1) [OBSERVER] 0/0",
               "3 CFG_3 Night (3) [CFG] 0/0", "4 GRIDS_3 Grids [] 0/0"};
  for (const QString& line : grids) expected.append(line.arg(3));
  expected += {"4 OBSERVERS_3 Observers [] 0/0", "5 OBSERVER_3#1 Glare (1) [OBSERVER] 0/0"};
  // The whole list is compared, 36 lines with their order. Disabled configuration 2 has no line,
  // and the numbering doesn't close up: the next one is CFG_3.
  EXPECT_EQ(Dump(tree()), expected);
  EXPECT_EQ(SelectedKey(), "PRJ");
  EXPECT_TRUE(tree().Painting());
  EXPECT_TRUE(tree().Expanded(tree().FindKey("GRID_3#1")));
  EXPECT_FALSE(host.paneCalls.calls.isEmpty());  // the selection's reaction ran
}

TEST_F(FreeResults, NumberTextsFollowTheDecimalSeparator) {
  // A default-built QLocale copies the current default, so it must be taken before setDefault to
  // be able to restore it.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  auto& grid = *host.project->Grids()->Item(0).value();
  // Replaces the 90 degrees at index 1. 22.5 shows the comma, while the 10 at index 2 must appear
  // without decimals.
  ASSERT_TRUE(grid.Directions().value()->At(1, 22.5f).ok());
  // Kept in radians, given back as 9.999999: named as typed.
  ASSERT_TRUE(grid.Directions().value()->At(2, 10.0f).ok());
  panes().FillResultHierarchy(host.project);
  EXPECT_EQ(tree().Text(tree().FindKey("LU_1#1")), "Luminance ( <- 12,500; -3,000; 1,500)");
  EXPECT_EQ(tree().Text(tree().FindKey("HC_1#1#1")), "Semi-cylindrical illuminance (22,5°)");
  EXPECT_EQ(tree().Text(tree().FindKey("HC_1#1#2")), "Semi-cylindrical illuminance (10°)");
  panes().FillCADResultHierarchy(host.project);
  // The CAD tree puts commas between the coordinates as well, so 1.5, 2 and 3.25 run together as
  // 1,5,2,3,25. The result tree uses semicolons and three decimals.
  EXPECT_EQ(tree().Text(tree().FindKey("RI_1#1#1")), "Radial illuminance (1,5,2,3,25)");
  // The default locale belongs to the whole process and would change the texts of later tests.
  QLocale::setDefault(previous);
}

TEST_F(FreeResults, TheCADTreeHasNoObserversAndChecksTheShownConfigurationsFirstGrid) {
  // This is a configuration's ID, not its position: 3 is the second enabled one.
  host.cad.shown = 3;
  panes().FillCADResultHierarchy(host.project);
  const QStringList dump = Dump(tree());
  EXPECT_FALSE(dump.join('\n').contains("OBSERVER"));
  EXPECT_TRUE(dump.contains("3 CFG_1 Configuration (1) [CFG] 2/0"));
  EXPECT_TRUE(dump.contains("3 CFG_3 Night (3) [CFG] 2/1"));
  EXPECT_TRUE(dump.contains("5 GRID_3#2 Grid (2) [GRID] 1/0"));
  EXPECT_TRUE(dump.contains("6 IL_3#1 Illuminance (Z positive) [RS] 2/0"));
  // The CAD texts differ from the result tree's: no degree sign here, and no padded decimals in
  // the radial line.
  EXPECT_TRUE(dump.contains("6 HC_3#1#1 Semi-cylindrical illuminance (90) [RS] 2/0"));
  EXPECT_TRUE(dump.contains("6 RI_3#1#1 Radial illuminance (1.5,2,3.25) [RS] 2/0"));
  EXPECT_TRUE(dump.contains("6 ILE_3#4 ILE TR28 illuminance [RS] 2/0"));
  // Luminance leads illuminance.
  EXPECT_EQ(Checked(tree()), QStringList({"CFG_3", "GRID_3#1", "LU_3#1"}));
  EXPECT_EQ(SelectedKey(), "PRJ");
  EXPECT_TRUE(panes().IsNodeChecked("LU_3#1"));
  // Configuration 1 lists the same grid and results, but isn't the one shown, so its nodes stay
  // unchecked.
  EXPECT_FALSE(panes().IsNodeChecked("LU_1#1"));

  for (const std::int32_t shown : {-1, 2}) {  // none, or a disabled one
    // Refilling also has to drop the checks for configuration 3 from the fill above.
    host.cad.shown = shown;
    panes().FillCADResultHierarchy(host.project);
    EXPECT_TRUE(Checked(tree()).isEmpty()) << shown;
  }
}

// The leading result of a first grid by the flags it has; the first node of a
// per-direction or per-camera quantity; none without such a node.
TEST_F(ResultTree, TheCADTreeChecksTheLeadingResultOfTheFirstGrid) {
  struct Case {
    std::int32_t calc;
    std::initializer_list<float> directions;
    bool enabled;
    QStringList checked;
  };
  // Read downwards, the rows give the precedence LU, IL, IT, HS, HC, RI, which isn't the order of
  // the flag values. In the sixth row HC leads but has no direction, and the check doesn't pass on
  // to RI although flag 16 is set. ILE alone (128) and a disabled grid leave just the
  // configuration and the grid checked.
  const Case cases[] = {
      {1 | 2, {}, true, {"CFG_1", "GRID_1#1", "LU_1#1"}},
      {1 | 8, {}, true, {"CFG_1", "GRID_1#1", "IL_1#1"}},
      {8 | 64, {}, true, {"CFG_1", "GRID_1#1", "IT_1#1"}},
      {64 | 32, {0.f}, true, {"CFG_1", "GRID_1#1", "HS_1#1"}},
      {32 | 16, {45.f, 90.f}, true, {"CFG_1", "GRID_1#1", "HC_1#1#0"}},
      {32 | 16, {}, true, {"CFG_1", "GRID_1#1"}},  // the flag without directions
      {16, {}, true, {"CFG_1", "GRID_1#1", "RI_1#1#1"}},
      {128, {}, true, {"CFG_1", "GRID_1#1"}},
      {1, {}, false, {"CFG_1", "GRID_1#1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calc);
    // A new project per case lets the IDs start at 1 again, as the expected keys need.
    host.project = FreeProject();
    AddConfiguration(*host.project);
    auto grid = AddGrid(*host.project, "A", hv::hvRectangularGrid, c.calc, 3, 3, c.directions);
    ASSERT_TRUE(grid->Enabled(c.enabled).ok());
    // Grid B would offer LU in every case. It must stay unchecked, since the first grid alone
    // counts, even when that one has no result to check.
    AddGrid(*host.project, "B", hv::hvRectangularGrid, 1 | 2);
    // Two cameras give two RI nodes, of which the case with flag 16 alone expects the first.
    AddCamera(*host.project, 0, 0, 0);
    AddCamera(*host.project, 1, 0, 0);
    host.cad.shown = 1;
    panes().FillCADResultHierarchy(host.project);
    EXPECT_EQ(Checked(tree()), c.checked);
  }
}

TEST_F(ResultTree, AStandardProjectHasAGridsNodePerEnabledConfigurationAndNoObservers) {
  host.project = FreeProject();
  // The two loops below empty the standard project of its configurations and grids, so that the
  // expected keys depend on nothing but what is added here.
  MakeStandard(host.project, hv::hvCIE30_2Standard);
  auto& p = *host.project;
  while (p.Configurations()->Count() > 0) ASSERT_TRUE(p.Configurations()->Remove(0).ok());
  while (p.Grids()->Count() > 0) ASSERT_TRUE(p.Grids()->Remove(0).ok());
  AddConfiguration(p);
  AddConfiguration(p, false);
  AddConfiguration(p);
  AddGrid(p, "Road", hv::hvRectangularGrid, 1);
  AddGrid(p, "Kerb", hv::hvRectangularGrid, 8);
  (void)p.Observers()->Add();
  // The IDs are read from the project, not assumed. Positions 0 and 2 are the enabled
  // configurations, with the disabled one between them.
  const auto ids = [&](int i) { return QString::number(p.Configurations()->Item(i).value()->ID()); };
  const QString a = ids(0), b = ids(2);

  panes().FillResultHierarchy(host.project);
  // The GRIDS nodes follow PRJ directly, with no CFGS or CFG node, and the observer added above
  // has no node either.
  EXPECT_EQ(Keys(tree()), QStringList({"PRJ", "GRIDS_" + a, "GRID_" + a + "#1", "IL_" + a + "#1",
                                       "GRID_" + a + "#2", "IT_" + a + "#2", "GRIDS_" + b,
                                       "GRID_" + b + "#1", "IL_" + b + "#1", "GRID_" + b + "#2",
                                       "IT_" + b + "#2"}));
  EXPECT_EQ(tree().Text(tree().FindKey("GRIDS_" + b)), "Grids");
  SavePicture(host.hierarchyPane, "tree_standard_results");

  host.cad.shown = -1;  // every configuration of a standard project counts as shown
  panes().FillCADResultHierarchy(host.project);
  // Both configurations get their first grid and its leading result checked. No CFG key appears
  // because this tree has no such nodes.
  EXPECT_EQ(Checked(tree()), QStringList({"GRID_" + a + "#1", "IL_" + a + "#1", "GRID_" + b + "#1",
                                          "IL_" + b + "#1"}));
  SavePicture(host.hierarchyPane, "tree_standard_cad_results");
}

TEST_F(ResultTree, AFreeProjectWithoutGridsShowsItsObserversAndAnEmptyCADGridsNode) {
  host.project = FreeProject();
  AddConfiguration(*host.project);
  (void)host.project->Observers()->Add();
  panes().FillResultHierarchy(host.project);
  // Without grids the result tree leaves out GRIDS_1 altogether, whereas the CAD tree below keeps
  // it as an empty node.
  EXPECT_EQ(Keys(tree()),
            QStringList({"PRJ", "CFGS", "CFG_1", "OBSERVERS_1", "OBSERVER_1#1"}));
  panes().FillCADResultHierarchy(host.project);
  EXPECT_EQ(Keys(tree()), QStringList({"PRJ", "CFGS", "CFG_1", "GRIDS_1"}));
}

TEST_F(FreeResults, PicturesOfTheResultTrees) {
  // With configuration 1 shown, the CAD picture has check marks to draw.
  host.cad.shown = 1;
  panes().FillResultHierarchy(host.project);
  SavePicture(host.hierarchyPane, "tree_free_results");
  panes().FillCADResultHierarchy(host.project);
  SavePicture(host.hierarchyPane, "tree_free_cad_results");
}

}  // namespace
