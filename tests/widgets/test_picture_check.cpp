// The check every saved picture goes through: what it refuses, what it lets
// pass, and that a refused picture is still saved for a person to look at.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <string>

#include "tests/support/picture_check.h"

namespace {

using hvtest::PictureNeeds;
using hvtest::ShowsWhatItMust;

QImage Filled(int w, int h, const QColor& colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// 100 x 100 white with a black square of side `side` at the top left.
QImage Square(int side) {
  QImage image = Filled(100, 100, Qt::white);
  QPainter painter(&image);
  painter.fillRect(0, 0, side, side, Qt::black);
  return image;
}

TEST(PictureCheck, RefusesWhatNoPictureShowsAndPassesWhatItMust) {
  PictureNeeds red;
  red.colours = {QColor(Qt::red)};
  PictureNeeds noBlack;
  noBlack.absent = {QColor(Qt::black)};
  PictureNeeds noRed;
  noRed.absent = {QColor(Qt::red)};
  PictureNeeds sparse;
  sparse.minDrawn = 0.0001;
  struct Case {
    const char* what;
    QImage picture;
    PictureNeeds needs;
    bool shows;
    const char* reason;  // part of the failure message
  };
  // 2 x 2 pixels of 10 000 are 0.04 %, below the default 0.2 %; 5 x 5 are 0.25 %.
  const Case cases[] = {
      {"an empty image", QImage(), {}, false, "empty"},
      {"a tiny image", Square(1).scaled(4, 4), {}, false, "4 x 4"},
      {"one colour", Filled(100, 100, Qt::gray), {}, false, "1 colour"},
      {"a speck", Square(2), {}, false, "background #ffffff"},
      {"a speck, where little is drawn", Square(2), sparse, true, ""},
      {"a square", Square(5), {}, true, ""},
      {"a square without the red asked for", Square(50), red, false, "lacks the colour #ff0000"},
      {"a square with a colour it must not show", Square(50), noBlack, false, "still shows the colour #000000"},
      {"a square without a colour it must not show", Square(50), noRed, true, ""},
  };
  for (const Case& c : cases) {
    const testing::AssertionResult result = ShowsWhatItMust(c.picture, c.needs);
    EXPECT_EQ(static_cast<bool>(result), c.shows) << c.what << ": " << result.message();
    EXPECT_NE(std::string(result.message()).find(c.reason), std::string::npos) << c.what << ": " << result.message();
  }
}

TEST(PictureCheck, ColoursAreFoundWithinTheTolerance) {
  const QImage picture = Filled(20, 20, QColor(100, 150, 200));
  EXPECT_TRUE(hvtest::HasColour(picture, QColor(110, 140, 210), 16));
  EXPECT_FALSE(hvtest::HasColour(picture, QColor(120, 150, 200), 16));  // red 20 away
}

TEST(PictureCheck, TheFactsOfAPicture) {
  const hvtest::PictureFacts facts = hvtest::Examine(Square(10));
  EXPECT_EQ(facts.colours, 2);
  EXPECT_EQ(facts.common, QColor(Qt::white).rgba());
  EXPECT_DOUBLE_EQ(facts.drawn, 0.01);
  EXPECT_EQ(facts.drawnBox, QRect(0, 0, 10, 10));
}

TEST(PictureCheck, ARefusedPictureFailsItsTestAndIsStillSaved) {
  const QString path = hvtest::PicturePath(QStringLiteral("picture_check_one_colour"));
  QFile::remove(path);
  EXPECT_NONFATAL_FAILURE(hvtest::SavePicture(Filled(50, 50, Qt::gray), "picture_check_one_colour"),
                          "picture picture_check_one_colour");
  EXPECT_TRUE(QFile::exists(path));  // with the suffix the name lacked
  EXPECT_TRUE(path.endsWith(QStringLiteral("picture_check_one_colour.png")));
}

}  // namespace
