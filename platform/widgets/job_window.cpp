#include "platform/widgets/job_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/widgets/layer_texts.h"
#include "platform/widgets/modal_run.h"

namespace hv::widgets {
namespace {

// What runs after the running job, once its window has gone.
struct Waiting {
  QPointer<QObject> context;
  std::function<void()> then;
};

jobs::Job* running = nullptr;
std::vector<Waiting> waiting;
bool held = false;
int passing = 0;  // jobs still to run unheld while `held`

jobs::Job::Work Held(jobs::Job::Work work) {
  return [work = std::move(work)](jobs::JobContext& context) {
    std::mutex mutex;
    std::condition_variable_any stopped;
    std::unique_lock lock(mutex);
    stopped.wait(lock, context.Token(), [] { return false; });
    return work(context);
  };
}

// The count of pieces and Cancel, which asks the work to stop after the
// piece it is on. Only the work's end takes the window away: neither the
// close box nor Escape leave the work running behind the user's back.
class JobWindow : public QDialog {
 public:
  JobWindow(jobs::Job& job, const JobWindowTexts& texts, std::int64_t total)
      : QDialog(QApplication::activeWindow()), job_(job), count_(texts.count), total_(total) {
    setObjectName(texts.objectName);
    setWindowTitle(texts.title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("lblCount"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("prbCount"));
    cancel_ = new QPushButton(texts.cancel.isEmpty() ? QStringLiteral("Cancel") : texts.cancel, this);
    cancel_->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    connect(cancel_, &QPushButton::clicked, this, [this] { Stop(); });
    // Often enough for the count to move with the work and for its end to
    // take the window away well within a tenth of a second.
    poll_.setInterval(40);
    connect(&poll_, &QTimer::timeout, this, [this] { Update(); });
    poll_.start();
    Update();
  }

  void Stop() {
    job_.Stop();
    cancel_->setEnabled(false);
  }

 protected:
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Escape) QDialog::keyPressEvent(event);
  }
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    // A job that ended before the window showed takes it away at once.
    if (job_.Ended()) QTimer::singleShot(0, this, [this] { Update(); });
  }

 private:
  void Update() {
    const jobs::Progress progress = job_.Current();
    if (progress.total > 0) total_ = progress.total;
    constexpr std::int64_t kMost = std::numeric_limits<int>::max();
    const int most = static_cast<int>(std::clamp<std::int64_t>(total_, 1, kMost));
    bar_->setRange(0, most);
    bar_->setValue(static_cast<int>(std::clamp<std::int64_t>(progress.done, 0, most)));
    label_->setText(count_.arg(progress.done).arg(total_));
    if (job_.Ended() && isVisible()) done(QDialog::Accepted);
  }

  jobs::Job& job_;
  QString count_;
  std::int64_t total_;
  QLabel* label_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  QTimer poll_;
};

}  // namespace

JobOutcome RunJobWithWindow(const JobWindowTexts& texts, std::int64_t total, jobs::Job::Work work) {
  std::optional<jobs::Job> started;
  try {
    const bool hold = held && passing == 0;
    if (held && passing > 0) --passing;
    started.emplace(hold ? Held(std::move(work)) : std::move(work));
  } catch (const std::system_error& e) {
    // No thread for the work (the system's limit of threads, or its memory):
    // a failure like any other of the work, told to the caller with its cause.
    return {jobs::JobState::Failed, LayerTextOf(LayerText::NoThread).toStdString() + " (" + e.what() + ")"};
  } catch (const std::bad_alloc&) {
    return {jobs::JobState::Failed, LayerTextOf(LayerText::NoMemory).toStdString()};
  }
  jobs::Job& job = *started;
  const auto quietUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(texts.showAfterMs);
  while (!job.Ended() && std::chrono::steady_clock::now() < quietUntil)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  jobs::Job* const outer = std::exchange(running, &job);
  while (!job.Ended()) {
    // The window belongs to the window active at its start, which may go
    // while the work runs (an assistant closed just before, deleted from the
    // window's own loop): it then goes with it, and another shows the work.
    const QPointer<JobWindow> window = new JobWindow(job, texts, total);
    (void)ShowModal(*window);
    if (!window) continue;
    // A window left while its work runs (the application quitting ends
    // every loop) leaves nothing being written behind it; and the work ends
    // before anything it reads does.
    if (!job.Ended()) window->Stop();
    delete window.data();
    break;
  }
  job.Wait();
  running = outer;
  JobOutcome outcome{job.State(), job.State() == jobs::JobState::Failed ? job.Failure() : std::string()};
  // The job's own cause is said in the program's language.
  if (outcome.failure == jobs::kNoMemory) outcome.failure = LayerTextOf(LayerText::NoMemory).toStdString();
  if (!running) {
    for (Waiting& next : std::exchange(waiting, {}))
      if (next.context) QMetaObject::invokeMethod(next.context.data(), std::move(next.then), Qt::QueuedConnection);
  }
  return outcome;
}

void HoldWorkUntilStopped(bool hold, int passingJobs) {
  held = hold;
  passing = passingJobs;
}

bool JobRunning() { return running != nullptr; }

bool StopRunningJob(QObject* context, std::function<void()> then) {
  if (!running) return false;
  running->Stop();
  waiting.push_back({context, std::move(then)});
  return true;
}

}  // namespace hv::widgets
