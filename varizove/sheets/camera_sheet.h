// The camera and configuration sheets.
#pragma once

#include "engine/geometry/camera.h"
#include "engine/project/configuration.h"
#include "varizove/sheets/sheet_rows.h"

namespace mdlCamera {
// Empties the grid before adding rows, so after a failure it may hold only some of them.
[[nodiscard]] hv::Status FillCameraProperties(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host,
                                              hv::Camera& camera, int mode);
// Returns no status: the outcome of the write goes to Conclude along with Cancel.
void ModifyCameraProperty(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host, hv::Camera& camera,
                          const QString& Key, const QVariant& NewValue, bool& Cancel);
}  // namespace mdlCamera

namespace mdlConfiguration {
// The mode has no effect here; the rows are the same for each value.
[[nodiscard]] hv::Status FillConfigurationProperties(mdlSheet::SheetGrid& grid,
                                                     mdlSheet::SheetHost& host,
                                                     hv::Configuration& configuration, int mode);
// Only the key DESCRIPTION writes to the configuration.
void ModifyConfigurationProperty(mdlSheet::SheetGrid& grid, mdlSheet::SheetHost& host,
                                 hv::Configuration& configuration, const QString& Key,
                                 const QVariant& NewValue, bool& Cancel);
}  // namespace mdlConfiguration
