// The report tree: the sections every project gets, the free and standard
// grid sections, the detail branch of one quantity, and the two queries.
#include <QRegularExpression>

#include "tests/varizove/tree/result_fixture.h"
#include "varizove/lifecycle/templates/templates.h"

namespace {

using namespace treetest;
using hv::lifecycle::DefaultTemplate;
using hv::lifecycle::Template;

// Fills the report tree from small free and standard projects and checks its nodes, texts and
// check boxes. A project goes into the host, FillReportHierarchy turns it and a template into
// nodes, and the tests read these back as dumped lines, as keys, or through IsNodeChecked and
// ChildNodeChecked. A key joins a prefix with the configuration number, the grid number and
// sometimes a camera or direction, as in RI2#4#1, so most expectations depend on the order and ids
// in which the project was built. Projects, host.cadMode and template flags must be set before the
// filling, because a later change needs a new one.
struct ReportTree : Panes {};

// Configuration 1 enabled, 2 disabled; grid A rectangular 3 by 3 with
// illuminance and luminance, grid 2 linear with illuminance, grid 3
// rectangular with ILE; no luminaires.
struct FreeReport : Panes {
  FreeReport() {
    host.project = FreeProject();
    auto& p = *host.project;
    AddConfiguration(p);
    AddConfiguration(p, false);
    // The number after the grid type is a bit set of computed quantities, and it decides the
    // branches: 1 | 2 gives grid 1 the nodes IL1#1 and LU1#1, 1 gives grid 2 just IL1#2, and 128
    // gives grid 3 ILE1#3 and its entry under SHEET_1.
    AddGrid(p, "A", hv::hvRectangularGrid, 1 | 2);
    // The empty description makes the node fall back to the text "Grid (2)", where a described
    // grid shows its own, as in "A (1)".
    AddGrid(p, "", hv::hvLinearGrid, 1);
    AddGrid(p, "Sheet", hv::hvRectangularGrid, 128);
  }
};

TEST_F(FreeReport, TheBuiltInTemplateChecksAllButObserverValuesDocumentsAndRecordSheets) {
  // This leftover node must be gone from the dump below, which shows that filling replaces the
  // tree instead of adding to it.
  tree().AddChild(tree().Root(), "old");
  panes().FillReportHierarchy(host.project, DefaultTemplate());
  // A line gives the level, key, text, a tag in brackets and the check box: 1/1 is ticked, 1/0 is
  // clear and 0/0 is a node without a box. Configuration 2 is disabled and so has no CFG_2. The
  // linear grid 2 and the ILE grid 3 get values alone, while the rectangular grid 1 also gets
  // curves and a gradient.
  EXPECT_EQ(Dump(tree()),
            QStringList({
                "1 PRJ Project* [PRJ] 0/0",
                "2 GENERAL General information [] 0/0",
                "3 GRIDSORROADDETAIL Grid or Road details [TXT] 1/1",
                "3 LUMINAIRESDETAIL Config. and Luminaires details [TXT] 1/1",
                "2 SUMMARY Summary [] 0/0",
                "3 SUMMARYVALUES Values [TXT] 1/1",
                "2 CADVIEW CAD View [] 0/0",
                "3 CUTVIEW 3D View [CUTVIEW] 1/1",
                "3 PLANVIEW Plan view [PLANVIEW] 1/1",
                "3 CURRENTVIEW Current view [CURRENTVIEW] 1/1",
                "2 CFGS Configurations [] 0/0",
                "3 CFG_1 Configuration (1) [] 0/0",
                "4 GRDS_1 Grids [] 0/0",
                "5 GRD_1#1 A (1) [GRID] 0/0",
                "6 IL1#1 Illuminance [IL] 0/0",
                "7 ILVALUES_1#1 Values [VALUES] 1/1",
                "7 ILISO_1#1 Iso-Curves [ISO] 1/1",
                "7 ILSHADING_1#1 Gradient [RS] 1/1",
                "6 LU1#1 Luminance ( <- 12.500; -3.000; 1.500) [LU] 0/0",
                "7 LUVALUES_1#1 Values [VALUES] 1/1",
                "7 LUISO_1#1 Iso-Curves [ISO] 1/1",
                "7 LUSHADING_1#1 Gradient [RS] 1/1",
                "5 GRD_1#2 Grid (2) [GRID] 0/0",
                "6 IL1#2 Illuminance [IL] 0/0",
                "7 ILVALUES_1#2 Values [VALUES] 1/1",
                "5 GRD_1#3 Sheet (3) [GRID] 0/0",
                "6 ILE1#3 ILE TR28 illuminance [ILE] 0/0",
                "7 ILEVALUES_1#3 Values [VALUES] 1/1",
                "4 SHEET_1 Site photometry record sheet [] 0/0",
                "5 SHEET_1#3 Sheet (3) [DOCUMENT] 1/0",
                "2 OBSERVERS Observers [] 0/0",
                "3 VALUES2 Values [VALUES] 1/0",
                "2 PHOTODOC Photometric document [] 0/0",
                "2 APPENDIX Appendix [] 0/0",
            }));
  // The filling leaves no node selected and has painting switched on again when it returns.
  EXPECT_FALSE(tree().Valid(tree().SelectedNode()));
  EXPECT_TRUE(tree().Painting());
  // The project has no luminaires, so this node has no children and the answer is false.
  EXPECT_FALSE(panes().ChildNodeChecked("PHOTODOC"));

  // A template with its default flags ticks nothing, so the ticks in the dump above come from
  // DefaultTemplate and not from the nodes themselves.
  panes().FillReportHierarchy(host.project, Template{});
  EXPECT_TRUE(Checked(tree()).isEmpty());
}

// Each luminaire of an enabled configuration once by its photometry: two
// diagrams for each under "PHOTODOC" and its document under "APPENDIX"; the
// built-in template checks the diagrams and leaves the documents unchecked.
TEST_F(FreeReport, LuminairesGiveDiagramsAndDocumentsOncePerPhotometry) {
  auto& p = *host.project;
  // ASSERT_TRUE returns from the lambda alone, which therefore must return void; after a failure
  // in it the test itself goes on.
  const auto place = [](const std::shared_ptr<hv::Configuration>& cfg, const char* matrix) {
    auto group = cfg->GroupsLuminaires()->Add().value();
    ASSERT_TRUE(group->Type(hv::hvSingleGroup).ok());
    ASSERT_TRUE(group->Fixture().value()->Matrix(hv::T(matrix)).ok());
  };
  const auto enabled = p.Configurations()->Item(0).value();
  // The second A.IES adds nothing, so the three luminaires give the indexes 0 for A.IES and 1 for
  // B.IES, numbered in order of first appearance.
  place(enabled, "A.IES");
  place(enabled, "B.IES");
  place(enabled, "A.IES");
  place(p.Configurations()->Item(1).value(), "C.IES");  // disabled configuration
  panes().FillReportHierarchy(host.project, DefaultTemplate());
  const QStringList lines = Dump(tree());
  EXPECT_EQ(lines.mid(lines.indexOf("2 PHOTODOC Photometric document [] 0/0")),
            QStringList({
                "2 PHOTODOC Photometric document [] 0/0",
                "3 POLARDIAG_0 Polar diagram (A.IES) [POLARDIAG] 1/1",
                "3 KDIAG_0 Utilization curve (A.IES) [KDIAG] 1/1",
                "3 POLARDIAG_1 Polar diagram (B.IES) [POLARDIAG] 1/1",
                "3 KDIAG_1 Utilization curve (B.IES) [KDIAG] 1/1",
                "2 APPENDIX Appendix [] 0/0",
                "3 DOCUMENT_0 Document (A.IES) [DOCUMENT] 1/0",
                "3 DOCUMENT_1 Document (B.IES) [DOCUMENT] 1/0",
            }));
  EXPECT_TRUE(panes().ChildNodeChecked("PHOTODOC"));
  EXPECT_FALSE(panes().ChildNodeChecked("APPENDIX"));
}

TEST_F(FreeReport, TwoConfigurationsRepeatEveryGridAndCamerasGiveRadialNodes) {
  auto& p = *host.project;
  // With both configurations enabled, each gets its own CFG_ branch over the same grids.
  ASSERT_TRUE(p.Configurations()->Item(1).value()->Enabled(true).ok());
  // This becomes grid 4, the one grid with the radial bit 16, so the two cameras added below give
  // RI nodes under it alone, one per camera.
  AddGrid(p, "R", hv::hvLinearGrid, 16);
  AddCamera(p, 1.5f, 2.f, 3.25f);
  AddCamera(p, 0, 0, 10);
  panes().FillReportHierarchy(host.project, DefaultTemplate());
  QStringList first, second;
  for (const QString& key : Keys(tree())) {
    // The keys are split by configuration number, which stands before the first "#" or at the end
    // after "_". The split works because grid 4 alone has keys with a third part: a radial grid 1
    // would give RI2#1#1, which also contains "1#" and would land in both lists.
    if (key.contains("1#") || key.endsWith("_1")) first.append(key);
    if (key.contains("2#") || key.endsWith("_2")) second.append(key);
  }
  // Renaming turns ILVALUES_1#3 into ILVALUES_2#3 and CFG_1 into CFG_2. The lists are then
  // compared in order, so both branches must hold the same nodes in the same sequence.
  first.replaceInStrings("1#", "2#").replaceInStrings(QRegularExpression("_1$"), "_2");
  EXPECT_EQ(second, first);
  EXPECT_EQ(tree().Text(tree().FindKey("RI2#4#1")), "Radial illuminance (1.5,2,3.25)");
  EXPECT_TRUE(tree().Valid(tree().FindKey("RI2#4#2")));
  EXPECT_FALSE(tree().Valid(tree().FindKey("RI2#1#1")));  // grid A does not compute it

  // No enabled configuration: the configurations node alone, the observers still.
  ASSERT_TRUE(p.Configurations()->Item(0).value()->Enabled(false).ok());
  ASSERT_TRUE(p.Configurations()->Item(1).value()->Enabled(false).ok());
  panes().FillReportHierarchy(host.project, DefaultTemplate());
  // The ten keys skipped run from PRJ to CURRENTVIEW: the project node, the general and summary
  // sections and the CAD views, which do not depend on configurations.
  EXPECT_EQ(Keys(tree()).mid(10), QStringList({"CFGS", "OBSERVERS", "VALUES2", "PHOTODOC",
                                               "APPENDIX"}));
}

TEST_F(ReportTree, TheDetailBranchOfOneQuantity) {
  host.project = FreeProject();
  auto& p = *host.project;
  auto rect = AddGrid(p, "", hv::hvRectangularGrid, 1 | 32, 3, 2, {0.f, 90.f});
  // The id 4 differs from the grid's position, so the keys ending in 2#4 show that the id is used.
  rect->ID_(4);
  auto row = AddGrid(p, "", hv::hvRectangularGrid, 1, 3, 1);
  auto linear = AddGrid(p, "", hv::hvLinearGrid, 1);
  auto polar = AddGrid(p, "", hv::hvPolarGrid, 1, 2, 2);
  auto ile = AddGrid(p, "", hv::hvRectangularGrid, 128);
  Template t;
  // The curves flag stays clear in this template, which is why the ISO nodes below exist but read
  // 1/0.
  t.Values = true;
  t.Shading = true;
  // Each call starts from an empty tree with one parent node and returns the lines below that
  // parent, so a size of 2 means the quantity's node with its values, and 4 adds curves and
  // gradient.
  const auto detail = [&](const hv::Grid& g, std::int32_t code, const char* prefix,
                          const QString& ext = {}) {
    tree().RemoveAll();
    const NodeRef parent = tree().AddChild(tree().Root(), "grid");
    panes().FillDetailReportHierarchy(parent, "2", ext, g, code, "Label", prefix, t);
    QStringList lines = Dump(tree());
    lines.removeFirst();
    return lines;
  };
  EXPECT_EQ(detail(*rect, 1, "IL"),
            QStringList({"2 IL2#4 Label [IL] 0/0", "3 ILVALUES_2#4 Values [VALUES] 1/1",
                         "3 ILISO_2#4 Iso-Curves [ISO] 1/0",
                         "3 ILSHADING_2#4 Gradient [RS] 1/1"}));
  // The extension becomes the third part of the keys, here the viewing direction 1, at 90 degrees.
  EXPECT_EQ(detail(*rect, 32, "HC", "1").mid(0, 2),
            QStringList({"2 HC2#4#1 Label [HC] 0/0", "3 HCVALUES_2#4#1 Values [VALUES] 1/1"}));
  EXPECT_TRUE(detail(*rect, 2, "LU").isEmpty());  // not computed
  // Three points by one form a single row, so this rectangular grid is treated like the linear one
  // and gets neither curves nor gradient.
  EXPECT_EQ(detail(*row, 1, "IL").size(), 2);
  EXPECT_EQ(detail(*linear, 1, "IL").size(), 2);
  EXPECT_EQ(detail(*polar, 1, "IL").size(), 4);
  // The ILE grid gets values alone although it is rectangular.
  EXPECT_EQ(detail(*ile, 128, "ILE").size(), 2);

  // In the CAD mode the values and curves change their keys, texts and tags, while the gradient
  // keeps its plain form.
  host.cadMode = true;
  EXPECT_EQ(detail(*rect, 1, "IL"),
            QStringList({"2 IL2#4 Label [IL] 0/0",
                         "3 ILCADVALUES_2#4 Values (CAD) [CADVALUES] 1/1",
                         "3 ILCADISO_2#4 Iso-Curves (CAD) [CADISO] 1/0",
                         "3 ILSHADING_2#4 Gradient [RS] 1/1"}));
}

// The children of "GRDS", each with the keys of its own children.
QStringList GridsSection(const hv::widgets::TreeModel& tree) {
  QStringList lines;
  const NodeRef grids = tree.FindKey("GRDS");
  for (NodeRef n = tree.FirstChild(grids); tree.Valid(n); n = tree.NextSibling(n)) {
    QStringList children;
    for (NodeRef c = tree.FirstChild(n); tree.Valid(c); c = tree.NextSibling(c))
      children.append(tree.Key(c));
    // A grid and its quantities become one string, such as "GRD_1#1[IL1#1,LU1#1]", so a case can
    // state a whole section as a short list.
    lines.append(tree.Key(n) + "[" + children.join(',') + "]");
  }
  return lines;
}

// A standard project of `type` with `count` one-point grids keyed 1 to count
// computing illuminance, luminance and both hemispherical quantities (the
// last one ILE alone when `ileLast`), in configuration 1.
std::shared_ptr<hv::Project> StandardProject(hv::hvStandardType type, std::int32_t calcs,
                                             std::int32_t lanes, bool twoDirections,
                                             bool emergency, int count, bool ileLast) {
  auto project = FreeProject();
  auto standard = MakeStandard(project, type);
  // Configurations and grids already in the project are removed from the front until none is left,
  // so that configuration 1 and the grids 1 to count are the whole content and each case controls
  // the layout.
  auto& p = *project;
  while (p.Configurations()->Count() > 0) EXPECT_TRUE(p.Configurations()->Remove(0).ok());
  while (p.Grids()->Count() > 0) EXPECT_TRUE(p.Grids()->Remove(0).ok());
  AddConfiguration(p)->ID_(1);
  for (int i = 0; i < count; ++i) {
    const bool ile = ileLast && i == count - 1;
    AddGrid(p, "G", hv::hvRectangularGrid, ile ? 128 : 1 | 2 | 32 | 64, 1, 1)->ID_(i + 1);
  }
  // An undefined standard returns before any of its settings is touched.
  if (type == hv::hvUndefinedStandard) return project;
  if (type == hv::hvCENStandard || type == hv::hvCIE140Standard || type == hv::hvCEN2004Standard) {
    // These bits are the standard's own and must not be mixed up with those given to AddGrid: 128
    // asks for the horizontal grid here, but means ILE on a grid.
    EXPECT_TRUE(standard->Calculation_(calcs).ok());
  }
  if (lanes > 0) {
    EXPECT_TRUE(standard->CountLanes(lanes).ok());
  }
  if (twoDirections) {
    EXPECT_TRUE(standard->DrivingDirections(hv::hvTwoDirections).ok());
  }
  if (emergency) {
    EXPECT_TRUE(standard->HasAEmergency(true).ok());
  }
  return project;
}

TEST_F(ReportTree, TheGridsSectionFollowsTheLayoutOfTheStandard) {
  struct Case {
    const char* name;
    hv::hvStandardType type;
    std::int32_t calcs, lanes;
    bool twoDirections, emergency;
    int count;
    bool ileLast;
    QStringList grids;
    QStringList sheets;  // null: no "SHEET" node
  };
  // QString::arg replaces every occurrence of the lowest marker, so one call with 3 fills both
  // places and gives "[IL1#3,LU1#3]".
  const QString ilLu = "[IL1#%1,LU1#%1]";
  // The layout assigns quantities by grid order, so count has to match the settings. With all CEN
  // calculations grid 2 shows IL and HS and grid 3 shows IL and HC; with 64 | 32 alone grid 1
  // shows HS and grid 2 HC. Without bit 128 the HC grid of CIE 140 moves from 5 to 4. Uniformity
  // branches carry no grid number: in BS10 the GRD nodes are 1 and 3, with GRDUL_1 and GRDUL2_1
  // after them.
  const Case cases[] = {
      {"CIE 30.2, one direction", hv::hvCIE30_2Standard, 0, 0, false, false, 3, false,
       {"GRD_1#1" + ilLu.arg(1), "GRDUL_1[UL_1]"}, {}},
      {"CIE 30.2, two directions", hv::hvCIE30_2Standard, 0, 0, true, false, 3, false,
       {"GRD_1#1" + ilLu.arg(1), "GRDUL_1[UL_1]", "GRD_1#3[LU1#3]"}, {}},
      {"BS2", hv::hvBS2Standard, 0, 0, false, false, 2, false,
       {"GRD_1#1" + ilLu.arg(1), "GRDUL_1[UL_1]"}, {}},
      {"BS3", hv::hvBS3Standard, 0, 0, false, false, 2, false, {"GRD_1#1[IL1#1]"}, {}},
      {"BS10", hv::hvBS10Standard, 0, 0, false, false, 4, false,
       {"GRD_1#1" + ilLu.arg(1), "GRDUL_1[UL_1]", "GRD_1#3" + ilLu.arg(3), "GRDUL2_1[UL2_1]"},
       {}},
      {"CEN, every calculation", hv::hvCENStandard, 2 | 128 | 64 | 512 | 32, 0, false, false, 3,
       false,
       {"GRD_1#1[LU1#1]", "GRD_1#2[IL1#2,HS1#2]", "GRD_1#3[IL1#3,HC1#3#0,HC1#3#1]",
        "GRDUL_1[UL_1]"},
       {}},
      {"CEN, hemispherical and semi-cylindrical", hv::hvCENStandard, 64 | 32, 0, false, false, 2,
       false, {"GRD_1#1[HS1#1]", "GRD_1#2[HC1#2#0,HC1#2#1]"}, {}},
      {"CEN, vertical only", hv::hvCENStandard, 512, 0, false, false, 1, false,
       {"GRD_1#1[IL1#1]"}, {}},
      {"CEN, nothing chosen", hv::hvCENStandard, 0, 0, false, false, 1, false, {}, {}},
      {"CIE 140, three lanes", hv::hvCIE140Standard, 2 | 128 | 32, 3, false, false, 6, false,
       {"GRD_1#1[LU1#1]", "GRD_1#2[LU1#2]", "GRD_1#3[LU1#3]", "GRD_1#4[IL1#4]",
        "GRD_1#5[HC1#5#0,HC1#5#1]", "GRD_1#6[LU1#6]", "GRDUL_1[UL_1]"},
       {}},
      {"CIE 140 without the horizontal grid", hv::hvCIE140Standard, 2 | 32, 3, false, false, 5,
       false,
       {"GRD_1#1[LU1#1]", "GRD_1#2[LU1#2]", "GRD_1#3[LU1#3]", "GRD_1#4[HC1#4#0,HC1#4#1]",
        "GRD_1#5[LU1#5]", "GRDUL_1[UL_1]"},
       {}},
      {"CEN 2004 with emergency lane and ILE", hv::hvCEN2004Standard, 2 | 128 | 8192, 2, false,
       true, 9, true,
       {"GRD_1#1[LU1#1]", "GRD_1#2[LU1#2]", "GRD_1#3[IL1#3]", "GRDUL_1[UL_1]",
        "GRD_1#6[LU1#6]", "GRD_1#7[IL1#7]", "GRDUL2_1[UL2_1]", "GRD_1#9[ILE1#9]"},
       {"SHEET_1#9"}},
      {"CEN 2004 without emergency lane", hv::hvCEN2004Standard, 2, 2, false, false, 2, false,
       {"GRD_1#1[LU1#1]", "GRD_1#2[LU1#2]", "GRDUL_1[UL_1]"}, QStringList{""}},
      {"undefined", hv::hvUndefinedStandard, 0, 0, false, false, 1, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.project = StandardProject(c.type, c.calcs, c.lanes, c.twoDirections, c.emergency,
                                   c.count, c.ileLast);
    panes().FillReportHierarchy(host.project, DefaultTemplate());
    EXPECT_EQ(GridsSection(tree()), c.grids);
    // The schema node is expected in every case, even for the undefined standard.
    EXPECT_TRUE(tree().Valid(tree().FindKey("SCHEMA")));
    const NodeRef sheets = tree().FindKey("SHEET");
    EXPECT_EQ(tree().Valid(sheets), !c.sheets.isEmpty());
    if (!c.sheets.isEmpty()) {
      QStringList children;
      for (NodeRef n = tree().FirstChild(sheets); tree().Valid(n); n = tree().NextSibling(n))
        children.append(tree().Key(n));
      // A list holding one empty string stands for a "SHEET" node without children, as for CEN
      // 2004 with no ILE grid; an empty list means the node itself is absent.
      EXPECT_EQ(children, c.sheets.first().isEmpty() ? QStringList() : c.sheets);
    }
  }
}

TEST_F(ReportTree, BranchTextsAndTheCADFormOfTheUniformityValues) {
  host.project = StandardProject(hv::hvBS10Standard, 0, 0, false, false, 4, false);
  host.cadMode = true;
  panes().FillReportHierarchy(host.project, DefaultTemplate());
  EXPECT_EQ(tree().Text(tree().FindKey("GRDUL2_1")), "Centre of hard shoulder");
  EXPECT_EQ(tree().Text(tree().FindKey("UL2_1")), "Longitudinal uniformity");
  EXPECT_EQ(tree().Text(tree().FindKey("ULCADVALUES_1")), "Values (CAD)");
  // The second uniformity branch puts its 2 before the underscore, since the number after it is
  // the configuration.
  EXPECT_TRUE(panes().IsNodeChecked("ULCADVALUES2_1"));

  // Nothing here clears host.cadMode, yet the uniformity values of this standard are expected
  // under the plain key ULVALUES_1, unlike those of BS10 above.
  host.project = StandardProject(hv::hvCIE140Standard, 2 | 128 | 32, 1, false, false, 4, false);
  panes().FillReportHierarchy(host.project, DefaultTemplate());
  // A standard grid shows its bare description, without the number in parentheses that a free grid
  // has.
  EXPECT_EQ(tree().Text(tree().FindKey("GRD_1#2")), "G");
  EXPECT_EQ(tree().Text(tree().FindKey("IL1#2")), "Illuminance (Z positive)");
  EXPECT_EQ(tree().Text(tree().FindKey("HC1#3#1")), "Semi-cylindrical illuminance (180°)");
  EXPECT_EQ(tree().Text(tree().FindKey("ULVALUES_1")), "Values");
  EXPECT_FALSE(tree().Valid(tree().FindKey("ULCADVALUES_1")));
}

TEST_F(FreeReport, TheQueriesReadTheFirstNodeOfAKeyAsItIsNow) {
  Template t = DefaultTemplate();
  t.Summary = false;
  panes().FillReportHierarchy(host.project, t);
  // The first three exist but have no check box, and the last is not in the tree; all four give
  // false instead of an error.
  for (const char* key : {"GENERAL", "PRJ", "CFGS", "NOSUCHKEY"}) {
    EXPECT_FALSE(panes().IsNodeChecked(key)) << key;
  }
  tree().CollapseAll();
  EXPECT_TRUE(panes().IsNodeChecked("ILVALUES_1#1"));  // under a collapsed parent
  // Keys are matched with their case, in both queries.
  EXPECT_FALSE(panes().IsNodeChecked("ilvalues_1#1"));
  EXPECT_FALSE(panes().ChildNodeChecked("grd_1#1"));
  // The ticked boxes lie two levels down, under IL1#1 and LU1#1, so the query looks at all
  // descendants and not just at direct children.
  EXPECT_TRUE(panes().ChildNodeChecked("GRD_1#1"));
  EXPECT_FALSE(panes().ChildNodeChecked("ILVALUES_1#1"));  // a leaf
  // The summary's only check box is clear; the views after it do not count.
  EXPECT_FALSE(panes().ChildNodeChecked("SUMMARY"));
  EXPECT_TRUE(panes().ChildNodeChecked("CADVIEW"));

  // The third state counts for IsNodeChecked only; states are read at the call.
  const NodeRef values = tree().FindKey("SUMMARYVALUES");
  tree().SetCheckState(values, 2);
  EXPECT_TRUE(panes().IsNodeChecked("SUMMARYVALUES"));
  EXPECT_FALSE(panes().ChildNodeChecked("SUMMARY"));
  tree().SetCheckState(values, 1);
  EXPECT_TRUE(panes().ChildNodeChecked("SUMMARY"));
  tree().SetCheckState(tree().FindKey("ILVALUES_1#1"), 0);
  EXPECT_FALSE(panes().IsNodeChecked("ILVALUES_1#1"));
}

TEST_F(ReportTree, PicturesOfTheReportTrees) {
  host.project = StandardProject(hv::hvCEN2004Standard, 2 | 128 | 8192, 2, false, true, 9, true);
  panes().FillReportHierarchy(host.project, DefaultTemplate());
  // The same pane is filled again below, so the first picture has to be saved before that replaces
  // its tree.
  SavePicture(host.hierarchyPane, "tree_standard_report");
  host.project = FreeProject();
  AddConfiguration(*host.project);
  AddGrid(*host.project, "Square", hv::hvRectangularGrid, 1 | 2);
  panes().FillReportHierarchy(host.project, DefaultTemplate());
  SavePicture(host.hierarchyPane, "tree_free_report");
}

}  // namespace
