#include "controls/photometric/polardiagram.h"

#include <QPainter>
#include <QRegion>

#include <cmath>
#include <numbers>

#include "controls/photometric/gdi.h"
#include "controls/photometric/scales.h"

namespace hv::photometric {

using gdi::Rect;

namespace {
constexpr Code kMemberNotFound = static_cast<Code>(0x80020003u);
constexpr double kDeg = std::numbers::pi / 180.0;
// Angle labels of the polar form, one per 10 degrees clockwise from the right.
constexpr int kPolarLabels[36] = {90,  80,  70,  60,  50,  40,  30,  20,  10,  0,   10,  20,
                                  30,  40,  50,  60,  70,  80,  90,  100, 110, 120, 130, 140,
                                  150, 160, 170, 180, 170, 160, 150, 140, 130, 120, 110, 100};
// Angle labels of the cartesian form, left to right.
int CartesianLabel(int p) { return p <= 18 ? 180 - 10 * p : 10 * (p - 18); }

QString Degrees(double v) { return FormatFixed(v, 3, 0) + QStringLiteral("\u00B0 "); }
}  // namespace

std::shared_ptr<PolarDiagram> PolarDiagram::Create() {
  auto d = std::make_shared<PolarDiagram>();
  d->curves_->Parent_(d);
  return d;
}

PolarDiagram::PolarDiagram()
    : DiagramControl({polar_dispid::Appearance, polar_dispid::Border, polar_dispid::TitleOfGraph,
                      polar_dispid::Comment, polar_dispid::FontOfTitle}),
      curves_(PolarCurves::Create()) {}

void PolarDiagram::InitNewDefaults() {
  Type(hvPolarDiagram);
  Limit(hvFullLimit);
  Border(true);
  Appearance(hv3DDiagram);
  LegendVisible(true);
  SubScale(false);
  TitleOfMatrix(QStringLiteral("Matrix"));
  TitleOfInclination(QStringLiteral("Inc"));
  TitleOfPlan(QStringLiteral("Plan"));
  TitleOfIntensityMax(QStringLiteral("Max"));
  TitleOfSite(QStringLiteral("Site"));
  TitleOfStyle(QStringLiteral("Style"));
}

Status PolarDiagram::IntensityMax(const Variant& v) {
  switch (v.Type()) {
    case VarType::Empty: intensityMax_ = Variant(); return Code::S_OK;
    case VarType::I2:
    case VarType::I4:
    case VarType::R4:
    case VarType::R8: {
      HV_ASSIGN(std::int32_t n, v.ToInt32());
      if (n <= 1) return Code::E_INVALIDARG;
      intensityMax_ = Variant(n);
      return Code::S_OK;
    }
    default: return Code::E_INVALIDARG;
  }
}

Status PolarDiagram::RestoreIntensityMaxByDefault() {
  intensityMax_ = Variant();
  return Code::S_OK;
}

std::vector<int> PolarDiagram::GraphProperties() const {
  namespace pd = polar_dispid;
  return {pd::Type, pd::Curves, pd::Limit, pd::IntensityMax, pd::IntensityMaxByDefault,
          pd::LegendVisible, pd::ScaleVisible, pd::SubScale};
}

std::vector<int> PolarDiagram::TitleProperties() const {
  namespace pd = polar_dispid;
  return {pd::TitleOfMatrix, pd::TitleOfInclination, pd::TitleOfPlan, pd::TitleOfIntensityMax,
          pd::TitleOfSite, pd::TitleOfStyle, pd::TitleOfGraph, pd::Comment};
}

std::vector<PropertyPageKind> PolarDiagram::PropertyPages() const {
  return {PropertyPageKind::Own, PropertyPageKind::Color, PropertyPageKind::Font,
          PropertyPageKind::Picture};
}

const std::vector<PersistedProperty>& PolarDiagram::PersistedProperties() const {
  namespace pd = polar_dispid;
  static const std::vector<PersistedProperty> list = {
      {"Type", pd::Type, VarType::I4},
      {"Appearance", pd::Appearance, VarType::I4},
      {"Border", pd::Border, VarType::Bool},
      {"Limit", pd::Limit, VarType::I4},
      {"TitleOfGraph", pd::TitleOfGraph, VarType::Text},
      {"Comment", pd::Comment, VarType::Text},
      {"TitleOfMatrix", pd::TitleOfMatrix, VarType::Text},
      {"TitleOfInclination", pd::TitleOfInclination, VarType::Text},
      {"TitleOfPlan", pd::TitleOfPlan, VarType::Text},
      {"TitleOfIntensityMax", pd::TitleOfIntensityMax, VarType::Text},
      {"TitleOfSite", pd::TitleOfSite, VarType::Text},
      {"TitleOfStyle", pd::TitleOfStyle, VarType::Text},
      {"Enabled", dispid::Enabled, VarType::Bool},
      {"BackColor", dispid::BackColor, VarType::UI4},
      {"Font", dispid::Font, VarType::Object},
      {"FontOfTitle", pd::FontOfTitle, VarType::Object},
      {"Picture", dispid::Picture, VarType::Object},
      {"LegendVisible", pd::LegendVisible, VarType::Bool},
      {"ScaleVisible", pd::ScaleVisible, VarType::Bool},
      {"SubScale", pd::SubScale, VarType::Bool},
  };
  return list;
}

Result<Variant> PolarDiagram::GetProperty(int id) const {
  namespace pd = polar_dispid;
  switch (id) {
    case pd::Type: return Variant(std::int32_t(type_));
    case pd::Limit: return Variant(std::int32_t(limit_));
    case pd::IntensityMax: return intensityMax_;
    case pd::IntensityMaxByDefault: {
      HV_ASSIGN(float m, this->IntensityMaxByDefault());
      return Variant(m);
    }
    case pd::TitleOfMatrix:
    case pd::TitleOfInclination:
    case pd::TitleOfPlan:
    case pd::TitleOfIntensityMax:
    case pd::TitleOfSite:
    case pd::TitleOfStyle: return Variant(titles_[id - pd::TitleOfMatrix]);
    case pd::UserMode: return Variant(this->UserMode());
    case pd::LegendVisible: return Variant(legendVisible_);
    case pd::ScaleVisible: return Variant(scaleVisible_);
    case pd::SubScale: return Variant(subScale_);
    default: return DiagramControl::GetProperty(id);
  }
}

Status PolarDiagram::PutProperty(int id, const Variant& v) {
  namespace pd = polar_dispid;
  switch (id) {
    case pd::Type: {
      HV_ASSIGN(std::int32_t n, v.ToInt32());
      this->Type(static_cast<hvPolarDiagramType>(n));
      return Code::S_OK;
    }
    case pd::Limit: {
      HV_ASSIGN(std::int32_t n, v.ToInt32());
      this->Limit(static_cast<hvPolarDiagramLimit>(n));
      return Code::S_OK;
    }
    case pd::IntensityMax: return this->IntensityMax(v);
    case pd::TitleOfMatrix:
    case pd::TitleOfInclination:
    case pd::TitleOfPlan:
    case pd::TitleOfIntensityMax:
    case pd::TitleOfSite:
    case pd::TitleOfStyle: {
      HV_ASSIGN(QString t, v.ToText());
      Put(titles_[id - pd::TitleOfMatrix], t, id);
      return Code::S_OK;
    }
    case pd::LegendVisible:
    case pd::ScaleVisible:
    case pd::SubScale: {
      HV_ASSIGN(bool b, v.ToBool());
      if (id == pd::LegendVisible) this->LegendVisible(b);
      if (id == pd::ScaleVisible) this->ScaleVisible(b);
      if (id == pd::SubScale) this->SubScale(b);
      return Code::S_OK;
    }
    case pd::Curves:
    case pd::IntensityMaxByDefault:
    case pd::UserMode: return Code::E_ACCESSDENIED;
    default: return DiagramControl::PutProperty(id, v);
  }
}

Status PolarDiagram::DrawDiagram(QPainter& painter, const QRect& rect, bool screen,
                                 bool background) const {
  return DrawPolarDiagram(painter, *this, rect, screen, background);
}

// ---- layout ---------------------------------------------------------------------------

namespace {

using Mark = PolarScaleMark;

// Collects the scale's marks in the order they are drawn.
class ScaleMarks {
 public:
  ScaleMarks(PolarGeometry& g, bool labelled) : g_(g), labelled_(labelled) {}
  void Outline(Mark::Kind kind, const Rect& box) { g_.marks.push_back({kind, box, true, 0}); }
  void Grid(Mark::Kind kind, bool main, const Rect& box) { g_.marks.push_back({kind, box, main, 0}); }
  void Label(const Rect& box, long long value) {
    if (labelled_) g_.marks.push_back({Mark::Label, box, true, value});
  }
  // A label in the cell centred on (x, y).
  void LabelAt(int x, int y, long long value) {
    Label({x - g_.cw / 2, y - g_.ch / 2, x + g_.cw / 2, y + g_.ch / 2}, value);
  }

 private:
  PolarGeometry& g_;
  bool labelled_;
};

// Angle along the bottom, intensity up; the axis row and the right edge
// belong to the plot: a curve at intensity 0 lies on the axis and must show.
void LayOutCartesianScale(PolarGeometry& g, ScaleMarks& m, int L, int T, int R, int YB, int s) {
  const int W = R - L, M = g.scaleMax;
  g.plot = {L, T, R, YB};
  g.clip = QRegion(Rect{L, T, R + 1, YB + 1}.Q());
  m.Outline(Mark::OutlineLine, {L, YB, L + W, YB});
  m.Outline(Mark::OutlineLine, {L + W / 2, T, L + W / 2, YB});
  const int p0 = g.half ? 9 : 0, p1 = g.half ? 28 : 37;
  const double dx = double(W) / (p1 - p0 - 1);
  for (int pos = p0; pos < p1; ++pos) {
    for (int j = 0; j < s; ++j) {
      if (pos == p1 - 1 && j > 0) continue;
      const int x = L + Trunc((double(j) / s + pos - p0) * dx);
      const bool main = j == 0 && (g.half || pos % 2 == 0);
      if (!(pos == 18 && j == 0)) m.Grid(Mark::GridLine, main, {x, T, x, YB});
      if (main) m.Label({x - g.cw / 2, YB + 1, x + g.cw / 2, YB + 2 * (g.ch / 2) + 1}, CartesianLabel(pos));
    }
  }
  const int n = 5 * s;
  for (int i = 0; i < n; ++i) {
    const int y = Trunc(T + double(i) * (YB - T) / n);
    m.Grid(Mark::GridLine, i % s == 0, {L, y, R, y});
    if (i % s == 0) m.LabelAt(L + W / 2, y, 1LL * M * (n - i) / n);
  }
}

// The whole circle: 0 degrees at the bottom, 180 at the top.
void LayOutFullCircle(PolarGeometry& g, ScaleMarks& m, int L, int T, int W, int D, int s) {
  const int dd = std::min(W, D), M = g.scaleMax;
  const int CL = L + (W - dd) / 2, CT = T + (D - dd) / 2;
  g.plot = {CL, CT, CL + dd, CT + dd};
  g.clip = QRegion(g.plot.Q(), QRegion::Ellipse);
  m.Outline(Mark::OutlineCircle, g.plot);
  const int cx = CL + dd / 2, cy = CT + dd / 2;
  const double reach = CL + dd - cx, labelReach = CL + dd + g.cw / 2 + 1 - cx;
  for (int pos = 0; pos < 36; ++pos) {
    for (int j = 0; j < s; ++j) {
      const double a = (pos + double(j) / s) * 10.0 * kDeg;
      m.Grid(Mark::GridLine, j == 0, {cx, cy, Trunc(cx + reach * std::cos(a)), Trunc(cy + reach * std::sin(a))});
      if (j == 0)
        m.LabelAt(Trunc(cx + labelReach * std::cos(a)), Trunc(cy + labelReach * std::sin(a)), kPolarLabels[pos]);
    }
  }
  const int n = 5 * s;
  for (int i = 1; i < n; ++i) {
    const double ti = double(i) * dd / (2 * n);
    m.Grid(Mark::GridCircle, i % s == 0,
           {Trunc(CL + ti), Trunc(CT + ti), Trunc(CL + dd - ti), Trunc(CT + dd - ti)});
  }
  for (int i = s; i < n; i += s) {
    m.LabelAt(CL + dd / 2, CT + (i * dd) / (2 * n), 1LL * M * (n - i) / n);
    m.LabelAt(CL + dd / 2, CT + dd - (i * dd) / (2 * n), 1LL * M * (n - i) / n);
  }
}

// The lower half: 90 degrees at both ends of the diameter, 0 at the bottom.
void LayOutHalfCircle(PolarGeometry& g, ScaleMarks& m, int L, int T, int W, int D, int s) {
  const int dd = std::min(W, 2 * D), r = std::min(W / 2, D), M = g.scaleMax;
  const int HL = L + (W - dd) / 2, HR = HL + dd, Y0 = T + (D - r) / 2;
  g.plot = {HL, Y0, HR, Y0 + r};
  g.clip = QRegion(Rect{HL, Y0 - r, HR, Y0 + r}.Q(), QRegion::Ellipse).intersected(g.plot.Q());
  m.Outline(Mark::OutlineLowerHalf, {HL, Y0 - r, HR, Y0 + r});
  m.Outline(Mark::OutlineLine, {HL, Y0, HR, Y0});
  const int cx = HL + dd / 2;
  const double reach = HR - cx, labelReach = HR + g.cw / 2 - cx;
  for (int pos = 0; pos <= 18; ++pos) {
    for (int j = 0; j < s; ++j) {
      const double a = (pos + double(j) / s) * 10.0 * kDeg;
      if (pos != 18 && !(pos == 0 && j == 0))
        m.Grid(Mark::GridLine, j == 0, {cx, Y0, Trunc(cx + reach * std::cos(a)), Trunc(Y0 + reach * std::sin(a))});
      if (j == 0)
        m.LabelAt(Trunc(cx + labelReach * std::cos(a)), Trunc(Y0 + labelReach * std::sin(a)), kPolarLabels[pos]);
    }
  }
  const int n = 5 * s;
  for (int i = 1; i < n; ++i) {
    const double ai = double(i) * dd / (2 * n), bi = double(i) * 2 * r / (2 * n);
    m.Grid(Mark::GridLowerHalf, i % s == 0,
           {Trunc(HL + ai), Trunc(Y0 - r + bi), Trunc(HR - ai), Trunc(Y0 + r - bi)});
  }
  for (int i = s; i < n; i += s) m.LabelAt(HL + dd / 2, Y0 + r - (i * 2 * r) / (2 * n), 1LL * M * (n - i) / n);
}

}  // namespace

Result<PolarGeometry> LayoutPolarDiagram(const PolarDiagram& d, const Rect& working,
                                         const gdi::TextMeasure& measure) {
  PolarGeometry g;
  const bool user = d.UserMode();
  const QSize t180 = measure.Size(QStringLiteral("180"));
  g.cw = t180.width() + 2;
  g.ch = t180.height() + 2;
  int L = working.l, T = working.t, R = working.r, B = working.b;
  if (d.ScaleVisible()) {
    L += g.cw + 3;
    T += g.ch + 3;
    R -= g.cw + 3;
    B -= g.ch + 3;
  }
  g.legend = gdi::LayOutLegendTable(working, g.ch, d.LegendVisible(), user ? d.Curves()->Max_() : 0);
  // In each half the luminaire's name has the room of three figures where
  // the legend is wide enough for its figures to keep theirs: a catalogue's
  // name reads whole beside its angles and intensity. A narrow legend keeps
  // equal columns.
  {
    const int half = (g.legend.box.r - g.legend.box.l) / 2;
    const int figure = measure.Size(QStringLiteral("-000\u00B0 ")).width() + 4;
    const int other = std::max(half / 8, std::min(half / 6, figure));
    const int name = half - 5 * other;
    g.legend.shares = {name, other, other, other, other, other, name, other, other, other, other, other};
  }
  if (user) {
    double v = 0.0;
    if (const Variant im = d.IntensityMax(); !im.IsEmpty()) {
      HV_ASSIGN(v, im.ToDouble());
    } else {
      HV_ASSIGN(float f, d.IntensityMaxByDefault());
      v = f;
    }
    g.scaleMax = PolarScaleMax(v);
  }
  g.cartesian = d.Type() != hvPolarDiagram;
  g.half = d.Limit() != hvFullLimit;
  const int s = d.SubScale() ? 5 : 1;
  const int W = R - L, D = B - T - g.legend.height;
  ScaleMarks marks(g, d.ScaleVisible());
  if (g.cartesian) LayOutCartesianScale(g, marks, L, T, R, B - g.legend.height, s);
  else if (!g.half) LayOutFullCircle(g, marks, L, T, W, D, s);
  else LayOutHalfCircle(g, marks, L, T, W, D, s);
  return g;
}

QPoint PolarPoint(const PolarGeometry& g, bool right, double angle, double intensity) {
  const Rect& plot = g.plot;
  const int PW = plot.Width(), PH = plot.Height();
  const double span = g.half ? 90.0 : 180.0;
  const double q = intensity / double(g.scaleMax), rad = angle * kDeg;
  double x, y;
  if (g.cartesian) {
    const int hw = PW / 2;
    x = right ? plot.l + hw * (angle / span + 1.0) : plot.l + hw * (span - angle) / span;
    y = plot.t + PH * (1.0 - q);
  } else {
    x = right ? plot.l + PW * (std::sin(rad) * q + 1.0) / 2.0
              : plot.l + PW * (1.0 - std::sin(rad) * q) / 2.0;
    y = g.half ? plot.t + PH * std::cos(rad) * q : plot.t + PH * (std::cos(rad) * q + 1.0) / 2.0;
  }
  return QPoint(Trunc(x), Trunc(y));
}

// ---- painting -------------------------------------------------------------------------

namespace {

// Main grid marks are darker than sub-grid ones, unless the scale is hidden.
void PaintPolarScale(QPainter& p, const PolarGeometry& g, bool scaleVisible, const QColor& bg) {
  const QColor sub(0xCA, 0xCA, 0xCA), main = scaleVisible ? QColor(0x80, 0x80, 0x80) : sub;
  // Dotted curves: the background between the dots, then the dots.
  auto dotted = [&](const QColor& colour, auto&& draw) {
    p.setPen(gdi::ThinPen(bg));
    draw();
    QPen pen = gdi::ThinPen(colour);
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    draw();
    p.setPen(gdi::ThinPen(Qt::black));
  };
  p.setPen(gdi::ThinPen(Qt::black));
  for (const Mark& m : g.marks) {
    const Rect& b = m.box;
    const QColor& colour = m.main ? main : sub;
    switch (m.kind) {
      case Mark::OutlineLine: gdi::Line(p, b.l, b.t, b.r, b.b); break;
      case Mark::OutlineCircle: gdi::Ellipse(p, b); break;
      case Mark::OutlineLowerHalf: gdi::LowerHalfEllipse(p, b); break;
      case Mark::GridLine: gdi::DottedLine(p, b.l, b.t, b.r, b.b, colour, bg); break;
      case Mark::GridCircle: dotted(colour, [&] { gdi::Ellipse(p, b); }); break;
      case Mark::GridLowerHalf: dotted(colour, [&] { gdi::LowerHalfEllipse(p, b); }); break;
      case Mark::Label:
        gdi::Text(p, b, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                  QString::number(m.value), true, bg);
        break;
    }
  }
}

std::pair<int, int> PolarColumn(const PolarGeometry& g, int c) { return g.legend.Column(12, c); }

// The curve, segment by segment, clipped to the plot.
void PaintPolarCurve(QPainter& p, const PolarGeometry& g, const FloatArray& a, bool right,
                     const QPen& pen) {
  gdi::ClipScope clipped(p, g.clip);
  p.setPen(pen);
  auto at = [&](int j) { return PolarPoint(g, right, a.at(0, j), a.at(1, j)); };
  QPoint prev = at(0);
  for (int j = 1; j < a.extents[1]; ++j) {
    const QPoint next = at(j);
    p.drawLine(prev, next);
    prev = next;
  }
}

// A curve's legend row in its half (columns 0 to 5 or 6 to 11).
Status PaintPolarLegendRow(QPainter& p, const PolarGeometry& g, const PolarCurve& curve, int row,
                           bool right, const QPen& pen, const QStringList& names) {
  const QString matrix = curve.Matrix();
  const float inclination = curve.Inclination(), plan = curve.Plan();
  const float imax = curve.IntensityMax();
  HV_ASSIGN(float site, curve.SiteForIntensityMax());
  const auto [top, bottom] = g.legend.Row(row);
  const int base = right ? 6 : 0;
  p.setPen(gdi::ThinPen(TranslateColor(curve.Color())));
  const int textFlags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
  const QString cells[5] = {matrix, Degrees(inclination), Degrees(plan),
                            FormatFixed(imax, 3, 0) + QStringLiteral(" "), Degrees(site)};
  for (int c = 0; c < 5; ++c) {
    const auto [cl, cr] = PolarColumn(g, base + c);
    if (c == 0) gdi::NameText(p, {cl, top, cr, bottom}, Qt::AlignCenter | Qt::TextSingleLine, cells[c], names);
    else gdi::CellText(p, {cl, top, cr, bottom}, textFlags, cells[c]);
  }
  const auto [sl, sr] = PolarColumn(g, base + 5);
  p.setPen(pen);
  const int mid = (top + bottom) / 2;
  gdi::Line(p, sl + 2, mid, sr - 2, mid);
  p.setPen(gdi::ThinPen(Qt::black));
  for (int c = 0; c < 6; ++c) {
    const int cl = PolarColumn(g, base + c).first;
    gdi::Line(p, cl, top, cl, bottom);
  }
  if (!right) gdi::Line(p, sr, top, sr, bottom);
  gdi::CloseLegendRow(p, g.legend, top, bottom);
  return Code::S_OK;
}

Status PaintPolarCurves(QPainter& p, const PolarDiagram& d, const PolarGeometry& g) {
  const auto curves = d.Curves();
  QStringList names;  // the luminaires of the legend, told apart however short their column
  for (std::int32_t i = 0; i < curves->Count(); ++i) {
    HV_ASSIGN(auto curve, curves->Item(i));
    names << curve->Matrix();
  }
  int rowOfHalf[2] = {0, 0};
  for (std::int32_t i = 0; i < curves->Count(); ++i) {
    HV_ASSIGN(auto curve, curves->Item(i));
    const QPen pen = gdi::CurvePen(curve->Color(), curve->Width(), curve->Style());
    const Variant values = curve->Values();
    const bool right = curve->Position() == hvRightPosition;
    if (auto arr = FloatArrayOf(values); arr.ok() && CheckPointArray(**arr, 2).ok())
      PaintPolarCurve(p, g, **arr, right, pen);
    p.setPen(gdi::ThinPen(Qt::black));
    if (!d.LegendVisible()) continue;
    const int k = rowOfHalf[right ? 1 : 0]++;
    HV_TRY(PaintPolarLegendRow(p, g, *curve, g.legend.rows - 1 - k, right, pen, names));
  }
  return Code::S_OK;
}

}  // namespace

Status DrawPolarDiagram(QPainter& p, const PolarDiagram& d, const QRect& rect, bool screen,
                        bool background) {
  gdi::PainterScope scope(p);
  const gdi::Frame frame = gdi::DrawFrame(p, d, rect, screen, background, gdi::FrameKind::PolarOrK);
  HV_ASSIGN(const PolarGeometry g, LayoutPolarDiagram(d, frame.rc, gdi::Measure(p)));
  PaintPolarScale(p, g, d.ScaleVisible(), frame.bg);
  p.setPen(gdi::ThinPen(Qt::black));
  p.setBackgroundMode(Qt::TransparentMode);
  if (d.LegendVisible())
    gdi::PaintLegendHeader(p, g.legend, 12,
                           {d.TitleOfMatrix(), d.TitleOfInclination(), d.TitleOfPlan(),
                            d.TitleOfIntensityMax(), d.TitleOfSite(), d.TitleOfStyle()});
  if (!frame.user) return Code::S_OK;
  return PaintPolarCurves(p, d, g);
}

}  // namespace hv::photometric
