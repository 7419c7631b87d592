// The New/Open dialog: the project-type lists and sub-tabs, the choices it
// hands back, the Recent grid read from a settings file over real files in a
// scratch folder, and pictures of its three tabs.
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/widgets/small_controls.h"
#include "platform/widgets/spread_grid.h"
#include "support/qt_print.h"
#include "support/temp_folder.h"
#include "text_libraries.h"
#include "varizove/dialogs/frm_open.h"
#include "open_dialog_fixture.h"
#include "varizove/services/app_state.h"
#include "tests/support/picture_check.h"

namespace {

using namespace mdlGlobal;
using opentest::RecentFixture;
using opentest::Touch;

// The order of the entries is kept, so a comparison checks the sequence of the list as well as its
// contents.
QStringList Keys(const std::vector<ProjectTypeEntry>& entries) {
  QStringList keys;
  for (const ProjectTypeEntry& entry : entries) keys << entry.key;
  return keys;
}

// The first argument picks the local list and the second adds the drafts. Each draft stands
// directly before its 2004 type, so SFCEN comes before SFCEN2004 and the list grows from seven
// entries to nine.
TEST(OpenDialogModel, ProjectTypeListsFollowShowDraft) {
  EXPECT_EQ(Keys(ProjectTypes(false, false)),
            QStringList({"SFCIE30_2", "SFCEN2004", "SFCIE140", "CIE30_2", "CEN2004", "CIE140", "SUPER"}));
  const std::vector<ProjectTypeEntry> drafts = ProjectTypes(false, true);
  EXPECT_EQ(Keys(drafts), QStringList({"SFCIE30_2", "SFCEN", "SFCEN2004", "SFCIE140", "CIE30_2", "CEN", "CEN2004",
                                       "CIE140", "SUPER"}));
  // The draft types carry the texts of the 2004 types with " (Draft)" behind.
  EXPECT_EQ(drafts[1].text, QStringLiteral("Vizaveri Dirazi C.E.N. (Draft)"));
  EXPECT_EQ(drafts[2].text, QStringLiteral("Vizaveri Dirazi C.E.N."));
  EXPECT_EQ(drafts[5].text, QStringLiteral("Zizur Ezazi C.E.N. (Draft)"));
  EXPECT_EQ(drafts[6].text, QStringLiteral("Zizur Ezazi C.E.N."));
  const QStringList local({"SFBS2", "SFBS3", "SFBS10", "BS2", "BS3", "BS10", "SUPER"});
  EXPECT_EQ(Keys(ProjectTypes(true, false)), local);
  EXPECT_EQ(Keys(ProjectTypes(true, true)), local);  // no draft among the local types
}

// The wish to start on the local sub-tab counts where that sub-tab is shown: false with true gives
// neither shown nor selected.
TEST(OpenDialogModel, LocalSubTabOnlyWithShowLocal) {
  struct Case {
    bool showLocal, localByDefault, shown, selected;
  };
  for (const Case c : {Case{false, true, false, false}, Case{false, false, false, false},
                       Case{true, false, true, false}, Case{true, true, true, true}}) {
    const NewSubTabs tabs = SubTabsFor(c.showLocal, c.localByDefault);
    EXPECT_EQ(tabs.localShown, c.shown) << c.showLocal << c.localByDefault;
    EXPECT_EQ(tabs.localSelected, c.selected) << c.showLocal << c.localByDefault;
  }
}

// A separator goes in between where the folder does not end in one: "/projects" gains it, while
// "/projects/" and the root "/" are joined as they are.
TEST(OpenDialogModel, FileNamesJoinTheShownFolderOnce) {
  struct Case {
    const char* folder;
    const char* name;
    const char* joined;
  };
  for (const Case c : {Case{"/projects", "name.lpf", "/projects/name.lpf"},
                       Case{"/projects/", "name.lpf", "/projects/name.lpf"}, Case{"/", "name.lpf", "/name.lpf"}}) {
    // A new choice for each case, so the type, the name and the state of Open come from this one
    // click.
    OpenChoice choice;
    choice.FileClicked(QString::fromLatin1(c.folder), QString::fromLatin1(c.name));
    EXPECT_EQ(choice.TypeOfProject, kOpenExisting);
    EXPECT_EQ(choice.Filename, QString::fromLatin1(c.joined)) << c.folder;
    EXPECT_TRUE(choice.OpenEnabled());
  }
  // Typed names: a bare name lies in the folder shown, an absolute path stays.
  OpenChoice choice;
  choice.NameTyped(QStringLiteral("/projects/"), QStringLiteral("a.lpf"));
  EXPECT_EQ(choice.Filename, QStringLiteral("/projects/a.lpf"));
  EXPECT_TRUE(choice.OpenEnabled());
  // The same choice is typed over: the new name replaces the earlier one and is not joined to the
  // folder, because it is absolute.
  choice.NameTyped(QStringLiteral("/projects/"), QStringLiteral("/home/u/b.lpf"));
  EXPECT_EQ(choice.Filename, QStringLiteral("/home/u/b.lpf"));
  EXPECT_EQ(choice.TypeOfProject, kOpenExisting);
  // The choice still holds a usable name before the first blank, so it is the blank that turns
  // Open off. Spaces and tabs count as empty.
  for (const char* blank : {"", "   ", "\t "}) {
    choice.NameTyped(QStringLiteral("/projects/"), QString::fromLatin1(blank));
    EXPECT_FALSE(choice.OpenEnabled()) << '"' << blank << '"';
  }
}

TEST(OpenDialogModel, HeadingClicksShareOneOrder) {
  // Click is not told which heading was clicked. It flips one shared direction and returns true
  // for ascending, so a first click on another column can start descending.
  HeadingSort sort;
  EXPECT_TRUE(sort.Click());   // File: ascending first
  EXPECT_FALSE(sort.Click());  // File again: descending
  EXPECT_TRUE(sort.Click());   // Date: flips again
}

TEST(OpenDialogModel, RecentRowsShowFoundMissingAndBlankEntries) {
  // An entry that begins with "@" comes back below as a path in the fixture's scratch folder; the
  // empty string is stored as a blank entry.
  RecentFixture fixture({"@a.lpf", "", "@gone.lpf"});
  // Of the two named files this one alone is created, which is what makes gone.lpf the missing
  // one.
  Touch(fixture.Folder() + "a.lpf", QDate(2019, 1, 2));
  const QStringList entries = RecentEntries(fixture.Settings());
  // The blank entry is kept when the settings are read. RecentRows then moves it behind the
  // others, so the second entry stored becomes the third row.
  ASSERT_EQ(entries.size(), 3);
  const std::vector<RecentRow> rows = RecentRows(entries);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].file, QStringLiteral("a.lpf"));
  EXPECT_EQ(rows[0].folder, fixture.Folder());
  // Day first, then month: 2 January 2019 gives 02/01/2019.
  EXPECT_EQ(rows[0].date, QStringLiteral("02/01/2019"));
  EXPECT_EQ(rows[1].file, QStringLiteral("gone.lpf"));
  EXPECT_EQ(rows[1].folder, QStringLiteral("Not found"));
  EXPECT_EQ(rows[1].date, QStringLiteral("******"));
  EXPECT_EQ(rows[1].path, fixture.Folder() + "gone.lpf");
  EXPECT_TRUE(rows[2].path.isEmpty());  // the empty value's row, at the end

  OpenChoice choice;
  // An empty path is refused with false and leaves Open disabled, so a click on the blank row
  // chooses nothing.
  EXPECT_FALSE(choice.RecentChosen(rows[2].path));
  EXPECT_FALSE(choice.OpenEnabled());
  ASSERT_TRUE(choice.RecentChosen(rows[1].path));  // a missing file hands back its own path
  EXPECT_EQ(choice.Filename, fixture.Folder() + "gone.lpf");
  ASSERT_TRUE(choice.RecentChosen(rows[0].path));
  EXPECT_EQ(choice.TypeOfProject, kOpenRecent);
  EXPECT_EQ(choice.Filename, fixture.Folder() + "a.lpf");
}

// --- the window --------------------------------------------------------------

using OpenDialog = WithTextLibraries;

using hvtest::SavePicture;

// Sends a press without a release straight to the given widget, so these tests do not need an
// active window. Press, further down, goes to the widget with the focus instead.
void Key(QWidget& widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &press);
}

// Collects the texts the user sees, in row order, so the checks on it also cover sorting.
QStringList ListKeys(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

TEST_F(OpenDialog, SubTabsFollowShowLocalWhenShown) {
  RecentFixture fixture({});
  struct Case {
    bool showLocal, localByDefault;
    bool localShown;
    const char* selected;
  };
  for (const Case c : {Case{false, true, false, "INTERNATIONAL"}, Case{true, false, true, "INTERNATIONAL"},
                       Case{true, true, true, "LOCAL"}}) {
    // The context holds, in order, the draft switch, the local switch, the local default and the
    // settings that the Recent grid is read from.
    frmOpen dialog({false, c.showLocal, c.localByDefault, &fixture.Settings()});
    dialog.show();
    EXPECT_EQ(*dialog.tabNew().TabShown(QStringLiteral("LOCAL")), c.localShown);
    EXPECT_EQ(dialog.tabNew().SelectedKey(), QString::fromLatin1(c.selected));
    // The outer tabs start on NEW in each case; the local default moves the inner sub-tab alone.
    EXPECT_EQ(dialog.tabOpen().SelectedKey(), QStringLiteral("NEW"));
  }
}

TEST_F(OpenDialog, NewProjectChoices) {
  RecentFixture fixture({});
  frmOpen dialog({true, true, true, &fixture.Settings()});
  dialog.resize(500, 420);
  dialog.show();
  // Shown, the first local type is highlighted and Enter would open it.
  EXPECT_TRUE(dialog.cmdOpen().isEnabled());
  // The local default is on, so the list in front is the local one and its first key, SFBS2, is
  // the choice without a click.
  EXPECT_EQ(dialog.Filename(), QStringLiteral("SFBS2"));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New project"));
  EXPECT_EQ(dialog.lblBanner().text(), BrandText(51));
  EXPECT_FALSE(dialog.lblBanner().text().isEmpty());
  // Drafts are on in this context: the seven International types and two drafts make nine, with
  // the second draft at index 5.
  ASSERT_EQ(dialog.lstNewIntl().count(), 9);
  EXPECT_EQ(dialog.lstNewIntl().item(5)->text(), QStringLiteral("Zizur Ezazi C.E.N. (Draft)"));

  // SUPER stands in both lists, and either list has to hand back the same key and kind of project.
  // The signal is emitted directly, so no click position is needed.
  for (hv::widgets::IconList* list : {&dialog.lstNewIntl(), &dialog.lstNewLocal()}) {
    emit list->keyClicked(QStringLiteral("SUPER"));
    EXPECT_EQ(dialog.TypeOfProject(), kOpenNew);
    EXPECT_EQ(dialog.Filename(), QStringLiteral("SUPER"));
    EXPECT_TRUE(dialog.cmdOpen().isEnabled());
  }
  SavePicture(dialog, "dialogs_open_new.png");

  // A double click on empty space keeps the dialog and disables Open.
  hv::widgets::IconList& local = dialog.lstNewLocal();
  (void)dialog.tabNew().Select(QStringLiteral("LOCAL"));
  // Two pixels inside the bottom right corner. This is empty only while the icons do not fill the
  // list, so the next line confirms it before the double click is sent.
  const QPoint empty(local.viewport()->width() - 2, local.viewport()->height() - 2);
  ASSERT_FALSE(local.KeyAt(empty));
  emit local.doubleClickedAt(empty);
  EXPECT_TRUE(dialog.isVisible());
  // SUPER was chosen just before, so the double click on nothing has to take back a live choice as
  // well as keep the window open.
  EXPECT_FALSE(dialog.cmdOpen().isEnabled());
  // Enter does nothing while Open is disabled.
  Key(dialog, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());

  // A double click on an item ends with it.
  const QPoint onBs3 = local.visualItemRect(local.item(4)).center();
  // The local keys run SFBS2, SFBS3, SFBS10, BS2, BS3, so index 4 is BS3. If the list changes,
  // this stops the test before it double-clicks another type.
  ASSERT_EQ(local.KeyAt(onBs3), QStringLiteral("BS3"));
  emit local.doubleClickedAt(onBs3);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.TypeOfProject(), kOpenNew);
  EXPECT_EQ(dialog.Filename(), QStringLiteral("BS3"));
}

TEST_F(OpenDialog, ChangingTabDisablesOpenAndCancelGivesNothing) {
  RecentFixture fixture({});
  // Escape and the Cancel button each need their own dialog, since either one ends it.
  for (const bool escape : {false, true}) {
    frmOpen dialog({false, true, true, &fixture.Settings()});
    dialog.show();
    // A type is chosen first, so that Open is enabled and the change of tab has something to take
    // away.
    emit dialog.lstNewIntl().keyClicked(QStringLiteral("CIE140"));
    ASSERT_TRUE(dialog.cmdOpen().isEnabled());
    ASSERT_TRUE(dialog.tabOpen().Select(QStringLiteral("EXISTING")).ok());
    EXPECT_FALSE(dialog.cmdOpen().isEnabled());
    if (escape) Key(dialog, Qt::Key_Escape);
    else dialog.cmdCancel().click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.TypeOfProject(), kOpenNothing);
  }
  // The window manager's close counts as Cancel.
  frmOpen dialog({false, true, true, &fixture.Settings()});
  dialog.show();
  emit dialog.lstNewIntl().keyClicked(QStringLiteral("CIE140"));
  // No tab was changed here, so the choice of CIE140 is still live and closing the window has to
  // clear it.
  dialog.close();
  EXPECT_EQ(dialog.TypeOfProject(), kOpenNothing);
}

TEST_F(OpenDialog, ExistingFilesOfTheStartingFolder) {
  RecentFixture fixture({});
  const QString folder = fixture.Folder();
  // Three names to try the *.lpf filter: Upper.LPF must pass despite its capitals and notes.txt
  // must stay out.
  for (const char* name : {"name.lpf", "Upper.LPF", "notes.txt"}) Touch(folder + name, QDate(2020, 5, 5));
  QDir(folder).mkdir(QStringLiteral("sub"));

  frmOpen dialog({false, true, true, &fixture.Settings()});
  // A folder that does not exist makes Prepare return false, and the same dialog can still be
  // prepared with a good one afterwards.
  EXPECT_FALSE(dialog.Prepare(false, folder + "missing/"));
  ASSERT_TRUE(dialog.Prepare(false, folder));
  EXPECT_EQ(dialog.TypeOfProject(), kOpenNothing);
  dialog.resize(500, 420);
  dialog.show();
  // With false as its first argument, Prepare hides the NEW tab and puts EXISTING in front.
  EXPECT_FALSE(*dialog.tabOpen().TabShown(QStringLiteral("NEW")));
  EXPECT_EQ(dialog.tabOpen().SelectedKey(), QStringLiteral("EXISTING"));
  EXPECT_EQ(dialog.DrivePrev, folder);
  EXPECT_EQ(dialog.cboType().currentText(), QStringLiteral("Files (*.lpf)"));
  // The order ignores case. By character code "U" (85) comes before "n" (110) and Upper.LPF would
  // lead the list.
  EXPECT_EQ(ListKeys(dialog.lstFile()), QStringList({"name.lpf", "Upper.LPF"}));
  EXPECT_EQ(ListKeys(dialog.lstDir()), QStringList({"..", "sub"}));

  // Emitted by hand, the click has to fill the name box and set the choice together.
  emit dialog.lstFile().itemClicked(dialog.lstFile().item(0));
  EXPECT_EQ(dialog.txtFilename().text(), QStringLiteral("name.lpf"));
  EXPECT_EQ(dialog.TypeOfProject(), kOpenExisting);
  EXPECT_EQ(dialog.Filename(), folder + "name.lpf");
  EXPECT_TRUE(dialog.cmdOpen().isEnabled());
  SavePicture(dialog, "dialogs_open_existing.png");

  dialog.txtFilename().setText(QStringLiteral("a.lpf"));
  EXPECT_EQ(dialog.Filename(), folder + "a.lpf");
  dialog.txtFilename().setText(QStringLiteral("  "));
  EXPECT_FALSE(dialog.cmdOpen().isEnabled());

  // Into a folder: the name box empties and Open is disabled.
  dialog.txtFilename().setText(QStringLiteral("a.lpf"));
  // Item 1 is "sub", because ".." takes the first row.
  emit dialog.lstDir().itemActivated(dialog.lstDir().item(1));
  EXPECT_EQ(dialog.Folder(), folder + "sub/");
  EXPECT_TRUE(dialog.txtFilename().text().isEmpty());
  EXPECT_FALSE(dialog.cmdOpen().isEnabled());
  EXPECT_EQ(dialog.lstFile().count(), 0);
  // Item 0 is "..", which leads from sub/ back to the starting folder.
  emit dialog.lstDir().itemActivated(dialog.lstDir().item(0));
  EXPECT_EQ(dialog.Folder(), folder);

  // A place that cannot be read returns the place list to DrivePrev's.
  const int before = dialog.cboDrive().currentIndex();
  dialog.ChoosePlace(folder + "missing/");
  EXPECT_EQ(dialog.cboDrive().currentIndex(), before);
  EXPECT_EQ(dialog.DrivePrev, folder);
  // The failed change of place leaves no choice behind, although the folder shown is still a good
  // one.
  EXPECT_FALSE(dialog.cmdOpen().isEnabled());

  // Row 1 is Upper.LPF. Open is disabled at this point, so the double click has to make the choice
  // itself before it ends the dialog.
  emit dialog.lstFile().itemDoubleClicked(dialog.lstFile().item(1));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.Filename(), folder + "Upper.LPF");
}

// Rows count from 1, as row 0 holds the headings. The model takes the column first and the row
// second.
QStringList Column(const hv::widgets::SpreadModel& model, int col) {
  QStringList texts;
  for (int r = 1; r <= model.MaxRows(); ++r) texts << model.Text(col, r);
  return texts;
}

// Tab from the file name goes through the page in reading order: the name,
// its files, the folders, the place and the type, each reached by the key.
TEST_F(OpenDialog, TabGoesThroughTheExistingPageInReadingOrder) {
  RecentFixture fixture({});
  frmOpen dialog({false, true, true, &fixture.Settings()});
  ASSERT_TRUE(dialog.Prepare(false, fixture.Folder()));
  dialog.show();
  QApplication::processEvents();
  dialog.txtFilename().setFocus(Qt::TabFocusReason);
  // The name box is recorded before the first Tab, so four key presses give the five names
  // compared below.
  QStringList reached{dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString()};
  for (int i = 0; i < 4; ++i) {
    // Fetched anew on each turn, because the Tab before has moved the focus to another widget.
    QWidget* focus = dialog.focusWidget();
    ASSERT_TRUE(focus);
    Key(*focus, Qt::Key_Tab);
    reached << (dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString());
  }
  EXPECT_EQ(reached, QStringList({"txtFilename", "lstFile", "lstDir", "cboDrive", "cboType"}));
}

TEST_F(OpenDialog, RecentGridSortsAndChooses) {
  // Stored neither by name nor by date, with a blank in the middle, so that the unsorted grid
  // differs from each sorted one checked below.
  RecentFixture fixture({"@b.lpf", "@a.lpf", "", "@gone.lpf", "@c.lpf"});
  const QString folder = fixture.Folder();
  Touch(folder + "a.lpf", QDate(2020, 12, 1));
  Touch(folder + "b.lpf", QDate(2019, 1, 2));
  Touch(folder + "c.lpf", QDate(2019, 1, 3));

  frmOpen dialog({false, true, true, &fixture.Settings()});
  dialog.resize(500, 420);
  dialog.show();
  hv::widgets::SpreadModel& grid = dialog.lstRecents().Model();
  ASSERT_EQ(grid.MaxRows(), 5);
  // Stored order, except that the blank entry, third in the settings, already stands last.
  EXPECT_EQ(Column(grid, 1), QStringList({"b.lpf", "a.lpf", "gone.lpf", "c.lpf", ""}));
  EXPECT_EQ(Column(grid, 2), QStringList({folder, folder, "Not found", folder, ""}));
  EXPECT_EQ(Column(grid, 3), QStringList({"02/01/2019", "01/12/2020", "******", "03/01/2019", ""}));

  // By date: the days in order, the missing file after them, the blank row last.
  grid.UserClick(3, 0);
  // The dates are compared as days, not as text: 01/12/2020 would come before 02/01/2019 as text,
  // yet a.lpf follows both files of 2019.
  EXPECT_EQ(Column(grid, 1), QStringList({"b.lpf", "c.lpf", "a.lpf", "gone.lpf", ""}));
  grid.UserClick(3, 0);
  // Descending turns the filled rows round, which brings the missing file to the top, but the
  // blank row stays at the bottom.
  EXPECT_EQ(Column(grid, 1), QStringList({"gone.lpf", "a.lpf", "c.lpf", "b.lpf", ""}));
  grid.UserClick(1, 0);  // another heading flips again: ascending
  EXPECT_EQ(Column(grid, 1), QStringList({"a.lpf", "b.lpf", "c.lpf", "gone.lpf", ""}));

  ASSERT_TRUE(dialog.tabOpen().Select(QStringLiteral("RECENT")).ok());
  grid.UserClick(2, 5);  // the blank row
  EXPECT_FALSE(dialog.cmdOpen().isEnabled());
  // After the last sort the rows are a, b, c, gone and blank, so row 2 is b.lpf. A choice must
  // follow the sorted rows, not the stored order.
  grid.UserClick(2, 2);
  EXPECT_TRUE(dialog.cmdOpen().isEnabled());
  EXPECT_EQ(dialog.TypeOfProject(), kOpenRecent);
  EXPECT_EQ(dialog.Filename(), folder + "b.lpf");
  // The highlight, white on dark blue, sits in the file name's column even though the click landed
  // in column 2, whose cell stays white.
  EXPECT_EQ(grid.Cell(1, 2).back, hv::widgets::Rgb(0, 0, 128));
  EXPECT_EQ(grid.Cell(1, 2).fore, hv::widgets::Rgb(255, 255, 255));
  EXPECT_EQ(grid.Cell(2, 2).back, hv::widgets::Rgb(255, 255, 255));
  SavePicture(dialog, "dialogs_open_recent.png");

  // Another tab and back: the highlight goes, and Open waits for a new choice.
  ASSERT_TRUE(dialog.tabOpen().Select(QStringLiteral("NEW")).ok());
  ASSERT_TRUE(dialog.tabOpen().Select(QStringLiteral("RECENT")).ok());
  EXPECT_EQ(grid.Cell(1, 2).back, hv::widgets::Rgb(255, 255, 255));
  EXPECT_FALSE(dialog.cmdOpen().isEnabled());

  grid.UserDoubleClick(1, 5);  // blank: nothing
  EXPECT_TRUE(dialog.isVisible());
  // Row 4 is gone.lpf in the current order. A missing file can still be chosen; the caller gets
  // the path and has to deal with its absence.
  grid.UserDoubleClick(1, 4);  // the missing file hands back its stored path
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.Filename(), folder + "gone.lpf");
}

TEST_F(OpenDialog, TwentyRecentsGiveTwentyRows) {
  QStringList entries;
  // Gives p1.lpf to p20.lpf, so a text found in a row also tells which entry it came from.
  for (int n = 1; n <= 20; ++n) entries << QStringLiteral("@p%1.lpf").arg(n);
  RecentFixture fixture(entries);
  frmOpen dialog({false, true, true, &fixture.Settings()});
  EXPECT_EQ(dialog.lstRecents().Model().MaxRows(), 20);
  // Row 20 holding p20.lpf shows that the last entry is not dropped and that the stored order is
  // kept.
  EXPECT_EQ(dialog.lstRecents().Model().Text(1, 20), QStringLiteral("p20.lpf"));
}


namespace keys {

// A key as the person presses it: to the widget that has the focus.
void Press(frmOpen& dialog, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The application's focus widget is null while no window is active, so Show has to come before
  // Press.
  QWidget* focus = QApplication::focusWidget();
  // A failed ASSERT returns from this helper only. The calling test goes on, and its next checks
  // fail as well.
  ASSERT_TRUE(focus && focus->window() == &dialog) << "the dialog has not the focus";
  // keyClick sends both press and release, as a real key does, and the events are then processed
  // so that the caller sees the result.
  QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
  QApplication::processEvents();
}

void Show(frmOpen& dialog) {
  dialog.resize(500, 420);
  dialog.show();
  dialog.activateWindow();
  // Activation comes from the window system some time after the request. Without the wait the
  // first key could find no widget with the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// What the arrow keys highlight is the choice, and Enter opens it, on each
// of the three tabs.
TEST_F(OpenDialog, TheArrowKeysChooseAndEnterOpens) {
  RecentFixture fixture({"@b.lpf", "@a.lpf"});
  const QString folder = fixture.Folder();
  for (const char* name : {"a.lpf", "b.lpf"}) Touch(folder + name, QDate(2021, 3, 4));

  {  // New: the International list without drafts starts with SFCIE30_2,
     // SFCEN2004 and ends with SUPER; it has the keys on its first type.
    frmOpen dialog({false, false, false, &fixture.Settings()});
    Show(dialog);
    ASSERT_EQ(QApplication::focusWidget(), &dialog.lstNewIntl());
    EXPECT_EQ(dialog.TypeOfProject(), kOpenNew);
    EXPECT_EQ(dialog.Filename(), QStringLiteral("SFCIE30_2"));
    EXPECT_TRUE(dialog.cmdOpen().isEnabled());
    // One step along the icons moves the choice with the highlight; no click or Enter is needed to
    // set it.
    Press(dialog, Qt::Key_Right);
    EXPECT_EQ(dialog.Filename(), QStringLiteral("SFCEN2004"));
    Press(dialog, Qt::Key_End);
    EXPECT_EQ(dialog.Filename(), QStringLiteral("SUPER"));
    Press(dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible()) << "Enter did not open the highlighted type";
    // The key press must end the dialog as accepted; being hidden alone would also fit a cancel.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.TypeOfProject(), kOpenNew);
    EXPECT_EQ(dialog.Filename(), QStringLiteral("SUPER"));
  }
  {  // Existing: the files of the starting folder.
    frmOpen dialog({false, true, true, &fixture.Settings()});
    ASSERT_TRUE(dialog.Prepare(false, folder));
    Show(dialog);
    ASSERT_EQ(ListKeys(dialog.lstFile()), QStringList({"a.lpf", "b.lpf"}));
    dialog.lstFile().setFocus(Qt::TabFocusReason);
    // The file list has no current row yet, so the first Down lands on a.lpf and the second goes
    // on to b.lpf.
    Press(dialog, Qt::Key_Down);
    EXPECT_EQ(dialog.txtFilename().text(), QStringLiteral("a.lpf"));
    EXPECT_EQ(dialog.TypeOfProject(), kOpenExisting);
    EXPECT_EQ(dialog.Filename(), folder + "a.lpf");
    Press(dialog, Qt::Key_Down);
    EXPECT_EQ(dialog.Filename(), folder + "b.lpf");
    EXPECT_TRUE(dialog.cmdOpen().isEnabled());
    Press(dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Filename(), folder + "b.lpf");
  }
  {  // Recent: the rows in stored order, b first.
    frmOpen dialog({false, true, true, &fixture.Settings()});
    Show(dialog);
    ASSERT_TRUE(dialog.tabOpen().Select(QStringLiteral("RECENT")).ok());
    dialog.lstRecents().setFocus(Qt::TabFocusReason);
    // Unlike the file list, the grid starts with row 1 active. Down therefore goes to row 2,
    // a.lpf, and Up comes back to b.lpf.
    ASSERT_EQ(dialog.lstRecents().Model().ActiveRow(), 1);
    Press(dialog, Qt::Key_Down);
    EXPECT_EQ(dialog.TypeOfProject(), kOpenRecent);
    EXPECT_EQ(dialog.Filename(), folder + "a.lpf");
    EXPECT_EQ(dialog.lstRecents().Model().Cell(1, 2).back, hv::widgets::Rgb(0, 0, 128)) << "the row is not shown chosen";
    Press(dialog, Qt::Key_Up);
    EXPECT_EQ(dialog.Filename(), folder + "b.lpf");
    Press(dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Filename(), folder + "b.lpf");
  }
}

// Opened, the dialog has the keys on the first type of the list shown, with
// or without the local types; moving to the other list leaves nothing chosen
// there, so that Enter never opens a type out of sight.
TEST_F(OpenDialog, TheKeysStartOnTheFirstTypeOfTheListShown) {
  RecentFixture fixture({});
  struct Case {
    OpenContext context;
    const char* list;
    const char* first;
    // Null where there is no second sub-tab to move to. Its being null or not is all that is read,
    // as the tab to select is worked out from the list's name.
    const char* other;
  };
  for (const Case& c : {Case{{false, true, true, nullptr}, "lstNewLocal", "SFBS2", "lstNewIntl"},
                        Case{{false, true, false, nullptr}, "lstNewIntl", "SFCIE30_2", "lstNewLocal"},
                        Case{{true, false, false, nullptr}, "lstNewIntl", "SFCIE30_2", nullptr}}) {
    SCOPED_TRACE(c.list);
    OpenContext context = c.context;
    // The table leaves the settings null, because the fixture that owns them is a local of this
    // test; they are filled in on a copy.
    context.settings = &fixture.Settings();
    frmOpen dialog(context);
    Show(dialog);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->objectName(), QLatin1String(c.list));
    EXPECT_EQ(dialog.TypeOfProject(), kOpenNew);
    EXPECT_EQ(dialog.Filename(), QLatin1String(c.first));
    EXPECT_TRUE(dialog.cmdOpen().isEnabled());
    // The third case has no local types, so its checks end with the starting focus and choice.
    if (!c.other) continue;
    // The other sub-tab shown.
    const bool local = QLatin1String(c.list) == QLatin1String("lstNewLocal");
    // Moves to the sub-tab that is not in front: from the local list to INTERNATIONAL and the
    // other way round.
    ASSERT_TRUE(dialog.tabNew().Select(local ? QStringLiteral("INTERNATIONAL") : QStringLiteral("LOCAL")).ok());
    EXPECT_FALSE(dialog.cmdOpen().isEnabled()) << "a type out of sight stays chosen";
    // Both lists must have no selected key: the one left behind, so that its type is not opened
    // unseen, and the one now shown, where nobody has picked yet.
    EXPECT_FALSE(dialog.lstNewIntl().SelectedKey());
    EXPECT_FALSE(dialog.lstNewLocal().SelectedKey());
  }
}

// A list reached by Tab, with no item current, shows that it has the focus
// (a frame in the selection's colour) and has chosen nothing.
TEST_F(OpenDialog, AListWithTheFocusAndNoCurrentRowShowsTheFocus) {
  RecentFixture fixture({});
  Touch(fixture.Folder() + "a.lpf", QDate(2021, 3, 4));
  frmOpen dialog({false, true, true, &fixture.Settings()});
  ASSERT_TRUE(dialog.Prepare(false, fixture.Folder()));
  Show(dialog);
  QListWidget& files = dialog.lstFile();
  // Taken from the list's own palette, so the check follows whatever colours the running style
  // uses.
  const QColor frame = files.palette().color(QPalette::Highlight);
  // This picture has to be taken before the list gets the focus, as it is the proof that the
  // colour is not there anyway.
  const QImage before = files.grab().toImage();
  EXPECT_FALSE(hvtest::HasColour(before, frame, 8)) << "a frame shows without the focus";
  // The file list is the next stop after the name box, so a single Tab brings it the focus without
  // choosing a row.
  dialog.txtFilename().setFocus(Qt::TabFocusReason);
  Press(dialog, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), &files);
  // With no current row there is no highlighted item, so the highlight colour found below must
  // come from the frame.
  EXPECT_FALSE(files.currentIndex().isValid());
  EXPECT_FALSE(dialog.cmdOpen().isEnabled());
  const QImage focused = files.grab().toImage();
  EXPECT_TRUE(hvtest::HasColour(focused, frame, 8)) << "the list with the focus looks as without it";
  // The frame goes over the file, never instead of it.
  hvtest::PictureNeeds needs;
  needs.rowsOf = {&files};
  SavePicture(dialog, "dialogs_open_focused_file_list.png", needs);
}

}  // namespace keys
}  // namespace
