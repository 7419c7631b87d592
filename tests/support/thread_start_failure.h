// Makes the next thread starts of the calling thread fail as they fail on a
// system out of threads or memory (pthread_create answering EAGAIN), for the
// lifetime of the guard. Only starts made by the thread that made the guard
// fail, so that threads the toolkit starts elsewhere are left alone. The
// test program links thread_start_failure.cpp, which stands in for
// pthread_create.
#pragma once

namespace hv::testing {

class ThreadStartFailure {
 public:
  explicit ThreadStartFailure(int starts = 1);
  ~ThreadStartFailure();
  ThreadStartFailure(const ThreadStartFailure&) = delete;
  ThreadStartFailure& operator=(const ThreadStartFailure&) = delete;

  // The starts that failed so far.
  int Failed() const;
};

}  // namespace hv::testing
