// Drives real modal loops from a test: each step runs from the event loop
// after the next showing of a dialog window, never on a clock. A dialog that
// stands aside (for a pick or a nested dialog) is hidden and shown again, and
// each showing is one step; steps run on a timer would, on a busy machine,
// land while the window is hidden and leave the loop waiting for ever.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace hvtest {

class ModalSteps : public QObject {
 public:
  explicit ModalSteps(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
    qApp->installEventFilter(this);
  }
  ~ModalSteps() override { qApp->removeEventFilter(this); }
  ModalSteps(const ModalSteps&) = delete;
  ModalSteps& operator=(const ModalSteps&) = delete;

  // How many steps have been started.
  std::size_t Started() const { return next_; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && next_ < steps_.size()) {
      auto* dialog = qobject_cast<QDialog*>(watched);
      if (dialog && dialog->isWindow()) QTimer::singleShot(0, this, steps_[next_++]);
    }
    return false;
  }

 private:
  std::vector<std::function<void()>> steps_;
  std::size_t next_ = 0;
};

}  // namespace hvtest
