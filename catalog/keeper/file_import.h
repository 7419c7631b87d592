// The import of one photometric file into the catalogue: the lamp and the
// luminaire row in one transaction, then the copies of the matrix file, the
// pictures and the documents into the main program's folders, all or nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "catalog/db/catalog_db.h"
#include "catalog/keeper/staged_copies.h"

namespace hv::keeper {

// A file field: the bare name the catalogue stores and the file chosen for it
// (empty when typed, cleared or filled from the catalogue).
struct FileField {
  std::string text;
  std::filesystem::path source;
};

struct ImportRequest {
  std::int32_t format = 0;
  std::string extension;  // of the format, without the dot
  std::string matNumber;  // the matrix name, or for MAT the six-character number
  std::string post;       // MAT only
  std::string type, protector, reflector, setting, source;
  std::int32_t wattage = 0;
  float flux = 0, ldf = 0;
  std::optional<std::int32_t> incLabo = 0;  // none: a row that held none keeps none
  bool maintainer = false;
  bool competitor = true;
  std::string longSetting;
  std::optional<float> flashedArea = 0, length = 0, width = 0, height = 0;  // none: not given
  std::int32_t ip = 0;
  std::int32_t flags = 0;
  FileField picture, defPicture, catalog, comment;
  std::filesystem::path clickedFile;   // the photometric file chosen in the list
  std::filesystem::path formatFolder;  // where the main program looks for the format's files
  std::filesystem::path picturePath, catalogPath, documentPath;
};

struct ImportResult {
  enum class Outcome { Imported, DatabaseFailed, CopyFailed };
  Outcome outcome = Outcome::Imported;
  std::string error;        // the failure's description
  bool rowAdded = false;    // a new luminaire row (a MAT post joins the post list)
};

// The row's matrix name: MAT adds the post to the number.
std::string ImportMatrixName(const ImportRequest& request);

// Writes the lamp (when new, with the source trimmed) and the luminaire row
// (added, or the first row of the same matrix name, compared without regard
// to case, and format overwritten) in one transaction, and each file that is
// not already its own target into its folder (made when missing): the files
// are staged before the rows are written and put in place after the commit,
// so that a failure at any step writes no row and replaces no file.
ImportResult ImportFiles(hv::catalog::Connection& db, const ImportRequest& request, const CopyTexts& texts = {});

}  // namespace hv::keeper
