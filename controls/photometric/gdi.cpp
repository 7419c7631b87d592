#include "controls/photometric/gdi.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

#include <algorithm>

#include "platform/report/short_names.h"

namespace hv::photometric::gdi {

QPen ThinPen(const QColor& c) {
  QPen pen(c);
  pen.setWidth(0);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

QPen CurvePen(std::uint32_t color, std::int32_t width, std::int32_t style) {
  QPen pen(TranslateColor(color));
  pen.setWidth(std::max(0, width));
  switch (style) {
    case hvDash: pen.setStyle(Qt::DashLine); break;
    case hvDot: pen.setStyle(Qt::DotLine); break;
    case hvDashDot: pen.setStyle(Qt::DashDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
  }
  return pen;
}

void Line(QPainter& p, int x1, int y1, int x2, int y2) { p.drawLine(x1, y1, x2, y2); }

void Rectangle(QPainter& p, const Rect& r) {
  if (r.r - r.l < 1 || r.b - r.t < 1) return;
  p.drawRect(QRect(r.l, r.t, r.r - r.l - 1, r.b - r.t - 1));
}

void Ellipse(QPainter& p, const Rect& r) {
  if (r.r - r.l < 1 || r.b - r.t < 1) return;
  p.drawEllipse(QRect(r.l, r.t, r.r - r.l - 1, r.b - r.t - 1));
}

void LowerHalfEllipse(QPainter& p, const Rect& r) { Arc(p, r, 180.0, 180.0); }

void Arc(QPainter& p, const Rect& r, double a0, double span) {
  if (r.r - r.l < 1 || r.b - r.t < 1) return;
  p.drawArc(QRect(r.l, r.t, r.r - r.l - 1, r.b - r.t - 1), qRound(a0 * 16), qRound(span * 16));
}

void DottedLine(QPainter& p, int x1, int y1, int x2, int y2, const QColor& c, const QColor& bg) {
  const QPen old = p.pen();
  p.setPen(ThinPen(bg));
  p.drawLine(x1, y1, x2, y2);
  QPen dotted = ThinPen(c);
  dotted.setStyle(Qt::DotLine);
  p.setPen(dotted);
  p.drawLine(x1, y1, x2, y2);
  p.setPen(old);
}

void Text(QPainter& p, const Rect& box, int flags, const QString& text, bool opaque,
          const QColor& bg) {
  if (text.isEmpty()) return;
  const QRect q = box.Q();
  if (opaque) {
    const QRect cell = p.fontMetrics().boundingRect(q, flags, text);
    p.fillRect(cell, bg);
  }
  p.drawText(q, flags, text);
}

namespace {

// The painter's font made smaller until `text` fits `room` pixels, but no
// smaller than `points` (or `pixels` for a font sized in pixels).
QFont FontToFit(const QPainter& p, const QString& text, int room, double points, int pixels) {
  QFont f = p.font();
  for (int width = QFontMetrics(f, p.device()).horizontalAdvance(text); width > room;
       width = QFontMetrics(f, p.device()).horizontalAdvance(text)) {
    const double scale = std::max(0.5, std::min(0.95, double(room) / width));
    if (f.pixelSize() > 0) {
      if (f.pixelSize() <= pixels) break;
      f.setPixelSize(std::max(pixels, int(f.pixelSize() * scale)));
    } else {
      if (f.pointSizeF() <= points) break;
      f.setPointSizeF(std::max(points, f.pointSizeF() * scale));
    }
  }
  return f;
}

}  // namespace

void CellText(QPainter& p, const Rect& box, int flags, const QString& text) {
  const int room = box.Width() - 2;
  if (text.isEmpty() || room <= 0) return;
  const QFont original = p.font();
  p.setFont(FontToFit(p, text, room, 3.0, 4));
  p.drawText(box.Q(), flags, text);
  p.setFont(original);
}

void NameText(QPainter& p, const Rect& box, int flags, const QString& text, const QStringList& names) {
  const int room = box.Width() - 2;
  if (text.isEmpty() || room <= 0) return;
  const QFont original = p.font();
  const QFont f = FontToFit(p, text, room, 6.5, 9);
  p.setFont(f);
  const QFontMetrics metrics(f, p.device());
  QString shown = text;
  if (metrics.horizontalAdvance(text) > room) {
    // The font is as small as a name gets: each of the others that is
    // shortened at all is shortened at this size.
    QStringList all = names;
    if (!all.contains(text)) all << text;
    const QStringList printed = hv::report::DistinctShortNames(
        all, [&](const QString& s) { return metrics.horizontalAdvance(s) <= room; });
    shown = printed.at(all.indexOf(text));
  }
  p.drawText(box.Q(), flags, shown);
  p.setFont(original);
}

namespace {
QStringList Lines(const QString& t) {
  QString s = t;
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s.split(QLatin1Char('\n'));
}
}  // namespace

int TextMeasure::BlockHeight(const QString& text) const {
  if (text.isEmpty()) return 0;
  return static_cast<int>(Lines(text).size()) * height;
}

TextMeasure Measure(QPainter& p) {
  const QFontMetrics fm = p.fontMetrics();
  return {[fm](const QString& text) { return fm.horizontalAdvance(text); }, fm.height()};
}

int TextBlockHeight(QPainter& p, const QString& text) { return Measure(p).BlockHeight(text); }

void TextBlock(QPainter& p, const Rect& band, Qt::Alignment hAlign, const QString& text) {
  const int lh = p.fontMetrics().height();
  int y = band.t;
  for (const QString& line : Lines(text)) {
    Text(p, {band.l, y, band.r, y + lh}, int(hAlign | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
         line);
    y += lh;
  }
}

QFont DeviceFont(const QFont& f, int dpiY) {
  QFont d(f);
  const double pt = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / 96.0;
  d.setPixelSize(std::max(1, Trunc(dpiY * pt / 72.0)));
  return d;
}

QSize TextSize(QPainter& p, const QString& text) { return Measure(p).Size(text); }

LegendTable LayOutLegendTable(const Rect& working, int ch, bool visible, int rows) {
  LegendTable t;
  t.box = {working.l + 3, working.t + 3, working.r - 3, working.b - 3};
  t.rowHeight = LegendRowHeight(ch);
  if (visible) {
    t.rows = rows;
    t.height = LegendHeight(rows, ch);
  }
  return t;
}

void PaintLegendHeader(QPainter& p, const LegendTable& t, int columns, const std::vector<QString>& titles) {
  const auto [top, bottom] = t.Row(t.rows);
  Line(p, t.box.l, top, t.box.r, top);
  for (int c = 0; c < columns; ++c) {
    const auto [cl, cr] = t.Column(columns, c);
    CellText(p, {cl, top, cr, bottom}, Qt::AlignCenter | Qt::TextSingleLine,
             titles[static_cast<std::size_t>(c) % titles.size()]);
    Line(p, cl, top, cl, bottom);
  }
  CloseLegendRow(p, t, top, bottom);
}

void CloseLegendRow(QPainter& p, const LegendTable& t, int top, int bottom) {
  Line(p, t.box.l, bottom, t.box.r, bottom);
  Line(p, t.box.r, top, t.box.r, bottom);
}

void SunkenEdge(QPainter& p, const Rect& r) {
  auto edge = [&](int inset, const QColor& topLeft, const QColor& bottomRight) {
    const int l = r.l + inset, t = r.t + inset, rr = r.r - 1 - inset, b = r.b - 1 - inset;
    if (rr < l || b < t) return;
    p.fillRect(QRect(l, t, rr - l + 1, 1), topLeft);
    p.fillRect(QRect(l, t, 1, b - t + 1), topLeft);
    p.fillRect(QRect(l, b, rr - l + 1, 1), bottomRight);
    p.fillRect(QRect(rr, t, 1, b - t + 1), bottomRight);
  };
  edge(0, QColor(0x80, 0x80, 0x80), QColor(0xFF, 0xFF, 0xFF));
  edge(1, QColor(0x40, 0x40, 0x40), QColor(0xD4, 0xD0, 0xC8));
}

namespace {
int ScreenDpi(bool horizontal) {
  if (auto* s = QGuiApplication::primaryScreen())
    return qRound(horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY());
  return 96;
}

}  // namespace

Frame DrawFrame(QPainter& p, const DiagramControl& c, const QRect& rect, bool screen,
                bool background, FrameKind kind) {
  Frame f;
  f.user = c.UserMode();
  f.bg = background ? TranslateColor(c.BackColor()) : QColor(Qt::white);
  Rect r = Rect::From(rect);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBackgroundMode(Qt::TransparentMode);

  if (c.Border()) {
    if (c.Appearance() == hv3DDiagram && screen) {
      SunkenEdge(p, r);
      r = {r.l + 2, r.t + 2, r.r - 2, r.b - 2};
    } else {
      p.setPen(ThinPen(Qt::black));
      p.setBrush(Qt::NoBrush);
      Rectangle(p, r);
      r = {r.l + 1, r.t + 1, r.r - 1, r.b - 1};
    }
  }
  if (r.r > r.l && r.b > r.t) p.fillRect(r.Q(), f.bg);
  p.setBackground(f.bg);
  p.setPen(ThinPen(Qt::black));
  p.setBrush(Qt::NoBrush);

  const int dpiY = p.device()->logicalDpiY();
  int pictureHeight = 0;
  if (auto pic = c.Picture(); pic && !pic->Bitmap().isNull()) {
    const QSize px = pic->PixelSize(ScreenDpi(true), ScreenDpi(false));
    if (px.width() > 0) {
      const int w = dpiY / 2;
      pictureHeight = (dpiY * px.height() / px.width()) / 2;
      p.drawImage(QRect(r.l, r.t, w, pictureHeight), pic->Bitmap());
    }
  }

  int header = kind == FrameKind::Iso ? pictureHeight : 0;
  if (!c.TitleOfGraph().isEmpty()) {
    const QFont previous = p.font();
    if (auto tf = c.FontOfTitle()) p.setFont(DeviceFont(*tf, dpiY));
    Text(p, r, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
         c.TitleOfGraph());
    const int h0 = TextSize(p, QStringLiteral("0")).height();
    header = std::max(h0 + 2, pictureHeight);
    p.setFont(previous);
  }
  r.t += header;

  if (auto bf = c.Font()) p.setFont(DeviceFont(*bf, dpiY));

  if (!c.Comment().isEmpty()) {
    const int hc = TextBlockHeight(p, c.Comment());
    TextBlock(p, {r.l + 3, r.b - hc - 3, r.r - 3, r.b}, Qt::AlignLeft, c.Comment());
    r.b = r.b - hc - (kind == FrameKind::Iso ? 3 : 9);
  }
  f.rc = r;
  return f;
}

}  // namespace hv::photometric::gdi
