#include "platform/report/report_output.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "platform/report/page_model.h"
#include "platform/report/page_painter.h"
#include "platform/report/rich_text.h"
#include "base/storage/atomic_file.h"
#include "platform/widgets/modal_run.h"

namespace hv::report {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

// The 0-based pages [first, last] of `range`, none when it holds no page.
std::optional<std::pair<int, int>> Pages(const Document& document, PageRange range) {
  const int count = document.PageCount();
  const int first = std::max(range.first, 1);
  const int last = range.last <= 0 ? count : std::min(range.last, count);
  if (first > last) return std::nullopt;
  return std::pair(first - 1, last - 1);
}

QPageSize PaperOf(const Document& document) {
  const QSizeF points = document.pageSize / kTwipsPerPoint;
  return QPageSize(points, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
}

// Paints the pages on a device that is set up and has begun nothing yet.
template <class NextPage>
bool PaintPages(QPainter& painter, const Document& document, std::pair<int, int> pages, double dotsPerInch,
                NextPage nextPage, const PageProgress& progress = {}, const RichTextCopies* richText = nullptr) {
  const int count = pages.second - pages.first + 1;
  for (int i = pages.first; i <= pages.second; ++i) {
    if (i > pages.first && !nextPage()) return false;
    PaintPage(painter, document.pages[static_cast<std::size_t>(i)], dotsPerInch / kTwipsPerInch, richText);
    if (progress && !progress(i - pages.first + 1, count)) {
      painter.end();
      return false;
    }
  }
  return painter.end();
}

QString WriteFailure(const QString& path, Status status) {
  switch (status.code()) {
    case Code::STG_E_PATHNOTFOUND: return QStringLiteral("The folder of \"%1\" does not exist.").arg(path);
    case Code::STG_E_ACCESSDENIED: return QStringLiteral("\"%1\" cannot be written: access denied.").arg(path);
    case Code::STG_E_MEDIUMFULL: return QStringLiteral("\"%1\" cannot be written: the disk is full.").arg(path);
    default: return QStringLiteral("\"%1\" could not be written.").arg(path);
  }
}

QByteArray Pdf(const Document& document, PageRange range, const PageProgress& progress,
               const RichTextCopies* richText) {
  const auto pages = Pages(document, range);
  if (!pages) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(document.title);
    writer.setPageSize(PaperOf(document));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) return {};
    if (!PaintPages(painter, document, *pages, writer.resolution(), [&] { return writer.newPage(); }, progress,
                    richText))
      return {};
  }
  return bytes;
}

OutputResult WriteFile(const Document& document, const QString& path, PageRange range, const PageProgress& progress,
                       const RichTextCopies* richText) {
  const std::filesystem::path target(path.toStdU16String());
  if (const Status writable = storage::CheckWritable(target); writable.failed())
    return {false, WriteFailure(path, writable)};
  if (!Pages(document, range)) return {false, QStringLiteral("The report has no pages to write.")};
  bool stopped = false;
  const QByteArray bytes = Pdf(
      document, range,
      [&](int painted, int count) {
        stopped = progress && !progress(painted, count);
        return !stopped;
      },
      richText);
  if (stopped) return {false, QString(), true};
  if (bytes.isEmpty()) return {false, QStringLiteral("The pages of the report could not be painted.")};
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size()));
  if (const Status written = storage::WriteFileAtomically(target, data); written.failed())
    return {false, WriteFailure(path, written)};
  return {};
}

}  // namespace

QByteArray PdfBytes(const Document& document, PageRange range, const PageProgress& progress) {
  return Pdf(document, range, progress, nullptr);
}

OutputResult WritePdf(const Document& document, const QString& path, PageRange range, const PageProgress& progress) {
  return WriteFile(document, path, range, progress, nullptr);
}

OutputResult WritePdf(const HandedDocument& handed, const QString& path, PageRange range,
                      const PageProgress& progress) {
  if (!handed.document) return {false, QStringLiteral("The report has no pages to write.")};
  return WriteFile(*handed.document, path, range, progress, &handed.richText);
}

HandedDocument ForAnotherThread(std::shared_ptr<const Document> document) {
  HandedDocument handed{std::move(document), {}};
  if (!handed.document) return handed;
  for (const Page& page : handed.document->pages) {
    for (const PageItem& item : page.items) {
      const auto* slice = std::get_if<RichTextItem>(&item);
      if (!slice || !slice->style->document) continue;
      auto& copy = handed.richText[slice->style->document.get()];
      if (copy) continue;
      const QTextDocument& original = *slice->style->document;
      std::shared_ptr<QTextDocument> clone(original.clone());
      LayOutDocument(*clone, original.textWidth());
      (void)clone->size();  // laid out now, on this thread
      copy = std::move(clone);
    }
  }
  return handed;
}

OutputResult PrintDocument(const Document& document, QPrinter& printer, PageRange range) {
  const auto pages = Pages(document, range);
  if (!pages) return {false, QStringLiteral("The report has no pages to print.")};
  printer.setDocName(document.title);
  printer.setPageSize(PaperOf(document));
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return {false, QStringLiteral("The printer could not be started.")};
  if (!PaintPages(painter, document, *pages, printer.resolution(), [&] { return printer.newPage(); }))
    return {false, QStringLiteral("The report could not be printed.")};
  return {};
}

bool AskPrintSettings(QPrinter& printer, int pageCount, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  dialog.setMinMax(1, std::max(pageCount, 1));
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageCount > 0);
  return hv::widgets::ShowModal(dialog) == QDialog::Accepted;
}

}  // namespace hv::report
