// The CAD link's zooms, pan, snaps and pending commands: the window of one
// grid as a table, the commands each member hands the view (through the
// control's recording stand-in), and the pending-command rules with a real
// view and scripted picks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cad_link_fixture.h"
#include "engine/hvcompute.h"
#include "platform/cad/interaction.h"
#include "platform/cad/snap.h"
#include "varizove/cadview/cad_link.h"
#include "varizove/cadview/cad_link_zooms.h"

namespace {

using cadtest::Check;
using hv::cad::Vec3;
using varizove::CADLink;
using varizove::GridZoomWindow;
using varizove::ZoomBox;

// Checks which window and which view commands the link's zooms, snaps and resets produce, at three
// levels: the window calculation alone, the link with a control that records its calls, and the
// link with a real interaction fed by scripted picks. The fixtures build on each other: Zooms
// connects the link to the control, ProjectZooms adds a project with grids, and PendingZooms adds
// the interaction and its pick source. The host's pickMode is the switch they share: while it is
// false, a zoom or pan cancels the running command before it sends its own.
class ZoomHost : public cadtest::StandInHost {
 public:
  bool PickMode() const override { return pickMode; }
  bool pickMode = false;
};

// The default spacing of 30 is the S behind the expected windows of the table below.
mdlGlobal::RoadSpacing Road(std::int32_t type, std::int32_t arrangement, float spacing = 30) {
  return {true, true, type, arrangement, spacing};
}

TEST(GridZoomWindow, WidenedAlongTheRoadThenGivenItsMargins) {
  struct Case {
    const char* name;
    mdlGlobal::RoadSpacing road;
    std::int32_t mode;
    float gridX1, gridX2;
    float x1, x2;  // expected
  };
  const mdlGlobal::RoadSpacing freeProject{};
  // Worked rows: CEN in design mode takes 0 to 30 whatever the grid's x, then 3 on the left and 1
  // on the right, giving -3 to 31. Staggered arrangements take two spacings, 0 to 60, giving -3 to
  // 61. CIE single sided runs from the grid's start to 5 + 30 = 35, giving 2 to 36, but a grid
  // that ends at 45 keeps its end and gives 46. The free project has only 2 on the left: 5 to 20
  // gives 3 to 21.
  const Case cases[] = {
      {"CEN, design mode", Road(hv::hvCENStandard, 1), 1, 5, 20, -3, 31},
      {"CEN 2004, design mode", Road(hv::hvCEN2004Standard, 1), 1, 5, 20, -3, 31},
      {"CEN, a grid far along the road", Road(hv::hvCENStandard, 1), 1, 40, 100, -3, 31},
      {"CEN, report mode: the grid's own extent", Road(hv::hvCENStandard, 1), 3, 5, 20, 2, 21},
      {"free project", freeProject, 1, 5, 20, 3, 21},
      {"CIE staggered left", Road(hv::hvCIE30_2Standard, 4), 1, 0, 30, -3, 61},
      {"CIE staggered right", Road(hv::hvCIE30_2Standard, 5), 1, 0, 30, -3, 61},
      {"CIE staggered left, central", Road(hv::hvCIE30_2Standard, 8), 1, 0, 30, -3, 61},
      {"CIE staggered right, central", Road(hv::hvCIE30_2Standard, 9), 1, 0, 30, -3, 61},
      {"free arrangement", Road(hv::hvCIE30_2Standard, 10), 1, 5, 20, 2, 21},
      {"free arrangement, central", Road(hv::hvCIE30_2Standard, 11), 1, 5, 20, 2, 21},
      {"CIE single sided: widened to S", Road(hv::hvCIE30_2Standard, 0), 1, 5, 20, 2, 36},
      {"CIE single sided: never narrowed", Road(hv::hvCIE30_2Standard, 0), 1, 5, 45, 2, 46},
  };
  for (const Case& c : cases) {
    // Each case has the same y of 0 to 7 and z of 0, so a margin of 1 on every side gives -1 to 8
    // and -1 to 1.
    const ZoomBox window = GridZoomWindow({{c.gridX1, 0, 0}, {c.gridX2, 7, 0}}, c.road, c.mode);
    const ZoomBox expected{{c.x1, -1, -1}, {c.x2, 8, 1}};
    EXPECT_EQ(window, expected) << c.name << ": x " << window.lower[0] << " to " << window.upper[0];
  }
}

class Zooms : public ::testing::Test {
 protected:
  void SetUp() override { link.View(&control); }
  const std::vector<std::string>& Calls() { return control.Headless().Calls(); }

  // Control and host are declared before the link that points to them, so they are destroyed after
  // it.
  hv::cad::Control control;
  ZoomHost host;
  CADLink link{&host};
};

TEST_F(Zooms, EachZoomAndPanCancelsOnceUnlessPicking) {
  struct Case {
    const char* name;
    void (CADLink::*member)();
    std::string command;
  };
  const Case cases[] = {
      {"ZoomAll", &CADLink::ZoomAll, "Zoom A 0 0"},
      {"ZoomExtend", &CADLink::ZoomExtend, "Zoom E 0 0"},
      {"ZoomIn", &CADLink::ZoomIn, "Zoom S 1.2 USER"},
      {"ZoomOut", &CADLink::ZoomOut, "Zoom S 0.8333"},
      {"ZoomPrevious", &CADLink::ZoomPrevious, "Zoom P USER USER"},
      {"ZoomWindow", &CADLink::ZoomWindow, "Zoom W USER USER"},
      {"Pan", &CADLink::Pan, "Pan"},
  };
  for (bool picking : {false, true}) {
    for (const Case& c : cases) {
      // A new control for each case starts with an empty record, so the call counts below belong
      // to this one command.
      hv::cad::Control fresh;
      link.View(&fresh);
      host.pickMode = picking;
      (link.*c.member)();
      const auto& calls = fresh.Headless().Calls();
      ASSERT_EQ(calls.size(), picking ? 1u : 2u) << c.name;
      if (!picking) {
        EXPECT_EQ(calls[0], "CancelCommand") << c.name;
      }
      // Searching from position 0 compares only the start of the call, so "Zoom S 0.8333" also
      // accepts the further digits of the factor.
      EXPECT_EQ(calls.back().rfind(c.command, 0), 0u) << c.name << ": " << calls.back();
    }
  }
}

TEST_F(Zooms, ZoomOutScalesByOneOverTheStep) {
  // Receives the factor as a number, where the recorded text is only compared to four decimals.
  struct Recorder : hv::cad::ViewCommands {
    int PendingCommands() const override { return 0; }
    void Zoom(std::string_view, const hv::cad::ZoomArg& first, const hv::cad::ZoomArg&) override {
      factor = first.number;
    }
    void Pan() override {}
    void CancelCommand() override {}
    void AfterCancel() override {}
    void Regen() override {}
    void Redraw() override {}
    void WorldToUser(Vec3&) override {}
    void UserToWorld(Vec3&) override {}
    void TemporaryLine(Vec3, Vec3) override {}
    double factor = 0;
  } recorder;
  control.AttachView(&recorder);
  link.ZoomOut();
  const double expected = 1 / 1.2;
  EXPECT_EQ(recorder.factor, expected);
  // The control outlives this local recorder, so it must let go of it before the test ends.
  control.AttachView(nullptr);
}

TEST_F(Zooms, SnapsAndPendingCommandsIgnoreThePickMode) {
  host.pickMode = false;
  link.Near(true);
  EXPECT_EQ(control.Drawing().SnapMode(), hv::cad::kSnapNearest);
  // The new snap replaces the nearest snap instead of joining it, and Near(false) then clears
  // whichever snap is set.
  link.InsertBlock(true);
  EXPECT_EQ(control.Drawing().SnapMode(), hv::cad::kSnapInsertion);
  link.Near(false);
  EXPECT_EQ(control.Drawing().SnapMode(), 0);
  link.InsertBlock(true);
  link.InsertBlock(false);
  EXPECT_EQ(control.Drawing().SnapMode(), 0);
  EXPECT_FALSE(link.OpenLoopsExist());
  // Nothing pending: only what follows a cancel.
  link.ResetOpenLoops();
  // The exact list also shows that the snap calls above sent no CancelCommand, although pickMode
  // is false.
  EXPECT_EQ(Calls(), std::vector<std::string>{"AfterCancel"});
}

TEST_F(Zooms, ZoomByPointsNeedsOneByOneAndIsNotConverted) {
  host.pickMode = true;
  // Too small in x here and in y on the next line: both sides must reach 1, and exactly 1 is
  // enough.
  link.ZoomByPoints(0, 0, 0.5f, 10);
  link.ZoomByPoints(0, 0, 10, 0.99f);
  EXPECT_TRUE(Calls().empty());
  link.ZoomByPoints(0, 0, 1, 1);
  // No WorldToUser call comes first, unlike the grid windows: the corners go out as given.
  EXPECT_EQ(Calls(), std::vector<std::string>{"Zoom W 0,0,0 1,1,0"});
}

class ProjectZooms : public Zooms {
 protected:
  void AddGrid() {
    auto grid = cadtest::Added(project->Grids());
    cadtest::RectGrid(*grid, 5, 0, 0, 16, 8);  // x 5 to 20, y 0 to 7
  }
  // Becoming a standard project drops the grids: add them after.
  void MakeCenRoad() {
    Check(project->IsAStandard(true));
    auto road = std::dynamic_pointer_cast<hv::StandardProject>(*project->Standard());
    ASSERT_TRUE(road);
    Check(road->Type(hv::hvCENStandard));
    Check(road->Arrangement(hv::hvSingleSidedRight));
    Check(road->Spacing(30));
  }
  std::shared_ptr<hv::Project> project = hv::Project::Create();
};

TEST_F(ProjectZooms, OneGridIsFramedThroughTheUserCoordinates) {
  MakeCenRoad();
  AddGrid();
  host.pickMode = true;
  link.ZoomGridOrSpacing(project, 0);
  // Both corners pass through WorldToUser before the zoom. Pick mode keeps a CancelCommand out of
  // the list.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"WorldToUser -3,-1,-1", "WorldToUser 31,8,1",
                                               "Zoom W -3,-1,-1 31,8,1"}));
}

TEST_F(ProjectZooms, AllGridsAreFramedWhenTheWindowIsLargeEnough) {
  AddGrid();
  host.pickMode = true;
  link.ZoomAllGridsOrSpacing(project);
  // A free project: 2 out on the left, 2 on the other sides.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"WorldToUser 3,-2,0", "WorldToUser 22,9,0",
                                               "Zoom W 3,-2,0 22,9,0"}));

  hv::cad::Control fresh;
  link.View(&fresh);
  link.ZoomAllGridsOrSpacing(hv::Project::Create());  // no grid: no window
  EXPECT_TRUE(fresh.Headless().Calls().empty());
}

TEST_F(ProjectZooms, FailuresReachTheCaller) {
  AddGrid();
  // Added without any geometry, so index 1 exists but has no extent to frame; index 7 below does
  // not exist at all.
  auto undefined = cadtest::Added(project->Grids());
  ASSERT_TRUE(undefined);
  EXPECT_THROW(link.ZoomGridOrSpacing(project, 1), mdlGlobal::StatusError);
  EXPECT_THROW(link.ZoomGridOrSpacing(project, 7), mdlGlobal::StatusError);
  link.View(nullptr);
  EXPECT_THROW(link.ZoomAll(), mdlGlobal::StatusError);
  // Grid 0 is a valid one, so this failure comes from the detached view alone.
  EXPECT_THROW(link.ZoomGridOrSpacing(project, 0), mdlGlobal::StatusError);
  EXPECT_THROW(link.Near(true), mdlGlobal::StatusError);
  EXPECT_THROW(static_cast<void>(link.OpenLoopsExist()), mdlGlobal::StatusError);
}

// With a real view: the pending commands of the interaction.
class PendingZooms : public Zooms {
 protected:
  // The source is built from the view, so the view has to be declared first.
  hv::cad::Interaction view{control};
  hv::cad::ScriptedPickSource source{view.GetView()};
  void SetUp() override {
    Zooms::SetUp();
    view.Source(&source);
  }
};

TEST_F(PendingZooms, AZoomDuringAPickLeavesThePickWaiting) {
  bool waitingAfterZoom = false;
  // Only queued here: the steps run in order while GetPoint waits, first this zoom and then the
  // click that answers the pick.
  source.Then([&] {
    host.pickMode = true;
    link.ZoomIn();
    waitingAfterZoom = view.PickWaiting();
  });
  source.Click({4, 5, 0});
  const auto point = view.GetPoint();
  EXPECT_TRUE(waitingAfterZoom);
  ASSERT_TRUE(point);
  EXPECT_DOUBLE_EQ(point->x, 4);
}

TEST_F(PendingZooms, OutsidePickModeAZoomCancelsTheInnermostCommand) {
  link.ZoomWindow();
  EXPECT_TRUE(link.OpenLoopsExist());
  link.ZoomWindow();  // the first window is cancelled: still one waits
  // The cancel takes the count from 1 to 0 and the new window back to 1; without it two would
  // wait.
  EXPECT_EQ(view.PendingCommands(), 1);
  link.ZoomAll();
  EXPECT_FALSE(link.OpenLoopsExist());

  // A pick cancelled by a zoom outside pick mode answers nothing.
  source.Then([&] { link.ZoomAll(); });
  EXPECT_FALSE(view.GetPoint());
}

TEST_F(PendingZooms, ResetOpenLoopsCancelsEveryPendingCommand) {
  // Pick mode lets the commands pile up to three; outside it each would cancel the one before.
  host.pickMode = true;
  link.ZoomWindow();
  link.Pan();
  link.ZoomWindow();
  ASSERT_EQ(view.PendingCommands(), 3);
  struct DrawingRepaints : hv::cad::ViewDisplay {
    void Repaint(bool drawing) override { count += drawing; }
    int count = 0;
  } repaints;
  view.Display(&repaints);
  link.ResetOpenLoops();
  EXPECT_FALSE(link.OpenLoopsExist());
  EXPECT_EQ(repaints.count, 1);  // the follow-up, once
  // The view is a fixture member and outlives the local display, so it is detached here.
  view.Display(nullptr);
}

}  // namespace
