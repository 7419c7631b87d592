// The node-selected reaction: which sheet, CAD highlight, window and result
// views each kind of node gets in each mode.
#include "support/scripted_presenter.h"
#include "tests/varizove/tree/pane_fixture.h"

namespace {

using namespace treetest;

struct NodeSelection : Panes {
  NodeSelection() {
    host.project = FreeProject();
    auto cfg = host.project->Configurations()->Add().value();
    // Each grid is told apart on its sheet by its description.
    for (const char* description : {"west", "middle", "east"})
      EXPECT_TRUE(host.project->Grids()->Add().value()->Description(hv::T(description)).ok());
    for (int i = 0; i < 2; ++i) (void)host.project->Cameras()->Add();
    (*host.project->Cameras()->Item(1))->ID_(7);
    EXPECT_TRUE(cfg->GroupsLuminaires()->Add().value()->Description(hv::T("mast")).ok());
    // Grid 3 holds a result of each quantity its result nodes name: one
    // point, with a value per camera and per viewing direction.
    auto grid = *host.project->Grids()->Item(2);
    EXPECT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
    EXPECT_TRUE(grid->CountX(1).ok());
    EXPECT_TRUE(grid->CountY(1).ok());
    const std::int32_t codes[] = {hv::hvIlluminance, hv::hvRadialIlluminance, hv::hvHemiCylindric};
    for (const std::int32_t code : codes) EXPECT_TRUE(grid->Calculation(code, true).ok());
    auto directions = grid->Directions().value();
    EXPECT_TRUE(directions->RemoveAll().ok());
    for (const float d : {0.0f, 90.0f, 180.0f}) EXPECT_TRUE(directions->Add(d).ok());
    EXPECT_TRUE(grid->AddResults_(1).ok());
    for (const std::int32_t code : codes) {
      for (const std::int32_t ext : {-1, 0, 1, 2})
        (void)grid->IncreaseResult_(10.0f, code, 0, 0, 0, ext);
    }
  }
  // A result-tree node of `key` under a plain top node, selected without the
  // reaction; the stand-ins forget what came before.
  void ResultNode(const QString& key) {
    tree().RemoveAll();
    const NodeRef top = tree().AddChild(tree().Root(), "Results");
    tree().SetKey(top, "RESULTS");
    tree().SetKey(tree().AddChild(top, key), key);
    ASSERT_TRUE(panes().MoveToNode(key));
    Forget();
  }
  void DesignTree() {
    panes().FillDesignHierarchy(host.project, false, true);
    Forget();
  }
};

TEST_F(NodeSelection, AGridInTheDesignModeShowsItsSheetAndHighlightsItsBlock) {
  DesignTree();
  ASSERT_TRUE(panes().MoveToNode("GRID_3"));
  panes().NodeSelected(1, true, false, false);
  EXPECT_TRUE(host.paneCalls.calls.isEmpty());
  // Grid 3's own sheet, editable in the design mode.
  EXPECT_EQ(RowValue("OBJECT"), "Grid");
  EXPECT_EQ(RowValue("DESCRIPTION"), "east");
  EXPECT_TRUE(RowActive("ENABLED"));
  EXPECT_EQ(host.cad.calls, QStringList({"SelectObject(GRID_3)"}));
  EXPECT_EQ(host.window, QStringList({"ToolEnabled(ID_AssistantStandard2, false)"}));
  EXPECT_EQ(host.focus, 1);

  Forget();
  panes().NodeSelected(1, true, true, false);
  EXPECT_TRUE(host.window.contains("ToFront(frmDesign)"));

  // SelectNode on the selected node still reacts, with RedrawAll.
  Forget();
  host.properties().Clear();
  panes().SelectNode(false, tree().FindKey("GRID_3"));
  EXPECT_EQ(RowValue("DESCRIPTION"), "east");
  EXPECT_EQ(SelectedKey(), "GRID_3");

  // MoveToNode on a key no node carries says so and leaves the selection.
  EXPECT_FALSE(panes().MoveToNode("GRID_9"));
  EXPECT_EQ(SelectedKey(), "GRID_3");

  // The same node again without RedrawAll only takes the focus.
  Forget();
  panes().NodeSelected(1, false, true, false);
  EXPECT_TRUE(host.paneCalls.calls.isEmpty());
  EXPECT_TRUE(host.cad.calls.isEmpty());
  EXPECT_TRUE(host.window.isEmpty());
  EXPECT_EQ(host.focus, 1);
}

TEST_F(NodeSelection, ResultModeRows) {
  struct Case {
    const char* key;
    int mode;
    bool justDecimals;
    QStringList calls;
    // The sheet's "OBJECT" row: "" for a sheet without it, none when the
    // rows are not looked at.
    std::optional<QString> object = {};
  };
  const Case cases[] = {
      // The result modes show grid 3's sheet (of the second number) read-only.
      {"GRID_1#3", 2, false, {"SelectView(0)", "EnabledResultTools(false)"}, "Grid"},
      {"GRID_1#3", 4, false, {}, "Grid"},
      {"IL_1#3",
       2,
       false,
       {"SelectView(1)", "EnabledResultTools(true)", "FillGridValues(0, 2, 1, -1)",
        "FillView(false, 1, 0, 2, -1)"}},
      {"RI_1#3#7",
       2,
       false,
       {"SelectView(1)", "EnabledResultTools(true)", "FillGridValues(0, 2, 16, 1)",
        "FillView(false, 16, 0, 2, 1)"}},
      {"HC_1#3#2",
       2,
       true,
       {"SelectView(1)", "EnabledResultTools(true)", "FillGridValues(0, 2, 32, 2)",
        "FillView(true, 32, 0, 2, 2)"}},
      {"LU_1#2", 4, false, {}, ""},
      {"IL_1#2", 3, false, {}},
      {"PRJ",
       2,
       false,
       {"FillSummary()", "SelectView(3)", "EnabledResultTools(false)"}},
      {"GRIDSORROADDETAIL", 3, false, {"FillCollectionProperties"}},
      {"GENERAL", 3, false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " mode " + std::to_string(c.mode));
    ResultNode(c.key);
    (void)host.properties().Add(-1, 1, "OLD", "Old", QString(), hv::browser::hvStatic,
                                hv::browser::hvNone);
    panes().NodeSelected(c.mode, true, true, c.justDecimals);
    if (c.calls == QStringList({"FillCollectionProperties"})) {
      EXPECT_TRUE(host.paneCalls.calls.isEmpty());
      EXPECT_EQ(host.properties().Model().Row(1).Key, "COUNT");
    } else {
      EXPECT_EQ(host.paneCalls.calls, c.calls);
    }
    if (c.object) {
      EXPECT_EQ(RowValue("OBJECT").toString(), *c.object);
    }
    if (c.object == "Grid") {
      EXPECT_EQ(RowValue("DESCRIPTION"), "east");
      EXPECT_FALSE(RowActive("ENABLED"));
    }
    // Cleared: not a row left.
    if (c.object == "") {
      EXPECT_EQ(host.properties().Model().RowCount(), 0);
    }
    // The result rows of the grid, the project sheet of the project.
    if (c.calls.contains("FillSummary()")) {
      EXPECT_TRUE(host.properties().SearchIndex("SHORT").ok());
    }
    if (c.calls.contains("EnabledResultTools(true)")) {
      EXPECT_EQ(host.properties().Model().Row(0).Key, "SUMMARY");
    }
    EXPECT_TRUE(host.cad.calls.isEmpty());
  }
  // With the values grid tool checked, the grid panel.
  host.checkedTools = {"ID_ViewGrid"};
  ResultNode("IL_1#3");
  panes().NodeSelected(2, true, true, false);
  EXPECT_EQ(host.paneCalls.calls.first(), "SelectView(2)");
}

TEST_F(NodeSelection, EmptyTreeStandardSolutionsAndConfigurationNodes) {
  // No node: the grid is cleared and the assistant tool disabled, every time.
  for (int i = 0; i < 2; ++i) {
    Forget();
    (void)host.properties().Add(-1, 1, "OLD", "Old", QString(), hv::browser::hvStatic,
                                hv::browser::hvNone);
    panes().NodeSelected(0, false, true, false);
    EXPECT_TRUE(host.paneCalls.calls.isEmpty());
    EXPECT_EQ(host.properties().Model().RowCount(), 0);
    EXPECT_EQ(host.window, QStringList({"ToolEnabled(ID_AssistantStandard2, false)"}));
  }

  // The standard-project sheet of a standard road.
  const std::shared_ptr<hv::Project> free = host.project;
  host.project = FreeProject();
  const auto standard = MakeStandard(host.project, hv::hvCEN2004Standard);
  ASSERT_TRUE(standard->Arrangement(hv::hvSingleSidedLeft).ok());
  ASSERT_TRUE(standard->Spacing(33.5f).ok());
  ResultNode("STD");
  panes().NodeSelected(1, true, true, false);
  EXPECT_EQ(host.paneCalls.calls, QStringList({"ModeSolutions(false)"}));
  EXPECT_EQ(RowValue("SPACING").toFloat(), 33.5f);
  EXPECT_EQ(host.window,
            QStringList({"ToolEnabled(ID_AssistantStandard2, false)", "UserActivate(false)",
                         "ToolEnabled(ID_AssistantStandard2, true)", "ToFront(frmDesign)",
                         "UserActivate(true)"}));
  EXPECT_TRUE(host.cad.calls.isEmpty());
  host.project = free;

  // The statistics of the search: none without a batch, else the counts of
  // a search not run yet.
  ResultNode("SOL");
  panes().NodeSelected(1, true, true, false);
  EXPECT_EQ(host.paneCalls.calls, QStringList({"ModeSolutions(true)"}));
  EXPECT_EQ(host.properties().Model().RowCount(), 0);
  EXPECT_TRUE(host.window.contains("ToFront(frmSolutions)"));
  ASSERT_TRUE(host.project->HasABatch(true).ok());
  host.batch = std::dynamic_pointer_cast<hv::StandardBatch>(host.project->Batch().value());
  ASSERT_TRUE(host.batch);
  ResultNode("SOL");
  panes().NodeSelected(1, true, true, false);
  EXPECT_EQ(RowValue("ITER").toInt(), host.batch->CountIterations().value());
  EXPECT_EQ(RowValue("COUNT").toInt(), 0);
  EXPECT_EQ(RowValue("NONEXACT").toInt(), 0);

  ResultNode("CFG_1");
  panes().NodeSelected(3, true, true, false);
  EXPECT_TRUE(host.paneCalls.calls.isEmpty());
  EXPECT_EQ(host.properties().Model().Row(1).Key, "DESCRIPTION");  // the configuration sheet
  EXPECT_TRUE(host.cad.calls.isEmpty());
  EXPECT_EQ(host.window, QStringList({"ToolEnabled(ID_AssistantStandard2, false)"}));
}

TEST_F(NodeSelection, ASelectionArrivingDuringTheReactionRunsAfterIt) {
  DesignTree();
  host.duringMessages = [this] { Click("CAMERA_7"); };
  Click("GRID_2");
  EXPECT_TRUE(host.paneCalls.calls.isEmpty());
  EXPECT_EQ(host.cad.calls, QStringList({"SelectObject(GRID_2)", "SelectObject(CAMERA_7)"}));
  EXPECT_EQ(tree().Key(panes().CurrentNode()), "CAMERA_7");
  EXPECT_EQ(host.properties().Model().Row(1).Value.toString(), "Camera");
}

TEST_F(NodeSelection, AFailureIsShownOnceWithTheToolbarLaidOutAgainAndABeepInTheReportMode) {
  hv::testing::ScriptedPresenter presenter;
  ResultNode("CFG_9");  // no such configuration
  panes().NodeSelected(3, true, true, false);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].kind, 1);
  EXPECT_TRUE(host.window.contains("RefreshToolbar()"));
  EXPECT_EQ(host.focus, 0);
  // The report mode's own beep, then the error message's.
  ASSERT_EQ(presenter.Requests().size(), 2u);
  for (const auto& request : presenter.Requests())
    EXPECT_TRUE(std::holds_alternative<hv::testing::BeepRequest>(request));
  // A plain click on the same node does not run it again; RedrawAll does.
  host.messages.clear();
  panes().NodeSelected(1, false, true, false);
  EXPECT_TRUE(host.messages.empty());
}

}  // namespace
