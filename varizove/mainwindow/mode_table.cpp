// The tables of the tool and band states by mode and project kind.
#include "varizove/mainwindow/mode_table.h"

#include <initializer_list>

#include "engine/standards/standard_project.h"

namespace varizove {

namespace {

// Works out which tools and bands are enabled, checked or visible, and returns the answer as a
// list of rows without touching a window. Rows gathers the entries through chained calls, and Take
// hands them over at the end. ModeTools covers a change of mode, ResultTools the result view and
// SolutionsTools the solutions list. ModeTools and SolutionsTools both append FullControlTools for
// the design view, so the project-kind rules for adding objects stand in one place. A tool without
// a row is one the table says nothing about.
class Rows {
 public:
  Rows& Set(ToolProp what, std::initializer_list<const char*> names, bool value) {
    for (const char* name : names) rows_.push_back({what, QString::fromLatin1(name), value});
    return *this;
  }
  Rows& Enabled(std::initializer_list<const char*> names, bool value) { return Set(ToolProp::Enabled, names, value); }
  Rows& Checked(std::initializer_list<const char*> names, bool value) { return Set(ToolProp::Checked, names, value); }
  Rows& Visible(std::initializer_list<const char*> names, bool value) { return Set(ToolProp::Visible, names, value); }
  Rows& Band(std::initializer_list<const char*> names, bool value) { return Set(ToolProp::Band, names, value); }
  Rows& Append(const std::vector<ToolState>& more) {
    rows_.insert(rows_.end(), more.begin(), more.end());
    return *this;
  }
  // Moves the rows out, so it must be the last call on the builder.
  std::vector<ToolState> Take() { return std::move(rows_); }

 private:
  std::vector<ToolState> rows_;
};

// ID_UndefinedView is left out, so ModeTools writes a checked state for it but no enabled state.
constexpr std::initializer_list<const char*> kViews = {"ID_DesignView", "ID_ResultView", "ID_CADResultView",
                                                       "ID_ReportView"};

// The checked view tool of a mode, every other unchecked.
void ViewChecks(Rows& rows, std::int32_t mode) {
  // Each view gets a row whatever the mode, so the previous check is cleared along with setting
  // the new one. A mode outside these five leaves all of them unchecked.
  rows.Checked({"ID_UndefinedView"}, mode == kModeNone)
      .Checked({"ID_DesignView"}, mode == kModeDesign)
      .Checked({"ID_ResultView"}, mode == kModeResult)
      .Checked({"ID_ReportView"}, mode == kModeReport)
      .Checked({"ID_CADResultView"}, mode == kModeCADResult);
}

bool AttachEnabled(const ProjectKind& kind) { return !kind.standard; }
// Detaching needs at least one drawing in the project, on top of the condition for attaching.
bool DettachEnabled(const ProjectKind& kind) { return !kind.standard && kind.drawings >= 1; }

}  // namespace

bool FreeArrangement(std::int32_t arrangement) {
  return arrangement == hv::hvFreeWithoutCentral || arrangement == hv::hvFreeWithCentral;
}

std::vector<ToolState> ModeTools(std::int32_t mode, const ProjectKind& kind) {
  // `none` means any mode but the four named ones, not just kModeNone, so an unknown number
  // disables the tools in the same way.
  const bool design = mode == kModeDesign, result = mode == kModeResult, report = mode == kModeReport,
             cad = mode == kModeCADResult, none = !design && !result && !report && !cad;
  Rows rows;
  rows.Band({"ID_Properties"}, design || result);
  // In report mode no row is written for the view tools, so this list does not change whether they
  // are enabled. The save and close tools below are treated alike.
  if (!report) rows.Enabled(kViews, !none);
  ViewChecks(rows, mode);
  rows.Enabled({"ID_LabelTemplate", "ID_Template"}, !none)
      .Enabled({"ID_Print", "ID_Export"}, design || report || cad)
      .Enabled({"ID_ExportPDF"}, report)
      .Enabled({"ID_ExportCAD"}, design || cad)
      .Enabled({"ID_AttachCADFile"}, (design || cad) && AttachEnabled(kind))
      .Enabled({"ID_DettachCADFile"}, (design || cad) && DettachEnabled(kind));
  if (!report) rows.Enabled({"ID_SaveProject", "ID_SaveProjectAs", "ID_CloseProject"}, !none);
  // Refresh is hidden in design and shown in report and CAD; result mode and no mode get no row
  // for it.
  if (design) rows.Visible({"ID_Refresh"}, false);
  if (report || cad) rows.Visible({"ID_Refresh"}, true);
  if (design) {
    // The assistant is visible for every standard project but can be used only while stdSelected
    // is set. CAD mode writes no row for it, and the remaining modes hide it.
    rows.Visible({"ID_AssistantStandard2"}, kind.standard).Enabled({"ID_AssistantStandard2"}, kind.stdSelected);
  } else if (!cad) {
    rows.Visible({"ID_AssistantStandard2"}, false);
  }
  rows.Visible({"ID_AssistantBatch2"}, false);
  // Design is left out because FullControlTools, appended below, decides these tools by project
  // kind.
  if (!design) rows.Visible({"ID_FullWizard", "ID_StandardProject2", "ID_LabelAverage", "ID_Average"}, false);
  rows.Band({"ID_Design"}, design || cad);
  if (design)
    rows.Append(FullControlTools(kind));
  else
    rows.Band({"ID_AddObject", "ID_GroupEdition"}, false);
  rows.Band({"ID_Result"}, result).Band({"ID_CAD"}, cad).Band({"ID_Solutions"}, false).Band({"ID_Report"}, report);
  return rows.Take();
}

std::vector<ToolState> FullControlTools(const ProjectKind& kind) {
  // The two flags exclude each other: `free` is a project that is not standard, `freeArrangement`
  // a standard one whose arrangement is one of the two free ones.
  const bool free = !kind.standard, freeArrangement = kind.standard && FreeArrangement(kind.arrangement);
  Rows rows;
  // A standard project with a free arrangement gets both bands, but of the add tools only
  // ID_AddGroup2 can be enabled there, and only once there is a configuration to hold the group.
  rows.Band({"ID_AddObject", "ID_GroupEdition"}, free || freeArrangement)
      .Enabled({"ID_AddGrid2", "ID_AddConfiguration2"}, free)
      .Enabled({"ID_AddGroup2"}, (free || freeArrangement) && kind.configurations >= 1)
      .Enabled({"ID_AddMask2", "ID_AddObstruct2", "ID_AddCamera2", "ID_AddObserver2", "ID_AddShape2"}, free)
      .Visible({"ID_FullWizard"}, free)
      .Visible({"ID_StandardProject2"}, !free);
  if (!free) rows.Enabled({"ID_StandardProject2"}, true);
  rows.Visible({"ID_LabelAverage", "ID_Average"}, free);
  return rows.Take();
}

std::vector<ToolState> ResultTools(bool enabled, ResultView checked) {
  // Iso curves and shading share the isotropic and levels tools, while the spline tool belongs to
  // iso curves alone. With shading checked and `enabled` true, ID_Levels is on and ID_SplineResult
  // is off.
  const bool diagram = checked == ResultView::IsoCurves || checked == ResultView::Shading;
  Rows rows;
  rows.Enabled({"ID_ViewGrid", "ID_ViewShading", "ID_ViewIsoCurves", "ID_IncreaseDecimal", "ID_DecreaseDecimal"},
               enabled)
      .Enabled({"ID_Isotropic"}, enabled && diagram)
      .Enabled({"ID_SplineResult"}, enabled && checked == ResultView::IsoCurves)
      .Enabled({"ID_Levels"}, enabled && diagram);
  return rows.Take();
}

std::vector<ToolState> SolutionsTools(bool active, bool designActive, bool batchUpToDate, const ProjectKind& kind) {
  Rows rows;
  // An active solutions list takes precedence over `designActive`. When both are false, only the
  // closing rows for the views and templates are returned.
  if (active) {
    rows.Enabled({"ID_Export"}, true)
        .Enabled({"ID_ExportCAD"}, false)
        .Enabled({"ID_ExportPDF", "ID_Print"}, batchUpToDate)
        .Enabled({"ID_AttachCADFile", "ID_DettachCADFile"}, false)
        .Visible({"ID_AssistantStandard2", "ID_FullWizard"}, false)
        .Band({"ID_Design", "ID_CAD", "ID_Result", "ID_Report", "ID_AddObject", "ID_GroupEdition"}, false)
        .Band({"ID_Solutions"}, true)
        .Visible({"ID_AssistantBatch2"}, true)
        .Visible({"ID_StandardProject2", "ID_LabelAverage", "ID_Average"}, false);
  } else if (designActive) {
    // Brings back the design state after the solutions list. The rows after FullControlTools name
    // some of its tools again, such as ID_StandardProject2, with the same visibility, so a change
    // to one must be made in both.
    rows.Band({"ID_Design"}, true)
        .Band({"ID_Solutions"}, false)
        .Visible({"ID_AssistantBatch2"}, false)
        .Append(FullControlTools(kind))
        .Enabled({"ID_Export", "ID_ExportCAD"}, true)
        .Enabled({"ID_ExportPDF"}, false)
        .Enabled({"ID_AttachCADFile"}, AttachEnabled(kind))
        .Enabled({"ID_DettachCADFile"}, DettachEnabled(kind))
        .Enabled({"ID_Print"}, true)
        .Visible({"ID_AssistantStandard2"}, kind.standard)
        .Enabled({"ID_AssistantStandard2"}, kind.stdSelected)
        .Visible({"ID_StandardProject2"}, kind.standard)
        .Enabled({"ID_StandardProject2"}, true)
        .Visible({"ID_LabelAverage", "ID_Average"}, !kind.standard);
  }
  // Written in every case: the view and template tools are locked while the solutions list is
  // active and released otherwise.
  rows.Enabled({"ID_DesignView", "ID_ResultView", "ID_CADResultView", "ID_ReportView", "ID_LabelTemplate",
                "ID_Template"},
               !active);
  return rows.Take();
}

}  // namespace varizove
