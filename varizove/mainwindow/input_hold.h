// The input hold: while it lives, the user's mouse and key input to a window
// and the widgets inside it is dropped (painting goes on), except for the
// windows it is told to leave usable. Events the program posts itself
// (timers, repaints, layout) pass. Holds nest.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <initializer_list>
#include <vector>

namespace varizove {

class InputHold final : public QObject {
 public:
  explicit InputHold(QWidget& held, std::initializer_list<QWidget*> usable = {});
  ~InputHold() override;
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;

  // Whether an input event for `target` is dropped.
  bool Holds(const QObject* target) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> held_;
  std::vector<QPointer<QWidget>> usable_;
};

}  // namespace varizove
