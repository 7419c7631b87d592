#include "varizove/services/file_refusal_text.h"

#include <QDir>

#include "varizove/services/app_state.h"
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
  return message + QStringLiteral(" \"%1\": %2").arg(ShownFileName(QDir::toNativeSeparators(file)), cause);
}

}  // namespace mdlGlobal
