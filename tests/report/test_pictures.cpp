// Images fitted into their frames and shared across pages, picture files,
// and hosted controls recorded when their band is laid out.
#include <QFile>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "report_support.h"

namespace hv::report::test {
namespace {

// Builds small reports in code, runs them and inspects the image and picture items that reach the
// pages. The helper makes a solid picture of a given size, an Image control carries it into the
// run, and the tests read the result back by control name. They cover the fit into the frame,
// loading from files, the sharing of one stored picture by many items, and hosted controls whose
// paint callback is recorded for each printing.
QImage Picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkGreen);
  return image;
}

TEST(ReportPictures, AnImageFitsItsFrameKeepingItsAspect) {
  struct Case {
    const char* what;
    QSize picture;
    QRectF printed;  // in the 1000 x 1000 frame at (100, 0)
  };
  const Case cases[] = {
      {"wide", {200, 100}, {100, 250, 1000, 500}},
      {"tall", {50, 200}, {475, 0, 250, 1000}},
      {"square", {7, 7}, {100, 0, 1000, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto report = CreateReport<Report>("Pictures");
    Image& image = report->AddBand(BandKind::Detail, "Detail", 1000).Add<Image>("imgFixture", 100, 0, 1000, 1000);
    image.SetPicture(Picture(c.picture.width(), c.picture.height()));
    const auto document = RunFixed(*report);
    // The table gives rectangles from the band's corner, so the page offset is added here. The 200
    // x 100 picture scales by 5 to 1000 x 500, which leaves 500 of height, half of it above. The
    // 50 x 200 one becomes 250 x 1000 and starts at 100 + 750 / 2 = 475.
    EXPECT_EQ(ItemsOf<ImageItem>(*document, "imgFixture").at(0).item->rect, c.printed.translated(kLeft, kTop));
  }
}

TEST(ReportPictures, PictureFilesOfTheFourKindsAndFilesThatCannotBeRead) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QImage picture = Picture(4, 3);
  for (const char* kind : {"png", "bmp", "jpg"}) {
    // QImage picks the encoder from the file's suffix when no format is named, so each turn writes
    // a different kind of file.
    ASSERT_TRUE(picture.save(folder.filePath(QString("fixture.") + kind)));
  }
  // A 1 x 1 GIF written by hand (Qt writes no GIF).
  const QByteArray gif = QByteArray::fromHex(
      "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
  QFile gifFile(folder.filePath("fixture.gif"));
  ASSERT_TRUE(gifFile.open(QIODevice::WriteOnly));
  gifFile.write(gif);
  // Closing flushes the buffered bytes; the control opens the file by its path later and must find
  // it complete.
  gifFile.close();
  QFile text(folder.filePath("not a picture.png"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("Hello");
  text.close();

  struct Case {
    QString file;
    bool read;
    QSize size;
  };
  const Case cases[] = {
      {"fixture.png", true, {4, 3}},         {"fixture.bmp", true, {4, 3}},       {"fixture.jpg", true, {4, 3}},
      {"fixture.gif", true, {1, 1}},         {"missing.png", false, {}},          {"not a picture.png", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    Image image("imgFixture");
    image.SetPicture(picture);  // a failed load leaves the control empty, not as it was
    ASSERT_EQ(image.SetPictureFromFile(folder.filePath(c.file)), c.read);
    if (c.read) {
      // Only the size is compared, because JPEG is lossy and its pixels need not come back
      // exactly.
      EXPECT_EQ(image.Picture()->size(), c.size);
    } else {
      // A text file with a picture's suffix ends like a missing one: false is returned and the
      // earlier picture is gone.
      EXPECT_EQ(image.Picture(), nullptr);
    }
  }

  auto report = CreateReport<Report>("Pictures");
  Image& empty = report->AddBand(BandKind::Detail, "Detail", 1000).Add<Image>("imgFixture", 0, 0, 1000, 1000);
  EXPECT_FALSE(empty.SetPictureFromFile(folder.filePath("missing.png")));
  const auto document = RunFixed(*report);
  // A control without a picture adds no item to the page, and the run still counts as complete.
  EXPECT_TRUE(ItemsOf<ImageItem>(*document, "imgFixture").empty());
  EXPECT_TRUE(document->Complete());
}

TEST(ReportPictures, APictureOnEveryPageIsStoredOnce) {
  auto master = MakeMaster({});
  Image& logo = master->FindBand("PageHeader")->Add<Image>("imgLogo", 5910, 0, 400, 300);
  const QImage picture = Picture(40, 30);
  logo.SetPicture(picture);
  const auto stored = logo.Picture();
  logo.SetPicture(picture);  // the same picture again, as an image list hands it out
  // Compares pointers, not pixels: setting the same picture again must keep the object already
  // stored.
  EXPECT_EQ(logo.Picture(), stored);
  // Another control given the same picture holds its own pointer; the pages share one.
  master->FindBand("PageFooter")->Add<Image>("imgBrand", 0, 0, 400, 300).SetPicture(picture);

  auto rows = MakeTable({.name = "T", .rows = 100, .header = 0, .detail = 300, .footer = 0});
  Image& mark = rows->FindBand("Detail")->Add<Image>("imgEnabled", 2000, 0, 200, 200);
  Image& reference = rows->FindBand("Detail")->Add<Image>("imgReference", 0, 0, 200, 200);
  // The hidden control serves as a source only. It prints nothing itself, but the handler below
  // can still read its picture.
  reference.SetVisible(false);
  reference.SetPicture(Picture(11, 11));
  // Runs before every row and hands over the stored pointer, not a fresh image, so 100 printings
  // can share one object. The captured controls outlive the move of rows into the master, since
  // only the owning pointer changes hands.
  rows->FindBand("Detail")->events.beforePrint = [&] { mark.SetPicture(reference.Picture()); };
  AddSection(*master, "T", 0, std::move(rows));
  const auto document = RunFixed(*master);

  // The rows alone need 100 x 300 = 30,000 twips, which spreads them over three pages, and the
  // page header brings the logo once to each.
  ASSERT_EQ(document->PageCount(), 3);
  const auto logos = ItemsOf<ImageItem>(*document, "imgLogo");
  ASSERT_EQ(logos.size(), 3u);
  for (const auto& placed : logos) EXPECT_EQ(placed.item->style->image, stored);
  for (const auto& placed : ItemsOf<ImageItem>(*document, "imgBrand")) EXPECT_EQ(placed.item->style->image, stored);
  const auto marks = ItemsOf<ImageItem>(*document, "imgEnabled");
  ASSERT_EQ(marks.size(), 100u);
  for (const auto& placed : marks) EXPECT_EQ(placed.item->style->image, reference.Picture());
  EXPECT_TRUE(ItemsOf<ImageItem>(*document, "imgReference").empty());
}

TEST(ReportPictures, HostedControlsAreRecordedAtEveryPrinting) {
  auto report = MakeTable({.name = "T", .rows = 2, .detail = 4695});
  HostedControl& diagram = report->FindBand("Detail")->Add<HostedControl>("vwIso", 326, 300, 9000, 4350);
  std::vector<QRect> frames;
  diagram.SetPaint([&](QPainter& painter, const QRect& frame) {
    frames.push_back(frame);
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
    // height, so the frame is shrunk by 1 to keep the drawing inside it.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    return true;
  });
  const auto document = RunFixed(*report);

  const QPicture probe;
  // The callback gets its frame in the pixels of a QPicture, whose resolution the probe supplies.
  // At 96 dots per inch 9000 x 4350 twips would be 600 x 290 pixels.
  const QRect expected(0, 0, qRound(9000.0 * probe.logicalDpiX() / 1440), qRound(4350.0 * probe.logicalDpiY() / 1440));
  EXPECT_EQ(frames, (std::vector<QRect>{expected, expected}));
  const auto pictures = ItemsOf<PictureItem>(*document, "vwIso");
  ASSERT_EQ(pictures.size(), 2u);
  // The first 300 is the height above the first detail band, the second the control's own top
  // within it.
  EXPECT_EQ(pictures[0].item->rect, QRectF(kLeft + 326, kTop + 300 + 300, 9000, 4350));
  EXPECT_EQ(pictures[0].item->style->pictureSize, QSizeF(expected.size()));
  // Each printing keeps its own recording, so a callback that draws something else for the next
  // row cannot change a row already printed.
  EXPECT_NE(pictures[0].item->style->picture, pictures[1].item->style->picture);
  EXPECT_FALSE(pictures[0].item->style->picture->boundingRect().isEmpty());
  EXPECT_TRUE(document->Complete());
}

}  // namespace
}  // namespace hv::report::test
