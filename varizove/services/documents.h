// Opening a document of the catalogue with the desktop's program for it.
#pragma once

#include <QString>

namespace mdlGlobal {

// `text` cut before its first NUL character (unchanged without one); `text`
// itself is cut too.
QString TrimAtNull(QString& text);

// Starts the desktop's program for the document on its full path and waits
// until it ends: true when it started and ended, false when nothing could be
// started.
bool OpenWithAssociatedProgram(const QString& document);

// Whether `name` can name a catalogue document: the catalogue's one file name
// rule (hv::catalog::IsBareFileName), so that no catalogue row reaches a file
// outside the folder it is looked for in.
bool IsCatalogueDocumentName(const QString& name);

// The catalogue document `name` found anywhere under `catalogueFolder`, as
// the full path of the file on disk (its real name, the match ignoring
// letter case); empty when there is none. `name` is one file name: one
// holding a folder separator or a wildcard, or "." or "..", finds nothing.
QString FindCatalogueDocument(const QString& catalogueFolder, const QString& name);

// Opens the catalogue document `name` found under `catalogueFolder` and
// waits for its program; nothing happens when there is none.
void OpenCatalogueDocument(const QString& catalogueFolder, const QString& name);

}  // namespace mdlGlobal
