// Catches the windows a program shows modally, whichever way it shows them:
// through the modal run (shown here, not modally, so that it sizes and places
// itself) or through a modal loop of its own (found as the active modal
// window). Each window expected is handed to its action, then closed as
// Cancel closes it; a window nothing was expected for fails the test.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "varizove/dialogs/modal_run.h"

namespace layoutcheck {

// The name a window goes by: its object name, else its class's own name.
inline QString WindowName(const QWidget& window) {
  if (!window.objectName().isEmpty()) return window.objectName();
  const QString name = QString::fromLatin1(window.metaObject()->className());
  return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

class WindowCatcher : public varizove::ModalRun {
 public:
  using Action = std::function<void(QDialog&)>;

  WindowCatcher() {
    previous_ = varizove::SetModalRun(this);
    poll_.setInterval(20);
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start();
  }
  ~WindowCatcher() override { varizove::SetModalRun(previous_); }
  WindowCatcher(const WindowCatcher&) = delete;
  WindowCatcher& operator=(const WindowCatcher&) = delete;

  void Expect(const QString& window, Action action) { expected_.push_back({window, std::move(action)}); }
  // The windows expected but not shown; forgets them.
  QStringList Missed() {
    QStringList missed;
    for (const auto& [name, action] : expected_) missed << name;
    expected_.clear();
    return missed;
  }

  int Run(QDialog& window) override {
    window.show();
    QApplication::processEvents();
    // A window that is modal by itself may have been handled by the poll meanwhile.
    if (window.isVisible()) Handle(window);
    return window.result();
  }

 private:
  void Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog && dialog->isVisible() && std::find(handling_.begin(), handling_.end(), dialog) == handling_.end())
      Handle(*dialog);
  }

  void Handle(QDialog& window) {
    handling_.push_back(&window);
    if (expected_.empty() || expected_.front().first != WindowName(window)) {
      ADD_FAILURE() << "unexpected window " << WindowName(window).toStdString();
    } else {
      Action action = std::move(expected_.front().second);
      expected_.pop_front();
      action(window);
    }
    if (window.isVisible()) window.reject();
    if (window.isVisible()) window.hide();
    handling_.pop_back();
  }

  std::deque<std::pair<QString, Action>> expected_;
  std::vector<QDialog*> handling_;
  QTimer poll_;
  varizove::ModalRun* previous_ = nullptr;
};

}  // namespace layoutcheck
