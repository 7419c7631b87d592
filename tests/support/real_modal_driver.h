// Answers real modal loops, as a person does: the program shows its windows
// through its own modal run (exec), and each time a window becomes the
// active modal widget the actions queued for it run from the event loop.
// The queue takes the same actions as the scripted run, so that one test
// body can run both ways. A modal window nothing was queued for, or another
// window than the one expected, fails the test and is closed, so that a
// wrong turn ends instead of hanging.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "support/scripted_modal_run.h"

namespace hvtest {

class RealModalDriver : public QObject {
 public:
  using Action = std::function<void(QDialog&)>;

  RealModalDriver() {
    qApp->installEventFilter(this);
    // A window shown while another loop is starting becomes the active
    // modal widget a little later: look again now and then.
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, &RealModalDriver::Look);
    poll_.start();
  }
  ~RealModalDriver() override {
    qApp->removeEventFilter(this);
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " window(s) expected but never shown";
  }
  RealModalDriver(const RealModalDriver&) = delete;
  RealModalDriver& operator=(const RealModalDriver&) = delete;

  // The next modal window must carry the object name `window`.
  void Answer(const QString& window, std::vector<Action> actions) {
    answers_.push_back({window, std::move(actions)});
  }
  std::size_t Pending() const { return answers_.size(); }

  // Runs the event loop until `done` holds, at most `limitMs`.
  static bool RunUntil(const std::function<bool()>& done, int limitMs = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > limitMs) return false;
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

  int shown = 0;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
      QTimer::singleShot(0, this, &RealModalDriver::Look);
    return false;
  }

 private:
  void Look() {
    auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!window || !window->isVisible() || IsWaitWindow(*window)) return;
    for (const QPointer<QDialog>& busy : acting_)
      if (busy == window) return;
    if (answers_.empty() || answers_.front().first != window->objectName()) {
      ADD_FAILURE() << "unexpected modal window " << window->objectName().toStdString() << " ("
                    << window->windowTitle().toStdString() << ")";
      window->reject();
      return;
    }
    auto actions = std::move(answers_.front().second);
    answers_.pop_front();
    ++shown;
    // An action may open another modal window, answered in its own loop
    // meanwhile: the windows being answered are not looked at again.
    QPointer<QDialog> guard(window);
    acting_.push_back(guard);
    for (auto& action : actions) {
      if (!guard || !guard->isVisible()) break;
      action(*guard);
    }
    acting_.pop_back();
  }

  std::deque<std::pair<QString, std::vector<Action>>> answers_;
  QTimer poll_;
  std::vector<QPointer<QDialog>> acting_;
};

}  // namespace hvtest
