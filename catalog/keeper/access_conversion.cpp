#include "catalog/keeper/access_conversion.h"

#include <QFileInfo>
#include <QStringList>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <system_error>
#include <utility>

#include "catalog/db/catalog_files.h"
#include "catalog/jet/jet_catalogue.h"
#include "catalog/keeper/keeper_model.h"
#include "catalog/keeper/staged_copies.h"
#include "catalog/paths/data_folder.h"
#include "platform/widgets/job_window.h"
#include "platform/widgets/presenter.h"

namespace hv::keeper {

namespace fs = std::filesystem;
using hv::catalog::Connection;
using hv::catalog::Outcome;
using hv::catalog::Statement;

namespace {


QString Lines(const std::vector<std::string>& lines, std::size_t most) {
  QStringList out;
  for (std::size_t i = 0; i < lines.size() && i < most; ++i) out << QString::fromStdString(lines[i]);
  if (lines.size() > most) out << QStringLiteral("... and %1 more").arg(lines.size() - most);
  return out.join(QLatin1Char('\n'));
}

}  // namespace

std::vector<std::string> LampsInLumens(const Connection& db) {
  const auto rows = hv::catalog::Collect<std::string>(
      db, "SELECT cSource, nWattage, dFlux FROM hvLamp WHERE dFlux > ?1 ORDER BY rowid",
      [](Statement& s) { s.BindSingle(1, static_cast<float>(kMostLampKlm)); },
      [](const Statement& s) {
        return s.Text(0).value_or("") + " " + std::to_string(s.Int(1).value_or(0)) + " W: " +
               QString::number(s.Single(2).value_or(0), 'g', 9).toStdString();
      });
  return rows.value_or(std::vector<std::string>{});
}

CatalogueFolders FoldersOfSettings(const QSettings& velluce) {
  CatalogueFolders folders;
  const auto read = [&velluce](const QString& key, const fs::path& fallback) {
    return fs::path(velluce.value(key, QString::fromStdString(fallback.string())).toString().toStdString());
  };
  for (std::size_t i = 0; i < kMatrixKeys.size(); ++i)
    folders.matrix[i] =
        read(QStringLiteral("MatrixPath/") + QLatin1String(kMatrixKeys[i]), hv::catalog::DefaultMatrixFolder());
  folders.pictures = read(QStringLiteral("General/PathOfPictures"), hv::catalog::DefaultPictureFolder());
  return folders;
}

Outcome ConvertLampsToKlm(Connection& db) {
  Statement s;
  if (Outcome o = s.Prepare(db, "UPDATE hvLamp SET dFlux = dFlux / 1000 WHERE dFlux > ?1"); !o) return o;
  s.BindSingle(1, static_cast<float>(kMostLampKlm));
  return s.Run();
}

namespace {

// A folder as the file system knows it, whatever name reaches it; empty when
// it is not there.
std::string Identity(const fs::path& folder) {
  struct stat at {};
  if (::stat(folder.c_str(), &at) != 0 || !S_ISDIR(at.st_mode)) return {};
  return std::to_string(at.st_dev) + ":" + std::to_string(at.st_ino);
}

// The home folder the account database gives the account `uid`; empty when
// it gives none.
std::string AccountHome(uid_t uid) {
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  passwd entry {};
  passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return {};
  return found->pw_dir;
}

// Whether a folder named `name` holds the accounts' homes, on this system or
// on a disk of another mounted here: "home", "Users" or "Documents and
// Settings", in any letter case.
bool HoldsHomes(const fs::path& name) {
  const QString folder = QString::fromStdString(name.filename().string()).toLower();
  return folder == QLatin1String("home") || folder == QLatin1String("users") ||
         folder == QLatin1String("documents and settings");
}

// Whether `folder` holds what only a home holds: an account's keys or
// settings (.ssh, .config, .bashrc), a desktop, or the other system's
// registry of the account (NTUSER.DAT), in any letter case. An old home
// copied or mounted anywhere keeps them whatever its folder is called.
bool BearsHomeMarks(const fs::path& folder) {
  static const std::set<QString> marks = {QStringLiteral(".ssh"), QStringLiteral(".config"), QStringLiteral(".bashrc"),
                                          QStringLiteral("desktop"), QStringLiteral("ntuser.dat")};
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (marks.count(QString::fromStdString(it->path().filename().string()).toLower())) return true;
  return false;
}

}  // namespace

bool IsHomeFolder(const fs::path& folder) {
  const std::string identity = Identity(folder);
  if (identity.empty()) return false;
  struct stat owner {};
  const uid_t ownerUid = ::stat(folder.c_str(), &owner) == 0 ? owner.st_uid : ::getuid();
  const char* home = std::getenv("HOME");
  for (const std::string& other :
       {std::string(home ? home : ""), AccountHome(::getuid()), AccountHome(ownerUid), std::string("/root")})
    if (!other.empty() && Identity(other) == identity) return true;
  // A folder of a folder of homes, as the folder is named or as it is.
  std::error_code ec;
  const fs::path real = fs::canonical(folder, ec);
  const fs::path named = fs::absolute(folder, ec).lexically_normal();
  for (const fs::path& path : {real, named.has_filename() ? named : named.parent_path()})
    if (!path.empty() && path.has_parent_path() && HoldsHomes(path.parent_path())) return true;
  return BearsHomeMarks(folder);
}

std::vector<fs::path> FoldersToSearch(const OldCatalogueFolders& old, const CatalogueFolders& folders) {
  // The program's own folder names for photometric files and pictures, and
  // those an older installation or a designer gave the same folders.
  // Documents are not brought, so no folder of documents is looked at.
  static const std::set<std::string> usual = {"matrices", "matrix", "photometry", "thumbnails", "pictures", "images"};
  std::vector<fs::path> out;
  std::set<std::string> listed;
  const auto add = [&](const fs::path& folder) {
    const std::string identity = Identity(folder);
    if (!identity.empty() && listed.insert(identity).second) out.push_back(folder);
  };
  const auto catalogueFolders = [&](const fs::path& folder) {
    std::vector<fs::path> subs;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code ignored;
      if (!fs::is_directory(it->symlink_status(ignored))) continue;
      const QString name = QString::fromStdString(it->path().filename().string()).toLower();
      if (usual.count(name.toStdString()) && !IsHomeFolder(it->path())) subs.push_back(it->path());
    }
    std::sort(subs.begin(), subs.end());
    for (const fs::path& sub : subs) add(sub);
  };
  if (!old.catalogue.empty() && !IsHomeFolder(old.catalogue)) catalogueFolders(old.catalogue);
  if (!old.named.empty() && !IsHomeFolder(old.named)) {
    add(old.named);
    catalogueFolders(old.named);
  }
  for (const fs::path& folder : folders.matrix)
    if (!folder.empty()) add(folder);
  if (!folders.pictures.empty()) add(folders.pictures);
  return out;
}

BroughtFiles BringFiles(const Connection& db, const CatalogueFolders& folders, const OldCatalogueFolders& old,
                        const BringProgress& progress, const CopyTexts& copyTexts) {
  BroughtFiles out;
  std::string error;
  const auto formats = hv::catalog::ReadFormats(db, &error);
  const auto rows = formats ? hv::catalog::ReadFixtures(db, &error) : std::nullopt;
  if (!rows) {
    out.error = error;
    return out;
  }
  std::map<std::int32_t, std::string> extensions;
  for (const auto& f : *formats)
    if (f.nID) extensions.emplace(*f.nID, f.cExtension.value_or(""));
  // One file a luminaire wants, and what became of it: luminaires that share
  // a file share its look-up and its copy.
  enum class Fate { Present, Missing, Link, Unread, Staged };
  struct File {
    std::string name;
    fs::path folder;
    std::uint64_t bound;  // the most bytes a file of its kind is copied to
    Fate fate = Fate::Missing;
  };
  struct Wanted {
    std::string luminaire, field;
    std::size_t file;
  };
  std::vector<File> files;
  std::map<std::pair<std::string, std::string>, std::size_t> fileOf;
  std::vector<Wanted> wanted;
  const auto want = [&](const std::string& luminaire, const char* field, const std::string& name,
                        const fs::path& folder, std::uint64_t bound) {
    const std::string identity = Identity(folder);
    const auto key = std::pair{identity.empty() ? folder.lexically_normal().string() : identity, name};
    const auto [at, added] = fileOf.try_emplace(key, files.size());
    if (added) files.push_back({name, folder, bound});
    wanted.push_back({luminaire, field, at->second});
  };
  for (const auto& r : *rows) {
    const std::int32_t format = r.nFmt.value_or(0);
    // A name that is no bare file name is neither looked for nor copied: it
    // would reach outside the folders, or match files it does not name.
    const auto named = [&](const char* field, const std::string& name) {
      if (hv::catalog::IsBareFileName(name)) return true;
      out.refused.push_back(hv::catalog::FixtureName(r) + ": " + field + " \"" + hv::catalog::ShownFileName(name) +
                            "\"");
      return false;
    };
    if (format >= 1 && format <= 8 && r.cMatrix && !r.cMatrix->empty() && named("cMatrix", *r.cMatrix))
      want(hv::catalog::FixtureName(r), "cMatrix", hv::catalog::MatrixFileName(format, *r.cMatrix, extensions[format]),
           folders.matrix[static_cast<std::size_t>(format - 1)], hv::kMaxPhotometryBytes);
    for (const auto& [picture, field] : {std::pair{&r.cPicture, "cPicture"}, {&r.cPictureDefault, "cPictureDefault"}})
      if (*picture && !(*picture)->empty() && named(field, **picture))
        want(hv::catalog::FixtureName(r), field, **picture, folders.pictures, hv::kMaxPictureBytes);
  }
  // Each folder is listed once and each name looked up in the lists: the
  // folders searched, and the folders the files go to, which tell the files
  // already there (hidden ones too, as the programs open them).
  const std::vector<fs::path> searched = FoldersToSearch(old, folders);
  std::deque<hv::catalog::FolderIndex> indexes;  // stays where it is as it grows
  std::map<std::string, std::size_t> indexOf;
  const auto index = [&](const fs::path& folder) -> const hv::catalog::FolderIndex* {
    const std::string identity = Identity(folder);
    if (identity.empty()) return nullptr;
    const auto [at, added] = indexOf.try_emplace(identity, indexes.size());
    if (added) indexes.emplace_back(std::vector<fs::path>{folder}, hv::catalog::FolderIndex::Hidden::Listed);
    return &indexes[at->second];
  };
  for (const fs::path& folder : searched) index(folder);
  const std::size_t searchedCount = indexes.size();
  const auto search = [&](const std::string& name) {
    // A hidden file (a home's settings, a key) is never taken from elsewhere.
    if (name.starts_with('.')) return hv::catalog::FoundFile{};
    for (std::size_t i = 0; i < searchedCount; ++i)
      if (hv::catalog::FoundFile found = indexes[i].Find(name); !found.path.empty()) return found;
    return hv::catalog::FoundFile{};
  };

  StagedCopies copies(copyTexts);
  int staged = 0;
  const int total = static_cast<int>(files.size());
  for (int i = 0; i < total; ++i) {
    if (progress && !progress(i, total)) {
      out = BroughtFiles{};
      out.cancelled = true;
      return out;
    }
    File& file = files[static_cast<std::size_t>(i)];
    if (file.folder.empty()) continue;  // no folder to put it in: it stays missing
    if (const hv::catalog::FolderIndex* there = index(file.folder); there && !there->Find(file.name).path.empty()) {
      file.fate = Fate::Present;
      continue;
    }
    const hv::catalog::FoundFile found = search(file.name);
    if (found.path.empty()) continue;
    if (found.link) {
      file.fate = Fate::Link;
      continue;
    }
    // A file found that is not read (over its kind's bound, no ordinary
    // file) is named and left; the others still come. A copy that cannot be
    // written stops them all.
    bool unread = false;
    if (auto failure = copies.Stage(found.path, file.folder / file.name, file.bound, StagedCopies::Links::Refused,
                                    &unread)) {
      if (unread) {
        file.fate = Fate::Unread;
        out.unread.push_back(*failure);
        continue;
      }
      out.error = *failure;
      out.refused.clear();
      out.unread.clear();
      return out;
    }
    file.fate = Fate::Staged;
    ++staged;
  }
  if (progress) progress(total, total);
  if (auto failure = copies.Place()) {
    out.error = *failure;
    out.refused.clear();
    out.unread.clear();
    return out;
  }
  for (const Wanted& w : wanted) {
    const File& file = files[w.file];
    if (file.fate == Fate::Missing) out.missing.push_back(w.luminaire + ": " + file.name);
    if (file.fate == Fate::Link) out.links.push_back(w.luminaire + ": " + w.field + " \"" + file.name + "\"");
  }
  out.copied = staged;
  return out;
}

BroughtFiles BringCounted(const Connection& db, const CatalogueFolders& folders, const OldCatalogueFolders& old,
                          const BringTexts& texts) {
  const auto count = hv::catalog::Collect<int>(db, "SELECT count(*) FROM hvFixture",
                                               [](const Statement& s) { return s.Int(0).value_or(0); });
  if (!count || count->empty() || count->front() == 0) return BringFiles(db, folders, old, {}, texts.copy);
  BroughtFiles brought;
  const hv::widgets::JobWindowTexts window{QStringLiteral("frmBringFiles"), texts.title, texts.count, texts.cancel};
  // The window's thread waits in the window's loop and touches neither the
  // catalogue nor the result until the work has ended.
  const hv::widgets::JobOutcome ran =
      hv::widgets::RunJobWithWindow(window, count->front(), [&](hv::jobs::JobContext& context) {
        brought = BringFiles(db, folders, old, [&context](int done, int total) {
          context.Report(done, total);
          return !context.StopRequested();
        }, texts.copy);
        return !brought.cancelled;
      });
  if (ran.state == hv::jobs::JobState::Failed) {
    brought = BroughtFiles{};
    brought.error = ran.failure;
  }
  return brought;
}

std::optional<QString> OfferAccessConversion(const QString& mdb, const CatalogueFolders& folders,
                                             const BringTexts& texts) {
  const fs::path source = mdb.toStdString();
  // A file that is no catalogue is said to be so before any import is offered.
  if (const Outcome o = hv::catalog::CheckAccessCatalogueTables(source); !o) {
    hv::widgets::ShowMessage(texts.notCatalogue.arg(QString::fromStdString(o.error())), texts.box,
                             hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
    return std::nullopt;
  }
  const QFileInfo folder(QFileInfo(mdb).absolutePath());
  const fs::path target = hv::catalog::AccessImportTarget(source, folder.isDir() && folder.isWritable());
  const QString targetText = QString::fromStdString(target.string());
  const auto answer = hv::widgets::ShowMessage(
      texts.offer.arg(mdb, targetText),
      texts.box, hv::widgets::MessageButtons::YesNo, hv::widgets::MessageIcon::Question);
  if (answer != hv::widgets::MessageAnswer::Yes) return std::nullopt;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (const Outcome o = hv::catalog::ConvertAccessCatalogue(source, target); !o) {
    hv::widgets::ShowMessage(texts.notImported.arg(QString::fromStdString(o.error())),
                             texts.box, hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
    return std::nullopt;
  }
  Connection db;
  if (!db.Open(target)) return targetText;  // opening it again says why

  const std::vector<std::string> lumens = LampsInLumens(db);
  if (!lumens.empty() &&
      hv::widgets::ShowMessage(
          texts.lumens.arg(QString::number(kMostLampKlm), Lines(lumens, 20)),
          texts.box, hv::widgets::MessageButtons::YesNo, hv::widgets::MessageIcon::Question) ==
          hv::widgets::MessageAnswer::Yes) {
    if (const Outcome o = ConvertLampsToKlm(db); !o)
      hv::widgets::ShowMessage(QString::fromStdString(o.error()), texts.box, hv::widgets::MessageButtons::Ok,
                               hv::widgets::MessageIcon::Warning);
  }

  // The luminaires' files, from the old catalogue's own folders, then from a folder the user names.
  OldCatalogueFolders old{fs::absolute(source).parent_path(), {}};
  BroughtFiles brought = BringCounted(db, folders, old, texts);
  if (!brought.error && !brought.cancelled && !brought.missing.empty()) {
    const std::optional<QString> chosen = hv::widgets::AskFolder(
        texts.askFolder.arg(brought.missing.size()),
        QFileInfo(mdb).absolutePath());
    if (chosen && !chosen->isEmpty()) {
      old.named = chosen->toStdString();
      brought = BringCounted(db, folders, old, texts);
    }
  }
  if (brought.error) {
    hv::widgets::ShowMessage(texts.notCopied.arg(QString::fromStdString(*brought.error)),
                             texts.box, hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
    return targetText;
  }
  if (brought.cancelled) {
    hv::widgets::ShowMessage(texts.cancelled, texts.box, hv::widgets::MessageButtons::Ok,
                             hv::widgets::MessageIcon::Warning);
    return targetText;
  }
  if (!brought.refused.empty())
    hv::widgets::ShowMessage(texts.refused + QStringLiteral("\n\n") + Lines(brought.refused, 30),
                             texts.box, hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
  if (!brought.links.empty())
    hv::widgets::ShowMessage(texts.links + QStringLiteral("\n\n") + Lines(brought.links, 30), texts.box,
                             hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
  if (!brought.unread.empty())
    hv::widgets::ShowMessage(texts.unread + QStringLiteral("\n\n") + Lines(brought.unread, 30), texts.box,
                             hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
  if (!brought.missing.empty())
    hv::widgets::ShowMessage(
        texts.missing + QStringLiteral("\n\n") + Lines(brought.missing, 30),
        texts.box, hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
  return targetText;
}

}  // namespace hv::keeper
