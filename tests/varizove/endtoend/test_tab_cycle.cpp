// The main window's parts reached by keys alone, through the program's real
// start: Tab from the tree goes through the properties, each shown document
// window, every shown toolbar and back to the tree, Shift+Tab the same way
// backwards; a document window reached by Tab keeps the keys while its
// activation selects its node; the solutions list has the keys when a
// search opens; a toolbar button with the focus shows it.
#include "end_to_end_fixture.h"
#include "keys.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>

#include <set>
#include <vector>

namespace endtoend {
namespace {

// The part of the main window a control belongs to, by the name of its
// pane, document window or toolbar.
std::string PartOf(const QWidget* w, const QWidget& window) {
  for (const QWidget* p = w; p && p != &window; p = p->parentWidget()) {
    if (qobject_cast<const QDockWidget*>(p)) return "pane " + p->objectName().toStdString();
    if (const auto* sub = qobject_cast<const QMdiSubWindow*>(p))
      return "window " + (sub->widget() ? sub->widget()->objectName().toStdString() : std::string());
    if (qobject_cast<const QToolBar*>(p)) return "bar " + p->objectName().toStdString();
  }
  return "outside " + Name(w);
}

// The parts a person sees that hold something to press or type in: the
// docked panes, the document window in front, the toolbars with an enabled
// button or field.
std::set<std::string> ShownParts(varizove::vedEdiradur& window) {
  std::set<std::string> parts;
  for (QDockWidget* dock : window.findChildren<QDockWidget*>())
    if (dock->isVisible() && !dock->isFloating()) parts.insert("pane " + dock->objectName().toStdString());
  if (const QMdiSubWindow* front = window.MdiArea().currentSubWindow(); front && front->widget())
    parts.insert("window " + front->widget()->objectName().toStdString());
  for (QToolBar* bar : window.findChildren<QToolBar*>()) {
    if (!bar->isVisible()) continue;
    for (QWidget* control : bar->findChildren<QWidget*>())
      if (control->isVisible() && control->isEnabled() && control->objectName() != QLatin1String("qt_toolbar_ext_button") &&
          (qobject_cast<QToolButton*>(control) || control->focusPolicy() != Qt::NoFocus)) {
        parts.insert("bar " + bar->objectName().toStdString());
        break;
      }
  }
  return parts;
}

struct Step {
  QWidget* control;
  std::string part;
  QString node;                   // the tree's selected node once the key was handled
  const QMdiSubWindow* front;     // the document in front then
};

// The controls the key reaches from the focus until the focus comes back.
std::vector<Step> Walk(varizove::vedEdiradur& window, bool back, int most = 300) {
  std::vector<Step> steps;
  QWidget* start = QApplication::focusWidget();
  for (int i = 0; i < most; ++i) {
    Press(back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    QWidget* focus = QApplication::focusWidget();
    steps.push_back({focus, PartOf(focus, window), SelectedNodeKey(window), window.MdiArea().currentSubWindow()});
    if (focus == start || !focus) break;
  }
  return steps;
}

// The parts in the order first reached, each once while the key stays in it.
std::vector<std::string> Parts(const std::vector<Step>& steps) {
  std::vector<std::string> parts;
  for (const Step& s : steps)
    if (parts.empty() || parts.back() != s.part) parts.push_back(s.part);
  return parts;
}

struct Case {
  const char* name;
  const char* file;                 // under tests/data/projects; none: a free project written here
  const char* startsIn;             // the control that has the keys once the project is open
  std::vector<std::string> order;   // the parts from the tree on, as the screen shows them
  const char* node;                 // the tree's node throughout
};

class TabCycle : public EndToEndDriver, public ::testing::WithParamInterface<Case> {
 protected:
  TabCycle() : EndToEndDriver(true) {}
};

TEST_P(TabCycle, TabGoesRoundEveryShownPartAndShiftTabBack) {
  const Case& c = GetParam();
  const QString file = c.file ? QStringLiteral(HV_TEST_DATA "/projects/") + QString::fromLatin1(c.file)
                              : WriteFreeProject(ProjectFile("park.lpf"));
  varizove::vedEdiradur& w = Start({file});
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QApplication::processEvents();
  ASSERT_TRUE(QApplication::focusWidget());
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.startsIn));

  auto* tree = w.findChild<QWidget*>(QStringLiteral("lstHierarchy"));
  ASSERT_TRUE(tree);
  ASSERT_TRUE(TabTo(tree, true));

  const std::vector<Step> forth = Walk(w, false);
  ASSERT_EQ(forth.back().control, tree) << "Tab never came back to the tree";
  std::vector<std::string> order = Parts(forth);
  order.pop_back();  // the tree again
  order.insert(order.begin(), PartOf(tree, w));
  EXPECT_EQ(order, c.order);
  const std::set<std::string> reached(order.begin(), order.end());
  EXPECT_EQ(reached, ShownParts(w)) << "a part shown is not reached, or one reached is not shown";

  // No step brings another document forward or moves the tree's choice.
  const QMdiSubWindow* front = w.MdiArea().currentSubWindow();
  ASSERT_TRUE(front);
  for (const Step& s : forth) {
    EXPECT_EQ(s.front, front) << "Tab to " << Name(s.control) << " brought another document forward";
    EXPECT_EQ(s.node, QLatin1String(c.node)) << "Tab to " << Name(s.control) << " moved the tree";
  }

  // Shift+Tab: the same controls backwards.
  const std::vector<Step> back = Walk(w, true);
  ASSERT_EQ(back.size(), forth.size());
  for (std::size_t i = 0; i + 1 < back.size(); ++i)
    EXPECT_EQ(back[i].control, forth[forth.size() - 2 - i].control) << "Shift+Tab press " << i + 1;
  EXPECT_EQ(back.back().control, tree);
  for (const Step& s : back) {
    EXPECT_EQ(s.front, front) << "Shift+Tab to " << Name(s.control) << " brought another document forward";
    EXPECT_EQ(s.node, QLatin1String(c.node)) << "Shift+Tab to " << Name(s.control) << " moved the tree";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Projects, TabCycle,
    ::testing::Values(
        Case{"Free", nullptr, "vdDesign",
             {"pane ID_Hierarchy", "pane ID_Properties", "window frmDesign", "bar ID_General", "bar ID_GroupEdition",
              "bar ID_Design", "bar ID_AddObject"},
             "PRJ"},
        Case{"Standard", "road.lpf", "vdDesign",
             {"pane ID_Hierarchy", "pane ID_Properties", "window frmDesign", "bar ID_General", "bar ID_Design"},
             "STD"},
        // The design view stands behind the solutions: Tab passes it by.
        Case{"Search", "search.lpf", "spdSolutions",
             {"pane ID_Hierarchy", "pane ID_Properties", "window frmSolutions", "bar ID_General", "bar ID_Solutions"},
             "SOL"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Every control Tab stops at shows that it has the keys: its picture with
// the focus differs from its picture once the focus has moved on.
TEST_P(TabCycle, EveryStopShowsTheFocus) {
  const Case& c = GetParam();
  const QString file = c.file ? QStringLiteral(HV_TEST_DATA "/projects/") + QString::fromLatin1(c.file)
                              : WriteFreeProject(ProjectFile("park.lpf"));
  varizove::vedEdiradur& w = Start({file});
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  auto* tree = w.findChild<QWidget*>(QStringLiteral("lstHierarchy"));
  ASSERT_TRUE(tree);
  ASSERT_TRUE(TabTo(tree, true));
  std::set<std::string> unmarked;
  QWidget* start = QApplication::focusWidget();
  for (int i = 0; i < 300; ++i) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QApplication::processEvents();
    const QImage focused = focus->grab().toImage();
    Press(Qt::Key_Tab);
    QApplication::processEvents();
    if (focus->grab().toImage() == focused) unmarked.insert(PartOf(focus, w) + ": " + Name(focus));
    if (QApplication::focusWidget() == start) break;
  }
  EXPECT_TRUE(unmarked.empty()) << [&] {
    std::string names;
    for (const std::string& n : unmarked) names += n + " | ";
    return names;
  }();
}

// A toolbar button reached by Tab shows the focus: its frame changes on
// every side, and changes back when Tab moves on.
class ToolbarFocus : public EndToEndDriver {
 protected:
  ToolbarFocus() : EndToEndDriver(true) {}
};

// How many pixels differ in each side's band, the outer four rows or columns
// (the style draws its frame a little inside the button's edge).
std::vector<int> SidesChanged(const QImage& a, const QImage& b) {
  std::vector<int> changed(4, 0);
  const int wdt = std::min(a.width(), b.width()), hgt = std::min(a.height(), b.height());
  for (int y = 0; y < hgt; ++y)
    for (int x = 0; x < wdt; ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      if (x < 4) ++changed[0];
      if (x >= wdt - 4) ++changed[1];
      if (y < 4) ++changed[2];
      if (y >= hgt - 4) ++changed[3];
    }
  return changed;
}

TEST_F(ToolbarFocus, AButtonWithTheFocusShowsIt) {
  varizove::vedEdiradur& w = Start({WriteFreeProject(ProjectFile("park.lpf"))});
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QToolButton* open = nullptr;
  for (QToolButton* button : w.findChildren<QToolButton*>())
    if (button->defaultAction() && button->defaultAction()->objectName() == QLatin1String("ID_OpenProject"))
      open = button;
  ASSERT_TRUE(open);
  const QImage plain = open->grab().toImage();
  ASSERT_TRUE(TabTo(open));
  const QImage focused = open->grab().toImage();
  SavePicture("main_window_focus_on_toolbar_button.png");
  const std::vector<int> sides = SidesChanged(plain, focused);
  for (std::size_t side = 0; side < sides.size(); ++side)
    EXPECT_GE(sides[side], std::min(plain.width(), plain.height()) / 2) << "side " << side << " shows no focus";
  Press(Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), open);
  EXPECT_EQ(open->grab().toImage(), plain) << "the focus mark stays when the focus has gone";
}

}  // namespace
}  // namespace endtoend
