// Catalogues in the Access format (Fixture.mdb, Jet 3 or Jet 4): a maker's
// catalogue, a designer's existing one, the backup copy of the merge program.
// They are read through the reader of jet_file.h and carried into SQLite
// catalogues, so that every tool keeps its one access path.
#pragma once

#include <filesystem>

#include "catalog/db/catalog_db.h"

namespace hv::catalog {

// Whether `path` is to be read as an Access catalogue: its extension is
// ".mdb" (any letter case) or its first bytes are those of a Jet file (a
// name that leads to no ordinary file, a pipe for one, is looked into
// without waiting, and is not).
bool IsAccessCatalogue(const std::filesystem::path& path);

// Whether the Access file `path` holds the seven tables of a catalogue,
// judged by its list of tables alone (no row is read): fails naming the file
// and the first table it lacks, with the tables it holds, or the fault that
// keeps it from opening.
Outcome CheckAccessCatalogueTables(const std::filesystem::path& path);

// Writes the seven tables of the Access catalogue `source` into a new SQLite
// catalogue `target` (refused when it exists): every row, nID included, in
// stored order, hvFmt and hvCategory as the source holds them; the columns
// of hvRTable beyond the two named are left out. Every table is read before
// anything is written, and the writing is one transaction: on failure
// nothing is left at `target`.
Outcome ConvertAccessCatalogue(const std::filesystem::path& source,
                               const std::filesystem::path& target);

// Where the conversion of the Access catalogue `mdb` goes: beside it when
// `besideWritable`, else in the data folder; the first of "Fixture.db",
// "Fixture 2.db", "Fixture 3.db" ... that does not exist there.
std::filesystem::path AccessImportTarget(const std::filesystem::path& mdb, bool besideWritable);

// Opens another catalogue read-only for a tool that reads it (the import from
// another catalogue, the verification, the merge program), from the file
// that was looked at, within the bound of a catalogue: an SQLite catalogue
// through a copy of its own made with its logs (Connection::OpenCopy), an
// Access catalogue read once, whole, through a temporary SQLite copy. Each
// copy goes when `c` closes. A name that leads to no ordinary file is refused
// with what it is. Messages name `path`.
Outcome OpenOtherCatalogue(Connection& c, const std::filesystem::path& path);
// The same from the file `file` already opened (looked at, not followed
// through a link) at `place`, named `shown` in the messages.
Outcome OpenOtherCatalogue(Connection& c, const hv::OrdinaryFile& file, const FilePlace& place,
                           const std::filesystem::path& shown);

}  // namespace hv::catalog
