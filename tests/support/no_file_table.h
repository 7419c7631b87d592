// The names a reader of other people's files must answer at once, with what
// each is: a named pipe nobody writes (and a link to it), a device that never
// ends, a folder, a socket, a file over the reader's bound, no file at all, a
// file of size 0 that reads for ever (/proc/self/pagemap, about 256 GB when
// read) and a file another program keeps writing. Each row names the refusal
// an ordinary-file open or a whole read gives it; the last two are opened
// and refused only once the read passes the bound.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/ordinary_file.h"

namespace hvtest {

// A file that grows while it is read, as a log or a file being copied in
// does: it holds a megabyte (sparse: no disk space is taken), and from the
// moment something opens it, a thread makes it a megabyte longer at a time,
// up to 64 GiB, until the object goes. Its size when opened is thus within
// any bound. A reader that outruns the writer meets the end of what is there
// and reads a file of zeros; one that does not meets the bound.
class GrowingFile {
 public:
  explicit GrowingFile(std::filesystem::path path) : path_(std::move(path)) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(fd_, 0) << path_;
    EXPECT_EQ(::ftruncate(fd_, kStep), 0);
    watch_ = ::inotify_init1(IN_CLOEXEC);
    EXPECT_GE(watch_, 0);
    EXPECT_GE(::inotify_add_watch(watch_, path_.c_str(), IN_OPEN), 0) << path_;
    writer_ = std::thread([this] { Grow(); });
  }
  ~GrowingFile() {
    stop_ = true;
    writer_.join();
    ::close(watch_);
    ::close(fd_);
  }
  GrowingFile(const GrowingFile&) = delete;
  GrowingFile& operator=(const GrowingFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  static constexpr off_t kStep = 1 << 20;

  void Grow() {
    constexpr off_t kMost = off_t{64} << 30;
    // Waits for the first open, looking up now and then whether to stop.
    for (pollfd opened{watch_, POLLIN, 0}; !stop_ && ::poll(&opened, 1, 20) <= 0;) {
    }
    for (off_t size = kStep; !stop_ && size < kMost;) {
      size += kStep;
      if (::ftruncate(fd_, size) != 0) return;
    }
  }

  std::filesystem::path path_;
  int fd_ = -1;
  int watch_ = -1;
  std::atomic<bool> stop_{false};
  std::thread writer_;
};

// A socket bound at `path`, kept while the object lives.
class BoundSocket {
 public:
  explicit BoundSocket(const std::filesystem::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
  }
  ~BoundSocket() { ::close(fd_); }
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;

 private:
  int fd_;
};

// A sparse file one byte past `bound`: its size says it is too large, without
// the disk space.
inline void WriteOverBound(const std::filesystem::path& path, std::uint64_t bound) {
  std::ofstream out(path, std::ios::binary);
  out.seekp(static_cast<std::streamoff>(bound));
  out.put('\n');
}

struct NoFileRow {
  std::string what;
  std::filesystem::path path;
  hv::FileRefusal refusal;  // what the ordinary-file open or whole read says
  // Opened, and refused only once read past the bound.
  bool endless = false;
  // The file another program writes: a reader that outruns the writer reads
  // it whole (a file of zeros, no file of any kind).
  bool growing = false;
  // Whether `refusal` is what a whole read of the row may say.
  bool Refused(hv::FileRefusal said) const {
    return said == refusal || (growing && said == hv::FileRefusal::None);
  }
};

// The table in `folder` (which must be short enough for a socket's name) for
// a reader whose bound is `bound`. The growing file is made fresh by each
// call to Rows(), so that each reader meets it small and growing.
class NoFileTable {
 public:
  NoFileTable(const std::filesystem::path& folder, std::uint64_t bound)
      : folder_(folder), socket_(folder / "socket") {
    EXPECT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "pipe", folder / "link_to_pipe");
    std::filesystem::create_directory(folder / "folder");
    WriteOverBound(folder / "over", bound);
  }

  std::vector<NoFileRow> Rows() {
    growing_.reset();
    growing_ = std::make_unique<GrowingFile>(folder_ / ("growing" + std::to_string(++grown_)));
    using hv::FileRefusal;
    return {{"named pipe", folder_ / "pipe", FileRefusal::Pipe},
            {"link to a named pipe", folder_ / "link_to_pipe", FileRefusal::Pipe},
            {"zero device", "/dev/zero", FileRefusal::Device},
            {"folder", folder_ / "folder", FileRefusal::Folder},
            {"socket", folder_ / "socket", FileRefusal::Socket},
            {"file over the bound", folder_ / "over", FileRefusal::TooLarge},
            {"missing file", folder_ / "missing", FileRefusal::Missing},
            {"file of size 0 that reads for ever", "/proc/self/pagemap", FileRefusal::TooLarge, true},
            {"file another program keeps writing", growing_->Path(), FileRefusal::TooLarge, true, true}};
  }

 private:
  std::filesystem::path folder_;
  BoundSocket socket_;
  std::unique_ptr<GrowingFile> growing_;
  int grown_ = 0;
};

}  // namespace hvtest
