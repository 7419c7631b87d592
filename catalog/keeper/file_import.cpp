#include "catalog/keeper/file_import.h"

#include <system_error>
#include <vector>

#include "catalog/db/catalog_files.h"
#include "catalog/keeper/staged_copies.h"
#include "platform/report/rtf_parser.h"

namespace hv::keeper {

namespace fs = std::filesystem;
using hv::catalog::Connection;
using hv::catalog::Outcome;

namespace {

constexpr std::int32_t kMat = 1;

std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The first row of the matrix name in the format: MAT by its exact name and
// post, the others by the whole name without regard to case (a row whose name
// only begins with it is another luminaire).
std::optional<std::vector<std::int32_t>> FindRow(const Connection& db, const ImportRequest& r,
                                                 std::string* error) {
  const char* sql = r.format == kMat
                        ? "SELECT nID FROM hvFixture WHERE cMatrix = ?1 AND nFmt = ?2 ORDER BY rowid LIMIT 1"
                        : "SELECT nID FROM hvFixture WHERE cMatrix = ?1 COLLATE NOCASE AND nFmt = ?2 "
                          "ORDER BY rowid LIMIT 1";
  return hv::catalog::Collect<std::int32_t>(
      db, sql,
      [&](hv::catalog::Statement& s) {
        s.BindText(1, ImportMatrixName(r));
        s.BindInt(2, r.format);
      },
      [](const hv::catalog::Statement& s) { return s.Int(0).value_or(0); }, error);
}

hv::catalog::FixtureRow RowOf(const ImportRequest& r) {
  hv::catalog::FixtureRow row;
  row.nFmt = r.format;
  row.cType = r.type;
  row.cProtector = r.protector;
  row.cReflector = r.reflector;
  row.cSource = TrimBlanks(r.source);
  row.cSetting = r.setting;
  row.nWattage = r.wattage;
  row.nIncLabo = r.incLabo;
  row.nCompetitor = r.maintainer ? (r.competitor ? 1 : 0) : 1;
  row.cMatrix = ImportMatrixName(r);
  row.cLongSetting = r.longSetting;
  row.dFlashedArea = r.flashedArea;
  row.dLength = r.length;
  row.dWidth = r.width;
  row.dHeight = r.height;
  row.nIP = r.ip;
  row.cPictureDefault = r.defPicture.text;
  row.cPicture = r.picture.text;
  row.cCatalog = r.catalog.text;
  row.cComment = r.comment.text;
  row.nFlags = r.flags;
  return row;
}

// The database part: true with `added` set, or false with `error`.
bool WriteRows(Connection& db, const ImportRequest& r, bool& added, std::string& error) {
  hv::catalog::Transaction transaction(db);
  auto fail = [&](const Outcome& o) {
    error = o.error();
    return false;
  };
  if (Outcome o = transaction.Begin(); !o) return fail(o);
  const auto rows = FindRow(db, r, &error);
  if (!rows) return false;
  const std::string source = TrimBlanks(r.source);
  const auto lamps = hv::catalog::FindLamps(db, source, r.wattage, &error);
  if (!lamps) return false;
  if (lamps->empty()) {
    if (Outcome o = hv::catalog::AddLamp(db, {source, r.wattage, r.flux, r.ldf, std::nullopt}); !o)
      return fail(o);
  }
  added = rows->empty();
  const hv::catalog::FixtureRow row = RowOf(r);
  if (Outcome o = added ? hv::catalog::AddFixture(db, row) : hv::catalog::UpdateFixture(db, rows->front(), row);
      !o)
    return fail(o);
  if (Outcome o = transaction.Commit(); !o) return fail(o);
  return true;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec);
}

// The folder a file is copied into, made when it is missing (a fresh install
// has none of them yet). A folder that is not set, or cannot be made, is a
// failure that names it: an import that copies nothing is no success.
std::optional<std::string> MakeFolder(const fs::path& folder, const char* what) {
  if (folder.empty()) return std::string("No ") + what + " folder is set";
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return std::nullopt;
  fs::create_directories(folder, ec);
  if (fs::is_directory(folder, ec)) return std::nullopt;
  return std::string("Cannot make the ") + what + " folder " + folder.string() +
         (ec ? " (" + ec.message() + ")" : std::string());
}

}  // namespace

namespace {

// A chosen file staged for `folder` under its text, unless it is that file,
// within `maxBytes`, the bound of its kind. The user chose it: a link is
// copied as the file it points to.
std::optional<std::string> StageField(const FileField& field, const fs::path& folder, std::uint64_t maxBytes,
                                      StagedCopies& copies) {
  if (field.text.empty() || field.source.empty()) return std::nullopt;
  return copies.Stage(field.source, folder / field.text, maxBytes, StagedCopies::Links::Followed);
}

bool PhotometryToCopy(const ImportRequest& r) { return !SameFile(r.clickedFile.parent_path(), r.formatFolder); }
bool FieldToCopy(const FileField& field) { return !field.text.empty() && !field.source.empty(); }

// Every folder the import copies into, made before anything is written.
std::optional<std::string> MakeFolders(const ImportRequest& r) {
  if (PhotometryToCopy(r))
    if (auto error = MakeFolder(r.formatFolder, "photometry")) return error;
  if (FieldToCopy(r.picture) || FieldToCopy(r.defPicture))
    if (auto error = MakeFolder(r.picturePath, "picture")) return error;
  if (FieldToCopy(r.catalog))
    if (auto error = MakeFolder(r.catalogPath, "catalogue document")) return error;
  if (FieldToCopy(r.comment))
    if (auto error = MakeFolder(r.documentPath, "comment document")) return error;
  return std::nullopt;
}

std::optional<std::string> StageFiles(const ImportRequest& r, StagedCopies& copies) {
  if (PhotometryToCopy(r)) {
    const fs::path target =
        r.formatFolder / hv::catalog::MatrixFileName(r.format, r.matNumber, r.extension);
    if (auto error = copies.Stage(r.clickedFile, target, hv::kMaxPhotometryBytes, StagedCopies::Links::Followed))
      return error;
  }
  if (auto error = StageField(r.picture, r.picturePath, hv::kMaxPictureBytes, copies)) return error;
  if (auto error = StageField(r.defPicture, r.picturePath, hv::kMaxPictureBytes, copies)) return error;
  if (auto error = StageField(r.catalog, r.catalogPath, hv::kMaxDocumentBytes, copies)) return error;
  // The comment document is read as the reports read it.
  return StageField(r.comment, r.documentPath, hv::report::rtf::kMaxFileBytes, copies);
}

}  // namespace

std::string ImportMatrixName(const ImportRequest& request) {
  return request.format == kMat ? request.matNumber + request.post : request.matNumber;
}

ImportResult ImportFiles(Connection& db, const ImportRequest& request, const CopyTexts& texts) {
  ImportResult result;
  // Every file is staged before a row is written and put in place after the
  // commit: a failure at any step leaves the catalogue and its files as they were.
  StagedCopies copies(texts);
  auto copyFailed = [&result](const std::string& error) {
    result.outcome = ImportResult::Outcome::CopyFailed;
    result.error = error;
    return result;
  };
  if (auto error = MakeFolders(request)) return copyFailed(*error);
  if (auto error = StageFiles(request, copies)) return copyFailed(*error);
  if (!WriteRows(db, request, result.rowAdded, result.error)) {
    result.outcome = ImportResult::Outcome::DatabaseFailed;
    return result;
  }
  if (auto error = copies.Place()) return copyFailed(*error);
  return result;
}

}  // namespace hv::keeper
