// The K diagram: scale, factor grid, curve placement, K1/K2 marks and legend.
#include <gtest/gtest.h>

#include "controls/photometric/kdiagram.h"
#include "controls/photometric/scales.h"
#include "support.h"
#include "tests/controls/reference_picture.h"

using namespace hv::photometric;
using hv::Code;
using hvtest::Box;
using hvtest::InkMatches;

namespace {

// The layout of a K diagram without title or comment inside a sunken border.
struct KLayout {
  int cw, ch, L, T, R, B, GL, GR, GB, LH, W, D, YB;
  double rh;
  QFont font;
  KLayout(const KDiagram& d, int w, int h, int rows) {
    QImage probe(4, 4, QImage::Format_RGB32);
    font = hvtest::BodyFont(d, probe);
    const QFontMetrics fm(font, &probe);
    cw = fm.horizontalAdvance("100 %") + 2;
    ch = fm.height() + 2;
    L = 2, T = 2, R = w - 2, B = h - 2;
    GL = L + 3, GR = R - 3, GB = B - 3;
    if (d.ScaleVisible()) L += cw + 3, T += ch / 2 + 3, R -= cw / 2 + 3, B -= ch + 3;
    rh = ch * 1.1;
    LH = d.LegendVisible() ? static_cast<int>(rows * rh + rh) + 3 : 0;
    W = R - L;
    D = B - T - LH;
    YB = T + D;
  }
  QPoint Screen(double x, double f, int m, bool k2, bool twoSided) const {
    double sx;
    if (twoSided) {
      const int z = L + (3 * W) / 8;
      sx = k2 ? z - W * x / 8 : z + W * x / 8;
    } else {
      sx = L + W * x / 5;
    }
    return QPoint(int(sx), int(T + D * (1 - f / m)));
  }
};

std::shared_ptr<KDiagram> UserDiagram() {
  auto d = KDiagram::Create();
  EXPECT_TRUE(d->InitNew().ok());
  d->SetAmbientUserMode(true);
  return d;
}

// Rows where column x is black between top and bottom.
std::vector<int> BlackRows(const QImage& img, int x, int top, int bottom) {
  std::vector<int> rows;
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

TEST(KDiagram, EmptyUserDiagramStepsByFiveWhenTwoRowsFit) {
  auto d = UserDiagram();
  const int w = 400, h = 300;
  const KLayout g(*d, w, h, 0);
  ASSERT_LT(2 * g.ch, g.D);
  const QImage img = hvtest::Render(*d, w, h);
  const int x = g.L + g.W / 16;  // between two distance lines
  EXPECT_EQ(BlackRows(img, x, g.T - 2, g.YB + 1), (std::vector<int>{g.T, g.T + (5 * g.D) / 10, g.YB}));
  const QRect labelBox = Box(g.L - 2 * (g.cw / 2) - 3, g.T + (5 * g.D) / 10 - g.ch / 2, g.L - 3,
                             g.T + (5 * g.D) / 10 + g.ch / 2);
  EXPECT_TRUE(InkMatches(img, labelBox, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, "5 %", g.font));

  // Too low for two rows: only 10 % and 0 %.
  const int low = 2 * (2 + g.ch / 2 + 3) + 2 * g.ch + 2;
  const KLayout s(*d, w, low, 0);
  ASSERT_GE(2 * s.ch, s.D);
  const QImage small = hvtest::Render(*d, w, low);
  EXPECT_EQ(BlackRows(small, s.L + s.W / 16, s.T - 2, s.YB + 1), (std::vector<int>{s.T, s.YB}));
}

TEST(KDiagram, DistanceAxisReadsThreeToFiveH) {
  auto d = UserDiagram();
  const int w = 480, h = 320;
  const KLayout g(*d, w, h, 0);
  const QImage img = hvtest::Render(*d, w, h);
  const char* labels[] = {"3 H", "2 H", "1 H", "0 H", "1 H", "2 H", "3 H", "4 H", "5 H"};
  // The first label meets the 0 % label at the corner; the others stand free.
  for (int k = 0; k <= 8; ++k) {
    const int x = g.L + (k * g.W) / 8;
    EXPECT_TRUE(hvtest::IsBlack(img.pixel(x, (g.T + g.YB) / 2 + 3))) << k;
    if (k == 0) continue;
    EXPECT_TRUE(InkMatches(img, Box(x - g.cw / 2, g.YB + 1, x + g.cw / 2, g.YB + 2 * (g.ch / 2) + 1),
                           hvtest::kLabel, labels[k], g.font))
        << k;
  }
  d->Type(hvOneSide);
  const QImage one = hvtest::Render(*d, w, h);
  for (int k = 1; k <= 5; ++k) {
    const int x = g.L + (k * g.W) / 5;
    EXPECT_TRUE(InkMatches(one, Box(x - g.cw / 2, g.YB + 1, x + g.cw / 2, g.YB + 2 * (g.ch / 2) + 1),
                           hvtest::kLabel, QString("%1 H").arg(k), g.font))
        << k;
  }
}

TEST(KDiagram, TwoSidedMirrorsK2AndOneSidedDrawsBothToTheRight) {
  auto d = UserDiagram();
  d->LegendVisible(false);
  auto c = d->Curves()->Add().value();
  c->Color(0x0000FF);
  ASSERT_TRUE(c->Values(hvK1, MakePointArray({{0, 0}, {2, 30}, {4, 60}, {5, 66}})).ok());
  ASSERT_TRUE(c->Values(hvK2, MakePointArray({{0, 0}, {2, 20}})).ok());
  const int w = 480, h = 360, m = KScaleMax(66);
  ASSERT_EQ(m, 70);
  const KLayout g(*d, w, h, 0);
  const QImage two = hvtest::Render(*d, w, h);
  const QColor red(Qt::red);
  // Midpoints of segments: (1, 15) on K1 and (1, 10) on K2.
  EXPECT_EQ(QColor(two.pixel(g.Screen(1, 15, m, false, true).x(), g.Screen(1, 15, m, false, true).y())), red);
  const QPoint k2 = g.Screen(1, 10, m, true, true);
  EXPECT_TRUE(hvtest::Near(two, k2.x(), k2.y(), 1, [](QRgb p) { return QColor(p) == QColor(Qt::red); }));
  EXPECT_LT(k2.x(), g.L + (3 * g.W) / 8);

  d->Type(hvOneSide);
  const QImage one = hvtest::Render(*d, w, h);
  const QPoint k1 = g.Screen(3, 45, m, false, false), k2r = g.Screen(1, 10, m, true, false);
  EXPECT_TRUE(hvtest::Near(one, k1.x(), k1.y(), 1, [](QRgb p) { return QColor(p) == QColor(Qt::red); }));
  EXPECT_TRUE(hvtest::Near(one, k2r.x(), k2r.y(), 1, [](QRgb p) { return QColor(p) == QColor(Qt::red); }));
  EXPECT_GT(k2r.x(), g.L);
}

TEST(KDiagram, OddListsAreMarkedAtTheirMiddlePoint) {
  auto d = UserDiagram();
  d->LegendVisible(false);
  auto c = d->Curves()->Add().value();
  c->Color(0xA00000);
  ASSERT_TRUE(c->Values(hvK1, MakePointArray({{0, 0}, {1, 20}, {2, 35}, {3, 45}, {4, 50}})).ok());
  ASSERT_TRUE(c->Values(hvK2, MakePointArray({{0, 0}, {1, 12}, {2, 16}, {3, 18}})).ok());
  const int w = 480, h = 360, m = 50;
  const KLayout g(*d, w, h, 0);
  const QImage img = hvtest::Render(*d, w, h);
  const QPoint mid = g.Screen(2, 35, m, false, true);
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
  const QColor blue = TranslateColor(0xA00000);
  EXPECT_TRUE(InkMatches(img, QRect(mid, QSize(1, 1)), flags, "K1", g.font, blue));
  EXPECT_FALSE(InkMatches(img, QRect(mid, QSize(1, 1)), flags, "K2", g.font, blue));
  // The even K2 list carries no mark at either middle point.
  for (QPoint p : {g.Screen(1, 12, m, true, true), g.Screen(2, 16, m, true, true)})
    EXPECT_FALSE(InkMatches(img, QRect(p, QSize(1, 1)), flags, "K2", g.font, blue));
}

TEST(KDiagram, LegendRowIsCompleteWithAnEmptyK2) {
  auto d = UserDiagram();
  auto c = d->Curves()->Add().value();
  c->Color(0x008000);
  c->Matrix("LUM-1");
  c->PartialEfficiency(41.25f);
  c->FullEfficiency(70.0f);
  c->Inclination(10);
  ASSERT_TRUE(c->Values(hvK1, MakePointArray({{0, 0}, {5, 41}})).ok());
  const int w = 600, h = 400;
  hv::Status s;
  const QImage img = hvtest::Render(*d, w, h, &s);
  ASSERT_TRUE(s.ok());
  const KLayout g(*d, w, h, 1);
  const int top = int(g.GB - g.rh), bottom = int(g.GB);
  auto column = [&](int c) { return std::make_pair(g.GL + c * (g.GR - g.GL) / 5, g.GL + (c + 1) * (g.GR - g.GL) / 5); };
  const QColor green = TranslateColor(0x008000);
  const int right = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
  EXPECT_TRUE(InkMatches(img, Box(column(0).first, top, column(0).second, bottom), hvtest::kLabel, "LUM-1", g.font, green));
  EXPECT_TRUE(InkMatches(img, Box(column(1).first, top, column(1).second, bottom), right, QString::fromUtf8(" 10° "), g.font, green));
  EXPECT_TRUE(InkMatches(img, Box(column(2).first, top, column(2).second, bottom), right, "41.2% ", g.font, green));
  EXPECT_TRUE(InkMatches(img, Box(column(3).first, top, column(3).second, bottom), right, "70.0% ", g.font, green));
  EXPECT_EQ(QColor(img.pixel((column(4).first + column(4).second) / 2, (top + bottom) / 2)), green);
}

TEST(KDiagram, HiddenScaleKeepsTheGrid) {
  auto d = UserDiagram();
  d->ScaleVisible(false);
  const int w = 400, h = 300;
  const KLayout g(*d, w, h, 0);
  const QImage img = hvtest::Render(*d, w, h);
  EXPECT_EQ(BlackRows(img, g.L + g.W / 16, g.T - 1, g.YB - 3),
            (std::vector<int>{g.T, g.T + (5 * g.D) / 10}));
  EXPECT_TRUE(hvtest::IsBlack(img.pixel(g.L + g.W / 16, g.YB)));
  // No label: nothing is drawn left of the plot or under it but the frame.
  for (int y = g.T + 2; y < g.YB - 1; ++y)
    for (int x = 3; x < g.L; ++x) ASSERT_TRUE(hvtest::IsWhite(img.pixel(x, y))) << x << "," << y;
}

TEST(KDiagram, FailingReadsEndTheDrawing) {
  // A list that cannot be drawn is skipped; the drawing goes on.
  auto d = UserDiagram();
  auto c = d->Curves()->Add().value();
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
    for (int i = 0; i < 6; ++i) k1.push_back({float(i), l.k1[i]});
    for (int i = 0; i < 4; ++i) k2.push_back({float(i), l.k2[i]});
    ASSERT_TRUE(c->Values(hvK1, MakePointArray<2>(k1)).ok());
    ASSERT_TRUE(c->Values(hvK2, MakePointArray<2>(k2)).ok());
  }
  hv::Status s;
  const QImage kDiagram = hvtest::Render(*d, 640, 460, &s);
  hvtest::SavePicture(kDiagram, "k_diagram");
  hvtest::ExpectReferencePicture(kDiagram, "k_diagram");
  EXPECT_TRUE(s.ok());

  // One-sided, with lists of an odd count that carry their K1 and K2 marks.
  d->Type(hvOneSide);
  for (std::int32_t i = 0; i < d->Curves()->Count(); ++i) {
    auto c = d->Curves()->Item(i).value();
    const float f = 10.0f * float(i + 1);
    ASSERT_TRUE(c->Values(hvK1, MakePointArray({{0, 0}, {1, f}, {2, 2 * f}, {3, 2.5f * f}, {4, 2.7f * f}})).ok());
    ASSERT_TRUE(c->Values(hvK2, MakePointArray({{0, 0}, {0.5f, f / 2}, {1, f}})).ok());
  }
  const QImage oneSide = hvtest::Render(*d, 640, 460, &s);
  hvtest::SavePicture(oneSide, "k_diagram_one_side");
  hvtest::ExpectReferencePicture(oneSide, "k_diagram_one_side");
  EXPECT_TRUE(s.ok());
}
