// The view's state and math: named views, world and user coordinates, views
// turned to the engine's grids, zooms and their history, and unsound input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "cad_test_util.h"
#include "engine/hvcompute.h"
#include "engine/settings_fixture.h"
#include "platform/cad/interaction.h"
#include "platform/cad/view.h"

using namespace hv::cad;
using cad_test::NearVec;

namespace {

constexpr double kPi = std::numbers::pi;

TEST(ViewMath, NamedViewsGiveTheirOrientation) {
  const double t = std::acos(1 / std::sqrt(3.0));  // 54.7356 degrees
  const struct {
    const char* name;
    ViewAngles angles;
  } cases[] = {
      {"VTOP", {0, 0, 0}},          {"VBOTTOM", {kPi, 0, 0}},
      {"VFRONT", {kPi / 2, 0, 0}},  {"VBACK", {kPi / 2, 0, kPi}},
      {"VLEFT", {kPi / 2, 0, -kPi / 2}}, {"VRIGHT", {kPi / 2, 0, kPi / 2}},
      {"VISW", {t, 0, -kPi / 4}},   {"VISE", {t, 0, kPi / 4}},
      {"VINE", {t, 0, 3 * kPi / 4}}, {"VINW", {t, 0, -3 * kPi / 4}},
  };
  for (const auto& c : cases) {
    View view;
    ASSERT_TRUE(view.Command(c.name)) << c.name;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(view.Orientation()[i], c.angles[i], 1e-15) << c.name;
  }
  View view;
  EXPECT_FALSE(view.Command("VSIDE"));
  EXPECT_FALSE(NamedViewAngles("vtop"));
}

TEST(ViewMath, TopFrontAndIsometricAxes) {
  View view;
  EXPECT_THAT(view.WorldToUser({1, 2, 0}), NearVec(Vec3{1, 2, 0}, 0));

  // Front: up is +z, and the viewer stands on -y looking along +y.
  ASSERT_TRUE(view.Command("VFRONT"));
  EXPECT_THAT(view.Axes().x, NearVec(Vec3{1, 0, 0}, 1e-15));
  EXPECT_THAT(view.Axes().y, NearVec(Vec3{0, 0, 1}, 1e-15));
  EXPECT_THAT(view.Axes().z, NearVec(Vec3{0, -1, 0}, 1e-15));
  // Left: the viewer on -x, +y running to the left.
  ASSERT_TRUE(view.Command("VLEFT"));
  EXPECT_THAT(view.Axes().x, NearVec(Vec3{0, -1, 0}, 1e-15));
  EXPECT_THAT(view.Axes().z, NearVec(Vec3{-1, 0, 0}, 1e-15));
  // South-west isometric: the viewer along (-1, -1, 1).
  ASSERT_TRUE(view.Command("VISW"));
  const double k = 1 / std::sqrt(3.0);
  EXPECT_THAT(view.Axes().z, NearVec(Vec3{-k, -k, k}, 1e-15));

  // What the picking services' top-view check reads.
  EXPECT_GT(std::abs(view.Orientation()[0]), 0.0001);
  ASSERT_TRUE(view.Command("VTOP"));
  EXPECT_EQ(view.Orientation(), (ViewAngles{0, 0, 0}));
}

TEST(ViewMath, WorldToUserAndBackReturnsThePoint) {
  const ViewAngles orientations[] = {{0, 0, 0}, {0.3, -1.1, 2.5}, {kPi, 0.2, -0.7}, {1e-3, 4, 9}};
  const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-1250.5, 3e4, -0.001}};
  for (const ViewAngles& o : orientations) {
    View view;
    ASSERT_TRUE(view.Orientation(o));
    for (const Vec3& p : points) {
      EXPECT_THAT(view.UserToWorld(view.WorldToUser(p)), NearVec(p, 1e-12 * (1 + Length(p))));
    }
  }
}

class GridView : public hvtest::SettingsFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(settings().AngleUnit(hv::hvDegrees).ok());
    grid_ = hv::Grid::Create();
    ASSERT_TRUE(grid_->Type(hv::hvRectangularGrid).ok());
    ASSERT_TRUE(grid_->SpaceX(2).ok());
    ASSERT_TRUE(grid_->SpaceY(1).ok());
    ASSERT_TRUE(grid_->CountX(4).ok());
    ASSERT_TRUE(grid_->CountY(3).ok());
    auto start = grid_->StartPoint();
    ASSERT_TRUE(start.ok());
    ASSERT_TRUE((*start)->SetPosition(3, -2, 1.5f).ok());
  }

  // The view turned as the grid is, and the grid's points in user coordinates.
  std::vector<Vec3> UserPoints(View& view) {
    float orientation = 0, slope = 0, banking = 0;
    EXPECT_TRUE(grid_->GetRevolving_(orientation, slope, banking).ok());
    EXPECT_TRUE(view.Orientation({banking, slope, orientation}));
    std::vector<Vec3> user;
    for (int iy = 0; iy < 3; ++iy) {
      for (int ix = 0; ix < 4; ++ix) {
        float x = 0, y = 0, z = 0;
        EXPECT_TRUE(grid_->GetPosition(hv::hvGlobalSystem, ix, iy, x, y, z).ok());
        user.push_back(view.WorldToUser({x, y, z}));
      }
    }
    return user;
  }

  std::shared_ptr<hv::Grid> grid_;
};

TEST_F(GridView, AGridTurnedAboutZIsAxisAlignedInUserCoordinates) {
  ASSERT_TRUE(grid_->Orientation(30).ok());
  View view;
  const std::vector<Vec3> user = UserPoints(view);
  // Columns 2 apart along user x, rows 1 apart along user y, one plane.
  for (int iy = 0; iy < 3; ++iy) {
    for (int ix = 0; ix < 4; ++ix) {
      const Vec3 d = user[static_cast<std::size_t>(iy * 4 + ix)] - user[0];
      EXPECT_THAT(d, NearVec(Vec3{2.0 * ix, 1.0 * iy, 0}, 1e-5)) << ix << "," << iy;
    }
  }
}

TEST_F(GridView, ASlopedAndBankedGridLiesInOneViewPlane) {
  ASSERT_TRUE(grid_->Slope(20).ok());
  ASSERT_TRUE(grid_->Banking(10).ok());
  View view;
  const std::vector<Vec3> user = UserPoints(view);
  for (const Vec3& p : user) EXPECT_NEAR(p.z, user[0].z, 1e-5);
  // The spread of the points' world z shows that the plane is tilted.
  EXPECT_GT(std::abs(view.UserToWorld(user.back()).z - view.UserToWorld(user[0]).z), 0.5);
}

// A control with an interaction over a 2:1 viewport (800 x 400).
class Zooms : public ::testing::Test {
 protected:
  Zooms() { view().Viewport(800, 400); }
  View& view() { return interaction.GetView(); }
  void ZoomWindow(double x1, double y1, double x2, double y2) {
    interaction.Zoom("W", ZoomArg::Of(Vec3{x1, y1, 0}), ZoomArg::Of(Vec3{x2, y2, 0}));
  }
  // The window shown, as lower-left and upper-right corners.
  std::pair<Vec2, Vec2> Window() {
    const Vec2 c = view().Centre();
    return {{c.x - view().Width() / 2, c.y - view().Height() / 2},
            {c.x + view().Width() / 2, c.y + view().Height() / 2}};
  }

  Control control;
  Interaction interaction{control};
};

TEST_F(Zooms, WindowFitsTheViewport) {
  ZoomWindow(0, 0, 10, 5);
  EXPECT_EQ(view().Centre(), (Vec2{5, 2.5}));
  EXPECT_DOUBLE_EQ(view().Height(), 5);
  EXPECT_DOUBLE_EQ(view().Width(), 10);

  view().Viewport(400, 400);
  ZoomWindow(10, 5, 0, 0);  // corners in either order
  EXPECT_EQ(view().Centre(), (Vec2{5, 2.5}));
  EXPECT_DOUBLE_EQ(view().Height(), 10);
}

TEST_F(Zooms, ScaleDividesTheHeightAboutTheCentre) {
  ZoomWindow(0, 0, 10, 5);
  interaction.Zoom("S", ZoomArg::Of(1.2), ZoomArg::User());
  EXPECT_EQ(view().Centre(), (Vec2{5, 2.5}));
  EXPECT_DOUBLE_EQ(view().Height(), 5 / 1.2);
  interaction.Zoom("S", ZoomArg::Of(1 / 1.2), ZoomArg::User());
  EXPECT_NEAR(view().Height(), 5, 1e-12);
  EXPECT_EQ(interaction.PendingCommands(), 0);  // "USER" waits for nothing here
}

TEST_F(Zooms, PreviousWalksBackStepByStepThenDoesNothing) {
  const View::State start = view().Current();
  ZoomWindow(0, 0, 10, 5);
  const View::State first = view().Current();
  ZoomWindow(20, 20, 24, 22);
  interaction.Zoom("P", ZoomArg::User(), ZoomArg::User());
  EXPECT_EQ(view().Current(), first);
  interaction.Zoom("P", ZoomArg::User(), ZoomArg::User());
  EXPECT_EQ(view().Current(), start);
  interaction.Zoom("P", ZoomArg::User(), ZoomArg::User());
  EXPECT_EQ(view().Current(), start);
}

TEST_F(Zooms, HistoryKeepsTheLastViews) {
  for (int i = 1; i <= 40; ++i) ZoomWindow(0, 0, i, i);
  EXPECT_EQ(view().HistorySize(), View::kHistoryDepth);
  for (std::size_t i = 0; i < View::kHistoryDepth; ++i) EXPECT_TRUE(view().ZoomPrevious());
  EXPECT_DOUBLE_EQ(view().Height(), 40 - static_cast<double>(View::kHistoryDepth));
  EXPECT_FALSE(view().ZoomPrevious());
}

TEST_F(Zooms, AllTakesInTheLimitsAndExtentsIgnoresHiddenLayers) {
  Document& doc = control.Drawing();
  doc.ModelSpace().AddLine({0, 0, 0}, {10, 10, 0});
  doc.AddLayer("HIDDEN").Hidden(true);
  doc.CurrentLayer("HIDDEN");
  doc.ModelSpace().AddLine({100, 100, 0}, {200, 200, 0});
  doc.Limits({-50, -20, 100, 80});

  interaction.Zoom("A", {}, {});
  auto [lo, hi] = Window();
  EXPECT_LE(lo.x, -50);
  EXPECT_LE(lo.y, -20);
  EXPECT_GE(hi.x, 100);
  EXPECT_GE(hi.y, 80);
  EXPECT_LT(hi.y, 100);  // the hidden line is not what "A" framed either

  interaction.Zoom("E", {}, {});
  std::tie(lo, hi) = Window();
  EXPECT_LE(lo.y, 0);
  EXPECT_GE(hi.y, 10);
  EXPECT_LT(hi.y, 11);  // a small margin only: nothing of the hidden line
  EXPECT_EQ(view().Centre(), (Vec2{5, 5}));

  // With nothing shown, "E" frames the limits.
  doc.FindLayer("0").Hidden(true);
  interaction.Zoom("E", {}, {});
  EXPECT_EQ(view().Centre(), (Vec2{25, 30}));
}

// A drawing framed before its view had its size is framed in the size the
// view then takes; a view moved since keeps where the user moved it.
TEST_F(Zooms, AFramedDrawingStaysFramedAsTheViewTakesItsSize) {
  Document& doc = control.Drawing();
  doc.ModelSpace().AddLine({10, 20, 0}, {110, 70, 0});  // 100 x 50, centred on (60, 45)
  struct Step {
    const char* zoom;
    int width, height;
    double shownWidth, shownHeight;  // by hand: the box, 2 % each side where it binds
  };
  const Step steps[] = {
      {"E", 300, 600, 104, 208},  // tall: the width binds, 100 * 1.04
      {"E", 900, 300, 156, 52},   // wide: the height binds, 50 * 1.04
      {"W", 300, 600, 100, 200},  // a zoom window fills the view exactly
      {"W", 900, 300, 150, 50},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.zoom) + " " + std::to_string(step.width) + "x" + std::to_string(step.height));
    ASSERT_TRUE(view().Viewport(800, 400));
    if (step.zoom[0] == 'E') interaction.Zoom("E", {}, {});
    else ZoomWindow(10, 20, 110, 70);
    ASSERT_TRUE(view().Viewport(step.width, step.height));
    const auto [lo, hi] = Window();
    EXPECT_NEAR(hi.x - lo.x, step.shownWidth, 1e-9);
    EXPECT_NEAR(hi.y - lo.y, step.shownHeight, 1e-9);
    EXPECT_NEAR((lo.x + hi.x) / 2, 60, 1e-9);
    EXPECT_NEAR((lo.y + hi.y) / 2, 45, 1e-9);
  }

  // Panned after the zoom, the view keeps its scale and place when resized.
  interaction.Zoom("E", {}, {});
  ASSERT_TRUE(view().PanPixels({30, 0}));
  const View::State moved = view().Current();
  ASSERT_TRUE(view().Viewport(500, 500));
  EXPECT_EQ(view().Current(), moved);
}

TEST_F(Zooms, NamedViewsTurnAboutTheTargetAtTheCentre) {
  ZoomWindow(10, 20, 30, 30);
  EXPECT_THAT(view().Target(), NearVec(Vec3{20, 25, 0}, 1e-12));
  ASSERT_TRUE(interaction.RunViewCommand("VISW"));
  // The target is still in the middle of the view.
  const Vec3 target = view().WorldToUser(view().Target());
  EXPECT_NEAR(target.x, view().Centre().x, 1e-9);
  EXPECT_NEAR(target.y, view().Centre().y, 1e-9);
  interaction.Zoom("P", ZoomArg::User(), ZoomArg::User());
  EXPECT_EQ(view().Orientation(), (ViewAngles{0, 0, 0}));
}

TEST_F(Zooms, WritingBackTheStateReadRestoresTheView) {
  ZoomWindow(3, 4, 13, 9);
  ASSERT_TRUE(interaction.RunViewCommand("VINE"));
  const ViewAngles orientation = view().Orientation();
  const Vec3 target = view().Target();
  const Vec2 centre = view().Centre();
  const double height = view().Height();
  const Projection before = view().WorldToPixel();

  ASSERT_TRUE(interaction.RunViewCommand("VFRONT"));
  ZoomWindow(-100, -100, 100, 100);
  ASSERT_TRUE(view().Orientation(orientation));
  ASSERT_TRUE(view().Target(target));
  ASSERT_TRUE(view().Centre(centre));
  ASSERT_TRUE(view().Height(height));
  EXPECT_EQ(view().WorldToPixel().m, before.m);
}

TEST_F(Zooms, UnsoundInputChangesNothing) {
  ZoomWindow(0, 0, 10, 5);
  const View::State state = view().Current();
  const std::size_t history = view().HistorySize();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();

  ZoomWindow(3, 3, 3, 3);  // no size
  ZoomWindow(0, 0, inf, 5);
  ZoomWindow(nan, 0, 1, 1);
  interaction.Zoom("S", ZoomArg::Of(0), ZoomArg::User());
  interaction.Zoom("S", ZoomArg::Of(-2), ZoomArg::User());
  interaction.Zoom("S", ZoomArg::Of(inf), ZoomArg::User());
  interaction.Zoom("S", ZoomArg::User(), ZoomArg::User());
  interaction.Zoom("Q", ZoomArg::Of(2), ZoomArg::Of(2));
  EXPECT_FALSE(view().Height(0));
  EXPECT_FALSE(view().Height(-1));
  EXPECT_FALSE(view().Height(nan));
  EXPECT_FALSE(view().Orientation({nan, 0, 0}));  // as a damaged file might give
  EXPECT_FALSE(view().Centre({inf, 0}));
  EXPECT_FALSE(view().Target({0, nan, 0}));
  EXPECT_FALSE(view().Viewport(0, 400));
  EXPECT_FALSE(view().ZoomAbout({1, 1}, nan));
  EXPECT_FALSE(view().TurnBy({nan, 0}));
  EXPECT_EQ(view().Current(), state);
  EXPECT_EQ(view().HistorySize(), history);
  EXPECT_EQ(view().ViewportWidth(), 800);
}

TEST_F(Zooms, WheelZoomsAboutTheCursor) {
  ZoomWindow(0, 0, 20, 10);  // 40 pixels a unit, (0, 0) at pixel (0, 400)
  ASSERT_TRUE(interaction.Wheel({0, 400}, 1));
  EXPECT_DOUBLE_EQ(view().Height(), 10 / 1.2);
  const Vec3 under = view().PixelToUser({0, 400});
  EXPECT_NEAR(under.x, 0, 1e-12);
  EXPECT_NEAR(under.y, 0, 1e-12);
  EXPECT_EQ(interaction.PendingCommands(), 0);
  interaction.Zoom("P", ZoomArg::User(), ZoomArg::User());
  EXPECT_DOUBLE_EQ(view().Height(), 10);
}

}  // namespace
