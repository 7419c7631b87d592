// The obstruction sheet.
#pragma once

#include "engine/project/obstruct.h"
#include "varizove/sheets/sheet_rows.h"

namespace mdlObstruct {
[[nodiscard]] hv::Status FillObstructProperties(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host,
                                                hv::Obstruct& obstruct, int mode);
// Shows the rows of the obstruction's type, hides the others and writes their values.
[[nodiscard]] hv::Status FillObstructGeometry(mdlSheet::SheetGrid& grid, hv::Obstruct& obstruct,
                                              bool refresh);
void ModifyObstructProperty(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host,
                            hv::Obstruct& obstruct, const QString& Key, const QVariant& NewValue,
                            bool& Cancel);
}  // namespace mdlObstruct
