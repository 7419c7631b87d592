// Room on the disk for what a writer needs only while it writes, such as the
// parts of a file that it joins at the end, so that they need not be held in
// memory.
#pragma once

#include <filesystem>

#include "base/status.h"
#include "base/storage/file_system.h"

namespace hv::storage {

// An open, empty file that is gone once closed, however its writer ends: it
// has no name where the file system allows it, else its temporary name is
// removed as soon as it is made.
class ScratchFile {
 public:
  // In `folder` (the folder of the file the writer makes keeps the scratch
  // data on the same disk). Failures: STG_E_PATHNOTFOUND, STG_E_ACCESSDENIED,
  // STG_E_MEDIUMFULL, STG_E_WRITEFAULT.
  static Result<ScratchFile> Create(const std::filesystem::path& folder);

  // Read and written at will; closed with the ScratchFile.
  int Descriptor() const { return fd_.get(); }

 private:
  explicit ScratchFile(detail::Fd fd) : fd_(std::move(fd)) {}
  detail::Fd fd_;
};

}  // namespace hv::storage
