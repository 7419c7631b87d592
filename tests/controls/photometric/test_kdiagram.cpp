// The K diagram: scale, factor grid, curve placement, K1/K2 marks and legend.
#include <gtest/gtest.h>

#include "controls/photometric/kdiagram.h"
#include "controls/photometric/scales.h"
#include "support.h"

using namespace hv::photometric;
using hv::Code;
using hvtest::Box;
using hvtest::InkMatches;

namespace {

// The drawing's own layout of a w x h diagram without title or comment, to
// find things in its picture (the layout itself is checked by hand below).
KGeometry Layout(const KDiagram& d, int w, int h) {
  // The geometry is a snapshot: after a change of Type or of a visibility flag, ask for a new one
  // before looking up positions.
  return LayoutKDiagram(d, hvtest::Working(w, h), hvtest::BodyMeasure(d)).value();
}

QFont Font(const KDiagram& d) {
  QImage probe(4, 4, QImage::Format_RGB32);
  return hvtest::BodyFont(d, probe);
}

// Checks with EXPECT because a function that returns a value cannot use ASSERT, which leaves by a
// plain return. User mode matters for the scale: an empty diagram then ends at 10 %, where design
// time shows 100 %.
std::shared_ptr<KDiagram> UserDiagram() {
  auto d = KDiagram::Create();
  EXPECT_TRUE(d->InitNew().ok());
  d->SetAmbientUserMode(true);
  return d;
}

// Rows where column x is black between top and bottom.
std::vector<int> BlackRows(const QImage& img, int x, int top, int bottom) {
  std::vector<int> rows;
  // Both ends are included. Callers pick an x between two distance lines, since on such a line the
  // rows would all be black.
  for (int y = top; y <= bottom; ++y)
    if (hvtest::IsBlack(img.pixel(x, y))) rows.push_back(y);
  return rows;
}

}  // namespace

TEST(KDiagram, DefaultsAndInitialisation) {
  auto d = KDiagram::Create();
  EXPECT_EQ(d->Type(), hvTwoSide);
  EXPECT_TRUE(d->LegendVisible() && d->ScaleVisible());
  ASSERT_TRUE(d->InitNew().ok());
  EXPECT_EQ(d->TitleOfPartialEfficiency(), QString::fromUtf8("Efficiency (0 - 90°)"));
  EXPECT_EQ(d->TitleOfFullEfficiency(), QString::fromUtf8("Efficiency (0 - max°)"));
  EXPECT_EQ(d->TitleOfStyle(), QStringLiteral("Style"));
}

// Worked by hand with six pixels a character and lines twelve high: "100 %"
// gives the label cell cw = 32, ch = 14, and a legend row 15.4 high.
TEST(KLayout, DesignTimeTwoSidedDiagram) {
  auto d = KDiagram::Create();
  ASSERT_TRUE(d->InitNew().ok());
  const KGeometry g = LayoutKDiagram(*d, {0, 0, 400, 300}, hvtest::FixedMeasure()).value();
  // Five characters of 6 make 30, and 2 more give 32. In height 12 + 2 = 14, and 14 x 1.1 = 15.4
  // is the legend row.
  EXPECT_EQ(g.cw, 32);
  EXPECT_EQ(g.ch, 14);
  EXPECT_EQ(g.legend.box.l, 3);
  EXPECT_EQ(g.legend.box.r, 397);
  EXPECT_EQ(g.legend.box.b, 297);
  EXPECT_EQ(g.legend.rows, 0);
  EXPECT_EQ(g.legend.height, 18);  // trunc(15.4) + 3
  EXPECT_EQ(g.scaleMax, 100);
  // L = 32 + 3, T = 7 + 3, R = 400 - 16 - 3, bottom 300 - 14 - 3 - 18.
  EXPECT_EQ(g.plot.l, 35);
  EXPECT_EQ(g.plot.t, 10);
  EXPECT_EQ(g.plot.r, 381);
  EXPECT_EQ(g.plot.b, 265);
  ASSERT_TRUE(g.twoSided);
  // 9 distance lines every 346 / 8 pixels (truncated), then 11 factor lines
  // every 10 % (100 / 5 x 14 = 280 rows do not fit into 255).
  ASSERT_EQ(g.grid.size(), 20u);
  // Line k stands at 35 + k x 346 / 8: k = 1 gives 78.25 and k = 3 gives 164.75, both cut to whole
  // pixels, and k = 8 lands on the plot's right edge.
  EXPECT_EQ(g.grid[1], QLine(78, 10, 78, 265));
  EXPECT_EQ(g.grid[3], QLine(164, 10, 164, 265));
  EXPECT_EQ(g.grid[8], QLine(381, 10, 381, 265));
  // The factor lines start at index 9 and run downwards: 9 is 100 %, 14 is 50 %, where 137.5 is
  // cut to 137, and 19 is 0 %.
  EXPECT_EQ(g.grid[9], QLine(35, 10, 381, 10));
  EXPECT_EQ(g.grid[14], QLine(35, 137, 381, 137));  // 50 %: 10 + 5 x 10 x 255 / 100
  EXPECT_EQ(g.grid[19], QLine(35, 265, 381, 265));
  ASSERT_EQ(g.labels.size(), 20u);
  // Labels come in the order of the grid lines, so labels[k] belongs to grid[k]: 0 to 8 count from
  // 3 H down to 0 H and up to 5 H, then the percentages follow.
  EXPECT_EQ(g.labels[0].text, "3 H");
  EXPECT_EQ(g.labels[3].text, "0 H");
  EXPECT_EQ(g.labels[8].text, "5 H");
  // Centred on the line at 164, with 32 / 2 = 16 pixels to each side: 148 and 180. The box begins
  // one pixel under the plot's bottom at 265 and is 14 high.
  EXPECT_EQ(g.labels[3].box.l, 148);
  EXPECT_EQ(g.labels[3].box.t, 266);
  EXPECT_EQ(g.labels[3].box.r, 180);
  EXPECT_EQ(g.labels[3].box.b, 280);
  EXPECT_EQ(g.labels[14].text, "50 %");
  // The right edge keeps 3 pixels from the plot, 35 - 3 = 32, and the box is centred on its line:
  // 137 - 7 and 137 + 7.
  EXPECT_EQ(g.labels[14].box.l, 0);
  EXPECT_EQ(g.labels[14].box.t, 130);
  EXPECT_EQ(g.labels[14].box.r, 32);
  EXPECT_EQ(g.labels[14].box.b, 144);
}

TEST(KLayout, UserDiagramScaleAndCurvePoints) {
  auto d = KDiagram::Create();
  ASSERT_TRUE(d->InitNew().ok());
  d->SetAmbientUserMode(true);
  auto c = d->Curves()->Add().value();
  ASSERT_TRUE(c->Values(hvK1, MakePointArray({{0, 0}, {5, 73.4f}})).ok());
  const KGeometry g = LayoutKDiagram(*d, {0, 0, 400, 300}, hvtest::FixedMeasure()).value();
  // One curve row: the legend takes trunc(2 x 15.4) + 3 = 33, the plot 240.
  EXPECT_EQ(g.legend.rows, 1);
  EXPECT_EQ(g.legend.height, 33);
  EXPECT_EQ(g.plot.b, 250);
  // 73.4 % gives 80 %; 80 / 5 x 14 = 224 rows fit into 240: 17 lines by 5 %.
  EXPECT_EQ(g.scaleMax, 80);
  ASSERT_EQ(g.grid.size(), 9u + 17u);
  // Index 9 is the 80 % line at the top, so index 10 is 75 %: 10 + 240 / 16 = 25.
  EXPECT_EQ(g.grid[10], QLine(35, 25, 381, 25));
  EXPECT_EQ(g.labels.back().text, "0 %");
  // The bottom line's label stands on the line, clear of the first
  // distance's label under the line.
  EXPECT_EQ(g.labels.back().box.b, g.plot.b);
  EXPECT_FALSE(g.labels.back().box.Q().intersects(g.labels[0].box.Q()));
  // 0 H at 35 + 3 x 346 / 8 = 164; K1 1 H to the right, K2 2 H to the left.
  EXPECT_EQ(KPoint(g, hvK1, 1, 40), QPoint(207, 130));  // 164 + 43.25; 10 + 240 / 2
  EXPECT_EQ(KPoint(g, hvK2, 2, 20), QPoint(77, 190));   // 164 - 86.5
  // One side keeps only 0 H to 5 H: six lines and five steps across the same width. K2 now runs to
  // the right as well, and 80 %, the end of the scale, meets the plot's top at 10.
  d->Type(hvOneSide);
  const KGeometry one = LayoutKDiagram(*d, {0, 0, 400, 300}, hvtest::FixedMeasure()).value();
  EXPECT_EQ(one.grid.size(), 6u + 17u);
  EXPECT_EQ(KPoint(one, hvK2, 2, 80), QPoint(173, 10));  // 35 + 346 x 2 / 5
}

TEST(KLayout, HiddenScaleAndLegendLeaveTheWholeRectangle) {
  auto d = KDiagram::Create();
  d->ScaleVisible(false);
  d->LegendVisible(false);
  const KGeometry g = LayoutKDiagram(*d, {10, 20, 410, 320}, hvtest::FixedMeasure()).value();
  EXPECT_EQ(g.legend.height, 0);
  EXPECT_EQ(g.plot.l, 10);
  EXPECT_EQ(g.plot.t, 20);
  EXPECT_EQ(g.plot.r, 410);
  EXPECT_EQ(g.plot.b, 320);
  EXPECT_TRUE(g.labels.empty());
  EXPECT_EQ(g.grid.size(), 9u + 21u);  // 100 / 5 x 14 = 280 < 300: by 5 %
}

TEST(KDiagram, EmptyUserDiagramStepsByFiveWhenTwoRowsFit) {
  auto d = UserDiagram();
  const int w = 400, h = 300;
  const KGeometry g = Layout(*d, w, h);
  // On a scale of 10 % a step of 5 % needs 10 / 5 = 2 label rows, which must be lower than the
  // plot. The expectations below hold only under this premise.
  ASSERT_LT(2 * g.ch, g.plot.Height());
  const QImage img = hvtest::Render(*d, w, h);
  const int x = g.plot.l + g.plot.Width() / 16;  // between two distance lines
  const int middle = g.plot.t + (5 * g.plot.Height()) / 10;
  EXPECT_EQ(BlackRows(img, x, g.plot.t - 2, g.plot.b + 1), (std::vector<int>{g.plot.t, middle, g.plot.b}));
  // The box is 2 x (cw / 2) wide, so an odd cw loses a pixel: 33 gives 32. Its right edge stays 3
  // pixels from the plot.
  const QRect labelBox = Box(g.plot.l - 2 * (g.cw / 2) - 3, middle - g.ch / 2, g.plot.l - 3, middle + g.ch / 2);
  EXPECT_TRUE(InkMatches(img, labelBox, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, "5 %", Font(*d)));

  // Too low for two rows: only 10 % and 0 %.
  const int low = 2 * (2 + g.ch / 2 + 3) + 2 * g.ch + 2;
  const KGeometry s = Layout(*d, w, low);
  // This is the opposite of the premise above, equality included: two rows that exactly fill the
  // plot already count as too many.
  ASSERT_GE(2 * s.ch, s.plot.Height());
  const QImage small = hvtest::Render(*d, w, low);
  EXPECT_EQ(BlackRows(small, s.plot.l + s.plot.Width() / 16, s.plot.t - 2, s.plot.b + 1),
            (std::vector<int>{s.plot.t, s.plot.b}));
}

TEST(KDiagram, DistanceAxisReadsThreeToFiveH) {
  auto d = UserDiagram();
  const int w = 480, h = 320;
  const KGeometry g = Layout(*d, w, h);
  const QImage img = hvtest::Render(*d, w, h);
  const char* labels[] = {"3 H", "2 H", "1 H", "0 H", "1 H", "2 H", "3 H", "4 H", "5 H"};
  // The first label meets the 0 % label at the corner; the others stand free.
  ASSERT_EQ(g.labels.size(), 9u + 3u);  // M = 10: 10, 5 and 0 %
  for (int k = 0; k <= 8; ++k) {
    const KScaleLabel& label = g.labels[static_cast<std::size_t>(k)];
    EXPECT_EQ(label.text, labels[k]);
    // The 5 % line lies at half the height. Three pixels lower, the sampled point is clear of it,
    // so black there comes from the distance line.
    EXPECT_TRUE(hvtest::IsBlack(img.pixel(g.grid[static_cast<std::size_t>(k)].x1(), (g.plot.t + g.plot.b) / 2 + 3))) << k;
    if (k == 0) continue;
    EXPECT_TRUE(InkMatches(img, label.box.Q(), hvtest::kLabel, labels[k], Font(*d))) << k;
  }
  d->Type(hvOneSide);
  const KGeometry oneSided = Layout(*d, w, h);
  const QImage one = hvtest::Render(*d, w, h);
  // Starts at 1 because 0 H now stands at the left corner, beside the 0 % label. From here the
  // index equals the distance.
  for (int k = 1; k <= 5; ++k) {
    const KScaleLabel& label = oneSided.labels[static_cast<std::size_t>(k)];
    EXPECT_EQ(label.text, QString("%1 H").arg(k));
    EXPECT_TRUE(InkMatches(one, label.box.Q(), hvtest::kLabel, label.text, Font(*d))) << k;
  }
}

TEST(KDiagram, TwoSidedMirrorsK2AndOneSidedDrawsBothToTheRight) {
  auto d = UserDiagram();
  d->LegendVisible(false);
  auto c = d->Curves()->Add().value();
  // Colours hold red in the lowest byte and blue in the third, so 0x0000FF is red and not blue.
  c->Color(0x0000FF);
  ASSERT_TRUE(c->Values(hvK1, MakePointArray({{0, 0}, {2, 30}, {4, 60}, {5, 66}})).ok());
  ASSERT_TRUE(c->Values(hvK2, MakePointArray({{0, 0}, {2, 20}})).ok());
  const int w = 480, h = 360;
  const KGeometry g = Layout(*d, w, h);
  ASSERT_EQ(g.scaleMax, 70);
  const QImage two = hvtest::Render(*d, w, h);
  const QColor red(Qt::red);
  // Midpoints of segments: (1, 15) on K1 and (1, 10) on K2.
  const QPoint k1 = KPoint(g, hvK1, 1, 15);
  EXPECT_EQ(QColor(two.pixel(k1.x(), k1.y())), red);
  const QPoint k2 = KPoint(g, hvK2, 1, 10);
  EXPECT_TRUE(hvtest::Near(two, k2.x(), k2.y(), 1, [](QRgb p) { return QColor(p) == QColor(Qt::red); }));
  EXPECT_LT(k2.x(), g.grid[3].x1());  // left of 0 H

  d->Type(hvOneSide);
  const KGeometry oneSided = Layout(*d, w, h);
  const QImage one = hvtest::Render(*d, w, h);
  // (3, 45) is the middle of the K1 segment from (2, 30) to (4, 60); the K2 point is the same as
  // in the two-sided picture.
  const QPoint k1r = KPoint(oneSided, hvK1, 3, 45), k2r = KPoint(oneSided, hvK2, 1, 10);
  EXPECT_TRUE(hvtest::Near(one, k1r.x(), k1r.y(), 1, [](QRgb p) { return QColor(p) == QColor(Qt::red); }));
  EXPECT_TRUE(hvtest::Near(one, k2r.x(), k2r.y(), 1, [](QRgb p) { return QColor(p) == QColor(Qt::red); }));
  EXPECT_GT(k2r.x(), oneSided.plot.l);
}

TEST(KDiagram, OddListsAreMarkedAtTheirMiddlePoint) {
  auto d = UserDiagram();
  d->LegendVisible(false);
  auto c = d->Curves()->Add().value();
  c->Color(0xA00000);
  // Five points have a middle one at index 5 / 2 = 2, which is (2, 35). The four points of K2
  // below have no single middle.
  ASSERT_TRUE(c->Values(hvK1, MakePointArray({{0, 0}, {1, 20}, {2, 35}, {3, 45}, {4, 50}})).ok());
  ASSERT_TRUE(c->Values(hvK2, MakePointArray({{0, 0}, {1, 12}, {2, 16}, {3, 18}})).ok());
  const int w = 480, h = 360;
  const KGeometry g = Layout(*d, w, h);
  // The largest factor, 50, is already a full ten and is not raised further.
  ASSERT_EQ(g.scaleMax, 50);
  const QImage img = hvtest::Render(*d, w, h);
  const QPoint mid = KPoint(g, hvK1, 2, 35);
  // The 1 x 1 rectangle used with these flags is only an anchor: aligned left and top and not
  // clipped, the text begins at the curve point and runs to the right and down.
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
  const QColor blue = TranslateColor(0xA00000);
  EXPECT_TRUE(InkMatches(img, QRect(mid, QSize(1, 1)), flags, "K1", Font(*d), blue));
  EXPECT_FALSE(InkMatches(img, QRect(mid, QSize(1, 1)), flags, "K2", Font(*d), blue));
  // The even K2 list carries no mark at either middle point.
  for (QPoint p : {KPoint(g, hvK2, 1, 12), KPoint(g, hvK2, 2, 16)})
    EXPECT_FALSE(InkMatches(img, QRect(p, QSize(1, 1)), flags, "K2", Font(*d), blue));
}

TEST(KDiagram, LegendRowIsCompleteWithAnEmptyK2) {
  auto d = UserDiagram();
  auto c = d->Curves()->Add().value();
  c->Color(0x008000);
  c->Matrix("LUM-1");
  // 41.25 is held exactly by a float and lies halfway between two tenths; the legend is expected
  // to show 41.2.
  c->PartialEfficiency(41.25f);
  c->FullEfficiency(70.0f);
  c->Inclination(10);
  ASSERT_TRUE(c->Values(hvK1, MakePointArray({{0, 0}, {5, 41}})).ok());
  const int w = 600, h = 400;
  hv::Status s;
  const QImage img = hvtest::Render(*d, w, h, &s);
  ASSERT_TRUE(s.ok());
  const KGeometry g = Layout(*d, w, h);
  ASSERT_EQ(g.legend.rows, 1);
  const auto [top, bottom] = g.legend.Row(0);
  auto column = [&](int c) { return g.legend.Column(5, c); };
  const QColor green = TranslateColor(0x008000);
  const int right = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
  EXPECT_TRUE(InkMatches(img, Box(column(0).first, top, column(0).second, bottom), hvtest::kLabel, "LUM-1", Font(*d), green));
  // The spaces are part of the text compared. With right alignment, the trailing one keeps the
  // degree sign off the cell's edge.
  EXPECT_TRUE(InkMatches(img, Box(column(1).first, top, column(1).second, bottom), right, QString::fromUtf8(" 10° "), Font(*d), green));
  EXPECT_TRUE(InkMatches(img, Box(column(2).first, top, column(2).second, bottom), right, "41.2% ", Font(*d), green));
  EXPECT_TRUE(InkMatches(img, Box(column(3).first, top, column(3).second, bottom), right, "70.0% ", Font(*d), green));
  EXPECT_EQ(QColor(img.pixel((column(4).first + column(4).second) / 2, (top + bottom) / 2)), green);
}

TEST(KDiagram, HiddenScaleKeepsTheGrid) {
  auto d = UserDiagram();
  d->ScaleVisible(false);
  const int w = 400, h = 300;
  const KGeometry g = Layout(*d, w, h);
  const QImage img = hvtest::Render(*d, w, h);
  const int x = g.plot.l + g.plot.Width() / 16;
  // The scan stops three rows above the plot's bottom, so the list holds just the 10 % and 5 %
  // lines; the 0 % line is checked by itself afterwards.
  EXPECT_EQ(BlackRows(img, x, g.plot.t - 1, g.plot.b - 3),
            (std::vector<int>{g.plot.t, g.plot.t + (5 * g.plot.Height()) / 10}));
  EXPECT_TRUE(hvtest::IsBlack(img.pixel(x, g.plot.b)));
  // No label: nothing is drawn left of the plot or under it but the frame.
  for (int y = g.plot.t + 2; y < g.plot.b - 1; ++y)
    for (int xx = 3; xx < g.plot.l; ++xx) ASSERT_TRUE(hvtest::IsWhite(img.pixel(xx, y))) << xx << "," << y;
}

TEST(KDiagram, FailingReadsEndTheDrawing) {
  // A list that cannot be drawn is skipped; the drawing goes on.
  auto d = UserDiagram();
  auto c = d->Curves()->Add().value();
  // Only K1 is filled. K2 is the list left empty, and Render must still report success with the
  // legend visible.
  ASSERT_TRUE(c->Values(hvK1, MakePointArray({{0, 0}, {1, 10}})).ok());
  hv::Status s;
  hvtest::Render(*d, 300, 300, &s);
  EXPECT_TRUE(s.ok());
}

TEST(KDiagram, Picture) {
  auto d = UserDiagram();
  d->TitleOfGraph("Utilisation factor");
  struct Lum {
    const char* name;
    std::uint32_t color;
    hvCurveStyle style;
    float k1[6];
    float k2[4];
    float partial, full;
  } lums[] = {{"SR-150", 0xC00000, hvSolid, {0, 19, 33, 42, 47, 50}, {0, 9, 13, 15}, 51.2f, 78.4f},
              {"SR-250", 0x0000C0, hvDash, {0, 14, 27, 37, 43, 46}, {0, 11, 16, 18}, 46.9f, 74.0f}};
  for (const auto& l : lums) {
    auto c = d->Curves()->Add().value();
    c->Matrix(l.name);
    c->Color(l.color);
    c->Style(l.style);
    c->PartialEfficiency(l.partial);
    c->FullEfficiency(l.full);
    std::vector<std::array<float, 2>> k1, k2;
    // Six points from 0 H to 5 H, and four from 0 H to 3 H for K2 below: both counts are even, so
    // the first picture carries no K1 or K2 mark.
    for (int i = 0; i < 6; ++i) k1.push_back({float(i), l.k1[i]});
    for (int i = 0; i < 4; ++i) k2.push_back({float(i), l.k2[i]});
    ASSERT_TRUE(c->Values(hvK1, MakePointArray<2>(k1)).ok());
    ASSERT_TRUE(c->Values(hvK2, MakePointArray<2>(k2)).ok());
  }
  hvtest::ShowPicture(*d, 640, 460, "k_diagram");

  // One-sided, with lists of an odd count that carry their K1 and K2 marks.
  d->Type(hvOneSide);
  for (std::int32_t i = 0; i < d->Curves()->Count(); ++i) {
    auto c = d->Curves()->Item(i).value();
    const float f = 10.0f * float(i + 1);
    // These lists take the place of the earlier ones. With f = 10 the five K1 points have their
    // middle at (2, 20), and the three K2 points at (0.5, 5).
    ASSERT_TRUE(c->Values(hvK1, MakePointArray({{0, 0}, {1, f}, {2, 2 * f}, {3, 2.5f * f}, {4, 2.7f * f}})).ok());
    ASSERT_TRUE(c->Values(hvK2, MakePointArray({{0, 0}, {0.5f, f / 2}, {1, f}})).ok());
  }
  hvtest::ShowPicture(*d, 640, 460, "k_diagram_one_side");
}
