// Whole projects made with the keyboard alone, through the program's real
// start and real modal windows: the New/Open dialog, the project tree's
// popups (Shift+F10 and the Menu key) and its Enter, the toolbars' buttons
// (each takes the focus and Space presses it), the dialogs' fields reached
// by Tab, the result's values grid, the report, Save As and Open's recent
// files; a standard road through its assistant and the photometry chooser;
// a solution search and one of its solutions taken into a project. No mouse
// event is sent; every key goes to the widget that has the focus; the tree,
// the toolbars' buttons and the lists are reached by Tab and Shift+Tab. Each
// step's picture is checked for the rows or values its list or table holds.
#include "end_to_end_fixture.h"
#include "keys.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <set>
#include <variant>

#include "engine/standards/standard_batch.h"
#include "engine/standards/standard_project.h"
#include "platform/report/page_model.h"
#include "platform/report/report_viewer.h"
#include "platform/widgets/spread_grid.h"
#include "platform/widgets/text_field.h"
#include "varizove/dialogs/frm_grid_properties.h"
#include "varizove/dialogs/frm_group_properties.h"
#include "varizove/dialogs/matrix_selection.h"
#include "varizove/mainwindow/tool_layout.h"
#include "varizove/report/frm_report.h"
#include "varizove/results/frm_result.h"
#include "varizove/solutions/frm_solutions.h"

namespace endtoend {
namespace {

// The field right of the first caption reading `caption` in `window`.
QLineEdit* FieldRightOf(QWidget& window, const QString& caption) {
  const QLabel* label = nullptr;
  QPoint labelAt;
  for (const QLabel* l : window.findChildren<QLabel*>()) {
    if (!l->isVisible() || l->text() != caption) continue;
    const QPoint at = l->mapTo(&window, QPoint(0, 0));
    if (!label || at.y() < labelAt.y() || (at.y() == labelAt.y() && at.x() < labelAt.x())) {
      label = l;
      labelAt = at;
    }
  }
  if (!label) return nullptr;
  QLineEdit* best = nullptr;
  int bestX = 0;
  for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
    if (!field->isVisible() || !field->isEnabled()) continue;
    const QPoint at = field->mapTo(&window, QPoint(0, field->height() / 2));
    if (at.y() < labelAt.y() || at.y() > labelAt.y() + label->height() || at.x() < labelAt.x() + label->width() - 2)
      continue;
    if (!best || at.x() < bestX) {
      best = field;
      bestX = at.x();
    }
  }
  return best;
}

// `text` typed over the field right of `caption`, reached by Tab.
void TypeBeside(QWidget& window, const char* caption, const char* text) {
  QLineEdit* field = FieldRightOf(window, QString::fromLatin1(caption));
  ASSERT_TRUE(field) << "no field beside " << caption;
  ASSERT_TRUE(TabTo(field)) << caption;
  Press(Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, QString::fromLatin1(text));
  QApplication::processEvents();
  EXPECT_EQ(field->text(), QString::fromLatin1(text)) << caption;
}

class KeyboardProject : public EndToEndDriver {
 protected:
  KeyboardProject() : EndToEndDriver(true) {}

  // A desktop gives the keys back to the main window when a dialog over it
  // closes; the offscreen screen does not: the window is activated again.
  void KeysBack() {
    if (QApplication::activeWindow() == &W()) return;
    W().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
  }
  // The toolbar button of `tool` shown in the main window.
  QToolButton* ToolButton(const char* tool) {
    for (QToolBar* bar : W().findChildren<QToolBar*>())
      for (QAction* action : bar->actions())
        if (action->objectName() == QLatin1String(tool))
          if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)); button && button->isVisible())
            return button;
    return nullptr;
  }
  // The toolbar button of `tool`, reached by Tab, pressed with Space.
  void PressButton(const char* tool) {
    QToolButton* button = ToolButton(tool);
    ASSERT_TRUE(button) << tool << " shows no button";
    ASSERT_TRUE(button->isEnabled()) << tool << " is disabled";
    KeysBack();
    ASSERT_TRUE(TabTo(button)) << tool;
    Press(Qt::Key_Space);
  }
  // The tree reached by Shift+Tab, and its selection moved with the arrow
  // keys to the first node whose key starts with `prefix` (Right opens each
  // branch).
  void TreeTo(const char* prefix) {
    auto* tree = W().findChild<QWidget*>(QStringLiteral("lstHierarchy"));
    ASSERT_TRUE(tree);
    KeysBack();
    ASSERT_TRUE(TabTo(tree, true));
    Press(Qt::Key_Home);
    for (int i = 0; i < 80; ++i) {
      if (SelectedNodeKey(W()).startsWith(QLatin1String(prefix))) return;
      Press(Qt::Key_Right);
      Press(Qt::Key_Down);
    }
    FAIL() << "the arrow keys never reached a node " << prefix << ": " << Tree().join(" | ").toStdString();
  }
  // The popup of the tree's selected node by Shift+F10, answered with `tool`:
  // it stands at the node, in the tree.
  void TreePopup(const char* band, const char* tool) {
    auto* tree = W().findChild<QWidget*>(QStringLiteral("lstHierarchy"));
    presenter_.AnswerPopup(QString::fromLatin1(tool));
    Press(Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_FALSE(presenter_.Requests().empty());
    const auto* popup = std::get_if<hv::widgets::PopupRequest>(&presenter_.Requests().back());
    ASSERT_TRUE(popup) << "Shift+F10 opened no popup";
    EXPECT_EQ(popup->band, QLatin1String(band));
    const QRect treeBox(tree->mapToGlobal(QPoint(0, 0)), tree->size());
    EXPECT_TRUE(treeBox.contains(popup->at)) << "the popup stands away from the tree";
  }

  // The New/Open dialog answered by keys: the sub-tab `list` chosen on its
  // tab row with the arrows, the project type `key` highlighted in its list
  // (Home, then Right), its picture saved as `picture`, Enter.
  void AnswerNewByKeys(const char* list, const char* key, const char* picture) {
    modal_.Answer(QStringLiteral("frmOpen"), {[list, key, picture](QDialog& d) {
                    auto& open = static_cast<mdlGlobal::frmOpen&>(d);
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                    if (open.tabNew().SelectedKey() != QLatin1String(list)) {
                      ASSERT_TRUE(TabTo(open.tabNew().tabBar()));
                      for (int i = 0; i < 2 && open.tabNew().SelectedKey() != QLatin1String(list); ++i)
                        Press(Qt::Key_Left);
                      ASSERT_EQ(open.tabNew().SelectedKey(), QLatin1String(list));
                    }
                    auto* types = qobject_cast<hv::widgets::IconList*>(open.tabNew().currentWidget());
                    ASSERT_TRUE(types);
                    ASSERT_TRUE(TabTo(types));
                    EXPECT_FALSE(open.cmdOpen().isEnabled()) << "Tab into the list chose a type";
                    Press(Qt::Key_Home);
                    for (int i = 0; i < types->count() && open.Filename() != QLatin1String(key); ++i)
                      Press(Qt::Key_Right);
                    ASSERT_EQ(open.Filename(), QLatin1String(key));
                    EXPECT_TRUE(open.cmdOpen().isEnabled());
                    hvtest::PictureNeeds needs;
                    needs.rowsOf = {types};
                    hvtest::SavePicture(d, picture, needs);
                    Press(Qt::Key_Return);
                    EXPECT_FALSE(d.isVisible()) << "Enter did not open the highlighted type";
                  }});
  }

  // The Open window answered by keys: titled for opening, its Recent tab
  // chosen on the tab row with the arrows, its list of one file reached by
  // Tab, which marks that file and makes it the choice; its picture saved as
  // `picture`, Enter.
  void AnswerRecentByKeys(const QString& path, const char* picture) {
    modal_.Answer(QStringLiteral("frmOpen"), {[path, picture](QDialog& d) {
                    auto& open = static_cast<mdlGlobal::frmOpen&>(d);
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                    EXPECT_EQ(d.windowTitle(), QStringLiteral("Open project"));
                    ASSERT_TRUE(TabTo(open.tabOpen().tabBar()));
                    for (int i = 0; i < 3 && open.tabOpen().SelectedKey() != QLatin1String("RECENT"); ++i)
                      Press(Qt::Key_Right);
                    ASSERT_EQ(open.tabOpen().SelectedKey(), QLatin1String("RECENT"));
                    EXPECT_FALSE(open.cmdOpen().isEnabled());
                    hv::widgets::SpreadGrid& recents = open.lstRecents();
                    ASSERT_EQ(recents.Model().MaxRows(), 1);
                    ASSERT_TRUE(TabTo(&recents));
                    EXPECT_EQ(open.Filename(), path);
                    EXPECT_TRUE(open.cmdOpen().isEnabled()) << "the file marked is not the choice";
                    hvtest::PictureNeeds needs;
                    needs.rowsOf = {&recents};
                    hvtest::SavePicture(d, picture, needs);
                    Press(Qt::Key_Return);
                    EXPECT_FALSE(d.isVisible()) << "Enter did not open the marked file";
                  }});
  }

  // The photometry chooser answered by keys: its list of luminaires reached
  // by Tab, the first one made current with Down, Select by Space.
  static void ChooseFirstLuminaireByKeys(mdlGlobal::frmMatrixSelection& chooser) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chooser));
    auto* luminaires = chooser.hvMatrix().findChild<QTableView*>(QStringLiteral("lstFixtures"));
    ASSERT_TRUE(luminaires);
    ASSERT_TRUE(TabTo(luminaires));
    Press(Qt::Key_Down);
    ASSERT_TRUE(chooser.hvMatrix().Current()) << "the arrow key chose no luminaire";
    hvtest::PictureNeeds needs;
    needs.rowsOf = {luminaires};
    hvtest::SavePicture(chooser, "keyboard_photometry_chooser.png", needs);
    ASSERT_TRUE(TabTo(&chooser.cmdSelect()));
    Press(Qt::Key_Space);
    EXPECT_FALSE(chooser.isVisible()) << "Select did not close the chooser";
  }

  // The main window takes the keys once the window over it is gone, as the
  // window system gives them.
  void GiveMainWindowTheKeys() {
    QTest::qWait(200);
    W().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([&] { return QApplication::activeWindow() == &W(); }, 3000))
        << "the main window never got the keys";
  }
};

// Every text the report's pages print, one a line.
QString Printed(const hv::report::Document& document) {
  QStringList texts;
  for (const hv::report::Page& page : document.pages)
    for (const hv::report::PageItem& item : page.items)
      if (const auto* text = std::get_if<hv::report::TextItem>(&item)) texts << text->text;
  return texts.join(QLatin1Char('\n'));
}

double Number(const hv::widgets::SpreadModel& table, int col, int row) {
  const hv::widgets::SpreadValue cell = table.Value(col, row);
  const double* value = std::get_if<double>(&cell);
  return value ? *value : std::nan("");
}

// One isotropic luminaire (the catalogue's iso250) 10 m above (5, 5) over a
// 3 x 3 illuminance grid of 5 m from (0, 0); E = I cos(t) / d^2 gives, to the
// value under the luminaire, 1000 / (150 sqrt 150) = 0.5443 at a corner and
// 1000 / (125 sqrt 125) = 0.7155 at an edge's middle, whatever the flux and
// maintenance factor. Made, calculated, reported, saved as by Ctrl+Shift+S,
// closed, and opened again from the Recent tab of Open.
TEST_F(KeyboardProject, FreeProjectToItsReportThenOpenedFromTheRecentFiles) {
  AnswerNewByKeys("INTERNATIONAL", "SUPER", "keyboard_new_free_project.png");
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(w.CurrentProject());
  GiveMainWindowTheKeys();
  EXPECT_FALSE(w.CurrentProject()->IsAStandard());

  // A group by the groups node's popup, its properties by Enter.
  TreeTo("GRPS_");
  TreePopup("ID_GroupsObject", "ID_AddGroup");
  const auto groups = w.CurrentProject()->Configurations()->Item(0).value()->GroupsLuminaires();
  ASSERT_EQ(groups->Count(), 1) << Status().toStdString();
  ASSERT_TRUE(SelectedNodeKey(w).startsWith(QLatin1String("GRP_"))) << SelectedNodeKey(w).toStdString();
  bool grouped = false;
  modal_.Answer(QStringLiteral("frmGroupProperties"), {[&](QDialog& d) {
                  grouped = true;
                  auto& g = static_cast<varizove::FrmGroupProperties&>(d);
                  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                  ASSERT_TRUE(TabTo(g.cboType));
                  Press(Qt::Key_End);  // a single luminaire
                  ASSERT_EQ(g.cboType->currentIndex(), static_cast<int>(hv::hvSingleGroup));
                  TypeBeside(d, "X :", "5");
                  TypeBeside(d, "Y :", "5");
                  TypeBeside(d, "Z :", "10");
                  auto* luminaires = g.hvMatrix->findChild<QTableView*>(QStringLiteral("lstFixtures"));
                  ASSERT_TRUE(luminaires);
                  ASSERT_TRUE(TabTo(luminaires));
                  Press(Qt::Key_Down);
                  ASSERT_TRUE(g.hvMatrix->Current()) << "the arrow key chose no luminaire";
                  hvtest::PictureNeeds needs;
                  needs.rowsOf = {luminaires};
                  hvtest::SavePicture(d, "keyboard_group_dialog.png", needs);
                  ASSERT_TRUE(TabTo(g.cmdOk));
                  Press(Qt::Key_Return);
                  EXPECT_FALSE(d.isVisible()) << Status().toStdString();
                }});
  KeysBack();
  Press(Qt::Key_Return);
  ASSERT_TRUE(grouped) << "Enter on the group's node opened no dialog";
  const auto group = groups->Item(0).value();
  EXPECT_EQ(group->Type(), hv::hvSingleGroup);
  const hv::Text file = group->Fixture().value()->Filename().value_or(hv::Text());
  EXPECT_NE(hv::Utf16ToUtf8(file.value_or(u"")).find("iso250"), std::string::npos);

  // A grid by the grids node's popup, its properties by Enter.
  TreeTo("GRIDS");
  TreePopup("ID_GridsObject", "ID_AddGrid");
  ASSERT_EQ(w.CurrentProject()->Grids()->Count(), 1) << Status().toStdString();
  bool gridded = false;
  modal_.Answer(QStringLiteral("frmGridProperties"), {[&](QDialog& d) {
                  gridded = true;
                  auto& g = static_cast<varizove::FrmGridProperties&>(d);
                  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                  ASSERT_TRUE(TabTo(g.cboType));
                  const int rectangular = static_cast<int>(hv::hvRectangularGrid);
                  for (int i = 0; i < 4 && g.cboType->currentIndex() != rectangular; ++i)
                    Press(g.cboType->currentIndex() < rectangular ? Qt::Key_Down : Qt::Key_Up);
                  ASSERT_EQ(g.cboType->currentIndex(), rectangular);
                  ASSERT_TRUE(TabTo(g.chkCalculation[0]));
                  Press(Qt::Key_Space);
                  EXPECT_TRUE(g.chkCalculation[0]->isChecked());
                  TypeBeside(d, "Count X :", "3");
                  TypeBeside(d, "Count Y :", "3");
                  TypeBeside(d, "Spacing X :", "5");
                  TypeBeside(d, "Spacing Y :", "5");
                  ASSERT_TRUE(TabTo(g.cmdOk));
                  Press(Qt::Key_Return);
                  EXPECT_FALSE(d.isVisible()) << Status().toStdString();
                }});
  KeysBack();
  Press(Qt::Key_Return);
  ASSERT_TRUE(gridded) << "Enter on the grid's node opened no dialog";
  const auto grid = w.CurrentProject()->Grids()->Item(0).value();
  EXPECT_EQ(grid->CountX().value_or(0), 3);
  EXPECT_EQ(grid->CountY().value_or(0), 3);

  // Calculated by the result mode's button; the values grid by its button,
  // then with the keys in it, every value shown.
  PressButton("ID_ResultView");
  ASSERT_EQ(w.Mode(), 2) << Status().toStdString();
  TreeTo("IL_");
  PressButton("ID_ViewIsoCurves");
  EXPECT_TRUE(w.ToolChecked(QStringLiteral("ID_ViewIsoCurves")));
  PressButton("ID_ViewGrid");
  EXPECT_TRUE(w.ToolChecked(QStringLiteral("ID_ViewGrid")));
  hv::widgets::SpreadGrid& values = *w.Children().result->grdResult();
  const hv::widgets::SpreadModel& table = values.Model();
  ASSERT_EQ(table.MaxCols(), 4);
  ASSERT_EQ(table.MaxRows(), 4);
  const double centre = Number(table, 3, 2);
  ASSERT_GT(centre, 0) << "no value under the luminaire";
  // The shown values are rounded: a tolerance of a shown unit each.
  const double unit = 1.0 / centre + 0.01;
  EXPECT_NEAR(Number(table, 2, 3) / centre, 0.5443, unit);
  EXPECT_NEAR(Number(table, 3, 3) / centre, 0.7155, unit);
  ASSERT_TRUE(TabTo(&values));
  hvtest::PictureNeeds valuesShown;
  valuesShown.cellsOf = {&values};
  SavePicture("keyboard_values_grid.png", valuesShown);

  // The report: its pages print the value under the luminaire as the grid shows it.
  PressButton("ID_ReportView");
  ASSERT_EQ(w.Mode(), 3) << Status().toStdString();
  ASSERT_TRUE(w.Children().report);
  const auto document = w.Children().report->vwReport().ShownDocument();
  ASSERT_TRUE(document) << Status().toStdString();
  EXPECT_TRUE(Printed(*document).contains(table.Text(3, 2))) << table.Text(3, 2).toStdString() << " is not in the report";
  SavePicture("keyboard_report.png");
  PressButton("ID_DesignView");
  EXPECT_EQ(w.Mode(), 1);

  // Saved as by the desktop's key, closed, opened again from the Recent tab.
  const QString saved = ProjectFile("keyboard park.lpf");
  presenter_.AnswerFile(saved);
  KeysBack();
  Press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(QFile::exists(saved)) << "Ctrl+Shift+S saved nothing: " << Status().toStdString();
  const QStringList tree = Tree();
  // File, Close project, by their access keys.
  Press(Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(QApplication::activePopupWidget()) << "Alt+F opened no menu";
  Press(Qt::Key_C);
  ASSERT_FALSE(w.CurrentProject()) << "File, Close project left the project open";
  AnswerRecentByKeys(saved, "keyboard_open_recent.png");
  KeysBack();
  Press(Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(w.CurrentProject()) << Status().toStdString();
  EXPECT_EQ(QString::fromStdU16String(w.CurrentProject()->Filename().value_or(u"")), saved);
  EXPECT_EQ(Tree(), tree);
  CheckClean();
}

// A CEN 2004 road: two lanes of 3.5 m lit from one side, 10 m high every
// 30 m, the catalogue's reflection table and luminaire, the luminaire
// chosen by Alt+Down on its field, as the field's button tells; calculated,
// its values shown.
TEST_F(KeyboardProject, StandardRoadCalculatedByKeysAlone) {
  AnswerNewByKeys("INTERNATIONAL", "CEN2004", "keyboard_new_standard_road.png");
  bool assisted = false;
  modal_.Answer(QStringLiteral("frmStandardAssistant"), {[&](QDialog& d) {
                  assisted = true;
                  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                  QApplication::processEvents();
                  const auto field = [&d](const char* name) { return d.findChild<QWidget*>(QString::fromLatin1(name)); };
                  ASSERT_TRUE(TabTo(field("optArrangement0")));
                  Press(Qt::Key_Space);
                  for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
                           {"txtCount", "2"}, {"txtLane", "3.5"}, {"txtSpacing", "30"}, {"txtHeight0", "10"},
                           {"txtOverhang0", "0"}, {"txtPole0", "0.5"}}) {
                    QWidget* f = field(name);
                    ASSERT_TRUE(f) << name;
                    ASSERT_TRUE(TabTo(f)) << name;
                    Press(Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(f, QString::fromLatin1(text));
                    QApplication::processEvents();
                  }
                  ASSERT_TRUE(TabTo(field("cboRTable")));
                  Press(Qt::Key_End);
                  // The luminaire's field: its button's tip names the key that opens it.
                  auto* luminaire = d.findChild<hv::widgets::TextField*>(QStringLiteral("txtFixture0"));
                  ASSERT_TRUE(luminaire);
                  const QString key = QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText);
                  bool told = false;
                  for (const QAction* action : luminaire->actions()) told |= action->toolTip().contains(key);
                  EXPECT_TRUE(told) << "the luminaire's button does not name " << key.toStdString();
                  ASSERT_TRUE(TabTo(luminaire));
                  bool chosen = false;
                  modal_.Answer(QStringLiteral("frmMatrixSelection"), {[&](QDialog& chooser) {
                                  chosen = true;
                                  ChooseFirstLuminaireByKeys(static_cast<mdlGlobal::frmMatrixSelection&>(chooser));
                                }});
                  Press(Qt::Key_Down, Qt::AltModifier);
                  ASSERT_TRUE(chosen) << "Alt+Down opened no photometry chooser";
                  d.activateWindow();
                  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                  EXPECT_EQ(luminaire->text(), QStringLiteral("Even road/Glass/Alu/HST/100/Pos 1"));
                  hvtest::SavePicture(d, "keyboard_standard_assistant.png");
                  ASSERT_TRUE(TabTo(field("cmdOk")));
                  Press(Qt::Key_Return);
                  EXPECT_FALSE(d.isVisible()) << Status().toStdString();
                }});
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(assisted);
  ASSERT_TRUE(w.CurrentProject() && w.CurrentProject()->IsAStandard()) << Status().toStdString();
  GiveMainWindowTheKeys();
  const auto road = std::dynamic_pointer_cast<hv::StandardProject>(w.CurrentProject()->Standard().value());
  ASSERT_TRUE(road);
  EXPECT_EQ(road->Slot_(0)->Matrix(), hv::Text(u"iso250"));
  EXPECT_FLOAT_EQ(road->Spacing(), 30.0f);

  PressButton("ID_ResultView");
  ASSERT_EQ(w.Mode(), 2) << Status().toStdString();
  TreeTo("LU_");
  PressButton("ID_ViewGrid");
  hv::widgets::SpreadGrid& values = *w.Children().result->grdResult();
  ASSERT_GT(values.Model().MaxRows(), 1);
  ASSERT_GT(values.Model().MaxCols(), 1);
  ASSERT_TRUE(TabTo(&values));
  hvtest::PictureNeeds valuesShown;
  valuesShown.cellsOf = {&values};
  SavePicture("keyboard_standard_road_values.png", valuesShown);
  CheckClean();
}

// A CEN 2004 search run from its assistant by keys; the second solution
// chosen in the list with the arrows and Shift+Space, taken into a project
// by the list's popup on the Menu key.
TEST_F(KeyboardProject, SearchRunAndASolutionTakenIntoAProjectByKeysAlone) {
  AnswerNewByKeys("INTERNATIONAL", "SFCEN2004", "keyboard_new_search.png");
  bool searched = false;
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                  searched = true;
                  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                  const auto field = [&d](const char* name) { return d.findChild<QWidget*>(QString::fromLatin1(name)); };
                  const auto type = [&](const char* name, const char* text) {
                    QWidget* f = field(name);
                    ASSERT_TRUE(f) << name;
                    ASSERT_TRUE(TabTo(f)) << name;
                    Press(Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(f, QString::fromLatin1(text));
                    QApplication::processEvents();
                  };
                  ASSERT_TRUE(TabTo(field("optArrangement(0)")));
                  Press(Qt::Key_Space);
                  type("txtCount", "2");
                  type("txtLane", "3.5");
                  ASSERT_TRUE(TabTo(field("cboRTable")));
                  Press(Qt::Key_End);
                  for (const auto& [name, text] :
                       std::initializer_list<std::pair<const char*, const char*>>{
                           {"txtMinSpacing", "30"}, {"txtMaxSpacing", "40"}, {"txtStepSpacing", "10"},
                           {"txtMinHeight", "8"}, {"txtMaxHeight", "10"}, {"txtStepHeight", "2"},
                           {"txtMinOverhang", "0"}, {"txtMaxOverhang", "0"}, {"txtStepOverhang", "0"},
                           {"txtMinInclination", "0"}, {"txtMaxInclination", "0"}, {"txtStepInclination", "0"}})
                    type(name, text);
                  // The luminaires' tab, its list, the catalogue's luminaire ticked.
                  auto* tabs = d.findChild<QTabWidget*>(QStringLiteral("tabAssistant"));
                  ASSERT_TRUE(tabs);
                  ASSERT_TRUE(TabTo(tabs->tabBar()));
                  auto* luminaires = d.findChild<QTableView*>(QStringLiteral("lstFixtures"));
                  ASSERT_TRUE(luminaires);
                  for (int i = 0; i < tabs->count() && !luminaires->isVisible(); ++i) Press(Qt::Key_Right);
                  ASSERT_TRUE(luminaires->isVisible()) << "the arrows on the tab row did not show the luminaires";
                  ASSERT_TRUE(TabTo(luminaires));
                  Press(Qt::Key_Down);
                  Press(Qt::Key_Space);
                  hvtest::PictureNeeds needs;
                  needs.rowsOf = {luminaires};
                  hvtest::SavePicture(d, "keyboard_search_luminaires.png", needs);
                  ASSERT_TRUE(TabTo(field("cmdCalculate")));
                  Press(Qt::Key_Space);
                }});
  varizove::vedEdiradur& w = Start();
  ASSERT_TRUE(hvtest::RealModalDriver::RunUntil([&] { return searched && !QApplication::activeModalWidget(); }));
  ASSERT_TRUE(w.CurrentBatch()) << Status().toStdString();
  const std::int32_t solutions = w.CurrentBatch()->Solutions().value()->Count();
  ASSERT_GT(solutions, 0) << Status().toStdString();
  GiveMainWindowTheKeys();

  // The solutions list, reached by Tab from the tree; the second row chosen
  // whole with Shift+Space, the list's popup by the Menu key, the solution
  // taken into the project.
  varizove::frmSolutions* list = w.Children().solutions;
  ASSERT_TRUE(list);
  hv::widgets::SpreadGrid& grid = list->spdSolutions();
  KeysBack();
  ASSERT_TRUE(TabTo(W().findChild<QWidget*>(QStringLiteral("lstHierarchy")), true));
  ASSERT_TRUE(TabTo(&grid));
  hvtest::PictureNeeds listed;
  listed.cellsOf = {&grid};
  SavePicture("keyboard_solutions_list.png", listed);
  if (solutions > 1) Press(Qt::Key_Down);
  Press(Qt::Key_Space, Qt::ShiftModifier);
  const std::optional<int> row = grid.Model().SelectedWholeRow();
  ASSERT_TRUE(row) << "Shift+Space chose no row";
  Press(Qt::Key_Up);
  ASSERT_EQ(grid.Model().SelectedWholeRow(), 1) << "the chosen row did not follow the arrow";
  const std::int32_t index = list->RetrieveIndex(1);
  presenter_.AnswerPopup(QStringLiteral("ID_CopyToQuick"));
  Press(Qt::Key_Menu);
  const auto* popup = std::get_if<hv::widgets::PopupRequest>(&presenter_.Requests().back());
  ASSERT_TRUE(popup) << "the Menu key opened no popup";
  EXPECT_EQ(popup->band, QStringLiteral("ID_SolutionsObject"));
  bool offered = false;
  for (const hv::widgets::PopupEntry& entry : popup->entries)
    offered |= entry.tool == QLatin1String("ID_CopyToQuick") && entry.enabled;
  EXPECT_TRUE(offered) << "the popup does not offer the chosen row";
  ASSERT_TRUE(w.CurrentProject()->IsAStandard()) << Status().toStdString();
  const auto road = std::dynamic_pointer_cast<hv::StandardProject>(w.CurrentProject()->Standard().value());
  ASSERT_TRUE(road);
  EXPECT_FLOAT_EQ(road->Spacing(), w.CurrentBatch()->Solutions().value()->Item(index).value()->Spacing());
  SavePicture("keyboard_solution_taken.png");
  CheckClean();
}

// The New/Open window the start shows has the keys on the first type of the
// list shown (the local list, whose first type is the BS2 search), drawn
// highlighted with its focus mark before any key is pressed; Enter opens it,
// and the search's assistant follows.
TEST_F(KeyboardProject, TheStartsNewOpenWindowHasTheKeysOnItsFirstTypeAndEnterOpensIt) {
  bool assisted = false;
  modal_.Answer(QStringLiteral("frmOpen"), {[](QDialog& d) {
                  auto& open = static_cast<mdlGlobal::frmOpen&>(d);
                  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                  QApplication::processEvents();
                  auto* types = qobject_cast<hv::widgets::IconList*>(open.tabNew().currentWidget());
                  ASSERT_TRUE(types);
                  ASSERT_EQ(QApplication::focusWidget(), types) << Name(QApplication::focusWidget());
                  EXPECT_EQ(types->objectName(), QStringLiteral("lstNewLocal"));
                  EXPECT_EQ(open.Filename(), QStringLiteral("SFBS2"));
                  EXPECT_TRUE(open.cmdOpen().isEnabled());
                  const QImage shown = d.grab().toImage();
                  hvtest::SavePicture(shown, QStringLiteral("keyboard_new_open_at_start.png"));
                  // The first type drawn in the selection's colour, the second not.
                  const QColor highlight = types->palette().color(QPalette::Active, QPalette::Highlight);
                  const auto box = [&](int row) {
                    const QRect r = types->visualItemRect(types->item(row));
                    return QRect(types->viewport()->mapTo(&d, r.topLeft()), r.size());
                  };
                  EXPECT_TRUE(hvtest::HasColour(shown.copy(box(0)), highlight, 8)) << "the first type is not highlighted";
                  EXPECT_FALSE(hvtest::HasColour(shown.copy(box(1)), highlight, 8)) << "the second type is highlighted";
                  Press(Qt::Key_Return);
                  EXPECT_FALSE(d.isVisible()) << "Enter did not open the highlighted type";
                  EXPECT_EQ(d.result(), QDialog::Accepted);
                }});
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                  assisted = true;
                  d.reject();
                }});
  Start();
  EXPECT_TRUE(assisted) << "the BS2 search's assistant did not follow";
}

// The keys move the New/Open window's choice of type as the platform's
// lists do: Right from the type highlighted goes to the next one, End to the
// last type (also in the other list, where nothing is chosen yet), Home to
// the first; End then Enter opens the last type of the list shown.
TEST_F(KeyboardProject, EndInTheNewOpenWindowGoesToTheLastTypeAndEnterOpensIt) {
  modal_.Answer(QStringLiteral("frmOpen"), {[](QDialog& d) {
                  auto& open = static_cast<mdlGlobal::frmOpen&>(d);
                  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                  QApplication::processEvents();
                  auto* types = qobject_cast<hv::widgets::IconList*>(open.tabNew().currentWidget());
                  ASSERT_TRUE(types);
                  ASSERT_EQ(QApplication::focusWidget(), types) << Name(QApplication::focusWidget());
                  ASSERT_GE(types->count(), 3);
                  // The type the keys chose: highlighted, current and the window's choice.
                  const auto chose = [&open](const hv::widgets::IconList& list, int row) {
                    EXPECT_EQ(list.currentRow(), row);
                    EXPECT_EQ(list.SelectedKey(), std::optional<QString>(open.Filename()));
                    EXPECT_TRUE(list.item(row)->isSelected());
                  };
                  chose(*types, 0);
                  Press(Qt::Key_Right);
                  chose(*types, 1);
                  Press(Qt::Key_Home);
                  chose(*types, 0);
                  // The other list, shown with nothing chosen: End goes to its last type.
                  hv::widgets::IconList& other = types == &open.lstNewLocal() ? open.lstNewIntl() : open.lstNewLocal();
                  open.tabNew().setCurrentWidget(&other);
                  QApplication::processEvents();
                  other.setFocus(Qt::TabFocusReason);
                  QApplication::processEvents();
                  EXPECT_FALSE(other.currentIndex().isValid()) << "the other list came with a type current";
                  Press(Qt::Key_End);
                  chose(other, other.count() - 1);
                  // Back in the first list, chosen afresh: End then Enter opens its last type.
                  open.tabNew().setCurrentWidget(types);
                  QApplication::processEvents();
                  types->setFocus(Qt::TabFocusReason);
                  QApplication::processEvents();
                  Press(Qt::Key_End);
                  chose(*types, types->count() - 1);
                  EXPECT_EQ(open.Filename(), QStringLiteral("SUPER")) << "the last type of either list";
                  Press(Qt::Key_Return);
                  EXPECT_FALSE(d.isVisible()) << "Enter did not open the last type";
                  EXPECT_EQ(d.result(), QDialog::Accepted);
                }});
  Start();
  ASSERT_TRUE(W().CurrentProject());
  EXPECT_FALSE(W().CurrentProject()->IsAStandard()) << "End then Enter opened a search or a standard project";
}

// The menu bar: every menu opens with Alt and its letter, the letters all
// different, in every language.
TEST(MenuMnemonics, EveryMenuGetsItsOwnLetter) {
  struct Case {
    QStringList captions, expected;
  };
  for (const Case& c : std::initializer_list<Case>{
           {{"&File", "&View", "Tools", "&Window", "&Help"}, {"&File", "&View", "&Tools", "&Window", "&Help"}},
           // German: "Extras" has no letter taken.
           {{"&Datei", "&Ansicht", "Extras", "&Fenster", "&Hilfe"},
            {"&Datei", "&Ansicht", "&Extras", "&Fenster", "&Hilfe"}},
           // The first letter taken: the next one free.
           {{"&Fichier", "&Affichage", "Outils", "Fe&nêtre", "&Outils2"},
            {"&Fichier", "&Affichage", "O&utils", "Fe&nêtre", "&Outils2"}},
           // French: two captions share "a"; the later one takes its next free letter.
           {{"&Fichier", "&Affichage", "Outils", "Fe&nêtre", "&Aide"},
            {"&Fichier", "&Affichage", "&Outils", "Fe&nêtre", "A&ide"}},
           // A doubled ampersand is a character, not a mnemonic.
           {{"A&&B", "&Apple"}, {"A&&&B", "&Apple"}},
           // Every letter taken: the first letter all the same.
           {{"&ab", "&b", "ab"}, {"&ab", "&b", "&ab"}},
           // No letter at all: unchanged.
           {{"123", "&One"}, {"123", "&One"}}}) {
    EXPECT_EQ(varizove::WithMnemonics(c.captions), c.expected) << c.captions.join(',').toStdString();
  }
}

// Through the program: Alt and each menu's letter opens that menu, in every
// language the program offers.
class MenuLetters : public EndToEndDriver, public ::testing::WithParamInterface<const char*> {
 protected:
  MenuLetters() : EndToEndDriver(true) { mdlGlobal::WriteLanguageSettings(settings_, GetParam(), "UK", "Orvik"); }
};

TEST_P(MenuLetters, AltAndTheLetterOpensEachMenu) {
  Start({WriteFreeProject(ProjectFile("park.lpf"))});
  W().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
  std::set<QChar> letters;
  for (QAction* action : W().menuBar()->actions()) {
    if (action->isSeparator() || !action->isVisible()) continue;
    const QString text = action->text();
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    ASSERT_GE(amp, 0) << text.toStdString() << " has no letter";
    const QChar letter = text[amp + 1].toLower();
    EXPECT_TRUE(letters.insert(letter).second) << text.toStdString() << " shares its letter";
    // Alt and the letter, where the focus is.
    const int key = QKeySequence(QString(letter)).isEmpty() ? 0 : QKeySequence(QString(letter))[0].key();
    ASSERT_NE(key, 0);
    Press(key, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_TRUE(popup && popup == action->menu()) << text.toStdString() << " did not open with Alt+" << QString(letter).toStdString();
    if (popup) popup->close();
    QApplication::processEvents();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuLetters, ::testing::Values("UK", "DE", "HU", "Fr", "PT", "SP"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace endtoend
