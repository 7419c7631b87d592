// How the program's modal windows are shown, and how one of them steps aside
// while the user picks in the design view.
//
// Every object dialog, and every other modal window that steps aside for a
// pick, is shown through one replaceable modal run. The default runs the
// window's own modal loop; tests and the end-to-end driver install a run that
// answers the window without an event loop.
#pragma once

#include <QDialog>

#include <functional>

namespace varizove {

class ModalRun {
 public:
  virtual ~ModalRun() = default;
  // Shows `window` modally and returns when it has closed, with its result.
  virtual int Run(QDialog& window) = 0;
};

// Installs `run` (not owned; nullptr restores the default). Returns the one
// before, nullptr for the default.
ModalRun* SetModalRun(ModalRun* run);

// Shows `window` modally over `owner` through the installed run.
int ShowModal(QDialog& window, QWidget* owner = nullptr);

// The pick step of a modal window: hides the window, runs `pick` (a pick
// service with its own lock of the main window, or another modal window),
// runs `onSuccess` only when the pick answered true, and shows the window
// again. A failure thrown by the pick goes to the status bar as an error, the
// window comes back all the same. Under the default run the window's modal
// loop carries on across the hide: the caller's modal show returns only when
// the window is closed. True when the pick succeeded.
bool PickStep(QDialog& window, const std::function<bool()>& pick, const std::function<void()>& onSuccess);

}  // namespace varizove
