// Status codes of file names and disks besides those of base/status.h, kept
// apart so that what few places tell them apart need not change every user of
// the status codes.
#pragma once

#include "base/status.h"

namespace hv {

// The disk (or the folder's file system) is read-only: nothing can be written
// there, whatever the permissions say.
inline constexpr Code kDiskWriteProtected = static_cast<Code>(0x80030013u);  // STG_E_DISKISWRITEPROTECTED
// A file name longer than the system can open (PATH_MAX).
inline constexpr Code kFileNameTooLong = static_cast<Code>(0x800700CEu);

}  // namespace hv
