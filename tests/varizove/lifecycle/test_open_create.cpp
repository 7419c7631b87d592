// Opening project files and creating projects: what a failure leaves, the
// draft conversion, attached drawings, search projects, and the new project of
// each kind.
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>

#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

#include "base/ordinary_file.h"
#include "support/hang_guard.h"
#include "varizove/lifecycle/life_cycle_fixture.h"
#include "varizove/services/procedures.h"
#include "varizove/services/status_messages.h"

namespace lifecycletest {
namespace {

using namespace std::chrono_literals;
using hv::widgets::MessageAnswer;
using hv::widgets::MessageButtons;
using hv::widgets::MessageIcon;
using hv::widgets::MessageRequest;

class OpenAndCreate : public LifeCycleTest {
 protected:
  // A free project with one configuration and one grid of four points.
  static std::shared_ptr<hv::Project> FreeProject() {
    auto project = hv::Project::Create();
    EXPECT_TRUE(project->Configurations()->Add().ok());
    auto grid = *project->Grids()->Add();
    EXPECT_TRUE(grid->Type(hv::hvFreeGrid).ok());
    for (float x : {0.0f, 10.0f}) {
      EXPECT_TRUE(grid->AddPosition(-1, x, 0, 0).ok());
      EXPECT_TRUE(grid->AddPosition(-1, x, 5, 0).ok());
    }
    return project;
  }

  // Whether the window shows no project at all.
  void ExpectNoProject() {
    EXPECT_EQ(Project(), nullptr);
    EXPECT_EQ(cycle.masterBatch(), nullptr);
    EXPECT_EQ(host.mode, 0);
    EXPECT_FALSE(host.treeFilled);
    EXPECT_EQ(host.caption, Brand());
    EXPECT_EQ(cycle.Caption(), Brand());
    EXPECT_EQ(host.drawing.control.Drawing().ModelSpaceEntities().Count(), 0u);
  }
};

TEST_F(OpenAndCreate, AFailedOpenEndsWithoutAProject) {
  hvtest::WriteBytes(folder.Path() / "plain", {'x'});
  struct Case {
    const char* what;
    bool commandLine;
    QString file;
    std::int32_t text;
  };
  const Case cases[] = {
      {"missing command-line file", true, File("absent.lpf"), 6102},
      {"empty command-line name", true, QString(), 6102},
      {"text file chosen in the dialog", false, Data("not_a_project.lpf"), 6104},
      {"file under a plain file", false, File("plain/p.lpf"), 6102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An unchanged project is open before: it goes without a question.
    New(QStringLiteral("SUPER"));
    ASSERT_NE(Project(), nullptr);
    if (c.commandLine) {
      cycle.OpenProjectFile(c.file);
    } else {
      ChooseFile(c.file);
      cycle.NewOrOpenProject(false);
    }
    ExpectNoProject();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // the hourglass went with the failure
    // A file that was found but not read is named with why.
    // The cause known, "the file may be not valid" is not said before it.
    const QString said = c.text == 6104 ? "Error when opening project \"" + c.file + "\": the file is not a project file"
                                        : Text(c.text);
    EXPECT_EQ(LastMessage(), std::make_pair(said, int(mdlGlobal::kError)));
    EXPECT_EQ(host.log.mid(host.log.size() - 3), (QStringList{"ModeUndefined", "Reset", "FillNothingHierarchy"}));
    EXPECT_TRUE(host.recents.isEmpty());
  }
  EXPECT_EQ(Text(6102), "Project not found");
  EXPECT_EQ(Text(6104), "Error when opening project. The file may be not valid");
}

TEST_F(OpenAndCreate, CancelAtThePromptOrInTheDialogKeepsTheProject) {
  const QString file = Saved(FreeProject(), "kept.lpf");
  cycle.OpenProjectFile(file);
  const auto project = Project();
  ASSERT_NE(project, nullptr);
  ASSERT_TRUE(project->Grids()->Add().ok());  // now changed
  const QString caption = host.caption;
  EXPECT_EQ(caption, Brand() + " (" + file + ")");

  for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::No}) {
    presenter.AnswerMessage(answer);
    if (answer == MessageAnswer::No) CancelDialog();
    host.log.clear();
    Messages().clear();
    cycle.NewOrOpenProject(true);
    EXPECT_EQ(Project(), project);
    EXPECT_EQ(host.mode, 1);
    EXPECT_EQ(host.caption, caption);
    EXPECT_TRUE(host.log.isEmpty()) << host.log.join(", ").toStdString();
    EXPECT_EQ(Messages(), (std::vector<std::pair<QString, int>>{{QString(), int(mdlGlobal::kClear)}}));
  }
  EXPECT_EQ(modal.shown, 1);
  const auto& question = std::get<MessageRequest>(presenter.Requests().front());
  EXPECT_EQ(question.text, "The project has been changed. Save it ?");
  EXPECT_EQ(question.title, Brand());
  EXPECT_EQ(question.buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(question.icon, MessageIcon::None);
}

TEST_F(OpenAndCreate, ADraftCenFileOffersItsConversion) {
  auto draft = Road(hv::hvCENStandard);
  ASSERT_TRUE(draft->HasABatch(true).ok());
  ASSERT_TRUE(BatchOf(*draft)->Type(hv::hvCENStandard).ok());
  const QString file = Saved(draft, "draft.lpf");

  for (const auto& [answer, type] : {std::pair{MessageAnswer::Yes, hv::hvCEN2004Standard},
                                     std::pair{MessageAnswer::No, hv::hvCENStandard}}) {
    presenter.AnswerMessage(answer);
    cycle.OpenProjectFile(file);
    ASSERT_NE(Project(), nullptr);
    EXPECT_EQ(RoadOf(*Project())->Type(), type);
    EXPECT_EQ(cycle.masterBatch()->Type(), type);
    const auto& question = presenter.Last<MessageRequest>();
    EXPECT_EQ(question.text.left(45), "This file has been created in CEN (Draft). Do");
    EXPECT_EQ(question.title, "Opening CEN project");
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::Question);
    // The conversion is a change: dropping the project asks.
    const bool converted = answer == MessageAnswer::Yes;
    EXPECT_EQ(Project()->Changed(), converted);
    if (converted) presenter.AnswerMessage(MessageAnswer::No);
    EXPECT_TRUE(cycle.AskSaveChanges());
  }
  // A published file asks nothing.
  cycle.OpenProjectFile(Saved(Road(), "published.lpf"));
  EXPECT_EQ(RoadOf(*Project())->Type(), hv::hvCEN2004Standard);
}

// Whatever the attached drawing's name leads to, the project opens, drawn,
// with one warning that names the drawing and says why it is not shown; a
// name that leads to a pipe nobody writes, a device or a huge file neither
// holds the window nor is read (the guard ends the test program should the
// open wait).
TEST_F(OpenAndCreate, AnAttachedDrawingThatCannotBeShownIsAWarningAndTheProjectOpensDrawn) {
  ASSERT_EQ(::mkfifo(File("pipe.dxf").toLocal8Bit().constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkdir(File("folder.dxf")));
  {
    // Sparse: a size past the bound without the disk space.
    std::ofstream huge(File("huge.dxf").toStdString(), std::ios::binary);
    huge.seekp(static_cast<std::streamoff>(hv::kMaxDrawingBytes));
    huge.put('\n');
  }
  const QString bound = QString::number(hv::kMaxDrawingBytes / hv::kMiB);
  struct Case {
    const char* what;
    hv::ExtraValue item;
    QString warning;
  };
  const auto named = [](const QString& file, const QString& cause) {
    return QStringLiteral("The CAD file \"%1\" was not read: %2").arg(file, cause);
  };
  const auto text = [](const QString& file) {
    return hv::ExtraValue::String(hv::Text(file.toStdU16String()));
  };
  const QString noDrawing =
      "the file holds no drawing this program reads (DXF as text) or is damaged";
  const Case cases[] = {
      {"missing file", text(File("gone.dxf")), named(File("gone.dxf"), "the file does not exist")},
      {"named pipe", text(File("pipe.dxf")),
       named(File("pipe.dxf"), "it is a named pipe, not a file")},
      {"zero device", text("/dev/zero"), named("/dev/zero", "it is a device, not a file")},
      {"folder", text(File("folder.dxf")), named(File("folder.dxf"), "it is a folder, not a file")},
      {"file over the bound", text(File("huge.dxf")),
       named(File("huge.dxf"),
             "the file is larger than " + bound + " MB, more than a file of its kind holds")},
      {"unreadable file", text(Data("broken.dxf")), named(Data("broken.dxf"), noDrawing)},
      {"drawing of the other format", text(Data("site_plan.dwg")),
       named(Data("site_plan.dwg"), noDrawing)},
      {"empty name", hv::ExtraValue::String(hv::Text(u"")), "CAD File not found or corrupted"},
      {"a number", hv::ExtraValue::I4(7), "CAD File not found or corrupted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto project = FreeProject();
    ASSERT_TRUE(project->Extras()->Count(1).ok());
    ASSERT_TRUE(project->Extras()->At(0, c.item).ok());
    const QString file = Saved(project, "attached.lpf");
    Messages().clear();
    const std::uint64_t before = hvtest::BytesReadSoFar();
    {
      const hvtest::HangGuard guard(std::string("opening a project whose drawing is a ") + c.what,
                                    60s);
      cycle.OpenProjectFile(file);
    }
    // The project file and what the status bar's texts need; the huge file
    // or the device would be hundreds of megabytes.
    EXPECT_LT(hvtest::BytesReadSoFar() - before, 8u * hv::kMiB);
    ASSERT_NE(Project(), nullptr);
    EXPECT_EQ(host.mode, 1);
    // The warning stays in the status bar after the progress text.
    EXPECT_EQ(Messages(), (std::vector<std::pair<QString, int>>{
                              {"Loading project in progress...", int(mdlGlobal::kProgress)},
                              {c.warning, int(mdlGlobal::kWarning)}}));
    EXPECT_EQ(host.drawing.Labels().count("GRID_1"), 1u);
    EXPECT_EQ(host.caption, Brand() + " (" + file + ")");
    EXPECT_EQ(host.recents.front(), file);
    // The project still names its drawing: a later open finds it once it is there.
    const auto kept = Project()->Extras()->At(0);
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept->Type(), c.item.Type());
  }
}

TEST_F(OpenAndCreate, ASearchFileFillsTheSolutionsListInFront) {
  const QString file = Saved(SearchProject({30, 35}), "search.lpf");

  cycle.OpenProjectFile(file);
  ASSERT_NE(cycle.masterBatch(), nullptr);
  EXPECT_EQ(host.solutionsShown, 2);
  const QStringList steps = host.log.filter(QRegularExpression("^(FillAll|ModeDesign|UpdateProject)"));
  EXPECT_EQ(steps, (QStringList{"FillAll(2)", "ModeDesign(true, true)", "UpdateProject(0, true, -1)"}));
  EXPECT_EQ(host.log.back(), "ZoomAllGridsOrSpacing");
  EXPECT_FALSE(Project()->Changed());
  EXPECT_FALSE(cycle.masterBatch()->Changed());
  EXPECT_EQ(LastMessage(), std::make_pair(QString(), int(mdlGlobal::kClear)));
}

// A Cancel while a search's list is made leaves the open project as it was:
// the list is made before the project read replaces it.
TEST_F(OpenAndCreate, ACancelWhileTheListIsMadeKeepsTheOpenProject) {
  cycle.OpenProjectFile(Saved(SearchProject({30, 35}), "search.lpf"));
  const auto before = Project();
  ASSERT_NE(before, nullptr);
  const QString caption = host.caption;
  EXPECT_EQ(host.listsMade, 1);
  host.cancelList = true;
  host.log.clear();
  cycle.OpenProjectFile(Saved(SearchProject({40}), "other.lpf"));
  EXPECT_EQ(host.listsMade, 2);
  EXPECT_EQ(Project(), before);
  EXPECT_EQ(host.caption, caption);
  EXPECT_EQ(host.solutionsShown, 2);
  EXPECT_TRUE(host.log.filter(QRegularExpression("^(FillAll|ModeDesign|UpdateProject|Reset)")).isEmpty()) << host.log.join(", ").toStdString();
}

TEST_F(OpenAndCreate, NewProjectsOfEachKind) {
  struct Case {
    QString key;
    hv::hvStandardType type;  // undefined: a free project
    bool batch;
    QString assistant;
  };
  const Case cases[] = {
      {"SUPER", hv::hvUndefinedStandard, false, QString()},
      {"CEN2004", hv::hvCEN2004Standard, false, "frmStandardAssistant"},
      {"BS10", hv::hvBS10Standard, false, "frmStandardAssistant"},
      {"CIE30_2", hv::hvCIE30_2Standard, false, "frmStandardAssistant"},
      {"SFCEN2004", hv::hvCEN2004Standard, true, "frmSolutionsAssistant"},
      {"SFBS3", hv::hvBS3Standard, true, "frmSolutionsAssistant"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toStdString());
    host.log.clear();
    host.assistants.shown.clear();
    // The assistant sees the project ready, in the design mode.
    bool readyForAssistant = false;
    host.assistants.onStandard = host.assistants.onSolutions = [&] {
      readyForAssistant = host.mode == 1 && Project() && !Project()->Changed();
    };
    New(c.key);
    const auto project = Project();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(QString::fromStdU16String(project->Owner().value_or(u"?")), mdlGlobal::WindowsUserName());
    EXPECT_FALSE(project->Changed());
    EXPECT_EQ(host.caption, Brand());
    EXPECT_EQ(host.decimalPlacesLoaded, &c - cases + 1);
    EXPECT_EQ(host.log.mid(0, 5), (QStringList{"Reset", "Limits", "ToolChecked(ID_Near, false)",
                                               "ToolChecked(ID_InsertBlock, false)", "ZoomExtend"}));
    EXPECT_EQ(host.assistants.shown, c.assistant.isEmpty() ? QStringList() : QStringList{c.assistant});
    EXPECT_EQ(readyForAssistant, !c.assistant.isEmpty());
    EXPECT_EQ(host.mode, 1);
    if (c.type == hv::hvUndefinedStandard) {
      EXPECT_FALSE(project->IsAStandard());
      EXPECT_EQ(project->Configurations()->Count(), 1);
      EXPECT_EQ(host.log.back(), "UpdateProject(0, true, -1)");
      EXPECT_TRUE(host.log.contains("ModeDesign(true, false)"));
    } else {
      ASSERT_TRUE(project->IsAStandard());
      EXPECT_EQ(RoadOf(*project)->Type(), c.type);
      EXPECT_FALSE(host.log.contains("UpdateProject(0, true, -1)"));  // the assistant generates it
    }
    EXPECT_EQ(project->HasABatch(), c.batch);
    EXPECT_EQ(cycle.masterBatch() != nullptr, c.batch);
    if (c.batch) {
      EXPECT_EQ(cycle.masterBatch()->Type(), c.type);
      EXPECT_FALSE(cycle.masterBatch()->Changed());
      EXPECT_EQ(host.solutionsShown, 0);
      EXPECT_TRUE(host.log.contains("ModeDesign(true, true)"));
    }
    EXPECT_EQ(LastMessage(), std::make_pair(QString(), int(mdlGlobal::kClear)));
  }
}

TEST_F(OpenAndCreate, AKeyOutsideTheTableIsACancel) {
  New(QStringLiteral("SUPER"));
  const auto project = Project();
  host.log.clear();
  New(QStringLiteral("super"));
  EXPECT_EQ(Project(), project);
  EXPECT_TRUE(host.log.isEmpty()) << host.log.join(", ").toStdString();
  EXPECT_TRUE(host.assistants.shown.isEmpty());
}

}  // namespace
}  // namespace lifecycletest
