#include "catalog/merge/merge.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "catalog/db/catalog_files.h"
#include "catalog/jet/jet_catalogue.h"
#include "catalog/paths/data_folder.h"
#include "texts/textlib.h"

namespace hv::catalog {
namespace fs = std::filesystem;

namespace {

// The luminaire as a user knows it, and its matrix.
std::string LuminaireName(const FixtureRow& row) {
  return "\"" + FixtureName(row) + "\" (matrix " + ShownFileName(row.cMatrix.value_or("")) + ")";
}

Outcome Merge(const fs::path& catalogue, const fs::path& backup, const std::function<Outcome(Connection&)>& openBackup) {
  Connection target;
  if (Outcome o = target.Open(catalogue, Connection::Mode::ReadWrite); !o) return o;
  if (target.ReadOnly())
    return Outcome::Failure("The catalogue \"" + catalogue.string() + "\" cannot be written");
  Transaction transaction(target);
  if (Outcome o = transaction.Begin(); !o) return o;

  Connection source;
  if (Outcome o = openBackup(source); !o) return o;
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

  // A row is looked at only once it is known to be carried over: a row whose
  // luminaire the catalogue already holds is skipped whatever else it holds.
  // A row to be written is read as the backup holds it (a number column
  // holding a text would be merged as 0) and its file names held to the rule
  // (a name with a folder in it would lead the programs out of the
  // catalogue's folders). The first row refused stops the merge, and the
  // transaction takes back the rows added before it.
  for (std::size_t i = 0; i < rows->size(); ++i) {
    const Read& read = (*rows)[i];
    if (read.origin && (!read.row.nCompetitor || *read.row.nCompetitor == 0)) continue;
    const std::optional<bool> known = HasFixtureIdentity(target, read.row, &error);
    if (!known) return Outcome::Failure(error);
    if (*known) continue;
    if (read.refusal) return refused(i, "cannot be read: " + *read.refusal);
    if (const auto name = RowFileNameRefusal(read.row))
      return refused(i, "cannot be merged: its field " + name->field + " holds \"" + ShownFileName(name->name) +
                            "\", which is " + kNotAFileName);
    if (Outcome o = AddFixture(target, read.row); !o)
      return refused(i, "cannot be added: " + FixtureRefusal(o.error(), read.row));
  }
  return transaction.Commit();
}

}  // namespace

Outcome MergeCatalog(const fs::path& catalogue, const fs::path& backup) {
  return Merge(catalogue, backup, [&](Connection& source) { return OpenOtherCatalogue(source, backup); });
}

Outcome MergeCatalog(const fs::path& catalogue, const hv::OrdinaryFile& backupFile, const FilePlace& place,
                     const fs::path& backup) {
  return Merge(catalogue, backup,
               [&](Connection& source) { return OpenOtherCatalogue(source, backupFile, place, backup); });
}

namespace {

// The folder of the user's settings: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config.
fs::path ConfigFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "") / ".config";
}

// The value of `key` in `section` of an INI file as the catalogue manager
// writes it; empty when there is none, or when the name leads to no settings
// file (read within a settings file's bound, without waiting for a pipe).
std::string IniValue(const fs::path& file, std::string_view section, std::string_view key) {
  std::string text;
  if (hv::ReadOrdinaryFile(file, hv::kMaxSettingsFileBytes, text) != hv::FileRefusal::None) return {};
  std::istringstream in(text);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('[')) {
      inside = line == "[" + std::string(section) + "]";
      continue;
    }
    if (!inside || !line.starts_with(key)) continue;
    std::string_view rest = std::string_view(line).substr(key.size());
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    if (!rest.starts_with('=')) continue;
    rest.remove_prefix(1);
    while (rest.starts_with(' ')) rest.remove_prefix(1);
    return std::string(rest);
  }
  return {};
}

std::string Said(std::string text, const fs::path& path) {
  if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, path.string());
  return text;
}

}  // namespace

MergeTexts KeeperLanguageTexts(const fs::path& libraries) {
  MergeTexts texts;
  std::string dll = IniValue(ConfigFolder() / "Velluce" / "CatalogKeeper.ini", "Settings", "LanguageDLL");
  if (dll.empty()) dll = "FixtureTextUK.dll";
  const auto dot = dll.find('.');
  if (dot == std::string::npos) return texts;
  const auto library = hv::texts::TextObject::Create(libraries, dll.substr(0, dot) + ".Language");
  if (!library) return texts;
  for (auto [id, text] : {std::pair{9440, &texts.folderLink}, {9441, &texts.copyLink}})
    if (auto said = library->GetResString(id)) *text = *said;
  return texts;
}

int RunCatalogMerge(std::FILE* err, const MergeTexts& texts, const MergeSeams& seams) {
  const fs::path catalogue = DefaultCatalogue();
  // The backup copy as this platform writes it, else as the Access suite did.
  std::error_code ec;
  fs::path backup = DataFolder() / "Backup" / "Fixture.db";
  if (!fs::is_regular_file(backup, ec)) backup.replace_extension(".mdb");
  // Both tests are always made, the backup first.
  const bool haveBackup = fs::is_regular_file(backup, ec);
  const bool haveCatalogue = fs::is_regular_file(catalogue, ec);
  if (!haveBackup || !haveCatalogue) return 0;
  if (seams.beforeOpen) seams.beforeOpen();
  const auto refuse = [err](const std::string& why) {
    std::fprintf(err, "CatalogMerge: %s\n", why.c_str());
    return 1;
  };
  // The backup folder may come from an archive, which keeps links: the rows
  // merged are those of the backup copy itself in the data folder, never of
  // a file or folder a link points to. The folder and the copy are opened
  // once, neither through a link, and the copy is read from what was opened,
  // never by its name again: a link put in its place later leads nowhere.
  const int folder = ::open(backup.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) {
    const int cause = errno;
    if (fs::is_symlink(fs::symlink_status(backup.parent_path(), ec)))
      return refuse(Said(texts.folderLink, backup.parent_path()));
    // Gone since it was looked for: as a missing backup, nothing to merge.
    if (cause == ENOENT) return 0;
    return refuse("The backup folder \"" + backup.parent_path().string() + "\" cannot be read (" +
                  std::strerror(cause) + "). Nothing was merged.");
  }
  // The folder stays open while the copy is read: its logs are read from it too.
  const hv::OrdinaryFile file = hv::OrdinaryFile::OpenInFolder(folder, backup.filename(), hv::kMaxCatalogueBytes);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } const closer{folder};
  switch (file.refusal()) {
    case hv::FileRefusal::None: break;
    case hv::FileRefusal::Missing: return 0;
    case hv::FileRefusal::Link: return refuse(Said(texts.copyLink, backup));
    default:
      return refuse("The backup copy \"" + backup.string() + "\" " +
                    RefusalWords(file.refusal(), hv::kMaxCatalogueBytes) + ". Nothing was merged.");
  }
  if (seams.afterOpen) seams.afterOpen();
  const Outcome outcome = MergeCatalog(catalogue, file, {folder, backup.filename()}, backup);
  if (outcome) return 0;
  return refuse(outcome.error());
}

}  // namespace hv::catalog
