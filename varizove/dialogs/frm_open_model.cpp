/*
 * Supplies the New/Open dialog with its data and keeps its decisions apart from the widgets:
 * project types, recent rows, places, folders and project files. OpenChoice gathers the outcome,
 * its events writing the same type, filename and enabled flag, so that the latest write wins. The
 * dialog reads the flag to enable its Open button, and its owner reads the type and filename
 * afterwards.
 */
#include "varizove/dialogs/frm_open_model.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include "varizove/services/app_state.h"
#include "varizove/services/procedures.h"

namespace mdlGlobal {

namespace {

struct TypeRow {
  const char* key;
  int text;
  const char* design;
  bool draft;
};

constexpr TypeRow kLocal[] = {
    {"SFBS2", 113, "Vizaveri Dirazi BS2", false}, {"SFBS3", 114, "Vizaveri Dirazi BS3", false},
    {"SFBS10", 115, "Vizaveri Dirazi BS10", false}, {"BS2", 118, "Zizur Ezazi BS2", false},
    {"BS3", 119, "Zizur Ezazi BS3", false},        {"BS10", 120, "Zizur Ezazi BS10", false},
    {"SUPER", 123, "Dovev Arede", false},
};

// SFCEN and SFCEN2004 share text 117, as CEN and CEN2004 share 122; only the draft suffix tells
// them apart in the list.
constexpr TypeRow kInternational[] = {
    {"SFCIE30_2", 116, "Vizaveri Dirazi C.I.E. 30.2", false},
    {"SFCEN", 117, "Vizaveri Dirazi C.E.N.", true},
    {"SFCEN2004", 117, "Vizaveri Dirazi C.E.N.", false},
    {"SFCIE140", 125, "Vizaveri Dirazi C.I.E. 140", false},
    {"CIE30_2", 121, "Zizur Ezazi C.I.E. 30.2", false},
    {"CEN", 122, "Zizur Ezazi C.E.N.", true},
    {"CEN2004", 122, "Zizur Ezazi C.E.N.", false},
    {"CIE140", 126, "Zizur Ezazi C.I.E. 140", false},
    {"SUPER", 123, "Dovev Arede", false},
};

}  // namespace

std::vector<ProjectTypeEntry> ProjectTypes(bool local, bool showDraft) {
  std::vector<ProjectTypeEntry> entries;
  // Generic because the two tables differ in length; taking the array by reference keeps its size
  // for the range loop.
  const auto add = [&](const auto& rows) {
    for (const TypeRow& row : rows) {
      if (row.draft && !showDraft) continue;
      QString text = UIText(row.text, QString::fromLatin1(row.design));
      if (row.draft) text += QStringLiteral(" (Draft)");
      entries.push_back({QString::fromLatin1(row.key), text});
    }
  };
  if (local) add(kLocal);
  else add(kInternational);
  return entries;
}

// Local is never selected while hidden: (false, true) gives {false, false}.
NewSubTabs SubTabsFor(bool showLocal, bool localByDefault) { return {showLocal, showLocal && localByDefault}; }

QString JoinPath(const QString& folder, const QString& name) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder + name;
  return folder + QLatin1Char('/') + name;
}

QString TypedFilename(const QString& folder, const QString& typed) {
  // An absolute path overrides the browsed folder; anything else is taken relative to it.
  if (typed.startsWith(QLatin1Char('/'))) return typed;
  return JoinPath(folder, typed);
}

QStringList RecentEntries(QSettings& settings) {
  QStringList entries;
  settings.beginGroup(QStringLiteral("Recents"));
  for (int n = 1; n <= 20; ++n) {
    // A missing number is skipped, but a stored empty value is kept as an empty entry.
    const QString key = QString::number(n);
    if (settings.contains(key)) entries << settings.value(key).toString();
  }
  // The settings may belong to the caller; a group left open would prefix its later keys.
  settings.endGroup();
  return entries;
}

std::vector<RecentRow> RecentRows(const QStringList& entries) {
  std::vector<RecentRow> rows;
  std::size_t blanks = 0;
  for (const QString& value : entries) {
    if (value.isEmpty()) {
      ++blanks;
      continue;
    }
    const PathParts parts = SplitPath(value);
    RecentRow row;
    row.file = parts.name;
    row.path = value;
    const QString found = SafeDir(value, kArchive);
    if (!found.isEmpty()) {
      const QDate day = QFileInfo(parts.folder + found).lastModified().date();
      row.folder = parts.folder;
      row.date = day.toString(QStringLiteral("dd/MM/yyyy"));
      // The day number sorts by time, where the text would put 01/02/2024 before 02/01/2024.
      row.dateKey = static_cast<double>(day.toJulianDay());
    } else {
      row.folder = QStringLiteral("Not found");
      row.date = QStringLiteral("******");
      row.dateKey = kMissingDateKey;
    }
    rows.push_back(row);
  }
  // Empty entries become blank rows at the end: "a", "", "b" gives a, b, blank.
  rows.resize(rows.size() + blanks);
  return rows;
}

void OpenChoice::NewItem(const QString& key) {
  TypeOfProject = kOpenNew;
  Filename = key;
  openEnabled_ = true;
}

bool OpenChoice::NewItemDoubleClicked(const std::optional<QString>& key) {
  // Off any item, only the enabled flag changes; the earlier type and filename stay.
  if (!key) {
    openEnabled_ = false;
    return false;
  }
  NewItem(*key);
  return true;
}

void OpenChoice::NameTyped(const QString& folder, const QString& text) {
  // Trimming serves the test alone; Filename keeps the spaces typed.
  openEnabled_ = !text.trimmed().isEmpty();
  TypeOfProject = kOpenExisting;
  Filename = openEnabled_ ? TypedFilename(folder, text) : text;
}

void OpenChoice::FileClicked(const QString& folder, const QString& name) {
  openEnabled_ = true;
  TypeOfProject = kOpenExisting;
  Filename = JoinPath(folder, name);
}

bool OpenChoice::RecentChosen(const QString& path) {
  // A blank row has no path and leaves the earlier choice untouched.
  if (path.isEmpty()) return false;
  TypeOfProject = kOpenRecent;
  Filename = path;
  openEnabled_ = true;
  return true;
}

// Filename keeps its last value, so the type must be checked first.
void OpenChoice::Cancel() {
  TypeOfProject = kOpenNothing;
  openEnabled_ = false;
}

QStringList Places() {
  QStringList places{QStringLiteral("/")};
  const auto add = [&places](QString place) {
    // The closing slash makes equal places compare equal and lets PlaceOf match whole folder
    // names.
    if (!place.endsWith(QLatin1Char('/'))) place += QLatin1Char('/');
    if (!places.contains(place)) places << place;
  };
  add(QDir::homePath());
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady()) add(volume.rootPath());
  return places;
}

// The longest matching place wins, "/" being the fallback. With "/mnt/data/" listed, "/mnt/data/x"
// belongs to it but "/mnt/data2" does not.
QString PlaceOf(const QStringList& places, const QString& folder) {
  QString best = QStringLiteral("/");
  QString inside = folder;
  if (!inside.endsWith(QLatin1Char('/'))) inside += QLatin1Char('/');
  for (const QString& place : places)
    if (inside.startsWith(place) && place.size() > best.size()) best = place;
  return best;
}

bool Readable(const QString& folder) {
  const QFileInfo info(folder);
  // Listing a folder needs read permission, and reaching its entries needs execute permission.
  return info.isDir() && info.isReadable() && info.isExecutable();
}

QStringList SubFolders(const QString& folder) {
  return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QStringList ProjectFiles(const QString& folder) {
  QDir dir(folder, QStringLiteral("*.lpf"), QDir::Name | QDir::IgnoreCase, QDir::Files);
  return dir.entryList();
}

}  // namespace mdlGlobal
