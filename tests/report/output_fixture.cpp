/*
 * Builds one report that shows several kinds of control, and reads finished PDF files back through
 * the pdfinfo and pdftotext commands. The fetch hook counts rows in a shared integer, and the
 * detail band's format hook turns that count into the kind of page to show. The controls of all
 * three kinds lie in the same band, partly on the same spot, so visibility alone decides what a
 * row prints. The hooks point at controls the report holds, so they are good only while it lives.
 */
#include "output_fixture.h"

#include <QImage>
#include <QPainter>

#include "platform/report/rtf_document.h"
#include "support/shell.h"

namespace hv::report::test {
namespace {

QImage Gradient() {
  QImage image(120, 60, QImage::Format_RGB32);
  // Both products stay within a colour's 0 to 255: red ends at 2 * 119 = 238, green at 4 * 59 =
  // 236.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, QColor(2 * x, 4 * y, 200));
  return image;
}

}  // namespace

ReportPtr<> MakeOutputFixture(int pages) {
  auto report = CreateReport<Report>(QStringLiteral("rptFixture"));
  report->SetTitle(QString::fromLatin1(kFixtureTitle));

  Band& header = report->AddBand(BandKind::PageHeader, QStringLiteral("PageHeader"), 600);
  header.Add<Label>(QStringLiteral("lblTitle"), 0, 0, 6000, 300).SetCaption(QString::fromLatin1(kFixtureTitle));
  Line& rule = header.Add<Line>(QStringLiteral("lnRule"));
  // The 450 is also written into kRuleTop, so the two must change together.
  rule.SetPoints(0, 450, 10460, 450);
  rule.SetLineWidth(static_cast<int>(kRuleWidth));

  Band& detail = report->AddBand(BandKind::Detail, QStringLiteral("Detail"), 4000);
  // Ties pages to rows: each row begins a page, so the fetch hook's row count sets the page count.
  detail.SetNewPage(NewPage::Before);
  // Page 1: the table, a check box and a shape.
  const QString cells[2][2] = {{QStringLiteral("Luminaire"), QStringLiteral("Flux")},
                               {QStringLiteral("Streetlight A1"), QStringLiteral("12000 lm")}};
  std::vector<Control*> first;
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      Label& cell = detail.Add<Label>(QStringLiteral("lblCell%1%2").arg(r).arg(c), 200 + 3000 * c, 200 + 300 * r,
                                      3000, 300);
      cell.SetCaption(cells[r][c]);
      cell.SetBorder({true, true, true, true, Qt::black});
      if (r == 0) cell.SetBackColor(QColor(192, 192, 192));
      first.push_back(&cell);
    }
  }
  CheckBox& box = detail.Add<CheckBox>(QStringLiteral("chkMaintained"), 200, 1000, 4000, 300);
  box.SetCaption(QStringLiteral("Maintained luminaire"));
  box.SetChecked(true);
  first.push_back(&box);
  Shape& shape = detail.Add<Shape>(QStringLiteral("shpMark"), 200, 1500, 2000, 1000);
  shape.SetStyle(ShapeKind::Ellipse);
  shape.SetFillColor(QColor(255, 220, 120));
  first.push_back(&shape);
  // Page 2: an image with its caption.
  Image& image = detail.Add<Image>(QStringLiteral("imgPicture"), 200, 200, 4000, 2000);
  image.SetPicture(Gradient());
  Label& caption = detail.Add<Label>(QStringLiteral("lblCaption"), 200, 2300, 6000, 300);
  caption.SetCaption(QStringLiteral("Picture of the luminaire"));
  // Page 3: rich text.
  RichTextBox& rich = detail.Add<RichTextBox>(QStringLiteral("rtfDoc"), 200, 200, 8000, 600);
  rich.SetDocument(ReadRichText(QByteArrayLiteral(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 {\\b Rich text} on the third page\\par Second paragraph\\par}")));

  auto row = std::make_shared<int>(0);
  // For 3 pages, three calls raise the count to 1, 2 and 3 and the fourth reports the end. Nothing
  // sets the count back, so make a new fixture for each run.
  report->events.fetchData = [row, pages](bool& end) {
    end = *row >= pages;
    if (!end) ++*row;
  };
  detail.events.format = [row, first, &image, &caption, &rich] {
    // Rows count from 1: row 3 gives kind 3, and row 4 gives 3 % 3 + 1 = 1 again.
    const int kind = (*row - 1) % 3 + 1;
    for (Control* control : first) control->SetVisible(kind == 1);
    image.SetVisible(kind == 2);
    caption.SetVisible(kind == 2);
    rich.SetVisible(kind == 3);
  };

  Band& footer = report->AddBand(BandKind::PageFooter, QStringLiteral("PageFooter"), 400);
  // Each footer piece starts where the one before it ends, as 4000 + 700 = 4700.
  footer.Add<Label>(QStringLiteral("lblPage"), 4000, 50, 700, 300).SetCaption(QStringLiteral("Page"));
  footer.Add<Field>(QStringLiteral("txtPage"), 4700, 50, 500, 300).SetCounter(PageCounter::PageNumber);
  footer.Add<Label>(QStringLiteral("lblOf"), 5200, 50, 400, 300).SetCaption(QStringLiteral("of"));
  footer.Add<Field>(QStringLiteral("txtPageCount"), 5600, 50, 500, 300).SetCounter(PageCounter::PageCount);
  return report;
}

QString PdfInfo(const std::string& file, const QString& key) {
  const hvtest::Outcome info = hvtest::Shell("pdfinfo '" + file + "' 2>/dev/null");
  for (const QString& line : QString::fromUtf8(info.out).split(u'\n')) {
    // The colon keeps a key from matching a longer one: "Page" does not find "Pages:".
    if (line.startsWith(key + u':')) return line.mid(key.size() + 1).trimmed();
  }
  // A missing key and a failed command look the same here, since the command's error output is
  // dropped.
  return {};
}

QString PdfText(const std::string& file, int page) {
  const std::string range = " -f " + std::to_string(page) + " -l " + std::to_string(page);
  return QString::fromUtf8(hvtest::Shell("pdftotext -layout" + range + " '" + file + "' - 2>/dev/null").out)
      .simplified();
}

}  // namespace hv::report::test
