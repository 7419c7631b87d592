// The iso diagram: properties, the cartesian and polar scales, legends,
// shading, iso-lines and regions, checked on rendered images.
#include <gtest/gtest.h>

#include <QBuffer>

#include <cmath>

#include "controls/photometric/diagramwidget.h"
#include "controls/photometric/isodiagram.h"
#include "controls/photometric/scales.h"
#include "support.h"
#include "tests/controls/reference_picture.h"

using namespace hv::photometric;
using hv::Code;
using hvtest::Box;
using hvtest::InkMatches;

namespace {

constexpr int kTop = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;

QFont Font(const IsoDiagram& d) {
  QImage probe(4, 4, QImage::Format_RGB32);
  return hvtest::BodyFont(d, probe);
}
QFontMetrics Metrics(const IsoDiagram& d) {
  static QImage probe(4, 4, QImage::Format_RGB32);
  return QFontMetrics(Font(d), &probe);
}
QString Fixed(double v, int decimals) { return QString::asprintf("%.*f", decimals, v); }

// The cartesian layout of a diagram without title, comment or legend inside
// a sunken border, worked out from measured text.
struct Cartesian {
  int L, T, R, B, wX, hX, wY, hY, h, W, H, Wp, Hp, x0, yTop, y0;
  double kx, ky;
  Cartesian(const IsoDiagram& d, int w, int hgt, int nX, int nY, double sx, double sy, int B0 = -1) {
    const QFontMetrics fm = Metrics(d);
    L = 2, T = 2, R = w - 2, B = B0 >= 0 ? B0 : hgt - 2;
    if (!d.Unit().isEmpty()) B -= fm.height();
    auto label = [&](double v) { return Fixed(v, d.DecimalAxis()); };
    wX = std::max(fm.horizontalAdvance(label(d.x() + (nX - 1) * sx)), fm.horizontalAdvance(label(d.x())));
    hX = fm.height();
    wY = std::max(fm.horizontalAdvance(label(d.y() + (nY - 1) * sy)), fm.horizontalAdvance(label(d.y())) + 3);
    hY = fm.height();
    h = fm.height();
    const int xr = R - wX / 2;
    W = xr - L - wY - 14;
    H = (B - T) - h - 22;
    kx = double(W) / (nX - 1) / sx;
    ky = double(H) / (nY - 1) / sy;
    Wp = W, Hp = H;
    if (d.Isotropic()) {
      if (kx > ky) Wp = int(W / kx * ky);
      if (ky > kx) Hp = int(H / ky * kx);
      kx = ky = std::min(kx, ky);
    }
    const int m = std::max(wX / 2, wY);
    x0 = L + (xr - L - Wp - wY - 14) / 2 + m + 11;
    yTop = T + ((B - T) - Hp - h - 22) / 2 + 11;
    y0 = yTop + Hp;
  }
  int Px(int i, int nX) const { return int(x0 + double(Wp) / (nX - 1) * i); }
  int Py(int j, int nY) const { return int(y0 - double(Hp) / (nY - 1) * j); }
  QRect XLabel(int px) const { return Box(px - wX / 2, y0 + 9, px + wX / 2, y0 + hX + 8); }
  QRect YLabel(int py) const { return Box(x0 - wY - 9, py - hY / 2, x0 - 9, py + hY / 2); }
};

std::shared_ptr<IsoDiagram> UserDiagram() {
  auto d = IsoDiagram::Create();
  d->SetAmbientUserMode(true);
  return d;
}

void AddLine(IsoDiagram& d, float value, std::vector<std::array<float, 3>> pts) {
  auto level = d.Levels()->Add(value).value();
  ASSERT_TRUE(level->Curves()->Add().value()->Points(MakePointArray<3>(pts)).ok());
}

// n points over the whole circle, or over its upper half when n is 37.
std::vector<std::array<float, 3>> Circle(double r, double rx = 1.0, double ry = 1.0, int n = 73) {
  std::vector<std::array<float, 3>> pts;
  const double turn = n == 37 ? M_PI : 2 * M_PI;
  for (int k = 0; k < n; ++k) {
    const double a = k * turn / (n - 1);
    pts.push_back({float(r * rx * std::cos(a)), float(r * ry * std::sin(a)), 0});
  }
  return pts;
}

bool IsColor(QRgb p, std::uint32_t c) { return QColor(p) == TranslateColor(c); }

// A shading picture of the illuminance under one luminaire, with its bands.
struct Bands {
  std::vector<float> edges{0, 5, 10, 20, 30, 40};
  std::vector<std::uint32_t> colors{0xE0A060, 0xE0E070, 0x80E080, 0x70E0F0, 0x7070F0};
  int Band(double e) const {
    int k = 0;
    while (k + 1 < int(colors.size()) && e >= edges[k + 1]) ++k;
    return k;
  }
};

}  // namespace

TEST(IsoDiagram, DefaultsOfANewControl) {
  auto d = IsoDiagram::Create();
  EXPECT_EQ(d->Unit(), QStringLiteral("[m]"));
  EXPECT_EQ(d->DecimalAxis(), 3);
  EXPECT_EQ(d->DecimalValue(), 0);
  EXPECT_EQ(d->DecimalAngle(), 0);
  EXPECT_TRUE(d->Isotropic() && d->Border() && d->GridLine());
  EXPECT_FALSE(d->LabelBorder() || d->YAxis());
  EXPECT_EQ(d->Appearance(), hv3DDiagram);
  EXPECT_EQ(d->IsoScale(), hvCartesian);
  EXPECT_EQ(d->Mode(), hvIsoCurves);
  EXPECT_EQ(d->LegendPosition(), hvRightSide);
  EXPECT_EQ(d->CountX(), 0);
  EXPECT_EQ(d->SpaceY(), 0.0f);
  EXPECT_EQ(d->Shading(), nullptr);
  EXPECT_TRUE(d->TitleOfGraph().isEmpty());
  EXPECT_EQ(d->Levels()->Count(), 0);
}

TEST(IsoDiagram, ShadingPutCopiesAndPutRefShares) {
  auto d = IsoDiagram::Create();
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::red);
  auto source = Picture::FromImage(img);
  ASSERT_EQ(d->Shading(source), Code::S_OK);
  img.fill(Qt::green);
  source->Bitmap(img);
  EXPECT_EQ(QColor(d->Shading()->Bitmap().pixel(0, 0)), QColor(Qt::red));
  ASSERT_EQ(d->PutRefShading(source), Code::S_OK);
  EXPECT_EQ(d->Shading(), source);
  ASSERT_EQ(d->Shading(nullptr), Code::S_OK);
  EXPECT_EQ(d->Shading(), nullptr);

  struct Veto : PropertyNotifySink {
    bool OnRequestEdit(int dispid) override { return dispid != iso_dispid::Shading; }
  } veto;
  d->AdvisePropertyNotify(&veto);
  EXPECT_EQ(d->Shading(source), Code::S_FALSE);
  EXPECT_EQ(d->PutRefShading(source), Code::S_FALSE);
  EXPECT_EQ(d->Shading(), nullptr);
}

TEST(IsoDiagram, OnlyTheListedPropertiesAreSaved) {
  auto d = IsoDiagram::Create();
  ASSERT_TRUE(d->InitNew().ok());
  d->Mode(hvBothMode);
  d->Unit("[lx]");
  d->LegendPosition(hvBottom);
  d->DecimalAngle(1);
  d->YAxis(true);
  d->CountX(21);  // not saved
  d->IsoScale(hvPolar);  // not saved
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  ASSERT_TRUE(d->Save(out, true).ok());
  out.close();
  out.open(QIODevice::ReadOnly);
  auto e = IsoDiagram::Create();
  ASSERT_TRUE(e->Load(out).ok());
  EXPECT_EQ(e->Mode(), hvBothMode);
  EXPECT_EQ(e->Unit(), QStringLiteral("[lx]"));
  EXPECT_EQ(e->LegendPosition(), hvBottom);
  EXPECT_EQ(e->DecimalAngle(), 1);
  EXPECT_TRUE(e->YAxis());
  EXPECT_EQ(e->CountX(), 0);
  EXPECT_EQ(e->IsoScale(), hvCartesian);
}

TEST(IsoDiagram, DesignModeDrawsTheElevenByElevenPlaceholder) {
  auto d = IsoDiagram::Create();
  d->CountX(3);  // ignored at design time
  auto region = d->Regions()->Add().value();
  ASSERT_TRUE(region->Points(MakePointArray({{0, 5}, {10, 5}})).ok());
  AddLine(*d, 7, {{0, 2, 0}, {10, 2, 0}});  // not drawn at design time
  const int w = 500, h = 460;
  IsoGeometry geo;
  QImage img(w, h, QImage::Format_RGB32);
  {
    QPainter p(&img);
    ASSERT_TRUE(DrawIsoDiagram(p, *d, img.rect(), true, true, &geo).ok());
  }
  hvtest::SavePicture(img, "iso_design");
  hvtest::ExpectReferencePicture(img, "iso_design");
  const Cartesian g(*d, w, h, 11, 11, 1.0, 1.0);
  EXPECT_EQ(geo.nX, 11);
  EXPECT_EQ(geo.x0, g.x0);
  EXPECT_EQ(geo.y0, g.y0);
  EXPECT_EQ(geo.plotWidth, g.Wp);
  EXPECT_EQ(geo.plotHeight, g.Hp);
  const QFont f = Font(*d);
  for (int i = 0; i <= 10; ++i) {
    EXPECT_TRUE(InkMatches(img, g.XLabel(g.Px(i, 11)), kTop, Fixed(i, 3), f)) << i;
    EXPECT_TRUE(InkMatches(img, g.YLabel(g.Py(i, 11)), kTop, Fixed(i, 3), f)) << i;
  }
  // Frame, a dotted grid line, the region, and no iso-line.
  EXPECT_TRUE(hvtest::IsBlack(img.pixel(g.x0, (g.yTop + g.y0) / 2 + 1)));
  EXPECT_TRUE(hvtest::Near(img, g.Px(3, 11), (g.yTop + g.y0) / 2, 1, [](QRgb p) {
    return QColor(p) == QColor(0x80, 0x80, 0x80);
  }));
  const int regionRow = int(g.y0 - 5 * g.ky);
  EXPECT_TRUE(hvtest::IsBlack(img.pixel(g.x0 + 7, regionRow)));
  EXPECT_FALSE(hvtest::IsBlack(img.pixel(g.x0 + 7, int(g.y0 - 2 * g.ky))));
  // The unit under the x labels.
  EXPECT_TRUE(InkMatches(img, Box(5, g.y0 + g.hX + 11, w - 5, g.y0 + g.hX + 12), kTop, "[m]", f));
}

TEST(IsoDiagram, IsotropicPlotKeepsItsHeightInAWideWindow) {
  auto d = UserDiagram();
  d->CountX(5);
  d->CountY(5);
  d->SpaceX(2);
  d->SpaceY(2);
  IsoGeometry geo;
  QImage img(800, 300, QImage::Format_RGB32);
  QPainter p(&img);
  ASSERT_TRUE(DrawIsoDiagram(p, *d, img.rect(), true, true, &geo).ok());
  const Cartesian g(*d, 800, 300, 5, 5, 2, 2);
  EXPECT_EQ(geo.plotHeight, g.H);  // full height
  EXPECT_LT(geo.plotWidth, g.W);
  EXPECT_NEAR(geo.plotWidth, geo.plotHeight, 1);  // a square: 8 by 8 units
  EXPECT_EQ(geo.x0, g.x0);
  EXPECT_DOUBLE_EQ(geo.kx, geo.ky);
  // One count is stored as asked but drawn as two positions.
  d->CountX(1);
  EXPECT_EQ(d->CountX(), 1);
  ASSERT_TRUE(DrawIsoDiagram(p, *d, img.rect(), true, true, &geo).ok());
  EXPECT_EQ(geo.nX, 2);
}

TEST(IsoDiagram, LabelStepTakesTheFirstDivisorThatFits) {
  auto d = UserDiagram();
  d->Isotropic(false);
  d->x(1000);
  d->DecimalAxis(2);
  d->CountY(3);
  for (int count : {13, 14}) {  // 12 intervals; 13, a prime
    d->CountX(count);
    const int intervals = count - 1;
    // The step the rule gives for a width, worked out here on its own.
    auto expected = [&](int w) {
      const Cartesian g(*d, w, 300, count, 3, 1.0, 1.0);
      int step = 1;
      while (intervals / step * (g.wX + 2) >= g.Wp && intervals / step >= 2) {
        int next = step + 1;
        while (next < intervals && intervals % next != 0) ++next;
        step = next;
      }
      return step;
    };
    int w = 200;
    while (w < 2000 && (expected(w) == 1 || expected(w) == intervals)) ++w;
    if (count == 14) {
      // A prime count never has a step between 1 and itself.
      EXPECT_EQ(w, 2000);
      w = 400;
      ASSERT_EQ(expected(w), intervals);
    }
    const int step = expected(w);
    IsoGeometry geo;
    QImage img(w, 300, QImage::Format_RGB32);
    {
      QPainter p(&img);
      ASSERT_TRUE(DrawIsoDiagram(p, *d, img.rect(), true, true, &geo).ok());
    }
    EXPECT_EQ(geo.stepX, step);
    const Cartesian g(*d, w, 300, count, 3, 1.0, 1.0);
    for (int i = 0; i < count; ++i) {
      const int px = g.Px(i, count);
      const bool labelled = i % step == 0;
      EXPECT_EQ(InkMatches(img, g.XLabel(px), kTop, Fixed(1000 + i, 2), Font(*d)), labelled) << count << " " << i;
      // Labelled positions get ticks of 8 pixels, the others of 4.
      EXPECT_EQ(hvtest::IsBlack(img.pixel(px, g.y0 + 6)), labelled) << count << " " << i;
      EXPECT_TRUE(hvtest::IsBlack(img.pixel(px, g.y0 + 3)));
    }
  }
}

TEST(IsoDiagram, BottomLegendRowsMoveThePlotUp) {
  auto d = UserDiagram();
  d->Isotropic(false);
  d->CountX(11);
  d->CountY(11);
  d->Mode(hvShading);
  d->LegendPosition(hvBottom);
  const std::uint32_t colors[] = {0x0000FF, 0x00FF00, 0xFF0000};
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d->Ranges()->Add(10.0f * i, 10.0f * (i + 1), colors[i]).ok());
  const QFontMetrics fm = Metrics(*d);
  const int hL = fm.height();
  const int wL = std::max({fm.horizontalAdvance("10 - 0"), fm.horizontalAdvance("20 - 10"),
                           fm.horizontalAdvance("30 - 20")});
  const int w = 2 * (hL + wL + 5) + 3 + 4 + 5;  // room for two entries a row
  const int h = 400;
  IsoGeometry geo, plain;
  QImage img(w, h, QImage::Format_RGB32);
  {
    QPainter p(&img);
    ASSERT_TRUE(DrawIsoDiagram(p, *d, img.rect(), true, true, &geo).ok());
  }
  hvtest::SavePicture(img, "iso_bottom_legend");
  hvtest::ExpectReferencePicture(img, "iso_bottom_legend");
  EXPECT_EQ(geo.legendPerLine, 2);
  EXPECT_EQ(geo.legendLines, 2);
  const int LH = 2 * (hL + 1) + 1;
  EXPECT_EQ(geo.legendHeight, LH);
  d->Mode(hvIsoCurves);
  {
    QImage other(w, h, QImage::Format_RGB32);
    QPainter p(&other);
    ASSERT_TRUE(DrawIsoDiagram(p, *d, other.rect(), true, true, &plain).ok());
  }
  EXPECT_EQ(plain.y0 - geo.y0, LH);
  EXPECT_EQ(geo.y0, Cartesian(*d, w, h, 11, 11, 1, 1, h - 2 - LH).y0);
  // Entries: two in the first row, the third under the first.
  const int y = h - 2 - LH + 1;
  EXPECT_TRUE(IsColor(img.pixel(2 + 3 + hL / 2, y + hL / 2), colors[0]));
  EXPECT_TRUE(IsColor(img.pixel(2 + 3 + hL + 2 + wL + 3 + hL / 2, y + hL / 2), colors[1]));
  EXPECT_TRUE(IsColor(img.pixel(2 + 3 + hL / 2, y + hL + 1 + hL / 2), colors[2]));
  EXPECT_TRUE(InkMatches(img, Box(2 + 3 + hL + 2, y, 2 + 3 + hL + 2 + wL, y + hL),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, "10 - 0", Font(*d)));
}

TEST(IsoDiagram, RightLegendStacksTheLastRangeOnTop) {
  auto d = UserDiagram();
  d->CountX(11);
  d->CountY(11);
  d->Mode(hvShading);
  const std::uint32_t colors[] = {0x0000FF, 0x00FF00, 0xFF0000};
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d->Ranges()->Add(10.0f * i, 10.0f * (i + 1), colors[i]).ok());
  const int w = 500, h = 400;
  IsoGeometry geo;
  QImage img(w, h, QImage::Format_RGB32);
  {
    QPainter p(&img);
    ASSERT_TRUE(DrawIsoDiagram(p, *d, img.rect(), true, true, &geo).ok());
  }
  const QFontMetrics fm = Metrics(*d);
  const int hL = fm.height();
  const int wL = std::max({fm.horizontalAdvance("10 - 0"), fm.horizontalAdvance("20 - 10"),
                           fm.horizontalAdvance("30 - 20")});
  EXPECT_EQ(geo.R, (w - 2) - ((hL + wL + 11) * 1 + 1));
  const Cartesian g(*d, w, h, 11, 11, 1, 1);
  (void)g;
  const int wX = std::max(fm.horizontalAdvance("10.000"), fm.horizontalAdvance("0.000"));
  const int x = geo.x0 + geo.plotWidth + wX / 2 + 3 + 3;
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(IsColor(img.pixel(x + hL / 2, 2 + 3 + k * (hL + 1) + hL / 2), colors[2 - k])) << k;

  // Any other position keeps the space and leaves it empty.
  d->LegendPosition(static_cast<hvLegendPosition>(2));
  IsoGeometry other;
  QImage empty(w, h, QImage::Format_RGB32);
  {
    QPainter p(&empty);
    ASSERT_TRUE(DrawIsoDiagram(p, *d, empty.rect(), true, true, &other).ok());
  }
  EXPECT_EQ(other.R, geo.R);
  for (int yy = 5; yy < 100; ++yy)
    for (int xx = geo.R + 1; xx < w - 3; ++xx) ASSERT_TRUE(hvtest::IsWhite(empty.pixel(xx, yy))) << xx << "," << yy;

  // With no range the legend takes one pixel, right or bottom.
  d->Ranges()->RemoveAll();
  IsoGeometry none, noneBottom, plain;
  QPainter p(&empty);
  d->LegendPosition(hvRightSide);
  ASSERT_TRUE(DrawIsoDiagram(p, *d, empty.rect(), true, true, &none).ok());
  d->LegendPosition(hvBottom);
  ASSERT_TRUE(DrawIsoDiagram(p, *d, empty.rect(), true, true, &noneBottom).ok());
  d->Mode(hvIsoCurves);
  ASSERT_TRUE(DrawIsoDiagram(p, *d, empty.rect(), true, true, &plain).ok());
  EXPECT_EQ(plain.R - none.R, 1);
  EXPECT_EQ(plain.B - noneBottom.B, 1);
}

TEST(IsoDiagram, ModesChooseShadingLegendAndIsoLines) {
  auto d = UserDiagram();
  d->CountX(11);
  d->CountY(11);
  ASSERT_TRUE(d->Ranges()->Add(0, 10, 0x0000FF).ok());
  QImage shade(10, 10, QImage::Format_RGB32);
  shade.fill(QColor(0, 200, 0));
  ASSERT_TRUE(d->Shading(Picture::FromImage(shade)).ok());
  AddLine(*d, 4, {{0, 3, 0}, {10, 3, 0}});
  const int w = 500, h = 400;
  auto render = [&](hvMode mode, IsoGeometry& geo) {
    d->Mode(mode);
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    EXPECT_TRUE(DrawIsoDiagram(p, *d, img.rect(), true, true, &geo).ok());
    return img;
  };
  auto isShade = [](QRgb p) { return QColor(p) == QColor(0, 200, 0); };
  IsoGeometry lines, both, shading;
  const QImage a = render(hvIsoCurves, lines);
  const QImage b = render(hvBothMode, both);
  const QImage c = render(hvShading, shading);
  // Away from the line's label, which sits on its first point.
  auto lineAt = [](const IsoGeometry& g) { return QPoint(g.x0 + g.plotWidth * 3 / 4, int(g.y0 - 3 * g.ky)); };
  auto inside = [](const IsoGeometry& g) { return QPoint(g.x0 + g.plotWidth / 2 + 3, g.yTop + 5); };
  EXPECT_TRUE(hvtest::IsBlack(a.pixel(lineAt(lines))));
  EXPECT_FALSE(isShade(a.pixel(inside(lines))));
  EXPECT_TRUE(hvtest::IsBlack(b.pixel(lineAt(both))));
  EXPECT_TRUE(isShade(b.pixel(inside(both))));
  EXPECT_EQ(both.R, lines.R);  // no legend
  EXPECT_FALSE(hvtest::IsBlack(c.pixel(lineAt(shading))));
  EXPECT_TRUE(isShade(c.pixel(inside(shading))));
  EXPECT_LT(shading.R, lines.R);  // the legend's column
}

TEST(IsoDiagram, ConsecutiveLevelsAreLabelledAtOneAndTwoThirds) {
  auto d = UserDiagram();
  d->CountX(11);
  d->CountY(11);
  d->LabelBorder(true);
  std::vector<std::array<float, 3>> low, high;
  for (int i = 0; i <= 10; ++i) {
    low.push_back({float(i), 2, 5});
    high.push_back({float(i), 7, 9});
  }
  AddLine(*d, 5, low);
  AddLine(*d, 9, high);
  const int w = 500, h = 460;
  IsoGeometry geo;
  QImage img(w, h, QImage::Format_RGB32);
  {
    QPainter p(&img);
    ASSERT_TRUE(DrawIsoDiagram(p, *d, img.rect(), true, true, &geo).ok());
  }
  const Cartesian g(*d, w, h, 11, 11, 1, 1);
  ASSERT_EQ(geo.x0, g.x0);
  const QFontMetrics fm = Metrics(*d);
  auto label = [&](double lx, double ly, const QString& text) {
    const double xc = g.x0 + lx * g.kx, yc = g.y0 - ly * g.ky;
    const int tw = fm.horizontalAdvance(text) / 2, th = fm.height() / 2;
    return Box(int(xc - tw), int(yc - th), int(xc + tw + 1), int(yc + th));
  };
  // 0.33 of 10 intervals is point 3; 0.66 is point 6.
  EXPECT_TRUE(InkMatches(img, label(3, 2, " 5 "), hvtest::kLabel, " 5 ", Font(*d)));
  EXPECT_FALSE(InkMatches(img, label(6, 2, " 5 "), hvtest::kLabel, " 5 ", Font(*d)));
  EXPECT_TRUE(InkMatches(img, label(6, 7, " 9 "), hvtest::kLabel, " 9 ", Font(*d)));
  // The label hides the line under it, and its border is drawn around it.
  const QRect box = label(3, 2, " 5 ");
  EXPECT_TRUE(hvtest::IsWhite(img.pixel(box.left() + 1, int(g.y0 - 2 * g.ky))));
  EXPECT_TRUE(hvtest::IsBlack(img.pixel(box.left() - 1, box.top() + 2)));
}

TEST(IsoDiagram, AMalformedIsoLineEndsTheDrawingAfterTheGrid) {
  auto d = UserDiagram();
  d->CountX(11);
  d->CountY(11);
  auto level = d->Levels()->Add(3).value();
  ASSERT_TRUE(level->Curves()->Add().ok());  // no points
  IsoGeometry geo;
  QImage img(400, 400, QImage::Format_RGB32);
  QPainter p(&img);
  EXPECT_EQ(DrawIsoDiagram(p, *d, img.rect(), true, true, &geo), Code::E_INVALIDARG);
  p.end();
  EXPECT_TRUE(hvtest::IsBlack(img.pixel(geo.x0, geo.y0 - 2)));  // the plot frame
  EXPECT_TRUE(hvtest::IsBlack(img.pixel(geo.x0 + geo.plotWidth, geo.y0 + 5)));  // ticks drawn
  // A broken region only stops the outlines.
  level->Curves()->RemoveAll();
  ASSERT_TRUE(d->Regions()->Add().ok());
  hv::Status s;
  hvtest::Render(*d, 400, 400, &s);
  EXPECT_TRUE(s.ok());
}

TEST(IsoPolar, QuarterTurnsFromTheCountAndTheStep) {
  EXPECT_EQ(IsoQuarterTurns(10, 10), 1);
  EXPECT_EQ(IsoQuarterTurns(19, 10), 2);
  EXPECT_EQ(IsoQuarterTurns(28, 10), 3);
  EXPECT_EQ(IsoQuarterTurns(37, 10), 4);
  EXPECT_EQ(IsoQuarterTurns(17, 22.5), 4);
  EXPECT_EQ(IsoQuarterTurns(0, 1.0), 1);  // t = -1 at design time
  EXPECT_EQ(IsoQuarterTurns(1, 10), 0);   // t = 0: no layout
  EXPECT_EQ(IsoQuarterTurns(38, 10), 5);
  EXPECT_EQ(NearestInt(22.5), 23);
  EXPECT_EQ(NearestInt(-1.7), -1);
  EXPECT_EQ(NearestInt(2.49), 2);
}

TEST(IsoPolar, FullCircleWithAnInnerOffset) {
  auto d = UserDiagram();
  d->IsoScale(hvPolar);
  d->CountX(6);
  d->SpaceX(1);
  d->Offset(5);
  d->CountY(37);
  d->SpaceY(10);
  d->DecimalAxis(0);
  d->YAxis(true);
  // Upper half circles, so that no line crosses the radius labels.
  AddLine(*d, 1, Circle(3, 1, 1, 37));  // inside the inner circle: not drawn
  AddLine(*d, 2, Circle(8, 1, 1, 37));
  const int w = 520, h = 500;
  IsoGeometry geo;
  QImage img(w, h, QImage::Format_RGB32);
  {
    QPainter p(&img);
    ASSERT_TRUE(DrawIsoDiagram(p, *d, img.rect(), true, true, &geo).ok());
  }
  hvtest::SavePicture(img, "iso_polar_offset");
  hvtest::ExpectReferencePicture(img, "iso_polar_offset");
  const QFontMetrics fm = Metrics(*d);
  const QFont f = Font(*d);
  // The layout worked out from the measured labels.
  const int L = 2, T = 2, R = w - 2, B = h - 2 - fm.height();
  const int aw = fm.horizontalAdvance("360"), ha = fm.height();
  const int wX = std::max(fm.horizontalAdvance("-10"), fm.horizontalAdvance("10")), hX = fm.height();
  const int W = (R - L) - (2 * aw + 22), H = (B - T) - (2 * aw + 22);
  const double sX = W * 0.5 / 10, sY = H * 0.5 / 10, s = std::min(sX, sY);
  const int Wp = sX > sY ? int(W / sX * sY) : W, Hp = sY > sX ? int(H / sY * sX) : H;
  const int cx = L + (R - L) / 2, cy = T + (B - T) / 2, Rox = Wp / 2, Roy = Hp / 2;
  const int rX = NearestInt(s * 5);
  EXPECT_EQ(geo.quarterTurns, 4);
  EXPECT_EQ(geo.cx, cx);
  EXPECT_EQ(geo.cy, cy);
  EXPECT_EQ(geo.outerX, Rox);
  EXPECT_EQ(geo.outerY, Roy);
  EXPECT_EQ(geo.innerX, rX);
  EXPECT_EQ(Rox, Roy);  // isotropic: a circle
  ASSERT_EQ(geo.stepRadius, 1);
  for (int i = 0; i <= 5; ++i) {
    const double f5 = double(Rox - rX) / 5 * i;
    const int xR = int(cx + rX + f5), xL = int(cx - rX - f5);
    EXPECT_TRUE(InkMatches(img, Box(xR - wX / 2, cy + 9, xR + wX / 2, cy + hX + 9), kTop, QString::number(5 + i), f)) << i;
    EXPECT_TRUE(InkMatches(img, Box(xL - wX / 2, cy + 9, xL + wX / 2, cy + hX + 9), kTop, QString::number(-5 - i), f)) << i;
  }
  // Up the vertical axis when YAxis is set.
  const int yU = int(cy - rX - double(Roy - rX) / 5 * 2);
  const int wY = std::max(fm.horizontalAdvance("-10"), fm.horizontalAdvance("10"));
  EXPECT_TRUE(InkMatches(img, Box(cx + 9, yU - fm.height() / 2, cx + wY + 9, yU + fm.height() / 2), kTop, "7", f));
  // Data inside the inner circle are clipped away; those outside are drawn.
  const double c45 = std::cos(M_PI / 4);
  EXPECT_FALSE(hvtest::Near(img, int(cx + 3 * s * c45), int(cy - 3 * s * c45), 1, hvtest::IsBlack));
  EXPECT_TRUE(hvtest::Near(img, int(cx + 8 * s * c45), int(cy - 8 * s * c45), 1, hvtest::IsBlack));
  // Angles: 0 on the right, 90 at the top; 360 is not written over 0.
  auto angleBox = [&](double deg) {
    const double X = cx + std::cos(deg * M_PI / 180) * (Rox + aw / 2 + 11);
    const double Y = cy - std::sin(deg * M_PI / 180) * (Roy + aw / 2 + 11);
    return Box(int(X - aw / 2), int(Y - ha / 2), int(X + aw / 2), int(Y + ha / 2));
  };
  EXPECT_TRUE(InkMatches(img, angleBox(0), hvtest::kLabel, "0", f));
  EXPECT_TRUE(InkMatches(img, angleBox(90), hvtest::kLabel, "90", f));
  EXPECT_TRUE(InkMatches(img, angleBox(350), hvtest::kLabel, "350", f));
  EXPECT_FALSE(InkMatches(img, angleBox(360), hvtest::kLabel, "360", f));
}

TEST(IsoPolar, StepOfTwentyTwoAndAHalfLeavesTheFullTurnUnlabelled) {
  auto d = UserDiagram();
  d->IsoScale(hvPolar);
  d->CountX(5);
  d->SpaceX(2);
  d->CountY(17);
  d->SpaceY(22.5f);
  d->DecimalAngle(1);
  const int w = 520, h = 520;
  IsoGeometry geo;
  QImage img(w, h, QImage::Format_RGB32);
  {
    QPainter p(&img);
    ASSERT_TRUE(DrawIsoDiagram(p, *d, img.rect(), true, true, &geo).ok());
  }
  ASSERT_EQ(geo.quarterTurns, 4);
  ASSERT_EQ(geo.stepAngle, 1);
  const QFontMetrics fm = Metrics(*d);
  const int aw = fm.horizontalAdvance("360.0"), ha = fm.height();
  auto angleBox = [&](int j) {
    const double th = j * 22.5 * M_PI / 180;
    const double X = geo.cx + std::cos(th) * (geo.outerX + aw / 2 + 11);
    const double Y = geo.cy - std::sin(th) * (geo.outerY + aw / 2 + 11);
    return Box(int(X - aw / 2), int(Y - ha / 2), int(X + aw / 2), int(Y + ha / 2));
  };
  EXPECT_TRUE(InkMatches(img, angleBox(15), hvtest::kLabel, "337.5", Font(*d)));
  EXPECT_TRUE(InkMatches(img, angleBox(0), hvtest::kLabel, "0.0", Font(*d)));
  EXPECT_FALSE(InkMatches(img, angleBox(16), hvtest::kLabel, "360.0", Font(*d)));
}

TEST(IsoPolar, HalfAndQuarterLayouts) {
  auto d = UserDiagram();
  d->IsoScale(hvPolar);
  d->CountX(6);
  d->SpaceX(2);
  d->SpaceY(10);
  for (auto [count, q] : {std::pair{19, 2}, std::pair{10, 1}}) {
    d->CountY(count);
    IsoGeometry geo;
    QImage img(500, 400, QImage::Format_RGB32);
    {
      QPainter p(&img);
      ASSERT_TRUE(DrawIsoDiagram(p, *d, img.rect(), true, true, &geo).ok());
    }
    EXPECT_EQ(geo.quarterTurns, q);
    EXPECT_TRUE(geo.polarDrawn);
    // The outer rim passes straight above the centre, solid black.
    EXPECT_TRUE(hvtest::IsBlack(img.pixel(geo.cx, geo.cy - geo.outerY + 1)) || hvtest::IsBlack(img.pixel(geo.cx, geo.cy - geo.outerY)));
    // A quarter leaves the left of its vertical radius empty.
    if (q == 1) {
      EXPECT_TRUE(hvtest::IsWhite(img.pixel(geo.cx - 20, geo.cy - geo.outerY / 2)));
    }
  }
}

TEST(IsoPolar, NoLayoutDrawsTheFrameLegendAndUnitOnly) {
  auto d = UserDiagram();
  d->IsoScale(hvPolar);
  d->Mode(hvShading);
  ASSERT_TRUE(d->Ranges()->Add(0, 10, 0x0000FF).ok());
  d->CountX(6);
  d->SpaceX(1);
  struct Case {
    std::int32_t countY;
    float spaceY, offset;
  } cases[] = {{38, 10, 0}, {1, 10, 0}, {-20, 10, 0}, {10, 10, -5}};
  for (const auto& c : cases) {
    d->CountY(c.countY);
    d->SpaceY(c.spaceY);
    d->Offset(c.offset);
    IsoGeometry geo;
    QImage img(400, 300, QImage::Format_RGB32);
    {
      QPainter p(&img);
      EXPECT_TRUE(DrawIsoDiagram(p, *d, img.rect(), true, true, &geo).ok());
    }
    EXPECT_FALSE(geo.polarDrawn) << c.countY;
    const int hL = Metrics(*d).height();
    EXPECT_TRUE(IsColor(img.pixel(geo.R + 6 + hL / 2, 5 + hL / 2), 0x0000FF)) << c.countY;
    EXPECT_TRUE(InkMatches(img, Box(geo.L + 3, geo.B, geo.R - 3, geo.B + 1), kTop, "[m]", Font(*d))) << c.countY;
  }
}

TEST(IsoPolar, PicturesOfTheHalfQuarterAndUndefinedLayouts) {
  // Half: stretched (not isotropic), both modes, the vertical axis labelled.
  auto d = UserDiagram();
  d->TitleOfGraph("Half circle");
  d->IsoScale(hvPolar);
  d->Isotropic(false);
  d->CountX(6);
  d->SpaceX(2);
  d->CountY(19);
  d->SpaceY(10);
  d->DecimalAxis(0);
  d->YAxis(true);
  d->LabelBorder(true);
  d->Mode(hvBothMode);
  QImage shade(40, 20, QImage::Format_RGB32);
  shade.fill(QColor(0xC0, 0xE0, 0x70));
  ASSERT_TRUE(d->Shading(Picture::FromImage(shade)).ok());
  AddLine(*d, 3, Circle(6, 1, 1, 37));
  auto region = d->Regions()->Add().value();
  ASSERT_TRUE(region->Points(MakePointArray({{-10, 2}, {10, 2}})).ok());
  hv::Status s;
  const QImage half = hvtest::Render(*d, 520, 360, &s);
  ASSERT_TRUE(s.ok());
  hvtest::SavePicture(half, "iso_polar_half");
  hvtest::ExpectReferencePicture(half, "iso_polar_half");

  // Quarter: an inner offset, shading with its legend at the right.
  d->TitleOfGraph("Quarter circle");
  d->Isotropic(true);
  d->CountY(10);
  d->Offset(2);
  d->Mode(hvShading);
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(d->Ranges()->Add(5.0f * k, 5.0f * (k + 1), 0x303030u * (k + 1)).ok());
  const QImage quarter = hvtest::Render(*d, 520, 420, &s);
  ASSERT_TRUE(s.ok());
  hvtest::SavePicture(quarter, "iso_polar_quarter");
  hvtest::ExpectReferencePicture(quarter, "iso_polar_quarter");

  // More than a full turn: no layout, only the legend and the unit.
  d->CountY(40);
  const QImage undefined = hvtest::Render(*d, 400, 300, &s);
  ASSERT_TRUE(s.ok());
  hvtest::SavePicture(undefined, "iso_polar_undefined");
  hvtest::ExpectReferencePicture(undefined, "iso_polar_undefined");
}

TEST(IsoDiagram, GetPictureHasTheClientSize) {
  auto d = UserDiagram();
  {
    DiagramWidget w(d);
    w.resize(321, 123);
    auto pic = d->GetPicture();
    ASSERT_TRUE(pic.ok());
    EXPECT_EQ((*pic)->Bitmap().size(), QSize(321, 123));
    // Its HIMETRIC size is that of the bitmap at the screen's resolution.
    EXPECT_EQ((*pic)->PixelSize(96, 96), QSize(321, 123));
  }
  d->SetExtent(QSize(5080, 2540));  // 2 by 1 inches
  auto pic = d->GetPicture();
  ASSERT_TRUE(pic.ok());
  EXPECT_EQ((*pic)->Bitmap().size(), QSize(192, 96));
}

TEST(IsoDiagram, Pictures) {
  const Bands bands;
  auto illuminance = [](double x, double y) {
    return 38 * std::exp(-((x - 10) * (x - 10) / 28 + (y - 4) * (y - 4) / 9));
  };
  // Cartesian: a road 30 m by 8 m, shading and iso-lines.
  auto d = UserDiagram();
  d->TitleOfGraph("Illuminance E [lx]");
  d->CountX(16);
  d->SpaceX(2);
  d->CountY(9);
  d->SpaceY(1);
  d->DecimalAxis(1);
  d->Mode(hvBothMode);
  d->Comment("Maintained illuminance on the road surface");
  const int pw = 600, ph = 160;
  QImage shade(pw, ph, QImage::Format_RGB32);
  for (int py = 0; py < ph; ++py)
    for (int px = 0; px < pw; ++px)
      shade.setPixelColor(px, py, TranslateColor(bands.colors[bands.Band(illuminance(px * 30.0 / pw, 8 - py * 8.0 / ph))]));
  ASSERT_TRUE(d->Shading(Picture::FromImage(shade)).ok());
  for (std::size_t i = 0; i < bands.colors.size(); ++i)
    ASSERT_TRUE(d->Ranges()->Add(bands.edges[i], bands.edges[i + 1], bands.colors[i]).ok());
  for (float v : {5.0f, 10.0f, 20.0f, 30.0f}) {
    const double a = std::sqrt(28 * std::log(38.0 / v)), b = std::sqrt(9 * std::log(38.0 / v));
    std::vector<std::array<float, 3>> pts;
    for (int k = 0; k <= 72; ++k)
      pts.push_back({float(10 + a * std::cos(k * M_PI / 36)), float(4 + b * std::sin(k * M_PI / 36)), v});
    AddLine(*d, v, pts);
  }
  auto kerb = d->Regions()->Add().value();
  ASSERT_TRUE(kerb->Points(MakePointArray({{0, 7}, {30, 7}})).ok());
  hv::Status s;
  const QImage isoCartesianBoth = hvtest::Render(*d, 720, 360, &s);
  hvtest::SavePicture(isoCartesianBoth, "iso_cartesian_both");
  hvtest::ExpectReferencePicture(isoCartesianBoth, "iso_cartesian_both");
  EXPECT_TRUE(s.ok());
  d->Mode(hvShading);
  d->LegendPosition(hvBottom);
  const QImage isoCartesianShadingBottom = hvtest::Render(*d, 720, 360, &s);
  hvtest::SavePicture(isoCartesianShadingBottom, "iso_cartesian_shading_bottom");
  hvtest::ExpectReferencePicture(isoCartesianShadingBottom, "iso_cartesian_shading_bottom");
  EXPECT_TRUE(s.ok());

  // Polar: luminous intensity on a half sphere seen from below, full circle.
  auto p = UserDiagram();
  p->TitleOfGraph("Intensity [cd/klm]");
  p->IsoScale(hvPolar);
  p->CountX(10);
  p->SpaceX(10);
  p->CountY(37);
  p->SpaceY(10);
  p->DecimalAxis(0);
  p->Mode(hvShading);
  p->Unit(QString::fromUtf8("[°]"));
  // A wide-beam luminaire, wider across (c = 0, 180) than along (c = 90, 270).
  auto intensity = [](double gamma, double c) {
    return 400 * std::exp(-(gamma / 50) * (gamma / 50) * (1 + 0.5 * std::sin(c) * std::sin(c)));
  };
  const std::vector<float> edges{0, 50, 100, 200, 300, 400};
  const std::uint32_t colors[] = {0xF0E0D0, 0xE0C080, 0xC0E070, 0x60D0F0, 0x6060F0};
  QImage disc(400, 400, QImage::Format_RGB32);
  for (int py = 0; py < 400; ++py)
    for (int px = 0; px < 400; ++px) {
      const double x = (px - 200) / 200.0 * 90, y = (200 - py) / 200.0 * 90;
      const double v = intensity(std::hypot(x, y), std::atan2(y, x));
      int k = 0;
      while (k + 1 < 5 && v >= edges[k + 1]) ++k;
      disc.setPixelColor(px, py, std::hypot(x, y) > 90 ? QColor(Qt::white) : TranslateColor(colors[k]));
    }
  ASSERT_TRUE(p->Shading(Picture::FromImage(disc)).ok());
  for (int k = 0; k < 5; ++k) ASSERT_TRUE(p->Ranges()->Add(edges[k], edges[k + 1], colors[k]).ok());
  const QImage isoPolarShading = hvtest::Render(*p, 640, 560, &s);
  hvtest::SavePicture(isoPolarShading, "iso_polar_shading");
  hvtest::ExpectReferencePicture(isoPolarShading, "iso_polar_shading");
  EXPECT_TRUE(s.ok());
  p->Mode(hvBothMode);
  p->LabelBorder(true);
  for (float v : {50.0f, 100.0f, 200.0f, 300.0f}) {
    std::vector<std::array<float, 3>> pts;
    for (int k = 0; k <= 90; ++k) {
      const double c = k * 2 * M_PI / 90;
      const double gamma = 50 * std::sqrt(std::log(400.0 / v) / (1 + 0.5 * std::sin(c) * std::sin(c)));
      pts.push_back({float(gamma * std::cos(c)), float(gamma * std::sin(c)), v});
    }
    AddLine(*p, v, pts);
  }
  const QImage isoPolarLines = hvtest::Render(*p, 640, 560, &s);
  hvtest::SavePicture(isoPolarLines, "iso_polar_lines");
  hvtest::ExpectReferencePicture(isoPolarLines, "iso_polar_lines");
  EXPECT_TRUE(s.ok());
}
