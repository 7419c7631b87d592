#include "platform/report/report_output.h"

#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/jobs/shares.h"
#include "platform/report/page_model.h"
#include "platform/report/pdf_merge.h"
#include "platform/report/page_painter.h"
#include "platform/report/rich_text.h"
#include "base/file_codes.h"
#include "base/shown_name.h"
#include "base/storage/atomic_file.h"
#include "base/storage/scratch_file.h"
#include "platform/widgets/layer_texts.h"
#include "platform/widgets/modal_run.h"

namespace hv::report {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

// Below this many pages one writer paints the whole; each further writer
// takes on at least kPagesPerWriter pages, so that what each part costs of
// its own (its fonts, joining it) stays small beside its pages.
constexpr int kOneWriterBelow = 40;
constexpr int kPagesPerWriter = 20;
constexpr int kMostWriters = 8;
// What painting a page costs besides its items, counted in items.
constexpr std::size_t kPageCost = 20;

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

// Paints the pages on a device that is set up and has begun nothing yet;
// `pageDone` is told after each page and stops the painting when it answers
// false.
template <class NextPage>
bool PaintPages(QPainter& painter, const Document& document, std::pair<int, int> pages, double dotsPerInch,
                NextPage nextPage, const std::function<bool()>& pageDone = {}, const PaintCopies* copies = nullptr) {
  for (int i = pages.first; i <= pages.second; ++i) {
    if (i > pages.first && !nextPage()) return false;
    PaintPage(painter, document.pages[static_cast<std::size_t>(i)], dotsPerInch / kTwipsPerInch, copies);
    if (pageDone && !pageDone()) {
      painter.end();
      return false;
    }
  }
  return painter.end();
}

QString WriteFailure(const QString& file, Status status) {
  using widgets::LayerText;
  const QString path = QString::fromStdString(ShownName(file.toStdString()));
  if (status == hv::kDiskWriteProtected) return widgets::LayerTextOf(LayerText::ReportReadOnly).arg(path);
  switch (status.code()) {
    case Code::STG_E_PATHNOTFOUND: return widgets::LayerTextOf(LayerText::ReportFolderMissing).arg(path);
    case Code::STG_E_ACCESSDENIED: return widgets::LayerTextOf(LayerText::ReportAccessDenied).arg(path);
    case Code::STG_E_MEDIUMFULL: return widgets::LayerTextOf(LayerText::ReportDiskFull).arg(path);
    default: return widgets::LayerTextOf(LayerText::ReportNotWritten).arg(path);
  }
}

// A PDF as it is written, in large pieces to where `put` puts them: the
// first failure `put` answers is kept, and every write after it fails.
class PdfOutput final : public QIODevice {
 public:
  using Put = std::function<Status(std::span<const std::uint8_t>)>;
  explicit PdfOutput(Put put) : put_(std::move(put)) { open(QIODevice::WriteOnly); }
  bool isSequential() const override { return true; }
  // Puts what is held; whether every piece went where it must.
  Status Flush() {
    if (status_.ok() && !held_.empty()) status_ = put_(held_);
    held_.clear();
    return status_;
  }
  bool Failed() const { return status_.failed(); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    held_.insert(held_.end(), bytes, bytes + size);
    if (held_.size() >= kHeld) Flush().ignore();
    return status_.ok() ? size : -1;
  }

 private:
  static constexpr std::size_t kHeld = std::size_t{1} << 16;
  Put put_;
  std::vector<std::uint8_t> held_;
  Status status_;
};

// An output onto the open file `fd`.
PdfOutput::Put OntoFile(int fd) {
  return [fd](std::span<const std::uint8_t> bytes) { return storage::WriteAll(fd, bytes); };
}

// One writer's PDF of the pages [first, last] onto `out`; false when they
// could not be painted or written, or `pageDone` stopped it.
bool PaintPdf(const Document& document, std::pair<int, int> pages, PdfOutput& out,
              const std::function<bool()>& pageDone, const PaintCopies* copies) {
  QPdfWriter writer(&out);
  writer.setTitle(document.title);
  writer.setPageSize(PaperOf(document));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  // A file that cannot be written stops the painting at the next page.
  const auto done = [&] { return !out.Failed() && pageDone(); };
  return PaintPages(painter, document, pages, writer.resolution(), [&] { return writer.newPage(); }, done, copies) &&
         out.Flush().ok();
}

// Runs of the pages [first, last] for `writers` writers, each of about the
// same work (a page costs its items), in their order.
std::vector<std::pair<int, int>> SharePages(const Document& document, std::pair<int, int> pages, int writers) {
  const auto cost = [&document](int page) {
    return document.pages[static_cast<std::size_t>(page)].items.size() + kPageCost;
  };
  double total = 0;
  for (int i = pages.first; i <= pages.second; ++i) total += static_cast<double>(cost(i));
  std::vector<std::pair<int, int>> shares;
  int start = pages.first;
  double done = 0;
  for (int i = pages.first; i < pages.second && static_cast<int>(shares.size()) < writers - 1; ++i) {
    done += static_cast<double>(cost(i));
    if (done >= total * static_cast<double>(shares.size() + 1) / writers) {
      shares.emplace_back(start, i);
      start = i + 1;
    }
  }
  shares.emplace_back(start, pages.second);
  return shares;
}

// The copies a writer of `share` paints in place of the document's own.
void CopyForShare(const Document& document, HandedDocument::Share& share) {
  for (int i = share.first; i <= share.last; ++i) {
    for (const PageItem& item : document.pages[static_cast<std::size_t>(i)].items) {
      if (const auto* slice = std::get_if<RichTextItem>(&item); slice && slice->style->document) {
        auto& copy = share.copies.richText[slice->style->document.get()];
        if (copy) continue;
        const QTextDocument& original = *slice->style->document;
        std::shared_ptr<QTextDocument> clone(original.clone());
        LayOutDocument(*clone, original.textWidth());
        (void)clone->size();  // laid out now, on this thread
        copy = std::move(clone);
      } else if (const auto* drawing = std::get_if<PictureItem>(&item); drawing && drawing->style->picture) {
        auto& copy = share.copies.pictures[drawing->style->picture.get()];
        if (copy) continue;
        // A copy of a picture shares its buffer; one of its data has its own.
        const QPicture& original = *drawing->style->picture;
        auto own = std::make_shared<QPicture>();
        own->setData(original.data(), original.size());
        copy = std::move(own);
      }
    }
  }
}

// The document's pages of `range` shared out among the writers, each share
// with its copies when the writers are not this thread alone.
HandedDocument ShareOut(std::shared_ptr<const Document> document, PageRange range, bool onThisThread) {
  HandedDocument handed{std::move(document), {}};
  if (!handed.document) return handed;
  const auto pages = Pages(*handed.document, range);
  if (!pages) return handed;
  const auto shares = SharePages(*handed.document, *pages, PdfWriters(pages->second - pages->first + 1));
  for (const auto& [first, last] : shares) {
    HandedDocument::Share& share = handed.shares.emplace_back();
    share.first = first;
    share.last = last;
    if (!onThisThread || shares.size() > 1) CopyForShare(*handed.document, share);
  }
  return handed;
}

// Why a PDF was not made; nothing when it was.
struct Unmade {
  bool stopped = false;
  QString failure;   // the pages could not be painted or joined
  Status unwritten;  // or a file could not be written
  bool Any() const { return stopped || !failure.isEmpty() || unwritten.failed(); }
};

// Writes the PDF onto `out`. When several writers paint it, each paints its
// run of pages into a scratch file of its own in the folder `scratch`, and
// the parts are joined onto `out` from there: neither the parts nor the
// whole are ever held in memory.
Unmade MakePdf(const HandedDocument& handed, const std::filesystem::path& scratch, PdfOutput& out,
               const PageProgress& progress) {
  Unmade unmade;
  const Document& document = *handed.document;
  const auto& shares = handed.shares;
  const int count = shares.back().last - shares.front().first + 1;
  const auto told = [&](int painted) {
    if (progress && !progress(painted, count)) unmade.stopped = true;
    return !unmade.stopped;
  };
  const QString unpainted = widgets::LayerTextOf(widgets::LayerText::ReportNotPainted);

  if (shares.size() == 1) {
    int painted = 0;
    const HandedDocument::Share& share = shares.front();
    const bool made =
        PaintPdf(document, {share.first, share.last}, out, [&] { return told(++painted); }, &share.copies);
    unmade.unwritten = out.Flush();
    if (!made && !unmade.Any()) unmade.failure = unpainted;
    return unmade;
  }

  std::vector<storage::ScratchFile> parts;
  parts.reserve(shares.size());
  for (std::size_t i = 0; i < shares.size(); ++i) {
    auto part = storage::ScratchFile::Create(scratch);
    if (!part) {
      unmade.unwritten = part.status();
      return unmade;
    }
    parts.push_back(std::move(*part));
  }
  // Each writer paints its own pages into its part on a thread of its own;
  // the parts are joined once all are painted. Qt 6 draws text on any thread
  // (each thread keeps its own font cache and font engines, the font
  // database is locked); what the writers share of the document (pages,
  // styles, images) they only read, and each paints its own copies of the
  // rich text and recorded drawings.
  std::vector<Status> written(shares.size());
  const bool painted = jobs::RunShares(
      shares.size(),
      [&](std::size_t i, jobs::ShareContext& context) {
        const HandedDocument::Share& share = shares[i];
        PdfOutput part(OntoFile(parts[i].Descriptor()));
        const bool made = PaintPdf(
            document, {share.first, share.last}, part,
            [&context] {
              context.PieceDone();
              return !context.StopRequested();
            },
            &share.copies);
        written[i] = part.Flush();
        return made;
      },
      [&](std::int64_t pages) { return told(static_cast<int>(pages)); });
  if (unmade.stopped) return unmade;
  for (const Status& status : written)
    if (status.failed()) {
      unmade.unwritten = status;
      return unmade;
    }
  if (!painted) {
    unmade.failure = unpainted;
    return unmade;
  }
  std::vector<int> files;
  files.reserve(parts.size());
  for (const storage::ScratchFile& part : parts) files.push_back(part.Descriptor());
  const MergedPdf merged = MergePdfs(
      files,
      [&out](const unsigned char* data, std::size_t size) {
        return out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
               static_cast<qint64>(size);
      },
      [&] { return told(count); });
#ifdef __GLIBC__
  // The join's parsed objects, many small blocks, are free now: given back
  // to the system rather than kept by the allocator, so that the next export
  // does not start from them.
  malloc_trim(0);
#endif
  unmade.unwritten = out.Flush();
  if (merged.stopped) unmade.stopped = true;
  if (!unmade.Any() && !merged.failure.empty())
    unmade.failure = widgets::LayerTextOf(widgets::LayerText::ReportNotJoined).arg(QString::fromStdString(merged.failure));
  return unmade;
}

// The document as the thread that made it writes it, held by the caller.
HandedDocument OnThisThread(const Document& document, PageRange range) {
  return ShareOut(std::shared_ptr<const Document>(std::shared_ptr<const Document>(), &document), range, true);
}

OutputResult WriteFile(const HandedDocument& handed, const QString& path, const PageProgress& progress) {
  const std::filesystem::path target(path.toStdU16String());
  if (const Status writable = storage::CheckWritable(target); writable.failed())
    return {false, WriteFailure(path, writable)};
  if (!handed.document || handed.shares.empty()) return {false, widgets::LayerTextOf(widgets::LayerText::ReportNoPages)};
  // The parts beside the file they make: on its disk, whose room it needs.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  Unmade unmade;
  const Status written = storage::WriteFileAtomically(target, [&](int fd) {
    PdfOutput out(OntoFile(fd));
    unmade = MakePdf(handed, folder, out, progress);
    if (unmade.unwritten.failed()) return unmade.unwritten;
    return unmade.Any() ? Status(Code::E_ABORT) : Status();
  });
  if (unmade.stopped) return {false, QString(), true};
  if (!unmade.failure.isEmpty()) return {false, unmade.failure};
  if (written.failed()) return {false, WriteFailure(path, written)};
  return {};
}

}  // namespace

int PdfWriters(int pages) {
  if (pages < kOneWriterBelow) return 1;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::max(1, std::min({cores, kMostWriters, pages / kPagesPerWriter}));
}

QByteArray PdfBytes(const Document& document, PageRange range, const PageProgress& progress) {
  const HandedDocument handed = OnThisThread(document, range);
  if (handed.shares.empty()) return {};
  QByteArray bytes;
  PdfOutput out([&bytes](std::span<const std::uint8_t> piece) {
    bytes.append(reinterpret_cast<const char*>(piece.data()), static_cast<qsizetype>(piece.size()));
    return Status();
  });
  std::error_code unknown;
  std::filesystem::path scratch = std::filesystem::temp_directory_path(unknown);
  if (unknown) scratch = "/tmp";
  if (MakePdf(handed, scratch, out, progress).Any()) return {};
  return bytes;
}

OutputResult WritePdf(const Document& document, const QString& path, PageRange range, const PageProgress& progress) {
  return WriteFile(OnThisThread(document, range), path, progress);
}

OutputResult WritePdf(const HandedDocument& handed, const QString& path, const PageProgress& progress) {
  return WriteFile(handed, path, progress);
}

HandedDocument ForAnotherThread(std::shared_ptr<const Document> document, PageRange range) {
  return ShareOut(std::move(document), range, false);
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
