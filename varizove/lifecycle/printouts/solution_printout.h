// Solution printouts: one report of a solution search (road data, variation
// ranges, constraint, luminaires, then the solutions on a new page), printed
// through the print dialog or written to a PDF file; and the PDF output of any
// finished report. Both report their failures in the status bar themselves.
#pragma once

#include <QString>

#include <functional>

#include "platform/report/layout.h"
#include "platform/report/report.h"
#include "varizove/lifecycle/printouts/printout_sections.h"

class QPrinter;

namespace hv::report {
struct Document;
}

namespace hv::lifecycle {

// The status messages of the printouts, in the interface's language ("Error
// when generate Solutions", "A error in the generation of the PDF").
QString SolutionsFailedText();
QString PdfFailedText();

// The outputs of PrintSolutions.
enum PrintoutOutput : int { kToPrinter = 0, kToPdf = 1 };

// What a printout uses of the program and the desktop; tests put their own in.
struct PrintoutContext {
  const SectionFactory* sections = nullptr;  // the program's (reports::Sections()) when none
  // What the sections read besides the batch (the project, the settings).
  reports::SectionContext values;
  // The printout's printer settings (the print dialog's); one of the call's
  // own when none.
  QPrinter* printer = nullptr;
  // Whether the system lists a printer; the widget layer's query when empty.
  std::function<bool()> printerInstalled;
  // The print dialog for the printer and the page count, false on Cancel; the
  // report layer's when empty.
  std::function<bool(QPrinter& printer, int pageCount)> askPrintSettings;
  report::RunOptions run;
  // The projects folder, where the PDF's file dialog starts unless an export chose another folder before.
  QString folder;
};

// The master report "rptProject" of the batch's printout, titled "Solutions":
// A4, and in its detail section the sub-reports of PlanSolutionPrintout, each
// at left 0 and as wide as the print width, stacked from the section's height
// down (each at the previous top plus its height), a page break before
// "Solutions". The sections are given `values` with the batch. Throws when a
// section cannot be made.
report::ReportPtr<> BuildSolutionPrintout(const StandardBatch& batch, const SectionFactory& sections,
                                          reports::SectionContext values = {});

// Output kToPdf asks for a file (title text 1744, "PDF file|*.pdf"), runs the
// printout and writes it through PrintReportToPdf; Cancel ends silently. Any
// other output prints it through the print dialog, after checking that a
// printer is installed (else the message box "No printer installed" and
// nothing else). A failure to build or print shows "Error when generate
// Solutions" as an error; a run that lost events inside its sections still
// prints or writes its pages, then warns once with the same text.
void PrintSolutions(int output, const StandardBatch& batch, const PrintoutContext& context = {});

// Writes pages 1 to the last of a finished report to `file` as PDF, without a
// file dialog and without touching any printer; the file appears only
// complete. The writing runs off the window's thread, holding the document,
// under an application-modal window that counts its pages; its Cancel stops
// it after the page it paints, leaves no file and says nothing. A failure
// shows "A error in the generation of the PDF" as an error and leaves no
// file. True when written.
bool PrintReportToPdf(const std::shared_ptr<const report::Document>& document, const QString& file);
// That failure's message: "A error in the generation of the PDF", the file
// (unless `reason` names it) and the reason the writing gave, if any.
QString PdfFailureText(const QString& file, const QString& reason);

}  // namespace hv::lifecycle
