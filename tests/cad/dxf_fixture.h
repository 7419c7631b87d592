// The drawing the DXF tests export, read back and picture.
#pragma once

#include <vector>

#include "platform/cad/document.h"

namespace cad_test {

// The kind of drawing the CAD link makes: layers, a group block of two
// quadrilateral faces with its aiming line and bracket, a grid of points, a
// filled shape drawn first, aligned texts with normals, a dimension, labelled inserts.
inline void BuildDxfFixture(hv::cad::Document& doc) {
  doc.AddLayer("PRJ");
  doc.AddLayer("CFG_1").Hidden(true);
  doc.AddLayer("GRID_1");

  hv::cad::BlockRef group = doc.AddBlock("GRP_1", {1, 2, 0});
  const std::vector<hv::cad::Vec3> box{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                           {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const int faces[] = {1, 2, 3, 4, 5, 5, 6, 7, 8, 5};
  group.Entities().AddPolyface(box, faces);
  group.Entities().AddLine({0.5, 0.5, 0}, {0.5, 0.5, -5});
  group.Entities().AddPolyline({{0, 0, 1}, {0, 0, 2}, {1, 0, 2}});

  hv::cad::BlockRef grid = doc.AddBlock("GRID_1", {0, 0, 0});
  for (int i = 0; i < 4; ++i) grid.Entities().AddPoint({i * 2.5, 1, 0}).Normal({0, 1, 0});

  hv::cad::EntityListRef model = doc.ModelSpace();
  hv::cad::EntityRef shape = model.AddPolyline({{0, 0, 0}, {8, 0, 0}, {8, 6, 0}, {0, 0, 0}});
  shape.Layer("PRJ");
  shape.FillMode(1);
  shape.FillColor(3);
  shape.DrawOrder(1);
  hv::cad::EntityRef degrees = model.AddText("5.0°", {10, 10, 0}, 0.5);
  degrees.Alignment(2);
  hv::cad::EntityRef side = model.AddText("A", {1, 2, 3}, 0.25);
  side.Normal({-1, 0, 0});
  side.Alignment(6);
  model.AddDimension({0, 0, 0}, {4, 3, 0}, {-0.6, 0.8, 0});
  hv::cad::EntityRef luminaire = model.AddInsert("GRP_1", {20, 30, 0}, {1, 1, 1}, 0.5);
  luminaire.Layer("CFG_1");
  luminaire.Label("GRP_1");
  hv::cad::EntityRef points = model.AddInsert("GRID_1", {0, 0, 0});
  points.Label("GRID_1");
  points.Description("grid");
  model.AddInsert("NOPE", {1, 1, 0});  // a missing block: not written
}

}  // namespace cad_test
