// The caption of a printed flux column: the report text "Flux" with the unit
// every flux in the suite has.
#pragma once

#include <QString>

#include <cstdint>

#include "varizove/report/section_frame.h"

namespace hv::reports {

inline constexpr std::int32_t kFluxText = 113;  // the report text "Flux"
inline constexpr const char* kFluxUnit = " (klm)";

inline QString FluxColumnText() { return ReportText(kFluxText) + QLatin1String(kFluxUnit); }

}  // namespace hv::reports
