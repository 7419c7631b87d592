// The help on a laptop's desktop (its ctest entry runs it under a window
// manager, with a panel that leaves 1366x742): the page F1 or a Help button
// asks for in a modal window stands above that window, as the window
// manager stacks them, even where the help was open under the window and
// after a click on the window; a window that made room for the help takes
// its width and its place back when the help closes.
#include "end_to_end_fixture.h"
#include "keys.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/help_window.h"
#include "selection/matrix_browser.h"
#include "support/desktop_check.h"
#include "varizove/dialogs/frm_constraints.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/dialogs/frm_layers.h"
#include "varizove/services/help.h"

namespace endtoend {
namespace {

using hvtest::desktop::Describe;

// F1 where the keys are in the window that waits; the help's page then.
QString PressF1(QDialog& d) {
  EXPECT_TRUE(hvtest::desktop::Activate(d));
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus->window() != &d) focus = d.focusWidget() ? d.focusWidget() : &d;
  QTest::keyClick(focus, Qt::Key_F1);
  QApplication::processEvents();
  const hv::widgets::HelpWindow* help = mdlGlobal::frmHelp();
  return help && help->isVisible() ? help->CurrentPage() : QString();
}

// The help's Close button clicked as the window system delivers a click: a
// window that the modal one blocks, or that stands hidden, never gets it.
::testing::AssertionResult TakesTheMouse(hv::widgets::HelpWindow& help) {
  auto* close = help.findChild<QWidget*>(QStringLiteral("cmdClose"));
  auto* button = close ? close->findChildren<QPushButton*>().value(0) : nullptr;
  if (!button) return ::testing::AssertionFailure() << "the help has no Close button";
  QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, button->mapTo(&help, button->rect().center()));
  QApplication::processEvents();
  if (help.isVisible()) return ::testing::AssertionFailure() << "the help did not take the click";
  return ::testing::AssertionSuccess();
}

// The whole screen as a person sees it: the windows in their frames, the panel.
void SaveScreen(const QString& name) {
  QApplication::processEvents();
  hvtest::SavePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), name);
}

class HelpOnTheDesktop : public EndToEndDriver {
 protected:
  HelpOnTheDesktop() : EndToEndDriver(true) {}

  // A catalogue luminaire made current in `browser`, as its list's click does.
  static void ShowLuminaire(hv::selection::hvMatrixBrowser& browser) {
    browser.FindMatrix(QStringLiteral("iso250"));
    const int row = RowOfMatrix(browser, QStringLiteral("iso250"));
    ASSERT_GE(row, 0);
    browser.SelectRow(row);
    QApplication::processEvents();
    ASSERT_TRUE(browser.Current()) << "no luminaire shows";
  }
};

// The other tests of this file are only worth their name on this desktop.
TEST_F(HelpOnTheDesktop, TheDesktopIsALaptopsWithAWindowManagerAndAPanel) {
  ASSERT_TRUE(hvtest::desktop::Managed()) << "no window manager: run under tests/support/desktop_run.py";
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
  EXPECT_EQ(hvtest::desktop::WorkArea(), QRect(0, 0, 1366, 742));
  // The program sees the panel's strip as the window manager keeps it.
  EXPECT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 742));
}

class HelpOnTheDesktopIn : public HelpOnTheDesktop, public ::testing::WithParamInterface<const char*> {
 protected:
  HelpOnTheDesktopIn() { mdlGlobal::WriteLanguageSettings(settings_, GetParam(), GetParam(), "Orvik"); }
};

// The group dialog with a luminaire is too wide for the help beside it: it
// makes room (folds, steps aside), and once the help is closed it stands as
// wide as it was, where it was, its fields no taller than before; the next F1
// makes room again.
TEST_P(HelpOnTheDesktopIn, TheGroupDialogTakesItsRoomBackWhenTheHelpCloses) {
  Start({WriteFreeProject(ProjectFile("park.lpf"))});
  ASSERT_TRUE(W().CurrentProject());
  bool asked = false;
  modal_.Answer(QStringLiteral("frmGroupProperties"), {[&](QDialog& d) {
                  asked = true;
                  auto& group = static_cast<varizove::FrmGroupProperties&>(d);
                  // The person picks the type in the window the window
                  // manager has framed.
                  ASSERT_TRUE(hvtest::desktop::SettledFrame(d)) << "the dialog never showed framed";
                  group.Model().ClickType(hv::hvSingleGroup);
                  ShowLuminaire(*group.hvMatrix);
                  // The dialog's frame once the window manager shows it where
                  // the program last put it and `ready` holds of it: the
                  // dialog refits to the luminaire shown, and is kept inside
                  // the work area, after the window manager has framed it.
                  std::optional<QRect> frame;
                  const auto frameOnce = [&](const std::function<bool(const QRect&)>& ready) {
                    return hvtest::RealModalDriver::RunUntil(
                        [&] {
                          frame = hvtest::desktop::Settled(d) ? hvtest::desktop::Frame(d) : std::nullopt;
                          return frame && ready(*frame);
                        },
                        30000);
                  };
                  const std::optional<QRect> room = hvtest::desktop::WorkArea();
                  ASSERT_TRUE(room);
                  ASSERT_TRUE(frameOnce([&](const QRect& f) { return f.left() >= room->left(); }))
                      << "the dialog never showed framed inside the work area: "
                      << (frame ? Describe(*frame) : std::string("no frame"));
                  const std::optional<QRect> before = frame;
                  const auto* fields = d.findChild<QScrollArea*>(QStringLiteral("scrFields"));
                  ASSERT_TRUE(fields);
                  // Folded, the fields ask for more height: a row slips below the bar.
                  const int tallBefore = fields->widget()->sizeHint().height();
                  for (int time = 0; time < 2; ++time) {
                    SCOPED_TRACE(time == 0 ? "first help" : "second help");
                    EXPECT_FALSE(PressF1(d).isEmpty());
                    EXPECT_TRUE(frameOnce([&](const QRect& f) { return f.width() < before->width() || f.left() != before->left(); }))
                        << "the dialog made no room: " << (frame ? Describe(*frame) : std::string("no frame"));
                    if (time == 0) SaveScreen(QStringLiteral("help_desktop_group_dialog_%1.png").arg(GetParam()));
                    ASSERT_TRUE(TakesTheMouse(*mdlGlobal::frmHelp()));
                    // Back as it stood, once the window manager has done
                    // what the dialog asked of it as the help closed.
                    EXPECT_TRUE(frameOnce([&](const QRect& f) { return f == *before; }))
                        << "the dialog is not back as it stood " << Describe(*before) << ": "
                        << (frame ? Describe(*frame) : std::string("no frame"));
                    EXPECT_LE(fields->widget()->sizeHint().height(), tallBefore) << "the dialog stays folded";
                  }
                  SaveScreen(QStringLiteral("help_desktop_group_dialog_after_%1.png").arg(GetParam()));
                  d.reject();
                }});
  Click("ID_AddGroup2");
  ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([] { return !QApplication::activeModalWidget(); }));
  EXPECT_TRUE(asked);
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpOnTheDesktopIn, ::testing::Values("UK", "DE", "HU", "Fr"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A modal window opened while the help is open, the help moved where the
// window comes: F1, or the window's Help button, brings the window's page up
// above the window, where the mouse reaches it, and a click on the window
// leaves it there; the window goes on waiting.
TEST_F(HelpOnTheDesktop, HelpAskedInAModalWindowOverTheOpenHelpShowsAboveIt) {
  struct Case {
    const char* tool;
    const char* form;
    bool button;  // the Help button, else F1
  };
  const auto helpButton = [](QDialog& d) -> QPushButton* {
    if (auto* layers = dynamic_cast<varizove::FrmLayers*>(&d)) return layers->cmdHelp;
    if (auto* group = dynamic_cast<varizove::FrmGroupProperties*>(&d)) return group->cmdHelp;
    if (auto* constraints = dynamic_cast<frmConstraintsForm::frmConstraints*>(&d)) return constraints->cmdHelp;
    return nullptr;
  };
  Start({WriteFreeProject(ProjectFile("park.lpf"))});
  ASSERT_TRUE(W().CurrentProject());
  for (const Case& c : {Case{"ID_Layers", "frmLayers", false}, Case{"ID_Layers", "frmLayers", true},
                        Case{"ID_AddGroup2", "frmGroupProperties", false},
                        Case{"ID_AddGroup2", "frmGroupProperties", true},
                        Case{"ID_ConstraintsManager", "frmConstraints", false},
                        Case{"ID_ConstraintsManager", "frmConstraints", true}}) {
    SCOPED_TRACE(std::string(c.form) + (c.button ? " by its Help button" : " by F1"));
    ASSERT_TRUE(mdlGlobal::ShowHelpContents());
    hv::widgets::HelpWindow* help = mdlGlobal::frmHelp();
    ASSERT_TRUE(hvtest::desktop::SettledFrame(*help));
    help->move(QGuiApplication::primaryScreen()->availableGeometry().center() - help->rect().center());
    bool asked = false;
    modal_.Answer(QString::fromLatin1(c.form), {[&](QDialog& d) {
                    asked = true;
                    // The user's click on Help comes after the window has the
                    // keys, and after what its activation set off.
                    ASSERT_TRUE(hvtest::desktop::Activate(d));
                    QApplication::processEvents();
                    if (c.button) {
                      QPushButton* button = helpButton(d);
                      ASSERT_TRUE(button);
                      button->click();
                    } else {
                      (void)PressF1(d);
                    }
                    ASSERT_TRUE(help->isVisible()) << "no help shows";
                    EXPECT_NE(help->CurrentPage(), QStringLiteral("index.html")) << "the help kept the contents";
                    // The window manager takes the raise in its own time.
                    EXPECT_TRUE(hvtest::RealModalDriver::RunUntil(
                        [&] { return static_cast<bool>(hvtest::desktop::Above(*help, d)); }, 10000))
                        << hvtest::desktop::Above(*help, d).message();
                    // Read with the keys in the help, then a click on the
                    // window's title bar, which gives the window the keys
                    // and raises it: the help stays above it.
                    ASSERT_TRUE(hvtest::desktop::Activate(*help));
                    const std::optional<QRect> frame = hvtest::desktop::SettledFrame(d);
                    ASSERT_TRUE(frame);
                    const QRect helpBox = *hvtest::desktop::SettledFrame(*help);
                    QPoint title(frame->left() + 40, frame->top() + (d.geometry().top() - frame->top()) / 2);
                    if (helpBox.contains(title)) title.setX(frame->right() - 80);
                    ASSERT_FALSE(helpBox.contains(title));
                    ASSERT_TRUE(hvtest::desktop::ClickOnScreen(title));
                    ASSERT_TRUE(hvtest::RealModalDriver::RunUntil(
                        [&] { return QGuiApplication::focusWindow() == d.windowHandle(); }))
                        << "the click did not give the window the keys";
                    EXPECT_TRUE(hvtest::RealModalDriver::RunUntil(
                        [&] { return static_cast<bool>(hvtest::desktop::Above(*help, d)); }, 10000))
                        << "after a click on the window's title: " << hvtest::desktop::Above(*help, d).message();
                    if (c.button && QLatin1String(c.form) == QLatin1String("frmConstraints"))
                      SaveScreen(QStringLiteral("help_above_constraints_manager.png"));
                    EXPECT_TRUE(TakesTheMouse(*help));
                    EXPECT_TRUE(d.isVisible());
                    d.reject();
                  }});
    Click(c.tool);
    ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([] { return !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(asked);
  }
}

}  // namespace
}  // namespace endtoend
