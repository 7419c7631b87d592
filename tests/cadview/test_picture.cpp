// A picture for a person: the fixture project as the link draws it, seen from
// above, painted straight from the drawing (shown layers only) into a PNG.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>

#include "cadview/cad_link_fixture.h"

namespace cadtest {
namespace {

// Paints the entities of one block, moved by `offset`, through `toImage`.
template <class ToImage>
void PaintBlock(QPainter& painter, const Block& block, Vec3 offset, ToImage toImage) {
  for (std::size_t i = 0; i < block.Entities().Count(); ++i) {
    const Entity& e = block.Entities().Item(i);
    const hv::cad::RgbColor rgb = hv::cad::Palette::Rgb(e.Color());
    painter.setPen(QPen(QColor(rgb.r, rgb.g, rgb.b), 0));
    painter.setBrush(Qt::NoBrush);
    auto at = [&](Vec3 p) { return toImage(p + offset); };
    if (const auto* l = e.As<hv::cad::LineData>()) {
      painter.drawLine(at(l->start), at(l->end));
    } else if (const auto* p = e.As<hv::cad::PolylineData>()) {
      QPolygonF outline;
      for (Vec3 v : p->vertices) outline << at(v);
      if (e.Filled()) painter.setBrush(QColor(rgb.r, rgb.g, rgb.b, 90));
      painter.drawPolygon(outline);
    } else if (const auto* c = e.As<hv::cad::CircleData>()) {
      const QPointF centre = at(c->center);
      const double r = QLineF(centre, at(c->center + Vec3{c->radius, 0, 0})).length();
      if (e.Filled()) painter.setBrush(QColor(rgb.r, rgb.g, rgb.b, 90));
      painter.drawEllipse(centre, r, r);
    } else if (const auto* pt = e.As<hv::cad::PointData>()) {
      painter.drawEllipse(at(pt->position), 1.5, 1.5);
    } else if (const auto* mesh = e.As<hv::cad::PolyfaceData>()) {
      for (const auto& face : mesh->faces) {
        QPolygonF edges;
        for (int v : face.vertex)
          if (v > 0) edges << at(mesh->vertices[static_cast<std::size_t>(v - 1)]);
        painter.drawPolygon(edges);
      }
    }
  }
}

TEST_F(CadLinkTest, PictureOfTheFixtureProjectFromAbove) {
  link.UpdateProject(FixtureProject(), 0, true, -1);
  link.SelectConfiguration("CFG_2");
  const hv::cad::Box3 box = doc().DrawingExtents(true);
  ASSERT_FALSE(box.IsEmpty());

  QImage image(900, 500, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const double scale = std::min(860 / (box.max.x - box.min.x), 460 / (box.max.y - box.min.y));
  auto toImage = [&](Vec3 p) {
    return QPointF(20 + (p.x - box.min.x) * scale, 480 - (p.y - box.min.y) * scale);
  };
  // Shapes (order flag 1) under everything else.
  for (int order : {1, 0}) {
    const auto& model = doc().ModelSpaceEntities();
    for (std::size_t i = 0; i < model.Count(); ++i) {
      const Entity& e = model.Item(i);
      const auto* insert = e.As<InsertData>();
      if (!insert || e.DrawOrder() != order || !doc().IsShown(e)) continue;
      const Block* block = doc().BlockOf(*insert);
      ASSERT_NE(block, nullptr);
      PaintBlock(painter, *block, insert->position - block->BasePoint(), toImage);
    }
  }
  painter.end();
  QDir().mkpath(QStringLiteral(HV_PICTURE_DIR));
  EXPECT_TRUE(image.save(QStringLiteral(HV_PICTURE_DIR "/cad_link_fixture_top.png")));
}

}  // namespace
}  // namespace cadtest
