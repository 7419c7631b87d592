/*
 * Turns exceptions into text for the user and keeps them from leaving a guard. Guarded hands what
 * it caught to HandleFailure, which gets its wording from FailureText.
 */
#include "varizove/services/entry_guard.h"

#include <QCursor>
#include <QGuiApplication>

#include <new>

#include "varizove/services/engine_error_text.h"
#include "varizove/services/status_messages.h"

namespace mdlGlobal {

// `what_` is built by Text(), which reads the status and description, so those two members must
// stay declared before it.
StatusError::StatusError(hv::Status status, QString description)
    : status_(status), description_(std::move(description)), what_(Text().toStdString()) {}

QString StatusError::Text() const { return EngineErrorText(status_, description_); }

void ThrowIfFailed(hv::Status status) {
  if (status.failed()) throw StatusError(status);
}

WaitCursor::WaitCursor() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  // Override cursors stack in Qt; the flag makes the destructor pop only a cursor this guard
  // pushed.
  set_ = true;
}

WaitCursor::~WaitCursor() {
  if (set_) QGuiApplication::restoreOverrideCursor();
}

QString FailureText(std::exception_ptr failure) {
  try {
    // `failure` must hold an exception. The specific handlers come first because both types derive
    // from std::exception.
    std::rethrow_exception(failure);
  } catch (const StatusError& error) {
    return error.Text();
  } catch (const std::bad_alloc&) {
    return EngineErrorText(hv::Status(hv::Code::E_OUTOFMEMORY));
  } catch (const std::exception& error) {
    return EngineErrorText(static_cast<std::uint32_t>(hv::Code::E_FAIL), QString::fromLocal8Bit(error.what()));
  } catch (...) {
    return EngineErrorText(static_cast<std::uint32_t>(hv::Code::E_FAIL), QString());
  }
}

void HandleFailure(std::exception_ptr failure, GuardPolicy policy) {
  if (policy == GuardPolicy::Silent) return;
  // Reporting must not throw out of the guard either.
  try {
    // Guarded is noexcept, so an exception escaping from here would end the program.
    ShowMessage(FailureText(failure), kError);
  } catch (...) {
  }
}

}  // namespace mdlGlobal
