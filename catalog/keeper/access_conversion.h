// An Access catalogue named to the catalogue manager (chosen with Connect, or
// named by the main program's catalogue setting): the conversion into a new
// catalogue that the main program makes, offered; the lamp fluxes that are
// surely lumens; and the photometric files and pictures of its luminaires,
// brought from the old catalogue's own folders.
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
  // The files found but not read (larger than their kind's bound, or no
  // ordinary file by the time they were copied), each as the copy's refusal
  // names it and says why; the others were brought all the same.
  std::vector<std::string> unread;
  std::optional<std::string> error;  // a copy that could not be written: nothing was copied
  bool cancelled = false;            // the user stopped it: nothing was copied
};

// The count of the files looked at of all to bring; false when the user
// asks to stop.
using BringProgress = std::function<bool(int done, int total)>;

// Where an old catalogue's files are looked for besides the folders of the
// settings.
struct OldCatalogueFolders {
  std::filesystem::path catalogue;  // the old catalogue's own folder
  std::filesystem::path named;      // a folder the user named for them; empty when none
};

// Whether `folder` is an account's home folder, whoever's: the one HOME
// names, the account's own, its owner's, /root, a folder in a folder of
// homes ("home", "Users", "Documents and Settings", as this system and the
// other one keep them: an old disk mounted here has its own), or a folder
// that bears a home's marks (.ssh, .config, .bashrc, Desktop, NTUSER.DAT),
// as an old home does wherever it is mounted or copied. Its own folders
// (Documents, Pictures, ...) are a person's, whatever their names say.
bool IsHomeFolder(const std::filesystem::path& folder);

// The folders the files of an old catalogue are looked for in, each once
// (one folder reached by two names, or named by several settings, is listed
// once), in this order: the sub-folders of the old catalogue's own folder
// that hold a catalogue's files (Matrices, Matrix, Photometry, Thumbnails,
// Pictures, Images, letter case ignored); the folder the user named and its
// sub-folders of those names; then the folders of `folders`. The old
// catalogue's folder itself holds the catalogue, not its files, and is not
// searched. A home folder is never searched, nor its own folders: an old
// catalogue kept in a home folder brings its files from the settings'
// folders only. Nothing below is entered, and a hidden folder or a link to a
// folder is never taken.
std::vector<std::filesystem::path> FoldersToSearch(const OldCatalogueFolders& old, const CatalogueFolders& folders);

// Each matrix file, picture and default picture of the luminaires of `db`
// that its folder lacks is looked for in FoldersToSearch(`old`, `folders`)
// (letter case ignored; each folder is listed once and each name looked up
// once, however many luminaires share it) and copied in; all or nothing.
// `progress`, when given, is told of each name.
BroughtFiles BringFiles(const hv::catalog::Connection& db, const CatalogueFolders& folders,
                        const OldCatalogueFolders& old, const BringProgress& progress = {},
                        const CopyTexts& copyTexts = {});

struct BringTexts;

// BringFiles under the window that counts the files and offers Cancel
// (`texts`) whenever `db` holds a luminaire: how long the search takes
// depends on the folders as much as on the catalogue, and a large folder
// makes a few luminaires as slow as many.
BroughtFiles BringCounted(const hv::catalog::Connection& db, const CatalogueFolders& folders,
                          const OldCatalogueFolders& old, const BringTexts& texts);

// Asks whether to convert the Access catalogue `mdb` into a new catalogue
// (beside it when that folder can be written, else in the data folder); on
// Yes converts it, offers to convert lamp fluxes that are surely lumens,
// brings the luminaires' files from the old catalogue's own folders (asking for
// their folder when some are not found) and lists the luminaires whose file
// is still missing. The new catalogue's path; none when declined or when the
// conversion failed (a message said why, nothing is left behind).
// The files are brought under a window that counts them and offers Cancel,
// which leaves the new catalogue without them. The sentences `texts` holds are the calling program's, in its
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
  QString unread = QStringLiteral(
      "These files of the old catalogue were found but not brought, for the reason given; the luminaires that name "
      "them have no file yet:");
  CopyTexts copy;
};
std::optional<QString> OfferAccessConversion(const QString& mdb, const CatalogueFolders& folders,
                                             const BringTexts& texts);

}  // namespace hv::keeper
