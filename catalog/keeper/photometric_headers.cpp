#include "catalog/keeper/photometric_headers.h"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <utility>
#include <string>
#include <system_error>

#include "base/ordinary_file.h"
#include "catalog/db/catalog_files.h"
#include "catalog/keeper/staged_copies.h"
#include "engine/core/setting.h"
#include "base/text.h"
#include "engine/photometry/matrix.h"

namespace hv::keeper {

namespace {

// Header files are CP1252 text; a lone LF ends a line as CR LF does. The file
// is closed when the reader goes out of scope, on every path.
class HeaderFile {
 public:
  // A catalogue names the file: only an ordinary file of a photometric
  // file's size is read.
  HeaderFile(const QString& folder, const QString& file) {
    std::string bytes;
    refusal_ = hv::ReadOrdinaryFile(std::filesystem::path((folder + file).toStdString()), hv::kMaxPhotometryBytes,
                                    bytes);
    in_.str(std::move(bytes));
  }
  bool IsOpen() const { return refusal_ == hv::FileRefusal::None; }
  hv::FileRefusal Refusal() const { return refusal_; }
  std::optional<QString> Next() {
    std::string line;
    if (!std::getline(in_, line)) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return QString::fromStdU16String(hv::Cp1252ToUtf16(line));
  }

 private:
  std::istringstream in_;
  hv::FileRefusal refusal_ = hv::FileRefusal::Unreadable;
};

// The failure of a file that was not read: the sentence without a library,
// and why, for the caller to say in the user's words.
void CannotOpen(HeaderRead& read, const HeaderFile& in, const QString& folder, const QString& file) {
  read.refusal = in.Refusal();
  read.error = CopyTexts().Refused(folder + file, in.Refusal(), hv::kMaxPhotometryBytes);
}

// Appends lines up to `count`, or to the end of the file.
HeaderRead FirstLines(const QString& folder, const QString& file, int count) {
  HeaderRead read;
  HeaderFile in(folder, file);
  if (!in.IsOpen()) {
    CannotOpen(read, in, folder, file);
    return read;
  }
  for (int i = 0; i < count; ++i) {
    auto line = in.Next();
    if (!line) break;
    read.lines << *line;
  }
  return read;
}

// Appends lines up to and including the first that contains `mark`.
HeaderRead LinesThrough(const QString& folder, const QString& file, const QString& mark) {
  HeaderRead read;
  HeaderFile in(folder, file);
  if (!in.IsOpen()) {
    CannotOpen(read, in, folder, file);
    return read;
  }
  while (auto line = in.Next()) {
    read.lines << *line;
    if (line->contains(mark)) break;
  }
  return read;
}

hv::Text EngineText(const QString& text) { return text.toStdU16String(); }

QString Description(hv::Status status) {
  const auto text = status.text();
  return text.empty() ? QStringLiteral("Error 0x%1").arg(status.value(), 8, 16, QLatin1Char('0'))
                      : QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

HeaderRead ReadIES(const QString& folder, const QString& file) {
  HeaderRead read;
  HeaderFile in(folder, file);
  if (!in.IsOpen()) {
    CannotOpen(read, in, folder, file);
    return read;
  }
  // The tilt line is the first that begins with "TILT=", as the engine reads
  // it: a keyword line that mentions the word elsewhere is no tilt line.
  while (auto line = in.Next()) {
    read.lines << *line;
    if (!line->startsWith(QLatin1String("TILT="))) continue;
    if (QStringView(*line).mid(5).startsWith(QLatin1String("NONE"))) {
      // A file ending within these lines shows what it has.
      for (int i = 0; i < 3; ++i) {
        auto more = in.Next();
        if (!more) break;
        read.lines << *more;
      }
    } else {
      read.tiltRefused = true;
      read.message = QString::fromLatin1(kTiltRefused);
    }
    break;
  }
  return read;
}

HeaderRead ReadCEN(const QString& folder, const QString& file) {
  return LinesThrough(folder, file, QStringLiteral("NCON="));
}
HeaderRead ReadCIE(const QString& folder, const QString& file) { return ReadCEN(folder, file); }
HeaderRead ReadPHL(const QString& folder, const QString& file) { return ReadCEN(folder, file); }
HeaderRead ReadLDT(const QString& folder, const QString& file) { return FirstLines(folder, file, 32); }
HeaderRead ReadINR(const QString& folder, const QString& file) { return FirstLines(folder, file, 4); }

HeaderRead ReadCIB(const QString& folder, const QString& file) {
  // The process-wide settings are used, never created: creating a Setting
  // would put the engine's precisions and extensions back to their defaults.
  hv::EngineSetting().MatrixPath(hvCIBFormat, EngineText(folder)).ignore();
  auto matrix = hv::Matrix::Create();
  hv::Status status = matrix->AutoRead(true);
  if (status.ok()) status = matrix->Format(hvCIBFormat);
  if (status.ok()) status = matrix->Filename(EngineText(folder + file));
  if (status.failed()) {
    HeaderRead read;
    read.error = Description(status);
    // A file of sound form refused for what it says (a negative intensity).
    if (!matrix->ReadRefusal().empty())
      *read.error += QLatin1Char('\n') + QString::fromStdString(matrix->ReadRefusal());
    return read;
  }
  // Whole degrees, halves to even (the default rounding mode).
  const double inclination = std::nearbyint(static_cast<double>(matrix->InclinationInLaboratory()));
  matrix.reset();
  HeaderRead read = FirstLines(folder, file, 8);
  read.inclination = inclination;
  return read;
}

std::optional<HeaderRead> ReadHeader(const QString& id, const QString& folder, const QString& file) {
  const QString format = id.toUpper();
  if (format == QLatin1String("INR")) return ReadINR(folder, file);
  if (format == QLatin1String("IES")) return ReadIES(folder, file);
  if (format == QLatin1String("CEN")) return ReadCEN(folder, file);
  if (format == QLatin1String("CIE")) return ReadCIE(folder, file);
  if (format == QLatin1String("CIB")) return ReadCIB(folder, file);
  if (format == QLatin1String("EULUM")) return ReadLDT(folder, file);
  if (format == QLatin1String("PHILLUM")) return ReadPHL(folder, file);
  return std::nullopt;
}

int RetrieveFmtFromFile(const QString& folder, const QString& name, const FormatQuestion& ask) {
  const std::filesystem::path dir(folder.toStdString());
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) {
    for (const KeeperFormat& f : kKeeperFormats) {
      const QString stem = f.number == 1 ? name.left(6) : name;
      const std::string candidate =
          hv::catalog::MatrixFileName(f.number, stem.toStdString(), f.extension);
      if (!hv::catalog::FindFileNoCase(dir, candidate).empty()) return f.number;
    }
  }
  return ask(name);
}

}  // namespace hv::keeper
