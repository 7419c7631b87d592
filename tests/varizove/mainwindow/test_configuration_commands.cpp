// The commands of configurations and luminaire groups, run through the
// dispatcher on a loaded main window with the real CAD link.
#include <QCheckBox>
#include <QPushButton>

#include "engine/geometry/point3d.h"
#include "engine/project/configuration.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "object_commands_fixture.h"
#include "platform/widgets/number_field.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/frm_groups_list.h"
#include "varizove/dialogs/frm_mirror.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/mainwindow/object_dialogs.h"

namespace {

using hvtest::ObjectCommandsTest;

// Runs the configuration and group tools by name on a loaded window, then compares the project,
// the tree, the CAD link and the recorded dialogs. A test usually builds its project objects
// first, calls Fill to draw them and build the tree, selects a node by key and runs a tool. The
// order matters, because popup tools act on the selected node while the toolbar's group tool acts
// on the active configuration. Keys carry the ids: GRP_2#3 is group 3 of configuration 2, and
// group ids start again at 1 in each configuration.
struct Configurations : ObjectCommandsTest {
  std::shared_ptr<hv::Configuration> AddConfiguration() {
    return w.CurrentProject()->Configurations()->Add().value();
  }
  // A group of `type` starting at (x, y, 8).
  std::shared_ptr<hv::GroupLuminaires> AddGroup(hv::Configuration& cfg, hv::hvGroupType type, float x = 0,
                                                 float y = 0) {
    // Changes the project alone; the tests call this before Fill, which brings the group into the
    // tree and the drawing.
    auto group = cfg.GroupsLuminaires()->Add().value();
    EXPECT_TRUE(group->Type(type).ok());
    EXPECT_TRUE(group->StartPoint().value()->SetPosition(x, y, 8).ok());
    return group;
  }
  std::shared_ptr<hv::GroupsLuminaires> Groups(std::int32_t cfg) {
    // Looked up by id, the number in the CFG_ key, not by position.
    return w.CurrentProject()->Configurations()->ItemFromID(cfg).value()->GroupsLuminaires();
  }
  // Check state 1 is the tree's mark of the active configuration.
  bool Marked(const QString& key) { return Tree().CheckState(Tree().FindKey(key)) == 1; }
};

TEST_F(Configurations, AnAddedConfigurationBecomesTheActiveOne) {
  Fill();
  // -1 stands for no active configuration, as the project is still empty.
  ASSERT_EQ(w.CadLink()->IDCfg(), -1);
  // A node of another branch, so the toolbar's tool cannot depend on a configuration node being
  // selected.
  Select("GRIDS");
  Run("ID_AddConfiguration2");
  EXPECT_EQ(SelectedKey(), "CFG_1");
  EXPECT_EQ(Label("CFG_1"), "Configuration (1)");
  EXPECT_EQ(ChildKeys("CFG_1"), QStringList({"GRPS_1"}));
  EXPECT_EQ(Label("GRPS_1"), "Groups");
  EXPECT_EQ(w.CadLink()->IDCfg(), 1);
  EXPECT_TRUE(Marked("CFG_1"));
  EXPECT_TRUE(w.ToolEnabled("ID_AddGroup2"));
  EXPECT_EQ(Calls(), QStringList({"frmConfigurationProperties 1"}));

  Select("CFGS");
  Run("ID_AddConfiguration");
  EXPECT_EQ(w.CadLink()->IDCfg(), 2);
  EXPECT_TRUE(Marked("CFG_2"));
  EXPECT_FALSE(Marked("CFG_1"));
  // Still the one call of the first tool: adding from the popup opens no properties dialog.
  EXPECT_EQ(Calls().size(), 1);
}

TEST_F(Configurations, ADuplicatedConfigurationDrawsItsGroupsInItsOwnLayer) {
  auto cfg = AddConfiguration();
  for (int i = 0; i < 3; ++i) AddGroup(*cfg, hv::hvSingleGroup, 4.0f * i, 1);
  Fill();
  ASSERT_EQ(w.CadLink()->IDCfg(), 1);
  Select("CFG_1");
  Run("ID_DuplicateConfiguration");
  EXPECT_EQ(w.CadLink()->IDCfg(), 2);
  EXPECT_EQ(w.CadLink()->CfgLayer(), "CFG_2");
  // The copies are numbered from 1 again within configuration 2, so they do not clash with the
  // keys of the source's groups.
  EXPECT_EQ(ChildKeys("GRPS_2"), QStringList({"GRP_2#1", "GRP_2#2", "GRP_2#3"}));
  for (const char* key : {"GRP_2#1", "GRP_2#2", "GRP_2#3"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(Drawn(key));
    EXPECT_EQ(Insert(key).Layer(), "CFG_2");
  }
  EXPECT_TRUE(Drawn("GRP_1#1"));  // the source keeps its drawing
}

TEST_F(Configurations, RemovingAConfigurationActivatesTheFirstOneLeft) {
  for (int i = 0; i < 3; ++i) AddConfiguration();
  Fill();
  // Fill leaves CFG_1 active. Moving to CFG_2 first makes the 1 expected below the proof of a real
  // switch rather than of a state left untouched.
  w.CadLink()->SelectConfiguration("CFG_2");
  // Not the active one, and the tree's neighbour is another: still the first one.
  Select("CFG_3");
  Run("ID_RemoveConfiguration");
  EXPECT_EQ(w.CadLink()->IDCfg(), 1);
  EXPECT_TRUE(Marked("CFG_1"));
  // This time the active configuration itself is removed.
  Select("CFG_1");
  Run("ID_RemoveConfiguration");
  // Ids are not renumbered after a removal: the first configuration left keeps its id 2.
  EXPECT_EQ(w.CadLink()->IDCfg(), 2);
  EXPECT_TRUE(w.ToolEnabled("ID_AddGroup2"));
  // The last one: none is active and groups cannot be added.
  Select("CFG_2");
  Run("ID_RemoveConfiguration");
  EXPECT_EQ(w.CadLink()->IDCfg(), -1);
  EXPECT_EQ(w.CurrentProject()->Configurations()->Count(), 0);
  EXPECT_FALSE(w.ToolEnabled("ID_AddGroup2"));
  // The placement fields of the group-edition bar are disabled too, not just the add tool.
  EXPECT_FALSE(w.ToolEnabled("ID_X"));
  EXPECT_EQ(Status(), "");
}

TEST_F(Configurations, RemoveAllLeavesNoneActive) {
  // Each configuration gets a group so that there is a drawing whose disappearance can be checked.
  for (int i = 0; i < 2; ++i) AddGroup(*AddConfiguration(), hv::hvSingleGroup);
  Fill();
  Select("CFGS");
  Run("ID_RemoveAllConfigurations");
  EXPECT_EQ(w.CadLink()->IDCfg(), -1);
  EXPECT_TRUE(ChildKeys("CFGS").isEmpty());
  EXPECT_FALSE(Drawn("GRP_1#1"));
  // The pane holds the count as text, hence a string in the QVariant and not a number.
  EXPECT_EQ(w.Hosts().Properties().Value("COUNT").value(), QVariant("0"));
}

TEST_F(Configurations, TheActivatedEntrySwitchesTheConfigurationOnAndOff) {
  auto cfg = AddConfiguration();
  Fill();
  Select("CFG_1");
  // The popup is answered with no choice: it is opened just so that the entry's check mark is set
  // from the configuration.
  presenter_.AnswerPopup(std::nullopt);
  w.WorkspacePopupMenu("CFG_1");
  ASSERT_TRUE(w.ToolChecked("ID_ActivedConfiguration"));
  // Kept to show that switching a configuration off leaves its label as it was.
  const QString label = Label("CFG_1");
  Run("ID_ActivedConfiguration");
  EXPECT_FALSE(w.ToolChecked("ID_ActivedConfiguration"));
  EXPECT_FALSE(cfg->Enabled());
  EXPECT_EQ(Label("CFG_1"), label);
  Run("ID_ActivedConfiguration");
  EXPECT_TRUE(cfg->Enabled());
}

TEST_F(Configurations, AGroupFromTheToolbarGoesToTheActiveConfiguration) {
  // No active configuration: nothing.
  Fill();
  Run("ID_AddGroup2");
  EXPECT_TRUE(Calls().isEmpty());

  for (int i = 0; i < 2; ++i) AddGroup(*AddConfiguration(), hv::hvSingleGroup);
  Fill();
  w.CadLink()->SelectConfiguration("CFG_2");
  // The selection lies in configuration 1 while 2 is active, so the result tells which of the two
  // the toolbar follows.
  Select("GRP_1#1");
  Run("ID_AddGroup2");
  EXPECT_EQ(SelectedKey(), "GRP_2#2");
  EXPECT_EQ(Groups(2)->Count(), 2);
  EXPECT_EQ(Groups(1)->Count(), 1);
  // Configuration 2, group 2; the -1 is fixed text of the recorder, not an argument passed by the
  // command.
  EXPECT_EQ(Calls(), QStringList({"frmGroupProperties 2 2 -1"}));

  // From the popup: under the selected groups node, whatever is active; no dialog.
  Select("GRPS_1");
  Run("ID_AddGroup");
  EXPECT_EQ(SelectedKey(), "GRP_1#2");
  EXPECT_EQ(Label("GRP_1#2"), "Group (2)");
  Run("ID_PropertiesGroup");
  EXPECT_EQ(Calls().last(), "frmGroupProperties 1 2 -1");
  Select("GRP_1#1");
  Run("ID_DuplicateGroup");
  EXPECT_EQ(SelectedKey(), "GRP_1#3");
  EXPECT_TRUE(DrawnSelected("GRP_1#3"));
  // The duplicate is still selected, so it is the one removed: the count goes from 3 back to 2.
  Run("ID_RemoveGroup");
  EXPECT_FALSE(Drawn("GRP_1#3"));
  EXPECT_EQ(Groups(1)->Count(), 2);
  Select("GRPS_1");
  Run("ID_RemoveAllGroups");
  EXPECT_EQ(Groups(1)->Count(), 0);
  EXPECT_TRUE(ChildKeys("GRPS_1").isEmpty());
}

TEST_F(Configurations, TheGroupsListEditsTheSelectedConfigurationAndRefreshesTheWindow) {
  AddConfiguration();
  auto cfg = AddConfiguration();
  AddGroup(*cfg, hv::hvSingleGroup, 1, 1);
  AddGroup(*cfg, hv::hvSingleGroup, 5, 1);
  Fill();
  std::int32_t edited = -1;
  // Runs inside the Run call below, in place of the modal loop. The cast to a reference throws if
  // another dialog is opened.
  modal.answer = [&](QDialog& window) {
    auto& list = dynamic_cast<varizove::frmGroupsList&>(window);
    edited = list.EditedConfiguration()->ID();
    EXPECT_TRUE(list.Final(true));
    return int(QDialog::Accepted);
  };
  // Configuration 1 is the active one after Fill, so the 2 read from the dialog shows that the
  // selected node decides.
  Select("GRPS_2");
  Run("ID_AssistantGroups");
  EXPECT_EQ(modal.shown, QStringList({"varizove::frmGroupsList"}));
  EXPECT_EQ(edited, 2);
  // Ok wrote the copy back: the branch, the pane and the drawing follow it.
  EXPECT_EQ(ChildKeys("GRPS_2"), QStringList({"GRP_2#1", "GRP_2#2"}));
  EXPECT_TRUE(Drawn("GRP_2#2"));
  EXPECT_EQ(w.Hosts().Properties().Value("COUNT").value(), QVariant("2"));
  EXPECT_EQ(Status(), "");
}

TEST_F(Configurations, MirrorMakesTheCopiesTheDialogAsks) {
  // The source starts at (2, 3); mirrors about x = 10 and y = 5.
  struct Case {
    const char* x;
    const char* y;
    bool multi;
    std::vector<std::pair<float, float>> copies;
  };
  // A mirrored coordinate is twice the axis less the start: 2 * 10 - 2 = 18 and 2 * 5 - 3 = 7.
  // With both axes, Multiple gives one copy per axis and one across both; without it there is just
  // the copy across both, (18, 7).
  const Case cases[] = {
      {"10", "", false, {{18, 3}}},
      {"10", "5", true, {{18, 3}, {2, 7}, {18, 7}}},
      {"10", "5", false, {{18, 7}}},
      {"", "5", true, {{2, 7}}},  // Multiple needs both axes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + "/" + c.y + (c.multi ? " multiple" : ""));
    // A fresh project for each case, so the source is again GRP_1#1 and the copies count from id
    // 2.
    w.InstallProject(hv::Project::Create());
    AddGroup(*AddConfiguration(), hv::hvSingleGroup, 2, 3);
    Fill();
    Calls().clear();
    // The real dialog, answered by the window's modal run.
    modal.shown.clear();
    modal.answer = [&](QDialog& window) {
      auto& mirror = dynamic_cast<varizove::frmMirror&>(window);
      EXPECT_TRUE(mirror.txtX->SetText(c.x).ok());
      EXPECT_TRUE(mirror.txtY->SetText(c.y).ok());
      // Clicked after the axes are typed, since they decide whether the box is enabled. A case may
      // ask for Multiple and still find it disabled; it then expects a single copy.
      if (c.multi && mirror.chkMulti->isEnabled()) mirror.chkMulti->click();
      // Clicking the real button lets the dialog set its own result, which is handed back as the
      // modal answer.
      mirror.cmdOk->click();
      return mirror.result();
    };
    Select("GRP_1#1");
    Run("ID_MirrorGroup");
    const auto groups = Groups(1);
    ASSERT_EQ(groups->Count(), 1 + static_cast<int>(c.copies.size()));
    for (std::size_t i = 0; i < c.copies.size(); ++i) {
      // Positions count from 0 and the source holds the first, so copy i is at i + 1, in the order
      // of the case's list.
      const auto copy = groups->Item(static_cast<int>(i) + 1).value();
      const auto start = copy->StartPoint().value();
      EXPECT_FLOAT_EQ(start->x(), c.copies[i].first) << i;
      EXPECT_FLOAT_EQ(start->y(), c.copies[i].second) << i;
      EXPECT_TRUE(Drawn(QString("GRP_1#%1").arg(copy->ID())));
    }
    // The last copy ends up selected: with three copies that is GRP_1#4.
    EXPECT_EQ(SelectedKey(), QString("GRP_1#%1").arg(1 + c.copies.size()));
    EXPECT_EQ(modal.shown, QStringList({"varizove::frmMirror"}));
    EXPECT_EQ(Status(), "");
  }
}

TEST_F(Configurations, MirrorCopiesNothingOfAPolarGroupOrWhenCancelled) {
  auto cfg = AddConfiguration();
  AddGroup(*cfg, hv::hvPolarGroup);
  AddGroup(*cfg, hv::hvSingleGroup);
  Fill();
  // Captured by reference, so one answer serves both runs: Ok on the polar group first, then
  // Cancel on the single one.
  bool cancel = false;
  modal.answer = [&](QDialog& window) {
    auto& mirror = dynamic_cast<varizove::frmMirror&>(window);
    EXPECT_TRUE(mirror.txtX->SetText("10").ok());
    (cancel ? mirror.cmdCancel : mirror.cmdOk)->click();
    return mirror.result();
  };
  Select("GRP_1#1");
  Run("ID_MirrorGroup");
  cancel = true;
  Select("GRP_1#2");
  Run("ID_MirrorGroup");
  // The dialog opens for the polar group as well; it is after Ok that nothing is copied.
  EXPECT_EQ(modal.shown, QStringList({"varizove::frmMirror", "varizove::frmMirror"}));
  EXPECT_EQ(Groups(1)->Count(), 2);
  EXPECT_EQ(ChildKeys("GRPS_1"), QStringList({"GRP_1#1", "GRP_1#2"}));
}

TEST_F(Configurations, SplitGivesOneSingleGroupPerLuminaireAndRemovesTheSource) {
  auto cfg = AddConfiguration();
  auto row = AddGroup(*cfg, hv::hvLinearGroup, 0, 0);
  ASSERT_TRUE(row->CountX(5).ok());
  ASSERT_TRUE(row->Description(hv::Text(u"Main road")).ok());
  auto none = AddGroup(*cfg, hv::hvLinearGroup);
  // A row of no luminaires, used at the end as the source that yields no groups.
  ASSERT_TRUE(none->CountX(0).ok());
  ASSERT_EQ(none->Count().value(), 0);
  Fill();
  Select("GRP_1#1");
  Run("ID_SplitGroup");
  // The source, id 1, is gone and its five luminaires became groups 3 to 7, numbered after the
  // existing group 2.
  EXPECT_EQ(ChildKeys("GRPS_1"), QStringList({"GRP_1#2", "GRP_1#3", "GRP_1#4", "GRP_1#5", "GRP_1#6", "GRP_1#7"}));
  // A new group takes the source's description followed by its own id in brackets.
  EXPECT_EQ(Label("GRP_1#3"), "Main road (3)");
  EXPECT_FALSE(Drawn("GRP_1#1"));
  for (int id = 3; id <= 7; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Groups(1)->ItemFromID(id).value()->Type(), hv::hvSingleGroup);
    EXPECT_TRUE(Drawn(QString("GRP_1#%1").arg(id)));
  }
  EXPECT_EQ(SelectedKey(), "GRP_1#2");  // the source's neighbour

  // A group without luminaires only goes.
  Run("ID_SplitGroup");
  // Six groups less the empty one: the five single groups remain and none was added.
  EXPECT_EQ(Groups(1)->Count(), 5);
  EXPECT_FALSE(Tree().Valid(Tree().FindKey("GRP_1#2")));
  EXPECT_EQ(Status(), "");
}

}  // namespace

namespace {

TEST_F(Configurations, TheGroupCommandsOpenTheRealGroupDialogOnTheirGroup) {
  const varizove::ObjectDialogs real;
  // A default ObjectDialogs holds the real functions. Just this one is put back; the other dialogs
  // stay recorders.
  Dialogs().ShowGroupProperties = real.ShowGroupProperties;
  auto cfg = AddConfiguration();
  auto group = AddGroup(*cfg, hv::hvSingleGroup);
  ASSERT_TRUE(group->Description(hv::Text(u"Pier")).ok());
  Fill();
  QStringList descriptions;
  modal.answer = [&](QDialog& window) {
    // The common base class is enough to read the description and cancel, whatever the form.
    auto& dialog = dynamic_cast<varizove::ObjectDialog&>(window);
    descriptions << dialog.txtDescription->Text();
    // Cancel closes the form without dropping the new group: the count below is still 2.
    dialog.Cancel();
    return int(QDialog::Rejected);
  };
  Select("GRP_1#1");
  Run("ID_PropertiesGroup");
  // A group added from the toolbar and its dialog cancelled keeps its defaults.
  Run("ID_AddGroup2");
  EXPECT_EQ(modal.shown, QStringList({"varizove::FrmGroupProperties", "varizove::FrmGroupProperties"}));
  EXPECT_EQ(descriptions, QStringList({"Pier", ""}));
  ASSERT_EQ(Groups(1)->Count(), 2);
  // Position 1 is the added group. Its type is still undefined, as no type was chosen in the
  // cancelled dialog.
  EXPECT_EQ(Groups(1)->Item(1).value()->Type(), hv::hvUndefinedGroup);
  EXPECT_EQ(SelectedKey(), "GRP_1#2");
  EXPECT_EQ(Status(), "");
}

}  // namespace
