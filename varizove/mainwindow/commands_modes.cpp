// The main window's mode switches and the commands of the solutions list.
#include "engine/standards/standard_batch.h"
#include "platform/widgets/presenter.h"
#include "varizove/lifecycle/printouts/solution_printout.h"
#include "varizove/mainwindow/command_support.h"
#include "varizove/mainwindow/window_life_cycle_host.h"
#include "varizove/appdialogs/start.h"

namespace varizove {

using namespace commands;
using mdlGlobal::ThrowIfFailed;

// Nothing switches mode here: each tool name is bound to a lambda, and the mode method runs when
// that handler is called with its window.
void vedEdiradur::RegisterModeCommands() {
  Table t(*this);
  t.Simple("ID_DesignView", [](W& w) { w.ModeDesign(false, false); });
  t.Simple("ID_CADResultView", [](W& w) { w.ModeCADResult(); });
  t.Simple("ID_ResultView", [](W& w) { w.ModeResult(); });
  t.Simple("ID_ReportView", [](W& w) { w.ModeReport(); });
}

void vedEdiradur::RegisterSolutionCommands() {
  Table t(*this);
  t.Simple("ID_ExportSolutionsExcel", [](W& w) { Solutions(w).ExportSolutionsToExcelFile(); });
  t.Simple("ID_CopySolutions", [](W& w) { Solutions(w).Copy(); });
  t.Simple("ID_CopyToQuick", [](W& w) { w.lifeCycle_.BatchToQuick(w); });
  t.Simple("ID_SelectAllSolutions", [](W& w) { Solutions(w).SelectAll(); });
  t.Simple("ID_PrintSolutions", [](W& w) {
    w.PrintSolutions(hv::lifecycle::kToPrinter);
  });
  t.Simple("ID_ExportSolutionsPDF", [](W& w) {
    w.PrintSolutions(hv::lifecycle::kToPdf);
  });
  t.Simple("ID_Ascending", [](W& w) {
    // A false answer ends the command before the sort, so the list keeps its order.
    if (!ExclusiveChoice(w, QStringLiteral("ID_Ascending"), {"ID_Descending"})) return;
    Solutions(w).Sort(w.IndexSort(), true);
  });
  t.Simple("ID_Descending", [](W& w) {
    if (!ExclusiveChoice(w, QStringLiteral("ID_Descending"), {"ID_Ascending"})) return;
    // Both directions sort by the same IndexSort() and differ in the last argument alone, true for
    // ascending and false for descending.
    Solutions(w).Sort(w.IndexSort(), false);
  });
  t.Simple("ID_RemoveSolutions", [](W& w) {
    // Any answer other than Yes leaves the solutions and the mode untouched.
    if (hv::widgets::ShowMessage(mdlGlobal::UIText(1782), mdlGlobal::BrandText(51), hv::widgets::MessageButtons::YesNo,
                                 hv::widgets::MessageIcon::Question) != hv::widgets::MessageAnswer::Yes)
      return;
    // With a life cycle host its cycle removes the batch, and a refusal throws, so the two steps
    // below are not reached. Without a host the current project is installed again instead.
    if (WindowLifeCycleHost* life = w.ProjectLife()) ThrowIfFailed(life->Cycle().RemoveBatch());
    else w.InstallProject(w.CurrentProject());
    // Cleared before the design mode is entered, so the switch already meets a project without a
    // batch.
    ThrowIfFailed(Project(w).HasABatch(false));
    w.ModeDesign(true, false);
  });
}

}  // namespace varizove
