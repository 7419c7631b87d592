// Where the export dialogs (spreadsheets, PDF) start: never the program's
// folder, where a user cannot write on a normal install.
#pragma once

#include <QString>

namespace mdlGlobal {

// The folder of the last file an export chose in this session, else `projects`.
QString ExportFolder(const QString& projects);
// Notes the file an export dialog chose, for the next export (an empty name
// forgets the folder noted).
void ExportChosen(const QString& file);

}  // namespace mdlGlobal
