// The start's offer to import an Access catalogue named by General/Database,
// on files of the tests' Jet 4 generator (tests/data/catalog/jet/make_jet.py).
#include <gtest/gtest.h>

#include <QSettings>
#include <fstream>

#include "catalog/db/catalog_db.h"
#include "support/env_scope.h"
#include "support/qt_print.h"
#include "support/scripted_presenter.h"
#include "support/temp_folder.h"
#include "varizove/services/access_catalogue.h"
#include "varizove/services/app_state.h"

namespace {

namespace fs = std::filesystem;
using hv::widgets::MessageAnswer;
using hv::widgets::MessageRequest;
using mdlGlobal::AccessImportTarget;
using mdlGlobal::OfferAccessCatalogue;

class AccessCatalogueTest : public ::testing::Test {
 protected:
  AccessCatalogueTest()
      : data_("XDG_DATA_HOME", (dir_.Path() / "data").c_str()),
        settings_(QString::fromStdString((dir_.Path() / "Velluce.ini").string()),
                  QSettings::IniFormat) {
    fs::create_directories(dir_.Path() / "old");
    fs::copy_file(fs::path(HV_JET_DIR) / "merge_backup.mdb", Mdb());
    settings_.setValue("General/Database", Text(Mdb()));
  }
  fs::path Mdb() const { return dir_.Path() / "old" / "Fixture.mdb"; }
  static QString Text(const fs::path& p) { return QString::fromStdString(p.string()); }
  // The luminaires of a catalogue file, read with SQLite through the library's own reader.
  static std::size_t Luminaires(const fs::path& db) {
    hv::catalog::Connection c;
    if (!c.Open(db, hv::catalog::Connection::Mode::ReadOnly)) return 0;
    const auto rows = hv::catalog::ReadFixtures(c);
    return rows ? rows->size() : 0;
  }

  // The luminaires' files are nowhere: no other folder is given, and the list
  // of the luminaires without their file is read.
  void AnswerNoFiles() {
    presenter_.AnswerFolder(std::nullopt);
    presenter_.AnswerMessage(MessageAnswer::Ok);
  }

  hvtest::TempFolder dir_;
  hvtest::EnvScope data_;
  QSettings settings_;
  hv::testing::ScriptedPresenter presenter_;
};

TEST_F(AccessCatalogueTest, YesImportsBesideTheOldFileAndTheSettingNamesTheNewOne) {
  presenter_.AnswerMessage(MessageAnswer::Yes);
  AnswerNoFiles();
  const fs::path created = dir_.Path() / "old" / "Fixture.db";
  EXPECT_EQ(OfferAccessCatalogue(settings_, Text(Mdb())), Text(created));
  const auto& question = std::get<MessageRequest>(presenter_.Requests().front());
  EXPECT_EQ(question.buttons, hv::widgets::MessageButtons::YesNo);
  EXPECT_TRUE(question.text.contains(Text(Mdb())));
  EXPECT_TRUE(question.text.contains(Text(created)));
  EXPECT_EQ(settings_.value("General/Database").toString(), Text(created));
  EXPECT_EQ(Luminaires(created), 9u);  // the nine rows of merge_backup.sql
  EXPECT_TRUE(fs::exists(Mdb()));      // the Access file stays as it was
}

// The question, the folder asked for and the list of the luminaires left
// without their file, in the interface's language.
TEST_F(AccessCatalogueTest, TheConversionSpeaksTheInterfacesLanguage) {
  struct Case {
    const char* language;
    const char* title;
    const char* question;  // %1 the old catalogue, %2 the new one
    const char* folder;    // after the count
    const char* missing;   // the list's first line
  };
  const Case cases[] = {
      {"UK", "Access catalogue",
       "The catalogue \"%1\" is an Access catalogue, which this program does not open.\n\nImport it into the new "
       "catalogue \"%2\" and use that one?",
       " photometric files or pictures of the old catalogue were not found beside it: the folder that holds them",
       "These luminaires have no file yet; they show no diagram until it is put in place:\n\n"},
      {"DE", "Access-Katalog",
       "Der Katalog \u201E%1\u201C ist ein Access-Katalog, den dieses Programm nicht \u00F6ffnet.\n\nIhn in den "
       "neuen Katalog \u201E%2\u201C importieren und diesen verwenden?",
       " photometrische Dateien oder Bilder des alten Katalogs wurden neben ihm nicht gefunden: der Ordner, der sie "
       "enth\u00E4lt",
       "Diese Leuchten haben noch keine Datei; sie zeigen kein Diagramm, bis sie an ihrem Platz ist:\n\n"},
      {"HU", "Access-katal\u00F3gus",
       "A(z) \u201E%1\u201D katal\u00F3gus Access-katal\u00F3gus, amelyet ez a program nem nyit meg.\n\n"
       "Import\u00E1lja a(z) \u201E%2\u201D \u00FAj katal\u00F3gusba, \u00E9s azt haszn\u00E1lja?",
       " fotometriai f\u00E1jlja vagy k\u00E9pe nem tal\u00E1lhat\u00F3 mellette: a mappa, amely tartalmazza "
       "\u0151ket",
       "Ezeknek a l\u00E1mpatesteknek m\u00E9g nincs f\u00E1jljuk; nem mutatnak diagramot, am\u00EDg a f\u00E1jl "
       "nincs a hely\u00E9n:\n\n"},
  };
  const fs::path created = dir_.Path() / "old" / "Fixture.db";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    fs::remove(created);
    settings_.setValue("General/Database", Text(Mdb()));
    ASSERT_TRUE(mdlGlobal::CreateUILanguage(c.language, HV_BIN_DIR).ok());
    const std::size_t first = presenter_.Requests().size();
    presenter_.AnswerMessage(MessageAnswer::Yes);
    AnswerNoFiles();
    EXPECT_EQ(OfferAccessCatalogue(settings_, Text(Mdb())), Text(created));
    ASSERT_EQ(presenter_.Requests().size(), first + 3);
    const auto& question = std::get<MessageRequest>(presenter_.Requests()[first]);
    EXPECT_EQ(question.title, QString::fromUtf8(c.title));
    EXPECT_EQ(question.text, QString::fromUtf8(c.question).arg(Text(Mdb()), Text(created)));
    const auto& folder = std::get<hv::widgets::FolderRequest>(presenter_.Requests()[first + 1]);
    EXPECT_TRUE(folder.title.endsWith(QString::fromUtf8(c.folder))) << folder.title.toStdString();
    const auto& missing = std::get<MessageRequest>(presenter_.Requests()[first + 2]);
    EXPECT_EQ(missing.title, QString::fromUtf8(c.title));
    EXPECT_TRUE(missing.text.startsWith(QString::fromUtf8(c.missing))) << missing.text.toStdString();
    EXPECT_TRUE(missing.text.contains(QStringLiteral("M1.ies"))) << missing.text.toStdString();
  }
  mdlGlobal::ReleaseTextObjects();
}

TEST_F(AccessCatalogueTest, NoLeavesEverythingAsItWas) {
  presenter_.AnswerMessage(MessageAnswer::No);
  EXPECT_EQ(OfferAccessCatalogue(settings_, Text(Mdb())), Text(Mdb()));
  EXPECT_EQ(settings_.value("General/Database").toString(), Text(Mdb()));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path() / "old"), fs::directory_iterator()),
            1);
}

TEST_F(AccessCatalogueTest, AnSqliteCatalogueOrNoneAsksNothing) {
  // A missing Access file is a catalogue that cannot be opened: nothing to import.
  for (const QString& database :
       {Text(dir_.Path() / "Fixture.db"), QString(), Text(dir_.Path() / "old" / "Gone.mdb")})
    EXPECT_EQ(OfferAccessCatalogue(settings_, database), database);
  EXPECT_TRUE(presenter_.Requests().empty());
}

TEST_F(AccessCatalogueTest, ADamagedFileIsReportedAndNothingIsLeftBehind) {
  fs::resize_file(Mdb(), fs::file_size(Mdb()) - 100);
  // The file is looked at before the import is offered: one box, no question.
  presenter_.AnswerMessage(MessageAnswer::Ok);
  EXPECT_EQ(OfferAccessCatalogue(settings_, Text(Mdb())), Text(Mdb()));
  ASSERT_EQ(presenter_.Requests().size(), 1u);
  const auto& box = presenter_.Last<MessageRequest>();
  EXPECT_EQ(box.buttons, hv::widgets::MessageButtons::Ok);
  EXPECT_TRUE(box.text.contains("is truncated")) << box.text.toStdString();
  EXPECT_EQ(box.icon, hv::widgets::MessageIcon::Warning);
  EXPECT_FALSE(fs::exists(dir_.Path() / "old" / "Fixture.db"));
  EXPECT_EQ(settings_.value("General/Database").toString(), Text(Mdb()));
}

// A catalogue already there is never overwritten; an unwritable folder sends
// the new catalogue to the data folder.
TEST_F(AccessCatalogueTest, TheTargetIsAFreeNameBesideOrInTheDataFolder) {
  const fs::path old = dir_.Path() / "old", data = dir_.Path() / "data" / "Velluce";
  EXPECT_EQ(AccessImportTarget(Mdb(), true), old / "Fixture.db");
  std::ofstream(old / "Fixture.db") << "mine";
  std::ofstream(old / "Fixture 2.db") << "mine too";
  EXPECT_EQ(AccessImportTarget(Mdb(), true), old / "Fixture 3.db");
  EXPECT_EQ(AccessImportTarget(Mdb(), false), data / "Fixture.db");

  presenter_.AnswerMessage(MessageAnswer::Yes);
  AnswerNoFiles();
  EXPECT_EQ(OfferAccessCatalogue(settings_, Text(Mdb())), Text(old / "Fixture 3.db"));
  EXPECT_EQ(Luminaires(old / "Fixture 3.db"), 9u);
  std::ifstream kept(old / "Fixture.db");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
}

// The start's conversion is the catalogue manager's: the lamp fluxes that are
// surely lumens made klm on Yes, the photometric file and the picture
// brought from the old catalogue's own folders into the folders the settings name,
// and the luminaire whose file is nowhere listed.
TEST_F(AccessCatalogueTest, TheConversionBringsTheFilesFromBesideTheOldCatalogue) {
  fs::remove(Mdb());
  fs::copy_file(fs::path(HV_JET_DIR) / "bulk_other.mdb", Mdb());
  fs::create_directories(dir_.Path() / "old" / "Photometry");
  fs::create_directories(dir_.Path() / "old" / "Pictures");
  std::ofstream(dir_.Path() / "old" / "Photometry" / "LUM2.IES") << "IESNA:LM-63-2002";
  std::ofstream(dir_.Path() / "old" / "Pictures" / "p.jpg") << "jpg";
  settings_.setValue("MatrixPath/IES", Text(dir_.Path() / "ies") + "/");
  settings_.setValue("General/PathOfPictures", Text(dir_.Path() / "pictures") + "/");
  presenter_.AnswerMessage(MessageAnswer::Yes);  // convert
  presenter_.AnswerMessage(MessageAnswer::Yes);  // the fluxes in lumens
  presenter_.AnswerFolder(std::nullopt);         // no other folder for the MAT file
  presenter_.AnswerMessage(MessageAnswer::Ok);   // the luminaire still without its file
  const fs::path created = dir_.Path() / "old" / "Fixture.db";
  EXPECT_EQ(OfferAccessCatalogue(settings_, Text(Mdb())), Text(created));
  EXPECT_EQ(settings_.value("General/Database").toString(), Text(created));
  std::ifstream ies(dir_.Path() / "ies" / "lum2.ies");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(ies), {}), "IESNA:LM-63-2002");
  EXPECT_TRUE(fs::exists(dir_.Path() / "pictures" / "p.jpg"));
  const auto& missing = presenter_.Last<MessageRequest>();
  EXPECT_TRUE(missing.text.contains("123456.mat")) << missing.text.toStdString();
  EXPECT_FALSE(missing.text.contains("lum2"));
  hv::catalog::Connection c;
  ASSERT_TRUE(c.Open(created, hv::catalog::Connection::Mode::ReadOnly));
  // SON-T 150 W was given as 16000 lm.
  const auto lamps = hv::catalog::FindLamps(c, "SON-T", 150);
  ASSERT_TRUE(lamps && lamps->size() == 1u);
  EXPECT_EQ(lamps->front().dFlux, 16.0f);
}

}  // namespace
