/*
 * Finds a catalogue document by its bare name and opens it with the desktop's program. The name is
 * checked before any search, and an empty path stands for every kind of miss.
 */
#include "varizove/services/documents.h"

#include <filesystem>

#include "catalog/db/catalog_files.h"
#include "platform/widgets/presenter.h"

namespace mdlGlobal {

// The caller's string is shortened in place and a copy of it returned.
QString TrimAtNull(QString& text) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  if (nul >= 0) text.truncate(nul);
  return text;
}

bool OpenWithAssociatedProgram(const QString& document) { return hv::widgets::OpenLocalFileAndWait(document); }

bool IsCatalogueDocumentName(const QString& name) { return hv::catalog::IsBareFileName(name.toStdString()); }

QString FindCatalogueDocument(const QString& catalogueFolder, const QString& name) {
  if (!IsCatalogueDocumentName(name)) return {};
  const std::string nameText = name.toStdString();
  // The tree search yields the folder; the second look-up then gives the file's name as spelled on
  // disk.
  const std::string folder = hv::catalog::FindFileInTree(catalogueFolder.toStdString(), nameText);
  if (folder.empty()) return {};
  const std::filesystem::path file = hv::catalog::FindFileNoCase(folder, nameText);
  return file.empty() ? QString() : QString::fromStdString(file.string());
}

void OpenCatalogueDocument(const QString& catalogueFolder, const QString& name) {
  const QString document = FindCatalogueDocument(catalogueFolder, name);
  // Whether the program could be started is not reported.
  if (!document.isEmpty()) (void)OpenWithAssociatedProgram(document);
}

}  // namespace mdlGlobal
