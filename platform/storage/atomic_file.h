// Safe replacement of a whole file, for every writer of the suite.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "engine/core/status.h"

namespace hv::storage {

// Writes `bytes` to a new file in the folder of `path`, flushes it to the disk
// and renames it over `path`, so that a failure at any point leaves the
// previous file untouched. A replaced file keeps its permissions (and owner
// where allowed); a symbolic link keeps pointing at the file it named.
// Failures: STG_E_PATHNOTFOUND (no such folder), STG_E_ACCESSDENIED (folder
// not writable, or the existing file read-only or not a regular file),
// STG_E_MEDIUMFULL, STG_E_WRITEFAULT.
Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace hv::storage
