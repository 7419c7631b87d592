// The picking services over the loaded main window: the frame (lock, top
// view, pick mode, status text, restoration on every path) and the results of
// each service, the picks answered by a scripted pick source on the design
// window's view.
#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <vector>

#include "main_window_fixture.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/picking.h"

namespace {

using hv::cad::Interaction;
using hv::cad::ScriptedPickSource;
using hv::cad::Vec3;
using varizove::vedEdiradur;
namespace pk = mdlGlobal;

constexpr double kPi = 3.14159265358979323846;

// A point at `degrees` from `base`, 10 units away.
Vec3 At(Vec3 base, double degrees) {
  const double a = degrees * kPi / 180;
  return {base.x + 10 * std::cos(a), base.y + 10 * std::sin(a), base.z};
}

class PickingTest : public hvtest::MainWindowTest {
 protected:
  PickingTest()
      : w_(LoadWindow()),
        view_(w_.Children().design->vdDesign()->GetInteraction()),
        script_(view_.GetView()) {
    view_.Source(&script_);
  }
  ~PickingTest() override { view_.Source(nullptr); }

  QString Status() const { return w_.ToolEditText("ID_StatusBar", "ID_Message"); }

  // What the frame shows while the pick waits, read between two inputs.
  void RecordDuringPick() {
    script_.Then([this] {
      pickModeDuring_ = w_.Children().design->PickMode();
      statusDuring_ = Status();
      lockDuring_ = w_.LockDepth();
    });
  }

  // Everything the frame changes is back, the tools as `before`.
  void ExpectRestored(const std::map<QString, bool>& before) {
    EXPECT_FALSE(w_.Children().design->PickMode());
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(w_.LockDepth(), 0);
    EXPECT_EQ(hvtest::EnabledStates(w_), before);
    EXPECT_TRUE(w_.ToolFRMEnabled("ID_Hierarchy", "FRM_Hierarchy"));
    EXPECT_TRUE(w_.ToolFRMEnabled("ID_Properties", "FRM_Properties"));
    EXPECT_FALSE(view_.PickWaiting());
    EXPECT_TRUE(view_.CommandFigures().lines.empty());
    EXPECT_TRUE(view_.TemporaryLines().empty());
    EXPECT_TRUE(w_.Children().design->vTempPolyline.empty());
    EXPECT_EQ(script_.Remaining(), 0u);
  }

  std::size_t ModelSpaceCount() { return view_.GetControl().Drawing().ModelSpace().Count(); }

  vedEdiradur& w_;
  Interaction& view_;
  ScriptedPickSource script_;
  int pickModeDuring_ = -1;
  QString statusDuring_;
  int lockDuring_ = -1;
};

TEST_F(PickingTest, PickPointAnswersTheRoundedPointAndRestoresOnEveryPath) {
  w_.ToolEnabled("ID_NewProject", false);  // stays disabled after the unlock
  const auto before = hvtest::EnabledStates(w_);

  RecordDuringPick();
  script_.Click({12.3456, -4, 0});
  float x = 7, y = 7, z = 7;
  EXPECT_TRUE(pk::PickPoint(x, y, z, true));
  EXPECT_EQ(x, 12.346f);
  EXPECT_EQ(y, -4.0f);
  EXPECT_EQ(z, 0.0f);
  EXPECT_EQ(pickModeDuring_, 1);
  EXPECT_EQ(statusDuring_, "Right click to exit pick mode");
  EXPECT_EQ(lockDuring_, 1);
  ExpectRestored(before);

  // A right click: false, the outputs as they were.
  x = y = z = 7;
  RecordDuringPick();
  script_.RightClick();
  EXPECT_FALSE(pk::PickPoint(x, y, z, true));
  EXPECT_EQ(x, 7.0f);
  EXPECT_EQ(y, 7.0f);
  EXPECT_EQ(z, 7.0f);
  EXPECT_EQ(pickModeDuring_, 1);
  ExpectRestored(before);

  // A failure inside the pick reaches the caller after the restoration.
  float base = 0;
  script_.Then([] { throw mdlGlobal::StatusError(hv::Status(hv::Code::E_FAIL), "lost the view"); });
  script_.Click({1, 1, 0});
  EXPECT_THROW(pk::PickAngleFrom(0, 0, 0, base, true), mdlGlobal::StatusError);
  EXPECT_EQ(base, 0.0f);
  EXPECT_EQ(script_.Remaining(), 1u);  // the click the failed pick never took
  EXPECT_TRUE(pk::PickPoint(x, y, z, false));
  ExpectRestored(before);

  // Without the lock the tools stay usable during the pick.
  RecordDuringPick();
  script_.RightClick();
  EXPECT_FALSE(pk::PickPoint(x, y, z, false));
  EXPECT_EQ(lockDuring_, 0);
}

// While a pick holds the window locked, a tool the lock took stays disabled
// whatever enables it meanwhile (the group-edition bar's aiming tools follow
// their fields), and takes that state at the unlock. Escape ends the pick as a
// right click does, wherever the keyboard focus is.
TEST_F(PickingTest, EscapeEndsAPickAndTheLockKeepsItsToolsDisabled) {
  w_.ToolEnabled("ID_FixtureRotation", false);
  bool aimingDuring = true;
  script_.Then([this, &aimingDuring] {
    w_.ToolEnabled("ID_FixtureRotation", true);
    aimingDuring = w_.ToolEnabled("ID_FixtureRotation");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&w_, &escape);
  });
  script_.Click({1, 1, 0});  // never taken: Escape ended the pick
  float x = 7, y = 7, z = 7;
  EXPECT_FALSE(pk::PickPoint(x, y, z, true));
  EXPECT_EQ(x, 7.0f);
  EXPECT_FALSE(aimingDuring);
  EXPECT_EQ(script_.Remaining(), 1u);
  EXPECT_EQ(w_.LockDepth(), 0);
  EXPECT_TRUE(w_.ToolEnabled("ID_FixtureRotation"));
  EXPECT_FALSE(view_.PickWaiting());
  // Escape outside a pick is no business of the picking services.
  EXPECT_TRUE(pk::PickPoint(x, y, z, false));
  EXPECT_EQ(x, 1.0f);
}

TEST_F(PickingTest, EveryServiceButSelectPolylineTurnsToTheWireframeTopView) {
  const auto top = *hv::cad::NamedViewAngles("VTOP");
  const auto slanted = *hv::cad::NamedViewAngles("VINE");
  float x = 0, y = 0, z = 0;

  ASSERT_TRUE(view_.RunViewCommand("VINE"));
  ASSERT_TRUE(view_.RunViewCommand("SHADE"));
  script_.RightClick();
  EXPECT_FALSE(pk::PickPoint(x, y, z, true));
  EXPECT_EQ(view_.GetView().Orientation(), top);
  EXPECT_EQ(view_.GetView().Mode(), hv::cad::RenderMode::Wire);

  // From the top view nothing is sent: the render mode stays.
  ASSERT_TRUE(view_.RunViewCommand("SHADE"));
  script_.RightClick();
  EXPECT_FALSE(pk::PickPoint(x, y, z, true));
  EXPECT_EQ(view_.GetView().Mode(), hv::cad::RenderMode::Shade);

  ASSERT_TRUE(view_.RunViewCommand("VINE"));
  pk::PointArray points;
  script_.RightClick();
  EXPECT_FALSE(pk::SelectPolyline(points, false, true));
  EXPECT_EQ(view_.GetView().Orientation(), slanted);
  EXPECT_EQ(view_.GetView().Mode(), hv::cad::RenderMode::Shade);
}

TEST_F(PickingTest, OrientationsAreDegreesOfTheTurnedFigureWhichLeavesNothingBehind) {
  const Vec3 base{2, 3, 0};
  const std::size_t entities = ModelSpaceCount();
  struct Case {
    double radians;
    float sizeY;
    float degrees;
    std::size_t lines;
  };
  // 1.5707963 x 180 / 3.14159 = 90.00008; 6.28318 rad gives 359.99981,
  // 360.000 to 3 decimals, which is a whole turn.
  for (const Case& c : {Case{1.5707963, 2, 90, 4}, Case{6.28318, 0, 0, 1}}) {
    std::size_t linesDuring = 0;
    script_.Then([&] { linesDuring = view_.CommandFigures().lines.size(); });
    script_.Click({base.x + 10 * std::cos(c.radians), base.y + 10 * std::sin(c.radians), 0});
    float angle = -1;
    EXPECT_TRUE(pk::PickOrientation(2, 3, 0, 4, c.sizeY, angle, true));
    EXPECT_EQ(angle, c.degrees) << c.radians;
    EXPECT_EQ(linesDuring, c.lines) << c.radians;
    EXPECT_EQ(ModelSpaceCount(), entities);
  }
  float angle = -1;
  script_.RightClick();
  EXPECT_FALSE(pk::PickOrientation(2, 3, 0, 4, 1, angle, true));
  EXPECT_EQ(angle, -1.0f);
  EXPECT_EQ(ModelSpaceCount(), entities);

  // The arc's block lives for the pick only, picked or cancelled.
  const hv::cad::Document& drawing = view_.GetControl().Drawing();
  for (bool cancel : {false, true}) {
    std::size_t blockEntities = 0;
    std::size_t entitiesDuring = 0;
    script_.Then([&] {
      const hv::cad::Block* block = drawing.BlockNamed("POLODHALVERN");
      blockEntities = block ? block->Entities().Count() : 0;
      entitiesDuring = drawing.ModelSpaceEntities().Count();
    });
    if (cancel)
      script_.RightClick();
    else
      script_.Click(At(base, 30));
    angle = -1;
    EXPECT_EQ(pk::PickArcOrientation(2, 3, 0, 5, 60, angle, true), !cancel);
    EXPECT_EQ(angle, cancel ? -1.0f : 30.0f);
    EXPECT_EQ(blockEntities, 3u);  // the arc and its two radii
    EXPECT_EQ(entitiesDuring, entities + 1);
    EXPECT_EQ(drawing.BlockNamed("POLODHALVERN"), nullptr);
    EXPECT_EQ(ModelSpaceCount(), entities);
  }
}

TEST_F(PickingTest, AnglesInDegreesFromTheXAxis) {
  float angle = -1;
  script_.Click({1, 11, 0});
  EXPECT_TRUE(pk::PickAzimuth(1, 1, 0, angle, true));
  EXPECT_EQ(angle, 90.0f);
  script_.Click({-4, -4, 0});
  EXPECT_TRUE(pk::PickAzimuth(1, 1, 0, angle, true));
  EXPECT_EQ(angle, 225.0f);

  script_.Click(At({0, 0, 0}, 45.4));
  EXPECT_TRUE(pk::PickAngleFrom(0, 0, 0, angle, true));
  EXPECT_EQ(angle, 45.0f);
  script_.Click(At({5, 5, 0}, 200.3));
  EXPECT_TRUE(pk::PickDirection(5, 5, 0, angle, true));
  EXPECT_EQ(angle, 200.0f);  // 200.3 x 3.14159265 / 3.14159 = 200.300 still
  // Just short of a full turn is the whole degree 0, which a direction field takes.
  script_.Click(At({5, 5, 0}, 359.7));
  EXPECT_TRUE(pk::PickDirection(5, 5, 0, angle, true));
  EXPECT_EQ(angle, 0.0f);

  // Whole degrees round halves to the even neighbour.
  for (const auto& [degrees, whole] : {std::pair{0.5, 0.0f}, {1.5, 2.0f}, {2.5, 2.0f}, {45.4, 45.0f}, {-0.5, -0.0f}})
    EXPECT_EQ(pk::WholeDegrees(degrees), whole) << degrees;
  EXPECT_EQ(pk::Round3(0.0125), 0.012f);
  EXPECT_EQ(pk::Round3(-2.0006), -2.001f);

  std::vector<float> angles{7};
  script_.Click(At({0, 0, 0}, 90));
  script_.Click(At({0, 0, 0}, 359.96));  // 360 in whole degrees: no turn
  std::size_t linesShown = 0;
  script_.Then([&] { linesShown = view_.TemporaryLines().size(); });
  script_.RightClick();
  EXPECT_TRUE(pk::PickDirections(0, 0, 0, angles, true));
  EXPECT_EQ(angles, (std::vector<float>{90, 0}));
  EXPECT_EQ(linesShown, 2u);
  script_.RightClick();
  EXPECT_FALSE(pk::PickDirections(0, 0, 0, angles, true));
  EXPECT_EQ(angles, (std::vector<float>{90, 0}));
}

TEST_F(PickingTest, TheFirstOfTwoPointsIsEchoedIntoTheGroupEditionBar) {
  for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::French, QLocale::France)}) {
    const QLocale saved;
    QLocale::setDefault(locale);
    const bool comma = locale.decimalPoint() == ",";
    w_.ToolEditText("ID_GroupEdition", "ID_X", "");
    w_.ToolEditText("ID_GroupEdition", "ID_Y", "");
    QString xDuring;
    script_.Click({12.3456, -4, 0});
    script_.Then([&] { xDuring = w_.ToolEditText("ID_GroupEdition", "ID_X"); });
    script_.RightClick();
    float x1 = 1, y1 = 1, z1 = 1, x2 = 1, y2 = 1, z2 = 1;
    EXPECT_FALSE(pk::PickTwoPoints(x1, y1, z1, x2, y2, z2, true, true));
    EXPECT_EQ(xDuring, comma ? "12,346" : "12.346");
    EXPECT_EQ(w_.ToolEditText("ID_GroupEdition", "ID_Y"), comma ? "-4,000" : "-4.000");
    EXPECT_EQ(x1, 1.0f);
    EXPECT_EQ(z2, 1.0f);
    QLocale::setDefault(saved);
  }
  w_.ToolEditText("ID_GroupEdition", "ID_X", "");
  float x1 = 1, y1 = 1, z1 = 1, x2 = 1, y2 = 1, z2 = 1;
  script_.Click({1, 2, 3});
  script_.Click({4, 5, 6});
  EXPECT_TRUE(pk::PickTwoPoints(x1, y1, z1, x2, y2, z2, true, false));
  EXPECT_EQ(w_.ToolEditText("ID_GroupEdition", "ID_X"), "");
  EXPECT_EQ((std::vector<float>{x1, y1, z1, x2, y2, z2}), (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST_F(PickingTest, WindowsCirclesLengthsAndDistances) {
  for (const auto& [first, second] : {std::pair{Vec3{5, -1, 0}, Vec3{-2, 3, 0}}, {Vec3{-2, 3, 0}, Vec3{5, -1, 0}}}) {
    script_.Click(first);
    script_.Click(second);
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    EXPECT_TRUE(pk::PickWindow(xmin, ymin, xmax, ymax, true));
    EXPECT_EQ((std::vector<float>{xmin, ymin, xmax, ymax}), (std::vector<float>{-2, -1, 5, 3}));
  }
  float x = 9, y = 9, radius = 9;
  script_.Click({0, 0, 0});
  script_.Click({3, 4, 0});
  EXPECT_TRUE(pk::PickCircle(x, y, radius, true));
  EXPECT_EQ((std::vector<float>{x, y, radius}), (std::vector<float>{0, 0, 5}));

  float length = 0, angle = 0;
  script_.Click({0, 0, 0});
  script_.Click({0, -2, 0});
  EXPECT_TRUE(pk::PickLengthAndAngle(x, y, length, angle, true));
  EXPECT_EQ(length, 2.0f);
  EXPECT_EQ(angle, 270.0f);

  // In plan: the height of the picked point does not count.
  float distance = 0;
  script_.Click({4, 5, 7});
  EXPECT_TRUE(pk::PickDistance(1, 1, 0, distance, true));
  EXPECT_EQ(distance, 5.0f);
}

TEST_F(PickingTest, PickPolylineNeedsEnoughPointsAndShowsThePointsSoFar) {
  pk::PointArray points{{9, 9, 9}};
  script_.Click({0, 0, 0});
  script_.Click({4, 0, 0});
  script_.RightClick();
  EXPECT_FALSE(pk::PickPolyline(points, true, true));
  EXPECT_EQ(points.size(), 1u);

  std::size_t tempDuring = 0, linesDuring = 0;
  script_.Click({0, 0, 0});
  script_.Click({4, 0, 0});
  script_.Click({4, 3.00049, 0});
  script_.Then([&] {
    tempDuring = w_.Children().design->vTempPolyline.size();
    linesDuring = view_.CommandFigures().lines.size();
  });
  script_.RightClick();
  EXPECT_TRUE(pk::PickPolyline(points, true, true));
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[2].x, 4);
  EXPECT_EQ(points[2].y, 3.0f);
  EXPECT_EQ(tempDuring, 3u);
  EXPECT_GE(linesDuring, 2u);  // the polyline so far, and the rubber line
  EXPECT_TRUE(w_.Children().design->vTempPolyline.empty());
  EXPECT_TRUE(view_.CommandFigures().lines.empty());
}

TEST_F(PickingTest, SelectPolylineGivesTheStoredVerticesOfOnePolyline) {
  hv::cad::Document& drawing = view_.GetControl().Drawing();
  drawing.ModelSpace().AddPolyline({{1.23456, 0, 0}, {1.23456, 10, 0}, {-3, 10, 0}});
  hv::cad::BlockRef single = drawing.AddBlock("SINGLE", {0, 0, 0});
  single.Entities().AddPolyline({{0, 0, 0}, {2, 0, 0}});
  drawing.ModelSpace().AddInsert("SINGLE", {20, 20, 0});
  hv::cad::BlockRef mixed = drawing.AddBlock("MIXED", {0, 0, 0});
  mixed.Entities().AddPolyline({{0, 0, 0}, {2, 0, 0}});
  mixed.Entities().AddLine({0, 1, 0}, {2, 1, 0});
  drawing.ModelSpace().AddInsert("MIXED", {40, 20, 0});
  drawing.ModelSpace().AddLine({0, -20, 0}, {5, -20, 0});
  view_.Zoom("E", {}, {});

  pk::PointArray points;
  script_.Click({1.23456, 5, 0});
  EXPECT_TRUE(pk::SelectPolyline(points, true, true));
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].x, 1.23456);
  EXPECT_EQ(points[2].x, -3);

  script_.Click({21, 20, 0});
  EXPECT_TRUE(pk::SelectPolyline(points, false, true));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1].x, 22);
  EXPECT_EQ(points[1].y, 20);
  script_.Click({21, 20, 0});
  EXPECT_FALSE(pk::SelectPolyline(points, true, true));  // two points do not close

  for (const Vec3 click : {Vec3{41, 20, 0}, Vec3{2, -20, 0}}) {
    script_.Click(click);
    EXPECT_FALSE(pk::SelectPolyline(points, false, true)) << click.x;
    EXPECT_EQ(points.size(), 2u);
  }
}

}  // namespace
