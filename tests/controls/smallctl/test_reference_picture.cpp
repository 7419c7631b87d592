// The comparison of a drawing with its accepted picture: the tolerance of a
// channel, the count of pixels beyond it, and the difference picture that
// shows a person where they are.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "tests/controls/reference_picture.h"

namespace {

// A grey 6 x 4 picture.
QImage Grey() {
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(qRgb(100, 100, 100));
  return picture;
}

TEST(ReferencePicture, CountsOnlyPixelsBeyondTheChannelTolerance) {
  QImage drawn = Grey();
  drawn.setPixel(1, 0, qRgb(110, 100, 100));  // 10 off in red
  drawn.setPixel(4, 2, qRgb(100, 100, 140));  // 40 off in blue
  drawn.setPixel(2, 3, qRgb(70, 100, 100));   // 30 off in red, below the reference
  struct Case {
    int channel;
    int differing;
    int firstX, firstY;
  };
  for (const Case c : {Case{0, 3, 1, 0}, Case{10, 2, 4, 2}, Case{30, 1, 4, 2}, Case{40, 0, -1, -1}}) {
    const hvtest::PictureComparison compared = hvtest::ComparePictures(drawn, Grey(), c.channel);
    EXPECT_EQ(compared.differing, c.differing) << "tolerance " << c.channel;
    EXPECT_EQ(compared.first, QPoint(c.firstX, c.firstY)) << "tolerance " << c.channel;
    EXPECT_EQ(compared.largest, 40);
  }
}

TEST(ReferencePicture, DifferencePictureMarksTheDifferingPixelsInRedOnly) {
  QImage drawn = Grey();
  drawn.setPixel(4, 2, qRgb(0, 0, 0));
  const QImage difference = hvtest::ComparePictures(drawn, Grey(), 16).difference;
  ASSERT_EQ(difference.size(), QSize(6, 4));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const QRgb pixel = difference.pixel(x, y);
      if (x == 4 && y == 2) {
        EXPECT_EQ(pixel, qRgb(255, 0, 0));
      } else {
        // The grey 100 of the reference faded to 160 + 100 * 95 / 255 = 197.
        EXPECT_EQ(pixel, qRgb(197, 197, 197)) << x << ", " << y;
      }
    }
}

}  // namespace
