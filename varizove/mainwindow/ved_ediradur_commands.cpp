// The main window's command dispatcher: the table of tool names and their
// commands, the application commands and the result-display commands.
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>

#include <memory>
#include <string>

#include "controls/photometric/isodiagram.h"
#include "engine/hvcompute.h"
#include "engine/project/extras.h"
#include "platform/report/report_viewer.h"
#include "platform/widgets/small_controls.h"
#include "engine/project/project.h"
#include "engine/standards/standard_batch.h"
#include "platform/widgets/modal_run.h"
#include "platform/widgets/presenter.h"
#include "varizove/lifecycle/solution_printout.h"
#include "varizove/mainwindow/later_dialogs.h"
#include "varizove/mainwindow/ved_ediradur.h"
#include "varizove/mainwindow/window_life_cycle_host.h"
#include "varizove/report/frm_generate_report.h"
#include "varizove/results/frm_levels.h"
#include "varizove/services/app_commands.h"
#include "varizove/services/app_state.h"
#include "varizove/services/design_view.h"
#include "varizove/services/entry_guard.h"
#include "varizove/services/export_folder.h"
#include "varizove/services/frm_choice_language.h"
#include "varizove/services/help.h"
#include "varizove/services/project_procedures.h"
#include "varizove/services/start.h"
#include "varizove/services/status_messages.h"

namespace varizove {

using mdlGlobal::ThrowIfFailed;
using mdlGlobal::ValueOrThrow;

namespace {

using W = vedEdiradur;

frmDesign& Design(W& w) {
  if (!w.design) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER), QStringLiteral("No design window"));
  return *w.design;
}
CADLink& Cad(W& w) {
  if (!w.CADlnk) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER), QStringLiteral("No CAD link"));
  return *w.CADlnk;
}
hv::Project& Project(W& w) {
  if (!w.masterProject) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER), QStringLiteral("No project"));
  return *w.masterProject;
}
frmResult& Result(W& w) {
  if (!w.result) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER));
  return *w.result;
}
frmSolutions& Solutions(W& w) {
  if (!w.solutions) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER));
  return *w.solutions;
}
hv::reports::frmReport& Report(W& w) {
  if (!w.report) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER));
  return *w.report;
}

bool ActiveIs(W& w, QWidget* child) {
  const QMdiSubWindow* active = w.MdiArea().activeSubWindow();
  return child && active && active->widget() == child;
}

std::string_view CadKind(W& w) { return w.ToolChecked(QStringLiteral("ID_CADValues")) ? "V" : "I"; }

// Exclusive choice: nothing when `tool` is checked; otherwise the others of
// the group unchecked and `tool` checked. Whether the choice changed.
bool ExclusiveChoice(W& w, const QString& tool, std::initializer_list<const char*> others) {
  if (w.ToolChecked(tool)) return false;
  for (const char* other : others) w.ToolChecked(QString::fromLatin1(other), false);
  w.ToolChecked(tool, true);
  return true;
}

// Exclusive switch: the partner unchecked and `tool` checked when the partner
// was checked, else `tool` toggled. The new state of `tool`.
bool ExclusiveSwitch(W& w, const QString& tool, const QString& partner) {
  if (w.ToolChecked(partner)) {
    w.ToolChecked(partner, false);
    w.ToolChecked(tool, true);
  } else {
    w.ToolChecked(tool, !w.ToolChecked(tool));
  }
  return w.ToolChecked(tool);
}

bool Toggle(W& w, const QString& tool) {
  w.ToolChecked(tool, !w.ToolChecked(tool));
  return w.ToolChecked(tool);
}

void SetPages(W& w) {
  const hv::report::ReportViewer& viewer = Report(w).vwReport();
  w.UpdatePages(viewer.CurrentPage() + 1, viewer.PageCount(), false);
}

void SelectNodeAgain(W& w) { w.Hosts().SelectNode(false); }

void RefreshCADResult(W& w) { Cad(w).RefreshResult(w.Hosts(), w.masterProject, CadKind(w)); }

// The display choice of the result band.
void ShowDiagram(W& w, const QString& tool, int diagramMode) {
  if (!ExclusiveChoice(w, tool, {"ID_ViewGrid", "ID_ViewShading", "ID_ViewIsoCurves"})) return;
  w.ToolEnabled(QStringLiteral("ID_Isotropic"), true);
  w.ToolEnabled(QStringLiteral("ID_SplineResult"), diagramMode == 0);
  w.ToolEnabled(QStringLiteral("ID_Levels"), true);
  frmResult& result = Result(w);
  result.pnlResult()->show();
  result.pnlGrid()->hide();
  result.vwIso().Mode(static_cast<hv::photometric::hvMode>(diagramMode));
}

}  // namespace

bool vedEdiradur::AddToolCommand(const QString& name, ToolCommand command) {
  for (const auto& [known, unused] : commands_)
    if (known == name) return false;
  commands_.emplace_back(name, std::move(command));
  return true;
}

QStringList vedEdiradur::ToolCommandNames() const {
  QStringList names;
  for (const auto& [name, unused] : commands_) names << name;
  return names;
}

void vedEdiradur::DispatchTool(const QString& tool) {
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Report, [&] {
    mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
    const QString name = tool;  // read once
    for (const auto& [known, command] : commands_) {
      if (known != name) continue;
      command(*this, name);
      return;
    }
  });
}

void vedEdiradur::ExportReportToPdf() {
  // Cancel, and any failure before the writing, end it without a message;
  // the writing reports its own failure.
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Silent, [&] {
    // Through the presenter, which asks with the window's dlgCommon.
    hv::widgets::FileRequest request;
    request.kind = hv::widgets::FileDialogKind::Save;
    request.title = mdlGlobal::UIText(1744);
    request.filter = QStringLiteral("PDF file|*.pdf");
    request.filterIndex = 0;
    request.defaultExtension = QStringLiteral("*.pdf");
    request.folder = mdlGlobal::ExportFolder(PathOfProjects);
    request.overwritePrompt = true;
    request.mustExist = true;
    const std::optional<QString> chosen = hv::widgets::AskFile(request);
    if (!chosen) return;
    const QString file = *chosen;
    if (file.isEmpty()) return;
    mdlGlobal::ExportChosen(file);
    const auto& document = Report(*this).vwReport().ShownDocument();
    if (!document) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER));
    (void)hv::lifecycle::PrintReportToPdf(*document, file);
  });
}

void vedEdiradur::PrintSolutions(int output) {
  if (!masterBatch) return;
  hv::lifecycle::PrintoutContext context;
  context.values.project = masterProject;
  context.values.settings = ReportSettings();
  context.values.ilsButton = &ilsButton;
  // The lists print in the order the solutions window shows; without the
  // window no row can be placed, and the printout says so.
  const QPointer<frmSolutions> list = solutions;
  context.values.RetrieveIndex = [list](std::int32_t row) { return list ? list->RetrieveIndex(row) : 0; };
  context.folder = PathOfProjects;
  hv::lifecycle::PrintSolutions(output, *masterBatch, context);
}

void vedEdiradur::RegisterCommands() {
  auto add = [this](const char* name, ToolCommand command) {
    (void)AddToolCommand(QString::fromLatin1(name), std::move(command));
  };
  auto simple = [&](const char* name, std::function<void(W&)> run) {
    add(name, [run = std::move(run)](W& w, const QString&) { run(w); });
  };

  // Help, file and project.
  simple("ID_FullWizard", [](W&) { (void)mdlGlobal::ShowWizardHelp(); });
  simple("ID_HelpTopics", [](W&) { (void)mdlGlobal::ShowHelpContents(); });
  simple("ID_LanguageOption", [](W& w) {
    w.UseSettings([&](QSettings& settings) {
      mdlGlobal::frmChoiceLanguage dialog(settings, true, &w);
      (void)hv::widgets::ShowModal(dialog, &w);
    });
  });
  simple("ID_NewProject", [](W& w) { w.lifeCycle.NewOrOpenProject(w, true); });
  simple("ID_OpenProject", [](W& w) { w.lifeCycle.NewOrOpenProject(w, false); });
  simple("ID_SaveProject", [](W& w) { (void)w.lifeCycle.SaveProject(w); });
  simple("ID_SaveProjectAs", [](W& w) {
    (void)w.lifeCycle.SaveProjectAs(w, QString::fromStdU16String(Project(w).Filename().value_or(std::u16string())));
  });
  simple("ID_ExportCAD", [](W& w) { w.lifeCycle.ExportCADFile(w); });
  simple("ID_AttachCADFile", [](W& w) {
    const QString file = w.lifeCycle.AttachCADFile(w);
    if (file.isEmpty()) return;
    const auto extras = Project(w).Extras();
    ThrowIfFailed(extras->Count(1));
    ThrowIfFailed(extras->At(0, hv::ExtraValue::String(hv::Text(file.toStdU16String()))));
    w.ToolEnabled(QStringLiteral("ID_DettachCADFile"), true);
    SelectNodeAgain(w);
  });
  simple("ID_DettachCADFile", [](W& w) {
    w.lifeCycle.DettachCADFile(w);
    ThrowIfFailed(Project(w).Extras()->Count(0));
    w.ToolEnabled(QStringLiteral("ID_DettachCADFile"), false);
    SelectNodeAgain(w);
  });
  simple("ID_CloseProject", [](W& w) { w.lifeCycle.CloseProject(w); });
  simple("ID_Print", [](W& w) {
    const std::int32_t mode = mdlGlobal::ApplicationMode();
    if (mode == kModeDesign || mode == kModeCADResult) {
      if (ActiveIs(w, w.design)) {
        mdlGlobal::PrintDesignView(*Design(w).vdDesign(), QString::fromStdU16String(Project(w).Filename().value_or(std::u16string())));
      } else if (ActiveIs(w, w.solutions) && w.masterBatch) {
        w.PrintSolutions(hv::lifecycle::kToPrinter);
      }
    } else if (mode == kModeReport) {
      // Without a printer installed at load there is nothing to print on: the user is told, as in the design view.
      if (!Report(w).PrintingEnabled()) {
        mdlGlobal::ShowNoPrinter();
        return;
      }
      hv::report::ReportViewer& viewer = Report(w).vwReport();
      viewer.Printer().setFromTo(1, viewer.PageCount());
      (void)viewer.PrintReport(true);
    }
  });
  simple("ID_ExportPDF", [](W& w) {
    const std::int32_t mode = mdlGlobal::ApplicationMode();
    if (mode == kModeDesign && ActiveIs(w, w.solutions) && w.masterBatch)
      w.PrintSolutions(hv::lifecycle::kToPdf);
    else if (mode == kModeReport)
      w.ExportReportToPdf();
  });
  simple("ID_Tools", [](W& w) {
    const std::int32_t mode = mdlGlobal::ApplicationMode();
    w.ToolEnabled(QStringLiteral("ID_Options"), mode == kModeNone || mode == kModeDesign);
  });
  simple("ID_Options", [](W& w) {
    w.UseSettings([&](QSettings& settings) { mdlGlobal::ShowOptions(w.Hosts(), settings, &w); });
  });
  simple("ID_TemplatesManager", [](W& w) { mdlGlobal::ShowTemplatesManager(w.Hosts(), &w); });
  simple("ID_ConstraintsManager", [](W& w) { w.ConstraintsManager(); });
  simple("ID_Layers", [](W& w) { w.laterDialogs.ShowLayers(w); });
  simple("ID_Exit", [](W& w) { w.close(); });

  // Modes and lists.
  simple("ID_DesignView", [](W& w) { w.ModeDesign(false, false); });
  simple("ID_CADResultView", [](W& w) { w.ModeCADResult(); });
  simple("ID_ExportSolutionsExcel", [](W& w) { Solutions(w).ExportSolutionsToExcelFile(); });
  simple("ID_CopySolutions", [](W& w) { Solutions(w).Copy(); });
  simple("ID_CopyToQuick", [](W& w) { w.lifeCycle.BatchToQuick(w); });
  simple("ID_SelectAllSolutions", [](W& w) { Solutions(w).SelectAll(); });
  simple("ID_ExportResultExcel", [](W& w) { Result(w).ExportResultToExcelFile(); });
  simple("ID_PrintSolutions", [](W& w) {
    w.PrintSolutions(hv::lifecycle::kToPrinter);
  });
  simple("ID_ExportSolutionsPDF", [](W& w) {
    w.PrintSolutions(hv::lifecycle::kToPdf);
  });
  simple("ID_CopyResult", [](W& w) { Result(w).Copy(); });
  simple("ID_SelectAllResult", [](W& w) { Result(w).SelectAll(); });
  simple("ID_Ascending", [](W& w) {
    if (!ExclusiveChoice(w, QStringLiteral("ID_Ascending"), {"ID_Descending"})) return;
    Solutions(w).Sort(w.IndexSort(), true);
  });
  simple("ID_Descending", [](W& w) {
    if (!ExclusiveChoice(w, QStringLiteral("ID_Descending"), {"ID_Ascending"})) return;
    Solutions(w).Sort(w.IndexSort(), false);
  });
  simple("ID_RemoveSolutions", [](W& w) {
    if (hv::widgets::ShowMessage(mdlGlobal::UIText(1782), mdlGlobal::BrandText(51), hv::widgets::MessageButtons::YesNo,
                                 hv::widgets::MessageIcon::Question) != hv::widgets::MessageAnswer::Yes)
      return;
    w.masterBatch.reset();
    if (WindowLifeCycleHost* life = w.ProjectLife()) ThrowIfFailed(life->Cycle().RemoveBatch());
    ThrowIfFailed(Project(w).HasABatch(false));
    w.ModeDesign(true, false);
  });

  // CAD view navigation.
  simple("ID_Pan", [](W& w) {
    frmDesign& design = Design(w);
    const bool kept = design.PickMode();
    const std::vector<hv::cad::Vec3> polyline = design.vTempPolyline;
    // Restored on every path; the pick's polyline with it, which setting the mode empties.
    struct Restore {
      frmDesign& d;
      bool mode;
      const std::vector<hv::cad::Vec3>& points;
      ~Restore() {
        d.PickMode(mode);
        d.vTempPolyline = points;
      }
    } restore{design, kept, polyline};
    design.PickMode(true);
    Cad(w).Pan();
  });
  simple("ID_ZoomAllGrids", [](W& w) { Cad(w).ZoomAllGridsOrSpacing(w.masterProject); });
  simple("ID_ZoomAll", [](W& w) { Cad(w).ZoomAll(); });
  simple("ID_ZoomExtend", [](W& w) { Cad(w).ZoomExtend(); });
  simple("ID_ZoomWindow", [](W& w) { Cad(w).ZoomWindow(); });
  simple("ID_ZoomIn", [](W& w) { Cad(w).ZoomIn(); });
  simple("ID_ZoomOut", [](W& w) { Cad(w).ZoomOut(); });
  simple("ID_ZoomPrevious", [](W& w) { Cad(w).ZoomPrevious(); });
  simple("ID_Near", [](W& w) {
    Cad(w).Near(ExclusiveSwitch(w, QStringLiteral("ID_Near"), QStringLiteral("ID_InsertBlock")));
  });
  simple("ID_InsertBlock", [](W& w) {
    Cad(w).InsertBlock(ExclusiveSwitch(w, QStringLiteral("ID_InsertBlock"), QStringLiteral("ID_Near")));
  });
  for (const auto& entry : ViewCommands()) {
    const char* view = entry.second;
    simple(entry.first, [view](W& w) { (void)Design(w).Control().Commands().RunViewCommand(view); });
  }

  simple("ID_ResultView", [](W& w) { w.ModeResult(); });
  simple("ID_ReportView", [](W& w) { w.ModeReport(); });
  simple("ID_NextPage", [](W& w) {
    hv::report::ReportViewer& viewer = Report(w).vwReport();
    if (viewer.CurrentPage() < viewer.PageCount() - 1) viewer.SetCurrentPage(viewer.CurrentPage() + 1);
    SetPages(w);
  });
  simple("ID_PreviousPage", [](W& w) {
    hv::report::ReportViewer& viewer = Report(w).vwReport();
    if (viewer.CurrentPage() > 0) viewer.SetCurrentPage(viewer.CurrentPage() - 1);
    SetPages(w);
  });
  simple("ID_MultiPage", [](W& w) {
    hv::reports::frmReport& report = Report(w);
    if (report.MPage != 0)
      report.vwReport().ShowSinglePage();
    else
      report.vwReport().ShowMultiplePages(2, 3);
  });
  simple("ID_Refresh", [](W& w) {
    const std::int32_t mode = mdlGlobal::ApplicationMode();
    if (mode == kModeReport) {
      (void)hv::reports::frmGenerateReport::Run(Report(w), w);
      mdlGlobal::ShowMessage(QString(), mdlGlobal::kClear);
    } else if (mode == kModeCADResult) {
      RefreshCADResult(w);
    }
  });
  simple("ID_ViewStatusBar", [](W& w) {
    w.ToolbarVisible(QStringLiteral("ID_StatusBar"), Toggle(w, QStringLiteral("ID_ViewStatusBar")));
    w.RefreshToolbar();
  });
  simple("ID_ViewObjectBrowser", [](W& w) {
    const bool shown = Toggle(w, QStringLiteral("ID_ViewObjectBrowser"));
    w.ToolbarVisible(QStringLiteral("ID_Hierarchy"), shown);
    w.ToolbarVisible(QStringLiteral("ID_Properties"), shown);
    w.RefreshToolbar();
  });
  simple("ID_TileHorizontally", [](W& w) { w.Arrange(1); });
  simple("ID_TileVertically", [](W& w) { w.Arrange(2); });
  simple("ID_Cascade", [](W& w) { w.Arrange(0); });

  // Result display.
  simple("ID_About", [](W& w) { mdlGlobal::ShowAbout(&w); });
  simple("ID_Isotropic", [](W& w) { Result(w).vwIso().Isotropic(Toggle(w, QStringLiteral("ID_Isotropic"))); });
  simple("ID_ViewShading", [](W& w) { ShowDiagram(w, QStringLiteral("ID_ViewShading"), 1); });
  simple("ID_ViewIsoCurves", [](W& w) { ShowDiagram(w, QStringLiteral("ID_ViewIsoCurves"), 0); });
  simple("ID_ViewGrid", [](W& w) {
    if (!ExclusiveChoice(w, QStringLiteral("ID_ViewGrid"), {"ID_ViewShading", "ID_ViewIsoCurves"})) return;
    for (const char* tool : {"ID_Isotropic", "ID_SplineResult", "ID_Levels"})
      w.ToolEnabled(QString::fromLatin1(tool), false);
    Result(w).pnlResult()->hide();
    Result(w).pnlGrid()->show();
  });
  for (const auto& entry : {std::pair{"ID_IncreaseDecimal", true}, std::pair{"ID_DecreaseDecimal", false}}) {
    const bool increase = entry.second;
    simple(entry.first, [increase](W& w) {
      w.ModifyDecimalPlace(increase);
      w.NodeSelected(mdlGlobal::ApplicationMode(), true, true, true);
    });
  }
  simple("ID_SplineResult", [](W& w) {
    w.Smoothing = Toggle(w, QStringLiteral("ID_SplineResult"));
    w.NodeSelected(mdlGlobal::ApplicationMode(), true, true, false);
  });
  for (const char* tool : {"ID_AssistantBatch", "ID_AssistantBatch2"})
    simple(tool, [](W& w) { w.laterDialogs.ShowSolutionsAssistant(w); });
  for (const auto& entry : {std::pair{"ID_CADValues", "ID_CADIsocurves"}, std::pair{"ID_CADIsocurves", "ID_CADValues"}}) {
    const char* tool = entry.first;
    const char* partner = entry.second;
    simple(tool, [tool, partner](W& w) {
      if (!ExclusiveChoice(w, QString::fromLatin1(tool), {partner})) return;
      const mdlGlobal::WaitCursor hourglass;
      RefreshCADResult(w);
    });
  }
  simple("ID_Levels", [](W& w) {
    frmLevels levels(Result(w), Project(w));
    levels.ShowModal();
  });
  add("ID_SizeUp", [](W& w, const QString& tool) {
    const mdlGlobal::WaitCursor hourglass;
    if (tool == QLatin1String("ID_SizeUp"))
      ThrowIfFailed(mdlGlobal::EnlargeLabels(Project(w)));
    else
      ThrowIfFailed(mdlGlobal::ShrinkLabels(Project(w)));
    Cad(w).RemoveResult();
    Cad(w).GenerateResult(w.masterProject);
    RefreshCADResult(w);
  });
  add("ID_SizeDown", commands_.back().second);
  RegisterObjectCommands();
}

const std::vector<std::pair<const char*, const char*>>& vedEdiradur::ViewCommands() {
  static const std::vector<std::pair<const char*, const char*>> table = {
      {"ID_TopView", "VTOP"},         {"ID_LeftView", "VLEFT"},
      {"ID_RightView", "VRIGHT"},     {"ID_BackView", "VBACK"},
      {"ID_BottomView", "VBOTTOM"},   {"ID_FrontView", "VFRONT"},
      {"ID_NordEstView", "VINE"},     {"ID_NordWestView", "VINW"},
      {"ID_SudWestView", "VISW"},     {"ID_SudEstView", "VISE"},
      {"ID_RotationView", "VROT"},    {"ID_WireView", "WIRE"},
      {"ID_HideView", "HIDE"},        {"ID_WireAndShadingView", "SHADEON"},
      {"ID_ShadingView", "SHADE"}};
  return table;
}

}  // namespace varizove
