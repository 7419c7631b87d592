#include "varizove/lifecycle/printouts/solution_printout.h"

#include <QApplication>
#include <QPrinter>

#include <memory>
#include <stdexcept>

#include "engine/standards/standard_batch.h"
#include "platform/jobs/job.h"
#include "platform/report/report_output.h"
#include "platform/widgets/desktop.h"
#include "platform/widgets/job_window.h"
#include "platform/widgets/modal_run.h"
#include "platform/widgets/presenter.h"
#include "varizove/services/app_state.h"
#include "varizove/services/design_view.h"
#include "varizove/services/export_folder.h"
#include "varizove/services/shown_name.h"
#include "varizove/services/status_messages.h"

namespace hv::lifecycle {
namespace {

constexpr int kA4 = 9;
// "Page %1 of %2"
constexpr std::int32_t kPageCount = 9432;

// Adds the sub-report `part` at `top`, as wide as the print width; the top of
// whatever follows it.
int AddPart(report::Report& master, report::Band& detail, const PrintoutPart& part, int top,
            const reports::SectionContext& values, const SectionFactory& sections) {
  auto& container = detail.Add<report::SubReport>(part.subReport);
  container.SetLeft(0);
  container.SetTop(top);
  container.SetWidth(master.PrintWidth());
  if (!part.section.isEmpty()) container.SetReport(sections.Make(part.section, values));
  return container.Top() + container.Height();
}

constexpr std::int32_t kSolutionsFailedText = 9551;
constexpr std::int32_t kPdfFailedText = 9550;

// The warning of a run whose sections lost events.
void WarnOfRunErrors(const report::Document& document) {
  if (!document.errors.empty()) mdlGlobal::ShowMessage(SolutionsFailedText(), mdlGlobal::kWarning);
}

// Writes the PDF on a job of its own while a window counts its pages. The
// job holds the document and paints copies of its rich text, so that nothing
// it reads belongs to the window's thread or goes away under it.
report::OutputResult WriteWithProgress(const std::shared_ptr<const report::Document>& document, const QString& file) {
  const int pages = document->PageCount();
  const report::HandedDocument handed = report::ForAnotherThread(document);
  const QString target = file;
  report::OutputResult written;
  widgets::JobWindowTexts texts;
  texts.objectName = QStringLiteral("frmPdfProgress");
  texts.title = mdlGlobal::UIText(1744);
  texts.count = mdlGlobal::UIText(kPageCount, QStringLiteral("Page %1 of %2"));
  texts.cancel = mdlGlobal::UILanguage() ? mdlGlobal::UIText(61) : QStringLiteral("Cancel");
  const widgets::JobOutcome ran =
      widgets::RunJobWithWindow(texts, pages, [&handed, &target, &written](jobs::JobContext& context) {
        written = report::WritePdf(handed, target, [&context](int painted, int count) {
          context.Report(painted, count);
          return !context.StopRequested();
        });
        return !written.stopped;
      });
  // Work that never ran or ended in an exception wrote nothing, whatever
  // `written` still says.
  if (ran.state == jobs::JobState::Failed) return {false, QString::fromStdString(ran.failure)};
  return written;
}

// A run that made no pages without being cancelled cannot be printed.
bool Printable(const report::Document& document) { return !document.pages.empty() || document.cancelled; }

}  // namespace

report::ReportPtr<> BuildSolutionPrintout(const StandardBatch& batch, const SectionFactory& sections,
                                          reports::SectionContext values) {
  values.batch = &batch;
  report::ReportPtr<> master = sections.Make(kProjectReport, values);
  master->SetTitle(QStringLiteral("Solutions"));
  report::PageSettings page = master->Page();
  page.paperSize = kA4;
  master->SetPage(page);
  report::Band* detail = nullptr;
  for (const auto& band : master->Bands()) {
    if (band->Kind() == report::BandKind::Detail) {
      detail = band.get();
      break;
    }
  }
  if (!detail) detail = &master->AddBand(report::BandKind::Detail, QStringLiteral("Detail"), 0);

  const PrintoutPlan plan = PlanSolutionPrintout(batch);
  int y = detail->Height();
  for (const PrintoutPart& part : plan.beforeBreak) y = AddPart(*master, *detail, part, y, values, sections);
  detail->Add<report::PageBreak>(QStringLiteral("PageBreak"), 0, y, 0, 0);
  for (const PrintoutPart& part : plan.afterBreak) y = AddPart(*master, *detail, part, y, values, sections);
  return master;
}

void PrintSolutions(int output, const StandardBatch& batch, const PrintoutContext& context) {
  const bool toPdf = output == kToPdf;
  // Only paper needs a printer: the PDF is written by the report layer itself.
  if (!toPdf) {
    const bool installed = context.printerInstalled ? context.printerInstalled() : widgets::IsPrinterInstalled();
    if (!installed) {
      mdlGlobal::ShowNoPrinter();
      return;
    }
  }
  try {
    const SectionFactory& sections = context.sections ? *context.sections : reports::Sections();
    report::ReportPtr<> master = BuildSolutionPrintout(batch, sections, context.values);

    if (toPdf) {
      widgets::FileRequest request;
      request.kind = widgets::FileDialogKind::Save;
      request.title = mdlGlobal::UIText(1744);
      request.filter = mdlGlobal::UIText(9661, QStringLiteral("PDF file")) + QStringLiteral("|*.pdf");
      request.filterIndex = 1;
      request.defaultExtension = QStringLiteral("pdf");
      request.folder = mdlGlobal::ExportFolder(context.folder);
      request.overwritePrompt = true;
      const std::optional<QString> file = widgets::AskFile(request);
      if (!file || file->isEmpty()) return;
      mdlGlobal::ExportChosen(*file);
      const auto document = report::RunReport(*master, context.run);
      if (!Printable(*document)) throw std::runtime_error("the printout gave no pages");
      if (PrintReportToPdf(document, *file)) WarnOfRunErrors(*document);
      return;
    }

    std::unique_ptr<QPrinter> own;
    QPrinter* printer = context.printer;
    if (!printer) {
      own = std::make_unique<QPrinter>();
      printer = own.get();
    }
    const auto document = report::RunReport(*master, context.run);
    if (!Printable(*document)) throw std::runtime_error("the printout gave no pages");
    const bool chosen = context.askPrintSettings ? context.askPrintSettings(*printer, document->PageCount())
                                                 : report::AskPrintSettings(*printer, document->PageCount());
    if (!chosen) return;
    const report::OutputResult printed =
        report::PrintDocument(*document, *printer, {printer->fromPage(), printer->toPage()});
    if (!printed) throw std::runtime_error(printed.message.toStdString());
    WarnOfRunErrors(*document);
  } catch (...) {
    mdlGlobal::ShowMessage(SolutionsFailedText(), mdlGlobal::kError);
  }
}

QString SolutionsFailedText() {
  return mdlGlobal::UIText(kSolutionsFailedText, QStringLiteral("Error when generate Solutions"));
}

QString PdfFailedText() {
  return mdlGlobal::UIText(kPdfFailedText, QStringLiteral("A error in the generation of the PDF"));
}

bool PrintReportToPdf(const std::shared_ptr<const report::Document>& document, const QString& file) {
  QString reason;
  try {
    if (!document) throw std::runtime_error("no report");
    const report::OutputResult written = WriteWithProgress(document, file);
    if (written) return true;
    if (written.stopped) return false;  // the user's Cancel: nothing to say
    reason = written.message;
  } catch (...) {
    // Reported below like any failure of the output.
  }
  mdlGlobal::ShowMessage(PdfFailureText(file, reason), mdlGlobal::kError);
  return false;
}

QString PdfFailureText(const QString& file, const QString& reason) {
  // The file and the reason (a full disk, a folder that is gone) tell the
  // user what to mend; a reason that names the file already is said as it is.
  QString text = PdfFailedText();
  const QString shown = mdlGlobal::ShownFileName(file);
  if (!reason.contains(shown)) text += QStringLiteral(" : \"%1\"").arg(shown);
  return reason.isEmpty() ? text : text + QStringLiteral(" : ") + reason;
}

}  // namespace hv::lifecycle
