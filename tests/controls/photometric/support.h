// Helpers of the diagram tests: rendering into images, probing pixels and
// saving pictures for a person to look at.
#pragma once

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "controls/photometric/diagramcontrol.h"
#include "controls/photometric/gdi.h"
#include "tests/controls/reference_picture.h"
#include "tests/support/picture_check.h"

namespace hvtest {

inline QImage Render(const hv::photometric::DiagramControl& c, int w, int h,
                     hv::Status* status = nullptr, bool screen = true, bool background = true) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::magenta);  // anything left unpainted shows
  QPainter p(&img);
  hv::Status s = c.DrawDiagram(p, QRect(0, 0, w, h), screen, background);
  p.end();
  if (status) *status = s;
  return img;
}


// Draws a picture for a person to look at, saves it and compares it with its
// accepted picture; the drawing must succeed.
inline void ShowPicture(const hv::photometric::DiagramControl& c, int w, int h, const QString& name) {
  hv::Status s;
  const QImage img = Render(c, w, h, &s);
  EXPECT_TRUE(s.ok()) << name.toStdString();
  SavePicture(img, name);
  ExpectReferencePicture(img, name);
}

// The body font as the drawing selects it on a 96-dpi image.
inline QFont BodyFont(const hv::photometric::DiagramControl& c, const QImage& onto) {
  QFont f(*c.Font());
  f.setPixelSize(static_cast<int>(onto.logicalDpiY() * f.pointSizeF() / 72.0));
  return f;
}

// The text measure a drawing on an image takes with the control's body font.
inline hv::photometric::gdi::TextMeasure BodyMeasure(const hv::photometric::DiagramControl& c) {
  QImage probe(4, 4, QImage::Format_RGB32);
  QPainter p(&probe);
  p.setFont(hv::photometric::gdi::DeviceFont(*c.Font(), probe.logicalDpiY()));
  return hv::photometric::gdi::Measure(p);
}

// Six pixels a character and lines twelve high: layouts worked out by hand.
inline hv::photometric::gdi::TextMeasure FixedMeasure() {
  return {[](const QString& text) { return 6 * static_cast<int>(text.size()); }, 12};
}

// The working rectangle a w x h drawing leaves inside its sunken border when
// it has no title, picture or comment.
inline hv::photometric::gdi::Rect Working(int w, int h) { return {2, 2, w - 2, h - 2}; }

inline bool IsBlack(QRgb c) { return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40; }
inline bool IsWhite(QRgb c) { return qRed(c) > 245 && qGreen(c) > 245 && qBlue(c) > 245; }
inline bool IsGrey(QRgb c) {
  return !IsWhite(c) && qAbs(qRed(c) - qGreen(c)) < 8 && qAbs(qGreen(c) - qBlue(c)) < 8;
}

// True when some pixel within `radius` of (x, y) satisfies `pred`.
inline bool Near(const QImage& img, int x, int y, int radius, const std::function<bool(QRgb)>& pred) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      int px = x + dx, py = y + dy;
      if (px >= 0 && py >= 0 && px < img.width() && py < img.height() && pred(img.pixel(px, py)))
        return true;
    }
  return false;
}

// True when the text, drawn as the diagrams draw it (box, flags, font,
// colour), sits in `img`: the cores of its glyphs (pixels far from white in
// a reference drawing) are found there, within a small tolerance for what
// lies under them. A different text or a shifted one does not match.
inline bool InkMatches(const QImage& img, const QRect& box, int flags, const QString& text,
                       const QFont& font, QColor fg = Qt::black) {
  QImage ref(img.size(), QImage::Format_RGB32);
  ref.fill(Qt::white);
  QPainter p(&ref);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setFont(font);
  p.setPen(fg);
  p.drawText(box, flags, text);
  p.end();
  int cores = 0;
  for (int y = 0; y < ref.height(); ++y)
    for (int x = 0; x < ref.width(); ++x) {
      const QRgb r = ref.pixel(x, y);
      if (255 - std::min({qRed(r), qGreen(r), qBlue(r)}) <= 128) continue;
      ++cores;
      const QRgb i = img.pixel(x, y);
      if (qAbs(qRed(i) - qRed(r)) > 48 || qAbs(qGreen(i) - qGreen(r)) > 48 ||
          qAbs(qBlue(i) - qBlue(r)) > 48)
        return false;
    }
  return cores > 0;
}

constexpr int kLabel = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip;

// A box given by its edges, the right and bottom ones outside.
inline QRect Box(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

}  // namespace hvtest
