#include "controls/photometric/isodiagram.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/photometric/gdi.h"
#include "controls/photometric/scales.h"

namespace hv::photometric {

using gdi::Rect;
namespace id = iso_dispid;

std::shared_ptr<IsoDiagram> IsoDiagram::Create() {
  auto d = std::make_shared<IsoDiagram>();
  d->levels_->Parent_(d);
  d->ranges_->Parent_(d);
  d->regions_->Parent_(d);
  return d;
}

IsoDiagram::IsoDiagram()
    : DiagramControl({id::Appearance, id::Border, id::TitleOfGraph, id::Comment, id::FontOfTitle}),
      levels_(IsoLevels::Create()),
      ranges_(IsoRanges::Create()),
      regions_(IsoRegions::Create()) {}

Status IsoDiagram::Shading(const PictureRef& picture) {
  if (!RequestEdit(id::Shading)) return Code::S_FALSE;
  shading_ = picture ? picture->Clone() : nullptr;
  Changed(id::Shading);
  return Code::S_OK;
}

Status IsoDiagram::PutRefShading(const PictureRef& picture) {
  if (!RequestEdit(id::Shading)) return Code::S_FALSE;
  shading_ = picture;
  Changed(id::Shading);
  return Code::S_OK;
}

Result<PictureRef> IsoDiagram::GetPicture() const {
  const QSize size = ClientSize();
  QImage image(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_RGB32);
  image.fill(Qt::white);
  if (auto* screen = QGuiApplication::primaryScreen()) {
    image.setDotsPerMeterX(qRound(screen->logicalDotsPerInchX() / 0.0254));
    image.setDotsPerMeterY(qRound(screen->logicalDotsPerInchY() / 0.0254));
  }
  {
    QPainter painter(&image);
    DrawDiagram(painter, QRect(QPoint(0, 0), size), true, true).ignore();
  }
  auto picture = Picture::FromImage(image);
  if (!picture) return Code::E_OUTOFMEMORY;
  return picture;
}

Status IsoDiagram::DrawDiagram(QPainter& painter, const QRect& rect, bool screen,
                               bool background) const {
  return DrawIsoDiagram(painter, *this, rect, screen, background);
}

std::vector<int> IsoDiagram::GraphProperties() const {
  return {id::Isotropic, id::IsoScale, id::Mode, id::DecimalAxis, id::Unit,
          id::GridLine, id::LegendPosition, id::DecimalAngle, id::YAxis};
}

std::vector<int> IsoDiagram::TitleProperties() const { return {id::TitleOfGraph, id::Comment}; }

std::vector<int> IsoDiagram::AppearanceProperties() const {
  return {id::Appearance, id::Border, id::LabelBorder};
}

std::vector<PropertyPageKind> IsoDiagram::PropertyPages() const {
  return {PropertyPageKind::Own, PropertyPageKind::Font, PropertyPageKind::Color,
          PropertyPageKind::Picture};
}

const std::vector<PersistedProperty>& IsoDiagram::PersistedProperties() const {
  static const std::vector<PersistedProperty> list = {
      {"Appearance", id::Appearance, VarType::I4},
      {"Border", id::Border, VarType::Bool},
      {"Isotropic", id::Isotropic, VarType::Bool},
      {"Mode", id::Mode, VarType::I4},
      {"TitleOfGraph", id::TitleOfGraph, VarType::Text},
      {"Comment", id::Comment, VarType::Text},
      {"FontOfTitle", id::FontOfTitle, VarType::Object},
      {"DecimalAxis", id::DecimalAxis, VarType::I4},
      {"Unit", id::Unit, VarType::Text},
      {"GridLine", id::GridLine, VarType::Bool},
      {"LegendPosition", id::LegendPosition, VarType::I4},
      {"DecimalAngle", id::DecimalAngle, VarType::I4},
      {"BackColor", dispid::BackColor, VarType::UI4},
      {"Font", dispid::Font, VarType::Object},
      {"Enabled", dispid::Enabled, VarType::Bool},
      {"Picture", dispid::Picture, VarType::Object},
      {"LabelBorder", id::LabelBorder, VarType::Bool},
      {"YAxis", id::YAxis, VarType::Bool},
  };
  return list;
}

Result<Variant> IsoDiagram::GetProperty(int dispid) const {
  switch (dispid) {
    case id::Isotropic: return Variant(isotropic_);
    case id::IsoScale: return Variant(std::int32_t(isoScale_));
    case id::Mode: return Variant(std::int32_t(mode_));
    case id::CountX: return Variant(countX_);
    case id::CountY: return Variant(countY_);
    case id::SpaceX: return Variant(spaceX_);
    case id::SpaceY: return Variant(spaceY_);
    case id::Offset: return Variant(offset_);
    case id::DecimalAxis: return Variant(decimalAxis_);
    case id::DecimalValue: return Variant(decimalValue_);
    case id::Unit: return Variant(unit_);
    case id::UserMode: return Variant(UserMode());
    case id::GridLine: return Variant(gridLine_);
    case id::Shading: return Variant(shading_);
    case id::LegendPosition: return Variant(std::int32_t(legendPosition_));
    case id::DecimalAngle: return Variant(decimalAngle_);
    case id::LabelBorder: return Variant(labelBorder_);
    case id::x: return Variant(x_);
    case id::y: return Variant(y_);
    case id::YAxis: return Variant(yAxis_);
    default: return DiagramControl::GetProperty(dispid);
  }
}

Status IsoDiagram::PutProperty(int dispid, const Variant& v) {
  auto asInt = [&](auto setter) -> Status {
    HV_ASSIGN(std::int32_t n, v.ToInt32());
    setter(n);
    return Code::S_OK;
  };
  auto asFloat = [&](auto setter) -> Status {
    HV_ASSIGN(Variant f, v.ChangeType(VarType::R4));
    setter(*f.get<float>());
    return Code::S_OK;
  };
  auto asBool = [&](auto setter) -> Status {
    HV_ASSIGN(bool b, v.ToBool());
    setter(b);
    return Code::S_OK;
  };
  switch (dispid) {
    case id::Isotropic: return asBool([&](bool b) { Isotropic(b); });
    case id::IsoScale: return asInt([&](int n) { IsoScale(static_cast<hvIsoScale>(n)); });
    case id::Mode: return asInt([&](int n) { Mode(static_cast<hvMode>(n)); });
    case id::CountX: return asInt([&](int n) { CountX(n); });
    case id::CountY: return asInt([&](int n) { CountY(n); });
    case id::SpaceX: return asFloat([&](float f) { SpaceX(f); });
    case id::SpaceY: return asFloat([&](float f) { SpaceY(f); });
    case id::Offset: return asFloat([&](float f) { Offset(f); });
    case id::DecimalAxis: return asInt([&](int n) { DecimalAxis(n); });
    case id::DecimalValue: return asInt([&](int n) { DecimalValue(n); });
    case id::Unit: {
      HV_ASSIGN(QString t, v.ToText());
      Unit(t);
      return Code::S_OK;
    }
    case id::GridLine: return asBool([&](bool b) { GridLine(b); });
    case id::Shading: {
      if (v.IsEmpty()) return Shading(nullptr);
      if (auto p = v.get<PictureRef>()) return Shading(*p);
      if (auto f = v.get<FontRef>(); f && !*f) return Shading(nullptr);
      return Code::DISP_E_TYPEMISMATCH;
    }
    case id::LegendPosition:
      return asInt([&](int n) { LegendPosition(static_cast<hvLegendPosition>(n)); });
    case id::DecimalAngle: return asInt([&](int n) { DecimalAngle(n); });
    case id::LabelBorder: return asBool([&](bool b) { LabelBorder(b); });
    case id::x: return asFloat([&](float f) { x(f); });
    case id::y: return asFloat([&](float f) { y(f); });
    case id::YAxis: return asBool([&](bool b) { YAxis(b); });
    case id::Levels:
    case id::Ranges:
    case id::Regions:
    case id::UserMode: return Code::E_ACCESSDENIED;
    default: return DiagramControl::PutProperty(dispid, v);
  }
}

// ---- drawing helpers -------------------------------------------------------------------

int NearestInt(double v) {
  int t = Trunc(v);
  if (v - t >= 0.5 && t < (1 << 24)) ++t;
  return t;
}

int IsoQuarterTurns(std::int32_t countY, double spaceY) {
  const int t = NearestInt((double(countY) - 1.0) * spaceY);
  return t / 90 + (t % 90 != 0 ? 1 : 0);
}

namespace {

constexpr double kPi = std::numbers::pi;
const QColor kGridGrey(0x80, 0x80, 0x80);


QPen DottedGrey() {
  QPen pen = gdi::ThinPen(kGridGrey);
  pen.setStyle(Qt::DotLine);
  return pen;
}

// Region outlines: drawn whatever the user mode; a failure stops only them.
void DrawRegions(QPainter& p, const IsoDiagram& d, double ox, double oy, double kx, double ky) {
  const auto regions = d.Regions();
  p.setPen(gdi::ThinPen(Qt::black));
  for (std::int32_t i = 0; i < regions->Count(); ++i) {
    auto region = regions->Item(i);
    if (!region.ok()) return;
    const Variant points = (*region)->Points();
    auto arr = FloatArrayOf(points);
    if (!arr.ok() || !CheckPointArray(**arr, 2).ok()) return;
    const FloatArray& a = **arr;
    QPoint prev;
    for (int j = 0; j < a.extents[1]; ++j) {
      const QPoint pt(Trunc(ox + a.at(0, j) * kx), Trunc(oy - a.at(1, j) * ky));
      if (j > 0) p.drawLine(prev, pt);
      prev = pt;
    }
  }
}

// The iso-lines with their labels. `labelAt` gives a curve's label point.
template <class LabelAt>
Status DrawIsoLines(QPainter& p, const IsoDiagram& d, const QRegion& clip, double ox, double oy,
                    double kx, double ky, const QColor& bg, LabelAt&& labelAt) {
  const auto levels = d.Levels();
  for (std::int32_t k = 0; k < levels->Count(); ++k) {
    HV_ASSIGN(auto level, levels->Item(k));
    const double v = level->Value();
    const auto curves = level->Curves();
    for (std::int32_t c = 0; c < curves->Count(); ++c) {
      HV_ASSIGN(auto curve, curves->Item(c));
      const Variant points = curve->Points();
      HV_ASSIGN(const FloatArray* a, FloatArrayOf(points));
      HV_TRY(CheckPointArray(*a, 3).status());
      {
        gdi::ClipScope clipped(p, clip);
        p.setPen(gdi::ThinPen(Qt::black));
        QPoint prev;
        for (int j = 0; j < a->extents[1]; ++j) {
          const QPoint pt(Trunc(ox + a->at(0, j) * kx), Trunc(oy - a->at(1, j) * ky));
          if (j > 0) p.drawLine(prev, pt);
          prev = pt;
        }
      }
      auto at = labelAt(*curve, k);
      if (!at.ok()) continue;  // cannot happen with two points or more
      const double xc = ox + (*at)[0] * kx, yc = oy - (*at)[1] * ky;
      const QString text = QStringLiteral(" ") + FormatFixed(v, d.DecimalValue()) + QStringLiteral(" ");
      const QSize ts = gdi::TextSize(p, text);
      const int tw2 = ts.width() / 2, th2 = ts.height() / 2;
      p.setPen(gdi::ThinPen(Qt::black));
      if (d.LabelBorder())
        gdi::Rectangle(p, {Trunc(xc - tw2 - 1), Trunc(yc - th2 - 1), Trunc(xc + tw2 + 2),
                           Trunc(yc + th2 + 1)});
      gdi::Text(p, {Trunc(xc - tw2), Trunc(yc - th2), Trunc(xc + tw2 + 1), Trunc(yc + th2)},
                Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, text, true, bg);
    }
  }
  return Code::S_OK;
}

struct LegendEntry {
  QString text;
  std::uint32_t color;
};

// One legend entry: the coloured square and its text.
void DrawLegendEntry(QPainter& p, int x, int y, int hL, int wL, int textOffset,
                     const LegendEntry& e) {
  p.setPen(gdi::ThinPen(Qt::black));
  p.setBrush(TranslateColor(e.color));
  p.drawRect(QRect(x, y, hL - 1, hL - 1));
  p.setBrush(Qt::NoBrush);
  gdi::Text(p, {x + textOffset, y, x + textOffset + wL, y + hL},
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, e.text);
}

// The right-side legend: columns of r entries, the last range at the top.
Status DrawRightLegend(QPainter& p, const IsoDiagram& d, int xc, int top, int r, int hL, int wL,
                       int textOffset, int columnStep) {
  const auto ranges = d.Ranges();
  const int n = ranges->Count();
  int y = top, inColumn = 0;
  for (int i = n - 1; i >= 0; --i) {
    HV_ASSIGN(auto range, ranges->Item(i));
    const QString text = FormatFixed(range->Max(), d.DecimalValue()) + QStringLiteral(" - ") +
                         FormatFixed(range->Min(), d.DecimalValue());
    DrawLegendEntry(p, xc + 3, y, hL, wL, textOffset, {text, range->Color()});
    y += hL + 1;
    if (++inColumn == r) {
      inColumn = 0;
      xc += columnStep;
      y = top;
    }
  }
  return Code::S_OK;
}

}  // namespace

// ---- the drawing ----------------------------------------------------------------------

Status DrawIsoDiagram(QPainter& p, const IsoDiagram& d, const QRect& rect, bool screen,
                      bool background, IsoGeometry* geometry) {
  IsoGeometry local;
  IsoGeometry& g = geometry ? *geometry : local;
  g = IsoGeometry();
  gdi::PainterScope scope(p);
  const gdi::Frame frame = gdi::DrawFrame(p, d, rect, screen, background, gdi::FrameKind::Iso);
  const QColor bg = frame.bg;
  const bool U = frame.user;
  int L = frame.rc.l, T = frame.rc.t, R = frame.rc.r, B = frame.rc.b;

  g.nX = U ? std::max(d.CountX(), 2) : 11;
  g.nY = U ? std::max(d.CountY(), 2) : 11;
  g.sx = U && d.SpaceX() > 0.0f ? d.SpaceX() : 1.0;
  g.sy = U && d.SpaceY() > 0.0f ? d.SpaceY() : 1.0;
  const int nX = g.nX, nY = g.nY;
  const double sx = g.sx, sy = g.sy;

  // Legend sizes and space.
  const bool legend = d.Mode() == hvShading && U;
  int n = 0, wL = 1, hL = 0, rPerColumn = 1;
  if (legend) {
    const auto ranges = d.Ranges();
    n = ranges->Count();
    for (int i = n - 1; i >= 0; --i) {
      HV_ASSIGN(auto range, ranges->Item(i));
      const QString text = FormatFixed(range->Max(), d.DecimalValue()) + QStringLiteral(" - ") +
                           FormatFixed(range->Min(), d.DecimalValue());
      const QSize s = gdi::TextSize(p, text);
      wL = std::max(wL, s.width());
      hL = s.height();
    }
    if (d.LegendPosition() == hvBottom) {
      const int c = std::max(1, (R - L - 3) / (hL + wL + 5));
      const int rows = n / c + (n % c ? 1 : 0);
      const int LH = (hL + 1) * rows + 1;
      g.legendPerLine = c;
      g.legendLines = rows;
      g.legendHeight = LH;
      int x = L, y = B - LH + 1;
      const auto ranges2 = d.Ranges();
      for (int i = 0; i < n; ++i) {
        HV_ASSIGN(auto range, ranges2->Item(i));
        x += 3;
        const QString text = FormatFixed(range->Max(), d.DecimalValue()) + QStringLiteral(" - ") +
                             FormatFixed(range->Min(), d.DecimalValue());
        DrawLegendEntry(p, x, y, hL, wL, hL + 2, {text, range->Color()});
        x += hL + 2 + wL;
        if ((i + 1) % c == 0) {
          x = L;
          y += hL + 1;
        }
      }
      B -= LH;
    } else {
      rPerColumn = std::max(1, (B - T - 3) / (hL + 3));
      const int columns = n / rPerColumn + (n % rPerColumn ? 1 : 0);
      g.legendPerLine = rPerColumn;
      g.legendLines = columns;
      R -= (hL + wL + 11) * columns + 1;
    }
  }
  const bool rightLegend = legend && d.LegendPosition() == hvRightSide;

  // Unit space.
  const QString unit = d.Unit();
  B -= gdi::TextBlockHeight(p, unit);
  g.L = L, g.T = T, g.R = R, g.B = B;
  auto drawUnit = [&](int top) {
    if (unit.isEmpty()) return;
    p.setPen(gdi::ThinPen(Qt::black));
    gdi::TextBlock(p, {L + 3, top, R - 3, top + 1}, Qt::AlignHCenter, unit);
  };
  auto axisLabel = [&](double v) { return FormatFixed(v, d.DecimalAxis()); };
  const bool curvesShown = d.Mode() != hvShading && U;
  const bool shadingShown = d.Mode() != hvIsoCurves && U && d.Shading() &&
                            !d.Shading()->Bitmap().isNull();

  if (d.IsoScale() == hvCartesian) {
    // Axis label sizes.
    const QSize xa = gdi::TextSize(p, axisLabel(d.x() + (nX - 1) * sx));
    const QSize xb = gdi::TextSize(p, axisLabel(d.x()));
    const QSize ya = gdi::TextSize(p, axisLabel(d.y() + (nY - 1) * sy));
    const QSize yb = gdi::TextSize(p, axisLabel(d.y()));
    const int wX = std::max(xa.width(), xb.width()), hX = std::max(xa.height(), xb.height());
    const int wY = std::max(ya.width(), yb.width() + 3), hY = std::max(ya.height(), yb.height());
    const int h = p.fontMetrics().height();
    // Plot size, isotropy and position.
    const int xr = R - wX / 2;
    const int W = xr - L - wY - 14;
    const int H = (B - T) - h - 22;
    const double kx = double(W) / (nX - 1) / sx, ky = double(H) / (nY - 1) / sy;
    int Wp = W, Hp = H;
    double k_x = kx, k_y = ky;
    if (d.Isotropic()) {
      if (kx > ky) Wp = Trunc(W / kx * ky);
      else if (ky > kx) Hp = Trunc(H / ky * kx);
      k_x = k_y = std::min(kx, ky);
    }
    const int m = std::max(wX / 2, wY);
    const int x0 = L + (xr - L - Wp - wY - 14) / 2 + m + 11;
    const int yTop = T + ((B - T) - Hp - h - 22) / 2 + 11;
    const int y0 = yTop + Hp;
    g.x0 = x0, g.yTop = yTop, g.y0 = y0, g.plotWidth = Wp, g.plotHeight = Hp;
    g.kx = k_x, g.ky = k_y;

    // Right legend.
    if (rightLegend)
      HV_TRY(DrawRightLegend(p, d, x0 + Wp + wX / 2 + 3, T + 3, rPerColumn, hL, wL, hL + 2,
                             hL + wL + 5));
    // Plot frame.
    p.setPen(gdi::ThinPen(Qt::black));
    gdi::Line(p, x0, yTop, x0 + Wp, yTop);
    gdi::Line(p, x0 + Wp, yTop, x0 + Wp, y0);
    gdi::Line(p, x0 + Wp, y0, x0, y0);
    gdi::Line(p, x0, y0, x0, yTop);
    // Shading.
    if (shadingShown && Wp > 1 && Hp > 1)
      p.drawImage(QRect(x0 + 1, yTop + 1, Wp - 1, Hp - 1), d.Shading()->Bitmap());
    // Regions.
    const QRegion plotClip(Rect{x0, yTop, x0 + Wp, y0}.Q());
    {
      gdi::ClipScope clipped(p, plotClip);
      DrawRegions(p, d, x0, y0, k_x, k_y);
    }
    // X graduation.
    g.stepX = LabelStep(nX - 1, wX + 2, Wp);
    for (int i = 0; i < nX; ++i) {
      const int px = Trunc(x0 + double(Wp) / (nX - 1) * i);
      p.setPen(gdi::ThinPen(Qt::black));
      if (i % g.stepX == 0) {
        gdi::Text(p, {px - wX / 2, y0 + 9, px + wX / 2, y0 + hX + 8},
                  Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                  axisLabel(d.x() + i * sx));
        gdi::Line(p, px, y0, px, y0 + 8);
        gdi::Line(p, px, yTop - 8, px, yTop);
        if (d.GridLine() && i > 0 && i < nX - 1) {
          p.setPen(DottedGrey());
          gdi::Line(p, px, y0, px, yTop);
        }
      } else {
        gdi::Line(p, px, y0, px, y0 + 4);
        gdi::Line(p, px, yTop - 4, px, yTop);
      }
    }
    // Y graduation.
    g.stepY = LabelStep(nY - 1, hY, Hp);
    for (int j = 0; j < nY; ++j) {
      const int py = Trunc(y0 - double(Hp) / (nY - 1) * j);
      p.setPen(gdi::ThinPen(Qt::black));
      if (j % g.stepY == 0) {
        gdi::Text(p, {x0 - wY - 9, py - hY / 2, x0 - 9, py + hY / 2},
                  Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                  axisLabel(d.y() + j * sy));
        gdi::Line(p, x0, py, x0 - 8, py);
        gdi::Line(p, x0 + Wp, py, x0 + Wp + 8, py);
        if (d.GridLine() && j > 0 && j < nY - 1) {
          p.setPen(DottedGrey());
          gdi::Line(p, x0, py, x0 + Wp, py);
        }
      } else {
        gdi::Line(p, x0, py, x0 - 4, py);
        gdi::Line(p, x0 + Wp, py, x0 + Wp + 4, py);
      }
    }
    // Iso-lines.
    if (curvesShown)
      HV_TRY(DrawIsoLines(p, d, plotClip, x0, y0, k_x, k_y, bg, [](const IsoCurve& c, int k) {
        return c.GetLabelPosition(k % 2 == 0 ? 0.33f : 0.66f);
      }));
    // Unit.
    drawUnit(y0 + hX + 11);
    return Code::S_OK;
  }

  // ---- polar scale
  const double Rw = (nX - 1) * sx + d.Offset();
  const int q = IsoQuarterTurns(d.CountY(), sy);
  g.quarterTurns = q;
  const QSize as = gdi::TextSize(p, FormatFixed((nY - 1) * sy, d.DecimalAngle()));
  const int aw = as.width(), ha = as.height();
  const QSize xa = gdi::TextSize(p, axisLabel(d.x() - Rw));
  const QSize xb = gdi::TextSize(p, axisLabel(d.x() + Rw));
  const QSize ya = gdi::TextSize(p, axisLabel(d.y() - Rw));
  const QSize yb = gdi::TextSize(p, axisLabel(d.y() + Rw));
  const int wX = std::max(xa.width(), xb.width()), hX = std::max(xa.height(), xb.height());
  const int wY = std::max(ya.width(), yb.width()), hY = std::max(ya.height(), yb.height());

  if (q < 1 || q > 4 || !(Rw > 0.0)) {
    // No layout: the frame, the legend and the unit only.
    if (rightLegend) HV_TRY(DrawRightLegend(p, d, R + 3, T + 3, rPerColumn, hL, wL, hL + 5, hL + wL + 8));
    drawUnit(B);
    return Code::S_OK;
  }
  g.polarDrawn = true;

  // Plot size.
  int W = 0, H = 0;
  double sX = 0, sY = 0;
  if (q >= 3) {
    W = (R - L) - (2 * aw + 22);
    H = (B - T) - (2 * aw + 22);
    sX = W * 0.5 / Rw;
    sY = H * 0.5 / Rw;
  } else if (q == 2) {
    W = (R - L) - (2 * aw + 28);
    H = (B - T) - aw - hX - 28;
    sX = W * 0.5 / Rw;
    sY = H / Rw;
  } else {
    W = (R - L) - wX / 2 - aw - 28;
    H = (B - T) - aw - hX - 28;
    sX = W / Rw;
    sY = H / Rw;
  }
  // Isotropy and inner radii.
  int Wp = W, Hp = H;
  double s_x = sX, s_y = sY;
  int rX, rY;
  if (d.Isotropic()) {
    if (sX > sY) Wp = Trunc(W / sX * sY);
    else if (sY > sX) Hp = Trunc(H / sY * sX);
    s_x = s_y = std::min(sX, sY);
    rX = rY = NearestInt(std::min(sX, sY) * d.Offset());
  } else {
    rX = NearestInt(sX * d.Offset());
    rY = NearestInt(sY * d.Offset());
  }
  // Centre and outer radii.
  int cx, cy, yb0, Rox, Roy;
  if (q >= 3) {
    cx = L + (R - L) / 2;
    cy = T + (B - T) / 2;
    yb0 = cy + Hp / 2;
    Rox = Wp / 2;
    Roy = Hp / 2;
  } else if (q == 2) {
    cx = L + ((R - L) - 2 * aw - 28 - Wp) / 2 + Wp / 2 + aw + 14;
    cy = T + ((B - T) - 2 * aw - 28 - Hp) / 2 + aw + Hp + 14;
    yb0 = cy;
    Rox = Wp / 2;
    Roy = Hp;
  } else {
    cx = L + ((R - L) - aw - Wp - wX / 2 - 28) / 2 + wX / 2 + 14;
    cy = T + ((B - T) - aw - Hp - hX - 28) / 2 + aw + Hp + 14;
    yb0 = cy;
    Rox = Wp;
    Roy = Hp;
  }
  g.cx = cx, g.cy = cy, g.outerX = Rox, g.outerY = Roy, g.innerX = rX, g.innerY = rY;
  g.kx = s_x, g.ky = s_y, g.plotWidth = Wp, g.plotHeight = Hp;

  // Shading.
  if (shadingShown) {
    QRect dst;
    if (q >= 3) dst = QRect(cx - Wp / 2, cy - Hp / 2 + 1, Wp - 1, Hp - 3);
    else if (q == 2) dst = QRect(cx - Wp / 2, cy - Hp + 1, Wp - 2, Hp);
    else dst = QRect(cx, cy - Hp + 1, Wp - 2, Hp - 1);
    if (dst.width() > 0 && dst.height() > 0) p.drawImage(dst, d.Shading()->Bitmap());
  }
  // Outline.
  p.setPen(gdi::ThinPen(Qt::black));
  if (q >= 3) {
    gdi::Ellipse(p, {cx - Wp / 2, cy - Hp / 2, cx + Wp / 2 + 1, cy + Hp / 2});
    gdi::Ellipse(p, {cx - rX, cy - rY, cx + rX + 1, cy + rY});
    gdi::Line(p, cx - Wp / 2, cy, cx + Wp / 2, cy);
    gdi::Line(p, cx, cy - Hp / 2, cx, cy + Hp / 2);
  } else if (q == 2) {
    gdi::Arc(p, {cx - Wp / 2, cy - Hp, cx + Wp / 2, cy + Hp}, 0.0, 180.0);
    gdi::Arc(p, {cx - rX, cy - rY, cx + rX, cy + rY}, 0.0, 180.0);
    gdi::Line(p, cx, cy, cx, cy - Hp);
    gdi::Line(p, cx - Wp / 2, cy, cx + Wp / 2, cy);
  } else {
    gdi::Arc(p, {cx - Wp, cy - Hp, cx + Wp, cy + Hp}, 0.0, 90.0);
    gdi::Arc(p, {cx - rX, cy - rY, cx + rX, cy + rY}, 0.0, 90.0);
    gdi::Line(p, cx, cy, cx, cy - Hp);
    gdi::Line(p, cx, cy, cx + Wp, cy);
  }
  // Right legend.
  if (rightLegend)
    HV_TRY(DrawRightLegend(p, d, q == 1 ? cx + Wp + aw + 11 : cx + Wp / 2 + aw + 11, T + 3,
                           rPerColumn, hL, wL, hL + 5, hL + wL + 8));
  // Regions, clipped to the ring.
  QRegion ring;
  const QRegion inner(Rect{cx - rX, cy - rY, cx + rX, cy + rY}.Q(), QRegion::Ellipse);
  if (q >= 3) {
    ring = QRegion(Rect{cx - Wp / 2, cy - Hp / 2, cx + Wp / 2 + 1, cy + Hp / 2}.Q(), QRegion::Ellipse)
               .subtracted(inner);
  } else if (q == 2) {
    ring = QRegion(Rect{cx - Wp / 2, cy - Hp, cx + Wp / 2, cy + Hp}.Q(), QRegion::Ellipse)
               .subtracted(inner)
               .intersected(Rect{cx - Wp / 2, cy - Hp, cx + Wp / 2, cy}.Q());
  } else {
    ring = QRegion(Rect{cx - Wp, cy - Hp, cx + Wp, cy + Hp}.Q(), QRegion::Ellipse)
               .subtracted(inner)
               .intersected(Rect{cx, cy - Hp, cx + Wp, cy}.Q());
  }
  {
    gdi::ClipScope clipped(p, ring);
    DrawRegions(p, d, cx, cy, s_x, s_y);
  }
  // Radius graduation.
  const int rd = LabelStep(nX - 1, wX + 2, Rox - rX);
  g.stepRadius = rd;
  const bool leftSide = q >= 2, downSide = q >= 3;
  for (int i = 0; i < nX; ++i) {
    const double di = i * sx;
    const double fx = double(Rox - rX) / (nX - 1) * i, fy = double(Roy - rY) / (nX - 1) * i;
    const int xR = Trunc(cx + rX + fx), xL = Trunc(cx - rX - fx);
    const int yU = Trunc(cy - rY - fy), yD = Trunc(cy + rY + fy);
    const bool labelled = i % rd == 0;
    // The grid circle first: it passes right under the labels of its own
    // position, which then go on top with their background, so that no
    // circle strikes through a number.
    if (labelled && d.GridLine() && i > 0 && i < nX - 1) {
      p.setPen(DottedGrey());
      const int ry = cy - yU;
      if (q >= 3) gdi::Ellipse(p, {xL, yU, xR + 1, yD});
      else if (q == 2) gdi::Arc(p, {xL, yU, xR, cy + ry}, 0.0, 180.0);
      else gdi::Arc(p, {cx - (xR - cx), yU, xR, cy + ry}, 0.0, 90.0);
    }
    p.setPen(gdi::ThinPen(Qt::black));
    const int tick = labelled ? 8 : 4;
    auto xLabel = [&](int xp, double v) {
      if (labelled)
        gdi::Text(p, {xp - wX / 2, cy + 9, xp + wX / 2, cy + hX + 9},
                  Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                  axisLabel(v), true, bg);
      gdi::Line(p, xp, cy, xp, cy + tick);
    };
    auto yLabel = [&](int yp, int tickY, double v) {
      if (labelled)
        gdi::Text(p, {cx + 9, yp - hY / 2, cx + wY + 9, yp + hY / 2},
                  Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                  axisLabel(v), true, bg);
      gdi::Line(p, cx, tickY, cx + tick, tickY);
    };
    xLabel(xR, d.x() + d.Offset() + di);
    if (leftSide) xLabel(xL, d.x() - (d.Offset() + di));
    if (d.YAxis()) {
      yLabel(yU, yU, d.y() + d.Offset() + di);
      if (downSide) yLabel(yD, yD - 1, d.y() - (d.Offset() + di));
    }
  }
  // Angle graduation.
  int ad = 1;
  while (((nY - 1) / ad) * sy / 90.0 * ha >= Hp / 2 && (nY - 1) / ad >= 2) {
    int next = ad + 1;
    while (next < nY - 1 && (nY - 1) % next != 0) ++next;
    ad = next;
  }
  g.stepAngle = ad;
  const double step = sy * kPi / 180.0;
  const int nsy = NearestInt(sy);
  for (int j = 0; j < nY; ++j) {
    const double th = j * step, c = std::cos(th), s = std::sin(th);
    p.setPen(gdi::ThinPen(Qt::black));
    if (j % ad == 0) {
      if (nsy * j < 360) {
        const double X = cx + c * (Rox + aw / 2 + 11), Y = cy - s * (Roy + aw / 2 + 11);
        gdi::Text(p, {Trunc(X - aw / 2), Trunc(Y - ha / 2), Trunc(X + aw / 2), Trunc(Y + ha / 2)},
                  Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                  FormatFixed(j * sy, d.DecimalAngle()), true, bg);
      }
      gdi::Line(p, NearestInt(cx + c * Rox), NearestInt(cy - s * Roy), NearestInt(cx + c * (Rox + 8)),
                NearestInt(cy - s * (Roy + 8)));
      auto awayFrom = [&](double a) { return std::fabs(th - a) > 0.001; };
      if (d.GridLine() && th > 0.001 && awayFrom(kPi / 2) && awayFrom(kPi) &&
          awayFrom(3 * kPi / 2) && awayFrom(2 * kPi)) {
        p.setPen(DottedGrey());
        gdi::Line(p, NearestInt(cx + c * rX), NearestInt(cy - s * rY), NearestInt(cx + c * Rox),
                  NearestInt(cy - s * Roy));
      }
    } else {
      gdi::Line(p, Trunc(cx + c * Rox), Trunc(cy - s * Roy), Trunc(cx + c * (Rox + 4)),
                Trunc(cy - s * (Roy + 4)));
    }
  }
  // Iso-lines, labelled at their middle.
  if (curvesShown)
    HV_TRY(DrawIsoLines(p, d, ring, cx, cy, s_x, s_y, bg,
                        [](const IsoCurve& c, int) { return c.GetMiddle(); }));
  // Unit. Under a full circle the row below the centre's radius labels
  // is where the 270-degree label sits; the band kept free for the unit at
  // the bottom takes it there instead.
  drawUnit(q >= 3 ? B : yb0 + hX + 11);
  return Code::S_OK;
}

}  // namespace hv::photometric
