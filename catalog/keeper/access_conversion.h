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
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/db/catalog_db.h"
#include "catalog/keeper/staged_copies.h"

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
  // The luminaires whose file found is a symbolic link, listed the same way:
  // a link is never copied (it may point to any file of the account).
  std::vector<std::string> links;
  std::optional<std::string> error;  // a copy that failed: nothing was copied
  bool cancelled = false;            // the user stopped it: nothing was copied
};

// The count of the files looked at of all to bring; false when the user
// asks to stop.
using BringProgress = std::function<bool(int done, int total)>;

// The folders the files of an old catalogue are looked for in, in this
// order: each of `beside` (the old catalogue's folder, a folder the user
// names) followed by its sub-folders of the usual names (Matrices, Matrix,
// Photometry, Thumbnails, Pictures, Images, Catalogue, Catalog, Documents,
// letter case ignored), then the folders
// of `folders`. Nothing below is entered: a home folder that holds the old
// catalogue is never searched through, and a hidden folder or a link to a
// folder is never taken.
std::vector<std::filesystem::path> FoldersToSearch(const std::vector<std::filesystem::path>& beside,
                                                   const CatalogueFolders& folders);

// Each matrix file, picture and default picture of the luminaires of `db`
// that its folder lacks is looked for in FoldersToSearch(`searched`,
// `folders`) (letter case ignored; the folders are listed once) and copied
// in; all or nothing. `progress`, when given, is told of each file.
BroughtFiles BringFiles(const hv::catalog::Connection& db, const CatalogueFolders& folders,
                        const std::vector<std::filesystem::path>& searched, const BringProgress& progress = {},
                        const CopyTexts& copyTexts = {});

struct BringTexts;

// Beyond this many luminaires the files are brought under a window that
// counts them and offers Cancel; fewer are brought before a user would wait.
inline constexpr int kQuietLuminaires = 200;

// BringFiles, under the counting window (`texts`) when `db` holds more than
// kQuietLuminaires luminaires.
BroughtFiles BringCounted(const hv::catalog::Connection& db, const CatalogueFolders& folders,
                          const std::vector<std::filesystem::path>& searched, const BringTexts& texts);

// Asks whether to convert the Access catalogue `mdb` into a new catalogue
// (beside it when that folder can be written, else in the data folder); on
// Yes converts it, offers to convert lamp fluxes that are surely lumens,
// brings the luminaires' files from beside the old catalogue (asking for
// their folder when some are not found) and lists the luminaires whose file
// is still missing. The new catalogue's path; none when declined or when the
// conversion failed (a message said why, nothing is left behind).
// When the catalogue is large the files are brought under a window that
// counts them and offers Cancel, which leaves the new catalogue without
// them. The sentences `texts` holds are the calling program's, in its
// language.
struct BringTexts {
  QString title;      // of the counting window
  QString count;      // "Luminaire file %1 of %2"
  QString cancel;     // its button
  QString links;      // over the list of the luminaires whose file is a link
  QString cancelled;  // the files were not brought: the copy was cancelled
  // The boxes' title and sentences; the built-in English ones unless the
  // caller gives its own.
  QString box = QStringLiteral("Access catalogue");
  QString notCatalogue = QStringLiteral("%1.\n\nNothing was imported.");  // the cause
  QString offer = QStringLiteral(  // the old and the new catalogue
      "The catalogue \"%1\" is an Access catalogue, which this program does not open.\n\n"
      "Import it into the new catalogue \"%2\" and use that one?");
  QString notImported = QStringLiteral("The catalogue could not be imported:\n%1");  // the cause
  QString lumens = QStringLiteral(  // the limit, the lamps
      "The flux of these lamps is above %1 klm, more than any lamp gives: it is surely in lumens.\n\n%2\n\n"
      "Divide it by 1000 to make it klm?");
  QString askFolder = QStringLiteral(  // how many
      "%1 photometric files or pictures of the old catalogue were not found beside it: the folder that holds them");
  QString notCopied = QStringLiteral("The files of the old catalogue could not be copied:\n%1");  // the cause
  QString refused = QStringLiteral(
      "These luminaires name a file with a name that is not a file name (one name of at most 255 bytes, without a "
      "folder, \"/\", a backslash, \"*\", \"?\" or a control character, and not made only of dots and blanks); it "
      "was neither looked for nor copied:");
  QString missing =
      QStringLiteral("These luminaires have no file yet; they show no diagram until it is put in place:");
  CopyTexts copy;
};
std::optional<QString> OfferAccessConversion(const QString& mdb, const CatalogueFolders& folders,
                                             const BringTexts& texts);

}  // namespace hv::keeper
