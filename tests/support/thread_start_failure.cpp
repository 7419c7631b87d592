// The program's own pthread_create comes before the C library's, so every
// thread start, std::thread's and the toolkit's alike, passes through here.
#include "support/thread_start_failure.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>

namespace {

thread_local int toFail = 0;
thread_local int failed = 0;

using Start = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                              void* argument) noexcept {
  if (toFail > 0) {
    --toFail;
    ++failed;
    return EAGAIN;
  }
  static const auto real = reinterpret_cast<Start>(dlsym(RTLD_NEXT, "pthread_create"));
  return real(thread, attributes, routine, argument);
}

namespace hv::testing {

ThreadStartFailure::ThreadStartFailure(int starts) {
  toFail = starts;
  failed = 0;
}
ThreadStartFailure::~ThreadStartFailure() { toFail = 0; }
int ThreadStartFailure::Failed() const { return failed; }

}  // namespace hv::testing
