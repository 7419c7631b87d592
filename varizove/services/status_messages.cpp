/*
 * Hands each status text first to the observer and then to the registered sink; both are held in
 * function-local statics that start out empty.
 */
#include "varizove/services/status_messages.h"

#include "platform/widgets/presenter.h"

namespace mdlGlobal {

namespace {
StatusSink*& Sink() {
  static StatusSink* sink = nullptr;
  return sink;
}
std::function<void(const QString&)>& Observer() {
  static std::function<void(const QString&)> observer;
  return observer;
}
}  // namespace

void ObserveStatusMessages(std::function<void(const QString& text)> observer) { Observer() = std::move(observer); }

StatusSink* SetStatusSink(StatusSink* sink) {
  StatusSink* previous = Sink();
  Sink() = sink;
  return previous;
}

void ShowMessage(const QString& text, int kind) {
  // Told before the sink is looked up, so the observer hears texts even while no sink is
  // registered.
  if (Observer() && kind != kClear && !text.isEmpty()) Observer()(text);
  StatusSink* sink = Sink();
  if (!sink) return;
  sink->ShowStatus(kind == kClear ? QString() : text, kind);
  if (kind == kError || kind == kWarning) hv::widgets::Beep();
}

}  // namespace mdlGlobal
