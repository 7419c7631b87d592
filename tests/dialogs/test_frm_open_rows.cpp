// Each list of the New/Open dialog shows its rows whatever brings it the
// focus: the project types of both sub-tabs, the files and folders of the
// Existing tab and the recent projects, reached by Tab, by a click and by the
// dialog taking the focus back, with and without a current row.
#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include "open_dialog_fixture.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/spread_grid.h"
#include "tests/support/focus_rows_check.h"
#include "text_libraries.h"
#include "varizove/dialogs/frm_open.h"

namespace {

using mdlGlobal::frmOpen;
using OpenDialogRows = WithTextLibraries;

TEST_F(OpenDialogRows, EveryListShowsItsRowsWhateverBringsTheFocus) {
  opentest::RecentFixture fixture({"@a.lpf", "@b.lpf"});
  const QString folder = fixture.Folder();
  for (const char* name : {"a.lpf", "b.lpf"}) opentest::Touch(folder + name, QDate(2021, 3, 4));
  ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("sub")));
  frmOpen dialog({false, true, true, &fixture.Settings()});
  ASSERT_TRUE(dialog.Prepare(true, folder));
  dialog.resize(500, 420);
  dialog.show();
  struct Case {
    const char* tab;
    const char* subTab;
    QAbstractItemView* view;
    const char* picture;
  };
  const Case cases[] = {
      {"NEW", "INTERNATIONAL", &dialog.lstNewIntl(), "dialogs_open_focused_types"},
      {"NEW", "LOCAL", &dialog.lstNewLocal(), nullptr},
      {"EXISTING", nullptr, &dialog.lstFile(), nullptr},
      {"EXISTING", nullptr, &dialog.lstDir(), "dialogs_open_focused_folders"},
      {"RECENT", nullptr, &dialog.lstRecents(), "dialogs_open_focused_recent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view->objectName().toStdString());
    ASSERT_TRUE(dialog.tabOpen().Select(QString::fromLatin1(c.tab)).ok());
    if (c.subTab) {
      ASSERT_TRUE(dialog.tabNew().Select(QString::fromLatin1(c.subTab)).ok());
    }
    QApplication::processEvents();
    hvtest::ExpectRowsShownWhateverTheFocus(*c.view, c.picture ? QString::fromLatin1(c.picture) : QString());
  }
}

}  // namespace
