/*
 * Moves settings between an INI file, the AppSettings value and the engine's own settings. Reads
 * go through Stored and the typed readers above it, which put a default in place of an absent key
 * without writing it to the file. The functions share the current group of the QSettings object: a
 * group is closed before another function that opens one is called, or the keys would land under a
 * joined name. LoadSettings passes the matrix folders and precisions on to the engine, while
 * WriteSettings changes only the file. The last functions fill the data folder and choose a folder
 * to work in.
 */
#include "varizove/services/app_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <string>
#include <vector>

#include "base/ordinary_file.h"
#include "catalog/db/catalog_files.h"
#include "catalog/paths/data_folder.h"
#include "engine/core/setting.h"
#include "base/storage/atomic_file.h"

namespace mdlGlobal {

namespace fs = std::filesystem;

namespace {

const QString kGeneral = QStringLiteral("General");
const QString kCen = QStringLiteral("CEN");
const QString kMatrixPath = QStringLiteral("MatrixPath");
const QString kDecimalPlacesGroup = QStringLiteral("DecimalPlaces");
const QString kRecents = QStringLiteral("Recents");
constexpr int kMaxRecents = 20;

// The position is the format number: entry i names the key of MatrixPath[i], and LoadSettings
// casts the same i to hvMatrixFormat. "CEN" is entry 4, so its folder goes to format 4; a changed
// order would hand folders to the wrong formats.
constexpr std::array<const char*, kMatrixFolders> kMatrixKeys = {"ROAD", "MAT", "INR", "IES", "CEN",
                                                                 "CIB",  "EUL", "PHL", "CIE"};
// Indexed by precision code in the same way: the number stored under "RAD", entry 3, goes to
// precision 3.
constexpr std::array<const char*, kDecimalPlaces> kDecimalKeys = {"IL", "LU", "IN", "RAD", "HS", "HC",
                                                                  "TI", "GR", "VL", "SR",  "PE"};

QString PathText(const fs::path& path) { return QString::fromStdString(path.string()); }

QString DataFile(const char* name) { return PathText(hv::catalog::DataFolder() / name); }

// "/a" becomes "/a/" and "/a/" stays as it is. An empty text would become "/", the root folder,
// which is why ReadFolder tests for empty text first.
QString EndWithSlash(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

// On Unix the read permission lets a folder be listed and the execute permission lets the files in
// it be reached, so both are required.
bool ReadableFolder(const QString& folder) {
  const QFileInfo info(folder);
  return !folder.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable();
}

// The documents folder where the account has one (many have none, or have it
// under another name), else the home folder.
QString DefaultProjectsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return EndWithSlash(ReadableFolder(documents) ? documents : QDir::homePath());
}

// The stored text of a key, or none when it is absent. A text that QSettings
// took for a list (it held commas) is put back together.
std::optional<QString> Stored(const QSettings& settings, const QString& key) {
  const QVariant value = settings.value(key);
  if (!value.isValid()) return std::nullopt;
  // An unquoted entry such as Logo=/a,b.png arrives as the list "/a" and "b.png", and the join
  // gives "/a,b.png" again.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
  return value.toString();
}

// Only an absent key gives the fallback. A key stored with empty text gives empty text, unlike in
// ReadFolder.
QString ReadText(const QSettings& settings, const QString& key, const QString& fallback) {
  return Stored(settings, key).value_or(fallback);
}

// The fallback is returned as given, without a slash being added, so the caller must pass one that
// already ends with it.
QString ReadFolder(const QSettings& settings, const QString& key, const QString& fallback) {
  const std::optional<QString> stored = Stored(settings, key);
  return stored && !stored->isEmpty() ? EndWithSlash(*stored) : fallback;
}

// None means the text is neither true nor false, which lets ReadBool choose its fallback: " TRUE "
// gives true, while "yes" or "2" gives none.
std::optional<bool> ParseBool(const QString& text) {
  const QString t = text.trimmed().toLower();
  if (t == QLatin1String("-1") || t == QLatin1String("1") || t == QLatin1String("true")) return true;
  if (t == QLatin1String("0") || t == QLatin1String("false")) return false;
  return std::nullopt;
}

bool ReadBool(const QSettings& settings, const QString& key, bool fallback) {
  const std::optional<QString> stored = Stored(settings, key);
  if (!stored) return fallback;
  return ParseBool(*stored).value_or(fallback);
}

// None covers an absent key, an empty text, a text such as "3.5" and a number too large for an
// int; " 4 " gives 4. No range is checked here, so a caller that needs one must see to it.
std::optional<std::int32_t> ReadInt(const QSettings& settings, const QString& key) {
  const std::optional<QString> stored = Stored(settings, key);
  if (!stored) return std::nullopt;
  bool ok = false;
  const int value = stored->trimmed().toInt(&ok);
  return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}

QString BoolText(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

// Both sides hold UTF-16, so the code units are copied unchanged. The length is passed explicitly,
// so the copy does not depend on a terminating zero.
hv::Text EngineText(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

}  // namespace

// The caller owns the object. QSettings may hold changes in memory until it syncs or is destroyed,
// so it must not be leaked if the last writes are to reach the file.
std::unique_ptr<QSettings> OpenSettings() {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Velluce"),
                                     QStringLiteral("Velluce"));
}

AppSettings ReadSettings(QSettings& settings) {
  AppSettings v;
  settings.beginGroup(kGeneral);
  v.DatabaseName = ReadText(settings, QStringLiteral("Database"), DataFile("Fixture.db"));
  v.TemplatesFilename = ReadText(settings, QStringLiteral("Templates"), DataFile("Diririve.ltf"));
  v.ConstraintsFilename = ReadText(settings, QStringLiteral("Constraints"), DataFile("Diririve.lcf"));
  v.PaletteFilename = ReadText(settings, QStringLiteral("Palette"), {});
  v.PathOfProjects = ReadFolder(settings, QStringLiteral("PathOfProjects"), DefaultProjectsFolder());
  v.PathOfPictures = ReadFolder(settings, QStringLiteral("PathOfPictures"),
                                PathText(hv::catalog::DefaultPictureFolder()));
  v.PathOfCatalog = ReadFolder(settings, QStringLiteral("PathOfCatalog"),
                               PathText(hv::catalog::DefaultCatalogueDocumentFolder()));
  v.PathOfDocument = ReadFolder(settings, QStringLiteral("PathOfDocument"),
                                PathText(hv::catalog::DefaultCommentDocumentFolder()));
  v.Smoothing = ReadBool(settings, QStringLiteral("Smoothing"), true);
  v.CADMode = ReadBool(settings, QStringLiteral("CADMode"), false);
  v.ShowLongitudinal = ReadBool(settings, QStringLiteral("ShowLongitudinalUniformities"), false);
  v.ShowTransversal = ReadBool(settings, QStringLiteral("ShowTransversalUniformities"), false);
  v.ShowLocal = ReadBool(settings, QStringLiteral("ShowLocal"), true);
  // With ShowLocal off the stored LocalByDefault is not even read. A WriteSettings of these values
  // then stores the resulting false over it.
  v.LocalByDefault = v.ShowLocal && ReadBool(settings, QStringLiteral("LocalByDefault"), true);
  v.MaxIterations = ReadInt(settings, QStringLiteral("MaxIterations")).value_or(-1);
  v.LogoName = ReadText(settings, QStringLiteral("Logo"), {});
  v.Address = ReadText(settings, QStringLiteral("Address"), {});
  v.RTableByDefault = ReadText(settings, QStringLiteral("RTableByDefault"), {});
  // The fallback is the member's own initial value, so the defaults of the three language choices
  // stand in AppSettings alone, where EnsureLanguageSettings takes them too.
  v.Language = ReadText(settings, QStringLiteral("Language"), v.Language);
  v.ReportLanguage = ReadText(settings, QStringLiteral("ReportLanguage"), v.ReportLanguage);
  v.Company = ReadText(settings, QStringLiteral("Company"), v.Company);
  settings.endGroup();

  settings.beginGroup(kCen);
  v.ShowDraft = ReadBool(settings, QStringLiteral("ShowDraft"), false);
  settings.endGroup();

  settings.beginGroup(kMatrixPath);
  // The formats share one default folder. SameForAll is read only as a flag and does not change
  // which folder a format gets here.
  const QString matrices = PathText(hv::catalog::DefaultMatrixFolder());
  for (int i = 0; i < kMatrixFolders; ++i)
    v.MatrixPath[static_cast<std::size_t>(i)] =
        ReadFolder(settings, QLatin1String(kMatrixKeys[static_cast<std::size_t>(i)]), matrices);
  v.SameForAll = ReadBool(settings, QStringLiteral("SameForAll"), false);
  settings.endGroup();
  return v;
}

// Values that ReadSettings took from a default are stored like chosen ones, so after this call a
// changed default no longer reaches keys written here.
void WriteSettings(QSettings& settings, const AppSettings& v) {
  settings.beginGroup(kGeneral);
  settings.setValue(QStringLiteral("Database"), v.DatabaseName);
  settings.setValue(QStringLiteral("Templates"), v.TemplatesFilename);
  settings.setValue(QStringLiteral("Constraints"), v.ConstraintsFilename);
  settings.setValue(QStringLiteral("Palette"), v.PaletteFilename);
  settings.setValue(QStringLiteral("PathOfProjects"), v.PathOfProjects);
  settings.setValue(QStringLiteral("PathOfPictures"), v.PathOfPictures);
  settings.setValue(QStringLiteral("PathOfCatalog"), v.PathOfCatalog);
  settings.setValue(QStringLiteral("PathOfDocument"), v.PathOfDocument);
  settings.setValue(QStringLiteral("Smoothing"), BoolText(v.Smoothing));
  settings.setValue(QStringLiteral("CADMode"), BoolText(v.CADMode));
  settings.setValue(QStringLiteral("ShowLongitudinalUniformities"), BoolText(v.ShowLongitudinal));
  settings.setValue(QStringLiteral("ShowTransversalUniformities"), BoolText(v.ShowTransversal));
  settings.setValue(QStringLiteral("ShowLocal"), BoolText(v.ShowLocal));
  settings.setValue(QStringLiteral("LocalByDefault"), BoolText(v.LocalByDefault));
  settings.setValue(QStringLiteral("MaxIterations"), QString::number(v.MaxIterations));
  settings.setValue(QStringLiteral("Logo"), v.LogoName);
  settings.setValue(QStringLiteral("Address"), v.Address);
  settings.setValue(QStringLiteral("RTableByDefault"), v.RTableByDefault);
  settings.endGroup();
  // Called after endGroup because it opens General itself; inside the open group the keys would
  // become General/General/Language and so on, where ReadSettings does not look.
  WriteLanguageSettings(settings, v.Language, v.ReportLanguage, v.Company);

  settings.beginGroup(kCen);
  settings.setValue(QStringLiteral("ShowDraft"), BoolText(v.ShowDraft));
  settings.endGroup();

  settings.beginGroup(kMatrixPath);
  for (int i = 0; i < kMatrixFolders; ++i)
    settings.setValue(QLatin1String(kMatrixKeys[static_cast<std::size_t>(i)]),
                      v.MatrixPath[static_cast<std::size_t>(i)]);
  settings.setValue(QStringLiteral("SameForAll"), BoolText(v.SameForAll));
  settings.endGroup();
}

AppSettings LoadSettings(QSettings& settings) {
  AppSettings v = ReadSettings(settings);
  // An empty name means no palette was chosen, so no file is opened and Palette stays without a
  // value.
  if (!v.PaletteFilename.isEmpty()) v.Palette = hv::palette::ReadPalette(v.PaletteFilename.toStdString());
  hv::Setting& engine = hv::EngineSetting();
  for (int i = 0; i < kMatrixFolders; ++i)
    // Every folder is a non-empty text ending with "/", which the engine takes.
    engine.MatrixPath(static_cast<hv::hvMatrixFormat>(i), EngineText(v.MatrixPath[static_cast<std::size_t>(i)]))
        .ignore();
  LoadDecimalPlaces(settings);
  return v;
}

// Stores only the numbers passed in and leaves the engine as it is; a caller that wants them in
// force now must also set them there.
void WriteDecimalPlaces(QSettings& settings, const std::array<std::int32_t, kDecimalPlaces>& places) {
  settings.beginGroup(kDecimalPlacesGroup);
  for (std::size_t code = 0; code < places.size(); ++code)
    settings.setValue(QLatin1String(kDecimalKeys[code]), QString::number(places[code]));
  settings.endGroup();
}

void LoadDecimalPlaces(QSettings& settings) {
  settings.beginGroup(kDecimalPlacesGroup);
  for (int code = 0; code < kDecimalPlaces; ++code) {
    const std::optional<std::int32_t> places =
        ReadInt(settings, QLatin1String(kDecimalKeys[static_cast<std::size_t>(code)]));
    // A value outside the engine's 0 to 5 is refused by the engine and skipped.
    if (places) hv::EngineSetting().Precision(static_cast<hv::hvPrecisionCode>(code), *places).ignore();
  }
  settings.endGroup();
}

QStringList Recents(QSettings& settings) {
  QStringList names;
  settings.beginGroup(kRecents);
  for (int i = 1; i <= kMaxRecents; ++i) {
    const QString name = ReadText(settings, QString::number(i), {});
    // With "1", "2" and "4" stored, two names are returned and "4" is left in the file unread.
    if (name.isEmpty()) break;
    names << name;
  }
  settings.endGroup();
  return names;
}

// From A, B, C, adding B gives B, A, C, and adding D gives D, A, B, C. With 20 names stored, a new
// one pushes out the last. While the stored names differ from one another, the new list is never
// shorter than the old, so writing from "1" upwards leaves no stale key behind.
void AddRecent(QSettings& settings, const QString& name) {
  QStringList names{name};
  for (const QString& older : Recents(settings))
    if (older != name && names.size() < kMaxRecents) names << older;
  // Opened only now, for Recents above opens and closes the same group itself.
  settings.beginGroup(kRecents);
  for (int i = 0; i < names.size(); ++i) settings.setValue(QString::number(i + 1), names[i]);
  settings.endGroup();
}

bool EnsureLanguageSettings(QSettings& settings) {
  const AppSettings defaults;
  bool missing = false;
  settings.beginGroup(kGeneral);
  for (const auto& [key, value] : {std::pair{QStringLiteral("Language"), defaults.Language},
                                   std::pair{QStringLiteral("ReportLanguage"), defaults.ReportLanguage},
                                   std::pair{QStringLiteral("Company"), defaults.Company}}) {
    // Presence counts, not content: a key stored with empty text is left alone. When only Language
    // is stored, the other two are written and the result is true.
    if (settings.contains(key)) continue;
    settings.setValue(key, value);
    missing = true;
  }
  settings.endGroup();
  return missing;
}

void WriteLanguageSettings(QSettings& settings, const QString& language, const QString& reportLanguage,
                           const QString& company) {
  settings.beginGroup(kGeneral);
  settings.setValue(QStringLiteral("Language"), language);
  settings.setValue(QStringLiteral("ReportLanguage"), reportLanguage);
  settings.setValue(QStringLiteral("Company"), company);
  settings.endGroup();
}

// The steps run in order and the first failure ends them, so a catalogue that cannot be delivered
// also leaves the folders and the constraint file undone.
QString EnsureDataFiles(const fs::path& programFolder) {
  const hv::catalog::Outcome catalogue = hv::catalog::EnsureDeliveredData();
  if (!catalogue) return QString::fromStdString(catalogue.error());
  for (const fs::path& folder : {hv::catalog::DefaultPictureFolder(), hv::catalog::DefaultCatalogueDocumentFolder(),
                                 hv::catalog::DefaultCommentDocumentFolder(), hv::catalog::DefaultMatrixFolder()}) {
    std::error_code ec;
    // create_directories returns false without an error when the folder is already there, so only
    // false together with an error code is a failure.
    if (!fs::create_directories(folder, ec) && ec)
      return QStringLiteral("Cannot make the folder \"%1\" (%2)").arg(PathText(folder), QString::fromStdString(ec.message()));
  }
  const fs::path target = hv::catalog::DataFolder() / "Diririve.lcf";
  const fs::path shipped = programFolder / "Diririve.lcf";
  std::error_code ec;
  // symlink_status looks at the link itself, so even a link whose target is gone counts as present
  // and is not replaced. A program folder without the constraint file is no failure either.
  if (fs::exists(fs::symlink_status(target, ec)) || !fs::is_regular_file(shipped, ec)) return {};
  std::string read;
  if (hv::ReadOrdinaryFile(shipped, hv::kMaxProjectBytes, read) != hv::FileRefusal::None)
    return QStringLiteral("Cannot read \"%1\"").arg(PathText(shipped));
  const std::vector<std::uint8_t> bytes(read.begin(), read.end());
  // The error code is not looked at here: if the folder cannot be made, the write below fails and
  // reports it.
  fs::create_directories(target.parent_path(), ec);
  const hv::Status written = hv::storage::WriteFileAtomically(target, bytes, hv::storage::Existing::Keep);
  // The target may appear between the test above and this write. Existing::Keep then leaves that
  // file in place, and the refusal counts as success because a constraint file is there.
  if (written.ok() || written.code() == hv::Code::STG_E_FILEALREADYEXISTS) return {};
  return QStringLiteral("Cannot copy the constraint file to \"%1\"").arg(PathText(target));
}

// A readable "/work" gives "/work/" with fellBack false. An empty `wanted` falls back like an
// unreadable folder.
SessionFolder UsableFolder(const QString& wanted) {
  if (ReadableFolder(wanted)) return {EndWithSlash(wanted), false};
  return {DefaultProjectsFolder(), true};
}

}  // namespace mdlGlobal
