// The main window's answers to the engine: the search progress window, the
// grid names and road rectangles of a generated road, the end of a
// calculation and the validation question.
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "engine/hvcompute.h"
#include "varizove/mainwindow/engine_sinks.h"
#include "varizove/mainwindow/frm_status.h"
#include "varizove/services/app_state.h"
#include "varizove/appdialogs/frm_validate.h"
#include "tests/support/picture_check.h"

namespace {

using hv::T;

// Drives the main window's engine event sinks and its validation question by hand, then reads what
// they leave on screen and in the project. The progress sink reaches its window and its clock
// through callbacks, so a test can move the time between two calls. The project sink has to be
// advised before the road is generated, because its answers shape the grids and rectangles checked
// afterwards. The fixture loads the English texts before each test and releases them after it.
class EngineSinks : public ::testing::Test {
 protected:
  EngineSinks() { EXPECT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok()); }
  ~EngineSinks() override { mdlGlobal::ReleaseTextObjects(); }
};

TEST_F(EngineSinks, ProgressShowsTheRemainingTimeAndReturnsACancelClick) {
  bool abort = false;
  // At 3 % after 10 s the rest is 10 * 97 / 3 = 323 s, hence 0:05:23 below.
  qint64 start = 999;   // taken to the second: 0 s
  qint64 now = 10'500;  // 10 s
  varizove::frmStatus window(nullptr, [&] { abort = true; });
  window.show();
  varizove::BatchEventSink sink([&] { return &window; }, abort, start, [&] { return now; });

  // Starts true so that the false expected later proves the sink wrote it.
  bool cancel = true;
  ASSERT_TRUE(sink.Progress(7, 3, cancel).ok());
  EXPECT_EQ(window.lblTime->text(), "Remaining time : 0:05:23");
  EXPECT_EQ(window.prbStatus->value(), 3);
  EXPECT_EQ(window.prbStatus->text(), "3 %");
  EXPECT_EQ(window.windowTitle(), "Search in progress ...");
  EXPECT_FALSE(cancel);
  // The bar shows the share done in the bar's own colour of a filled part.
  hvtest::SavePicture(window, "search_progress.png",
                      {.colours = {window.prbStatus->palette().color(QPalette::Highlight)}});

  // A click on Cancel between two events comes back with the next one.
  QTimer::singleShot(0, window.cmdCancel, &QPushButton::click);
  // The queued click runs only if Progress lets events through, and it must do so before it reads
  // the abort flag. The 150 also tests the upper bound: it is shown as 100 %, which leaves no time
  // however long the search has run.
  now = 7'200'999;
  ASSERT_TRUE(sink.Progress(8, 150, cancel).ok());
  EXPECT_TRUE(cancel);
  EXPECT_EQ(window.lblTime->text(), "Remaining time : 0:00:00");
  EXPECT_EQ(window.prbStatus->value(), 100);
  EXPECT_EQ(window.prbStatus->text(), "100 %");
}

TEST_F(EngineSinks, TerminateEndsTheWaitCursor) {
  // Override cursors form a stack, so with two pushed, a single restore would leave one in force.
  // Terminate has to unwind them all, and has to do so without a project.
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  varizove::ProjectEventSink sink({});
  ASSERT_TRUE(sink.Terminate().ok());
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(EngineSinks, GeneratedRoadGetsItsGridNamesAndRectangles) {
  auto project = hv::Project::Create();
  ASSERT_TRUE(project->IsAStandard(true).ok());
  auto road = std::dynamic_pointer_cast<hv::StandardProject>(project->Standard().value());
  ASSERT_TRUE(road->Type(hv::hvCEN2004Standard).ok());
  ASSERT_TRUE(road->Arrangement(hv::hvOppositeWithCentral).ok());
  ASSERT_TRUE(road->CountLanes(2).ok());
  ASSERT_TRUE(road->LaneWidth(3.5f).ok());
  ASSERT_TRUE(road->CentralReserve(2).ok());
  ASSERT_TRUE(road->HasAEmergency(true).ok());
  ASSERT_TRUE(road->Emergency(2.5f).ok());
  ASSERT_TRUE(road->Driving(hv::hvRightDriving).ok());
  ASSERT_TRUE(road->Calculation_(hv::hvSTDLuminance | hv::hvSTDHorizontalIlluminance).ok());
  ASSERT_TRUE(road->Spacing(30).ok());
  ASSERT_TRUE(road->Height(hv::hvLateral, 10).ok());
  auto fixture = road->Fixture(hv::hvLateral, hv::hvFirst).value();
  ASSERT_TRUE(fixture->Matrix(T("SR-150")).ok());
  ASSERT_TRUE(fixture->Flux(15000).ok());
  ASSERT_TRUE(fixture->MF(0.8f).ok());
  auto surface = road->RoadSurface().value();
  ASSERT_TRUE(surface->Number(T("R3")).ok());
  ASSERT_TRUE(surface->Qo(0.07f).ok());
  project->Events().Advise(std::make_shared<varizove::ProjectEventSink>(project));
  // A shape drawn by the user goes with the next generation.
  auto drawn = project->Shapes()->Add().value();
  // It has the same type as the generated rectangles, so only the count of seven and the IDs
  // starting again at 1 show that it went.
  ASSERT_TRUE(drawn->Type(hv::hvRectangularShape).ok());

  const hv::Status generated = project->Generate();
  ASSERT_TRUE(generated.ok()) << std::hex << generated.value();
  std::vector<std::u16string> names;
  for (std::int32_t i = 0; i < project->Grids()->Count(); ++i)
    names.push_back(project->Grids()->Item(i).value()->Description().value_or(u"?"));
  // m = 2 lanes + horizontal = 3 master grids; index 5 keeps the engine's own name.
  const std::vector<std::u16string> expected = {
      u"Master grid",   u"Master grid",   u"Master grid",   u"Lane Centre 1",
      u"Lane Centre 2", u"Hardshoulder", u"Hard shoulder", u"Centre of hard shoulder"};
  EXPECT_EQ(names, expected);

  // Every rectangle spans the project's whole x range; only its y start and width come from the
  // table.
  const float x0 = project->Limit(hv::xMin).value().value_or(0);
  const float x1 = project->Limit(hv::xMax).value().value_or(0);
  // Near lanes, near shoulder, central reserve, far lanes, far shoulder. Sorted by y they join
  // without gaps: 0 + 2.5, + 3.5 + 3.5 = 9.5, + 2 = 11.5, + 3.5 + 3.5 = 18.5, + 2.5 = 21.
  const std::vector<std::pair<float, float>> bands = {{2.5f, 3.5f}, {6, 3.5f}, {0, 2.5f}, {9.5f, 2},
                                                      {11.5f, 3.5f}, {15, 3.5f}, {18.5f, 2.5f}};
  // Stops the test on a mismatch, since the loop indexes the table by shape.
  ASSERT_EQ(project->Shapes()->Count(), static_cast<std::int32_t>(bands.size()));
  for (std::int32_t i = 0; i < project->Shapes()->Count(); ++i) {
    auto shape = project->Shapes()->Item(i).value();
    EXPECT_EQ(shape->ID(), i + 1);
    EXPECT_EQ(shape->Type(), hv::hvRectangularShape);
    EXPECT_EQ(shape->Color(), 0);
    EXPECT_FALSE(shape->Filled());
    auto start = shape->StartPoint().value();
    EXPECT_FLOAT_EQ(start->x(), x0);
    EXPECT_FLOAT_EQ(start->y(), bands[i].first) << i;
    EXPECT_FLOAT_EQ(shape->SizeX().value(), x1 - x0);
    EXPECT_FLOAT_EQ(shape->SizeY().value(), bands[i].second) << i;
  }
}

TEST_F(EngineSinks, ValidationAsksOnlyWhenSomethingWasFound) {
  auto project = hv::Project::Create();
  QString shown;
  // Queued before the call because the modal dialog blocks it; the timer fires inside the dialog's
  // own event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<mdlGlobal::frmValidate*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown = dialog->txtWarnings->toPlainText();
    EXPECT_FALSE(dialog->cmdContinue->isEnabled());
    // Ends the modal loop, so the call below returns with false as its answer.
    dialog->cmdCancel->click();
  });
  auto answer = varizove::ConfirmProjectValidation(*project, nullptr);
  ASSERT_TRUE(answer.ok());
  EXPECT_FALSE(*answer);
  EXPECT_EQ(shown, "Error : No grid or no observer defined\nError : No configuration defined\n");
}

}  // namespace
