// A status bar for tests: registers itself while it lives and records every
// message shown with its kind.
#pragma once

#include <QString>

#include <utility>
#include <vector>

#include "varizove/services/status_messages.h"

namespace hvtest {

using Messages = std::vector<std::pair<QString, int>>;

struct RecordingSink : mdlGlobal::StatusSink {
  RecordingSink() { previous = mdlGlobal::SetStatusSink(this); }
  ~RecordingSink() override { mdlGlobal::SetStatusSink(previous); }
  RecordingSink(const RecordingSink&) = delete;
  RecordingSink& operator=(const RecordingSink&) = delete;
  void ShowStatus(const QString& text, int kind) override { shown.emplace_back(text, kind); }
  Messages shown;
  mdlGlobal::StatusSink* previous = nullptr;
};

}  // namespace hvtest
