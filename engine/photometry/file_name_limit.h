// The longest photometric file name a luminaire keeps.
#pragma once

#include <climits>
#include <cstddef>

#include "base/file_codes.h"
#include "engine/core/types.h"

namespace hv {

// In UTF-8 bytes: the longest path the system opens (PATH_MAX less its
// terminator).
inline constexpr std::size_t kLongestFileName = PATH_MAX - 1;

// Whether `name` (none: yes) is no longer than kLongestFileName. A longer one
// is no file at all: a luminaire refuses it with kFileNameTooLong, from its
// setter and when a stored project is read.
bool NameFitsSystem(const Text& name);

}  // namespace hv
