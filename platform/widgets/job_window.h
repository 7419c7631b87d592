// Long work that writes a file, run on a job of its own while an
// application-modal window counts its pieces (pages, rows) and offers
// Cancel. No command runs while the window is up; the one way out besides
// Cancel is the program's own close, which asks the running job to stop and
// goes on once it has ended (StopRunningJob).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/jobs/job.h"

namespace hv::widgets {

struct JobWindowTexts {
  QString objectName;  // the window's object name, by which tests know it
  QString title;
  // The count shown, with %1 for the pieces done and %2 for all of them.
  QString count;
  QString cancel;
  // Work that ends within this many milliseconds shows no window at all (the
  // window's thread waits for it meanwhile): for work that is mostly short.
  int showAfterMs = 0;
};

// What became of the work.
struct JobOutcome {
  jobs::JobState state = jobs::JobState::Finished;
  std::string failure;  // a Failed job's reason
};

// Runs `work` on a job while the window shows its progress (of `total`
// pieces until the work reports its own count), and returns
// once the work has ended and the window has gone. The work must not touch
// any QObject of the window's thread: what it reads it owns, or holds
// shared, for as long as it runs. Work whose thread cannot be started is
// Failed (LayerText::NoThread and the system's reason) without a window; a
// job that ran out of memory says LayerText::NoMemory.
JobOutcome RunJobWithWindow(const JobWindowTexts& texts, std::int64_t total, jobs::Job::Work work);

// Whether a job of RunJobWithWindow runs now.
bool JobRunning();

// Asks the running job to stop; `then` runs on the window's thread, queued
// after the window has gone and RunJobWithWindow has returned to its caller
// (not at all when `context` is deleted first). False, and `then` dropped,
// when no job runs.
bool StopRunningJob(QObject* context, std::function<void()> then);

// While set, the work of a job started from then on waits, before anything
// else, until it is asked to stop: a test's Cancel, Exit or close then finds
// its export under way however fast the machine writes. The first `passing`
// jobs started run as they would (a file read before the work held).
void HoldWorkUntilStopped(bool hold, int passing = 0);

}  // namespace hv::widgets
