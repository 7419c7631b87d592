#include "base/storage/compound_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>
#include <stdexcept>

#include "base/ordinary_file.h"
#include "base/storage/atomic_file.h"
#include "base/storage/compound_format.h"
#include "base/storage/file_system.h"

namespace hv::storage {
namespace fs = std::filesystem;

namespace detail {

struct FileState {
  fs::path target;
  Fd lock;  // none for a new file until its first Commit
  bool writable = true;
  Status notWritable = Code::STG_E_ACCESSDENIED;  // why not, when not writable
  Image image;

  // The element `name` directly in storage `parent`, or none.
  std::optional<std::uint32_t> Find(std::uint32_t parent, std::u16string_view name) const {
    for (std::uint32_t c : image.nodes[parent].children)
      if (SameName(image.nodes[c].name, name)) return c;
    return std::nullopt;
  }

  // Makes `name` in `parent` a fresh element of `kind`, replacing whatever
  // carried that name; what hung below a replaced storage is released.
  std::uint32_t Replace(std::uint32_t parent, std::u16string_view name, Kind kind) {
    std::uint32_t id;
    if (auto found = Find(parent, name)) {
      id = *found;
      std::vector<std::uint32_t> drop = std::move(image.nodes[id].children);
      while (!drop.empty()) {
        Node& gone = image.nodes[drop.back()];
        drop.pop_back();
        drop.insert(drop.end(), gone.children.begin(), gone.children.end());
        gone = Node();
      }
      image.nodes[id] = Node();
    } else {
      id = static_cast<std::uint32_t>(image.nodes.size());
      image.nodes.emplace_back();
      image.nodes[parent].children.push_back(id);
    }
    image.nodes[id].name = std::u16string(name);
    image.nodes[id].kind = kind;
    return id;
  }
};

// Whole sectors in large writes, not one system call per sector; after each
// piece written, what came of it to the progress, which may stop the write.
class FdSink final : public Sink {
 public:
  FdSink(int fd, const CompoundFile::Progress& progress, std::uint64_t total)
      : fd_(fd), progress_(progress), total_(total) {
    buffer_.reserve(kChunk);
  }
  Status Put(const std::uint8_t* p, std::size_t n) override {
    while (n > 0) {
      const std::size_t piece = std::min(n, kChunk - buffer_.size());
      buffer_.insert(buffer_.end(), p, p + piece);
      p += piece;
      n -= piece;
      if (buffer_.size() == kChunk) HV_TRY(Flush());
    }
    return Status();
  }
  Status Flush() {
    HV_TRY(WriteAll(fd_, buffer_.data(), buffer_.size()));
    written_ += buffer_.size();
    buffer_.clear();
    if (progress_ && !progress_(written_, total_)) return Code::E_ABORT;
    return Status();
  }

 private:
  static constexpr std::size_t kChunk = 1 << 20;
  int fd_;
  const CompoundFile::Progress& progress_;
  std::uint64_t total_;
  std::uint64_t written_ = 0;
  std::vector<std::uint8_t> buffer_;
};

// The open file itself, read where the parse asks.
class FdSource final : public Source {
 public:
  FdSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  std::uint64_t Size() const override { return size_; }
  Status Read(std::uint64_t offset, std::uint8_t* out, std::size_t n) const override {
    std::size_t done = 0;
    while (done < n) {
      const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
      if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (got < 0) return Code::STG_E_READFAULT;
      // The file shrank since it was looked at: it ends inside what it says it holds.
      if (got == 0) return Code::STG_E_DOCFILECORRUPT;
      done += static_cast<std::size_t>(got);
    }
    return Status();
  }

 private:
  int fd_;
  std::uint64_t size_;
};

// Counts what a file would take.
class CountingSink final : public Sink {
 public:
  Status Put(const std::uint8_t*, std::size_t n) override {
    bytes += n;
    return Status();
  }
  std::uint64_t bytes = 0;
};

}  // namespace detail

using detail::FileState;
using detail::Kind;

bool IsCompoundFile(const fs::path& path) {
  detail::Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat st {};
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::uint8_t head[detail::kSignatureSize];
  std::size_t done = 0;
  while (done < sizeof head) {
    ssize_t got = ::pread(fd.get(), head + done, sizeof head - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return detail::HasSignature(head);
}

Result<std::vector<std::uint8_t>> Storage::ReadStream(std::u16string_view name) const try {
  if (!detail::ValidName(name)) return Code::E_INVALIDARG;
  auto found = file_->Find(node_, name);
  if (!found || file_->image.nodes[*found].kind != Kind::Stream) return Code::STG_E_PATHNOTFOUND;
  return file_->image.nodes[*found].data;
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

Status Storage::WriteStream(std::u16string_view name, std::span<const std::uint8_t> bytes) try {
  if (!file_->writable) return file_->notWritable;
  if (!detail::ValidName(name)) return Code::E_INVALIDARG;
  // The largest stream the written file format can describe.
  if (bytes.size() > 0x80000000ull) return Code::STG_E_MEDIUMFULL;
  std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  std::uint32_t id = file_->Replace(node_, name, Kind::Stream);
  file_->image.nodes[id].data = std::move(data);
  return Status();
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

CompoundFile::CompoundFile(std::unique_ptr<FileState> state) : state_(std::move(state)) {}
CompoundFile::CompoundFile(CompoundFile&&) noexcept = default;
CompoundFile& CompoundFile::operator=(CompoundFile&&) noexcept = default;
CompoundFile::~CompoundFile() = default;

namespace {

// Opens `path` locked and parses it as `limits` say, the file read only where
// the parse needs it.
Result<std::unique_ptr<FileState>> OpenParsed(const fs::path& path, bool forWriting, std::uint64_t maxFileBytes,
                                        const detail::ParseLimits& limits) {
  auto state = std::make_unique<FileState>();
  state->target = detail::ReplacementTarget(path);
  HV_ASSIGN(detail::LockedFile file, detail::OpenLocked(state->target, forWriting));
  struct stat st {};
  if (::fstat(file.fd.get(), &st) != 0) return Code::STG_E_READFAULT;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > maxFileBytes) return Code::E_OUTOFMEMORY;
  HV_ASSIGN(state->image, detail::Parse(detail::FdSource(file.fd.get(), size), limits));
  state->lock = std::move(file.fd);
  state->writable = file.writable;
  state->notWritable = file.notWritable;
  return state;
}

}  // namespace

Result<CompoundFile> CompoundFile::Open(const fs::path& path) try {
  // Read whole: within the bound of a project.
  HV_ASSIGN(std::unique_ptr<FileState> state, OpenParsed(path, false, MaxProjectBytes(), {}));
  return CompoundFile(std::move(state));
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

Result<CompoundFile> CompoundFile::OpenToReplace(const fs::path& path, std::u16string_view storage) try {
  if (!detail::ValidName(storage)) return Code::E_INVALIDARG;
  // The storage that goes is not read however large; what stays is, up to
  // what a project may hold.
  detail::ParseLimits limits;
  limits.skipped = storage;
  limits.maxStreamBytes = MaxProjectBytes();
  HV_ASSIGN(std::unique_ptr<FileState> state, OpenParsed(path, false, kAnySize, limits));
  CompoundFile file(std::move(state));
  HV_TRY(file.CreateStorage(storage).status());
  return file;
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

Result<CompoundFile> CompoundFile::Create(const fs::path& path) try {
  auto state = std::make_unique<FileState>();
  state->target = detail::ReplacementTarget(path);
  state->image = detail::Image::Empty();
  auto file = detail::OpenLocked(state->target, true);
  if (file.ok()) {
    state->lock = std::move(file->fd);
  } else if (file.status() != Code::STG_E_FILENOTFOUND) {
    return file.status();
  }
  // Refuse now what Commit would refuse: a missing or read-only folder.
  HV_TRY(detail::CheckTarget(state->target, Existing::Replace).status());
  return CompoundFile(std::move(state));
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

Result<Storage> CompoundFile::OpenStorage(std::u16string_view name) {
  if (!detail::ValidName(name)) return Code::E_INVALIDARG;
  auto found = state_->Find(0, name);
  if (!found || state_->image.nodes[*found].kind != Kind::Storage) return Code::STG_E_PATHNOTFOUND;
  return Storage(state_.get(), *found);
}

Result<Storage> CompoundFile::CreateStorage(std::u16string_view name) try {
  if (!state_->writable) return state_->notWritable;
  if (!detail::ValidName(name)) return Code::E_INVALIDARG;
  return Storage(state_.get(), state_->Replace(0, name, Kind::Storage));
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

Result<std::uint64_t> CompoundFile::FileSize() const try {
  detail::CountingSink counted;
  HV_TRY(detail::Serialize(state_->image, counted));
  return counted.bytes;
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

Status CompoundFile::Commit(const Progress& progress) try {
  if (!state_->writable) return state_->notWritable;
  // No file is written that Open would refuse.
  HV_ASSIGN(const std::uint64_t total, FileSize());
  if (total > MaxProjectBytes()) return Code::E_OUTOFMEMORY;
  detail::Fd newLock;
  HV_TRY(detail::ReplaceFile(
      state_->target,
      [&](int fd) {
        detail::FdSink sink(fd, progress, total);
        HV_TRY(detail::Serialize(state_->image, sink));
        return sink.Flush();
      },
      &newLock));
  state_->lock = std::move(newLock);
  return Status();
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

Status WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes,
                           Existing existing) {
  return WriteFileAtomically(path, [&](int fd) { return WriteAll(fd, bytes); }, existing);
}

Status WriteFileAtomically(const fs::path& path, const std::function<Status(int fd)>& fill,
                           Existing existing) try {
  // A name that is taken is never followed: with Keep, a symbolic link there
  // is a file that stays.
  const fs::path target = existing == Existing::Replace ? detail::ReplacementTarget(path) : path;
  return detail::ReplaceFile(target, fill, nullptr, existing);
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

Status WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  return detail::WriteAll(fd, bytes.data(), bytes.size());
}

Status CheckWritable(const fs::path& path, Existing existing) try {
  const fs::path target = existing == Existing::Replace ? detail::ReplacementTarget(path) : path;
  return detail::CheckTarget(target, existing).status();
} catch (const std::bad_alloc&) {
  return Code::E_OUTOFMEMORY;
}

}  // namespace hv::storage
