#include "controls/photometric/isodiagram.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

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

// ---- scale arithmetic ------------------------------------------------------------------

int NearestInt(double v) {
  int t = Trunc(v);
  if (v - t >= 0.5 && t < (1 << 24)) ++t;
  return t;
}

int IsoQuarterTurns(std::int32_t countY, double spaceY) {
  const int t = NearestInt((double(countY) - 1.0) * spaceY);
  return t / 90 + (t % 90 != 0 ? 1 : 0);
}

// ---- layout ----------------------------------------------------------------------------

namespace {

constexpr double kPi = std::numbers::pi;

QString LegendText(const IsoDiagram& d, const IsoRange& range) {
  return d.Fixed(range.Max(), d.DecimalValue()) + QStringLiteral(" - ") +
         d.Fixed(range.Min(), d.DecimalValue());
}

// One legend entry with its square's top-left corner at (x, y).
Status AddLegendEntry(const IsoDiagram& d, IsoGeometry& g, std::int32_t index, int x, int y,
                      int textOffset) {
  HV_ASSIGN(auto range, d.Ranges()->Item(index));
  const int hL = g.legendTextHeight, wL = g.legendTextWidth;
  g.legend.push_back({{x, y, x + hL, y + hL},
                      {{x + textOffset, y, x + textOffset + wL, y + hL}, LegendText(d, *range)},
                      range->Color()});
  return Code::S_OK;
}

// The legend's sizes and space; the bottom legend's entries, the right
// legend's column count (its entries follow once the scale is placed).
Status LayOutLegendSpace(const IsoDiagram& d, const gdi::TextMeasure& m, IsoGeometry& g) {
  const auto ranges = d.Ranges();
  const int n = ranges->Count();
  int wL = 1, hL = 0;
  for (int i = n - 1; i >= 0; --i) {
    HV_ASSIGN(auto range, ranges->Item(i));
    const QSize s = m.Size(LegendText(d, *range));
    wL = std::max(wL, s.width());
    hL = s.height();
  }
  g.legendTextWidth = wL;
  g.legendTextHeight = hL;
  if (d.LegendPosition() != hvBottom) {
    const int r = std::max(1, (g.B - g.T - 3) / (hL + 3));
    const int columns = n / r + (n % r ? 1 : 0);
    g.legendPerLine = r;
    g.legendLines = columns;
    g.R -= (hL + wL + 11) * columns + 1;
    return Code::S_OK;
  }
  const int c = std::max(1, (g.R - g.L - 3) / (hL + wL + 5));
  const int rows = n / c + (n % c ? 1 : 0);
  g.legendPerLine = c;
  g.legendLines = rows;
  g.legendHeight = (hL + 1) * rows + 1;
  int x = g.L, y = g.B - g.legendHeight + 1;
  for (int i = 0; i < n; ++i) {
    x += 3;
    HV_TRY(AddLegendEntry(d, g, i, x, y, hL + 2));
    x += hL + 2 + wL;
    if ((i + 1) % c == 0) {
      x = g.L;
      y += hL + 1;
    }
  }
  g.B -= g.legendHeight;
  return Code::S_OK;
}

// The right legend's entries: columns of legendPerLine entries from xc
// rightwards, the last range at the top.
Status LayOutRightLegend(const IsoDiagram& d, IsoGeometry& g, int xc, int textOffset,
                         int columnStep) {
  if (!g.rightLegend) return Code::S_OK;
  const int top = g.T + 3;
  int y = top, inColumn = 0;
  for (int i = d.Ranges()->Count() - 1; i >= 0; --i) {
    HV_TRY(AddLegendEntry(d, g, i, xc + 3, y, textOffset));
    y += g.legendTextHeight + 1;
    if (++inColumn == g.legendPerLine) {
      inColumn = 0;
      xc += columnStep;
      y = top;
    }
  }
  return Code::S_OK;
}

// The plot's size and scales from W x H pixels at kx and ky pixels a world
// unit: with isotropy the larger scale shrinks to the smaller one, and its
// side with it.
void Isotropy(bool isotropic, int W, int H, double kx, double ky, IsoGeometry& g) {
  int Wp = W, Hp = H;
  g.kx = kx;
  g.ky = ky;
  if (isotropic) {
    if (kx > ky) Wp = Trunc(W / kx * ky);
    else if (ky > kx) Hp = Trunc(H / ky * kx);
    g.kx = g.ky = std::min(kx, ky);
  }
  g.plotWidth = Wp;
  g.plotHeight = Hp;
}

// Both axes of the cartesian scale, once the plot is placed.
void LayOutCartesianSteps(const IsoDiagram& d, IsoGeometry& g, QSize xLabel, QSize yLabel) {
  const int wX = xLabel.width(), hX = xLabel.height(), wY = yLabel.width(), hY = yLabel.height();
  const int x0 = g.x0, y0 = g.y0, yTop = g.yTop, Wp = g.plotWidth, Hp = g.plotHeight;
  auto axisLabel = [&](double v) { return d.Fixed(v, d.DecimalAxis()); };
  g.stepX = LabelStep(g.nX - 1, wX + 2, Wp);
  for (int i = 0; i < g.nX; ++i) {
    const int px = Trunc(x0 + double(Wp) / (g.nX - 1) * i);
    const bool labelled = i % g.stepX == 0;
    const int tick = labelled ? 8 : 4;
    IsoCartesianStep& s = g.xSteps.emplace_back();
    if (labelled)
      s.label = IsoLabel{{px - wX / 2, y0 + 9, px + wX / 2, y0 + hX + 8}, axisLabel(d.x() + i * g.sx)};
    s.ticks = {QLine(px, y0, px, y0 + tick), QLine(px, yTop - tick, px, yTop)};
    if (labelled && d.GridLine() && i > 0 && i < g.nX - 1) s.grid = QLine(px, y0, px, yTop);
  }
  g.stepY = LabelStep(g.nY - 1, hY, Hp);
  for (int j = 0; j < g.nY; ++j) {
    const int py = Trunc(y0 - double(Hp) / (g.nY - 1) * j);
    const bool labelled = j % g.stepY == 0;
    const int tick = labelled ? 8 : 4;
    IsoCartesianStep& s = g.ySteps.emplace_back();
    if (labelled)
      s.label = IsoLabel{{x0 - wY - 9, py - hY / 2, x0 - 9, py + hY / 2}, axisLabel(d.y() + j * g.sy)};
    s.ticks = {QLine(x0, py, x0 - tick, py), QLine(x0 + Wp, py, x0 + Wp + tick, py)};
    if (labelled && d.GridLine() && j > 0 && j < g.nY - 1) s.grid = QLine(x0, py, x0 + Wp, py);
  }
}

Status LayOutCartesian(const IsoDiagram& d, const gdi::TextMeasure& m, bool shadingShown,
                       IsoGeometry& g) {
  const int L = g.L, T = g.T, R = g.R, B = g.B, nX = g.nX, nY = g.nY;
  const double sx = g.sx, sy = g.sy;
  auto axisLabel = [&](double v) { return d.Fixed(v, d.DecimalAxis()); };
  // Axis label sizes.
  const QSize xa = m.Size(axisLabel(d.x() + (nX - 1) * sx)), xb = m.Size(axisLabel(d.x()));
  const QSize ya = m.Size(axisLabel(d.y() + (nY - 1) * sy)), yb = m.Size(axisLabel(d.y()));
  const int wX = std::max(xa.width(), xb.width()), hX = std::max(xa.height(), xb.height());
  const int wY = std::max(ya.width(), yb.width() + 3), hY = std::max(ya.height(), yb.height());
  const int h = m.height;
  // Plot size, isotropy and position.
  const int xr = R - wX / 2;
  const int W = xr - L - wY - 14;
  const int H = (B - T) - h - 22;
  Isotropy(d.Isotropic(), W, H, double(W) / (nX - 1) / sx, double(H) / (nY - 1) / sy, g);
  const int Wp = g.plotWidth, Hp = g.plotHeight;
  const int m0 = std::max(wX / 2, wY);
  g.x0 = L + (xr - L - Wp - wY - 14) / 2 + m0 + 11;
  g.yTop = T + ((B - T) - Hp - h - 22) / 2 + 11;
  g.y0 = g.yTop + Hp;
  g.originX = g.x0;
  g.originY = g.y0;
  g.plotClip = QRegion(Rect{g.x0, g.yTop, g.x0 + Wp, g.y0}.Q());
  if (shadingShown && Wp > 1 && Hp > 1) g.shading = QRect(g.x0 + 1, g.yTop + 1, Wp - 1, Hp - 1);
  HV_TRY(LayOutRightLegend(d, g, g.x0 + Wp + wX / 2 + 3, g.legendTextHeight + 2,
                           g.legendTextHeight + g.legendTextWidth + 5));
  LayOutCartesianSteps(d, g, {wX, hX}, {wY, hY});
  g.unitTop = g.y0 + hX + 11;
  return Code::S_OK;
}

// The polar plot: its size, isotropy, centre and outer radii.
void LayOutPolarPlot(const IsoDiagram& d, double Rw, QSize angleLabel, QSize xLabel,
                     IsoGeometry& g) {
  const int L = g.L, T = g.T, R = g.R, B = g.B, q = g.quarterTurns;
  const int aw = angleLabel.width(), wX = xLabel.width(), hX = xLabel.height();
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
  Isotropy(d.Isotropic(), W, H, sX, sY, g);
  const int Wp = g.plotWidth, Hp = g.plotHeight;
  if (d.Isotropic()) {
    g.innerX = g.innerY = NearestInt(std::min(sX, sY) * d.Offset());
  } else {
    g.innerX = NearestInt(sX * d.Offset());
    g.innerY = NearestInt(sY * d.Offset());
  }
  // Centre and outer radii.
  if (q >= 3) {
    g.cx = L + (R - L) / 2;
    g.cy = T + (B - T) / 2;
    g.outerX = Wp / 2;
    g.outerY = Hp / 2;
    g.unitTop = B;  // the band kept free at the bottom: the 270-degree label sits under the centre
  } else if (q == 2) {
    g.cx = L + ((R - L) - 2 * aw - 28 - Wp) / 2 + Wp / 2 + aw + 14;
    g.cy = T + ((B - T) - 2 * aw - 28 - Hp) / 2 + aw + Hp + 14;
    g.outerX = Wp / 2;
    g.outerY = Hp;
    g.unitTop = g.cy + hX + 11;
  } else {
    g.cx = L + ((R - L) - aw - Wp - wX / 2 - 28) / 2 + wX / 2 + 14;
    g.cy = T + ((B - T) - aw - Hp - hX - 28) / 2 + aw + Hp + 14;
    g.outerX = Wp;
    g.outerY = Hp;
    g.unitTop = g.cy + hX + 11;
  }
  g.originX = g.cx;
  g.originY = g.cy;
}

// The outline's curves and straight lines, the ring data may draw in, and
// where the shading picture goes.
void LayOutPolarOutline(bool shadingShown, IsoGeometry& g) {
  const int cx = g.cx, cy = g.cy, Wp = g.plotWidth, Hp = g.plotHeight;
  const int rX = g.innerX, rY = g.innerY, q = g.quarterTurns;
  const QRegion inner(Rect{cx - rX, cy - rY, cx + rX, cy + rY}.Q(), QRegion::Ellipse);
  QRect dst;
  if (q >= 3) {
    dst = QRect(cx - Wp / 2, cy - Hp / 2 + 1, Wp - 1, Hp - 3);
    g.outerBox = {cx - Wp / 2, cy - Hp / 2, cx + Wp / 2 + 1, cy + Hp / 2};
    g.innerBox = {cx - rX, cy - rY, cx + rX + 1, cy + rY};
    g.axes = {QLine(cx - Wp / 2, cy, cx + Wp / 2, cy), QLine(cx, cy - Hp / 2, cx, cy + Hp / 2)};
    g.plotClip = QRegion(g.outerBox.Q(), QRegion::Ellipse).subtracted(inner);
  } else if (q == 2) {
    dst = QRect(cx - Wp / 2, cy - Hp + 1, Wp - 2, Hp);
    g.outerBox = {cx - Wp / 2, cy - Hp, cx + Wp / 2, cy + Hp};
    g.innerBox = {cx - rX, cy - rY, cx + rX, cy + rY};
    g.axes = {QLine(cx, cy, cx, cy - Hp), QLine(cx - Wp / 2, cy, cx + Wp / 2, cy)};
    g.plotClip = QRegion(g.outerBox.Q(), QRegion::Ellipse)
                     .subtracted(inner)
                     .intersected(Rect{cx - Wp / 2, cy - Hp, cx + Wp / 2, cy}.Q());
  } else {
    dst = QRect(cx, cy - Hp + 1, Wp - 2, Hp - 1);
    g.outerBox = {cx - Wp, cy - Hp, cx + Wp, cy + Hp};
    g.innerBox = {cx - rX, cy - rY, cx + rX, cy + rY};
    g.axes = {QLine(cx, cy, cx, cy - Hp), QLine(cx, cy, cx + Wp, cy)};
    g.plotClip = QRegion(g.outerBox.Q(), QRegion::Ellipse)
                     .subtracted(inner)
                     .intersected(Rect{cx, cy - Hp, cx + Wp, cy}.Q());
  }
  if (shadingShown && dst.width() > 0 && dst.height() > 0) g.shading = dst;
}

// The radius graduation: right (and left) along the horizontal axis, up (and
// down) along the vertical one when YAxis is set.
void LayOutRadiusSteps(const IsoDiagram& d, QSize xLabel, QSize yLabel, IsoGeometry& g) {
  const int wX = xLabel.width(), hX = xLabel.height(), wY = yLabel.width(), hY = yLabel.height();
  const int cx = g.cx, cy = g.cy, rX = g.innerX, rY = g.innerY, q = g.quarterTurns, nX = g.nX;
  auto axisLabel = [&](double v) { return d.Fixed(v, d.DecimalAxis()); };
  g.stepRadius = LabelStep(nX - 1, wX + 2, g.outerX - rX);
  const bool leftSide = q >= 2, downSide = q >= 3;
  for (int i = 0; i < nX; ++i) {
    const double di = i * g.sx;
    const double fx = double(g.outerX - rX) / (nX - 1) * i, fy = double(g.outerY - rY) / (nX - 1) * i;
    const int xR = Trunc(cx + rX + fx), xL = Trunc(cx - rX - fx);
    const int yU = Trunc(cy - rY - fy), yD = Trunc(cy + rY + fy);
    const bool labelled = i % g.stepRadius == 0;
    const int tick = labelled ? 8 : 4;
    IsoRadiusStep& s = g.radiusSteps.emplace_back();
    if (labelled && d.GridLine() && i > 0 && i < nX - 1) {
      const int ry = cy - yU;
      if (q >= 3) s.circle = Rect{xL, yU, xR + 1, yD};
      else if (q == 2) s.circle = Rect{xL, yU, xR, cy + ry};
      else s.circle = Rect{cx - (xR - cx), yU, xR, cy + ry};
    }
    auto xMark = [&](int xp, double v) {
      s.marks.push_back({std::nullopt, QLine(xp, cy, xp, cy + tick)});
      if (labelled) s.marks.back().label = IsoLabel{{xp - wX / 2, cy + 9, xp + wX / 2, cy + hX + 9}, axisLabel(v)};
    };
    auto yMark = [&](int yp, int tickY, double v) {
      s.marks.push_back({std::nullopt, QLine(cx, tickY, cx + tick, tickY)});
      if (labelled) s.marks.back().label = IsoLabel{{cx + 9, yp - hY / 2, cx + wY + 9, yp + hY / 2}, axisLabel(v)};
    };
    xMark(xR, d.x() + d.Offset() + di);
    if (leftSide) xMark(xL, d.x() - (d.Offset() + di));
    if (d.YAxis()) {
      yMark(yU, yU, d.y() + d.Offset() + di);
      if (downSide) yMark(yD, yD - 1, d.y() - (d.Offset() + di));
    }
  }
}

// The angle graduation, counterclockwise from the right; no label over the
// one of 0 degrees at a full turn, no grid line on the axes.
void LayOutAngleSteps(const IsoDiagram& d, QSize angleLabel, IsoGeometry& g) {
  const int aw = angleLabel.width(), ha = angleLabel.height(), nY = g.nY;
  const int cx = g.cx, cy = g.cy, Rox = g.outerX, Roy = g.outerY, rX = g.innerX, rY = g.innerY;
  const double sy = g.sy;
  int ad = 1;
  while (((nY - 1) / ad) * sy / 90.0 * ha >= g.plotHeight / 2 && (nY - 1) / ad >= 2) {
    int next = ad + 1;
    while (next < nY - 1 && (nY - 1) % next != 0) ++next;
    ad = next;
  }
  g.stepAngle = ad;
  const double step = sy * kPi / 180.0;
  const int nsy = NearestInt(sy);
  auto awayFrom = [](double th, double a) { return std::fabs(th - a) > 0.001; };
  for (int j = 0; j < nY; ++j) {
    const double th = j * step, c = std::cos(th), s = std::sin(th);
    IsoAngleStep& a = g.angleSteps.emplace_back();
    if (j % ad != 0) {
      a.tick = QLine(Trunc(cx + c * Rox), Trunc(cy - s * Roy), Trunc(cx + c * (Rox + 4)),
                     Trunc(cy - s * (Roy + 4)));
      continue;
    }
    if (nsy * j < 360) {
      const double X = cx + c * (Rox + aw / 2 + 11), Y = cy - s * (Roy + aw / 2 + 11);
      a.label = IsoLabel{{Trunc(X - aw / 2), Trunc(Y - ha / 2), Trunc(X + aw / 2), Trunc(Y + ha / 2)},
                         d.Fixed(j * sy, d.DecimalAngle())};
    }
    a.tick = QLine(NearestInt(cx + c * Rox), NearestInt(cy - s * Roy), NearestInt(cx + c * (Rox + 8)),
                   NearestInt(cy - s * (Roy + 8)));
    if (d.GridLine() && th > 0.001 && awayFrom(th, kPi / 2) && awayFrom(th, kPi) &&
        awayFrom(th, 3 * kPi / 2) && awayFrom(th, 2 * kPi))
      a.grid = QLine(NearestInt(cx + c * rX), NearestInt(cy - s * rY), NearestInt(cx + c * Rox),
                     NearestInt(cy - s * Roy));
  }
}

Status LayOutPolar(const IsoDiagram& d, const gdi::TextMeasure& m, bool shadingShown,
                   IsoGeometry& g) {
  g.polar = true;
  const double Rw = (g.nX - 1) * g.sx + d.Offset();
  g.quarterTurns = IsoQuarterTurns(d.CountY(), g.sy);
  const int q = g.quarterTurns;
  auto axisLabel = [&](double v) { return d.Fixed(v, d.DecimalAxis()); };
  const QSize as = m.Size(d.Fixed((g.nY - 1) * g.sy, d.DecimalAngle()));
  const QSize xa = m.Size(axisLabel(d.x() - Rw)), xb = m.Size(axisLabel(d.x() + Rw));
  const QSize ya = m.Size(axisLabel(d.y() - Rw)), yb = m.Size(axisLabel(d.y() + Rw));
  const QSize xLabel(std::max(xa.width(), xb.width()), std::max(xa.height(), xb.height()));
  const QSize yLabel(std::max(ya.width(), yb.width()), std::max(ya.height(), yb.height()));
  const int hL = g.legendTextHeight, wL = g.legendTextWidth, aw = as.width();
  if (q < 1 || q > 4 || !(Rw > 0.0)) {
    // No layout: the frame, the legend and the unit only.
    g.unitTop = g.B;
    return LayOutRightLegend(d, g, g.R + 3, hL + 5, hL + wL + 8);
  }
  g.polarDrawn = true;
  LayOutPolarPlot(d, Rw, as, xLabel, g);
  LayOutPolarOutline(shadingShown, g);
  HV_TRY(LayOutRightLegend(d, g, q == 1 ? g.cx + g.plotWidth + aw + 11 : g.cx + g.plotWidth / 2 + aw + 11,
                           hL + 5, hL + wL + 8));
  LayOutRadiusSteps(d, xLabel, yLabel, g);
  LayOutAngleSteps(d, as, g);
  return Code::S_OK;
}

}  // namespace

Result<IsoGeometry> LayoutIsoDiagram(const IsoDiagram& d, const Rect& working,
                                     const gdi::TextMeasure& measure) {
  IsoGeometry g;
  const bool U = d.UserMode();
  g.nX = U ? std::max(d.CountX(), 2) : 11;
  g.nY = U ? std::max(d.CountY(), 2) : 11;
  g.sx = U && d.SpaceX() > 0.0f ? d.SpaceX() : 1.0;
  g.sy = U && d.SpaceY() > 0.0f ? d.SpaceY() : 1.0;
  g.L = working.l, g.T = working.t, g.R = working.r, g.B = working.b;
  const bool legend = d.Mode() == hvShading && U;
  if (legend) HV_TRY(LayOutLegendSpace(d, measure, g));
  g.rightLegend = legend && d.LegendPosition() == hvRightSide;
  g.B -= measure.BlockHeight(d.Unit());
  g.isoLines = d.Mode() != hvShading && U;
  const bool shadingShown =
      d.Mode() != hvIsoCurves && U && d.Shading() && !d.Shading()->Bitmap().isNull();
  if (d.IsoScale() == hvCartesian) HV_TRY(LayOutCartesian(d, measure, shadingShown, g));
  else HV_TRY(LayOutPolar(d, measure, shadingShown, g));
  return g;
}

// ---- painting ---------------------------------------------------------------------------

namespace {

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

// Where along a curve its label may go when the place `labelAt` gives is
// taken by another label: its middle first, then ever nearer its ends.
constexpr float kOtherLabelPlaces[] = {0.5f, 0.2f, 0.8f, 0.35f, 0.65f, 0.1f, 0.9f, 0.05f, 0.95f};

// The iso-lines with their labels. `labelAt` gives a curve's label point.
// No label prints over another: one whose place is taken moves along its
// curve to a free place, and is left out when its curve has none.
template <class LabelAt>
Status DrawIsoLines(QPainter& p, const IsoDiagram& d, const IsoGeometry& g, const QColor& bg,
                    LabelAt&& labelAt) {
  const double ox = g.originX, oy = g.originY, kx = g.kx, ky = g.ky;
  const auto levels = d.Levels();
  std::vector<QRect> placed;  // the boxes of the labels printed, borders included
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
        gdi::ClipScope clipped(p, g.plotClip);
        p.setPen(gdi::ThinPen(Qt::black));
        QPoint prev;
        for (int j = 0; j < a->extents[1]; ++j) {
          const QPoint pt(Trunc(ox + a->at(0, j) * kx), Trunc(oy - a->at(1, j) * ky));
          if (j > 0) p.drawLine(prev, pt);
          prev = pt;
        }
      }
      const QString text = QStringLiteral(" ") + d.Fixed(v, d.DecimalValue()) + QStringLiteral(" ");
      const QSize ts = gdi::TextSize(p, text);
      const int tw2 = ts.width() / 2, th2 = ts.height() / 2;
      // The label's centre and box at a point of the curve.
      const auto boxAt = [&](const Point3& at) {
        double xc = ox + at[0] * kx, yc = oy - at[1] * ky;
        // A label at the plot's edge moves inside it rather than over the
        // axis labels beside the plot.
        if (const QRect plot = g.plotClip.boundingRect();
            plot.width() > ts.width() + 4 && plot.height() > ts.height() + 4) {
          xc = std::clamp(xc, plot.left() + tw2 + 1.0, plot.right() - tw2 - 2.0);
          yc = std::clamp(yc, plot.top() + th2 + 1.0, plot.bottom() - th2 - 1.0);
        }
        return std::pair{QPointF(xc, yc), QRect(QPoint(Trunc(xc - tw2 - 1), Trunc(yc - th2 - 1)),
                                                QPoint(Trunc(xc + tw2 + 2), Trunc(yc + th2 + 1)))};
      };
      const auto vacant = [&](const QRect& box) {
        return std::none_of(placed.begin(), placed.end(), [&](const QRect& r) { return r.intersects(box); });
      };
      auto first = labelAt(*curve, k);
      if (!first.ok()) continue;  // cannot happen with two points or more
      std::pair<QPointF, QRect> label = boxAt(*first);
      bool found = vacant(label.second);
      for (const float place : kOtherLabelPlaces) {
        if (found) break;
        const auto at = curve->GetLabelPosition(place);
        if (!at.ok()) continue;
        label = boxAt(*at);
        found = vacant(label.second);
      }
      if (!found) continue;
      placed.push_back(label.second);
      const double xc = label.first.x(), yc = label.first.y();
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

void PaintLegend(QPainter& p, const IsoGeometry& g) {
  for (const IsoLegendEntry& e : g.legend) {
    p.setPen(gdi::ThinPen(Qt::black));
    p.setBrush(TranslateColor(e.color));
    p.drawRect(QRect(e.square.l, e.square.t, e.square.Width() - 1, e.square.Height() - 1));
    p.setBrush(Qt::NoBrush);
    gdi::Text(p, e.label.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
              e.label.text);
  }
}

void PaintUnit(QPainter& p, const IsoDiagram& d, const IsoGeometry& g) {
  const QString unit = d.Unit();
  if (unit.isEmpty()) return;
  p.setPen(gdi::ThinPen(Qt::black));
  gdi::TextBlock(p, {g.L + 3, g.unitTop, g.R - 3, g.unitTop + 1}, Qt::AlignHCenter, unit);
}

void PaintRegions(QPainter& p, const IsoDiagram& d, const IsoGeometry& g) {
  gdi::ClipScope clipped(p, g.plotClip);
  DrawRegions(p, d, g.originX, g.originY, g.kx, g.ky);
}

void PaintCartesianSteps(QPainter& p, const std::vector<IsoCartesianStep>& steps) {
  for (const IsoCartesianStep& s : steps) {
    p.setPen(gdi::ThinPen(Qt::black));
    if (s.label)
      gdi::Text(p, s.label->box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                s.label->text);
    for (const QLine& tick : s.ticks) p.drawLine(tick);
    if (s.grid) {
      p.setPen(DottedGrey());
      p.drawLine(*s.grid);
    }
  }
}

Status PaintCartesian(QPainter& p, const IsoDiagram& d, const IsoGeometry& g, const QColor& bg) {
  if (g.rightLegend) PaintLegend(p, g);
  const int x0 = g.x0, yTop = g.yTop, y0 = g.y0, x1 = g.x0 + g.plotWidth;
  p.setPen(gdi::ThinPen(Qt::black));
  gdi::Line(p, x0, yTop, x1, yTop);
  gdi::Line(p, x1, yTop, x1, y0);
  gdi::Line(p, x1, y0, x0, y0);
  gdi::Line(p, x0, y0, x0, yTop);
  if (g.shading) p.drawImage(*g.shading, d.Shading()->Bitmap());
  PaintRegions(p, d, g);
  PaintCartesianSteps(p, g.xSteps);
  PaintCartesianSteps(p, g.ySteps);
  if (g.isoLines)
    HV_TRY(DrawIsoLines(p, d, g, bg, [](const IsoCurve& c, int k) {
      return c.GetLabelPosition(k % 2 == 0 ? 0.33f : 0.66f);
    }));
  PaintUnit(p, d, g);
  return Code::S_OK;
}

// A curve of the polar outline or grid: the whole ellipse in box, its upper
// half or its upper right quarter.
void PolarCurve(QPainter& p, int quarterTurns, const Rect& box) {
  if (quarterTurns >= 3) gdi::Ellipse(p, box);
  else gdi::Arc(p, box, 0.0, quarterTurns == 2 ? 180.0 : 90.0);
}

void PaintPolarGraduations(QPainter& p, const IsoGeometry& g, const QColor& bg) {
  const int top = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
  // A grid circle first: it passes right under the labels of its own
  // position, which then go on top with their background, so that no circle
  // strikes through a number.
  for (const IsoRadiusStep& s : g.radiusSteps) {
    if (s.circle) {
      p.setPen(DottedGrey());
      PolarCurve(p, g.quarterTurns, *s.circle);
    }
    p.setPen(gdi::ThinPen(Qt::black));
    for (const IsoRadiusStep::Mark& m : s.marks) {
      if (m.label) gdi::Text(p, m.label->box, top, m.label->text, true, bg);
      p.drawLine(m.tick);
    }
  }
  for (const IsoAngleStep& a : g.angleSteps) {
    p.setPen(gdi::ThinPen(Qt::black));
    if (a.label)
      gdi::Text(p, a.label->box, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                a.label->text, true, bg);
    p.drawLine(a.tick);
    if (a.grid) {
      p.setPen(DottedGrey());
      p.drawLine(*a.grid);
    }
  }
}

Status PaintPolar(QPainter& p, const IsoDiagram& d, const IsoGeometry& g, const QColor& bg) {
  if (!g.polarDrawn) {
    if (g.rightLegend) PaintLegend(p, g);
    PaintUnit(p, d, g);
    return Code::S_OK;
  }
  if (g.shading) p.drawImage(*g.shading, d.Shading()->Bitmap());
  p.setPen(gdi::ThinPen(Qt::black));
  PolarCurve(p, g.quarterTurns, g.outerBox);
  PolarCurve(p, g.quarterTurns, g.innerBox);
  for (const QLine& axis : g.axes) p.drawLine(axis);
  if (g.rightLegend) PaintLegend(p, g);
  PaintRegions(p, d, g);
  PaintPolarGraduations(p, g, bg);
  if (g.isoLines)
    HV_TRY(DrawIsoLines(p, d, g, bg, [](const IsoCurve& c, int) { return c.GetMiddle(); }));
  PaintUnit(p, d, g);
  return Code::S_OK;
}

}  // namespace

Status DrawIsoDiagram(QPainter& p, const IsoDiagram& d, const QRect& rect, bool screen,
                      bool background, IsoGeometry* geometry) {
  gdi::PainterScope scope(p);
  const gdi::Frame frame = gdi::DrawFrame(p, d, rect, screen, background, gdi::FrameKind::Iso);
  HV_ASSIGN(const IsoGeometry g, LayoutIsoDiagram(d, frame.rc, gdi::Measure(p)));
  if (geometry) *geometry = g;
  if (!g.rightLegend) PaintLegend(p, g);
  return g.polar ? PaintPolar(p, d, g, frame.bg) : PaintCartesian(p, d, g, frame.bg);
}

}  // namespace hv::photometric
