// Termination signals as a close request: a session that ends, a service
// manager or a test that stops the program sends SIGTERM or SIGINT, and the
// program closes as its close command does (asking about unsaved work,
// releasing what it holds) instead of dying mid-write.
#pragma once

#include <functional>

namespace hv::widgets {

// From now on SIGTERM and SIGINT run `request` from the event loop: the
// signal handler only writes to a pipe, and the request is posted, so that
// it never runs inside the delivery of another event. Call once per
// program, after the application object is made.
void OnTerminationSignals(std::function<void()> request);

}  // namespace hv::widgets
