#include "varizove/mainwindow/start_catalogue.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <unistd.h>

#include "catalog/db/catalog_db.h"
#include "catalog/paths/data_folder.h"
#include "platform/widgets/presenter.h"
#include "selection/fixture_manager.h"
#include "varizove/services/app_state.h"
#include "varizove/services/file_refusal_text.h"
#include "varizove/services/shown_name.h"

namespace varizove {

namespace {

constexpr std::int32_t kErrorTitle = 3;
constexpr std::int32_t kCannotOpen = 9552;
constexpr std::int32_t kUseDelivered = 9553;
constexpr std::int32_t kNoEnds = 9554;
constexpr std::int32_t kProgramEnds = 9555;
constexpr std::int32_t kNoFile = 9566;
constexpr std::int32_t kNotReadable = 9664;
constexpr std::int32_t kNotADatabase = 9665;
constexpr std::int32_t kNotACatalogue = 9666;

// Why a file that is there does not open as a catalogue, in the user's words:
// what the file itself tells (the catalogue's own account of it is in
// English whatever the user's language).
QString Cause(const hv::OrdinaryFile& file) {
  // Every database of the catalogue's kind begins with these 16 bytes.
  static const QByteArray kDatabaseHeader("SQLite format 3\0", 16);
  QByteArray head(kDatabaseHeader.size(), '\0');
  if (::pread(file.fd(), head.data(), static_cast<std::size_t>(head.size()), 0) != head.size() ||
      head != kDatabaseHeader)
    return mdlGlobal::UIText(kNotADatabase);
  return mdlGlobal::UIText(kNotACatalogue);
}

// The message of a catalogue that cannot be opened: the file and why. A
// name that leads to no file says what it leads to, looked at without
// waiting (a pipe nobody writes would hold the program).
QString Failure(const QString& file) {
  const QString text =
      mdlGlobal::UIText(kCannotOpen) + QLatin1Char(' ') + mdlGlobal::ShownFileName(QDir::toNativeSeparators(file));
  const auto because = [&text](const QString& cause) { return text + QStringLiteral("\n\n") + cause; };
  const hv::OrdinaryFile opened = hv::OrdinaryFile::Open(QFile::encodeName(file).toStdString(), hv::kAnySize);
  switch (opened.refusal()) {
    case hv::FileRefusal::None: break;
    case hv::FileRefusal::Missing: return because(mdlGlobal::UIText(kNoFile));
    case hv::FileRefusal::Denied: return because(mdlGlobal::UIText(kNotReadable));
    default: {
      // The cause as a sentence of its own.
      QString cause = mdlGlobal::FileRefusalText(opened.refusal(), 0);
      if (!cause.isEmpty()) cause[0] = cause[0].toUpper();
      return because(cause + QLatin1Char('.'));
    }
  }
  hv::catalog::Connection probe;
  if (probe.Open(file.toStdString(), hv::catalog::Connection::Mode::ReadOnly)) return text;
  return because(Cause(opened));
}

bool SameFile(const QString& a, const QString& b) {
  return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

}  // namespace

bool OpenStartCatalogue(hv::selection::hvFixtureManager& manager, QString& databaseName, QSettings& settings) {
  using hv::widgets::MessageAnswer;
  using hv::widgets::MessageButtons;
  using hv::widgets::MessageIcon;
  if (manager.OpenDatabase(databaseName.toStdString())) return true;
  const QString delivered = QString::fromStdString(hv::catalog::DefaultCatalogue().string());
  const QString title = mdlGlobal::UIText(kErrorTitle);
  // Without a catalogue the program ends: the box says so before it does.
  const QString ends = QStringLiteral("\n\n") + mdlGlobal::UIText(kProgramEnds);
  QString text = Failure(databaseName);
  if (SameFile(databaseName, delivered) || !QFileInfo(delivered).isFile()) {
    hv::widgets::ShowMessage(text + ends, title, MessageButtons::Ok, MessageIcon::Error);
    return false;
  }
  text += QStringLiteral("\n\n") + mdlGlobal::UIText(kUseDelivered).arg(QDir::toNativeSeparators(delivered)) +
          QLatin1Char('\n') + mdlGlobal::UIText(kNoEnds);
  if (hv::widgets::ShowMessage(text, title, MessageButtons::YesNo, MessageIcon::Error) != MessageAnswer::Yes)
    return false;
  if (!manager.OpenDatabase(delivered.toStdString())) {
    hv::widgets::ShowMessage(Failure(delivered) + ends, title, MessageButtons::Ok, MessageIcon::Error);
    return false;
  }
  databaseName = delivered;
  settings.setValue(QStringLiteral("General/Database"), delivered);
  return true;
}

}  // namespace varizove
