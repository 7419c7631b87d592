// The blocks of grids, luminaire groups, glare observers and cameras.
#include <gtest/gtest.h>

#include <cmath>

#include "cadview/cad_link_fixture.h"

namespace cadtest {
namespace {

using hv::cad::CircleData;
using hv::cad::LineData;
using hv::cad::PointData;
using hv::cad::PolyfaceData;
using hv::cad::PolylineData;

// Compares coordinate by coordinate. The tolerance takes up the rounding of values such as 3.3,
// which have no exact binary form.
void ExpectNear(Vec3 a, Vec3 b, double tol = 1e-5) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Each test gets its own instance and so a fresh project, which is why the first grid, observer or
// camera it adds can be found under the key ending in _1.
class Blocks : public CadLinkTest {
 protected:
  // A 3 x 2 grid at the origin, 1 apart, red, in the project.
  std::shared_ptr<hv::Grid> Grid() {
    auto grid = Added(project->Grids());
    // The points lie at x = 0, 1, 2 and y = 0, 1, and are drawn row by row along x.
    RectGrid(*grid, 0, 0, 0, 3, 2);
    Check(grid->Color(kRed));
    return grid;
  }
  // A mask over the column x = 0 of that grid.
  void MaskFirstColumn() {
    // The arguments are a corner and a size: the mask spans x from -0.5 to 0.5 and y from -0.5 to
    // 2.5. It covers (0, 0) and (0, 1) and stays clear of x = 1, so no point falls on its edge.
    Rectangle(*Added(project->Masks())->Boundary(hv::hvOutsideBoundary).value(), -0.5f, -0.5f, 1, 3);
  }
  // Keeps the order of drawing, so tests can compare whole lists or look at the last point.
  std::vector<Vec3> Points(const std::string& key) {
    std::vector<Vec3> points;
    for (const hv::cad::EntityView& e : Drawn(key, EntityKind::Point))
      points.push_back(e->As<PointData>()->position);
    return points;
  }

  std::shared_ptr<hv::Project> project = hv::Project::Create();
};

TEST_F(Blocks, GridPointsObeyTheMasksWhenTheGridSaysSo) {
  auto grid = Grid();
  MaskFirstColumn();
  link.AddGrid(grid, project->Masks(), false);
  // Of the six points the two at x = 0 are gone; the rest keep their row order.
  EXPECT_EQ(Points("GRID_1"), (std::vector<Vec3>{{1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 1, 0}}));
  const hv::cad::EntityView insert = Insert("GRID_1");
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->As<InsertData>()->position, (Vec3{0, 0, 0}));
  // The insert sits at the block's base point, so entities held in project coordinates appear
  // unshifted in the drawing.
  EXPECT_EQ(BlockNamed("GRID_1")->BasePoint(), (Vec3{0, 0, 0}));
  EXPECT_EQ(doc().CurrentLayer(), "GRID_1");

  Check(grid->MasksON(false));
  link.AddGrid(grid, project->Masks(), false);
  // Drawing the same grid again replaces its block instead of adding to it: the count is 6, not 4
  // + 6.
  EXPECT_EQ(Points("GRID_1").size(), 6u);
  // A disabled grid is drawn alike.
  Check(grid->Enabled(false));
  link.AddGrid(grid, project->Masks(), false);
  EXPECT_EQ(Points("GRID_1").size(), 6u);

  // Everything masked: the block stays, with the luminance circle only.
  Check(grid->MasksON(true));
  // This second mask reaches from -1 to 4 in both directions, which covers all six points and also
  // the observer at (1, 1). The circle is still expected, since masks apply to points only.
  Rectangle(*Added(project->Masks())->Boundary(hv::hvOutsideBoundary).value(), -1, -1, 5, 5);
  Check(grid->Calculation(hv::hvLuminance, true));
  Check(grid->Observer().value()->SetPosition(hv::hvGlobalSystem, 1, 1, 1.5f));
  link.AddGrid(grid, project->Masks(), false);
  EXPECT_TRUE(Points("GRID_1").empty());
  // The total count rules out entities of other kinds, which the lookups by kind would not reveal.
  ASSERT_EQ(DrawnCount("GRID_1"), 1u);
  const auto circles = Drawn("GRID_1", EntityKind::Circle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]->As<CircleData>()->center, (Vec3{1, 1, 1.5}));
  EXPECT_EQ(circles[0]->As<CircleData>()->radius, 0.5);
}

TEST_F(Blocks, LuminanceCircleAndPointBelowTheLuminaire) {
  auto grid = Grid();
  MaskFirstColumn();
  Check(grid->Calculation(hv::hvLuminance, true));
  // The observer far outside and inside a mask: its circle is drawn anyway.
  Check(grid->Observer().value()->SetPosition(hv::hvGlobalSystem, 0, 40, 1.5f));
  Rectangle(*Added(project->Masks())->Boundary(hv::hvOutsideBoundary).value(), -1, 39, 2, 2);
  link.AddGrid(grid, project->Masks(), false);
  const auto circles = Drawn("GRID_1", EntityKind::Circle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0]->As<CircleData>()->center, (Vec3{0, 40, 1.5}));
  EXPECT_EQ(Points("GRID_1").size(), 4u);

  // The point below the luminaire of an ILE grid comes after the grid's
  // points, under the same mask test.
  Check(grid->Calculation(hv::hvLuminance, false));
  // Luminance is switched off first, so the redrawn block loses its circle and the extra point is
  // the only addition.
  Check(grid->Calculation(hv::hvILE, true));
  Check(grid->PointBelowLuminaire().value()->SetPosition(2, 1, 0));
  link.AddGrid(grid, project->Masks(), false);
  EXPECT_TRUE(Drawn("GRID_1", EntityKind::Circle).empty());
  std::vector<Vec3> points = Points("GRID_1");
  // The point below the luminaire coincides with the grid point (2, 1, 0) and is not merged with
  // it, hence 4 + 1 = 5.
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points.back(), (Vec3{2, 1, 0}));
  // At x = 0 the point falls under the column mask and is dropped, leaving the four grid points.
  Check(grid->PointBelowLuminaire().value()->SetPosition(0, 1, 0));
  link.AddGrid(grid, project->Masks(), false);
  EXPECT_EQ(Points("GRID_1").size(), 4u);
}

TEST_F(Blocks, GridNormalColourAndUndefinedGrid) {
  auto grid = Grid();
  Check(grid->SetRevolving(0, 30, 0));
  // A colour the palette lacks is expected to give the entities index 0.
  Check(grid->Color(kNotInPalette));
  link.AddGrid(grid, project->Masks(), true);
  float a = 0, b = 0, c = 0;
  Check(grid->NormalVector(a, b, c));
  // Guards the comparison below: with an untilted plane, a normal that was never passed on to the
  // points could match by chance.
  ASSERT_GT(std::abs(a) + std::abs(b), 0.1f);  // a tilted plane
  const Block* block = BlockNamed("GRID_1");
  // No mask exists in this test, so all six points are drawn.
  ASSERT_EQ(block->Entities().Count(), 6u);
  for (std::size_t i = 0; i < block->Entities().Count(); ++i) {
    const hv::cad::EntityView eView = block->Entities().Item(i);
    const Entity& e = *eView;
    EXPECT_EQ(e.Color(), 0);
    ExpectNear(e.As<PointData>()->normal, {a, b, c});
  }
  // Drawing with the last argument true selects and highlights the new insert. Its identifier is
  // kept for the check after the grid has gone.
  const hv::cad::ObjectId selected = link.SelectedObject();
  EXPECT_EQ(selected, Insert("GRID_1")->Id());
  EXPECT_EQ(Insert("GRID_1")->Highlight(), 1);

  // Undefined: the old drawing goes, the layer stays, the drawing is
  // regenerated, and the selection is kept even with Selected True.
  const int regens = Regens();
  Check(grid->Type(hv::hvUndefinedGrid));
  link.AddGrid(grid, project->Masks(), true);
  EXPECT_EQ(Insert("GRID_1"), nullptr);
  EXPECT_EQ(BlockNamed("GRID_1"), nullptr);
  EXPECT_TRUE(LayerExists("GRID_1"));
  EXPECT_EQ(Regens(), regens + 1);
  // The identifier is still the one of the removed insert: drawing nothing also leaves the
  // selection unchanged.
  EXPECT_EQ(link.SelectedObject(), selected);
  // A new undefined grid still gets its layer.
  link.AddGrid(Added(project->Grids()), project->Masks(), false);
  EXPECT_TRUE(LayerExists("GRID_2"));
}

TEST_F(Blocks, GridLayersShowAndHide) {
  auto first = Grid();
  // Twelve grids are needed so that GRID_1 is also the beginning of another layer's name, GRID_12.
  // Hiding grid 1 must match the whole name and leave grid 12 shown.
  for (int i = 2; i <= 12; ++i) {
    auto grid = Added(project->Grids());
    RectGrid(*grid, 0, 10.0f * static_cast<float>(i), 0, 1, 1);
  }
  link.UpdateGrids(project->Grids(), project->Masks());
  ASSERT_TRUE(LayerExists("GRID_12"));
  link.ShowGrid(1, false);
  EXPECT_TRUE(Hidden("GRID_1"));
  EXPECT_FALSE(Hidden("GRID_12"));
  link.ShowGrid(99, false);  // no such layer: nothing happens
  link.ShowGrids(false);
  EXPECT_TRUE(Hidden("GRID_12"));
  // Redrawn on its hidden layer, a grid stays hidden.
  link.AddGrid(first, project->Masks(), false);
  EXPECT_TRUE(Hidden("GRID_1"));
  // The new insert exists but is not visible, because visibility follows its layer and redrawing
  // does not reset the layer's flag.
  EXPECT_FALSE(doc().IsShown(*Insert("GRID_1")));
  link.ShowGrids(true);
  EXPECT_FALSE(Hidden("GRID_1"));
  EXPECT_FALSE(Hidden("PRJ"));
}

// Adds one configuration with a single blue luminaire at (3, 4, 8). Group blocks are keyed GRP_,
// the configuration number given to AddGroup, # and the group's number, so this one is GRP_1#1.
class GroupBlocks : public Blocks {
 protected:
  void SetUp() override {
    Blocks::SetUp();
    group = Added(configuration->GroupsLuminaires());
    SingleGroup(*group, 3, 4, 8);
    Check(group->Color(kBlue));
  }
  // Base class members are built first, so project already exists when this initialiser adds to
  // it.
  std::shared_ptr<hv::Configuration> configuration = Added(project->Configurations());
  std::shared_ptr<hv::GroupLuminaires> group;
};

TEST_F(GroupBlocks, LineBoxAndBracketPerLuminaire) {
  Check(group->ScaleOfFixtureBox(2));
  Check(group->SetBack(1.5f));
  link.AddGroup(group, 1, false);
  // The order in the block is fixed as line, box, bracket; the items are read by index below.
  ASSERT_EQ(DrawnCount("GRP_1#1"), 3u);
  const Block* block = BlockNamed("GRP_1#1");
  EXPECT_EQ(block->BasePoint(), (Vec3{3, 4, 8}));
  // A group has no layer of its own but lies on that of its configuration.
  EXPECT_EQ(Insert("GRP_1#1")->Layer(), "CFG_1");

  const hv::cad::EntityView lineView = block->Entities().Item(0);
  const Entity& line = *lineView;
  ASSERT_EQ(line.Kind(), EntityKind::Line);
  ExpectNear(line.As<LineData>()->start, {3, 4, 8});
  // The luminaire aims straight down, so the line ends on the ground below it.
  ExpectNear(line.As<LineData>()->end, {3, 4, 0});
  EXPECT_EQ(line.Color(), 5);

  const hv::cad::EntityView boxView = block->Entities().Item(1);
  const Entity& box = *boxView;
  ASSERT_EQ(box.Kind(), EntityKind::Polyface);
  const PolyfaceData& mesh = *box.As<PolyfaceData>();
  // (±0.15, -0.4 or 0.2, ±0.15) times the scale 2, at the luminaire.
  const Vec3 corners[8] = {{3.3, 3.2, 7.7}, {3.3, 4.4, 7.7}, {2.7, 4.4, 7.7}, {2.7, 3.2, 7.7},
                           {3.3, 3.2, 8.3}, {3.3, 4.4, 8.3}, {2.7, 4.4, 8.3}, {2.7, 3.2, 8.3}};
  // Fatal, because the loop reads eight vertices. In x the corners are 3 ± 0.15 * 2, that is 3.3
  // and 2.7; in y they are 4 - 0.4 * 2 = 3.2 and 4 + 0.2 * 2 = 4.4.
  ASSERT_EQ(mesh.vertices.size(), 8u);
  for (int v = 0; v < 8; ++v) ExpectNear(mesh.vertices[static_cast<std::size_t>(v)], corners[v]);
  // Vertex numbers count from 1, as in a polyface mesh, not from 0 like the corners array. The
  // first two faces are the bottom and the top, the other four the sides.
  const std::array<int, 4> faces[6] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 5, 6, 2},
                                       {2, 6, 7, 3}, {3, 7, 8, 4}, {4, 8, 5, 1}};
  ASSERT_EQ(mesh.faces.size(), 6u);
  for (std::size_t f = 0; f < 6; ++f) {
    EXPECT_EQ(mesh.faces[f].vertex, faces[f]) << f;
    EXPECT_EQ(mesh.faces[f].color, 5) << f;
  }
  EXPECT_EQ(box.Color(), 5);

  const hv::cad::EntityView bracketView = block->Entities().Item(2);
  const Entity& bracket = *bracketView;
  ASSERT_EQ(bracket.Kind(), EntityKind::Polyline);
  const auto& arm = bracket.As<PolylineData>()->vertices;
  ASSERT_EQ(arm.size(), 3u);
  // The arm starts at the low y face of the box, 4 - 0.4 * 2 = 3.2, runs to the set-back at 4 +
  // 1.5 = 5.5 and drops from there to the ground.
  ExpectNear(arm[0], {3, 3.2, 8});
  ExpectNear(arm[1], {3, 5.5, 8});
  ExpectNear(arm[2], {3, 5.5, 0});
}

TEST_F(GroupBlocks, AimingLinesByTarget) {
  // Disabled: the line in index 9, box and bracket in the group's own.
  Check(group->Enabled(false));
  link.AddGroup(group, 1, false);
  const auto lines = Drawn("GRP_1#1", EntityKind::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->Color(), 9);
  EXPECT_EQ(Drawn("GRP_1#1", EntityKind::Polyface)[0]->Color(), 5);
  EXPECT_EQ(Drawn("GRP_1#1", EntityKind::Polyline)[0]->Color(), 5);

  // Parallel to its target plane: 100 along the axis.
  Check(group->TargetPlan(hv::xPlan));
  link.AddGroup(group, 1, false);
  const auto parallel = Drawn("GRP_1#1", EntityKind::Line);
  ASSERT_EQ(parallel.size(), 1u);
  const LineData& l = *parallel[0]->As<LineData>();
  // A vertical axis never meets a plane of constant x, so there is no end point to compute and the
  // fixed length applies.
  EXPECT_NEAR(hv::cad::Length(l.end - l.start), 100, 1e-4);

  // The plane behind the luminaire: no line, still its box and bracket.
  Check(group->TargetPlan(hv::zPlan));
  // A tilt of 100 degrees from straight down aims 10 degrees above the horizontal, so the ground
  // can only be met backwards along the axis.
  Check(group->Fixture().value()->SetAngle(0, 100, 0));
  link.AddGroup(group, 1, false);
  EXPECT_TRUE(Drawn("GRP_1#1", EntityKind::Line).empty());
  // Three entities less the aiming line.
  EXPECT_EQ(DrawnCount("GRP_1#1"), 2u);
}

TEST_F(GroupBlocks, KeysLayersAndNothingToDraw) {
  // One identifier in two configurations: two blocks.
  link.AddConfiguration(configuration, false);
  link.AddGroup(group, 1, false);
  // The configuration number comes from the argument and not from the group, so the same group
  // object can be drawn under both keys at once.
  link.AddGroup(group, 2, false);
  EXPECT_NE(BlockNamed("GRP_1#1"), nullptr);
  EXPECT_NE(BlockNamed("GRP_2#1"), nullptr);
  // On a hidden configuration layer it is not seen.
  EXPECT_TRUE(Hidden("CFG_1"));
  EXPECT_FALSE(doc().IsShown(*Insert("GRP_1#1")));

  // Without luminaires or undefined: the old drawing goes, nothing new.
  Check(group->Type(hv::hvLinearGroup));
  // The case depends on the type change leaving the group empty; value_or(-1) makes a failed count
  // differ from 0.
  ASSERT_EQ(group->Count().value_or(-1), 0);
  link.AddGroup(group, 1, true);
  EXPECT_EQ(Insert("GRP_1#1"), nullptr);
  EXPECT_EQ(BlockNamed("GRP_1#1"), nullptr);
  // Selection was asked for, but with no insert drawn there is nothing to select.
  EXPECT_EQ(link.SelectedObject(), hv::cad::ObjectId::None);
  Check(group->Type(hv::hvUndefinedGroup));
  link.AddGroup(group, 2, false);
  EXPECT_EQ(BlockNamed("GRP_2#1"), nullptr);
}

TEST_F(Blocks, ObserverCircleAndDirections) {
  auto observer = Added(project->Observers());
  Check(observer->SetPosition(2, 3, 1.5f));
  Check(observer->ScaleOfObject(2));
  Check(observer->Color(kGreen));
  // Clears the directions first, so that the circle is the only entity and later just the two
  // added ones give lines.
  Check(observer->RemoveAll());
  link.AddObserver(observer, false);
  ASSERT_EQ(DrawnCount("OBSERVER_1"), 1u);
  const auto circle = Drawn("OBSERVER_1", EntityKind::Circle);
  ASSERT_EQ(circle.size(), 1u);
  EXPECT_EQ(circle[0]->As<CircleData>()->center, (Vec3{2, 3, 1.5}));
  // The radius is half the object scale: 0.5 * 2 = 1.
  EXPECT_EQ(circle[0]->As<CircleData>()->radius, 1);
  EXPECT_EQ(Insert("OBSERVER_1")->As<InsertData>()->position, (Vec3{2, 3, 1.5}));

  Check(observer->Add(0));
  Check(observer->Add(90));
  link.AddObserver(observer, false);
  const auto lines = Drawn("OBSERVER_1", EntityKind::Line);
  ASSERT_EQ(lines.size(), 2u);
  for (const hv::cad::EntityView& e : lines) {
    const LineData& l = *e->As<LineData>();
    EXPECT_EQ(l.start, (Vec3{2, 3, 1.5}));
    // Each direction line starts at the centre, is as long as the object scale, 2, and stays level
    // at the observer's height.
    EXPECT_NEAR(hv::cad::Length(l.end - l.start), 2, 1e-5);
    EXPECT_NEAR(l.end.z, 1.5, 1e-6);
    EXPECT_EQ(e->Color(), 3);
  }
}

TEST_F(Blocks, CameraOutlineFacesPlusX) {
  auto camera = Added(project->Cameras());
  Check(camera->SetPosition(10, 20, 3));
  Check(camera->ScaleOfObject(2));
  link.AddCamera(camera, false);
  const auto outline = Drawn("CAMERA_1", EntityKind::Polyline);
  ASSERT_EQ(outline.size(), 1u);
  // Offsets from the camera before scaling: a square body and a triangle opening towards +x. The
  // path crosses (0.5, 0) twice, which lets one polyline draw both shapes.
  const double unit[9][2] = {{-0.5, 0.5}, {0.5, 0.5},  {0.5, 0},     {1, 0.5},   {1, -0.5},
                             {0.5, 0},    {0.5, -0.5}, {-0.5, -0.5}, {-0.5, 0.5}};
  const auto& v = outline[0]->As<PolylineData>()->vertices;
  ASSERT_EQ(v.size(), 9u);
  // Exact comparison works because halves and whole numbers have exact binary forms. The first
  // vertex, for example, is (10 - 1, 20 + 1, 3) = (9, 21, 3).
  for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(v[i], (Vec3{10 + 2 * unit[i][0], 20 + 2 * unit[i][1], 3})) << i;
  // The outline is closed by repeating its first vertex.
  EXPECT_EQ(v.front(), v.back());
}

TEST_F(Blocks, RedrawWithoutSelectedLeavesTheOldSelection) {
  auto observer = Added(project->Observers());
  link.AddObserver(observer, true);
  const hv::cad::ObjectId old = Insert("OBSERVER_1")->Id();
  EXPECT_EQ(link.SelectedObject(), old);
  link.AddObserver(observer, false);
  EXPECT_EQ(Insert("OBSERVER_1")->Highlight(), 0);
  // The redraw made a new insert with another identifier, while the link still holds the old one,
  // which the control no longer accepts as valid.
  EXPECT_EQ(link.SelectedObject(), old);
  EXPECT_FALSE(control.IsValid(old));
  // Selecting another object touches nothing of the removed insert.
  link.SelectObject("OBSERVER_1");
  EXPECT_EQ(Insert("OBSERVER_1")->Highlight(), 1);
}

}  // namespace
}  // namespace cadtest
