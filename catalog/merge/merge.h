// Carries the competitor luminaires of the backup copy into the catalogue.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "catalog/db/catalog_db.h"

namespace hv::catalog {

// Adds to hvFixture of `catalogue` every row of `backup` with nCompetitor
// other than 0 (in stored order) whose identity the catalogue does not hold
// yet, rows added earlier in the run included; values are copied unchanged and
// the catalogue gives the new nID. All or nothing; existing rows are never
// changed or removed.
Outcome MergeCatalog(const std::filesystem::path& catalogue, const std::filesystem::path& backup);
// The same with the backup copy already opened as `backupFile` at `place`,
// which alone is read with its logs; `backup` names it in the messages.
Outcome MergeCatalog(const std::filesystem::path& catalogue, const hv::OrdinaryFile& backupFile,
                     const FilePlace& place, const std::filesystem::path& backup);

// The refusals of the program, with %1 for the path refused; the English
// ones unless the catalogue manager's language gives others.
struct MergeTexts {
  std::string copyLink =
      "The backup copy \"%1\" is a symbolic link: only a file itself is merged. Nothing was merged.";
  std::string folderLink =
      "The backup folder \"%1\" is a symbolic link: the backup copy is read only from a folder itself, never "
      "through a link. Nothing was merged.";
};

// The texts in the catalogue manager's language (its setting
// Settings/LanguageDLL in <config folder>/Velluce/CatalogKeeper.ini), from
// that language's library in `libraries`: the two catalogue programs speak
// the same language. A text the library cannot give stays English.
MergeTexts KeeperLanguageTexts(const std::filesystem::path& libraries);

// Where a test acts between the program's steps: after the files were looked
// for and before the backup copy is opened; after it was opened and before
// it is read.
struct MergeSeams {
  std::function<void()> beforeOpen;
  std::function<void()> afterOpen;
};

// The program: both files in the data folder, the backup in its "Backup"
// sub-folder as Fixture.db, else as the Access catalogue Fixture.mdb; when
// either is missing nothing is done and the status is 0. The backup folder
// and copy are opened once, without following a link, and the copy is read
// from what was opened. A failed merge, or a backup folder or copy that is a
// symbolic link or no ordinary file (refused before anything is read),
// writes one line to `err` and gives 1.
int RunCatalogMerge(std::FILE* err, const MergeTexts& texts = {}, const MergeSeams& seams = {});

}  // namespace hv::catalog
