// Files named by what other people made: a project's attached drawing, a
// luminaire's photometry, a road table, a report's picture or document, a
// template or palette file. Such a name may lead anywhere: a named pipe that
// no one writes holds the opener for good, a device never ends, a folder or a
// file of gigabytes is no drawing. Each is opened here without waiting, looked
// at before a byte is read, and read only up to a size fit for its kind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace hv {

// Why a named file is not read. Only None reads.
enum class FileRefusal {
  None,
  Missing,  // no such file (or a folder on its way is missing)
  Denied,   // no permission to read it
  Folder,
  Pipe,
  Device,  // a character or block device
  Socket,
  TooLarge,   // larger than the bound its kind allows
  Unreadable  // the system refused the open or a read for another reason
};

// The most bytes a file of each kind is read to. A photometric file or a
// road table holds a few thousand numbers; a site plan may be large but
// is read whole into memory.
inline constexpr std::uint64_t kMiB = 1024ull * 1024ull;
inline constexpr std::uint64_t kMaxPhotometryBytes = 16 * kMiB;
inline constexpr std::uint64_t kMaxDrawingBytes = 256 * kMiB;
inline constexpr std::uint64_t kMaxPictureBytes = 64 * kMiB;
inline constexpr std::uint64_t kMaxSettingsFileBytes = 16 * kMiB;

// An ordinary file open for reading, or the refusal. The descriptor is
// closed with the object unless Release() handed it on.
class OrdinaryFile {
 public:
  // Opens `path` for reading when it is an ordinary file (a link is followed:
  // what counts is the file it leads to) of at most `maxBytes`.
  static OrdinaryFile Open(const std::filesystem::path& path, std::uint64_t maxBytes);

  OrdinaryFile(OrdinaryFile&& other) noexcept;
  OrdinaryFile& operator=(OrdinaryFile&& other) noexcept;
  OrdinaryFile(const OrdinaryFile&) = delete;
  OrdinaryFile& operator=(const OrdinaryFile&) = delete;
  ~OrdinaryFile();

  bool ok() const { return refusal_ == FileRefusal::None; }
  FileRefusal refusal() const { return refusal_; }
  int fd() const { return fd_; }
  // The size the file had when it was opened.
  std::uint64_t size() const { return size_; }
  // Hands the descriptor on (to fdopen, for one); the caller closes it.
  int Release();

 private:
  OrdinaryFile(int fd, FileRefusal refusal, std::uint64_t size)
      : fd_(fd), refusal_(refusal), size_(size) {}
  int fd_ = -1;
  FileRefusal refusal_ = FileRefusal::Unreadable;
  std::uint64_t size_ = 0;
};

// The whole of the ordinary file `path` into `bytes` (emptied first), or why
// not. A file that grows past `maxBytes` while it is read is TooLarge, and no
// more of it is read.
FileRefusal ReadOrdinaryFile(const std::filesystem::path& path, std::uint64_t maxBytes,
                             std::string& bytes);

}  // namespace hv
