// The catalogue the main window opens at its load.
#pragma once

#include <QString>

class QSettings;

namespace hv::selection {
class hvFixtureManager;
}

namespace varizove {

// Opens the catalogue `databaseName` (the Database setting) into `manager`.
// When it cannot be opened, the message names the file and the reason and,
// where the catalogue delivered with the program is another file that exists,
// offers it instead: Yes opens it, and `databaseName` and the Database setting
// name it from then on. False when no catalogue is open: the program ends.
bool OpenStartCatalogue(hv::selection::hvFixtureManager& manager, QString& databaseName, QSettings& settings);

}  // namespace varizove
