// The modal run tests install: each window shown modally is answered by the
// actions queued for it (field writes, picks, Ok, Apply, Cancel, the close
// box) without an event loop, and the run returns when the window closed
// (the report's wait window, which has nothing to answer, runs its own). A
// window nothing was queued for, another window than the one expected, or
// actions that leave the window open fail the test.
#pragma once

#include <QDialog>
#include <QString>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "platform/widgets/modal_run.h"

namespace hvtest {

// A wait window (the report's composition, the count of an export's pages,
// rows or entities, of a save's megabytes) does its work while its own loop
// runs and closes itself: there is nothing to answer.
inline bool IsWaitWindow(const QDialog& window) {
  return window.objectName() == QLatin1String("frmGenerateReport") ||
         window.objectName() == QLatin1String("frmPdfProgress") ||
         window.objectName() == QLatin1String("frmExportProgress") ||
         window.objectName() == QLatin1String("frmDxfProgress") ||
         window.objectName() == QLatin1String("frmDxfImport") ||
         window.objectName() == QLatin1String("frmSaveProgress") ||
         window.objectName() == QLatin1String("frmBringFiles") ||
         window.objectName() == QLatin1String("frmOpenProgress") ||
         window.objectName() == QLatin1String("frmFilingProgress") ||
         window.objectName() == QLatin1String("frmListProgress") ||
         window.objectName() == QLatin1String("frmSortProgress");
}

class ScriptedModalRun : public hv::widgets::ModalRun {
 public:
  using Action = std::function<void(QDialog&)>;

  ScriptedModalRun() { previous_ = hv::widgets::SetModalRun(this); }
  ~ScriptedModalRun() override {
    hv::widgets::SetModalRun(previous_);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " window(s) expected but never shown";
  }
  ScriptedModalRun(const ScriptedModalRun&) = delete;
  ScriptedModalRun& operator=(const ScriptedModalRun&) = delete;

  // The next window shown must carry the object name `window`.
  void Answer(const QString& window, std::vector<Action> actions) {
    answers_.push_back({window, std::move(actions)});
  }

  int Run(QDialog& window) override {
    if (IsWaitWindow(window)) return window.exec();
    ++shown;
    if (answers_.empty() || answers_.front().first != window.objectName()) {
      ADD_FAILURE() << "unexpected modal window " << window.objectName().toStdString();
      return QDialog::Rejected;
    }
    auto actions = std::move(answers_.front().second);
    answers_.pop_front();
    bool closed = false;
    const auto connection = QObject::connect(&window, &QDialog::finished, [&closed] { closed = true; });
    for (auto& action : actions) {
      if (closed) break;
      action(window);
    }
    QObject::disconnect(connection);
    if (!closed) {
      ADD_FAILURE() << "the script left " << window.objectName().toStdString() << " open";
      return QDialog::Rejected;
    }
    return window.result();
  }

  int shown = 0;

 private:
  std::deque<std::pair<QString, std::vector<Action>>> answers_;
  hv::widgets::ModalRun* previous_ = nullptr;
};

}  // namespace hvtest
