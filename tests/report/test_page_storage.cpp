// What a large report's pages cost: room for the items they hold and little
// more, and fonts measured once a run however many rows print in them.
#include <gtest/gtest.h>

#include <map>

#include "report_support.h"

namespace hv::report::test {
namespace {

// Lines as high as twenty times their font's points; counts what it is asked.
class CountingMeasurer final : public TextMeasurer {
 public:
  double Width(const QString& text, const TextFont&) const override { return text.size() * 100.0; }
  double LineHeight(const TextFont& font) const override {
    ++asked[font.points];
    return font.points * 20;
  }
  mutable std::map<double, int> asked;
};

// 100 rows of 300 fill 48, 48 and 4 rows of three pages (see test_pagination),
// and a title page of one label follows on a page of its own.
TEST(ReportPageStorage, PagesKeepLittleMoreRoomThanTheirItems) {
  auto master = MakeMaster({});
  AddSection(*master, "T", 0, MakeTable({.name = "T", .rows = 100, .header = 0, .detail = 300, .footer = 0}));
  auto title = MakeTitle("End", 250);
  title->FindBand("Detail")->SetNewPage(NewPage::Before);
  AddSection(*master, "End", 10, std::move(title));
  const auto document = RunFixed(*master);
  ASSERT_EQ(document->PageCount(), 4);
  for (int p = 0; p < document->PageCount(); ++p) {
    const auto& items = document->pages[p].items;
    // A few items more than the page holds at most, never room for a full page on a short one.
    EXPECT_LE(items.capacity(), items.size() + items.size() / 3 + 1) << "page " << p + 1;
  }
  EXPECT_EQ(TextsOf(*document, "lblTitle"), QStringList{"End"});
  EXPECT_EQ(TextsOf(*document, "txtPageCount"), (QStringList{"4", "4", "4", "4"}));
}

// Two columns in fonts of their own, printed on 200 rows: each prints one
// line of its own font's height, and each font is measured once.
TEST(ReportPageStorage, EachFontMeasuredOnceWithItsOwnLineHeight) {
  auto master = MakeMaster({});
  auto table = MakeTable({.name = "T", .rows = 200, .header = 0, .detail = 300, .footer = 0});
  Band& detail = *table->FindBand("Detail");
  Field& large = detail.Add<Field>(QStringLiteral("txtLarge"), 2000, 0, 1000, 250);
  large.SetFont(TextFont(QStringLiteral("Arial"), 12));
  Field& row = *table->Find<Field>("txtRow");
  row.SetFont(TextFont(QStringLiteral("Arial"), 8));
  auto format = detail.events.format;
  detail.events.format = [format, &large, &row] {
    format();
    large.SetText(row.Text());
  };
  AddSection(*master, "T", 0, std::move(table));
  const auto measurer = std::make_shared<CountingMeasurer>();
  RunOptions options;
  options.measurer = measurer;
  options.separators = hv::display::NumberSeparators{".", ","};
  const auto document = RunReport(*master, options);
  ASSERT_TRUE(document->errors.empty());

  const auto rows = ItemsOf<TextItem>(*document, "txtRow");
  const auto larges = ItemsOf<TextItem>(*document, "txtLarge");
  ASSERT_EQ(rows.size(), 200u);
  ASSERT_EQ(larges.size(), 200u);
  for (const auto& placed : rows) EXPECT_EQ(placed.item->Rect().height(), 160);
  for (const auto& placed : larges) EXPECT_EQ(placed.item->Rect().height(), 240);
  // The 12-point column is 240 high in a band of 300: its rows do not grow the band.
  EXPECT_EQ(rows.at(1).item->Rect().top() - rows.at(0).item->Rect().top(), 300);
  EXPECT_EQ(measurer->asked[8], 1);
  EXPECT_EQ(measurer->asked[12], 1);
}

}  // namespace
}  // namespace hv::report::test
