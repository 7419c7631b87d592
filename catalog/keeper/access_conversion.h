// An Access catalogue named to the catalogue manager (chosen with Connect, or
// named by the main program's catalogue setting): the conversion into a new
// catalogue that the main program makes, offered; the lamp fluxes that are
// surely lumens; and the photometric files and pictures of its luminaires,
// brought from the folders beside the old catalogue.
#pragma once

#include <QSettings>
#include <QString>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "catalog/db/catalog_db.h"

namespace hv::keeper {

// No lamp gives this many klm: a flux above it was typed in lumens.
inline constexpr double kMostLampKlm = 300;

// The lamps of `db` whose flux is above kMostLampKlm, as "source wattage W:
// flux"; none when the table cannot be read.
std::vector<std::string> LampsInLumens(const hv::catalog::Connection& db);
// Divides those fluxes by 1000.
hv::catalog::Outcome ConvertLampsToKlm(hv::catalog::Connection& db);

// Where the main program looks for a luminaire's files.
struct CatalogueFolders {
  std::array<std::filesystem::path, 8> matrix;  // by format nID - 1
  std::filesystem::path pictures;
};

// The folders the main program's settings name (MatrixPath/<format>,
// General/PathOfPictures), the data folder's where they name none.
CatalogueFolders FoldersOfSettings(const QSettings& velluce);

struct BroughtFiles {
  int copied = 0;
  // The luminaires a file of which is still missing: "type / protector /
  // reflector / source wattage W / setting: file".
  std::vector<std::string> missing;
  // The luminaires a file name of which the catalogue's rule refuses
  // (hv::catalog::IsBareFileName): "type / ... / setting: field "name"".
  // Such a name is neither looked for nor copied.
  std::vector<std::string> refused;
  std::optional<std::string> error;  // a copy that failed: nothing was copied
};

// Each matrix file, picture and default picture of the luminaires of `db`
// that its folder lacks is looked for under `searched` (sub-folders
// included, letter case ignored) and copied in; all or nothing.
BroughtFiles BringFiles(const hv::catalog::Connection& db, const CatalogueFolders& folders,
                        const std::vector<std::filesystem::path>& searched);

// Asks whether to convert the Access catalogue `mdb` into a new catalogue
// (beside it when that folder can be written, else in the data folder); on
// Yes converts it, offers to convert lamp fluxes that are surely lumens,
// brings the luminaires' files from beside the old catalogue (asking for
// their folder when some are not found) and lists the luminaires whose file
// is still missing. The new catalogue's path; none when declined or when the
// conversion failed (a message said why, nothing is left behind).
std::optional<QString> OfferAccessConversion(const QString& mdb, const CatalogueFolders& folders);

}  // namespace hv::keeper
