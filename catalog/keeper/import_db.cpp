/*
 * Merges another catalogue's rows and files into the main catalogue. ImportOtherCatalogue opens
 * the source and runs one Import object on it. Run first checks the luminaires, which also fills
 * the format and row lists the later steps rely on, then counts the work, opens a transaction and
 * calls the five merge steps in turn. A step returns nothing to go on, or a message that ends the
 * import. Files are staged while the rows are merged and put in place after the commit, so both
 * lists and the staged copies live as long as the run.
 */
#include "catalog/keeper/import_db.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <system_error>
#include <vector>

#include "catalog/db/catalog_files.h"
#include "catalog/jet/jet_catalogue.h"
#include "catalog/keeper/staged_copies.h"
#include "catalog/keeper/value_checks.h"

namespace hv::keeper {

namespace fs = std::filesystem;
using hv::catalog::Connection;
using hv::catalog::Outcome;
using hv::catalog::Statement;

namespace {

// Both titles also serve as markers: ImportOtherCatalogue compares a message's title with them and
// swaps in the user's language. A message with another title passes through unchanged, so a new
// refusal must use one of these exact texts to be translated there.
const char* const kLoadTitle = "Error when loading Database";
const char* const kCopyTitle = "Error when copying files in the good path";

// Strips spaces only, so tabs and line ends stay. For "  a b " the first kept position is 2 and
// the last is 4, so 4 - 2 + 1 = 3 characters, "a b", are returned; a text of spaces alone gives an
// empty one.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

BulkMessage Failed(const std::string& error) { return {error, kLoadTitle}; }

// One table's merge statements, prepared once: the first main row of a key,
// the update of its values and the insert of a new row.
struct Merger {
  Statement find, update, insert;
  // Prepares the three in the order find, update, insert and stops at the first that fails, so the
  // error told is that statement's. The caller must not use the others after a message.
  std::optional<BulkMessage> Prepare(const Connection& c, const char* findSql, const char* updateSql,
                                     const char* insertSql) {
    for (auto [s, sql] : {std::pair{&find, findSql}, {&update, updateSql}, {&insert, insertSql}})
      if (Outcome o = s->Prepare(c, sql); !o) return Failed(o.error());
    return std::nullopt;
  }
  // The rowid of the first main row of the bound key, 0 for none.
  std::optional<std::int32_t> First(std::string& error) {
    // 0 means "no such row" and sends the caller to its insert, while an empty optional means the
    // query failed. Callers therefore test the optional first and the number second.
    std::int32_t id = 0;
    switch (find.Next()) {
      case Statement::Step::Row:
        id = find.Int(0).value_or(0);
        break;
      case Statement::Step::Done:
        break;
      case Statement::Step::Error:
        error = find.Error();
        return std::nullopt;
    }
    // Without the reset the statement could not take the key of the next row. The error path
    // leaves it out because the caller ends the import there.
    find.Reset();
    return id;
  }
  // The outcome is kept before the reset and looked at after it, so the statement is ready for the
  // next row and the error text is still the one of this run.
  std::optional<BulkMessage> Run(Statement& s) {
    Outcome o = s.Run();
    s.Reset();
    if (!o) return Failed(o.error());
    return std::nullopt;
  }
};

// Reads the whole result into memory before the caller writes its first row. An empty optional
// means failure, with the reason in `error`; an empty table gives an empty vector.
template <typename Row, typename Read>
std::optional<std::vector<Row>> ReadAll(const Connection& c, const char* sql, Read read, std::string& error) {
  return hv::catalog::Collect<Row>(c, sql, read, &error);
}

class Import {
 public:
  // Keeps references to both connections, the places and the progress function, so all of them
  // must outlive the object. An empty progress function is accepted, as Step tests it.
  Import(Connection& main, const Connection& other, const OtherCatalogue& places, const BulkProgress& progress,
         const KeeperTexts* texts)
      : main_(main), other_(other), places_(places), progress_(progress), texts_(texts), copies_(CopyTextsOf(texts)) {}

  // A sentence of the catalogue manager's library, `name` in the place of its "%1".
  std::string Said(int id, const std::string& name = {}) const {
    // The replacement is skipped for an empty name, which lets titles without a "%1" go through
    // the same call; Qt warns when arg finds no marker to replace.
    QString text = KeeperText(texts_, id);
    if (!name.empty()) text = text.arg(QString::fromStdString(name));
    return text.toStdString();
  }

  std::optional<BulkMessage> Run() {
    std::string error;
    // Has to come first: it fills extensions_ and rows_, which Files and Fixtures read, and it
    // refuses a bad row while no transaction is open and no file is staged.
    if (auto refused = CheckFixtures()) return refused;
    int total = 0;
    for (const char* sql : {"SELECT count(*) FROM hvLamp", "SELECT count(*) FROM hvFixture",
                            "SELECT count(*) FROM hvLDF", "SELECT count(*) FROM hvLMF"}) {
      const auto n = ReadAll<int>(other_, sql, [](const Statement& s) { return s.Int(0).value_or(0); }, error);
      if (!n) return Failed(error);
      // A count(*) query gives exactly one row even for an empty table, so front() has a value.
      // With 3 lamps, 10 luminaires, 4 and 2 factor rows the maximum is 19; documents are not
      // counted, and CatalogueFolder makes no step.
      total += n->front();
    }
    total_ = total;
    hv::catalog::Transaction transaction(main_);
    if (Outcome o = transaction.Begin(); !o) return Failed(o.error());
    // Reports 0 of the total, so that the maximum is known before the first row is merged.
    Step();
    // The first step that returns a message ends the run before Commit, and the later steps are
    // not called.
    for (auto step : {&Import::Lamps, &Import::Fixtures, &Import::CatalogueFolder, &Import::Ldf, &Import::Lmf})
      if (auto message = (this->*step)()) return message;
    if (Outcome o = transaction.Commit(); !o) return Failed(o.error());
    // Placed only now so that no target file is replaced for rows that could not be committed.
    if (auto failure = copies_.Place()) return BulkMessage{*failure, kCopyTitle};
    return std::nullopt;
  }

 private:
  // Adds to the running count and reports it. The function is tested first because calling an
  // empty std::function throws.
  void Step(int by = 0) {
    done_ += by;
    if (progress_) progress_(done_, total_);
  }

  // Merges lamps by source and wattage. Reading in rowid order settles duplicates in the other
  // catalogue: if one key comes with flux 5 and then 6, the first row is inserted, the second
  // finds it through the same connection and updates it, and 6 remains.
  std::optional<BulkMessage> Lamps() {
    std::string error;
    const auto rows = ReadAll<hv::catalog::LampRow>(
        other_, "SELECT cSource, nWattage, dFlux, dLDF, nFlags FROM hvLamp ORDER BY rowid",
        [](const Statement& s) { return hv::catalog::LampRow{s.Text(0), s.Int(1), s.Single(2), s.Single(3), s.Int(4)}; },
        error);
    if (!rows) return Failed(error);
    Merger m;
    // In SQL "=" is never true for a NULL, so a main row with a NULL in a key column is not
    // matched. The parameter numbers differ between the update and the insert, and the binds below
    // must follow each text.
    if (auto e = m.Prepare(main_, "SELECT rowid FROM hvLamp WHERE cSource = ?1 AND nWattage = ?2 ORDER BY rowid LIMIT 1",
                           "UPDATE hvLamp SET dFlux = ?1, dLDF = ?2, nFlags = ?3 WHERE rowid = ?4",
                           "INSERT INTO hvLamp (cSource, nWattage, dFlux, dLDF, nFlags) VALUES (?1, ?2, ?3, ?4, ?5)"))
      return e;
    for (const auto& r : *rows) {
      m.find.BindText(1, r.cSource);
      m.find.BindInt(2, r.nWattage);
      const auto id = m.First(error);
      if (!id) return Failed(error);
      if (*id) {
        m.update.BindSingle(1, r.dFlux);
        m.update.BindSingle(2, r.dLDF);
        m.update.BindInt(3, r.nFlags);
        m.update.BindInt(4, *id);
      } else {
        m.insert.BindText(1, r.cSource);
        m.insert.BindInt(2, r.nWattage);
        m.insert.BindSingle(3, r.dFlux);
        m.insert.BindSingle(4, r.dLDF);
        m.insert.BindInt(5, r.nFlags);
      }
      // The condition must be the one that chose the binds above. The plain database error is
      // reworded to name the lamp, and Failed gives it the loading title again.
      if (auto e = m.Run(*id ? m.update : m.insert))
        return Failed("The lamp \"" + hv::catalog::LampName(r) + "\" cannot be written: " +
                      hv::catalog::LampRefusal(e->text, r));
      // Counted only once the row is written, so the progress matches the rows merged.
      Step(1);
    }
    return std::nullopt;
  }

  // The presence checks of a luminaire's files, in order; each found file is
  // staged at once, to be put in place after the commit.
  std::optional<BulkMessage> Files(const hv::catalog::FixtureRow& r) {
    // A missing format is looked up as 0, which could be a real format, so the next line tests for
    // the missing value as well. The formats are the main catalogue's: one that only the other
    // catalogue knows stops the import.
    const auto format = extensions_.find(r.nFmt.value_or(0));
    if (!r.nFmt || format == extensions_.end())
      return BulkMessage{"type of matrix unknown", "Error when looking for type of matrix"};
    const std::string matrix = r.cMatrix.value_or("");
    const std::string name = hv::catalog::MatrixFileName(*r.nFmt, matrix, format->second);
    // The file is found whatever the case of its name, but the copy takes the name as the row
    // gives it. The pictures below work alike: a row naming "Photo.jpg" matches "PHOTO.JPG" and is
    // staged as "Photo.jpg".
    const fs::path found = hv::catalog::LookUpFileNoCase(places_.matrixFrom, name).path;
    if (found.empty())
      return BulkMessage{Said(9427, matrix), Said(9428)};
    if (auto failure = copies_.Stage(found, places_.matrixTo / name, hv::kMaxPhotometryBytes))
      return BulkMessage{*failure, kCopyTitle};
    // The missing file's sentence and its box's title.
    const std::tuple<const hv::catalog::OptText*, int, int> pictures[] = {{&r.cPicture, 9429, 9430},
                                                                         {&r.cPictureDefault, 9431, 9432}};
    for (const auto& [picture, said, title] : pictures) {
      // Pictures are optional, so a missing or empty name is passed over; a name that is given
      // must lead to a file.
      if (!*picture || (*picture)->empty()) continue;
      const fs::path file = hv::catalog::LookUpFileNoCase(places_.pictureFrom, **picture).path;
      if (file.empty()) return BulkMessage{Said(said, **picture), Said(title)};
      if (auto failure = copies_.Stage(file, places_.pictureTo / **picture, hv::kMaxPictureBytes))
        return BulkMessage{*failure, kCopyTitle};
    }
    // The document is only looked for here, under its trimmed name. Its copy is staged by
    // CatalogueFolder, which takes the folder's files whether a luminaire names them or not.
    if (r.cCatalog && !r.cCatalog->empty() &&
        hv::catalog::LookUpFileNoCase(places_.catalogFrom, Trim(*r.cCatalog)).path.empty())
      return BulkMessage{Said(9433, *r.cCatalog), Said(9434)};
    return std::nullopt;
  }

  // Every luminaire row read as the other catalogue holds it, its file names
  // held to the rule and the files they name looked at, and the catalogue
  // documents folder looked at, before anything is written: a name that
  // would lead out of the folders, or a file that is a symbolic link (it may
  // point to any file of the account), is refused by its luminaire and field.
  std::optional<BulkMessage> CheckFixtures() {
    std::string error;
    auto rows = hv::catalog::ReadFixturesChecked(other_, &error);
    if (!rows) return Failed(error);
    // Read from the main catalogue, and before the loop over the rows, because LinkRefusal needs
    // the extensions to build a matrix file name.
    const auto formats = hv::catalog::ReadFormats(main_, &error);
    if (!formats) return Failed(error);
    // A format without an id is left out, one without an extension gets an empty one, and emplace
    // keeps the first entry when an id comes twice.
    for (const auto& f : *formats)
      if (f.nID) extensions_.emplace(*f.nID, f.cExtension.value_or(""));
    for (const auto& r : *rows) {
      std::optional<QString> reason;
      // The name rule is tested before the links, so LinkRefusal looks up only names that passed
      // it. Giving arg several texts at once replaces the markers in one pass, so a "%1" inside a
      // file name is not filled in again.
      if (const auto refused = hv::catalog::RowFileNameRefusal(r))
        reason = KeeperText(texts_, 9350).arg(FieldCaption(refused->field, texts_),
                                              QString::fromStdString(hv::catalog::ShownFileName(refused->name)));
      else
        reason = LinkRefusal(r);
      if (!reason) continue;
      return Failed(KeeperText(texts_, 9351)
                        .arg(QString::fromStdString(hv::catalog::FixtureName(r)),
                             QString::fromStdString(hv::catalog::ShownFileName(r.cMatrix.value_or(""))),
                             QString::fromStdString(places_.database.string()), *reason)
                        .toStdString());
    }
    // With an error code the iterator of a folder that cannot be opened is simply at its end, so a
    // missing documents folder passes this check instead of throwing.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(places_.catalogFrom, ec)) {
      const std::string name = entry.path().filename().string();
      // rfind with position 0 tests only the start of the name. Hidden entries are passed over
      // because CatalogueFolder does not copy them either.
      if (name.rfind('.', 0) == 0 || !entry.is_symlink(ec)) continue;
      return Failed(KeeperText(texts_, 9371)
                        .arg(QString::fromStdString(hv::catalog::ShownFileName(name)),
                             QString::fromStdString(places_.catalogFrom.string()))
                        .toStdString());
    }
    // Kept only after the last check has passed. Fixtures writes these rows instead of reading the
    // table again, so what was checked is what is written.
    rows_ = std::move(*rows);
    return std::nullopt;
  }

  // The first file of `r` the import would copy or look for that is a
  // symbolic link, as the refusal says it; none when there is none.
  std::optional<QString> LinkRefusal(const hv::catalog::FixtureRow& r) const {
    std::vector<std::tuple<std::string, std::string, fs::path>> files;  // column, name, folder
    // A row with an unknown format adds no matrix file here; Files refuses it later with its own
    // message.
    if (const auto format = extensions_.find(r.nFmt.value_or(0)); r.nFmt && format != extensions_.end())
      files.emplace_back("cMatrix", hv::catalog::MatrixFileName(*r.nFmt, r.cMatrix.value_or(""), format->second),
                         places_.matrixFrom);
    for (const auto& [column, picture] : {std::pair{"cPicture", &r.cPicture}, {"cPictureDefault", &r.cPictureDefault}})
      if (*picture && !(*picture)->empty()) files.emplace_back(column, **picture, places_.pictureFrom);
    if (r.cCatalog && !Trim(*r.cCatalog).empty())
      files.emplace_back("cCatalog", Trim(*r.cCatalog), places_.catalogFrom);
    // Goes in the order matrix, picture, default picture, document, so a luminaire with two links
    // is refused for the earlier one.
    for (const auto& [column, name, folder] : files) {
      if (!hv::catalog::LookUpFileNoCase(folder, name).link) continue;
      return KeeperText(texts_, 9370).arg(FieldCaption(column, texts_), QString::fromStdString(name),
                                          QString::fromStdString(folder.string()));
    }
    return std::nullopt;
  }

  // A luminaire the catalogue refuses, named with its matrix and the field refused.
  static std::string FixtureRefused(const hv::catalog::FixtureRow& r, const std::string& error) {
    return "The luminaire \"" + hv::catalog::FixtureName(r) + "\" (matrix " + r.cMatrix.value_or("") +
           ") cannot be written: " + hv::catalog::FixtureRefusal(error, r);
  }

  // Merges the rows CheckFixtures kept, by a key of six columns. A match is updated by its nID,
  // while a new row goes through AddFixture on the same connection and so belongs to the same
  // transaction.
  std::optional<BulkMessage> Fixtures() {
    std::string error;
    const std::vector<hv::catalog::FixtureRow>* rows = &rows_;
    Merger m;
    // Merger prepares three statements, so "SELECT 1" fills the place of the insert and is not
    // run. The update leaves the six key columns out, as they already match.
    if (auto e = m.Prepare(
            main_,
            "SELECT nID FROM hvFixture WHERE cType = ?1 AND cProtector = ?2 AND cReflector = ?3 AND cSource = ?4"
            " AND nWattage = ?5 AND cSetting = ?6 ORDER BY nID LIMIT 1",
            "UPDATE hvFixture SET nCompetitor = ?1, cMatrix = ?2, nFmt = ?3, nIncLabo = ?4, cLongSetting = ?5,"
            " nIP = ?6, cComment = ?7, cPicture = ?8, cPictureDefault = ?9, cCatalog = ?10, dFlashedArea = ?11,"
            " dLength = ?12, dWidth = ?13, dHeight = ?14, nFlags = ?15 WHERE nID = ?16",
            "SELECT 1"))
      return e;
    for (const auto& r : *rows) {
      m.find.BindText(1, r.cType);
      m.find.BindText(2, r.cProtector);
      m.find.BindText(3, r.cReflector);
      m.find.BindText(4, r.cSource);
      m.find.BindInt(5, r.nWattage);
      m.find.BindText(6, r.cSetting);
      const auto id = m.First(error);
      if (!id) return Failed(error);
      // Comes before the write and for new and known luminaires alike, so a missing file stops the
      // import before its row is touched.
      if (auto message = Files(r)) return message;
      if (!*id) {
        if (Outcome o = hv::catalog::AddFixture(main_, r); !o) return Failed(FixtureRefused(r, o.error()));
      } else {
        // The numbers follow the order of the columns in the UPDATE text, with 16 for the row to
        // change; a column added there shifts the ones after it.
        Statement& s = m.update;
        s.BindInt(1, r.nCompetitor);
        s.BindText(2, r.cMatrix);
        s.BindInt(3, r.nFmt);
        s.BindInt(4, r.nIncLabo);
        s.BindText(5, r.cLongSetting);
        s.BindInt(6, r.nIP);
        s.BindText(7, r.cComment);
        s.BindText(8, r.cPicture);
        s.BindText(9, r.cPictureDefault);
        s.BindText(10, r.cCatalog);
        s.BindSingle(11, r.dFlashedArea);
        s.BindSingle(12, r.dLength);
        s.BindSingle(13, r.dWidth);
        s.BindSingle(14, r.dHeight);
        s.BindInt(15, r.nFlags);
        s.BindInt(16, *id);
        if (auto e = m.Run(s)) return Failed(FixtureRefused(r, e->text));
      }
      Step(1);
    }
    return std::nullopt;
  }

  // Every ordinary file of the other catalogue folder, hidden ones ("."
  // first), sub-folders and links left out (a link was refused before).
  std::optional<BulkMessage> CatalogueFolder() {
    std::error_code ec;
    std::vector<fs::path> files;
    // symlink_status does not follow links, so a link to an ordinary file does not count as a
    // regular file here and is left out.
    for (const auto& entry : fs::directory_iterator(places_.catalogFrom, ec))
      if (fs::is_regular_file(entry.symlink_status(ec)) && entry.path().filename().string().rfind('.', 0) != 0)
        files.push_back(entry.path());
    // A folder is listed in no fixed order; sorting makes the order of staging, and so the file
    // named by a first failure, the same on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
      if (auto failure = copies_.Stage(f, places_.catalogTo / f.filename(), hv::kMaxDocumentBytes))
        return BulkMessage{*failure, kCopyTitle};
    return std::nullopt;
  }

  // Merges by source, wattage and hours, with dLDF as the only value to update. Duplicates settle
  // as in Lamps: the later row wins.
  std::optional<BulkMessage> Ldf() {
    std::string error;
    const auto rows = ReadAll<hv::catalog::LdfRow>(
        other_, "SELECT cSource, nWattage, nHours, dLDF FROM hvLDF ORDER BY rowid",
        [](const Statement& s) { return hv::catalog::LdfRow{s.Text(0), s.Int(1), s.Int(2), s.Single(3)}; }, error);
    if (!rows) return Failed(error);
    Merger m;
    if (auto e = m.Prepare(
            main_, "SELECT rowid FROM hvLDF WHERE cSource = ?1 AND nWattage = ?2 AND nHours = ?3 ORDER BY rowid LIMIT 1",
            "UPDATE hvLDF SET dLDF = ?1 WHERE rowid = ?2",
            "INSERT INTO hvLDF (cSource, nWattage, nHours, dLDF) VALUES (?1, ?2, ?3, ?4)"))
      return e;
    for (const auto& r : *rows) {
      m.find.BindText(1, r.cSource);
      m.find.BindInt(2, r.nWattage);
      m.find.BindInt(3, r.nHours);
      const auto id = m.First(error);
      if (!id) return Failed(error);
      if (*id) {
        m.update.BindSingle(1, r.dLDF);
        m.update.BindInt(2, *id);
      } else {
        m.insert.BindText(1, r.cSource);
        m.insert.BindInt(2, r.nWattage);
        m.insert.BindInt(3, r.nHours);
        m.insert.BindSingle(4, r.dLDF);
      }
      // The database's message goes out as it is, without the naming of the row that lamps and
      // luminaires get.
      if (auto e = m.Run(*id ? m.update : m.insert)) return e;
      Step(1);
    }
    return std::nullopt;
  }

  // The same merge as Ldf, with a key of three whole numbers, nIP, nPC and nCC, and dLMF as the
  // value.
  std::optional<BulkMessage> Lmf() {
    std::string error;
    const auto rows = ReadAll<hv::catalog::LmfRow>(
        other_, "SELECT nIP, nPC, nCC, dLMF FROM hvLMF ORDER BY rowid",
        [](const Statement& s) { return hv::catalog::LmfRow{s.Int(0), s.Int(1), s.Int(2), s.Single(3)}; }, error);
    if (!rows) return Failed(error);
    Merger m;
    if (auto e = m.Prepare(main_, "SELECT rowid FROM hvLMF WHERE nIP = ?1 AND nPC = ?2 AND nCC = ?3 ORDER BY rowid LIMIT 1",
                           "UPDATE hvLMF SET dLMF = ?1 WHERE rowid = ?2",
                           "INSERT INTO hvLMF (nIP, nPC, nCC, dLMF) VALUES (?1, ?2, ?3, ?4)"))
      return e;
    for (const auto& r : *rows) {
      m.find.BindInt(1, r.nIP);
      m.find.BindInt(2, r.nPC);
      m.find.BindInt(3, r.nCC);
      const auto id = m.First(error);
      if (!id) return Failed(error);
      if (*id) {
        m.update.BindSingle(1, r.dLMF);
        m.update.BindInt(2, *id);
      } else {
        m.insert.BindInt(1, r.nIP);
        m.insert.BindInt(2, r.nPC);
        m.insert.BindInt(3, r.nCC);
        m.insert.BindSingle(4, r.dLMF);
      }
      if (auto e = m.Run(*id ? m.update : m.insert)) return e;
      Step(1);
    }
    return std::nullopt;
  }

  Connection& main_;
  const Connection& other_;
  const OtherCatalogue& places_;
  const BulkProgress& progress_;
  const KeeperTexts* texts_;
  // Filled by CheckFixtures as its last act and read by Fixtures; until then it is empty.
  std::vector<hv::catalog::FixtureRow> rows_;
  std::map<std::int32_t, std::string> extensions_;
  // Filled by Files and CatalogueFolder during the merge, and put in place by Run after the
  // commit.
  StagedCopies copies_;
  int total_ = 0, done_ = 0;
};

}  // namespace

std::optional<BulkMessage> ImportOtherCatalogue(Connection& main, const OtherCatalogue& other,
                                                const BulkProgress& progress, const KeeperTexts* texts) {
  Connection source;
  // Failing to open returns at once with the title already in the user's language, as the swap
  // below is not reached.
  if (Outcome o = hv::catalog::OpenOtherCatalogue(source, other.database); !o)
    return BulkMessage{o.error(), KeeperText(texts, 9415).toStdString()};
  // The Import object is a temporary that ends with this statement, while `source`, to which it
  // holds a reference, lives until the function returns.
  std::optional<BulkMessage> message = Import(main, source, other, progress, texts).Run();
  // The two titles of most refusals are said in the user's language.
  if (message && message->title == kLoadTitle) message->title = KeeperText(texts, 9415).toStdString();
  else if (message && message->title == kCopyTitle) message->title = KeeperText(texts, 9416).toStdString();
  return message;
}

}  // namespace hv::keeper
