// The result window: its three panels, the view switch, the refused close,
// the summary shown in the memo with a failure passed on, and pictures of
// the window with a free-project and a CEN 2004 summary.
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QImage>

#include "engine/project/contouring.h"
#include "platform/widgets/small_controls.h"
#include "platform/widgets/spread_grid.h"
#include "platform/widgets/text_field.h"
#include "varizove/results/frm_result.h"
#include "varizove/results/result_window_fixture.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/form_procedures.h"

namespace resultstest {
namespace {

// Drives one result window through its load, its panels, its closing and its summary. The summary
// tests build a project in memory, set results by hand and call FillSummary, which writes the text
// into the read-only memo or throws a StatusError. Filling and showing are separate steps, so the
// picture tests call SelectView(3) before they save. The panels start hidden, and their geometry
// is compared only after the window is shown and its pending events are handled, when the layout
// has taken effect.
TEST_F(ResultWindow, LoadsHiddenPanelsAndItsContouring) {
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Result"));
  EXPECT_EQ(Shown(), (std::array<bool, 3>{false, false, false}));
  ASSERT_TRUE(window.isoContouring());
  EXPECT_EQ(window.isoContouring()->Reference(), hv::hvLocalSystem);
  EXPECT_EQ(window.isoContouring()->MaxBitmapSize(), 512);
  EXPECT_TRUE(window.txtSummary()->isReadOnly());
  EXPECT_EQ(window.HelpContextID(), 36000);
  // Each panel covers the whole inside.
  window.resize(300, 200);
  window.show();
  QApplication::processEvents();
  for (QWidget* panel : {static_cast<QWidget*>(window.pnlResult()), static_cast<QWidget*>(window.pnlGrid()),
                         static_cast<QWidget*>(window.pnlSummary())})
    EXPECT_EQ(panel->geometry(), window.rect());
}

TEST_F(ResultWindow, SelectViewShowsOnePanelOrNone) {
  struct Case {
    int what;
    std::array<bool, 3> shown;
  };
  // Only 1, 2 and 3 name a panel; 0, 4 and -1 stand for the values outside that range and hide all
  // three.
  const Case cases[] = {{1, {true, false, false}}, {2, {false, true, false}}, {3, {false, false, true}},
                        {0, {false, false, false}}, {4, {false, false, false}}, {-1, {false, false, false}}};
  for (const Case& c : cases) {
    // Starts from the summary panel, so a value outside 1 to 3 has something to hide and cannot
    // pass by leaving the window as it was.
    window.SelectView(3);
    window.SelectView(c.what);
    EXPECT_EQ(Shown(), c.shown) << c.what;
  }
}

TEST_F(ResultWindow, TheUserCannotCloseIt) {
  window.show();
  QApplication::processEvents();
  // QWidget::close returns false when the close event is ignored, which is how the window turns
  // the user down; CloseByProgram below gets the same window closed.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(mdlGlobal::CloseByProgram(&window));
  EXPECT_FALSE(window.isVisible());
}

TEST_F(ResultWindow, FillSummaryShowsTheTextAndPassesAFailureOn) {
  Precisions(0);
  auto project = hv::Project::Create();
  Check(project->Owner(hv::Text(u"B")));
  window.FillSummary(*project);
  // Empty fields keep their label and their line, and each line ends in a carriage return and a
  // line feed.
  EXPECT_EQ(window.txtSummary()->Text(), QStringLiteral("Short summary : \r\nDescription : \r\nDesigner name : B\r\n"));

  // A CIE 30.2 road awaiting recalculation with SR shown: the lines before
  // the refused SR stay in the memo and the failure goes to the caller.
  Check(project->IsAStandard(true));
  // Standard() gives a general pointer; the road's type is set through StandardProject.
  auto road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
  Check(road->Type(hv::hvCIE30_2Standard));
  auto grid = Item(project->Grids()->Add());
  Check(grid->Type(hv::hvFreeGrid));
  Check(grid->AddPosition(-1, 0, 0, 0));
  Check(grid->Calculation(hv::hvLuminance, true));
  Check(Item(project->Observers()->Add())->Calculation(hv::hvTI, true));
  host.viewSR = true;
  try {
    window.FillSummary(*project);
    // Reached only when FillSummary returns normally; without it a swallowed failure would pass
    // the test.
    ADD_FAILURE() << "no failure";
  } catch (const mdlGlobal::StatusError& failure) {
    EXPECT_EQ(failure.status(), hv::Code::NotCalculated);
  }
  // The TI line is the last one, so the text stops just where SR is refused. Its 0 has no decimals
  // because of Precisions(0).
  EXPECT_TRUE(window.txtSummary()->Text().endsWith(QStringLiteral("\tTi [%] : 0\r\n")))
      << window.txtSummary()->Text().toStdString();
}

TEST_F(ResultWindow, PictureOfAFreeProjectSummary) {
  Precisions(2);
  auto project = hv::Project::Create();
  Check(project->ShortDescription(hv::Text(u"Car park")));
  Check(project->Owner(hv::Text(u"B")));
  Item(project->Configurations()->Add());
  auto grid = RectangularGrid(*project, hv::hvIlluminance, 2, 2, {10, 20, 30, 40});
  Check(grid->Description(hv::Text(u"Bays")));
  auto observer = Item(project->Observers()->Add());
  Check(observer->Calculation(hv::hvTI, true));
  Check(observer->SetResult_(8.5f, hv::hvTI, 0, 0));
  window.FillSummary(*project);
  window.SelectView(3);
  // The smallest of 10, 20, 30 and 40, written with the two decimals set above.
  EXPECT_TRUE(window.txtSummary()->Text().contains(QStringLiteral("\t\t\tMinimum [Lux] : 10.00\r\n")));
  SavePicture("result_window_free_summary.png");
}

TEST_F(ResultWindow, PictureOfACEN2004Summary) {
  Precisions(2);
  auto project = hv::Project::Create();
  Check(project->ShortDescription(hv::Text(u"Ring road")));
  Check(project->IsAStandard(true));
  auto road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
  Check(road->Type(hv::hvCEN2004Standard));
  Check(road->CountLanes(2));
  Check(road->Calculation_(hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance | hv::hvSTDTI));
  // Two lane grids, the horizontal illuminance, two lane centres.
  for (float v : {1.0f, 1.2f, 20.0f, 1.4f, 1.6f}) {
    // The two luminances stand at 0.6 to 1 in all five grids, such as 0.96 and 1.6 in the last,
    // which gives the Ul of 60.00 expected below. The illuminances stand at 0.4 to 1, so taking
    // the wrong quantity would show as 40.00.
    auto grid = RectangularGrid(*project, hv::hvLuminance, 2, 1, {v * 0.6f, v});
    Check(grid->Calculation(hv::hvIlluminance, true));
    SetValues(*grid, hv::hvIlluminance, {v * 0.4f, v});
  }
  auto observer = Item(project->Observers()->Add());
  Check(observer->Calculation(hv::hvTI, true));
  Check(observer->SetResult_(9.25f, hv::hvTI, 0, 0));
  // Comes after the last result is set, so that the project no longer counts as awaiting
  // recalculation when the summary is written.
  project->ResetRecalculate(false);
  window.FillSummary(*project);
  window.SelectView(3);
  EXPECT_TRUE(window.txtSummary()->Text().contains(QStringLiteral("\tUl 2 [%] : 60.00\r\n")))
      << window.txtSummary()->Text().toStdString();
  SavePicture("result_window_cen2004_summary.png");
}

}  // namespace
}  // namespace resultstest
