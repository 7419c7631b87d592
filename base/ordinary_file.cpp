#include "base/ordinary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

OrdinaryFile OrdinaryFile::Open(const std::filesystem::path& path, std::uint64_t maxBytes) {
  if (path.empty()) return OrdinaryFile(-1, FileRefusal::Missing, 0);
  // O_NONBLOCK: the open of a pipe with no writer returns at once, as does a
  // device that would wait for a line; the descriptor is looked at before
  // anything is read.
  int fd = -1;
  do fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int err = errno;
    // A socket cannot be opened at all: the system says ENXIO, as for a
    // device without its driver.
    struct stat seen {};
    if (err == ENXIO && ::stat(path.c_str(), &seen) == 0 && S_ISSOCK(seen.st_mode))
      return OrdinaryFile(-1, FileRefusal::Socket, 0);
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

int OrdinaryFile::Release() { return std::exchange(fd_, -1); }

FileRefusal ReadOrdinaryFile(const std::filesystem::path& path, std::uint64_t maxBytes,
                             std::string& bytes) {
  bytes.clear();
  OrdinaryFile file = OrdinaryFile::Open(path, maxBytes);
  if (!file.ok()) return file.refusal();
  try {
    bytes.reserve(static_cast<std::size_t>(file.size()));
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
      if (got == 0) break;
      if (got < 0) {
        if (errno == EINTR) continue;
        bytes.clear();
        return FileRefusal::Unreadable;
      }
      if (bytes.size() + static_cast<std::uint64_t>(got) > maxBytes) {
        bytes.clear();
        bytes.shrink_to_fit();
        return FileRefusal::TooLarge;
      }
      bytes.append(buffer, static_cast<std::size_t>(got));
    }
  } catch (const std::bad_alloc&) {
    bytes.clear();
    bytes.shrink_to_fit();
    return FileRefusal::TooLarge;
  }
  return FileRefusal::None;
}

}  // namespace hv
