// Opening project files and creating projects: what a failure leaves, the
// draft conversion, attached drawings, search projects, and the new project of
// each kind.
#include <QGuiApplication>
#include <QRegularExpression>

#include "varizove/lifecycle/life_cycle_fixture.h"
#include "varizove/services/procedures.h"
#include "varizove/services/status_messages.h"

namespace lifecycletest {
namespace {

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
    const QString said = c.text == 6104 ? Text(6104) + " \"" + c.file + "\": the file is not a project file" : Text(c.text);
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

TEST_F(OpenAndCreate, AnAttachedDrawingThatCannotBeShownIsAWarningAndTheProjectOpensDrawn) {
  struct Case {
    const char* what;
    hv::ExtraValue item;
  };
  const Case cases[] = {
      {"missing file", hv::ExtraValue::String(hv::Text((File("gone.dxf")).toStdU16String()))},
      {"unreadable file", hv::ExtraValue::String(hv::Text(Data("broken.dxf").toStdU16String()))},
      {"drawing of the other format", hv::ExtraValue::String(hv::Text(Data("site_plan.dwg").toStdU16String()))},
      {"empty name", hv::ExtraValue::String(hv::Text(u""))},
      {"a number", hv::ExtraValue::I4(7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto project = FreeProject();
    ASSERT_TRUE(project->Extras()->Count(1).ok());
    ASSERT_TRUE(project->Extras()->At(0, c.item).ok());
    const QString file = Saved(project, "attached.lpf");
    Messages().clear();
    cycle.OpenProjectFile(file);
    ASSERT_NE(Project(), nullptr);
    EXPECT_EQ(host.mode, 1);
    // The warning stays in the status bar after the progress text.
    EXPECT_EQ(Messages(), (std::vector<std::pair<QString, int>>{
                              {"Loading project in progress...", int(mdlGlobal::kProgress)},
                              {"CAD File not found or corrupted", int(mdlGlobal::kWarning)}}));
    EXPECT_EQ(host.drawing.Labels().count("GRID_1"), 1u);
    EXPECT_EQ(host.caption, Brand() + " (" + file + ")");
    EXPECT_EQ(host.recents.front(), file);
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
