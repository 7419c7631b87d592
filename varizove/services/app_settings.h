// The main program's stored settings: one INI file of the user's
// ($XDG_CONFIG_HOME/Velluce/Velluce.ini), read and written through QSettings,
// with one group per section (General, CEN, MatrixPath, DecimalPlaces,
// Recents). The catalogue manager reads the same file: its group and key
// names and the meaning of the values are a contract between the two
// programs.
//
// Booleans are written "-1" and "0" and read from "-1", "0", "1", "true" and
// "false" (any case); a stored text that is none of these, or a number that
// cannot be read, counts as absent and gives the default. Every folder is read
// back ending with "/"; an empty stored folder gives the default.
#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "palette/palette_file.h"

namespace mdlGlobal {

using PaletteColours = hv::palette::Palette;

// The photometric formats with a folder setting, ROAD (0) to CIE (8).
inline constexpr int kMatrixFolders = 9;
// The engine's rounding precisions, IL (0) to PE (10).
inline constexpr int kDecimalPlaces = 11;

struct AppSettings {
  // General.
  QString DatabaseName;         // "Database": <data>/Fixture.db
  QString TemplatesFilename;    // "Templates": <data>/Diririve.ltf
  QString ConstraintsFilename;  // "Constraints": <data>/Diririve.lcf
  QString PaletteFilename;      // "Palette": a file of 17 colours, or empty
  QString PathOfProjects;       // the user's documents folder
  QString PathOfPictures;       // <data>/Thumbnails/
  QString PathOfCatalog;        // <data>/Catalogue/
  QString PathOfDocument;       // <data>/Documents/
  bool Smoothing = true;
  bool CADMode = false;
  bool ShowLongitudinal = false;  // "ShowLongitudinalUniformities"
  bool ShowTransversal = false;   // "ShowTransversalUniformities"
  bool ShowLocal = true;
  bool LocalByDefault = true;     // false whenever ShowLocal is false
  std::int32_t MaxIterations = -1;
  QString LogoName;  // "Logo": the report header's picture file
  QString Address;
  QString RTableByDefault;
  QString Language = QStringLiteral("UK");
  QString ReportLanguage = QStringLiteral("UK");
  QString Company = QStringLiteral("Orvik");
  // CEN.
  bool ShowDraft = false;
  // MatrixPath: ROAD, MAT, INR, IES, CEN, CIB, EUL, PHL, CIE (<data>/Matrices/).
  std::array<QString, kMatrixFolders> MatrixPath;
  bool SameForAll = false;

  // Not stored: the palette file's colours (none when no file is named or it
  // cannot be read), and two options that are off at every start.
  std::optional<PaletteColours> Palette;
  bool ViewSR = false;
  bool ViewI708090 = false;
};

// The settings file of the main program.
std::unique_ptr<QSettings> OpenSettings();

// Every stored setting, with the defaults where a key is absent. The palette
// file is not read.
AppSettings ReadSettings(QSettings& settings);
// Writes every stored setting of `values` (not the recent files, not the
// decimal places).
void WriteSettings(QSettings& settings, const AppSettings& values);

// The start-up read: ReadSettings, the palette file's colours, and the mirror
// into the engine's settings (the matrix folders, then LoadDecimalPlaces).
AppSettings LoadSettings(QSettings& settings);
// The DecimalPlaces keys (IL, LU, IN, RAD, HS, HC, TI, GR, VL, SR, PE) into the
// engine's precisions 0 to 10; a key that is absent or unreadable, or a value
// the engine refuses, is skipped and leaves the engine's value.
void LoadDecimalPlaces(QSettings& settings);

// Writes the engine's precisions 0 to 10 as the DecimalPlaces keys.
void WriteDecimalPlaces(QSettings& settings, const std::array<std::int32_t, kDecimalPlaces>& places);

// The recent files, newest first ("1" to "20" of Recents, up to the first
// missing or empty key).
QStringList Recents(QSettings& settings);
// `name` becomes entry "1"; the entries that differ from it follow in their
// order, at most 20 entries in all.
void AddRecent(QSettings& settings, const QString& name);

// Writes the default of each of Language, ReportLanguage and Company that is
// absent; true when any was (the first start).
bool EnsureLanguageSettings(QSettings& settings);
// Writes the three language choices.
void WriteLanguageSettings(QSettings& settings, const QString& language, const QString& reportLanguage,
                           const QString& company);

// The first start of the data folder: the shipped catalogue with its
// photometry and pictures, and the constraint file shipped in
// `programFolder`, are copied to their default paths when no file is there,
// and the default folders of pictures, documents and photometric files are
// made. Empty on success, else what failed; the start goes on either way
// (opening the catalogue reports a missing one).
QString EnsureDataFiles(const std::filesystem::path& programFolder);

// A folder to work in this session: `wanted` while it is a folder the user
// can read, else the documents folder where there is one, else the home
// folder. A stored setting keeps its value: a folder of a disk that is not
// mounted today comes back with it.
struct SessionFolder {
  QString folder;         // ends in "/"
  bool fellBack = false;  // `wanted` could not be used
};
SessionFolder UsableFolder(const QString& wanted);

}  // namespace mdlGlobal
