// The main program's modal windows and the pick step of one of them.
//
// Modal windows are shown through the one modal run of the widget layer; a
// window that steps aside while the user picks in the design view does so
// through PickStep.
#pragma once

#include <QDialog>

#include <functional>

#include "platform/widgets/modal_run.h"

namespace varizove {

using hv::widgets::ModalRun;
using hv::widgets::SetModalRun;
using hv::widgets::ShowModal;

// The pick step of a modal window: hides the window, runs `pick` (a pick
// service with its own lock of the main window, or another modal window),
// runs `onSuccess` only when the pick answered true, and shows the window
// again. A failure thrown by the pick goes to the status bar as an error, the
// window comes back all the same. Under the default run the window's modal
// loop carries on across the hide: the caller's modal show returns only when
// the window is closed. True when the pick succeeded.
bool PickStep(QDialog& window, const std::function<bool()>& pick, const std::function<void()>& onSuccess);

}  // namespace varizove
