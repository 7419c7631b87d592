// Help read while a dialog waits: the help window opened from a modal dialog
// takes the mouse and the keys beside it (the dialog blocks every other
// window), closes with its own button, and stands by the main window again
// once the dialog is gone.
#include "end_to_end_fixture.h"

#include <QAction>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>

#include "layout/program_fixture.h"
#include "support/picture_check.h"
#include "platform/widgets/help_window.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/services/help.h"

namespace endtoend {
namespace {

class HelpBesideDialog : public EndToEndDriver {
 protected:
  HelpBesideDialog() : EndToEndDriver(true) {}
};

// A click at the middle of `widget`, delivered as the window system delivers
// it: a window blocked by a modal one never gets it.
void ClickAsThePersonDoes(QWidget& widget) {
  QWindow* window = widget.window()->windowHandle();
  ASSERT_TRUE(window);
  QTest::mouseClick(window, Qt::LeftButton, {}, widget.mapTo(widget.window(), widget.rect().center()));
}

TEST_F(HelpBesideDialog, ReadAndClosedWhileTheDialogWaits) {
  bool asked = false;
  modal_.Answer(QStringLiteral("frmMaskProperties"), {[&](QDialog& d) {
                  asked = true;
                  // Every window shows the program's picture.
                  EXPECT_EQ(d.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
                  auto& dialog = static_cast<varizove::ObjectDialog&>(d);
                  dialog.cmdHelp->click();
                  hv::widgets::HelpWindow* help = mdlGlobal::frmHelp();
                  ASSERT_TRUE(help && help->isVisible());
                  EXPECT_EQ(help->CurrentPage(), QStringLiteral("25000.html"));
                  // Still a child of the main window (it outlives the dialog),
                  // standing by the dialog.
                  EXPECT_EQ(help->parentWidget(), &W());
                  EXPECT_EQ(help->windowHandle()->transientParent(), d.windowHandle());
                  // Its close button takes the click while the dialog waits.
                  auto* close = help->findChild<QWidget*>(QStringLiteral("cmdClose"));
                  ASSERT_TRUE(close);
                  auto* button = close->findChildren<QPushButton*>().value(0);
                  ASSERT_TRUE(button);
                  ClickAsThePersonDoes(*button);
                  EXPECT_FALSE(help->isVisible()) << "the help window did not take the click";
                  EXPECT_TRUE(d.isVisible());
                  dialog.cmdCancel->click();
                }});
  Start({layoutcheck::WriteFreeProject(ProjectFile("park.lpf"))});
  ASSERT_TRUE(W().CurrentProject());
  // The program's own picture, a blue lamp head over a road, not the toolkit's.
  const QImage icon = QApplication::windowIcon().pixmap(64, 64).toImage();
  ASSERT_FALSE(icon.isNull());
  EXPECT_TRUE(hvtest::HasColour(icon, QColor(0x2b5fa8), 8)) << "the program's icon is not shown";
  W().DispatchTool(QStringLiteral("ID_AddMask2"));
  ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([&] { return asked && !QApplication::activeModalWidget(); }));

  // The dialog gone, the help stands by the main window again.
  ASSERT_TRUE(mdlGlobal::ShowHelpContents());
  QApplication::processEvents();
  EXPECT_EQ(mdlGlobal::frmHelp()->windowHandle()->transientParent(), W().windowHandle());
  mdlGlobal::frmHelp()->close();
}

// The main window's one help key: the page of the view that has the focus,
// nothing while the project tree has it (its pane keeps the key), the
// contents where the focus has no page of its own.
TEST_F(HelpBesideDialog, OneHelpKeyInTheMainWindow) {
  Start({layoutcheck::WriteFreeProject(ProjectFile("park.lpf"))});
  ASSERT_TRUE(W().CurrentProject());
  int keyed = 0;
  for (const QAction* action : W().findChildren<QAction*>())
    keyed += action->shortcuts().contains(QKeySequence(Qt::Key_F1)) ? 1 : 0;
  EXPECT_EQ(keyed, 1) << "actions on F1";
  W().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
  // The page F1 opens with the focus on `widget`; empty when none opens.
  const auto pressF1 = [](QWidget& widget) {
    widget.setFocus();
    QTest::keyClick(&widget, Qt::Key_F1);
    hv::widgets::HelpWindow* help = mdlGlobal::frmHelp();
    const QString page = help && help->isVisible() ? help->CurrentPage() : QString();
    if (help) help->close();
    return page;
  };
  auto* design = W().findChild<QWidget*>(QStringLiteral("vdDesign"));
  auto* tree = W().findChild<QWidget*>(QStringLiteral("lstHierarchy"));
  ASSERT_TRUE(design && tree);
  EXPECT_EQ(pressF1(*design), QStringLiteral("16000.html"));
  EXPECT_EQ(pressF1(*tree), QString());
  EXPECT_EQ(pressF1(W()), QStringLiteral("index.html"));
}

}  // namespace
}  // namespace endtoend
