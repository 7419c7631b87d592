#include "platform/widgets/workbook_export.h"

#include <stdlib.h>
#include <xlsxwriter.h>
#include <zlib.h>

#include <QFile>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/c_numbers.h"
#include "base/file_codes.h"
#include "base/storage/atomic_file.h"
#include "platform/widgets/job_window.h"
#include "platform/widgets/layer_texts.h"

namespace hv::widgets {
namespace {

namespace fs = std::filesystem;

constexpr int kSheetNameLength = 31;

// The first `units` UTF-16 units of `text`, without splitting a surrogate pair
// (so the name stays within the limit however its characters are counted).
QString Cut(const QString& text, int units) {
  if (text.size() <= units) return text;
  if (units > 0 && text.at(units - 1).isHighSurrogate()) --units;
  return text.left(units);
}

QString TrimApostrophes(QString name) {
  while (name.startsWith(QLatin1Char('\''))) name.remove(0, 1);
  while (name.endsWith(QLatin1Char('\''))) name.chop(1);
  return name;
}

bool IsUsed(const QString& name, const QStringList& used) {
  return used.contains(name, Qt::CaseInsensitive);
}

WorkbookOutcome Failure(QString reason) { return {false, std::move(reason)}; }
// The library's text of its error and, where the system told it why (the
// library leaves errno set after a failed file call), the system's cause: a
// full temporary disk says so instead of the library's words alone.
WorkbookOutcome LibraryFailure(lxw_error error, int systemError = 0) {
  QString reason = QString::fromUtf8(lxw_strerror(error));
  if (systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG)
    return Failure(LayerTextOf(LayerText::DiskFullBecause).arg(reason));
  if (systemError != 0) reason += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(systemError)));
  return Failure(reason);
}

// A folder only this process writes into, removed with everything in it when
// the guard goes, whatever happened meanwhile.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "velluce-xlsx-XXXXXX").string();
    if (ec) pattern = "/tmp/velluce-xlsx-XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;  // mode 0700
  }
  ~PrivateFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The workbook's formats: one per number of decimals.
class NumberFormats {
 public:
  explicit NumberFormats(lxw_workbook* book) : book_(book) {}
  lxw_format* For(int decimals) {
    if (decimals < 0) return nullptr;
    auto [it, added] = formats_.try_emplace(decimals, nullptr);
    if (added) {
      it->second = workbook_add_format(book_);
      const std::string pattern = decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0";
      format_set_num_format(it->second, pattern.c_str());
    }
    return it->second;
  }

 private:
  lxw_workbook* book_;
  std::map<int, lxw_format*> formats_;
};

// Any error of the library, or LXW_NO_ERROR with `stopped` set when
// `progress` asked to stop.
lxw_error WriteCells(lxw_workbook* book, lxw_worksheet* sheet, const SheetRows& rows, const RowProgress& progress,
                     bool& stopped) {
  NumberFormats formats(book);
  hv::display::NumberSeparators plain;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (r >= LXW_ROW_MAX || c >= LXW_COL_MAX) return LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
      const SheetCell& cell = rows[r][c];
      const auto row = static_cast<lxw_row_t>(r);
      const auto col = static_cast<lxw_col_t>(c);
      lxw_error error = LXW_NO_ERROR;
      if (const double* number = std::get_if<double>(&cell.value)) {
        if (std::isfinite(*number)) {
          error = worksheet_write_number(sheet, row, col, *number, formats.For(cell.decimals));
        } else {
          // The format has no such numbers: the cell keeps what it shows.
          const std::string text = hv::display::FormatNumber(*number, "", plain);
          error = worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
        }
      } else if (const QString* text = std::get_if<QString>(&cell.value); text && !text->isEmpty()) {
        error = worksheet_write_string(sheet, row, col, text->toUtf8().constData(), nullptr);
      }
      if (error != LXW_NO_ERROR) return error;
    }
    if (progress && !progress(static_cast<std::int64_t>(r + 1), static_cast<std::int64_t>(rows.size()))) {
      stopped = true;
      return LXW_NO_ERROR;
    }
  }
  return LXW_NO_ERROR;
}

// Whether an XML part ends with the end tag of its root element (or is one
// element that closes itself).
bool XmlIsWhole(std::string_view xml) {
  std::size_t open = xml.find('<');
  while (open != std::string_view::npos && open + 1 < xml.size() && (xml[open + 1] == '?' || xml[open + 1] == '!'))
    open = xml.find('<', open + 1);
  if (open == std::string_view::npos) return false;
  const std::size_t nameEnd = xml.find_first_of(" \t\r\n/>", open + 1);
  const std::size_t last = xml.find_last_not_of(" \t\r\n");
  if (nameEnd == std::string_view::npos || last == std::string_view::npos) return false;
  const std::string close = "</" + std::string(xml.substr(open + 1, nameEnd - open - 1)) + ">";
  if (xml.substr(0, last + 1).ends_with(close)) return true;
  const std::size_t rootEnd = xml.find('>', open);
  return rootEnd == last && xml[rootEnd - 1] == '/';
}

// Whether the package libxlsxwriter wrote is whole: every entry inflates to
// its recorded size and checksum, and every XML part is complete.
// libxlsxwriter does not check its writes to its own temporary files, so a
// disk that fills meanwhile gives a package cut short that it reports as
// written; this is where such a package is caught.
bool PackageIsWhole(const std::vector<std::uint8_t>& zip) {
  auto u16 = [&](std::size_t at) { return at + 2 <= zip.size() ? zip[at] | zip[at + 1] << 8 : -1; };
  auto u32 = [&](std::size_t at) -> std::int64_t {
    if (at + 4 > zip.size()) return -1;
    return zip[at] | zip[at + 1] << 8 | zip[at + 2] << 16 | static_cast<std::int64_t>(zip[at + 3]) << 24;
  };
  if (zip.size() < 22) return false;
  std::size_t end = zip.size() - 22;  // the end record, written without a comment
  if (u32(end) != 0x06054b50) return false;
  const int entries = u16(end + 10);
  std::size_t p = static_cast<std::size_t>(u32(end + 16));
  if (entries <= 0 || p >= end) return false;
  for (int i = 0; i < entries; ++i) {
    if (u32(p) != 0x02014b50) return false;
    const int method = u16(p + 10);
    const std::int64_t crc = u32(p + 16);
    const std::int64_t packed = u32(p + 20);
    const std::int64_t size = u32(p + 24);
    const int nameLength = u16(p + 28);
    const std::size_t local = static_cast<std::size_t>(u32(p + 42));
    if (nameLength < 0 || p + 46 + static_cast<std::size_t>(nameLength) > end) return false;
    const std::string name(zip.begin() + static_cast<std::ptrdiff_t>(p + 46),
                           zip.begin() + static_cast<std::ptrdiff_t>(p + 46 + static_cast<std::size_t>(nameLength)));
    p += 46 + static_cast<std::size_t>(nameLength) + static_cast<std::size_t>(u16(p + 30) + u16(p + 32));
    if (u32(local) != 0x04034b50 || packed < 0 || size < 0 || size > (1 << 30)) return false;
    const std::size_t data = local + 30 + static_cast<std::size_t>(u16(local + 26) + u16(local + 28));
    if (data + static_cast<std::size_t>(packed) > zip.size()) return false;
    std::string content(static_cast<std::size_t>(size), '\0');
    if (method == 0 && packed == size) {
      std::copy_n(zip.begin() + static_cast<std::ptrdiff_t>(data), size, content.begin());
    } else if (method == 8) {
      z_stream z{};
      if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
      z.next_in = const_cast<Bytef*>(zip.data() + data);
      z.avail_in = static_cast<uInt>(packed);
      z.next_out = reinterpret_cast<Bytef*>(content.data());
      z.avail_out = static_cast<uInt>(size);
      const int result = inflate(&z, Z_FINISH);
      const bool whole = result == Z_STREAM_END && z.total_out == static_cast<uLong>(size);
      inflateEnd(&z);
      if (!whole) return false;
    } else {
      return false;
    }
    const uLong sum = crc32(0L, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size()));
    if (static_cast<std::int64_t>(sum) != crc) return false;
    if ((name.ends_with(".xml") || name.ends_with(".rels")) && !XmlIsWhole(content)) return false;
  }
  return true;
}

}  // namespace

QString CleanSheetName(const QString& name, const QStringList& used) {
  QString clean = name;
  for (QChar& ch : clean)
    if (QStringLiteral("[]:*?/\\").contains(ch)) ch = QLatin1Char('_');
  clean = TrimApostrophes(Cut(TrimApostrophes(clean), kSheetNameLength));
  if (clean.isEmpty()) clean = QStringLiteral("Sheet1");
  if (!IsUsed(clean, used)) return clean;
  for (int n = 2;; ++n) {
    const QString suffix = QStringLiteral(" (%1)").arg(n);
    const QString candidate = Cut(clean, kSheetNameLength - static_cast<int>(suffix.size())) + suffix;
    if (!IsUsed(candidate, used)) return candidate;
  }
}

namespace {

WorkbookOutcome Stopped() {
  WorkbookOutcome outcome;
  outcome.ok = false;
  outcome.stopped = true;
  return outcome;
}

WorkbookOutcome Write(const QString& path, const QString& sheetName, const SheetRows& rows,
                      const RowProgress& progress) {
  const fs::path target(QFile::encodeName(path).toStdString());
  // A target that cannot be written is refused before the work is done.
  if (const hv::Status refused = hv::storage::CheckWritable(target); refused.failed())
    return Failure(StorageReason(refused));

  PrivateFolder folder;
  if (folder.Path().empty())
    return Failure(LayerTextOf(LayerText::NoScratchFolder).arg(QString::fromLocal8Bit(std::strerror(errno))));
  const fs::path written = folder.Path() / "workbook.xlsx";
  // libxlsxwriter writes each number, and the columns' widths, with
  // snprintf: a point on this thread, which may be a job's, whatever the
  // desktop's locale ("6,125" makes the file unreadable).
  const CNumbersOnThisThread numbers;
  std::string scratch = folder.Path().string();
  lxw_workbook_options options{};
  options.tmpdir = scratch.data();
  errno = 0;
  lxw_workbook* book = workbook_new_opt(written.c_str(), &options);
  if (!book) return LibraryFailure(LXW_ERROR_MEMORY_MALLOC_FAILED, errno);

  const QByteArray name = CleanSheetName(sheetName).toUtf8();
  lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());
  bool stopped = false;
  lxw_error error = sheet ? WriteCells(book, sheet, rows, progress, stopped) : LXW_ERROR_PARAMETER_VALIDATION;
  if (stopped) {
    // Freed without packing what was written so far: the stop is prompt.
    lxw_workbook_free(book);
    return Stopped();
  }
  // Closing writes the file and frees the workbook in every case.
  errno = 0;
  const lxw_error closed = workbook_close(book);
  const int systemError = closed != LXW_NO_ERROR ? errno : 0;
  if (error == LXW_NO_ERROR) error = closed;
  if (error != LXW_NO_ERROR) return LibraryFailure(error, systemError);

  std::ifstream in(written, std::ios::binary);
  std::vector<std::uint8_t> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in || in.bad()) return Failure(LayerTextOf(LayerText::NotReadBack));
  if (!PackageIsWhole(bytes)) return Failure(LayerTextOf(LayerText::WrittenIncompletely));
  // A stop asked for while the library packed the workbook still leaves nothing.
  if (progress && !progress(static_cast<std::int64_t>(rows.size()), static_cast<std::int64_t>(rows.size())))
    return Stopped();
  if (const hv::Status status = hv::storage::WriteFileAtomically(target, bytes); status.failed())
    return Failure(StorageReason(status));
  return {};
}

}  // namespace

WorkbookOutcome WriteWorkbook(const QString& path, const QString& sheetName, const SheetRows& rows,
                              const RowProgress& progress) {
  WorkbookOutcome outcome = Write(path, sheetName, rows, progress);
  // The reason names the file it is about.
  if (!outcome.ok && !outcome.stopped) outcome.reason = QStringLiteral("\"%1\" : %2").arg(path, outcome.reason);
  return outcome;
}

WorkbookOutcome WriteWorkbookWithWindow(const QString& path, const QString& sheetName, SheetRows rows,
                                        const QString& title, const QString& cancel) {
  // The job owns its rows: the grid they came from may change meanwhile.
  WorkbookOutcome written;
  const JobWindowTexts texts{QStringLiteral("frmExportProgress"), title, LayerTextOf(LayerText::RowCount), cancel};
  const auto total = static_cast<std::int64_t>(rows.size());
  const JobOutcome ran = RunJobWithWindow(texts, total, [&](jobs::JobContext& context) {
    written = WriteWorkbook(path, sheetName, rows, [&context](std::int64_t done, std::int64_t all) {
      context.Report(done, all);
      return !context.StopRequested();
    });
    return !written.stopped;
  });
  if (ran.state == jobs::JobState::Failed)
    return {false, QStringLiteral("\"%1\" : %2").arg(path, QString::fromStdString(ran.failure))};
  return written;
}

QString StorageReason(const hv::Status& status) {
  if (status == hv::kDiskWriteProtected) return LayerTextOf(LayerText::ReadOnly);
  switch (status.code()) {
    case hv::Code::STG_E_PATHNOTFOUND: return LayerTextOf(LayerText::FolderMissing);
    case hv::Code::STG_E_ACCESSDENIED: return LayerTextOf(LayerText::AccessDenied);
    case hv::Code::STG_E_MEDIUMFULL: return LayerTextOf(LayerText::DiskFull);
    case hv::Code::STG_E_WRITEFAULT: return LayerTextOf(LayerText::WriteRefused);
    case hv::Code::E_OUTOFMEMORY: return LayerTextOf(LayerText::NoMemoryOrResources);
    default: return QStringLiteral("0x") + QString::number(status.value(), 16).toUpper().rightJustified(8, QLatin1Char('0'));
  }
}

}  // namespace hv::widgets
