// The help beside the window that asked for it, on a laptop's screen
// (1366x768, run so by its own ctest entry; on a desktop with a window
// manager, the room its panel leaves), in each language: F1 shows the asking
// window's page beside it whatever help was open before, and the help's
// frame never stands over that window's fields, lists, diagrams or buttons,
// however wide its captions make the window.
#include "end_to_end_fixture.h"
#include "keys.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/widgets/help_window.h"
#include "support/desktop_check.h"
#include "selection/matrix_browser.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/search/frm_solutions_assistant.h"
#include "varizove/services/help.h"

namespace endtoend {
namespace {

std::string Describe(const QWidget& w) {
  const QRect box(w.mapToGlobal(QPoint(0, 0)), w.size());
  return Name(&w) + " (" + std::to_string(box.x()) + "," + std::to_string(box.y()) + " " +
         std::to_string(box.width()) + "x" + std::to_string(box.height()) + ")";
}

// What a person works with in `window`: each shown control that takes the
// focus (fields, lists, diagrams, buttons, tab rows). A scroll area that only
// holds a window's fields is no control of its own.
std::vector<const QWidget*> Controls(const QWidget& window) {
  std::vector<const QWidget*> found;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (w->window() != &window || !w->isVisible() || w->focusPolicy() == Qt::NoFocus || w->size().isEmpty()) continue;
    if (qobject_cast<const QScrollArea*>(w)) continue;
    found.push_back(w);
  }
  return found;
}

// The help open, its frame inside the room the screen leaves, and over none
// of the controls of `window`. On a desktop the frame is the one the window
// manager shows, once it has done what it was asked, inside the room the
// panel leaves.
::testing::AssertionResult BesideAndClear(const QWidget& window) {
  const hv::widgets::HelpWindow* help = mdlGlobal::frmHelp();
  if (!help || !help->isVisible()) return ::testing::AssertionFailure() << "no help shows";
  QRect helpBox = help->frameGeometry();
  std::optional<QRect> room = QGuiApplication::primaryScreen()->geometry();
  if (hvtest::desktop::Managed()) {
    if (!hvtest::desktop::SettledFrame(window)) return ::testing::AssertionFailure() << "the window never settled";
    const std::optional<QRect> frame = hvtest::desktop::SettledFrame(*help);
    if (!frame) return ::testing::AssertionFailure() << "the help never showed framed";
    helpBox = *frame;
    room = hvtest::desktop::WorkArea();
  }
  if (!room || !room->contains(helpBox))
    return ::testing::AssertionFailure() << "the help's frame " << hvtest::desktop::Describe(helpBox)
                                         << " reaches past the room left to windows";
  std::string covered;
  for (const QWidget* w : Controls(window))
    if (helpBox.intersects(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()))) covered += Describe(*w) + " | ";
  if (!covered.empty())
    return ::testing::AssertionFailure() << "the help " << hvtest::desktop::Describe(helpBox) << " covers " << covered;
  if (help->width() < 200) return ::testing::AssertionFailure() << "the help is too narrow to read: " << Describe(*help);
  return ::testing::AssertionSuccess();
}

// On a desktop, the window as the person sees it before acting in it: the
// window manager has framed it where the program put it.
::testing::AssertionResult Framed(const QWidget& window) {
  if (hvtest::desktop::Managed() && !hvtest::desktop::SettledFrame(window))
    return ::testing::AssertionFailure() << "the window never showed framed";
  return ::testing::AssertionSuccess();
}

// F1 where the keys are in the window that waits; the help's page then.
QString PressF1(QDialog& d) {
  if (hvtest::desktop::Managed()) {
    EXPECT_TRUE(hvtest::desktop::Activate(d));
  } else {
    d.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
  }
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

class HelpRoom : public EndToEndDriver, public ::testing::WithParamInterface<const char*> {
 protected:
  HelpRoom() : EndToEndDriver(true) { mdlGlobal::WriteLanguageSettings(settings_, GetParam(), GetParam(), "Orvik"); }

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

TEST_P(HelpRoom, TheScreenIsALaptops) {
  // The other tests of this suite are only worth their name on this desktop.
  EXPECT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1366, 768));
  if (hvtest::desktop::Managed()) {
    EXPECT_EQ(hvtest::desktop::WorkArea(), QRect(0, 0, 1366, 742));
  }
}

// The wide windows: the group dialog with a luminaire (orientation, MF block,
// diagram), the search assistant on its first tab (the height range and the
// luminaires selected) and on its Luminaires tab (MF and diagram), the
// photometry chooser with a luminaire (MF, description, diagram).
TEST_P(HelpRoom, TheHelpLeavesEveryControlOfTheAskingWindowInSight) {
  Start({WriteFreeProject(ProjectFile("park.lpf"))});
  ASSERT_TRUE(W().CurrentProject());
  int asked = 0;
  modal_.Answer(QStringLiteral("frmGroupProperties"), {[&](QDialog& d) {
                  ASSERT_TRUE(Framed(d));
                  auto& group = static_cast<varizove::FrmGroupProperties&>(d);
                  group.Model().ClickType(hv::hvSingleGroup);
                  ShowLuminaire(*group.hvMatrix);
                  EXPECT_FALSE(PressF1(d).isEmpty());
                  EXPECT_TRUE(BesideAndClear(d)) << "the group dialog";
                  hvtest::SavePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                      QStringLiteral("help_room_group_dialog_%1.png").arg(GetParam()));
                  ++asked;
                  d.reject();
                }});
  Click("ID_AddGroup2");
  ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([] { return !QApplication::activeModalWidget(); }));

  modal_.Answer(QStringLiteral("frmMatrixSelection"), {[&](QDialog& d) {
                  ASSERT_TRUE(Framed(d));
                  auto& chooser = static_cast<mdlGlobal::frmMatrixSelection&>(d);
                  chooser.Activate();
                  ShowLuminaire(chooser.hvMatrix());
                  EXPECT_FALSE(PressF1(d).isEmpty());
                  EXPECT_TRUE(BesideAndClear(d)) << "the photometry chooser";
                  hvtest::SavePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                      QStringLiteral("help_room_photometry_chooser_%1.png").arg(GetParam()));
                  ++asked;
                  d.reject();
                }});
  (void)mdlGlobal::ChooseMatrix(W().Hosts().MatrixContext(), {}, &W());

  presenter_.AnswerMessage(hv::widgets::MessageAnswer::No);
  AnswerNew(QStringLiteral("SFCEN2004"));
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                  d.show();
                  ASSERT_TRUE(Framed(d));
                  EXPECT_FALSE(PressF1(d).isEmpty());
                  EXPECT_TRUE(BesideAndClear(d)) << "the search assistant's first tab";
                  hvtest::SavePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                      QStringLiteral("help_room_search_assistant_%1.png").arg(GetParam()));
                  auto& f = static_cast<varizove::frmSolutionsAssistant&>(d);
                  d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"))->setCurrentIndex(1);
                  f.TabChanged(QStringLiteral("FIXTURES"));
                  auto* browser = d.findChild<hv::selection::hvMatrixBrowser*>(QStringLiteral("hvMatrix"));
                  ASSERT_TRUE(browser);
                  ShowLuminaire(*browser);
                  EXPECT_FALSE(PressF1(d).isEmpty());
                  EXPECT_TRUE(BesideAndClear(d)) << "the search assistant's Luminaires tab";
                  hvtest::SavePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                      QStringLiteral("help_room_search_luminaires_%1.png").arg(GetParam()));
                  ++asked;
                  d.reject();
                }});
  Click("ID_NewProject");
  ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([] { return !QApplication::activeModalWidget(); }));
  EXPECT_EQ(asked, 3);
}

// A help left open from one window: F1 in the next window shows that
// window's page beside it, in front, taking the mouse while the window
// waits; the help open from the main window, or from a dialog since closed.
TEST_P(HelpRoom, F1ShowsItsPageBesideTheAskingWindowWhateverHelpWasOpen) {
  Start({WriteFreeProject(ProjectFile("park.lpf"))});
  ASSERT_TRUE(W().CurrentProject());
  // The help read in the window of `tool`, left open as that window closes.
  const auto readIn = [&](const char* tool, const char* form) {
    modal_.Answer(QString::fromLatin1(form), {[](QDialog& d) {
                    EXPECT_FALSE(PressF1(d).isEmpty());
                    d.reject();
                  }});
    Click(tool);
    ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([] { return !QApplication::activeModalWidget(); }));
  };
  const auto fromMain = [] { ASSERT_TRUE(mdlGlobal::ShowHelpContents()); };
  // F1 in the window of `tool` with the help `before` left open.
  const auto ask = [&](const char* tool, const char* form, const std::function<void()>& before) {
    SCOPED_TRACE(std::string(form) + (tool ? std::string(" by ") + tool : std::string()));
    before();
    hv::widgets::HelpWindow* help = mdlGlobal::frmHelp();
    ASSERT_TRUE(help && help->isVisible()) << "no help open before";
    const QString earlier = help->CurrentPage();
    bool asked = false;
    modal_.Answer(QString::fromLatin1(form), {[&](QDialog& d) {
                    asked = true;
                    d.show();
                    const QString page = PressF1(d);
                    EXPECT_FALSE(page.isEmpty());
                    EXPECT_NE(page, earlier) << "the help still shows the page it showed";
                    EXPECT_EQ(help->windowHandle()->transientParent(), d.windowHandle());
                    EXPECT_TRUE(BesideAndClear(d));
                    EXPECT_TRUE(TakesTheMouse(*help));
                    EXPECT_TRUE(d.isVisible());
                    d.reject();
                  }});
    Click(tool);
    ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([] { return !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(asked);
  };
  ask("ID_Layers", "frmLayers", fromMain);
  ask("ID_Layers", "frmLayers", [&] { readIn("ID_AddMask2", "frmMaskProperties"); });
  // A standard road's assistant, as a new road opens it.
  presenter_.AnswerMessage(hv::widgets::MessageAnswer::No);
  AnswerNew(QStringLiteral("CEN2004"));
  ask("ID_NewProject", "frmStandardAssistant", fromMain);
  ASSERT_TRUE(W().CurrentProject() && W().CurrentProject()->IsAStandard());
  ask("ID_AssistantStandard2", "frmStandardAssistant", [&] { readIn("ID_Layers", "frmLayers"); });
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpRoom, ::testing::Values("UK", "DE", "HU", "Fr"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace endtoend
