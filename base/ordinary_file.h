// Files named by what other people made: a project's attached drawing, a
// luminaire's photometry, a road table, a report's picture or document, a
// template or palette file. Such a name may lead anywhere: a named pipe that
// no one writes holds the opener for good, a device never ends, a folder or a
// file of gigabytes is no drawing. Each is opened here without waiting, looked
// at before a byte is read, and read only up to a size fit for its kind.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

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
  Link,       // a symbolic link where only a file itself is taken
  TooLarge,   // larger than the bound its kind allows
  Unreadable  // the system refused the open or a read for another reason
};

// The most bytes a file of each kind is read to. A photometric file or a
// road table holds a few thousand numbers; a site plan may be large but
// is read whole into memory. A catalogue holds rows of names and numbers,
// never the files it names: a maker's catalogue of thousands of luminaires
// is a few megabytes, and another catalogue (an import's source, the
// backup copy) is read whole; a catalogue of the first generation is a text
// of a line per luminaire. A catalogue document (a maker's leaflet) is only
// copied, in pieces.
inline constexpr std::uint64_t kMiB = 1024ull * 1024ull;
inline constexpr std::uint64_t kMaxPhotometryBytes = 16 * kMiB;
inline constexpr std::uint64_t kMaxDrawingBytes = 256 * kMiB;
inline constexpr std::uint64_t kMaxPictureBytes = 64 * kMiB;
inline constexpr std::uint64_t kMaxSettingsFileBytes = 16 * kMiB;
inline constexpr std::uint64_t kMaxCatalogueBytes = 256 * kMiB;
inline constexpr std::uint64_t kMaxTextCatalogueBytes = 64 * kMiB;
inline constexpr std::uint64_t kMaxDocumentBytes = 256 * kMiB;
// A project, a search or a constraint file is read whole: it holds its
// objects and their calculated values, a large one tens of megabytes. The
// same bound stops a save: no file is written that could not be read again.
inline constexpr std::uint64_t kMaxProjectBytes = 512 * kMiB;
// The bound in force: kMaxProjectBytes, or what a test set in its place.
std::uint64_t MaxProjectBytes();
// Sets the project bound for its lifetime, so that a test reaches it with a
// small file.
class ScopedProjectBound {
 public:
  explicit ScopedProjectBound(std::uint64_t bytes);
  ~ScopedProjectBound();
  ScopedProjectBound(const ScopedProjectBound&) = delete;
  ScopedProjectBound& operator=(const ScopedProjectBound&) = delete;

 private:
  std::uint64_t previous_;
};
// No bound: a file read in place, a page at a time (a catalogue the
// database opens), whose kind alone is looked at.
inline constexpr std::uint64_t kAnySize = ~std::uint64_t{0};

// An ordinary file open for reading, or the refusal. The descriptor is
// closed with the object.
class OrdinaryFile {
 public:
  // Whether a name that is a symbolic link is followed to the file it leads
  // to (what counts is that file) or refused as Link.
  enum class Links { Followed, Refused };
  // Opens `path` for reading when it is an ordinary file of at most
  // `maxBytes`.
  static OrdinaryFile Open(const std::filesystem::path& path, std::uint64_t maxBytes,
                           Links links = Links::Followed);
  // As Open, for `name` in the folder open as the descriptor `folder`, and
  // without following a link there: a link is Link. With the folder opened
  // without following links either, what is opened is the file in that
  // folder itself, whatever takes its name afterwards.
  static OrdinaryFile OpenInFolder(int folder, const std::filesystem::path& name, std::uint64_t maxBytes);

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

 private:
  OrdinaryFile(int fd, FileRefusal refusal, std::uint64_t size)
      : fd_(fd), refusal_(refusal), size_(size) {}
  // What an open gave: the descriptor, or -1 and the error; `kindOfName`
  // gives the mode of the name itself when the open failed.
  static OrdinaryFile Looked(int fd, int error, std::uint64_t maxBytes,
                             const std::function<bool(mode_t&)>& kindOfName);
  int fd_ = -1;
  FileRefusal refusal_ = FileRefusal::Unreadable;
  std::uint64_t size_ = 0;
};

// The whole of the ordinary file `path` into `bytes` (emptied first), or why
// not. A file that grows past `maxBytes` while it is read is TooLarge, and no
// more of it is read.
FileRefusal ReadOrdinaryFile(const std::filesystem::path& path, std::uint64_t maxBytes,
                             std::string& bytes);
// The same from a file already open, from its current place.
FileRefusal ReadWhole(const OrdinaryFile& file, std::uint64_t maxBytes, std::string& bytes);

// The open file from its current place to its end, in pieces of at most
// 64 KiB handed to `take` as they come, so that a copy holds one piece at
// a time; TooLarge, and no more read, once more than `maxBytes` came;
// Unreadable when a read fails. `take` answering false ends the read, and
// the answer is then Unreadable too: the taker knows why it stopped.
FileRefusal ReadPieces(const OrdinaryFile& file, std::uint64_t maxBytes,
                       const std::function<bool(std::string_view piece)>& take);

}  // namespace hv
