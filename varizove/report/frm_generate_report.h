// The small modal box under which the project report is generated: the brand
// name as title, user-interface text 8001 as its message, no close box, every
// key swallowed. Once it has painted it starts the generation (queued from
// its first paint, so that its frame is on the screen first); the report
// viewer's notification that the report is loaded (or failed) closes it, and a
// generation that fails before the hand-over closes it at once.
#pragma once

#include <QDialog>

#include "varizove/report/frm_report.h"

class QLabel;

namespace hv::reports {

class frmGenerateReport : public QDialog {
  Q_OBJECT

 public:
  frmGenerateReport(frmReport& report, ReportHost& host);

  // Shows the box modally over the main window until the report is shown or
  // has failed; false when the generation failed.
  [[nodiscard]] static bool Run(frmReport& report, ReportHost& host);

  QLabel& lblMessage() const { return *message_; }
  // The composition has reached page `page`: said in the message at once,
  // the window's thread being held by the composition.
  void ShowPage(int page);
  bool Failed() const { return failed_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Generate();

  frmReport& report_;
  ReportHost& host_;
  QLabel* message_;
  bool started_ = false;
  bool failed_ = false;
};

}  // namespace hv::reports
