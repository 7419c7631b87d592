// The luminaire-group sheet: the group's geometry, the luminaire all its
// positions share, its aiming and target point, and their edits.
#pragma once

#include "engine/project/group_luminaires.h"
#include "varizove/sheets/sheet_rows.h"

namespace mdlGroup {

// Every row once, in a fixed order, then FillGroupValues and one Update.
[[nodiscard]] hv::Status FillGroupProperties(mdlSheet::SheetGrid& browser, mdlSheet::SheetHost& host,
                                             hv::GroupLuminaires& group, int mode);
// Visibility and labels by group type, and the geometric, luminaire and
// aiming values, target rows included.
[[nodiscard]] hv::Status FillGroupValues(mdlSheet::SheetGrid& browser, mdlSheet::SheetHost& host,
                                         hv::GroupLuminaires& group, bool refresh, int mode);
// Where the aiming line of the luminaire at the start point meets the target
// plane, as "0.000" texts; empty when the line runs parallel to the plane.
[[nodiscard]] hv::Status FillGroupTarget(mdlSheet::SheetGrid& browser, hv::GroupLuminaires& group,
                                         bool refresh, int mode);
void ModifyGroupProperty(mdlSheet::SheetGrid& browser, mdlSheet::SheetHost& host,
                         hv::GroupLuminaires& group, const QString& Key, const QVariant& NewValue,
                         bool& Cancel);

}  // namespace mdlGroup
