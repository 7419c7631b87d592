// The design window: its decisions as plain functions (cursor text, rubber
// band, activation node, help context, least size), and the window itself
// offscreen over a drawn project, with a stand-in for the main window and
// its project tree.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QDir>
#include <QLocale>
#include <QMouseEvent>

#include <memory>

#include "cadview/cad_link_fixture.h"
#include "cadview/cad_link_results_fixture.h"
#include "varizove/cadview/cad_link.h"
#include "varizove/cadview/frm_design.h"
#include "varizove/cadview/frm_design_model.h"
#include "varizove/dialogs/help_context.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/drag_source.h"
#include "varizove/services/form_procedures.h"
#include "tests/support/fake_session.h"
#include "tests/support/picture_check.h"

namespace {

using hv::cad::Vec3;
using varizove::frmDesign;

// English numbers again when the test ends.
class LocaleScope {
 public:
  // The member saved_ is built before this body runs, and a default-constructed QLocale copies the
  // current default. It therefore holds the locale from before the switch, which the destructor
  // puts back even when an assertion leaves the test early.
  explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleScope() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

TEST(DesignWindowModel, CursorTextWithTheUsersDecimalSeparator) {
  EXPECT_EQ(varizove::CursorText({1, 2.5, 0}), "1.000 ; 2.500 ; 0.000");
  EXPECT_EQ(varizove::CursorText({-12.3456, 0.0004, 1e4}), "-12.346 ; 0.000 ; 10000.000");
  LocaleScope french(QLocale(QLocale::French, QLocale::France));
  EXPECT_EQ(varizove::CursorText({1, 2.5, 0}), "1,000 ; 2,500 ; 0,000");
}

TEST(DesignWindowModel, RubberBandNeedsThreePoints) {
  EXPECT_TRUE(varizove::RubberBandSegments({}).empty());
  EXPECT_TRUE(varizove::RubberBandSegments({{0, 0, 0}, {1, 0, 0}}).empty());
  // From three points on, n points give n - 1 segments: here (0, 0) to (1, 0), then (1, 0) to (1,
  // 2). Two points alone give none.
  const auto segments = varizove::RubberBandSegments({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[1][0].x, 1);
  EXPECT_EQ(segments[1][1].y, 2);
}

TEST(DesignWindowModel, ActivationNodeHelpContextAndLeastSize) {
  // STD needs both mode 1 and a standard project; in mode 4 even a standard project gives PRJ.
  EXPECT_EQ(varizove::ActivationNode(1, true), "STD");
  EXPECT_EQ(varizove::ActivationNode(1, false), "PRJ");
  EXPECT_EQ(varizove::ActivationNode(4, true), "PRJ");
  EXPECT_EQ(varizove::HelpContextOfMode(1), 16000);
  EXPECT_EQ(varizove::HelpContextOfMode(4), 16500);
  // Mode 2 has no help context of its own, so the result is empty rather than a number.
  EXPECT_FALSE(varizove::HelpContextOfMode(2));
  EXPECT_EQ(varizove::LeastFormPixels(15), 67);  // 96 DPI: 66.7 rounded up
  // 1000 / 10 divides evenly, so rounding up adds nothing.
  EXPECT_EQ(varizove::LeastFormPixels(10), 100);
}

// The main window and its project tree: node keys are prefixed "node:".
class MainWindowStandIn : public varizove::DesignWindowHost {
 public:
  bool PickMode() const override { return false; }
  // Built from the current members at each call, so a test can change project or mode between two
  // actions and the window sees the new values.
  const mdlGlobal::ProjectSession& Session() const override { return session_.Of(project, {}, mode); }
  bool IsNodeChecked(const QString&) const override { return false; }
  bool Smoothing() const override { return false; }

  // Fail comes before the log entry, here as in RetrieveNode and BatchToQuick: a call that throws
  // leaves no trace in calls.
  QString FindNode(const QString& key) override {
    Fail();
    calls << "FindNode " + key;
    return "node:" + key;
  }
  // Only keys starting with GRID_ have a node. For others the result is empty, which a log line
  // shows as "SelectNode 1 " with nothing after the blank.
  QString RetrieveNode(const QString& key) override {
    Fail();
    calls << "RetrieveNode " + key;
    return key.startsWith("GRID_") ? "node:" + key : QString();
  }
  // Does not fail even when failing is set, so an empty log after a failed lookup also proves that
  // the window stopped before selecting. The flag is logged as 1 or 0.
  void SelectNode(bool activate, const QString& node) override {
    calls << QStringLiteral("SelectNode %1 %2").arg(activate).arg(node);
  }
  void BatchToQuick() override {
    Fail();
    calls << "BatchToQuick";
  }

  std::int32_t mode = 1;
  std::shared_ptr<hv::Project> project;
  bool failing = false;
  QStringList calls;

 private:
  void Fail() const {
    if (failing) throw mdlGlobal::StatusError(hv::Code::E_FAIL);
  }
  hvtest::FakeSession session_;
};

class DesignWindow : public ::testing::Test {
 protected:
  // The language is loaded once for the suite, before the first fixture object, and with it the
  // first form, is constructed.
  static void SetUpTestSuite() { ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok()); }

  void SetUp() override {
    // Ties the link to the form's own control, so that what the tests draw through the link
    // appears in the window they click on.
    link.View(&form.Control());
    form.resize(640, 480);
    form.show();
    QCoreApplication::processEvents();
    host.calls.clear();  // the first activation
  }
  std::string Calls() const { return host.calls.join(" | ").toStdString(); }
  // The form refuses an ordinary close, so each test ends through the program's way of closing it,
  // which must succeed.
  void TearDown() override { EXPECT_TRUE(mdlGlobal::CloseByProgram(&form)); }

  // A project with three grids; the third, GRID_3, from (20, 0) to (26, 6).
  void DrawProject() {
    host.project = hv::Project::Create();
    for (float x : {0.0f, 10.0f, 20.0f}) {
      auto grid = cadtest::Added(host.project->Grids());
      // The grids start 10 apart and are 6 wide, which leaves gaps of 4. A click at (22, 2) can
      // thus meet the third grid only.
      cadtest::RectGrid(*grid, x, 0, 0, 4, 4, 2);
      cadtest::Check(grid->Color(cadtest::kRed));
    }
    // Configuration index 0, all configurations drawn, and -1 for every grid.
    link.UpdateProject(host.project, 0, true, -1);
    link.ZoomExtend();
  }
  hv::cad::Interaction& Interaction() { return form.vdDesign()->GetInteraction(); }
  // Goes from world to user to pixel coordinates through the view as it is now. Call it after any
  // zoom, since an earlier pixel then stands for another place.
  QPointF PixelOf(Vec3 world) {
    const hv::cad::View& view = Interaction().GetView();
    const Vec3 user = view.WorldToUser(world);
    const hv::cad::Vec2 pixel = view.UserToPixel({user.x, user.y});
    return {pixel.x, pixel.y};
  }
  // Sends a whole click. The release names the button that changed but reports none as still held,
  // as Qt does for a real mouse.
  void Press(Qt::MouseButton button, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, form.vdDesign()->mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(form.vdDesign(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, form.vdDesign()->mapToGlobal(at), button,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.vdDesign(), &release);
  }
  void MoveTo(QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, form.vdDesign()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(form.vdDesign(), &move);
  }
  // Delivers the pending paint events before counting, because the temporary lines are read as the
  // repaint left them.
  std::size_t RepaintedLines() {
    Interaction().Redraw();
    QCoreApplication::processEvents();
    return Interaction().TemporaryLines().size();
  }

  // The order of these members matters: form and link refer to host, so it is built first and
  // destroyed last.
  MainWindowStandIn host;
  frmDesign form{host};
  varizove::CADLink link{&host};
};

TEST_F(DesignWindow, LoadsWithItsCaptionOutOfPickMode) {
  EXPECT_EQ(form.windowTitle(), "Project");
  EXPECT_FALSE(form.PickMode());
  EXPECT_TRUE(form.UserActivate);
  EXPECT_EQ(form.vdDesign()->geometry(), form.rect());
}

TEST_F(DesignWindow, CursorTextInTheCoordinateLine) {
  MoveTo(PixelOf({1, 2.5, 0}));
  EXPECT_EQ(form.vdDesign()->StatusText(), "1.000 ; 2.500 ; 0.000");
  // The view reset for the next project names no position of the last one
  // until the cursor moves in the new view.
  const QPointF at = PixelOf({1, 2.5, 0});
  // The pixel was taken before the reset, since PixelOf would now map through the new view. For
  // the same reason the last check asks for some text, not for the old numbers.
  form.ResetView();
  EXPECT_EQ(form.vdDesign()->StatusText(), "");
  MoveTo(at);
  EXPECT_FALSE(form.vdDesign()->StatusText().isEmpty());
}

TEST_F(DesignWindow, RepaintRedrawsTheRubberBandInPickModeOnly) {
  const std::vector<Vec3> three{{0, 0, 0}, {5, 0, 0}, {5, 5, 0}};
  form.vTempPolyline = three;
  EXPECT_EQ(RepaintedLines(), 0u);  // not in pick mode
  form.PickMode(true);
  // Entering pick mode drops points left from before, and leaving it does so too; the test has to
  // fill the polyline again.
  EXPECT_TRUE(form.vTempPolyline.empty());
  form.vTempPolyline = {three[0], three[1]};
  EXPECT_EQ(RepaintedLines(), 0u);
  form.vTempPolyline = three;
  EXPECT_EQ(RepaintedLines(), 2u);
  form.PickMode(false);
  EXPECT_TRUE(form.vTempPolyline.empty());
}

TEST_F(DesignWindow, ALeftClickSelectsTheClickedObjectsNode) {
  DrawProject();
  Press(Qt::LeftButton, PixelOf({22, 2, 0}));
  // A click looks the key up with RetrieveNode and selects with 1, whereas activating the window
  // uses FindNode and selects with 0.
  EXPECT_EQ(Calls(), "RetrieveNode GRID_3 | SelectNode 1 node:GRID_3");
}

// A value label is picked as the insert of its result, which its key finds.
TEST_F(DesignWindow, ALeftClickOnAValueLabelNamesItsResult) {
  host.project = cadtest::ResultProject();
  link.AddResult(0, host.project->Grids(), host.project->Masks(), "VIL_1#1", 0, -1,
                 hv::hvIlluminance, "0.0", true);
  link.ZoomExtend();
  const hv::cad::EntityRef insert = link.RetrieveObject("VIL_1#1");
  ASSERT_TRUE(insert.IsValid());
  EXPECT_EQ(insert.KindName(), "VDINSERT");
  // On "20.0", written from (15, 25) upwards.
  Press(Qt::LeftButton, PixelOf({15.6, 25.8, 0}));
  EXPECT_EQ(Calls(), "RetrieveNode VIL_1#1 | SelectNode 1 ");
}

TEST_F(DesignWindow, ClicksThatSelectNothing) {
  DrawProject();
  // The grids end at x 26 and y 6, so this point is clear of them all.
  Press(Qt::LeftButton, PixelOf({40, 40, 0}));  // empty space
  Press(Qt::RightButton, PixelOf({22, 2, 0}));
  link.ZoomWindow();  // waits for its corners: the click is its first one
  Press(Qt::LeftButton, PixelOf({22, 2, 0}));
  EXPECT_EQ(Calls(), "");
  // Ends the waiting zoom; otherwise the next click would be taken as its second corner.
  link.ResetOpenLoops();

  // A foreign entity: no node, and the node-selection handling still runs.
  hv::cad::Document& doc = form.Control().Drawing();
  const auto line = doc.ModelSpace().AddLine({40, 40, 0}, {44, 40, 0});
  ASSERT_TRUE(line.IsValid());
  line.Label("ATTACHED");
  Interaction().Redraw();
  Press(Qt::LeftButton, PixelOf({42, 40, 0}));
  EXPECT_EQ(Calls(), "RetrieveNode ATTACHED | SelectNode 1 ");

  host.calls.clear();
  host.failing = true;  // the error goes nowhere
  Press(Qt::LeftButton, PixelOf({22, 2, 0}));
  // RetrieveNode threw, nothing was selected, and the exception did not leave the mouse handler.
  EXPECT_EQ(Calls(), "");
}

TEST_F(DesignWindow, ActivationSelectsTheProjectOrStandardNode) {
  host.project = hv::Project::Create();
  // Three activations in turn: a free project in mode 1 gives PRJ, a standard one STD, and the
  // same standard project in mode 4 PRJ again.
  form.Form_Activate();
  cadtest::Check(host.project->IsAStandard(true));
  form.Form_Activate();
  host.mode = 4;
  form.Form_Activate();
  EXPECT_EQ(Calls(),
            "FindNode PRJ | SelectNode 0 node:PRJ | FindNode STD | SelectNode 0 node:STD"
            " | FindNode PRJ | SelectNode 0 node:PRJ");
  host.calls.clear();
  // With UserActivate off, activation does not even look for a node.
  form.UserActivate = false;
  form.Form_Activate();
  EXPECT_EQ(Calls(), "");
  form.UserActivate = true;
  host.failing = true;
  form.Form_Activate();  // reported, not thrown
  EXPECT_EQ(Calls(), "");
}

TEST_F(DesignWindow, OnlyTheProgramCloses) {
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
}

TEST_F(DesignWindow, NeverBelowAThousandTwipsInTheNormalState) {
  // Taken from the screen in use, so the test holds at any resolution. Half of that size is
  // requested, and the form must come back to at least the whole.
  const int least = varizove::LeastFormPixels(hv::widgets::ScreenTwipsPerPixelX());
  form.resize(least / 2, least / 2);
  QCoreApplication::processEvents();
  EXPECT_GE(form.width(), least);
  EXPECT_GE(form.height(), least);
  EXPECT_EQ(form.vdDesign()->geometry(), form.rect());

  form.showMaximized();
  QCoreApplication::processEvents();
  EXPECT_EQ(form.vdDesign()->geometry(), form.rect());
}

TEST_F(DesignWindow, OnlyADragFromTheSolutionsListIsTaken) {
  struct Case {
    const char* source;
    bool accepted;
  };
  for (const Case c : {Case{"spdSolutions", true}, Case{"lstHierarchy", false}}) {
    QObject source;
    source.setObjectName(c.source);
    // The events keep only a plain pointer to the data, so it has to outlive both of them.
    std::unique_ptr<QMimeData> data(hv::widgets::NewDragData(source));
    const QPointF at(50, 50);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.vdDesign(), &enter);
    EXPECT_EQ(enter.isAccepted(), c.accepted) << c.source;
    // Qt delivers a drop only where the drag was accepted on entering, so the refused source gets
    // none here.
    if (c.accepted) {
      QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(form.vdDesign(), &drop);
    }
  }
  EXPECT_EQ(Calls(), "BatchToQuick");
  // The drop handler of another source does nothing; a failing hand-over is reported.
  emit form.vdDesign()->dragDropped("lstHierarchy", 0, 0);
  // Emitting the signal directly bypasses the check on entering, so the handler must compare the
  // source name itself.
  host.failing = true;
  emit form.vdDesign()->dragDropped("spdSolutions", 0, 0);
  // Still the single entry from the real drop: the other source was ignored, and the failing call
  // threw before logging.
  EXPECT_EQ(Calls(), "BatchToQuick");
}

TEST(DesignWindowInTheMdiArea, ActivatedAndNeverClosedByTheUser) {
  ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
  MainWindowStandIn host;
  host.project = hv::Project::Create();
  QMdiArea area;
  // Allocated with new because the MDI area takes ownership; host is declared before the area and
  // so outlives the form.
  auto* form = new frmDesign(host);
  QMdiSubWindow* sub = area.addSubWindow(form);
  auto* other = area.addSubWindow(new QWidget);
  area.resize(800, 600);
  area.show();
  // Another window is made active first, so that activating the form's window below is a real
  // change.
  area.setActiveSubWindow(other);
  host.calls.clear();
  area.setActiveSubWindow(sub);
  // The selection runs nested loops: it comes once the activation is delivered.
  EXPECT_TRUE(host.calls.isEmpty());
  QCoreApplication::processEvents();
  EXPECT_EQ(host.calls.join(" | ").toStdString(), "FindNode PRJ | SelectNode 0 node:PRJ");
  EXPECT_FALSE(sub->close());
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(mdlGlobal::CloseByProgram(form));
}

TEST_F(DesignWindow, HelpContextByMode) {
  form.ChangeHelpID(1);
  EXPECT_EQ(form.HelpContextID(), 16000);
  form.ChangeHelpID(4);
  EXPECT_EQ(form.HelpContextID(), 16500);
  form.ChangeHelpID(2);
  // Mode 2 has no context, so the one set for mode 4 stays.
  EXPECT_EQ(form.HelpContextID(), 16500);

  // The main window's help key opens that page while the view has the focus.
  EXPECT_EQ(mdlGlobal::HelpContextAt(form.vdDesign()), 16500);
}

TEST_F(DesignWindow, PictureOfTheDesignWindow) {
  host.project = cadtest::FixtureProject();
  link.UpdateProject(host.project, 0, true, -1);
  link.ZoomExtend();
  // Puts a cursor position into the coordinate line, so that the picture shows it.
  MoveTo(PixelOf({10, 4, 0}));
  const QImage picture = form.grab().toImage();
  ASSERT_FALSE(picture.isNull());
  // Saved for a person to look at; the test itself only requires that the picture is not null.
  hvtest::SavePicture(picture, "design_window.png");
}

}  // namespace
