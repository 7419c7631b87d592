// Safe writing of a whole file, for every writer of the suite.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "base/status.h"

namespace hv::storage {

// What a save does with a file already there.
enum class Existing {
  Replace,  // the new file takes its place
  Keep,     // the save is refused and the file stays as it was
};

// Writes `bytes` to a new file in the folder of `path`, flushes it to the disk
// and only then puts it in place (renamed over `path`, or with Existing::Keep
// linked to a name that must still be free), so that a failure at any point
// leaves no partial file and any previous file untouched. While it is written
// the file has no name where the file system allows it, so a process killed
// meanwhile leaves nothing behind; what a killed save left under a temporary
// name in that folder is removed first. A replaced file keeps its permissions
// (and owner where allowed); a symbolic link keeps pointing at the file it
// named. Failures: STG_E_PATHNOTFOUND (no such folder), STG_E_ACCESSDENIED
// (folder not writable, or the existing file read-only or not a regular file),
// STG_E_FILEALREADYEXISTS (Existing::Keep and the name is taken),
// STG_E_MEDIUMFULL, STG_E_WRITEFAULT (a write, the flush or the close failed).
Status WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           Existing existing = Existing::Replace);

// The same for a content too large to hold whole: `fill` writes it into the
// new file, an open descriptor at its start that it leaves open. A failure
// that `fill` answers ends the save as any other (no file, any previous one
// untouched) and is answered here.
Status WriteFileAtomically(const std::filesystem::path& path, const std::function<Status(int fd)>& fill,
                           Existing existing = Existing::Replace);

// Writes all of `bytes` at the position of the open descriptor `fd`, as the
// streaming form's `fill` may. Failures: STG_E_MEDIUMFULL, STG_E_WRITEFAULT.
Status WriteAll(int fd, std::span<const std::uint8_t> bytes);

// The refusals of WriteFileAtomically that need no writing, for a writer that
// must refuse a target before it starts its work. The same statuses.
Status CheckWritable(const std::filesystem::path& path, Existing existing = Existing::Replace);

}  // namespace hv::storage
