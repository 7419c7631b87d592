#include "base/storage/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

#include "base/file_codes.h"
#include "base/storage/fault_injection.h"
#include "base/storage/scratch_file.h"

namespace hv::storage {
namespace testing {
namespace {

FaultHook& Hook() {
  static FaultHook hook;
  return hook;
}

}  // namespace

void SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

}  // namespace testing

namespace detail {
namespace fs = std::filesystem;
namespace {

using testing::Step;

// True when the test hook makes `step` fail; errno then holds its error.
bool Injected(Step step) {
  const testing::FaultHook& hook = testing::Hook();
  if (!hook) return false;
  const int err = hook(step);
  if (err == 0) return false;
  errno = err;
  return true;
}

// Which operation failed decides the status for errors that mean "not there".
enum class Op { OpenExisting, CreateNew, Read, Write };

Status FromErrno(int err, Op op) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return op == Op::OpenExisting ? Code::STG_E_FILENOTFOUND : Code::STG_E_PATHNOTFOUND;
    case EROFS:
      return hv::kDiskWriteProtected;
    case EACCES:
    case EPERM:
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

// Why a file MayReplace refuses cannot be written: a file anybody may write
// on a read-only disk is refused by the disk, not by its permissions.
Status ReplaceRefused(const fs::path& path, const struct stat& st) {
  const bool writableBits = (st.st_mode & 0222) != 0;
  if (writableBits && ::access(path.c_str(), W_OK) != 0 && errno == EROFS) return hv::kDiskWriteProtected;
  return Code::STG_E_ACCESSDENIED;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

fs::path Folder(const fs::path& target) {
  fs::path parent = target.parent_path();
  return parent.empty() ? fs::path(".") : parent;
}

// Temporary files are named "." + the target's name + "." + the process id +
// "-" + a clock reading + "-" + a counter + ".tmp", so that a later save can
// tell whose they are.
std::string TempName(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  // Short enough that the suffix never pushes a long name past the limit.
  std::string base = target.filename().string().substr(0, 100);
  return "." + base + "." + std::to_string(::getpid()) + "-" +
         std::to_string(static_cast<unsigned long long>(ticks) % 1000000007ull) + "-" +
         std::to_string(counter++) + ".tmp";
}

// The process that made the temporary file `name`, or 0 when the name is not
// one of ours.
pid_t TempOwner(std::string_view name) {
  constexpr std::string_view kSuffix = ".tmp";
  if (name.size() < 2 || name.front() != '.' || !name.ends_with(kSuffix)) return 0;
  name.remove_suffix(kSuffix.size());
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot < 2) return 0;
  const char* p = name.data() + dot + 1;
  const char* end = name.data() + name.size();
  long long numbers[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (i > 0 && (p == end || *p++ != '-')) return 0;
    auto [next, ec] = std::from_chars(p, end, numbers[i]);
    if (ec != std::errc() || next == p || numbers[i] < 0) return 0;
    p = next;
  }
  if (p != end || numbers[0] <= 0 || numbers[0] > INT_MAX) return 0;
  return static_cast<pid_t>(numbers[0]);
}

bool Running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Removes what saves killed before they put their file in place left in
// `folder`: temporary files of ours whose process is gone and that nobody
// holds locked (a writer locks its temporary file while it writes it, which
// also guards a writer of another machine or process namespace). Best effort:
// what cannot be removed stays.
void RemoveStaleTemporaries(const fs::path& folder) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return;
  const int dirFd = ::dirfd(dir.get());
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(dir.get())) {
    const pid_t owner = TempOwner(entry->d_name);
    if (owner == 0 || owner == self || Running(owner)) continue;
    Fd file(::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {}, now {};
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
      continue;
    if (::fstatat(dirFd, entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, now))
      ::unlinkat(dirFd, entry->d_name, 0);
  }
}

// Unnamed files are given their name through /proc.
bool UnnamedFilesUsable() {
  static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
  return usable;
}

// The file being written: without a name until it is complete where the
// file system allows it, so that it vanishes with a killed process.
struct TempFile {
  Fd fd;
  fs::path path;  // empty while the file has no name
};

Status CreateTemp(const fs::path& folder, const fs::path& target, mode_t mode, TempFile& temp) {
  if (UnnamedFilesUsable()) {
    if (!Injected(Step::UnnamedTemp))
      temp.fd = Fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (temp.fd.valid()) return Status();
    // What a file system (or a kernel) without unnamed files answers.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return FromErrno(errno, Op::CreateNew);
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path path = folder / TempName(target);
    if (Injected(Step::NamedTemp)) return FromErrno(errno, Op::CreateNew);
    temp.fd = Fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode));
    if (temp.fd.valid()) {
      temp.path = path;
      return Status();
    }
    if (errno != EEXIST) return FromErrno(errno, Op::CreateNew);
  }
  return Code::STG_E_WRITEFAULT;
}

// Gives a complete unnamed file its temporary name.
Status NameTemp(const fs::path& folder, const fs::path& target, TempFile& temp) {
  const std::string self = "/proc/self/fd/" + std::to_string(temp.fd.get());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path path = folder / TempName(target);
    if (Injected(Step::Link)) return FromErrno(errno, Op::CreateNew);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp.path = path;
      return Status();
    }
    if (errno != EEXIST) return FromErrno(errno, Op::CreateNew);
  }
  return Code::STG_E_WRITEFAULT;
}

// Puts the complete file in place: over the target, or only where no file is.
Status Place(const fs::path& temp, const fs::path& target, Existing existing) {
  if (Injected(Step::Place)) return FromErrno(errno, Op::CreateNew);
  if (existing == Existing::Replace)
    return ::rename(temp.c_str(), target.c_str()) == 0 ? Status() : FromErrno(errno, Op::CreateNew);
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return Status();
  int err = errno;
  // A file system without the no-replace rename still links only to a free name.
  if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) {
    if (::link(temp.c_str(), target.c_str()) == 0) {
      ::unlink(temp.c_str());
      return Status();
    }
    err = errno;
  }
  return err == EEXIST ? Status(Code::STG_E_FILEALREADYEXISTS) : FromErrno(err, Op::CreateNew);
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

Status Fd::Close() {
  if (fd_ < 0) return Status();
  const int fd = std::exchange(fd_, -1);
  int err = Injected(Step::Close) ? errno : 0;
  // Linux releases the descriptor even when close reports an error, so it is
  // never closed twice; an interrupted close has lost nothing.
  if (::close(fd) != 0 && err == 0 && errno != EINTR) err = errno;
  return err == 0 ? Status() : FromErrno(err, Op::Write);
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
    if (!f.writable) f.notWritable = ReplaceRefused(path, st);
    if (forWriting && !f.writable) return f.notWritable;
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

Result<std::vector<std::uint8_t>> ReadAll(int fd, std::uint64_t maxBytes) try {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return FromErrno(errno, Op::Read);
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return Code::E_OUTOFMEMORY;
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
    ssize_t put = Injected(Step::Write) ? -1 : ::write(fd, bytes, n);
    if (put < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return FromErrno(errno, Op::Write);
    }
    bytes += put;
    n -= static_cast<std::size_t>(put);
  }
  return Status();
}

Result<TargetState> CheckTarget(const fs::path& target, Existing existing) {
  if (target.empty()) return Code::STG_E_PATHNOTFOUND;
  TargetState state;
  if (existing == Existing::Keep) {
    // Any name in use counts, a dangling symbolic link too.
    if (::lstat(target.c_str(), &state.old) == 0) return Code::STG_E_FILEALREADYEXISTS;
    if (errno != ENOENT) return FromErrno(errno, Op::CreateNew);
  } else if (::stat(target.c_str(), &state.old) == 0) {
    if (!S_ISREG(state.old.st_mode)) return Code::STG_E_ACCESSDENIED;
    if (!MayReplace(target, state.old)) return ReplaceRefused(target, state.old);
    state.exists = true;
  } else if (errno != ENOENT) {
    return FromErrno(errno, Op::CreateNew);
  }
  const fs::path folder = Folder(target);
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) return FromErrno(errno, Op::CreateNew);
  if (!S_ISDIR(dir.st_mode)) return Code::STG_E_PATHNOTFOUND;
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return FromErrno(errno, Op::CreateNew);
  return state;
}

Status ReplaceFile(const fs::path& target, const std::function<Status(int fd)>& fill, Fd* keepLocked,
                   Existing existing) {
  HV_ASSIGN(const TargetState state, CheckTarget(target, existing));
  const fs::path folder = Folder(target);
  RemoveStaleTemporaries(folder);

  // A new file gets the usual permissions (umask applies); a replacement
  // starts private and takes the old file's permissions before it is placed.
  TempFile temp;
  HV_TRY(CreateTemp(folder, target, state.exists ? 0600 : 0666, temp));
  auto fail = [&](Status s) {
    temp.fd.Reset();
    if (!temp.path.empty()) ::unlink(temp.path.c_str());
    return s;
  };
  // The lock also tells the cleaner of stale temporary files that this one is
  // being written; only a lock that must pass on has to succeed.
  if (::flock(temp.fd.get(), LOCK_EX | LOCK_NB) != 0 && keepLocked)
    return fail(Code::STG_E_SHAREVIOLATION);
  if (Status s = fill(temp.fd.get()); s.failed()) return fail(s);
  if (state.exists) {
    // Owner first: a change of owner may clear set-id bits that fchmod restores.
    if (::fchown(temp.fd.get(), state.old.st_uid, state.old.st_gid) != 0) {
      // Only allowed to privileged users or within one's own groups: not a failure.
    }
    if (::fchmod(temp.fd.get(), state.old.st_mode & 07777) != 0) return fail(FromErrno(errno, Op::Write));
  }
  if (Injected(Step::Sync) || ::fsync(temp.fd.get()) != 0) return fail(FromErrno(errno, Op::Write));
  // Until it is placed, the complete file carries a temporary name: a save
  // killed in that short moment leaves it for the next save to remove.
  if (temp.path.empty())
    if (Status s = NameTemp(folder, target, temp); s.failed()) return fail(s);
  if (!keepLocked)
    if (Status s = temp.fd.Close(); s.failed()) return fail(s);
  if (Status s = Place(temp.path, target, existing); s.failed()) return fail(s);
  // Make the placing itself durable; the data already is.
  if (Fd d(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); d.valid()) ::fsync(d.get());
  if (keepLocked) *keepLocked = std::move(temp.fd);
  return Status();
}

Result<Fd> CreateScratch(const fs::path& folder) {
  TempFile temp;
  HV_TRY(CreateTemp(folder, folder / "scratch", 0600, temp));
  // A file system without unnamed files: the name goes at once, and what a
  // process killed in between leaves there the next save removes.
  if (!temp.path.empty() && ::unlink(temp.path.c_str()) != 0) return FromErrno(errno, Op::CreateNew);
  return std::move(temp.fd);
}

}  // namespace detail

Result<ScratchFile> ScratchFile::Create(const std::filesystem::path& folder) try {
  HV_ASSIGN(detail::Fd fd, detail::CreateScratch(folder));
  return ScratchFile(std::move(fd));
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

}  // namespace hv::storage
