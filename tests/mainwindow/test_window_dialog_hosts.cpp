// The main window answers the object and property dialogs, the observer
// array and the grid dialog's road-surface list while it lives: the real
// dialogs, opened from the tree, write into the window's project, property
// pane and tree.
#include <QPushButton>

#include <gtest/gtest.h>

#include "engine/hvcompute.h"
#include "main_window_fixture.h"
#include "platform/widgets/text_field.h"
#include "support/format_folder.h"
#include "support/modal_steps.h"
#include "support/scripted_modal_run.h"
#include "varizove/dialogs/frm_configuration_properties.h"
#include "varizove/dialogs/frm_groups_list.h"
#include "varizove/dialogs/frm_observers_array.h"
#include "varizove/dialogs/matrix_selection.h"
#include "selection/matrix_browser.h"
#include "varizove/services/app_state.h"

namespace {

using hvtest::MainWindowTest;
using varizove::vedEdiradur;

// Runs dialogs against a loaded main window that holds a new, empty project. A typical test adds
// objects to the project, rebuilds the tree from it, registers the answer for a modal dialog, and
// then opens that dialog by a tree double-click, a property button or a direct call. The answer
// has to be registered first, because the opening call returns only once the dialog is closed. The
// results are then read back from the project, the node texts and the property rows, which shows
// that the window's hosts passed the change on.
struct DialogHosts : MainWindowTest {
  DialogHosts() : w(LoadWindow()) {
    w.InstallProject(hv::Project::Create());
    w.Session().Mode(1);
  }
  // Selects the node as a user's click does and double-clicks it.
  void DoubleClick(const QString& key) {
    hv::widgets::TreeModel& tree = w.Children().hierarchy->lstHierarchy().Model();
    // The selection comes first because the signal below carries the selected node.
    tree.UserSelect(w.Panes()->FindNode(key));
    // The signal is emitted directly, so the dialog it opens has been answered and closed when
    // this returns.
    emit w.Children().hierarchy->lstHierarchy().doubleClicked(tree.SelectedNode());
  }
  QString NodeText(const QString& key) {
    return w.Children().hierarchy->lstHierarchy().Model().Text(w.Panes()->FindNode(key));
  }
  QVariant Row(const char* key) {
    // A missing row gives an empty QVariant, so a test fails on the comparison instead of reading
    // an empty optional.
    return w.Children().properties->lstProperties().Value(key).value_or(QVariant());
  }
  vedEdiradur& w;
};

TEST_F(DialogHosts, TheHostsAreTheWindowsWhileItLives) {
  // One object plays all four host roles. Each comparison casts it to the role's type, because the
  // base parts of one object can lie at different addresses.
  varizove::WindowHosts* hosts = &w.Hosts();
  EXPECT_EQ(varizove::DialogHost(), static_cast<varizove::ObjectDialogHost*>(hosts));
  EXPECT_EQ(varizove::PropertyHost(), static_cast<varizove::PropertyDialogsHost*>(hosts));
  // The two without a getter: swapped out and back.
  varizove::ObserverArrayHost* array = varizove::SetObserverArrayHost(nullptr);
  // The setter returns the host it replaces, so setting null is the way to read it. The host must
  // be put back at once, or the later checks would find none.
  EXPECT_EQ(array, static_cast<varizove::ObserverArrayHost*>(hosts));
  varizove::SetObserverArrayHost(array);
  varizove::RTableCatalogue* tables = varizove::SetRTableCatalogue(nullptr);
  EXPECT_EQ(tables, static_cast<varizove::RTableCatalogue*>(hosts));
  varizove::SetRTableCatalogue(tables);

  // A second window takes over while it lives, and hands back to the first.
  {
    // The inner block bounds the second window's life: its destructor at the closing brace is what
    // must bring the first window's hosts back.
    std::unique_ptr<vedEdiradur> second(vedEdiradur::Load(options_));
    EXPECT_EQ(varizove::DialogHost(), static_cast<varizove::ObjectDialogHost*>(&second->Hosts()));
  }
  EXPECT_EQ(varizove::DialogHost(), static_cast<varizove::ObjectDialogHost*>(hosts));
  EXPECT_EQ(varizove::PropertyHost(), static_cast<varizove::PropertyDialogsHost*>(hosts));

  // Gone, the window is no host any more.
  window_.reset();
  // Only the window's own hosts are ruled out here; what is registered instead is left open.
  EXPECT_NE(varizove::DialogHost(), static_cast<varizove::ObjectDialogHost*>(hosts));
  EXPECT_NE(varizove::PropertyHost(), static_cast<varizove::PropertyDialogsHost*>(hosts));
  varizove::ObserverArrayHost* arrayAfter = varizove::SetObserverArrayHost(nullptr);
  EXPECT_NE(arrayAfter, static_cast<varizove::ObserverArrayHost*>(hosts));
  varizove::SetObserverArrayHost(arrayAfter);
  varizove::RTableCatalogue* tablesAfter = varizove::SetRTableCatalogue(nullptr);
  EXPECT_NE(tablesAfter, static_cast<varizove::RTableCatalogue*>(hosts));
  varizove::SetRTableCatalogue(tablesAfter);
}

TEST_F(DialogHosts, AGridDialogOpenedFromTheTreeWritesThePaneTheNodeAndTheProject) {
  // A grid of no type yet: nothing for the validation to refuse.
  const auto grid = w.CurrentProject()->Grids()->Add().value();
  // The tree is filled after the grid is added, so that the node GRID_1 exists for the
  // double-click.
  w.FillDesignHierarchy(w.CurrentProject(), false, false);
  hvtest::ScriptedModalRun run;
  // The answer is looked up by the dialog's name and runs while the dialog is open. The cast goes
  // to the common ObjectDialog, which already has the description field and Ok.
  run.Answer("frmGridProperties", {[](QDialog& d) {
               auto& dialog = static_cast<varizove::ObjectDialog&>(d);
               dialog.txtDescription->SetText("Kerb");
               dialog.Ok();
             }});
  DoubleClick("GRID_1");
  EXPECT_EQ(run.shown, 1);
  EXPECT_EQ(grid->Description(), hv::T("Kerb"));
  // The node shows the description followed by the number in brackets, so Kerb on grid 1 reads
  // "Kerb (1)".
  EXPECT_EQ(NodeText("GRID_1"), "Kerb (1)");
  EXPECT_EQ(Row("DESCRIPTION"), "Kerb");
}

TEST_F(DialogHosts, AConfigurationDialogOpenedFromTheTreeWritesThePaneAndTheNode) {
  const auto configuration = w.CurrentProject()->Configurations()->Add().value();
  w.FillDesignHierarchy(w.CurrentProject(), false, false);
  hvtest::ScriptedModalRun run;
  run.Answer("frmConfigurationProperties", {[](QDialog& d) {
               // The description and Ok are reached here through the configuration dialog's own
               // class, not through ObjectDialog as for the grid.
               auto& dialog = static_cast<varizove::frmConfigurationProperties&>(d);
               dialog.txtDescription->SetText("Winter");
               dialog.Ok();
             }});
  DoubleClick("CFG_1");
  EXPECT_EQ(run.shown, 1);
  EXPECT_EQ(configuration->Description(), hv::T("Winter"));
  EXPECT_EQ(NodeText("CFG_1"), "Winter (1)");
  EXPECT_EQ(Row("DESCRIPTION"), "Winter");
}

TEST_F(DialogHosts, AnObserverArrayAddsItsCopiesToTheProjectAndTheTree) {
  const auto base = w.CurrentProject()->Observers()->Add().value();
  ASSERT_TRUE(base->SetPosition(10, 20, 1.5f).ok());
  w.FillDesignHierarchy(w.CurrentProject(), false, false);
  ASSERT_TRUE(w.Panes()->MoveToNode("OBSERVER_1"));
  hvtest::ScriptedModalRun run;
  run.Answer("frmObserversArray", {[](QDialog& d) {
               auto& dialog = static_cast<varizove::FrmObserversArray&>(d);
               // Index 0 is the column direction: a count of 3 at a spacing of 5 includes the
               // base, so 3 - 1 = 2 observers are added.
               dialog.Model().txtCount[0].Write(3.0);
               dialog.Model().txtSpace[0].Write(5.0);
               dialog.Ok();
             }});
  EXPECT_EQ(varizove::ShowObserversArray(base->ID(), &w), QDialog::Accepted);
  // Three columns, the first at the base itself: two copies.
  ASSERT_EQ(w.CurrentProject()->Observers()->Count(), 3);
  // The copies take the next numbers after the base, 2 and 3, and each needs a valid node in the
  // tree.
  for (const char* key : {"OBSERVER_2", "OBSERVER_3"})
    EXPECT_TRUE(w.Children().hierarchy->lstHierarchy().Model().Valid(w.Panes()->FindNode(key)))
        << key;
  // The array ends on its base.
  EXPECT_TRUE(w.IsNodeSelected("OBSERVER_1"));
}

TEST_F(DialogHosts, TheGroupsListRefreshesTheWindowsTreeAndPaneAfterItsWriteBack) {
  const auto configuration = w.CurrentProject()->Configurations()->Add().value();
  // Two groups are added, which the COUNT row and the two node keys at the end rely on.
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(configuration->GroupsLuminaires()->Add().value()->Type(hv::hvLinearGroup).ok());
  w.FillDesignHierarchy(w.CurrentProject(), false, false);
  hv::widgets::TreeModel& tree = w.Children().hierarchy->lstHierarchy().Model();
  w.Hosts().SelectNode(false, QStringLiteral("GRPS_1"));
  ASSERT_TRUE(w.IsNodeSelected("GRPS_1"));
  // What the write-back must bring back.
  tree.RemoveChildren(w.Panes()->FindNode("GRPS_1"));
  // With the child nodes removed and the pane emptied, whatever the final checks find can only
  // have been put back by the list's write-back.
  w.Children().properties->lstProperties().Clear();

  // The list reaches the window through the host the window registered.
  hvtest::ModalSteps steps({[] {
    // The step runs inside the modal loop, where the list is the active modal widget. The steps
    // must exist before ShowGroupsList is called, since that call blocks until Ok is clicked.
    auto* list = qobject_cast<varizove::frmGroupsList*>(QApplication::activeModalWidget());
    ASSERT_TRUE(list);
    list->cmdOk->click();
  }});
  EXPECT_EQ(varizove::ShowGroupsList(1, &w), QDialog::Accepted);
  // The keys join the configuration's number and the group's: GRP_1#2 is group 2 of configuration
  // 1.
  for (const char* key : {"GRP_1#1", "GRP_1#2"})
    EXPECT_TRUE(tree.Valid(w.Panes()->FindNode(key))) << key;
  EXPECT_EQ(Row("COUNT").toString(), "2");
}

TEST_F(DialogHosts, TheLuminaireButtonOpensTheChooserOverTheWindowAndItsChoiceReachesTheGroup) {
  const auto configuration = w.CurrentProject()->Configurations()->Add().value();
  const auto group = configuration->GroupsLuminaires()->Add().value();
  ASSERT_TRUE(group->Type(hv::hvSingleGroup).ok());
  w.FillDesignHierarchy(w.CurrentProject(), false, false);
  // The group's node is selected first, so that the button pressed in the property pane applies to
  // this group.
  w.Hosts().SelectNode(false, QStringLiteral("GRP_1#1"));
  ASSERT_TRUE(w.IsNodeSelected("GRP_1#1"));

  // The chosen luminaire's photometric file, where the catalogue's MAT tables are.
  const hvtest::FormatFolder files(hv::hvMATFormat, {"LX-12.mat"});
  hvtest::ScriptedModalRun run;
  QWidget* owner = nullptr;
  run.Answer("frmMatrixSelection", {[&owner](QDialog& d) {
               // The parent is noted while the chooser is open, for the check after it has closed.
               owner = d.parentWidget();
               auto& chooser = static_cast<mdlGlobal::frmMatrixSelection&>(d);
               hv::selection::hvFixture record;
               record.ID = 12;
               record.Number = "LX-12";
               record.Fmt = 1;
               record.Flux = 9000;
               // The record is put straight into the chooser's own list, so no search has to run
               // before Select is clicked.
               chooser.hvMatrix().Fixtures().Add(record);
               chooser.cmdSelect().click();
             }});
  QString key = QStringLiteral("MATRIX");
  // The signal stands in for a press on the button of the MATRIX row; the chooser has opened and
  // closed when it returns.
  emit w.Children().properties->lstProperties().ButtonClick(0, key);
  EXPECT_EQ(run.shown, 1);
  // The owner must be the main window itself, not the property pane whose button was pressed.
  EXPECT_EQ(owner, &w);
  const auto fixture = group->Fixture().value();
  // The number and the flux come from the record added in the answer, so the choice has travelled
  // from the chooser into the project's group; the ID row then shows the pane was refreshed too.
  EXPECT_EQ(fixture->ID(), 12);
  EXPECT_FLOAT_EQ(fixture->Flux(), 9000.0f);
  EXPECT_EQ(Row("ID").toInt(), 12);
}

}  // namespace
