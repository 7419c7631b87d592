// Carries the competitor luminaires of the backup copy into the catalogue.
#pragma once

#include <cstdio>
#include <filesystem>

#include "catalog/db/catalog_db.h"

namespace hv::catalog {

// Adds to hvFixture of `catalogue` every row of `backup` with nCompetitor
// other than 0 (in stored order) whose identity the catalogue does not hold
// yet, rows added earlier in the run included; values are copied unchanged and
// the catalogue gives the new nID. All or nothing; existing rows are never
// changed or removed.
Outcome MergeCatalog(const std::filesystem::path& catalogue, const std::filesystem::path& backup);

// The program: both files in the data folder, the backup in its "Backup"
// sub-folder as Fixture.db, else as the Access catalogue Fixture.mdb; when
// either is missing nothing is done and the status is 0. A failed merge,
// or a backup copy that is a symbolic link (refused before it is opened),
// writes one line to `err` and gives 1.
int RunCatalogMerge(std::FILE* err);

}  // namespace hv::catalog
