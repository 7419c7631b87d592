// The New/Open control: what the dialog is shown with and what comes back.
#include <QDir>

#include <filesystem>

#include "support/env_scope.h"
#include "support/temp_folder.h"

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

  ChooseNew(QStringLiteral("SFBS2"));
  open.Path(host.projects);
  open.OpenDlg(nullptr);
  EXPECT_EQ(open.TypeOfProject(), 1);
  EXPECT_EQ(open.Filename(), "SFBS2");
}

// A projects folder that has gone (removed, an unmounted disk, an account
// without a documents folder): the New/Open dialog opens all the same, on
// the documents folder where there is one, else the home folder, and the
// status bar says so; the folder of the settings is kept for next time.
TEST_F(OpenControl, AFolderThatHasGoneOpensTheDialogOnOneThatExists) {
  const hvtest::TempFolder home;
  const hvtest::EnvScope homeScope("HOME", home.Path().c_str());
  const hvtest::EnvScope configScope("XDG_CONFIG_HOME", (home.Path() / ".config").c_str());
  const QString homeFolder = QString::fromStdString(home.Path().string()) + '/';
  const char* const english =
      "The projects folder \"%1\" cannot be read: \"%2\" is used instead for this session (Options change it for "
      "good).";
  struct Case {
    const char* what;
    bool documents;  // the account has a documents folder
    QString shown;
    const char* language;
    const char* says;  // %1 the folder of the settings, %2 the one shown
  };
  const Case cases[] = {
      {"no documents folder", false, homeFolder, "UK", english},
      {"a documents folder", true, homeFolder + "Documents/", "UK", english},
      {"in German", true, homeFolder + "Documents/", "DE",
       "Der Projektordner \u201E%1\u201C kann nicht gelesen werden: \u201E%2\u201C wird f\u00FCr diese Sitzung "
       "stattdessen verwendet (in den Optionen dauerhaft \u00E4nderbar)."},
      {"in Hungarian", true, homeFolder + "Documents/", "HU",
       "A(z) \u201E%1\u201D projektmappa nem olvashat\u00F3: ebben a munkamenetben helyette a(z) \u201E%2\u201D "
       "mappa haszn\u00E1latos (a Be\u00E1ll\u00EDt\u00E1sokban v\u00E9glegesen m\u00F3dos\u00EDthat\u00F3)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(mdlGlobal::CreateUILanguage(c.language, HV_BIN_DIR).ok());
    if (c.documents) std::filesystem::create_directories(home.Path() / "Documents");
    host.projects = File("gone/");
    QString shownFolder;
    modal.Answer(QStringLiteral("frmOpen"), {[&](QDialog& d) {
                   shownFolder = static_cast<mdlGlobal::frmOpen&>(d).Folder();
                   static_cast<mdlGlobal::frmOpen&>(d).cmdCancel().click();
                 }});
    cycle.NewOrOpenProject(true);
    EXPECT_EQ(shownFolder, c.shown);
    EXPECT_EQ(LastMessage().first, QString::fromUtf8(c.says).arg(File("gone/"), c.shown));
    EXPECT_EQ(host.projects, File("gone/"));
  }
  EXPECT_EQ(modal.shown, 4);
  ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
}

}  // namespace
}  // namespace lifecycletest
