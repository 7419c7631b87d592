// The New/Open control: what the dialog is shown with and what comes back.
#include <QDir>

#include "varizove/lifecycle/life_cycle_fixture.h"

namespace lifecycletest {
namespace {

using OpenControl = LifeCycleTest;

TEST_F(OpenControl, WithoutNewTheDialogOpensOnExistingInItsFolder) {
  varizove::OpenProject& open = cycle.hvOpen;
  EXPECT_TRUE(open.NewVisible());
  open.NewVisible(false);
  open.Path(host.projects);
  bool newShown = true;
  QString tab, shownFolder;
  modal.Answer(QStringLiteral("frmOpen"), {[&](QDialog& d) {
                 auto& dialog = static_cast<mdlGlobal::frmOpen&>(d);
                 newShown = dialog.tabOpen().TabShown(QStringLiteral("NEW")).value_or(true);
                 tab = dialog.tabOpen().SelectedKey();
                 shownFolder = dialog.Folder();
                 dialog.cmdCancel().click();
               }});
  open.OpenDlg(nullptr);
  EXPECT_FALSE(newShown);
  EXPECT_EQ(tab, "EXISTING");
  EXPECT_EQ(QDir(shownFolder), QDir(host.projects));
  EXPECT_EQ(open.TypeOfProject(), 0);
}

TEST_F(OpenControl, TheChoiceComesBackAndADialogThatCannotOpenLeavesNone) {
  varizove::OpenProject& open = cycle.hvOpen;
  open.Path(host.projects);
  ChooseFile(File("chosen.lpf"));
  open.OpenDlg(nullptr);
  EXPECT_EQ(open.TypeOfProject(), 2);
  EXPECT_EQ(open.Filename(), File("chosen.lpf"));

  // A folder the dialog cannot list: a beep, no dialog, and no choice.
  open.Path(File("missing/"));
  open.OpenDlg(nullptr);
  EXPECT_EQ(modal.shown, 1);
  EXPECT_EQ(open.TypeOfProject(), 0);
  ASSERT_FALSE(presenter.Requests().empty());
  EXPECT_TRUE(std::holds_alternative<hv::testing::BeepRequest>(presenter.Requests().back()));

  ChooseNew(QStringLiteral("SFBS2"));
  open.Path(host.projects);
  open.OpenDlg(nullptr);
  EXPECT_EQ(open.TypeOfProject(), 1);
  EXPECT_EQ(open.Filename(), "SFBS2");
}

}  // namespace
}  // namespace lifecycletest
