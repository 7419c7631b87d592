// POSIX file handling shared by the compound files and the atomic writer.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "base/status.h"
#include "base/storage/atomic_file.h"

namespace hv::storage::detail {

// An owned file descriptor.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Fd& operator=(Fd&& o) noexcept;
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Reset(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Reset();
  // Closes the descriptor, telling whether the system took the file back
  // without an error.
  Status Close();

 private:
  int fd_ = -1;
};

// The file a save must replace: the file a symbolic link names, else the path.
std::filesystem::path ReplacementTarget(const std::filesystem::path& path);

// An existing regular file, opened and exclusively locked (flock locks belong
// to the open file description, so they also hold against a second open in
// this process). `writable` tells whether it may be replaced.
struct LockedFile {
  Fd fd;
  bool writable = false;
  // Why it may not be replaced, when it may not: the disk's refusal is told
  // apart from the permissions'.
  Status notWritable = Code::STG_E_ACCESSDENIED;
};
// `forWriting`: the file will be replaced, so a read-only one is refused.
// A missing file: STG_E_FILENOTFOUND.
Result<LockedFile> OpenLocked(const std::filesystem::path& path, bool forWriting);

// The whole content of an open file as long as it was when this looked at
// it: a file another program keeps writing is read no further. A file of
// more than `maxBytes` is refused (E_OUTOFMEMORY) before anything is read.
Result<std::vector<std::uint8_t>> ReadAll(int fd, std::uint64_t maxBytes);

// What a save into `target` would refuse before writing anything: the file
// there, when it exists, must be a regular file that may be replaced (with
// Existing::Keep it must not exist), and its folder must exist and be
// writable. Tells whether the target exists, with its state.
struct TargetState {
  bool exists = false;
  struct ::stat old {};
};
Result<TargetState> CheckTarget(const std::filesystem::path& target, Existing existing);

// Writes a new file beside `target` through `fill`, flushes and closes it,
// gives it the permissions of the file it replaces and puts it in place (see
// WriteFileAtomically). On failure the temporary file is gone and `target` is
// untouched. With `keepLocked` the new file is locked before it becomes
// visible and its descriptor is handed back open, so that the lock passes
// from the old file to the new one.
Status ReplaceFile(const std::filesystem::path& target, const std::function<Status(int fd)>& fill,
                   Fd* keepLocked, Existing existing = Existing::Replace);

// An open file in `folder` without a name (see ScratchFile).
Result<Fd> CreateScratch(const std::filesystem::path& folder);

// Writes all bytes to fd.
Status WriteAll(int fd, const std::uint8_t* bytes, std::size_t n);

}  // namespace hv::storage::detail
