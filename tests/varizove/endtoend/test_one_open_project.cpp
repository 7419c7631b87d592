// One open project, one holder: through the program's own commands (open
// over an open search, a new search over a road, the search removed, the
// project closed) the window's session is the only thing that keeps a
// project. Looked at from inside each window the user meets on the way, the
// session holds the project that window is about, the window answers the
// events of that project alone, and a project the session has left is gone.
#include "end_to_end_fixture.h"

#include "engine/standards/standard_batch.h"
#include "varizove/mainwindow/window_life_cycle_host.h"
#include "varizove/search/frm_solutions_assistant.h"

namespace endtoend {
namespace {

using hv::widgets::MessageAnswer;
using varizove::frmSolutionsAssistant;

class OneOpenProject : public EndToEnd {
 protected:
  static QString DataFile(const char* name) { return QString::fromStdString(Data(name).string()); }

  // The session holds `project` and the window answers its events (and its
  // search's) once.
  void Holds(const std::shared_ptr<hv::Project>& project, const char* where) {
    const mdlGlobal::ProjectSession& session = W().Session();
    EXPECT_EQ(session.Project(), project) << where;
    if (!project) return;
    EXPECT_EQ(project->Events().Count(), 1u) << where;
    if (session.Batch()) {
      EXPECT_EQ(session.Batch()->Events().Count(), 1u) << where;
      EXPECT_EQ(session.Batch(), std::dynamic_pointer_cast<hv::StandardBatch>(project->Batch().value())) << where;
    }
  }
  void AnswerQuestionIfUnsaved() {
    const auto project = W().CurrentProject();
    const auto batch = W().CurrentBatch();
    if (project && (project->Changed() || (batch && batch->Changed()))) presenter_.AnswerMessage(MessageAnswer::No);
  }
};

TEST_P(OneOpenProject, EachCommandLeavesTheProjectInOneHolderAndDropsThePreviousOne) {
  AnswerOpen(DataFile("projects/search.lpf"));
  Start();
  std::weak_ptr<hv::Project> search = W().CurrentProject();
  std::weak_ptr<hv::StandardBatch> searchBatch = W().CurrentBatch();
  ASSERT_FALSE(search.expired());
  ASSERT_FALSE(searchBatch.expired());
  Holds(search.lock(), "the search opened");

  // A road opened over the search: while the New/Open dialog is up the
  // search is still the open project, in the design mode.
  modal_.Answer(QStringLiteral("frmOpen"), {[&](QDialog& d) {
                  Holds(search.lock(), "under the New/Open dialog");
                  EXPECT_EQ(W().Mode(), 1);
                  auto& open = static_cast<mdlGlobal::frmOpen&>(d);
                  (void)open.tabOpen().Select(QStringLiteral("EXISTING"));
                  open.txtFilename().setText(DataFile("projects/road.lpf"));
                  open.cmdOpen().click();
                }});
  AnswerQuestionIfUnsaved();
  Click("ID_OpenProject");
  std::weak_ptr<hv::Project> road = W().CurrentProject();
  ASSERT_FALSE(road.expired()) << Status().toStdString();
  EXPECT_TRUE(search.expired()) << "the search outlives its session";
  EXPECT_TRUE(searchBatch.expired());
  Holds(road.lock(), "the road opened");
  EXPECT_EQ(W().CurrentBatch(), nullptr);

  // A new search over the road: its assistant opens on the new project, the
  // road already gone.
  AnswerNew(QStringLiteral("SFCEN2004"));
  std::weak_ptr<hv::Project> fresh;
  modal_.Answer(QStringLiteral("frmSolutionsAssistant"), {[&](QDialog& d) {
                  EXPECT_TRUE(road.expired()) << "the road outlives its session";
                  fresh = W().CurrentProject();
                  ASSERT_FALSE(fresh.expired());
                  Holds(fresh.lock(), "under the search assistant");
                  ASSERT_NE(W().CurrentBatch(), nullptr);
                  EXPECT_EQ(W().Mode(), 1);
                  EXPECT_EQ(frmSolutionsAssistant::Loaded(W().ProjectLife()->SearchHost()), &d);
                  static_cast<frmSolutionsAssistant&>(d).cmdCancel_Click();
                }});
  AnswerQuestionIfUnsaved();
  Click("ID_NewProject");
  ASSERT_FALSE(fresh.expired()) << Status().toStdString();
  Holds(fresh.lock(), "the new search");

  // Its search removed: the project keeps its session, the search goes with
  // its assistant and the answers to its events.
  std::weak_ptr<hv::StandardBatch> freshBatch = W().CurrentBatch();
  // Its assistant loaded and hidden, as a search that ended in error leaves it.
  varizove::WindowSearchHost& host = W().ProjectLife()->SearchHost();
  host.SearchAssistant(new frmSolutionsAssistant(host));
  {
    presenter_.AnswerMessage(MessageAnswer::Yes);
    Click("ID_RemoveSolutions");
    EXPECT_EQ(W().CurrentBatch(), nullptr);
    EXPECT_EQ(frmSolutionsAssistant::Loaded(host), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(W().findChildren<frmSolutionsAssistant*>().isEmpty());
    EXPECT_TRUE(freshBatch.expired()) << "the removed search outlives it";
    Holds(fresh.lock(), "the search removed");
  }

  // Closed: nothing is open, and nothing kept the project.
  AnswerQuestionIfUnsaved();
  Click("ID_CloseProject");
  EXPECT_EQ(W().CurrentProject(), nullptr);
  EXPECT_EQ(W().Mode(), 0);
  EXPECT_TRUE(fresh.expired()) << "the closed project outlives its session";
  CheckClean();
}

INSTANTIATE_TEST_SUITE_P(BothWays, OneOpenProject, ::testing::Values(StartPath::Scripted, StartPath::RealStart),
                         StartPathName);

}  // namespace
}  // namespace endtoend
