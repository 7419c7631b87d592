// The errors the widget layer hands its callers, as the suite's status codes.
#pragma once

#include "base/status.h"

namespace hv::widgets {

// A band, tool or picture key that the control or list does not hold.
inline constexpr hv::Code kUnknownName = hv::Code::DISP_E_UNKNOWNNAME;
// An index outside a list (a combo entry, a selected index).
inline constexpr hv::Code kBadIndex = hv::Code::DISP_E_BADINDEX;
// A request the addressed tool's kind does not take (a combo list asked of an
// edit tool), or a layout that cannot be built.
inline constexpr hv::Code kWrongKind = hv::Code::E_INVALIDARG;

}  // namespace hv::widgets
