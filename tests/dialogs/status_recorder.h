// Records the status-bar messages while it lives.
#pragma once

#include <QString>

#include <utility>
#include <vector>

#include "varizove/services/status_messages.h"

// Installs itself as the status sink and restores the previous one when destroyed, so nested
// recorders must end in reverse order. Messages are kept in order of arrival.
class StatusRecorder : public mdlGlobal::StatusSink {
 public:
  StatusRecorder() : before_(mdlGlobal::SetStatusSink(this)) {}
  ~StatusRecorder() override { mdlGlobal::SetStatusSink(before_); }
  void ShowStatus(const QString& text, int kind) override { messages.emplace_back(text, kind); }
  std::vector<std::pair<QString, int>> messages;

 private:
  mdlGlobal::StatusSink* before_;
};
