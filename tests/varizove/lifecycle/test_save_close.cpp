// Saving, the save prompt and closing: what each answer leaves, the save
// dialog's place, and a save that fails.
#include "varizove/lifecycle/life_cycle_fixture.h"
#include "varizove/services/engine_error_text.h"
#include "varizove/services/status_messages.h"

#include <variant>

namespace lifecycletest {
namespace {

using hv::widgets::FileDialogKind;
using hv::widgets::FileRequest;
using hv::widgets::MessageAnswer;
using hv::widgets::MessageButtons;
using hv::widgets::MessageRequest;

class SaveAndClose : public LifeCycleTest {
 protected:
  // A new free project with a grid added since (changed), saved as `name`
  // first when a name is given.
  void ChangedProject(const char* name = nullptr) {
    New(QStringLiteral("SUPER"));
    if (name) {
      presenter.AnswerFile(File(name));
      ASSERT_TRUE(cycle.SaveProjectAs(QString()));
    }
    ASSERT_TRUE(Project()->Grids()->Add().ok());
    ASSERT_TRUE(Project()->Changed());
  }
  // A path whose folder is a plain file: nobody can write there.
  QString Unwritable() {
    hvtest::WriteBytes(folder.Path() / "plain", {'x'});
    return File("plain/p.lpf");
  }
  // The grids of the project saved in `file`.
  static std::int32_t GridsIn(const QString& file) {
    auto read = hv::Project::Create();
    EXPECT_TRUE(read->Load(hv::hvCompoundProjectFileFormat, hv::Text(file.toStdU16String())).ok());
    return read->Grids()->Count();
  }
  std::size_t Questions() const {
    std::size_t n = 0;
    for (const auto& request : presenter.Requests()) n += std::holds_alternative<MessageRequest>(request);
    return n;
  }
};

TEST_F(SaveAndClose, NothingToSaveAsksNothing) {
  EXPECT_TRUE(cycle.AskSaveChanges());  // no project
  New(QStringLiteral("SUPER"));
  EXPECT_TRUE(cycle.AskSaveChanges());  // a new project is unchanged
  cycle.CloseProject();
  EXPECT_EQ(Project(), nullptr);
  EXPECT_TRUE(presenter.Requests().empty());
}

TEST_F(SaveAndClose, AChangeOfTheSearchAloneAsks) {
  New(QStringLiteral("SFCEN2004"));
  ASSERT_TRUE(cycle.masterBatch()->Spacings()->Set(20, 40, 5).ok());
  ASSERT_TRUE(cycle.masterBatch()->Changed());
  presenter.AnswerMessage(MessageAnswer::Cancel);
  EXPECT_FALSE(cycle.AskSaveChanges());
  EXPECT_EQ(presenter.Last<MessageRequest>().text, Text(1781));
}

// Entries given to the search that it did not take are a change of their own.
TEST_F(SaveAndClose, EntriesHeldForTheSearchAsk) {
  New(QStringLiteral("SFCEN2004"));
  const auto entries = cycle.masterBatch()->CloneWithoutSolutions_();
  ASSERT_TRUE(entries);
  ASSERT_TRUE((*entries)->Spacings()->Set(20, 40, 5).ok());
  host.HoldSearchEntries(*entries);
  ASSERT_FALSE(cycle.masterBatch()->Changed());
  presenter.AnswerMessage(MessageAnswer::Cancel);
  EXPECT_FALSE(cycle.AskSaveChanges());
  EXPECT_EQ(presenter.Last<MessageRequest>().text, Text(1781));
}

TEST_F(SaveAndClose, ThePromptAnswers) {
  struct Case {
    const char* what;
    bool savedBefore;
    MessageAnswer answer;
    std::optional<QString> saveDialog;  // none: no save dialog expected
    bool expected;
    bool written;
  };
  const Case cases[] = {
      {"Cancel", true, MessageAnswer::Cancel, std::nullopt, false, false},
      {"No", true, MessageAnswer::No, std::nullopt, true, false},
      {"Yes on a saved project", true, MessageAnswer::Yes, std::nullopt, true, true},
      {"Yes on a new project, then Cancel in the dialog", false, MessageAnswer::Yes, QString(), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChangedProject(c.savedBefore ? "prompt.lpf" : nullptr);
    presenter.AnswerMessage(c.answer);
    if (c.saveDialog) presenter.AnswerFile(std::nullopt);
    EXPECT_EQ(cycle.AskSaveChanges(), c.expected);
    EXPECT_EQ(presenter.Pending(), 0u);
    if (c.savedBefore) {
      EXPECT_EQ(GridsIn(File("prompt.lpf")), c.written ? 1 : 0);
    }
    EXPECT_EQ(Project()->Changed(), !c.written);
    if (Project()->Changed()) presenter.AnswerMessage(MessageAnswer::No);
    cycle.CloseProject();
    ASSERT_EQ(Project(), nullptr);
  }
}

TEST_F(SaveAndClose, AFailedSaveAtThePromptKeepsTheProjectAndNewStops) {
  ChangedProject();
  const auto project = Project();
  presenter.AnswerMessage(MessageAnswer::Yes);
  presenter.AnswerFile(Unwritable());
  host.log.clear();
  Messages().clear();
  const int dialogs = modal.shown;
  cycle.NewOrOpenProject(true);

  EXPECT_EQ(Project(), project);
  EXPECT_TRUE(project->Changed());
  EXPECT_EQ(host.mode, 1);
  EXPECT_EQ(host.caption, Brand());
  EXPECT_TRUE(host.log.isEmpty()) << host.log.join(", ").toStdString();
  EXPECT_EQ(modal.shown, dialogs);  // no New/Open dialog
  EXPECT_EQ(Questions(), 1u);  // the prompt alone: the failure is in the status bar
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages().back().second, int(mdlGlobal::kError));
  // The file and the file system's reason: "plain" is a file, not a folder.
  EXPECT_EQ(Messages().back().first,
            "Error when saving the file \"" + File("plain/p.lpf") + "\": the folder does not exist");
  EXPECT_TRUE(host.recents.isEmpty());
  // Closing stops the same way.
  presenter.AnswerMessage(MessageAnswer::Cancel);
  cycle.CloseProject();
  EXPECT_EQ(Project(), project);
}

TEST_F(SaveAndClose, AFailedSaveLeavesTheFileAndTheProjectAsTheyWere) {
  ChangedProject("kept.lpf");
  const hvtest::Bytes before = hvtest::ReadBytes(folder.Path() / "kept.lpf");
  const QString caption = host.caption;
  presenter.AnswerFile(Unwritable());
  EXPECT_FALSE(cycle.SaveProjectAs(File("kept.lpf")));
  EXPECT_EQ(hvtest::ReadBytes(folder.Path() / "kept.lpf"), before);
  EXPECT_EQ(QString::fromStdU16String(*Project()->Filename()), File("kept.lpf"));
  EXPECT_EQ(host.caption, caption);
  EXPECT_EQ(host.recents, QStringList{File("kept.lpf")});
  EXPECT_EQ(LastMessage(),
            std::make_pair("Error when saving the file \"" + File("plain/p.lpf") + "\": the folder does not exist",
                           int(mdlGlobal::kError)));
  // The project's own file is still where it saves.
  EXPECT_TRUE(cycle.SaveProject());
  EXPECT_EQ(GridsIn(File("kept.lpf")), 1);
}

// A project file that has become damaged (a compound header with nothing
// behind it) cannot be written over: the user is asked once whether to
// replace it. No keeps the refusal and the file; Yes keeps the damaged file
// beside the new one under another name and says where.
TEST_F(SaveAndClose, ADamagedFileIsReplacedOnlyWhenTheUserSaysSoAndIsKeptAside) {
  New(QStringLiteral("SUPER"));
  presenter.AnswerFile(File("site.lpf"));
  ASSERT_TRUE(cycle.SaveProject());
  auto bytes = hvtest::ReadBytes(folder.Path() / "site.lpf");
  bytes.resize(512);
  hvtest::WriteBytes(folder.Path() / "site.lpf", bytes);
  ASSERT_TRUE(Project()->Grids()->Add().ok());

  presenter.AnswerMessage(MessageAnswer::No);
  EXPECT_FALSE(cycle.SaveProject());
  const MessageRequest* asked = nullptr;  // the question, before the beep of the refusal
  for (const auto& request : presenter.Requests())
    if (const auto* message = std::get_if<MessageRequest>(&request)) asked = message;
  ASSERT_NE(asked, nullptr);
  EXPECT_TRUE(asked->text.contains("site.lpf"));
  EXPECT_EQ(asked->buttons, MessageButtons::YesNo);
  EXPECT_EQ(hvtest::ReadBytes(folder.Path() / "site.lpf"), bytes);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "site.lpf.damaged"));
  EXPECT_EQ(LastMessage(),
            std::make_pair("Error when saving the file \"" + File("site.lpf") +
                               "\": the file there is damaged and was left as it is",
                           int(mdlGlobal::kError)));

  // Save As onto the same name asks the same; Yes writes it.
  presenter.AnswerFile(File("site.lpf"));
  presenter.AnswerMessage(MessageAnswer::Yes);
  EXPECT_TRUE(cycle.SaveProjectAs(QString()));
  EXPECT_EQ(hvtest::ReadBytes(folder.Path() / "site.lpf.damaged"), bytes);
  EXPECT_EQ(GridsIn(File("site.lpf")), 1);
  EXPECT_EQ(LastMessage(), std::make_pair(File("site.lpf") + " was written; the damaged file was kept as " +
                                              File("site.lpf.damaged"),
                                          int(mdlGlobal::kInformation)));
  EXPECT_EQ(presenter.Pending(), 0u);
}

TEST_F(SaveAndClose, TheSaveDialogsPlaceAndWhatASaveShows) {
  New(QStringLiteral("SUPER"));
  // Never saved: the dialog opens in the projects folder with no name.
  presenter.AnswerFile(std::nullopt);
  EXPECT_FALSE(cycle.SaveProject());
  FileRequest request = presenter.Last<FileRequest>();
  EXPECT_EQ(request.kind, FileDialogKind::Save);
  EXPECT_EQ(request.title, Text(1780));
  EXPECT_EQ(request.filter, "Diririve files (*.lpf)|*.lpf");
  EXPECT_EQ(request.defaultExtension, "lpf");  // a name typed without it gets it
  EXPECT_EQ(request.folder, host.projects);
  EXPECT_TRUE(request.fileName.isEmpty());
  EXPECT_TRUE(request.overwritePrompt);
  EXPECT_EQ(host.caption, Brand());
  EXPECT_TRUE(LastMessage().first.isEmpty());  // Cancel is silent

  presenter.AnswerFile(File("first.lpf"));
  EXPECT_TRUE(cycle.SaveProject());
  // Save As on a saved project: the dialog opens on its file.
  presenter.AnswerFile(File("second.lpf"));
  EXPECT_TRUE(cycle.SaveProjectAs(QString::fromStdU16String(*Project()->Filename())));
  request = presenter.Last<FileRequest>();
  EXPECT_EQ(request.fileName, File("first.lpf"));
  EXPECT_EQ(host.recents, (QStringList{File("second.lpf"), File("first.lpf")}));
  EXPECT_EQ(host.caption, Brand() + " (" + File("second.lpf") + ")");

  // Saving a saved project asks nothing and leaves caption and recents.
  ASSERT_TRUE(Project()->Grids()->Add().ok());
  const auto requests = presenter.Requests().size();
  EXPECT_TRUE(cycle.SaveProject());
  EXPECT_EQ(presenter.Requests().size(), requests);
  EXPECT_EQ(host.recents.size(), 2);
  EXPECT_EQ(host.caption, Brand() + " (" + File("second.lpf") + ")");
  EXPECT_EQ(GridsIn(File("second.lpf")), 1);
  EXPECT_FALSE(Project()->Changed());
}

TEST_F(SaveAndClose, ClosingEndsWithoutAProject) {
  New(QStringLiteral("SFCEN2004"));
  host.log.clear();
  const int loads = host.decimalPlacesLoaded;
  cycle.CloseProject();
  EXPECT_EQ(Project(), nullptr);
  EXPECT_EQ(cycle.masterBatch(), nullptr);
  EXPECT_EQ(host.decimalPlacesLoaded, loads + 1);
  EXPECT_EQ(host.log, (QStringList{"ModeUndefined", "ResetOpenLoops", "Reset", "FillNothingHierarchy"}));
  EXPECT_EQ(host.caption, Brand());
}

}  // namespace
}  // namespace lifecycletest
