// The main window's mode switches over projects the engine calculates: the
// validation before a calculation, the calculation on every entry, the
// windows, trees and drawings of each mode, the failures and the input hold.
#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/hvcompute.h"
#include "main_window_fixture.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/text_field.h"
#include "support/qt_print.h"
#include "varizove/lifecycle/templates/templates.h"
#include "varizove/mainwindow/frm_status.h"
#include "varizove/mainwindow/input_hold.h"
#include "varizove/services/app_state.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/appdialogs/frm_validate.h"

namespace varizove {

// The program never takes the CAD link away; a test does, to see a drawing
// failure handled.
struct WindowTestAccess {
  static std::unique_ptr<CADLink>& CadLink(vedEdiradur& w) { return w.CADlnk_; }
};

}  // namespace varizove

namespace {

using hvtest::MainWindowTest;
using varizove::vedEdiradur;

// The layers of result drawings: "V" or "I" followed by a result node's key.
int ResultLayers(const hv::cad::Document& drawing) {
  int count = 0;
  for (std::size_t i = 0; i < drawing.LayerCount(); ++i) {
    const std::string& name = drawing.LayerItem(i).Name();
    if (name.size() > 2 && (name[0] == 'V' || name[0] == 'I') && name.find('_') != std::string::npos) ++count;
  }
  return count;
}

// Answers the next modal dialog: `run` gets it once it is shown.
void WhenModal(std::function<void(QWidget*)> run) {
  QTimer::singleShot(0, [run = std::move(run)] { run(QApplication::activeModalWidget()); });
}

class Modes : public MainWindowTest {
 protected:
  Modes() : w(LoadWindow()) {
    hv::Setting& setting = hv::EngineSetting();
    kept_ = setting.MatrixPath(hv::hvROADFormat).value_or(hv::Text());
    const std::string folder = std::string(HV_TEST_DATA) + "/calculation/";
    EXPECT_TRUE(setting.MatrixPath(hv::hvROADFormat, hv::Text(std::u16string(folder.begin(), folder.end()))).ok());
    table_ = folder + "isotropic.mat";
    w.resize(900, 650);
    w.show();
    // A dialog no test step answers is closed, and the test fails, instead of waiting for ever.
    QObject::connect(&guard_, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget(); modal && ++modalTicks_ > 20) {
        ADD_FAILURE() << "unanswered dialog " << modal->metaObject()->className();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        modalTicks_ = 0;
      }
    });
    guard_.start(100);
  }
  ~Modes() override {
    (void)hv::EngineSetting().MatrixPath(hv::hvROADFormat, kept_);
  }

  // A CEN road of two lanes (luminance and horizontal illuminance), in the design mode.
  void OpenRoad(const std::string& table = {}) {
    auto project = hv::Project::Create();
    ASSERT_TRUE(project->IsAStandard(true).ok());
    auto road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
    ASSERT_TRUE(road->Type(hv::hvCENStandard).ok());
    ASSERT_TRUE(road->Driving(hv::hvRightDriving).ok());
    ASSERT_TRUE(road->Arrangement(hv::hvSingleSidedRight).ok());
    ASSERT_TRUE(road->CountLanes(2).ok());
    ASSERT_TRUE(road->LaneWidth(3.5f).ok());
    ASSERT_TRUE(road->Spacing(30).ok());
    ASSERT_TRUE(road->Height(hv::hvLateral, 10).ok());
    ASSERT_TRUE(road->Overhang(hv::hvLateral, 1).ok());
    const std::string file = table.empty() ? table_ : table;
    ASSERT_TRUE(road->Slot_(0)->Filename(hv::Text(std::u16string(file.begin(), file.end()))).ok());
    ASSERT_TRUE(road->Slot_(0)->Flux(10).ok());
    ASSERT_TRUE((*road->RoadSurface())->Number(hv::Text(u"rtable")).ok());
    ASSERT_TRUE((*road->RoadSurface())->Qo(0.07f).ok());
    ASSERT_TRUE(road->Calculation_(hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance).ok());
    // As opened: the road's objects generated.
    ASSERT_TRUE(project->Generate().ok());
    w.InstallProject(project);
    w.ModeDesign(true, false);
    ASSERT_EQ(w.Mode(), 1);
  }
  // A free project whose validation finds `errors`: none (a warning) or some.
  void OpenFree(bool errors) {
    w.InstallProject(hv::Project::Create());
    if (!errors) {
      ASSERT_TRUE(w.CurrentProject()->Configurations()->Add().ok());
      auto grid = w.CurrentProject()->Grids()->Add().value();
      ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
      ASSERT_TRUE(grid->CountX(2).ok());
      ASSERT_TRUE(grid->CountY(2).ok());
      ASSERT_TRUE(grid->SpaceX(1).ok());
      ASSERT_TRUE(grid->SpaceY(1).ok());
      ASSERT_TRUE(grid->Calculation(hv::hvIlluminance, true).ok());
      // A grid asking for nothing: a warning.
      auto idle = w.CurrentProject()->Grids()->Add().value();
      ASSERT_TRUE(idle->Type(hv::hvRectangularGrid).ok());
      ASSERT_TRUE(idle->CountX(2).ok());
      ASSERT_TRUE(idle->CountY(2).ok());
      ASSERT_TRUE(idle->SpaceX(1).ok());
      ASSERT_TRUE(idle->SpaceY(1).ok());
    }
    w.ModeDesign(true, false);
  }
  QString Status() const { return w.ToolEditText("ID_StatusBar", "ID_Message"); }
  bool Shown(QWidget* child) const { return child->parentWidget() && child->parentWidget()->isVisible(); }

  vedEdiradur& w;
  std::string table_;

 private:
  hv::Text kept_;
  QTimer guard_;
  int modalTicks_ = 0;
};

TEST_F(Modes, TheResultModeValidatesOnEveryEntryAndTheDialogDecides) {
  OpenFree(false);
  // Warnings: the dialog with Continue, which goes on.
  QString shown;
  bool continueEnabled = false;
  WhenModal([&](QWidget* modal) {
    auto* dialog = dynamic_cast<mdlGlobal::frmValidate*>(modal);
    ASSERT_NE(dialog, nullptr);
    shown = dialog->txtWarnings->toPlainText();
    continueEnabled = dialog->cmdContinue->isEnabled();
    dialog->cmdContinue->click();
  });
  w.ModeResult();
  EXPECT_TRUE(shown.contains("No calculation asked")) << shown.toStdString();
  EXPECT_TRUE(continueEnabled);
  EXPECT_EQ(w.Mode(), 2);
  EXPECT_FALSE(w.CurrentProject()->Recalculate());
  // Neither panel shows until a result node is chosen; the result tools are off.
  EXPECT_TRUE(Shown(w.Children().result));
  EXPECT_TRUE(w.Children().result->pnlResult()->isHidden());
  EXPECT_TRUE(w.Children().result->pnlGrid()->isHidden());
  for (const char* tool : {"ID_ViewGrid", "ID_Isotropic", "ID_IncreaseDecimal", "ID_Levels"})
    EXPECT_FALSE(w.ToolEnabled(tool)) << tool;
  EXPECT_TRUE(w.ToolbarVisible("ID_Result"));
  EXPECT_TRUE(w.IsNodeSelected("PRJ"));
  EXPECT_EQ(Status(), "");
  // Choosing the current mode's tool does nothing: no second dialog.
  w.DispatchTool("ID_ResultView");
  EXPECT_EQ(w.Mode(), 2);

  // Back and in again: asked again although nothing needs calculating; Cancel keeps the mode.
  w.DispatchTool("ID_DesignView");
  ASSERT_EQ(w.Mode(), 1);
  shown.clear();
  WhenModal([&](QWidget* modal) {
    shown = dynamic_cast<mdlGlobal::frmValidate*>(modal)->txtWarnings->toPlainText();
    dynamic_cast<mdlGlobal::frmValidate*>(modal)->cmdCancel->click();
  });
  w.DispatchTool("ID_ResultView");
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_EQ(w.Mode(), 1);
  EXPECT_EQ(Status(), "");
}

TEST_F(Modes, ErrorsLeaveOnlyCancel) {
  OpenFree(true);
  bool continueEnabled = true;
  WhenModal([&](QWidget* modal) {
    auto* dialog = dynamic_cast<mdlGlobal::frmValidate*>(modal);
    ASSERT_NE(dialog, nullptr);
    continueEnabled = dialog->cmdContinue->isEnabled();
    dialog->cmdCancel->click();
  });
  w.ModeResult();
  EXPECT_FALSE(continueEnabled);
  EXPECT_EQ(w.Mode(), 1);
  EXPECT_EQ(Status(), "");
  EXPECT_TRUE(w.IsNodeSelected("PRJ"));
}

TEST_F(Modes, AValidationThatFailsShowsTheEngineTextAndKeepsTheMode) {
  OpenFree(false);
  // Without the interface texts the validation cannot run.
  mdlGlobal::ReleaseTextObjects();
  w.ModeResult();
  EXPECT_EQ(w.Mode(), 1);
  EXPECT_EQ(Status(), mdlGlobal::EngineErrorText(hv::Status(hv::Code::E_POINTER)));
}

TEST_F(Modes, AClearRoadEntersEachModeAndTheCADResultModeDrawsItsResults) {
  OpenRoad();
  ASSERT_TRUE(w.CurrentProject()->Recalculate());
  // No messages: no dialog, calculated on entry.
  w.ModeCADResult();
  ASSERT_EQ(w.Mode(), 4) << Status().toStdString();
  EXPECT_FALSE(w.CurrentProject()->Recalculate());
  EXPECT_TRUE(w.ToolbarVisible("ID_CAD"));
  EXPECT_TRUE(w.ToolbarVisible("ID_Design"));
  EXPECT_TRUE(Shown(w.Children().design));
  EXPECT_EQ(w.Children().design->HelpContextID(), 16500);
  const hv::cad::Document& drawing = w.Children().design->Control().Drawing();
  // The grid layers are hidden, the result layers exist.
  bool gridLayerShown = false;
  for (std::size_t i = 0; i < drawing.LayerCount(); ++i) {
    const hv::cad::Layer& layer = drawing.LayerItem(i);
    if (layer.Name().find("GRID_") != std::string::npos && layer.Shown()) gridLayerShown = true;
  }
  EXPECT_FALSE(gridLayerShown);
  EXPECT_GT(ResultLayers(drawing), 0);
  EXPECT_EQ(Status(), "");

  // To the result mode: the result drawing goes.
  w.ModeResult();
  ASSERT_EQ(w.Mode(), 2);
  // A result node shows its view, its result rows and enables the result tools.
  const hv::widgets::TreeModel& tree = w.Children().hierarchy->lstHierarchy().Model();
  QString luminance;
  for (auto n = tree.FirstChild(tree.Root()); tree.Valid(n) && luminance.isEmpty(); n = tree.NextInTree(n))
    if (tree.Key(n).startsWith("LU_")) luminance = tree.Key(n);
  ASSERT_FALSE(luminance.isEmpty());
  w.ToolChecked("ID_ViewGrid", true);
  w.Hosts().SelectNode(false, luminance);
  EXPECT_FALSE(w.Children().result->pnlGrid()->isHidden());
  EXPECT_TRUE(w.ToolEnabled("ID_ViewShading"));
  EXPECT_FALSE(w.ToolEnabled("ID_Levels"));  // not for the values grid
  EXPECT_TRUE(w.Children().properties->lstProperties().SearchIndex("SUMMARY").ok());
  EXPECT_EQ(ResultLayers(drawing), 0);
  EXPECT_FALSE(Shown(w.Children().design));

  // Back to design: the grid layers show again.
  w.ModeDesign(false, false);
  EXPECT_EQ(w.Mode(), 1);
  EXPECT_EQ(w.Children().design->HelpContextID(), 16000);
  EXPECT_TRUE(w.IsNodeSelected("STD"));
  EXPECT_TRUE(w.ToolVisible("ID_AssistantStandard2"));
}

// A luminaire whose photometric file is gone is refused before the engine is
// called: the check names the file, Continue stays off, and the window stays
// in the design mode, for either result mode asked.
TEST_F(Modes, AMissingPhotometricFileIsNamedBeforeTheCalculationAndKeepsTheDesignMode) {
  const std::string missing = std::string(HV_TEST_DATA) + "/calculation/missing.mat";
  OpenRoad(missing);
  for (const bool cad : {true, false}) {
    SCOPED_TRACE(cad);
    QString shown;
    bool continuable = true;
    WhenModal([&](QWidget* modal) {
      auto* dialog = dynamic_cast<mdlGlobal::frmValidate*>(modal);
      ASSERT_NE(dialog, nullptr);
      shown = dialog->txtWarnings->toPlainText();
      continuable = dialog->cmdContinue->isEnabled();
      dialog->cmdCancel->click();
    });
    if (cad) {
      w.ModeCADResult();
    } else {
      w.ModeResult();
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("missing.mat"))) << shown.toStdString();
    EXPECT_FALSE(continuable);
    EXPECT_EQ(w.Mode(), 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

TEST_F(Modes, ADrawingFailureAfterTheCalculationGives6100AndTheDesignMode) {
  OpenRoad();
  w.ToolChecked("ID_CADValues", true);
  // Without its CAD link the CAD-result mode cannot draw.
  std::unique_ptr<varizove::CADLink>& held = varizove::WindowTestAccess::CadLink(w);
  auto link = std::move(held);
  w.ModeCADResult();
  held = std::move(link);
  EXPECT_EQ(w.Mode(), 1);
  EXPECT_EQ(Status(), mdlGlobal::UIText(6100));
  EXPECT_FALSE(w.CurrentProject()->Recalculate());  // the calculation itself went through
}

TEST_F(Modes, AReportFailureGives6105AndLeavesNoReportRunning) {
  OpenRoad();
  // No template to build the report tree from.
  auto none = w.Hosts().rptTemplates().Clone();
  none->RemoveAll();
  w.Hosts().rptTemplates(std::move(none));
  w.ModeReport();
  EXPECT_EQ(w.Mode(), 1);
  EXPECT_EQ(Status(), mdlGlobal::UIText(6105));
  EXPECT_FALSE(w.ReportRunning());
}

// The nodes of the tree the hierarchy pane shows, and how many are checked.
std::pair<int, int> TreeNodes(const vedEdiradur& w) {
  const hv::widgets::TreeModel& tree = w.Children().hierarchy->lstHierarchy().Model();
  std::pair<int, int> count;
  for (auto n = tree.FirstChild(tree.Root()); tree.Valid(n); n = tree.NextInTree(n)) {
    ++count.first;
    if (tree.CheckState(n) == 1) ++count.second;
  }
  return count;
}

TEST_F(Modes, ATemplateChosenInTheReportModeRebuildsTheReportElsewhereOnlyTheChoiceChanges) {
  OpenRoad();
  // A template added as the templates manager adds one.
  auto edited = w.Hosts().rptTemplates().Clone();
  hv::lifecycle::Template& summaryOnly = edited->Add();
  summaryOnly.Name = u"Summary only";
  summaryOnly.Summary = true;
  w.Hosts().rptTemplates(std::move(edited));
  w.Hosts().FillTemplates();
  // In the design mode: the design tree stays.
  const auto designNodes = TreeNodes(w);
  w.ToolComboListIndex("ID_General", "ID_Template", 1);
  EXPECT_EQ(TreeNodes(w), designNodes);
  EXPECT_TRUE(w.IsNodeSelected("STD"));

  w.ToolComboListIndex("ID_General", "ID_Template", 0);
  w.ModeReport();
  ASSERT_EQ(w.Mode(), 3) << Status().toStdString();
  const auto full = TreeNodes(w);
  w.ToolComboListIndex("ID_General", "ID_Template", 1);
  // The summary-only template checks fewer sections.
  EXPECT_LT(TreeNodes(w).second, full.second);
  EXPECT_TRUE(w.Children().report->vwReport().ReportSource());
  EXPECT_EQ(w.Mode(), 3);
  // Leaving the report mode empties the viewer.
  w.ModeDesign(false, false);
  EXPECT_FALSE(w.Children().report->vwReport().ReportSource());
}

TEST_F(Modes, RefreshRedrawsTheCADResultsOfTheCheckedKind) {
  OpenRoad();
  w.ToolChecked("ID_CADValues", false);
  w.ToolChecked("ID_CADIsocurves", true);
  w.ModeCADResult();
  ASSERT_EQ(w.Mode(), 4);
  // The shown result layers are those of the checked kind.
  auto shown = [&](char kind) {
    const hv::cad::Document& drawing = w.Children().design->Control().Drawing();
    int count = 0;
    for (std::size_t i = 0; i < drawing.LayerCount(); ++i) {
      const hv::cad::Layer& layer = drawing.LayerItem(i);
      if (layer.Name().size() > 2 && layer.Name()[0] == kind && layer.Name().find('_') != std::string::npos &&
          layer.Shown())
        ++count;
    }
    return count;
  };
  EXPECT_GT(shown('I'), 0);
  EXPECT_EQ(shown('V'), 0);
  w.ToolChecked("ID_CADIsocurves", false);
  w.ToolChecked("ID_CADValues", true);
  w.DispatchTool("ID_Refresh");
  EXPECT_GT(shown('V'), 0);
  EXPECT_EQ(shown('I'), 0);
  EXPECT_EQ(Status(), "");
}

// A grid of no type can come only from a file; every calculated view and the
// summary pass over it and show the project's other grid.
TEST_F(Modes, AGridOfNoTypeFromAFileIsPassedOverByEveryCalculatedView) {
  struct Case {
    const char* name;
    void (*enter)(vedEdiradur&);
    std::int32_t mode;
  };
  for (const Case& c : {Case{"result", [](vedEdiradur& v) { v.ModeResult(); }, 2},
                        Case{"CAD result", [](vedEdiradur& v) { v.ModeCADResult(); }, 4},
                        Case{"report", [](vedEdiradur& v) { v.ModeReport(); }, 3}}) {
    SCOPED_TRACE(c.name);
    OpenFree(false);
    auto untyped = w.CurrentProject()->Grids()->Add().value();
    ASSERT_EQ(untyped->Type(), hv::hvUndefinedGrid);
    // The validation warns (the idle grids); Continue goes on.
    WhenModal([](QWidget* modal) {
      auto* dialog = dynamic_cast<mdlGlobal::frmValidate*>(modal);
      ASSERT_NE(dialog, nullptr);
      dialog->cmdContinue->click();
    });
    c.enter(w);
    EXPECT_EQ(w.Mode(), c.mode);
    EXPECT_EQ(Status(), "");
    if (c.mode == 2) {
      // The result tree lists the computing grid's illuminance and nothing of the untyped one.
      const hv::widgets::TreeModel& tree = w.Children().hierarchy->lstHierarchy().Model();
      QStringList results;
      for (auto n = tree.FirstChild(tree.Root()); tree.Valid(n); n = tree.NextInTree(n))
        if (tree.Key(n).startsWith("IL_")) results << tree.Key(n);
      EXPECT_EQ(results.size(), 1) << results.join(' ').toStdString();
      EXPECT_NO_THROW(w.Children().result->FillSummary(*w.CurrentProject()));
      EXPECT_TRUE(w.Children().result->txtSummary()->Text().contains("Grid (1)"))
          << w.Children().result->txtSummary()->Text().toStdString();
      EXPECT_FALSE(w.Children().result->txtSummary()->Text().contains("Grid (3)"));
    }
    w.ModeDesign(false, false);
  }
}

// Print in the report mode with no printer says so, as the design view does.
TEST_F(Modes, PrintInTheReportModeWithoutAPrinterSaysSo) {
  OpenRoad();
  w.ModeReport();
  ASSERT_EQ(w.Mode(), 3) << Status().toStdString();
  if (w.Children().report->PrintingEnabled()) GTEST_SKIP() << "this machine has a printer";
  presenter_.AnswerMessage(hv::widgets::MessageAnswer::Ok);
  w.DispatchTool("ID_Print");
  EXPECT_EQ(presenter_.Last<hv::widgets::MessageRequest>().text, "No printer installed");
  EXPECT_EQ(presenter_.Pending(), 0u);
  w.ModeDesign(false, false);
}

TEST_F(Modes, UndefinedOnlyHidesTheCADResultView) {
  OpenRoad();
  w.ModeCADResult();
  ASSERT_EQ(w.Mode(), 4);
  const int layers = ResultLayers(w.Children().design->Control().Drawing());
  ASSERT_GT(layers, 0);
  w.ModeUndefined();
  EXPECT_EQ(w.Mode(), 0);
  EXPECT_FALSE(Shown(w.Children().design));
  EXPECT_EQ(ResultLayers(w.Children().design->Control().Drawing()),
            layers);  // the result drawing stays
  EXPECT_FALSE(w.ToolEnabled("ID_DesignView"));
  EXPECT_TRUE(w.ToolChecked("ID_UndefinedView"));
}

TEST_F(Modes, TheInputHoldDropsClicksExceptOnTheWindowsItLeavesUsable) {
  auto* inside = new QPushButton("inside", w.centralWidget());
  inside->setGeometry(10, 10, 80, 30);
  inside->show();
  QWidget other;
  auto* outside = new QPushButton("outside", &other);
  outside->setGeometry(0, 0, 80, 30);
  other.show();
  int insideClicks = 0, outsideClicks = 0;
  QObject::connect(inside, &QPushButton::clicked, [&] { ++insideClicks; });
  QObject::connect(outside, &QPushButton::clicked, [&] { ++outsideClicks; });
  {
    varizove::InputHold hold(w, {&other});
    EXPECT_TRUE(hold.Holds(inside));
    EXPECT_FALSE(hold.Holds(outside));
    QTest::mouseClick(inside, Qt::LeftButton);
    QTest::mouseClick(outside, Qt::LeftButton);
    EXPECT_EQ(insideClicks, 0);
    EXPECT_EQ(outsideClicks, 1);
  }
  QTest::mouseClick(inside, Qt::LeftButton);
  EXPECT_EQ(insideClicks, 1);
}

// A click that arrives while a switch calculates is dropped; after the switch the same click runs.
TEST_F(Modes, AClickDuringTheCalculationIsDroppedAndTheProgressWindowCancels) {
  OpenRoad();
  auto* button = new QPushButton("probe", w.centralWidget());
  button->setGeometry(10, 10, 80, 30);
  button->show();
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  struct Prober : hv::IProjectEvent_ {
    std::function<void()> during;
    hv::Status Progress(std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool&) override {
      if (during) std::exchange(during, nullptr)();
      return {};
    }
  };
  auto prober = std::make_shared<Prober>();
  bool progressShown = false;
  prober->during = [&] {
    QTest::mouseClick(button, Qt::LeftButton);
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* status = dynamic_cast<varizove::frmStatus*>(top); status && status->isVisible()) {
        progressShown = true;
        // Titled as a calculation, not as the search the same window shows.
        EXPECT_EQ(status->windowTitle(), "Calculation in progress ...");
        QTest::mouseClick(status->cmdCancel, Qt::LeftButton);  // the progress window stays usable
      }
  };
  const std::uint32_t cookie = w.CurrentProject()->Events().Advise(prober);
  w.ModeResult();
  (void)w.CurrentProject()->Events().Unadvise(cookie);
  EXPECT_TRUE(progressShown);
  EXPECT_EQ(clicks, 0);
  // Cancelled: the results wait for a new calculation and the design mode stays.
  EXPECT_EQ(w.Mode(), 1);
  EXPECT_TRUE(w.CurrentProject()->Recalculate());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Modes, PicturesOfTheFiveModes) {
  w.resize(1100, 760);
  w.Session().Mode(0);
  w.ModeUndefined();
  QApplication::processEvents();
  hvtest::SavePicture(w, "mainwindow_mode0_none.png");
  OpenRoad();
  // The drawing the opening of a project makes.
  w.CadLink()->start();
  w.CadLink()->UpdateProject(w.CurrentProject(), 0, true, -1);
  w.CadLink()->ZoomAllGridsOrSpacing(w.CurrentProject());
  QApplication::processEvents();
  hvtest::SavePicture(w, "mainwindow_mode1_design.png");
  w.ModeResult();
  QApplication::processEvents();
  hvtest::SavePicture(w, "mainwindow_mode2_result.png");
  w.ModeCADResult();
  QApplication::processEvents();
  hvtest::SavePicture(w, "mainwindow_mode4_cadresult.png");
  w.ModeReport();
  QApplication::processEvents();
  EXPECT_EQ(w.Mode(), 3) << Status().toStdString();
  hvtest::SavePicture(w, "mainwindow_mode3_report.png");
}

}  // namespace
