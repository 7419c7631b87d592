// The order in which a run raises the events of a master and its sections.
#include <gtest/gtest.h>

#include "report_support.h"

namespace hv::report::test {
namespace {

TEST(ReportEvents, MasterWithATableATitleAndAnEmptyTable) {
  QStringList log;
  auto master = MakeMaster({.log = &log});
  log << "Master members set";
  auto table = MakeTable({.name = "A", .rows = 3, .log = &log});
  log << "A members set";
  auto title = MakeTitle("B", 435, &log);
  auto empty = MakeTable({.name = "C", .rows = 0, .log = &log});
  // The empty table begins a new page, so the master's page events show twice.
  empty->FindBand("Header")->SetNewPage(NewPage::Before);
  int top = 0;
  top += AddSection(*master, "A", top, std::move(table)).Height();
  top += AddSection(*master, "B", top, std::move(title)).Height();
  AddSection(*master, "C", top, std::move(empty));

  const auto document = RunFixed(*master);

  const QStringList expected{
      "Master:Initialize", "Master members set", "A:Initialize", "A members set", "B:Initialize", "C:Initialize",
      "Master:ReportStart", "Master:DataInitialize", "Master:PageStart 1", "Master:PageHeader.Format",
      "Master:Detail.Format",
      // three rows: four fetches, the last ending the data; header before and footer after the rows
      "A:ReportStart", "A:DataInitialize", "A:FetchData", "A:Header.Format", "A:Detail.Format", "A:FetchData",
      "A:Detail.Format", "A:FetchData", "A:Detail.Format", "A:FetchData(end)", "A:Footer.Format", "A:ReportEnd",
      // no fetch hook: the detail band prints once
      "B:ReportStart", "B:DataInitialize", "B:Detail.Format", "B:ReportEnd",
      // no row: header and footer only
      "C:ReportStart", "C:DataInitialize", "C:FetchData(end)", "C:Header.Format", "Master:PageFooter.Format",
      "Master:PageStart 2", "Master:PageHeader.Format", "C:Footer.Format", "C:ReportEnd",
      "Master:PageFooter.Format", "Master:ReportEnd"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(document->PageCount(), 2);
  EXPECT_EQ(TextsOf(*document, "txtRow", "A"), (QStringList{"1", "2", "3"}));
  EXPECT_TRUE(TextsOf(*document, "txtRow", "C").isEmpty());
  EXPECT_EQ(ItemsOf<TextItem>(*document, "lblHeader", "C").front().page, 1);
  EXPECT_TRUE(document->Complete());

  log.clear();
  master.reset();
  EXPECT_EQ(log, (QStringList{"Master:Terminate", "A:Terminate", "B:Terminate", "C:Terminate"}));
}

TEST(ReportEvents, BandHooksSeeThePrintedHeight) {
  auto report = CreateReport<Report>("Growing");
  Band& detail = report->AddBand(BandKind::Detail, "Detail", 300);
  detail.Add<Field>("txtText", 0, 0, 2000, 200).SetText("one\rtwo\rthree");
  std::vector<double> seen;
  detail.events.beforePrint = [&] { seen.push_back(detail.PrintedHeight()); };
  detail.events.afterPrint = [&] { seen.push_back(detail.PrintedHeight()); };
  RunFixed(*report);
  // Three lines of 200 in a 200-high field at the top: the band grows by 400.
  EXPECT_EQ(seen, (std::vector<double>{700, 700}));
  EXPECT_EQ(detail.Height(), 300);
}

}  // namespace
}  // namespace hv::report::test
