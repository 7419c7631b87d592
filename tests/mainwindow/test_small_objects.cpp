// The progress window, the dialogs' identifier object and the report view record.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "main_window_fixture.h"
#include "support/qt_print.h"
#include "varizove/mainwindow/frm_status.h"
#include "varizove/mainwindow/program_presenter.h"
#include "varizove/mainwindow/window_life_cycle_host.h"
#include "varizove/services/state_machine.h"

namespace {

using hvtest::MainWindowTest;

// Exercises small objects one at a time: the progress window, a holder of three numbers that
// signals its changes, a record filled in one call, and the transfer of a file request into a
// dialog object. The first test loads a main window and follows a click on Cancel into the flag of
// the window's search host. The other tests build their object directly and read its state back
// after the calls.
TEST_F(MainWindowTest, ProgressWindowGeometryCaptionAndCancel) {
  varizove::vedEdiradur& w = LoadWindow();
  w.show();
  std::unique_ptr<varizove::frmStatus> status(w.NewStatusWindow());
  EXPECT_EQ(status->size(), QSize(308, 88));
  EXPECT_EQ(status->lblTime->geometry(), QRect(16, 30, 278, 19));
  EXPECT_EQ(status->prbStatus->parentWidget()->geometry(), QRect(5, 6, 299, 16));
  EXPECT_EQ(status->cmdCancel->geometry(), QRect(119, 56, 70, 22));
  EXPECT_EQ(status->cmdCancel->text(), "Cancel");
  const Qt::WindowFlags flags = status->windowFlags();
  // The mask test is false only when all three buttons are absent; any one of them left in the
  // flags fails it.
  EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // Centred over the main window.
  EXPECT_LE(std::abs(status->frameGeometry().center().x() - w.frameGeometry().center().x()), 1);

  // Cancel asks the running search to stop, through the flag the search reads.
  bool& abort = w.ProjectLife()->SearchHost().AbortCalculation();
  // The variable is a reference to the host's own flag, so it shows the effect of the click below
  // without being fetched again.
  EXPECT_FALSE(abort);
  QTest::mouseClick(status->cmdCancel, Qt::LeftButton);
  EXPECT_TRUE(abort);
  // Nothing checks the text and the value set here; they fill the window for the saved picture.
  status->lblTime->setText("Remaining time : 00:01:40");
  status->prbStatus->setValue(40);
  status->show();
  hvtest::SavePicture(*status, "mainwindow_progress.png");
}

TEST(ProgressWindow, KeepsItsDesignCaptionWithoutTexts) {
  bool cancelled = false;
  varizove::frmStatus status(nullptr, [&] { cancelled = true; });
  EXPECT_EQ(status.cmdCancel->text(), "Cancel");  // the design caption
  // The callback must have run by the time click() returns, since no event loop turns before the
  // check.
  status.cmdCancel->click();
  EXPECT_TRUE(cancelled);
}

TEST(StateMachine, StartsAtMinusOneAndSetValueAlwaysRaisesChanged) {
  varizove::StateMachine id;
  EXPECT_EQ(id.First(), -1);
  EXPECT_EQ(id.Second(), -1);
  EXPECT_EQ(id.Thirth(), -1);
  int seen = 0;
  std::array<int, 3> read{};
  QObject::connect(&id, &varizove::StateMachine::Changed, [&] {
    ++seen;
    read = {id.First(), id.Second(), id.Thirth()};  // the values are stored before the event
  });
  id.SetValue(3, 5, -1);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(read, (std::array<int, 3>{3, 5, -1}));
  // The same three numbers again: the count still goes from 1 to 2, so SetValue must not skip the
  // signal for unchanged values.
  id.SetValue(3, 5, -1);
  EXPECT_EQ(seen, 2);
  // The single setters store without signalling: three writes leave the count at 2.
  id.First(8);
  id.Second(9);
  id.Thirth(10);
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(id.First(), 8);
}

TEST(SettingView, InitializeOverwritesEveryMember) {
  varizove::SettingView view;
  view.Initialize(40, 2, 1, 3, "old", 2, 3, 9, 0, 4);
  // Every argument differs from the first call, so a member left unwritten keeps a stale value and
  // fails, for example Offset 40 instead of 0 or GridEnd 4 instead of -1.
  view.Initialize(0, 5, 6, 7, "Grid 1", 1, -1, 1, -1, -1);
  EXPECT_EQ(view.Offset, 0);
  EXPECT_EQ(view.Grid, 5);
  EXPECT_EQ(view.Cfg, 6);
  EXPECT_EQ(view.Ext, 7);
  EXPECT_EQ(view.Title, "Grid 1");
  EXPECT_EQ(view.Calculation, 1);
  EXPECT_EQ(view.Mode, -1);
  EXPECT_EQ(view.Dec, 1);
  EXPECT_EQ(view.GridStart, -1);
  EXPECT_EQ(view.GridEnd, -1);
}

}  // namespace

namespace {

TEST(ProgramPresenter, FileRequestsSetUpTheWindowsDialog) {
  using namespace hv::commdlg;
  CommDlgExt dialog;
  hv::widgets::FileRequest request;
  request.kind = hv::widgets::FileDialogKind::Save;
  request.title = "Export to PDF File ...";
  request.filter = "PDF file|*.pdf";
  request.filterIndex = 1;
  request.folder = "/tmp/projects";
  request.fileName = "report.pdf";
  request.defaultExtension = "pdf";
  request.overwritePrompt = true;
  varizove::ConfigureFileDialog(dialog, request);
  EXPECT_EQ(dialog.DialogTitle(), "Export to PDF File ...");
  EXPECT_EQ(dialog.Filter(), "PDF file|*.pdf");
  EXPECT_EQ(dialog.FilterIndex(), 1);
  EXPECT_EQ(dialog.InitDir(), "/tmp/projects");
  EXPECT_EQ(dialog.FileName(), "report.pdf");
  EXPECT_EQ(dialog.DefaultExt(), "pdf");
  EXPECT_EQ(dialog.flags(), OFNHideReadOnly | OFNOverwritePrompt);
  EXPECT_TRUE(dialog.CancelError());  // a cancelled dialog answers none

  request.overwritePrompt = false;
  // The kind is still Save, so the two must-exist flags follow this field and not the kind.
  request.mustExist = true;
  varizove::ConfigureFileDialog(dialog, request);
  // An exact comparison on the reused dialog: the flags are replaced, so the overwrite flag of the
  // first call must be gone.
  EXPECT_EQ(dialog.flags(), OFNHideReadOnly | OFNFileMustExist | OFNPathMustExist);
}

}  // namespace
