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

// ---- drawing ----------------------------------------------------------------------

Status DrawKDiagram(QPainter& p, const KDiagram& d, const QRect& rect, bool screen,
                    bool background) {
  gdi::PainterScope scope(p);
  const gdi::Frame frame = gdi::DrawFrame(p, d, rect, screen, background, gdi::FrameKind::PolarOrK);
  const QColor bg = frame.bg;
  const bool user = frame.user;
  int L = frame.rc.l, T = frame.rc.t, R = frame.rc.r, B = frame.rc.b;

  const QSize t100 = gdi::TextSize(p, QStringLiteral("100 %"));
  const int cw = t100.width() + 2, ch = t100.height() + 2;
  const int GL = L + 3, GR = R - 3, GB = B - 3;
  const bool scale = d.ScaleVisible();
  if (scale) {
    L += cw + 3;
    T += ch / 2 + 3;
    R -= cw / 2 + 3;
    B -= ch + 3;
  }

  const auto curves = d.Curves();
  int N = 0;
  const double rh = LegendRowHeight(ch);
  int LH = 0;
  if (d.LegendVisible()) {
    N = user ? curves->Count() : 0;
    LH = LegendHeight(N, ch);
  }

  int M = 100;
  if (user) {
    HV_ASSIGN(float v, curves->UtilisationFactorMax());
    M = KScaleMax(v);
  }

  const int W = R - L, D = B - T - LH, YB = T + D;
  const bool twoSided = d.Type() == hvTwoSide;
  p.setPen(gdi::ThinPen(Qt::black));
  // The scale labels go on after both grids: the labels of the two axes meet
  // at the origin, and one label's background must not wipe out the other.
  struct Label {
    Rect box;
    int flags;
    QString text;
  };
  std::vector<Label> labels;
  const int n = twoSided ? 8 : 5;
  for (int k = 0; k <= n; ++k) {
    const int x = L + (k * W) / n;
    gdi::Line(p, x, T, x, YB);
    if (scale)
      labels.push_back({{x - cw / 2, YB + 1, x + cw / 2, YB + 2 * (ch / 2) + 1},
                        Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                        QStringLiteral("%1 H").arg(std::abs(twoSided ? k - 3 : k))});
  }
  const int step = KFactorStep(M, ch, D);
  for (int k = 0; k * step <= M; ++k) {
    const int y = T + static_cast<int>(1LL * k * step * D / M);
    gdi::Line(p, L, y, R, y);
    if (scale)
      labels.push_back({{L - 2 * (cw / 2) - 3, y - ch / 2, L - 3, y + ch / 2},
                        Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                        QStringLiteral("%1 %").arg(M - k * step)});
  }
  for (const Label& l : labels)
    p.fillRect(p.fontMetrics().boundingRect(l.box.Q(), l.flags, l.text), bg);
  for (const Label& l : labels) gdi::Text(p, l.box, l.flags, l.text);

  p.setPen(gdi::ThinPen(Qt::black));
  p.setBackgroundMode(Qt::TransparentMode);
  auto column = [&](int c) { return LegendColumn(GL, GR, 5, c); };
  if (d.LegendVisible()) {
    const auto [top, bottom] = LegendRow(GB, rh, N);
    gdi::Line(p, GL, top, GR, top);
    const QString titles[5] = {d.TitleOfMatrix(), d.TitleOfInclination(),
                               d.TitleOfPartialEfficiency(), d.TitleOfFullEfficiency(),
                               d.TitleOfStyle()};
    for (int c = 0; c < 5; ++c) {
      const auto [cl, cr] = column(c);
      gdi::Text(p, {cl, top, cr, bottom}, Qt::AlignCenter | Qt::TextSingleLine, titles[c]);
      gdi::Line(p, cl, top, cl, bottom);
    }
    gdi::Line(p, GL, bottom, GR, bottom);
    gdi::Line(p, GR, top, GR, bottom);
  }

  if (!user) return Code::S_OK;

  for (std::int32_t i = 0; i < curves->Count(); ++i) {
    HV_ASSIGN(auto curve, curves->Item(i));
    const QPen pen = gdi::CurvePen(curve->Color(), curve->Width(), curve->Style());
    const QColor color = TranslateColor(curve->Color());
    for (int type : {int(hvK1), int(hvK2)}) {
      const Variant values = curve->Values(type);
      auto arr = FloatArrayOf(values);
      if (!arr.ok() || !CheckPointArray(**arr, 2).ok()) continue;
      const FloatArray& a = **arr;
      // The bottom line and the right edge belong to the plot: factors of 0
      // lie on the bottom line.
      gdi::ClipScope clipped(p, QRegion(Rect{L, T, R + 1, YB + 1}.Q()));
      auto at = [&](int j) {
        const double x = a.at(0, j), f = a.at(1, j);
        double sx;
        if (twoSided) {
          const int z = L + (3 * W) / 8;
          sx = type == hvK1 ? z + W * x / 8.0 : z - W * x / 8.0;
        } else {
          sx = L + W * x / 5.0;
        }
        return QPoint(Trunc(sx), Trunc(T + D * (1.0 - f / M)));
      };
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
    if (d.LegendVisible()) {
      const auto [top, bottom] = LegendRow(GB, rh, N - 1 - i);
      p.setPen(gdi::ThinPen(color));
      const int right = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
      const QString cells[4] = {
          curve->Matrix(), FormatFixed(curve->Inclination(), 3, 0) + QStringLiteral("\u00B0 "),
          FormatFixed(curve->PartialEfficiency(), 4, 1) + QStringLiteral("% "),
          FormatFixed(curve->FullEfficiency(), 4, 1) + QStringLiteral("% ")};
      for (int c = 0; c < 4; ++c) {
        const auto [cl, cr] = column(c);
        gdi::Text(p, {cl, top, cr, bottom}, c == 0 ? int(Qt::AlignCenter | Qt::TextSingleLine) : right,
                  cells[c]);
      }
      const auto [sl, sr] = column(4);
      const int mid = (top + bottom) / 2;
      p.setPen(pen);
      gdi::Line(p, sl + 2, mid, sr - 2, mid);
      p.setPen(gdi::ThinPen(Qt::black));
      for (int c = 0; c < 5; ++c) gdi::Line(p, column(c).first, top, column(c).first, bottom);
      gdi::Line(p, sr, top, sr, bottom);
      gdi::Line(p, GL, bottom, GR, bottom);
      gdi::Line(p, GR, top, GR, bottom);
    }
    p.setPen(gdi::ThinPen(Qt::black));
  }
  return Code::S_OK;
}

}  // namespace hv::photometric
