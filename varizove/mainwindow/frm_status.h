// The progress window of long searches: the remaining time, a progress bar
// and a Cancel button that asks the search to stop.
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
  // `cancel` runs on a click of Cancel (the main window asks the running search to stop).
  // Centred over `owner`.
  frmStatus(QWidget* owner, std::function<void()> cancel);

  QLabel* lblTime = nullptr;
  QProgressBar* prbStatus = nullptr;
  QPushButton* cmdCancel = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace varizove
