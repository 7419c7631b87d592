// The tree's popup menus, the main window's reaction to a change of the CAD
// view's active configuration and the renumbering of a configuration's groups.
#include "engine/project/configuration.h"
#include "engine/project/group_luminaires.h"
#include "engine/project/groups_luminaires.h"
#include "object_commands_fixture.h"
#include "varizove/mainwindow/group_edition_model.h"

namespace {

using hv::widgets::PopupRequest;
using hvtest::ObjectCommandsTest;
using varizove::groupedition::PopupBandOfKey;

// Collection and object keys share their beginnings, so the table pairs them: GRIDS against
// GRID_12, GRPS_3 against GRP_3#7. A key without a known kind, the empty one included, gives an
// empty band.
TEST(PopupBand, TheFirstKindTextInTheKeyDecides) {
  const std::pair<const char*, const char*> cases[] = {
      {"SOL", "ID_SolutionsObject"},       {"PRJ", "ID_ProjectObject"},
      {"STD", "ID_StandardObject"},        {"GRIDS", "ID_GridsObject"},
      {"GRID_12", "ID_GridObject"},        {"CFGS", "ID_ConfigurationsObject"},
      {"CFG_3", "ID_ConfigurationObject"}, {"GRPS_3", "ID_GroupsObject"},
      {"GRP_3#7", "ID_GroupObject"},       {"MASKS", "ID_MasksObject"},
      {"MASK_1", "ID_MaskObject"},         {"OBSTRUCTS", "ID_ObstructsObject"},
      {"OBSTRUCT_2", "ID_ObstructObject"}, {"CAMERAS", "ID_CamerasObject"},
      {"CAMERA_4", "ID_CameraObject"},     {"OBSERVERS", "ID_ObserversObject"},
      {"OBSERVER_5", "ID_ObserverObject"}, {"SHAPES", "ID_ShapesObject"},
      {"SHAPE_6", "ID_ShapeObject"},       {"NOTHING", ""},
      {"", ""},                            {"IL_1_2", ""},
  };
  for (const auto& [key, band] : cases) EXPECT_EQ(PopupBandOfKey(key), band) << key;
}

// Adds to the command fixture a way to open a node's popup and look into the request that reached
// the presenter.
struct Popups : ObjectCommandsTest {
  // The popup shown for the node `key` (selected first), none chosen.
  const PopupRequest& PopupOf(const QString& key) {
    Select(key);
    // Queued before the menu opens; with no entry chosen, the popup can be examined without a
    // command running after it.
    presenter_.AnswerPopup(std::nullopt);
    w.WorkspacePopupMenu(key);
    return presenter_.Last<PopupRequest>();
  }
  // Empty when the popup has no entry for the tool. Comparing the result with false therefore
  // fails for a missing entry, so such a check proves that the entry is present but disabled.
  static std::optional<bool> EntryEnabled(const PopupRequest& popup, const char* tool) {
    for (const auto& entry : popup.entries)
      if (entry.tool == tool) return entry.enabled;
    return std::nullopt;
  }
};

TEST_F(Popups, NoMenuOutsideTheDesignMode) {
  Fill();
  // Mode 1, the design mode, is the value left out. No answer is queued, because no request may
  // reach the presenter.
  for (int mode : {0, 2, 3, 4}) {
    w.Session().Mode(mode);
    w.WorkspacePopupMenu("PRJ");
  }
  EXPECT_TRUE(presenter_.Requests().empty());
}

TEST_F(Popups, TheProjectNodeOffersTheMoveOrTheClear) {
  Fill();
  // Through the tree's right click on its selected node.
  presenter_.AnswerPopup(std::nullopt);
  w.Panes()->OnRightClick(Tree().FindKey("PRJ"));
  const auto& free = presenter_.Last<PopupRequest>();
  EXPECT_EQ(free.band, "ID_ProjectObject");
  // The two entries exclude each other: a free project can be cleared but not moved, a standard
  // one the reverse.
  EXPECT_EQ(EntryEnabled(free, "ID_StandardProject"), false);
  EXPECT_EQ(EntryEnabled(free, "ID_ClearProject"), true);

  ASSERT_TRUE(w.CurrentProject()->IsAStandard(true).ok());
  // The tree is filled again after the flag changes, so that its nodes match the project now being
  // tested.
  Fill();
  const auto& standard = PopupOf("PRJ");
  EXPECT_EQ(EntryEnabled(standard, "ID_StandardProject"), true);
  EXPECT_EQ(EntryEnabled(standard, "ID_ClearProject"), false);
}

TEST_F(Popups, GroupEntriesFollowTheGroupKind) {
  struct Case {
    hv::hvGroupType type;
    bool split, mirror;
  };
  // The order matters: the groups are added in this order and get the identifiers 1 to 5, so row i
  // is checked against key GRP_1# followed by i + 1. Row 3, the single group, is GRP_1#4: no
  // split, but a mirror.
  const Case cases[] = {{hv::hvLinearGroup, true, true},
                        {hv::hvRectangularGroup, true, false},
                        {hv::hvPolarGroup, true, false},
                        {hv::hvSingleGroup, false, true},
                        {hv::hvFreeGroup, false, false}};
  auto cfg = w.CurrentProject()->Configurations()->Add().value();
  for (const Case& c : cases) ASSERT_TRUE(cfg->GroupsLuminaires()->Add().value()->Type(c.type).ok());
  // Switched off for the check mark at the end of the test; the popups of its groups are offered
  // all the same.
  ASSERT_TRUE(cfg->Enabled(false).ok());
  Fill();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const auto& popup = PopupOf(QString("GRP_1#%1").arg(i + 1));
    EXPECT_EQ(popup.band, "ID_GroupObject");
    EXPECT_EQ(EntryEnabled(popup, "ID_SplitGroup"), cases[i].split);
    EXPECT_EQ(EntryEnabled(popup, "ID_MirrorGroup"), cases[i].mirror);
  }
  // A configuration switched off shows its entry without the check mark.
  w.ToolChecked("ID_ActivedConfiguration", true);
  EXPECT_EQ(PopupOf("CFG_1").band, "ID_ConfigurationObject");
  EXPECT_FALSE(w.ToolChecked("ID_ActivedConfiguration"));
}

TEST_F(Popups, TheSolutionsNodeShowsDisconnectAndAssistantOnly) {
  Fill();
  // Hidden beforehand, so its presence in the popup shows that opening the menu made it visible
  // again.
  w.ToolVisible("ID_RemoveSolutions", false);
  presenter_.AnswerPopup(std::nullopt);
  w.WorkspacePopupMenu("SOL");
  QStringList tools;
  for (const auto& entry : presenter_.Last<PopupRequest>().entries) tools << entry.tool;
  for (const char* shown : {"ID_RemoveSolutions", "ID_AssistantBatch", "ID_Sort", "ID_PropertiesProject2"})
    EXPECT_TRUE(tools.contains(shown)) << shown;
  for (const char* hidden : {"ID_CopySolutions", "ID_SelectAllSolutions", "ID_CopyToQuick", "ID_ExportSolutionsExcel",
                             "ID_PrintSolutions", "ID_ExportSolutionsPDF"})
    EXPECT_FALSE(tools.contains(hidden)) << hidden;
}

TEST_F(Popups, AnUnknownKeyPopsNothingUp) {
  Fill();
  w.WorkspacePopupMenu("NOTHING");
  EXPECT_TRUE(presenter_.Requests().empty());
}

// The group edition tools that are enabled and disabled together when the active configuration
// changes. The aiming tools are not listed, as they depend on further conditions.
const char* const kGroupTools[] = {"ID_AddGroup2", "ID_Fixture",      "ID_FixtureSelect", "ID_LabelX",
                                   "ID_X",         "ID_LabelY",       "ID_Y",             "ID_PickPoint",
                                   "ID_LabelZ",    "ID_Z",            "ID_LabelInclination", "ID_Inclination"};

TEST_F(Popups, AConfigurationChangeMovesTheMarkAndSwitchesTheGroupTools) {
  auto& configurations = *w.CurrentProject()->Configurations();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(configurations.Add().ok());
  Fill();
  // A check state of 1 is the mark of the active configuration.
  const auto marked = [&](const char* key) { return Tree().CheckState(Tree().FindKey(key)) == 1; };
  ASSERT_TRUE(marked("CFG_1"));
  // The fixture and the height are filled in before the change, because the aiming tools are
  // judged on the texts present; the test enters no X, Y or inclination.
  w.ToolEditText("ID_GroupEdition", "ID_Fixture", "Lantern");
  w.ToolEditText("ID_GroupEdition", "ID_Z", "8");

  // The first argument is the configuration that becomes active, the second the one that was: the
  // mark goes from CFG_1 to CFG_2.
  w.CADlnk_CfgChanged(2, 1);
  EXPECT_TRUE(marked("CFG_2"));
  EXPECT_FALSE(marked("CFG_1"));
  for (const char* tool : kGroupTools) EXPECT_TRUE(w.ToolEnabled(tool)) << tool;
  // Only the free-origin aiming has all it needs.
  EXPECT_TRUE(w.ToolEnabled("ID_FixtureImpact"));
  for (const char* tool : {"ID_FixtureRotation", "ID_FixedFixtureRotation", "ID_FixedFixtureImpact"})
    EXPECT_FALSE(w.ToolEnabled(tool)) << tool;

  // With -1 no configuration is active: the old mark goes, no new one is set, and the tools are
  // disabled.
  w.CADlnk_CfgChanged(-1, 2);
  EXPECT_FALSE(marked("CFG_2"));
  for (const char* tool : kGroupTools) EXPECT_FALSE(w.ToolEnabled(tool)) << tool;
  EXPECT_FALSE(w.ToolEnabled("ID_FixtureImpact"));

  // A configuration of identifier 0 is marked but counts as none.
  configurations.Item(0).value()->ID_(0);
  Fill();
  w.CADlnk_CfgChanged(0, -1);
  EXPECT_TRUE(marked("CFG_0"));
  for (const char* tool : kGroupTools) EXPECT_FALSE(w.ToolEnabled(tool)) << tool;

  // Outside the design mode the tools are left alone.
  w.Session().Mode(2);
  w.CADlnk_CfgChanged(2, 0);
  EXPECT_TRUE(marked("CFG_2"));
  EXPECT_FALSE(w.ToolEnabled("ID_X"));
  EXPECT_EQ(Status(), "");
}

TEST_F(Popups, RegenIdNumbersTheGroupsAndRedrawsThem) {
  auto& configurations = *w.CurrentProject()->Configurations();
  auto cfg = configurations.Add().value();
  // An identifier other than the position, so the keys below must come from it: GRPS_4 for the
  // groups node, GRP_4#9 for a group.
  cfg->ID_(4);
  // Identifiers with gaps; renumbering turns 2, 5 and 9 into 1, 2 and 3 in their order.
  for (int id : {2, 5, 9}) {
    auto group = cfg->GroupsLuminaires()->Add().value();
    ASSERT_TRUE(group->Type(hv::hvSingleGroup).ok());
    group->ID_(id);
  }
  // A second configuration for the last part of the test; it starts with one group and loses it
  // later.
  auto empty = configurations.Add().value();
  ASSERT_TRUE(empty->GroupsLuminaires()->Add().value()->Type(hv::hvSingleGroup).ok());
  Fill();
  ASSERT_TRUE(Drawn("GRP_4#9"));

  Select("GRPS_4");
  Run("ID_RegenID");
  EXPECT_EQ(ChildKeys("GRPS_4"), QStringList({"GRP_4#1", "GRP_4#2", "GRP_4#3"}));
  for (const char* key : {"GRP_4#1", "GRP_4#2", "GRP_4#3"}) EXPECT_TRUE(Drawn(key)) << key;
  // The old key with 2 is not listed, because the group formerly numbered 5 now uses it.
  for (const char* key : {"GRP_4#5", "GRP_4#9"}) EXPECT_FALSE(Drawn(key)) << key;
  EXPECT_EQ(w.Hosts().Properties().Value("COUNT").value(), QVariant("3"));

  // The engine's groups gone behind the tree's and the drawing's back.
  const QString stale = QString("GRP_%1#1").arg(empty->ID());
  ASSERT_TRUE(Drawn(stale));
  // Only the engine is emptied here. The tree node and the insert remain until the command runs,
  // which must then clear both although it has no group left to number.
  ASSERT_TRUE(empty->GroupsLuminaires()->RemoveAll().ok());
  Select(QString("GRPS_%1").arg(empty->ID()));
  Run("ID_RegenID");
  EXPECT_TRUE(ChildKeys(QString("GRPS_%1").arg(empty->ID())).isEmpty());
  EXPECT_FALSE(Drawn(stale));
  EXPECT_EQ(w.Hosts().Properties().Value("COUNT").value(), QVariant("0"));
  EXPECT_EQ(Status(), "");
}

}  // namespace
