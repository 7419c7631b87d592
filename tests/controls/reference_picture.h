// Drawings compared with pictures a person looked at and accepted, kept in
// tests/data/pictures. Text makes the pixels depend on the Qt version and on
// the font that stands in for a control's font; the references were made
// offscreen with Qt 6.4.2, the diagrams' "Sans Serif" drawn in DejaVu Sans
// (Debian's fonts-dejavu-core) and the viewer's "Arial" in Liberation Sans
// (fonts-liberation2). Where a font resolves otherwise, its pictures are not
// compared.
//
// A drawing that differs leaves two pictures in the picture folder for a
// person to look at: the drawing itself (<name>.png, which is also the one
// to copy over the reference when the change is deliberate) and its
// difference (<name>-difference.png): the reference faded to grey, with every
// pixel beyond the tolerance in red.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPoint>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "support/picture_folder.h"

namespace hvtest {

inline bool RendersLikeTheReferences(const QString& family) {
  const QString resolved = QFontInfo(QFont(family)).family();
  return QLatin1String(qVersion()) == QLatin1String("6.4.2") &&
         resolved == (family == QLatin1String("Arial") ? QLatin1String("Liberation Sans")
                                                       : QLatin1String("DejaVu Sans"));
}

// How far a drawing may stray from its reference: a pixel whose red, green
// and blue each differ by `channel` or less counts as equal (a shade of
// antialiasing), and up to `pixels` pixels may differ by more.
struct PictureTolerance {
  int channel = 0;
  int pixels = 0;
};

// Two pictures of the same size compared pixel for pixel.
struct PictureComparison {
  int differing = 0;        // pixels beyond the channel tolerance
  QPoint first{-1, -1};     // the first of them, row by row
  int largest = 0;          // the largest difference of a channel anywhere
  QImage difference;        // the reference faded to grey, the differing pixels red
};

inline PictureComparison ComparePictures(const QImage& drawn, const QImage& accepted, int channel) {
  PictureComparison result;
  const QImage a = drawn.convertToFormat(QImage::Format_RGB32);
  const QImage b = accepted.convertToFormat(QImage::Format_RGB32);
  result.difference = QImage(b.size(), QImage::Format_RGB32);
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
      result.largest = std::max(result.largest, d);
      if (d > channel) {
        if (result.differing++ == 0) result.first = QPoint(x, y);
        result.difference.setPixel(x, y, qRgb(255, 0, 0));
      } else {
        // Faded towards white, so that the red stands out over any drawing.
        const int grey = 160 + qGray(q) * 95 / 255;
        result.difference.setPixel(x, y, qRgb(grey, grey, grey));
      }
    }
  return result;
}

// Expects `image`, drawn in `family`, to equal tests/data/pictures/<name>.png
// within `tolerance`. To accept a deliberate change of a drawing, copy the
// new picture (saved under the same name in the build's pictures folder)
// over the reference.
inline void ExpectReferencePicture(const QImage& image, const QString& name,
                                   const QString& family = QStringLiteral("Sans Serif"),
                                   PictureTolerance tolerance = {}) {
  if (!RendersLikeTheReferences(family)) return;
  const QString path = QStringLiteral(HV_TEST_DATA "/pictures/") + name + QStringLiteral(".png");
  const QImage reference(path);
  ASSERT_FALSE(reference.isNull()) << "no reference picture " << path.toStdString();
  const auto keep = [&](const QImage& picture, const QString& file) {
    const std::string where = PictureFile((file + QStringLiteral(".png")).toStdString());
    EXPECT_TRUE(picture.save(QString::fromStdString(where))) << "cannot save " << where;
    return where;
  };
  if (image.size() != reference.size()) {
    ADD_FAILURE() << name.toStdString() << " is " << image.width() << " x " << image.height()
                  << " pixels, its reference " << reference.width() << " x " << reference.height()
                  << "; the drawing is " << keep(image, name);
    return;
  }
  const PictureComparison compared = ComparePictures(image, reference, tolerance.channel);
  if (compared.differing <= tolerance.pixels) return;
  keep(image, name);
  ADD_FAILURE() << name.toStdString() << ": " << compared.differing << " pixels differ from "
                << path.toStdString() << " by more than " << tolerance.channel << " (at most "
                << tolerance.pixels << " may), the first at (" << compared.first.x() << ", "
                << compared.first.y() << "), the largest by " << compared.largest << "; see "
                << keep(compared.difference, name + QStringLiteral("-difference"));
}

}  // namespace hvtest
