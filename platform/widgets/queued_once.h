// Work that must not run inside the delivery of an event (it runs nested
// loops, or releases windows Qt may still be notifying): posted to run once
// the delivery is over, and once however often it is asked for meanwhile.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <utility>

namespace hv::widgets {

class QueuedOnce {
 public:
  // `context` owns the work: it is dropped if `context` goes first.
  QueuedOnce(QObject* context, std::function<void()> work) : context_(context), work_(std::move(work)) {}

  void Post() {
    if (pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(
        context_,
        [this] {
          pending_ = false;
          work_();
        },
        Qt::QueuedConnection);
  }
  bool Pending() const { return pending_; }

 private:
  QObject* context_;
  std::function<void()> work_;
  bool pending_ = false;
};

}  // namespace hv::widgets
