// Drawings attached to a project, taken away again, and the view exported.
#include <sys/stat.h>

#include <QApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "support/cad_pictures.h"
#include "platform/cad/dxf.h"
#include "platform/widgets/job_window.h"
#include "support/file_size_limit.h"
#include "support/hang_guard.h"
#include "support/picture_check.h"
#include "support/shell.h"
#include "varizove/lifecycle/life_cycle_fixture.h"
#include "varizove/services/status_messages.h"

namespace lifecycletest {
namespace {

using hv::widgets::FileDialogKind;
using hv::widgets::FileRequest;

class Drawings : public LifeCycleTest {
 protected:
  // A new free project with one grid point at (20, 6), the one before dropped.
  void FreeProject() {
    if (Project() && Project()->Changed()) presenter.AnswerMessage(hv::widgets::MessageAnswer::No);
    New(QStringLiteral("SUPER"));
    auto grid = *Project()->Grids()->Add();
    ASSERT_TRUE(grid->Type(hv::hvFreeGrid).ok());
    ASSERT_TRUE(grid->AddPosition(-1, 20, 6, 0).ok());
    host.log.clear();
    Messages().clear();
  }
  QString Attach(const QString& file) {
    presenter.AnswerFile(file);
    return cycle.AttachCADFile();
  }
  // What the attach command does with a result.
  void Record(const QString& attached) {
    ASSERT_TRUE(Project()->Extras()->Count(1).ok());
    ASSERT_TRUE(Project()->Extras()->At(0, hv::ExtraValue::String(attached.toStdU16String())).ok());
  }
  std::size_t Count(const std::string& label) const { return host.drawing.Labels().count(label); }
};

TEST_F(Drawings, AnAttachedDrawingIsShownWithTheProjectOverIt) {
  FreeProject();
  const QString attached = Attach(Data("site_plan.dxf"));
  EXPECT_EQ(attached, Data("site_plan.dxf"));
  const auto& request = presenter.Last<FileRequest>();
  EXPECT_EQ(request.kind, FileDialogKind::Open);
  EXPECT_EQ(request.title, "Attach CAD File");
  EXPECT_EQ(request.filter, "DXF files (*.dxf)|*.dxf");
  EXPECT_EQ(request.folder, host.projects);
  EXPECT_TRUE(request.fileName.isEmpty());
  EXPECT_TRUE(request.mustExist);
  EXPECT_EQ(host.log, (QStringList{"ResetOpenLoops", "Reset", "OpenDrawing(site_plan.dxf)", "start",
                                   "UpdateProject(0, true, -1)", "ZoomAll"}));
  EXPECT_EQ(Count("layer SITE"), 2u);
  EXPECT_EQ(Count("layer TREES"), 1u);
  EXPECT_EQ(Count("GRID_1"), 1u);
  EXPECT_TRUE(Messages().empty());

  hv::cad::Interaction view(host.drawing.control);
  hvtest::SaveSideBySide({hvtest::RenderExtents(view, host.drawing.control.Drawing())},
                         QStringLiteral("lifecycle_attached_drawing"));
}

TEST_F(Drawings, ASecondDrawingReplacesTheFirst) {
  FreeProject();
  Record(Attach(Data("site_plan.dxf")));
  EXPECT_EQ(Attach(Data("kerb_line.dxf")), Data("kerb_line.dxf"));
  EXPECT_EQ(Count("layer SITE"), 0u);
  EXPECT_EQ(Count("layer TREES"), 0u);
  EXPECT_EQ(Count("layer ROAD"), 1u);
  EXPECT_EQ(Count("GRID_1"), 1u);
}

TEST_F(Drawings, AnUnreadableDrawingWarnsAndTheViewKeepsTheProjectAndItsDrawing) {
  FreeProject();
  Record(Attach(Data("kerb_line.dxf")));
  host.log.clear();
  const QString noDrawing =
      "the file holds no drawing this program reads (DXF as text) or is damaged";
  const std::pair<QString, QString> cases[] = {{Data("broken.dxf"), noDrawing},
                                               {File("absent.dxf"), "the file does not exist"},
                                               {Data("site_plan.dwg"), noDrawing},
                                               {"/dev/zero", "it is a device, not a file"}};
  for (const auto& [file, cause] : cases) {
    SCOPED_TRACE(file.toStdString());
    Messages().clear();
    EXPECT_TRUE(Attach(file).isEmpty());
    EXPECT_EQ(Messages(), (std::vector<std::pair<QString, int>>{
                              {"The CAD file \"" + file + "\" was not read: " + cause,
                               int(mdlGlobal::kWarning)}}));
    EXPECT_EQ(Count("layer ROAD"), 1u);
    EXPECT_EQ(Count("GRID_1"), 1u);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
  // Without an earlier drawing the project alone stays.
  FreeProject();
  EXPECT_TRUE(Attach(Data("broken.dxf")).isEmpty());
  EXPECT_EQ(host.log.filter("OpenDrawing").size(), 1);
  EXPECT_EQ(Count("GRID_1"), 1u);
  EXPECT_EQ(Project()->Extras()->Count(), 0);
}

TEST_F(Drawings, CancelInTheDialogsDoesNothing) {
  FreeProject();
  presenter.AnswerFile(std::nullopt);
  EXPECT_TRUE(cycle.AttachCADFile().isEmpty());
  presenter.AnswerFile(std::nullopt);
  cycle.ExportCADFile();
  EXPECT_TRUE(host.log.isEmpty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Drawings, DetachingRedrawsTheProjectAloneAndItsResultsInTheCadResultMode) {
  struct Case {
    std::int32_t mode;
    bool values;
    QStringList results;
  };
  const Case cases[] = {
      {1, true, {}},
      {4, true, {"GenerateResult", "RefreshResult(V)"}},
      {4, false, {"GenerateResult", "RefreshResult(I)"}},
  };
  for (const Case& c : cases) {
    FreeProject();
    Record(Attach(Data("site_plan.dxf")));
    host.log.clear();
    host.mode = c.mode;
    host.checked = c.values ? QStringList{"ID_CADValues"} : QStringList();
    cycle.DettachCADFile();
    EXPECT_EQ(host.log, QStringList({"ResetOpenLoops", "Reset", "UpdateProject(0, true, -1)"}) + c.results +
                            QStringList{"ZoomAll"});
    EXPECT_EQ(Count("layer SITE"), 0u);
    EXPECT_EQ(Count("GRID_1"), 1u);
  }
}

TEST_F(Drawings, ExportWritesTheWholeView) {
  FreeProject();
  Record(Attach(Data("site_plan.dxf")));
  presenter.AnswerFile(File("export.dxf"));
  cycle.ExportCADFile();
  const auto& request = presenter.Last<FileRequest>();
  EXPECT_EQ(request.kind, FileDialogKind::Save);
  EXPECT_EQ(request.title, "Export to CAD File ...");
  EXPECT_EQ(request.filter, "DXF files (*.dxf)|*.dxf");
  EXPECT_EQ(request.defaultExtension, "dxf");
  EXPECT_EQ(request.folder, host.projects);
  EXPECT_TRUE(request.overwritePrompt);
  EXPECT_TRUE(Messages().empty());

  const auto listed = hvtest::Shell("/usr/bin/python3 '" HV_TEST_DATA "/varizove/list_drawing.py' '" +
                                    File("export.dxf").toStdString() + "'");
  EXPECT_EQ(listed.status, 0) << listed.out;
  // The attached drawing's own entities, and the grid's insert on its layer.
  EXPECT_EQ(listed.out,
            "CIRCLE TREES 20,6 r2.5\n"
            "INSERT GRID_1 GRID_1\n"
            "LINE SITE 0,0 40,0\n"
            "LINE SITE 0,12 40,12\n");
}

// The export runs off the window's thread under an application-modal window
// counting entities; Cancel stops it with no file left and nothing said, and
// the file written in the end is byte for byte the one the drawing formats.
TEST_F(Drawings, CancellingTheExportLeavesNoFileAndTheFileWrittenIsTheDrawings) {
  class Shown : public QObject {
   public:
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show && watched->objectName() == QStringLiteral("frmDxfProgress")) {
        auto& window = static_cast<QWidget&>(*watched);
        modality = window.windowModality();
        if (const auto* label = window.findChild<QLabel*>(QStringLiteral("lblCount"))) text = label->text();
        picture = window.grab().toImage();
        ++shows;
        if (cancel)
          if (auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))) button->click();
      }
      return false;
    }
    bool cancel = true;
    int shows = 0;
    Qt::WindowModality modality = Qt::NonModal;
    QString text;
    QImage picture;
  };
  FreeProject();
  // Large enough that the writing is still under way when Cancel is pressed
  // as the window first shows.
  const hv::cad::BlockRef points = host.drawing.control.Drawing().AddBlock("SITE_POINTS", {0, 0, 0});
  points.Entities().Reserve(200000);
  for (int i = 0; i < 200000; ++i) points.Entities().AddPoint({i * 0.01, 1.5, 0});

  Shown shown;
  qApp->installEventFilter(&shown);
  presenter.AnswerFile(File("cancelled.dxf"));
  cycle.ExportCADFile();
  EXPECT_EQ(shown.shows, 1);
  EXPECT_EQ(shown.modality, Qt::ApplicationModal);
  // Every entity of the drawing counted: the points only, as the project's
  // grid was made after the new project was drawn.
  EXPECT_EQ(Count("GRID_1"), 0u);
  EXPECT_TRUE(shown.text.endsWith(QStringLiteral(" of 200000 entities"))) << shown.text.toStdString();
  EXPECT_TRUE(Messages().empty());
  // No file, nor the atomic write's temporary one.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    EXPECT_EQ(entry.path().filename().string().find("cancelled"), std::string::npos) << entry.path();

  shown.cancel = false;
  presenter.AnswerFile(File("whole.dxf"));
  cycle.ExportCADFile();
  qApp->removeEventFilter(&shown);
  EXPECT_EQ(shown.shows, 2);
  EXPECT_TRUE(Messages().empty());
  std::ifstream in(folder.Path() / "whole.dxf", std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(written == hv::cad::FormatDxf(host.drawing.control.Drawing())) << written.size() << " bytes";
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->objectName() == QStringLiteral("frmDxfProgress") && top->isVisible());
  hvtest::PictureNeeds needs;
  needs.minDrawn = 0.02;
  EXPECT_TRUE(hvtest::SavePicture(shown.picture, "dxf_progress", needs));
}

// The warning keeps its text and adds the file and the cause the system gave.
TEST_F(Drawings, AnExportThatCannotBeWrittenWarnsWithTheFileAndTheCause) {
  FreeProject();
  hvtest::WriteBytes(folder.Path() / "plain", {'x'});
  struct Case {
    QString target;
    const char* cause;
    bool fullDisk = false;
  };
  const Case cases[] = {
      {File("plain/export.dxf"), "the folder does not exist"},
      {File("export.dwg"), "drawings are written as DXF only"},
      {File("export.dxf"), "the disk is full", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.toStdString());
    Messages().clear();
    presenter.AnswerFile(c.target);
    {
      std::optional<hv::testing::FileSizeLimit> limit;
      if (c.fullDisk) limit.emplace(16);
      cycle.ExportCADFile();
    }
    const QString said = QStringLiteral("Export fail : \"%1\" : %2").arg(c.target, QString::fromLatin1(c.cause));
    EXPECT_EQ(Messages(), (std::vector<std::pair<QString, int>>{{said, int(mdlGlobal::kWarning)}}));
  }
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "export.dwg"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "export.dxf"));
}

// A drawing refused for its cause is said to be unread, not missing or
// damaged, in every language of the interface: the language's sentence with
// the file in it and the cause after it.
TEST_F(Drawings, ARefusedDrawingIsSaidUnreadInEveryLanguage) {
  ASSERT_EQ(::mkfifo((folder.Path() / "pipe.dxf").c_str(), 0600), 0);
  const QString file = File("pipe.dxf");
  const std::pair<const char*, const char*> cases[] = {
      {"UK", "The CAD file \"%1\" was not read: "},
      {"Fr", "Le fichier DAO \u00AB %1 \u00BB n'a pas \u00E9t\u00E9 lu : "},
      {"DE", "Die CAD-Datei \u201E%1\u201C wurde nicht gelesen: "},
      {"IT", "Il file CAD \u00AB%1\u00BB non \u00E8 stato letto: "},
      {"SP", "El archivo CAD \u00AB%1\u00BB no se ha le\u00EDdo: "},
      {"PT", "O ficheiro CAD \u00AB%1\u00BB n\u00E3o foi lido: "},
      {"HU", "A(z) \u201E%1\u201D CAD-f\u00E1jl nem lett beolvasva: "},
  };
  for (const auto& [language, opening] : cases) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(mdlGlobal::CreateUILanguage(QString::fromLatin1(language), HV_BIN_DIR).ok());
    FreeProject();
    EXPECT_TRUE(Attach(file).isEmpty());
    ASSERT_EQ(Messages().size(), 1u);
    const QString said = Messages().front().first;
    const QString expected = QString::fromUtf8(opening).arg(file);
    EXPECT_TRUE(said.startsWith(expected)) << said.toStdString();
    // The cause follows, in the same language.
    EXPECT_GT(said.size(), expected.size() + 5) << said.toStdString();
  }
  ASSERT_TRUE(mdlGlobal::CreateUILanguage("UK", HV_BIN_DIR).ok());
}

// Drawings from others whose blocks would never end, would cost more to
// draw than any site plan, or nest deeper than a walk follows: refused at
// once with the file and the cause when attached (the view keeps what it
// had) and when a project that names them is opened (the project opens
// without them).
TEST_F(Drawings, ANestedDrawingIsRefusedWithItsCauseAtAttachAndAtOpen) {
  const hvtest::Outcome made = hvtest::Shell("/usr/bin/python3 '" HV_TEST_DATA "/dxf/make_nested.py' '" +
                                             folder.Path().string() + "' 2>&1");
  ASSERT_EQ(made.status, 0) << made.out;
  const std::pair<QString, QString> cases[] = {
      {File("nested_12x10.dxf"),
       "the drawing would draw more than 8 million elements (a block counts as often as it is "
       "inserted), more than a site plan holds"},
      {File("self_10.dxf"), "the block \"SELF\" inserts itself, directly or through other blocks"},
      {File("nested_100x1.dxf"), "the block \"L100\" holds blocks nested more than 64 levels deep"},
  };
  for (const auto& [file, cause] : cases) {
    SCOPED_TRACE(file.toStdString());
    const QString said = "The CAD file \"" + file + "\" was not read: " + cause;
    FreeProject();
    Record(Attach(Data("kerb_line.dxf")));
    Messages().clear();
    {
      const hvtest::HangGuard guard("attaching " + file.toStdString(), std::chrono::seconds(30));
      EXPECT_TRUE(Attach(file).isEmpty());
    }
    EXPECT_EQ(Messages(), (std::vector<std::pair<QString, int>>{{said, int(mdlGlobal::kWarning)}}));
    EXPECT_EQ(Count("layer ROAD"), 1u);
    EXPECT_EQ(Count("GRID_1"), 1u);

    // A project that names it (the file replaced since it was attached).
    Record(file);
    presenter.AnswerFile(File("names_it.lpf"));
    ASSERT_TRUE(cycle.SaveProject());
    cycle.CloseProject();
    Messages().clear();
    {
      const hvtest::HangGuard guard("opening a project naming " + file.toStdString(), std::chrono::seconds(30));
      cycle.OpenProjectFile(File("names_it.lpf"));
    }
    ASSERT_NE(Project(), nullptr);
    EXPECT_EQ(Project()->Extras()->Count(), 1);
    EXPECT_EQ(Count("GRID_1"), 1u);
    EXPECT_EQ(Count("layer ROAD"), 0u);
    EXPECT_NE(std::find(Messages().begin(), Messages().end(), std::make_pair(said, int(mdlGlobal::kWarning))),
              Messages().end());
  }
}

// A drawing of several megabytes is read on a job of its own while an
// application-modal window counts its entities and offers Cancel: Cancel
// leaves the view with the drawing it had and says nothing; read to its
// end, the drawing is attached whole.
TEST_F(Drawings, ALargeDrawingIsReadOffTheWindowsThreadWithItsCountAndCancel) {
  class Shown : public QObject {
   public:
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (watched->objectName() != QStringLiteral("frmDxfImport")) return false;
      auto& window = static_cast<QWidget&>(*watched);
      if (event->type() == QEvent::Show) {
        ++shows;
        modality = window.windowModality();
        title = window.windowTitle();
        if (cancel)
          if (auto* button = window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))) button->click();
      } else if (event->type() == QEvent::Hide) {
        if (const auto* label = window.findChild<QLabel*>(QStringLiteral("lblCount"))) text = label->text();
        picture = window.grab().toImage();
      }
      return false;
    }
    bool cancel = true;
    int shows = 0;
    Qt::WindowModality modality = Qt::NonModal;
    QString title, text;
    QImage picture;
  };
  // 100,000 lines of a site plan, each on its layer: more than 4 MB.
  constexpr int kLines = 100000;
  {
    std::ofstream out(folder.Path() / "large.dxf", std::ios::binary);
    out << "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < kLines; ++i)
      out << "0\nLINE\n8\nSITE\n10\n" << i << ".25\n20\n0.5\n30\n0\n11\n" << i << ".75\n21\n12.5\n31\n0\n";
    out << "0\nENDSEC\n0\nEOF\n";
  }
  ASSERT_GE(std::filesystem::file_size(folder.Path() / "large.dxf"), hv::cad::kLargeDrawingBytes);
  FreeProject();
  Record(Attach(Data("kerb_line.dxf")));
  Messages().clear();

  Shown shown;
  qApp->installEventFilter(&shown);
  // The reading waits for Cancel, however fast the machine reads.
  hv::widgets::HoldWorkUntilStopped(true);
  EXPECT_TRUE(Attach(File("large.dxf")).isEmpty());
  hv::widgets::HoldWorkUntilStopped(false);
  EXPECT_EQ(shown.shows, 1);
  EXPECT_EQ(shown.modality, Qt::ApplicationModal);
  EXPECT_EQ(shown.title, "Reading the CAD file");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Count("layer ROAD"), 1u);
  EXPECT_EQ(Count("layer SITE"), 0u);
  EXPECT_EQ(Count("GRID_1"), 1u);

  shown.cancel = false;
  EXPECT_EQ(Attach(File("large.dxf")), File("large.dxf"));
  qApp->removeEventFilter(&shown);
  EXPECT_EQ(shown.shows, 2);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Count("layer SITE"), std::size_t{kLines});
  EXPECT_EQ(Count("layer ROAD"), 0u);
  EXPECT_EQ(Count("GRID_1"), 1u);
  // The count as the window last showed it (the job may end between two looks).
  EXPECT_TRUE(shown.text.endsWith(QStringLiteral(" of 100000 entities"))) << shown.text.toStdString();
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->objectName() == QStringLiteral("frmDxfImport") && top->isVisible());
  hvtest::PictureNeeds needs;
  needs.minDrawn = 0.02;
  EXPECT_TRUE(hvtest::SavePicture(shown.picture, "dxf_import_progress", needs));
}

// Cancel while one long entity is read (a text of four million pieces of
// one letter) ends the read at once, not at the entity's end: the window
// goes within a small part of what the whole read takes, and the view keeps
// the drawing it had.
TEST_F(Drawings, CancelEndsTheReadWithinOneLongEntity) {
  class Cancelled : public QObject {
   public:
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (watched->objectName() != QStringLiteral("frmDxfImport")) return false;
      if (event->type() == QEvent::Show) {
        if (auto* button = static_cast<QWidget&>(*watched).findChild<QPushButton*>(QStringLiteral("cmdCancel"))) {
          clicked.start();
          button->click();
        }
      } else if (event->type() == QEvent::Hide && clicked.isValid()) {
        answered = static_cast<double>(clicked.elapsed()) / 1000;
      }
      return false;
    }
    QElapsedTimer clicked;
    double answered = -1;
  };
  const std::filesystem::path file = folder.Path() / "one_text.dxf";
  {
    std::ofstream out(file, std::ios::binary);
    out << "0\nSECTION\n2\nENTITIES\n0\nMTEXT\n8\nNOTES\n10\n0\n20\n0\n30\n0\n40\n1\n";
    for (int i = 0; i < 4'000'000; ++i) out << "3\nW\n";
    out << "1\nEND\n0\nENDSEC\n0\nEOF\n";
  }
  ASSERT_GE(std::filesystem::file_size(file), hv::cad::kLargeDrawingBytes);
  QElapsedTimer whole;
  whole.start();
  {
    hv::cad::Document doc;
    ASSERT_TRUE(hv::cad::ReadDxfFile(file, doc).read);
  }
  const double wholeRead = static_cast<double>(whole.elapsed()) / 1000;
  FreeProject();
  Record(Attach(Data("kerb_line.dxf")));
  Messages().clear();

  Cancelled cancelled;
  qApp->installEventFilter(&cancelled);
  {
    const hvtest::HangGuard guard("a cancelled read", std::chrono::seconds(60));
    EXPECT_TRUE(Attach(QString::fromStdString(file.string())).isEmpty());
  }
  qApp->removeEventFilter(&cancelled);
  ASSERT_GE(cancelled.answered, 0) << "the window was not cancelled";
  EXPECT_LE(cancelled.answered, wholeRead / 4) << cancelled.answered << " s after Cancel, of a read of " << wholeRead << " s";
  std::printf("answered %.3f s after Cancel, of a whole read of %.3f s\n", cancelled.answered, wholeRead);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Count("layer ROAD"), 1u);
  EXPECT_EQ(Count("layer NOTES"), 0u);
}

}  // namespace
}  // namespace lifecycletest
