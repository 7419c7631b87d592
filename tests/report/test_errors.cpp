// Failures: an event that fails ends alone and is kept in the run's error
// list; a cancelled run has no pages; endless data and unknown names end
// cleanly.
#include <stdexcept>

#include <gtest/gtest.h>

#include "report_support.h"

namespace hv::report::test {
namespace {

// Three sections stand one below the other and the middle one fails on its second row. Its other
// rows and the section after it must still print.
TEST(ReportErrors, AFailingFormatEndsThatEventOnly) {
  auto master = MakeMaster({});
  std::vector<RunError> raised;
  // Set on the master only, yet it receives the error raised inside section B.
  master->events.error = [&raised](const RunError& error, bool& cancelDisplay) {
    raised.push_back(error);
    cancelDisplay = true;
  };
  auto failing = MakeTable({.name = "B", .rows = 3});
  // These references point into the report itself, so they stay good after the section is moved
  // into its container.
  Band& detail = *failing->FindBand("Detail");
  Field& row = *detail.Find<Field>("txtRow");
  int rows = 0;
  detail.events.format = [&] {
    row.SetText(QString::number(++rows));
    // Thrown between the two SetText calls, so row 2 is left with "2" and never gets its " ok".
    if (rows == 2) throw std::runtime_error("The index is out of the limit");
    row.SetText(row.Text() + " ok");
  };
  AddSection(*master, "A", 0, MakeTitle("A", 435));
  AddSection(*master, "B", 435, std::move(failing));
  AddSection(*master, "C", 1435, MakeTitle("C", 435));
  const auto document = RunFixed(*master);

  EXPECT_EQ(TextsOf(*document, "lblTitle"), (QStringList{"A", "C"}));
  // The failed row prints with what its field held when the event ended.
  EXPECT_EQ(TextsOf(*document, "txtRow"), (QStringList{"1 ok", "2", "3 ok"}));
  const RunError expected{"B", "Detail", "", "Format", "The index is out of the limit", true};
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0].description, expected.description);
  EXPECT_EQ(document->errors, std::vector<RunError>{expected});
  // A single kept error is enough to make the document incomplete, even though every row printed.
  EXPECT_FALSE(document->Complete());
}

// Each case breaks one kind of event in a section and expects one error that names the section,
// the event and, where there is one, the band and control.
TEST(ReportErrors, ErrorsOfEveryKindOfEventAreKept) {
  struct Case {
    const char* what;
    std::function<void(Report&)> arrange;
    QString event;
    QString band;
    QString control;
  };
  const Case cases[] = {
      {"initialize, kept until the run",
       [](Report& r) {
         r.events.initialize = [] { throw std::runtime_error("failed"); };
       },
       "Initialize", "", ""},
      {"report start", [](Report& r) { r.events.reportStart = [] { throw std::runtime_error("failed"); }; },
       "ReportStart", "", ""},
      {"fetch: the data end",
       [](Report& r) { r.events.fetchData = [](bool&) { throw std::runtime_error("failed"); }; }, "FetchData", "",
       ""},
      {"before print",
       [](Report& r) { r.FindBand("Detail")->events.beforePrint = [] { throw std::runtime_error("failed"); }; },
       "BeforePrint", "Detail", ""},
      {"something not an exception", [](Report& r) { r.events.reportEnd = [] { throw 42; }; }, "ReportEnd", "", ""},
      {"a hosted control that cannot draw",
       [](Report& r) {
         r.FindBand("Detail")->Add<HostedControl>("diaPolar", 0, 0, 1000, 1000).SetPaint([](QPainter&, const QRect&) {
           return false;
         });
       },
       "Paint", "Detail", "diaPolar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Initialize runs when the report is made, so the case's hook is set by a section's constructor.
    struct Section : Report {
      explicit Section(const std::function<void(Report&)>& arrange) : Report("S") {
        // The band comes before arrange, since some cases look up "Detail" to set their hooks.
        AddBand(BandKind::Detail, "Detail", 300).Add<Label>("lblTitle", 0, 0, 1000, 250).SetCaption("printed");
        arrange(*this);
      }
    };
    // The first case already fails here, before there is a run, and its error must still turn up
    // in the master's document.
    auto section = CreateReport<Section>(c.arrange);
    auto master = MakeMaster({});
    AddSection(*master, "S", 0, std::move(section));
    const auto document = RunFixed(*master);
    // Exactly one also proves that a failing fetch ends the data, for otherwise it would fail
    // again on the next call. The assert guards the index below.
    ASSERT_EQ(document->errors.size(), 1u);
    const RunError& error = document->errors[0];
    EXPECT_EQ(error.report, "S");
    EXPECT_EQ(error.event, c.event);
    EXPECT_EQ(error.band, c.band);
    EXPECT_EQ(error.control, c.control);
    // Holds even for the thrown 42, which carries no message of its own.
    EXPECT_FALSE(error.description.isEmpty());
    EXPECT_EQ(document->PageCount(), 1);
    EXPECT_FALSE(document->Complete());
  }
}

TEST(ReportErrors, AReportStartThatCancelsLeavesNoPages) {
  auto report = MakeTable({.name = "arFixture", .rows = 3});
  // Cancels before anything is printed.
  report->events.reportStart = [&report] { report->CancelRun(); };
  const auto document = RunFixed(*report);
  EXPECT_TRUE(document->cancelled);
  EXPECT_EQ(document->PageCount(), 0);
  EXPECT_FALSE(document->Complete());
}

TEST(ReportErrors, ASectionCancellingMidRunLeavesNoPages) {
  auto master = MakeMaster({});
  auto table = MakeTable({.name = "T", .rows = 200});
  // Taken before the table is moved into the master, because the hook has to cancel the section
  // itself.
  Report* section = table.get();
  section->events.fetchData = [section, rows = 0](bool& end) mutable {
    end = false;
    // By row 150 pages have already been filled: 149 rows of 250 need 37,250 twips, and a page has
    // at most 16,838 - 2 * 720 = 15,398. The run must drop those as well.
    if (++rows == 150) section->CancelRun();
  };
  AddSection(*master, "T", 0, std::move(table));
  const auto document = RunFixed(*master);
  EXPECT_TRUE(document->cancelled);
  EXPECT_EQ(document->PageCount(), 0);
}

TEST(ReportErrors, DataThatNeverEndsStops) {
  struct Case {
    const char* what;
    int detail;  // height of the detail band
    QString event;
  };
  const Case cases[] = {
      {"rows that fill pages stop at the page limit", 300, "PageStart"},
      {"rows that take no room stop at the row limit", 0, "FetchData"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto master = MakeMaster({});
    auto table = MakeTable({.name = "T", .rows = 0, .detail = c.detail});
    // Replaces the table's own hook, so only the limits below can stop the run.
    table->events.fetchData = [](bool& end) { end = false; };
    AddSection(*master, "T", 0, std::move(table));
    RunOptions options;
    // At 300 a row, a page holds at most 51 rows, so five pages fill long before 1000 rows. At
    // height 0 the page never fills and the row limit comes first.
    options.maxPages = 5;
    options.maxRows = 1000;
    const auto document = RunFixed(*master, options);
    ASSERT_EQ(document->errors.size(), 1u);
    EXPECT_EQ(document->errors[0].event, c.event);
    EXPECT_FALSE(document->Complete());
    // Pages made before the limit are kept, unlike those of a cancelled run.
    EXPECT_EQ(document->PageCount(), c.detail ? 5 : 1);
    // The last page is finished with its footer.
    EXPECT_EQ(TextsOf(*document, "txtPage").size(), static_cast<qsizetype>(document->PageCount()));
  }
}

TEST(ReportErrors, AnErrorHookThatFailsStillKeepsTheError) {
  auto report = MakeTitle("T", 435);
  report->events.error = [](const RunError&, bool&) { throw std::runtime_error("hook failed"); };
  report->FindBand("Detail")->events.format = [] { throw std::runtime_error("format failed"); };
  const auto document = RunFixed(*report);
  ASSERT_EQ(document->errors.size(), 1u);
  // The first failure is the one kept; the hook's own is not added to the list.
  EXPECT_EQ(document->errors[0].description, "format failed");
  EXPECT_EQ(TextsOf(*document, "lblTitle"), QStringList{"T"});
}

TEST(ReportErrors, NamesNoBandHoldsFindNothing) {
  auto report = MakeTable({.name = "T"});
  EXPECT_EQ(report->FindControl("txtNowhere"), nullptr);
  EXPECT_EQ(report->FindBand("Nowhere"), nullptr);
  // A band searches only its own controls: lblHeader exists, but in the Header band. The report's
  // Find looks through all of them.
  EXPECT_EQ(report->FindBand("Detail")->Find("lblHeader"), nullptr);
  EXPECT_NE(report->Find<Field>("txtRow"), nullptr);
}

TEST(ReportErrors, AReportCannotRunInsideItsOwnRun) {
  auto report = MakeTitle("T", 435);
  std::shared_ptr<const Document> inner;
  // The inner run must be refused before it raises ReportStart, or this hook would call itself
  // without end.
  report->events.reportStart = [&] { inner = RunFixed(*report); };
  const auto outer = RunFixed(*report);
  ASSERT_NE(inner, nullptr);
  // The refused run still gives a document, with no pages and one error, and the outer run stays
  // complete.
  EXPECT_EQ(inner->PageCount(), 0);
  EXPECT_EQ(inner->errors.size(), 1u);
  EXPECT_TRUE(outer->Complete());
}

TEST(ReportErrors, DuplicateNamesFindTheFirstInBandOrder) {
  auto report = CreateReport<Report>("rptComposer");
  report->AddBand(BandKind::Detail, "Detail", 0).Add<Label>("SHEET1").SetCaption("detail");
  // Added after Detail, yet its label is found first: the search follows the bands' order on the
  // report, not the order they were added in.
  report->AddBand(BandKind::ReportHeader, "ReportHeader", 0).Add<Label>("SHEET1").SetCaption("header");
  report->FindBand("Detail")->Add<Label>("SHEET1").SetCaption("second");
  EXPECT_EQ(report->Find<Label>("SHEET1")->Caption(), "header");
  // Within one band the label added first wins, so "second" is not found.
  EXPECT_EQ(report->FindBand("Detail")->Find<Label>("SHEET1")->Caption(), "detail");
}

}  // namespace
}  // namespace hv::report::test
