// The luminaire browser's two lists with the keyboard, in the three windows
// that show the browser, opened as a user opens them: Tab and Shift+Tab
// enter and leave a list in one press and never change what it chose,
// reaching a list by Tab chooses nothing, and the list shows its rows
// whatever brought it the focus. The keys go to the focused widget
// of the shown window, as the desktop delivers them.
#include "end_to_end_fixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>
#include <string>

#include "tests/support/focus_rows_check.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/search/frm_solutions_assistant.h"

namespace endtoend {
namespace {

using hv::selection::hvMatrixBrowser;

class ListKeys : public EndToEndDriver {
 protected:
  ListKeys() : EndToEndDriver(false) {}
};

// What a list has chosen: the browser's current luminaire, its selection, the
// lamp the lamp list holds for it and the flux the file row shows.
struct Choice {
  const hv::selection::hvFixture* current = nullptr;
  std::string number;
  int selected = 0;
  int lamp = -1;
  QString flux;
  int currentRow = -1;  // of the list under test

  bool operator==(const Choice&) const = default;
};

void PrintTo(const Choice& c, std::ostream* os) {
  *os << "{" << c.number << ", " << c.selected << " selected, lamp " << c.lamp << ", flux "
      << c.flux.toStdString() << ", row " << c.currentRow << "}";
}

Choice ChoiceOf(hvMatrixBrowser& browser, const QTableView& list) {
  Choice c;
  const auto current = browser.Current();
  c.current = current.get();
  c.number = current ? current->Number : std::string();
  c.selected = browser.Fixtures().Count();
  c.lamp = browser.Model().FileLampIndex();
  c.flux = browser.findChild<QLineEdit*>(QStringLiteral("txtFlux"))->text();
  c.currentRow = list.currentIndex().row();
  return c;
}

std::string Name(const QWidget* w) {
  return w ? std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() : "none";
}

bool Inside(const QWidget* focus, const QWidget& list) { return focus && (focus == &list || list.isAncestorOf(focus)); }

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus) << "no widget has the focus";
  QTest::keyClick(focus, key, modifiers);
  QApplication::processEvents();
}

// In the shown `window`: the list reached by Tab from the control before it,
// a click on its second row, Tab out, Shift+Tab back in, Tab out again; then
// its rows shown whatever brings the focus, the window saved as `picture`.
void TabPast(QWidget& window, hvMatrixBrowser& browser, const char* listName, const std::string& what,
             const std::string& picture) {
  SCOPED_TRACE(what);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* list = browser.findChild<QTableView*>(QString::fromLatin1(listName));
  ASSERT_TRUE(list);
  ASSERT_TRUE(list->isVisible());
  ASSERT_GE(list->model()->rowCount(), 2);
  // The control before the list in the Tab order.
  QWidget* before = list->previousInFocusChain();
  while (before && before != list &&
         !((before->focusPolicy() & Qt::TabFocus) && before->isVisible() && before->isEnabled()))
    before = before->previousInFocusChain();
  ASSERT_TRUE(before && before != list);
  before->setFocus(Qt::OtherFocusReason);
  const Choice untouched = ChoiceOf(browser, *list);
  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), list)
      << "Tab from " << Name(before) << " reached " << Name(QApplication::focusWidget()) << ", not the list";
  EXPECT_EQ(ChoiceOf(browser, *list), untouched) << "reaching the list by Tab chose a row";

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
  QApplication::processEvents();
  const Choice clicked = ChoiceOf(browser, *list);
  EXPECT_EQ(clicked.currentRow, 1) << "the click chose no row";
  EXPECT_NE(clicked, untouched) << "the click changed nothing";

  Press(Qt::Key_Tab);
  EXPECT_FALSE(Inside(QApplication::focusWidget(), *list)) << "one Tab did not leave the list";
  EXPECT_EQ(ChoiceOf(browser, *list), clicked) << "Tab out changed the choice";
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), list)
      << "one Shift+Tab went to " << Name(QApplication::focusWidget()) << ", not back into the list";
  EXPECT_EQ(ChoiceOf(browser, *list), clicked) << "Shift+Tab back in changed the choice";
  Press(Qt::Key_Tab);
  EXPECT_FALSE(Inside(QApplication::focusWidget(), *list)) << "Tab did not leave the list again";
  EXPECT_EQ(ChoiceOf(browser, *list), clicked);

  // The arrow keys move the choice, as a click does.
  list->setFocus(Qt::OtherFocusReason);
  Press(Qt::Key_Down);
  EXPECT_EQ(list->currentIndex().row(), 2 < list->model()->rowCount() ? 2 : 1);

  // Whatever brought the focus, the list shows its rows.
  hvtest::ExpectRowsShownWhateverTheFocus(*list, QString::fromStdString(picture));
}

TEST_F(ListKeys, TabPassesTheBrowsersListsWithoutChoosing) {
  AnswerNew(QStringLiteral("SUPER"));
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  const char* const lists[] = {"lstFixtures", "lstLamps"};

  // The group dialog of a new group, which has no luminaire yet, once its
  // type shows the luminaire's part.
  for (const char* list : lists) {
    bool seen = false;
    modal_.Answer(QStringLiteral("frmGroupProperties"), {[&](QDialog& d) {
                    seen = true;
                    auto& dialog = static_cast<varizove::FrmGroupProperties&>(d);
                    d.show();
                    dialog.Model().ClickType(hv::hvSingleGroup);
                    QApplication::processEvents();
                    TabPast(d, *dialog.hvMatrix, list, std::string("the group dialog's ") + list,
                            std::string("group_dialog_focused_") + list);
                    static_cast<varizove::ObjectDialog&>(d).cmdCancel->click();
                  }});
    Click("ID_AddGroup2");
    EXPECT_TRUE(seen) << list;
  }

  // The photometry chooser as the luminaire fields open it, on no luminaire.
  for (const char* list : lists) {
    bool seen = false;
    modal_.Answer(QStringLiteral("frmMatrixSelection"), {[&](QDialog& d) {
                    seen = true;
                    auto& chooser = static_cast<mdlGlobal::frmMatrixSelection&>(d);
                    d.show();
                    chooser.Activate();
                    TabPast(d, chooser.hvMatrix(), list, std::string("the photometry chooser's ") + list,
                            std::string("photometry_chooser_focused_") + list);
                    chooser.cmdCancel().click();
                  }});
    (void)mdlGlobal::ChooseMatrix(W().Hosts().MatrixContext(), {}, &W());
    EXPECT_TRUE(seen) << list;
  }

  // The search assistant's luminaires tab.
  for (const char* list : lists) {
    bool seen = false;
    if (W().CurrentProject() && W().CurrentProject()->Changed())
      presenter_.AnswerMessage(hv::widgets::MessageAnswer::No);
    AnswerNew(QStringLiteral("SFCEN2004"));
    modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                    seen = true;
                    auto& f = static_cast<varizove::frmSolutionsAssistant&>(d);
                    d.show();
                    auto* tabs = d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"));
                    tabs->setCurrentWidget(f.findChild<QWidget*>(QStringLiteral("pnlFixtures")));
                    QApplication::processEvents();
                    TabPast(d, *f.findChild<hvMatrixBrowser*>(QStringLiteral("hvMatrix")), list,
                            std::string("the search assistant's ") + list,
                            std::string("search_luminaires_focused_") + list);
                    d.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
                  }});
    Click("ID_NewProject");
    EXPECT_TRUE(seen) << list;
  }
}

}  // namespace
}  // namespace endtoend
