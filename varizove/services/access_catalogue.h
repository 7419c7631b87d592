// A catalogue setting that names an Access catalogue (.mdb), as a designer's
// settings from the Access suite do: the start offers to import it into a new
// SQLite catalogue, which the program opens in its place.
#pragma once

#include <QSettings>
#include <QString>
#include <filesystem>

#include "catalog/jet/jet_catalogue.h"

namespace mdlGlobal {

// Where the import of the Access catalogue goes (the catalogue manager's
// conversion uses the same place).
using hv::catalog::AccessImportTarget;

// When `database` names an Access catalogue, asks once whether to import it
// into a new catalogue (AccessImportTarget), as the catalogue manager does,
// with the luminaires' files brought into the folders `settings` names. On
// Yes and a good import the setting General/Database names the new file,
// which is returned; on No, or
// when the import fails (a message says why and nothing is left behind),
// `database` is returned unchanged and the start goes on as for a catalogue
// that cannot be opened. Any other `database`, or a missing file, is returned
// without a question.
QString OfferAccessCatalogue(QSettings& settings, const QString& database);

}  // namespace mdlGlobal
