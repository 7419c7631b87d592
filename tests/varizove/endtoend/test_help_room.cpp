// The help beside the window that asked for it, on a laptop's screen
// (1366x768, run so by its own ctest entry; on a desktop with a window
// manager, the room its panel leaves), in each language: F1 shows the asking
// window's page beside it whatever help was open before, and the help's
// frame never stands over that window's fields, lists, diagrams or buttons,
// however wide its captions make the window.
#include "end_to_end_fixture.h"
#include "keys.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDockWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QTest>
#include <QWindow>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "controls/statebutton/state_button.h"
#include "platform/widgets/help_window.h"
#include "platform/widgets/number_field.h"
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

// Where `window` stands as the person sees it: the frame the window manager
// shows round it once it has done what it was asked, on a desktop; the
// toolkit's frame elsewhere.
std::optional<QRect> SeenFrame(const QWidget& window) {
  if (hvtest::desktop::Managed()) return hvtest::desktop::SettledFrame(window);
  return window.frameGeometry();
}

// The room windows have: the work area the panel leaves on a desktop, the
// screen elsewhere.
QRect Room() {
  if (hvtest::desktop::Managed()) return hvtest::desktop::WorkArea().value_or(QRect());
  return QGuiApplication::primaryScreen()->geometry();
}

// Every word of the help's page whole where the page shows it: no line of
// a paragraph or a table's cell breaks inside a word ("Rectan" over
// "gular"), and the page needs no sideways scrolling to be read unless
// `tight` (the window it stands by leaves it less than its page needs).
::testing::AssertionResult WordsWhole(const hv::widgets::HelpWindow& help, bool tight = false) {
  // The page as it flows once the work the last placing set off is done.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  const QTextBrowser& page = *help.Browser();
  if (!tight && page.horizontalScrollBar()->isVisible())
    return ::testing::AssertionFailure() << "the help's page " << help.CurrentPage().toStdString()
                                         << " scrolls sideways at " << Describe(help);
  for (QTextBlock block = page.document()->begin(); block.isValid(); block = block.next()) {
    const QTextLayout* lines = block.layout();
    const QString text = block.text();
    for (int i = 0; lines && i + 1 < lines->lineCount(); ++i) {
      const int end = lines->lineAt(i).textStart() + lines->lineAt(i).textLength();
      if (end <= 0 || end >= text.size()) continue;
      if (text[end - 1].isLetterOrNumber() && text[end].isLetterOrNumber())
        return ::testing::AssertionFailure() << "the help's page " << help.CurrentPage().toStdString() << " breaks \""
                                             << text.left(end).section(QLatin1Char(' '), -1).toStdString() << "/"
                                             << text.mid(end).section(QLatin1Char(' '), 0, 0).toStdString()
                                             << "\" at " << Describe(help);
    }
  }
  return ::testing::AssertionSuccess();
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
  // Beside a window too wide to leave the page's width, the page may scroll
  // sideways; it never cuts a word.
  const std::optional<QRect> by = SeenFrame(window);
  const int across = helpBox.width() - help->width();
  const bool tight = by && room->width() - by->width() - across < help->LeastWidth();
  return WordsWhole(*help, tight);
}

// On a desktop, the window as the person sees it before acting in it: the
// window manager has framed it where the program put it.
::testing::AssertionResult Framed(const QWidget& window) {
  if (hvtest::desktop::Managed() && !hvtest::desktop::SettledFrame(window))
    return ::testing::AssertionFailure() << "the window never showed framed";
  return ::testing::AssertionSuccess();
}

// `window`'s frame inside the room, title bar and foot included.
::testing::AssertionResult Inside(const QWidget& window) {
  const std::optional<QRect> frame = SeenFrame(window);
  if (!frame) return ::testing::AssertionFailure() << Name(&window) << " never showed framed";
  if (!Room().contains(*frame))
    return ::testing::AssertionFailure() << Name(&window) << "'s frame " << hvtest::desktop::Describe(*frame)
                                         << " reaches past the room " << hvtest::desktop::Describe(Room());
  return ::testing::AssertionSuccess();
}

// The current row of the luminaire list in `window` shows: inside the list
// and inside every scroll area round it.
::testing::AssertionResult ChosenInSight(const QWidget& window) {
  const auto* list = window.findChild<const QAbstractItemView*>(QStringLiteral("lstFixtures"));
  if (!list || !list->currentIndex().isValid()) return ::testing::AssertionFailure() << "no luminaire is chosen";
  const QRect row = list->visualRect(list->currentIndex());
  const QRect seen(list->viewport()->mapToGlobal(row.topLeft()), row.size());
  for (const QWidget* w = list->viewport(); w && w != &window; w = w->parentWidget()) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w);
    const QWidget* view = area ? area->viewport() : nullptr;
    if (view && !QRect(view->mapToGlobal(QPoint(0, 0)), view->size()).contains(seen))
      return ::testing::AssertionFailure() << "the chosen luminaire's row " << hvtest::desktop::Describe(seen)
                                           << " is out of sight in " << Name(area);
  }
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
                  EXPECT_TRUE(Inside(d)) << "the group dialog";
                  EXPECT_TRUE(ChosenInSight(d)) << "the group dialog";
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
                  EXPECT_TRUE(Inside(d)) << "the photometry chooser";
                  EXPECT_TRUE(ChosenInSight(d)) << "the photometry chooser";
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

// The help asked in the main window stands over its documents' side, or
// beside it where the screen has room: never over the menu titles, a
// toolbar, the tree, the properties pane or the status bar, which the
// person goes on using with the help open; inside the room, wide enough to
// read, open at its top.
TEST_P(HelpRoom, TheMainWindowsHelpLeavesTheMenusToolbarsAndPanesFree) {
  Start({WriteFreeProject(ProjectFile("park.lpf"))});
  ASSERT_TRUE(W().CurrentProject());
  ASSERT_TRUE(Framed(W()));
  ASSERT_TRUE(mdlGlobal::ShowHelpContents());
  const hv::widgets::HelpWindow* help = mdlGlobal::frmHelp();
  ASSERT_TRUE(help && help->isVisible());
  EXPECT_TRUE(Inside(*help));
  const std::optional<QRect> frame = SeenFrame(*help);
  ASSERT_TRUE(frame);
  std::vector<const QWidget*> worked{W().menuBar(), W().statusBar()};
  for (const QWidget* w : W().findChildren<QWidget*>())
    if ((qobject_cast<const QToolBar*>(w) || qobject_cast<const QDockWidget*>(w)) && w->window() == &W())
      worked.push_back(w);
  std::string covered;
  for (const QWidget* w : worked)
    if (w && w->isVisible() && frame->intersects(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())))
      covered += Describe(*w) + " | ";
  EXPECT_TRUE(covered.empty()) << "the help " << hvtest::desktop::Describe(*frame) << " covers " << covered;
  EXPECT_GE(help->width(), 200) << "the help is too narrow to read";
  EXPECT_TRUE(WordsWhole(*help));
  hvtest::SavePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                      QStringLiteral("help_room_main_window_%1.png").arg(GetParam()));
}

// The search assistant, shown again after each run, stands where it stood
// when it first showed: not a title bar lower each time.
TEST_P(HelpRoom, TheSearchAssistantComesBackWhereItStood) {
  Start({WriteFreeProject(ProjectFile("park.lpf"))});
  AnswerNew(QStringLiteral("SFCEN2004"));
  std::vector<QRect> frames;
  const auto run = [&](QDialog& d) {
    auto& f = static_cast<varizove::frmSolutionsAssistant&>(d);
    d.show();
    const std::optional<QRect> frame = SeenFrame(d);
    ASSERT_TRUE(frame) << "the assistant never showed framed";
    frames.push_back(*frame);
    const auto field = [&d](const char* name) {
      return d.findChild<hv::widgets::NumberField*>(QString::fromLatin1(name));
    };
    // One solution to look at: two lanes of 3.5 m lit from one side, one
    // spacing, height and overhang.
    d.findChild<hv::statebutton::StateButton*>(QStringLiteral("optArrangement(0)"))->Value(true);
    auto* rTables = d.findChild<QComboBox*>(QStringLiteral("cboRTable"));
    rTables->setCurrentIndex(rTables->findText(QStringLiteral("RT7")));
    f.cboRTable_Click();
    for (const auto& [name, text] : {std::pair{"txtCount", "2"}, std::pair{"txtLane", "3.5"},
                                     std::pair{"txtMinSpacing", "30"}, std::pair{"txtMaxSpacing", "30"},
                                     std::pair{"txtStepSpacing", "0"}, std::pair{"txtMinHeight", "10"},
                                     std::pair{"txtMaxHeight", "10"}, std::pair{"txtStepHeight", "0"},
                                     std::pair{"txtMinOverhang", "1"}, std::pair{"txtMaxOverhang", "1"},
                                     std::pair{"txtStepOverhang", "0"}, std::pair{"txtMinInclination", "0"},
                                     std::pair{"txtMaxInclination", "0"}, std::pair{"txtStepInclination", "0"}})
      ASSERT_TRUE(field(name) && field(name)->SetText(QString::fromLatin1(text)).ok()) << name;
    if (frames.size() == 1) {
      d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"))->setCurrentIndex(1);
      f.TabChanged(QStringLiteral("FIXTURES"));
      auto& browser = *d.findChild<hv::selection::hvMatrixBrowser*>(QStringLiteral("hvMatrix"));
      browser.FindMatrix(QStringLiteral("iso250"));
      browser.Model().ToggleRow(RowOfMatrix(browser, QStringLiteral("iso250")));
    }
    f.cmdCalculate_Click();
    if (d.isVisible()) {
      ADD_FAILURE() << "the search did not start: " << Status().toStdString();
      f.cmdCancel_Click();
    }
  };
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {run});
  Click("ID_NewProject");
  ASSERT_TRUE(W().CurrentBatch()) << Status().toStdString();
  for (int again = 0; again < 3; ++again) {
    modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {run});
    Click("ID_AssistantBatch");
    ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([] { return !QApplication::activeModalWidget(); }));
  }
  ASSERT_EQ(frames.size(), 4u);
  for (std::size_t i = 1; i < frames.size(); ++i)
    EXPECT_EQ(frames[i], frames[0]) << "shown again after run " << i << ": " << hvtest::desktop::Describe(frames[i])
                                    << ", first " << hvtest::desktop::Describe(frames[0]);
}

// F1 in a window with a page of its own opens that page at its top, its
// title in sight, once the help stands where it was placed and sized; its
// words whole at the width it got.
TEST_P(HelpRoom, F1OpensTheWindowsPageAtItsTop) {
  Start({WriteFreeProject(ProjectFile("park.lpf"))});
  ASSERT_TRUE(W().CurrentProject());
  for (const auto& [tool, form] : {std::pair{"ID_ConstraintsManager", "frmConstraints"},
                                   std::pair{"ID_Layers", "frmLayers"}}) {
    SCOPED_TRACE(form);
    bool asked = false;
    modal_.Answer(QString::fromLatin1(form), {[&](QDialog& d) {
                    asked = true;
                    ASSERT_TRUE(Framed(d));
                    EXPECT_FALSE(PressF1(d).isEmpty());
                    hv::widgets::HelpWindow* help = mdlGlobal::frmHelp();
                    ASSERT_TRUE(help && help->isVisible());
                    ASSERT_TRUE(SeenFrame(*help));
                    QApplication::processEvents();
                    EXPECT_EQ(help->Browser()->verticalScrollBar()->value(), 0)
                        << help->CurrentPage().toStdString() << " opened scrolled down";
                    EXPECT_TRUE(WordsWhole(*help));
                    EXPECT_TRUE(TakesTheMouse(*help));
                    d.reject();
                  }});
    Click(tool);
    ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([] { return !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(asked);
  }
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
