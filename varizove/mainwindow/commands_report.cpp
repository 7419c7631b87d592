// The main window's commands of the report mode: pages, the page layout and
// the report generated again (or the CAD result drawn again).
#include "platform/report/report_viewer.h"
#include "varizove/mainwindow/command_support.h"
#include "varizove/report/frm_generate_report.h"
#include "varizove/services/status_messages.h"

namespace varizove {

using namespace commands;
using mdlGlobal::ThrowIfFailed;

namespace {

void SetPages(W& w) {
  const hv::report::ReportViewer& viewer = Report(w).vwReport();
  // The viewer counts pages from 0 and the page field from 1: index 0 of 5 pages is passed on as
  // page 1 of 5.
  w.UpdatePages(viewer.CurrentPage() + 1, viewer.PageCount(), false);
}

}  // namespace

void vedEdiradur::RegisterReportCommands() {
  Table t(*this);
  t.Simple("ID_NextPage", [](W& w) {
    hv::report::ReportViewer& viewer = Report(w).vwReport();
    // The last index is the count less one: with 5 pages, index 3 moves on to 4, and index 4
    // stays.
    if (viewer.CurrentPage() < viewer.PageCount() - 1) viewer.SetCurrentPage(viewer.CurrentPage() + 1);
    // Runs even when the page did not move, so the field is written again with the viewer's real
    // page.
    SetPages(w);
  });
  t.Simple("ID_PreviousPage", [](W& w) {
    hv::report::ReportViewer& viewer = Report(w).vwReport();
    if (viewer.CurrentPage() > 0) viewer.SetCurrentPage(viewer.CurrentPage() - 1);
    SetPages(w);
  });
  t.Simple("ID_MultiPage", [](W& w) {
    hv::reports::frmReport& report = Report(w);
    // A nonzero MPage means several pages are showing, so the command returns to one.
    if (report.MPage != 0)
      report.vwReport().ShowSinglePage();
    else
      report.vwReport().ShowMultiplePages(2, 3);
  });
  t.Simple("ID_Refresh", [](W& w) {
    const std::int32_t mode = w.Mode();
    if (mode == kModeReport) {
      (void)hv::reports::frmGenerateReport::Run(Report(w), w);
      // Clears the status message once the run has returned, whatever its result, which is
      // discarded above.
      mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
    } else if (mode == kModeCADResult) {
      RefreshCADResult(w);
    }
  });
}

}  // namespace varizove
