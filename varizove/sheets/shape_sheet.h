// The shape sheet.
#pragma once

#include "engine/project/shape.h"
#include "varizove/sheets/sheet_rows.h"

namespace mdlShape {
[[nodiscard]] hv::Status FillShapeProperties(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host,
                                             hv::Shape& shape, int mode);
// The type list: item i stands for shape type i.
[[nodiscard]] hv::Status AddShapeTypeItems(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host, int row);
[[nodiscard]] hv::Status FillShapeGeometry(mdlSheet::SheetGrid& grid, hv::Shape& shape, bool refresh);
void ModifyShapeProperty(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host, hv::Shape& shape,
                         const QString& Key, const QVariant& NewValue, bool& Cancel);
}  // namespace mdlShape
