// A save that cannot be written, through the program's own Save and Save As:
// the status bar names the file and the cause, in the interface's language;
// the file there before is left as it was and the project stays open,
// unsaved, under its own name.
#include "end_to_end_fixture.h"

#include <sys/stat.h>

#include <cerrno>

#include <optional>
#include <string>

#include "base/storage/fault_injection.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace endtoend {
namespace {

// What the user reads, per language: the library's "Error when saving the
// file" and the four causes; the refused export's lead and cause.
struct Language {
  const char* code;
  const char* failed;
  const char* noFolder;
  const char* denied;
  const char* full;
  const char* readOnly;
  const char* pdfFailed;      // a refused export to PDF
  const char* folderMissing;  // its cause: the folder of "%1" does not exist
};

const Language kLanguages[] = {
    {"UK", "Error when saving the file", "the folder does not exist",
     "access denied (no permission to write to the file or its folder)", "the disk is full",
     "the disk or folder is read-only", "A error in the generation of the PDF", "The folder of \"%1\" does not exist."},
    {"DE", "Fehler beim Speichern der Datei", "der Ordner existiert nicht",
     "Zugriff verweigert (keine Schreibberechtigung f\xC3\xBCr die Datei oder ihren Ordner)",
     "der Datentr\xC3\xA4ger ist voll", "der Datentr\xC3\xA4ger oder Ordner ist schreibgesch\xC3\xBCtzt",
     "Fehler beim Erzeugen des PDF", "Der Ordner von \xE2\x80\x9E%1\xE2\x80\x9C existiert nicht."},
    {"Fr", "Erreur lors de l'enregistrement du fichier", "le dossier n'existe pas",
     "acc\xC3\xA8s refus\xC3\xA9 (pas d'autorisation d'\xC3\xA9" "criture sur le fichier ou son dossier)",
     "le disque est plein", "le disque ou le dossier est en lecture seule",
     "Erreur lors de la g\xC3\xA9n\xC3\xA9ration du PDF", "Le dossier de \xC2\xAB\xC2\xA0%1\xC2\xA0\xC2\xBB n'existe pas."},
    {"HU", "Hiba a f\xC3\xA1jl ment\xC3\xA9sekor", "a mappa nem l\xC3\xA9tezik",
     "hozz\xC3\xA1" "f\xC3\xA9r\xC3\xA9s megtagadva (nincs \xC3\xADr\xC3\xA1si jog a f\xC3\xA1jlhoz vagy a "
     "mapp\xC3\xA1j\xC3\xA1hoz)",
     "a lemez megtelt", "a lemez vagy a mappa csak olvashat\xC3\xB3",
     "Hiba a PDF el\xC5\x91\xC3\xA1ll\xC3\xADt\xC3\xA1sakor", "A(z) \xE2\x80\x9E%1\xE2\x80\x9D mapp\xC3\xA1ja nem l\xC3\xA9tezik."},
};

class SaveFailures : public EndToEndDriver, public ::testing::WithParamInterface<Language> {
 protected:
  // The program's real start reads the interface language from the settings.
  SaveFailures() : EndToEndDriver(true) {
    mdlGlobal::WriteLanguageSettings(settings_, QString::fromLatin1(GetParam().code), "UK", "Orvik");
  }

  // A free project with one configuration and one grid, written by the engine.
  static void WriteProject(const QString& file) {
    auto project = hv::Project::Create();
    ASSERT_TRUE(project->Configurations()->Add().ok());
    ASSERT_TRUE(project->Grids()->Add().ok());
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
  }
  static hvtest::Bytes Read(const QString& file) { return hvtest::ReadBytes(file.toStdString()); }
  QString Said(const QString& file, const char* cause) const {
    return QString::fromUtf8(GetParam().failed) + QStringLiteral(" \"") + file + QStringLiteral("\": ") +
           QString::fromUtf8(cause);
  }
};

TEST_P(SaveFailures, TheStatusBarNamesTheFileAndTheCauseAndNothingIsLost) {
  const Language& language = GetParam();
  const QString site = ProjectFile("site.lpf");
  WriteProject(site);
  const QString locked = ProjectFile("locked.lpf");
  WriteProject(locked);
  ASSERT_EQ(::chmod(locked.toLocal8Bit().constData(), 0444), 0);
  hvtest::WriteBytes(ProjectFile("plain").toStdString(), {'x'});

  Start({site});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  const QString caption = W().windowTitle();
  ASSERT_TRUE(caption.contains(site));
  ASSERT_TRUE(W().CurrentProject()->Grids()->Add().ok());
  const hvtest::Bytes siteBefore = Read(site);
  const hvtest::Bytes lockedBefore = Read(locked);

  struct Case {
    const char* what;
    const char* tool;
    QString answer;  // the save dialog's file; empty: no dialog
    QString file;    // the file the message names
    const char* cause;
    bool fullDisk;
    bool readOnlyDisk = false;
  };
  const Case cases[] = {
      {"Save As into a folder that does not exist", "ID_SaveProjectAs", ProjectFile("plain/site.lpf"),
       ProjectFile("plain/site.lpf"), language.noFolder, false},
      {"Save As over a read-only file", "ID_SaveProjectAs", locked, locked, language.denied, false},
      {"Save onto a full disk", "ID_SaveProject", QString(), site, language.full, true},
      // The disk refuses every new file as a read-only file system does.
      {"Save onto a read-only disk", "ID_SaveProject", QString(), site, language.readOnly, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.answer.isEmpty()) presenter_.AnswerFile(c.answer);
    {
      std::optional<hv::testing::FileSizeLimit> full;
      if (c.fullDisk) full.emplace(64);
      std::optional<hv::storage::testing::ScopedFault> readOnly;
      if (c.readOnlyDisk) readOnly.emplace([](hv::storage::testing::Step) { return EROFS; });
      Click(c.tool);
    }
    EXPECT_EQ(Status(), Said(c.file, c.cause));
    EXPECT_EQ(presenter_.Pending(), 0u);
    // Nothing lost: both files as they were, the project open and unsaved under its name.
    EXPECT_EQ(Read(site), siteBefore);
    EXPECT_EQ(Read(locked), lockedBefore);
    ASSERT_TRUE(W().CurrentProject());
    EXPECT_TRUE(W().CurrentProject()->Changed());
    EXPECT_EQ(W().windowTitle(), caption);
    EXPECT_EQ(QString::fromStdU16String(W().CurrentProject()->Filename().value_or(u"")), site);
  }
  SavePicture((std::string("save_failure_") + language.code).c_str());

  // Once there is room again the same Save writes the project.
  Click("ID_SaveProject");
  EXPECT_NE(Read(site), siteBefore);
  EXPECT_FALSE(W().CurrentProject()->Changed());
  CheckClean();
}

// An export to PDF the disk refuses: the status bar says so in the
// interface's language, the cause after it, and no file is left.
TEST_P(SaveFailures, ARefusedExportToPdfSaysWhyInTheInterfacesLanguage) {
  const Language& language = GetParam();
  Start({WriteFreeProject(ProjectFile("street.lpf"))});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  hvtest::WriteBytes(ProjectFile("plain").toStdString(), {'x'});
  Click("ID_ReportView");
  ASSERT_EQ(W().Mode(), 3) << Status().toStdString();
  const QString pdf = ProjectFile("plain/street.pdf");
  presenter_.AnswerFile(pdf);
  Click("ID_ExportPDF");
  EXPECT_EQ(Status(), QString::fromUtf8(language.pdfFailed) + QStringLiteral(" : ") +
                          QString::fromUtf8(language.folderMissing).arg(pdf));
  EXPECT_FALSE(QFile::exists(pdf));
  SavePicture((std::string("pdf_failure_") + language.code).c_str());
  CheckClean();
}

std::string LanguageName(const ::testing::TestParamInfo<Language>& info) { return info.param.code; }

INSTANTIATE_TEST_SUITE_P(Languages, SaveFailures, ::testing::ValuesIn(kLanguages), LanguageName);

}  // namespace
}  // namespace endtoend
