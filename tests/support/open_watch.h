// Watches files for being opened, through the kernel's notifications: a test
// sets decoys where a hostile name or link would lead and asserts that the
// operation under test opened none of them. Reading a folder's list or a
// file's status opens nothing; following a link to a decoy does.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace hvtest {

class OpenWatch {
 public:
  // Each file must exist; the watch begins at once.
  explicit OpenWatch(const std::vector<std::filesystem::path>& files) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0) << "inotify: " << errno;
    for (const std::filesystem::path& file : files) {
      const int wd = ::inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_ACCESS);
      EXPECT_GE(wd, 0) << file;
      watched_[wd] = file;
    }
  }
  ~OpenWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  // The files opened or read since the watch began.
  std::set<std::filesystem::path> Opened() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (const auto found = watched_.find(event->wd); found != watched_.end()) opened_.insert(found->second);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return opened_;
  }

 private:
  int fd_;
  std::map<int, std::filesystem::path> watched_;
  std::set<std::filesystem::path> opened_;
};

}  // namespace hvtest
