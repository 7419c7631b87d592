// The main window holds the real project tree, properties pane, design window
// and CAD link: its tree members reach the tree, the panes reach the window
// through its hosts, and the project sheet's links act on the window.
#include <gtest/gtest.h>

#include "engine/hvcompute.h"
#include "engine/project/project.h"
#include "main_window_fixture.h"
#include "varizove/services/app_state.h"
#include "varizove/services/entry_guard.h"

namespace {

using hvtest::MainWindowTest;
using varizove::vedEdiradur;

struct WindowPanes : MainWindowTest {
  WindowPanes() : w(LoadWindow()) {
    w.InstallProject(hv::Project::Create());
    w.Session().Mode(1);
  }
  const hv::browser::BrowserModel& Grid() {
    return w.Children().properties->lstProperties().Model();
  }
  vedEdiradur& w;
};

TEST_F(WindowPanes, TheDesignTreeMembersReachTheTreeAndThePropertySheet) {
  const auto grid = w.CurrentProject()->Grids()->Add().value();
  ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
  w.FillDesignHierarchy(w.CurrentProject(), false, false);
  EXPECT_TRUE(w.IsNodeSelected("PRJ"));
  EXPECT_EQ(w.lastNode(), "PRJ");
  // The real project sheet fills the window's pane.
  EXPECT_TRUE(w.Children().properties->lstProperties().SearchIndex("SHORT").ok());
  EXPECT_FALSE(vedEdiradur::HasGridCalculation(*w.CurrentProject(), hv::hvLuminance));

  w.CollapseAll();
  EXPECT_FALSE(w.Children().hierarchy->lstHierarchy().Model().Expanded(w.Panes()->FindNode("PRJ")));
  w.ExpandAll();
  EXPECT_TRUE(w.Children().hierarchy->lstHierarchy().Model().Expanded(w.Panes()->FindNode("PRJ")));

  // Selecting a node through the design window's host runs the reaction.
  w.Hosts().SelectNode(false, w.Hosts().FindNode("GRIDS"));
  EXPECT_TRUE(w.IsNodeSelected("GRIDS"));
  EXPECT_EQ(w.lastNode(), "GRIDS");
  EXPECT_EQ(w.Hosts().FindNode("NOWHERE"), "");

  w.FillNothingHierarchy();
  EXPECT_FALSE(w.IsNodeSelected("PRJ"));
  EXPECT_EQ(Grid().RowCount(), 0);
}

TEST_F(WindowPanes, AProjectEditGoesThroughTheProjectSheetAndItsLinksActOnTheWindow) {
  w.FillDesignHierarchy(w.CurrentProject(), false, false);
  ASSERT_EQ(w.ToolComboListIndex("ID_General", "ID_Average"), 0);
  bool cancel = false;
  w.ModifyObject("DESCRIPTION", QStringLiteral("Ring road"), cancel);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(w.CurrentProject()->Description(), hv::T("Ring road"));
  // "Weighted": the project's method, shown by the window's average choice
  // without being written back.
  w.ModifyObject("AVERAGE", 1, cancel);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(w.CurrentProject()->AverageMethod(), hv::hvWeightedAverage);
  EXPECT_EQ(w.ToolComboListIndex("ID_General", "ID_Average"), 1);
  // Showing it left the choice live: a new choice is written back.
  w.ToolComboListIndex("ID_General", "ID_Average", 0);
  EXPECT_EQ(w.CurrentProject()->AverageMethod(), hv::hvArithmeticAverage);
}

TEST_F(WindowPanes, WithoutPanesTheTreeMembersDoNothing) {
  w.FillDesignHierarchy(w.CurrentProject(), false, false);
  w.show();
  EXPECT_TRUE(w.close());
  EXPECT_FALSE(w.Panes());
  w.FillDesignHierarchy(w.CurrentProject(), false, false);
  w.NodeSelected(1, true, true, false);
  EXPECT_FALSE(w.IsNodeSelected("PRJ"));
  EXPECT_EQ(w.lastNode(), "");
  EXPECT_THROW(w.Hosts().Tree(), mdlGlobal::StatusError);
}

}  // namespace
