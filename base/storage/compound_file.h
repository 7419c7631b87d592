// Compound files (structured storage) holding the project and constraint files:
// a root with named storages, each holding named streams.
//
// A file is read whole when opened and written whole on Commit, beside the old
// one and renamed over it, so an interrupted or failed save never destroys the
// previous file. Elements the caller does not touch are kept as they were.
//
// Saving a storage into a file that may hold others:
//   auto file = IsCompoundFile(p) ? CompoundFile::OpenToReplace(p, u"IProject") : CompoundFile::Create(p);
//   then file->CreateStorage(u"IProject"), WriteStream(u"Contents", bytes), Commit().
// A file larger than the project bound (MaxProjectBytes) is neither opened
// nor written.
// Loading: CompoundFile::Open(p), OpenStorage(u"IProject"), ReadStream(u"Contents").
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace hv::storage {

namespace detail {
struct FileState;
}

// True when `path` names a readable regular file that starts with the
// compound-file signature; false for a missing file, a folder or any other
// file. A file with the signature but a damaged header still answers true, so
// that a save opens it (and fails) rather than replacing it.
bool IsCompoundFile(const std::filesystem::path& path);

// A storage inside an open compound file. Valid as long as its CompoundFile;
// once its storage is replaced by CreateStorage it stands for the new one.
class Storage {
 public:
  // The whole stream `name`. STG_E_PATHNOTFOUND when there is no such stream,
  // E_INVALIDARG for a name the format does not allow.
  Result<std::vector<std::uint8_t>> ReadStream(std::u16string_view name) const;
  // Creates the stream `name` with `bytes`, replacing any element of that name.
  // STG_E_ACCESSDENIED when the file was opened read-only; E_INVALIDARG for a
  // name the format does not allow.
  Status WriteStream(std::u16string_view name, std::span<const std::uint8_t> bytes);

 private:
  friend class CompoundFile;
  Storage(detail::FileState* file, std::uint32_t node) : file_(file), node_(node) {}
  detail::FileState* file_;
  std::uint32_t node_;
};

// An open compound file, held with an exclusive advisory lock until it is
// destroyed: any second opener, in this process or another, gets
// STG_E_SHAREVIOLATION. Changes reach the disk only through Commit.
class CompoundFile {
 public:
  // Opens an existing file. Read permission suffices; without write permission
  // (or on a file whose permissions allow nobody to write) every change fails
  // with STG_E_ACCESSDENIED. Failures: STG_E_FILENOTFOUND, STG_E_ACCESSDENIED,
  // STG_E_SHAREVIOLATION, STG_E_INVALIDHEADER (not a compound file),
  // STG_E_DOCFILECORRUPT (broken insides), STG_E_READFAULT.
  // A file larger than the project bound: E_OUTOFMEMORY, nothing read.
  static Result<CompoundFile> Open(const std::filesystem::path& path);
  // Opens an existing file to replace its storage `storage` in the root: that
  // storage is not read, whatever it holds, and is there empty; every other
  // element is read, up to the project bound in all (E_OUTOFMEMORY). The
  // failures of Open otherwise.
  static Result<CompoundFile> OpenToReplace(const std::filesystem::path& path, std::u16string_view storage);
  // Starts an empty file that replaces any file of that name on Commit; an
  // existing file is locked meanwhile. Failures: STG_E_PATHNOTFOUND (no such
  // folder), STG_E_ACCESSDENIED, STG_E_SHAREVIOLATION.
  static Result<CompoundFile> Create(const std::filesystem::path& path);

  CompoundFile(CompoundFile&&) noexcept;
  CompoundFile& operator=(CompoundFile&&) noexcept;
  ~CompoundFile();

  // The storage `name` in the root. STG_E_PATHNOTFOUND when there is none,
  // E_INVALIDARG for a name the format does not allow. Names compare without
  // regard to case, as the format requires.
  Result<Storage> OpenStorage(std::u16string_view name);
  // An empty storage `name` in the root, replacing any element of that name.
  Result<Storage> CreateStorage(std::u16string_view name);

  // What a long Commit tells its caller after each megabyte written: the
  // bytes written and the file's whole size. Answering false stops the write.
  using Progress = std::function<bool(std::uint64_t written, std::uint64_t total)>;

  // The bytes Commit writes for what is held now.
  Result<std::uint64_t> FileSize() const;
  // Writes the whole file beside the old one and renames it over it, keeping
  // the old file's permissions; the lock moves to the new file. On failure the
  // file on disk is as before and the changes are still held. Failures:
  // E_OUTOFMEMORY before anything is written when the file would pass the
  // project bound (as Open refuses such a file), STG_E_ACCESSDENIED (read-only file or folder),
  // STG_E_PATHNOTFOUND (the folder is gone), STG_E_MEDIUMFULL,
  // STG_E_WRITEFAULT, and E_ABORT when `progress` stopped it.
  Status Commit(const Progress& progress = {});

 private:
  explicit CompoundFile(std::unique_ptr<detail::FileState> state);
  std::unique_ptr<detail::FileState> state_;
};

}  // namespace hv::storage
