#include "varizove/services/status_messages.h"

#include "platform/widgets/presenter.h"

namespace mdlGlobal {

namespace {
StatusSink*& Sink() {
  static StatusSink* sink = nullptr;
  return sink;
}
}  // namespace

StatusSink* SetStatusSink(StatusSink* sink) {
  StatusSink* previous = Sink();
  Sink() = sink;
  return previous;
}

void ShowMessage(const QString& text, int kind) {
  StatusSink* sink = Sink();
  if (!sink) return;
  sink->ShowStatus(kind == kClear ? QString() : text, kind);
  if (kind == kError || kind == kWarning) hv::widgets::Beep();
}

}  // namespace mdlGlobal
