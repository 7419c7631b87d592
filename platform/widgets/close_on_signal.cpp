/*
 * Turns a signal into a Qt event. The handler writes one byte into a socket pair, and a notifier
 * on the other end drains the pair and posts the request. The pair has to exist before the
 * handlers are installed, since the handler writes to it without a check.
 */
#include "platform/widgets/close_on_signal.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace hv::widgets {

namespace {

int signalPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int) {
  const char byte = 1;
  // Only async-signal-safe calls here; a full pipe already holds a request.
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

void OnTerminationSignals(std::function<void()> request) {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application || signalPipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, application);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [request = std::move(request), notifier] {
    char bytes[16];
    // The socket is non-blocking, so the loop ends once it is empty; signals that wait together
    // make one request.
    while (::read(signalPipe[1], bytes, sizeof bytes) > 0) {
    }
    QMetaObject::invokeMethod(notifier, request, Qt::QueuedConnection);
  });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace hv::widgets
