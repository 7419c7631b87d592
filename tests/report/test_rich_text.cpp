// Rich text flowing over pages between its lines, laid out alike wherever
// it is shown.
#include <QTextCursor>

#include <gtest/gtest.h>

#include "platform/report/rich_text.h"
#include "report_support.h"

namespace hv::report::test {
namespace {

// Lays out text documents in a rich text box and checks the slices the run puts on the pages.
// NumberedLines makes a document of known length, MakeDocumentSection places it in a report, and
// each resulting item names a shared document plus the offset at which its slice starts. From
// these the tests work out which lines print where, whether two runs agree, when a document is
// copied, and which font plain text receives.
std::shared_ptr<QTextDocument> NumberedLines(int count) {
  auto document = std::make_shared<QTextDocument>();
  QTextCursor cursor(document.get());
  QTextCharFormat format;
  format.setFont(QFont(QStringLiteral("Arial"), 10));
  for (int i = 1; i <= count; ++i) {
    // A new QTextDocument already holds one empty block, which takes the first line. Inserting a
    // block before it too would leave an empty line at the top and spoil the line counts.
    if (i > 1) cursor.insertBlock();
    cursor.insertText(QStringLiteral("Line %1 of the luminaire document").arg(i), format);
  }
  return document;
}

// The luminaire document section: a title, a rule and the document box.
ReportPtr<> MakeDocumentSection(std::shared_ptr<QTextDocument> document) {
  auto section = CreateReport<Report>("rptFixtDoc");
  Band& detail = section->AddBand(BandKind::Detail, "Detail", 720);
  detail.Add<Field>("txtTitle", 99, 57, 4833, 283).SetText("MATRIX-1");
  detail.Add<Line>("Line1").SetPoints(90, 354, 10233, 354);
  // The designed height of 269 is only a start: the box grows with its document and continues on
  // further pages.
  detail.Add<RichTextBox>("rtfDoc", 85, 425, 10134, 269).SetDocument(std::move(document));
  return section;
}

TEST(ReportRichText, ALongDocumentFlowsOverPagesWithNoLineLostOrRepeated) {
  auto document = NumberedLines(220);
  auto master = MakeMaster({});
  AddSection(*master, "Doc", 0, MakeDocumentSection(document));
  const auto run = RunReport(*master);

  const auto slices = ItemsOf<RichTextItem>(*run, "rtfDoc");
  ASSERT_GE(run->PageCount(), 3);
  ASSERT_EQ(slices.size(), static_cast<std::size_t>(run->PageCount()));
  const auto lines = DocumentLines(*slices[0].item->style->document);
  ASSERT_EQ(lines.size(), 220u);
  // Counts, for each line, the slices that contain it whole. A 0 at the end would mean a lost
  // line, a 2 a repeated one.
  std::vector<int> printed(lines.size());
  double expectedTop = 0;
  for (const auto& slice : slices) {
    // The slices point at one document and differ in documentTop and height, so flowing over pages
    // makes no copies.
    EXPECT_EQ(slice.item->style->document, slices[0].item->style->document);
    EXPECT_EQ(slice.item->documentTop, expectedTop);  // each slice begins where the last ended
    const double from = slice.item->documentTop;
    const double to = from + slice.item->rect.height();
    // The limit works out at 15,818 twips; the tiny tolerance only absorbs floating-point
    // rounding.
    EXPECT_LE(slice.item->rect.bottom(), 16838 - 720 - 300 + 1e-6);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto [top, bottom] = lines[i];
      if (top >= from - 1e-6 && bottom <= to + 1e-6) ++printed[i];
      // No slice cuts a line.
      EXPECT_FALSE(top < to - 1e-6 && bottom > to + 1e-6) << "line " << i + 1;
    }
    expectedTop = to;
  }
  EXPECT_EQ(printed, std::vector<int>(lines.size(), 1));
  // The first slice sits at the box's own top, 425 below the start of the section. A continuation
  // has no title above it and starts at the top of the area, 400 below kTop.
  EXPECT_EQ(slices[0].item->rect.top(), kTop + 400 + 425);
  EXPECT_EQ(slices[1].item->rect.top(), kTop + 400);
}

TEST(ReportRichText, ARunLaysOutTheSameLinesTwice) {
  // The report is a temporary that dies at the end of this statement, so the returned run has to
  // keep the text document alive by itself.
  auto first = RunReport(*MakeDocumentSection(NumberedLines(40)));
  auto second = RunReport(*MakeDocumentSection(NumberedLines(40)));
  const auto a = ItemsOf<RichTextItem>(*first, "rtfDoc");
  const auto b = ItemsOf<RichTextItem>(*second, "rtfDoc");
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].item->rect, b[i].item->rect);
  EXPECT_EQ(DocumentLines(*a[0].item->style->document), DocumentLines(*b[0].item->style->document));
}

TEST(ReportRichText, ADocumentPrintedAtAnotherWidthIsCopied) {
  auto section = MakeDocumentSection(NumberedLines(3));
  RichTextBox& box = *section->Find<RichTextBox>("rtfDoc");
  auto& detail = *section->FindBand("Detail");
  int printing = 0;
  detail.events.format = [&] {
    // Narrows the box for the second detail only, after the first has been laid out at 10134.
    if (++printing == 2) box.SetWidth(3000);
  };
  // Ends the data at the fetch that finds two details formatted, so that exactly two are printed.
  section->events.fetchData = [&](bool& end) { end = printing == 2; };
  const auto run = RunReport(*section);
  const auto slices = ItemsOf<RichTextItem>(*run, "rtfDoc");
  ASSERT_EQ(slices.size(), 2u);
  // Setting a new width on the shared document would reflow the slice already printed, so the
  // second printing needs its own.
  EXPECT_NE(slices[0].item->style->document, slices[1].item->style->document);
  EXPECT_EQ(slices[0].item->style->document->textWidth(), 10134);
  EXPECT_EQ(slices[1].item->style->document->textWidth(), 3000);
}

TEST(ReportRichText, PlainTextTakesTheBoxFont) {
  auto report = CreateReport<Report>("rptFixtDoc");
  RichTextBox& box = report->AddBand(BandKind::Detail, "Detail", 720).Add<RichTextBox>("rtfDoc", 85, 425, 10134, 269);
  box.SetFont({"Arial", 8});
  box.SetText("Document not found");
  const auto run = RunReport(*report);
  const auto& document = *ItemsOf<RichTextItem>(*run, "rtfDoc").at(0).item->style->document;
  EXPECT_EQ(document.toPlainText(), "Document not found");
  EXPECT_EQ(document.defaultFont().pointSizeF(), 8);
  // One line of 8-point type on the 1,440-dpi device: about 8 x 20 x 1.15 twips.
  const auto lines = DocumentLines(document);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0].second - lines[0].first, 184, 10);
}

}  // namespace
}  // namespace hv::report::test
