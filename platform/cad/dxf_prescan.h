// The checks a drawing file passes before libdime reads it: that it is an
// ASCII DXF at all, and that no count libdime allocates from asks for more
// than the rest of the file can hold.
#pragma once

#include <string_view>

namespace hv::cad::detail {

// One pass over the group-code and value lines (CR LF or LF ends a line; 999
// comments skipped), with no allocation. False for a DWG, a binary DXF, an
// empty file, a NUL byte or a CR not ending a line, a group code that is not a
// decimal integer or has no value line, an empty record or section name, a
// negative table entry count, or an LWPOLYLINE or SPLINE whose counts the
// remaining bytes cannot hold, come twice or after the points they count, or
// differ from the number of points given.
bool PrescanDxf(std::string_view bytes);

}  // namespace hv::cad::detail
