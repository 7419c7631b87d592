// Pictures of CAD drawings for a person to look at: the whole drawing as the
// view shows it, and several pictures side by side in one PNG.
#pragma once

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

#include "platform/cad/interaction.h"
#include "platform/cad/view_painter.h"
#include "tests/support/picture_check.h"

namespace hvtest {

// Zooms the view to the drawing's extents and renders its window at the
// viewport's size.
inline QImage RenderExtents(hv::cad::Interaction& interaction, const hv::cad::Document& doc) {
  interaction.Zoom("E", {}, {});
  const hv::cad::View& view = interaction.GetView();
  const hv::cad::Vec2 c = view.Centre();
  const double w = view.Width() / 2, h = view.Height() / 2;
  return hv::cad::RenderWindow(doc, view, view.ViewportWidth(), view.ViewportHeight(),
                               {c.x - w, c.y - h}, {c.x + w, c.y + h});
}

// The pictures in a row on grey, 10 pixels apart, saved as <name>.png in the
// picture folder.
inline void SaveSideBySide(const std::vector<QImage>& images, const QString& name) {
  int width = 0, height = 0;
  for (const QImage& image : images) {
    ASSERT_FALSE(image.isNull()) << name.toStdString();
    width += image.width() + (width ? 10 : 0);
    height = std::max(height, image.height());
  }
  QImage row(width, height, QImage::Format_RGB32);
  row.fill(Qt::gray);
  QPainter painter(&row);
  int x = 0;
  for (const QImage& image : images) {
    painter.drawImage(x, 0, image);
    x += image.width() + 10;
  }
  painter.end();
  hvtest::SavePicture(row, name + QStringLiteral(".png"));
}

}  // namespace hvtest
