#include "catalog/merge/merge.h"

#include <system_error>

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
  std::string error;
  const auto rows = ReadFixtures(source, &error);
  if (!rows) return Outcome::Failure(error);

  // A row the catalogue refuses stops the whole merge; the message names
  // the row and, for a value too long, the field.
  for (std::size_t i = 0; i < rows->size(); ++i) {
    const FixtureRow& row = (*rows)[i];
    if (!row.nCompetitor || *row.nCompetitor == 0) continue;
    const std::optional<bool> known = HasFixtureIdentity(target, row, &error);
    if (!known) return Outcome::Failure(error);
    if (*known) continue;
    if (Outcome o = AddFixture(target, row); !o)
      return Outcome::Failure("The luminaire " + LuminaireName(row) + ", row " + std::to_string(i + 1) + " of " +
                              std::to_string(rows->size()) + " in \"" + backup.string() +
                              "\", cannot be added: " + FixtureRefusal(o.error(), row) + ". Nothing was merged.");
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
