// A report bound to a host's rows, as the catalogue printouts use one: a group
// header on each change of the type, a contents entry per group, and a
// detail row grown by a multi-line category with its rules stretched.
#include <gtest/gtest.h>

#include "report_support.h"

namespace hv::report::test {
namespace {

// Can be returned by value because the hooks refer to the report and its controls, not to this
// struct. The fetch hook shares the vector, so a test can read it after the run.
struct Catalogue {
  ReportPtr<> report = CreateReport<Report>("arFixtureAll");
  // What the header's bound field held at every fetch.
  std::shared_ptr<std::vector<QString>> fetched = std::make_shared<std::vector<QString>>();
};

Catalogue MakeCatalogue(std::vector<QVariantMap> rows) {
  Catalogue c;
  Report& report = *c.report;
  Band& group = report.AddBand(BandKind::GroupHeader, "GroupHeader1", 600);
  group.SetGroupField("cType");
  Field& type = group.Add<Field>("txtType", 4535, 142, 2835, 425);
  type.SetDataField("cType");
  // Runs once the header is printed, when its field holds the group's value, so each group printed
  // adds one entry under its own type.
  group.events.afterPrint = [&report, &type] { report.AddContentsEntry(type.Text()); };
  Band& detail = report.AddBand(BandKind::Detail, "Detail", 300);
  detail.Add<Field>("txtMatrix", 6945, 30, 990, 225).SetDataField("cMatrix");
  detail.Add<Field>("txtFlArea", 8640, 30, 435, 225).SetDataField("dFlashedArea");
  detail.Add<Field>("txtCategory", 9496, 28, 1276, 227);
  for (int x : {1559, 2835}) detail.Add<Line>("Line" + QString::number(x)).SetPoints(x, 0, x, 283);
  detail.Add<Line>("Line16").SetPoints(0, 283, 10772, 283);
  // The row's final height is known only here, after its fields have grown, so the upright rules
  // get their lower end now.
  detail.events.beforePrint = [&detail] {
    for (const auto& control : detail.Controls()) {
      auto* rule = dynamic_cast<Line*>(control.get());
      // Line16 lies flat at 283. Moving only its second end would slant it, so it is left out by
      // name.
      if (rule && rule->Name() != "Line16") rule->SetY2(static_cast<int>(detail.PrintedHeight()));
    }
  };
  report.AddBand(BandKind::GroupFooter, "GroupFooter1", 0);
  report.SetRowSource(std::make_shared<TableRows>(std::move(rows)));
  // With a row source, end arrives already decided and the hook only reads it, unlike MakeTable's
  // hook, which has to set it.
  report.events.fetchData = [fetched = c.fetched, &type](bool& end) {
    fetched->push_back(end ? "end" : type.Text());
  };
  return c;
}

// Three rows of types A, A and B give two groups, and positions are checked to show that nothing
// else takes up room between them.
TEST(ReportRows, AGroupHeaderBeginsWhenTheTypeChanges) {
  auto c = MakeCatalogue({
      {{"cType", "A"}, {"cMatrix", "M1"}, {"dFlashedArea", 0.25}},
      {{"cType", "A"}, {"cMatrix", "M2"}, {"dFlashedArea", QVariant()}},
      {{"cType", "B"}, {"cMatrix", "M3"}, {"dFlashedArea", 12}},
  });
  const auto document = RunFixed(*c.report);

  EXPECT_EQ(TextsOf(*document, "txtType"), (QStringList{"A", "B"}));
  EXPECT_EQ(TextsOf(*document, "txtMatrix"), (QStringList{"M1", "M2", "M3"}));
  // The second row's area is a null value and prints no item, so three rows leave two texts.
  EXPECT_EQ(TextsOf(*document, "txtFlArea"), (QStringList{"0.25", "12"}));
  EXPECT_EQ(document->contents, (std::vector<ContentsEntry>{{"A", 0}, {"B", 0}}));
  // The fetch hook sees each row after it arrived: the header's field is bound already.
  EXPECT_EQ(*c.fetched, (std::vector<QString>{"A", "A", "B", "end"}));
  // Header, two rows, header, one row.
  const auto headers = ItemsOf<TextItem>(*document, "txtType");
  const auto rows = ItemsOf<TextItem>(*document, "txtMatrix");
  EXPECT_EQ(headers[0].item->Rect().top(), kTop + 142);
  EXPECT_EQ(rows[0].item->Rect().top(), kTop + 600 + 30);
  // The second header follows one header and two rows: 720 + 600 + 600 + 142 = 2062.
  EXPECT_EQ(headers[1].item->Rect().top(), kTop + 600 + 2 * 300 + 142);
  EXPECT_EQ(rows[2].item->Rect().top(), kTop + 2 * 600 + 2 * 300 + 30);
}

TEST(ReportRows, AMultiLineCategoryGrowsTheRowAndItsRules) {
  auto c = MakeCatalogue({{{"cType", "A"}, {"cMatrix", "M1"}}});
  Field& category = *c.report->Find<Field>("txtCategory");
  // The text is set while the row is formatted, before its height is settled, so the row can still
  // grow.
  c.report->FindBand("Detail")->events.format = [&category] {
    category.SetText(QString("Road\rTunnel\rFloodlit\r"));
  };
  const auto document = RunFixed(*c.report);

  // Each line is an item of its own, and the return at the end of the text adds no fourth, empty
  // one.
  EXPECT_EQ(TextsOf(*document, "txtCategory"), (QStringList{"Road", "Tunnel", "Floodlit"}));
  // Three lines of 200 in a 227-high field at 28: the 300-high row grows by 373.
  const double rowTop = kTop + 600;
  for (const char* name : {"Line1559", "Line2835"}) {
    const LineItem& rule = *ItemsOf<LineItem>(*document, name).at(0).item;
    EXPECT_EQ(rule.from.y(), rowTop);
    EXPECT_EQ(rule.to.y(), rowTop + 673);
  }
  const LineItem& under = *ItemsOf<LineItem>(*document, "Line16").at(0).item;
  // The rule under the row does not follow the growth: it stays at 283 although the row is now 673
  // high.
  EXPECT_EQ(under.from.y(), rowTop + 283);
}

TEST(ReportRows, NoRowsPrintNoGroup) {
  auto c = MakeCatalogue({});
  const auto document = RunFixed(*c.report);
  EXPECT_TRUE(TextsOf(*document, "txtType").isEmpty());
  EXPECT_TRUE(document->contents.empty());
  // The hook is still called once when there are no rows, with end already true.
  EXPECT_EQ(*c.fetched, (std::vector<QString>{"end"}));
}

TEST(ReportRows, NestedGroupsCloseInnermostFirst) {
  auto report = CreateReport<Report>("Nested");
  QStringList log;
  // Headers are added outermost first, so cType encloses cSource.
  for (const char* field : {"cType", "cSource"}) {
    Band& header = report->AddBand(BandKind::GroupHeader, QString("H_") + field, 100);
    header.SetGroupField(field);
    Field& value = header.Add<Field>(QString("txt_") + field, 0, 0, 1000, 100);
    value.SetDataField(field);
    // The field is bound by the time the header is formatted, so the log shows the value of the
    // group being opened.
    header.events.format = [&log, &value] { log << "open " + value.Text(); };
  }
  // Footers stand innermost first.
  for (const char* field : {"cSource", "cType"}) {
    Band& footer = report->AddBand(BandKind::GroupFooter, QString("F_") + field, 0);
    footer.events.format = [&log, field] { log << QString("close ") + field; };
  }
  Band& detail = report->AddBand(BandKind::Detail, "Detail", 100);
  detail.events.format = [&log] { log << "row"; };
  report->SetRowSource(std::make_shared<TableRows>(std::vector<QVariantMap>{
      {{"cType", "A"}, {"cSource", "HPS"}},
      {{"cType", "A"}, {"cSource", "LED"}},
      {{"cType", "B"}, {"cSource", "LED"}},
  }));
  RunFixed(*report);
  // Row 2 changes only cSource, so only the inner group closes. Row 3 keeps the source LED but
  // changes the type, and that closes both groups and opens LED anew under B. The end of the data
  // closes what is still open, inner group first.
  EXPECT_EQ(log, (QStringList{"open A", "open HPS", "row", "close cSource", "open LED", "row", "close cSource",
                              "close cType", "open B", "open LED", "row", "close cSource", "close cType"}));
}

}  // namespace
}  // namespace hv::report::test
