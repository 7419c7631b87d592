// What a format hook changes on its band and controls prints as changed.
// The reports here run as masters without page bands: the body starts at the
// top margin (720) and the left margin (723).
#include <gtest/gtest.h>

#include "report_support.h"

namespace hv::report::test {
namespace {

TEST(ReportFormat, HiddenBandsTakeNoRoom) {
  enum class Hide { No, BeforeTheRun, InItsFormat };
  struct Case {
    const char* what;
    Hide hide;
    double rowTop;
  };
  const Case cases[] = {
      {"a shown header comes first", Hide::No, kTop + 300},
      {"hidden before the run", Hide::BeforeTheRun, kTop},
      {"hidden in its own format", Hide::InItsFormat, kTop},
  };
  // With the header shown, the rows start at 720 + 300 = 1,020 and 1,270; without it, at 720 and
  // 970.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto report = MakeTable({.name = "T", .rows = 2});
    Band& header = *report->FindBand("Header");
    if (c.hide == Hide::BeforeTheRun) header.SetVisible(false);
    // The hook runs before the band takes its room, so hiding it here must leave no gap, just as
    // hiding it before the run does.
    if (c.hide == Hide::InItsFormat) header.events.format = [&header] { header.SetVisible(false); };
    const auto document = RunFixed(*report);
    EXPECT_EQ(ItemsOf<TextItem>(*document, "lblHeader").size(), c.hide == Hide::No ? 1u : 0u);
    const auto rows = ItemsOf<TextItem>(*document, "txtRow");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].item->Rect().top(), c.rowTop);
    EXPECT_EQ(rows[1].item->Rect().top(), c.rowTop + 250);
  }
}

TEST(ReportFormat, AHiddenBandShowsItselfInItsFormat) {
  auto report = MakeTitle("T", 435);
  Band& detail = *report->FindBand("Detail");
  detail.SetVisible(false);
  // This works only if the format hook is raised for hidden bands too and the visibility is read
  // after it; skipping hidden bands early would break it.
  detail.events.format = [&detail] { detail.SetVisible(true); };
  const auto document = RunFixed(*report);
  EXPECT_EQ(TextsOf(*document, "lblTitle"), QStringList{"T"});
}

TEST(ReportFormat, AHiddenControlKeepsItsSpace) {
  auto report = MakeTable({.name = "T", .rows = 2, .footer = 300});
  // The footer label marks where the rows end. Two rows of 250 below the 300-high header put it at
  // 720 + 300 + 500 = 1,520, although their only checked field is hidden.
  report->FindBand("Footer")->Add<Label>("lblEnd", 0, 0, 1000, 250).SetCaption("end");
  Field& row = *report->Find<Field>("txtRow");
  report->FindBand("Detail")->events.format = [&row] { row.SetVisible(false); };
  const auto document = RunFixed(*report);
  EXPECT_TRUE(ItemsOf<TextItem>(*document, "txtRow").empty());
  EXPECT_EQ(ItemsOf<TextItem>(*document, "lblEnd").at(0).item->Rect().top(), kTop + 300 + 2 * 250);
}

TEST(ReportFormat, MovedAndWidenedControlsPrintAtTheirNewFrame) {
  auto report = MakeTitle("T", 435);
  Label& title = *report->Find<Label>("lblTitle");
  report->FindBand("Detail")->events.format = [&title] {
    title.SetLeft(113);
    title.SetTop(85);
    title.SetWidth(8000);
  };
  const auto document = RunFixed(*report);
  const TextItem& text = *ItemsOf<TextItem>(*document, "lblTitle").at(0).item;
  // The hook leaves the height alone; the text's rectangle is one line high, whatever the label's
  // own height.
  EXPECT_EQ(text.Rect(), QRectF(kLeft + 113, kTop + 85, 8000, kLineHeight));
}

TEST(ReportFormat, ABandHeightSetInFormatIsThePrintedHeight) {
  // The road details band: 2,385 in the layout, 2,880 at every format.
  auto report = MakeTable({.name = "T", .rows = 2, .detail = 2385, .footer = 300});
  report->FindBand("Footer")->Add<Label>("lblEnd", 0, 0, 1000, 250).SetCaption("end");
  Band& detail = *report->FindBand("Detail");
  // This replaces the hook MakeTable gave the band, where ValueTable keeps and calls it; only
  // heights matter here. Setting the same height for both rows must not add up: the footer starts
  // at 720 + 300 + 5,760 = 6,780, against 5,790 with the layout height.
  detail.events.format = [&detail] { detail.SetHeight(2880); };
  std::vector<double> printed;
  detail.events.afterPrint = [&] { printed.push_back(detail.PrintedHeight()); };
  const auto document = RunFixed(*report);
  EXPECT_EQ(printed, (std::vector<double>{2880, 2880}));
  EXPECT_EQ(ItemsOf<TextItem>(*document, "lblEnd").at(0).item->Rect().top(), kTop + 300 + 2 * 2880);
}

TEST(ReportFormat, ALineEndMovesAlone) {
  auto report = CreateReport<Report>("rptConfiguration");
  Band& header = report->AddBand(BandKind::GroupHeader, "GroupHeader1", 780);
  Line& rule = header.Add<Line>("linTitle");
  rule.SetPoints(236, 375, 10233, 375);
  // SetX1 moves the first end only: the line starts at 85 instead of 236 and still ends at 10,233,
  // so it gets longer rather than shifting.
  header.events.format = [&rule] { rule.SetX1(85); };
  const auto document = RunFixed(*report);
  const LineItem& line = *ItemsOf<LineItem>(*document, "linTitle").at(0).item;
  EXPECT_EQ(line.from, QPointF(kLeft + 85, kTop + 375));
  EXPECT_EQ(line.to, QPointF(kLeft + 10233, kTop + 375));
}

TEST(ReportFormat, LineFramesMoveBothEnds) {
  Line line("Line1");
  // The line rises to the right, so its top is the second end's y: the frame is 99 wide and 241 -
  // 71 = 170 high.
  line.SetPoints(5358, 241, 5457, 71);
  EXPECT_EQ(QRect(line.Left(), line.Top(), line.Width(), line.Height()), QRect(5358, 71, 99, 170));
  // Moving the top from 71 to 100 shifts both ends down by 29, to 270 and 100, which keeps the
  // slope. The width then moves only the right end, to 5,358 + 200 = 5,558.
  line.SetTop(100);
  line.SetWidth(200);
  EXPECT_EQ((std::vector<int>{line.X1(), line.Y1(), line.X2(), line.Y2()}),
            (std::vector<int>{5358, 270, 5558, 100}));
}

}  // namespace
}  // namespace hv::report::test
