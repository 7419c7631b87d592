// The import of a version-1 text catalogue: a lamp file ".flu" and a
// luminaire file ".lum" (two header lines each, fields separated by "|", a
// blank line ends a file), written in one transaction; duplicates and the
// failure are logged.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "catalog/db/catalog_db.h"
#include "catalog/keeper/import_db.h"
#include "catalog/keeper/keeper_model.h"
#include "catalog/keeper/photometric_headers.h"

namespace hv::keeper {

// The values of the lines read so far: a line that fails keeps the values of
// the fields it did not reach from the line before.
struct Version1Line {
  QString type, reflector, protector, source;
  std::int32_t wattage = 0;
  QString setting, matrix;
  std::int32_t incLabo = 0, ip = 0, catalog = -1;
  QString comment;
  float flux = 0, ldf = 0;
};

// The whole-number reading of the files: blanks trimmed, an optional sign,
// an optional fraction after "." or "," rounded to the nearest whole number,
// halves to even; none outside [smallest, largest] or for any other text.
std::optional<std::int64_t> Version1Whole(const QString& text, std::int64_t smallest, std::int64_t largest);

// Reads one line into `line`, field by field; the failure's description, if
// any, naming the field and what it takes (in the language of `texts`,
// built-in English without). A lamp line: source (cut to 15), wattage, flux
// (above 0), LDF (above 0, up to 1; the rest of the line).
std::optional<QString> ParseFluLine(const QString& text, Version1Line& line, const KeeperTexts* texts = nullptr);
// A luminaire line: type, reflector, protector (cut to 25), source (15),
// wattage (1 to 100000 W), setting (" " when empty, 25), matrix (a file name
// of the catalogue's rule), a 16-bit number, the laboratory inclination
// (decimal from -90 to 90, rounded), IP code (0 to 4), then optionally the
// catalogue number and the comment (the rest of the line).
std::optional<QString> ParseLumLine(const QString& text, Version1Line& line, const KeeperTexts* texts = nullptr);

// cCatalog of a catalogue number: a blank before a number from 0, a minus
// sign before a negative one.
QString CatalogText(std::int32_t number);

struct Version1Request {
  std::filesystem::path lumFile, fluFile;
  QString matrixFolder;                // ending in "/"
  std::filesystem::path logFile;       // appended, never emptied
};

struct Version1Callbacks {
  std::function<bool()> clear;                // "Do you want to clear database": Yes
  FormatQuestion format;                      // a matrix found in no format
  std::function<void(const QString&)> error;  // the one message of a run with a problem
  BulkProgress progress;                      // characters read of the files' bytes
  const KeeperTexts* texts = nullptr;         // the refusals' language; built-in English without
};

// Both files are read and every line checked before the catalogue is
// touched: a line that fails abandons the run with one message naming the
// file, the line and the field, and a log entry with the line as it stands.
// True when the run was committed (duplicates skipped, each logged with its
// file and line); false when it failed and the catalogue is as it was
// before the run, the clearing included.
bool ImportVersion1(hv::catalog::Connection& db, const Version1Request& request, const Version1Callbacks& callbacks);

}  // namespace hv::keeper
