// The calculation-grid sheet: its rows, their states by grid type and
// calculation kinds, and its edits.
#pragma once

#include "engine/geometry/grid.h"
#include "engine/geometry/observer.h"
#include "engine/geometry/orientation.h"
#include "engine/photometry/road_surface.h"
#include "varizove/sheets/sheet_rows.h"

namespace mdlGrid {

// Every row once, in a fixed order, then UpdateGridRows and one Update.
[[nodiscard]] hv::Status FillGridProperties(mdlSheet::SheetGrid& browser, mdlSheet::SheetHost& host,
                                            hv::Grid& grid, int mode);
// The eight facet codes as the list items of `row`.
[[nodiscard]] hv::Status FillFacetCodeItems(mdlSheet::SheetGrid& browser, mdlSheet::SheetHost& host,
                                            int row);
// Writes the values and sets visibility, labels and enabling from the grid;
// running it twice changes nothing.
[[nodiscard]] hv::Status UpdateGridRows(mdlSheet::SheetGrid& browser, mdlSheet::SheetHost& host,
                                        hv::Grid& grid, bool refresh, int mode);
void ModifyGridProperty(mdlSheet::SheetGrid& browser, mdlSheet::SheetHost& host, hv::Grid& grid,
                        const QString& Key, const QVariant& NewValue, bool& Cancel);

// The observer rows in the global system for an absolute observer, else in
// the grid's local system.
[[nodiscard]] hv::Status ShowObserverPosition(mdlSheet::SheetGrid& browser, mdlSheet::SheetHost& host,
                                              hv::Observer& observer);
[[nodiscard]] hv::Status ShowFacetVector(mdlSheet::SheetGrid& browser, hv::Orientation& facet);
[[nodiscard]] hv::Status ShowRoadSurface(mdlSheet::SheetGrid& browser, hv::RoadSurface& roadSurface);
// "MF" and the point below the luminaire.
[[nodiscard]] hv::Status ShowPointBelow(mdlSheet::SheetGrid& browser, hv::Grid& grid);

}  // namespace mdlGrid
