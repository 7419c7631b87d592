// Drawings compared with pictures a person looked at and accepted, kept in
// tests/data/pictures. Text makes the pixels depend on the Qt version and on
// the font that stands in for a control's font; the references were made
// offscreen with Qt 6.4.2, the diagrams' "Sans Serif" drawn in DejaVu Sans
// (Debian's fonts-dejavu-core) and the viewer's "Arial" in Liberation Sans
// (fonts-liberation2). Where a font resolves otherwise, its pictures are not
// compared.
#pragma once

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace hvtest {

inline bool RendersLikeTheReferences(const QString& family) {
  const QString resolved = QFontInfo(QFont(family)).family();
  return QLatin1String(qVersion()) == QLatin1String("6.4.2") &&
         resolved == (family == QLatin1String("Arial") ? QLatin1String("Liberation Sans")
                                                       : QLatin1String("DejaVu Sans"));
}

// Expects `image`, drawn in `family`, to equal tests/data/pictures/<name>.png
// pixel for pixel. To accept a deliberate change of a drawing, copy the new
// picture (saved under the same name in the build's pictures folder) over
// the reference.
inline void ExpectReferencePicture(const QImage& image, const QString& name,
                                   const QString& family = QStringLiteral("Sans Serif")) {
  if (!RendersLikeTheReferences(family)) return;
  const QString path = QStringLiteral(HV_TEST_DATA "/pictures/") + name + QStringLiteral(".png");
  const QImage reference(path);
  ASSERT_FALSE(reference.isNull()) << "no reference picture " << path.toStdString();
  const QImage drawn = image.convertToFormat(QImage::Format_RGB32);
  const QImage accepted = reference.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(drawn.size(), accepted.size()) << name.toStdString();
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (drawn.pixel(x, y) != accepted.pixel(x, y) && differing++ == 0) firstX = x, firstY = y;
  EXPECT_EQ(differing, 0) << name.toStdString() << ": pixels differ from " << path.toStdString()
                          << ", the first at (" << firstX << ", " << firstY << ")";
}

}  // namespace hvtest
