// The blocks of masks, obstructions and drawing shapes.
#include <gtest/gtest.h>

#include "cadview/cad_link_fixture.h"

namespace cadtest {
namespace {

using hv::cad::CircleData;
using hv::cad::LineData;
using hv::cad::PolyfaceData;
using hv::cad::PolylineData;

using Faces = std::vector<std::array<int, 4>>;

class Outlines : public CadLinkTest {
 protected:
  std::vector<LineData> Lines(const std::string& key) {
    std::vector<LineData> lines;
    for (const hv::cad::EntityView& e : Drawn(key, EntityKind::Line))
      lines.push_back(*e->As<LineData>());
    return lines;
  }
  Faces FacesOf(const PolyfaceData& mesh) {
    Faces faces;
    for (const auto& f : mesh.faces) faces.push_back(f.vertex);
    return faces;
  }
  std::shared_ptr<hv::Project> project = hv::Project::Create();
};

TEST_F(Outlines, MaskBoundaries) {
  auto mask = Added(project->Masks());
  Check(mask->Color(kGreen));
  hv::Boundary& outside = *mask->Boundary(hv::hvOutsideBoundary).value();
  hv::Boundary& inside = *mask->Boundary(hv::hvInsideBoundary).value();

  // An undefined outside boundary draws nothing, whatever the inside one.
  Rectangle(inside, 1, 1, 1, 1);
  link.AddMask(mask, false);
  EXPECT_EQ(Insert("MASK_1"), nullptr);
  EXPECT_EQ(BlockNamed("MASK_1"), nullptr);
  // So does a polyline outside boundary without vertices.
  Polygon(outside, {});
  link.AddMask(mask, false);
  EXPECT_EQ(Insert("MASK_1"), nullptr);

  // A rectangle raised to z 3: four lines at z 0 of the drawing, then the inside one's four.
  Rectangle(outside, 0, 0, 4, 2);
  Check((*outside.StartPoint())->SetPosition(0, 0, 3));
  link.AddMask(mask, false);
  const std::vector<LineData> lines = Lines("MASK_1");
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].start, (Vec3{0, 0, 0}));
  EXPECT_EQ(lines[0].end, (Vec3{4, 0, 0}));
  EXPECT_EQ(lines[3].end, (Vec3{0, 0, 0}));
  EXPECT_EQ(lines[4].start, (Vec3{1, 1, 0}));
  EXPECT_EQ(BlockNamed("MASK_1")->BasePoint(), (Vec3{0, 0, 3}));
  EXPECT_EQ(Insert("MASK_1")->As<InsertData>()->position, (Vec3{0, 0, 3}));
  for (const hv::cad::EntityView& e : Drawn("MASK_1", EntityKind::Line)) EXPECT_EQ(e->Color(), 3);

  // A polygon of 2 vertices runs there and back; an empty inside polygon adds nothing.
  Polygon(outside, {{0, 0}, {5, 1}});
  Polygon(inside, {});
  link.AddMask(mask, false);
  const std::vector<LineData> twice = Lines("MASK_1");
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_EQ(twice[0].start, twice[1].end);
  EXPECT_EQ(twice[0].end, twice[1].start);
  EXPECT_EQ(twice[0].end, (Vec3{5, 1, 0}));

  // A circle: one circle at z 0.
  Check(outside.Type(hv::hvCircularBoundary));
  Check((*outside.StartPoint())->SetPosition(6, 7, 2));
  Check(outside.Radius(3));
  link.AddMask(mask, false);
  ASSERT_EQ(DrawnCount("MASK_1"), 1u);
  const CircleData& circle = *Drawn("MASK_1", EntityKind::Circle)[0]->As<CircleData>();
  EXPECT_EQ(circle.center, (Vec3{6, 7, 0}));
  EXPECT_EQ(circle.radius, 3);
}

TEST_F(Outlines, ObstructionMeshes) {
  auto curtain = Added(project->Obstructs());
  Check(curtain->Type(hv::hvCurtainObstruct));
  Check(curtain->SizeZ(4));
  // No foot point: an empty block, still inserted.
  link.AddObstruct(curtain, false);
  EXPECT_NE(Insert("OBSTRUCT_1"), nullptr);
  EXPECT_EQ(DrawnCount("OBSTRUCT_1"), 0u);
  // One foot point: its vertical edge.
  Check(curtain->AddPosition(-1, 1, 2));
  link.AddObstruct(curtain, false);
  const auto edge = Drawn("OBSTRUCT_1", EntityKind::Line);
  ASSERT_EQ(edge.size(), 1u);
  EXPECT_EQ(edge[0]->As<LineData>()->start, (Vec3{1, 2, 0}));
  EXPECT_EQ(edge[0]->As<LineData>()->end, (Vec3{1, 2, 4}));

  // Three points, open then closed.
  Check(curtain->AddPosition(-1, 5, 2));
  Check(curtain->AddPosition(-1, 5, 6));
  link.AddObstruct(curtain, false);
  auto mesh = Drawn("OBSTRUCT_1", EntityKind::Polyface);
  ASSERT_EQ(mesh.size(), 1u);
  const PolyfaceData& open = *mesh[0]->As<PolyfaceData>();
  ASSERT_EQ(open.vertices.size(), 6u);
  EXPECT_EQ(open.vertices[4], (Vec3{5, 2, 4}));
  EXPECT_EQ(FacesOf(open), (Faces{{1, 2, 5, 4}, {2, 3, 6, 5}}));
  Check(curtain->Closed(true));
  link.AddObstruct(curtain, false);
  EXPECT_EQ(FacesOf(*Drawn("OBSTRUCT_1", EntityKind::Polyface)[0]->As<PolyfaceData>()),
            (Faces{{1, 2, 5, 4}, {2, 3, 6, 5}, {3, 1, 4, 6}}));

  // A turned box: 8 vertices and the 6 faces.
  auto box = Added(project->Obstructs());
  Check(box->Type(hv::hvBoxObstruct));
  Check((*box->StartPoint())->SetPosition(10, 0, 1));
  Check(box->SizeX(2));
  Check(box->SizeY(3));
  Check(box->SizeZ(4));
  Check(box->SetRevolving(30, 10, 5));
  Check(box->Color(kRed));
  link.AddObstruct(box, false);
  const auto boxes = Drawn("OBSTRUCT_2", EntityKind::Polyface);
  ASSERT_EQ(boxes.size(), 1u);
  const PolyfaceData& b = *boxes[0]->As<PolyfaceData>();
  EXPECT_EQ(b.vertices.size(), 8u);
  EXPECT_EQ(b.vertices[0], (Vec3{10, 0, 1}));
  EXPECT_EQ(FacesOf(b), (Faces{{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 5, 6, 2},
                               {2, 6, 7, 3}, {3, 7, 8, 4}, {4, 8, 5, 1}}));
  for (const auto& f : b.faces) EXPECT_EQ(f.color, 1);
  // Undefined: the drawing goes.
  Check(box->Type(hv::hvUndefinedObstruct));
  link.AddObstruct(box, false);
  EXPECT_EQ(Insert("OBSTRUCT_2"), nullptr);

  // A kind the engine cannot describe: the engine's failure ends the member,
  // the old drawing is gone and what else was drawn stays.
  doc().ModelSpace().AddPoint({}).Label("OTHER");
  Check(curtain->Type(static_cast<hv::hvObstructType>(5)));
  try {
    link.AddObstruct(curtain, false);
    ADD_FAILURE() << "no failure";
  } catch (const mdlGlobal::StatusError& e) {
    EXPECT_FALSE(e.status().ok());
  }
  EXPECT_EQ(Insert("OBSTRUCT_1"), nullptr);
  EXPECT_EQ(Labels(), std::vector<std::string>{"OTHER"});
}

TEST_F(Outlines, ShapeOutlinesFillAndHeight) {
  auto line = Added(project->Shapes());
  Check(line->Type(hv::hvLinearShape));
  Check((*line->StartPoint())->SetPosition(1, 1, 0));
  Check((*line->EndPoint())->SetPosition(4, 5, 0));
  Check(line->Filled(true));
  Check(line->Color(kRed));
  link.AddShape(line, false);
  hv::cad::EntityView drawn = Drawn("SHAPE_1", EntityKind::Polyline).at(0);
  EXPECT_EQ(drawn->As<PolylineData>()->vertices, (std::vector<Vec3>{{1, 1, 0}, {4, 5, 0}}));
  EXPECT_FALSE(drawn->Filled());
  EXPECT_EQ(Insert("SHAPE_1")->DrawOrder(), 1);

  // A filled rectangle at z 5: block based at z 0, inserted at 5; the fill colour.
  auto rectangle = Added(project->Shapes());
  Check(rectangle->Type(hv::hvRectangularShape));
  Check((*rectangle->StartPoint())->SetPosition(2, 3, 5));
  Check(rectangle->SizeX(4));
  Check(rectangle->SizeY(1));
  Check(rectangle->Filled(true));
  Check(rectangle->Color(kBlue));
  link.AddShape(rectangle, false);
  EXPECT_EQ(BlockNamed("SHAPE_2")->BasePoint(), (Vec3{2, 3, 0}));
  EXPECT_EQ(Insert("SHAPE_2")->As<InsertData>()->position, (Vec3{2, 3, 5}));
  drawn = Drawn("SHAPE_2", EntityKind::Polyline).at(0);
  EXPECT_EQ(drawn->As<PolylineData>()->vertices,
            (std::vector<Vec3>{{2, 3, 0}, {6, 3, 0}, {6, 4, 0}, {2, 4, 0}, {2, 3, 0}}));
  EXPECT_TRUE(drawn->Filled());
  EXPECT_EQ(drawn->FillColor(), 5);
  EXPECT_EQ(drawn->FillBkColor(), -1);

  auto circle = Added(project->Shapes());
  Check(circle->Type(hv::hvCircularShape));
  Check((*circle->StartPoint())->SetPosition(7, 8, 2));
  Check(circle->Radius(1.5f));
  Check(circle->Filled(true));
  Check(circle->Color(kGreen));
  link.AddShape(circle, false);
  drawn = Drawn("SHAPE_3", EntityKind::Circle).at(0);
  EXPECT_EQ(drawn->As<CircleData>()->center, (Vec3{7, 8, 0}));
  EXPECT_EQ(drawn->FillColor(), 3);

  // Polylines: closed gets vertex 0 again unless it is there already; the
  // fill background colour when filled; none at all without vertices.
  auto polyline = Added(project->Shapes());
  Check(polyline->Type(hv::hvPolylineShape));
  link.AddShape(polyline, false);
  EXPECT_EQ(Insert("SHAPE_4"), nullptr);
  for (auto [x, y] : {std::pair{0.f, 0.f}, {3.f, 0.f}, {3.f, 2.f}}) Check(polyline->AddPosition(-1, x, y));
  Check(polyline->Closed(true));
  Check(polyline->Filled(true));
  Check(polyline->Color(kRed));
  link.AddShape(polyline, false);
  drawn = Drawn("SHAPE_4", EntityKind::Polyline).at(0);
  EXPECT_EQ(drawn->As<PolylineData>()->vertices.size(), 4u);
  EXPECT_EQ(drawn->As<PolylineData>()->vertices.back(), (Vec3{0, 0, 0}));
  EXPECT_EQ(drawn->FillBkColor(), 1);
  EXPECT_EQ(drawn->FillColor(), -1);
  Check(polyline->AddPosition(-1, 0, 0));
  link.AddShape(polyline, false);
  EXPECT_EQ(Drawn("SHAPE_4", EntityKind::Polyline).at(0)->As<PolylineData>()->vertices.size(), 4u);
}

}  // namespace
}  // namespace cadtest
