// The import of another catalogue into the open one: lamps, luminaires with
// their files, the other catalogue's documents, lamp depreciation and
// luminaire maintenance factors, merged by key in one transaction; the files
// are staged beside their targets as the rows are written and put in place
// only once the rows are committed, so a failed import changes neither the
// catalogue nor any file.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "catalog/db/catalog_db.h"
#include "catalog/keeper/keeper_model.h"

namespace hv::keeper {

// A message box of a bulk tool: its text and title.
struct BulkMessage {
  std::string text, title;
  bool operator==(const BulkMessage&) const = default;
};

// The progress of a bulk tool: the value reached of `maximum`.
using BulkProgress = std::function<void(int value, int maximum)>;

struct OtherCatalogue {
  std::filesystem::path database;
  // The other catalogue's folders (copied from) and the main catalogue's (copied to).
  std::filesystem::path matrixFrom, pictureFrom, catalogFrom;
  std::filesystem::path matrixTo, pictureTo, catalogTo;
};

// Merges `other` into `main`: a row whose key the main table holds (the
// first such row) takes the other row's values, any other row is added; rows
// added earlier in the run count. The other catalogue is opened read-only.
// None on success; else the one message to show (a missing file or format
// stops the import with its own message, a file that cannot be staged or put
// in place "Error when copying files in the good path", any other failure
// "Error when loading Database"). The target folders are made when missing.
// Before anything is written every luminaire row is read and its file names
// held to the catalogue's rule: a row with a number column holding a text, a
// file name that would lead out of the folders, or a file to copy that is a
// symbolic link is refused by its name and field, as is a link in the other
// catalogue documents folder (in the language of `texts`, built-in English
// without), and nothing is written, in the catalogue or in any folder.
std::optional<BulkMessage> ImportOtherCatalogue(hv::catalog::Connection& main, const OtherCatalogue& other,
                                                const BulkProgress& progress, const KeeperTexts* texts = nullptr);

}  // namespace hv::keeper
