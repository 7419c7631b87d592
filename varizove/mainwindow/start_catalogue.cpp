#include "varizove/mainwindow/start_catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "catalog/db/catalog_db.h"
#include "catalog/paths/data_folder.h"
#include "platform/widgets/presenter.h"
#include "selection/fixture_manager.h"
#include "varizove/services/app_state.h"
#include "varizove/services/shown_name.h"

namespace varizove {

namespace {

constexpr std::int32_t kErrorTitle = 3;
constexpr std::int32_t kCannotOpen = 9552;
constexpr std::int32_t kUseDelivered = 9553;
constexpr std::int32_t kNoEnds = 9554;
constexpr std::int32_t kProgramEnds = 9555;
constexpr std::int32_t kNoFile = 9566;

// The message of a catalogue that cannot be opened: the file and why.
QString Failure(const QString& file) {
  QString text = mdlGlobal::UIText(kCannotOpen) + QLatin1Char(' ') +
                 mdlGlobal::ShownFileName(QDir::toNativeSeparators(file));
  // The usual cause in the user's words; any other in the catalogue's own.
  if (!QFileInfo::exists(file)) return text + QStringLiteral("\n\n") + mdlGlobal::UIText(kNoFile);
  hv::catalog::Connection probe;
  const hv::catalog::Outcome opened = probe.Open(file.toStdString(), hv::catalog::Connection::Mode::ReadOnly);
  if (!opened && !opened.error().empty()) text += QStringLiteral("\n\n") + QString::fromStdString(opened.error());
  return text;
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
