// The polar diagram: IntensityMax, the scales, the legend and the curves,
// checked on rendered images at positions worked out from measured text.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/photometric/polardiagram.h"
#include "support.h"
#include "tests/controls/reference_picture.h"

using namespace hv::photometric;
using hv::Code;
using hvtest::Box;
using hvtest::InkMatches;
using hvtest::kLabel;

namespace {

constexpr double kDeg = M_PI / 180.0;

// The layout of a polar diagram without title or comment inside a sunken
// border, as the drawing must work it out.
struct PolarLayout {
  int cw, ch, L, T, R, B, GL, GR, GB, LH, W, D;
  double rh;
  QFont font;
  PolarLayout(const PolarDiagram& d, int w, int h, int legendRows) {
    QImage probe(4, 4, QImage::Format_RGB32);
    font = hvtest::BodyFont(d, probe);
    const QFontMetrics fm(font, &probe);
    cw = fm.horizontalAdvance("180") + 2;
    ch = fm.height() + 2;
    L = 2, T = 2, R = w - 2, B = h - 2;
    GL = L + 3, GR = R - 3, GB = B - 3;
    if (d.ScaleVisible()) L += cw + 3, T += ch + 3, R -= cw + 3, B -= ch + 3;
    rh = ch * 1.1;
    LH = d.LegendVisible() ? static_cast<int>(legendRows * rh + rh) + 3 : 0;
    W = R - L;
    D = B - T - LH;
  }
  QRect LabelBox(int x, int y) const { return Box(x - cw / 2, y - ch / 2, x + cw / 2, y + ch / 2); }
};

std::shared_ptr<PolarDiagram> UserDiagram() {
  auto d = PolarDiagram::Create();
  EXPECT_TRUE(d->InitNew().ok());
  d->SetAmbientUserMode(true);
  return d;
}

std::shared_ptr<PolarCurve> AddCurve(PolarDiagram& d, hvPolarCurvePosition pos,
                                     std::initializer_list<std::array<float, 2>> pts,
                                     std::uint32_t color) {
  auto c = d.Curves()->Add(pos).value();
  EXPECT_TRUE(c->Values(MakePointArray(pts)).ok());
  c->Color(color);
  return c;
}

// A road luminaire: narrow across the road (C0-C180), wide along it (C90-C270).
void AddRoadLuminaire(PolarDiagram& d) {
  std::vector<std::array<float, 2>> across, along;
  const float c0[] = {260, 262, 265, 268, 270, 265, 245, 205, 150, 95, 45, 18, 6, 2, 1, 0, 0, 0, 0};
  const float c90[] = {260, 268, 285, 312, 348, 385, 410, 398, 300, 150, 60, 22, 8, 3, 1, 0, 0, 0, 0};
  for (int i = 0; i <= 18; ++i) {
    across.push_back({i * 10.0f, c0[i]});
    along.push_back({i * 10.0f, c90[i]});
  }
  auto a = d.Curves()->Add(hvLeftPosition).value();
  EXPECT_TRUE(a->Values(MakePointArray<2>(across)).ok());
  a->Matrix("C0-C180");
  a->Color(0xC00000);  // blue
  a->Width(1).ignore();
  auto b = d.Curves()->Add(hvRightPosition).value();
  EXPECT_TRUE(b->Values(MakePointArray<2>(along)).ok());
  b->Matrix("C90-C270");
  b->Plan(90);
  b->Color(0x0000C0);  // red
  b->Style(hvDash);
}

}  // namespace

TEST(PolarDiagram, IntensityMaxKeepsIntegersAboveOne) {
  auto d = PolarDiagram::Create();
  int repaints = 0;
  d->SetViewChanged([&] { ++repaints; });
  ASSERT_TRUE(d->IntensityMax(Variant(2.5)).ok());
  EXPECT_EQ(d->IntensityMax(), Variant(std::int32_t(2)));  // halves go to even
  ASSERT_TRUE(d->IntensityMax(Variant(3.5f)).ok());
  EXPECT_EQ(d->IntensityMax(), Variant(std::int32_t(4)));
  ASSERT_TRUE(d->IntensityMax(Variant(std::int16_t(700))).ok());

  struct Refused {
    Variant value;
    Code code;
  } refused[] = {{Variant(std::int32_t(1)), Code::E_INVALIDARG},
                 {Variant(1.4), Code::E_INVALIDARG},  // rounds to 1
                 {Variant(-20.0f), Code::E_INVALIDARG},
                 {Variant("500"), Code::E_INVALIDARG},
                 {Variant(true), Code::E_INVALIDARG},
                 {Variant(1e12), Code::DISP_E_OVERFLOW}};
  for (const auto& r : refused) {
    EXPECT_EQ(d->IntensityMax(r.value), r.code);
    EXPECT_EQ(d->IntensityMax(), Variant(std::int32_t(700)));
  }
  EXPECT_TRUE(d->IntensityMax(Variant()).ok());
  EXPECT_TRUE(d->IntensityMax().IsEmpty());
  ASSERT_TRUE(d->IntensityMax(Variant(std::int32_t(9))).ok());
  EXPECT_TRUE(d->RestoreIntensityMaxByDefault().ok());
  EXPECT_TRUE(d->IntensityMax().IsEmpty());
  EXPECT_FALSE(d->IsDirty());
  EXPECT_EQ(repaints, 0);
}

TEST(PolarDiagram, EmptyControlsAndInitialisation) {
  auto d = PolarDiagram::Create();
  EXPECT_EQ(d->Type(), hvPolarDiagram);
  EXPECT_EQ(d->Limit(), hvFullLimit);
  EXPECT_TRUE(d->ScaleVisible() && d->LegendVisible() && d->Border());
  EXPECT_FALSE(d->SubScale());
  EXPECT_TRUE(d->TitleOfMatrix().isEmpty());
  d->ScaleVisible(false);
  ASSERT_TRUE(d->InitNew().ok());
  EXPECT_FALSE(d->ScaleVisible());  // the empty initialisation leaves it
  const QString titles[] = {d->TitleOfMatrix(), d->TitleOfInclination(), d->TitleOfPlan(),
                            d->TitleOfIntensityMax(), d->TitleOfSite(), d->TitleOfStyle()};
  const char* expected[] = {"Matrix", "Inc", "Plan", "Max", "Site", "Style"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(titles[i], QString(expected[i]));
  EXPECT_EQ(*d->IntensityMaxByDefault(), 0.0f);
}

TEST(PolarDiagram, EmptyUserDiagramRingsReadEightSixFourTwo) {
  auto d = UserDiagram();
  const int w = 420, h = 460;
  hv::Status s;
  const QImage img = hvtest::Render(*d, w, h, &s);
  ASSERT_TRUE(s.ok());
  const PolarLayout g(*d, w, h, 0);
  const int dd = std::min(g.W, g.D), CL = g.L + (g.W - dd) / 2, CT = g.T + (g.D - dd) / 2;
  const int cx = CL + dd / 2, cy = CT + dd / 2;
  const int n = 5;
  const char* values[] = {"8", "6", "4", "2"};
  for (int i = 1; i < n; ++i) {
    const QRect upper = g.LabelBox(cx, CT + (i * dd) / (2 * n));
    const QRect lower = g.LabelBox(cx, CT + dd - (i * dd) / (2 * n));
    EXPECT_TRUE(InkMatches(img, upper, kLabel, values[i - 1], g.font)) << i;
    EXPECT_TRUE(InkMatches(img, lower, kLabel, values[i - 1], g.font)) << i;
    EXPECT_FALSE(InkMatches(img, upper, kLabel, "9", g.font));
  }
  // Ring i has the radius (n - i) d / (2n): look between two radial lines (at 5 degrees).
  const double c = std::cos(5 * kDeg), sn = std::sin(5 * kDeg);
  for (int i = 1; i < n; ++i) {
    const double rho = double(n - i) * dd / (2 * n);
    EXPECT_TRUE(hvtest::Near(img, int(cx + rho * c), int(cy + rho * sn), 2, hvtest::IsGrey)) << i;
    const double between = rho + dd / (4.0 * n);
    EXPECT_FALSE(hvtest::Near(img, int(cx + between * c), int(cy + between * sn), 1, hvtest::IsGrey)) << i;
  }
  // The outer circle is solid black.
  for (int a = 5; a < 360; a += 30)
    EXPECT_TRUE(hvtest::Near(img, int(cx + dd / 2.0 * std::cos(a * kDeg)),
                             int(cy + dd / 2.0 * std::sin(a * kDeg)), 1, hvtest::IsBlack))
        << a;
  // The angle labels: 0 at the bottom, 180 at the top, 90 at both sides.
  // Label points are turned about the centre and truncated.
  const double reach = CL + dd + g.cw / 2 + 1 - cx;
  auto at = [&](int degrees) {
    return g.LabelBox(int(cx + reach * std::cos(degrees * kDeg)), int(cy + reach * std::sin(degrees * kDeg)));
  };
  EXPECT_TRUE(InkMatches(img, at(90), kLabel, "0", g.font));
  EXPECT_TRUE(InkMatches(img, at(270), kLabel, "180", g.font));
  EXPECT_TRUE(InkMatches(img, at(0), kLabel, "90", g.font));
  EXPECT_TRUE(InkMatches(img, at(180), kLabel, "90", g.font));
  EXPECT_TRUE(InkMatches(img, at(130), kLabel, "40", g.font));
}

TEST(PolarDiagram, DesignTimeShowsTheScaleOfOneHundredAndNoCurves) {
  auto d = PolarDiagram::Create();
  ASSERT_TRUE(d->InitNew().ok());
  AddCurve(*d, hvLeftPosition, {{0, 5000}, {90, 5000}}, 0x0000FF);
  const int w = 400, h = 440;
  const QImage img = hvtest::Render(*d, w, h);
  const PolarLayout g(*d, w, h, 0);
  const int dd = std::min(g.W, g.D), CT = g.T + (g.D - dd) / 2, cx = g.L + (g.W - dd) / 2 + dd / 2;
  EXPECT_TRUE(InkMatches(img, g.LabelBox(cx, CT + dd / 10), kLabel, "80", g.font));
  EXPECT_TRUE(InkMatches(img, g.LabelBox(cx, CT + 4 * dd / 10), kLabel, "20", g.font));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_NE(QColor(img.pixel(x, y)), QColor(Qt::red)) << x << "," << y;
}

TEST(PolarDiagram, ScaleFollowsIntensityMaxOrTheCurves) {
  auto d = UserDiagram();
  d->LegendVisible(false);
  AddCurve(*d, hvLeftPosition, {{0, 850}, {90, 100}}, 0);
  const int w = 400, h = 400;
  const PolarLayout g(*d, w, h, 0);
  const int dd = std::min(g.W, g.D), CT = g.T + (g.D - dd) / 2, cx = g.L + (g.W - dd) / 2 + dd / 2;
  auto topRing = [&](const QImage& img, const char* text) {
    return InkMatches(img, g.LabelBox(cx, CT + dd / 10), kLabel, text, g.font);
  };
  EXPECT_TRUE(topRing(hvtest::Render(*d, w, h), "720"));  // M = 900
  ASSERT_TRUE(d->IntensityMax(Variant(std::int32_t(1234))).ok());
  EXPECT_TRUE(topRing(hvtest::Render(*d, w, h), "1040"));  // M = 1300
}

TEST(PolarDiagram, HalfFormLabelsNinetyToNinetyOverASolidDiameter) {
  auto d = UserDiagram();
  d->Limit(hvHalfLimit);
  const int w = 440, h = 320;
  const QImage img = hvtest::Render(*d, w, h);
  hvtest::SavePicture(img, "polar_half_empty");
  hvtest::ExpectReferencePicture(img, "polar_half_empty");
  const PolarLayout g(*d, w, h, 0);
  const int dd = std::min(g.W, 2 * g.D), r = std::min(g.W / 2, g.D);
  const int HL = g.L + (g.W - dd) / 2, HR = HL + dd, Y0 = g.T + (g.D - r) / 2, cx = HL + dd / 2;
  const double reach = HR + g.cw / 2 - cx;
  const int expected[] = {90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  for (int p = 0; p <= 18; ++p) {
    const double a = p * 10 * kDeg;
    EXPECT_TRUE(InkMatches(img, g.LabelBox(int(cx + reach * std::cos(a)), int(Y0 + reach * std::sin(a))),
                           kLabel, QString::number(expected[p]), g.font))
        << p;
  }
  int black = 0;
  for (int x = HL + 1; x < HR - 1; ++x) black += hvtest::IsBlack(img.pixel(x, Y0));
  EXPECT_GE(black, (HR - HL - 2) * 95 / 100);
  // The lowest arc label: M (n - 1) / n = 8 just above the rim.
  EXPECT_TRUE(InkMatches(img, g.LabelBox(cx, Y0 + r - (2 * r) / 10), kLabel, "8", g.font));
}

TEST(PolarDiagram, CartesianFormLabelsEveryTwentyOrTenDegrees) {
  auto d = UserDiagram();
  d->Type(hvCartesianDiagram);
  const int w = 560, h = 360;
  const PolarLayout g(*d, w, h, 0);
  const int YB = g.B - g.LH;
  auto labelAt = [&](int x) { return Box(x - g.cw / 2, YB + 1, x + g.cw / 2, YB + 2 * (g.ch / 2) + 1); };

  const QImage full = hvtest::Render(*d, w, h);
  const double dx = g.W / 36.0;
  for (int p = 0; p <= 36; ++p) {
    const QRect box = labelAt(g.L + int(p * dx));
    const int value = p <= 18 ? 180 - 10 * p : 10 * (p - 18);
    if (p % 2 == 0) {
      EXPECT_TRUE(InkMatches(full, box, kLabel, QString::number(value), g.font)) << p;
    } else {
      bool blank = true;
      for (int y = box.top() + 2; y < box.bottom() - 1; ++y) blank = blank && hvtest::IsWhite(full.pixel(box.center().x(), y));
      EXPECT_TRUE(blank) << p;
    }
  }
  // The centre line is solid between the intensity grid lines; the axis too.
  const int xc = g.L + g.W / 2;
  for (int i = 0; i < 5; ++i) {
    const int y = g.T + int((i + 0.5) * (YB - g.T) / 5);
    EXPECT_TRUE(hvtest::IsBlack(full.pixel(xc, y))) << i;
    EXPECT_FALSE(hvtest::IsBlack(full.pixel(xc - 3, y)));
    EXPECT_FALSE(hvtest::IsBlack(full.pixel(xc + 3, y)));
  }
  EXPECT_TRUE(hvtest::IsBlack(full.pixel(g.L + g.W / 4, YB)));

  d->Limit(hvHalfLimit);
  const QImage half = hvtest::Render(*d, w, h);
  const double hx = g.W / 18.0;
  for (int p = 9; p <= 27; ++p)
    EXPECT_TRUE(InkMatches(half, labelAt(g.L + int((p - 9) * hx)), kLabel,
                           QString::number(p <= 18 ? 180 - 10 * p : 10 * (p - 18)), g.font))
        << p;
}

TEST(PolarDiagram, CurvesOfIntensityZeroLieOnTheCentreOrTheAxis) {
  auto d = UserDiagram();
  d->LegendVisible(false);
  AddCurve(*d, hvRightPosition, {{0, 0}, {60, 0}, {120, 0}}, 0x0000FF);
  const int w = 400, h = 400;
  const PolarLayout g(*d, w, h, 0);
  const QImage polar = hvtest::Render(*d, w, h);
  const int dd = std::min(g.W, g.D), CL = g.L + (g.W - dd) / 2, CT = g.T + (g.D - dd) / 2;
  EXPECT_EQ(QColor(polar.pixel(int(CL + dd / 2.0), int(CT + dd / 2.0))), QColor(Qt::red));

  d->Type(hvCartesianDiagram);
  const QImage cart = hvtest::Render(*d, w, h);
  const int YB = g.B;
  const int hw = g.W / 2;
  EXPECT_EQ(QColor(cart.pixel(int(g.L + hw * (30.0 / 180 + 1)), YB)), QColor(Qt::red));
  EXPECT_EQ(QColor(cart.pixel(int(g.L + hw * (100.0 / 180 + 1)), YB)), QColor(Qt::red));
  EXPECT_NE(QColor(cart.pixel(int(g.L + hw * (20.0 / 180)), YB)), QColor(Qt::red));  // not on the left
}

TEST(PolarDiagram, LegendRowsFillEachHalfFromTheTop) {
  auto d = UserDiagram();
  const std::uint32_t left[] = {0x0000FF, 0x00A000, 0xFF0000};
  for (auto c : left) AddCurve(*d, hvLeftPosition, {{0, 100}, {90, 50}}, c);
  AddCurve(*d, hvRightPosition, {{0, 100}, {90, 50}}, 0xFF00FF);
  const int w = 600, h = 500;
  hv::Status s;
  const QImage img = hvtest::Render(*d, w, h, &s);
  ASSERT_TRUE(s.ok());
  const PolarLayout g(*d, w, h, 3);
  auto sample = [&](int row, int column) {
    const int top = int(g.GB - (row + 1) * g.rh), bottom = int(g.GB - row * g.rh);
    const int gw = g.GR - g.GL;
    const int cl = g.GL + column * gw / 12, cr = g.GL + (column + 1) * gw / 12;
    return QColor(img.pixel((cl + cr) / 2, (top + bottom) / 2));
  };
  EXPECT_EQ(sample(2, 5), TranslateColor(left[0]));
  EXPECT_EQ(sample(1, 5), TranslateColor(left[1]));
  EXPECT_EQ(sample(0, 5), TranslateColor(left[2]));
  EXPECT_EQ(sample(2, 11), TranslateColor(0xFF00FF));
  EXPECT_EQ(sample(1, 11), QColor(Qt::white));
  // The header row above them carries the column titles in both halves.
  const int top = int(g.GB - 4 * g.rh), bottom = int(g.GB - 3 * g.rh);
  const int gw = g.GR - g.GL;
  EXPECT_TRUE(InkMatches(img, Box(g.GL + 6 * gw / 12, top, g.GL + 7 * gw / 12, bottom), kLabel, "Matrix", g.font));
  EXPECT_TRUE(InkMatches(img, Box(g.GL + 3 * gw / 12, top, g.GL + 4 * gw / 12, bottom), kLabel, "Max", g.font));
}

TEST(PolarDiagram, HiddenScaleDrawsOnlyLightGrid) {
  auto d = UserDiagram();
  d->ScaleVisible(false);
  const QImage img = hvtest::Render(*d, 300, 300);
  for (int y = 3; y < 260; ++y)  // above the legend's texts
    for (int x = 3; x < 297; ++x) ASSERT_NE(QColor(img.pixel(x, y)), QColor(0x80, 0x80, 0x80)) << x << "," << y;
  int light = 0;
  for (int y = 3; y < 297; ++y)
    for (int x = 3; x < 297; ++x) light += QColor(img.pixel(x, y)) == QColor(0xCA, 0xCA, 0xCA);
  EXPECT_GT(light, 500) << light;
}

TEST(PolarDiagram, ACurveWithoutValuesStopsTheDrawingOnlyWithALegend) {
  auto d = UserDiagram();
  ASSERT_TRUE(d->Curves()->Add().ok());
  hv::Status s;
  hvtest::Render(*d, 300, 300, &s);
  EXPECT_EQ(s, Code::E_FAIL);
  d->LegendVisible(false);
  hvtest::Render(*d, 300, 300, &s);
  EXPECT_TRUE(s.ok());
}

TEST(PolarDiagram, Pictures) {
  auto d = UserDiagram();
  d->TitleOfGraph("Luminous intensity [cd/klm]");
  d->Comment("Road luminaire, 1 lamp\r\nC0-C180 across the road, C90-C270 along it");
  AddRoadLuminaire(*d);
  hv::Status s;
  const QImage polarFull = hvtest::Render(*d, 560, 640, &s);
  hvtest::SavePicture(polarFull, "polar_full");
  hvtest::ExpectReferencePicture(polarFull, "polar_full");
  EXPECT_TRUE(s.ok());
  d->Limit(hvHalfLimit);
  d->SubScale(true);
  const QImage polarHalfSubscale = hvtest::Render(*d, 560, 440, &s);
  hvtest::SavePicture(polarHalfSubscale, "polar_half_subscale");
  hvtest::ExpectReferencePicture(polarHalfSubscale, "polar_half_subscale");
  EXPECT_TRUE(s.ok());
  d->Type(hvCartesianDiagram);
  d->Limit(hvFullLimit);
  d->SubScale(false);
  const QImage polarCartesian = hvtest::Render(*d, 640, 440, &s);
  hvtest::SavePicture(polarCartesian, "polar_cartesian");
  hvtest::ExpectReferencePicture(polarCartesian, "polar_cartesian");
  EXPECT_TRUE(s.ok());
  d->Limit(hvHalfLimit);
  d->SubScale(true);
  const QImage cartesianHalf = hvtest::Render(*d, 640, 440, &s);
  hvtest::SavePicture(cartesianHalf, "polar_cartesian_half");
  hvtest::ExpectReferencePicture(cartesianHalf, "polar_cartesian_half");
  EXPECT_TRUE(s.ok());
  d->Type(hvPolarDiagram);
  d->Limit(hvFullLimit);
  d->ScaleVisible(false);
  const QImage withoutScale = hvtest::Render(*d, 480, 560, &s);
  hvtest::SavePicture(withoutScale, "polar_without_scale");
  hvtest::ExpectReferencePicture(withoutScale, "polar_without_scale");
  EXPECT_TRUE(s.ok());
}
