// A run's pages to a PDF file or a printer, painted by the page painter.
// PDF output needs no printer: the file is written by the layer itself.
#pragma once

#include <QByteArray>
#include <QString>

class QPrinter;
class QWidget;

namespace hv::report {

struct Document;

// Pages counted from 1; `last` 0 is the document's last page.
struct PageRange {
  int first = 1;
  int last = 0;
};

struct [[nodiscard]] OutputResult {
  bool ok = true;
  QString message;  // why it failed
  explicit operator bool() const { return ok; }
};

// Writes the pages of `range` to the PDF file `path`: A4, the document's title
// as the PDF title, texts kept as text, fonts embedded. The file appears only
// when it is complete (hv::storage::WriteFileAtomically); a failure leaves no
// partial file and an existing file as it was.
OutputResult WritePdf(const Document& document, const QString& path, PageRange range = {});

// The PDF file's bytes, or empty when the pages could not be painted.
QByteArray PdfBytes(const Document& document, PageRange range = {});

// Prints the pages of `range` on `printer`, A4, the job named after the
// document's title. The printer's other settings (copies, its device or
// output file) are the caller's.
OutputResult PrintDocument(const Document& document, QPrinter& printer, PageRange range = {});

// Shows the print dialog for `printer`, offering pages 1 to the page count
// (the printer's from and to pages are the range chosen; both 0 for all).
// False when the user cancelled.
bool AskPrintSettings(QPrinter& printer, int pageCount, QWidget* parent = nullptr);

}  // namespace hv::report
