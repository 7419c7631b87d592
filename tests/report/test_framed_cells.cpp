// Cells printed with their frame: a one-line text with a background or
// borders is one item, and it paints, cuts and reads as its background, text
// and borders printed apart did.
//
// Pages as in test_pagination: the body runs from 1,120 down to 15,818.
#include <gtest/gtest.h>

#include "platform/report/page_painter.h"
#include "report_support.h"
#include "tests/support/picture_check.h"

namespace hv::report::test {
namespace {

constexpr double kBodyTop = kTop + 400;

const QColor kShade(255, 240, 160);
const QColor kRule(0, 0, 200);

// A table of values as the grid sections print one: a caption row of labels
// on a grey ground, then 30 rows of a number in each of six cells framed in
// as many ways (no fill, partial borders, a coloured rule, right-aligned, a
// name too long for its cell, a frame lower than its line: the field grows
// to its line, the caption above it cuts its line), and the page counter in
// a box.
ReportPtr<> ValueTable() {
  auto master = MakeMaster({});
  Field& count = *master->Find<Field>("txtPageCount");
  count.SetBorder({.left = true, .top = true, .right = true, .bottom = true});
  auto table = MakeTable({.name = "T", .rows = 30, .header = 300, .detail = 250, .footer = 0});
  Band& header = *table->FindBand("Header");
  Band& detail = *table->FindBand("Detail");
  struct Column {
    Borders borders;
    std::optional<QColor> fill;
    Qt::Alignment alignment;
    int height;
  };
  const Column columns[] = {
      {{.left = true, .top = true, .right = true, .bottom = true}, kShade, Qt::AlignLeft, 250},
      {{.left = true, .top = true}, std::nullopt, Qt::AlignRight, 250},
      {{.right = true, .bottom = true, .color = kRule}, kShade, Qt::AlignHCenter, 250},
      {{}, QColor(224, 224, 224), Qt::AlignRight, 250},
      {{.bottom = true, .color = kRule}, std::nullopt, Qt::AlignLeft, 250},
      {{.left = true, .right = true}, kShade, Qt::AlignLeft, 150},
  };
  for (int c = 0; c < 6; ++c) {
    const int left = 1200 + c * 1300;
    Label& caption = header.Add<Label>(QStringLiteral("lblC%1").arg(c), left, 0, 1300, columns[c].height == 150 ? 150 : 300);
    caption.SetCaption(QStringLiteral("E%1 (lx)").arg(c + 1));
    caption.SetBackColor(QColor(192, 192, 192));
    caption.SetBorder({.left = true, .top = true, .right = true, .bottom = true});
    Field& cell = detail.Add<Field>(QStringLiteral("txtC%1").arg(c), left, 0, 1300, columns[c].height);
    cell.SetBorder(columns[c].borders);
    cell.SetBackColor(columns[c].fill);
    cell.SetAlignment(columns[c].alignment);
    cell.SetElides(c == 4);
    cell.SetFont({"Arial", 8, c == 2});
  }
  auto format = detail.events.format;
  Field& row = *table->Find<Field>("txtRow");
  std::vector<Field*> cells;
  for (int c = 0; c < 6; ++c) cells.push_back(table->Find<Field>(QStringLiteral("txtC%1").arg(c)));
  detail.events.format = [format, &row, cells] {
    format();
    const int r = row.Text().toInt();
    for (int c = 0; c < 6; ++c) {
      if (c == 4) {
        cells[c]->SetText(QStringLiteral("Area flood light, 10 m, row %1").arg(r));
      } else {
        cells[c]->SetValue(r * 12.5 + c);
        cells[c]->SetOutputFormat("0.00");
      }
    }
  };
  AddSection(*master, "T", 0, std::move(table));
  return master;
}

TEST(ReportFramedCells, AValueTablePaintsAsItsCellsApartDid) {
  auto master = ValueTable();
  const auto document = RunFixed(*master);
  ASSERT_TRUE(document->errors.empty());
  ASSERT_EQ(document->PageCount(), 1);
  // Each framed cell printed one item, its frame in its style.
  for (int c = 0; c < 6; ++c) {
    const QString cell = QStringLiteral("txtC%1").arg(c);
    SCOPED_TRACE(cell.toStdString());
    EXPECT_TRUE(ItemsOf<ShapeItem>(*document, cell).empty());
    EXPECT_TRUE(ItemsOf<LineItem>(*document, cell).empty());
    const auto texts = ItemsOf<TextItem>(*document, cell);
    ASSERT_EQ(texts.size(), 30u);
    EXPECT_TRUE(texts[0].item->style->Framed());
  }
  EXPECT_EQ(TextsOf(*document, "txtC0").first(), "12.50");
  EXPECT_EQ(TextsOf(*document, "txtC3").last(), "378.00");
  EXPECT_EQ(ItemsOf<TextItem>(*document, "txtC5").at(0).item->Frame().height(), kLineHeight);
  EXPECT_EQ(ItemsOf<TextItem>(*document, "lblC5").at(0).item->Frame().height(), 150);
  EXPECT_EQ(TextsOf(*document, "txtPageCount"), QStringList{"1"});
  EXPECT_TRUE(ItemsOf<TextItem>(*document, "txtPageCount").at(0).item->style->Framed());

  const Page& page = document->pages.front();
  const Page apart = FramesApart(page);
  EXPECT_GT(apart.items.size(), page.items.size());
  const QImage together = PageImage(page, document->pageSize, 150);
  const QImage separate = PageImage(apart, document->pageSize, 150);
  EXPECT_TRUE(together == separate) << "the framed cells paint otherwise than their parts";
  hvtest::SavePicture(together, "report_framed_cells.png",
                      {.colours = {kShade, kRule, QColor(192, 192, 192), QColor(224, 224, 224)}});
}

// A band grown over a page break carries a tall one-line cell: the cell is
// cut where the grown field's lines break (73 lines of 200: 14,600 down), as
// its background and borders were cut apart, the text printing above the cut.
TEST(ReportFramedCells, ACellCutAtAPageBreakPrintsAsItsPartsCut) {
  auto master = MakeMaster({});
  auto section = MakeTitle("Long", 300);
  QStringList lines;
  for (int i = 1; i <= 200; ++i) lines << QString::number(i);
  Band& detail = *section->FindBand("Detail");
  detail.Add<Field>("txtLong", 0, 0, 2000, 43).SetText(lines.join(u'\r'));
  detail.Find<Label>("lblTitle")->SetVisible(false);
  Label& cell = detail.Add<Label>("lblCell", 3000, 0, 1000, 15000);
  cell.SetCaption("7.5");
  cell.SetBackColor(kShade);
  cell.SetBorder({.left = true, .top = true, .right = true, .bottom = true, .color = kRule});
  AddSection(*master, "Long", 0, std::move(section));
  const auto document = RunFixed(*master);
  ASSERT_EQ(document->PageCount(), 3);

  const double left = kLeft + 3000, right = left + 1000, cut = kBodyTop + 14600;
  const auto backgrounds = ItemsOf<ShapeItem>(*document, "lblCell");
  ASSERT_EQ(backgrounds.size(), 2u);
  EXPECT_EQ(backgrounds[0].page, 0);
  EXPECT_EQ(backgrounds[0].item->Clip(), QRectF(left, kBodyTop, 1000, 14600));
  EXPECT_EQ(backgrounds[0].item->style->fill, kShade);
  EXPECT_EQ(backgrounds[1].page, 1);
  EXPECT_EQ(backgrounds[1].item->Clip(), QRectF(left, kBodyTop, 1000, 400));
  EXPECT_EQ(backgrounds[1].item->rect.bottom(), kBodyTop + 400);

  const auto texts = ItemsOf<TextItem>(*document, "lblCell");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].page, 0);
  EXPECT_EQ(texts[0].item->text, "7.5");
  EXPECT_EQ(texts[0].item->Rect().top(), kBodyTop);
  EXPECT_FALSE(texts[0].item->style->Framed());

  struct Rule {
    int page;
    QPointF from, to;
    bool operator==(const Rule&) const = default;
  };
  std::vector<Rule> rules;
  for (const auto& line : ItemsOf<LineItem>(*document, "lblCell")) {
    EXPECT_EQ(line.item->style->color, kRule);
    rules.push_back({line.page, line.item->from, line.item->to});
  }
  const std::vector<Rule> expected{
      {0, {left, kBodyTop}, {right, kBodyTop}},
      {0, {left, kBodyTop}, {left, cut}},
      {0, {right, kBodyTop}, {right, cut}},
      {1, {left, kBodyTop}, {left, kBodyTop + 400}},
      {1, {right, kBodyTop}, {right, kBodyTop + 400}},
      {1, {left, kBodyTop + 400}, {right, kBodyTop + 400}},
  };
  EXPECT_EQ(rules, expected);
}

}  // namespace
}  // namespace hv::report::test
