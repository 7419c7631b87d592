// The checks a drawing file passes before libdime reads it: that it is an
// ASCII DXF at all, and that no count libdime allocates from asks for more
// than the rest of the file can hold.
#pragma once

#include <string_view>

namespace hv::cad::detail {

// One pass over the group-code and value lines (CR LF or LF ends a line; 999
// comments skipped), with no allocation. False for a DWG, a binary DXF, an
// empty file, a group code that is not an integer, or an LWPOLYLINE whose
// vertex count (group 90) the remaining bytes cannot hold.
bool PrescanDxf(std::string_view bytes);

}  // namespace hv::cad::detail
