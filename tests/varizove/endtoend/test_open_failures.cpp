// Project files that cannot be used, opened through the program as a user
// opens them, in the interface's language: the status bar names the file and
// the cause, a luminaire whose file is there but holds no photometry is named
// by its configuration, group and file when the result is asked, and a file
// name no system can open is refused when the project is read, without
// laying it out.
#include "end_to_end_fixture.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/storage/compound_file.h"
#include "engine/photometry/file_name_limit.h"
#include "support/hang_guard.h"
#include "support/no_file_table.h"
#include "support/temp_folder.h"
#include "varizove/appdialogs/frm_validate.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace endtoend {
namespace {

using hv::widgets::MessageAnswer;
using namespace std::chrono_literals;

// What the user reads, per language.
struct Language {
  const char* code;
  const char* openFailed;      // 9688: a known cause follows
  const char* notAProject;     // 9558
  const char* damaged;         // 9559
  const char* nameTooLong;     // 9563 (%1: the system's limit)
  const char* error;           // 2853
  const char* configuration;   // 2857
  const char* group;           // 2858
  const char* notPhotometric;  // 9564
  const char* roadTable;       // 9689 (%1 the table, %2 its file, %3 why)
  const char* missing;         // 9680
  const char* pipe;            // 9682
  const char* tooLarge;        // 9685 (%1: the bound in MB)
  const char* folder;          // 9681
  const char* device;          // 9683
  const char* socket;          // 9684
};

const Language kLanguages[] = {
    {"UK", "Error when opening project", "the file is not a project file",
     "the file is damaged",
     "the name of a luminaire's photometric file is longer than the system allows (%1 bytes): the file is damaged",
     "Error", "Configuration", "Group",
     "The file is not a photometric file of the luminaire's format, or it is damaged:",
     "The road surface table %1 cannot be read from \"%2\": %3", "the file does not exist",
     "it is a named pipe, not a file", "the file is larger than %1 MB, more than a file of its kind holds",
     "it is a folder, not a file", "it is a device, not a file", "it is a socket, not a file"},
    {"DE", "Fehler beim Öffnen des Projekts",
     "die Datei ist keine Projektdatei", "die Datei ist beschädigt",
     "der Name der photometrischen Datei einer Leuchte ist länger, als das System zulässt (%1 Bytes): die Datei "
     "ist beschädigt",
     "Fehler", "Konfiguration", "Gruppe",
     "Die Datei ist keine photometrische Datei im Format der Leuchte oder sie ist beschädigt:",
     "Die Fahrbahnbelagstabelle %1 kann nicht aus „%2“ gelesen werden: %3", "die Datei existiert nicht",
     "es ist eine benannte Pipe, keine Datei",
     "die Datei ist größer als %1 MB, mehr als eine Datei dieser Art enthält", "es ist ein Ordner, keine Datei",
     "es ist ein Gerät, keine Datei", "es ist ein Socket, keine Datei"},
    {"Fr", "Erreur à l'ouverture du projet",
     "le fichier n'est pas un fichier de projet", "le fichier est endommagé",
     "le nom du fichier photométrique d'un luminaire est plus long que le système ne l'admet (%1 octets) : le "
     "fichier est endommagé",
     "Erreur", "Configuration", "Groupe",
     "Le fichier n'est pas un fichier photométrique au format du luminaire, ou il est endommagé :",
     "La table de revêtement %1 ne peut pas être lue depuis « %2 » : %3", "le fichier n'existe pas",
     "c'est un tube nommé, pas un fichier", "le fichier dépasse %1 Mo, plus qu'un fichier de ce type ne contient",
     "c'est un dossier, pas un fichier", "c'est un périphérique, pas un fichier", "c'est une socket, pas un fichier"},
    {"HU", "Hiba a projekt megnyitásakor", "a fájl nem projektfájl",
     "a fájl sérült",
     "egy lámpatest fotometriai fájljának neve hosszabb, mint amit a rendszer megenged (%1 bájt): a fájl sérült",
     "Hiba", "Konfiguráció", "Csoport",
     "A fájl nem a lámpatest formátumának megfelelő fotometriai fájl, vagy sérült:",
     "A(z) %1 útburkolati táblázat nem olvasható innen: „%2”: %3", "a fájl nem létezik",
     "ez egy nevesített csővezeték, nem fájl", "a fájl nagyobb %1 MB-nál, ennyit egy ilyen fájl nem tartalmaz",
     "ez egy mappa, nem fájl", "ez egy eszköz, nem fájl", "ez egy socket, nem fájl"},
};

QString U(const char* text) { return QString::fromUtf8(text); }

// The project `file` with its luminaire's photometric file name replaced by
// `name` in the stored bytes, as a damaged or hostile file would hold it: the
// engine itself writes no such name.
void StoreFileName(const QString& file, const std::u16string& marker, const std::u16string& name) {
  auto opened = hv::storage::CompoundFile::Open(file.toStdString());
  ASSERT_TRUE(opened.ok());
  auto storage = opened->OpenStorage(u"IProject");
  ASSERT_TRUE(storage.ok());
  auto contents = storage->ReadStream(u"Contents");
  ASSERT_TRUE(contents.ok());
  // A stored text: its byte count (terminator included), its UTF-16 units, a terminator.
  const auto text = [](const std::u16string& t) {
    std::vector<std::uint8_t> bytes(4);
    const std::int32_t n = static_cast<std::int32_t>(2 * t.size() + 2);
    std::memcpy(bytes.data(), &n, 4);
    const auto* units = reinterpret_cast<const std::uint8_t*>(t.data());
    bytes.insert(bytes.end(), units, units + 2 * t.size());
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
  };
  const std::vector<std::uint8_t> old = text(marker);
  std::vector<std::uint8_t>& bytes = *contents;
  const auto at = std::search(bytes.begin(), bytes.end(), old.begin(), old.end());
  ASSERT_NE(at, bytes.end());
  const std::vector<std::uint8_t> replacement = text(name);
  const auto offset = at - bytes.begin();
  bytes.erase(bytes.begin() + offset, bytes.begin() + offset + static_cast<std::ptrdiff_t>(old.size()));
  bytes.insert(bytes.begin() + offset, replacement.begin(), replacement.end());
  ASSERT_TRUE(storage->WriteStream(u"Contents", bytes).ok());
  ASSERT_TRUE(opened->Commit().ok());
}

class OpenFailures : public EndToEndDriver, public ::testing::WithParamInterface<Language> {
 protected:
  // The program's real start reads the interface language from the settings.
  OpenFailures() : EndToEndDriver(true) {
    mdlGlobal::WriteLanguageSettings(settings_, QString::fromLatin1(GetParam().code), "UK", "Orvik");
  }
  QString Said(const QString& file, const QString& cause) const {
    return U(GetParam().openFailed) + QStringLiteral(" \"") + file + QStringLiteral("\": ") + cause;
  }
};

TEST_P(OpenFailures, TheStatusBarNamesTheFileAndTheCause) {
  const Language& language = GetParam();
  // A text file, a project cut short, and a project whose luminaire names a
  // photometric file of ten million characters.
  const QString notes = ProjectFile("notes.lpf");
  hvtest::WriteBytes(notes.toStdString(), std::vector<std::uint8_t>(600, 'x'));
  const QString whole = WriteFreeProject(ProjectFile("whole.lpf"));
  const auto bytes = hvtest::ReadBytes(whole.toStdString());
  const QString cut = ProjectFile("cut.lpf");
  hvtest::WriteBytes(cut.toStdString(), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
  const fs::path marker = folder_.Path() / "marker.mat";
  const QString endless = WriteFreeProject(ProjectFile("endless.lpf"), marker);
  StoreFileName(endless, marker.u16string(), u"/" + std::u16string(10'000'000, u'a') + u".mat");

  AnswerNew(QStringLiteral("SUPER"));
  Start();
  ASSERT_TRUE(W().CurrentProject());
  struct Case {
    std::string what;
    QString file;
    QString cause;
    QString shown = {};    // the name as shown, when not as it is
    QString orCause = {};  // another cause that may be said, when not empty
  };
  // A name with a tab and an escape character, shown escaped.
  const QString controls = ProjectFile("two\tcolumns\x1B.lpf");
  hvtest::WriteBytes(controls.toStdString(), std::vector<std::uint8_t>(600, 'x'));
  QString escaped = controls;
  escaped.replace(QStringLiteral("\t"), QStringLiteral("\\x09"))
      .replace(QStringLiteral("\x1B"), QStringLiteral("\\x1B"));
  // Names that lead to no project file: what each leads to is said, and
  // nothing waits for a pipe's writer or reads a device or a file without end.
  hvtest::NoFileTable table(folder_.Path() / "projects", hv::kMaxProjectBytes);
  const QString bound = QString::number(hv::kMaxProjectBytes / hv::kMiB);
  const std::map<hv::FileRefusal, QString> causes = {
      {hv::FileRefusal::Pipe, U(language.pipe)},
      {hv::FileRefusal::Folder, U(language.folder)},
      {hv::FileRefusal::Device, U(language.device)},
      {hv::FileRefusal::Socket, U(language.socket)},
      {hv::FileRefusal::TooLarge, U(language.tooLarge).arg(bound)}};
  std::vector<Case> cases = {
      {"a text file", notes, U(language.notAProject)},
      {"a name with control characters", controls, U(language.notAProject), escaped},
      {"a project cut short", cut, U(language.damaged)},
      {"a photometric file name of ten million characters", endless,
       U(language.nameTooLong).arg(hv::kLongestFileName)},
  };
  for (const hvtest::NoFileRow& row : table.Rows()) {
    if (row.refusal == hv::FileRefusal::Missing) continue;  // "Project not found", as ever
    // A file that reads for ever holds no project in what its size said; one
    // another program keeps writing may have grown past the bound by then.
    const QString file = QString::fromStdString(row.path.string());
    if (row.endless)
      cases.push_back({row.what, file, U(language.notAProject), {}, row.growing ? causes.at(row.refusal) : QString()});
    else
      cases.push_back({row.what, file, causes.at(row.refusal)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (W().CurrentProject() && W().CurrentProject()->Changed()) presenter_.AnswerMessage(MessageAnswer::No);
    AnswerOpen(c.file);
    {
      const hvtest::HangGuard guard("opening " + c.what, 60s);
      Click("ID_OpenProject");
    }
    const QString shown = c.shown.isEmpty() ? c.file : c.shown;
    if (c.orCause.isEmpty() || Status() != Said(shown, c.orCause)) {
      EXPECT_EQ(Status(), Said(shown, c.cause));
    }
    EXPECT_FALSE(W().CurrentProject());
    EXPECT_EQ(W().Mode(), 0);
    EXPECT_EQ(presenter_.Pending(), 0u);
  }
  SavePicture((std::string("open_failure_") + language.code).c_str());

  // The whole project opens afterwards through the same command.
  AnswerOpen(whole);
  Click("ID_OpenProject");
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  EXPECT_EQ(W().Mode(), 1);
  // Under a name with control characters it opens too, and the title names
  // it escaped, as the messages do.
  ASSERT_TRUE(QFile::remove(controls));
  ASSERT_TRUE(QFile::copy(whole, controls));
  AnswerOpen(controls);
  Click("ID_OpenProject");
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  EXPECT_TRUE(W().windowTitle().endsWith(QStringLiteral(" (") + escaped + QLatin1Char(')')))
      << W().windowTitle().toStdString();
  CheckClean();
}

// A luminaire whose file is there but is no photometric file: asking the
// result names the configuration, the group and the file as a missing file
// is named, and only Cancel is offered.
TEST_P(OpenFailures, ALuminaireFileWithoutPhotometryIsNamedWhenTheResultIsAsked) {
  const Language& language = GetParam();
  const fs::path notPhotometry = folder_.Path() / "home" / "notes.mat";
  hvtest::WriteBytes(notPhotometry, std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', '\n'});
  const QString file = WriteFreeProject(ProjectFile("street.lpf"), notPhotometry);
  Start({file});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();

  QString shown;
  bool continueOffered = true;
  AnswerValidation(shown, continueOffered);
  Click("ID_ResultView");
  const QString line = U(language.error) + QStringLiteral(" : (") + U(language.configuration) +
                       QStringLiteral(" 1 ") + U(language.group) + QStringLiteral(" 1) ") +
                       U(language.notPhotometric) + QStringLiteral(" \"") +
                       QString::fromStdString(notPhotometry.string()) + QLatin1Char('"');
  EXPECT_TRUE(shown.contains(line)) << shown.toStdString();
  EXPECT_FALSE(continueOffered);
  EXPECT_EQ(W().Mode(), 1);
  CheckClean();
}

// A road table that cannot be read stops the calculation with the table, its
// file and why, in the user's language; a table that is a pipe nobody
// writes, a file that reads for ever or one another program keeps writing
// does not hold the program.
TEST_P(OpenFailures, AnUnreadableRoadTableIsNamedWithItsFileWhenTheResultIsAsked) {
  const Language& language = GetParam();
  const QString file = ProjectFile("road.lpf");
  fs::copy_file(Data("projects/road.lpf"), file.toStdString());
  const fs::path table = hv::catalog::DefaultMatrixFolder() / "RT7.typ";
  Start({file});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  const QString said = U(language.roadTable).arg("RT7", QString::fromStdString(table.string()));
  const QString tooLarge = U(language.tooLarge).arg(hv::kMaxPhotometryBytes / hv::kMiB);
  for (const char* kind : {"missing", "pipe", "endless", "growing"}) {
    SCOPED_TRACE(kind);
    fs::remove(table);
    const std::string name(kind);
    std::unique_ptr<hvtest::GrowingFile> growing;
    if (name == "pipe") {
      ASSERT_EQ(::mkfifo(table.c_str(), 0600), 0);
    } else if (name == "endless") {
      fs::create_symlink("/proc/self/pagemap", table);
    } else if (name == "growing") {
      growing = std::make_unique<hvtest::GrowingFile>(table);
    }
    {
      const hvtest::HangGuard guard(std::string("calculating with a road table that is ") + kind, 120s);
      W().DispatchTool(QStringLiteral("ID_ResultView"));
    }
    const QString cause = name == "missing" ? U(language.missing) : name == "pipe" ? U(language.pipe) : tooLarge;
    // A calculation that outran the writer read a table of zeros: damaged.
    const bool outran = growing && Status() == said.arg(U(language.damaged));
    if (!outran) {
      EXPECT_EQ(Status(), said.arg(cause));
    }
    EXPECT_EQ(W().Mode(), 1);
    EXPECT_EQ(presenter_.Pending(), 0u);
  }
  fs::remove(table);
  CheckClean();
}

// A luminaire whose photometric file reads for ever (a file of /proc whose
// size says 0) or is one another program keeps writing, in each format:
// asking the result names the configuration, the group and the file as a
// damaged file, at once, and the window stays in the design mode.
class EndlessPhotometry : public EndToEndDriver {
 protected:
  EndlessPhotometry() : EndToEndDriver(true) {}
  // The project at `file` with a second grid that calculates nothing: the
  // check warns of it, so its messages are shown even when all else passes.
  static void AddIdleGrid(const QString& file) {
    auto project = hv::Project::Create();
    ASSERT_TRUE(project->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
    auto grid = project->Grids()->Add().value();
    ASSERT_TRUE(grid->Type(hv::hvRectangularGrid).ok());
    ASSERT_TRUE(grid->CountX(2).ok());
    ASSERT_TRUE(grid->CountY(2).ok());
    ASSERT_TRUE(grid->SpaceX(1).ok());
    ASSERT_TRUE(grid->SpaceY(1).ok());
    ASSERT_TRUE(project->Save(hv::hvCompoundProjectFileFormat).ok());
  }
  static QString Refused(const fs::path& file) {
    return QStringLiteral("Error : (Configuration 1 Group 1) The file is not a photometric file of the luminaire's "
                          "format, or it is damaged: \"") +
           QString::fromStdString(file.string()) + QLatin1Char('"');
  }
};

TEST_F(EndlessPhotometry, TheCheckNamesTheGroupAndTheFileInEveryFormat) {
  const struct {
    const char* name;
    hv::hvMatrixFormat format;
  } formats[] = {{"MAT", hv::hvMATFormat},           {"INR", hv::hvINRFormat},
                 {"IES", hv::hvIESFormat},           {"CEN", hv::hvCENFormat},
                 {"CIB", hv::hvCIBFormat},           {"EULUMDAT", hv::hvEULUMDATFormat},
                 {"PHILLUM", hv::hvPHILLUMFormat},   {"CIE", hv::hvCIEFormat},
                 {"CDF", hv::hvCDFFormat}};
  Start({WriteFreeProject(ProjectFile("start.lpf"))});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  int made = 0;
  for (const auto& f : formats) {
    for (const bool growing : {false, true}) {
      SCOPED_TRACE(std::string(f.name) + (growing ? " file another program keeps writing" : " file of /proc"));
      std::unique_ptr<hvtest::GrowingFile> writer;
      const fs::path photometry = growing ? folder_.Path() / ("growing" + std::to_string(++made)) : "/proc/self/pagemap";
      if (growing) writer = std::make_unique<hvtest::GrowingFile>(photometry);
      AnswerOpen(WriteFreeProject(ProjectFile("street.lpf"), photometry, f.format));
      Click("ID_OpenProject");
      ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
      QString shown;
      bool continueOffered = true;
      AnswerValidation(shown, continueOffered);
      {
        const hvtest::HangGuard guard(std::string("checking a ") + f.name + " file that reads for ever", 60s);
        Click("ID_ResultView");
      }
      EXPECT_TRUE(shown.contains(Refused(photometry))) << shown.toStdString();
      EXPECT_FALSE(continueOffered);
      EXPECT_EQ(W().Mode(), 1);
    }
  }
  CheckClean();
}

// The check passed the file, which then became one that reads for ever
// before the calculation read it (it was replaced while the messages were
// shown): the calculation stops and names the configuration, the group, the
// file and why, as the check does, and the window stays in the design mode.
TEST_F(EndlessPhotometry, TheCalculationNamesTheGroupAndTheFileToo) {
  const fs::path photometry = folder_.Path() / "home" / "swapped.mat";
  fs::copy_file(Data("calculation/isotropic.mat"), photometry);
  const QString file = WriteFreeProject(ProjectFile("street.lpf"), photometry);
  AddIdleGrid(file);
  Start({file});
  ASSERT_TRUE(W().CurrentProject()) << Status().toStdString();
  bool continued = false;
  modal_.Answer(QStringLiteral("frmValidate"), {[&](QDialog& d) {
                  auto& dialog = static_cast<mdlGlobal::frmValidate&>(d);
                  ASSERT_TRUE(dialog.cmdContinue->isEnabled()) << dialog.txtWarnings->toPlainText().toStdString();
                  fs::remove(photometry);
                  fs::create_symlink("/proc/self/pagemap", photometry);
                  continued = true;
                  dialog.cmdContinue->click();
                }});
  {
    const hvtest::HangGuard guard("calculating with a file that reads for ever", 60s);
    Click("ID_ResultView");
  }
  ASSERT_TRUE(continued);
  EXPECT_EQ(Status(), QStringLiteral("(Configuration 1 Group 1) The file is not a photometric file of the "
                                     "luminaire's format, or it is damaged: \"") +
                          QString::fromStdString(photometry.string()) +
                          QStringLiteral("\": the file is larger than 16 MB, more than a file of its kind holds"));
  EXPECT_EQ(W().Mode(), 1);
  CheckClean();
}

std::string LanguageName(const ::testing::TestParamInfo<Language>& info) { return info.param.code; }

INSTANTIATE_TEST_SUITE_P(Languages, OpenFailures, ::testing::ValuesIn(kLanguages), LanguageName);

}  // namespace
}  // namespace endtoend
