#include "base/ordinary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <new>
#include <utility>

namespace hv {
namespace {

FileRefusal FromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG: return FileRefusal::Missing;
    case EACCES:
    case EPERM: return FileRefusal::Denied;
    case EISDIR: return FileRefusal::Folder;
    case ENXIO:  // a socket, or a device without its driver
      return FileRefusal::Device;
    default: return FileRefusal::Unreadable;
  }
}

FileRefusal FromMode(mode_t mode) {
  if (S_ISREG(mode)) return FileRefusal::None;
  if (S_ISDIR(mode)) return FileRefusal::Folder;
  if (S_ISFIFO(mode)) return FileRefusal::Pipe;
  if (S_ISSOCK(mode)) return FileRefusal::Socket;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileRefusal::Device;
  return FileRefusal::Unreadable;
}

}  // namespace

// What the descriptor `fd` is, and the file open for reading when it is an
// ordinary file within the bound.
OrdinaryFile OrdinaryFile::Looked(int fd, int err, std::uint64_t maxBytes,
                                  const std::function<bool(mode_t&)>& kindOfName) {
  if (fd < 0) {
    // A socket cannot be opened at all, and a link is refused by its open:
    // the system says ENXIO or ELOOP, and the name tells which.
    mode_t mode = 0;
    if ((err == ENXIO || err == ELOOP) && kindOfName(mode)) {
      if (S_ISSOCK(mode)) return OrdinaryFile(-1, FileRefusal::Socket, 0);
      if (S_ISLNK(mode)) return OrdinaryFile(-1, FileRefusal::Link, 0);
    }
    return OrdinaryFile(-1, FromErrno(err), 0);
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return OrdinaryFile(-1, FileRefusal::Unreadable, 0);
  }
  if (const FileRefusal kind = FromMode(st.st_mode); kind != FileRefusal::None) {
    ::close(fd);
    return OrdinaryFile(-1, kind, 0);
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > maxBytes) {
    ::close(fd);
    return OrdinaryFile(-1, FileRefusal::TooLarge, size);
  }
  // An ordinary file reads the same either way; readers that use stdio want
  // reads that wait as usual (on a slow network disk, for one).
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return OrdinaryFile(fd, FileRefusal::None, size);
}

// O_NONBLOCK: the open of a pipe with no writer returns at once, as does a
// device that would wait for a line; the descriptor is looked at before
// anything is read.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

OrdinaryFile OrdinaryFile::Open(const std::filesystem::path& path, std::uint64_t maxBytes, Links links) {
  if (path.empty()) return OrdinaryFile(-1, FileRefusal::Missing, 0);
  const bool follow = links == Links::Followed;
  int fd = -1;
  do fd = ::open(path.c_str(), kReadFlags | (follow ? 0 : O_NOFOLLOW));
  while (fd < 0 && errno == EINTR);
  const int err = fd < 0 ? errno : 0;
  return Looked(fd, err, maxBytes, [&path, follow](mode_t& mode) {
    struct stat seen {};
    if ((follow ? ::stat(path.c_str(), &seen) : ::lstat(path.c_str(), &seen)) != 0) return false;
    mode = seen.st_mode;
    return true;
  });
}

OrdinaryFile OrdinaryFile::OpenInFolder(int folder, const std::filesystem::path& name, std::uint64_t maxBytes) {
  if (name.empty()) return OrdinaryFile(-1, FileRefusal::Missing, 0);
  int fd = -1;
  do fd = ::openat(folder, name.c_str(), kReadFlags | O_NOFOLLOW);
  while (fd < 0 && errno == EINTR);
  const int err = fd < 0 ? errno : 0;
  return Looked(fd, err, maxBytes, [folder, &name](mode_t& mode) {
    struct stat seen {};
    if (::fstatat(folder, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0) return false;
    mode = seen.st_mode;
    return true;
  });
}

OrdinaryFile::OrdinaryFile(OrdinaryFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), refusal_(other.refusal_), size_(other.size_) {}

OrdinaryFile& OrdinaryFile::operator=(OrdinaryFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    refusal_ = other.refusal_;
    size_ = other.size_;
  }
  return *this;
}

OrdinaryFile::~OrdinaryFile() {
  if (fd_ >= 0) ::close(fd_);
}

FileRefusal ReadPieces(const OrdinaryFile& file, std::uint64_t maxBytes,
                       const std::function<bool(std::string_view piece)>& take) {
  if (!file.ok()) return file.refusal();
  char buffer[65536];
  std::uint64_t read = 0;
  for (;;) {
    const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
    if (got == 0) return FileRefusal::None;
    if (got < 0) {
      if (errno == EINTR) continue;
      return FileRefusal::Unreadable;
    }
    read += static_cast<std::uint64_t>(got);
    if (read > maxBytes) return FileRefusal::TooLarge;
    if (!take(std::string_view(buffer, static_cast<std::size_t>(got)))) return FileRefusal::Unreadable;
  }
}

FileRefusal ReadWhole(const OrdinaryFile& file, std::uint64_t maxBytes, std::string& bytes) {
  bytes.clear();
  // A file refused at open keeps the size it said: nothing is made room for.
  if (!file.ok()) return file.refusal();
  FileRefusal refusal = FileRefusal::Unreadable;
  try {
    // The size said at open is no promise: a file another program writes
    // may say far more by now, and no more than the bound is ever kept.
    bytes.reserve(static_cast<std::size_t>(std::min(file.size(), maxBytes)));
    refusal = ReadPieces(file, maxBytes, [&bytes](std::string_view piece) {
      bytes.append(piece);
      return true;
    });
  } catch (const std::bad_alloc&) {
    refusal = FileRefusal::TooLarge;
  }
  if (refusal != FileRefusal::None) {
    bytes.clear();
    bytes.shrink_to_fit();
  }
  return refusal;
}

FileRefusal ReadOrdinaryFile(const std::filesystem::path& path, std::uint64_t maxBytes,
                             std::string& bytes) {
  bytes.clear();
  return ReadWhole(OrdinaryFile::Open(path, maxBytes), maxBytes, bytes);
}

namespace {
std::atomic<std::uint64_t> projectBound{kMaxProjectBytes};
}  // namespace

std::uint64_t MaxProjectBytes() { return projectBound.load(std::memory_order_relaxed); }

ScopedProjectBound::ScopedProjectBound(std::uint64_t bytes) : previous_(projectBound.exchange(bytes)) {}
ScopedProjectBound::~ScopedProjectBound() { projectBound.store(previous_); }

}  // namespace hv
