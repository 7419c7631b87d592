/*
 * Follows a running job by polling it from a timer on the dialog's own thread, and closes the
 * dialog once the job has ended. The constructor starts the timer and calls Update once itself, so
 * label and bar are filled before the dialog shows. The job is held by reference and must outlive
 * the dialog.
 */
#include "platform/widgets/job_progress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace hv::widgets {

JobProgress::JobProgress(jobs::Job& job, const QString& name, const QString& title, const QString& cancelText,
                         Caption caption, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), job_(job), caption_(std::move(caption)) {
  setObjectName(name);
  setWindowTitle(title);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("lblProgress"));
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("prbProgress"));
  bar_->setRange(0, 1);
  cancel_ = new QPushButton(cancelText, this);
  cancel_->setObjectName(QStringLiteral("cmdCancel"));
  layout->addWidget(label_);
  layout->addWidget(bar_);
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    job_.Stop();
    cancel_->setEnabled(false);
  });
  // Often enough for the count to move with the work and Cancel to answer at once.
  poll_.setInterval(40);
  connect(&poll_, &QTimer::timeout, this, [this] { Update(); });
  poll_.start();
  Update();
}

void JobProgress::closeEvent(QCloseEvent* event) { event->ignore(); }

// QDialog would take Escape as a reject and hide the dialog while the job still runs.
void JobProgress::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) QDialog::keyPressEvent(event);
}

void JobProgress::Update() {
  const jobs::Progress progress = job_.Current();
  // The bar counts in ints; a count beyond them is shown in proportion.
  constexpr std::int64_t kMost = std::numeric_limits<int>::max();
  // At least 1, since a range of 0 to 0 turns the bar into a busy indicator.
  const std::int64_t total = std::max<std::int64_t>(progress.total, 1);
  // A total of 5,000,000,000 gives scale 2 + 1 = 3 and a bar range up to 1,666,666,666.
  const std::int64_t scale = total > kMost ? total / kMost + 1 : 1;
  bar_->setRange(0, static_cast<int>(total / scale));
  bar_->setValue(static_cast<int>(std::clamp<std::int64_t>(progress.done, 0, total) / scale));
  label_->setText(caption_(progress));
  // In the constructor's call the dialog is still hidden, so a job that has already ended closes
  // it on a later tick.
  if (job_.Ended() && isVisible()) done(QDialog::Accepted);
}

}  // namespace hv::widgets
