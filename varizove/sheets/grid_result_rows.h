// The summary of one calculated quantity of a grid: its minimum, maximum,
// the average the project uses and the uniformities.
#pragma once

#include "engine/project/project.h"
#include "varizove/sheets/sheet_rows.h"

namespace mdlGrid {

[[nodiscard]] hv::Status FillGridResults(mdlSheet::SheetGrid& browser, mdlSheet::SheetHost& host,
                                         hv::Project& project, int mode, std::int32_t code,
                                         std::int32_t indexConfiguration, std::int32_t indexGrid,
                                         std::int32_t indexExt);
// Whether the project shows the arithmetic (weighted) average of the result,
// with the average and the minimum-to-average ratio read when it does. An
// average or ratio not read keeps its value.
bool ReadArithmeticAverage(float& average, float& ratio, const hv::Project& project, int mode,
                           std::int32_t code, std::int32_t indexConfiguration, std::int32_t indexGrid,
                           std::int32_t indexExt);
bool ReadWeightedAverage(float& average, float& ratio, const hv::Project& project, int mode,
                         std::int32_t code, std::int32_t indexConfiguration, std::int32_t indexGrid,
                         std::int32_t indexExt);

}  // namespace mdlGrid
