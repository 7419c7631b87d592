/*
 * Takes the user from a format and a folder to an imported photometric file. FillFormats must have
 * run first, as without a known format no file can be chosen. For most formats a chosen file fills
 * the fields at once from its header and the catalogue; a MAT file only lists its posts, and the
 * fields wait for ChoosePost. The folder, name and format number of the file taken last are kept
 * apart from the lists, and Request builds the import from them. A change of format or folder
 * drops them, which disables the import.
 */
#include "catalog/keeper/import_files.h"

#include <QDir>
#include <QFileInfo>

#include "catalog/db/catalog_files.h"
#include "catalog/keeper/photometric_headers.h"
#include "catalog/keeper/value_checks.h"
#include "engine/photometry/lamp_flux.h"
#include "platform/widgets/presenter.h"

namespace hv::keeper {

using hv::catalog::Statement;

namespace {

constexpr int kMat = 1;
// The title of the boxes of errors met while choosing a file or a post.
const QString kTitle = QStringLiteral("CatalogKeeper");

// Without a slash the whole text comes back: lastIndexOf gives -1, so the cut starts at 0.
// "/a/b.jpg" gives "b.jpg".
QString AfterLastSlash(const QString& path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

void ShowBox(const QString& text, const QString& title, hv::widgets::MessageIcon icon) {
  hv::widgets::CurrentPresenter()
      .Message({text, title, hv::widgets::MessageButtons::Ok, icon});
}

}  // namespace

// The connection and the texts are kept by reference, in `fields` too, so both must outlive the
// model. The starting folder is read from places_ because the parameter has been moved from.
ImportFilesModel::ImportFilesModel(hv::catalog::Connection& db, const KeeperTexts& texts, bool maintainer,
                                   ImportPlaces places, QChar decimal)
    : fields(db, maintainer, decimal, &texts), db_(db), texts_(texts), places_(std::move(places)) {
  folder = places_.programFolder;
}

// On a database error the formats and the choice stay as they were. An empty table sets format to
// -1, for which FormatId gives an empty text.
std::optional<QString> ImportFilesModel::FillFormats() {
  std::string error;
  auto rows = hv::catalog::ReadFormats(db_, &error);
  if (!rows) return QString::fromStdString(error);
  formats = std::move(*rows);
  format = formats.empty() ? -1 : 0;
  return std::nullopt;
}

// Upper case, so that the comparisons with "MAT" and "INR" hold however the table writes the
// identifier. Callers read an empty result as no format chosen.
QString ImportFilesModel::FormatId() const {
  if (format < 0 || format >= static_cast<int>(formats.size())) return {};
  return QString::fromStdString(formats[static_cast<std::size_t>(format)].cID.value_or(std::string())).toUpper();
}

QString ImportFilesModel::Extension() const {
  if (format < 0 || format >= static_cast<int>(formats.size())) return {};
  return QString::fromStdString(formats[static_cast<std::size_t>(format)].cExtension.value_or(std::string()));
}

void ImportFilesModel::EnableImportFiles(bool state) {
  mandatoryEnabled = state;
  if (state) fields.InitImportFiles();
}

void ImportFilesModel::EnableMatFiles(bool state) {
  optionalShown = state;
  if (!state) return;
  fields.FillCategories().reset();  // an unreadable category table leaves the list empty
  fields.InitMatFiles();
}

void ImportFilesModel::LockImportFiles(bool lock) {
  locked = lock;
  if (!lock) fields.importEnabled = fields.ValidImport();
}

// Goes back to no file chosen. importEnabled is set after ClearImportFiles, so it ends false
// whatever the clearing did to it. The file list is left to the callers.
void ImportFilesModel::ResetForChoice() {
  fields.matNumber.clear();
  EnableMatFiles(false);
  EnableImportFiles(false);
  message.clear();
  description.clear();
  fields.ClearImportFiles();
  posts.clear();
  post.clear();
  postShown = false;
  tiltRefused = false;
  locked = false;
  fields.importEnabled = false;
  clickedFolder_.clear();
  clickedFile_.clear();
  clickedFormat_ = 0;
}

// File names match the pattern without regard to case; a pattern ending in
// "." lists the files without extension.
void ImportFilesModel::RefreshFiles() {
  files.clear();
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return;
  const bool bare = pattern.endsWith(QLatin1Char('.'));
  // The final dot is a mark and not part of a name: "*." becomes "*", and the loop then drops
  // names with a dot, so "lamp1" is listed and "lamp1.ies" is not.
  const std::string match = (bare ? pattern.chopped(1) : pattern).toStdString();
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
    if ((!bare || !name.contains(QLatin1Char('.'))) && hv::catalog::MatchName(match, name.toStdString()))
      files << name;
}

void ImportFilesModel::ChooseFormat(int index) {
  format = index;
  ResetForChoice();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  if (filter != QLatin1String("*")) SetFilter(QStringLiteral("*"));
  pattern = QLatin1Char('*') + Extension();
  RefreshFiles();
}

void ImportFilesModel::SetFolder(const QString& text) {
  folder = text;
  ResetForChoice();
  files.clear();
  if (folder.isEmpty() || FormatId().isEmpty() || !QFileInfo(folder).isDir()) return;
  pattern = QStringLiteral("*.") + Extension();
  RefreshFiles();
}

// The filter is the name part alone: "ab*" with the extension "ies" gives "ab*.ies". An empty
// extension gives "ab*.", the form for files without extension.
void ImportFilesModel::SetFilter(const QString& text) {
  filter = text;
  pattern = text + QLatin1Char('.') + Extension();
  RefreshFiles();
}

void ImportFilesModel::FillLists() {
  fields.FillType().reset();
  fields.FillSource().reset();
}

// Starts both groups of fields afresh. It must run before a value of the new file or post is put
// in, since its steps clear fields.
void ImportFilesModel::PrepareFile() {
  message.clear();
  description.clear();
  fields.ClearImportFiles();
  EnableImportFiles(true);
  fields.ClearMatFiles();
  EnableMatFiles(true);
}

// Once clickedFile_ is cleared, each early return leaves no file to import, whatever the fields
// already hold. An error comes back as text after its box was shown, so the caller need not show
// it again.
std::optional<QString> ImportFilesModel::ChooseFile(const QString& name) {
  const QString dir = WithFinalSlash(folder);
  const QString id = FormatId();
  if (id.isEmpty()) return std::nullopt;
  const int number = formats[static_cast<std::size_t>(format)].nID.value_or(0);
  tiltRefused = false;
  locked = false;
  // Known again once this file has been read: a file that fails leaves none.
  clickedFile_.clear();
  // The name of a MAT file leads to its posts; the lookup of a row waits for ChoosePost.
  if (id == QLatin1String("MAT")) {
    PrepareFile();
    description = {texts_.Text(1487)};
    postShown = true;
    FillMatPost(name);
    FillLists();
  } else {
    PrepareFile();
    const auto read = ReadHeader(id, dir, name);
    if (!read) return std::nullopt;
    description = read->lines;
    message = read->message;
    if (read->error) {
      // A file that was not read says why in the manager's words.
      const QString error = read->refusal == hv::FileRefusal::None
                                ? *read->error
                                : CopyTextsOf(&texts_).Refused(dir + name, read->refusal, hv::kMaxPhotometryBytes);
      ShowBox(error, kTitle, hv::widgets::MessageIcon::Error);
      return error;
    }
    if (read->inclination) {
      // An inclination the field would refuse typed is refused from the file too.
      if (const auto refusal = ValueRefusal(*read->inclination, kInclinationRange, texts_.Text(416).trimmed(), &texts_)) {
        const QString error = dir + name + QStringLiteral(": ") + *refusal;
        ShowBox(error, kTitle, hv::widgets::MessageIcon::Error);
        return error;
      }
      fields.Put(fields.incLabo, *read->inclination);
    }
    // The refused file still goes through the lookup and becomes the clicked one. It is
    // tiltRefused that holds ImportEnabled false, until the next choice of a file, format or
    // folder.
    if (read->tiltRefused) {
      message = texts_.Text(9439);
      fields.ClearImportFiles();
      EnableImportFiles(false);
      tiltRefused = true;
    }
    // INR files have no extension: the whole name is the matrix name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last dot ends the name: "a.b.ies" is looked up as "a.b".
    const QString matrix = id == QLatin1String("INR") || dot < 0 ? name : name.left(dot);
    const hv::FileLampFlux stated =
        hv::LampFluxOfFile((dir + name).toStdString(), static_cast<hv::hvMatrixFormat>(number));
    // Set before the lookup, whose handlers work with fileFlux and fileAbsolute. The luminaire's
    // own flux is written second, so it wins over a stated lamp flux.
    const std::optional<double> own = hv::OwnFlux(stated);
    if (stated.kind == hv::FileLampFlux::Kind::Stated) fields.fileFlux = stated.klm;
    if (own) fields.fileFlux = own;
    fields.fileAbsolute = own.has_value();
    if (auto error = fields.LookDBMatrix(number, matrix, false)) {
      ShowBox(*error, kTitle, hv::widgets::MessageIcon::Error);
      return error;
    }
    // A lamp the catalogue does not know yet takes the flux the file states.
    if (fields.flux.enabled && fields.fileFlux) {
      // Put holds the exact number beside the shown text; SetFlux then runs the change handler
      // with that same text, so the held number still stands.
      fields.Put(fields.flux, *fields.fileFlux);
      fields.SetFlux(fields.flux.text);
    }
    FillLists();
  }
  // Written last, when nothing can fail any more. The format number is kept with the file, as
  // Request reads it from here and not from the list's choice.
  clickedFolder_ = dir;
  clickedFile_ = name;
  clickedFormat_ = number;
  return std::nullopt;
}

// The posts of every row whose name begins with the file's six-character
// number, whatever its format, duplicates kept.
void ImportFilesModel::FillMatPost(const QString& name) {
  fields.matNumber = name.left(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
  posts.clear();
  const std::string number = name.left(6).toStdString();
  const auto rows = hv::catalog::Collect<QString>(
      db_, "SELECT cMatrix FROM hvFixture WHERE substr(cMatrix, 1, length(?1)) = ?1 ORDER BY rowid",
      [&](Statement& s) { s.BindText(1, number); },
      [](const Statement& s) { return QString::fromStdString(s.Text(0).value_or(std::string())); });
  // A failed query leaves the list empty without a box. Characters 7 to 14 of a row's name are its
  // post: "123456AB" gives "AB".
  if (rows)
    for (const QString& m : *rows) posts << m.mid(6, 8);
}

// The lock comes after the lookup, which sets the competitor box the rule reads. It is worked out
// for each post, so a locked one does not keep the next one locked.
void ImportFilesModel::ChoosePost(const QString& text) {
  post = text;
  PrepareFile();
  if (auto error = fields.LookDBMatrix(kMat, fields.matNumber + post, true))
    ShowBox(*error, kTitle, hv::widgets::MessageIcon::Error);
  // Outside maintainer mode a maker's row can be looked at, not changed.
  LockImportFiles(!fields.competitor && !fields.Maintainer());
  FillLists();
}

QString ImportFilesModel::MessageLine() const {
  if (message.isEmpty()) return fields.fluxNote;
  if (fields.fluxNote.isEmpty()) return message;
  return message + QStringLiteral("  ") + fields.fluxNote;
}

// The chosen file and the posts stay, so the fields can be filled in again. The four paths go
// whatever the format, so no picture or document chosen earlier reaches the request.
void ImportFilesModel::Clear() {
  fields.ClearImportFiles();
  fields.InitImportFiles();
  if (FormatId() == QLatin1String("MAT")) {
    fields.ClearMatFiles();
    fields.InitMatFiles();
  }
  for (ModelField* f : {&fields.picture, &fields.defPicture, &fields.catalog, &fields.comment}) f->path.clear();
  FillLists();
}

// True only when a file was taken. After a cancelled choice or a refused name the field keeps both
// its text and its path.
bool ImportFilesModel::ChoosePictureFile(ModelField& field) {
  hv::widgets::FileRequest request;
  // File types by the formats' own names, which read the same in every language.
  request.filter = QStringLiteral("JPEG (*.jpg)|*.jpg");
  request.folder = places_.programFolder;
  request.mustExist = true;
  const auto chosen = hv::widgets::CurrentPresenter().File(request);
  if (!chosen) return false;
  if (!chosen->toUpper().contains(QLatin1String(".JPG"))) {
    ShowBox(texts_.Text(9436), texts_.Text(9437),
            hv::widgets::MessageIcon::Warning);
    return false;
  }
  field.text = AfterLastSlash(*chosen);
  field.path = *chosen;
  return true;
}

void ImportFilesModel::ChooseDefPicture() {
  if (ChoosePictureFile(fields.defPicture) && fields.picture.text.isEmpty())
    fields.picture.text = fields.defPicture.text;
}

void ImportFilesModel::ChoosePicture() { ChoosePictureFile(fields.picture); }

// Unlike in ChoosePictureFile, a cancelled choice empties the field, text and path both.
void ImportFilesModel::ChooseDocument(ModelField& field, const QString& filter) {
  hv::widgets::FileRequest request;
  request.filter = filter;
  request.filterIndex = 1;
  request.mustExist = true;
  const auto chosen = hv::widgets::CurrentPresenter().File(request);
  field.text = chosen ? AfterLastSlash(*chosen) : QString();
  field.path = chosen.value_or(QString());
}

void ImportFilesModel::ChooseCatalog() {
  ChooseDocument(fields.catalog,
                 QStringLiteral("HTML (*.htm;*.html)|*.htm;*.html|PDF (*.pdf)|*.pdf"));
}

void ImportFilesModel::ChooseComment() {
  ChooseDocument(fields.comment, QStringLiteral("RTF (*.rtf)|*.rtf"));
}

// Gathers the values without refusing any: a number its field does not take would become 0 or none
// here, so Import calls RangeRefusal first. Format and file are those clicked last.
ImportRequest ImportFilesModel::Request() const {
  auto utf8 = [](const QString& s) { return s.toStdString(); };
  auto path = [](const QString& s) { return std::filesystem::path(s.toStdString()); };
  ImportRequest r;
  r.format = clickedFormat_;
  for (const KeeperFormat& f : kKeeperFormats)
    if (f.number == clickedFormat_) r.extension = f.extension;
  r.matNumber = utf8(fields.matNumber);
  r.post = utf8(post);
  r.type = utf8(fields.type.text);
  r.protector = utf8(fields.protector.text);
  r.reflector = utf8(fields.reflector.text);
  r.setting = utf8(fields.setting.text);
  r.source = utf8(fields.source.text);
  // Every number was taken by its field's rule before (RangeRefusal).
  r.wattage = static_cast<std::int32_t>(fields.Value(fields.wattage).value_or(0));
  r.flux = fields.Number(fields.flux).value_or(0);
  r.ldf = fields.Number(fields.ldf).value_or(0);
  // An empty inclination goes on as none and not as 0, which is an angle of its own.
  const auto inclination = fields.Value(fields.incLabo);
  r.incLabo = inclination ? std::optional<std::int32_t>(static_cast<std::int32_t>(*inclination)) : std::nullopt;
  r.maintainer = fields.Maintainer();
  r.competitor = fields.competitor;
  r.longSetting = utf8(fields.longSetting.text);
  r.flashedArea = fields.Number(fields.flashedArea);
  r.length = fields.Number(fields.length);
  r.width = fields.Number(fields.width);
  r.height = fields.Number(fields.height);
  r.ip = fields.ip;
  r.flags = fields.Flags();
  r.picture = {utf8(fields.picture.text), path(fields.picture.path)};
  r.defPicture = {utf8(fields.defPicture.text), path(fields.defPicture.path)};
  r.catalog = {utf8(fields.catalog.text), path(fields.catalog.path)};
  r.comment = {utf8(fields.comment.text), path(fields.comment.path)};
  r.clickedFile = path(clickedFolder_ + clickedFile_);
  // Formats count from 1, the folders from 0: format 3 takes matrixFolders[2]. Outside 1 to 8 the
  // folder stays empty.
  if (clickedFormat_ >= 1 && clickedFormat_ <= 8)
    r.formatFolder = path(places_.matrixFolders[static_cast<std::size_t>(clickedFormat_ - 1)]);
  r.picturePath = path(places_.picturePath);
  r.catalogPath = path(places_.catalogPath);
  r.documentPath = path(places_.documentPath);
  return r;
}

void ImportFilesModel::Import() {
  if (!ImportEnabled()) {
    // The button is disabled then; a press that still arrives writes nothing.
    ShowBox(texts_.Text(9424), texts_.Text(9423),
            hv::widgets::MessageIcon::Warning);
    return;
  }
  if (const auto refusal = fields.RangeRefusal(texts_)) {
    ShowBox(*refusal + QLatin1Char(' ') + texts_.Text(9366), texts_.Text(9423),
            hv::widgets::MessageIcon::Warning);
    return;
  }
  const ImportResult result = ImportFiles(db_, Request(), CopyTextsOf(&texts_));
  switch (result.outcome) {
    case ImportResult::Outcome::DatabaseFailed:
      ShowBox(QString::fromStdString(result.error), texts_.Text(9423),
              hv::widgets::MessageIcon::Error);
      return;
    // A failed copy does not return as a failed database does: the row may have been added all the
    // same, and its post then belongs in the list.
    case ImportResult::Outcome::CopyFailed:
      ShowBox(QString::fromStdString(result.error), texts_.Text(9416),
              hv::widgets::MessageIcon::Error);
      break;
    case ImportResult::Outcome::Imported:
      message = texts_.Text(9435);
      break;
  }
  // The new post is appended without reading the list again; a row that was already there adds
  // none, so its post is not listed twice.
  if (result.rowAdded && clickedFormat_ == kMat) posts << post;
}

}  // namespace hv::keeper
