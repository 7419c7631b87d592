// The decisions of the New/Open dialog without its widgets: the project types
// each list offers, which sub-tabs show, the rows of the Recent grid, joining
// a folder with a file name, and the choice the dialog hands back with the
// state of its Open button.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace mdlGlobal {

// What the dialog hands back in TypeOfProject.
enum OpenKind : int { kOpenNothing = 0, kOpenNew = 1, kOpenExisting = 2, kOpenRecent = 3 };

struct ProjectTypeEntry {
  QString key;
  QString text;
};
// The entries of the International list (`local` false) or of the Local list,
// in their order; the draft entries only with `showDraft`.
std::vector<ProjectTypeEntry> ProjectTypes(bool local, bool showDraft);

// The sub-tabs of the New tab: the Local one only with `showLocal`, chosen
// first when it shows and `localByDefault` holds.
struct NewSubTabs {
  bool localShown = false;
  bool localSelected = false;
};
NewSubTabs SubTabsFor(bool showLocal, bool localByDefault);

// `folder` and `name` with one "/" between them whatever `folder` ends with.
QString JoinPath(const QString& folder, const QString& name);
// A name typed in the name box: an absolute path as typed, else the name in
// the folder the file list shows.
QString TypedFilename(const QString& folder, const QString& typed);

// The values of the recent files, "1" to "20" in that order, empty values
// included; keys that are absent are left out.
QStringList RecentEntries(QSettings& settings);

// One row of the Recent grid. A blank row has an empty `path`.
struct RecentRow {
  QString file;
  QString folder;  // or "Not found"
  QString date;    // "dd/mm/yyyy", or "******"
  // The day of the date, for sorting; none for a blank row.
  std::optional<double> dateKey;
  QString path;  // the stored value the row was read from
};
// Where the missing files stand in the date order: after every real day.
inline constexpr double kMissingDateKey = 1e12;
// The rows of `entries` in their order; each empty value gives a blank row at
// the end instead.
std::vector<RecentRow> RecentRows(const QStringList& entries);

// The one sort order of the Recent grid's heading clicks: the first click
// sorts ascending, each further click flips it, whichever heading it is on.
class HeadingSort {
 public:
  // The direction of this click (true ascending).
  bool Click() { return ascending_ = !ascending_; }

 private:
  bool ascending_ = false;
};

// The choice of the dialog and whether Open may end it. Every member is one
// step of the user's or the owner's; a step that ends the dialog says so.
class OpenChoice {
 public:
  int TypeOfProject = kOpenNothing;
  QString Filename;
  bool OpenEnabled() const { return openEnabled_; }

  // Another tab, place, folder or file type: the choice stays, Open does not.
  void Reset() { openEnabled_ = false; }
  // A click on a new-project item.
  void NewItem(const QString& key);
  // A double click on a new-project list at the item `key` (none: empty
  // space); true when the dialog ends.
  bool NewItemDoubleClicked(const std::optional<QString>& key);
  // The name box's text changed, with the folder the file list shows.
  void NameTyped(const QString& folder, const QString& text);
  // A click on a file of the file list (the window also writes the name into
  // the name box).
  void FileClicked(const QString& folder, const QString& name);
  // A click (or double click) on the Recent row read from `path`; false for
  // a blank row (an empty path), which cannot be chosen.
  bool RecentChosen(const QString& path);
  // Cancel and Escape.
  void Cancel();

 private:
  bool openEnabled_ = false;
};

// The places the Existing tab browses: the root, the home folder and the
// mounted volumes that are ready, each once, in that order.
QStringList Places();
// The place of `folder`: the longest place it lies in, else the root.
QString PlaceOf(const QStringList& places, const QString& folder);
// Whether a place (or a folder) can be listed.
bool Readable(const QString& folder);
// The folders in `folder` in name order, hidden ones left out.
QStringList SubFolders(const QString& folder);
// The files of `folder` that match "*.lpf" (letter case aside), in name order.
QStringList ProjectFiles(const QString& folder);

}  // namespace mdlGlobal
