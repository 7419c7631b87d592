#include "catalog/keeper/access_conversion.h"

#include <QFileInfo>
#include <QStringList>

#include <map>
#include <system_error>

#include "catalog/db/catalog_files.h"
#include "catalog/jet/jet_catalogue.h"
#include "catalog/keeper/keeper_model.h"
#include "catalog/keeper/staged_copies.h"
#include "catalog/paths/data_folder.h"
#include "platform/widgets/presenter.h"

namespace hv::keeper {

namespace fs = std::filesystem;
using hv::catalog::Connection;
using hv::catalog::Outcome;
using hv::catalog::Statement;

namespace {

const QString kTitle = QStringLiteral("Access catalogue");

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

BroughtFiles BringFiles(const Connection& db, const CatalogueFolders& folders, const std::vector<fs::path>& searched) {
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
  // The file found under the searched folders, or an empty path.
  auto find = [&searched](const std::string& name) {
    for (const fs::path& folder : searched) {
      const std::string holder = hv::catalog::FindFileInTree(folder.string(), name);
      if (!holder.empty()) return hv::catalog::FindFileNoCase(holder, name);
    }
    return fs::path();
  };
  StagedCopies copies;
  int staged = 0;
  for (const auto& r : *rows) {
    std::vector<std::pair<std::string, fs::path>> files;  // name, folder
    const std::int32_t format = r.nFmt.value_or(0);
    // A name that is no bare file name is neither looked for nor copied: it
    // would reach outside the folders, or match files it does not name.
    const auto named = [&](const char* field, const std::string& name) {
      if (hv::catalog::IsBareFileName(name)) return true;
      out.refused.push_back(hv::catalog::FixtureName(r) + ": " + field + " \"" + name + "\"");
      return false;
    };
    if (format >= 1 && format <= 8 && r.cMatrix && !r.cMatrix->empty() && named("cMatrix", *r.cMatrix))
      files.emplace_back(hv::catalog::MatrixFileName(format, *r.cMatrix, extensions[format]),
                         folders.matrix[static_cast<std::size_t>(format - 1)]);
    for (const auto& [picture, field] : {std::pair{&r.cPicture, "cPicture"}, {&r.cPictureDefault, "cPictureDefault"}})
      if (*picture && !(*picture)->empty() && named(field, **picture)) files.emplace_back(**picture, folders.pictures);
    for (const auto& [name, folder] : files) {
      if (!folder.empty() && !hv::catalog::FindFileNoCase(folder, name).empty()) continue;
      const fs::path found = folder.empty() ? fs::path() : find(name);
      if (found.empty()) {
        out.missing.push_back(hv::catalog::FixtureName(r) + ": " + name);
        continue;
      }
      if (auto failure = copies.Stage(found, folder / name)) {
        out.error = *failure;
        out.missing.clear();
        out.refused.clear();
        return out;
      }
      ++staged;
    }
  }
  if (auto failure = copies.Place()) {
    out.error = *failure;
    return out;
  }
  out.copied = staged;
  return out;
}

std::optional<QString> OfferAccessConversion(const QString& mdb, const CatalogueFolders& folders) {
  const fs::path source = mdb.toStdString();
  // A file that is no catalogue is said to be so before any import is offered.
  if (const Outcome o = hv::catalog::CheckAccessCatalogueTables(source); !o) {
    hv::widgets::ShowMessage(QString::fromStdString(o.error()) + QStringLiteral(".\n\nNothing was imported."), kTitle,
                             hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
    return std::nullopt;
  }
  const QFileInfo folder(QFileInfo(mdb).absolutePath());
  const fs::path target = hv::catalog::AccessImportTarget(source, folder.isDir() && folder.isWritable());
  const QString targetText = QString::fromStdString(target.string());
  const auto answer = hv::widgets::ShowMessage(
      QStringLiteral("The catalogue \"%1\" is an Access catalogue, which this program does not open.\n\n"
                     "Import it into the new catalogue \"%2\" and use that one?")
          .arg(mdb, targetText),
      kTitle, hv::widgets::MessageButtons::YesNo, hv::widgets::MessageIcon::Question);
  if (answer != hv::widgets::MessageAnswer::Yes) return std::nullopt;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (const Outcome o = hv::catalog::ConvertAccessCatalogue(source, target); !o) {
    hv::widgets::ShowMessage(QStringLiteral("The catalogue could not be imported:\n") + QString::fromStdString(o.error()),
                             kTitle, hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
    return std::nullopt;
  }
  Connection db;
  if (!db.Open(target)) return targetText;  // opening it again says why

  const std::vector<std::string> lumens = LampsInLumens(db);
  if (!lumens.empty() &&
      hv::widgets::ShowMessage(
          QStringLiteral("The flux of these lamps is above %1 klm, more than any lamp gives: it is surely in "
                         "lumens.\n\n%2\n\nDivide it by 1000 to make it klm?")
              .arg(kMostLampKlm)
              .arg(Lines(lumens, 20)),
          kTitle, hv::widgets::MessageButtons::YesNo, hv::widgets::MessageIcon::Question) ==
          hv::widgets::MessageAnswer::Yes) {
    if (const Outcome o = ConvertLampsToKlm(db); !o)
      hv::widgets::ShowMessage(QString::fromStdString(o.error()), kTitle, hv::widgets::MessageButtons::Ok,
                               hv::widgets::MessageIcon::Warning);
  }

  // The luminaires' files, from beside the old catalogue, then from a folder the user names.
  std::vector<fs::path> searched{fs::absolute(source).parent_path()};
  BroughtFiles brought = BringFiles(db, folders, searched);
  if (!brought.error && !brought.missing.empty()) {
    const std::optional<QString> chosen = hv::widgets::AskFolder(
        QStringLiteral("%1 photometric files or pictures of the old catalogue were not found beside it: "
                       "the folder that holds them")
            .arg(brought.missing.size()),
        QFileInfo(mdb).absolutePath());
    if (chosen && !chosen->isEmpty()) {
      searched.push_back(chosen->toStdString());
      brought = BringFiles(db, folders, searched);
    }
  }
  if (brought.error) {
    hv::widgets::ShowMessage(QStringLiteral("The files of the old catalogue could not be copied:\n") +
                                 QString::fromStdString(*brought.error),
                             kTitle, hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
    return targetText;
  }
  if (!brought.refused.empty())
    hv::widgets::ShowMessage(
        QStringLiteral("These luminaires name a file with a name that is not a file name (one name, without a "
                       "folder, \"/\", a backslash, \"*\" or \"?\", and neither \".\" nor \"..\"); it was neither "
                       "looked for nor copied:\n\n") +
            Lines(brought.refused, 30),
        kTitle, hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
  if (!brought.missing.empty())
    hv::widgets::ShowMessage(
        QStringLiteral("These luminaires have no file yet; they show no diagram until it is put in place:\n\n") +
            Lines(brought.missing, 30),
        kTitle, hv::widgets::MessageButtons::Ok, hv::widgets::MessageIcon::Warning);
  return targetText;
}

}  // namespace hv::keeper
