#include "varizove/services/file_refusal_text.h"

#include <QDir>

#include <string>
#include <string_view>

#include "engine/hvcompute.h"
#include "varizove/services/app_state.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/shown_name.h"

namespace mdlGlobal {
namespace {

constexpr std::int32_t kMissing = 9680;
constexpr std::int32_t kFolder = 9681;
constexpr std::int32_t kPipe = 9682;
constexpr std::int32_t kDevice = 9683;
constexpr std::int32_t kSocket = 9684;
constexpr std::int32_t kTooLarge = 9685;
constexpr std::int32_t kUnreadable = 9686;
// "no permission to read the file", as for a project.
constexpr std::int32_t kDenied = 9560;
// "the file is damaged", as for a project.
constexpr std::int32_t kDamaged = 9559;
// "The road surface table %1 cannot be read from "%2": %3"
constexpr std::int32_t kRoadTableUnread = 9689;
// The classes that raise the road tables' and the intensity tables' statuses.
constexpr std::string_view kRoadTableSource = "RoadMatrix.RoadMatrix.1";
constexpr std::string_view kMatrixSource = "Matrix.Matrix.1";
// The words and messages of the project's check, for a luminaire's file.
constexpr std::int32_t kConfigurationWord = 2857;
constexpr std::int32_t kGroupWord = 2858;
constexpr std::int32_t kNoPhotometricFile = 2872;
constexpr std::int32_t kNotPhotometric = 9564;

// "The photometry of luminaire %1 cannot be read from "%2": %3"
constexpr std::int32_t kLuminaireUnread = 9801;

// A table's number is short.
constexpr std::size_t kShownTableChars = 40;

}  // namespace

QString FileRefusalText(hv::FileRefusal refusal, std::uint64_t maxBytes) {
  switch (refusal) {
    case hv::FileRefusal::Missing: return UIText(kMissing);
    case hv::FileRefusal::Denied: return UIText(kDenied);
    case hv::FileRefusal::Folder: return UIText(kFolder);
    case hv::FileRefusal::Pipe: return UIText(kPipe);
    case hv::FileRefusal::Device: return UIText(kDevice);
    case hv::FileRefusal::Socket: return UIText(kSocket);
    case hv::FileRefusal::TooLarge:
      return UIText(kTooLarge).arg(static_cast<qulonglong>(maxBytes / hv::kMiB));
    case hv::FileRefusal::None:
    case hv::FileRefusal::Link:  // no name the program reads is refused for being a link
    case hv::FileRefusal::Unreadable: break;
  }
  return UIText(kUnreadable);
}

QString NamedFileText(const QString& message, const QString& file, const QString& cause) {
  return message +
         QStringLiteral(" \"%1\": %2").arg(ShownFileName(QDir::toNativeSeparators(file)), cause);
}

namespace {

// The surface whose table is `file`: its number, empty when no grid's is.
QString TableOfFile(const hv::Project& project, const std::u16string& file) {
  const auto grids = project.Grids();
  for (std::int32_t i = 0; grids && i < grids->Count(); ++i) {
    const auto grid = grids->Item(i);
    if (!grid.ok() || !*grid) continue;
    const auto surface = (*grid)->RoadSurface();
    if (surface.ok() && *surface && (*surface)->Filename().value_or(hv::Text()).value_or(u"") == file)
      return QString::fromStdU16String((*surface)->Number().value_or(u""));
  }
  return {};
}

// "(Configuration c Group g) " for the first luminaire group whose
// photometric file is `file`, as the project's check names it; empty when
// no group's is.
QString GroupOfFile(const hv::Project& project, const std::u16string& file) {
  const auto configurations = project.Configurations();
  for (std::int32_t c = 0; configurations && c < configurations->Count(); ++c) {
    const auto configuration = configurations->Item(c);
    if (!configuration.ok() || !*configuration) continue;
    const auto groups = (*configuration)->GroupsLuminaires();
    for (std::int32_t g = 0; groups && g < groups->Count(); ++g) {
      const auto group = groups->Item(g);
      if (!group.ok() || !*group) continue;
      const auto fixture = (*group)->Fixture();
      if (!fixture.ok() || !*fixture || (*fixture)->Filename().value_or(hv::Text()).value_or(u"") != file)
        continue;
      return QStringLiteral("(%1 %2 %3 %4) ")
          .arg(UIText(kConfigurationWord))
          .arg((*configuration)->ID())
          .arg(UIText(kGroupWord))
          .arg((*group)->ID());
    }
  }
  return {};
}

// Why a file the engine could not open was not read: it is read again, to
// its bound (a file of /proc opens and reads past it).
hv::FileRefusal UnopenedRefusal(const QString& path) {
  std::string bytes;
  const hv::FileRefusal refusal = hv::ReadOrdinaryFile(path.toStdString(), hv::kMaxPhotometryBytes, bytes);
  return refusal == hv::FileRefusal::None ? hv::FileRefusal::Unreadable : refusal;
}

QString RefusalText(hv::FileRefusal refusal) { return FileRefusalText(refusal, hv::kMaxPhotometryBytes); }

// Why `path`, which a reader of the engine could not use, was refused: as
// the file system says when it cannot be opened, else damaged.
QString WhyUnread(const QString& path, bool unopened) {
  return unopened ? RefusalText(UnopenedRefusal(path)) : UIText(kDamaged);
}

QString RoadTableUnreadText(const QString& table, const QString& path, bool unopened) {
  return UIText(kRoadTableUnread)
      .arg(ShownFileName(table, kShownTableChars), ShownFileName(QDir::toNativeSeparators(path)),
           WhyUnread(path, unopened));
}

// A failure a file gave: one that could not be opened, read or understood.
bool FileFailure(const hv::Status& status) {
  return status == hv::Code::CantOpenFile || status == hv::Code::CantReadFile ||
         status == hv::Code::InvalidFileFormat;
}

}  // namespace

QString CalculationFailureText(const hv::Project& project, const hv::Status& status) {
  const bool unopened = status == hv::Code::CantOpenFile;
  const bool table = status.source() == kRoadTableSource;
  if ((!table && status.source() != kMatrixSource) || !FileFailure(status)) return EngineErrorText(status);
  // The engine keeps the name of the last file it tried.
  const std::u16string file = hv::EngineSetting().LastFileError().value_or(u"");
  if (file.empty()) return EngineErrorText(status);
  const QString path = QString::fromStdU16String(file);
  // A table that could not be opened says why; one that was read is damaged.
  if (table) return RoadTableUnreadText(TableOfFile(project, file), path, unopened);
  const QString shown = ShownFileName(QDir::toNativeSeparators(path));
  // A luminaire's file is named with its group, as the project's check names
  // it: one that is gone as missing, any other as no photometric file, with
  // why it could not be opened.
  const QString group = GroupOfFile(project, file);
  if (group.isEmpty()) return EngineErrorText(status);
  const QString quoted = QStringLiteral(" \"%1\"").arg(shown);
  if (!unopened) return group + UIText(kNotPhotometric) + quoted;
  const hv::FileRefusal refusal = UnopenedRefusal(path);
  if (refusal == hv::FileRefusal::Missing) return group + UIText(kNoPhotometricFile) + quoted;
  return group + UIText(kNotPhotometric) + quoted + QStringLiteral(": ") + RefusalText(refusal);
}

QString SearchFailureText(const hv::StandardBatch& batch, const hv::Status& status) {
  if (!FileFailure(status)) return EngineErrorText(status);
  if (status.source() == kRoadTableSource) {
    const auto surface = batch.RoadSurface();
    const hv::Text file = surface.ok() && *surface ? (*surface)->Filename().value_or(hv::Text()) : hv::Text();
    if (!file || file->empty()) return EngineErrorText(status);
    return RoadTableUnreadText(QString::fromStdU16String((*surface)->Number().value_or(u"")),
                               QString::fromStdU16String(*file), status == hv::Code::CantOpenFile);
  }
  // Several threads read the luminaires' tables at once, so the engine's
  // last file need not be the one that failed: each is read again, and the
  // first that does not read is the one the search stopped on.
  const auto fixtures = batch.Fixtures();
  for (std::int32_t i = 0; fixtures && i < fixtures->Count(); ++i) {
    const auto fixture = fixtures->Item(i);
    if (!fixture.ok() || !*fixture) continue;
    const hv::Text file = (*fixture)->Filename().value_or(hv::Text());
    if (!file || file->empty()) continue;
    // A table reads itself as it is given its file.
    const auto table = hv::Matrix::Create();
    hv::Status read = table->Format((*fixture)->Format());
    if (read.ok()) read = table->Filename(file);
    if (read.ok() && !table->Loaded()) read = table->Read();
    if (read.ok()) continue;
    QString luminaire = QString::number(i + 1);
    const QString description = QString::fromStdU16String((*fixture)->Description().value_or(u"")).trimmed();
    if (!description.isEmpty()) luminaire += QStringLiteral(" (%1)").arg(ShownFileName(description));
    const QString path = QString::fromStdU16String(*file);
    return UIText(kLuminaireUnread)
        .arg(luminaire, ShownFileName(QDir::toNativeSeparators(path)), WhyUnread(path, read == hv::Code::CantOpenFile));
  }
  return EngineErrorText(status);
}

}  // namespace mdlGlobal
