#include "varizove/mainwindow/start_catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "catalog/db/catalog_db.h"
#include "catalog/paths/data_folder.h"
#include "platform/widgets/presenter.h"
#include "selection/fixture_manager.h"

namespace varizove {

namespace {

// The message of a catalogue that cannot be opened: the file and why.
QString Failure(const QString& file) {
  QString text = QStringLiteral("Error opening database : ") + file;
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
  QString text = Failure(databaseName);
  if (SameFile(databaseName, delivered) || !QFileInfo(delivered).isFile()) {
    hv::widgets::ShowMessage(text, QStringLiteral("Error"), MessageButtons::Ok, MessageIcon::Error);
    return false;
  }
  text += QStringLiteral("\n\nUse the catalogue delivered with the program instead?\n%1\n"
                         "The Database setting will name it.")
              .arg(QDir::toNativeSeparators(delivered));
  if (hv::widgets::ShowMessage(text, QStringLiteral("Error"), MessageButtons::YesNo, MessageIcon::Error) !=
      MessageAnswer::Yes)
    return false;
  if (!manager.OpenDatabase(delivered.toStdString())) {
    hv::widgets::ShowMessage(Failure(delivered), QStringLiteral("Error"), MessageButtons::Ok,
                             MessageIcon::Error);
    return false;
  }
  databaseName = delivered;
  settings.setValue(QStringLiteral("General/Database"), delivered);
  return true;
}

}  // namespace varizove
