/*
 * Collects the distinct matrix references and the reflection table numbers of the chosen
 * catalogue, then looks for the file of each in the requested folder. Both lists are read in full
 * first, so the progress total is known before the first look-up. Failing to open the catalogue or
 * to read either list ends the run with one message; later problems add messages and the run goes
 * on.
 */
#include "catalog/keeper/verify_db.h"

#include <map>
#include <optional>

#include "catalog/db/catalog_files.h"
#include "catalog/jet/jet_catalogue.h"

namespace hv::keeper {

using hv::catalog::Connection;
using hv::catalog::Statement;

namespace {

const char* const kTitle = "Error when verifying Database";

struct Reference {
  std::int32_t format = 0;
  std::string name;
};

}  // namespace

VerifyResult VerifyCatalogue(const Connection& main, const VerifyRequest& request, const BulkProgress& progress) {
  VerifyResult result;
  auto fail = [&](const std::string& error) { result.messages.push_back({error, kTitle}); };
  // Declared outside the branch because `db` refers to it until the function returns.
  Connection other;
  if (!request.mainDB) {
    if (auto opened = hv::catalog::OpenOtherCatalogue(other, request.database); !opened) {
      fail(opened.error());
      return result;
    }
  }
  const Connection& db = request.mainDB ? main : other;
  std::string error;
  // NOCASE makes DISTINCT fold names differing only in case; in format 1, "123456a" and "123456b"
  // both become "123456" and are looked for once.
  const auto matrices = hv::catalog::Collect<Reference>(
      db,
      "SELECT DISTINCT nFmt, CASE WHEN nFmt = 1 THEN substr(cMatrix, 1, 6) ELSE cMatrix END COLLATE NOCASE"
      " FROM hvFixture",
      [](const Statement& s) { return Reference{s.Int(0).value_or(0), s.Text(1).value_or("")}; }, &error);
  if (!matrices) {
    fail(error);
    return result;
  }
  const auto tables = hv::catalog::Collect<std::string>(
      db, "SELECT cNumber FROM hvRTable ORDER BY rowid",
      [](const Statement& s) { return s.Text(0).value_or(""); }, &error);
  if (!tables) {
    fail(error);
    return result;
  }
  const int total = static_cast<int>(matrices->size() + tables->size());
  int done = 0;
  auto step = [&] {
    if (progress) progress(++done, total);
  };
  if (total > 0 && progress) progress(0, total);

  std::map<std::int32_t, std::string> extensions;
  if (const auto formats = hv::catalog::ReadFormats(db, &error)) {
    // A row without an id is skipped, and emplace keeps the first extension of a repeated id.
    for (const auto& f : *formats)
      if (f.nID) extensions.emplace(*f.nID, f.cExtension.value_or(""));
  } else {
    // No return here: the map stays empty, so each matrix below adds its own message, while the
    // tables are still checked.
    fail(error);
  }
  auto check = [&](const std::string& file) {
    if (hv::catalog::FindFileNoCase(request.folder, file).empty()) result.missing.push_back(file);
  };
  for (const Reference& r : *matrices) {
    const auto extension = extensions.find(r.format);
    if (extension == extensions.end()) fail("type of matrix unknown");
    else check(hv::catalog::MatrixFileName(r.format, r.name, extension->second));
    // Also reached for an unknown format, so that the count ends at `total`.
    step();
  }
  for (const std::string& number : *tables) {
    check(number + ".typ");
    step();
  }
  return result;
}

}  // namespace hv::keeper
