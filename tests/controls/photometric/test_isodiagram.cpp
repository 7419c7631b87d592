// The iso diagram: properties, the cartesian and polar scales, legends,
// shading, iso-lines and regions, checked on rendered images.
#include <gtest/gtest.h>

#include <QBuffer>

#include <cmath>

#include "controls/photometric/diagramwidget.h"
#include "controls/photometric/isodiagram.h"
#include "controls/photometric/scales.h"
#include "support.h"

using namespace hv::photometric;
using hv::Code;
using hvtest::Box;
using hvtest::InkMatches;
using Rect = hv::photometric::gdi::Rect;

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

// The box of label `text` centred on the diagram's point (lx, ly).
QRect LabelBox(const IsoGeometry& g, const QFontMetrics& fm, double lx, double ly, const QString& text) {
  const double xc = g.x0 + lx * g.kx, yc = g.y0 - ly * g.ky;
  const int tw = fm.horizontalAdvance(text) / 2, th = fm.height() / 2;
  return Box(int(xc - tw), int(yc - th), int(xc + tw + 1), int(yc + th));
}

// The iso diagram's own drawing of a w x h picture and the layout it drew.
QImage Draw(const IsoDiagram& d, int w, int h, IsoGeometry& geo) {
  QImage img(w, h, QImage::Format_RGB32);
  QPainter p(&img);
  EXPECT_TRUE(DrawIsoDiagram(p, d, img.rect(), true, true, &geo).ok());
  return img;
}

bool SameBox(const Rect& r, int l, int t, int right, int b) {
  return r.l == l && r.t == t && r.r == right && r.b == b;
}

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

// Three ranges: legend texts "10 - 0" (six characters), "20 - 10" and
// "30 - 20" (seven).
void AddThreeRanges(IsoDiagram& d) {
  const std::uint32_t colors[] = {0x0000FF, 0x00FF00, 0xFF0000};
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.Ranges()->Add(10.0f * i, 10.0f * (i + 1), colors[i]).ok());
}

// A full circle of 10 m, the first 5 m hidden by the inner circle, the
// vertical axis labelled: radius labels from 5 to 10 and -5 to -10.
std::shared_ptr<IsoDiagram> OffsetFullCircle() {
  auto d = UserDiagram();
  d->IsoScale(hvPolar);
  d->CountX(6);
  d->SpaceX(1);
  d->Offset(5);
  d->CountY(37);
  d->SpaceY(10);
  d->DecimalAxis(0);
  d->YAxis(true);
  return d;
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

// Worked by hand with six pixels a character and lines twelve high.
TEST(IsoLayout, DesignModeCartesianPlaceholder) {
  auto d = IsoDiagram::Create();
  d->CountX(3);  // ignored at design time
  const IsoGeometry g = LayoutIsoDiagram(*d, {2, 2, 470, 348}, hvtest::FixedMeasure()).value();
  EXPECT_EQ(g.nX, 11);
  EXPECT_EQ(g.nY, 11);
  EXPECT_FALSE(g.polar || g.isoLines || g.shading || g.rightLegend);
  EXPECT_TRUE(g.legend.empty());
  // "[m]" takes a line: B = 348 - 12. Labels "10.000" and "0.000": wX = 36,
  // wY = max(36, 30 + 3) = 36. W = (470 - 18) - 2 - 36 - 14 = 400, H = 334 -
  // 12 - 22 = 300: 40 and 30 pixels a metre, so isotropy narrows the plot to
  // 300 and centres it in the 100 pixels freed.
  EXPECT_EQ(g.B, 336);
  EXPECT_EQ(g.plotWidth, 300);
  EXPECT_EQ(g.plotHeight, 300);
  EXPECT_EQ(g.kx, 30.0);
  EXPECT_EQ(g.ky, 30.0);
  EXPECT_EQ(g.x0, 99);  // 2 + 100 / 2 + max(18, 36) + 11
  EXPECT_EQ(g.yTop, 13);
  EXPECT_EQ(g.y0, 313);
  EXPECT_EQ(g.originX, 99);
  EXPECT_EQ(g.originY, 313);
  EXPECT_EQ(g.plotClip.boundingRect(), QRect(99, 13, 300, 300));
  EXPECT_EQ(g.unitTop, 336);  // 313 + 12 + 11
  // Ten intervals of 38 pixels do not fit into 300, five do: every second x
  // label. Ten rows of 12 fit: every y label.
  EXPECT_EQ(g.stepX, 2);
  EXPECT_EQ(g.stepY, 1);
  ASSERT_EQ(g.xSteps.size(), 11u);
  const IsoCartesianStep& x2 = g.xSteps[2];  // at 99 + 2 x 30
  ASSERT_TRUE(x2.label.has_value());
  EXPECT_TRUE(SameBox(x2.label->box, 141, 322, 177, 333));
  EXPECT_EQ(x2.label->text, "2.000");
  EXPECT_EQ(x2.ticks[0], QLine(159, 313, 159, 321));
  EXPECT_EQ(x2.ticks[1], QLine(159, 5, 159, 13));
  EXPECT_EQ(x2.grid, QLine(159, 313, 159, 13));
  const IsoCartesianStep& x3 = g.xSteps[3];
  EXPECT_FALSE(x3.label.has_value() || x3.grid.has_value());
  EXPECT_EQ(x3.ticks[0], QLine(189, 313, 189, 317));
  EXPECT_FALSE(g.xSteps[0].grid.has_value());  // no grid line over the frame
  EXPECT_FALSE(g.xSteps[10].grid.has_value());
  ASSERT_EQ(g.ySteps.size(), 11u);
  const IsoCartesianStep& y1 = g.ySteps[1];
  ASSERT_TRUE(y1.label.has_value());
  EXPECT_TRUE(SameBox(y1.label->box, 54, 277, 90, 289));
  EXPECT_EQ(y1.label->text, "1.000");
  EXPECT_EQ(y1.ticks[0], QLine(99, 283, 91, 283));
  EXPECT_EQ(y1.ticks[1], QLine(399, 283, 407, 283));
  EXPECT_EQ(y1.grid, QLine(99, 283, 399, 283));
}

// A host that prints beside numbers of a decimal comma gives its mark: the
// axes and the legend take it, the rest of each label stays.
TEST(IsoLayout, LabelsWriteTheHostsDecimalMark) {
  struct Case {
    const char* mark;
    const char* x2;
    const char* y1;
    const char* legend;
  };
  // The right legend lists the highest range first.
  const Case cases[] = {{".", "2.000", "1.000", "30.0 - 20.0"},
                        {",", "2,000", "1,000", "30,0 - 20,0"},
                        {"", "2.000", "1.000", "30.0 - 20.0"}};  // none given: the point
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    auto d = IsoDiagram::Create();
    d->DecimalMark(QString::fromLatin1(c.mark));
    const IsoGeometry axes = LayoutIsoDiagram(*d, {2, 2, 470, 348}, hvtest::FixedMeasure()).value();
    ASSERT_TRUE(axes.xSteps[2].label.has_value());
    EXPECT_EQ(axes.xSteps[2].label->text, c.x2);
    ASSERT_TRUE(axes.ySteps[1].label.has_value());
    EXPECT_EQ(axes.ySteps[1].label->text, c.y1);

    auto shaded = UserDiagram();
    shaded->DecimalMark(QString::fromLatin1(c.mark));
    shaded->Mode(hvShading);
    shaded->DecimalValue(1);
    AddThreeRanges(*shaded);
    const IsoGeometry legend = LayoutIsoDiagram(*shaded, {0, 0, 400, 400}, hvtest::FixedMeasure()).value();
    ASSERT_FALSE(legend.legend.empty());
    EXPECT_EQ(legend.legend[0].label.text, c.legend);
  }
}

TEST(IsoLayout, BottomLegendInRowsOfTwo) {
  auto d = UserDiagram();
  d->Mode(hvShading);
  d->LegendPosition(hvBottom);
  AddThreeRanges(*d);
  // (130 - 3) / (12 + 42 + 5) = 2 entries a row, 2 rows of 13, plus 1.
  const IsoGeometry g = LayoutIsoDiagram(*d, {0, 0, 130, 400}, hvtest::FixedMeasure()).value();
  EXPECT_EQ(g.legendTextWidth, 42);
  EXPECT_EQ(g.legendTextHeight, 12);
  EXPECT_EQ(g.legendPerLine, 2);
  EXPECT_EQ(g.legendLines, 2);
  EXPECT_EQ(g.legendHeight, 27);
  EXPECT_FALSE(g.rightLegend);
  EXPECT_EQ(g.B, 400 - 27 - 12);
  EXPECT_EQ(g.R, 130);
  ASSERT_EQ(g.legend.size(), 3u);
  // From (0, 374): 3 in, the square, 2, the text; then the next entry.
  EXPECT_TRUE(SameBox(g.legend[0].square, 3, 374, 15, 386));
  EXPECT_TRUE(SameBox(g.legend[0].label.box, 17, 374, 59, 386));
  EXPECT_EQ(g.legend[0].label.text, "10 - 0");
  EXPECT_EQ(g.legend[0].color, 0x0000FFu);
  EXPECT_TRUE(SameBox(g.legend[1].square, 62, 374, 74, 386));
  EXPECT_EQ(g.legend[1].label.text, "20 - 10");
  EXPECT_TRUE(SameBox(g.legend[2].square, 3, 387, 15, 399));
}

TEST(IsoLayout, RightLegendBesideThePlot) {
  auto d = UserDiagram();
  d->Isotropic(false);
  d->CountX(11);
  d->CountY(11);
  d->Mode(hvShading);
  AddThreeRanges(*d);
  const IsoGeometry g = LayoutIsoDiagram(*d, {0, 0, 300, 200}, hvtest::FixedMeasure()).value();
  // 197 / 15 = 13 entries a column, one column of 12 + 42 + 11, plus 1.
  EXPECT_TRUE(g.rightLegend);
  EXPECT_EQ(g.legendPerLine, 13);
  EXPECT_EQ(g.legendLines, 1);
  EXPECT_EQ(g.R, 234);
  // The plot: W = (234 - 18) - 36 - 14 = 166 from x0 = 47; the column starts
  // at 47 + 166 + 18 + 3 = 234, the last range on top.
  EXPECT_EQ(g.x0, 47);
  EXPECT_EQ(g.plotWidth, 166);
  EXPECT_EQ(g.plotHeight, 154);  // 188 - 12 - 22
  ASSERT_EQ(g.legend.size(), 3u);
  EXPECT_EQ(g.legend[0].label.text, "30 - 20");
  EXPECT_TRUE(SameBox(g.legend[0].square, 237, 3, 249, 15));
  EXPECT_TRUE(SameBox(g.legend[0].label.box, 251, 3, 293, 15));
  EXPECT_TRUE(SameBox(g.legend[1].square, 237, 16, 249, 28));
  EXPECT_TRUE(SameBox(g.legend[2].square, 237, 29, 249, 41));
}

TEST(IsoLayout, FullCircleWithAnInnerOffset) {
  auto d = OffsetFullCircle();
  const IsoGeometry g = LayoutIsoDiagram(*d, {0, 0, 518, 530}, hvtest::FixedMeasure()).value();
  // Rw = 5 + 5 = 10; "360" is 18 wide: W = H = 518 - 58 = 460, 23 pixels a
  // metre, the inner circle 5 x 23 = 115, the outer 230, centred at 259.
  ASSERT_TRUE(g.polar && g.polarDrawn);
  EXPECT_EQ(g.quarterTurns, 4);
  EXPECT_EQ(g.kx, 23.0);
  EXPECT_EQ(g.cx, 259);
  EXPECT_EQ(g.cy, 259);
  EXPECT_EQ(g.outerX, 230);
  EXPECT_EQ(g.outerY, 230);
  EXPECT_EQ(g.innerX, 115);
  EXPECT_EQ(g.unitTop, 518);
  EXPECT_TRUE(SameBox(g.outerBox, 29, 29, 490, 489));
  EXPECT_TRUE(SameBox(g.innerBox, 144, 144, 375, 374));
  EXPECT_EQ(g.axes[0], QLine(29, 259, 489, 259));
  EXPECT_EQ(g.axes[1], QLine(259, 29, 259, 489));
  EXPECT_TRUE(g.plotClip.contains(QPoint(259 + 200, 259)));
  EXPECT_FALSE(g.plotClip.contains(QPoint(259 + 100, 259)));  // inside the inner circle
  // Radius: five intervals of 23 pixels, every one labelled (5 x 20 < 115).
  EXPECT_EQ(g.stepRadius, 1);
  ASSERT_EQ(g.radiusSteps.size(), 6u);
  const IsoRadiusStep& r0 = g.radiusSteps[0];
  EXPECT_FALSE(r0.circle.has_value());  // the inner circle is drawn already
  ASSERT_EQ(r0.marks.size(), 4u);
  EXPECT_TRUE(SameBox(r0.marks[0].label->box, 365, 268, 383, 280));
  EXPECT_EQ(r0.marks[0].label->text, "5");
  EXPECT_EQ(r0.marks[0].tick, QLine(374, 259, 374, 267));
  const IsoRadiusStep& r1 = g.radiusSteps[1];  // 6 m, 23 pixels further out
  ASSERT_TRUE(r1.circle.has_value());
  EXPECT_TRUE(SameBox(*r1.circle, 121, 121, 398, 397));
  ASSERT_EQ(r1.marks.size(), 4u);
  EXPECT_EQ(r1.marks[1].label->text, "-6");
  EXPECT_TRUE(SameBox(r1.marks[1].label->box, 112, 268, 130, 280));
  EXPECT_EQ(r1.marks[2].label->text, "6");
  EXPECT_TRUE(SameBox(r1.marks[2].label->box, 268, 115, 286, 127));
  EXPECT_EQ(r1.marks[3].label->text, "-6");
  EXPECT_EQ(r1.marks[3].tick, QLine(259, 396, 267, 396));  // one pixel up
  EXPECT_FALSE(g.radiusSteps[5].circle.has_value());  // the outline
  // Angles every 10 degrees; labels 250 from the centre, ticks 230 to 238.
  EXPECT_EQ(g.stepAngle, 1);
  ASSERT_EQ(g.angleSteps.size(), 37u);
  const IsoAngleStep& a0 = g.angleSteps[0];
  EXPECT_TRUE(SameBox(a0.label->box, 500, 253, 518, 265));
  EXPECT_EQ(a0.tick, QLine(489, 259, 497, 259));
  EXPECT_FALSE(a0.grid.has_value());
  const IsoAngleStep& a4 = g.angleSteps[4];  // 40 degrees: cos 0.7660, sin 0.6428
  EXPECT_EQ(a4.label->text, "40");
  EXPECT_TRUE(SameBox(a4.label->box, 441, 92, 459, 104));
  EXPECT_EQ(a4.tick, QLine(435, 111, 441, 106));
  EXPECT_EQ(a4.grid, QLine(347, 185, 435, 111));
  EXPECT_FALSE(g.angleSteps[9].grid.has_value());  // no grid line on the axes
  EXPECT_EQ(g.angleSteps[35].label->text, "350");
  EXPECT_FALSE(g.angleSteps[36].label.has_value());  // 360 would cover 0
}

TEST(IsoLayout, QuarterAndHalfCircles) {
  auto d = UserDiagram();
  d->IsoScale(hvPolar);
  d->CountX(6);
  d->SpaceX(2);
  d->SpaceY(10);
  d->DecimalAxis(0);
  // Quarter: "90" for the angles, "-10" for the radius: W = 299 - 9 - 12 -
  // 28 = 250 and H = 252 - 12 - 12 - 28 = 200 over 10 m; isotropy keeps 20
  // pixels a metre.
  d->CountY(10);
  const IsoGeometry q = LayoutIsoDiagram(*d, {0, 0, 299, 264}, hvtest::FixedMeasure()).value();
  EXPECT_EQ(q.quarterTurns, 1);
  EXPECT_EQ(q.plotWidth, 200);
  EXPECT_EQ(q.plotHeight, 200);
  EXPECT_EQ(q.cx, 48);   // 50 / 2 + 9 + 14
  EXPECT_EQ(q.cy, 226);  // 12 + 200 + 14
  EXPECT_EQ(q.outerX, 200);
  EXPECT_EQ(q.outerY, 200);
  EXPECT_EQ(q.unitTop, 249);
  EXPECT_TRUE(SameBox(q.outerBox, -152, 26, 248, 426));
  EXPECT_EQ(q.axes[0], QLine(48, 226, 48, 26));
  EXPECT_EQ(q.axes[1], QLine(48, 226, 248, 226));
  EXPECT_TRUE(q.plotClip.contains(QPoint(60, 200)));
  EXPECT_FALSE(q.plotClip.contains(QPoint(40, 200)));  // left of the vertical radius
  EXPECT_FALSE(q.plotClip.contains(QPoint(60, 230)));  // under the horizontal one
  ASSERT_EQ(q.radiusSteps[0].marks.size(), 1u);  // rightwards only, no YAxis

  // Half: "180": W = 464 - 64 = 400 across, H = 258 - 58 = 200 up.
  d->CountY(19);
  const IsoGeometry h = LayoutIsoDiagram(*d, {0, 0, 464, 270}, hvtest::FixedMeasure()).value();
  EXPECT_EQ(h.quarterTurns, 2);
  EXPECT_EQ(h.plotWidth, 400);
  EXPECT_EQ(h.plotHeight, 200);
  EXPECT_EQ(h.cx, 232);  // 0 / 2 + 200 + 18 + 14
  EXPECT_EQ(h.cy, 229);  // -6 / 2 + 18 + 200 + 14
  EXPECT_EQ(h.outerX, 200);
  EXPECT_EQ(h.outerY, 200);
  EXPECT_TRUE(SameBox(h.outerBox, 32, 29, 432, 429));
  EXPECT_EQ(h.axes[1], QLine(32, 229, 432, 229));
  ASSERT_EQ(h.radiusSteps[0].marks.size(), 2u);  // right and left

  // More than a full turn has no layout: the legend goes at the right edge.
  d->CountY(38);
  d->Mode(hvShading);
  AddThreeRanges(*d);
  const IsoGeometry none = LayoutIsoDiagram(*d, {0, 0, 300, 200}, hvtest::FixedMeasure()).value();
  EXPECT_FALSE(none.polarDrawn);
  EXPECT_TRUE(none.radiusSteps.empty() && none.angleSteps.empty());
  EXPECT_EQ(none.unitTop, none.B);
  ASSERT_EQ(none.legend.size(), 3u);
  EXPECT_EQ(none.legend[0].square.l, none.R + 3 + 3);
}

TEST(IsoDiagram, DesignModeDrawsTheElevenByElevenPlaceholder) {
  auto d = IsoDiagram::Create();
  d->CountX(3);  // ignored at design time
  auto region = d->Regions()->Add().value();
  ASSERT_TRUE(region->Points(MakePointArray({{0, 5}, {10, 5}})).ok());
  AddLine(*d, 7, {{0, 2, 0}, {10, 2, 0}});  // not drawn at design time
  const int w = 500, h = 460;
  IsoGeometry g;
  const QImage img = Draw(*d, w, h, g);
  hvtest::SavePicture(img, "iso_design");
  hvtest::ExpectReferencePicture(img, "iso_design");
  EXPECT_EQ(g.nX, 11);
  const QFont f = Font(*d);
  for (int i = 0; i <= 10; ++i) {
    ASSERT_TRUE(g.xSteps[i].label && g.ySteps[i].label) << i;
    EXPECT_EQ(g.xSteps[i].label->text, Fixed(i, 3));
    EXPECT_TRUE(InkMatches(img, g.xSteps[i].label->box.Q(), kTop, Fixed(i, 3), f)) << i;
    EXPECT_TRUE(InkMatches(img, g.ySteps[i].label->box.Q(), kTop, Fixed(i, 3), f)) << i;
  }
  // Frame, a dotted grid line, the region, and no iso-line.
  EXPECT_TRUE(hvtest::IsBlack(img.pixel(g.x0, (g.yTop + g.y0) / 2 + 1)));
  EXPECT_TRUE(hvtest::Near(img, g.xSteps[3].ticks[0].x1(), (g.yTop + g.y0) / 2, 1, [](QRgb p) {
    return QColor(p) == QColor(0x80, 0x80, 0x80);
  }));
  const int regionRow = int(g.y0 - 5 * g.ky);
  EXPECT_TRUE(hvtest::IsBlack(img.pixel(g.x0 + 7, regionRow)));
  EXPECT_FALSE(hvtest::IsBlack(img.pixel(g.x0 + 7, int(g.y0 - 2 * g.ky))));
  // The unit under the x labels.
  EXPECT_TRUE(InkMatches(img, Box(g.L + 3, g.unitTop, g.R - 3, g.unitTop + 1), kTop, "[m]", f));
}

TEST(IsoDiagram, IsotropicPlotKeepsItsHeightInAWideWindow) {
  auto d = UserDiagram();
  d->CountX(5);
  d->CountY(5);
  d->SpaceX(2);
  d->SpaceY(2);
  IsoGeometry geo;
  Draw(*d, 800, 300, geo);
  EXPECT_NEAR(geo.plotWidth, geo.plotHeight, 1);  // a square: 8 by 8 units
  EXPECT_LT(geo.plotWidth, 600);
  EXPECT_DOUBLE_EQ(geo.kx, geo.ky);
  // One count is stored as asked but drawn as two positions.
  d->CountX(1);
  EXPECT_EQ(d->CountX(), 1);
  Draw(*d, 800, 300, geo);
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
    auto stepAt = [&](int w) {
      return LayoutIsoDiagram(*d, hvtest::Working(w, 300), hvtest::BodyMeasure(*d)).value().stepX;
    };
    int w = 200;
    while (w < 2000 && (stepAt(w) == 1 || stepAt(w) == intervals)) ++w;
    if (count == 14) {
      // A prime count never has a step between 1 and itself.
      EXPECT_EQ(w, 2000);
      w = 400;
      ASSERT_EQ(stepAt(w), intervals);
    } else {
      EXPECT_EQ(intervals % stepAt(w), 0);
    }
    IsoGeometry g;
    const QImage img = Draw(*d, w, 300, g);
    for (int i = 0; i < count; ++i) {
      const IsoCartesianStep& step = g.xSteps[static_cast<std::size_t>(i)];
      const bool labelled = i % g.stepX == 0;
      const int px = step.ticks[0].x1();
      EXPECT_EQ(step.label.has_value(), labelled);
      if (labelled) {
        EXPECT_TRUE(InkMatches(img, step.label->box.Q(), kTop, Fixed(1000 + i, 2), Font(*d))) << count << " " << i;
      }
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
  AddThreeRanges(*d);
  const QFontMetrics fm = Metrics(*d);
  const int w = 2 * (fm.height() + fm.horizontalAdvance("20 - 10") + 5) + 3 + 4 + 5;  // room for two a row
  const int h = 400;
  IsoGeometry g, plain;
  const QImage img = Draw(*d, w, h, g);
  hvtest::SavePicture(img, "iso_bottom_legend");
  hvtest::ExpectReferencePicture(img, "iso_bottom_legend");
  ASSERT_EQ(g.legendPerLine, 2);
  ASSERT_EQ(g.legendLines, 2);
  d->Mode(hvIsoCurves);
  Draw(*d, w, h, plain);
  EXPECT_EQ(plain.y0 - g.y0, g.legendHeight);
  // Entries: two in the first row, the third under the first.
  const std::uint32_t colors[] = {0x0000FF, 0x00FF00, 0xFF0000};
  const char* texts[] = {"10 - 0", "20 - 10", "30 - 20"};
  ASSERT_EQ(g.legend.size(), 3u);
  EXPECT_EQ(g.legend[2].square.l, g.legend[0].square.l);
  EXPECT_GT(g.legend[2].square.t, g.legend[0].square.t);
  for (std::size_t k = 0; k < 3; ++k) {
    const QRect square = g.legend[k].square.Q();
    EXPECT_TRUE(IsColor(img.pixel(square.center()), colors[k])) << k;
    EXPECT_TRUE(InkMatches(img, g.legend[k].label.box.Q(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                           texts[k], Font(*d)))
        << k;
  }
}

TEST(IsoDiagram, RightLegendStacksTheLastRangeOnTop) {
  auto d = UserDiagram();
  d->CountX(11);
  d->CountY(11);
  d->Mode(hvShading);
  AddThreeRanges(*d);
  const int w = 500, h = 400;
  IsoGeometry g;
  const QImage img = Draw(*d, w, h, g);
  const std::uint32_t colors[] = {0xFF0000, 0x00FF00, 0x0000FF};  // the last range first
  ASSERT_EQ(g.legend.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_TRUE(IsColor(img.pixel(g.legend[k].square.Q().center()), colors[k])) << k;
  EXPECT_GT(g.legend[0].square.l, g.x0 + g.plotWidth);

  // Any other position keeps the space and leaves it empty.
  d->LegendPosition(static_cast<hvLegendPosition>(2));
  IsoGeometry other;
  const QImage empty = Draw(*d, w, h, other);
  EXPECT_EQ(other.R, g.R);
  EXPECT_TRUE(other.legend.empty());
  for (int yy = 5; yy < 100; ++yy)
    for (int xx = g.R + 1; xx < w - 3; ++xx) ASSERT_TRUE(hvtest::IsWhite(empty.pixel(xx, yy))) << xx << "," << yy;

  // With no range the legend takes one pixel, right or bottom.
  d->Ranges()->RemoveAll();
  IsoGeometry none, noneBottom, plain;
  d->LegendPosition(hvRightSide);
  Draw(*d, w, h, none);
  d->LegendPosition(hvBottom);
  Draw(*d, w, h, noneBottom);
  d->Mode(hvIsoCurves);
  Draw(*d, w, h, plain);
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
  IsoGeometry g;
  const QImage img = Draw(*d, 500, 460, g);
  const QFontMetrics fm = Metrics(*d);
  auto label = [&](double lx, double ly, const QString& text) { return LabelBox(g, fm, lx, ly, text); };
  // 0.33 of 10 intervals is point 3; 0.66 is point 6.
  EXPECT_TRUE(InkMatches(img, label(3, 2, " 5 "), hvtest::kLabel, " 5 ", Font(*d)));
  EXPECT_FALSE(InkMatches(img, label(6, 2, " 5 "), hvtest::kLabel, " 5 ", Font(*d)));
  EXPECT_TRUE(InkMatches(img, label(6, 7, " 9 "), hvtest::kLabel, " 9 ", Font(*d)));
  // The label hides the line under it, and its border is drawn around it.
  const QRect box = label(3, 2, " 5 ");
  EXPECT_TRUE(hvtest::IsWhite(img.pixel(box.left() + 1, int(g.y0 - 2 * g.ky))));
  EXPECT_TRUE(hvtest::IsBlack(img.pixel(box.left() - 1, box.top() + 2)));
}

// Levels whose lines run close together: a label whose place another label
// holds moves along its line to the first free place (its middle here), and
// one whose line has no free place is left out, never printed over another.
TEST(IsoDiagram, LabelsOfCloseLevelsStandApart) {
  auto d = UserDiagram();
  d->CountX(11);
  d->CountY(11);
  std::vector<std::array<float, 3>> five, six, seven;
  for (int i = 0; i <= 10; ++i) {
    five.push_back({float(i), 2, 0});
    six.push_back({float(i), 8, 0});
    seven.push_back({float(i), 2.2f, 0});
  }
  AddLine(*d, 5, five);
  // Level 6 (the second: labelled at two thirds) far from both.
  AddLine(*d, 6, six);
  AddLine(*d, 7, seven);
  // Level 8: two points, so every place along it is its first point, on 5's label.
  AddLine(*d, 8, {{3, 1.85f, 0}, {3.1f, 1.85f, 0}});
  IsoGeometry g;
  const QImage img = Draw(*d, 500, 460, g);
  const QFontMetrics fm = Metrics(*d);
  auto label = [&](double lx, double ly, const QString& text) { return LabelBox(g, fm, lx, ly, text); };
  ASSERT_LT(0.2 * g.ky, fm.height()) << "the lines of 5 and 7 must be closer than a label is high";
  // 5 at a third (point 3); 7, also the first of its pair, would go there
  // too, over 5: it moves to its middle, point 5.
  EXPECT_TRUE(InkMatches(img, label(3, 2, " 5 "), hvtest::kLabel, " 5 ", Font(*d)));
  EXPECT_FALSE(InkMatches(img, label(3, 2.2, " 7 "), hvtest::kLabel, " 7 ", Font(*d)));
  EXPECT_TRUE(InkMatches(img, label(5, 2.2, " 7 "), hvtest::kLabel, " 7 ", Font(*d)));
  EXPECT_TRUE(InkMatches(img, label(6, 8, " 6 "), hvtest::kLabel, " 6 ", Font(*d)));
  // 8 has no free place: no label (drawn last, it would lie on top).
  EXPECT_FALSE(InkMatches(img, label(3, 1.85, " 8 "), hvtest::kLabel, " 8 ", Font(*d)));
  hvtest::SavePicture(img, QStringLiteral("iso_close_levels"));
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
  auto d = OffsetFullCircle();
  // Upper half circles, so that no line crosses the radius labels.
  AddLine(*d, 1, Circle(3, 1, 1, 37));  // inside the inner circle: not drawn
  AddLine(*d, 2, Circle(8, 1, 1, 37));
  IsoGeometry g;
  const QImage img = Draw(*d, 520, 500, g);
  hvtest::SavePicture(img, "iso_polar_offset");
  hvtest::ExpectReferencePicture(img, "iso_polar_offset");
  const QFont f = Font(*d);
  ASSERT_EQ(g.quarterTurns, 4);
  EXPECT_EQ(g.outerX, g.outerY);  // isotropic: a circle
  // The radius labels read 5 to 10 to the right, -5 to -10 to the left, and
  // 5 to 10 up the vertical axis.
  ASSERT_EQ(g.stepRadius, 1);
  for (int i = 0; i <= 5; ++i) {
    const auto& marks = g.radiusSteps[static_cast<std::size_t>(i)].marks;
    ASSERT_EQ(marks.size(), 4u);
    const QString right = QString::number(5 + i), left = QString::number(-5 - i);
    EXPECT_EQ(marks[0].label->text, right);
    EXPECT_EQ(marks[1].label->text, left);
    EXPECT_EQ(marks[2].label->text, right);
    EXPECT_TRUE(InkMatches(img, marks[0].label->box.Q(), kTop, right, f)) << i;
    EXPECT_TRUE(InkMatches(img, marks[1].label->box.Q(), kTop, left, f)) << i;
  }
  EXPECT_TRUE(InkMatches(img, g.radiusSteps[2].marks[2].label->box.Q(), kTop, "7", f));
  // Data inside the inner circle are clipped away; those outside are drawn.
  const double c45 = std::cos(M_PI / 4), s = g.kx;
  EXPECT_FALSE(hvtest::Near(img, int(g.cx + 3 * s * c45), int(g.cy - 3 * s * c45), 1, hvtest::IsBlack));
  EXPECT_TRUE(hvtest::Near(img, int(g.cx + 8 * s * c45), int(g.cy - 8 * s * c45), 1, hvtest::IsBlack));
  // Angles: 0 on the right, 90 at the top; 360 is not written over 0.
  ASSERT_EQ(g.angleSteps.size(), 37u);
  auto angle = [&](int j) { return g.angleSteps[static_cast<std::size_t>(j)].label->box.Q(); };
  EXPECT_LT(angle(0).left(), g.cx + g.outerX + 20);
  EXPECT_GT(angle(0).left(), g.cx + g.outerX);
  EXPECT_LT(angle(9).bottom(), g.cy - g.outerY);
  EXPECT_TRUE(InkMatches(img, angle(0), hvtest::kLabel, "0", f));
  EXPECT_TRUE(InkMatches(img, angle(9), hvtest::kLabel, "90", f));
  EXPECT_TRUE(InkMatches(img, angle(35), hvtest::kLabel, "350", f));
  EXPECT_FALSE(g.angleSteps[36].label.has_value());
}

TEST(IsoPolar, StepOfTwentyTwoAndAHalfLeavesTheFullTurnUnlabelled) {
  auto d = UserDiagram();
  d->IsoScale(hvPolar);
  d->CountX(5);
  d->SpaceX(2);
  d->CountY(17);
  d->SpaceY(22.5f);
  d->DecimalAngle(1);
  IsoGeometry g;
  const QImage img = Draw(*d, 520, 520, g);
  ASSERT_EQ(g.quarterTurns, 4);
  ASSERT_EQ(g.stepAngle, 1);
  ASSERT_EQ(g.angleSteps.size(), 17u);
  // nint(22.5) = 23: 23 x 15 = 345 stays under 360, 23 x 16 = 368 does not.
  ASSERT_TRUE(g.angleSteps[15].label.has_value());
  EXPECT_EQ(g.angleSteps[15].label->text, "337.5");
  EXPECT_TRUE(InkMatches(img, g.angleSteps[15].label->box.Q(), hvtest::kLabel, "337.5", Font(*d)));
  EXPECT_TRUE(InkMatches(img, g.angleSteps[0].label->box.Q(), hvtest::kLabel, "0.0", Font(*d)));
  EXPECT_FALSE(g.angleSteps[16].label.has_value());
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
    IsoGeometry g;
    const QImage img = Draw(*d, 400, 300, g);
    EXPECT_FALSE(g.polarDrawn) << c.countY;
    ASSERT_EQ(g.legend.size(), 1u);
    EXPECT_TRUE(IsColor(img.pixel(g.legend[0].square.Q().center()), 0x0000FF)) << c.countY;
    EXPECT_TRUE(InkMatches(img, Box(g.L + 3, g.unitTop, g.R - 3, g.unitTop + 1), kTop, "[m]", Font(*d))) << c.countY;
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
  hvtest::ShowPicture(*d, 520, 360, "iso_polar_half");

  // Quarter: an inner offset, shading with its legend at the right.
  d->TitleOfGraph("Quarter circle");
  d->Isotropic(true);
  d->CountY(10);
  d->Offset(2);
  d->Mode(hvShading);
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(d->Ranges()->Add(5.0f * k, 5.0f * (k + 1), 0x303030u * (k + 1)).ok());
  hvtest::ShowPicture(*d, 520, 420, "iso_polar_quarter");

  // More than a full turn: no layout, only the legend and the unit.
  d->CountY(40);
  hvtest::ShowPicture(*d, 400, 300, "iso_polar_undefined");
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
  hvtest::ShowPicture(*d, 720, 360, "iso_cartesian_both");
  d->Mode(hvShading);
  d->LegendPosition(hvBottom);
  hvtest::ShowPicture(*d, 720, 360, "iso_cartesian_shading_bottom");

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
  hvtest::ShowPicture(*p, 640, 560, "iso_polar_shading");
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
  hvtest::ShowPicture(*p, 640, 560, "iso_polar_lines");
}
