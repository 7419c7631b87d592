// Drawing helpers with the conventions the diagrams are laid out in: integer
// device pixels, rectangles given by their edges with the right and bottom
// edges outside, texts placed in boxes.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRegion>
#include <QString>

#include <functional>

#include "controls/photometric/diagramcontrol.h"
#include "controls/photometric/scales.h"

namespace hv::photometric::gdi {

struct Rect {
  int l = 0, t = 0, r = 0, b = 0;
  int Width() const { return r - l; }
  int Height() const { return b - t; }
  QRect Q() const { return QRect(l, t, r - l, b - t); }
  static Rect From(const QRect& q) { return {q.x(), q.y(), q.x() + q.width(), q.y() + q.height()}; }
};

// The 1-pixel solid pen of the given colour.
QPen ThinPen(const QColor& c);
// A curve's pen: style as hvCurveStyle, width 0 meaning one pixel.
QPen CurvePen(std::uint32_t color, std::int32_t width, std::int32_t style);

void Line(QPainter& p, int x1, int y1, int x2, int y2);
// Outline of (l, t)-(r, b) with the right and bottom edges excluded.
void Rectangle(QPainter& p, const Rect& r);
void Ellipse(QPainter& p, const Rect& r);
// The half of the ellipse in r below its horizontal diameter.
void LowerHalfEllipse(QPainter& p, const Rect& r);
// An arc of the ellipse in r from angle a0 counterclockwise by span (degrees).
void Arc(QPainter& p, const Rect& r, double a0, double span);
// A dotted grid line with the background shown between the dots.
void DottedLine(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c, const QColor& bg);

// Draws a text in a box; `opaque` fills the text's own cell with bg first.
void Text(QPainter& p, const Rect& box, int flags, const QString& text, bool opaque = false,
          const QColor& bg = Qt::white);

// Text sizes in device pixels, as a layout needs them: the width of a text on
// one line and the height of a line, with the font the drawing selected.
struct TextMeasure {
  std::function<int(const QString&)> width;
  int height = 0;

  QSize Size(const QString& text) const { return QSize(width(text), height); }
  // A multi-line text (see TextBlock): its count of lines times the height.
  int BlockHeight(const QString& text) const;
};
// The measure of the painter's current font.
TextMeasure Measure(QPainter& p);

// Multi-line text that breaks only at its own line breaks (CR LF, LF or CR):
// the height of its block, n lines of the font's height, and its drawing
// line by line from the top of `band`, aligned as `hAlign` says.
int TextBlockHeight(QPainter& p, const QString& text);
void TextBlock(QPainter& p, const Rect& band, Qt::Alignment hAlign, const QString& text);

// The font the drawing selects for a font object: its size in points turned
// into device pixels (truncated) at the device's vertical resolution.
QFont DeviceFont(const QFont& f, int dpiY);
QSize TextSize(QPainter& p, const QString& text);

// The platform's sunken 3D edge, two pixels wide.
void SunkenEdge(QPainter& p, const Rect& r);

// What the common frame leaves to a diagram's own drawing.
struct Frame {
  Rect rc;        // the working rectangle
  QColor bg;      // background colour
  bool user = false;
};
enum class FrameKind { PolarOrK, Iso };
// Background, border, picture, title, body font and comment; the body font
// stays selected. The caller saves and restores the painter around it.
Frame DrawFrame(QPainter& p, const DiagramControl& c, const QRect& rect, bool screen,
                bool background, FrameKind kind);

// Restores the painter however the drawing ends.
struct PainterScope {
  explicit PainterScope(QPainter& p) : p_(p) { p_.save(); }
  ~PainterScope() { p_.restore(); }
  PainterScope(const PainterScope&) = delete;
  PainterScope& operator=(const PainterScope&) = delete;
  QPainter& p_;
};

// Clips the painter for its lifetime. Restoring the saved state rather than
// switching clipping off: the raster engine can lose a complex clip region
// that is set again after clipping was switched off.
struct ClipScope {
  ClipScope(QPainter& p, const QRegion& r) : p_(p) {
    p_.save();
    p_.setClipRegion(r);
  }
  ~ClipScope() { p_.restore(); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;
  QPainter& p_;
};

}  // namespace hv::photometric::gdi
