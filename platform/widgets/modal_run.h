// How every program of the suite shows its modal windows.
//
// Every modal window is shown through one replaceable modal run. The default
// runs the window's own modal loop; unit tests install a run that answers
// the window without an event loop, and tests of user paths keep the default
// and answer the real loop. Nothing calls exec() on a window directly, so
// that both kinds of test reach every window.
#pragma once

#include <QDialog>

namespace hv::widgets {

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

// A window that stands aside while its modal loop runs (hidden for a pick,
// say) ends the loop by hiding; the default run then enters the loop again
// instead of returning to the caller. True when the default run holds
// `window`; StandAside marks the next end of its loop as such a step.
bool InDefaultModalLoop(const QDialog& window);
void StandAside(QDialog& window);

}  // namespace hv::widgets
