// Pending commands and picks, answered by the scripted source: the same
// behaviour the widget's source gives, without any window.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "cad_test_util.h"
#include "platform/cad/interaction.h"
#include "platform/cad/snap.h"

using namespace hv::cad;
using cad_test::NearVec;

namespace {

// A top view of 800 x 400 pixels from (0, -5) to (20, 5): 40 pixels a unit,
// world (x, y) at pixel (40 x, 200 - 40 y).
class Picks : public ::testing::Test {
 protected:
  // The window of 20 by 10 units has the same 2 to 1 shape as the viewport, so it fills the view
  // exactly and Pixel can use round numbers.
  Picks() {
    view().Viewport(800, 400);
    interaction.Zoom("W", ZoomArg::Of(Vec3{0, -5, 0}), ZoomArg::Of(Vec3{20, 5, 0}));
    interaction.Source(&source);
  }
  View& view() { return interaction.GetView(); }
  Document& doc() { return control.Drawing(); }
  // Pixel y grows downwards, hence the minus: world (2, 1) is pixel (80, 160).
  static Vec2 Pixel(double x, double y) { return {40 * x, 200 - 40 * y}; }

  // The order of these members matters: interaction is built on control, and source on the view of
  // interaction, so each must come after what it uses.
  Control control;
  Interaction interaction{control};
  ScriptedPickSource source{interaction.GetView()};
};

TEST_F(Picks, APointIsTakenAsGiven) {
  source.Click({3.25, -1.5, 0});
  // The tolerance is 0 because a click given in world coordinates must come back unchanged, while
  // one given in pixels passes through the view and may round.
  EXPECT_THAT(interaction.GetPoint().value(), NearVec(Vec3{3.25, -1.5, 0}, 0));
  // A pixel lands on the view plane through the target.
  source.ClickPixel(Pixel(2, 1));
  EXPECT_THAT(interaction.GetPoint().value(), NearVec(Vec3{2, 1, 0}, 1e-12));
  EXPECT_EQ(interaction.PendingCommands(), 0);
}

// Each pick uses up one step of the script: the right click ends the first, Esc the second, and
// the third finds nothing left, which is what RanDry reports. All three answer no value and leave
// no command behind.
TEST_F(Picks, ARightClickEscOrAnEmptySourceCancel) {
  source.RightClick();
  EXPECT_FALSE(interaction.GetPoint());
  source.Escape();
  EXPECT_FALSE(interaction.GetRotation({}));
  EXPECT_FALSE(interaction.SelectEntity());
  EXPECT_TRUE(source.RanDry());
  EXPECT_EQ(interaction.PendingCommands(), 0);

  // With no source set a pick does not wait; it comes back at once without a value.
  interaction.Source(nullptr);
  EXPECT_FALSE(interaction.GetPoint());
}

TEST_F(Picks, SnapsToTheNearestPointOrTheInsertionPoint) {
  doc().ModelSpace().AddLine({0, 0, 0}, {10, 0, 0});
  BlockRef block = doc().AddBlock("B", {0, 0, 0});
  // Inserted at (15, -3), this line runs from (15, -3) to (15, -1). Pixel (603, 280) is world
  // (15.075, -2), 3 pixels to its right. Nearest mode moves the point across to x = 15, insertion
  // mode down to the insert's own point.
  block.Entities().AddLine({0, 0, 0}, {0, 2, 0});
  doc().ModelSpace().AddInsert("B", {15, -3, 0});

  const struct {
    int mode;
    Vec2 pixel;
    Vec3 expected;
  } cases[] = {
      {kSnapNone, {200, 198}, {5, 0.05, 0}},        // 2 pixels above the line
      {kSnapNearest, {200, 198}, {5, 0, 0}},        // onto the line
      {kSnapNearest, {200, 150}, {5, 1.25, 0}},     // nothing in reach: the raw point
      {kSnapNearest, {603, 280}, {15, -2, 0}},      // onto the line of the insert's block
      {kSnapInsertion, {603, 280}, {15, -3, 0}},    // the insert's insertion point
      {kSnapInsertion, {200, 198}, {5, 0.05, 0}},   // a plain line has none
  };
  for (const auto& c : cases) {
    // The snap mode belongs to the document, so it is set there before the pick starts.
    doc().SnapMode(c.mode);
    source.ClickPixel(c.pixel);
    EXPECT_THAT(interaction.GetPoint().value(), NearVec(c.expected, 1e-12))
        << "mode " << c.mode << " at " << c.pixel.x << "," << c.pixel.y;
  }
}

TEST_F(Picks, RotationAnswersRadiansCounterClockwiseFromX) {
  const struct {
    Vec3 point;
    double angle;
  } cases[] = {{{1, 0, 0}, 0},
               {{0, 1, 0}, std::numbers::pi / 2},
               {{-1, 0, 0}, std::numbers::pi},
               {{0, -2, 0}, 3 * std::numbers::pi / 2}};
  for (const auto& c : cases) {
    source.Click(c.point);
    EXPECT_NEAR(interaction.GetRotation({}).value(), c.angle, 1e-15);
  }
  // Just below the x axis the angle must wrap to slightly under a full turn, not come out as a
  // small negative number. The two bounds keep the answer within 1e-6 of 2 pi yet strictly below
  // it.
  source.Click({1, -0.0000001, 0});
  const double below = interaction.GetRotation({}).value();
  EXPECT_LT(below, 2 * std::numbers::pi);
  EXPECT_GT(below, 2 * std::numbers::pi - 1e-6);

  // About another base point.
  source.Click({5, 7, 0});
  // The angle is measured from the base: (5, 7) less (4, 6) is (1, 1), an eighth of a turn.
  EXPECT_NEAR(interaction.GetRotation({{4, 6, 0}, {}, ObjectId::None}).value(),
              std::numbers::pi / 4, 1e-15);
}

// The calls on source just queue steps. They are played when GetRotation runs, so the checks
// inside Then see the figure and the insert while the pick is still waiting.
TEST_F(Picks, TheTurnedFigureAndInsertFollowTheCursor) {
  RotationPick pick;
  pick.base = {2, 0, 0};
  pick.figure = {{Vec3{2, 0, 0}, Vec3{5, 0, 0}}};
  BlockRef arc = doc().AddBlock("POLODHALVERN", {0, 0, 0});
  arc.Entities().AddArc({0, 0, 0}, 1, 0, 1);
  // The insert stands on the base of the pick, so turning it about that base changes its rotation
  // and not its place.
  pick.insert = doc().ModelSpace().AddInsert("POLODHALVERN", {2, 0, 0}).Id();

  source.Move({2, 3, 0});
  source.Then([&] {
    const auto figures = interaction.CommandFigures();
    // A failed ASSERT here leaves the lambda but not the test, so the click queued below is still
    // played.
    ASSERT_EQ(figures.lines.size(), 1u);
    // The cursor is straight above the base, a quarter turn. The figure's end, 3 units to the
    // right at (5, 0), therefore swings to (2, 3).
    EXPECT_THAT(figures.lines[0][1], NearVec(Vec3{2, 3, 0}, 1e-12));
    // The entity is read back from the document, which shows that the pick turns the insert itself
    // and not a drawn copy.
    const auto* insert = doc().FindEntity(pick.insert)->As<InsertData>();
    EXPECT_NEAR(insert->rotation, std::numbers::pi / 2, 1e-15);
  });
  source.Click({1, 0, 0});
  // The click at (1, 0) lies to the left of the base (2, 0), hence half a turn.
  EXPECT_NEAR(interaction.GetRotation(pick).value(), std::numbers::pi, 1e-15);
  // The pick's figure goes with it.
  EXPECT_TRUE(interaction.CommandFigures().lines.empty());
}

TEST_F(Picks, RubberFiguresFollowTheCursor) {
  PointPick pick;
  pick.lineFrom = Vec3{0, 0, 0};
  pick.rectangleFrom = Vec3{1, 1, 0};
  pick.circleCentre = Vec3{4, 0, 0};
  pick.polyline = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  source.Move({4, 3, 0});
  source.Then([&] {
    const auto f = interaction.CommandFigures();
    // Two polyline segments, the rubber line and the rectangle's four sides.
    ASSERT_EQ(f.lines.size(), 7u);
    EXPECT_THAT(f.lines[2][1], NearVec(Vec3{4, 3, 0}, 1e-12));
    // The rectangle spans (1, 1) to (4, 3), and its first side runs along x, ending at (4, 1).
    EXPECT_THAT(f.lines[3][1], NearVec(Vec3{4, 1, 0}, 1e-12));
    ASSERT_EQ(f.circles.size(), 1u);
    // The radius is the distance from the centre (4, 0) to the cursor at (4, 3).
    EXPECT_NEAR(f.circles[0].radius, 3, 1e-12);
  });
  source.Click({4, 3, 0});
  ASSERT_TRUE(interaction.GetPoint(pick));
  EXPECT_TRUE(interaction.CommandFigures().lines.empty());
}

TEST_F(Picks, SelectingAnswersTheEntityUnderTheClick) {
  BlockRef block = doc().AddBlock("SHAPE_1", {0, 0, 0});
  block.Entities().AddPolyline({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
  const ObjectId insert = doc().ModelSpace().AddInsert("SHAPE_1", {10, 2, 0}).Id();

  // The click falls on the first segment, which the insert moves to run from (10, 2) to (12, 2).
  // The answer is the insert, not the polyline in its block.
  source.Click({11, 2, 0});
  const auto picked = interaction.SelectEntity();
  ASSERT_TRUE(picked);
  EXPECT_EQ(*picked, insert);
  // What the polyline selection reads of it.
  EntityRef entity = doc().EntityById(*picked);
  EXPECT_EQ(entity.KindName(), "VDINSERT");
  const auto vertices = doc().PolylineWorldVertices(*picked);
  ASSERT_TRUE(vertices);
  EXPECT_EQ(*vertices, (std::vector<Vec3>{{10, 2, 0}, {12, 2, 0}, {12, 3, 0}}));
  // This asks by world point without a pick or a click; (12, 2.5) is the middle of the second
  // segment.
  EXPECT_EQ(interaction.EntityAt({12, 2.5, 0}), insert);

  source.Click({5, -4, 0});
  // A click on empty ground is an answer, ObjectId::None, unlike a cancelled pick, which gives no
  // value at all.
  EXPECT_EQ(interaction.SelectEntity(), ObjectId::None);
}

// Commands stack: input goes to the innermost one, and the pick below it resumes when that one
// ends. The steps run inside GetPoint, so a count of 1 is the pick itself and 2 is the pick with
// the zoom on top.
TEST_F(Picks, AZoomWhileAPickWaitsRunsOnTopAndHandsBack) {
  source.Then([&] {
    EXPECT_EQ(interaction.PendingCommands(), 1);
    interaction.Zoom("W", ZoomArg::User(), ZoomArg::User());
    EXPECT_EQ(interaction.PendingCommands(), 2);
  });
  // These two clicks are the corners of the zoom, (0, 0) and (10, 5). The window of 10 by 5 units
  // gives the centre (5, 2.5) and the height 5 checked next.
  source.ClickPixel(Pixel(0, 0));
  source.ClickPixel(Pixel(10, 5));
  source.Then([&] {
    EXPECT_EQ(interaction.PendingCommands(), 1);
    EXPECT_EQ(view().Centre(), (Vec2{5, 2.5}));
    EXPECT_DOUBLE_EQ(view().Height(), 5);
  });
  source.Click({7, 1, 0});
  // The pick answers with the third click, so the two corners were not taken as its point.
  EXPECT_THAT(interaction.GetPoint().value(), NearVec(Vec3{7, 1, 0}, 0));
  EXPECT_EQ(source.Remaining(), 0u);

  // Esc while the zoom waits ends the zoom only.
  source.Then([&] { interaction.Zoom("W", ZoomArg::User(), ZoomArg::User()); });
  source.Escape();
  // The pick is still waiting after Esc, and the next click answers it.
  source.Then([&] { EXPECT_EQ(interaction.PendingCommands(), 1); });
  source.Click({1, 1, 0});
  EXPECT_TRUE(interaction.GetPoint());
}

// The cancel comes from inside the wait, as a caller's code might do it. GetPoint must notice and
// return before it reads another step. RanDry staying false tells this end apart from that of a
// used-up script.
TEST_F(Picks, CancellingTheInnermostCommandCancelsAWaitingPick) {
  source.Then([&] { interaction.CancelCommand(); });
  source.Click({1, 1, 0});
  EXPECT_FALSE(interaction.GetPoint());
  EXPECT_EQ(source.Remaining(), 1u);  // the click is left for what comes next
  EXPECT_FALSE(source.RanDry());
}

// No source is set here: Zoom returns at once with its command pending, and the test feeds the
// events by hand.
TEST(Commands, AZoomWindowWaitsForTwoCornersAndEscCancelsIt) {
  Control control;
  Interaction interaction(control);
  View& view = interaction.GetView();
  view.Viewport(800, 400);
  interaction.Zoom("W", ZoomArg::Of(Vec3{0, -5, 0}), ZoomArg::Of(Vec3{20, 5, 0}));

  interaction.Zoom("W", ZoomArg::User(), ZoomArg::User());
  EXPECT_EQ(interaction.PendingCommands(), 1);
  // HandleEvent answers whether the event was used. The second Esc finds no command and is
  // refused.
  EXPECT_TRUE(interaction.HandleEvent({InputEvent::Type::Escape, 0, {}, {}}));
  EXPECT_EQ(interaction.PendingCommands(), 0);
  EXPECT_FALSE(interaction.HandleEvent({InputEvent::Type::Escape, 0, {}, {}}));

  interaction.Zoom("W", ZoomArg::User(), ZoomArg::User());
  // Pixel (40, 200) is world (1, 0) and (440, 0) is (11, 5), so the window is 10 by 5 units around
  // (6, 2.5).
  interaction.HandleEvent({InputEvent::Type::Press, kLeftButton, {40, 200}, {}});
  interaction.HandleEvent({InputEvent::Type::Move, kLeftButton, {440, 0}, {}});
  EXPECT_EQ(interaction.CommandFigures().lines.size(), 4u);  // the rubber rectangle
  EXPECT_EQ(interaction.PendingCommands(), 1);
  interaction.HandleEvent({InputEvent::Type::Press, kLeftButton, {440, 0}, {}});
  EXPECT_EQ(interaction.PendingCommands(), 0);
  EXPECT_EQ(view.Centre(), (Vec2{6, 2.5}));
  EXPECT_DOUBLE_EQ(view.Height(), 5);

  // Two clicks on one pixel zoom nothing.
  const View::State state = view.Current();
  interaction.Zoom("W", ZoomArg::User(), ZoomArg::User());
  interaction.HandleEvent({InputEvent::Type::Press, kLeftButton, {40, 200}, {}});
  interaction.HandleEvent({InputEvent::Type::Press, kLeftButton, {40, 200}, {}});
  // The second press still ends the command, but a window of no size must leave the whole view
  // state as it was.
  EXPECT_EQ(view.Current(), state);
  EXPECT_EQ(interaction.PendingCommands(), 0);
}

TEST(Commands, PanTakesOneDragAndTheMiddleButtonPansWithoutACommand) {
  Control control;
  Interaction interaction(control);
  View& view = interaction.GetView();
  view.Viewport(800, 400);
  interaction.Zoom("W", ZoomArg::Of(Vec3{0, -5, 0}), ZoomArg::Of(Vec3{20, 5, 0}));

  // This source is not handed to the interaction; it just turns drags into events, which the loops
  // below pass to HandleEvent.
  ScriptedPickSource drags(view);
  drags.Drag({100, 100}, {180, 60});
  interaction.Pan();
  EXPECT_EQ(interaction.PendingCommands(), 1);
  while (auto event = drags.Next()) interaction.HandleEvent(*event);
  EXPECT_EQ(interaction.PendingCommands(), 0);
  // 80 pixels right and 40 up move the drawing by (2, 1) units.
  EXPECT_EQ(view.Centre(), (Vec2{8, -1}));

  interaction.Zoom("W", ZoomArg::User(), ZoomArg::User());
  // At 40 pixels a unit, 40 pixels to the right move the centre 1 unit to the left, from 8 to 7.
  drags.Drag({0, 0}, {40, 0}, kMiddleButton);
  while (auto event = drags.Next()) interaction.HandleEvent(*event);
  EXPECT_EQ(view.Centre(), (Vec2{7, -1}));
  EXPECT_EQ(interaction.PendingCommands(), 1);  // the zoom still waits
  // Going back to the previous view undoes the middle-button drag, so that drag too left a view to
  // return to.
  interaction.Zoom("P", ZoomArg::User(), ZoomArg::User());
  EXPECT_EQ(view.Centre(), (Vec2{8, -1}));
}

TEST(Commands, CancellingEveryCommandAndTheFollowUpClearTheFigures) {
  Control control;
  Interaction interaction(control);
  interaction.Zoom("W", ZoomArg::User(), ZoomArg::User());
  interaction.Pan();
  ASSERT_TRUE(interaction.RunViewCommand("VROT"));
  EXPECT_EQ(interaction.PendingCommands(), 3);
  // Temporary lines are kept apart from the figures of a command, and the test expects them gone
  // once AfterCancel has run.
  interaction.TemporaryLine({0, 0, 0}, {1, 1, 0});
  EXPECT_EQ(interaction.TemporaryLines().size(), 1u);

  // The count is read once, before the loop, because each cancel lowers it.
  for (int n = interaction.PendingCommands(); n > 0; --n) interaction.CancelCommand();
  EXPECT_EQ(interaction.PendingCommands(), 0);
  interaction.CancelCommand();  // nothing left: nothing happens
  interaction.AfterCancel();
  EXPECT_TRUE(interaction.TemporaryLines().empty());
}

TEST(Commands, FreeRotationTurnsUntilTheRightClick) {
  Control control;
  Interaction interaction(control);
  View& view = interaction.GetView();
  ASSERT_TRUE(interaction.RunViewCommand("VROT"));
  ScriptedPickSource drags(view);
  // The drag goes 50 pixels right and 30 up. At 0.01 a pixel this gives the 0.3 and -0.5 below.
  drags.Drag({100, 100}, {150, 70});
  // The drag alone does not finish this command as it does a pan; the right click does.
  drags.RightClick();
  while (auto event = drags.Next()) interaction.HandleEvent(*event);
  EXPECT_EQ(interaction.PendingCommands(), 0);
  EXPECT_NEAR(view.Orientation()[0], 0.3, 1e-12);   // tilted by 30 pixels up
  EXPECT_NEAR(view.Orientation()[2], -0.5, 1e-12);  // turned by 50 pixels across
}

TEST(Commands, UnknownViewCommandsAndHeadlessDefaults) {
  Control control;
  Interaction interaction(control);
  EXPECT_FALSE(interaction.RunViewCommand("VSPIN"));
  // A known name answers true even when, as here, it takes effect at once and leaves nothing
  // pending.
  EXPECT_TRUE(interaction.RunViewCommand("SHADEON"));
  EXPECT_EQ(interaction.GetView().Mode(), RenderMode::ShadeOn);
  EXPECT_EQ(interaction.PendingCommands(), 0);
  // The control hands its commands to the interaction while it lives.
  EXPECT_EQ(&control.Commands(), &interaction);
  Vec3 p{1, 2, 3};
  // The point is converted in place, and here it must come back unchanged.
  control.Commands().WorldToUser(p);
  EXPECT_EQ(p, (Vec3{1, 2, 3}));
}

}  // namespace
