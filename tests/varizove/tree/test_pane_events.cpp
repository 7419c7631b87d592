// The tree pane's handlers: Delete, the radio marks, double clicks, the
// context menu, dragging a solution, focus, and what a failure inside a
// handler shows.
#include "platform/widgets/key_codes.h"
#include "platform/widgets/text_field.h"
#include "support/scripted_modal_run.h"
#include "tests/varizove/dialogs/property_dialogs_fixture.h"
#include "varizove/dialogs/frm_configuration_properties.h"
#include "varizove/dialogs/frm_project_properties.h"
#include "tests/varizove/tree/pane_fixture.h"

namespace {

using namespace treetest;
namespace key = hv::widgets::key;

struct TreeEvents : Panes {
  TreeEvents() {
    host.project = FreeProject();
    auto& cfgs = *host.project->Configurations();
    for (int i = 0; i < 3; ++i) (void)cfgs.Add();
    auto groups = (*cfgs.ItemFromID(2))->GroupsLuminaires();
    // The ids differ from the positions 0 to 2, so a key such as GRP_2#15 leads to the right group
    // only when its second number is taken as an id.
    for (int id : {14, 15, 16}) {
      const auto group = groups->Add().value();
      group->ID_(id);
      EXPECT_TRUE(group->Description(hv::T("mast " + std::to_string(id))).ok());
    }
    for (const char* description : {"west", "middle", "east"})
      EXPECT_TRUE(host.project->Grids()->Add().value()->Description(hv::T(description)).ok());
    (void)host.project->Masks()->Add();
    host.cad.shown = 1;
    panes().FillDesignHierarchy(host.project, false, true);
    Forget();
  }
  // The signal passes the code by reference: a handler that swallows the key sets it to 0, and a
  // code that comes back unchanged was not taken.
  int PressKey(int code) {
    emit host.hierarchyPane.lstHierarchy().keyDown(code, 0);
    return code;
  }
  hv::widgets::TreeControl& control() { return host.hierarchyPane.lstHierarchy(); }
  hv::GroupsLuminaires& Groups2() {
    return *(*host.project->Configurations()->ItemFromID(2))->GroupsLuminaires();
  }
};

TEST_F(TreeEvents, DeleteRemovesBlockObjectAndNodeAndThePaneFollowsTheNeighbour) {
  Click("GRP_2#15");
  Forget();
  EXPECT_EQ(PressKey(key::Delete), 0);
  // Just the first two calls are compared, since the selection of the neighbour can add CAD calls
  // of its own after them.
  EXPECT_EQ(host.cad.calls.mid(0, 2), QStringList({"RemoveGroup(GRP_2#15)", "Refresh()"}));
  EXPECT_FALSE(Groups2().ItemFromID(15));
  // The next sibling is preferred: with 15 gone from 14, 15 and 16 the selection goes to 16, and
  // its sheet appears without another click.
  EXPECT_EQ(SelectedKey(), "GRP_2#16");
  EXPECT_EQ(RowValue("OBJECT"), "Group");
  EXPECT_EQ(RowValue("DESCRIPTION"), "mast 16");

  PressKey(key::Delete);  // the last group: the previous one follows
  EXPECT_EQ(SelectedKey(), "GRP_2#14");
  PressKey(key::Delete);  // the only one: the groups node follows
  EXPECT_EQ(SelectedKey(), "GRPS_2");
  EXPECT_EQ(Groups2().Count(), 0);

  // A collection node is never deleted, but the key is swallowed.
  Forget();
  EXPECT_EQ(PressKey(key::Delete), 0);
  EXPECT_TRUE(host.cad.calls.isEmpty());
  EXPECT_TRUE(tree().Valid(tree().FindKey("GRPS_2")));
  EXPECT_EQ(PressKey(key::F1), 0);
  EXPECT_EQ(PressKey(key::Home), key::Home);
}

TEST_F(TreeEvents, DeleteOutsideTheDesignModeDoesNothing) {
  Click("GRID_2");
  for (int mode : {2, 3, 4}) {
    host.mode = mode;
    // Unlike on a collection node in the design mode, the key is not swallowed here.
    EXPECT_EQ(PressKey(key::Delete), key::Delete);
  }
  EXPECT_EQ(host.project->Grids()->Count(), 3);
  EXPECT_TRUE(tree().Valid(tree().FindKey("GRID_2")));
}

// The "0 masks" passed to UpdateGrids proves the order: a redraw made before the mask left the
// project would still report 1.
TEST_F(TreeEvents, ADeletedMaskLeavesTheEngineBeforeTheGridsAreRedrawn) {
  Click("MASK_1");
  Forget();
  PressKey(key::Delete);
  // Between the two, the pane follows the masks node the removal selected.
  EXPECT_EQ(host.cad.calls, QStringList({"RemoveMask(MASK_1)", "SelectObject()",
                                         "UpdateGrids(3 grids, 0 masks)", "Refresh()"}));
  EXPECT_EQ(SelectedKey(), "MASKS");
}

TEST_F(TreeEvents, WorkingARadioMarkMovesTheCheckAndShowsThatConfiguration) {
  // Mode 1 expects no refresh of results. In mode 4 the ID_CADValues tool decides between
  // RefreshResult(V) when checked and RefreshResult(I) when not.
  for (const auto& [mode, values, refresh] :
       {std::tuple{1, false, ""}, std::tuple{4, true, "RefreshResult(V)"},
        std::tuple{4, false, "RefreshResult(I)"}}) {
    SCOPED_TRACE(mode);
    host.mode = mode;
    host.checkedTools = values ? QStringList{"ID_CADValues"} : QStringList{};
    // The previous pass left the check on CFG_3, so the marks are put back before the next one;
    // otherwise the move from CFG_1 would not be tested.
    tree().SetCheckState(tree().FindKey("CFG_1"), 1);
    tree().SetCheckState(tree().FindKey("CFG_3"), 0);
    Click("GRID_1");
    Forget();
    tree().UserWorkMark(tree().FindKey("CFG_3"));
    EXPECT_EQ(SelectedKey(), "CFG_3");
    EXPECT_EQ(tree().CheckState(tree().FindKey("CFG_1")), 0);
    EXPECT_EQ(tree().CheckState(tree().FindKey("CFG_3")), 1);
    QStringList expected{"SelectConfiguration(CFG_3)"};
    if (*refresh) expected.append(refresh);
    // Moving the selection to CFG_3 can record calls first, so the expected ones are compared with
    // the end of the list.
    EXPECT_EQ(host.cad.calls.mid(host.cad.calls.size() - expected.size()), expected);
  }
  // In the result mode a mark does nothing.
  host.mode = 2;
  Forget();
  tree().UserWorkMark(tree().FindKey("CFG_2"));
  EXPECT_TRUE(host.cad.calls.filter("SelectConfiguration").isEmpty());
}

TEST_F(TreeEvents, DoubleClicksOpenTheDialogOfTheNodeInTheDesignModeOnly) {
  // The dialogs find their objects through their hosts, on the tree's project.
  hvtest::RecordingHost objects;
  objects.project = host.project;
  hvtest::RecordingDialogsHost properties;
  properties.project = host.project;
  ASSERT_TRUE(host.project->Description(hv::T("Harbour")).ok());
  ASSERT_TRUE((*host.project->Configurations()->ItemFromID(2))->Description(hv::T("Night")).ok());
  ASSERT_TRUE((*host.project->Masks()->ItemFromID(1))->Description(hv::T("Quay")).ok());
  panes().FillDesignHierarchy(host.project, false, true);

  struct Case {
    const char* key;
    const char* dialog;       // nullptr: no dialog of ours opens
    const char* description;  // what the dialog shows of its object
  };
  const Case cases[] = {
      {"PRJ", "frmProjectProperties", "Harbour"},
      {"GRIDS", nullptr, nullptr},
      {"GRID_3", "frmGridProperties", "east"},
      {"CFG_2", "frmConfigurationProperties", "Night"},
      {"MASK_1", "frmMaskProperties", "Quay"},
      {"GRPS_2", nullptr, nullptr},
  };
  // Reads the description field of the dialog shown, then cancels it.
  QString shown;
  // The grid, mask and group dialogs are reached through their common base ObjectDialog, the other
  // two by their own class. Cancel has to be called in each branch, because the double click
  // returns only after the modal dialog has closed.
  const auto readAndCancel = [&shown](QDialog& d) {
    if (auto* object = qobject_cast<varizove::ObjectDialog*>(&d)) {
      shown = object->txtDescription->Text();
      object->Cancel();
    } else if (auto* cfg = qobject_cast<varizove::frmConfigurationProperties*>(&d)) {
      shown = cfg->txtDescription->Text();
      cfg->Cancel();
    } else if (auto* project = qobject_cast<varizove::frmProjectProperties*>(&d)) {
      shown = project->txtDescription->Text();
      project->Cancel();
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Click(c.key);
    // Without this the text read in the previous case could satisfy the comparison of a dialog
    // that was never read.
    shown.clear();
    hvtest::ScriptedModalRun run;
    if (c.dialog) run.Answer(c.dialog, {readAndCancel});
    host.paneCalls.calls.clear();
    emit control().doubleClicked(tree().SelectedNode());
    EXPECT_EQ(run.shown, c.dialog ? 1 : 0);
    if (c.dialog) {
      EXPECT_EQ(shown, c.description);
    }
    EXPECT_TRUE(host.paneCalls.calls.isEmpty());
    for (const Message& m : host.messages) EXPECT_NE(m.kind, 1) << m.text.toStdString();
  }
  // The group dialog opens on the configuration and group of the node.
  Click("GRP_2#15");
  {
    hvtest::ScriptedModalRun run;
    run.Answer("frmGroupProperties", {readAndCancel});
    shown.clear();
    emit control().doubleClicked(tree().SelectedNode());
    EXPECT_EQ(run.shown, 1);
    // The key carries both numbers, configuration 2 and group 15, and this description belongs to
    // that pair alone.
    EXPECT_EQ(shown, "mast 15");
  }

  // Outside the design mode nothing opens (the run expects no window).
  host.mode = 2;
  Click("GRID_3");
  hvtest::ScriptedModalRun run;
  emit control().doubleClicked(tree().SelectedNode());
  EXPECT_EQ(run.shown, 0);
}

TEST_F(TreeEvents, OnlyASolutionDraggedOverTheProjectOrStandardNodeIsAccepted) {
  const NodeRef project = tree().FindKey("PRJ"), grids = tree().FindKey("GRIDS");
  // Both halves have to fit: the right source over another node, over no node at all, or a wrong
  // source over the right node is refused.
  EXPECT_TRUE(panes().OnDragOver("spdSolutions", project));
  EXPECT_FALSE(panes().OnDragOver("spdSolutions", grids));
  EXPECT_FALSE(panes().OnDragOver("spdSolutions", NodeRef{}));
  EXPECT_FALSE(panes().OnDragOver("lstOther", project));

  // The drop handler tests source and target itself and does not rely on an earlier OnDragOver.
  panes().OnDrop("lstOther", project);
  panes().OnDrop("spdSolutions", grids);
  EXPECT_TRUE(host.paneCalls.calls.isEmpty());
  panes().OnDrop("spdSolutions", project);
  EXPECT_EQ(host.paneCalls.calls, QStringList({"BatchToQuick()"}));
}

TEST_F(TreeEvents, ARightClickOnTheSelectedNodeAsksForItsMenuAndKeepsFailuresSilent) {
  Click("GRID_2");
  host.paneCalls.calls.clear();
  emit control().rightClicked(tree().FindKey("GRID_3"));
  EXPECT_TRUE(host.paneCalls.calls.isEmpty());
  emit control().rightClicked(tree().FindKey("GRID_2"));
  EXPECT_EQ(host.paneCalls.calls, QStringList({"WorkspacePopupMenu(GRID_2)"}));

  struct Failing : hvtest::RecordingPaneServices {
    void WorkspacePopupMenu(const QString&) override { throw std::runtime_error("menu"); }
  } failing;
  host.services = &failing;
  emit control().rightClicked(tree().FindKey("GRID_2"));
  EXPECT_TRUE(host.messages.empty());
  // The host holds a pointer to the local object, which would dangle once the test body ends.
  host.services = &host.paneCalls;
}

TEST_F(TreeEvents, AFailureInAHandlerIsShownOnceAndTheTreeGoesOn) {
  Click("GRID_1");
  host.cad.failOn = "Refresh";
  Forget();
  PressKey(key::Delete);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].kind, 1);
  // Refresh comes after the block's removal from the CAD view and before the object's removal from
  // the project, so a failure there leaves the three grids in place.
  EXPECT_EQ(host.project->Grids()->Count(), 3);  // it stopped before the engine removal
  host.cad.failOn.clear();
  Click("GRID_2");
  EXPECT_EQ(RowValue("DESCRIPTION"), "middle");
}

TEST_F(TreeEvents, LosingTheFocusResetsTheTreeAndClearsTheStatusBar) {
  emit control().lostFocus();
  // The reset is a disable followed by an enable; the reverse order would leave the tree disabled.
  EXPECT_EQ(host.window, QStringList({"EnableTree(false)", "EnableTree(true)"}));
  EXPECT_EQ(host.messages, std::vector<Message>({{"", 3}}));
}

}  // namespace
