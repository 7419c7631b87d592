// A run's pages to a PDF file or a printer, painted by the page painter.
// PDF output needs no printer: the file is written by the layer itself.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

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
  QString message;       // why it failed
  bool stopped = false;  // the caller stopped it: nothing was written
  explicit operator bool() const { return ok; }
};

// Told after each page painted, with the pages painted and the pages to
// paint; answering false stops the output there.
using PageProgress = std::function<bool(int painted, int count)>;

// Writes the pages of `range` to the PDF file `path`: A4, the document's title
// as the PDF title, texts kept as text, fonts embedded. The file appears only
// when it is complete (hv::storage::WriteFileAtomically); a failure leaves no
// partial file and an existing file as it was.
// With `progress`, a stop leaves no file either, and an existing file as it
// was.
OutputResult WritePdf(const Document& document, const QString& path, PageRange range = {},
                      const PageProgress& progress = {});

// The PDF file's bytes, or empty when the pages could not be painted or
// `progress` stopped the painting.
QByteArray PdfBytes(const Document& document, PageRange range = {}, const PageProgress& progress = {});

// The document as another thread may paint it while this one goes on: the
// same pages, their rich text shown by copies of its documents laid out
// here, so that nothing the painting reads belongs to this thread's objects.
// Call it on the thread that made the document.
std::shared_ptr<const Document> ForAnotherThread(const std::shared_ptr<const Document>& document);

// Prints the pages of `range` on `printer`, A4, the job named after the
// document's title. The printer's other settings (copies, its device or
// output file) are the caller's.
OutputResult PrintDocument(const Document& document, QPrinter& printer, PageRange range = {});

// Shows the print dialog for `printer`, offering pages 1 to the page count
// (the printer's from and to pages are the range chosen; both 0 for all).
// False when the user cancelled.
bool AskPrintSettings(QPrinter& printer, int pageCount, QWidget* parent = nullptr);

}  // namespace hv::report
