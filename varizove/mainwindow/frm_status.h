// The progress window of long searches and calculations: titled with what
// runs, the remaining time, a progress bar that shows its percentage and a
// Cancel button that asks the work to stop.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace varizove {

class frmStatus : public QDialog {
  Q_OBJECT

 public:
  enum class Work { Search, Calculation };
  // `cancel` runs on a click of Cancel (the main window asks the running search to stop).
  // Centred over `owner`; its title says which `work` runs.
  frmStatus(QWidget* owner, std::function<void()> cancel, Work work = Work::Search);

  QLabel* lblTime = nullptr;
  QProgressBar* prbStatus = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace varizove
