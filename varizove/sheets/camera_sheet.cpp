// The camera and configuration sheets.
#include "varizove/sheets/camera_sheet.h"

namespace mdlCamera {

using namespace mdlSheet;
using namespace hv::browser;

// Rebuilds the sheet from the camera's present values. A row that fails ends the filling at once,
// leaving the grid cleared, partly filled and without its Update. Only the scale and colour rows
// are given the design flag taken from the mode.
hv::Status FillCameraProperties(SheetGrid& grid, SheetHost& host, hv::Camera& camera, int mode) {
  grid.Clear();
  const bool design = Design(mode);
  HV_TRY(AddGeneralRow(grid, host));
  HV_TRY(AddObjectRow(grid, "Camera"));
  HV_TRY(AddDescriptionRow(grid, host, camera.Description()));
  HV_TRY(AddRow(grid, 2, "SCALEOFOBJECT", host.Text(2601), camera.ScaleOfObject(), hvSingle, hvNone,
                2, design)
             .status());
  HV_TRY(AddColorRow(grid, host, camera.Color(), design));
  HV_TRY(AddStartRows(grid, host, camera.x(), camera.y(), camera.z()));
  grid.Update();
  return {};
}

namespace {
// Writes the one edited row to the camera and returns the first failure, which the caller passes
// to Conclude. A key without a branch here changes nothing and counts as success.
hv::Status Apply(SheetGrid& grid, SheetHost& host, hv::Camera& camera, const QString& Key,
                 const QVariant& NewValue) {
  if (Key == "DESCRIPTION") {
    HV_ASSIGN(const QString text, AsText(grid, NewValue));
    HV_TRY(camera.Description(ToEngineText(text)));
    // The description is read back from the camera, so the new label shows what the camera holds
    // after the write.
    return Relabel(host, 2602, camera.Description(), camera.ID());
  }
  if (Key == "SCALEOFOBJECT") {
    HV_ASSIGN(const float scale, AsSingle(grid, NewValue));
    return camera.ScaleOfObject(scale);
  }
  if (Key == "COLOR") {
    HV_ASSIGN(const std::int32_t color, AsLong(grid, NewValue));
    return camera.Color(color);
  }
  // The combined row ignores NewValue and takes the point from the STARTX and STARTY rows, so
  // those must already hold the new numbers. The height is left alone.
  if (Key == "START") {
    HV_ASSIGN(const float x, RowSingle(grid, "STARTX"));
    HV_ASSIGN(const float y, RowSingle(grid, "STARTY"));
    return WritePlanPoint(camera.x(), camera.y(), x, y, [&](float v) { return camera.x(v); },
                          [&](float v) { return camera.y(v); });
  }
  if (Key == "STARTX" || Key == "STARTY" || Key == "STARTZ") {
    HV_ASSIGN(const float value, AsSingle(grid, NewValue));
    if (Key == "STARTX") return camera.x(value);
    if (Key == "STARTY") return camera.y(value);
    return camera.z(value);
  }
  return {};
}
}  // namespace

void ModifyCameraProperty(SheetGrid& grid, SheetHost& host, hv::Camera& camera, const QString& Key,
                          const QVariant& NewValue, bool& Cancel) {
  // Apply runs first, as an argument; Conclude then gets its status together with Cancel.
  Conclude(grid, host, Key, Apply(grid, host, camera, Key, NewValue), Cancel);
}

}  // namespace mdlCamera

namespace mdlConfiguration {

using namespace mdlSheet;

hv::Status FillConfigurationProperties(SheetGrid& grid, SheetHost& host,
                                       hv::Configuration& configuration, int /*mode*/) {
  grid.Clear();
  HV_TRY(AddGeneralRow(grid, host));
  HV_TRY(AddDescriptionRow(grid, host, configuration.Description()));
  grid.Update();
  return {};
}

void ModifyConfigurationProperty(SheetGrid& grid, SheetHost& host, hv::Configuration& configuration,
                                 const QString& Key, const QVariant& NewValue, bool& Cancel) {
  // A lambda gives the early returns of the macros a status to return, which the surrounding void
  // function could not.
  auto apply = [&]() -> hv::Status {
    if (Key != "DESCRIPTION") return {};
    HV_ASSIGN(const QString text, AsText(grid, NewValue));
    HV_TRY(configuration.Description(ToEngineText(text)));
    return Relabel(host, 2701, configuration.Description(), configuration.ID());
  };
  Conclude(grid, host, Key, apply(), Cancel);
}

}  // namespace mdlConfiguration
