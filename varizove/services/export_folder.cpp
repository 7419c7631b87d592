/*
 * Remembers one export folder for the process, in a static that both functions reach through
 * LastExportFolder.
 */
#include "varizove/services/export_folder.h"

#include <QFileInfo>

namespace mdlGlobal {

namespace {

QString& LastExportFolder() {
  static QString folder;
  return folder;
}

}  // namespace

QString ExportFolder(const QString& projects) {
  return LastExportFolder().isEmpty() ? projects : LastExportFolder();
}

void ExportChosen(const QString& file) {
  // Drops the file name: /a/b.pdf leaves /a.
  LastExportFolder() = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

}  // namespace mdlGlobal
