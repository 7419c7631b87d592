// Guards against a step that would wait for ever (an open of a named pipe
// nobody writes, a read of a device that never ends): the test program is
// ended with the step's name when the guard is still armed after its time,
// so a hang fails the test instead of holding the run. And the bytes this
// process has read so far, to show that a step read nothing it was not to.
#pragma once

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace hvtest {

class HangGuard {
 public:
  HangGuard(std::string what, std::chrono::seconds limit)
      : what_(std::move(what)), watcher_([this, limit] {
          std::unique_lock lock(mutex_);
          if (!done_.wait_for(lock, limit, [this] { return disarmed_; })) {
            std::fprintf(stderr, "still waiting after %lld s: %s\n",
                         static_cast<long long>(limit.count()), what_.c_str());
            std::fflush(stderr);
            std::_Exit(3);
          }
        }) {}
  ~HangGuard() {
    {
      std::lock_guard lock(mutex_);
      disarmed_ = true;
    }
    done_.notify_all();
    watcher_.join();
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::string what_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool disarmed_ = false;
  std::thread watcher_;
};

// The bytes this process has read through read calls of any kind, files,
// pipes and devices alike (the kernel's count in /proc/self/io).
inline std::uint64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

}  // namespace hvtest
