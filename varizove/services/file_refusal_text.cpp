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
// The class that raises the road tables' statuses.
constexpr std::string_view kRoadTableSource = "RoadMatrix.RoadMatrix.1";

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
    case hv::FileRefusal::Unreadable: break;
  }
  return UIText(kUnreadable);
}

QString NamedFileText(const QString& message, const QString& file, const QString& cause) {
  return message +
         QStringLiteral(" \"%1\": %2").arg(ShownFileName(QDir::toNativeSeparators(file)), cause);
}

QString CalculationFailureText(const hv::Project& project, const hv::Status& status) {
  const bool unopened = status == hv::Code::CantOpenFile;
  if (status.source() != kRoadTableSource ||
      (!unopened && status != hv::Code::CantReadFile && status != hv::Code::InvalidFileFormat))
    return EngineErrorText(status);
  // The engine keeps the name of the last table file it tried.
  const std::u16string file = hv::EngineSetting().LastFileError().value_or(u"");
  if (file.empty()) return EngineErrorText(status);
  QString table;
  const auto grids = project.Grids();
  for (std::int32_t i = 0; grids && i < grids->Count() && table.isEmpty(); ++i) {
    const auto grid = grids->Item(i);
    if (!grid.ok() || !*grid) continue;
    const auto surface = (*grid)->RoadSurface();
    if (surface.ok() && *surface &&
        (*surface)->Filename().value_or(hv::Text()).value_or(u"") == file)
      table = QString::fromStdU16String((*surface)->Number().value_or(u""));
  }
  const QString path = QString::fromStdU16String(file);
  // A table that could not be opened says why; one that was read is damaged.
  QString cause = UIText(kDamaged);
  if (unopened) {
    const hv::OrdinaryFile opened =
        hv::OrdinaryFile::Open(path.toStdString(), hv::kMaxPhotometryBytes);
    cause = FileRefusalText(opened.ok() ? hv::FileRefusal::Unreadable : opened.refusal(),
                            hv::kMaxPhotometryBytes);
  }
  return UIText(kRoadTableUnread)
      .arg(ShownFileName(table, kShownTableChars), ShownFileName(QDir::toNativeSeparators(path)),
           cause);
}

}  // namespace mdlGlobal
