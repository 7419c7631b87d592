#include "varizove/services/access_catalogue.h"

#include <QFileInfo>

#include "catalog/jet/jet_catalogue.h"
#include "catalog/keeper/access_conversion.h"
#include "varizove/services/app_state.h"

namespace mdlGlobal {

QString OfferAccessCatalogue(QSettings& settings, const QString& database) {
  if (database.isEmpty() || !QFileInfo(database).isFile() ||
      !hv::catalog::IsAccessCatalogue(database.toStdString()))
    return database;
  // The catalogue manager's conversion: the photometric files and pictures
  // come along, and fluxes that are surely lumens are offered as klm.
  const std::optional<QString> converted = hv::keeper::OfferAccessConversion(
      database, hv::keeper::FoldersOfSettings(settings),
      {UIText(9540), UIText(9541), UIText(61), UIText(9542), UIText(9543)});
  if (!converted) return database;
  settings.setValue(QStringLiteral("General/Database"), *converted);
  settings.sync();
  return *converted;
}

}  // namespace mdlGlobal
