// The settings file: defaults, the reading of hand-written files (the
// contract with the catalogue manager), the mirror into the engine, palettes,
// recent files, the first-start defaults and data files.
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include "support/qt_print.h"

#include <filesystem>
#include <memory>

#include "engine/core/setting.h"
#include "engine/settings_fixture.h"
#include "support/env_scope.h"
#include "support/temp_folder.h"
#include "varizove/services/app_settings.h"
#include "varizove/services/app_state.h"

namespace {

using namespace mdlGlobal;

// Each test gets a fresh fixture, so its settings file, data folder and home for engine values are
// not shared with the next test. The data folder lies inside the temporary folder, which keeps the
// account's real files out of the results.
class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() : data_("XDG_DATA_HOME", (dir_.Path() / "data").c_str()) {}

  // The settings of a file holding `text`.
  std::unique_ptr<QSettings> File(const std::string& text) {
    // Every call writes the same path, so a second call in one test replaces the first text. The
    // caller owns the returned object, and changes made through it are certain to be on disk only
    // after a sync or its destruction.
    const std::string path = dir_.Write("Velluce.ini", text);
    return std::make_unique<QSettings>(QString::fromStdString(path), QSettings::IniFormat);
  }
  // A trailing slash in `name` survives the join, so folders can be compared in the slash-ended
  // form that the settings use.
  QString Data(const char* name) const {
    return QString::fromStdString((dir_.Path() / "data" / "Velluce" / name).string());
  }
  // Reads the bytes on disk, not what a live QSettings holds, so callers sync or destroy the
  // object first.
  std::string Raw() const {
    const hvtest::Bytes bytes = hvtest::ReadBytes(dir_.Path() / "Velluce.ini");
    return std::string(bytes.begin(), bytes.end());
  }

  // The order of these members matters: `data_` is built from the path of `dir_`, so `dir_` must
  // be declared before it. Destruction runs the other way, and the folder goes last.
  hvtest::TempFolder dir_;
  hvtest::EnvScope data_;
  hvtest::SettingsScope engine_;
};

// The projects folder by default: the documents folder where the account has
// one, else the home folder (many accounts have no documents folder).
TEST_F(SettingsTest, TheDefaultProjectsFolderExists) {
  const hvtest::TempFolder home;
  const hvtest::EnvScope homeScope("HOME", home.Path().c_str());
  // Qt looks up the documents folder through the user-dirs file in the configuration folder.
  // Without this redirect, an entry of the real account could decide the result.
  const hvtest::EnvScope configScope("XDG_CONFIG_HOME", (home.Path() / ".config").c_str());
  const QString homeFolder = QString::fromStdString(home.Path().string()) + '/';
  EXPECT_EQ(ReadSettings(*File("")).PathOfProjects, homeFolder);
  std::filesystem::create_directories(home.Path() / "Documents");
  // The same empty file now gives another folder, so the default is worked out at each read and
  // follows what exists on disk.
  EXPECT_EQ(ReadSettings(*File("")).PathOfProjects, homeFolder + "Documents/");
}

TEST_F(SettingsTest, DefaultsOfAnEmptyFile) {
  const auto settings = File("");
  const AppSettings v = ReadSettings(*settings);
  EXPECT_EQ(v.DatabaseName, Data("Fixture.db"));
  EXPECT_EQ(v.TemplatesFilename, Data("Diririve.ltf"));
  EXPECT_EQ(v.ConstraintsFilename, Data("Diririve.lcf"));
  EXPECT_EQ(v.PathOfPictures, Data("Thumbnails/"));
  EXPECT_EQ(v.PathOfCatalog, Data("Catalogue/"));
  EXPECT_EQ(v.PathOfDocument, Data("Documents/"));
  for (const QString& folder : v.MatrixPath) EXPECT_EQ(folder, Data("Matrices/"));
  // The folder itself depends on the account running the test, so only its form is checked here.
  EXPECT_TRUE(v.PathOfProjects.endsWith('/'));
  EXPECT_EQ(v.PaletteFilename, "");
  EXPECT_FALSE(v.Palette);
  EXPECT_TRUE(v.Smoothing);
  EXPECT_FALSE(v.CADMode);
  EXPECT_FALSE(v.ShowLongitudinal);
  EXPECT_FALSE(v.ShowTransversal);
  EXPECT_TRUE(v.ShowLocal);
  EXPECT_TRUE(v.LocalByDefault);
  EXPECT_FALSE(v.ShowDraft);
  EXPECT_FALSE(v.SameForAll);
  EXPECT_EQ(v.MaxIterations, -1);
  EXPECT_EQ(v.LogoName, "");
  EXPECT_EQ(v.Address, "");
  EXPECT_EQ(v.RTableByDefault, "");
  EXPECT_EQ(v.Language, "UK");
  EXPECT_EQ(v.ReportLanguage, "UK");
  EXPECT_EQ(v.Company, "Orvik");
  EXPECT_FALSE(v.ViewSR);
  EXPECT_FALSE(v.ViewI708090);
}

TEST_F(SettingsTest, ReadsAHandWrittenFile) {
  // QSettings keeps the plain General section for keys without a group, and a group really named
  // General is spelled %General in the file. The quotes around the address are needed too: an
  // unquoted comma would make QSettings read a list of strings.
  const auto settings = File(
      "[%General]\n"
      "Database=/srv/catalogue/Fixture.db\n"
      "PathOfPictures=/srv/pictures\n"
      "PathOfCatalog=\n"
      "Smoothing=0\n"
      "CADMode=TRUE\n"
      "ShowTransversalUniformities=1\n"
      "ShowLongitudinalUniformities=yes\n"
      "ShowLocal=0\n"
      "LocalByDefault=-1\n"
      "MaxIterations=25\n"
      "Address=\"12, High Street\"\n"
      "Language=Fr\n"
      "[CEN]\n"
      "ShowDraft=-1\n"
      "[MatrixPath]\n"
      "IES=/srv/ies\n"
      "CIE=/srv/cie/\n");
  const AppSettings v = ReadSettings(*settings);
  EXPECT_EQ(v.DatabaseName, "/srv/catalogue/Fixture.db");
  EXPECT_EQ(v.PathOfPictures, "/srv/pictures/");
  EXPECT_EQ(v.PathOfCatalog, Data("Catalogue/"));  // an empty folder is no folder
  EXPECT_FALSE(v.Smoothing);
  EXPECT_TRUE(v.CADMode);
  EXPECT_TRUE(v.ShowTransversal);
  EXPECT_FALSE(v.ShowLongitudinal);  // unreadable: the default
  EXPECT_FALSE(v.ShowLocal);
  EXPECT_FALSE(v.LocalByDefault);  // read only when ShowLocal is set
  EXPECT_EQ(v.MaxIterations, 25);
  EXPECT_EQ(v.Address, "12, High Street");
  EXPECT_EQ(v.Language, "Fr");
  EXPECT_TRUE(v.ShowDraft);
  // IES gains the closing slash it lacks, while CIE, which has one, does not get a second. Index 1
  // has no key in the file and keeps the default folder.
  EXPECT_EQ(v.MatrixPath[3], "/srv/ies/");
  EXPECT_EQ(v.MatrixPath[8], "/srv/cie/");
  EXPECT_EQ(v.MatrixPath[1], Data("Matrices/"));
}

TEST_F(SettingsTest, BooleanTexts) {
  struct Case {
    const char* stored;
    bool fallbackFalse;  // CADMode, default false
  };
  // Each text is stored under two keys with opposite defaults, which tells a readable false from
  // an unreadable text. "0" gives false for both, whereas "2" gives false for CADMode and true for
  // Smoothing.
  const Case cases[] = {{"-1", true}, {"1", true},  {"true", true},   {"TRUE", true}, {"0", false},
                        {"false", false}, {"False", false}, {"2", false}, {"on", false}, {"", false}};
  for (const Case& c : cases) {
    const auto settings = File(std::string("[%General]\nCADMode=") + c.stored + "\nSmoothing=" + c.stored + "\n");
    const AppSettings v = ReadSettings(*settings);
    EXPECT_EQ(v.CADMode, c.fallbackFalse) << c.stored;
    // Smoothing's default is true: only a readable false turns it off.
    const std::string s = c.stored;
    const bool readableFalse = s == "0" || s == "false" || s == "False";
    EXPECT_EQ(v.Smoothing, !readableFalse) << c.stored;
  }
}

TEST_F(SettingsTest, WritesBooleansAsMinusOneAndZeroAndReadsItsOwnFile) {
  AppSettings v;
  v.DatabaseName = "/a/Fixture.db";
  v.PathOfProjects = "/p/";
  v.Smoothing = false;
  v.ShowDraft = true;
  v.MaxIterations = 7;
  // One entry differs from the rest, so a folder written under the wrong key would show in the
  // ROAD and EUL lines below.
  v.MatrixPath.fill("/m/");
  v.MatrixPath[0] = "/road/";
  v.Company = "Orvik";
  {
    // The inner scope destroys the QSettings, which flushes it to disk before Raw() reads the
    // file.
    const auto settings = File("");
    WriteSettings(*settings, v);
  }
  const std::string raw = Raw();
  for (const char* line : {"[%General]", "Smoothing=0", "CADMode=0", "ShowLocal=-1", "MaxIterations=7",
                           "Database=/a/Fixture.db", "[CEN]", "ShowDraft=-1", "[MatrixPath]", "ROAD=/road/",
                           "EUL=/m/", "SameForAll=0"})
    EXPECT_NE(raw.find(line), std::string::npos) << line << "\n" << raw;
  QSettings again(QString::fromStdString(dir_.File("Velluce.ini")), QSettings::IniFormat);
  const AppSettings back = ReadSettings(again);
  EXPECT_EQ(back.DatabaseName, v.DatabaseName);
  EXPECT_FALSE(back.Smoothing);
  EXPECT_TRUE(back.ShowDraft);
  EXPECT_EQ(back.MaxIterations, 7);
  EXPECT_EQ(back.MatrixPath, v.MatrixPath);
}

TEST_F(SettingsTest, LoadSettingsMirrorsFoldersAndPrecisionsIntoTheEngine) {
  hv::Setting& engine = hv::EngineSetting();
  // These starting values make a rejected entry visible: LU and TI must still hold 2 and 1 after
  // the load, neither reset nor changed.
  ASSERT_TRUE(engine.Precision(hv::hvPrecisionLU, 2).ok());
  ASSERT_TRUE(engine.Precision(hv::hvPrecisionTI, 1).ok());
  const auto settings = File(
      "[MatrixPath]\nIES=/srv/ies\n"
      "[DecimalPlaces]\nIL=3\nLU=9\nTI=x\nGR=0\nPE=5\n");
  const AppSettings v = LoadSettings(*settings);
  EXPECT_EQ(*engine.MatrixPath(hv::hvIESFormat), std::u16string(u"/srv/ies/"));
  // ROAD has no key in the file, so the engine receives the default folder rather than nothing.
  EXPECT_EQ(*engine.MatrixPath(hv::hvROADFormat), Data("Matrices/").toStdU16String());
  EXPECT_EQ(*engine.Precision(hv::hvPrecisionIL), 3);
  EXPECT_EQ(*engine.Precision(hv::hvPrecisionLU), 2);  // 9 refused by the engine
  EXPECT_EQ(*engine.Precision(hv::hvPrecisionTI), 1);  // unreadable
  // Zero is a valid number of places and is not taken for a missing entry.
  EXPECT_EQ(*engine.Precision(hv::hvPrecisionGR), 0);
  EXPECT_EQ(*engine.Precision(hv::hvPrecisionPE), 5);
  EXPECT_EQ(v.MatrixPath[3], "/srv/ies/");
}

TEST_F(SettingsTest, PaletteFiles) {
  // Colour i is red i, green 0x34, blue 0x56: bytes i 34 56 00.
  hvtest::Bytes bytes;
  // Seventeen colours of four bytes make 68 bytes. Red is the lowest byte of the value: colour 16
  // is stored as 10 34 56 00 and reads as 0x563410.
  for (int i = 0; i < 17; ++i) bytes.insert(bytes.end(), {static_cast<std::uint8_t>(i), 0x34, 0x56, 0x00});
  bytes.insert(bytes.end(), {0xFF, 0xFF});  // beyond the palette: ignored
  const QString path = QString::fromStdString(dir_.Write("ranges.lrf", bytes));
  const auto settings = File("[%General]\nPalette=" + path.toStdString() + "\n");
  const std::optional<PaletteColours> colours = LoadSettings(*settings).Palette;
  ASSERT_TRUE(colours);
  EXPECT_EQ((*colours)[0], 0x563400u);
  EXPECT_EQ((*colours)[16], 0x563410u);

  // One byte short of the 68 needed. The settings object is unchanged, so the second load must
  // read the palette file again.
  bytes.resize(67);
  dir_.Write("ranges.lrf", bytes);  // too short: no palette
  EXPECT_FALSE(LoadSettings(*settings).Palette);
}

TEST_F(SettingsTest, RecentFiles) {
  const auto settings = File("");
  AddRecent(*settings, "a.lpf");
  AddRecent(*settings, "b.lpf");
  AddRecent(*settings, "c.lpf");
  EXPECT_EQ(Recents(*settings), QStringList({"c.lpf", "b.lpf", "a.lpf"}));
  // A name already listed moves to the front instead of appearing twice.
  AddRecent(*settings, "a.lpf");
  EXPECT_EQ(Recents(*settings), QStringList({"a.lpf", "c.lpf", "b.lpf"}));
  // With the three letters this makes 28 different names. The list keeps the newest 20, from 25
  // down to 6, and drops 1 to 5 and the letters.
  for (int i = 1; i <= 25; ++i) AddRecent(*settings, QStringLiteral("%1.lpf").arg(i));
  const QStringList names = Recents(*settings);
  ASSERT_EQ(names.size(), 20);
  EXPECT_EQ(names.front(), "25.lpf");
  EXPECT_EQ(names.back(), "6.lpf");
  // The object is still alive, so its changes must be pushed to disk before the raw text is read.
  settings->sync();
  EXPECT_NE(Raw().find("[Recents]"), std::string::npos);
}

TEST_F(SettingsTest, FirstStartDefaultsOfTheLanguages) {
  const auto settings = File("[%General]\nLanguage=Fr\n");
  EXPECT_TRUE(EnsureLanguageSettings(*settings));
  const AppSettings v = ReadSettings(*settings);
  EXPECT_EQ(v.Language, "Fr");
  EXPECT_EQ(v.ReportLanguage, "UK");
  EXPECT_EQ(v.Company, "Orvik");
  // The first call returned true; a repeat on the same settings returns false, and the stored
  // language Fr was left alone.
  EXPECT_FALSE(EnsureLanguageSettings(*settings));
}

TEST_F(SettingsTest, FirstStartOfTheDataFolder) {
  const std::filesystem::path program = dir_.Path() / "program";
  std::filesystem::create_directories(program);
  // Only this file is offered by the program folder. The database must appear in the data folder
  // all the same, although there is none here to copy.
  hvtest::WriteBytes(program / "Diririve.lcf", {1, 2, 3});
  EXPECT_EQ(EnsureDataFiles(program), "");
  EXPECT_EQ(hvtest::ReadBytes(dir_.Path() / "data" / "Velluce" / "Diririve.lcf"), hvtest::Bytes({1, 2, 3}));
  EXPECT_TRUE(std::filesystem::is_regular_file(dir_.Path() / "data" / "Velluce" / "Fixture.db"));
  // Files already there stay as they are.
  hvtest::WriteBytes(program / "Diririve.lcf", {9});
  EXPECT_EQ(EnsureDataFiles(program), "");
  EXPECT_EQ(hvtest::ReadBytes(dir_.Path() / "data" / "Velluce" / "Diririve.lcf"), hvtest::Bytes({1, 2, 3}));
}

TEST(ReportLanguages, ListedInTheSuitesOrderWithThePositionOfTheSetting) {
  // Neither a valid index nor the -1 for "not found", so a position left unset would be noticed.
  int position = -2;
  const QStringList codes = ListReportLanguages(HV_BIN_DIR, "fr", position);
  EXPECT_EQ(codes, QStringList({"UK", "FR", "DE", "IT", "SP", "PT", "NL", "NO", "HU"}));
  // The position is a zero-based index into the returned list, and "fr" matches FR whatever the
  // case.
  EXPECT_EQ(position, 1);
  ListReportLanguages(HV_BIN_DIR, "XX", position);
  EXPECT_EQ(position, -1);

  // A library present but not loadable is left out.
  hvtest::TempFolder dir;
  std::filesystem::copy_file(std::filesystem::path(HV_BIN_DIR) / "libReportTextNO.so", dir.Path() / "libReportTextNO.so");
  dir.Write("libReportTextDE.so", "not a library");
  // The index counts only the libraries that loaded: NO is 0 here, but would be 7 in the full list
  // above.
  EXPECT_EQ(ListReportLanguages(dir.Path(), "NO", position), QStringList({"NO"}));
  EXPECT_EQ(position, 0);
  // A missing folder gives an empty list rather than an error, and the position is reset to -1.
  EXPECT_TRUE(ListReportLanguages(dir.Path() / "none", "UK", position).isEmpty());
  EXPECT_EQ(position, -1);
}

}  // namespace
