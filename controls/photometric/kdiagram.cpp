#include "controls/photometric/kdiagram.h"

#include <QPainter>

#include <cstdlib>

#include "controls/photometric/gdi.h"
#include "controls/photometric/scales.h"

namespace hv::photometric {

using gdi::Rect;

std::shared_ptr<KDiagram> KDiagram::Create() {
  auto d = std::make_shared<KDiagram>();
  d->curves_->Parent_(d);
  return d;
}

KDiagram::KDiagram()
    : DiagramControl({k_dispid::Appearance, k_dispid::Border, k_dispid::TitleOfGraph,
                      k_dispid::Comment, k_dispid::FontOfTitle}),
      curves_(KCurves::Create()) {}

void KDiagram::InitNewDefaults() {
  Type(hvTwoSide);
  Border(true);
  Appearance(hv3DDiagram);
  LegendVisible(true);
  TitleOfMatrix(QStringLiteral("Matrix"));
  TitleOfInclination(QStringLiteral("Inc"));
  TitleOfPartialEfficiency(QStringLiteral("Efficiency (0 - 90\u00B0)"));
  TitleOfFullEfficiency(QStringLiteral("Efficiency (0 - max\u00B0)"));
  TitleOfStyle(QStringLiteral("Style"));
}

std::vector<int> KDiagram::GraphProperties() const {
  return {k_dispid::Type, k_dispid::LegendVisible, k_dispid::ScaleVisible};
}

std::vector<int> KDiagram::TitleProperties() const {
  namespace kd = k_dispid;
  return {kd::Comment, kd::TitleOfGraph, kd::TitleOfMatrix, kd::TitleOfInclination,
          kd::TitleOfPartialEfficiency, kd::TitleOfFullEfficiency, kd::TitleOfStyle};
}

std::vector<PropertyPageKind> KDiagram::PropertyPages() const {
  return {PropertyPageKind::Color, PropertyPageKind::Font, PropertyPageKind::Own,
          PropertyPageKind::Picture};
}

const std::vector<PersistedProperty>& KDiagram::PersistedProperties() const {
  namespace pd = k_dispid;
  static const std::vector<PersistedProperty> list = {
      {"BackColor", dispid::BackColor, VarType::UI4},
      {"Font", dispid::Font, VarType::Object},
      {"Enabled", dispid::Enabled, VarType::Bool},
      {"Type", pd::Type, VarType::I4},
      {"Appearance", pd::Appearance, VarType::I4},
      {"Border", pd::Border, VarType::Bool},
      {"Comment", pd::Comment, VarType::Text},
      {"FontOfTitle", pd::FontOfTitle, VarType::Object},
      {"LegendVisible", pd::LegendVisible, VarType::Bool},
      {"ScaleVisible", pd::ScaleVisible, VarType::Bool},
      {"TitleOfGraph", pd::TitleOfGraph, VarType::Text},
      {"TitleOfMatrix", pd::TitleOfMatrix, VarType::Text},
      {"TitleOfInclination", pd::TitleOfInclination, VarType::Text},
      {"TitleOfPartialEfficiency", pd::TitleOfPartialEfficiency, VarType::Text},
      {"TitleOfFullEfficiency", pd::TitleOfFullEfficiency, VarType::Text},
      {"TitleOfStyle", pd::TitleOfStyle, VarType::Text},
  };
  return list;
}

Result<Variant> KDiagram::GetProperty(int id) const {
  namespace pd = k_dispid;
  switch (id) {
    case pd::Type: return Variant(std::int32_t(type_));
    case pd::LegendVisible: return Variant(legendVisible_);
    case pd::ScaleVisible: return Variant(scaleVisible_);
    case pd::TitleOfMatrix:
    case pd::TitleOfInclination:
    case pd::TitleOfPartialEfficiency:
    case pd::TitleOfFullEfficiency:
    case pd::TitleOfStyle: return Variant(titles_[id - pd::TitleOfMatrix]);
    case pd::UserMode: return Variant(this->UserMode());
    default: return DiagramControl::GetProperty(id);
  }
}

Status KDiagram::PutProperty(int id, const Variant& v) {
  namespace pd = k_dispid;
  switch (id) {
    case pd::Type: {
      HV_ASSIGN(std::int32_t n, v.ToInt32());
      this->Type(static_cast<hvKDiagramType>(n));
      return Code::S_OK;
    }
    case pd::LegendVisible:
    case pd::ScaleVisible: {
      HV_ASSIGN(bool b, v.ToBool());
      if (id == pd::LegendVisible) this->LegendVisible(b);
      else this->ScaleVisible(b);
      return Code::S_OK;
    }
    case pd::TitleOfMatrix:
    case pd::TitleOfInclination:
    case pd::TitleOfPartialEfficiency:
    case pd::TitleOfFullEfficiency:
    case pd::TitleOfStyle: {
      HV_ASSIGN(QString t, v.ToText());
      Put(titles_[id - pd::TitleOfMatrix], t, id);
      return Code::S_OK;
    }
    case pd::Curves:
    case pd::UserMode: return Code::E_ACCESSDENIED;
    default: return DiagramControl::PutProperty(id, v);
  }
}

Status KDiagram::DrawDiagram(QPainter& painter, const QRect& rect, bool screen,
                             bool background) const {
  return DrawKDiagram(painter, *this, rect, screen, background);
}

// ---- layout ---------------------------------------------------------------------------

Result<KGeometry> LayoutKDiagram(const KDiagram& d, const Rect& working,
                                 const gdi::TextMeasure& measure) {
  KGeometry g;
  const bool user = d.UserMode();
  const QSize t100 = measure.Size(QStringLiteral("100 %"));
  g.cw = t100.width() + 2;
  g.ch = t100.height() + 2;
  const int cw = g.cw, ch = g.ch;
  int L = working.l, T = working.t, R = working.r, B = working.b;
  const bool scale = d.ScaleVisible();
  if (scale) {
    L += cw + 3;
    T += ch / 2 + 3;
    R -= cw / 2 + 3;
    B -= ch + 3;
  }
  g.legend = gdi::LayOutLegendTable(working, ch, d.LegendVisible(), user ? d.Curves()->Count() : 0);
  if (user) {
    HV_ASSIGN(float v, d.Curves()->UtilisationFactorMax());
    g.scaleMax = KScaleMax(v);
  }
  const int M = g.scaleMax;
  const int W = R - L, D = B - T - g.legend.height, YB = T + D;
  g.plot = {L, T, R, YB};
  g.twoSided = d.Type() == hvTwoSide;

  const int n = g.twoSided ? 8 : 5;
  for (int k = 0; k <= n; ++k) {
    const int x = L + (k * W) / n;
    g.grid.emplace_back(x, T, x, YB);
    if (scale)
      g.labels.push_back({{x - cw / 2, YB + 1, x + cw / 2, YB + 2 * (ch / 2) + 1},
                          Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                          QStringLiteral("%1 H").arg(std::abs(g.twoSided ? k - 3 : k))});
  }
  const int step = KFactorStep(M, ch, D);
  for (int k = 0; k * step <= M; ++k) {
    const int y = T + static_cast<int>(1LL * k * step * D / M);
    g.grid.emplace_back(L, y, R, y);
    // The label of the bottom line stands on it, not across it: centred on
    // it, it would run into the first label of the distances below.
    const bool bottom = k * step == M;
    const int vertical = bottom ? Qt::AlignBottom : Qt::AlignVCenter;
    if (scale)
      g.labels.push_back({{L - 2 * (cw / 2) - 3, bottom ? y - 2 * (ch / 2) : y - ch / 2, L - 3, bottom ? y : y + ch / 2},
                          Qt::AlignRight | vertical | Qt::TextSingleLine | Qt::TextDontClip,
                          QStringLiteral("%1 %").arg(M - k * step)});
  }
  return g;
}

QPoint KPoint(const KGeometry& g, std::int32_t type, double distance, double factor) {
  const int W = g.plot.Width(), D = g.plot.Height();
  double x;
  if (g.twoSided) {
    const int z = g.plot.l + (3 * W) / 8;
    x = type == hvK1 ? z + W * distance / 8.0 : z - W * distance / 8.0;
  } else {
    x = g.plot.l + W * distance / 5.0;
  }
  return QPoint(Trunc(x), Trunc(g.plot.t + D * (1.0 - factor / g.scaleMax)));
}

// ---- painting -------------------------------------------------------------------------

namespace {

// The grid lines, then the labels: the labels of the two axes meet at the
// origin, and one label's background must not wipe out the other.
void PaintKScale(QPainter& p, const KGeometry& g, const QColor& bg) {
  p.setPen(gdi::ThinPen(Qt::black));
  for (const QLine& line : g.grid) p.drawLine(line);
  for (const KScaleLabel& l : g.labels)
    p.fillRect(p.fontMetrics().boundingRect(l.box.Q(), l.flags, l.text), bg);
  for (const KScaleLabel& l : g.labels) gdi::Text(p, l.box, l.flags, l.text);
}

std::pair<int, int> KColumn(const KGeometry& g, int c) { return g.legend.Column(5, c); }

// A legend row's frame: the left edges of its columns, the right edge of the
// last, its bottom line and the legend's right edge.
void PaintKRowFrame(QPainter& p, const KGeometry& g, int top, int bottom) {
  for (int c = 0; c < 5; ++c) gdi::Line(p, KColumn(g, c).first, top, KColumn(g, c).first, bottom);
  gdi::Line(p, KColumn(g, 4).second, top, KColumn(g, 4).second, bottom);
  gdi::CloseLegendRow(p, g.legend, top, bottom);
}

// One list of a curve, clipped to the plot (its bottom line and right edge
// included: factors of 0 lie on the bottom line), with its name at the
// middle point of an odd count.
void PaintKList(QPainter& p, const KGeometry& g, const FloatArray& a, std::int32_t type,
                const QPen& pen, const QColor& color) {
  gdi::ClipScope clipped(p, QRegion(Rect{g.plot.l, g.plot.t, g.plot.r + 1, g.plot.b + 1}.Q()));
  auto at = [&](int j) { return KPoint(g, type, a.at(0, j), a.at(1, j)); };
  p.setPen(pen);
  QPoint prev = at(0);
  for (int j = 1; j < a.extents[1]; ++j) {
    const QPoint next = at(j);
    p.drawLine(prev, next);
    prev = next;
  }
  const int count = a.extents[1];
  if (count % 2 == 1) {
    p.setPen(gdi::ThinPen(color));
    const QPoint mid = at((count - 1) / 2);
    gdi::Text(p, {mid.x(), mid.y(), mid.x() + 1, mid.y() + 1},
              Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
              type == hvK1 ? QStringLiteral("K1") : QStringLiteral("K2"));
  }
}

void PaintKLegendRow(QPainter& p, const KDiagram& d, const KGeometry& g, const KCurve& curve, int row,
                     const QPen& pen, const QColor& color, const QStringList& names) {
  const auto [top, bottom] = g.legend.Row(row);
  p.setPen(gdi::ThinPen(color));
  const int right = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
  const QString cells[4] = {
      curve.Matrix(), FormatFixed(curve.Inclination(), 3, 0) + QStringLiteral("\u00B0 "),
      d.Fixed(curve.PartialEfficiency(), 1, 4) + QStringLiteral("% "),
      d.Fixed(curve.FullEfficiency(), 1, 4) + QStringLiteral("% ")};
  for (int c = 0; c < 4; ++c) {
    const auto [cl, cr] = KColumn(g, c);
    if (c == 0) gdi::NameText(p, {cl, top, cr, bottom}, Qt::AlignCenter | Qt::TextSingleLine, cells[c], names);
    else gdi::CellText(p, {cl, top, cr, bottom}, right, cells[c]);
  }
  const auto [sl, sr] = KColumn(g, 4);
  const int mid = (top + bottom) / 2;
  p.setPen(pen);
  gdi::Line(p, sl + 2, mid, sr - 2, mid);
  p.setPen(gdi::ThinPen(Qt::black));
  PaintKRowFrame(p, g, top, bottom);
}

Status PaintKCurves(QPainter& p, const KDiagram& d, const KGeometry& g) {
  const auto curves = d.Curves();
  QStringList names;  // the luminaires of the legend, told apart however short their column
  for (std::int32_t i = 0; i < curves->Count(); ++i) {
    HV_ASSIGN(auto curve, curves->Item(i));
    names << curve->Matrix();
  }
  for (std::int32_t i = 0; i < curves->Count(); ++i) {
    HV_ASSIGN(auto curve, curves->Item(i));
    const QPen pen = gdi::CurvePen(curve->Color(), curve->Width(), curve->Style());
    const QColor color = TranslateColor(curve->Color());
    for (std::int32_t type : {std::int32_t(hvK1), std::int32_t(hvK2)}) {
      const Variant values = curve->Values(type);
      auto arr = FloatArrayOf(values);
      if (arr.ok() && CheckPointArray(**arr, 2).ok()) PaintKList(p, g, **arr, type, pen, color);
    }
    if (d.LegendVisible()) PaintKLegendRow(p, d, g, *curve, g.legend.rows - 1 - i, pen, color, names);
    p.setPen(gdi::ThinPen(Qt::black));
  }
  return Code::S_OK;
}

}  // namespace

Status DrawKDiagram(QPainter& p, const KDiagram& d, const QRect& rect, bool screen,
                    bool background) {
  gdi::PainterScope scope(p);
  const gdi::Frame frame = gdi::DrawFrame(p, d, rect, screen, background, gdi::FrameKind::PolarOrK);
  HV_ASSIGN(const KGeometry g, LayoutKDiagram(d, frame.rc, gdi::Measure(p)));
  PaintKScale(p, g, frame.bg);
  p.setPen(gdi::ThinPen(Qt::black));
  p.setBackgroundMode(Qt::TransparentMode);
  if (d.LegendVisible())
    gdi::PaintLegendHeader(p, g.legend, 5,
                           {d.TitleOfMatrix(), d.TitleOfInclination(), d.TitleOfPartialEfficiency(),
                            d.TitleOfFullEfficiency(), d.TitleOfStyle()});
  if (!frame.user) return Code::S_OK;
  return PaintKCurves(p, d, g);
}

}  // namespace hv::photometric
