/*
 * Builds small reports whose hooks write what happens to a caller's list, and reduces finished
 * pages to forms that tests can compare. The builders take a report that logs its own events from
 * construction, add bands, then hook every band's format event. A section built this way is handed
 * to a master through AddSection, which places it in the master's Detail band. Sections and master
 * can share one list, so the entries show the order of events across all of them.
 */
#include "report_support.h"

#include <algorithm>

namespace hv::report::test {
namespace {

std::function<void(const QString&)> Logger(QStringList* log, const QString& name) {
  // Keeps only the pointer, so the list must outlive the report. With a null list the hooks still
  // run and record nothing. A table "T" whose Header band is formatted appends "T:Header.Format".
  return [log, name](const QString& event) {
    if (log) *log << name + u':' + event;
  };
}

void LogBand(Band& band, const std::function<void(const QString&)>& log) {
  // Takes the band's only format hook: a test that assigns its own afterwards also drops this log
  // entry.
  band.events.format = [log, name = band.Name()] { log(name + QStringLiteral(".Format")); };
}

void LogReport(Report& report, const std::function<void(const QString&)>& log) {
  report.events.initialize = [log] { log(QStringLiteral("Initialize")); };
  report.events.reportStart = [log] { log(QStringLiteral("ReportStart")); };
  report.events.dataInitialize = [log] { log(QStringLiteral("DataInitialize")); };
  report.events.reportEnd = [log] { log(QStringLiteral("ReportEnd")); };
  report.events.terminate = [log] { log(QStringLiteral("Terminate")); };
}

// A report whose hooks log from its creation on, as a section's constructor sets them.
class LoggedReport : public Report {
 public:
  LoggedReport(const QString& name, QStringList* log) : Report(name) { LogReport(*this, Logger(log, name)); }
};

}  // namespace

Page FramesApart(const Page& page) {
  Page apart;
  for (const PageItem& item : page.items) {
    if (const auto* text = std::get_if<TextItem>(&item)) {
      // A framed text becomes several items, put in the place of the original so that the painting
      // order is kept.
      for (PageItem& part : SeparateFrame(*text)) apart.items.push_back(std::move(part));
    } else {
      apart.items.push_back(item);
    }
  }
  return apart;
}

Extent ExtentOf(const Document& document, int page, const QString& report) {
  Extent extent;
  for (const PageItem& item : document.pages.at(page).items) {
    if (SourceOf(item).report != report) continue;
    std::visit(
        [&](const auto& i) {
          if constexpr (requires { i.from; }) {
            // A line may run upwards, so both ends are compared. Its thickness is not counted.
            extent.top = std::min({extent.top, i.from.y(), i.to.y()});
            extent.bottom = std::max({extent.bottom, i.from.y(), i.to.y()});
          } else if constexpr (requires { i.rect; }) {
            extent.top = std::min(extent.top, i.rect.top());
            extent.bottom = std::max(extent.bottom, i.rect.bottom());
          } else {
            extent.top = std::min(extent.top, i.Rect().top());
            extent.bottom = std::max(extent.bottom, i.Rect().bottom());
          }
        },
        item);
  }
  // If the report has no item on the page, top is still above bottom and empty() is true.
  return extent;
}

ReportPtr<> MakeTable(const TableLayout& table) {
  auto report = CreateReport<LoggedReport>(table.name, table.log);
  const auto log = Logger(table.log, table.name);
  report->AddBand(BandKind::PageHeader, QStringLiteral("PageHeader"), 0);
  Band& header = report->AddBand(BandKind::GroupHeader, QStringLiteral("Header"), table.header);
  // The cap keeps the label inside a band lower than 250.
  header.Add<Label>(QStringLiteral("lblHeader"), 0, 0, 3000, std::min(table.header, 250)).SetCaption(table.name);
  Band& detail = report->AddBand(BandKind::Detail, QStringLiteral("Detail"), table.detail);
  detail.Add<Field>(QStringLiteral("txtRow"), 0, 0, 1000, std::min(table.detail, 250));
  report->AddBand(BandKind::GroupFooter, QStringLiteral("Footer"), table.footer);
  report->AddBand(BandKind::PageFooter, QStringLiteral("PageFooter"), 0);
  // Must follow the last AddBand, since a band added later would not be logged.
  for (const auto& band : report->Bands()) LogBand(*band, log);

  auto counter = std::make_shared<int>(0);
  // Copied because the hook outlives the layout passed in. The counter is shared by the fetch and
  // format hooks.
  const int rows = table.rows;
  report->events.fetchData = [log, counter, rows](bool& end) {
    end = *counter >= rows;
    if (!end) ++*counter;
    log(end ? QStringLiteral("FetchData(end)") : QStringLiteral("FetchData"));
  };
  Field* row = detail.Find<Field>(QStringLiteral("txtRow"));
  detail.events.format = [log, counter, row] {
    // This hook replaces the one LogBand set, so it has to write the same entry itself.
    log(QStringLiteral("Detail.Format"));
    // Until a row has been fetched there is no number to print, and the field is left alone.
    if (*counter > 0) row->SetText(QString::number(*counter));
  };
  return report;
}

ReportPtr<> MakeTitle(const QString& name, int height, QStringList* log) {
  auto report = CreateReport<LoggedReport>(name, log);
  Band& detail = report->AddBand(BandKind::Detail, QStringLiteral("Detail"), height);
  detail.Add<Label>(QStringLiteral("lblTitle"), 0, 0, 5000, std::min(height, 250)).SetCaption(name);
  LogBand(detail, Logger(log, name));
  return report;
}

ReportPtr<> MakeMaster(const MasterLayout& layout) {
  auto master = CreateReport<LoggedReport>(QStringLiteral("Master"), layout.log);
  const auto log = Logger(layout.log, QStringLiteral("Master"));
  Band& header = master->AddBand(BandKind::PageHeader, QStringLiteral("PageHeader"), layout.pageHeader);
  header.Add<Label>(QStringLiteral("lblProject"), 28, 14, 737, 227).SetCaption(QStringLiteral("Project"));
  master->AddBand(BandKind::Detail, QStringLiteral("Detail"), 0);
  Band& footer = master->AddBand(BandKind::PageFooter, QStringLiteral("PageFooter"), layout.pageFooter);
  footer.Add<Field>(QStringLiteral("txtPage"), 4876, 43, 460, 226).SetCounter(PageCounter::PageNumber);
  footer.Add<Field>(QStringLiteral("txtPageCount"), 5500, 43, 539, 226).SetCounter(PageCounter::PageCount);
  for (const auto& band : master->Bands()) LogBand(*band, log);
  master->events.pageStart = [log](int page, int) { log(QStringLiteral("PageStart %1").arg(page)); };
  return master;
}

SubReport& AddSection(Report& master, const QString& name, int top, ReportPtr<> section) {
  // The master must already have a band named "Detail", because FindBand gives null for an unknown
  // name.
  SubReport& container = master.FindBand(QStringLiteral("Detail"))->Add<SubReport>(name);
  container.SetLeft(0);
  container.SetTop(top);
  // The width is read once, here, so set the master's print width before adding sections.
  container.SetWidth(master.PrintWidth());
  // The section now belongs to the container; a test that still needs it takes a plain pointer or
  // reference first.
  container.SetReport(std::move(section));
  return container;
}

}  // namespace hv::report::test
