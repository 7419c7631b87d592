// How a failure leaves the user-interface code: a StatusError thrown where
// the work cannot go on, unwound through scope guards (WaitCursor, the main
// window's lock) to the one guard around every Qt entry point of the main
// program (tool click, tree and pane handler, design-window handler, timer),
// which reports it or keeps it silent. Nothing reaches Qt's event loop.
//
// Members whose contract gives an answer keep answering and throw nothing;
// procedures that report their own failures return normally.
#pragma once

#include <QString>

#include <exception>
#include <string>
#include <utility>

#include "base/status.h"

namespace mdlGlobal {

// A failure carried out of user-interface code: the status, and for a failure
// that is not the engine's the text that describes it.
class StatusError : public std::exception {
 public:
  explicit StatusError(hv::Status status, QString description = QString());
  const hv::Status& status() const { return status_; }
  const QString& description() const { return description_; }
  // The text a person reads: EngineErrorText of the status and description.
  QString Text() const;
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  hv::Status status_;
  QString description_;
  std::string what_;
};

// Throws a failed status as a StatusError; a success passes.
void ThrowIfFailed(hv::Status status);
template <class T>
T ValueOrThrow(hv::Result<T> result) {
  if (!result) throw StatusError(result.status());
  return std::move(result).value();
}

// The hourglass for the life of the guard: an override cursor that going out
// of scope, by return or by unwinding, takes away again. Without an
// application it does nothing.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool set_ = false;
};

enum class GuardPolicy {
  Report,  // the failure's text in the status bar as an error
  Silent,  // nothing shown
};

// The text of whatever `failure` holds (a StatusError, an allocation failure,
// any other exception).
QString FailureText(std::exception_ptr failure);
// What the guard does with a caught failure under `policy`.
void HandleFailure(std::exception_ptr failure, GuardPolicy policy);

// Runs `work`; a failure it throws is handled by the policy and goes no
// further. True when the work ended normally.
template <class Work>
bool Guarded(GuardPolicy policy, Work&& work) noexcept {
  try {
    std::forward<Work>(work)();
    return true;
  } catch (...) {
    HandleFailure(std::current_exception(), policy);
    return false;
  }
}

}  // namespace mdlGlobal
