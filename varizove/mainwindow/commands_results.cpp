// The main window's commands of the result window and the CAD result: the
// values list, the diagram shown, decimals, smoothing, levels and the size of
// the CAD result's labels.
#include "controls/photometric/isodiagram.h"
#include "platform/widgets/small_controls.h"
#include "varizove/mainwindow/command_support.h"
#include "varizove/results/frm_levels.h"
#include "varizove/services/project_procedures.h"

namespace varizove {

using namespace commands;
using mdlGlobal::ThrowIfFailed;

namespace {

// The display choice of the result band.
void ShowDiagram(W& w, const QString& tool, int diagramMode) {
  // When the choice is refused, neither the tools nor the panels are touched.
  if (!ExclusiveChoice(w, tool, {"ID_ViewGrid", "ID_ViewShading", "ID_ViewIsoCurves"})) return;
  w.ToolEnabled(QStringLiteral("ID_Isotropic"), true);
  // Smoothing is offered for diagram mode 0 alone, the one ID_ViewIsoCurves passes; shading passes
  // 1 and disables the tool.
  w.ToolEnabled(QStringLiteral("ID_SplineResult"), diagramMode == 0);
  w.ToolEnabled(QStringLiteral("ID_Levels"), true);
  frmResult& result = Result(w);
  // The diagram and grid panels are alternatives: one is shown and the other hidden, here and, the
  // other way round, in ID_ViewGrid.
  result.pnlResult()->show();
  result.pnlGrid()->hide();
  // The number is cast unchecked, so the 0 and 1 passed by the callers must stay in step with the
  // values of hvMode.
  result.vwIso().Mode(static_cast<hv::photometric::hvMode>(diagramMode));
}

}  // namespace

void vedEdiradur::RegisterResultCommands() {
  Table t(*this);
  t.Simple("ID_ExportResultExcel", [](W& w) { Result(w).ExportResultToExcelFile(); });
  t.Simple("ID_CopyResult", [](W& w) { Result(w).Copy(); });
  t.Simple("ID_SelectAllResult", [](W& w) { Result(w).SelectAll(); });
  t.Simple("ID_Isotropic", [](W& w) { Result(w).vwIso().Isotropic(Toggle(w, QStringLiteral("ID_Isotropic"))); });
  t.Simple("ID_ViewShading", [](W& w) { ShowDiagram(w, QStringLiteral("ID_ViewShading"), 1); });
  t.Simple("ID_ViewIsoCurves", [](W& w) { ShowDiagram(w, QStringLiteral("ID_ViewIsoCurves"), 0); });
  t.Simple("ID_ViewGrid", [](W& w) {
    if (!ExclusiveChoice(w, QStringLiteral("ID_ViewGrid"), {"ID_ViewShading", "ID_ViewIsoCurves"})) return;
    // These three tools act on the diagram, so they are disabled while the grid shows; ShowDiagram
    // sets their state again.
    for (const char* tool : {"ID_Isotropic", "ID_SplineResult", "ID_Levels"})
      w.ToolEnabled(QString::fromLatin1(tool), false);
    Result(w).pnlResult()->hide();
    Result(w).pnlGrid()->show();
  });
  for (const auto& entry : {std::pair{"ID_IncreaseDecimal", true}, std::pair{"ID_DecreaseDecimal", false}}) {
    // Copied out of the loop's entry because the handler runs long after the loop, when a
    // reference to the entry would dangle.
    const bool increase = entry.second;
    t.Simple(entry.first, [increase](W& w) {
      w.ModifyDecimalPlace(increase);
      // Selecting the node again in the current mode comes after the change, so that it works with
      // the new number of decimals.
      w.NodeSelected(w.Mode(), true, true, true);
    });
  }
  t.Simple("ID_SplineResult", [](W& w) {
    // Stored before the node is selected again, so the selection sees the new state.
    w.Smoothing = Toggle(w, QStringLiteral("ID_SplineResult"));
    w.NodeSelected(w.Mode(), true, true, false);
  });
  for (const char* tool : {"ID_AssistantBatch", "ID_AssistantBatch2"})
    t.Simple(tool, [](W& w) { w.laterDialogs_->ShowSolutionsAssistant(w); });
  for (const auto& entry : {std::pair{"ID_CADValues", "ID_CADIsocurves"}, std::pair{"ID_CADIsocurves", "ID_CADValues"}}) {
    // Both pointers refer to string literals, which live as long as the program, so the handler
    // can capture them by value.
    const char* tool = entry.first;
    const char* partner = entry.second;
    t.Simple(tool, [tool, partner](W& w) {
      if (!ExclusiveChoice(w, QString::fromLatin1(tool), {partner})) return;
      // Created after the choice is accepted; it lasts until the handler returns and so covers the
      // whole redraw.
      const mdlGlobal::WaitCursor hourglass;
      RefreshCADResult(w);
    });
  }
  t.Simple("ID_Levels", [](W& w) {
    frmLevels levels(Result(w), Project(w));
    levels.ShowModal();
  });
  // One handler serves both size tools and tells them apart by the name it receives: ID_SizeUp
  // enlarges, any other name shrinks.
  t.Add("ID_SizeUp", [](W& w, const QString& tool) {
    const mdlGlobal::WaitCursor hourglass;
    if (tool == QLatin1String("ID_SizeUp"))
      ThrowIfFailed(mdlGlobal::EnlargeLabels(Project(w)));
    else
      ThrowIfFailed(mdlGlobal::ShrinkLabels(Project(w)));
    // The label size is changed in the project first; the drawn result is then removed and
    // generated from it, so the order matters.
    Cad(w).RemoveResult();
    Cad(w).GenerateResult(w.session_->Project());
    RefreshCADResult(w);
  });
  // Reuses the handler registered just before, so no other registration may come between the two
  // calls.
  t.Add("ID_SizeDown", commands_.back().second);
}

}  // namespace varizove
