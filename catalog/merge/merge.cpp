#include "catalog/merge/merge.h"

#include <system_error>

#include "catalog/db/catalog_files.h"
#include "catalog/jet/jet_catalogue.h"
#include "catalog/paths/data_folder.h"

namespace hv::catalog {
namespace fs = std::filesystem;

namespace {

// The luminaire as a user knows it, and its matrix.
std::string LuminaireName(const FixtureRow& row) {
  return "\"" + FixtureName(row) + "\" (matrix " + row.cMatrix.value_or("") + ")";
}

}  // namespace

Outcome MergeCatalog(const fs::path& catalogue, const fs::path& backup) {
  Connection target;
  if (Outcome o = target.Open(catalogue, Connection::Mode::ReadWrite); !o) return o;
  if (target.ReadOnly())
    return Outcome::Failure("The catalogue \"" + catalogue.string() + "\" cannot be written");
  Transaction transaction(target);
  if (Outcome o = transaction.Begin(); !o) return o;

  Connection source;
  if (Outcome o = OpenOtherCatalogue(source, backup); !o) return o;
  struct Read {
    FixtureRow row;
    std::optional<std::string> refusal;  // a value that does not read as the file holds it
    bool origin = true;                  // nCompetitor reads: whether the row is carried is known
  };
  std::string error;
  const auto rows = Collect<Read>(
      source, std::string("SELECT ") + kFixtureColumns + " FROM hvFixture ORDER BY rowid",
      [](const Statement& s) { return Read{FixtureFrom(s), FixtureValueRefusal(s), s.HoldsWhole32(1)}; }, &error);
  if (!rows) return Outcome::Failure(error);
  const auto refused = [&](std::size_t i, const std::string& why) {
    return Outcome::Failure("The luminaire " + LuminaireName((*rows)[i].row) + ", row " + std::to_string(i + 1) +
                            " of " + std::to_string(rows->size()) + " in \"" + backup.string() + "\", " + why +
                            ". Nothing was merged.");
  };

  // Every row to be carried over is looked at before the first is written:
  // a number column holding a text would be merged as 0, and a file name with
  // a folder in it would lead the programs out of the catalogue's folders.
  for (std::size_t i = 0; i < rows->size(); ++i) {
    const Read& read = (*rows)[i];
    if (read.origin && (!read.row.nCompetitor || *read.row.nCompetitor == 0)) continue;
    if (read.refusal) return refused(i, "cannot be read: " + *read.refusal);
    if (const auto name = RowFileNameRefusal(read.row))
      return refused(i, "cannot be merged: its field " + name->field + " holds \"" + name->name +
                            "\", which is not a file name (one name, without a folder, \"/\", a backslash, \"*\" or \"?\","
                            " and neither \".\" nor \"..\")");
  }
  // A row the catalogue refuses stops the whole merge; the message names
  // the row and, for a value too long, the field.
  for (std::size_t i = 0; i < rows->size(); ++i) {
    const FixtureRow& row = (*rows)[i].row;
    if (!row.nCompetitor || *row.nCompetitor == 0) continue;
    const std::optional<bool> known = HasFixtureIdentity(target, row, &error);
    if (!known) return Outcome::Failure(error);
    if (*known) continue;
    if (Outcome o = AddFixture(target, row); !o) return refused(i, "cannot be added: " + FixtureRefusal(o.error(), row));
  }
  return transaction.Commit();
}

int RunCatalogMerge(std::FILE* err) {
  const fs::path catalogue = DefaultCatalogue();
  // The backup copy as this platform writes it, else as the Access suite did.
  std::error_code ec;
  fs::path backup = DataFolder() / "Backup" / "Fixture.db";
  if (!fs::is_regular_file(backup, ec)) backup.replace_extension(".mdb");
  // Both tests are always made, the backup first.
  const bool haveBackup = fs::is_regular_file(backup, ec);
  const bool haveCatalogue = fs::is_regular_file(catalogue, ec);
  if (!haveBackup || !haveCatalogue) return 0;
  const Outcome outcome = MergeCatalog(catalogue, backup);
  if (outcome) return 0;
  std::fprintf(err, "CatalogMerge: %s\n", outcome.error().c_str());
  return 1;
}

}  // namespace hv::catalog
