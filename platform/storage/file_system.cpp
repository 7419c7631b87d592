#include "platform/storage/file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <new>
#include <string>
#include <system_error>

namespace hv::storage::detail {
namespace fs = std::filesystem;
namespace {

// Which operation failed decides the status for errors that mean "not there".
enum class Op { OpenExisting, CreateNew, Read, Write };

Status FromErrno(int err, Op op) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return op == Op::OpenExisting ? Code::STG_E_FILENOTFOUND : Code::STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return Code::STG_E_ACCESSDENIED;
    case EWOULDBLOCK:
      return Code::STG_E_SHAREVIOLATION;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Code::STG_E_MEDIUMFULL;
    case ENOMEM:
      return Code::E_OUTOFMEMORY;
    default:
      return op == Op::Read || op == Op::OpenExisting ? Code::STG_E_READFAULT
                                                      : Code::STG_E_WRITEFAULT;
  }
}

// A file nobody may write to counts as read-only even for a user whom the
// system would let write (the administrator): a read-only project stays so.
bool MayReplace(const fs::path& path, const struct stat& st) {
  return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

fs::path Folder(const fs::path& target) {
  fs::path parent = target.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

std::string TempName(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  // Short enough that the suffix never pushes a long name past the limit.
  std::string base = target.filename().string().substr(0, 100);
  return "." + base + "." + std::to_string(::getpid()) + "-" +
         std::to_string(static_cast<unsigned long long>(ticks) % 1000000007ull) + "-" +
         std::to_string(counter++) + ".tmp";
}

}  // namespace

Fd& Fd::operator=(Fd&& o) noexcept {
  if (this != &o) {
    Reset();
    fd_ = std::exchange(o.fd_, -1);
  }
  return *this;
}

void Fd::Reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

fs::path ReplacementTarget(const fs::path& path) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    fs::path real = fs::canonical(path, ec);
    if (!ec) return real;
  }
  return path;
}

Result<LockedFile> OpenLocked(const fs::path& path, bool forWriting) {
  constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // The file may be replaced between our open and our lock (a saver renames
  // a new file over it); the lock only counts once it holds the file that
  // the name designates.
  for (int attempt = 0; attempt < 8; ++attempt) {
    LockedFile f;
    f.fd = Fd(::open(path.c_str(), O_RDONLY | kFlags));
    if (!f.fd.valid()) {
      int err = errno;
      // A file one may write but not read can still be locked and replaced.
      if (err == EACCES && forWriting) f.fd = Fd(::open(path.c_str(), O_WRONLY | kFlags));
      if (!f.fd.valid()) return FromErrno(err, Op::OpenExisting);
    }
    struct stat st {};
    if (::fstat(f.fd.get(), &st) != 0) return FromErrno(errno, Op::OpenExisting);
    if (!S_ISREG(st.st_mode)) return Code::STG_E_ACCESSDENIED;
    f.writable = MayReplace(path, st);
    if (forWriting && !f.writable) return Code::STG_E_ACCESSDENIED;
    if (::flock(f.fd.get(), LOCK_EX | LOCK_NB) != 0) {
      int err = errno;
      return err == EWOULDBLOCK ? Status(Code::STG_E_SHAREVIOLATION) : FromErrno(err, Op::OpenExisting);
    }
    struct stat now {};
    if (::stat(path.c_str(), &now) != 0) {
      if (errno == ENOENT) return Code::STG_E_FILENOTFOUND;
      continue;
    }
    if (SameFile(st, now)) return f;
  }
  return Code::STG_E_SHAREVIOLATION;
}

Result<std::vector<std::uint8_t>> ReadAll(int fd) try {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return FromErrno(errno, Op::Read);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return FromErrno(errno, Op::Read);
    }
    if (got == 0) break;  // the file shrank meanwhile: what is there is the file
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
} catch (const std::length_error&) {
  return Code::E_OUTOFMEMORY;
}

Status WriteAll(int fd, const std::uint8_t* bytes, std::size_t n) {
  while (n > 0) {
    ssize_t put = ::write(fd, bytes, n);
    if (put < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return FromErrno(errno, Op::Write);
    }
    bytes += put;
    n -= static_cast<std::size_t>(put);
  }
  return Status();
}

Status ReplaceFile(const fs::path& target, const std::function<Status(int fd)>& fill, Fd* keepLocked) {
  struct stat old {};
  bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode) || !MayReplace(target, old)) return Code::STG_E_ACCESSDENIED;
  } else if (errno != ENOENT) {
    return FromErrno(errno, Op::CreateNew);
  }
  const fs::path folder = Folder(target);
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) return FromErrno(errno, Op::CreateNew);
  if (!S_ISDIR(dir.st_mode)) return Code::STG_E_PATHNOTFOUND;

  // A new file gets the usual permissions (umask applies); a replacement
  // starts private and takes the old file's permissions before it is renamed.
  fs::path temp;
  Fd fd;
  for (int attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
    temp = folder / TempName(target);
    fd = Fd(::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, exists ? 0600 : 0666));
    if (!fd.valid() && errno != EEXIST) return FromErrno(errno, Op::CreateNew);
  }
  if (!fd.valid()) return Code::STG_E_WRITEFAULT;

  auto fail = [&](Status s) {
    fd.Reset();
    ::unlink(temp.c_str());
    return s;
  };
  if (keepLocked && ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return fail(Code::STG_E_SHAREVIOLATION);
  if (Status s = fill(fd.get()); s.failed()) return fail(s);
  if (exists) {
    // Owner first: a change of owner may clear set-id bits that fchmod restores.
    if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
      // Only allowed to privileged users or within one's own groups: not a failure.
    }
    if (::fchmod(fd.get(), old.st_mode & 07777) != 0) return fail(FromErrno(errno, Op::Write));
  }
  if (::fsync(fd.get()) != 0) return fail(FromErrno(errno, Op::Write));
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(FromErrno(errno, Op::CreateNew));
  // Make the rename itself durable; the data already is.
  if (Fd d(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); d.valid()) ::fsync(d.get());
  if (keepLocked) *keepLocked = std::move(fd);
  return Status();
}

}  // namespace hv::storage::detail
