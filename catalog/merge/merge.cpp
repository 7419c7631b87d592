#include "catalog/merge/merge.h"

#include <system_error>

#include "catalog/jet/jet_catalogue.h"
#include "catalog/paths/data_folder.h"

namespace hv::catalog {
namespace fs = std::filesystem;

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

  for (const FixtureRow& row : *rows) {
    if (!row.nCompetitor || *row.nCompetitor == 0) continue;
    const std::optional<bool> known = HasFixtureIdentity(target, row, &error);
    if (!known) return Outcome::Failure(error);
    if (*known) continue;
    if (Outcome o = AddFixture(target, row); !o) return o;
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
