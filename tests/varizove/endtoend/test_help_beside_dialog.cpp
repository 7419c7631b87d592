// Help read while a dialog waits: the help window opened from a modal dialog
// takes the mouse and the keys beside it (the dialog blocks every other
// window), closes with its own button, and stands by the main window again
// once the dialog is gone.
#include "end_to_end_fixture.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QWindow>

#include "layout/program_fixture.h"
#include "support/picture_check.h"
#include "platform/widgets/help_window.h"
#include "varizove/cadview/frm_design.h"
#include "varizove/dialogs/frm_directions.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/services/form_procedures.h"
#include "varizove/dialogs/object_dialog.h"
#include "varizove/dialogs/property_dialogs.h"
#include "varizove/services/app_settings.h"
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

// The help button of a property dialog, whichever family it is of.
QPushButton* HelpButton(QDialog& d) {
  if (auto* object = qobject_cast<varizove::ObjectDialog*>(&d)) return object->cmdHelp;
  if (auto* property = qobject_cast<varizove::PropertyDialog*>(&d)) return property->cmdHelp;
  return nullptr;
}

// The help window leaves the dialog's buttons and its type list in sight.
void ExpectButtonsInSight(const QWidget& help, const QDialog& d) {
  const QRect helpBox = help.frameGeometry();
  std::vector<const QWidget*> kept;
  for (const QPushButton* button : d.findChildren<QPushButton*>())
    if (button->isVisible() && d.height() - button->mapTo(&d, QPoint(0, button->height())).y() < 3 * button->height())
      kept.push_back(button);
  EXPECT_GE(kept.size(), 3u) << d.objectName().toStdString() << ": its buttons";
  if (const auto* type = d.findChild<const QWidget*>(QStringLiteral("cboType")); type && type->isVisible())
    kept.push_back(type);
  for (const QWidget* w : kept) {
    const QRect box(w->mapToGlobal(QPoint(0, 0)), w->size());
    EXPECT_FALSE(helpBox.intersects(box)) << d.objectName().toStdString() << ": the help ("
                                          << helpBox.x() << ',' << helpBox.y() << ' ' << helpBox.width() << 'x'
                                          << helpBox.height() << ") covers " << w->objectName().toStdString();
  }
}

// The main window's properties pane shows the project's own sheet.
bool PaneShowsTheProject(varizove::vedEdiradur& w) {
  return w.Hosts().lstProperties().Model().SearchIndex(QStringLiteral("LIMIT")).ok();
}

// Each new object's dialog, opened by its tool after the dialog before was
// read with the help beside it and left with Escape.
struct Opener {
  const char* tool;
  const char* form;
  const char* prefix;  // of the new object's node
  int nodes;           // the nodes the new object adds to the tree
};

class HelpInEveryDialog : public EndToEndDriver, public ::testing::WithParamInterface<const char*> {
 protected:
  HelpInEveryDialog() : EndToEndDriver(true) {
    mdlGlobal::WriteLanguageSettings(settings_, GetParam(), GetParam(), "Orvik");
  }
};

// Help opened from a dialog and closed leaves the tree's selection, the
// properties pane and the dialog as they were; Escape then closes the
// dialog, and the next tool opens its own dialog on its own new object.
TEST_P(HelpInEveryDialog, EveryOpenerOpensItsDialogAfterHelpWasUsedInTheOneBefore) {
  const std::vector<Opener> openers{
      {"ID_AddGroup2", "frmGroupProperties", "GRP_", 1},
      {"ID_AddGrid2", "frmGridProperties", "GRID_", 1},
      {"ID_AddObserver2", "frmObserverProperties", "OBSERVER_", 1},
      {"ID_AddMask2", "frmMaskProperties", "MASK_", 1},
      {"ID_AddObstruct2", "frmObstructProperties", "OBSTRUCT_", 1},
      {"ID_AddCamera2", "frmCameraProperties", "CAMERA_", 1},
      {"ID_AddShape2", "frmShapeProperties", "SHAPE_", 1},
      // A configuration comes with the node of its groups.
      {"ID_AddConfiguration2", "frmConfigurationProperties", "CFG_", 2},
      // Once more the first: the last dialog's help left nothing behind either.
      {"ID_AddGroup2", "frmGroupProperties", "GRP_", 1},
  };
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  bool pictured = false;
  for (const Opener& opener : openers) {
    SCOPED_TRACE(opener.tool);
    const QStringList before = Tree();
    QString opened;  // the node selected when the dialog showed
    bool answered = false;
    modal_.Answer(QString::fromLatin1(opener.form), {[&](QDialog& d) {
                    answered = true;
                    opened = SelectedNodeKey(w);
                    // The group's circular type makes the dialog its tallest.
                    if (auto* group = qobject_cast<varizove::FrmGroupProperties*>(&d))
                      group->Model().ClickType(hv::hvPolarGroup);
                    QPushButton* help = HelpButton(d);
                    ASSERT_TRUE(help);
                    ClickAsThePersonDoes(*help);
                    hv::widgets::HelpWindow* window = mdlGlobal::frmHelp();
                    ASSERT_TRUE(window && window->isVisible());
                    QApplication::processEvents();
                    ExpectButtonsInSight(*window, d);
                    if (!pictured) {
                      pictured = true;
                      // The help read beside the dialog, as the screen shows both.
                      const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
                      EXPECT_TRUE(hvtest::SavePicture(
                          screen, QStringLiteral("help_beside_group_dialog_%1.png").arg(GetParam())));
                    }
                    auto* close = window->findChild<QWidget*>(QStringLiteral("cmdClose"));
                    ASSERT_TRUE(close);
                    auto* button = close->findChildren<QPushButton*>().value(0);
                    ASSERT_TRUE(button);
                    ClickAsThePersonDoes(*button);
                    // The window system gives the activation to the closed
                    // window's owner, the main window under the dialog, whose
                    // MDI area activates the design window again (the
                    // offscreen screen does not).
                    if (auto* sub = qobject_cast<QMdiSubWindow*>(w.Children().design->parentWidget()))
                      emit sub->aboutToActivate();
                    QApplication::processEvents();
                    EXPECT_FALSE(window->isVisible());
                    // Nothing moved while the help came and went.
                    EXPECT_EQ(SelectedNodeKey(w), opened);
                    EXPECT_FALSE(PaneShowsTheProject(w));
                    EXPECT_TRUE(d.isVisible());
                    EXPECT_EQ(QApplication::activeModalWidget(), &d);
                    // Escape, where the keys go now.
                    QWindow* focus = QGuiApplication::focusWindow();
                    EXPECT_EQ(focus, d.windowHandle()) << "the keys do not go to the dialog";
                    QTest::keyClick(focus ? focus : d.windowHandle(), Qt::Key_Escape);
                  }});
    Click(opener.tool);
    ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([&] { return answered && !QApplication::activeModalWidget(); }));
    QApplication::processEvents();
    // The dialog opened on its own new node, which stays selected after Escape.
    EXPECT_TRUE(opened.startsWith(QLatin1String(opener.prefix))) << opened.toStdString();
    EXPECT_EQ(SelectedNodeKey(w), opened);
    EXPECT_FALSE(PaneShowsTheProject(w));
    EXPECT_EQ(Tree().size(), before.size() + opener.nodes) << Tree().join(" | ").toStdString();
    EXPECT_EQ(Status(), QString());
  }
  CheckClean();
}

// F1 where the focus is in the window that waits.
void PressF1(QDialog& d) {
  EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
  QWidget* focus = QApplication::focusWidget();
  if (!focus || focus->window() != &d) focus = d.focusWidget() ? d.focusWidget() : &d;
  QTest::keyClick(focus, Qt::Key_F1);
  QApplication::processEvents();
}

// A help window left open from one window is placed anew beside the next
// window it helps with: never over that window's buttons. It stays open
// from window to window; Escape closes it and leaves the window waiting.
TEST_P(HelpInEveryDialog, HelpLeftOpenIsPlacedAnewBesideEachNextWindow) {
  AnswerNew(QStringLiteral("SUPER"));
  Start();
  ASSERT_TRUE(W().CurrentProject());
  // The help open from the main window, moved where the dialogs come.
  ASSERT_TRUE(mdlGlobal::ShowHelpContents());
  hv::widgets::HelpWindow* help = mdlGlobal::frmHelp();
  ASSERT_TRUE(help && help->isVisible());
  const QRect desk = mdlGlobal::DesktopArea(*QGuiApplication::primaryScreen());
  help->move(desk.center() - QPoint(help->width() / 2, help->height() / 2));
  QApplication::processEvents();
  int seen = 0;
  const auto helpOver = [&](QDialog& d, const std::string& what) {
    SCOPED_TRACE(what);
    ++seen;
    ASSERT_TRUE(help->isVisible()) << "the help window closed on its own";
    PressF1(d);
    ASSERT_TRUE(help->isVisible()) << "F1 opened no help";
    ExpectButtonsInSight(*help, d);
  };
  for (const auto& [tool, form] : {std::pair{"ID_AddGroup2", "frmGroupProperties"},
                                   std::pair{"ID_AddGrid2", "frmGridProperties"}}) {
    modal_.Answer(QString::fromLatin1(form), {[&, form](QDialog& d) {
                    if (auto* group = qobject_cast<varizove::FrmGroupProperties*>(&d))
                      group->Model().ClickType(hv::hvSingleGroup);
                    helpOver(d, form);
                    d.reject();
                  }});
    Click(tool);
    ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([] { return !QApplication::activeModalWidget(); }));
  }
  // The photometry chooser, as the luminaire fields open it.
  modal_.Answer(QStringLiteral("frmMatrixSelection"), {[&](QDialog& d) {
                  static_cast<mdlGlobal::frmMatrixSelection&>(d).Activate();
                  helpOver(d, "the photometry chooser");
                  d.reject();
                }});
  (void)mdlGlobal::ChooseMatrix(W().Hosts().MatrixContext(), {}, &W());
  // The search assistant and the standard road's, each of a new project;
  // in the last, Escape closes the help and the assistant goes on waiting.
  for (const auto& [type, form] : {std::pair{"SFCEN2004", "frmSolutionsAssistant"},
                                   std::pair{"CEN2004", "frmStandardAssistant"}}) {
    if (W().CurrentProject() && W().CurrentProject()->Changed())
      presenter_.AnswerMessage(hv::widgets::MessageAnswer::No);
    AnswerNew(QString::fromLatin1(type));
    const bool last = QLatin1String(form) == QLatin1String("frmStandardAssistant");
    modal_.Answer(QString::fromLatin1(form), {[&, form, last](QDialog& d) {
                    d.show();
                    helpOver(d, form);
                    if (last) {
                      help->activateWindow();
                      ASSERT_TRUE(QTest::qWaitForWindowActive(help));
                      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : help, Qt::Key_Escape);
                      QApplication::processEvents();
                      EXPECT_FALSE(help->isVisible()) << "Escape did not close the help";
                      EXPECT_TRUE(d.isVisible()) << "Escape in the help closed the assistant";
                    }
                    d.reject();
                  }});
    Click("ID_NewProject");
    ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([] { return !QApplication::activeModalWidget(); }));
  }
  EXPECT_EQ(seen, 5);
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpInEveryDialog, ::testing::Values("UK", "DE", "HU", "Fr"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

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

// F1 in a window of the Tools menu or of a project's part, wherever its
// focus is, opens that window's page, and the window goes on waiting for its
// answer.
TEST_F(HelpBesideDialog, F1InEveryWindowOpensItsPage) {
  struct Case {
    const char* tool;
    const char* form;
    const char* node;  // selected first; none for the Tools menu
    const char* page;
  };
  Start({layoutcheck::WriteProjectWithLinearGroup(ProjectFile("street.lpf"))});
  ASSERT_TRUE(W().CurrentProject());
  // The key pressed where the focus is, in the window that waits.
  const auto pressF1 = [](QDialog& d) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != &d) focus = d.focusWidget() ? d.focusWidget() : &d;
    QTest::keyClick(focus, Qt::Key_F1);
    hv::widgets::HelpWindow* help = mdlGlobal::frmHelp();
    const QString page = help && help->isVisible() ? help->CurrentPage() : QString();
    if (help) help->close();
    return page;
  };
  for (const Case& c : {Case{"ID_TemplatesManager", "frmTemplates", nullptr, "templates.html"},
                        Case{"ID_Options", "frmOptions", nullptr, "options.html"},
                        Case{"ID_PropertiesProject", "frmProjectProperties", nullptr, "34000.html"},
                        Case{"ID_PropertiesConfiguration", "frmConfigurationProperties", "CFG_1", "14000.html"},
                        Case{"ID_PropertiesObserver", "frmObserverProperties", "OBSERVER_1", "29000.html"},
                        Case{"ID_Layers", "frmLayers", nullptr, "23000.html"},
                        Case{"ID_AssistantGroups", "frmGroupsList", "GRPS_1", "21000.html"}}) {
    SCOPED_TRACE(c.tool);
    if (c.node) Select(QString::fromLatin1(c.node));
    QString page;
    bool waited = false;
    modal_.Answer(QString::fromLatin1(c.form), {[&](QDialog& d) {
                    page = pressF1(d);
                    waited = d.isVisible();
                    d.reject();
                  }});
    Click(c.tool);
    ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([&] { return !QApplication::activeModalWidget(); }));
    EXPECT_EQ(page, QLatin1String(c.page));
    EXPECT_TRUE(waited);
  }
  // The directions of a grid's semi-cylindrical illuminance, as its grid's dialog shows them.
  varizove::FrmDirections directions(&W());
  directions.SetDirections(QStringLiteral("0; 90; "));
  directions.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&directions));
  directions.activateWindow();
  QWidget* focus = directions.focusWidget() ? directions.focusWidget() : &directions;
  QTest::keyClick(focus, Qt::Key_F1);
  hv::widgets::HelpWindow* help = mdlGlobal::frmHelp();
  ASSERT_TRUE(help && help->isVisible()) << "F1 opened no help in the directions window";
  EXPECT_TRUE(help->CurrentPage().startsWith(QLatin1String("17000"))) << help->CurrentPage().toStdString();
  help->close();
  EXPECT_TRUE(directions.isVisible());
}

// F1 on every tab of the search assistant, wherever the focus is on it,
// opens the help, and the assistant goes on waiting.
TEST_F(HelpBesideDialog, F1OnEveryTabOfTheSearchAssistant) {
  AnswerNew(QStringLiteral("SFCEN2004"));
  int tabs = 0;
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                  d.show();
                  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                  auto* pages = d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"));
                  ASSERT_TRUE(pages);
                  for (int i = 0; i < pages->count(); ++i) {
                    if (!pages->isTabVisible(i)) continue;
                    SCOPED_TRACE(pages->tabText(i).toStdString());
                    pages->setCurrentIndex(i);
                    // The offscreen screen leaves the activation with the main
                    // window when the help before closed; a desktop gives it back.
                    d.activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                    // The page's first control that takes the focus, else the tab row.
                    QWidget* focus = pages->tabBar();
                    for (QWidget* w : pages->widget(i)->findChildren<QWidget*>())
                      if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                        focus = w;
                        break;
                      }
                    focus->setFocus(Qt::TabFocusReason);
                    SCOPED_TRACE(std::string(QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") + " " + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : ""));
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : focus, Qt::Key_F1);
                    hv::widgets::HelpWindow* help = mdlGlobal::frmHelp();
                    EXPECT_TRUE(help && help->isVisible() && !help->CurrentPage().isEmpty()) << "F1 opened no help";
                    if (help) help->close();
                    EXPECT_TRUE(d.isVisible());
                    ++tabs;
                  }
                  d.reject();
                }});
  Start();
  EXPECT_GE(tabs, 3);
}

}  // namespace
}  // namespace endtoend
