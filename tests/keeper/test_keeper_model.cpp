// The start-up decisions without the window: settings over hand-written INI
// files, the maintainer rule, the library class name, captions and the
// number and folder helpers.
#include <gtest/gtest.h>

#include "catalog/keeper/keeper_model.h"
#include "support/env_scope.h"
#include "support/qt_print.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"

namespace hv::keeper {
namespace {

// Fixture for the start-up settings tests. GoogleTest builds a new one for each test, so INI files
// written by one test are not seen by the next.
class Settings : public ::testing::Test {
 protected:
  // Writes the text into the temporary folder and opens it as an INI file. QSettings cannot be
  // copied or moved, so the object has to be built in the return statement itself; a named local
  // would not compile.
  QSettings Ini(const std::string& name, const std::string& text) {
    return QSettings(QString::fromStdString(dir_.Write(name, text)), QSettings::IniFormat);
  }
  // The file is never written. QSettings opens a missing path as an empty set of keys, which
  // stands for a first start.
  QSettings Absent() { return QSettings(QString::fromStdString(dir_.File("absent.ini")), QSettings::IniFormat); }

  hvtest::TempFolder dir_;
  // Pins the data folder, so the expected default paths below do not depend on the account that
  // runs the tests.
  hvtest::EnvScope data_{"XDG_DATA_HOME", "/data/home"};
};

TEST_F(Settings, NoneAtAllGivesTheDataFolderDefaults) {
  const StartSettings s = ReadStartSettings(Absent(), Absent());
  EXPECT_EQ(s.databaseName, "/data/home/Velluce/Fixture.db");
  EXPECT_EQ(s.picturePath, "/data/home/Velluce/Thumbnails/");
  EXPECT_EQ(s.catalogPath, "/data/home/Velluce/Catalogue/");
  EXPECT_EQ(s.documentPath, "/data/home/Velluce/Documents/");
  // The matrix formats share one default folder, so the loop needs no case per index.
  for (const QString& folder : s.matrixFolders) EXPECT_EQ(folder, "/data/home/Velluce/Matrices/");
  EXPECT_EQ(s.languageDll, "FixtureTextUK.dll");
  EXPECT_FALSE(s.maintainer);
}

TEST_F(Settings, TheMainProgramsValuesAreTaken) {
  // The main program's file goes first, the keeper's own second. QSettings keeps the plain
  // [General] section for keys without a group, so a group really called General has to be written
  // as [%General].
  const StartSettings s = ReadStartSettings(Ini("Velluce.ini",
                                                "[%General]\nDatabase=/c/Cat.db\nPathOfPictures=/p/\n"
                                                "PathOfCatalog=/k/\nPathOfDocument=/d/\n"
                                                "[MatrixPath]\nMAT=/m/mat/\nCIE=/m/cie/\nROAD=/m/road/\n"),
                                            Ini("CatalogKeeper.ini", "[Settings]\nLanguageDLL=FixtureTextFr.dll\n"));
  EXPECT_EQ(s.databaseName, "/c/Cat.db");
  EXPECT_EQ(s.picturePath, "/p/");
  EXPECT_EQ(s.catalogPath, "/k/");
  EXPECT_EQ(s.documentPath, "/d/");
  EXPECT_EQ(s.matrixFolders[0], "/m/mat/");
  // No key in [MatrixPath] names this index, so it keeps the default while its neighbour is
  // replaced. MAT at 0 and CIE at 7 are one below the format numbers 1 and 8 that
  // RetrieveFmtFromFile gives for them.
  EXPECT_EQ(s.matrixFolders[1], "/data/home/Velluce/Matrices/");
  EXPECT_EQ(s.matrixFolders[7], "/m/cie/");
  EXPECT_EQ(s.languageDll, "FixtureTextFr.dll");
}

TEST_F(Settings, AnEmptyDatabaseValueStaysEmpty) {
  // A key that is present but empty is not treated as missing: the default path must not replace
  // it.
  EXPECT_EQ(ReadStartSettings(Ini("Velluce.ini", "[%General]\nDatabase=\n"), Absent()).databaseName, "");
}

// Without MaintainerCode the UpdateDB value of the first row turns the mode on. With
// MaintainerCode the two must agree: 42 against 42 passes, while the first row's value against 42
// fails. The quotes in the second row keep the trailing blank, which shows that the value is not
// trimmed before the comparison.
TEST_F(Settings, MaintainerRule) {
  struct Case {
    const char* text;
    bool on;
  } cases[] = {
      {"[Settings]\nUpdateDB=281739\n", true},
      {"[Settings]\nUpdateDB=\"281739 \"\n", false},
      {"[Settings]\nUpdateDB=\n", false},
      {"[Settings]\nLanguageDLL=FixtureTextUK.dll\n", false},
      {"[Settings]\nUpdateDB=42\nMaintainerCode=42\n", true},
      {"[Settings]\nUpdateDB=281739\nMaintainerCode=42\n", false},
  };
  int n = 0;
  // Each case gets its own file, k1.ini to k6.ini, because QSettings may share the parsed contents
  // of one path between objects.
  for (const Case& c : cases) EXPECT_EQ(MaintainerMode(Ini("k" + std::to_string(++n) + ".ini", c.text)), c.on) << c.text;
}

TEST(LanguageClass, TheTextUpToTheFirstDot) {
  EXPECT_EQ(LanguageClassName(QStringLiteral("FixtureTextUK.dll")), QStringLiteral("FixtureTextUK.Language"));
  EXPECT_EQ(LanguageClassName(QStringLiteral("FixtureTextFr.x.dll")), QStringLiteral("FixtureTextFr.Language"));
  // Without a dot there is no class name at all, rather than the whole name with the ending added.
  EXPECT_FALSE(LanguageClassName(QStringLiteral("FixtureTextUK")).has_value());
}

TEST(Captions, LabelsEndInAColonAndBuiltInTextsAreEnglish) {
  const KeeperTexts builtIn;
  EXPECT_EQ(builtIn.Text(109), "Update BD");
  EXPECT_EQ(builtIn.Text(1489), "The database is read-only: no change can be saved.");
  // Counts the matches, so the checks inside the loop cannot pass unnoticed when the entry is gone
  // from the table.
  int labels = 0;
  for (const CaptionEntry& e : CaptionTable()) {
    if (std::string_view(e.control) == "lblFileLum") {
      EXPECT_TRUE(e.colon);
      // CaptionText adds the blank and the colon for entries with the colon flag.
      EXPECT_EQ(CaptionText(e, builtIn.Text(e.id)), "File '.lum' :");
      ++labels;
    }
    if (std::string_view(e.control) == "cmdConnect") {
      EXPECT_EQ(CaptionText(e, builtIn.Text(e.id)), "&Connect");
    }
    // Every caption has a built-in English text.
    EXPECT_FALSE(builtIn.Text(e.id).isEmpty()) << e.id;
  }
  EXPECT_EQ(labels, 1);
}

// The second argument does not decide which separator is accepted: "12.5" and "12,5" are each read
// with either setting. Text that is no number gives no value, not 0. The equality test is exact
// because 12.5 has an exact float form.
TEST(HvSingle, EitherSeparatorIsRead) {
  struct Case {
    const char* text;
    char decimal;
    std::optional<float> value;
  } cases[] = {
      {"12.5", ',', 12.5f}, {"12,5", ',', 12.5f}, {"12", ',', 12.0f},
      {"12,5", '.', 12.5f}, {"12.5", '.', 12.5f}, {"abc", ',', std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hvSingle(QString::fromLatin1(c.text), QLatin1Char(c.decimal)), c.value) << c.text << " " << c.decimal;
}

TEST(RetrievePath, CancelKeepsThePathAndAChoiceEndsInASlash) {
  // RetrievePath is not handed the presenter, so this object must exist, and hold an answer,
  // before the call.
  hv::testing::ScriptedPresenter presenter;
  QString path = QStringLiteral("/kept/");
  presenter.AnswerFolder(std::nullopt);
  EXPECT_FALSE(RetrievePath(path, QStringLiteral("Matrix Path"), QStringLiteral("/start")));
  EXPECT_EQ(path, "/kept/");
  EXPECT_EQ(presenter.Last<hv::widgets::FolderRequest>().title, "Matrix Path");
  EXPECT_EQ(presenter.Last<hv::widgets::FolderRequest>().folder, "/start");

  presenter.AnswerFolder(QStringLiteral("/chosen/folder"));
  EXPECT_TRUE(RetrievePath(path, QStringLiteral("Matrix Path"), QStringLiteral("/start")));
  EXPECT_EQ(path, "/chosen/folder/");
  // A folder that already ends in a slash must not get a second one.
  presenter.AnswerFolder(QStringLiteral("/chosen/"));
  EXPECT_TRUE(RetrievePath(path, QStringLiteral("Matrix Path"), QStringLiteral("/start")));
  EXPECT_EQ(path, "/chosen/");
}

}  // namespace
}  // namespace hv::keeper
