// The decisions of the catalogue manager's main window that need no window:
// the settings read at start-up, the maintainer rule, the catalogue text
// object with the built-in English texts, the caption table and the number
// conversion of the shared procedures.
#pragma once

#include <QChar>
#include <QSettings>
#include <QString>

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "texts/textlib.h"

namespace hv::keeper {

// The program's own abandon code: raised after the operation's own message,
// so the trap adds no second one.
inline constexpr int kAbandon = 32000;

// The keys of the main program's section MatrixPath, in format order.
inline constexpr std::array<const char*, 8> kMatrixKeys = {"MAT", "INR", "IES", "CEN",
                                                           "CIB", "EUL", "PHL", "CIE"};
inline constexpr const char* kDefaultMaintainerCode = "281739";
inline constexpr const char* kDefaultLanguageDll = "FixtureTextUK.dll";

// What start-up reads: the main program's settings (never written) and the
// catalogue manager's own. Folders end in "/".
struct StartSettings {
  QString databaseName;
  std::array<QString, 8> matrixFolders;
  QString picturePath;
  QString catalogPath;
  QString documentPath;
  QString languageDll;
  bool maintainer = false;
};

// `velluce` is read only; defaults come from the data folder.
StartSettings ReadStartSettings(const QSettings& velluce, const QSettings& own);

// Maintainer mode: Settings/UpdateDB equals Settings/MaintainerCode exactly
// (no trimming); an absent UpdateDB never matches.
bool MaintainerMode(const QSettings& own);

// The class of a text library file name: the text up to the first "." and
// ".Language"; none when the name holds no ".".
std::optional<QString> LanguageClassName(const QString& languageDll);

// The catalogue text object, or the built-in English texts when none was
// created. A created library answers a missing number with a failure.
class KeeperTexts {
 public:
  KeeperTexts() = default;
  explicit KeeperTexts(hv::texts::TextObject object) : object_(std::move(object)) {}
  bool HasLibrary() const { return object_.has_value(); }
  // The text of `id`; none when the library lacks it.
  std::optional<QString> Fetch(int id) const;
  // Fetch, or "" for a missing number (texts fetched at run time).
  QString Text(int id) const { return Fetch(id).value_or(QString()); }

 private:
  std::optional<hv::texts::TextObject> object_;
};

// The built-in English text of `id`, empty when there is none.
QString BuiltInText(int id);

// One caption the window sets from a text number. A `colon` caption is a
// label: its text followed by " :". Tabs are named "tabMain:<index>", inner
// tabs "tabImpFiles:<index>", the IP list's items "cboIP:<item>".
struct CaptionEntry {
  const char* control;
  int id;
  bool colon;
};
const std::vector<CaptionEntry>& CaptionTable();
// The caption shown for an entry's text.
QString CaptionText(const CaptionEntry& entry, const QString& text);

// A number written with "." or "," as decimal separator, read with the
// user's separator `decimal`. None for a text that is no number.
std::optional<float> hvSingle(const QString& value, QChar decimal);
// The trimmed text with either separator turned into the "." that
// QLocale::c() reads, as hvSingle reads it.
QString InCForm(const QString& value, QChar decimal);

// A chosen folder with a final "/".
QString WithFinalSlash(const QString& folder);

// The folder chooser of the tabs: asks the presenter with `title`, starting
// in `start`; true and `path` set to the chosen folder (ending in "/") when
// confirmed, false and `path` unchanged otherwise.
bool RetrievePath(QString& path, const QString& title, const QString& start);

}  // namespace hv::keeper
