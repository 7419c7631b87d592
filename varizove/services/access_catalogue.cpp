#include "varizove/services/access_catalogue.h"

#include <QFileInfo>
#include <system_error>

#include "catalog/jet/jet_catalogue.h"
#include "platform/widgets/presenter.h"

namespace mdlGlobal {
namespace fs = std::filesystem;

QString OfferAccessCatalogue(QSettings& settings, const QString& database) {
  const fs::path mdb = database.toStdString();
  if (database.isEmpty() || !QFileInfo(database).isFile() || !hv::catalog::IsAccessCatalogue(mdb))
    return database;
  const QFileInfo folder(QFileInfo(database).absolutePath());
  const fs::path target = AccessImportTarget(mdb, folder.isDir() && folder.isWritable());
  const QString targetText = QString::fromStdString(target.string());
  const auto answer = hv::widgets::ShowMessage(
      QStringLiteral(
          "The catalogue \"%1\" is an Access catalogue, which this program does not open.\n\n"
          "Import it into the new catalogue \"%2\" and use that one from now on?")
          .arg(database, targetText),
      QStringLiteral("Access catalogue"), hv::widgets::MessageButtons::YesNo,
      hv::widgets::MessageIcon::Question);
  if (answer != hv::widgets::MessageAnswer::Yes) return database;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (const hv::catalog::Outcome o = hv::catalog::ConvertAccessCatalogue(mdb, target); !o) {
    hv::widgets::ShowMessage(QStringLiteral("The catalogue could not be imported:\n") +
                                 QString::fromStdString(o.error()),
                             QStringLiteral("Access catalogue"), hv::widgets::MessageButtons::Ok,
                             hv::widgets::MessageIcon::Warning);
    return database;
  }
  settings.setValue(QStringLiteral("General/Database"), targetText);
  settings.sync();
  return targetText;
}

}  // namespace mdlGlobal
