#include "varizove/services/documents.h"

#include <algorithm>
#include <filesystem>

#include "catalog/db/catalog_files.h"
#include "platform/widgets/presenter.h"

namespace mdlGlobal {

QString TrimAtNull(QString& text) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  if (nul >= 0) text.truncate(nul);
  return text;
}

bool OpenWithAssociatedProgram(const QString& document) { return hv::widgets::OpenLocalFileAndWait(document); }

QString FindCatalogueDocument(const QString& catalogueFolder, const QString& name) {
  // The name comes from a catalogue row: it may name a file, never a path or
  // a pattern, so that no row reaches a file outside the catalogue folder.
  static const QString kRefused = QStringLiteral("/\\*?");
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
      std::any_of(kRefused.begin(), kRefused.end(), [&](QChar c) { return name.contains(c); }))
    return {};
  const std::string nameText = name.toStdString();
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
