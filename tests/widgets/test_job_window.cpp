// Work run under a job window: it ends however it ends (finished, stopped by
// Cancel, failed) with the window gone, and a stop asked for by the
// program's own close runs what comes after once the window has gone.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/widgets/job_window.h"

namespace hv::widgets {
namespace {

const JobWindowTexts kTexts{QStringLiteral("frmExportProgress"), QStringLiteral("Export"),
                            QStringLiteral("Row %1 of %2"), QStringLiteral("Cancel")};

// Runs `action` on the job window, from its own loop, once it shows.
class OnShow : public QObject {
 public:
  explicit OnShow(std::function<void(QWidget&)> action) : action_(std::move(action)) {
    qApp->installEventFilter(this);
  }
  ~OnShow() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == kTexts.objectName) {
      auto* window = static_cast<QWidget*>(watched);
      QTimer::singleShot(0, window, [this, window] { action_(*window); });
    }
    return false;
  }

 private:
  std::function<void(QWidget&)> action_;
};

bool WindowShown() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == kTexts.objectName && top->isVisible()) return true;
  return false;
}

// Work that goes on piece by piece until it is asked to stop.
bool UntilStopped(jobs::JobContext& context) {
  for (std::int64_t piece = 1; !context.StopRequested(); ++piece) {
    context.Report(piece, 0);
    std::this_thread::yield();
  }
  return false;
}

TEST(JobWindow, EndsAsItsWorkEnds) {
  EXPECT_FALSE(JobRunning());
  struct Case {
    const char* name;
    jobs::Job::Work work;
    bool cancel;
    jobs::JobState state;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {"finished", [](jobs::JobContext& c) { c.Report(3, 3); return true; }, false, jobs::JobState::Finished, ""},
      {"cancelled", UntilStopped, true, jobs::JobState::Stopped, ""},
      {"failed", [](jobs::JobContext&) -> bool { throw std::runtime_error("disk gone"); }, false,
       jobs::JobState::Failed, "disk gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool runningWhileShown = false;
    OnShow show([&](QWidget& window) {
      runningWhileShown = JobRunning();
      if (c.cancel) window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    const JobOutcome outcome = RunJobWithWindow(kTexts, 3, c.work);
    EXPECT_EQ(outcome.state, c.state);
    EXPECT_EQ(outcome.failure, c.failure);
    EXPECT_FALSE(JobRunning());
    EXPECT_FALSE(WindowShown());
    if (c.cancel) {
      EXPECT_TRUE(runningWhileShown);
    }
  }
}

TEST(JobWindow, AStopFromTheProgramsCloseRunsWhatFollowsOnceTheWindowHasGone) {
  // No job: nothing is stopped and what would follow is dropped.
  QObject owner;
  int followed = 0;
  EXPECT_FALSE(StopRunningJob(&owner, [&] { ++followed; }));
  QApplication::processEvents();
  EXPECT_EQ(followed, 0);

  bool stopped = false;
  bool windowWhenFollowed = true;
  auto gone = std::make_unique<QObject>();
  OnShow show([&](QWidget&) {
    stopped = StopRunningJob(&owner, [&] {
      ++followed;
      windowWhenFollowed = WindowShown() || JobRunning();
    });
    // What belongs to an object deleted meanwhile never runs.
    EXPECT_TRUE(StopRunningJob(gone.get(), [&] { followed += 100; }));
    gone.reset();
  });
  const JobOutcome outcome = RunJobWithWindow(kTexts, 0, UntilStopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(outcome.state, jobs::JobState::Stopped);
  EXPECT_EQ(followed, 0);  // queued: not before the caller has the outcome
  QApplication::processEvents();
  EXPECT_EQ(followed, 1);
  EXPECT_FALSE(windowWhenFollowed);
}

// Work that is mostly short: ended within its quiet time it shows no
// window; work that lasts shows one, whose Cancel stops it.
TEST(JobWindow, ShortWorkShowsNoWindow) {
  JobWindowTexts texts = kTexts;
  texts.showAfterMs = 10'000;
  int shows = 0;
  OnShow show([&](QWidget& window) {
    ++shows;
    window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
  });
  EXPECT_EQ(RunJobWithWindow(texts, 1, [](jobs::JobContext&) { return true; }).state, jobs::JobState::Finished);
  EXPECT_EQ(shows, 0);
  texts.showAfterMs = 50;
  EXPECT_EQ(RunJobWithWindow(texts, 0, UntilStopped).state, jobs::JobState::Stopped);
  EXPECT_EQ(shows, 1);
  EXPECT_FALSE(JobRunning());
  EXPECT_FALSE(WindowShown());
}

TEST(JobWindow, HeldWorkWaitsForItsStop) {
  std::atomic<bool> began{false};
  HoldWorkUntilStopped(true);
  OnShow show([&](QWidget& window) {
    // However long the window waits, the work has not begun.
    EXPECT_FALSE(began.load());
    window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
  });
  const JobOutcome outcome = RunJobWithWindow(kTexts, 1, [&](jobs::JobContext& context) {
    began = true;
    return !context.StopRequested();
  });
  HoldWorkUntilStopped(false);
  EXPECT_TRUE(began.load());
  EXPECT_EQ(outcome.state, jobs::JobState::Stopped);
}

// The window active when the work began owns its window; when it goes while
// the work runs (an assistant closed just before, deleted from the job
// window's own loop), the job window goes with it and another shows the
// work that still runs, whose Cancel stops it.
TEST(JobWindow, AWindowGoneWithItsOwnerIsShownAgainForTheWorkStillRunning) {
  auto* owner = new QWidget;
  owner->show();
  owner->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(owner));
  const QPointer<QWidget> watched(owner);
  std::vector<QWidget*> parents;
  OnShow show([&](QWidget& window) {
    parents.push_back(window.parentWidget());
    if (parents.size() == 1) owner->deleteLater();
    else window.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
  });
  const JobOutcome outcome = RunJobWithWindow(kTexts, 0, UntilStopped);
  EXPECT_EQ(outcome.state, jobs::JobState::Stopped);
  EXPECT_FALSE(watched);
  ASSERT_EQ(parents.size(), 2u);
  EXPECT_EQ(parents[0], owner);
  EXPECT_FALSE(JobRunning());
  EXPECT_FALSE(WindowShown());
}

}  // namespace
}  // namespace hv::widgets
