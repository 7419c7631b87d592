// The open project has one holder, the window's session. Watched at every
// call the life cycle makes into the window and the drawing, at every event
// the window answers and at the assistants: the project whose events the
// window answers is the one the session holds, the session never returns to
// a project it has left, and a project it has left is gone (nothing else
// kept it).
#include "varizove/lifecycle/life_cycle_fixture.h"

#include <functional>
#include <vector>

namespace lifecycletest {
namespace {

using hv::widgets::MessageAnswer;

// Which project the session holds at a moment.
enum class Held { Previous, Next, None };

const char* Name(Held held) {
  switch (held) {
    case Held::Previous: return "previous";
    case Held::Next: return "next";
    case Held::None: return "none";
  }
  return "";
}

std::string Names(const std::vector<Held>& sequence) {
  std::string names;
  for (Held held : sequence) names += std::string(names.empty() ? "" : " -> ") + Name(held);
  return names;
}

class OneSession : public LifeCycleTest {
 protected:
  // Watches each moment of what runs from now on against `previous`.
  void Watch(const std::shared_ptr<hv::Project>& previous) {
    previous_ = previous;
    previousBatch_ = host.Session().Batch();
    sequence_.clear();
    const auto observe = [this](const QString& moment) { Observe(moment); };
    host.onCall = observe;
    host.drawing.onCall = observe;
    // The previous project's answers were made before the watch began.
    if (host.events) host.events->onEvent = observe;
    host.assistants.onStandard = [this] { AssistantSees(QStringLiteral("frmStandardAssistant")); };
    host.assistants.onSolutions = [this] { AssistantSees(QStringLiteral("frmSolutionsAssistant")); };
    Observe(QStringLiteral("before"));
  }

  void Observe(const QString& moment) {
    const std::string at = moment.toStdString();
    const mdlGlobal::ProjectSession& session = host.Session();
    const std::shared_ptr<hv::Project> previous = previous_.lock();
    const Held held = !session.Project()          ? Held::None
                      : session.Project() == previous ? Held::Previous
                                                  : Held::Next;
    if (sequence_.empty() || sequence_.back() != held) sequence_.push_back(held);
    if (held != Held::Previous) {
      // Nothing but the session held the previous project and its search.
      EXPECT_TRUE(previous_.expired()) << "the previous project outlives its session at " << at;
      EXPECT_TRUE(previousBatch_.expired()) << "the previous search outlives its session at " << at;
    }
    if (session.Project()) {
      // The window answers the project it holds, once.
      EXPECT_EQ(session.Project()->Events().Count(), 1u) << at;
    }
    if (session.Batch()) {
      EXPECT_EQ(session.Batch()->Events().Count(), 1u) << at;
      EXPECT_EQ(session.Batch(), BatchOf(*session.Project())) << "a search of another project at " << at;
    }
  }

  // An assistant opens on the new project, shown in the design mode.
  void AssistantSees(const QString& assistant) {
    Observe(assistant);
    EXPECT_FALSE(sequence_.empty() || sequence_.back() != Held::Next) << assistant.toStdString();
    EXPECT_EQ(host.Session().Mode(), 1) << assistant.toStdString();
  }

  void StopWatching() {
    Observe(QStringLiteral("after"));
    host.onCall = nullptr;
    host.drawing.onCall = nullptr;
    host.assistants.onStandard = nullptr;
    host.assistants.onSolutions = nullptr;
    if (host.events) host.events->onEvent = nullptr;
  }

  std::weak_ptr<hv::Project> previous_;
  std::weak_ptr<hv::StandardBatch> previousBatch_;
  std::vector<Held> sequence_;
};

TEST_F(OneSession, ThroughEveryCloseAndReplacementTheWindowAnswersTheProjectItsSessionHolds) {
  const QString previousFile = Saved(SearchProject({30, 40}), "previous.lpf");
  const QString nextFile = Saved(Road(), "next.lpf");
  const QString missingFile = File("missing.lpf");

  struct Case {
    const char* what;
    MessageAnswer prompt;  // the answer to the save question
    std::function<void()> act;
    std::vector<Held> sequence;
  };
  const std::vector<Case> cases = {
      {"Close, No to the question", MessageAnswer::No, [this] { cycle.CloseProject(); },
       {Held::Previous, Held::None}},
      {"Close, Cancel at the question", MessageAnswer::Cancel, [this] { cycle.CloseProject(); },
       {Held::Previous}},
      {"New free project", MessageAnswer::No, [this] { New(QStringLiteral("SUPER")); },
       {Held::Previous, Held::Next}},
      {"New standard road", MessageAnswer::No, [this] { New(QStringLiteral("CEN2004")); },
       {Held::Previous, Held::Next}},
      {"New search", MessageAnswer::No, [this] { New(QStringLiteral("SFBS2")); }, {Held::Previous, Held::Next}},
      {"Open a road",
       MessageAnswer::No,
       [&] {
         ChooseFile(nextFile);
         cycle.NewOrOpenProject(true);
       },
       {Held::Previous, Held::Next}},
      // The project the file was to be read into never replaces the open
      // one: the failure closes the open one.
      {"Open a missing file",
       MessageAnswer::No,
       [&] {
         ChooseFile(missingFile);
         cycle.NewOrOpenProject(true);
       },
       {Held::Previous, Held::None}},
      {"New/Open dialog cancelled",
       MessageAnswer::No,
       [this] {
         CancelDialog();
         cycle.NewOrOpenProject(true);
       },
       {Held::Previous}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cycle.OpenProjectFile(previousFile);
    ASSERT_NE(Project(), nullptr);
    ASSERT_NE(cycle.masterBatch(), nullptr);
    // Its search changed: closing asks.
    ASSERT_TRUE(cycle.masterBatch()->Spacings()->Set(20, 40, 5).ok());
    ASSERT_TRUE(cycle.masterBatch()->Changed());
    presenter.AnswerMessage(c.prompt);
    Watch(Project());
    c.act();
    StopWatching();
    EXPECT_EQ(presenter.Pending(), 0u);
    EXPECT_EQ(Names(sequence_), Names(c.sequence));
    // What the session holds at the end is what the user sees.
    const Held last = c.sequence.back();
    EXPECT_EQ(Project() == nullptr, last == Held::None);
    EXPECT_EQ(Project() != nullptr && Project() == previous_.lock(), last == Held::Previous);
    EXPECT_EQ(host.Session().Mode(), last == Held::None ? 0 : 1);
  }
}

// Loading a standard road raises its events: each is answered for the road
// being read, never the project before it, which the session holds until the
// reading is through (a cancelled reading leaves it open); then the session
// holds the road whose events were answered.
TEST_F(OneSession, TheEventsOfAProjectBeingReadAreAnsweredForTheProjectRead) {
  const QString roadFile = Saved(Road(), "road.lpf");
  New(QStringLiteral("SUPER"));
  Watch(Project());
  int loadEvents = 0;
  std::weak_ptr<hv::Project> answered;
  host.onCall = [&](const QString& moment) {
    Observe(moment);
    if (moment == "StandardGridDescription" || moment == "ValidateAfterGenerate") {
      ++loadEvents;
      const std::shared_ptr<hv::Project> read = host.events->Project();
      ASSERT_NE(read, nullptr) << moment.toStdString();
      EXPECT_NE(read, previous_.lock()) << moment.toStdString();
      EXPECT_EQ(sequence_.back(), Held::Previous) << moment.toStdString();
      answered = read;
    }
  };
  cycle.OpenProjectFile(roadFile);
  StopWatching();
  EXPECT_GT(loadEvents, 0);
  EXPECT_EQ(Project(), answered.lock());
  EXPECT_EQ(Names(sequence_), Names({Held::Previous, Held::Next}));
}

}  // namespace
}  // namespace lifecycletest
