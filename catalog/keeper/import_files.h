// The Import Files tab as a model without widgets: the format, folder, filter
// and file list, the header of the chosen file, the MAT posts, the lock rule,
// the file choosers and the import, over the fields of ImportFields.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "catalog/keeper/file_import.h"
#include "catalog/keeper/import_fields.h"
#include "catalog/keeper/keeper_model.h"

namespace hv::keeper {

// What the tab reads of the main window.
struct ImportPlaces {
  std::array<QString, 8> matrixFolders;  // keyed as kMatrixKeys
  QString picturePath, catalogPath, documentPath;
  QString programFolder;
};

class ImportFilesModel {
 public:
  ImportFilesModel(hv::catalog::Connection& db, const KeeperTexts& texts, bool maintainer, ImportPlaces places,
                   QChar decimal = QLatin1Char('.'));

  ImportFields fields;
  // The format list: hvFmt's identifiers, numbers and extensions.
  std::vector<hv::catalog::FormatRow> formats;
  int format = -1;
  QString folder, filter, pattern;
  QStringList files;
  QStringList posts;
  QString post;
  bool postShown = false;
  QStringList description;
  QString message;
  bool mandatoryEnabled = false, optionalShown = false, locked = false, tiltRefused = false;

  // What start-up reads after the tab was made.
  void SetPlaces(ImportPlaces places) { places_ = std::move(places); }

  // Only with a file chosen and the mandatory fields valid: a change of
  // format or folder leaves no file to import.
  bool ImportEnabled() const {
    return FileChosen() && mandatoryEnabled && fields.importEnabled && !locked && !tiltRefused;
  }
  bool ClearEnabled() const { return mandatoryEnabled && !locked; }
  // Whether a file of the list is the one the fields belong to.
  bool FileChosen() const { return !clickedFile_.isEmpty(); }

  // Reads hvFmt; the first format chosen.
  std::optional<QString> FillFormats();
  void ChooseFormat(int index);
  void SetFolder(const QString& text);
  void SetFilter(const QString& text);
  // A file clicked in the list; the error's description when it failed.
  std::optional<QString> ChooseFile(const QString& name);
  void ChoosePost(const QString& text);
  void Clear();
  // Imports and shows the outcome (message line or box); refused, with a
  // message and nothing written, while ImportEnabled is false.
  void Import();
  void ImportLostFocus() { message.clear(); }
  // The message line: the message, then what became of the file's flux.
  QString MessageLine() const;
  void ChooseDefPicture();
  void ChoosePicture();
  void ChooseCatalog();
  void ChooseComment();

  void EnableImportFiles(bool state);
  void EnableMatFiles(bool state);
  void LockImportFiles(bool lock);

 private:
  QString FormatId() const;
  QString Extension() const;
  void ResetForChoice();
  void RefreshFiles();
  void FillMatPost(const QString& name);
  void PrepareFile();
  void FillLists();
  bool ChoosePictureFile(ModelField& field);
  void ChooseDocument(ModelField& field, const QString& filter);
  ImportRequest Request() const;

  hv::catalog::Connection& db_;
  const KeeperTexts& texts_;
  ImportPlaces places_;
  QString clickedFolder_, clickedFile_;
  int clickedFormat_ = 0;
};

}  // namespace hv::keeper
