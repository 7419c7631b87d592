// A run's pages to a PDF file or a printer, painted by the page painter.
// PDF output needs no printer: the file is written by the layer itself.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "platform/report/page_painter.h"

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

// Told as the pages are painted, with the pages painted and the pages to
// paint, on the thread that writes: after each page when one writer paints
// them all; when several paint at once, each time their count has grown and
// every few hundredths of a second; and now and then with every page painted
// while the writers' parts are joined. Answering false stops the output there.
using PageProgress = std::function<bool(int painted, int count)>;

// How many writers paint a PDF of `pages` pages at once, each its own run of
// pages, the runs then joined into the one file: one for a short report,
// otherwise one for each core of the machine, at most 8 and each with 20
// pages or more.
int PdfWriters(int pages);

// Writes the pages of `range` to the PDF file `path`: A4, the document's title
// as the PDF title, texts kept as text, fonts embedded. The file appears only
// when it is complete (hv::storage::WriteFileAtomically); a failure leaves no
// partial file and an existing file as it was.
// With `progress`, a stop leaves no file either, and an existing file as it
// was. The writers of a long report paint their parts into scratch files in
// the folder of `path`, which the joined file is written from; neither is
// held in memory, and nothing of the parts stays there however the writing
// ends. On the thread that made the document: it waits here while the
// writers of a long report paint (ForAnotherThread).
OutputResult WritePdf(const Document& document, const QString& path, PageRange range = {},
                      const PageProgress& progress = {});

// The PDF file's bytes, or empty when the pages could not be painted or
// `progress` stopped the painting; the parts of a long report are painted
// into scratch files in the temporary folder. On the thread that made the
// document.
QByteArray PdfBytes(const Document& document, PageRange range = {}, const PageProgress& progress = {});

// A document as another thread may write it while this one goes on: the
// pages shared, held for as long as the writing needs them, shared out among
// the writers (PdfWriters), and for each writer copies of the rich-text
// documents (laid out here) and recorded drawings of its pages, which it
// shows in their place, so that nothing a writer reads is an object of this
// thread or of another writer.
struct HandedDocument {
  struct Share {
    int first = 0;  // the writer's pages, from 0
    int last = -1;
    PaintCopies copies;
  };
  std::shared_ptr<const Document> document;
  std::vector<Share> shares;  // in the order of their pages; none when `range` holds no page
};
// The pages of `range`. Call it on the thread that made the document.
HandedDocument ForAnotherThread(std::shared_ptr<const Document> document, PageRange range = {});

// WritePdf of a handed document's pages, on any thread.
OutputResult WritePdf(const HandedDocument& handed, const QString& path, const PageProgress& progress = {});

// Prints the pages of `range` on `printer`, A4, the job named after the
// document's title. The printer's other settings (copies, its device or
// output file) are the caller's.
OutputResult PrintDocument(const Document& document, QPrinter& printer, PageRange range = {});

// Shows the print dialog for `printer`, offering pages 1 to the page count
// (the printer's from and to pages are the range chosen; both 0 for all).
// False when the user cancelled.
bool AskPrintSettings(QPrinter& printer, int pageCount, QWidget* parent = nullptr);

}  // namespace hv::report
