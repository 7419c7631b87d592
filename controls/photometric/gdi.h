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
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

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
// Draws a one-line text that must be read whole, a legend's figures: where it
// is wider than its box the font shrinks until it fits, so that the box never
// cuts digits off and shows another number.
void CellText(QPainter& p, const Rect& box, int flags, const QString& text);
// Draws a one-line name, a legend's luminaire: where it is wider than its box
// the font shrinks no further than stays legible (6.5 pt, or 9 px for a font
// sized in pixels), and the rest of the name gives way to an ellipsis. Given
// the names of the legend's other rows, a shortened name stays told apart
// from each of them.
void NameText(QPainter& p, const Rect& box, int flags, const QString& text, const QStringList& names = {});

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

// The legend table under the polar and K diagrams: the working rectangle less
// 3 pixels a side, rows ch x 1.1 high stacked up from its bottom, the header
// on top of the curve rows.
struct LegendTable {
  Rect box;                // its left, right and bottom edges bound the rows
  double rowHeight = 0.0;
  int rows = 0;            // curve rows under the header
  int height = 0;          // what the table takes from the plot; 0 when hidden
  std::vector<int> shares;  // each column's share of the width; empty: equal columns
  // Top and bottom of row k (0 the lowest, `rows` the header).
  std::pair<int, int> Row(int k) const { return LegendRow(box.b, rowHeight, k); }
  // Left and right of column c of `columns`.
  std::pair<int, int> Column(int columns, int c) const {
    return static_cast<int>(shares.size()) == columns ? LegendColumn(box.l, box.r, shares, c)
                                                      : LegendColumn(box.l, box.r, columns, c);
  }
};
LegendTable LayOutLegendTable(const Rect& working, int ch, bool visible, int rows);
// The header: its top line, the titles (repeated as often as they fit) centred
// in `columns` columns with a line at each column's left edge, then the row's
// closing lines.
void PaintLegendHeader(QPainter& p, const LegendTable& t, int columns, const std::vector<QString>& titles);
// The bottom line and the right edge that close a row.
void CloseLegendRow(QPainter& p, const LegendTable& t, int top, int bottom);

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
