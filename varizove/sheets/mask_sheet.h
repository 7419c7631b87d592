// The mask sheet: the mask's general rows and the rows of its two boundaries,
// keyed with the prefix "E" (outside) or "I" (inside).
#pragma once

#include "engine/project/boundary.h"
#include "engine/project/mask.h"
#include "varizove/sheets/sheet_rows.h"

namespace mdlMask {
[[nodiscard]] hv::Status FillMaskProperties(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host,
                                            hv::Mask& mask, int mode);
// The ten rows of one boundary after its type and geometry rows; `mode` is the
// one the sheet is filled for.
[[nodiscard]] hv::Status FillBoundaryRows(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host,
                                          hv::Boundary& boundary, const QString& prefix, int mode);
// The type list: item i stands for boundary type i.
[[nodiscard]] hv::Status AddBoundaryTypeItems(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host, int row);
void ModifyMaskProperty(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host, hv::Mask& mask,
                        const QString& Key, const QVariant& NewValue, bool& Cancel);
// Refuses a failed edit; the status bar is otherwise left to the caller.
void ModifyBoundaryProperty(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host, hv::Boundary& boundary,
                            const QString& Key, const QString& prefix, const QVariant& NewValue,
                            bool& Cancel);
}  // namespace mdlMask
