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

// ---- drawing ----------------------------------------------------------------------

Status DrawPolarDiagram(QPainter& p, const PolarDiagram& d, const QRect& rect, bool screen,
                        bool background) {
  gdi::PainterScope scope(p);
  const gdi::Frame frame = gdi::DrawFrame(p, d, rect, screen, background, gdi::FrameKind::PolarOrK);
  const QColor bg = frame.bg;
  const bool user = frame.user;
  int L = frame.rc.l, T = frame.rc.t, R = frame.rc.r, B = frame.rc.b;

  const QSize t180 = gdi::TextSize(p, QStringLiteral("180"));
  const int cw = t180.width() + 2, ch = t180.height() + 2;
  const int GL = L + 3, GR = R - 3, GB = B - 3;
  const bool scale = d.ScaleVisible();
  if (scale) {
    L += cw + 3;
    T += ch + 3;
    R -= cw + 3;
    B -= ch + 3;
  }

  int N = 0;
  const double rh = LegendRowHeight(ch);
  int LH = 0;
  if (d.LegendVisible()) {
    N = user ? d.Curves()->Max_() : 0;
    LH = LegendHeight(N, ch);
  }

  int M = 100;
  if (user) {
    double v = 0.0;
    if (const Variant im = d.IntensityMax(); !im.IsEmpty()) {
      HV_ASSIGN(v, im.ToDouble());
    } else {
      HV_ASSIGN(float f, d.IntensityMaxByDefault());
      v = f;
    }
    M = PolarScaleMax(v);
  }

  const int s = d.SubScale() ? 5 : 1;
  const QColor mainColor = scale ? QColor(0x80, 0x80, 0x80) : QColor(0xCA, 0xCA, 0xCA);
  const QColor subColor(0xCA, 0xCA, 0xCA);
  auto grid = [&](bool main, int x1, int y1, int x2, int y2) {
    gdi::DottedLine(p, x1, y1, x2, y2, main ? mainColor : subColor, bg);
  };
  // Dotted curves: the background between the dots, then the dots.
  auto dotted = [&](bool main, auto&& draw) {
    p.setPen(gdi::ThinPen(bg));
    draw();
    QPen pen = gdi::ThinPen(main ? mainColor : subColor);
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    draw();
    p.setPen(gdi::ThinPen(Qt::black));
  };
  auto label = [&](const Rect& box, long long value) {
    if (!scale) return;
    gdi::Text(p, box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
              QString::number(value), true, bg);
  };
  auto centredBox = [&](int x, int y) { return Rect{x - cw / 2, y - ch / 2, x + cw / 2, y + ch / 2}; };

  const int W = R - L;
  const int D = B - T - LH;
  const bool cartesian = d.Type() != hvPolarDiagram;
  const bool half = d.Limit() != hvFullLimit;
  Rect plot;       // the box the curves are mapped into
  QRegion clip;    // where the curves may draw
  p.setPen(gdi::ThinPen(Qt::black));

  if (cartesian) {
    const int YB = B - LH;
    plot = {L, T, R, YB};
    // The axis row and the right edge belong to the plot: a curve at
    // intensity 0 lies on the axis and must show there.
    clip = QRegion(Rect{L, T, R + 1, YB + 1}.Q());
    gdi::Line(p, L, YB, L + W, YB);
    gdi::Line(p, L + W / 2, T, L + W / 2, YB);
    const int p0 = half ? 9 : 0, p1 = half ? 28 : 37;
    const double dx = double(W) / (p1 - p0 - 1);
    for (int pos = p0; pos < p1; ++pos) {
      for (int j = 0; j < s; ++j) {
        if (pos == p1 - 1 && j > 0) continue;
        const int x = L + Trunc((double(j) / s + pos - p0) * dx);
        const bool main = j == 0 && (half || pos % 2 == 0);
        if (!(pos == 18 && j == 0)) grid(main, x, T, x, YB);
        if (main) label({x - cw / 2, YB + 1, x + cw / 2, YB + 2 * (ch / 2) + 1}, CartesianLabel(pos));
      }
    }
    const int n = 5 * s;
    for (int i = 0; i < n; ++i) {
      const int y = Trunc(T + double(i) * (YB - T) / n);
      grid(i % s == 0, L, y, R, y);
      if (i % s == 0) label(centredBox(L + W / 2, y), 1LL * M * (n - i) / n);
    }
  } else if (!half) {
    const int dd = std::min(W, D);
    const int CL = L + (W - dd) / 2, CT = T + (D - dd) / 2;
    plot = {CL, CT, CL + dd, CT + dd};
    clip = QRegion(plot.Q(), QRegion::Ellipse);
    gdi::Ellipse(p, plot);
    const int cx = CL + dd / 2, cy = CT + dd / 2;
    const double reach = CL + dd - cx, labelReach = CL + dd + cw / 2 + 1 - cx;
    for (int pos = 0; pos < 36; ++pos) {
      for (int j = 0; j < s; ++j) {
        const double a = (pos + double(j) / s) * 10.0 * kDeg;
        grid(j == 0, cx, cy, Trunc(cx + reach * std::cos(a)), Trunc(cy + reach * std::sin(a)));
        if (j == 0)
          label(centredBox(Trunc(cx + labelReach * std::cos(a)), Trunc(cy + labelReach * std::sin(a))),
                kPolarLabels[pos]);
      }
    }
    const int n = 5 * s;
    for (int i = 1; i < n; ++i) {
      const double ti = double(i) * dd / (2 * n);
      const Rect ring{Trunc(CL + ti), Trunc(CT + ti), Trunc(CL + dd - ti), Trunc(CT + dd - ti)};
      dotted(i % s == 0, [&] { gdi::Ellipse(p, ring); });
    }
    for (int i = s; i < n; i += s) {
      label(centredBox(CL + dd / 2, CT + (i * dd) / (2 * n)), 1LL * M * (n - i) / n);
      label(centredBox(CL + dd / 2, CT + dd - (i * dd) / (2 * n)), 1LL * M * (n - i) / n);
    }
  } else {
    const int dd = std::min(W, 2 * D), r = std::min(W / 2, D);
    const int HL = L + (W - dd) / 2, HR = HL + dd, Y0 = T + (D - r) / 2;
    plot = {HL, Y0, HR, Y0 + r};
    clip = QRegion(Rect{HL, Y0 - r, HR, Y0 + r}.Q(), QRegion::Ellipse).intersected(plot.Q());
    gdi::LowerHalfEllipse(p, {HL, Y0 - r, HR, Y0 + r});
    gdi::Line(p, HL, Y0, HR, Y0);
    const int cx = HL + dd / 2;
    const double reach = HR - cx, labelReach = HR + cw / 2 - cx;
    for (int pos = 0; pos <= 18; ++pos) {
      for (int j = 0; j < s; ++j) {
        const double a = (pos + double(j) / s) * 10.0 * kDeg;
        if (pos != 18 && !(pos == 0 && j == 0))
          grid(j == 0, cx, Y0, Trunc(cx + reach * std::cos(a)), Trunc(Y0 + reach * std::sin(a)));
        if (j == 0)
          label(centredBox(Trunc(cx + labelReach * std::cos(a)), Trunc(Y0 + labelReach * std::sin(a))),
                kPolarLabels[pos]);
      }
    }
    const int n = 5 * s;
    for (int i = 1; i < n; ++i) {
      const double ai = double(i) * dd / (2 * n), bi = double(i) * 2 * r / (2 * n);
      const Rect arc{Trunc(HL + ai), Trunc(Y0 - r + bi), Trunc(HR - ai), Trunc(Y0 + r - bi)};
      dotted(i % s == 0, [&] { gdi::LowerHalfEllipse(p, arc); });
    }
    for (int i = s; i < n; i += s) label(centredBox(HL + dd / 2, Y0 + r - (i * 2 * r) / (2 * n)), 1LL * M * (n - i) / n);
  }

  p.setPen(gdi::ThinPen(Qt::black));
  p.setBackgroundMode(Qt::TransparentMode);

  // Legend header and the frame of a row.
  auto column = [&](int c) { return LegendColumn(GL, GR, 12, c); };
  if (d.LegendVisible()) {
    const auto [top, bottom] = LegendRow(GB, rh, N);
    gdi::Line(p, GL, top, GR, top);
    const QString titles[6] = {d.TitleOfMatrix(), d.TitleOfInclination(), d.TitleOfPlan(),
                               d.TitleOfIntensityMax(), d.TitleOfSite(), d.TitleOfStyle()};
    for (int c = 0; c < 12; ++c) {
      const auto [cl, cr] = column(c);
      gdi::Text(p, {cl, top, cr, bottom}, Qt::AlignCenter | Qt::TextSingleLine, titles[c % 6]);
      gdi::Line(p, cl, top, cl, bottom);
    }
    gdi::Line(p, GL, bottom, GR, bottom);
    gdi::Line(p, GR, top, GR, bottom);
  }

  if (!user) return Code::S_OK;

  const double span = half ? 90.0 : 180.0;
  const auto curves = d.Curves();
  int rowOfHalf[2] = {0, 0};
  for (std::int32_t i = 0; i < curves->Count(); ++i) {
    HV_ASSIGN(auto curve, curves->Item(i));
    const QPen pen = gdi::CurvePen(curve->Color(), curve->Width(), curve->Style());
    const Variant values = curve->Values();
    const bool right = curve->Position() == hvRightPosition;

    if (auto arr = FloatArrayOf(values); arr.ok() && CheckPointArray(**arr, 2).ok()) {
      const FloatArray& a = **arr;
      gdi::ClipScope clipped(p, clip);
      p.setPen(pen);
      const int PW = plot.Width(), PH = plot.Height();
      auto at = [&](int j) {
        const double g = a.at(0, j), q = a.at(1, j) / double(M), rad = g * kDeg;
        double x, y;
        if (cartesian) {
          const int hw = PW / 2;
          x = right ? plot.l + hw * (g / span + 1.0) : plot.l + hw * (span - g) / span;
          y = plot.t + PH * (1.0 - q);
        } else {
          x = right ? plot.l + PW * (std::sin(rad) * q + 1.0) / 2.0
                    : plot.l + PW * (1.0 - std::sin(rad) * q) / 2.0;
          y = half ? plot.t + PH * std::cos(rad) * q : plot.t + PH * (std::cos(rad) * q + 1.0) / 2.0;
        }
        return QPoint(Trunc(x), Trunc(y));
      };
      QPoint prev = at(0);
      for (int j = 1; j < a.extents[1]; ++j) {
        const QPoint next = at(j);
        p.drawLine(prev, next);
        prev = next;
      }
    }
    p.setPen(gdi::ThinPen(Qt::black));

    if (!d.LegendVisible()) continue;
    const QString matrix = curve->Matrix();
    const float inclination = curve->Inclination(), plan = curve->Plan();
    const float imax = curve->IntensityMax();
    HV_ASSIGN(float site, curve->SiteForIntensityMax());

    const int k = rowOfHalf[right ? 1 : 0]++;
    const auto [top, bottom] = LegendRow(GB, rh, N - 1 - k);
    const int base = right ? 6 : 0;
    p.setPen(gdi::ThinPen(TranslateColor(curve->Color())));
    const int textFlags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
    const QString cells[5] = {matrix, Degrees(inclination), Degrees(plan),
                              FormatFixed(imax, 3, 0) + QStringLiteral(" "), Degrees(site)};
    for (int c = 0; c < 5; ++c) {
      const auto [cl, cr] = column(base + c);
      gdi::Text(p, {cl, top, cr, bottom},
                c == 0 ? int(Qt::AlignCenter | Qt::TextSingleLine) : textFlags, cells[c]);
    }
    const auto [sl, sr] = column(base + 5);
    p.setPen(pen);
    const int mid = (top + bottom) / 2;
    gdi::Line(p, sl + 2, mid, sr - 2, mid);
    p.setPen(gdi::ThinPen(Qt::black));
    for (int c = 0; c < 6; ++c) {
      const int cl = column(base + c).first;
      gdi::Line(p, cl, top, cl, bottom);
    }
    if (!right) gdi::Line(p, sr, top, sr, bottom);
    gdi::Line(p, GL, bottom, GR, bottom);
    gdi::Line(p, GR, top, GR, bottom);
  }
  return Code::S_OK;
}

}  // namespace hv::photometric
