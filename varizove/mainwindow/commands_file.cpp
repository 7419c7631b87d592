// The main window's help, file, project and tools commands, and the printing
// and PDF output they start.
#include <QApplication>
#include <QSettings>

#include "engine/project/extras.h"
#include "platform/report/report_viewer.h"
#include "platform/widgets/modal_run.h"
#include "platform/widgets/job_window.h"
#include "platform/widgets/presenter.h"
#include "varizove/lifecycle/printouts/solution_printout.h"
#include "varizove/mainwindow/command_support.h"
#include "varizove/mainwindow/window_life_cycle_host.h"
#include "varizove/appdialogs/app_commands.h"
#include "varizove/services/design_view.h"
#include "varizove/services/export_folder.h"
#include "varizove/appdialogs/frm_choice_language.h"
#include "varizove/dialogs/help_context.h"
#include "varizove/services/help.h"
#include "varizove/appdialogs/start.h"
#include "varizove/services/status_messages.h"

namespace varizove {

using namespace commands;
using mdlGlobal::ThrowIfFailed;

namespace {

void SelectNodeAgain(W& w) { w.Hosts().SelectNode(false); }

}  // namespace

void vedEdiradur::RegisterFileCommands() {
  Table t(*this);
  t.Simple("ID_FullWizard", [](W&) { (void)mdlGlobal::ShowWizardHelp(); });
  // The one help key of the window (F1) and its menu: the page of the field
  // or view that has the focus when it has one, else the contents.
  t.Simple("ID_HelpTopics", [](W& w) {
    const QWidget* focus = QApplication::focusWidget();
    const int context = focus && w.isAncestorOf(focus) ? mdlGlobal::HelpContextAt(focus) : 0;
    (void)(context != 0 ? mdlGlobal::ShowHelpContext(context) : mdlGlobal::ShowHelpContents());
  });
  t.Simple("ID_LanguageOption", [](W& w) {
    w.UseSettings([&](QSettings& settings) {
      mdlGlobal::frmChoiceLanguage dialog(settings, true, &w);
      (void)hv::widgets::ShowModal(dialog, &w);
    });
  });
  t.Simple("ID_NewProject", [](W& w) { w.lifeCycle_.NewOrOpenProject(w, true); });
  t.Simple("ID_OpenProject", [](W& w) { w.lifeCycle_.NewOrOpenProject(w, false); });
  t.Simple("ID_SaveProject", [](W& w) { (void)w.lifeCycle_.SaveProject(w); });
  t.Simple("ID_SaveProjectAs", [](W& w) {
    (void)w.lifeCycle_.SaveProjectAs(
        w, QString::fromStdU16String(Project(w).Filename().value_or(std::u16string())));
  });
  t.Simple("ID_ExportCAD", [](W& w) { w.lifeCycle_.ExportCADFile(w); });
  t.Simple("ID_AttachCADFile", [](W& w) {
    const QString file = w.lifeCycle_.AttachCADFile(w);
    if (file.isEmpty()) return;
    const auto extras = Project(w).Extras();
    ThrowIfFailed(extras->Count(1));
    ThrowIfFailed(extras->At(0, hv::ExtraValue::String(hv::Text(file.toStdU16String()))));
    w.ToolEnabled(QStringLiteral("ID_DettachCADFile"), true);
    SelectNodeAgain(w);
  });
  t.Simple("ID_DettachCADFile", [](W& w) {
    w.lifeCycle_.DettachCADFile(w);
    ThrowIfFailed(Project(w).Extras()->Count(0));
    w.ToolEnabled(QStringLiteral("ID_DettachCADFile"), false);
    SelectNodeAgain(w);
  });
  t.Simple("ID_CloseProject", [](W& w) {
    // An export that runs is cancelled first, as for Exit.
    if (hv::widgets::StopRunningJob(&w, [&w] { w.DispatchTool(QStringLiteral("ID_CloseProject")); })) return;
    w.lifeCycle_.CloseProject(w);
  });
  t.Simple("ID_Print", [](W& w) {
    const std::int32_t mode = w.Mode();
    if (mode == kModeDesign || mode == kModeCADResult) {
      if (ActiveIs(w, w.design_)) {
        mdlGlobal::PrintDesignView(*Design(w).vdDesign(), QString::fromStdU16String(Project(w).Filename().value_or(std::u16string())));
      } else if (ActiveIs(w, w.solutions_) && w.session_->Batch()) {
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
  t.Simple("ID_ExportPDF", [](W& w) {
    const std::int32_t mode = w.Mode();
    if (mode == kModeDesign && ActiveIs(w, w.solutions_) && w.session_->Batch())
      w.PrintSolutions(hv::lifecycle::kToPdf);
    else if (mode == kModeReport)
      w.ExportReportToPdf();
  });
  t.Simple("ID_Tools", [](W& w) {
    const std::int32_t mode = w.Mode();
    w.ToolEnabled(QStringLiteral("ID_Options"), mode == kModeNone || mode == kModeDesign);
  });
  t.Simple("ID_Options", [](W& w) {
    w.UseSettings([&](QSettings& settings) { mdlGlobal::ShowOptions(w.Hosts(), settings, &w); });
  });
  t.Simple("ID_TemplatesManager", [](W& w) { mdlGlobal::ShowTemplatesManager(w.Hosts(), &w); });
  t.Simple("ID_ConstraintsManager", [](W& w) { w.ConstraintsManager(); });
  t.Simple("ID_Layers", [](W& w) { w.laterDialogs_->ShowLayers(w); });
  t.Simple("ID_Exit", [](W& w) { w.close(); });
}

void vedEdiradur::ExportReportToPdf() {
  // Cancel, and any failure before the writing, end it without a message;
  // the writing reports its own failure.
  mdlGlobal::Guarded(mdlGlobal::GuardPolicy::Silent, [&] {
    // Through the presenter, which asks with the window's own file dialog.
    hv::widgets::FileRequest request;
    request.kind = hv::widgets::FileDialogKind::Save;
    request.title = mdlGlobal::UIText(1744);
    request.filter = mdlGlobal::UIText(9661, QStringLiteral("PDF file")) + QStringLiteral("|*.pdf");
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
    // The writing holds the pages for as long as it runs.
    const auto document = Report(*this).vwReport().ShownDocument();
    if (!document) throw mdlGlobal::StatusError(hv::Status(hv::Code::E_POINTER));
    (void)hv::lifecycle::PrintReportToPdf(document, file);
  });
}

void vedEdiradur::PrintSolutions(int output) {
  if (!session_->Batch()) return;
  hv::lifecycle::PrintoutContext context;
  context.values.project = session_->Project();
  context.values.settings = ReportSettings();
  context.values.ilsButton = &ilsButton_;
  // The lists print in the order the solutions window shows; without the
  // window no row can be placed, and the printout says so.
  const QPointer<frmSolutions> list = solutions_;
  context.values.RetrieveIndex = [list](std::int32_t row) { return list ? list->RetrieveIndex(row) : 0; };
  context.folder = PathOfProjects;
  hv::lifecycle::PrintSolutions(output, *session_->Batch(), context);
}

}  // namespace varizove
