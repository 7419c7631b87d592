// The polar diagram: IntensityMax, the scales, the legend and the curves,
// checked on rendered images at positions worked out from measured text.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/photometric/polardiagram.h"
#include "support.h"

using namespace hv::photometric;
using hv::Code;
using hvtest::Box;
using hvtest::InkMatches;
using hvtest::kLabel;
using Rect = hv::photometric::gdi::Rect;

namespace {

constexpr double kDeg = M_PI / 180.0;

// The drawing's own layout of a w x h diagram without title or comment, to
// find things in its picture (the layout itself is checked by hand below).
PolarGeometry Layout(const PolarDiagram& d, int w, int h) {
  return LayoutPolarDiagram(d, hvtest::Working(w, h), hvtest::BodyMeasure(d)).value();
}

QFont Font(const PolarDiagram& d) {
  QImage probe(4, 4, QImage::Format_RGB32);
  return hvtest::BodyFont(d, probe);
}

// The labels of the scale, in drawing order.
std::vector<PolarScaleMark> Labels(const PolarGeometry& g) {
  std::vector<PolarScaleMark> labels;
  for (const auto& m : g.marks)
    if (m.kind == PolarScaleMark::Label) labels.push_back(m);
  return labels;
}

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

// Worked by hand with six pixels a character and lines twelve high: "180"
// gives the label cell cw = 20, ch = 14, a legend row 15.4 high and, with the
// header alone, a legend trunc(15.4) + 3 = 18 high. In 400 x 300 the scale
// leaves (23, 17)-(377, 283): W = 354, D = 283 - 17 - 18 = 248.
TEST(PolarLayout, FullCircleAtDesignTime) {
  auto d = PolarDiagram::Create();
  ASSERT_TRUE(d->InitNew().ok());
  const PolarGeometry g = LayoutPolarDiagram(*d, {0, 0, 400, 300}, hvtest::FixedMeasure()).value();
  EXPECT_EQ(g.cw, 20);
  EXPECT_EQ(g.ch, 14);
  EXPECT_EQ(g.legend.height, 18);
  EXPECT_EQ(g.scaleMax, 100);
  // d = 248 centred across: CL = 23 + 106 / 2 = 76; the centre (200, 141).
  EXPECT_EQ(g.plot.l, 76);
  EXPECT_EQ(g.plot.t, 17);
  EXPECT_EQ(g.plot.r, 324);
  EXPECT_EQ(g.plot.b, 265);
  EXPECT_TRUE(g.clip.contains(QPoint(200, 141)));
  EXPECT_FALSE(g.clip.contains(QPoint(80, 21)));  // a corner of the box, outside the circle
  // The circle, 36 radial lines each with its label, 4 rings, 8 ring labels.
  ASSERT_EQ(g.marks.size(), 1u + 72u + 4u + 8u);
  using M = PolarScaleMark;
  auto is = [](const M& m, M::Kind kind, Rect box, long long value = 0) {
    return m.kind == kind && m.box.l == box.l && m.box.t == box.t && m.box.r == box.r &&
           m.box.b == box.b && m.value == value;
  };
  EXPECT_TRUE(is(g.marks[0], M::OutlineCircle, {76, 17, 324, 265}));
  // 0 degrees of the screen points right, where the scale reads 90; the
  // label point lies 248 / 2 + 10 + 1 = 135 from the centre.
  EXPECT_TRUE(is(g.marks[1], M::GridLine, {200, 141, 324, 141}));
  EXPECT_TRUE(is(g.marks[2], M::Label, {325, 134, 345, 148}, 90));
  // Nine steps clockwise: straight down, reading 0.
  EXPECT_TRUE(is(g.marks[19], M::GridLine, {200, 141, 200, 265}));
  EXPECT_TRUE(is(g.marks[20], M::Label, {190, 269, 210, 283}, 0));
  // Ring 1 is inset by 248 / 10 = 24.8 (truncated); its labels read 80.
  EXPECT_TRUE(is(g.marks[73], M::GridCircle, {100, 41, 299, 240}));
  EXPECT_TRUE(is(g.marks[77], M::Label, {190, 34, 210, 48}, 80));
  EXPECT_TRUE(is(g.marks[78], M::Label, {190, 234, 210, 248}, 80));
  EXPECT_TRUE(is(g.marks[84], M::Label, {190, 159, 210, 173}, 20));  // 17 + 248 - 4 x 248 / 10
}

TEST(PolarLayout, HalfCircleAndCartesianForms) {
  auto d = PolarDiagram::Create();
  ASSERT_TRUE(d->InitNew().ok());
  d->Limit(hvHalfLimit);
  using M = PolarScaleMark;
  auto is = [](const M& m, M::Kind kind, Rect box, long long value = 0) {
    return m.kind == kind && m.box.l == box.l && m.box.t == box.t && m.box.r == box.r &&
           m.box.b == box.b && m.value == value;
  };
  // Half: d = min(354, 2 x 248) = 354, r = 177, the diameter at 17 + (248 - 177) / 2 = 52.
  const PolarGeometry half = LayoutPolarDiagram(*d, {0, 0, 400, 300}, hvtest::FixedMeasure()).value();
  EXPECT_EQ(half.plot.l, 23);
  EXPECT_EQ(half.plot.t, 52);
  EXPECT_EQ(half.plot.r, 377);
  EXPECT_EQ(half.plot.b, 229);
  EXPECT_EQ(half.clip.boundingRect(), QRect(23, 52, 354, 177));
  EXPECT_TRUE(is(half.marks[0], M::OutlineLowerHalf, {23, -125, 377, 229}));
  EXPECT_TRUE(is(half.marks[1], M::OutlineLine, {23, 52, 377, 52}));
  // 0 degrees (the right end of the diameter) has its label only, 187 out.
  EXPECT_TRUE(is(half.marks[2], M::Label, {377, 45, 397, 59}, 90));
  EXPECT_TRUE(is(half.marks[19], M::GridLine, {200, 52, 200, 229}));
  EXPECT_TRUE(is(half.marks[20], M::Label, {190, 232, 210, 246}, 0));
  EXPECT_TRUE(is(half.marks[37], M::Label, {3, 45, 23, 59}, 90));  // 180 degrees: the left end
  EXPECT_TRUE(is(half.marks[38], M::GridLowerHalf, {58, -89, 341, 193}));  // inset by 35.4
  EXPECT_TRUE(is(half.marks[42], M::Label, {190, 187, 210, 201}, 80));  // 229 - 354 / 10

  // Cartesian: the plot (23, 17)-(377, 265), angle steps of 354 / 36.
  d->Type(hvCartesianDiagram);
  d->Limit(hvFullLimit);
  const PolarGeometry cart = LayoutPolarDiagram(*d, {0, 0, 400, 300}, hvtest::FixedMeasure()).value();
  EXPECT_EQ(cart.plot.b, 265);
  EXPECT_EQ(cart.clip.boundingRect(), QRect(23, 17, 355, 249));
  EXPECT_TRUE(is(cart.marks[0], M::OutlineLine, {23, 265, 377, 265}));
  EXPECT_TRUE(is(cart.marks[1], M::OutlineLine, {200, 17, 200, 265}));
  EXPECT_TRUE(is(cart.marks[2], M::GridLine, {23, 17, 23, 265}));
  EXPECT_TRUE(is(cart.marks[3], M::Label, {13, 266, 33, 280}, 180));
  EXPECT_TRUE(is(cart.marks[4], M::GridLine, {32, 17, 32, 265}));  // 10 degrees: sub line, no label
  EXPECT_FALSE(cart.marks[4].main);
  EXPECT_TRUE(is(cart.marks[6], M::Label, {32, 266, 52, 280}, 160));  // 23 + trunc(19.67)
  const auto labels = Labels(cart);
  ASSERT_EQ(labels.size(), 19u + 5u);
  EXPECT_TRUE(is(labels[19], M::Label, {190, 10, 210, 24}, 100));
  EXPECT_TRUE(is(labels[20], M::Label, {190, 59, 210, 73}, 80));  // 17 + trunc(248 / 5)
}

TEST(PolarLayout, CurvePointsInEachForm) {
  auto d = UserDiagram();
  ASSERT_TRUE(d->IntensityMax(Variant(std::int32_t(200))).ok());
  const Rect working{0, 0, 400, 300};
  // Full circle (76, 17)-(324, 265), M = 200: 100 cd is half the radius of 124.
  const PolarGeometry full = LayoutPolarDiagram(*d, working, hvtest::FixedMeasure()).value();
  ASSERT_EQ(full.scaleMax, 200);
  EXPECT_EQ(PolarPoint(full, true, 90, 100), QPoint(262, 141));
  EXPECT_EQ(PolarPoint(full, false, 0, 200), QPoint(200, 265));
  EXPECT_EQ(PolarPoint(full, false, 180, 200), QPoint(200, 17));
  // Half circle (23, 52)-(377, 229): 60 degrees at full intensity.
  d->Limit(hvHalfLimit);
  const PolarGeometry half = LayoutPolarDiagram(*d, working, hvtest::FixedMeasure()).value();
  EXPECT_EQ(PolarPoint(half, true, 60, 200), QPoint(353, 140));  // 23 + 177 (1 + sin 60); 52 + 88.5
  // Cartesian (23, 17)-(377, 265): 45 degrees a quarter of the half width out.
  d->Type(hvCartesianDiagram);
  d->Limit(hvFullLimit);
  const PolarGeometry cart = LayoutPolarDiagram(*d, working, hvtest::FixedMeasure()).value();
  EXPECT_EQ(PolarPoint(cart, true, 45, 100), QPoint(244, 141));   // 23 + 177 x 1.25
  EXPECT_EQ(PolarPoint(cart, false, 45, 100), QPoint(155, 141));  // 23 + 177 x 0.75
}

TEST(PolarDiagram, EmptyUserDiagramRingsReadEightSixFourTwo) {
  auto d = UserDiagram();
  const int w = 420, h = 460;
  hv::Status s;
  const QImage img = hvtest::Render(*d, w, h, &s);
  ASSERT_TRUE(s.ok());
  const PolarGeometry g = Layout(*d, w, h);
  ASSERT_EQ(g.scaleMax, 10);
  const QFont f = Font(*d);
  // Every label of the scale where the layout puts it: the angles 90 ... 0
  // ... 180 ... 100, then 8, 6, 4, 2 above and below the centre.
  const auto labels = Labels(g);
  ASSERT_EQ(labels.size(), 36u + 8u);
  const long long rings[] = {8, 8, 6, 6, 4, 4, 2, 2};
  for (std::size_t k = 0; k < labels.size(); ++k) {
    if (k >= 36) {
      EXPECT_EQ(labels[k].value, rings[k - 36]);
    }
    EXPECT_TRUE(InkMatches(img, labels[k].box.Q(), kLabel, QString::number(labels[k].value), f)) << k;
  }
  EXPECT_FALSE(InkMatches(img, labels[36].box.Q(), kLabel, "9", f));
  // The rings dotted grey, nothing grey between them (at 5 degrees, between
  // two radial lines); the outer circle solid black.
  const int dd = g.plot.Width(), cx = g.plot.l + dd / 2, cy = g.plot.t + dd / 2;
  const double c = std::cos(5 * kDeg), sn = std::sin(5 * kDeg);
  for (const auto& m : g.marks) {
    if (m.kind != PolarScaleMark::GridCircle) continue;
    const double rho = (m.box.r - m.box.l) / 2.0;
    EXPECT_TRUE(hvtest::Near(img, int(cx + rho * c), int(cy + rho * sn), 2, hvtest::IsGrey)) << rho;
    const double between = rho + dd / 20.0;
    EXPECT_FALSE(hvtest::Near(img, int(cx + between * c), int(cy + between * sn), 1, hvtest::IsGrey)) << rho;
  }
  for (int a = 5; a < 360; a += 30)
    EXPECT_TRUE(hvtest::Near(img, int(cx + dd / 2.0 * std::cos(a * kDeg)),
                             int(cy + dd / 2.0 * std::sin(a * kDeg)), 1, hvtest::IsBlack))
        << a;
}

TEST(PolarDiagram, DesignTimeShowsTheScaleOfOneHundredAndNoCurves) {
  auto d = PolarDiagram::Create();
  ASSERT_TRUE(d->InitNew().ok());
  AddCurve(*d, hvLeftPosition, {{0, 5000}, {90, 5000}}, 0x0000FF);
  const int w = 400, h = 440;
  const QImage img = hvtest::Render(*d, w, h);
  const auto labels = Labels(Layout(*d, w, h));
  ASSERT_EQ(labels.size(), 36u + 8u);
  EXPECT_EQ(labels[36].value, 80);
  EXPECT_TRUE(InkMatches(img, labels[36].box.Q(), kLabel, "80", Font(*d)));
  EXPECT_TRUE(InkMatches(img, labels[42].box.Q(), kLabel, "20", Font(*d)));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_NE(QColor(img.pixel(x, y)), QColor(Qt::red)) << x << "," << y;
}

TEST(PolarDiagram, ScaleFollowsIntensityMaxOrTheCurves) {
  auto d = UserDiagram();
  d->LegendVisible(false);
  AddCurve(*d, hvLeftPosition, {{0, 850}, {90, 100}}, 0);
  const int w = 400, h = 400;
  EXPECT_EQ(Layout(*d, w, h).scaleMax, 900);
  auto topRing = [&](const char* text) {
    const QImage img = hvtest::Render(*d, w, h);
    return InkMatches(img, Labels(Layout(*d, w, h))[36].box.Q(), kLabel, text, Font(*d));
  };
  EXPECT_TRUE(topRing("720"));
  ASSERT_TRUE(d->IntensityMax(Variant(std::int32_t(1234))).ok());
  EXPECT_EQ(Layout(*d, w, h).scaleMax, 1300);
  EXPECT_TRUE(topRing("1040"));
}

TEST(PolarDiagram, HalfFormLabelsNinetyToNinetyOverASolidDiameter) {
  auto d = UserDiagram();
  d->Limit(hvHalfLimit);
  const int w = 440, h = 320;
  const QImage img = hvtest::Render(*d, w, h);
  hvtest::SavePicture(img, "polar_half_empty");
  hvtest::ExpectReferencePicture(img, "polar_half_empty");
  const PolarGeometry g = Layout(*d, w, h);
  const auto labels = Labels(g);
  const int expected[] = {90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  ASSERT_EQ(labels.size(), 19u + 4u);
  for (int p = 0; p <= 18; ++p) {
    EXPECT_EQ(labels[static_cast<std::size_t>(p)].value, expected[p]);
    EXPECT_TRUE(InkMatches(img, labels[static_cast<std::size_t>(p)].box.Q(), kLabel,
                           QString::number(expected[p]), Font(*d)))
        << p;
  }
  // No dotted line over the diameter: it is solid black.
  int black = 0;
  for (int x = g.plot.l + 1; x < g.plot.r - 1; ++x) black += hvtest::IsBlack(img.pixel(x, g.plot.t));
  EXPECT_GE(black, (g.plot.Width() - 2) * 95 / 100);
  // The lowest arc label: M (n - 1) / n = 8 just above the rim.
  EXPECT_EQ(labels[19].value, 8);
  EXPECT_TRUE(InkMatches(img, labels[19].box.Q(), kLabel, "8", Font(*d)));
}

TEST(PolarDiagram, CartesianFormLabelsEveryTwentyOrTenDegrees) {
  auto d = UserDiagram();
  d->Type(hvCartesianDiagram);
  const int w = 560, h = 360;
  const PolarGeometry g = Layout(*d, w, h);
  const QImage full = hvtest::Render(*d, w, h);
  // Labelled angles every second position, 180 ... 0 ... 180; the positions
  // between them stay blank under the axis.
  const auto labels = Labels(g);
  ASSERT_EQ(labels.size(), 19u + 5u);
  for (int k = 0; k <= 18; ++k) {
    const PolarScaleMark& label = labels[static_cast<std::size_t>(k)];
    EXPECT_EQ(label.value, k <= 9 ? 180 - 20 * k : 20 * (k - 9));
    EXPECT_TRUE(InkMatches(full, label.box.Q(), kLabel, QString::number(label.value), Font(*d))) << k;
    if (k == 18) continue;
    const int x = (label.box.l + labels[static_cast<std::size_t>(k + 1)].box.l) / 2 + g.cw / 2;
    bool blank = true;
    for (int y = label.box.t + 2; y < label.box.b - 2; ++y) blank = blank && hvtest::IsWhite(full.pixel(x, y));
    EXPECT_TRUE(blank) << k;
  }
  // The centre line is solid between the intensity grid lines; the axis too.
  const int xc = g.plot.l + g.plot.Width() / 2;
  for (int i = 0; i < 5; ++i) {
    const int y = g.plot.t + int((i + 0.5) * g.plot.Height() / 5);
    EXPECT_TRUE(hvtest::IsBlack(full.pixel(xc, y))) << i;
    EXPECT_FALSE(hvtest::IsBlack(full.pixel(xc - 3, y)));
    EXPECT_FALSE(hvtest::IsBlack(full.pixel(xc + 3, y)));
  }
  EXPECT_TRUE(hvtest::IsBlack(full.pixel(g.plot.l + g.plot.Width() / 4, g.plot.b)));

  d->Limit(hvHalfLimit);
  const QImage half = hvtest::Render(*d, w, h);
  const auto halfLabels = Labels(Layout(*d, w, h));
  ASSERT_EQ(halfLabels.size(), 19u + 5u);
  for (int p = 9; p <= 27; ++p) {
    const PolarScaleMark& label = halfLabels[static_cast<std::size_t>(p - 9)];
    EXPECT_EQ(label.value, p <= 18 ? 180 - 10 * p : 10 * (p - 18));
    EXPECT_TRUE(InkMatches(half, label.box.Q(), kLabel, QString::number(label.value), Font(*d))) << p;
  }
}

TEST(PolarDiagram, CurvesOfIntensityZeroLieOnTheCentreOrTheAxis) {
  auto d = UserDiagram();
  d->LegendVisible(false);
  AddCurve(*d, hvRightPosition, {{0, 0}, {60, 0}, {120, 0}}, 0x0000FF);
  const int w = 400, h = 400;
  const QImage polar = hvtest::Render(*d, w, h);
  const PolarGeometry g = Layout(*d, w, h);
  EXPECT_EQ(QColor(polar.pixel(PolarPoint(g, true, 60, 0))), QColor(Qt::red));
  EXPECT_EQ(PolarPoint(g, true, 60, 0), QPoint(g.plot.l + g.plot.Width() / 2, g.plot.t + g.plot.Height() / 2));

  d->Type(hvCartesianDiagram);
  const QImage cart = hvtest::Render(*d, w, h);
  const PolarGeometry c = Layout(*d, w, h);
  EXPECT_EQ(PolarPoint(c, true, 30, 0).y(), c.plot.b);
  EXPECT_EQ(QColor(cart.pixel(PolarPoint(c, true, 30, 0))), QColor(Qt::red));
  EXPECT_EQ(QColor(cart.pixel(PolarPoint(c, true, 100, 0))), QColor(Qt::red));
  EXPECT_NE(QColor(cart.pixel(PolarPoint(c, false, 160, 0))), QColor(Qt::red));  // not on the left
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
  const PolarGeometry g = Layout(*d, w, h);
  ASSERT_EQ(g.legend.rows, 3);
  auto cell = [&](int row, int column) {
    const auto [top, bottom] = g.legend.Row(row);
    const auto [cl, cr] = g.legend.Column(12, column);
    return Box(cl, top, cr, bottom);
  };
  auto sample = [&](int row, int column) {
    const QRect c = cell(row, column);
    return QColor(img.pixel(c.left() + c.width() / 2, c.top() + c.height() / 2));
  };
  EXPECT_EQ(sample(2, 5), TranslateColor(left[0]));
  EXPECT_EQ(sample(1, 5), TranslateColor(left[1]));
  EXPECT_EQ(sample(0, 5), TranslateColor(left[2]));
  EXPECT_EQ(sample(2, 11), TranslateColor(0xFF00FF));
  EXPECT_EQ(sample(1, 11), QColor(Qt::white));
  // The header row above them carries the column titles in both halves.
  EXPECT_TRUE(InkMatches(img, cell(3, 6), kLabel, "Matrix", Font(*d)));
  EXPECT_TRUE(InkMatches(img, cell(3, 3), kLabel, "Max", Font(*d)));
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
  hvtest::ShowPicture(*d, 560, 640, "polar_full");
  d->Limit(hvHalfLimit);
  d->SubScale(true);
  hvtest::ShowPicture(*d, 560, 440, "polar_half_subscale");
  d->Type(hvCartesianDiagram);
  d->Limit(hvFullLimit);
  d->SubScale(false);
  hvtest::ShowPicture(*d, 640, 440, "polar_cartesian");
  d->Limit(hvHalfLimit);
  d->SubScale(true);
  hvtest::ShowPicture(*d, 640, 440, "polar_cartesian_half");
  d->Type(hvPolarDiagram);
  d->Limit(hvFullLimit);
  d->ScaleVisible(false);
  hvtest::ShowPicture(*d, 480, 560, "polar_without_scale");
}

// A luminaire's name is read, not measured: a long one in the viewer's
// legend keeps a legible height (capitals of 6 px and more from the default
// 8 pt, where shrinking it to fit drew them 4 px high) and gives way at its
// end, inside its cell; a short name is drawn at the diagram's own size.
TEST(PolarDiagram, LegendNamesStayLegibleAndInsideTheirCell) {
  struct Case {
    const char* name;
    bool elided;
  };
  for (const Case c : {Case{"HIGHWAY LUMINAIRE 250 W HPS ASYMMETRIC", true}, Case{"L1", false}}) {
    SCOPED_TRACE(c.name);
    auto d = UserDiagram();
    AddCurve(*d, hvLeftPosition, {{0, 100}, {90, 50}}, 0x0000FF)->Matrix(QString::fromLatin1(c.name));
    hv::Status s;
    const QImage img = hvtest::Render(*d, 584, 479, &s);
    ASSERT_TRUE(s.ok());
    const PolarGeometry g = Layout(*d, 584, 479);
    const auto [top, bottom] = g.legend.Row(0);
    const auto [cl, cr] = g.legend.Column(12, 0);
    const QRect cell = Box(cl, top, cr, bottom);
    auto red = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110; };
    int left = -1, right = -1, upper = -1, lower = -1;
    for (int x = cell.left() + 1; x < cell.right(); ++x)
      for (int y = cell.top() + 1; y < cell.bottom(); ++y)
        if (red(img.pixel(x, y))) {
          if (left < 0) left = x;
          right = x;
          upper = upper < 0 ? y : std::min(upper, y);
          lower = std::max(lower, y);
        }
    ASSERT_GE(left, 0) << "no name in the cell";
    EXPECT_GE(lower - upper + 1, 6) << "the name is drawn too small to read";
    EXPECT_GT(left, cell.left() + 1);
    EXPECT_LT(right, cell.right());
    if (!c.elided) {
      EXPECT_TRUE(InkMatches(img, cell, Qt::AlignCenter | Qt::TextSingleLine, c.name, Font(*d),
                             QColor(Qt::red)));
    }
    hvtest::SavePicture(img, QStringLiteral("polar_legend_name_%1").arg(c.elided ? "long" : "short"));
  }
}

// Two luminaires alike but for their last word in one legend: the name's
// column has room for them whole in a diagram as wide as a report's page;
// in a narrow one both are shortened, and still drawn differently (each
// keeps the word it parts from the other by).
TEST(PolarDiagram, LegendNamesOfAlikeLuminairesReadApart) {
  const QString names[2] = {QStringLiteral("GenericRoadWide"), QStringLiteral("GenericRoadNarrow")};
  for (const int w : {900, 450}) {
    SCOPED_TRACE(w);
    auto d = UserDiagram();
    for (const QString& name : names) AddCurve(*d, hvLeftPosition, {{0, 100}, {90, 50}}, 0x0000FF)->Matrix(name);
    hv::Status s;
    const QImage img = hvtest::Render(*d, w, 480, &s);
    ASSERT_TRUE(s.ok());
    const PolarGeometry g = Layout(*d, w, 480);
    ASSERT_EQ(g.legend.rows, 2);
    const auto cell = [&](int k) {  // the name of the k-th curve, drawn from the top
      const auto [top, bottom] = g.legend.Row(g.legend.rows - 1 - k);
      const auto [cl, cr] = g.legend.Column(12, 0);
      return Box(cl, top, cr, bottom);
    };
    // The red pixels of a cell, from its corner.
    const auto ink = [&](const QRect& box) {
      std::vector<QPoint> found;
      for (int y = box.top() + 1; y < box.bottom(); ++y)
        for (int x = box.left() + 1; x < box.right(); ++x)
          if (const QRgb p = img.pixel(x, y); qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110)
            found.push_back(QPoint(x, y) - box.topLeft());
      return found;
    };
    for (int k = 0; k < 2; ++k) EXPECT_FALSE(ink(cell(k)).empty()) << k;
    if (w == 900) {
      for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(InkMatches(img, cell(k), Qt::AlignCenter | Qt::TextSingleLine, names[k], Font(*d),
                               QColor(Qt::red)))
            << names[k].toStdString();
    } else {
      EXPECT_NE(ink(cell(0)), ink(cell(1))) << "the two names are drawn alike";
    }
    hvtest::SavePicture(img, QStringLiteral("polar_legend_alike_names_%1").arg(w));
  }
}

// A legend's maximum intensity is read as a number: in a diagram as narrow as
// the luminaire browser's, a figure wider than its cell is drawn smaller, never
// cut at the cell's edge so that 605 reads 05. A wide diagram draws it as before.
TEST(PolarDiagram, LegendFiguresStayWholeInANarrowDiagram) {
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{190, 300}, Case{600, 500}}) {
    SCOPED_TRACE(c.w);
    auto d = UserDiagram();
    AddCurve(*d, hvLeftPosition, {{0, 605}, {90, 50}}, 0x0000FF);
    hv::Status s;
    const QImage img = hvtest::Render(*d, c.w, c.h, &s);
    ASSERT_TRUE(s.ok());
    const PolarGeometry g = Layout(*d, c.w, c.h);
    const auto [top, bottom] = g.legend.Row(0);
    const auto [cl, cr] = g.legend.Column(12, 3);
    const QRect cell = Box(cl, top, cr, bottom);
    auto red = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110; };
    int first = -1, last = -1;
    for (int x = cell.left() + 1; x < cell.right(); ++x)
      for (int y = cell.top() + 1; y < cell.bottom(); ++y)
        if (red(img.pixel(x, y))) {
          if (first < 0) first = x;
          last = x;
        }
    ASSERT_GE(first, 0) << "no figure in the cell";
    EXPECT_GT(first, cell.left() + 1) << "the figure touches the cell's left edge: cut off";
    EXPECT_LT(last, cell.right());
    if (c.w == 600) {
      EXPECT_TRUE(InkMatches(img, cell, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, "605 ", Font(*d),
                             QColor(Qt::red)));
    }
    hvtest::SavePicture(img, QStringLiteral("polar_legend_%1").arg(c.w));
  }
}
