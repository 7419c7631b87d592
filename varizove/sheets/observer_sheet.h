// The glare observer sheet (design mode) and the observer's result rows
// (result mode).
#pragma once

#include "engine/geometry/full_observer.h"
#include "engine/geometry/grids.h"
#include "varizove/sheets/sheet_rows.h"

namespace mdlObserver {

[[nodiscard]] hv::Status FillObserverProperties(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host,
                                                hv::FullObserver& observer, hv::Grids& grids, int mode);
// Shows or hides the TI and GR rows and fills their reference-grid lists
// from the observer's current state.
[[nodiscard]] hv::Status FillObserverGlareRows(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host,
                                               hv::FullObserver& observer, hv::Grids& grids,
                                               bool Refresh);
void ModifyObserverProperty(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host,
                            hv::FullObserver& observer, hv::Grids& grids, const QString& Key,
                            const QVariant& NewValue, bool& Cancel);
// The computed VL, TI and GR of every direction for one configuration.
[[nodiscard]] hv::Status FillObserverResults(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host,
                                             hv::FullObserver& observer, int mode,
                                             std::int32_t indexConfiguration);

}  // namespace mdlObserver
