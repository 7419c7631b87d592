// Pages: page bands on every page, containers flowing one under the other,
// page breaks, and bands that do not fit.
//
// With the master's page header 400 and footer 300 high, a page's body runs
// from 720 + 400 = 1120 down to 16838 - 720 - 300 = 15818: 14,698 twips.
#include <gtest/gtest.h>

#include "report_support.h"

namespace hv::report::test {
namespace {

constexpr double kBodyTop = kTop + 400;
constexpr double kBodyBottom = kPageBottom - 300;

double TopOf(const Document& document, const QString& control, const QString& report, int index = 0) {
  return ItemsOf<TextItem>(document, control, report).at(index).item->Rect().top();
}

int PageOf(const Document& document, const QString& control, const QString& report, int index = 0) {
  return ItemsOf<TextItem>(document, control, report).at(index).page;
}

TEST(ReportPagination, HundredRowsUnderThePageHeaderAndFooter) {
  auto master = MakeMaster({});
  AddSection(*master, "T", 0, MakeTable({.name = "T", .rows = 100, .header = 0, .detail = 300, .footer = 0}));
  const auto document = RunFixed(*master);

  // 14,698 / 300: 48 rows a page.
  ASSERT_EQ(document->PageCount(), 3);
  QStringList rows;
  for (int i = 1; i <= 100; ++i) rows << QString::number(i);
  EXPECT_EQ(TextsOf(*document, "txtRow"), rows);
  std::vector<int> perPage(3);
  for (const auto& row : ItemsOf<TextItem>(*document, "txtRow")) {
    ++perPage[row.page];
    EXPECT_LE(row.item->Rect().bottom(), kBodyBottom);
  }
  EXPECT_EQ(perPage, (std::vector<int>{48, 48, 4}));
  EXPECT_EQ(TopOf(*document, "txtRow", "T", 48), kBodyTop);

  EXPECT_EQ(TextsOf(*document, "txtPage"), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(TextsOf(*document, "txtPageCount"), (QStringList{"3", "3", "3"}));
  for (const auto& placed : ItemsOf<TextItem>(*document, "txtPage")) {
    EXPECT_EQ(placed.item->Rect().top(), kBodyBottom + 43);
    EXPECT_EQ(ItemsOf<TextItem>(*document, "lblProject").at(placed.page).item->Rect().top(), kTop + 14);
  }
}

// A column printed row after row holds one style for all its rows, however
// many pages they fill; a row whose Format hook changes the colour gets a
// style of its own and the rows after it keep theirs.
TEST(ReportPagination, RowsOfAColumnShareTheirStyleUntilItChanges) {
  auto master = MakeMaster({});
  auto table = MakeTable({.name = "T", .rows = 100, .header = 0, .detail = 300, .footer = 0});
  Field& row = *table->Find<Field>("txtRow");
  Band& detail = *table->FindBand("Detail");
  auto format = detail.events.format;
  detail.events.format = [format, &row] {
    format();
    row.SetTextColor(row.Text().toInt() > 60 ? QColor(Qt::red) : QColor(Qt::black));
  };
  AddSection(*master, "T", 0, std::move(table));
  const auto document = RunFixed(*master);

  const auto rows = ItemsOf<TextItem>(*document, "txtRow");
  ASSERT_EQ(rows.size(), 100u);
  ASSERT_EQ(document->PageCount(), 3);  // 48 rows a page: the black ones span two pages
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TextItem& text = *rows[i].item;
    const TextItem& first = *rows[i < 60 ? 0 : 60].item;
    EXPECT_EQ(text.style.get(), first.style.get()) << i;
    EXPECT_EQ(text.style->color, i < 60 ? QColor(Qt::black) : QColor(Qt::red)) << i;
    EXPECT_EQ(text.style->source.control, "txtRow");
    EXPECT_EQ(text.Rect().top(), kBodyTop + (i % 48) * 300) << i;
  }
  EXPECT_NE(rows[0].item->style, rows[60].item->style);
  // The page numbers share the footer's style on every page, each its own text.
  const auto numbers = ItemsOf<TextItem>(*document, "txtPage");
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_EQ(numbers[0].item->style, numbers[2].item->style);
  EXPECT_EQ(numbers[2].item->text, "3");
}

TEST(ReportPagination, ContainersFlowInTheOrderOfTheirTops) {
  auto master = MakeMaster({});
  // The middle table is designed 200 + 235 high and prints 20 rows.
  auto middle = MakeTable({.name = "Middle", .rows = 20, .header = 200, .detail = 235, .footer = 0});
  // Added out of order: the tops decide.
  AddSection(*master, "Third", 870, MakeTitle("Third", 435));
  EXPECT_EQ(AddSection(*master, "First", 0, MakeTitle("First", 435)).Height(), 435);
  EXPECT_EQ(AddSection(*master, "Middle", 435, std::move(middle)).Height(), 435);
  const auto document = RunFixed(*master);

  ASSERT_EQ(document->PageCount(), 1);
  EXPECT_EQ(TopOf(*document, "lblTitle", "First"), kBodyTop);
  EXPECT_EQ(TopOf(*document, "lblHeader", "Middle"), kBodyTop + 435);
  EXPECT_EQ(TopOf(*document, "txtRow", "Middle", 19), kBodyTop + 435 + 200 + 19 * 235);
  EXPECT_EQ(TopOf(*document, "lblTitle", "Third"), kBodyTop + 435 + 200 + 20 * 235);
  EXPECT_LE(ExtentOf(*document, 0, "First").bottom, ExtentOf(*document, 0, "Middle").top);
  EXPECT_LE(ExtentOf(*document, 0, "Middle").bottom, ExtentOf(*document, 0, "Third").top);
}

TEST(ReportPagination, CanShrinkDecidesWhatAnEmptyTableLeaves) {
  struct Case {
    const char* what;
    bool canShrink;
    double next;
  };
  // The empty table prints its 300-high header; it is designed 300 + 250 high.
  const Case cases[] = {
      {"shrinks to what printed", true, kBodyTop + 300},
      {"keeps its designed height", false, kBodyTop + 550},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto master = MakeMaster({});
    SubReport& table = AddSection(*master, "Empty", 0, MakeTable({.name = "Empty", .rows = 0, .footer = 0}));
    table.SetCanShrink(c.canShrink);
    AddSection(*master, "Next", 550, MakeTitle("Next", 435));
    const auto document = RunFixed(*master);
    EXPECT_EQ(TopOf(*document, "lblTitle", "Next"), c.next);
  }
}

TEST(ReportPagination, PageBreaksAndNewPageNeverLeaveAnEmptyPage) {
  struct Case {
    const char* what;
    bool breakBefore;   // a page-break control above the first container
    bool breakBetween;  // a page-break control between the two containers
    bool firstNewPage;  // NewPage on the first container's band
    bool secondNewPage;
    int pages;
    int secondPage;
  };
  const Case cases[] = {
      {"nothing breaks", false, false, false, false, 1, 0},
      {"a page break moves the next container", false, true, false, false, 2, 1},
      {"a page break at the top of the first page", true, false, false, false, 1, 0},
      {"NewPage on the band that starts the report", false, false, true, false, 1, 0},
      {"NewPage on the next container", false, false, false, true, 2, 1},
      {"a page break then NewPage on the same band", false, true, false, true, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto master = MakeMaster({});
    auto first = MakeTitle("First", 435);
    auto second = MakeTitle("Second", 435);
    if (c.firstNewPage) first->FindBand("Detail")->SetNewPage(NewPage::Before);
    if (c.secondNewPage) second->FindBand("Detail")->SetNewPage(NewPage::Before);
    Band& detail = *master->FindBand("Detail");
    if (c.breakBefore) detail.Add<PageBreak>("Break0").SetTop(0);
    AddSection(*master, "First", 0, std::move(first));
    if (c.breakBetween) detail.Add<PageBreak>("Break1").SetTop(435);
    AddSection(*master, "Second", 435, std::move(second));
    const auto document = RunFixed(*master);
    EXPECT_EQ(document->PageCount(), c.pages);
    EXPECT_EQ(PageOf(*document, "lblTitle", "First"), 0);
    EXPECT_EQ(TopOf(*document, "lblTitle", "First"), kBodyTop);
    EXPECT_EQ(PageOf(*document, "lblTitle", "Second"), c.secondPage);
    EXPECT_EQ(TopOf(*document, "lblTitle", "Second"), c.secondPage == 0 ? kBodyTop + 435 : kBodyTop);
  }
}

TEST(ReportPagination, ABandThatDoesNotFitMovesToTheNextPage) {
  auto master = MakeMaster({});
  // 14,000 of 14,698 used: the next 1,000-high band does not fit.
  AddSection(*master, "Tall", 0, MakeTitle("Tall", 14000));
  AddSection(*master, "Next", 14000, MakeTitle("Next", 1000));
  const auto document = RunFixed(*master);
  ASSERT_EQ(document->PageCount(), 2);
  EXPECT_EQ(PageOf(*document, "lblTitle", "Next"), 1);
  EXPECT_EQ(TopOf(*document, "lblTitle", "Next"), kBodyTop);
}

TEST(ReportPagination, ABandTallerThanAPageIsCutAtTheBottomMargin) {
  auto master = MakeMaster({});
  AddSection(*master, "Small", 0, MakeTitle("Small", 435));
  auto huge = MakeTitle("Huge", 20000);
  huge->FindBand("Detail")->Add<Label>("lblLow", 0, 19000, 3000, 250).SetCaption("never printed");
  huge->FindBand("Detail")->Add<Line>("linLeft").SetPoints(0, 0, 0, 20000);
  AddSection(*master, "Huge", 435, std::move(huge));
  AddSection(*master, "After", 20435, MakeTitle("After", 435));
  const auto document = RunFixed(*master);

  ASSERT_EQ(document->PageCount(), 3);
  EXPECT_EQ(PageOf(*document, "lblTitle", "Huge"), 1);
  EXPECT_EQ(TopOf(*document, "lblTitle", "Huge"), kBodyTop);
  EXPECT_TRUE(ItemsOf<TextItem>(*document, "lblLow").empty());
  const auto rule = ItemsOf<LineItem>(*document, "linLeft");
  ASSERT_EQ(rule.size(), 1u);
  EXPECT_EQ(rule[0].item->from.y(), kBodyTop);
  EXPECT_EQ(rule[0].item->to.y(), kBodyBottom);
  EXPECT_EQ(PageOf(*document, "lblTitle", "After"), 2);
}

TEST(ReportPagination, AGrownFieldSplitsBetweenItsLines) {
  auto master = MakeMaster({});
  auto section = MakeTitle("Long", 300);
  QStringList lines;
  for (int i = 1; i <= 200; ++i) lines << QString::number(i);
  Field& text = section->FindBand("Detail")->Add<Field>("txtLong", 0, 0, 2000, 43);
  text.SetText(lines.join(u'\r'));
  text.SetBorder({.left = true, .right = true});
  section->FindBand("Detail")->Find<Label>("lblTitle")->SetVisible(false);
  AddSection(*master, "Long", 0, std::move(section));
  const auto document = RunFixed(*master);

  // 14,698 / 200: 73 lines a page.
  EXPECT_EQ(TextsOf(*document, "txtLong"), lines);
  std::vector<int> perPage(document->PageCount());
  for (const auto& line : ItemsOf<TextItem>(*document, "txtLong")) {
    ++perPage[line.page];
    EXPECT_GE(line.item->Rect().top(), kBodyTop);
    EXPECT_LE(line.item->Rect().bottom(), kBodyBottom);
  }
  EXPECT_EQ(perPage, (std::vector<int>{73, 73, 54}));
  // The side rules run with the text on every page.
  const auto rules = ItemsOf<LineItem>(*document, "txtLong");
  ASSERT_EQ(rules.size(), 6u);
  EXPECT_EQ(rules[0].item->from.y(), kBodyTop);
  EXPECT_EQ(rules[0].item->to.y(), kBodyTop + 73 * kLineHeight);
  EXPECT_EQ(rules[5].page, 2);
  EXPECT_EQ(rules[5].item->to.y(), kBodyTop + 54 * kLineHeight);
}

// A repeating header prints again at the top of every page its rows go on
// to, and takes its room there: with a 500-high header, page 1 holds
// (14,698 - 500) / 300 = 47 rows, and so does page 2 under the repeated
// header, leaving 6 for page 3. The footer closes the list: a header that
// does not repeat prints once.
TEST(ReportPagination, ARepeatingHeaderStandsAboveTheRowsOfEveryPage) {
  for (const bool repeats : {true, false}) {
    SCOPED_TRACE(repeats);
    auto master = MakeMaster({});
    auto table = MakeTable({.name = "T", .rows = 100, .header = 500, .detail = 300, .footer = 0});
    table->FindBand("Header")->SetRepeats(repeats);
    AddSection(*master, "T", 0, std::move(table));
    const auto document = RunFixed(*master);
    const auto headers = ItemsOf<TextItem>(*document, "lblHeader", "T");
    std::vector<int> perPage(static_cast<std::size_t>(document->PageCount()));
    for (const auto& row : ItemsOf<TextItem>(*document, "txtRow", "T")) {
      ++perPage[static_cast<std::size_t>(row.page)];
      EXPECT_LE(row.item->Rect().bottom(), kBodyBottom);
    }
    if (repeats) {
      ASSERT_EQ(headers.size(), 3u);
      for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(headers[static_cast<std::size_t>(page)].page, page);
        EXPECT_EQ(headers[static_cast<std::size_t>(page)].item->Rect().top(), kBodyTop);
      }
      EXPECT_EQ(perPage, (std::vector<int>{47, 47, 6}));
      // The first row of a page stands under its header.
      EXPECT_EQ(TopOf(*document, "txtRow", "T", 47), kBodyTop + 500);
    } else {
      ASSERT_EQ(headers.size(), 1u);
      EXPECT_EQ(perPage, (std::vector<int>{47, 48, 5}));
      EXPECT_EQ(TopOf(*document, "txtRow", "T", 47), kBodyTop);
    }
  }
}

// A header taller than half the page left under the page header would
// leave its rows no room: it prints once and does not repeat, and the run
// ends.
TEST(ReportPagination, AHeaderTallerThanHalfThePageDoesNotRepeat) {
  auto master = MakeMaster({});
  auto table = MakeTable({.name = "T", .rows = 100, .header = 8000, .detail = 300, .footer = 0});
  table->FindBand("Header")->SetRepeats(true);
  AddSection(*master, "T", 0, std::move(table));
  const auto document = RunFixed(*master);
  EXPECT_EQ(ItemsOf<TextItem>(*document, "lblHeader", "T").size(), 1u);
  EXPECT_EQ(TextsOf(*document, "txtRow", "T").size(), 100);
}

}  // namespace
}  // namespace hv::report::test
