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
  // Without a library (a start that failed before it) the built-in English.
  hv::keeper::BringTexts texts;
  texts.title = UIText(9540);
  texts.count = UIText(9541);
  texts.cancel = UIText(61);
  texts.links = UIText(9542);
  texts.cancelled = UIText(9543);
  texts.box = UIText(9604, texts.box);
  texts.notCatalogue = UIText(9605, texts.notCatalogue);
  texts.offer = UIText(9606, texts.offer);
  texts.notImported = UIText(9607, texts.notImported);
  texts.lumens = UIText(9608, texts.lumens);
  texts.askFolder = UIText(9609, texts.askFolder);
  texts.notCopied = UIText(9610, texts.notCopied);
  texts.refused = UIText(9611, texts.refused);
  texts.missing = UIText(9612, texts.missing);
  texts.unread = UIText(9614, texts.unread);
  texts.copy = {UIText(9600, texts.copy.write), UIText(9601, texts.copy.read), UIText(9602, texts.copy.folder),
                UIText(9603, texts.copy.link)};
  const std::optional<QString> converted =
      hv::keeper::OfferAccessConversion(database, hv::keeper::FoldersOfSettings(settings), texts);
  if (!converted) return database;
  settings.setValue(QStringLiteral("General/Database"), *converted);
  settings.sync();
  return *converted;
}

}  // namespace mdlGlobal
