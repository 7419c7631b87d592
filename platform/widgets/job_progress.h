// The progress of long work on a job of its own (a PDF, a drawing export):
// what the caption says of the pieces done, a bar, and Cancel, which asks the
// job to stop and is answered at the job's next look at its stop request.
// Application-modal, so that no command runs (nor Exit, nor closing the
// project) while the work writes; only the job's end takes it away.
#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

#include "platform/jobs/job.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace hv::widgets {

class JobProgress : public QDialog {
 public:
  // The text of the label for the progress so far.
  using Caption = std::function<QString(const jobs::Progress&)>;
  // `name` is the window's object name; parent null: the active window.
  JobProgress(jobs::Job& job, const QString& name, const QString& title, const QString& cancelText,
              Caption caption, QWidget* parent = nullptr);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Update();

  jobs::Job& job_;
  Caption caption_;
  QLabel* label_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  QTimer poll_;
};

}  // namespace hv::widgets
