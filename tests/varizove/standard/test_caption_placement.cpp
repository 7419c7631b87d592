// Where the captions over the road picture stand, without widgets: small
// pictures of a field or two, lines and lamps drawn where the caption would
// like to stand, and what the placement does about them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "varizove/services/caption_placement.h"
#include "varizove/services/field_clearance.h"

namespace {

using namespace hv::roadpictures;

TEST(CaptionGap, CountsTheEmptyPixelsBetweenTwoRectangles) {
  const struct {
    QRect a, b;
    double gap;
  } cases[] = {
      {{0, 0, 10, 10}, {10, 0, 10, 10}, 0},  // side by side, touching
      {{0, 0, 10, 10}, {5, 5, 10, 10}, 0},   // overlapping
      {{0, 0, 10, 10}, {13, 0, 10, 10}, 3},  // three empty columns between
      {{0, 0, 10, 10}, {0, 12, 10, 10}, 2},  // two empty rows between
      {{0, 0, 10, 10}, {13, 14, 5, 5}, 5},   // diagonally: 3 across, 4 down
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Gap(c.a, c.b), c.gap);
    EXPECT_DOUBLE_EQ(Gap(c.b, c.a), c.gap);
  }
}

// Whether two rectangles stand within a distance, over a sweep: a 4 x 3
// rectangle at every place round a 5 x 2 one, limits in half pixels. The
// reference counts the empty columns and rows between them one by one and
// compares squares, exact for half pixels.
TEST(CaptionGap, WithinALimitAsTheCountedColumnsAndRowsSay) {
  const QRect b(20, 20, 5, 2);
  const auto empty = [](int aFrom, int aTo, int bFrom, int bTo) {
    int n = 0;
    for (int i = std::min(aFrom, bFrom); i <= std::max(aTo, bTo); ++i)
      n += (i > aTo && i < bFrom) || (i > bTo && i < aFrom);
    return n;
  };
  int within = 0, beyond = 0;
  for (int y = 8; y <= 32; ++y)
    for (int x = 6; x <= 34; ++x) {
      const QRect a(x, y, 4, 3);
      const int dx = empty(a.left(), a.right(), b.left(), b.right());
      const int dy = empty(a.top(), a.bottom(), b.top(), b.bottom());
      for (int twice = 0; twice <= 24; ++twice) {
        const double limit = twice / 2.0;
        const bool expected = 4 * (dx * dx + dy * dy) <= twice * twice;
        EXPECT_EQ(GapWithin(a, b, limit), expected) << x << "," << y << " within " << limit;
        EXPECT_EQ(GapWithin(b, a, limit), expected) << x << "," << y << " within " << limit;
        (expected ? within : beyond) += 1;
      }
    }
  // The sweep reaches both answers.
  EXPECT_GT(within, 0);
  EXPECT_GT(beyond, 0);
}

// A picture 200 x 100 with the field at (50, 40), 40 x 20; its caption is
// 60 x 13 as printed and 50 x 13 one print smaller, laid out on the field's
// top edge. Each case draws what stands in the way; every caption must stay
// beside its own field, nearer to it than to the other field, on the
// picture, over no field; the case tells at which print it stands and
// whether it stands over the drawing.
TEST(CaptionPlacement, ACaptionStaysBesideItsOwnFieldWhateverStandsInTheWay) {
  const QRect field(50, 40, 40, 20);
  const std::vector<QSize> prints{{60, 13}, {50, 13}};
  const QPoint designed(50, 27);
  const auto vertical = [](double x) { return QLineF(x, 0, x, 100); };
  const auto horizontal = [](double y, double from = 0, double to = 200) {
    return QLineF(from, y, to, y);
  };
  const struct {
    const char* name;
    std::vector<QRect> others;  // other fields
    std::vector<QLineF> lines;
    std::vector<QRectF> lamps;
    std::size_t print;
    bool overDrawing;
    std::optional<QPoint> at;  // where exactly, when it matters
  } cases[] = {
      {"nothing in the way: as laid out", {}, {}, {}, 0, false, designed},
      // Lines 54 apart around the field: above or below, only the smaller
      // print fits between them; beside, the picture's edge and the lines.
      {"a smaller print fits between the lines",
       {},
       {vertical(48), vertical(102)},
       {},
       1,
       false,
       {}},
      // A line through every place above and under the field, one left of
      // it, another field right of it; the clear place above that other
      // field must not tempt it. As laid out it would reach over the other
      // field's left end: it ends a pixel short of it, at 98.
      {"no print clears the drawing: over it, at its own print",
       {{100, 40, 40, 20}},
       {horizontal(33, 0, 100), horizontal(66), vertical(30)},
       {},
       0,
       true,
       QPoint(39, 27)},
      // A lamp over the top edge: beside the field rather than over the lamp.
      {"a lamp above the field", {}, {}, {{40, 18, 60, 20}}, 0, false, {}},
      // A field touching it on the right shares the caption's designed
      // place: the caption slides off the shared edge.
      {"a neighbour sharing its edge", {{89, 40, 40, 20}}, {}, {}, 0, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PictureObstacles obstacles;
    obstacles.area = QRect(0, 0, 200, 100);
    obstacles.fields = c.others;
    obstacles.fields.push_back(field);
    obstacles.lines = c.lines;
    obstacles.boxes = c.lamps;
    const std::vector<PlacedCaption> placed = PlaceCaptions({{prints, designed, field, {}}}, obstacles);
    ASSERT_EQ(placed.size(), 1u);
    const QRect box(placed[0].at, prints[placed[0].size]);
    EXPECT_EQ(placed[0].size, c.print);
    EXPECT_EQ(placed[0].overDrawing, c.overDrawing);
    if (c.at) {
      EXPECT_EQ(placed[0].at, *c.at);
    }
    EXPECT_TRUE(obstacles.area.contains(box));
    EXPECT_LE(Gap(box, field), kCaptionReach) << "away from its field";
    for (const QRect& other : c.others) {
      EXPECT_FALSE(box.intersects(other));
      EXPECT_LT(Gap(box, field), Gap(box, other)) << "as near to the other field as to its own";
    }
    EXPECT_FALSE(box.intersects(field));
    bool covers = false;
    for (const QLineF& line : c.lines) covers = covers || Covers(box, line);
    for (const QRectF& lamp : c.lamps)
      covers = covers || lamp.intersects(QRectF(box).adjusted(1, 1, -1, -1));
    EXPECT_EQ(covers, c.overDrawing)
        << "says it stands over the drawing where it does not, or the other way";
  }
}

// A caption that must stand further from other fields than from its own
// (its text prints a little inside its box). Its field (50, 40) 40 x 20,
// the caption 60 x 13 laid out on the field's top edge, touching it; another
// field (100, 0) 40 x 26 ends a row above it, over its right end. As laid
// out it stands 1 pixel under that field: near enough with no margin; with
// a margin of 1 it slides left until the other field is a diagonal pixel off
// (sqrt 2 > 1), at 39; with 2, one more (sqrt 5 > 2), at 38.
TEST(CaptionPlacement, ACaptionKeepsItsMarginFromTheOtherFields) {
  const QRect field(50, 40, 40, 20);
  const QRect other(100, 0, 40, 26);
  const struct {
    int margin;
    QPoint at;
  } cases[] = {{0, {50, 27}}, {1, {39, 27}}, {2, {38, 27}}};
  for (const auto& c : cases) {
    PictureObstacles obstacles;
    obstacles.area = QRect(0, 0, 200, 100);
    obstacles.fields = {other, field};
    CaptionToPlace caption{{{60, 13}}, {50, 27}, field, {}};
    caption.otherFieldMargin = c.margin;
    const std::vector<PlacedCaption> placed = PlaceCaptions({caption}, obstacles);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].at, c.at) << "margin " << c.margin;
    const QRect box(placed[0].at, QSize(60, 13));
    EXPECT_GT(Gap(box, other), Gap(box, field) + c.margin) << "margin " << c.margin;
  }
}

// A picture of two fields and one line.
PictureObstacles TwoFields(const QRect& area, const QRect& first, const QRect& second, const QLineF& line) {
  PictureObstacles obstacles;
  obstacles.area = area;
  obstacles.fields = {first, second};
  obstacles.lines = {line};
  return obstacles;
}

// Two fields side by side with captions wider than they are: the second
// caption keeps a space from the first rather than run into it. A caption
// that names no field keeps its place, over a line if it must, and says so.
TEST(CaptionPlacement, CaptionsSideBySideKeepASpaceAndFixedOnesTheirPlace) {
  const QRect first(50, 40, 40, 20), second(100, 40, 40, 20);
  const PictureObstacles obstacles = TwoFields(QRect(0, 0, 200, 100), first, second, QLineF(20, 0, 20, 100));
  const std::vector<PlacedCaption> placed = PlaceCaptions({{{{45, 13}}, {50, 27}, first, {}},
                                                           {{{45, 13}}, {100, 27}, second, {}},
                                                           {{{8, 13}}, {16, 44}, std::nullopt, {}}},
                                                          obstacles);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0].at, QPoint(50, 27));
  const QRect left(placed[0].at, QSize(45, 13)), right(placed[1].at, QSize(45, 13));
  EXPECT_GE(right.left() - left.right() - 1, kCaptionSpacing);
  EXPECT_LE(Gap(right, second), kCaptionReach);
  EXPECT_LT(Gap(right, second), Gap(right, first));
  EXPECT_EQ(placed[2].at, QPoint(16, 44));
  EXPECT_TRUE(placed[2].overDrawing);
}

// A row of two fields under a line that no caption may cover, with one
// line of room under them. Placed as they come, the first caption takes the
// place under its field nearest its design and leaves the wider second one
// no clear place; the second, placed first, leaves the first one room.
TEST(CaptionPlacement, ACaptionLeftWithoutAClearPlaceIsPlacedFirst) {
  const QRect first(60, 40, 40, 20), second(105, 40, 40, 20);
  const PictureObstacles obstacles = TwoFields(QRect(0, 0, 200, 76), first, second, QLineF(0, 35, 200, 35));
  const std::vector<QSize> sizes{{50, 13}, {95, 13}};
  const std::vector<PlacedCaption> placed =
      PlaceCaptions({{{sizes[0]}, {60, 27}, first, {}}, {{{sizes[1]}}, {105, 27}, second, {}}}, obstacles);
  ASSERT_EQ(placed.size(), 2u);
  const QRect fields[] = {first, second};
  QRect boxes[2];
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    boxes[i] = QRect(placed[i].at, sizes[i]);
    EXPECT_FALSE(placed[i].overDrawing);
    EXPECT_TRUE(obstacles.area.contains(boxes[i]));
    EXPECT_LE(Gap(boxes[i], fields[i]), kCaptionReach);
    EXPECT_LT(Gap(boxes[i], fields[i]), Gap(boxes[i], fields[1 - i]));
    for (const QRect& field : fields) EXPECT_FALSE(boxes[i].intersects(field));
  }
  EXPECT_GE(boxes[1].left() - boxes[0].right() - 1, kCaptionSpacing);
}

// The drawn pixels of a small picture: a ground of two colours with a
// one-pixel line of a third colour down column 8 and a dot at (4,11). The
// line and the dot, every pixel within two of them, and the picture's two
// outer rows and columns belong to the drawing; the two grounds, however
// they meet, do not.
TEST(CaptionPlacement, DrawnPixelsAreWhatIsNoGroundTheirNeighboursAndTheEdge) {
  const QRgb sky = qRgb(90, 110, 140), ground = qRgb(70, 90, 60), line = qRgb(255, 255, 0);
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(sky);
  for (int y = 8; y < 16; ++y)
    for (int x = 0; x < 16; ++x) picture.setPixel(x, y, ground);
  for (int y = 0; y < 16; ++y) picture.setPixel(8, y, line);
  picture.setPixel(4, 11, line);
  const QImage drawn = DrawnPixels(picture, {sky, ground});
  ASSERT_EQ(drawn.size(), picture.size());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const bool byLine = x >= 6 && x <= 10;
      const bool byDot = x >= 2 && x <= 6 && y >= 9 && y <= 13;
      const bool byEdge = x < 2 || y < 2 || x >= 14 || y >= 14;
      EXPECT_EQ(drawn.pixel(x, y) != qRgb(0, 0, 0), byLine || byDot || byEdge) << x << "," << y;
    }
}

// A caption measured by its ink: a drawn guide that passes through its box
// but not under a letter leaves it where it was designed; under a letter,
// the caption moves beside its field to where no letter is on the guide.
TEST(CaptionPlacement, ACaptionWithItsInkIsMeasuredOnTheDrawnPixels) {
  const QRect field(50, 40, 40, 20);
  const QSize size(40, 12);
  const QPoint designed(50, 27);
  QImage drawing(200, 100, QImage::Format_Grayscale8);
  drawing.fill(0);
  for (int y = 0; y < 100; ++y) drawing.scanLine(y)[60] = 255;  // a guide down x = 60
  const auto inkOver = [](int from, int to) {
    std::vector<QPoint> ink;
    for (int x = from; x <= to; ++x)
      for (int y = 2; y < 10; ++y) ink.emplace_back(x, y);
    return ink;
  };
  const struct {
    const char* name;
    std::vector<QPoint> ink;
    bool stays;
  } cases[] = {
      {"letters left of the guide", inkOver(0, 5), true},
      {"letters right of the guide", inkOver(14, 30), true},
      {"a letter on the guide", inkOver(8, 12), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PictureObstacles obstacles;
    obstacles.area = drawing.rect();
    obstacles.fields = {field};
    obstacles.drawing = drawing;
    const std::vector<PlacedCaption> placed = PlaceCaptions({{{size}, designed, field, {c.ink}}}, obstacles);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_FALSE(placed[0].overDrawing);
    EXPECT_EQ(placed[0].at == designed, c.stays);
    const QRect box(placed[0].at, size);
    EXPECT_LE(Gap(box, field), kCaptionReach);
    EXPECT_FALSE(box.intersects(field));
    for (const QPoint& p : c.ink) EXPECT_NE(placed[0].at.x() + p.x(), 60) << "a letter on the guide";
  }
}

// Fields kept off the drawing, on a picture 200 x 100 with one pole down
// x = 100 from y = 10 to 90: a field is over it while its left or right edge
// stands within two pixels of the line (the pole is drawn about 4 wide).
TEST(FieldClearance, AFieldOverAPoleMovesTheLeastWayOffIt) {
  FieldObstacles obstacles{QRect(0, 0, 200, 100), {QLineF(100, 10, 100, 90)}, {}, {}, {}};
  const struct {
    const char* name;
    QRect field;
    QPoint move;
  } cases[] = {
      // 40 wide from 70: its right edge at 109; off the pole starting at 103 to the
      // right (+33) or ending at 96 to the left (-13): left, the shorter way.
      {"mostly left of the pole", {70, 40, 40, 20}, {-13, 0}},
      // From 95 to 134: to start at 103 (+8) or to end at 96 (-38).
      {"mostly right of the pole", {95, 40, 40, 20}, {8, 0}},
      // Ending at 96: it stays.
      {"beside the pole", {57, 40, 40, 20}, {0, 0}},
      // Below the pole's foot, clear of it: it stays.
      {"under the pole's foot", {80, 93, 40, 5}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<QPoint> moves = KeepFieldsClear({{{c.field}, {}}}, obstacles);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], c.move);
    EXPECT_FALSE(HidesDrawing(c.field.translated(moves[0]), {}, obstacles));
  }
}

// A group moves as one: three fields 20 wide, 8 apart, over the pole at x =
// 100; the pole may pass between two of them. Its own dimension line, and
// the other fields, are never covered; another dimension line is gone round
// where a short way allows.
TEST(FieldClearance, AGroupMovesAsOneRoundThePoleItsLineAndTheOtherFields) {
  FieldObstacles obstacles{QRect(0, 0, 200, 100), {QLineF(100, 10, 100, 90)}, {}, {}, {}};
  // Fields at 85, 113 and 141, the pole under the first: all of them right
  // of it from +18, all left from -64; from -8 to -10 the pole stands in the
  // gap between the first two, which then end at 96 and start at 103 to 105.
  const std::vector<QRect> three = {{85, 40, 20, 20}, {113, 40, 20, 20}, {141, 40, 20, 20}};
  std::vector<QPoint> moves = KeepFieldsClear({{three, {}}}, obstacles);
  ASSERT_EQ(moves.size(), 1u);
  for (const QRect& field : three) EXPECT_FALSE(HidesDrawing(field.translated(moves[0]), {}, obstacles));
  EXPECT_EQ(moves[0], QPoint(-8, 0));

  // A field over its own line: a line across y = 50 under the field 30..69.
  const FieldGroup onLine{{{30, 40, 40, 20}}, {QLineF(0, 50, 60, 50)}};
  moves = KeepFieldsClear({onLine}, obstacles);
  // Up to end at y 48 (-11 rows, as far as 22 columns) or down to start at
  // 51 (+11), or right to start at 61 (+31): up comes first.
  EXPECT_EQ(moves[0], QPoint(0, -11));

  // The same, with a fixed field just above it: it goes down.
  obstacles.fixed = {QRect(30, 20, 40, 20)};
  moves = KeepFieldsClear({onLine}, obstacles);
  EXPECT_EQ(moves[0], QPoint(0, 11));

  // A field hiding nothing stays even over another line; one that finds no
  // clear place within reach stays where it was laid out.
  obstacles.fixed.clear();
  obstacles.lines = {QLineF(0, 30, 200, 30)};
  const FieldGroup overOther{{{30, 20, 40, 20}}, {}};
  const FieldGroup nowhere{{{0, 0, 200, 100}}, {QLineF(0, 50, 200, 50)}};
  moves = KeepFieldsClear({overOther, nowhere}, obstacles);
  EXPECT_EQ(moves, (std::vector<QPoint>{{0, 0}, {0, 0}}));
}

}  // namespace
